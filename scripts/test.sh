#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test suite:
#   1. the normal build: all suites, benchmarks built and smoke-run once;
#   2. AddressSanitizer + UndefinedBehaviorSanitizer: all suites;
#   3. ThreadSanitizer: the suites whose CMake gives them the label
#      "concurrency" (they race threads; Java threads among them);
#   4. the libFuzzer targets, each for a bounded time (FUZZ_SECONDS, default 10).
# Set LUMORA_SKIP_SANITIZERS=1 or LUMORA_SKIP_FUZZ=1 to leave steps out locally.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh

jobs=$(nproc)
gen=(-G Ninja)
export CTEST_OUTPUT_ON_FAILURE=1

# Window tests need a display; give them a virtual one when there is none.
run_with_display() {
  if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    xvfb-run -a -s "-screen 0 1280x800x24" "$@"
  else
    "$@"
  fi
}

echo "== normal build"
cmake -S . -B build "${gen[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
run_with_display ctest --test-dir build -j "$jobs" --timeout 300

echo "== benchmarks (smoke run)"
for b in build/bench/*/*; do
  [ -f "$b" ] && [ -x "$b" ] || continue
  "$b" --benchmark_min_time=0.01 >/dev/null
done

if [ "${LUMORA_SKIP_SANITIZERS:-0}" != 1 ]; then
  echo "== AddressSanitizer + UndefinedBehaviorSanitizer"
  cmake -S . -B build-asan "${gen[@]}" -DCMAKE_BUILD_TYPE=Debug -DLUMORA_SANITIZE=address,undefined \
    -DLUMORA_BUILD_BENCH=OFF -DCMAKE_CXX_FLAGS=-O1
  cmake --build build-asan -j "$jobs"
  ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} UBSAN_OPTIONS=print_stacktrace=1 \
    run_with_display ctest --test-dir build-asan -j "$jobs" --timeout 600

  echo "== ThreadSanitizer (suites labelled concurrency)"
  cmake -S . -B build-tsan "${gen[@]}" -DCMAKE_BUILD_TYPE=Debug -DLUMORA_SANITIZE=thread \
    -DLUMORA_BUILD_BENCH=OFF -DLUMORA_BUILD_GUI=OFF -DCMAKE_CXX_FLAGS=-O1
  cmake --build build-tsan -j "$jobs" --target lumora_concurrency_tests
  # --no-tests=error: a selection that finds nothing fails the step.
  TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build-tsan -j "$jobs" -L '^concurrency$' \
    --no-tests=error --timeout 600
fi

if [ "${LUMORA_SKIP_FUZZ:-0}" != 1 ] && [ -x scripts/run-fuzzers.sh ]; then
  echo "== fuzzers"
  FUZZ_SECONDS=${FUZZ_SECONDS:-10} ./scripts/run-fuzzers.sh
fi
echo "== all tests passed"
