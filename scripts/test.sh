#!/usr/bin/env bash
# Builds Tarvick and runs its tests, stage by stage.
# Usage: scripts/test.sh [STAGE]...
# Runs the named stages in the order given, or every stage in the order below when none is
# named; stops at the first that fails. scripts/test.sh --help lists the stages.
set -euo pipefail
cd "$(dirname "$0")/.."

# A stage is a function stage_NAME below and a line here: its name, then what it checks.
STAGES=(
  "format   the C++ sources are formatted as .clang-format says"
  "dev      the debug build and all its tests: unit, window (offscreen and Xvfb), command line, Free Pascal, package"
  "asan     the engine and the command line under the address and undefined-behaviour sanitizers"
  "windows  everything built for Windows and tested under Wine: the engine, tarvick-cli, the window (with Qt for Windows, built once into a cache), the installer"
  "fuzz     each fuzzer for TARVICK_FUZZ_SECONDS seconds (30 by default)"
)

stage_format() {
  bash scripts/format-check.sh
}

stage_dev() {
  cmake --preset dev
  cmake --build --preset dev
  ctest --preset dev -LE fpc
  # The Free Pascal matrix: hundreds of independent compiles and runs, one processor each.
  ctest --preset dev -L fpc -j "$(nproc)"
}

stage_asan() {
  cmake --preset asan
  cmake --build --preset asan
  # The Free Pascal matrix checks the generated Pascal, which the dev stage has done already.
  ctest --preset asan -LE fpc
}

stage_windows() {
  bash scripts/test-windows.sh
}

stage_fuzz() {
  bash scripts/fuzz.sh "${TARVICK_FUZZ_SECONDS:-30}"
}

usage() {
  echo "Usage: scripts/test.sh [STAGE]..."
  echo "Runs the named stages in the order given; without any, every stage in this order:"
  local stage
  for stage in "${STAGES[@]}"; do
    echo "  $stage"
  done
}

names=()
for stage in "${STAGES[@]}"; do
  names+=("${stage%% *}")
done

selected=()
for arg in "$@"; do
  case $arg in
    -h | --help)
      usage
      exit 0
      ;;
  esac
  if [[ " ${names[*]} " != *" $arg "* ]]; then
    echo "scripts/test.sh: no stage named '$arg'" >&2
    usage >&2
    exit 2
  fi
  selected+=("$arg")
done
[ ${#selected[@]} -gt 0 ] || selected=("${names[@]}")

source scripts/deps.sh
tarvick_install_deps
# The 32-bit Free Pascal compiler that the containers' tests also build with.
TARVICK_PPC386_DIR=$(tarvick_fpc_i386_dir)
export TARVICK_PPC386_DIR

export LC_ALL=C TZ=UTC

for stage in "${selected[@]}"; do
  echo "=== scripts/test.sh: stage $stage"
  "stage_$stage"
done
echo "=== scripts/test.sh: passed: ${selected[*]}"
