#!/usr/bin/env bash
# Builds a Qt Widgets program of one's own with the Qt for Windows kit, as the README says: the
# program (tests/packaging/kit_program) configured with nothing but the kit's
# qt.toolchain.cmake, then checks that MinGW-w64 compiled it into a 64-bit Windows program and
# that it runs under Wine (offscreen) with the kit's Qt. Also checks that the kit carries no
# Direct2D platform plugin, which the window never uses.
# Usage: kit_program.sh KIT WORK_DIR
# The environment names the Wine prefix (WINEPREFIX).
set -euo pipefail

kit=$(realpath "$1")
work=$2
here=$(cd "$(dirname "$0")" && pwd)
: "${WINEPREFIX:?WINEPREFIX names the Wine prefix}"
export WINEDEBUG=-all
fail() {
  echo "kit_program.sh: $*" >&2
  exit 1
}

direct2d=$(find "$kit/plugins" "$kit/lib/cmake" -iname '*direct2d*' | head -n 5)
[ -z "$direct2d" ] || fail "the kit carries the Direct2D platform plugin: $direct2d"
echo "kit_program.sh: the kit has no Direct2D platform plugin"

rm -rf "$work"
mkdir -p "$work"
# Only the toolchain file: what the kit needs besides (the compilers, Qt's host tools) it must
# find itself.
if ! cmake -S "$here/kit_program" -B "$work/build" -DCMAKE_TOOLCHAIN_FILE="$kit/lib/cmake/Qt6/qt.toolchain.cmake" \
  >"$work/configure.log" 2>&1; then
  cat "$work/configure.log"
  fail "the program did not configure with the kit's qt.toolchain.cmake"
fi
# The compiler CMake found for the program, as it records it for the build.
compiler=$(sed -n 's/^set(CMAKE_CXX_COMPILER "\(.*\)")$/\1/p' "$work"/build/CMakeFiles/*/CMakeCXXCompiler.cmake)
case $(basename "$compiler") in
  x86_64-w64-mingw32-*) ;;
  *) fail "the kit's toolchain chose the compiler $compiler, not MinGW-w64" ;;
esac
if ! cmake --build "$work/build" -j 2 >"$work/build.log" 2>&1; then
  cat "$work/build.log"
  fail "the program did not build"
fi
program="$work/build/kit_program.exe"
[ -f "$program" ] || fail "no kit_program.exe was built"
# A PE file for x86-64: "MZ", the PE signature at the offset at 0x3c, machine 0x8664.
python3 - "$program" <<'PY' || fail "kit_program.exe is not a 64-bit Windows program"
import struct, sys
data = open(sys.argv[1], "rb").read(4096)
offset = struct.unpack_from("<I", data, 0x3C)[0]
ok = data[:2] == b"MZ" and data[offset:offset + 4] == b"PE\0\0" and struct.unpack_from("<H", data, offset + 4)[0] == 0x8664
sys.exit(0 if ok else 1)
PY
echo "kit_program.sh: $(basename "$compiler") built kit_program.exe ($(du -k "$program" | cut -f1) KiB), a PE file for x86-64"

qt_version=$(sed -n 's/^qt6-base \([0-9.]*\).*/\1/p' "$kit/.tarvick-kit")
output=$(cd "$work" && LC_ALL=C.UTF-8 wine "$program" -platform offscreen | tr -d '\r')
expected="Qt $qt_version on offscreen: Built with the kit, shown"
[ "$output" = "$expected" ] || fail "kit_program.exe printed \"$output\", not \"$expected\""
echo "kit_program.sh: under Wine kit_program.exe printed: $output"
