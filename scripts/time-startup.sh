#!/usr/bin/env bash
# Times the plugin's start as whole processes: a process that starts the Java
# VM with the plugin's class path, initialises the ads manager and exits,
# against one that only starts the VM with the same class path and options
# (bench/startup/startup_probe). The two alternate, RUNS times each (default
# 15); the script prints the median of each in milliseconds and their ratio.
#
#   scripts/time-startup.sh [BUILD_DIR]     (default build; a Release build
#                                            of the bench/startup target)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
probe=$build/bench/startup/startup_probe
runs=${RUNS:-15}
if [ ! -x "$probe" ]; then
  echo "time-startup: $probe is missing (build the startup_probe target)" >&2
  exit 2
fi

# Wall time of one run of the probe in mode $1, in microseconds.
one_run() {
  local start end
  start=$(date +%s%N)
  "$probe" "$1" >/dev/null
  end=$(date +%s%N)
  echo $(((end - start) / 1000))
}

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

"$probe" vm >/dev/null  # the first start warms the file cache
init_times=() vm_times=()
for ((i = 0; i < runs; i++)); do
  init_times+=("$(one_run init)")
  vm_times+=("$(one_run vm)")
done
init=$(printf '%s\n' "${init_times[@]}" | median)
vm=$(printf '%s\n' "${vm_times[@]}" | median)
awk -v init="$init" -v vm="$vm" -v runs="$runs" 'BEGIN {
  printf "VM start + AdsManager::Init: %.1f ms (median of %d)\n", init / 1000, runs
  printf "VM start alone:              %.1f ms (median of %d)\n", vm / 1000, runs
  printf "ratio: %.2f\n", init / vm
}'
