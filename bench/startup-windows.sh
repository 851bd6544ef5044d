#!/bin/sh
# Times tarvick.exe under Wine from start until its window is shown and the event loop is idle,
# and measures its peak memory, against bare_window.exe: the same widgets placed the same way
# with nothing behind them, built with the same Qt for Windows kit. Both run in one Wine prefix
# on one private Xvfb display in the same run; Wine's own start is in both figures.
# Usage: bench/startup-windows.sh   (builds build/windows-release with the kit of
# scripts/qt-windows.sh, which it builds first when it is missing)
set -eu
cd "$(dirname "$0")/.."

if [ "${TARVICK_INSIDE_XVFB:-}" != 1 ]; then
  TARVICK_QT_WINDOWS_KIT=$(scripts/qt-windows.sh)
  export TARVICK_QT_WINDOWS_KIT
  cmake --preset windows-release -DTARVICK_BUILD_BENCH=ON >/dev/null
  cmake --build --preset windows-release -j2 --target tarvick bare_window >/dev/null
  TARVICK_INSIDE_XVFB=1 exec tests/ui/with_xvfb.sh "$0" "$@"
fi

build=build/windows-release
tarvick=$build/src/ui/tarvick.exe
bare=$build/bench/bare_window.exe
export WINEPREFIX="$PWD/build/windows/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=C.UTF-8
export TARVICK_EXIT_WHEN_IDLE=1
unset QT_QPA_PLATFORM
[ -f "$WINEPREFIX/system.reg" ] || { wineboot --init && wineserver -w; }
# A server that stays between the runs, as it does on a desktop where Wine is in use.
wineserver -p
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT

results=$(mktemp)
hyperfine --warmup 3 --runs 20 --export-json "$results" -n bare_window "wine $bare" -n tarvick "wine $tarvick"

median_rss() {
  runs=$1
  shift
  i=0
  while [ "$i" -lt "$runs" ]; do
    /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1
    i=$((i + 1))
  done | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}
bare_rss=$(median_rss 11 wine "$bare")
tarvick_rss=$(median_rss 11 wine "$tarvick")
median() {
  python3 -c 'import json,sys; print([r["median"] for r in json.load(open(sys.argv[1]))["results"] if r["command"] == sys.argv[2]][0])' \
    "$results" "$1"
}
bare_time=$(median bare_window)
tarvick_time=$(median tarvick)
rm -f "$results"

awk -v bt="$bare_time" -v tt="$tarvick_time" -v br="$bare_rss" -v tr="$tarvick_rss" 'BEGIN {
  printf "median start-up time under Wine: bare_window %.1f ms, tarvick %.1f ms, ratio %.2f (goal 1.2)\n", bt * 1000, tt * 1000, tt / bt
  printf "median peak RSS under Wine:      bare_window %d KiB, tarvick %d KiB, ratio %.2f (goal 1.2)\n", br, tr, tr / br
}'
