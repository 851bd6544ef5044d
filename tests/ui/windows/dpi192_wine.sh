#!/bin/sh
# The Windows window at 192 dots per inch under Wine, against the same window at 96: the real
# program's window and its question box must be twice as wide and twice as high (within two
# pixels), and the Qt Test suites of the window, its table and its message boxes must pass on
# the Windows platform at a device pixel ratio of 2 with the layout they check at 96, every
# caption whole. Leaves a screenshot of the window and of the question box at 192 in OUT_DIR.
#
# The dots per inch are the user's setting, HKCU\Control Panel\Desktop LogPixels, as Windows
# keeps it; the program asks for no scaling of its own. The 192-dpi screen is 2048 x 1536, which
# is 1024 x 768 in the window's own pixels, the screen the 96-dpi tests expect.
#
# Wine writes the setting into its prefix, so this test has a prefix of its own (PREFIX, made at
# the first run), never the one the other tests share.
# Usage: dpi192_wine.sh PREFIX OUT_DIR TARVICK_EXE QTEST_EXE...   (TARVICK_WINE names wine)
set -eu

here=$(cd "$(dirname "$0")" && pwd)
wine=${TARVICK_WINE:-wine}
unset QT_QPA_PLATFORM
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=C.UTF-8 TZ=UTC

. "$(dirname "$0")/../../support/x_windows.sh"

fail() {
  echo "dpi192_wine.sh: $*"
  if [ -n "${DISPLAY:-}" ] && /usr/bin/import -window root "$out/failure-$$.png" 2>/dev/null; then
    echo "screen: $out/failure-$$.png"
  fi
  exit 1
}

size_of() {
  xwininfo -id "$1" | awk '/^  Width:/ { w = $2 } /^  Height:/ { h = $2 } END { print w "x" h }'
}

# Saves window $1 as $2 once it is drawn: two shots in a row alike, and more than the
# background's colours.
screenshot() {
  next="${2%.png}-next.png"
  last="${2%.png}-last.png"
  rm -f "$last"
  tries=0
  while :; do
    /usr/bin/import -window "$1" "$next" 2>/dev/null || true
    if [ -f "$last" ] && [ -f "$next" ] && [ "$(/usr/bin/convert "$next" -format '%k' info:)" -gt 8 ] &&
      [ "$(/usr/bin/compare -metric AE "$last" "$next" null: 2>&1)" = 0 ]; then
      mv "$next" "$2"
      rm -f "$last"
      return 0
    fi
    [ ! -f "$next" ] || mv "$next" "$last"
    tries=$((tries + 1))
    [ "$tries" -lt 300 ] || return 1
    sleep 0.1
  done
}

# Runs inside the Xvfb of one scale: the program's window and its question box, measured.
# Prints "window WxH confirm WxH".
if [ "${1:-}" = --measure ]; then
  out=$2
  label=$3
  program=$4
  "$wine" "$program" >"$out/program-$label.log" 2>&1 &
  pid=$!
  trap 'kill "$pid" 2>/dev/null || true' EXIT
  window=$(window_with_focus Tarvick) || fail "no window titled Tarvick at $label dpi"
  window_size=$(size_of "$window")
  [ "$label" != 192 ] || screenshot "$window" "$out/dpi192.png" || fail "the window was never drawn"
  # Every value is blank: Generate asks, and Escape answers Cancel.
  xdotool key --window "$window" alt+g
  confirm=$(window_with_focus Confirm) || fail "no question at $label dpi"
  confirm_size=$(size_of "$confirm")
  [ "$label" != 192 ] || screenshot "$confirm" "$out/dpi192-confirm.png" || fail "the question was never drawn"
  xdotool key --window "$confirm" Escape
  window_gone Confirm || fail "the question stayed"
  window=$(window_with_focus Tarvick) || fail "the window did not get the keyboard back"
  xdotool key --window "$window" alt+F4
  tries=0
  while kill -0 "$pid" 2>/dev/null; do
    tries=$((tries + 1))
    [ "$tries" -lt 600 ] || fail "the program did not end"
    sleep 0.1
  done
  trap - EXIT
  wait "$pid" || fail "the program ended with status $?"
  echo "window $window_size confirm $confirm_size"
  exit 0
fi

# Runs inside the 192-dpi Xvfb: the Qt Test suites on the Windows platform.
if [ "${1:-}" = --suites ]; then
  out=$2
  shift 2
  status=0
  for suite in "$@"; do
    name=$(basename "$suite" .exe)
    echo "--- $name at 192 dpi"
    TARVICK_EXPECT_SCREEN=1024x768 TARVICK_EXPECT_DEVICE_PIXEL_RATIO=2 \
      "$here/../../support/run_qtest_wine.sh" "$out/$name-192dpi.txt" "$wine" "$suite" -platform windows ||
      status=1
  done
  exit "$status"
fi

prefix=$1
out=$2
program=$3
shift 3
export WINEPREFIX="$prefix"
mkdir -p "$out"
if [ ! -f "$prefix/system.reg" ]; then
  wineboot --init >"$out/wineboot.log" 2>&1 || { cat "$out/wineboot.log"; fail "wineboot failed"; }
  wineserver -w
fi

# One registry file a scale: the dots per inch, Arial as the metric-compatible Liberation Sans
# (Wine has no Windows fonts), and whether Wine asks a window manager to manage its windows.
# There is none on Xvfb: managed windows are the programs' client areas alone, which is what is
# measured, but every window that closes then waits two seconds for the manager; the suites,
# which open and close hundreds of windows, run with windows that Wine manages itself.
settings() {
  cat >"$out/settings.reg" <<EOF
REGEDIT4

[HKEY_CURRENT_USER\\Control Panel\\Desktop]
"LogPixels"=dword:$(printf '%08x' "$1")

[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]
"Arial"="Liberation Sans"

[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]
"Managed"="$2"
EOF
  # A Wine server still running from before holds the old settings and the old display.
  wineserver -w
  "$wine" regedit /S "$(winepath -w "$out/settings.reg" 2>/dev/null)" || fail "the settings were not taken"
  wineserver -w
}

settings 96 Y
at96=$("$here/../with_xvfb.sh" "$0" --measure "$out" 96 "$program") || { echo "$at96"; exit 1; }
settings 192 Y
at192=$(TARVICK_XVFB_SCREEN=2048x1536x24 "$here/../with_xvfb.sh" "$0" --measure "$out" 192 "$program") ||
  { echo "$at192"; exit 1; }
echo "at 96 dpi: $at96"
echo "at 192 dpi: $at192"

status=0
for pair in "window 1" "confirm 3"; do
  name=${pair% *}
  field=$(( ${pair#* } + 1 ))
  small=$(echo "$at96" | cut -d' ' -f"$field")
  large=$(echo "$at192" | cut -d' ' -f"$field")
  if ! awk -v small="$small" -v large="$large" 'BEGIN {
        split(small, s, "x"); split(large, l, "x")
        dw = l[1] - 2 * s[1]; dh = l[2] - 2 * s[2]
        exit !(dw >= -2 && dw <= 2 && dh >= -2 && dh <= 2 && s[1] > 0 && s[2] > 0) }'; then
    echo "dpi192_wine.sh: the $name is $large at 192 dpi, $small at 96"
    status=1
  fi
done

settings 192 N
TARVICK_XVFB_SCREEN=2048x1536x24 "$here/../with_xvfb.sh" "$0" --suites "$out" "$@" || status=1
[ "$status" -eq 0 ] && echo "the window at 192 dpi is the window at 96 at twice the pixels"
exit "$status"
