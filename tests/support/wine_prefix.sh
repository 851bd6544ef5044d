#!/bin/sh
# Makes the Wine prefix PREFIX ready for the tests, creating it when it is new: Wine has no
# Windows fonts, so the window's Arial is the metric-compatible Liberation Sans, as fontconfig
# makes it on Linux; drive D: is the folder DRIVE_D, where the tests make the window's preferred
# start directory (D:\Daten\Projects\D32) and take it away again. Each UNMANAGED program (a file
# name such as tst_mainform.exe) has its windows managed by Wine itself rather than by a window
# manager: there is none on the tests' Xvfb, and Wine waits two seconds for it whenever a managed
# window closes, which the suites that open and close hundreds of windows do not need. Returns
# once the prefix's Wine server has ended, so that the next program starts a server of its own.
#   wine_prefix.sh PREFIX DRIVE_D [UNMANAGED...]
set -eu
prefix=$1
drive_d=$2
shift 2
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Under LC_ALL=C Wine cannot create files with names outside ASCII.
export LC_ALL=C.UTF-8
# The first start creates the prefix (7-30 s); later starts take about a second.
if [ ! -f "$prefix/system.reg" ]; then
  wineboot --init
  wineserver -w
fi
wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Arial /t REG_SZ /d 'Liberation Sans' /f >/dev/null
for program in "$@"; do
  wine reg add "HKCU\\Software\\Wine\\AppDefaults\\$program\\X11 Driver" /v Managed /t REG_SZ /d N /f >/dev/null
done
mkdir -p "$drive_d"
ln -sfn "$drive_d" "$prefix/dosdevices/d:"
wineserver -w
