#!/usr/bin/env bash
# Installs a configured build into a temporary prefix and checks what a game
# gets there:
#   - the libraries, the CMake package and the pkg-config file, the version
#     header, the engine jar with its Java sources;
#   - no internal header (a header under src/ that no library lists as public);
#   - every installed header compiles on its own against the prefix alone;
#   - nothing installed names the source or the build tree;
#   - a consumer project found with find_package(Lumora) against the prefix
#     alone builds and runs, and the same code builds through pkg-config;
#   - examples/minimal-game builds against the prefix alone and earns its
#     reward, and builds and runs with the plugin as its subfolder.
# Usage: scripts/check-install.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() {
  echo "check-install: $*" >&2
  exit 1
}

for f in \
  lib/cmake/Lumora/LumoraConfig.cmake \
  lib/cmake/Lumora/LumoraConfigVersion.cmake \
  lib/cmake/Lumora/LumoraTargets.cmake \
  lib/pkgconfig/lumora.pc \
  lib/liblumora_sdk_tools.a \
  lib/libplexa_java.a \
  include/lumora/version.h \
  include/lumora/ads_api/lm_rewards_ads.h \
  include/lumora/platform/engine/engine.h \
  share/lumora/java/lumora-engine.jar \
  share/lumora/java/src/plexa/engine/PlexaPlayer.java \
  share/lumora/java/src/plexa/engine/NativeInvocationHandler.java; do
  [ -f "$prefix/$f" ] || fail "missing $f"
done
engine_jar_files=$(python3 -m zipfile -l "$prefix/share/lumora/java/lumora-engine.jar")
grep -q 'plexa/engine/PlexaPlayer.class' <<<"$engine_jar_files" ||
  fail "lumora-engine.jar holds no plexa/engine/PlexaPlayer.class"

# Installed headers are exactly the public ones: each exists under src/ at the
# same place (version.h aside), and the internal ones are absent.
while IFS= read -r header; do
  rel=${header#"$prefix"/include/lumora/}
  [ "$rel" = version.h ] || [ -f "src/$rel" ] || fail "installed $rel is not a header of src/"
done < <(find "$prefix/include" -type f)
for internal in platform/engine/engine_state.h platform/java/vm_state.h; do
  [ ! -e "$prefix/include/lumora/$internal" ] || fail "internal header $internal installed"
done

if grep -rlF -e "$root" -e "$build" "$prefix/lib/cmake" "$prefix/lib/pkgconfig" "$prefix/include"; then
  fail "the files above name the source or the build tree"
fi

# Each header on its own, with the include path the package gives.
export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
read -r -a cflags <<<"$(pkg-config --cflags lumora)"
while IFS= read -r header; do
  echo "#include <lumora/$header>" >"$work/one.cpp"
  c++ "${cflags[@]}" -fsyntax-only "$work/one.cpp" 2>"$work/one.log" ||
    { cat "$work/one.log" >&2; fail "$header does not compile on its own against the prefix"; }
done < <(cd "$prefix/include/lumora" && find . -name '*.h' | sed 's|^\./||' | sort)

# A consumer through the CMake package...
cmake -S scripts/install-check -B "$work/consumer" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF >/dev/null
cmake --build "$work/consumer" >/dev/null
"$work/consumer/consumer"

# ...and the same code through pkg-config.
read -r -a libs <<<"$(pkg-config --libs lumora)"
c++ "${cflags[@]}" scripts/install-check/consumer.cpp -o "$work/consumer-pc" \
  -DLUMORA_ENGINE_JAR="\"$prefix/share/lumora/java/lumora-engine.jar\"" \
  -DLUMORA_STANDINS_JAR="\"$prefix/share/lumora/java/lumora-standins.jar\"" \
  -DEXPECTED_VERSION="\"$(pkg-config --modversion lumora)\"" "${libs[@]}"
"$work/consumer-pc" >/dev/null

# The example game against the prefix alone, run to its reward...
cmake -S examples/minimal-game -B "$work/minimal-game" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF >/dev/null
cmake --build "$work/minimal-game" >/dev/null
"$work/minimal-game/minimal-game" | tail -n 1
# ...and its own test, the reward flow replayed from a recorded session.
"$work/minimal-game/minimal-game-replay" | tail -n 1

# ...and with the plugin added as a subfolder of it.
cmake -S examples/minimal-game -B "$work/minimal-game-subfolder" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMORA_SOURCE_DIR="$root" -DLUMORA_BUILD_GUI=OFF >/dev/null
cmake --build "$work/minimal-game-subfolder" >/dev/null
"$work/minimal-game-subfolder/minimal-game" | tail -n 1
echo "check-install: the installed package is complete and usable"
