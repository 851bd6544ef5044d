#!/bin/sh
# Starts an installed tarvick.exe under Wine on the display in DISPLAY, presses Help (Alt+H),
# waits until the file RECORD appears (written by the stand-in for the system's browser), then
# closes the window and waits for the program to end.
# Usage: windows_window_help.sh TARVICK_EXE RECORD
set -eu
program=$1
record=$2
unset QT_QPA_PLATFORM
rm -f "$record"
cd "$(dirname "$program")"
# A Wine server that earlier programs of the prefix left running holds a desktop without this
# display: the window would go there. Wait until it has ended.
wineserver -w
wine "$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Tarvick$' | head -n 1)
if [ -z "$window" ]; then
  echo "windows_window_help.sh: no window titled Tarvick; the windows shown:"
  for shown in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do xdotool getwindowname "$shown"; done
  import -window root "$record.png" 2>/dev/null && echo "screen: $record.png"
  exit 1
fi
tries=0
while [ "$(xdotool getwindowfocus 2>/dev/null)" != "$window" ]; do
  xdotool windowactivate "$window" 2>/dev/null || xdotool windowfocus "$window" 2>/dev/null || true
  tries=$((tries + 1))
  [ "$tries" -lt 300 ] || { echo "windows_window_help.sh: the window never got the keyboard"; exit 1; }
  sleep 0.1
done
xdotool key --window "$window" alt+h
tries=0
until [ -s "$record" ]; do
  tries=$((tries + 1))
  [ "$tries" -lt 600 ] || { echo "windows_window_help.sh: Help opened nothing"; exit 1; }
  sleep 0.1
done
xdotool key --window "$window" alt+F4
tries=0
while kill -0 "$pid" 2>/dev/null; do
  tries=$((tries + 1))
  [ "$tries" -lt 600 ] || { echo "windows_window_help.sh: the program did not end"; exit 1; }
  sleep 0.1
done
trap - EXIT
wait "$pid"
