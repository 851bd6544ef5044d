#!/usr/bin/env bash
# Times --stdout into a redirected file against -o writing the same unit, on the shared big,
# plain and wide workloads, in one hyperfine run. Target: --stdout within 1.1 x of -o on each.
# plain and wide have no UNITNAME, which -o needs to name its file: both ways get the same
# copy with one "Unit <!UNITNAME>;" line in front.
# Usage: bench/stdout.sh [WORKLOAD_DIR]   (workloads are written there when missing)
set -euo pipefail
cd "$(dirname "$0")/.."
data=${1:-build/bench-data}
generator=bench/gen_workloads.py

cmake --preset release >/dev/null
cmake --build --preset release --target tarvick-cli
cli=$(realpath build/release/src/cli/tarvick-cli)

if [ ! -f "$data/big.tpl" ] || [ ! -f "$data/plain.tpl" ] || [ ! -f "$data/wide.tpl" ]; then
  mkdir -p "$data"
  python3 "$generator" "$data"
fi

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# big has all four macros, plain none, wide only DATATYPE.
big_defs=()
while IFS='=' read -r name value; do
  [ "$name" = UNITNAME ] || big_defs+=(-D "$name=$value")
done <"$data/values.txt"
declare -A defs=([big]="${big_defs[*]}" [plain]="" [wide]="-D DATATYPE=Integer")
args=()
for workload in big plain wide; do
  printf 'Unit <!UNITNAME>;\r\n' | cat - "$data/$workload.tpl" >"$out/$workload.tpl"
  run="$cli -D UNITNAME=U ${defs[$workload]}"
  # Each run writes a new file, the usual case for both.
  args+=(--prepare "rm -f $out/U.pas" -n "$workload -o" "$run -o $out $out/$workload.tpl")
  args+=(--prepare "rm -f $out/U.pas" -n "$workload --stdout" "$run --stdout $out/$workload.tpl > $out/U.pas")
done
hyperfine --warmup 3 --runs 21 --export-json "$out/runs.json" "${args[@]}"

python3 - "$out/runs.json" <<'PY'
import json, sys
runs = {r["command"]: r["median"] for r in json.load(open(sys.argv[1]))["results"]}
ok = True
for workload in ("big", "plain", "wide"):
    to_file, to_stdout = runs[f"{workload} -o"], runs[f"{workload} --stdout"]
    ratio = to_stdout / to_file
    ok &= ratio <= 1.1
    print(f"{workload}: -o {to_file*1000:.1f} ms, --stdout {to_stdout*1000:.1f} ms, "
          f"ratio {ratio:.3f} (target <= 1.1) {'ok' if ratio <= 1.1 else 'MISSED'}")
sys.exit(0 if ok else 1)
PY
