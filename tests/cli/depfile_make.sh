#!/bin/sh
# Checks with the real make that a dependency file names paths that hold blanks, "#", "$", ":"
# and "%" as they are: make reads the file, finds every file it names up to date, sees a changed
# template, and goes on (by the template's empty rule) when the manifest no longer uses a
# template that has gone.
# Usage: depfile_make.sh TARVICK-CLI
set -eu
program=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/tarvick-depfile.XXXXXX")
trap 'rm -rf "$work"' EXIT
unset MAKEFLAGS MFLAGS MAKELEVEL
cd "$work"

fail() {
  echo "FAIL: $*"
  exit 1
}

template='tpl dir#1/a:b%c$d.tpl'
mkdir 'tpl dir#1'
printf 'unit <!UNITNAME>;\n' >"$template"
cat >m.ini <<'EOF'
[defaults]
output = out:$x
template = "tpl dir#1/a:b%c$d.tpl"
[50%]
[Plain]
EOF
printf 'lists.d: m.ini\n\t"$(TARVICK)" --manifest m.ini --depfile lists.d\n-include lists.d\n' >Makefile

run_make() {
  echo "\$ make $*"
  make --no-print-directory TARVICK="$program" "$@" >make.out 2>&1 || {
    cat make.out
    fail "make $* failed"
  }
  cat make.out
}

# make compares time stamps: before the test changes a file, it waits until a file written now
# gets a time stamp newer than every file of the build, however coarse the file system's clock.
wait_for_newer_time() {
  while :; do
    touch probe
    find . -type f ! -name probe -exec sh -c 'for f; do [ probe -nt "$f" ] || exit 1; done' sh {} + && return 0
  done
}

echo "== first build"
run_make
grep -q -- "--manifest m.ini --depfile lists.d" make.out || fail "the manifest did not run"
[ -f 'out:$x/50%.pas' ] && [ -f 'out:$x/Plain.pas' ] || fail "the units were not written"
cat lists.d

echo "== every name found: up to date"
make --no-print-directory -q TARVICK="$program" || fail "make -q says the build is out of date"
make --no-print-directory -q TARVICK="$program" 'out:$x/Plain.pas' || fail "make -q says a unit is out of date"

echo "== a changed template"
wait_for_newer_time
touch "$template"
run_make
grep -q -- "--manifest m.ini --depfile lists.d" make.out || fail "the manifest did not run again"

echo "== the template has gone"
wait_for_newer_time
rm "$template"
cat >m.ini <<'EOF'
[defaults]
output = out:$x
allow-undefined = true
[50%]
[Plain]
EOF
run_make
grep -q "^2 units: 2 written, 0 unchanged$" make.out || fail "the manifest did not run without the template"
cat lists.d
echo "PASS"
