#!/bin/sh
# A single run's dependency file, read by make: after the template has been renamed (and the
# Makefile names the new one), make regenerates the unit instead of stopping at the rule that the
# last run wrote for the old name.
# Usage: depfile_make.sh TARVICK-CLI
set -eu
program=$1

work=$(mktemp -d "${TMPDIR:-/tmp}/tarvick-depfile.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
# Through a link: a build folder whose path holds blanks would not survive make's recipe.
ln -s "$program" "$work/bin/tarvick-cli"
PATH="$work/bin:$PATH"
cd "$work"
unset MAKEFLAGS MFLAGS MAKELEVEL

fail() {
  echo "FAIL: $*"
  exit 1
}

run_make() {
  echo "\$ make $*"
  status=0
  make --no-print-directory "$@" >make.out 2>&1 || status=$?
  cat make.out
  [ "$status" = 0 ] || fail "make $* failed"
}

printf 'TPL = old.tpl\nout/X.pas: $(TPL)\n\ttarvick-cli -D UNITNAME=X $(TPL) -o out --force --depfile X.d\n-include X.d\n' \
  >Makefile
printf 'unit <!UNITNAME>; { old }\n' >old.tpl

run_make
grep -q "^tarvick-cli " make.out || fail "the first build did not run tarvick-cli"
grep -q "old" out/X.pas || fail "out/X.pas does not come from old.tpl"

mv old.tpl new.tpl
printf 'unit <!UNITNAME>; { new }\n' >new.tpl
run_make TPL=new.tpl
grep -q "^tarvick-cli " make.out || fail "the build after the rename did not run tarvick-cli"
grep -q "new" out/X.pas || fail "out/X.pas does not come from new.tpl"
grep -q "new.tpl" X.d || fail "X.d does not name new.tpl"
if grep -q "old.tpl" X.d; then fail "X.d still names old.tpl"; fi
echo "PASS"
