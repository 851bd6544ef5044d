#!/usr/bin/env bash
# Times --stdout on the shared big, plain and wide workloads, in one hyperfine run:
#   into a redirected file     <= 1.1 x  -o writing the same unit
#   into a pipe (| cat)        <= 1.1 x  bench/reference_expander writing into the same pipe
#   into /dev/null             <= 1.1 x  bench/reference_expander writing into /dev/null
# and its peak memory into a pipe: at most the template's size plus 32 MB.
# plain and wide have no UNITNAME, which -o needs to name its file: every way gets the same
# copy with one "Unit <!UNITNAME>;" line in front.
# With PAUSE (seconds), each run waits that long first and there are fewer runs. On a virtual
# machine that hands free memory back to its host (free page reporting, after 2 s), the memory
# a run frees is gone from the next one then, as on a busy machine whose other processes took it
# in between, and fresh memory costs what it costs there: 2.5 shows what back-to-back runs hide.
# Usage: bench/stdout.sh [WORKLOAD_DIR] [PAUSE]   (workloads are written there when missing)
set -euo pipefail
cd "$(dirname "$0")/.."
data=${1:-build/bench-data}
generator=bench/gen_workloads.py
pause=${2:-0}
runs=21
warmup=3
[ "$pause" = 0 ] || { runs=7; warmup=1; }

cmake --preset bench >/dev/null
cmake --build --preset bench --target tarvick-cli reference_expander
cli=$(realpath build/bench/src/cli/tarvick-cli)
reference=$(realpath build/bench/bench/reference_expander)

if [ ! -f "$data/big.tpl" ] || [ ! -f "$data/plain.tpl" ] || [ ! -f "$data/wide.tpl" ]; then
  mkdir -p "$data"
  python3 "$generator" "$data"
fi

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# big has all four macros, plain none, wide only DATATYPE.
big_defs=()
big_reference_defs=()
while IFS='=' read -r name value; do
  [ "$name" = UNITNAME ] && continue
  big_defs+=(-D "$name=$value")
  big_reference_defs+=("$name=$value")
done <"$data/values.txt"
declare -A defs=([big]="${big_defs[*]}" [plain]="" [wide]="-D DATATYPE=Integer")
declare -A reference_defs=([big]="${big_reference_defs[*]}" [plain]="" [wide]="DATATYPE=Integer")
args=()
for workload in big plain wide; do
  template=$out/$workload.tpl
  printf 'Unit <!UNITNAME>;\r\n' | cat - "$data/$workload.tpl" >"$template"
  run="$cli -D UNITNAME=U ${defs[$workload]}"
  yardstick="$reference $template"
  values="UNITNAME=U ${reference_defs[$workload]}"
  # Each run into a file writes a new file, the usual case for both.
  new_file="rm -f $out/U.pas; sleep $pause"
  args+=(--prepare "$new_file" -n "$workload -o" "$run -o $out $template")
  args+=(--prepare "$new_file" -n "$workload --stdout file" "$run --stdout $template > $out/U.pas")
  args+=(--prepare "sleep $pause" -n "$workload --stdout pipe" "$run --stdout $template | cat > /dev/null")
  args+=(--prepare "sleep $pause" -n "$workload reference pipe" "$yardstick /dev/stdout $values | cat > /dev/null")
  args+=(--prepare "sleep $pause" -n "$workload --stdout null" "$run --stdout $template > /dev/null")
  args+=(--prepare "sleep $pause" -n "$workload reference null" "$yardstick /dev/null $values")
done
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
hyperfine --warmup "$warmup" --runs "$runs" --export-json "$out/runs.json" "${args[@]}"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"

# Peak memory into a pipe, the median of 5 runs, against the template's size.
memory=()
for workload in big plain wide; do
  template=$out/$workload.tpl
  samples=()
  for _ in 1 2 3 4 5; do
    # shellcheck disable=SC2086
    samples+=("$( { LC_ALL=C /usr/bin/time -f %M $cli -D UNITNAME=U ${defs[$workload]} --stdout "$template" |
      cat >/dev/null; } 2>&1 | tail -n 1)")
  done
  memory+=("$workload" "$(stat -c %s "$template")" "$(printf '%s\n' "${samples[@]}" | sort -n | sed -n 3p)")
done

python3 - "$out/runs.json" "${memory[@]}" <<'PY'
import json, sys
runs = {r["command"]: r["median"] for r in json.load(open(sys.argv[1]))["results"]}
ok = True
def check(label, value, limit):
    global ok
    ok &= value <= limit
    print(f"{label} (target <= {limit}) {'ok' if value <= limit else 'MISSED'}")
for workload in ("big", "plain", "wide"):
    to_file, to_stdout = runs[f"{workload} -o"], runs[f"{workload} --stdout file"]
    check(f"{workload}: -o {to_file*1000:.1f} ms, --stdout into a file {to_stdout*1000:.1f} ms, "
          f"ratio {to_stdout / to_file:.3f}", to_stdout / to_file, 1.1)
    for into in ("pipe", "null"):
        mine, yardstick = runs[f"{workload} --stdout {into}"], runs[f"{workload} reference {into}"]
        check(f"{workload}: into {'a pipe' if into == 'pipe' else '/dev/null'}: --stdout {mine*1000:.1f} ms, "
              f"straightforward expander {yardstick*1000:.1f} ms, ratio {mine / yardstick:.3f}", mine / yardstick, 1.1)
memory = sys.argv[2:]
for i in range(0, len(memory), 3):
    workload, size, peak_kb = memory[i], int(memory[i + 1]), int(memory[i + 2])
    limit_mb = size / 2**20 + 32
    check(f"{workload}: peak memory into a pipe {peak_kb / 1024:.1f} MB for a template of {size / 2**20:.1f} MB",
          peak_kb / 1024, round(limit_mb, 1))
sys.exit(0 if ok else 1)
PY
