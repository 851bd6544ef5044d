#!/bin/sh
# Builds examples/lazarus with lazbuild in a scratch copy, the built tarvick-cli first on PATH
# for the project's "execute before" command, and runs the program; a second build regenerates
# and recompiles no unit; a changed manifest value regenerates and recompiles that one unit.
# Exits with 77 (a skip) when lazbuild is missing or lacks the Lazarus sources it needs.
# Usage: lazarus_example.sh TARVICK-CLI SOURCE_DIR
set -eu
program=$1
source_dir=$2

command -v lazbuild >/dev/null 2>&1 || { echo "SKIP: lazbuild not found (Debian: lcl-utils-2.2)"; exit 77; }

work=$(mktemp -d "${TMPDIR:-/tmp}/tarvick-lazarus.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin" "$work/examples" "$work/lazarus-config"
ln -s "$program" "$work/bin/tarvick-cli"
PATH="$work/bin:$PATH"
cp -R "$source_dir/examples/lazarus" "$work/examples/"
cp -R "$source_dir/pascal" "$work/"
cd "$work/examples/lazarus"
# The units' DATE stays the same whenever the test runs.
SOURCE_DATE_EPOCH=1700000000
export SOURCE_DATE_EPOCH

fail() {
  echo "FAIL: $*"
  exit 1
}

# lazbuild keeps its settings in a folder of the test's own (--pcp), never in ~/.lazarus.
build() {
  echo "\$ lazbuild --pcp=CONFIG listdemo.lpi"
  status=0
  lazbuild --pcp="$work/lazarus-config" listdemo.lpi >"$work/build.out" 2>&1 || status=$?
  if grep -q "invalid Lazarus directory" "$work/build.out"; then
    echo "SKIP: lazbuild finds no Lazarus sources: $(grep "invalid Lazarus directory" "$work/build.out")" \
      "(Debian: lazarus-src-2.2)"
    exit 77
  fi
  # The lines that say what ran: the manifest's summary, what was compiled and linked.
  grep -E "^[0-9]+ units?:|Compiling|Linking" "$work/build.out" || true
  [ "$status" -eq 0 ] || { cat "$work/build.out"; fail "lazbuild failed"; }
}

expect_output() {
  output=$(./listdemo)
  [ "$output" = "1 2 3 
0.25 2.50 " ] || fail "listdemo printed '$output'"
  echo "listdemo: $output" | tr '\n' ' '
  echo
}

stamps() {
  find units lib -type f -name '*.p*' -exec stat -c '%n %.9Y' {} + | sort
}

echo "== first build"
build
grep -q "^2 units: 2 written, 0 unchanged$" "$work/build.out" || fail "the manifest did not run before compiling"
expect_output

echo "== second build: no unit regenerated or recompiled"
before=$(stamps)
build
grep -q "^2 units: 0 written, 2 unchanged$" "$work/build.out" || fail "the manifest rewrote units"
! grep -q "Compiling .*units/" "$work/build.out" || fail "a unit was recompiled"
[ "$(stamps)" = "$before" ] || fail "the second build touched units"

echo "== one value of the manifest changed"
# fpc notices a changed unit by its time stamp in whole seconds: the change is made once a file
# written now gets a later second than the units.
while :; do
  touch "$work/probe"
  [ "$(stat -c %Y "$work/probe")" -gt "$(stat -c %Y units/Sizes.pas)" ] && break
done
sed 's|^USESCLAUSE = , Math$|USESCLAUSE = , SysUtils|' lists.ini >lists.ini.new && mv lists.ini.new lists.ini
build
grep -q "^2 units: 1 written, 1 unchanged$" "$work/build.out" || fail "not exactly one unit was written"
grep -q "SysUtils;" units/Sizes.pas || fail "units/Sizes.pas does not hold the new value"
grep -q "Compiling .*units/Sizes.pas" "$work/build.out" || fail "Sizes was not recompiled"
! grep -q "Compiling .*units/IntLists.pas" "$work/build.out" || fail "IntLists was recompiled"
[ "$(echo "$before" | grep "^units/IntLists.pas ")" = "$(stamps | grep "^units/IntLists.pas ")" ] ||
  fail "units/IntLists.pas changed"
expect_output
echo "lazarus example ran"
