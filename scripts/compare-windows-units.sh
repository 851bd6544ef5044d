#!/usr/bin/env bash
# Usage: scripts/compare-windows-units.sh LINUX_TARVICK_CLI WINDOWS_TARVICK_CLI_EXE
# Generates the default template's unit with both programs (the second under Wine) for each of
# the six option combinations, with the same values and SOURCE_DATE_EPOCH, and compares the
# files byte for byte. Two differences are the systems' own: the file's extension (.pas, .PAS)
# and DATE, which each writes in its locale's short format; each program's DATE text is taken
# from its own output for a template of "<!DATE>" alone.
set -euo pipefail
linux_cli="$(realpath "$1")"
windows_cli="$(realpath "$2")"
export SOURCE_DATE_EPOCH=1700000000 WINEDEBUG=-all

work="$(mktemp -d "${TMPDIR:-/tmp}/tarvick-units.XXXXXX")"
trap 'rm -rf "$work"' EXIT
mkdir "$work/linux" "$work/windows"
printf '<!DATE>\n' >"$work/linux/date.tpl"
cp "$work/linux/date.tpl" "$work/windows/date.tpl"

linux() { (cd "$work/linux" && LC_ALL=C "$linux_cli" "$@"); }
windows() { (cd "$work/windows" && LC_ALL=C.UTF-8 wine "$windows_cli" "$@"); }

linux --stdout date.tpl >"$work/linux/date"
windows --stdout date.tpl >"$work/windows/date"

values=(-D UNITNAME=PointList -D "USESCLAUSE=, Types" -D DATATYPE=TPoint -D LISTCLASSNAME=TPointList)
failed=0
for options in "" "--compare-proc" "--owns-objects" "--owns-objects --compare-proc" "--use-pointers" \
    "--use-pointers --compare-proc"; do
  name="${options:-none}"
  # shellcheck disable=SC2086 # the options are separate words
  linux "${values[@]}" $options -o "${name// /_}" >/dev/null
  # shellcheck disable=SC2086
  windows "${values[@]}" $options -o "${name// /_}" >/dev/null
  if python3 - "$work" "${name// /_}" <<'PY'
import sys
work, name = sys.argv[1], sys.argv[2]
def read(path):
    with open(path, "rb") as f:
        return f.read()
linux_date = read(f"{work}/linux/date").rstrip(b"\r\n")
windows_date = read(f"{work}/windows/date").rstrip(b"\r\n")
linux_unit = read(f"{work}/linux/{name}/PointList.pas")
windows_unit = read(f"{work}/windows/{name}/PointList.PAS")
if linux_date not in linux_unit:
    sys.exit(f"{name}: the Linux unit does not hold its DATE text {linux_date!r}")
sys.exit(0 if linux_unit.replace(linux_date, windows_date) == windows_unit else 1)
PY
  then
    echo "compare-windows-units.sh: ${name}: same bytes"
  else
    echo "compare-windows-units.sh: ${name}: the units differ" >&2
    failed=1
  fi
done
exit "$failed"
