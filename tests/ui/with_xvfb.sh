#!/bin/sh
# Usage: with_xvfb.sh COMMAND [ARG]...
# Runs COMMAND with DISPLAY set to a private Xvfb server (1024 x 768, 24 bits, or the screen
# that TARVICK_XVFB_SCREEN gives as WIDTHxHEIGHTxDEPTH) and stops the server afterwards. Xvfb picks a free display number itself (-displayfd), so test runs that
# start at the same moment, in one checkout or in two, never claim the same number.
set -eu

dir=$(mktemp -d "${TMPDIR:-/tmp}/tarvick-xvfb.XXXXXX")
xvfb=
cleanup() {
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 1' HUP INT TERM

Xvfb -displayfd 3 -screen 0 "${TARVICK_XVFB_SCREEN:-1024x768x24}" -nolisten tcp 3>"$dir/display" 2>"$dir/log" &
xvfb=$!
# The server writes its number once it accepts connections.
tries=0
until [ -s "$dir/display" ]; do
  if ! kill -0 "$xvfb" 2>/dev/null || [ "$tries" -ge 300 ]; then
    echo "with_xvfb.sh: Xvfb did not start:" >&2
    cat "$dir/log" >&2
    exit 1
  fi
  tries=$((tries + 1))
  sleep 0.1
done
DISPLAY=:$(head -n 1 "$dir/display")
export DISPLAY
status=0
"$@" || status=$?
exit "$status"
