#!/usr/bin/env bash
# Builds every libFuzzer target of the project (the executables named fuzz_*
# under fuzz/) with clang, AddressSanitizer and UndefinedBehaviorSanitizer, and
# runs each one for a bounded time. Fails when any target crashes, leaks, runs
# out of time on one input or out of memory.
#
#   scripts/run-fuzzers.sh                 every target
#   scripts/run-fuzzers.sh fuzz_foo ...    only the named ones
#
# Environment:
#   FUZZ_SECONDS       run time of each target, both runs together (default 30):
#                      a third (at least 1 s) for the long inputs, the rest for
#                      the default length
#   FUZZ_TIMEOUT       longest time for one input, in seconds (default 25)
#   FUZZ_RSS_MB        memory limit of a target, in MiB (default 2560)
#   FUZZ_MAX_LEN       longest input of the second run, in bytes (default 1 MiB + 4 KiB)
#   FUZZ_BUILD_DIR     build directory (default build-fuzz)
#   FUZZ_KEEP=1        keep the scratch directory even when all targets pass
#
# Inputs of a target fuzz/<dir>/.../fuzz_x:
#   seed corpus  fuzz/<dir>/corpus/fuzz_x/ if it exists, else fuzz/<dir>/corpus/
#   dictionary   fuzz/<dir>/fuzz_x.dict if it exists, else every *.dict in fuzz/<dir>/
# The seeds are copied into a scratch directory, so the run never changes the
# checkout; crashing inputs are written there too, and its path is printed.
#
# Each target runs twice, on one corpus. Every target reads payloads, and the
# payload reader refuses a payload longer than 1 MiB (kMaxPayloadBytes in
# src/lumora/platform/json/payload_reader.h). The first run keeps libFuzzer's default
# input length (the longest seed, at least 4 KiB), where it does tens of
# thousands of runs a second on the common path. The second run fuzzes the
# limit and the reader's large-buffer path: inputs may be longer than the
# limit, and the corpus gets two more seeds, the first seed padded with
# trailing spaces to exactly the limit and to one byte more; an input near the
# limit takes milliseconds, so a run at this length alone would do a few
# hundred runs a second.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

seconds=${FUZZ_SECONDS:-30}
long_seconds=$((seconds / 3 > 0 ? seconds / 3 : 1))
short_seconds=$((seconds - long_seconds > 0 ? seconds - long_seconds : 1))
timeout=${FUZZ_TIMEOUT:-25}
rss_mb=${FUZZ_RSS_MB:-2560}
build=${FUZZ_BUILD_DIR:-build-fuzz}
payload_limit=$((1 << 20))
max_len=${FUZZ_MAX_LEN:-$((payload_limit + 4096))}

# Writes the file $1 followed by spaces up to $2 bytes in all.
padded() {
  local size
  size=$(stat -c %s "$1")
  cat "$1"
  if [ "$size" -lt "$2" ]; then head -c $(($2 - size)) /dev/zero | tr '\0' ' '; fi
}

echo "run-fuzzers: configuring $build"
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja \
  -DLUMORA_BUILD_FUZZ=ON -DLUMORA_SANITIZE=address,undefined \
  -DLUMORA_BUILD_TESTS=OFF -DLUMORA_BUILD_BENCH=OFF -DLUMORA_BUILD_GUI=OFF >/dev/null

# Every linked executable named fuzz_* under fuzz/, as "<path in build dir>".
mapfile -t found < <(ninja -C "$build" -t targets all |
  sed -n 's#^\(fuzz/\(.*/\)\{0,1\}fuzz_[A-Za-z0-9_]*\): CXX_EXECUTABLE_LINKER.*#\1#p' | sort -u)

if [ $# -gt 0 ]; then
  selected=()
  for want in "$@"; do
    match=""
    for path in "${found[@]}"; do
      [ "$(basename "$path")" = "$want" ] && match=$path
    done
    if [ -z "$match" ]; then
      echo "run-fuzzers: no fuzz target named $want" >&2
      exit 2
    fi
    selected+=("$match")
  done
  found=("${selected[@]}")
fi

if [ ${#found[@]} -eq 0 ]; then
  echo "run-fuzzers: no fuzz targets found"
  exit 0
fi

names=()
for path in "${found[@]}"; do names+=("$(basename "$path")"); done
echo "run-fuzzers: building ${names[*]}"
cmake --build "$build" -j "$(nproc)" --target "${names[@]}"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/lumora-fuzz.XXXXXX")
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

failed=()
# Runs the target $name on its corpus $work/corpus: $1 names the run, $2 is its
# time in seconds, the rest are more libFuzzer flags.
fuzz() {
  local run=$1 run_seconds=$2 log=$work/log-$1.txt
  shift 2
  echo "run-fuzzers: $name, $run inputs, for ${run_seconds}s ($(find "$work/corpus" -type f | wc -l) seeds)"
  if "$build/$path" -max_total_time="$run_seconds" -timeout="$timeout" -rss_limit_mb="$rss_mb" \
    "$@" -print_final_stats=1 -artifact_prefix="$work/artifacts/" "${args[@]}" "$work/corpus" \
    >"$log" 2>&1; then
    echo "run-fuzzers: $name passed: $(grep -E '^Done [0-9]+ runs' "$log" || true)"
  else
    echo "run-fuzzers: $name FAILED on $run inputs; last lines of $log:" >&2
    tail -n 40 "$log" >&2
    echo "run-fuzzers: inputs that failed: $work/artifacts/" >&2
    failed+=("$name")
    return 1
  fi
}

for path in "${found[@]}"; do
  name=$(basename "$path")
  src_dir=$root/$(dirname "$path")
  work=$scratch/$name
  mkdir -p "$work/corpus" "$work/artifacts"

  seeds=$src_dir/corpus
  [ -d "$src_dir/corpus/$name" ] && seeds=$src_dir/corpus/$name
  if [ -d "$seeds" ]; then
    find "$seeds" -maxdepth 1 -type f -exec cp -t "$work/corpus" {} +
  fi
  args=()
  if [ -f "$src_dir/$name.dict" ]; then
    args+=("-dict=$src_dir/$name.dict")
  else
    shopt -s nullglob
    dicts=("$src_dir"/*.dict)
    shopt -u nullglob
    if [ ${#dicts[@]} -gt 0 ]; then
      cat "${dicts[@]}" >"$work/all.dict"
      args+=("-dict=$work/all.dict")
    fi
  fi

  first=$(find "$work/corpus" -maxdepth 1 -type f | sort | head -n 1)
  fuzz "default-length" "$short_seconds" || continue
  if [ -n "$first" ]; then
    padded "$first" "$payload_limit" >"$work/padded_to_limit"
    padded "$first" $((payload_limit + 1)) >"$work/padded_over_limit"
    mv "$work/padded_to_limit" "$work/padded_over_limit" "$work/corpus/"
  fi
  fuzz "long" "$long_seconds" -max_len="$max_len" || continue
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "run-fuzzers: FAILED: ${failed[*]} (kept $scratch)" >&2
  exit 1
fi
if [ "${FUZZ_KEEP:-0}" = 1 ]; then
  echo "run-fuzzers: all ${#found[@]} targets passed (kept $scratch)"
else
  rm -rf "$scratch"
  echo "run-fuzzers: all ${#found[@]} targets passed"
fi
