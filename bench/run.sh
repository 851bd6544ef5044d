#!/usr/bin/env bash
# Measures generation speed on the shared workloads and checks the targets:
#   wide line of 200,000 references  <= 2.2 x  the same line with 100,000 (linear growth)
#   50 MB template (~1M lines)       >= 1/3 of the throughput of a plain read+write copy
#   50 MB template without macros    <= 1.1 x a straightforward linear expander (reference_expander)
# Usage: bench/run.sh [WORKLOAD_DIR]   (workloads are written there when missing)
set -euo pipefail
cd "$(dirname "$0")/.."
data=${1:-build/bench-data}
generator=bench/gen_workloads.py

source scripts/deps.sh
tarvick_install_deps
cmake --preset bench >/dev/null
cmake --build --preset bench --target engine_bench tarvick-cli reference_expander

if [ ! -f "$data/big.tpl" ] || [ ! -f "$data/plain.tpl" ] || [ ! -f "$data/wide_200000.tpl" ]; then
  mkdir -p "$data"
  python3 "$generator" "$data" --wide-series 100000,200000
fi

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

echo "== Google Benchmark (engine in process)"
TARVICK_BENCH_DATA=$data TARVICK_BENCH_OUT=$out build/bench/bench/engine_bench \
  --benchmark_out="$out/engine.json" --benchmark_out_format=json

echo "== Whole runs (hyperfine, medians)"
cli=build/bench/src/cli/tarvick-cli
reference=build/bench/bench/reference_expander
defs=()
reference_defs=()
while IFS='=' read -r name value; do
  defs+=(-D "$name=$value")
  reference_defs+=("$name=$value")
done <"$data/values.txt"
# plain has no UNITNAME, which -o needs to name its file: every program gets it with one
# "Unit <!UNITNAME>;" line in front.
printf 'Unit <!UNITNAME>;\r\n' | cat - "$data/plain.tpl" >"$out/plain.tpl"
# The copy and the generation each write a new file, as a unit is usually generated; replacing
# an existing unit adds the flush to the disk that keeps its old content safe until the rename,
# measured on its own. The wide lines hold only DATATYPE; their output goes to a pipe.
hyperfine --warmup 3 --runs 31 --export-json "$out/runs.json" \
  --prepare "rm -f $out/copy.tpl" -n copy "cat $data/big.tpl > $out/copy.tpl" \
  --prepare "rm -f $out/IntLists.pas" -n big "$cli ${defs[*]} -o $out $data/big.tpl" \
  --prepare "rm -f $out/reference.pas" -n reference-big "$reference $data/big.tpl $out/reference.pas ${reference_defs[*]}" \
  --prepare "rm -f $out/P.pas" -n plain "$cli -D UNITNAME=P -o $out $out/plain.tpl" \
  --prepare "rm -f $out/reference.pas" -n reference-plain "$reference $out/plain.tpl $out/reference.pas UNITNAME=P" \
  --prepare "true" -n big-replacing "$cli ${defs[*]} --force -o $out $data/big.tpl" \
  --prepare "true" -n wide100k "$cli -D DATATYPE=Integer --stdout $data/wide_100000.tpl | cat > /dev/null" \
  --prepare "true" -n wide200k "$cli -D DATATYPE=Integer --stdout $data/wide_200000.tpl | cat > /dev/null"

python3 - "$out/runs.json" "$out/engine.json" <<'PY'
import json, sys
runs = {r["command"]: r["median"] for r in json.load(open(sys.argv[1]))["results"]}
bench = {b["name"]: b["real_time"] for b in json.load(open(sys.argv[2]))["benchmarks"]}
ok = True
def check(label, value, limit, better):
    global ok
    good = value <= limit if better == "low" else value >= limit
    ok &= good
    print(f"{label}: {value:.2f} (target {'<=' if better == 'low' else '>='} {limit}) {'ok' if good else 'MISSED'}")
print(f"whole runs: copy {runs['copy']*1000:.1f} ms, big {runs['big']*1000:.1f} ms "
      f"(replacing the unit: {runs['big-replacing']*1000:.1f} ms), "
      f"wide100k {runs['wide100k']*1000:.1f} ms, wide200k {runs['wide200k']*1000:.1f} ms")
print(f"whole runs against the straightforward expander: big {runs['big']*1000:.1f} / {runs['reference-big']*1000:.1f} ms, "
      f"plain {runs['plain']*1000:.1f} / {runs['reference-plain']*1000:.1f} ms")
check("whole runs, wide 200k / 100k", runs["wide200k"] / runs["wide100k"], 2.2, "low")
check("whole runs, plain / straightforward expander", runs["plain"] / runs["reference-plain"], 1.1, "low")
check("whole runs, big / straightforward expander", runs["big"] / runs["reference-big"], 1.1, "low")
check("whole runs, big throughput / cat copy throughput", runs["copy"] / runs["big"], 1 / 3, "high")
w1 = bench["BM_GenerateWide/100000"]; w2 = bench["BM_GenerateWide/200000"]
check("in process, wide 200k / 100k", w2 / w1, 2.2, "low")
check("in process, big throughput / whole-file read+write throughput", bench["BM_CopyBig/min_time:2.000"] / bench["BM_GenerateBig/min_time:2.000"], 1 / 3, "high")
print(f"in process, default template: {bench['BM_GenerateDefaultTemplate']:.0f} us")
for part in ("DiscoverBig", "ExpandBig"):
    print(f"in process, {part}: one thread {bench[f'BM_{part}/1']:.1f} ms, two threads {bench[f'BM_{part}/2']:.1f} ms")
sys.exit(0 if ok else 1)
PY
