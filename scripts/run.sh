#!/usr/bin/env bash
# Installs what running the player needs (scripts/install-deps.sh run), builds
# the desktop player alone and runs it. Arguments are passed to lumora-player.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh run >&2
# The player alone: the suites and benchmarks need frameworks that running does not.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMORA_BUILD_GUI=ON \
  -DLUMORA_BUILD_PLAYER=ON -DLUMORA_BUILD_TESTS=OFF -DLUMORA_BUILD_BENCH=OFF >/dev/null
cmake --build build -j "$(nproc)" --target lumora-player >&2
exec ./build/apps/lumora-player/lumora-player "$@"
