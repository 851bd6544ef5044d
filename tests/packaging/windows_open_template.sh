#!/bin/sh
# Opens a template as a person does on Windows, under Wine on the display in DISPLAY: "start" on
# the file, which the shell hands to the program its file type names. Then generates through the
# window that comes up: types the template's two values (UNITNAME and ITEM of examples/box.tpl),
# presses Generate (Alt+G), types the directory into the chooser, confirms the report and closes
# the window. The unit that lands in the directory shows which template the window was given.
# Usage: windows_open_template.sh TEMPLATE_WINDOWS_PATH TARGET_WINDOWS_DIR UNIT_NAME ITEM
set -eu
template=$1
target=$2
unit_name=$3
item=$4
unset QT_QPA_PLATFORM
# A Wine server that earlier programs of the prefix left running holds a desktop without this
# display: the window would go there. Wait until it has ended.
wineserver -w
# start /wait returns when the program it started has ended.
wine start /wait "$template" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

. "$(dirname "$0")/../support/x_windows.sh"

fail() {
  echo "windows_open_template.sh: $*"
  for shown in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
    echo "windows_open_template.sh: shown: $(xdotool getwindowname "$shown")"
  done
  exit 1
}

window=$(window_with_focus Tarvick) || fail "start on $template brought up no window titled Tarvick"
# The editor starts in the first value cell; Tab goes to the next row's value. No value is blank,
# so Generate goes straight to the chooser.
xdotool type --window "$window" --delay 20 "$unit_name"
xdotool key --window "$window" Tab
xdotool type --window "$window" --delay 20 "$item"
xdotool key --window "$window" alt+g
chooser=$(window_with_focus "Select Directory") || fail "no directory chooser"
# The name field holds the current path, selected: typing replaces it.
xdotool type --window "$chooser" --delay 10 "$target"
xdotool key --window "$chooser" Return
info=$(window_with_focus Information) || fail "no success report"
xdotool key --window "$info" Return
window_gone Information || fail "the report stayed"
window=$(window_with_focus Tarvick) || fail "the window did not get the keyboard back"
xdotool key --window "$window" alt+F4
tries=0
while kill -0 "$pid" 2>/dev/null; do
  tries=$((tries + 1))
  [ "$tries" -lt 600 ] || fail "the program did not end"
  sleep 0.1
done
trap - EXIT
wait "$pid"
