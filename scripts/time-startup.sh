#!/usr/bin/env bash
# Times the plugin's start as whole processes, against one that only starts
# the Java VM with the plugin's class path and the player's options
# (bench/startup/startup_probe vm, from exec to exit). The two alternate,
# RUNS times each (default 15); the script prints the median of each in
# milliseconds, their spread (the lowest and highest run) and the ratio of
# the medians.
#
#   scripts/time-startup.sh [BUILD_DIR]           the probe that starts the VM,
#                                                 initialises the ads manager and exits
#   scripts/time-startup.sh --player [BUILD_DIR]  the headless player with the game-demo
#                                                 scene, from exec until the game's first
#                                                 ad request, which follows the return of
#                                                 its AdsManager::Init
#
# BUILD_DIR defaults to build (a Release or RelWithDebInfo build of the
# startup_probe target, and of lumora-player for --player).
set -euo pipefail
cd "$(dirname "$0")/.."
player=false
if [ "${1:-}" = "--player" ]; then
  player=true
  shift
fi
build=${1:-build}
probe=$build/bench/startup/startup_probe
lumora_player=$build/apps/lumora-player/lumora-player
runs=${RUNS:-15}
for program in "$probe" $($player && echo "$lumora_player"); do
  if [ ! -x "$program" ]; then
    echo "time-startup: $program is missing (build it first)" >&2
    exit 2
  fi
done

# Microseconds from exec to the end of one run of the probe in mode $1.
probe_run() {
  local start end
  start=$(date +%s%N)
  "$probe" "$1" >/dev/null
  end=$(date +%s%N)
  echo $(((end - start) / 1000))
}

# Microseconds from exec to the player's note of the game's first ad request
# (LUMORA_STARTUP_STAMP asks for the note).
player_run() {
  local start stamp
  start=$(date +%s%N)
  stamp=$(LUMORA_STARTUP_STAMP=1 "$lumora_player" --headless --scene game-demo --do quit \
    2>&1 >/dev/null | sed -n "s/^lumora-player: the game's first ad request at \([0-9]*\) ns.*/\1/p")
  if [ -z "$stamp" ]; then
    echo "time-startup: the player printed no start-up stamp" >&2
    exit 1
  fi
  echo $(((stamp - start) / 1000))
}

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
spread() { sort -n | awk 'NR == 1 {low = $1} {high = $1} END {printf "%.1f-%.1f", low / 1000, high / 1000}'; }

"$probe" vm >/dev/null  # the first start warms the file cache
if $player; then
  label="player to its first ad request:"
  "$lumora_player" --headless --scene game-demo --do quit >/dev/null 2>&1
else
  label="VM start + AdsManager::Init:    "
fi
init_times=() vm_times=()
for ((i = 0; i < runs; i++)); do
  if $player; then init_times+=("$(player_run)"); else init_times+=("$(probe_run init)"); fi
  vm_times+=("$(probe_run vm)")
done
init=$(printf '%s\n' "${init_times[@]}" | median)
vm=$(printf '%s\n' "${vm_times[@]}" | median)
init_spread=$(printf '%s\n' "${init_times[@]}" | spread)
vm_spread=$(printf '%s\n' "${vm_times[@]}" | spread)
awk -v init="$init" -v vm="$vm" -v runs="$runs" -v label="$label" \
  -v is="$init_spread" -v vs="$vm_spread" 'BEGIN {
  printf "%s %.1f ms (median of %d, runs %s ms)\n", label, init / 1000, runs, is
  printf "VM start alone:                  %.1f ms (median of %d, runs %s ms)\n", vm / 1000, runs, vs
  printf "ratio: %.2f\n", init / vm
}'
