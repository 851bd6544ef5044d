#!/bin/sh
# Opens a template as a person does on a Linux desktop: the package's files installed into a
# scratch root, the root's MIME and desktop databases brought up to date as the package's
# triggers do, and then "gio open TEMPLATE", which the desktop hands to the program its file type
# names. Checks the type of the file and that Tarvick claims no other type, then generates
# through the window that comes up on a private Xvfb display: types the two values of
# examples/box.tpl (UNITNAME and ITEM), presses Generate, types the directory into the chooser
# and confirms the report. The unit written shows which template the window was given. Every
# step waits for the window or the state it needs.
# Usage: desktop_open_template.sh BUILD_DIR TEMPLATE WORK_DIR
set -eu

if [ "${TARVICK_INSIDE_XVFB:-}" != 1 ]; then
  TARVICK_INSIDE_XVFB=1 exec "$(dirname "$0")/../ui/with_xvfb.sh" "$0" "$@"
fi

build=$1
template=$(realpath "$2")
work=$3
type=application/x-tarvick-template
limit=60
unset QT_QPA_PLATFORM
rm -rf "$work"
mkdir -p "$work/home"
work=$(realpath "$work")
root="$work/root"

fail() {
  echo "desktop_open_template.sh: $*" >&2
  exit 1
}

DESTDIR="$root" cmake --install "$build" --prefix /usr >"$work/install.log"

# A desktop of the test's own: the scratch root's data before the system's, an empty home, no
# user configuration and no session bus, so that nothing of the user's desktop takes part.
export XDG_DATA_DIRS="$root/usr/share:/usr/share" XDG_DATA_HOME="$work/home/.local/share"
export XDG_CONFIG_HOME="$work/home/.config" XDG_CONFIG_DIRS="$work/xdg" HOME="$work/home"
export XDG_RUNTIME_DIR="$work/run" PATH="$root/usr/bin:$PATH"
unset DBUS_SESSION_BUS_ADDRESS XDG_CURRENT_DESKTOP
mkdir -m 0700 "$XDG_RUNTIME_DIR"
update-mime-database "$root/usr/share/mime"
update-desktop-database "$root/usr/share/applications"

# The package defines its own type and no other, and the desktop entry claims only that one.
defined=$(cat "$root/usr/share/mime/types")
[ "$defined" = "$type" ] || fail "the package defines the types: $defined"
claims=$(grep 'tarvick\.desktop' "$root/usr/share/applications/mimeinfo.cache" || true)
[ "$claims" = "$type=tarvick.desktop;" ] || fail "tarvick.desktop claims: $claims"

found=$(gio info -a standard::content-type "$template" | sed -n 's/^ *standard::content-type: //p')
[ "$found" = "$type" ] || fail "$template is of type \"$found\", not $type"
gio mime "$type" | grep -q "^Default application for .*: tarvick\.desktop\$" ||
  fail "tarvick.desktop is not the default for $type: $(gio mime "$type")"
if gio mime text/plain | grep -q 'tarvick\.desktop'; then
  fail "tarvick.desktop is offered for text/plain"
fi

gio open "$template"
window=$(timeout "$limit" xdotool search --sync --onlyvisible --name '^Tarvick$' | head -n 1) || true
[ -n "$window" ] || fail "gio open $template brought up no window titled Tarvick"
pid=$(xdotool getwindowpid "$window")
trap 'kill "$pid" 2>/dev/null || true' EXIT
program=$(readlink "/proc/$pid/exe")
[ "$program" = "$root/usr/bin/tarvick" ] || fail "gio open started $program, not the installed tarvick"
echo "gio open started $(tr '\0' ' ' <"/proc/$pid/cmdline")"

. "$(dirname "$0")/../support/x_windows.sh"

# The visible window titled exactly $1, with the keyboard; prints its id.
focus_window() {
  window_with_focus "$1" || fail "no window titled $1 with the keyboard"
}

# Returns once no visible window is titled $1.
wait_gone() {
  window_gone "$1" || fail "window $1 did not close"
}

# The editor starts in the first value cell (UNITNAME); Tab goes to the next row's value (ITEM).
# No value is blank, so Generate goes straight to the chooser.
focus_window Tarvick >/dev/null
xdotool type --delay 20 "Boxes"
xdotool key Tab
xdotool type --delay 20 "Double"
xdotool key alt+g
# The name field holds the current path, selected: typing replaces it.
focus_window "Select Directory" >/dev/null
xdotool type --delay 10 "$work/units"
xdotool key Return
wait_gone "Select Directory"
focus_window Information >/dev/null
unit="$work/units/Boxes.pas"
[ -f "$unit" ] || fail "no unit written at $unit"
xdotool key Return
wait_gone Information
grep -q '^Unit Boxes;' "$unit" && grep -q '^    Value: Double;' "$unit" ||
  fail "the window did not write the unit of $template: $(head -c 300 "$unit")"

# Close: the button at 8,44 (75 x 25) of the panel at x 486.
xdotool mousemove --sync --window "$window" 531 56 click 1
waited=0
while kill -0 "$pid" 2>/dev/null; do
  waited=$((waited + 1))
  [ "$waited" -le $((limit * 10)) ] || fail "the program did not end"
  sleep 0.1
done
trap - EXIT
echo "the desktop opened $(basename "$template") in the installed window, which wrote its unit"
