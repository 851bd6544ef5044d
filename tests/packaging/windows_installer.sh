#!/usr/bin/env bash
# Takes the Windows installer through what a user does with it, under Wine: a silent install for
# the current user into a chosen folder, the installed tarvick-cli writing a unit, the installed
# window starting on a private Xvfb screen and opening its manual with Help (the system's
# handler for .html, here a stand-in that records what it was asked to open), a template opened
# with "start" coming up in the installed window, which generates its unit, a silent uninstall,
# and then a check that nothing of the installation is left: no file, no Start-menu entry, no
# registry key. The uninstall entry's size and the template file type are read from the
# registry; a second install and uninstall check that a default the user had for .tpl stays.
# Also checks the portable zip's contents.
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
classes='HKCU\Software\Classes'
# Set once the test has found the prefix without a .tpl file type: from then on every .tpl key
# is the test's or the installer's.
owns_tpl=0
installed=0
cleanup() {
  # A run that a failure cut short takes its installation away, so that the next run starts from
  # a clean prefix: the uninstaller first, then whatever it left.
  if [ "$installed" = 1 ]; then
    [ ! -f "$install_unix/Uninstall.exe" ] || wine "$install_unix/Uninstall.exe" /S >/dev/null 2>&1 || true
    wineserver -w || true
    for key in "$classes\\Tarvick.Template" 'HKCU\Software\Tarvick developers' \
        'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarvick'; do
      wine reg delete "$key" /f >/dev/null 2>&1 || true
    done
    find "$WINEPREFIX/drive_c/users" -depth -ipath '*/Start Menu/Programs/Tarvick*' -exec rm -rf {} + 2>/dev/null || true
  fi
  rm -rf "$work" "$WINEPREFIX/drive_c/$folder"
  wine reg delete 'HKCU\Software\Wine\WineBrowser' /v Browsers /f >/dev/null 2>&1 || true
  if [ "$owns_tpl" = 1 ]; then
    for key in "$classes\\.tpl" 'HKCR\.tpl' 'HKCR\Tarvick.Template'; do
      wine reg delete "$key" /f >/dev/null 2>&1 || true
    done
  fi
}
trap cleanup EXIT

fail() {
  echo "windows_installer.sh: $*" >&2
  exit 1
}
say() { echo "windows_installer.sh: $*"; }

# The type and the data of a registry value (the key's default without NAME): "REG_SZ text".
reg_value() {
  if [ $# -eq 1 ]; then
    set -- "$1" /ve
  else
    set -- "$1" /v "$2"
  fi
  wine reg query "$@" 2>/dev/null | tr -d '\r' | sed -n 's/^    .*    \(REG_[A-Z_]*\)    \(.*\)$/\1 \2/p'
}
expect_value() {
  key=$1
  shift
  expected=${*: -1}
  set -- "${@:1:$#-1}"
  actual=$(reg_value "$key" "$@")
  [ "$actual" = "$expected" ] || fail "$key ${1:-(default)} is \"$actual\", not \"$expected\""
}

say "installer $(basename "$installer") $(du -k "$installer" | cut -f1) KiB, zip $(du -k "$zip" | cut -f1) KiB"

# What the prefix holds before: files below drive C and the user's registry keys.
snapshot() {
  (cd "$WINEPREFIX/drive_c" && find . -path ./windows -prune -o -print | grep -v -i '/temp/' | sort)
  wine reg query 'HKCU\Software' /s 2>/dev/null | tr -d '\r' | grep -i -E 'tarvick' || true
  wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>/dev/null | tr -d '\r' |
    grep -i -E 'tarvick' || true
  # The template file type: the extension's key whole.
  wine reg query "$classes\\.tpl" /s 2>/dev/null | tr -d '\r' || true
}

# A silent install for the current user; /D= comes last and unquoted.
install() {
  installed=1
  wine "$installer" /S "/D=$install_windows"
  wineserver -w
}
# A silent uninstall. The uninstaller runs a copy of itself from the temporary folder and
# returns at once.
uninstall() {
  wine "$install_unix/Uninstall.exe" /S
  wineserver -w
  tries=0
  while [ -e "$install_unix" ] && [ "$tries" -lt 300 ]; do
    tries=$((tries + 1))
    sleep 0.1
  done
  # The folder the test chose around the installation goes too, once it is empty.
  rmdir "$WINEPREFIX/drive_c/$folder" 2>/dev/null || true
  installed=0
}
progid="$classes\\Tarvick.Template"
expect_file_type() {
  expect_value "$progid" "REG_SZ Tarvick template"
  expect_value "$progid\\DefaultIcon" "REG_SZ $install_windows\\tarvick.exe,0"
  expect_value "$progid\\shell\\open\\command" "REG_SZ \"$install_windows\\tarvick.exe\" \"%1\""
  expect_value "$classes\\.tpl\\OpenWithProgids" Tarvick.Template "REG_NONE "
}
wineserver -w
for key in 'HKCR\.tpl' "$classes\\.tpl"; do
  if wine reg query "$key" >/dev/null 2>&1; then
    fail "the Wine prefix has a key $key: the test needs a prefix without a .tpl file type"
  fi
done
owns_tpl=1

# A user who already opens templates with another program keeps it: Tarvick joins the
# extension's "Open with" list, and its uninstaller takes only that away again.
wine reg add "$classes\\.tpl" /ve /t REG_SZ /d Other.Template /f >/dev/null
snapshot >"$work/before-other"
install
expect_file_type
expect_value "$classes\\.tpl" "REG_SZ Other.Template"
uninstall
snapshot >"$work/after-other"
if ! diff "$work/before-other" "$work/after-other"; then
  fail "with a default for .tpl before, the uninstaller left the lines marked > above"
fi
wine reg delete "$classes\\.tpl" /f >/dev/null
say "a default the user had for .tpl stayed through an install and an uninstall"

snapshot >"$work/before"
install
for file in tarvick.exe tarvick-cli.exe tarvick.html LICENSE.txt README.md Uninstall.exe \
    pascal/AbstractTypedList.pas templates/sorted_list.tpl templates/hash_map.tpl examples/lists.ini; do
  [ -f "$install_unix/$file" ] || fail "the installer put no $file into $install_windows"
done
start_menu=$(find "$WINEPREFIX/drive_c/users" -ipath '*Start Menu/Programs/Tarvick/Tarvick.lnk' | head -n 1)
[ -n "$start_menu" ] || fail "no Start-menu entry"
wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarvick' /v UninstallString \
  >/dev/null 2>&1 || fail "no uninstall entry for the current user"
say "installed into $install_windows with a Start-menu entry and an uninstall entry"

# The uninstall entry's size, in KiB, is what the installation holds.
size=$(reg_value 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarvick' EstimatedSize)
case $size in
  "REG_DWORD 0x"*) ;;
  *) fail "the uninstall entry's EstimatedSize is \"$size\", not a REG_DWORD" ;;
esac
estimated=$((${size#REG_DWORD }))
held=$(find "$install_unix" -type f -printf '%s\n' | awk '{ sum += $1 } END { printf "%d", sum / 1024 }')
if [ "$estimated" -gt $((held + 1)) ] || [ "$estimated" -lt $((held * 98 / 100)) ]; then
  fail "EstimatedSize is $estimated KiB, the installation holds $held KiB"
fi
say "the uninstall entry gives the size: $estimated KiB (the files hold $held KiB)"

# Templates open with Tarvick: its file type, the default of .tpl, which had none.
expect_file_type
expect_value "$classes\\.tpl" "REG_SZ Tarvick.Template"
say "the installer registered Tarvick.Template as the file type of .tpl"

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

# "start" on a template, as a double click in Explorer: the shell looks the file type up in
# HKEY_CLASSES_ROOT, which Windows makes of the user's HKCU\Software\Classes over the machine's
# classes. Wine 8 reads only the machine's, so the test gives it the merged view: the keys that
# the installer wrote for the user, copied as they are, and taken away again afterwards.
wine reg copy "$classes\\.tpl" 'HKCR\.tpl' /s /f >/dev/null
wine reg copy "$progid" 'HKCR\Tarvick.Template' /s /f >/dev/null
open_status=0
TARVICK_INSIDE_XVFB=1 "$here/../ui/with_xvfb.sh" "$here/windows_open_template.sh" \
  "$install_windows\\examples\\box.tpl" "C:\\$folder\\opened" Boxes Double || open_status=$?
wine reg delete 'HKCR\.tpl' /f >/dev/null
wine reg delete 'HKCR\Tarvick.Template' /f >/dev/null
[ "$open_status" -eq 0 ] || fail "start on examples\\box.tpl did not generate through the installed window"
unit="$WINEPREFIX/drive_c/$folder/opened/Boxes.PAS"
[ -f "$unit" ] || fail "the window that start opened wrote no C:\\$folder\\opened\\Boxes.PAS"
grep -q '^Unit Boxes;' "$unit" && grep -q '^    Value: Double;' "$unit" ||
  fail "the window that start opened did not write the unit of examples\\box.tpl: $(head -c 300 "$unit")"
say "start on examples\\box.tpl opened it in the installed tarvick.exe, which wrote its unit"

# A silent uninstall leaves nothing behind.
uninstall
rm -rf "$WINEPREFIX/drive_c/$folder/units" "$WINEPREFIX/drive_c/$folder/opened"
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
