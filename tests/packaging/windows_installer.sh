#!/usr/bin/env bash
# Takes the Windows installer through what a user does with it, under Wine: a silent install for
# the current user into a chosen folder, the installed tarvick-cli writing a unit, the installed
# window starting on a private Xvfb screen and opening its manual with Help (the system's
# handler for .html, here a stand-in that records what it was asked to open), a silent
# uninstall, and then a check that nothing of the installation is left: no file, no Start-menu
# entry, no registry key. Also checks the portable zip's contents.
# Usage: windows_installer.sh BUILD_DIR LINUX_TARVICK_CLI
# The environment names the Wine prefix (WINEPREFIX).
set -euo pipefail

build=$(realpath "$1")
linux_cli=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
: "${WINEPREFIX:?WINEPREFIX names the Wine prefix}"
export WINEDEBUG=-all LC_ALL=C.UTF-8

installer=$(ls "$build"/tarvick-*-windows-x64.exe)
zip=$(ls "$build"/tarvick-*-windows-x64.zip)
work=$(mktemp -d "${TMPDIR:-/tmp}/tarvick-installer.XXXXXX")
folder="tarvick-installed-$$"
install_windows="C:\\$folder\\Tarvick"
install_unix="$WINEPREFIX/drive_c/$folder/Tarvick"
cleanup() {
  rm -rf "$work" "$WINEPREFIX/drive_c/$folder"
  wine reg delete 'HKCU\Software\Wine\WineBrowser' /v Browsers /f >/dev/null 2>&1 || true
}
trap cleanup EXIT

fail() {
  echo "windows_installer.sh: $*" >&2
  exit 1
}
say() { echo "windows_installer.sh: $*"; }

say "installer $(basename "$installer") $(du -k "$installer" | cut -f1) KiB, zip $(du -k "$zip" | cut -f1) KiB"

# What the prefix holds before: files below drive C and the user's registry keys.
snapshot() {
  (cd "$WINEPREFIX/drive_c" && find . -path ./windows -prune -o -print | grep -v -i '/temp/' | sort)
  wine reg query 'HKCU\Software' /s 2>/dev/null | tr -d '\r' | grep -i -E 'tarvick' || true
  wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>/dev/null | tr -d '\r' |
    grep -i -E 'tarvick' || true
}
wineserver -w
snapshot >"$work/before"

# A silent install for the current user; /D= comes last and unquoted.
wine "$installer" /S "/D=$install_windows"
wineserver -w
for file in tarvick.exe tarvick-cli.exe tarvick.html LICENSE.txt README.md Uninstall.exe \
    pascal/AbstractTypedList.pas templates/sorted_list.tpl templates/hash_map.tpl examples/lists.ini; do
  [ -f "$install_unix/$file" ] || fail "the installer put no $file into $install_windows"
done
start_menu=$(find "$WINEPREFIX/drive_c/users" -ipath '*Start Menu/Programs/Tarvick/Tarvick.lnk' | head -n 1)
[ -n "$start_menu" ] || fail "no Start-menu entry"
wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarvick' /v UninstallString \
  >/dev/null 2>&1 || fail "no uninstall entry for the current user"
say "installed into $install_windows with a Start-menu entry and an uninstall entry"

# The installed command line writes a unit.
wine "$install_unix/tarvick-cli.exe" -D UNITNAME=IntLists -D USESCLAUSE= -D DATATYPE=Integer \
  -D LISTCLASSNAME=TIntList --allow-undefined -o "C:\\$folder\\units" >/dev/null
[ -f "$WINEPREFIX/drive_c/$folder/units/IntLists.PAS" ] || fail "the installed tarvick-cli.exe wrote no unit"
say "the installed tarvick-cli.exe wrote C:\\$folder\\units\\IntLists.PAS"

# The installed window starts and Help opens its manual through the system's handler.
cat >"$work/browser.sh" <<EOF
#!/bin/sh
printf '%s\n' "\$*" >"$work/opened"
EOF
chmod +x "$work/browser.sh"
# A new prefix has Wine's browser class (htmlfile) but no ".html" association, which every
# Windows desktop has: the test makes one, and takes it away again afterwards.
wine reg add 'HKCU\Software\Wine\WineBrowser' /v Browsers /t REG_SZ /d "$work/browser.sh" /f >/dev/null
wine reg add 'HKCR\.html' /ve /t REG_SZ /d htmlfile /f >/dev/null
help_status=0
TARVICK_INSIDE_XVFB=1 "$here/../ui/with_xvfb.sh" "$here/windows_window_help.sh" "$install_unix/tarvick.exe" \
  "$work/opened" || help_status=$?
wine reg delete 'HKCU\Software\Wine\WineBrowser' /v Browsers /f >/dev/null 2>&1 || true
wine reg delete 'HKCR\.html' /f >/dev/null 2>&1 || true
[ "$help_status" -eq 0 ] || fail "the installed window did not open its manual"
grep -q -i 'tarvick.html' "$work/opened" || fail "Help opened $(cat "$work/opened"), not the manual"
say "the installed tarvick.exe started and Help opened $(cat "$work/opened")"

# A silent uninstall leaves nothing behind.
wine "$install_unix/Uninstall.exe" /S
wineserver -w
# The uninstaller runs a copy of itself from the temporary folder and returns at once.
tries=0
while [ -e "$install_unix" ] && [ "$tries" -lt 300 ]; do
  tries=$((tries + 1))
  sleep 0.1
done
rm -rf "$WINEPREFIX/drive_c/$folder/units"
rmdir "$WINEPREFIX/drive_c/$folder" 2>/dev/null || true
snapshot >"$work/after"
if ! diff "$work/before" "$work/after"; then
  fail "the uninstaller left the lines marked > above"
fi
say "the uninstaller removed every file, the Start-menu entry and the registry keys"

# The zip holds the same installation in a folder of its own.
python3 - "$zip" <<'PY'
import sys, zipfile
names = set(zipfile.ZipFile(sys.argv[1]).namelist())
top = sorted(names)[0].split("/")[0]
wanted = ["tarvick.exe", "tarvick-cli.exe", "tarvick.html", "LICENSE.txt", "pascal/AbstractTypedList.pas",
          "templates/sorted_list.tpl", "templates/hash_map.tpl"]
missing = [w for w in wanted if f"{top}/{w}" not in names]
sys.exit(f"the zip lacks {missing}" if missing else 0)
PY
say "the zip holds both programs, the manual, the base unit, the templates and the licence"
echo "installer round trip passed"
