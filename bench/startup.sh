#!/bin/sh
# Times tarvick from start until its window is shown and the event loop is idle, and measures
# its peak memory, against a program that shows one empty Qt window. Both run on one private
# Xvfb display in the same run.
# Usage: bench/startup.sh [BUILD_DIR]   (default build/bench; build it with the bench preset)
set -eu

if [ "${TARVICK_INSIDE_XVFB:-}" != 1 ]; then
  TARVICK_INSIDE_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi

build=${1:-build/bench}
tarvick=$build/src/ui/tarvick
minimal=$build/bench/minimal_window
for program in "$tarvick" "$minimal"; do
  [ -x "$program" ] || { echo "missing $program: cmake --preset bench && cmake --build --preset bench" >&2; exit 1; }
done
unset QT_QPA_PLATFORM
export TARVICK_EXIT_WHEN_IDLE=1
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}

results=$(mktemp)
hyperfine --warmup 3 --runs 30 --export-json "$results" -n minimal_window "$minimal" -n tarvick "$tarvick"

median_rss() {
  runs=$1
  shift
  i=0
  while [ "$i" -lt "$runs" ]; do
    /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1
    i=$((i + 1))
  done | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

minimal_rss=$(median_rss 11 "$minimal")
tarvick_rss=$(median_rss 11 "$tarvick")
minimal_time=$(jq -r '.results[] | select(.command == "minimal_window") | .median' "$results" 2>/dev/null ||
  grep -A12 '"minimal_window"' "$results" | awk -F': ' '/"median"/ { gsub(",", "", $2); print $2; exit }')
tarvick_time=$(jq -r '.results[] | select(.command == "tarvick") | .median' "$results" 2>/dev/null ||
  grep -A12 '"tarvick"' "$results" | awk -F': ' '/"median"/ { gsub(",", "", $2); print $2; exit }')
rm -f "$results"

awk -v mt="$minimal_time" -v tt="$tarvick_time" -v mr="$minimal_rss" -v tr="$tarvick_rss" 'BEGIN {
  printf "median start-up time: minimal %.1f ms, tarvick %.1f ms, ratio %.2f\n", mt * 1000, tt * 1000, tt / mt
  printf "median peak RSS:      minimal %d KiB, tarvick %d KiB, ratio %.2f\n", mr, tr, tr / mr
}'
