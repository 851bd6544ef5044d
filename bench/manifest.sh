#!/usr/bin/env bash
# Times a manifest of 200 units of the built-in template against 200 separate tarvick-cli calls
# doing the same work, and a second manifest run with nothing changed, in one hyperfine run:
#   one manifest call       <= 1/5 of the time of the 200 separate calls
#   the unchanged second run <= 1/2 of the time of the first (writes nothing)
# Usage: bench/manifest.sh [TARVICK_CLI]   (default build/release/src/cli/tarvick-cli)
set -euo pipefail
cd "$(dirname "$0")/.."
cli=${1:-build/release/src/cli/tarvick-cli}
if [ $# -eq 0 ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release --target tarvick-cli
fi
cli=$(realpath "$cli")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
units=200
mkdir -p "$work/first" "$work/unchanged"
{
  printf '[defaults]\noutput = units\nallow-undefined = true\nUSESCLAUSE =\noptions = compare-proc\n'
  for i in $(seq 1 "$units"); do
    printf '\n[List%d]\nDATATYPE = TItem%d\nLISTCLASSNAME = TItem%dList\n' "$i" "$i" "$i"
  done
} >"$work/first/lists.ini"
{
  echo 'set -e'
  for i in $(seq 1 "$units"); do
    echo "\"$cli\" -D UNITNAME=List$i -D DATATYPE=TItem$i -D LISTCLASSNAME=TItem${i}List -D USESCLAUSE= \
--allow-undefined --compare-proc --force -o \"$work/calls\" >/dev/null"
  done
} >"$work/calls.sh"
cp "$work/first/lists.ini" "$work/unchanged/lists.ini"

# The same instant for every run, so that the unchanged run finds the same bytes.
export SOURCE_DATE_EPOCH=1700000000
hyperfine -N --warmup 2 --runs 20 --export-json "$work/runs.json" \
  --prepare "rm -rf $work/calls" -n separate-calls "bash $work/calls.sh" \
  --prepare "rm -rf $work/first/units" -n manifest "$cli --manifest $work/first/lists.ini" \
  --prepare "$cli --manifest $work/unchanged/lists.ini" -n manifest-unchanged \
  "$cli --manifest $work/unchanged/lists.ini"

# The units of both ways are the same bytes.
diff -r "$work/calls" "$work/first/units"
diff -r "$work/calls" "$work/unchanged/units"

python3 - "$work/runs.json" <<'PY'
import json, sys
runs = {r["command"]: r["median"] for r in json.load(open(sys.argv[1]))["results"]}
calls, first, again = runs["separate-calls"], runs["manifest"], runs["manifest-unchanged"]
print(f"200 separate calls {calls*1000:.1f} ms, manifest {first*1000:.1f} ms, unchanged manifest {again*1000:.1f} ms")
ok = True
for label, value, limit in (("manifest / separate calls", first / calls, 1 / 5),
                            ("unchanged / first manifest run", again / first, 1 / 2)):
    good = value <= limit
    ok &= good
    print(f"{label}: {value:.3f} (target <= {limit:.2f}) {'ok' if good else 'MISSED'}")
sys.exit(0 if ok else 1)
PY
