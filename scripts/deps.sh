#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Tarvick need, when missing.
# Sourced by run.sh and test.sh; safe to run on its own.
set -euo pipefail

TARVICK_PACKAGES=(
  # build
  g++ make cmake ninja-build pkg-config dpkg-dev file groff-base
  qt6-base-dev libxkbcommon-dev libcli11-dev libdtl-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev fp-compiler
  xvfb xauth xdotool x11-utils imagemagick desktop-file-utils hyperfine python3 time
  # the window read and driven through the accessibility bus, on a session bus of the test's own
  at-spi2-core dbus-daemon python3-gi gir1.2-atspi-2.0 python3-pyatspi
  clang libclang-rt-14-dev clang-format
  # the build-tool examples: lazbuild for the Lazarus project and the Lazarus sources it
  # insists on finding (make and fpc are above)
  lcl-utils-2.2 lazarus-src-2.2
  # the package and desktop checks; the locale sources the DATE tests compile de_DE from
  lintian appstream locales
  # opening a template through the desktop: the MIME database and gio
  shared-mime-info libglib2.0-bin
  # the Windows build of the engine, tarvick-cli and their tests, run under Wine
  g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev binutils-mingw-w64-x86-64 wine64 wine
  # Qt for Windows from Debian's qt6-base source (scripts/qt-windows.sh), the Windows installer
  qt6-base-dev-tools nsis
  # run time: the window's Arial (metric-compatible Liberation), opening the help file
  fonts-liberation2 xdg-utils
)

tarvick_install_deps() {
  local missing=()
  local pkg
  for pkg in "${TARVICK_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# Free Pascal for i386-linux, the 32-bit data model of Delphi's Win32 compiler: the i386 RTL
# installs beside the amd64 one, but the i386 compiler package would replace the amd64 compiler,
# so its ppc386 is unpacked into a cache outside the clone instead. Prints the folder that holds
# ppc386; put it first on PATH and call fpc -Pi386.
tarvick_fpc_i386_dir() {
  local version sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  version=$(dpkg-query -W -f='${Version}' fp-compiler-3.2.2 2>/dev/null || true)
  if [ -z "$version" ]; then
    echo "tarvick_fpc_i386_dir: fp-compiler-3.2.2 is not installed" >&2
    return 1
  fi
  local cache="${XDG_CACHE_HOME:-$HOME/.cache}/tarvick"
  local dir="$cache/fpc-i386-$version"
  local bin="$dir/usr/lib/i386-linux-gnu/fpc/3.2.2"
  if ! dpkg-query -W -f='${Status}' fp-units-rtl-3.2.2:i386 2>/dev/null | grep -q 'install ok installed'; then
    echo "Installing: fp-units-rtl-3.2.2:i386" >&2
    dpkg --print-foreign-architectures | grep -qx i386 || "${sudo[@]}" dpkg --add-architecture i386
    "${sudo[@]}" apt-get update -q >&2
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends \
      "fp-units-rtl-3.2.2:i386=$version" >&2
  fi
  if [ ! -x "$bin/ppc386" ]; then
    local work
    mkdir -p "$cache"
    work=$(mktemp -d "$cache/fpc-i386.XXXXXX")
    # apt-get download writes into the current folder, as the user apt runs its downloads as.
    chmod 755 "$work"
    (cd "$work" && apt-get download -q "fp-compiler-3.2.2:i386=$version" >&2) &&
      dpkg-deb -x "$work"/fp-compiler-3.2.2_*_i386.deb "$work/tree" &&
      [ -x "$work/tree/usr/lib/i386-linux-gnu/fpc/3.2.2/ppc386" ] &&
      { mv -T "$work/tree" "$dir" 2>/dev/null || [ -x "$bin/ppc386" ]; }
    local status=$?
    rm -rf "$work"
    if [ $status -ne 0 ]; then
      echo "tarvick_fpc_i386_dir: could not unpack the i386 compiler of fp-compiler-3.2.2 $version" >&2
      return 1
    fi
  fi
  echo "$bin"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  tarvick_install_deps
fi
