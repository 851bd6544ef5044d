#!/bin/sh
# Generates a unit as a person would, in the real program on a private Xvfb display: types the
# four values, ticks two options, presses Generate (Alt+G), answers the question about the blank
# value, types a new directory into the chooser, confirms, and then compiles the written unit
# with Free Pascal and the shipped base unit.
# Every step waits for the state it needs (a window with its title mapped and focused, a window
# gone, a file written), never for a fixed time: the X server delivers the keys and clicks in the
# order they are sent, so nothing else has to be waited for.
# Usage: generate_e2e_test.sh PROGRAM BASE_UNIT_DIR WORK_DIR   (FPC may name the compiler)
set -eu

if [ "${TARVICK_INSIDE_XVFB:-}" != 1 ]; then
  TARVICK_INSIDE_XVFB=1 exec "$(dirname "$0")/with_xvfb.sh" "$0" "$@"
fi

program=$1
base_units=$2
work=$3
fpc=${FPC:-fpc}
unset QT_QPA_PLATFORM
rm -rf "$work"
mkdir -p "$work"
target="$work/made/by/chooser"
# However busy the machine, a window that has not come in this time is not coming.
limit=60

fail() {
  echo "$*" >&2
  exit 1
}

"$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

. "$(dirname "$0")/../support/x_windows.sh"

# The visible window titled exactly $1, with the keyboard; prints its id.
focus_window() {
  window_with_focus "$1" || fail "no window titled $1 with the keyboard"
}

# Returns once no visible window is titled $1.
wait_gone() {
  window_gone "$1" || fail "window $1 did not close"
}

window=$(focus_window Tarvick)

# The editor starts in the first value cell (UNITNAME); Tab goes to the next row's value:
# USESCLAUSE stays blank, then DATATYPE and LISTCLASSNAME.
xdotool type --delay 20 "IntLists"
xdotool key Tab Tab
xdotool type --delay 20 "Integer"
xdotool key Tab
xdotool type --delay 20 "TIntList"

# The check boxes have no access key and the table keeps the Tab key for itself, so they are
# clicked, as a person would, on each box's mark as the window lays it out: the panel under the
# table starts at y 196; "Datasize is greater than 4 bytes" is at 224,8 and "Generate compare
# procedure" at 8,32, each 17 high. Whether the clicks ticked them shows in the unit.
xdotool mousemove --sync --window "$window" 240 212 click 1
xdotool mousemove --sync --window "$window" 24 236 click 1

# USESCLAUSE is blank: Generate asks, and Enter answers "&Yes".
xdotool key alt+g
focus_window Confirm >/dev/null
xdotool key Return
wait_gone Confirm

# The name field holds the current path, selected: typing replaces it.
focus_window "Select Directory" >/dev/null
xdotool type --delay 10 "$target"
xdotool key Return
wait_gone "Select Directory"

focus_window Information >/dev/null
unit="$target/IntLists.pas"
# The report comes once the unit is in place.
[ -f "$unit" ] || fail "no unit written at $unit"
xdotool key Return
wait_gone Information

grep -q '{$DEFINE TVK_USEPOINTERS}' "$unit" || fail "option Datasize is greater than 4 bytes missing"
grep -q '{$DEFINE TVK_USECOMPAREPROC}' "$unit" || fail "option Generate compare procedure missing"
grep -q '  TIntList = Class( TAbstractTypedList )' "$unit" || fail "class missing"
grep -q '^Unit IntLists;' "$unit" || fail "unit name missing"

# Close: the button at 8,44 (75 x 25) of the panel at x 486.
xdotool mousemove --sync --window "$window" 531 56 click 1
timeout "$limit" sh -c "while kill -0 $pid 2>/dev/null; do sleep 0.1; done" || fail "program did not end"
status=0
wait "$pid" || status=$?
trap - EXIT
[ "$status" -eq 0 ] || fail "program ended with status $status"

mkdir -p "$work/fpc"
if "$fpc" -Mdelphi -Sa -FU"$work/fpc" -Fu"$base_units" "$unit" >"$work/fpc.log" 2>&1; then
  echo "generated unit compiled"
else
  cat "$work/fpc.log"
  exit 1
fi
