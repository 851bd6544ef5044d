#!/bin/sh
# Runs accessibility_test.py against the real window on a private Xvfb display, with a session
# bus and an accessibility bus (AT-SPI) of its own, so that it needs nothing of the desktop it
# runs on and two runs at once never meet.
# Usage: accessibility_test.sh PROGRAM CLI TREE_FILE
set -eu

if [ "${TARVICK_INSIDE_XVFB:-}" != 1 ]; then
  TARVICK_INSIDE_XVFB=1 exec "$(dirname "$0")/with_xvfb.sh" "$0" "$@"
fi
if [ "${TARVICK_INSIDE_BUS:-}" != 1 ]; then
  TARVICK_INSIDE_BUS=1 exec dbus-run-session -- "$0" "$@"
fi

program=$1
cli=$2
tree=$3
launcher=${TARVICK_AT_SPI_BUS_LAUNCHER:-/usr/libexec/at-spi-bus-launcher}
unset QT_QPA_PLATFORM

work=$(mktemp -d "${TMPDIR:-/tmp}/tarvick-a11y.XXXXXX")
bus=
cleanup() {
  [ -z "$bus" ] || kill "$bus" 2>/dev/null || true
  [ -z "$bus" ] || wait "$bus" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' HUP INT TERM

# Qt and the bus launcher keep their sockets in the runtime directory: one of this run's own.
mkdir -m 0700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
"$launcher" --launch-immediately >"$work/bus.log" 2>&1 &
bus=$!

mkdir "$work/home"
status=0
# Debian's own Python, which has the AT-SPI bindings.
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 /usr/bin/python3 "$(dirname "$0")/accessibility_test.py" \
  "$program" "$cli" "$work/home" "$tree" || status=$?
if [ "$status" -ne 0 ]; then
  echo "program output:"
  cat "$work/home/program.log" 2>/dev/null || true
  echo "accessibility bus output:"
  cat "$work/bus.log"
fi
exit "$status"
