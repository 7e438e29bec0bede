#!/usr/bin/env bash
# Installs a configured build into a temporary prefix and checks what a game
# gets there:
#   - each part's files (the plugin, gui, scenes, standins), the CMake package
#     and the pkg-config modules, the version header, the jars, the engine
#     jar's Java sources and the stand-ins' README beside their jar;
#   - no internal header (a header under src/lumora that no library lists as public);
#   - every installed header compiles on its own against the prefix alone;
#   - nothing installed names the source or the build tree, the package sets
#     no environment variable, the .pc files name no absolute path;
#   - a consumer found with find_package(Lumora) builds and runs, and one that
#     asks for the gui and scenes components links every GUI name the guide
#     gives;
#   - an outside game (examples/minimal-game copied to a folder of its own)
#     reaches its reward on the Android and on the iOS road: against the
#     prefix with find_package and with pkg-config's plain compiler line, both
#     with imgui and SDL2 hidden from pkg-config; with the plugin as its
#     add_subdirectory(... EXCLUDE_FROM_ALL) (imgui and SDL2 hidden too), and
#     fetched with FetchContent from this repository.
# A build of the ios configuration (no Java) gets the same checks where they
# apply, the outside game on the iOS road through find_package and
# pkg-config. Prints the configure + build time of each outside game.
# Usage: scripts/check-install.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
jobs=${LUMORA_JOBS:-6}

fail() {
  echo "check-install: $*" >&2
  exit 1
}

# What uses the package is built with the compiler and standard library the
# package was built with: its interface is C++, and libstdc++ and libc++ do
# not mix (the ios configuration is built with clang and libc++).
cache_value() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
cc=$(cache_value CMAKE_C_COMPILER)
cxx=$(cache_value CMAKE_CXX_COMPILER)
cxx_flags=$(cache_value CMAKE_CXX_FLAGS)
link_flags=$(cache_value CMAKE_EXE_LINKER_FLAGS)
read -r -a cxx_line <<<"$cxx $cxx_flags"
read -r -a link_line <<<"$link_flags"
export LUMORA_CHECK_CXX="${cxx_line[*]}"

java=1
[ -f "$prefix/share/lumora/java/lumora-engine.jar" ] || java=0

files=(
  lib/cmake/Lumora/LumoraConfig.cmake
  lib/cmake/Lumora/LumoraConfigVersion.cmake
  lib/cmake/Lumora/LumoraTargets.cmake
  lib/cmake/Lumora/LumoraStandinsTargets.cmake
  lib/cmake/Lumora/LumoraReplayTargets.cmake
  lib/pkgconfig/lumora.pc
  lib/pkgconfig/lumora-standins.pc
  lib/pkgconfig/lumora-replay.pc
  lib/liblumora_sdk_tools.a
  lib/liblumora_inspector.a
  lib/liblumora_desktop_standins.a
  include/lumora/version.h
  include/lumora/ads_api/lm_rewards_ads.h
  include/lumora/platform/engine/engine.h
  include/lumora/standins/desktop_road.h
)
if [ "$java" = 1 ]; then
  files+=(
    lib/cmake/Lumora/LumoraGuiTargets.cmake
    lib/cmake/Lumora/LumoraScenesTargets.cmake
    lib/pkgconfig/lumora-gui.pc
    lib/pkgconfig/lumora-scenes.pc
    lib/libplexa_java.a
    lib/liblumora_services_gui.a
    share/lumora/java/lumora-engine.jar
    share/lumora/java/lumora-standins.jar
    share/lumora/java/lumora-standins-README.md
    share/lumora/java/src/plexa/engine/PlexaPlayer.java
    share/lumora/java/src/plexa/engine/NativeInvocationHandler.java
  )
fi
for f in "${files[@]}"; do
  [ -f "$prefix/$f" ] || fail "missing $f"
done
if [ "$java" = 1 ]; then
  engine_jar_files=$(python3 -m zipfile -l "$prefix/share/lumora/java/lumora-engine.jar")
  grep -q 'plexa/engine/PlexaPlayer.class' <<<"$engine_jar_files" ||
    fail "lumora-engine.jar holds no plexa/engine/PlexaPlayer.class"
fi

# Installed headers are exactly the public ones: each exists under src/lumora
# at the same place (version.h aside), and the internal ones are absent.
while IFS= read -r header; do
  rel=${header#"$prefix"/include/lumora/}
  [ "$rel" = version.h ] || [ -f "src/lumora/$rel" ] || fail "installed $rel is not a header of src/lumora"
done < <(find "$prefix/include" -type f)
for internal in platform/engine/engine_state.h platform/java/vm_state.h; do
  [ ! -e "$prefix/include/lumora/$internal" ] || fail "internal header $internal installed"
done

# No machine paths: neither tree, no environment set for the consumer, and
# no absolute path in a .pc file (each is relative to ${pcfiledir}).
installed_text=("$prefix/lib/cmake" "$prefix/lib/pkgconfig" "$prefix/include")
[ "$java" = 0 ] || installed_text+=("$prefix/share")
if grep -rlF -e "$root" -e "$build" "${installed_text[@]}"; then
  fail "the files above name the source or the build tree"
fi
if grep -rnE 'set\(ENV\{|unset\(ENV\{' "$prefix/lib/cmake"; then
  fail "the CMake package sets the consumer's environment"
fi
if grep -nE '(^|[ =:"])/' "$prefix"/lib/pkgconfig/*.pc; then
  fail "a .pc file names an absolute path"
fi

# The consumer's JDK, which a build without CMake names itself.
jdk_cflags=()
jdk_libs=()
if [ "$java" = 1 ]; then
  jdk=${JAVA_HOME:-$(dirname "$(dirname "$(readlink -f "$(command -v javac)")")")}
  jdk_cflags=(-I"$jdk/include" -I"$jdk/include/linux")
  jdk_libs=(-L"$jdk/lib/server" -Wl,-rpath,"$jdk/lib/server")
fi

# pkg-config that sees the prefix and the plugin's own dependencies, but not
# imgui or SDL2: a headless game needs neither.
mkdir "$work/pc-headless"
for module in libpcre2-8 libutf8proc simdjson nlohmann_json; do
  ln -s "$(pkg-config --variable=pcfiledir "$module")/$module.pc" "$work/pc-headless/"
done
headless=(env PKG_CONFIG_LIBDIR="$work/pc-headless" PKG_CONFIG_PATH="$prefix/lib/pkgconfig")

# Each header on its own, with the include path the package gives.
export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
modules=(lumora lumora-standins)
[ "$java" = 0 ] || modules+=(lumora-gui lumora-scenes)
read -r -a cflags <<<"$(pkg-config --cflags "${modules[@]}")"
compile_alone() {  # compile_alone HEADER FLAGS...: prints the compiler's complaint, fails
  local header=$1
  shift
  # shellcheck disable=SC2086 # the compiler and its flags, word by word
  printf '#include <lumora/%s>\n' "$header" | $LUMORA_CHECK_CXX "$@" -x c++ -fsyntax-only - 2>&1 >/dev/null ||
    { echo "check-install: $header does not compile on its own against the prefix"; return 1; }
}
export -f compile_alone
(cd "$prefix/include/lumora" && find . -name '*.h' | sed 's|^\./||' | sort) |
  xargs -P "$jobs" -I{} bash -c 'compile_alone "$@"' _ {} "${cflags[@]}" "${jdk_cflags[@]}" \
  >"$work/headers.log" || { cat "$work/headers.log" >&2; fail "a header does not compile alone"; }

cmake_game=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF
  -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_CXX_FLAGS="$cxx_flags"
  -DCMAKE_EXE_LINKER_FLAGS="$link_flags")
if [ "$java" = 1 ]; then
  # A consumer through the CMake package, with the GUI parts...
  cmake -S scripts/install-check -B "$work/consumer" "${cmake_game[@]}" -DASK_GUI=ON \
    -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
  cmake --build "$work/consumer" >/dev/null
  "$work/consumer/consumer"
  "$work/consumer/gui-consumer" >/dev/null

  # ...the same code through pkg-config...
  read -r -a libs <<<"$(pkg-config --libs lumora)"
  "${cxx_line[@]}" "${cflags[@]}" "${jdk_cflags[@]}" scripts/install-check/consumer.cpp -o "$work/consumer-pc" \
    -DLUMORA_ENGINE_JAR="\"$prefix/share/lumora/java/lumora-engine.jar\"" \
    -DLUMORA_STANDINS_JAR="\"$prefix/share/lumora/java/lumora-standins.jar\"" \
    -DEXPECTED_VERSION="\"$(pkg-config --modversion lumora)\"" "${libs[@]}" "${jdk_libs[@]}" \
    "${link_line[@]}"
  "$work/consumer-pc" >/dev/null

  # ...and asking for the GUI without imgui is refused with a clear message.
  if "${headless[@]}" cmake -S scripts/install-check -B "$work/consumer-nogui" "${cmake_game[@]}" \
    -DASK_GUI=ON -DCMAKE_PREFIX_PATH="$prefix" >"$work/nogui.log" 2>&1; then
    fail "find_package(Lumora COMPONENTS gui) succeeded without imgui"
  fi
  grep -q "gui component needs Dear ImGui and SDL2" "$work/nogui.log" ||
    { cat "$work/nogui.log" >&2; fail "no clear message for the missing imgui"; }
fi

# The outside game, in a folder of its own.
game=$work/game
cp -r examples/minimal-game "$game"
roads=(ios)
[ "$java" = 0 ] || roads=(android ios)
run_game() {  # run_game VARIANT BINARY: the game on each road, to its reward
  local road
  for road in "${roads[@]}"; do
    "$2" "$road" >"$work/game.log" 2>&1 || { cat "$work/game.log" >&2; fail "$1: no reward on $road"; }
    tail -n 1 "$work/game.log" | grep -q "reward granted for slot 60300 on the $road road" ||
      { cat "$work/game.log" >&2; fail "$1: no reward on $road"; }
  done
  echo "check-install: outside game, $1: the reward on ${roads[*]} (configure + build ${seconds} s)"
}
timed() {  # timed COMMAND...: runs it, leaves its seconds in $seconds
  local start=$SECONDS
  "$@"
  seconds=$((SECONDS - start))
}
configure_and_build() {  # configure_and_build BUILD_DIR CMAKE_ARGS...
  local dir=$1
  shift
  cmake -S "$game" -B "$dir" "${cmake_game[@]}" "$@" >/dev/null
  cmake --build "$dir" -j "$jobs" >/dev/null
}

# Against the installed prefix with find_package, imgui and SDL2 hidden.
timed "${headless[@]}" bash -c "$(declare -f configure_and_build); game=$game; \
  cmake_game=(${cmake_game[*]}); jobs=$jobs; configure_and_build $work/game-package \
  -DCMAKE_PREFIX_PATH=$prefix"
run_game "find_package" "$work/game-package/minimal-game"
# ...and the game's own test: its reward flow replayed from a recording of
# the Android road (which the ios configuration does not have).
if [ "$java" = 1 ]; then
  "$work/game-package/minimal-game-replay" >"$work/replay.log" 2>&1 ||
    { cat "$work/replay.log" >&2; fail "the game's replay test fails"; }
  tail -n 1 "$work/replay.log"
fi

# With pkg-config and a plain compiler line, imgui and SDL2 hidden.
start=$SECONDS
read -r -a game_flags <<<"$("${headless[@]}" pkg-config --cflags --libs lumora-standins lumora)"
"${cxx_line[@]}" -O1 "$game/main.cpp" "$game/reward_flow.cpp" -o "$work/game-pc" "${game_flags[@]}" \
  "${jdk_cflags[@]}" "${jdk_libs[@]}" "${link_line[@]}"
seconds=$((SECONDS - start))
run_game "pkg-config" "$work/game-pc"

if [ "$java" = 1 ]; then
  # The installed player (the tools component) runs from anywhere.
  if [ -e "$prefix/bin/lumora-player" ]; then
    (cd "$work" && "$prefix/bin/lumora-player" --headless --scene config-check --do "frames 2; quit") \
      >"$work/player.log" 2>&1 || { cat "$work/player.log" >&2; fail "the installed player does not run"; }
  fi
  # The plugin as a subfolder without imgui declares no Lumora::gui or Lumora::scenes.
  "${headless[@]}" cmake -S scripts/install-check -B "$work/subfolder-nogui" "${cmake_game[@]}" \
    -DLUMORA_SOURCE_DIR="$root" >"$work/subfolder-nogui.log" 2>&1 ||
    { cat "$work/subfolder-nogui.log" >&2; fail "the subfolder build without imgui"; }
  # The plugin as the game's add_subdirectory(... EXCLUDE_FROM_ALL), imgui
  # and SDL2 hidden: only what the game links is built, jars included.
  timed "${headless[@]}" bash -c "$(declare -f configure_and_build); game=$game; \
    cmake_game=(${cmake_game[*]}); jobs=$jobs; configure_and_build $work/game-subfolder \
    -DLUMORA_SOURCE_DIR=$root"
  run_game "add_subdirectory" "$work/game-subfolder/minimal-game"

  # Fetched with FetchContent from this repository (its working tree as a
  # commit of its own, so that what is checked is what is here).
  revision=$(git -C "$root" stash create)
  revision=${revision:-$(git -C "$root" rev-parse HEAD)}
  timed configure_and_build "$work/game-fetched" -DLUMORA_GIT_REPOSITORY="$root" \
    -DLUMORA_GIT_TAG="$revision"
  run_game "FetchContent" "$work/game-fetched/minimal-game"
fi
echo "check-install: the installed package is complete and usable"
