#!/usr/bin/env bash
# Builds Qt for Windows (Core, Gui, Widgets, Test; static, x86_64-w64-mingw32) from Debian's own
# qt6-base source package, of the same version as the host's Qt, whose moc, rcc and uic the
# cross build uses. The kit goes into a cache outside the clone, named by Qt's version and a hash
# of the configure options, so that every clone on this machine shares it and a changed option
# builds a new one. Prints the kit's folder on standard output; everything else goes to standard
# error.
#
#   scripts/qt-windows.sh            build the kit when it is missing, print its folder
#   scripts/qt-windows.sh --path     print the folder the kit has or would have; build nothing
#
# The kit is installed into a temporary folder and renamed into place only when the build has
# finished, so an interrupted or failed build never leaves a kit that looks complete. A lock
# lets a second run on the same machine wait for the first instead of building twice.
set -euo pipefail
cd "$(dirname "$0")/.."

say() { echo "qt-windows.sh: $*" >&2; }

qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null || true)
if [ -z "$qt_version" ]; then
  say "qt6-base-dev is not installed (scripts/deps.sh installs it)"
  exit 1
fi
upstream=${qt_version%%+*}

# What the window and its tests need, and nothing else. Every option is part of the kit's name.
options=(
  -DBUILD_SHARED_LIBS=OFF
  -DCMAKE_BUILD_TYPE=Release
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DFEATURE_opengl=OFF -DFEATURE_vulkan=OFF
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF
  -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF
  -DFEATURE_icu=OFF -DFEATURE_glib=OFF -DFEATURE_zstd=OFF -DFEATURE_jpeg=OFF
  -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_freetype=OFF
  -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_doubleconversion=OFF
  # The DFSG source drops src/3rdparty/wintab, and MinGW has no wintab.h.
  -DFEATURE_tabletevent=OFF
  # Widgets the window never shows.
  -DFEATURE_graphicsview=OFF -DFEATURE_mdiarea=OFF -DFEATURE_calendarwidget=OFF
  -DFEATURE_colordialog=OFF -DFEATURE_fontdialog=OFF -DFEATURE_undoview=OFF
  # The Direct2D platform plugin, which the window never uses; 6.4.2 links without it only when
  # the DirectWrite 3 font database is off too (the window uses the GDI one, Qt's default).
  -DFEATURE_direct2d=OFF -DFEATURE_directwrite3=OFF
)
# The layout of the installed kit beyond Qt's own files (the MinGW toolchain file it carries).
kit_layout=2
hash=$(printf '%s\n' "$qt_version" "${options[@]}" "layout $kit_layout" | sha256sum | cut -c1-12)
cache="${XDG_CACHE_HOME:-$HOME/.cache}/tarvick"
kit="$cache/qt-$upstream-mingw64-static-$hash"

if [ "${1:-}" = "--path" ]; then
  echo "$kit"
  exit 0
fi

complete() { [ -f "$kit/lib/cmake/Qt6/qt.toolchain.cmake" ] && [ -f "$kit/.tarvick-kit" ]; }
# The MinGW toolchain file installed with the kit, which its qt.toolchain.cmake loads.
toolchain_name=mingw-w64-x86_64.cmake
if complete; then
  echo "$kit"
  exit 0
fi

for tool in x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-gcc-posix cmake ninja dpkg-source; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    say "$tool not found (scripts/deps.sh installs it)"
    exit 1
  fi
done

mkdir -p "$cache"
exec 9>"$cache/qt-$upstream-$hash.lock"
if ! flock -n 9; then
  say "another run is building the kit; waiting for it"
  flock 9
fi
if complete; then
  echo "$kit"
  exit 0
fi

started=$(date +%s)
work="$cache/work-qt-$upstream-$hash"
# A build that was interrupted goes on where it stopped; anything else starts afresh.
if [ ! -f "$work/build/build.ninja" ]; then
  rm -rf "$work"
  mkdir -p "$work"

  # Debian's source package, through apt's deb-src entries (a file of their own).
  src_list=/etc/apt/sources.list.d/tarvick-deb-src.sources
  if ! apt-get source --print-uris "qt6-base=$qt_version" 2>/dev/null | grep -q "qt6-base_"; then
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    say "enabling source packages in $src_list"
    sed -n '/^Types:/,/^$/p' /etc/apt/sources.list.d/debian.sources |
      sed 's/^Types: .*/Types: deb-src/' | "${sudo[@]}" tee "$src_list" >/dev/null
    "${sudo[@]}" apt-get update -q >&2
  fi
  say "fetching qt6-base $qt_version"
  (cd "$work" && apt-get source -q "qt6-base=$qt_version" >&2)
fi
src=$(find "$work" -maxdepth 1 -mindepth 1 -type d -name 'qt6-base-*' | head -n 1)
[ -n "$src" ] || { say "apt-get source gave no qt6-base folder"; exit 1; }

# Without OpenGL, 6.4.2's Windows platform plugin still asks the dynamic OpenGL loader whether
# OpenGL is rendered in software, and does not compile; with no OpenGL the answer is no.
sed -i 's/^#if QT_CONFIG(dynamicgl)$/#if QT_CONFIG(dynamicgl) \&\& QT_CONFIG(opengl)/' \
  "$src/src/plugins/platforms/windows/qwindowswindow.cpp"

cat >"$work/mingw.cmake" <<'TOOLCHAIN'
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
TOOLCHAIN

if [ ! -f "$work/build/build.ninja" ]; then
  say "configuring (the log is $work/configure.log)"
  if ! cmake -S "$src" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$work/mingw.cmake" \
    -DCMAKE_INSTALL_PREFIX="$kit" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    "${options[@]}" >"$work/configure.log" 2>&1; then
    tail -n 40 "$work/configure.log" >&2
    rm -rf "$work/build"
    say "configure failed"
    exit 1
  fi
fi
say "building (about an hour of CPU; the log is $work/build.log)"
if ! cmake --build "$work/build" -j "${TARVICK_QT_JOBS:-$(nproc)}" >>"$work/build.log" 2>&1; then
  tail -n 40 "$work/build.log" >&2
  say "build failed"
  exit 1
fi
# Installed below a staging folder (DESTDIR), then moved into place in one rename.
DESTDIR="$work/stage" cmake --install "$work/build" >"$work/install.log" 2>&1
# qt.toolchain.cmake chain-loads the toolchain file the kit was configured with, which lives in
# the work folder deleted below. The kit carries its own copy (linking the C and C++ run-time
# libraries in, so that a program needs only the system's DLLs), found beside qt.toolchain.cmake
# wherever the kit is moved.
qt6_cmake="$work/stage$kit/lib/cmake/Qt6"
{
  echo "# MinGW-w64 (Debian's -posix compilers) for 64-bit Windows, loaded by qt.toolchain.cmake."
  cat "$work/mingw.cmake"
  echo 'set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")'
} >"$qt6_cmake/$toolchain_name"
sed -i "s|\"$work/mingw.cmake\"|\"\${CMAKE_CURRENT_LIST_DIR}/$toolchain_name\"|" "$qt6_cmake/qt.toolchain.cmake"
if grep -q "$work" "$qt6_cmake/qt.toolchain.cmake" || ! grep -q "$toolchain_name" "$qt6_cmake/qt.toolchain.cmake"; then
  say "qt.toolchain.cmake does not chain-load $toolchain_name as expected"
  exit 1
fi
printf 'qt6-base %s\n' "$qt_version" >"$work/stage$kit/.tarvick-kit"
printf '%s\n' "${options[@]}" >>"$work/stage$kit/.tarvick-kit"
rm -rf "$kit"
mv "$work/stage$kit" "$kit"
rm -rf "$work"
say "kit built in $(($(date +%s) - started)) s: $kit ($(du -sh "$kit" | cut -f1))"
echo "$kit"
