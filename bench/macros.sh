#!/usr/bin/env bash
# Measures how the cost grows with the number of distinct macros: templates of 1,000 to 128,000
# distinct macros with one reference each (and one of 100,000), listed with --list-macros and
# generated into a file, and the window started on the 100,000-macro template until it is
# shown and idle. Targets:
#   --list-macros and a generation grow at most 2.2 x per doubling of the macros
#   100,000 macros list and generate in under a second each
#   the window shows the 100,000-macro template in under 2 s
# Usage: bench/macros.sh [WORKLOAD_DIR]   (workloads are written there when missing)
set -euo pipefail
cd "$(dirname "$0")/.."
data=${1:-build/bench-data}
series=1000,2000,4000,8000,16000,32000,64000,128000

source scripts/deps.sh
tarvick_install_deps
cmake --preset bench >/dev/null
cmake --build --preset bench --target tarvick-cli tarvick
cli=$(realpath build/bench/src/cli/tarvick-cli)
window=$(realpath build/bench/src/ui/tarvick)

mkdir -p "$data"
for n in ${series//,/ } 100000; do
  if [ ! -f "$data/macros_$n.tpl" ]; then
    python3 bench/gen_workloads.py "$data" --only none --wide-series "" --macro-series "$series,100000"
    break
  fi
done

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
args=()
for n in ${series//,/ } 100000; do
  tpl=$data/macros_$n.tpl
  args+=(--prepare true -n "list $n" "$cli --list-macros $tpl")
  # Every value is left blank: the run looks each name up all the same.
  args+=(--prepare "rm -f $out/M.pas" -n "generate $n" "$cli -D UNITNAME=M --allow-undefined -o $out $tpl")
done
hyperfine -N --warmup 1 --runs 5 --export-json "$out/cli.json" "${args[@]}"

# The window: from start until it is shown with the template's macros and its event loop is idle.
if command -v xvfb-run >/dev/null; then
  XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)} TARVICK_EXIT_WHEN_IDLE=1 \
    xvfb-run -a -s "-screen 0 1024x768x24" \
    hyperfine -N --warmup 1 --runs 5 --export-json "$out/window.json" \
    -n "window 100000" "$window $data/macros_100000.tpl"
fi

python3 - "$out" "$series" <<'PY'
import json, os, sys
out, series = sys.argv[1], [int(n) for n in sys.argv[2].split(",")]
runs = {r["command"]: r["median"] for r in json.load(open(os.path.join(out, "cli.json")))["results"]}
window_file = os.path.join(out, "window.json")
if os.path.exists(window_file):
    runs.update({r["command"]: r["median"] for r in json.load(open(window_file))["results"]})
ok = True
def check(label, value, limit):
    global ok
    good = value <= limit
    ok &= good
    print(f"{label}: {value:.2f} (target <= {limit}) {'ok' if good else 'MISSED'}")
for what in ("list", "generate"):
    times = [runs[f"{what} {n}"] for n in series]
    print(f"{what}: " + ", ".join(f"{n}: {t * 1000:.0f} ms" for n, t in zip(series, times)))
    # Below a few thousand macros a run is mostly starting the process; growth is judged from 8,000 on.
    growth = max(b / a for n, a, b in zip(series, times, times[1:]) if n >= 8000)
    check(f"{what}, largest growth per doubling from 8,000 macros", growth, 2.2)
    check(f"{what}, 100,000 macros, seconds", runs[f"{what} 100000"], 1.0)
if "window 100000" in runs:
    check("window shown with 100,000 macros, seconds", runs["window 100000"], 2.0)
else:
    print("window: not measured (xvfb-run is missing)")
    ok = False
sys.exit(0 if ok else 1)
PY
