#!/bin/sh
# Builds examples/make with make, fpc and the built tarvick-cli in a scratch copy, and checks that
# make does exactly what changed: the first build makes and runs the program; a second does
# nothing; a changed manifest value regenerates and recompiles that one unit and relinks; a
# changed template regenerates its unit; make clean leaves the example as it was copied.
# Usage: make_example.sh TARVICK-CLI SOURCE_DIR
set -eu
program=$1
source_dir=$2

scratch_name=tarvick-make
. "$(dirname "$0")/example_copy.sh"
unset MAKEFLAGS MFLAGS MAKELEVEL

run_make() {
  echo "\$ make $*"
  make --no-print-directory "$@" >"$work/make.out" 2>&1 || {
    cat "$work/make.out"
    fail "make $* failed"
  }
  cat "$work/make.out"
}

expect_output() {
  output=$(./demo)
  [ "$output" = "$1" ] || fail "demo printed '$output', expected '$1'"
  echo "demo: $output" | tr '\n' ' '
  echo
}

# The time stamps of the files that the build makes, one a line.
stamps() {
  find units build lists.d demo -type f -exec stat -c '%n %.9Y' {} + | sort
}

# make compares time stamps: before the test changes a file, it waits until a file written now
# gets a time stamp newer than every file of the build, however coarse the file system's clock.
wait_for_newer_time() {
  while :; do
    touch "$work/probe"
    newer=yes
    for file in $(find . -type f); do
      [ "$work/probe" -nt "$file" ] || { newer=no; break; }
    done
    [ "$newer" = yes ] && return 0
  done
}

pristine=$(find . | sort)

echo "== first build"
run_make
grep -q "^tarvick-cli --manifest lists.ini --depfile lists.d$" "$work/make.out" || fail "the manifest did not run"
expect_output "1 2 3 
alpha/beta/gamma"

echo "== second build: nothing to do"
before=$(stamps)
make --no-print-directory -q || fail "make -q says the build is out of date"
run_make
[ "$(cat "$work/make.out")" = "make: Nothing to be done for 'all'." ] || fail "the second make ran commands"
[ "$(stamps)" = "$before" ] || fail "the second make touched files"

echo "== one value of the manifest changed"
wait_for_newer_time
before=$(stamps)
sed 's|^SEPARATOR = /$|SEPARATOR = +|' lists.ini >lists.ini.new && mv lists.ini.new lists.ini
run_make
grep -q "^2 units: 1 written, 1 unchanged$" "$work/make.out" || fail "not exactly one unit was written"
grep -q "units/Words.pas$" "$work/make.out" || fail "Words was not recompiled"
! grep -q "units/IntLists.pas$" "$work/make.out" || fail "IntLists was recompiled"
grep -q -- "-odemo demo.pas$" "$work/make.out" || fail "demo was not relinked"
after=$(stamps)
for file in units/IntLists.pas build/IntLists.ppu build/IntLists.o build/AbstractTypedList.ppu; do
  [ "$(echo "$before" | grep "^$file ")" = "$(echo "$after" | grep "^$file ")" ] || fail "$file changed"
done
[ "$(echo "$before" | grep "^units/Words.pas ")" != "$(echo "$after" | grep "^units/Words.pas ")" ] ||
  fail "units/Words.pas was not rewritten"
expect_output "1 2 3 
alpha+beta+gamma"
make --no-print-directory -q || fail "make -q says the build is out of date"

echo "== the template of one unit changed"
wait_for_newer_time
before=$(stamps)
sed 's|^  I: Integer;$|  I: Integer; { the index of a word }|' templates/words.tpl >words.tpl.new &&
  mv words.tpl.new templates/words.tpl
run_make
grep -q "^2 units: 1 written, 1 unchanged$" "$work/make.out" || fail "not exactly one unit was written"
grep -q "the index of a word" units/Words.pas || fail "units/Words.pas does not follow its template"
! grep -q "units/IntLists.pas$" "$work/make.out" || fail "IntLists was recompiled"
after=$(stamps)
[ "$(echo "$before" | grep "^units/IntLists.pas ")" = "$(echo "$after" | grep "^units/IntLists.pas ")" ] ||
  fail "units/IntLists.pas changed"
expect_output "1 2 3 
alpha+beta+gamma"
make --no-print-directory -q || fail "make -q says the build is out of date"

echo "== a unit file removed"
rm units/IntLists.pas
run_make
grep -q "^2 units: 1 written, 1 unchanged$" "$work/make.out" || fail "the removed unit was not regenerated"
[ -f units/IntLists.pas ] || fail "units/IntLists.pas is missing"
make --no-print-directory -q || fail "make -q says the build is out of date"

echo "== make clean"
run_make clean
[ "$(find . | sort)" = "$pristine" ] || fail "make clean left: $(find . | sort)"
echo "make example ran"
