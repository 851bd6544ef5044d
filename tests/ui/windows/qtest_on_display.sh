#!/bin/sh
# Runs a Qt Test program built for Windows on Windows's own platform plugin, under Wine on the
# display in DISPLAY, in the Wine prefix PREFIX, which only such runs use (one at a time), and
# prints its results.
#
# A Wine server keeps the desktop of the first program that started it: on the display that
# program had, or on none for a program without one (the offscreen tests). A program that joins
# a running server draws there, so a window on this display needs a server of its own: the
# prefix's is waited for until it has ended. The prefix is made at the first run, with the
# metric-compatible Liberation Sans for Arial (Wine has no Windows fonts).
# Usage: qtest_on_display.sh PREFIX RESULTS_FILE PROGRAM [ARGUMENTS...]   (TARVICK_WINE names wine)
set -eu
prefix=$1
results=$2
shift 2
wine=${TARVICK_WINE:-wine}
unset QT_QPA_PLATFORM
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=C.UTF-8
if [ ! -f "$prefix/system.reg" ]; then
  wineboot --init >/dev/null 2>&1 || { echo "qtest_on_display.sh: wineboot failed for $prefix"; exit 1; }
  "$wine" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Arial /t REG_SZ /d 'Liberation Sans' /f >/dev/null
fi
wineserver -w
exec "$(dirname "$0")/../../support/run_qtest_wine.sh" "$results" "$wine" "$@" -platform windows
