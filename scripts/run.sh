#!/usr/bin/env bash
# Installs what is missing, builds the desktop player and runs it. Arguments
# are passed to lumora-player.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh >&2
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMORA_BUILD_GUI=ON >/dev/null
cmake --build build -j "$(nproc)" --target lumora-player >&2
exec ./build/apps/lumora-player/lumora-player "$@"
