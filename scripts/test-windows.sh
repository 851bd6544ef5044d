#!/usr/bin/env bash
# Builds the engine, the template library, tarvick-cli and their tests for Windows with
# MinGW-w64 (preset "windows", build/windows) and runs the tests under Wine, each test program
# in one start; then checks that tarvick-cli.exe writes the same units as the Linux build.
# Wine gets a prefix of its own in build/windows/wine, never ~/.wine.
set -euo pipefail
cd "$(dirname "$0")/.."

for tool in x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-windres wine wineboot wineserver; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "test-windows.sh: $tool not found (scripts/deps.sh installs the MinGW-w64 and Wine packages)" >&2
    exit 1
  fi
done

started=$(date +%s)
cmake --preset windows >/dev/null
cmake --build --preset windows -j2
built=$(date +%s)

export WINEPREFIX="$PWD/build/windows/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Stops this prefix's Wine server, which would otherwise linger after the last program.
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
# The first start creates the prefix (7-22 s); later starts take about a second.
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  LC_ALL=C.UTF-8 wineboot --init
fi
status=0
ctest --preset windows || status=$?
tested=$(date +%s)

# The tests that could not run on Windows, each with its reason.
awk '/^\[  SKIPPED \] .* \(/ { print "skipped on Windows: " $4 ": " reason } { reason = $0 }' \
  build/windows/Testing/Temporary/LastTest.log

linux_cli="${TARVICK_LINUX_CLI:-build/dev/src/cli/tarvick-cli}"
if [ ! -x "$linux_cli" ]; then
  cmake --preset dev >/dev/null
  cmake --build --preset dev --target tarvick-cli
fi
scripts/compare-windows-units.sh "$linux_cli" build/windows/src/cli/tarvick-cli.exe || status=$?

echo "test-windows.sh: cross build $((built - started)) s, tests under Wine $((tested - built)) s"
exit "$status"
