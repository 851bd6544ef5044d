#!/usr/bin/env bash
# Usage: bench/runaway.sh [TARVICK-CLI]
# Runs the command-line program on runaway values (a cycle of three macros; chains of 40
# macros that each double the text) and prints, for each, the message, the elapsed time and
# the largest resident set size. Fails when a run does not stop with the expansion-limit
# error, or takes 1 s or more, or 300 MB or more. The default program is the bench build's.
set -euo pipefail
cd "$(dirname "$0")/.."
program="${1:-build/bench/src/cli/tarvick-cli}"
if [ ! -x "$program" ]; then
  echo "runaway.sh: $program not found; build it first (cmake --preset bench && cmake --build --preset bench)" >&2
  exit 2
fi
program="$(cd "$(dirname "$program")" && pwd)/$(basename "$program")"
work="$(mktemp -d "${TMPDIR:-/tmp}/tarvick-runaway.XXXXXX")"
trap 'rm -rf "$work"' EXIT
cd "$work"
# The program takes values only for macros of the template, so every macro is written in it;
# the line that runs away comes first.
printf 'Unit <!UNITNAME>;\r\n<!A>\r\n<!B><!C>\r\n' >cycle.tpl
{
  printf 'Unit <!UNITNAME>;\r\n<!M0>\r\n'
  for i in $(seq 1 39); do printf '<!M%d>' "$i"; done
  printf '\r\n'
} >chain.tpl

cycle=(-D 'A=a<!B>' -D 'B=<!C>b' -D 'C=<!A>')
chain_short=()
chain_long=()
long_leaf="$(printf '%*s' 10000 '' | tr ' ' x)"
for i in $(seq 0 39); do
  next="<!M$((i + 1))>"
  if [ "$i" -eq 39 ]; then
    chain_short+=(-D "M$i=x")
    chain_long+=(-D "M$i=$long_leaf")
  else
    chain_short+=(-D "M$i=$next$next")
    chain_long+=(-D "M$i=$next$next")
  fi
done

status=0
run() {
  local name="$1"
  shift
  local exit_code=0
  LC_ALL=C /usr/bin/time -v -o time.txt "$program" --stdout -D UNITNAME=U "$@" >out.txt 2>err.txt || exit_code=$?
  local elapsed rss
  elapsed="$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' time.txt)"
  rss="$(sed -n 's/.*Maximum resident set size (kbytes): //p' time.txt)"
  printf '%-32s exit %d  %s  elapsed %s  max RSS %d kB\n' "$name" "$exit_code" "$(head -c 90 err.txt | tr -d '\n')" \
    "$elapsed" "$rss"
  local seconds
  seconds="$(awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; print s }' <<<"$elapsed")"
  if [ "$exit_code" -ne 1 ] || ! grep -q 'does not end: it stopped at the expansion limit' err.txt; then
    echo "  FAIL: no expansion-limit error" >&2
    status=1
  fi
  if awk -v s="$seconds" 'BEGIN { exit !(s >= 1) }'; then
    echo "  FAIL: 1 s or more" >&2
    status=1
  fi
  if [ "$rss" -ge 300000 ]; then
    echo "  FAIL: 300 MB or more" >&2
    status=1
  fi
}

run "cycle of three" cycle.tpl "${cycle[@]}"
run "chain of 40, many replacements" chain.tpl "${chain_short[@]}"
run "chain of 40, long line" chain.tpl "${chain_long[@]}"
exit "$status"
