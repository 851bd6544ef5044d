#!/usr/bin/env bash
# Usage: scripts/fuzz.sh SECONDS [LIBFUZZER-OPTION]...
# Builds the libFuzzer targets under fuzz/ with clang++ in build/fuzz and runs each target in
# turn for SECONDS seconds (0: no time limit, e.g. with -runs=N) on a working copy of its
# corpus outside the source tree. Exits non-zero when any target crashes, leaks, times out or
# finds a disagreement; inputs that did so are kept in build/fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-30}"
shift || true
targets=(expand template manifest depfile)

# scripts/deps.sh installs both; without them nothing is fuzzed, and that is a failure.
if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz.sh: clang++ not found (install clang and libclang-rt-14-dev: scripts/deps.sh)" >&2
  exit 1
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/tarvick-fuzz.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# libFuzzer's runtime comes in a package of its own; without it nothing can be built.
printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' >"$work/probe.cpp"
if ! clang++ -fsanitize=fuzzer "$work/probe.cpp" -o "$work/probe" >/dev/null 2>&1; then
  echo "fuzz.sh: clang++ cannot link libFuzzer (install libclang-rt-14-dev: scripts/deps.sh)" >&2
  exit 1
fi

# A build of its own, so that the presets' g++ builds are left alone.
cmake -S . -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTARVICK_BUILD_FUZZ=ON -DTARVICK_BUILD_GUI=OFF -DBUILD_TESTING=OFF >/dev/null
cmake --build build/fuzz -j2 --target "${targets[@]/%/_fuzzer}"

mkdir -p build/fuzz/artifacts
failed=()
for target in "${targets[@]}"; do
  corpus="$work/$target"
  mkdir -p "$corpus"
  cp fuzz/corpus/"$target"/* "$corpus"/
  echo "fuzz.sh: running ${target}_fuzzer for ${seconds}s"
  if ! build/fuzz/fuzz/"${target}"_fuzzer -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -dict=fuzz/"$target".dict -artifact_prefix=build/fuzz/artifacts/"$target"- -print_final_stats=1 \
      "$@" "$corpus"; then
    failed+=("$target")
  fi
done

if ((${#failed[@]} > 0)); then
  echo "fuzz.sh: failed: ${failed[*]} (inputs in build/fuzz/artifacts/)" >&2
  exit 1
fi
echo "fuzz.sh: all targets ran clean"
