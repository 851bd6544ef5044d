#!/bin/sh
# Builds examples/make with ninja (its build.ninja), fpc and the built tarvick-cli in a scratch
# copy: the first build makes and runs the program; a second has no work to do; a changed
# manifest value regenerates and recompiles that one unit and relinks; a changed template
# regenerates its unit.
# Usage: ninja_example.sh TARVICK-CLI SOURCE_DIR
set -eu
program=$1
source_dir=$2

scratch_name=tarvick-ninja
. "$(dirname "$0")/example_copy.sh"

build() {
  echo "\$ ninja"
  ninja >"$work/ninja.out" 2>&1 || {
    cat "$work/ninja.out"
    fail "ninja failed"
  }
  grep -E "^\[|^[0-9]+ units?:|^ninja:" "$work/ninja.out" || true
}

expect_output() {
  output=$(./demo)
  [ "$output" = "$1" ] || fail "demo printed '$output', expected '$1'"
  echo "demo: $output" | tr '\n' ' '
  echo
}

stamp_of() {
  stat -c %.9Y "$1"
}

# ninja compares time stamps: before the test changes a file, it waits until a file written now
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

echo "== first build"
build
grep -q "^2 units: 2 written, 0 unchanged$" "$work/ninja.out" || fail "the manifest did not run"
expect_output "1 2 3 
alpha/beta/gamma"

echo "== second build: nothing to do"
build
[ "$(cat "$work/ninja.out")" = "ninja: no work to do." ] || fail "the second build ran commands"

echo "== one value of the manifest changed"
wait_for_newer_time
int_lists=$(stamp_of units/IntLists.pas)
int_lists_ppu=$(stamp_of build/IntLists.ppu)
sed 's|^SEPARATOR = /$|SEPARATOR = +|' lists.ini >lists.ini.new && mv lists.ini.new lists.ini
build
grep -q "^2 units: 1 written, 1 unchanged$" "$work/ninja.out" || fail "not exactly one unit was written"
grep -q "fpc units/Words.pas$" "$work/ninja.out" || fail "Words was not recompiled"
! grep -q "fpc units/IntLists.pas$" "$work/ninja.out" || fail "IntLists was recompiled"
[ "$(stamp_of units/IntLists.pas)" = "$int_lists" ] || fail "units/IntLists.pas changed"
[ "$(stamp_of build/IntLists.ppu)" = "$int_lists_ppu" ] || fail "build/IntLists.ppu changed"
expect_output "1 2 3 
alpha+beta+gamma"
build
[ "$(cat "$work/ninja.out")" = "ninja: no work to do." ] || fail "the build after the change is not complete"

echo "== the template of one unit changed"
wait_for_newer_time
sed 's|^  I: Integer;$|  I: Integer; { the index of a word }|' templates/words.tpl >words.tpl.new &&
  mv words.tpl.new templates/words.tpl
build
grep -q "^2 units: 1 written, 1 unchanged$" "$work/ninja.out" || fail "not exactly one unit was written"
grep -q "the index of a word" units/Words.pas || fail "units/Words.pas does not follow its template"
! grep -q "fpc units/IntLists.pas$" "$work/ninja.out" || fail "IntLists was recompiled"
[ "$(stamp_of units/IntLists.pas)" = "$int_lists" ] || fail "units/IntLists.pas changed"
echo "ninja example ran"
