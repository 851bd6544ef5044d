#!/bin/sh
# Generates a unit as a person would, in the real program on a private Xvfb display: types the
# four values, ticks two options, presses Generate, types a new directory into the chooser,
# confirms, and then compiles the written unit with Free Pascal and the shipped base unit.
# Usage: generate_e2e_test.sh PROGRAM BASE_UNIT_DIR WORK_DIR
set -eu

if [ "${TARVICK_INSIDE_XVFB:-}" != 1 ]; then
  TARVICK_INSIDE_XVFB=1 exec "$(dirname "$0")/with_xvfb.sh" "$0" "$@"
fi

program=$1
base_units=$2
work=$3
unset QT_QPA_PLATFORM
rm -rf "$work"
mkdir -p "$work"
target="$work/made/by/chooser"

"$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

find_window() {
  timeout 30 xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1
}

window=$(find_window Tarvick)
[ -n "$window" ] || { echo "no window titled Tarvick"; exit 1; }
xdotool windowfocus --sync "$window"
sleep 0.5

# The editor starts in the first value cell; Tab goes to the next row's value.
xdotool type --delay 20 "IntLists"
xdotool key Tab
xdotool key Tab
xdotool type --delay 20 "Integer"
xdotool key Tab
xdotool type --delay 20 "TIntList"

# Panel2 starts at y 196: "Datasize is greater than 4 bytes" at 224,8 and
# "Generate compare procedure" at 8,32, both 17 high.
xdotool mousemove --window "$window" 240 212 click 1
xdotool mousemove --window "$window" 24 236 click 1
sleep 0.3
/usr/bin/import -window "$window" "$work/tarvick-filled.png" || true

# USESCLAUSE stays blank: Generate asks, and Enter answers "&Yes".
xdotool key alt+g
confirm=$(find_window Confirm)
[ -n "$confirm" ] || { echo "no question about the blank value"; exit 1; }
xdotool windowfocus --sync "$confirm"
sleep 0.3
xdotool key Return

chooser=$(find_window "Select Directory")
[ -n "$chooser" ] || { echo "no directory chooser"; exit 1; }
xdotool windowfocus --sync "$chooser"
sleep 0.3
# The name field holds the current path, selected: typing replaces it.
xdotool type --delay 10 "$target"
xdotool key Return

info=$(find_window Information)
[ -n "$info" ] || { echo "no success report"; exit 1; }
xdotool windowfocus --sync "$info"
sleep 0.3
xdotool key Return

unit="$target/IntLists.pas"
[ -f "$unit" ] || { echo "no unit written at $unit"; exit 1; }
grep -q '{$DEFINE TVK_USEPOINTERS}' "$unit" || { echo "option missing"; exit 1; }
grep -q '{$DEFINE TVK_USECOMPAREPROC}' "$unit" || { echo "option missing"; exit 1; }
grep -q '  TIntList = Class( TAbstractTypedList )' "$unit" || { echo "class missing"; exit 1; }

xdotool mousemove --window "$window" 531 56 click 1
timeout 30 sh -c "while kill -0 $pid 2>/dev/null; do sleep 0.1; done" || { echo "program did not end"; exit 1; }
trap - EXIT

mkdir -p "$work/fpc"
if fpc -Mdelphi -Sa -FU"$work/fpc" -Fu"$base_units" "$unit" >"$work/fpc.log" 2>&1; then
  echo "generated unit compiled"
else
  cat "$work/fpc.log"
  exit 1
fi
