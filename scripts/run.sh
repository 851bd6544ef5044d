#!/usr/bin/env bash
# Builds Tarvick (release) and starts the window; arguments are passed to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
tarvick_install_deps
cmake --preset release >/dev/null
cmake --build --preset release
exec build/release/src/ui/tarvick "$@"
