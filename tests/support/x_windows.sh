# Waiting for windows on an X display, for the tests that drive a program with xdotool. Sourced;
# each function returns non-zero when what it waits for has not come within its limit, and the
# caller says what went wrong.

# Waits for a visible window titled exactly $1 and gives it the keyboard; prints its id. Without
# a window manager windowactivate fails, and windowfocus gives the keyboard instead.
# xdotool's own --sync gives up on the X error BadWindow when a window goes away while it walks
# the tree (Wine makes and drops windows as a program starts), so the search is repeated here.
window_with_focus() {
  id=
  tries=0
  while :; do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
    [ -z "$id" ] || break
    tries=$((tries + 1))
    [ "$tries" -lt 600 ] || return 1
    sleep 0.1
  done
  tries=0
  while [ "$(xdotool getwindowfocus 2>/dev/null)" != "$id" ]; do
    xdotool windowactivate "$id" 2>/dev/null || xdotool windowfocus "$id" 2>/dev/null || true
    tries=$((tries + 1))
    [ "$tries" -lt 300 ] || return 1
    sleep 0.1
  done
  echo "$id"
}

# Waits until no window titled exactly $1 is visible any more.
window_gone() {
  tries=0
  while xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; do
    tries=$((tries + 1))
    [ "$tries" -lt 600 ] || return 1
    sleep 0.1
  done
}
