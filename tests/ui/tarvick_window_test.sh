#!/bin/sh
# Starts the real program on a private Xvfb display, checks its window's title, size and
# position, saves a screenshot and closes the window with its Close button.
# Usage: tarvick_window_test.sh PROGRAM SCREENSHOT
set -eu

if [ "${TARVICK_INSIDE_XVFB:-}" != 1 ]; then
  TARVICK_INSIDE_XVFB=1 exec "$(dirname "$0")/with_xvfb.sh" "$0" "$@"
fi

program=$1
screenshot=$2
unset QT_QPA_PLATFORM

"$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

window=$(timeout 30 xdotool search --sync --name '^Tarvick$' | head -n 1)
[ -n "$window" ] || { echo "no window titled Tarvick"; exit 1; }

title=$(xdotool getwindowname "$window")
[ "$title" = Tarvick ] || { echo "title: $title"; exit 1; }

geometry=$(xdotool getwindowgeometry "$window")
echo "$geometry"
echo "$geometry" | grep -q 'Geometry: 576x253' || { echo "wrong size"; exit 1; }
# Without a window manager the window sits where the program put it: the middle of 1024 x 768.
echo "$geometry" | grep -Eq 'Position: 224,25[78] ' || { echo "not centred"; exit 1; }

# The program's 32 x 32 icon is the window's icon: 2 numbers of size, then 1024 pixels.
icon_words=$(xprop -id "$window" -notype 32c _NET_WM_ICON | tr ',' '\n' | wc -l)
[ "$icon_words" -ge 1026 ] || { echo "window has no 32 x 32 icon"; exit 1; }

# The window is mapped before it is painted; wait until the picture is no longer uniform.
tries=0
while :; do
  /usr/bin/import -window "$window" "$screenshot"
  deviation=$(/usr/bin/convert "$screenshot" -format '%[fx:standard_deviation]' info:)
  [ "$deviation" != 0 ] && break
  tries=$((tries + 1))
  [ "$tries" -lt 50 ] || { echo "window never painted"; exit 1; }
  sleep 0.2
done

# CloseButton: Panel1 at x 486, button at 8, 44 with size 75 x 25.
xdotool mousemove --window "$window" 531 56 click 1
status=0
timeout 30 sh -c "while kill -0 $pid 2>/dev/null; do sleep 0.1; done" || { echo "program did not end"; exit 1; }
wait "$pid" || status=$?
trap - EXIT
[ "$status" -eq 0 ] || { echo "exit status $status"; exit 1; }
echo "closed with exit status 0"
