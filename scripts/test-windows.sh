#!/usr/bin/env bash
# Builds Tarvick for Windows with MinGW-w64 (preset "windows", build/windows) and runs its tests
# under Wine, each test program in one start: the engine, the template library, tarvick-cli,
# and the window with Qt for Windows (scripts/qt-windows.sh builds that kit once and caches it
# outside the clone). Then checks that tarvick-cli.exe writes the same units as the Linux build,
# and builds the installer and the zip (preset "windows-release") and takes the installer
# through a silent install, a run of both programs and a silent uninstall under Wine
# (tests/packaging/windows_installer.sh).
# Wine gets a prefix of its own in build/windows/wine, never ~/.wine.
#
# TARVICK_WINDOWS_GUI=0 leaves the window out (no Qt kit is built or needed).
set -euo pipefail
cd "$(dirname "$0")/.."

for tool in x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-windres wine wineboot wineserver; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "test-windows.sh: $tool not found (scripts/deps.sh installs the MinGW-w64 and Wine packages)" >&2
    exit 1
  fi
done

started=$(date +%s)
gui=${TARVICK_WINDOWS_GUI:-1}
if [ "$gui" = 1 ]; then
  TARVICK_QT_WINDOWS_KIT=$(scripts/qt-windows.sh)
  export TARVICK_QT_WINDOWS_KIT
else
  export TARVICK_QT_WINDOWS_KIT=
fi
kit_ready=$(date +%s)

# The window's unit is compared with the Linux tarvick-cli's.
linux_cli="${TARVICK_LINUX_CLI:-build/dev/src/cli/tarvick-cli}"
if [ ! -x "$linux_cli" ]; then
  cmake --preset dev >/dev/null
  cmake --build --preset dev --target tarvick-cli
fi
linux_cli=$(realpath "$linux_cli")

cmake --preset windows -DTARVICK_LINUX_CLI="$linux_cli" >/dev/null
cmake --build --preset windows -j2
built=$(date +%s)

export WINEPREFIX="$PWD/build/windows/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Stops this prefix's Wine server, which would otherwise linger after the last program.
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
tests/support/wine_prefix.sh "$WINEPREFIX" "$PWD/build/windows/drive-d"

status=0
ctest --preset windows || status=$?
tested=$(date +%s)

# The tests that could not run on Windows, each with its reason.
awk '/^\[  SKIPPED \] .* \(/ { print "skipped on Windows: " $4 ": " reason } { reason = $0 }
     /^SKIP   : / { print "skipped on Windows: " $0 }' \
  build/windows/Testing/Temporary/LastTest.log

scripts/compare-windows-units.sh "$linux_cli" build/windows/src/cli/tarvick-cli.exe || status=$?

packaged=$tested
if [ "$gui" = 1 ]; then
  cmake --preset windows-release >/dev/null
  cmake --build --preset windows-release -j2
  (cd build/windows-release && cpack -G "NSIS;ZIP" >cpack.log) || { cat build/windows-release/cpack.log; status=1; }
  packaged=$(date +%s)
  tests/packaging/windows_installer.sh build/windows-release "$linux_cli" || status=$?
fi
finished=$(date +%s)

echo "test-windows.sh: Qt kit $((kit_ready - started)) s, cross build $((built - kit_ready)) s," \
  "tests under Wine $((tested - built)) s, release build and packages $((packaged - tested)) s," \
  "installer round trip $((finished - packaged)) s"
exit "$status"
