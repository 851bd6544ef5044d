#!/usr/bin/env bash
# Builds the window (release) and starts it; arguments are passed to the program. The program
# runs in the caller's current directory, so relative paths mean what they mean where they were
# typed, and the directory chooser opens there.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
(
  cd "$root"
  source scripts/deps.sh
  tarvick_install_deps
  cmake --preset release >/dev/null
  # Only the window and what it links: the tests and benchmarks are built by their own commands.
  cmake --build --preset release --target tarvick
)
exec "$root/build/release/src/ui/tarvick" "$@"
