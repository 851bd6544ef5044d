#!/bin/sh
# Generates a unit as a person would, in the real Windows program under Wine on a private Xvfb
# display: types the four values, presses Generate (Alt+G), answers the question about the blank
# value, types a new directory into the chooser and confirms the report; then compares the unit
# byte for byte with what the Linux tarvick-cli writes for the same values (but for DATE, which
# each writes in its own short format). Every step waits for the window or the state it needs.
# Usage: generate_e2e_wine.sh TARVICK_EXE WINDOWS_CLI_EXE LINUX_CLI WORK_DIR
# The environment names the Wine prefix (WINEPREFIX) and the wine command (TARVICK_WINE).
set -eu

if [ "${TARVICK_INSIDE_XVFB:-}" != 1 ]; then
  TARVICK_INSIDE_XVFB=1 exec "$(dirname "$0")/../../support/wine_on_xvfb.sh" "$0" "$@"
fi

program=$1
windows_cli=$2
linux_cli=$3
work=$4
wine=${TARVICK_WINE:-wine}
unset QT_QPA_PLATFORM
rm -rf "$work"
mkdir -p "$work"
cd "$work"

# A folder of this run's own on drive C, so that two runs in one prefix never meet.
folder="tarvick-e2e-$$"
target_windows="C:\\$folder\\made\\by\\chooser"
target_unix="$WINEPREFIX/drive_c/$folder/made/by/chooser"
rm -rf "$WINEPREFIX/drive_c/$folder"

windows_date() {
  printf '<!DATE>\n' >"$work/date.tpl"
  # Wine's Z: is the Unix root; a path that starts with "/" would be taken for a Windows-style option.
  "$wine" "$windows_cli" --stdout "Z:$work/date.tpl" | tr -d '\r\n'
}
date_before=$(windows_date)

"$wine" "$program" >"$work/program.log" 2>&1 &
pid=$!
cleanup() {
  kill "$pid" 2>/dev/null || true
  rm -rf "$WINEPREFIX/drive_c/$folder"
}
trap cleanup EXIT

. "$(dirname "$0")/../../support/x_windows.sh"

fail() {
  echo "generate_e2e_wine.sh: $*"
  /usr/bin/import -window root "$work/failure.png" 2>/dev/null && echo "screen: $work/failure.png"
  exit 1
}

window=$(window_with_focus Tarvick) || fail "no window titled Tarvick with the keyboard"

# The editor starts in the first value cell; Tab goes to the next row's value.
xdotool type --window "$window" --delay 20 "IntLists"
xdotool key --window "$window" Tab Tab
xdotool type --window "$window" --delay 20 "Integer"
xdotool key --window "$window" Tab
xdotool type --window "$window" --delay 20 "TIntList"

# USESCLAUSE stays blank: Generate asks, and Enter answers "&Yes".
xdotool key --window "$window" alt+g
confirm=$(window_with_focus Confirm) || fail "no question about the blank value"
xdotool key --window "$confirm" Return
window_gone Confirm || fail "the question stayed"

chooser=$(window_with_focus "Select Directory") || fail "no directory chooser"
# The name field holds the current path, selected: typing replaces it.
xdotool type --window "$chooser" --delay 10 "$target_windows"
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
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "the program ended with status $status"
date_after=$(windows_date)

unit="$target_unix/IntLists.PAS"
[ -f "$unit" ] || fail "no unit written at $target_windows\\IntLists.PAS"
cp "$unit" "$work/IntLists.PAS"

SOURCE_DATE_EPOCH=1700000000 LC_ALL=C "$linux_cli" -D UNITNAME=IntLists -D USESCLAUSE= -D DATATYPE=Integer \
  -D LISTCLASSNAME=TIntList --allow-undefined --stdout >"$work/linux.pas"
printf '<!DATE>\n' >"$work/date.tpl"
linux_date=$(SOURCE_DATE_EPOCH=1700000000 LC_ALL=C "$linux_cli" --stdout "$work/date.tpl" | tr -d '\r\n')

if python3 - "$work/linux.pas" "$work/IntLists.PAS" "$linux_date" "$date_before" "$date_after" <<'PY'
import sys
linux_path, windows_path, linux_date, *windows_dates = sys.argv[1:]
linux = open(linux_path, "rb").read()
windows = open(windows_path, "rb").read()
if linux_date.encode() not in linux:
    sys.exit("the Linux unit does not hold its DATE text")
# The day may turn while the window runs: either date of the Windows program counts.
sys.exit(0 if any(linux.replace(linux_date.encode(), d.encode()) == windows for d in windows_dates) else 1)
PY
then
  echo "the window under Wine wrote the unit tarvick-cli writes"
else
  diff "$work/linux.pas" "$work/IntLists.PAS" | head -n 20
  fail "the units differ"
fi
