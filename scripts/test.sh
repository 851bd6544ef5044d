#!/usr/bin/env bash
# Builds Tarvick and runs every test: the source format check, the debug build's tests (unit,
# window, command line, Free Pascal and Xvfb tests), then the engine and the command line under
# the address and undefined-behaviour sanitizers, then the Windows build under Wine, then each
# fuzzer for a short while.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
tarvick_install_deps

export LC_ALL=C TZ=UTC

bash scripts/format-check.sh

cmake --preset dev
cmake --build --preset dev
ctest --preset dev

cmake --preset asan
cmake --build --preset asan
ctest --preset asan

# The engine, tarvick-cli and their tests built for Windows and run under Wine.
bash scripts/test-windows.sh

bash scripts/fuzz.sh "${TARVICK_FUZZ_SECONDS:-30}"
