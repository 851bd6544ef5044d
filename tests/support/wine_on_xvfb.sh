#!/bin/sh
# Runs COMMAND (a Windows program under Wine, or a script that starts one) on a private Xvfb
# display, in the Wine prefix WINEPREFIX, once the prefix's earlier Wine server has ended.
#   wine_on_xvfb.sh COMMAND [ARG]...
# Wine's desktop process belongs to the server of its prefix and draws on the display of the
# program that started that server: a program that joins a server started without a display, or
# on a display that has gone, cannot create a window. So the programs on a display have a prefix
# of their own, one at a time (the tests' RESOURCE_LOCK), and each starts a server afresh.
set -eu
: "${WINEPREFIX:?wine_on_xvfb.sh needs WINEPREFIX}"
export WINEPREFIX
wineserver -w
exec "$(dirname "$0")/../ui/with_xvfb.sh" "$@"
