#!/usr/bin/env bash
# Installs what is missing, checks the source tree's includes (none runs
# upward between subsystems; a header included from another folder is a
# listed public one) and its formatting (every C and C++ file as clang-format
# leaves it), builds everything and runs every test suite:
#   1. the normal build: all suites, benchmarks built and smoke-run once, and
#      the build installed into a temporary prefix and used from there;
#   2. AddressSanitizer + UndefinedBehaviorSanitizer: all suites;
#   3. ThreadSanitizer: the suites whose CMake gives them the label
#      "concurrency" (they race threads; Java threads among them);
#   4. clang with libc++ (the standard library of Android's toolchain): all
#      suites but the GUI's;
#   5. the iOS road on the desktop (the ios configuration on glibc: no Java,
#      clang + libc++, simdjson, PCRE2 and utf8proc from source; its one
#      archive linked by a C native half and run to the reward), the iOS
#      artifact (LumoraIOS.xcframework: Mach-O archives for device and
#      simulator, compiled against Apple's SDK headers with the availability
#      check as errors, each undefined symbol found in Apple's stubs or
#      libc++, and the example app linked by ld64.lld) and the Android road on
#      the desktop (the android configuration built for Linux with clang +
#      libc++, for arm64-v8a cross-built and run under qemu-user, and for
#      x86_64): the logcat sink, the Java-first road through
#      System.loadLibrary, the consumer rules under ProGuard, the device check
#      (proved on libraries built for an Android target, refusing the glibc
#      liblumora.so), the AAR layout on those fixtures, and the bridge
#      compiled against Android's jni.h;
#   6. the native suites and the Java bridge's suites cross-built for 64-bit
#      ARM, run under qemu-user (the Java ones with Debian's arm64 JRE);
#   7. the libFuzzer targets, each for a bounded time (FUZZ_SECONDS, default 10).
# Set LUMORA_SKIP_SANITIZERS=1, LUMORA_SKIP_LIBCXX=1, LUMORA_SKIP_ARM64=1 or
# LUMORA_SKIP_FUZZ=1 to leave steps out locally.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh test

echo "== structure"
./scripts/check-includes.py
./scripts/check-format.sh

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
# Everything, also in a build folder that ./scripts/run.sh configured for the player alone.
cmake -S . -B build "${gen[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLUMORA_BUILD_TESTS=ON -DLUMORA_BUILD_BENCH=ON -DLUMORA_BUILD_PLAYER=ON
cmake --build build -j "$jobs"
run_with_display ctest --test-dir build -j "$jobs" --timeout 300

echo "== installed package"
./scripts/check-install.sh build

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

if [ "${LUMORA_SKIP_LIBCXX:-0}" != 1 ]; then
  # The standard library of Android's toolchain: clang with libc++, GoogleTest
  # built from Debian's sources against it. Google Benchmark and Dear ImGui
  # are Debian libraries built against libstdc++, so benchmarks and the GUI
  # stay out of this build.
  echo "== clang + libc++"
  cmake -S . -B build-libcxx "${gen[@]}" -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS=-stdlib=libc++ \
    -DCMAKE_EXE_LINKER_FLAGS=-stdlib=libc++ -DCMAKE_SHARED_LINKER_FLAGS=-stdlib=libc++ \
    -DLUMORA_BUILD_BENCH=OFF -DLUMORA_BUILD_GUI=OFF -DLUMORA_GTEST_SOURCE_DIR=/usr/src/googletest
  cmake --build build-libcxx -j "$jobs"
  ctest --test-dir build-libcxx -j "$jobs" --timeout 300
fi

# simdjson, PCRE2, utf8proc and nlohmann's JSON from Debian's sources, which
# install-deps.sh unpacked (cmake/ThirdPartySources.cmake).
third_party_sources=${LUMORA_THIRD_PARTY_SOURCE_DIR:-/opt/lumora/third-party-sources}
echo "== the iOS road on the desktop: the ios configuration on glibc with the stand-in's native half" \
  "(no Java; clang + libc++; third-party libraries from source)"
cmake -S . -B build-ios-road-desktop "${gen[@]}" -DCMAKE_BUILD_TYPE=Debug -DLUMORA_PLATFORM=ios \
  -DCMAKE_DISABLE_FIND_PACKAGE_Java=ON -DCMAKE_DISABLE_FIND_PACKAGE_JNI=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS=-stdlib=libc++ \
  -DCMAKE_EXE_LINKER_FLAGS=-stdlib=libc++ -DLUMORA_GTEST_SOURCE_DIR=/usr/src/googletest \
  -DLUMORA_THIRD_PARTY=source -DLUMORA_THIRD_PARTY_SOURCE_DIR="$third_party_sources"
cmake --build build-ios-road-desktop -j "$jobs"
if ninja -C build-ios-road-desktop -t deps | grep -E 'jni\.h|platform/java/'; then
  echo "the iOS road on the desktop includes JNI or the Java bridge" >&2
  exit 1
fi
ctest --test-dir build-ios-road-desktop -j "$jobs" --timeout 300
# The installed package from outside: the game on the iOS road.
./scripts/check-install.sh build-ios-road-desktop
# The seam header, its module and a C native half linked against the one archive.
./scripts/check-ios-archive.sh build-ios-road-desktop

echo "== the iOS artifact: LumoraIOS.xcframework of Mach-O archives (clang 14, Apple's SDK headers, ld64.lld)"
# Device (arm64) and simulator (arm64 + x86_64) slices, assembled without
# Xcode and installed into a prefix; its plist, platforms, minimum iOS and
# undefined symbols checked against the SDK's stubs and libc++'s exports.
ios_prefix=$(mktemp -d)
./scripts/make-xcframework.sh --prefix "$ios_prefix" build-xcframework
./scripts/check-ios-xcframework.py "$ios_prefix/share/lumora/ios/LumoraIOS.xcframework"
rm -rf "$ios_prefix"
# The compiler is the availability check: for the device slice, floating-point
# to_chars is refused, and std::filesystem compiles at iOS 13 but not at 12.
device=build-xcframework/build-ios-arm64
cmake --build "$device" --target lumora_probe_filesystem >/dev/null
for probe in to_chars:"'to_chars' is unavailable" filesystem_ios12:"introduced in iOS 13.0"; do
  if cmake --build "$device" --target "lumora_probe_${probe%%:*}" >"$device/probe.log" 2>&1; then
    echo "the device slice compiled the probe ${probe%%:*}" >&2
    exit 1
  fi
  grep -qF "${probe#*:}" "$device/probe.log"
done
# The link: the app's C native half and the game against the archive of a
# macOS arm64 slice (the SDK's stubs are macOS's, which an iOS link refuses),
# into a Mach-O executable by ld64.lld with the .tbd stubs alone.
macos=build-xcframework/build-macos-arm64
cmake -S . -B "$macos" "${gen[@]}" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/apple-clang.cmake -DLUMORA_APPLE_SLICE=macos-arm64 \
  -DLUMORA_THIRD_PARTY_SOURCE_DIR="$third_party_sources" >/dev/null
cmake --build "$macos" -j "$jobs" --target lumora_ios_app_link >/dev/null
llvm-otool-14 -hv "$macos/examples/ios-app/ios-app" | grep -q 'MH_MAGIC_64 *ARM64 .*EXECUTE'
llvm-otool-14 -L "$macos/examples/ios-app/ios-app" | grep -q /usr/lib/libc++.1.dylib
echo "ios-app: a Mach-O arm64 executable, linked against liblumora.a (macos-arm64) by ld64.lld"

# The Android road on the desktop: the android configuration built for Linux
# (glibc), run on this machine's JVM. Not an Android artifact: no AAR, and the
# device check refuses its liblumora.so (the check itself is proved on
# libraries built for an Android target, and the AAR layout on those).
if [ "${LUMORA_SKIP_ARM64:-0}" != 1 ]; then
  echo "== the Android road on the desktop, arm64-v8a (clang + libc++ cross-built for Linux; qemu-user)"
  cmake -S . -B build-android-desktop-arm64 "${gen[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMORA_PLATFORM=android \
    -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu-clang.cmake \
    -DLUMORA_THIRD_PARTY=source -DLUMORA_THIRD_PARTY_SOURCE_DIR="$third_party_sources"
  cmake --build build-android-desktop-arm64 -j "$jobs"
  ctest --test-dir build-android-desktop-arm64 -j "$jobs" --timeout 600
fi

echo "== the Android road on the desktop, x86_64 (clang + libc++ for Linux): the Java-first road, the device check"
cmake -S . -B build-android-desktop "${gen[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMORA_PLATFORM=android \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS=-stdlib=libc++ \
  -DCMAKE_EXE_LINKER_FLAGS=-stdlib=libc++ -DCMAKE_SHARED_LINKER_FLAGS=-stdlib=libc++ \
  -DLUMORA_THIRD_PARTY=source -DLUMORA_THIRD_PARTY_SOURCE_DIR="$third_party_sources"
cmake --build build-android-desktop -j "$jobs"
ctest --test-dir build-android-desktop -j "$jobs" --timeout 300
# What the package gives a game on the desktop: liblumora.so, which
# Lumora::Lumora links, and no AAR.
android_prefix=$(mktemp -d)
cmake --install build-android-desktop --prefix "$android_prefix" >/dev/null
test -f "$android_prefix/lib/liblumora.so"
grep -q 'INTERFACE_LINK_LIBRARIES "Lumora::shared' "$android_prefix/lib/cmake/Lumora/LumoraTargets.cmake"
if [ -e "$android_prefix/share/lumora/android" ]; then
  echo "the Android road on the desktop installed share/lumora/android" >&2
  exit 1
fi
# A game's library built against the installed package alone, with the same
# C++ runtime, run Java-first to the reward (java.library.path is all the
# run needs); the finer targets link.
android_game=$(mktemp -d)
cmake -S examples/android-app/installed -B "$android_game" "${gen[@]}" -DCMAKE_PREFIX_PATH="$android_prefix" \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS=-stdlib=libc++ \
  -DCMAKE_EXE_LINKER_FLAGS=-stdlib=libc++ -DCMAKE_SHARED_LINKER_FLAGS=-stdlib=libc++ >/dev/null
cmake --build "$android_game" -j "$jobs" >/dev/null
ctest --test-dir "$android_game" --timeout 120
# Under the NDK's toolchain (ANDROID set), another C++ runtime is refused.
if cmake -S examples/android-app/installed -B "$android_game/stl" -DCMAKE_PREFIX_PATH="$android_prefix" \
  -DANDROID=ON -DANDROID_STL=c++_static >"$android_game/stl.log" 2>&1; then
  echo "the android package accepted ANDROID_STL=c++_static" >&2
  exit 1
fi
grep -q "ANDROID_STL=c++_shared" "$android_game/stl.log"
# A build for Linux asked for the AAR refuses, saying why.
if cmake -S . -B "$android_game/aar" "${gen[@]}" -DLUMORA_PLATFORM=android -DLUMORA_AAR=ON \
  >"$android_game/aar.log" 2>&1; then
  echo "a build for Linux accepted LUMORA_AAR=ON" >&2
  exit 1
fi
grep -q "the AAR is assembled only from libraries built for Android" "$android_game/aar.log"
# The device builds' presets without an NDK: each stops with one message.
for preset in android-arm64-v8a android-x86_64; do
  if env -u ANDROID_NDK_HOME -u ANDROID_NDK_ROOT cmake --preset "$preset" -B "$android_game/$preset" \
    >"$android_game/$preset.log" 2>&1; then
    echo "the preset $preset configured without an NDK" >&2
    exit 1
  fi
  grep -q "no Android NDK" "$android_game/$preset.log"
  [ "$(grep -c "CMake Error" "$android_game/$preset.log")" = 1 ]
done
rm -rf "$android_prefix" "$android_game"

if [ "${LUMORA_SKIP_ARM64:-0}" != 1 ]; then
  # Phones are 64-bit ARM, where char is unsigned: the suites that need no
  # Java VM (those of the ios configuration), cross-built with Debian's
  # aarch64 g++ and run under qemu-user.
  echo "== arm64 (qemu-user): the native suites"
  cmake -S . -B build-arm64 "${gen[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMORA_PLATFORM=ios \
    -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu.cmake
  cmake --build build-arm64 -j "$jobs"
  ctest --test-dir build-arm64 -j "$jobs" --timeout 300

  # The Java suites on arm64: the bridge's suites (a VM created in-process
  # from the arm64 libjvm of Debian's JRE, unpacked by install-deps.sh) and
  # the stand-ins' own check, run under qemu-user. The JNI headers are the
  # build machine's JDK's (the same on every Linux).
  echo "== arm64 (qemu-user): the Java suites"
  arm64_jre=${LUMORA_ARM64_SYSROOT:-/opt/lumora/arm64-sysroot}/usr/lib/jvm/java-17-openjdk-arm64
  host_jdk=$(dirname "$(dirname "$(readlink -f "$(command -v javac)")")")
  cmake -S . -B build-arm64-java "${gen[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu.cmake \
    -DLUMORA_BUILD_GUI=OFF -DLUMORA_BUILD_BENCH=OFF \
    -DJAVA_JVM_LIBRARY="$arm64_jre/lib/server/libjvm.so" \
    -DJAVA_INCLUDE_PATH="$host_jdk/include" -DJAVA_INCLUDE_PATH2="$host_jdk/include/linux" \
    -DJAVA_AWT_INCLUDE_PATH="$host_jdk/include"
  cmake --build build-arm64-java -j "$jobs" --target java_text_test java_bridge_test java_adopt_test \
    lumora_java_test_jar lumora_standins_selftest
  ctest --test-dir build-arm64-java -j "$jobs" -L '^java$' -E '_NOT_BUILT$' --no-tests=error --timeout 600
fi

if [ "${LUMORA_SKIP_FUZZ:-0}" != 1 ] && [ -x scripts/run-fuzzers.sh ]; then
  echo "== fuzzers"
  FUZZ_SECONDS=${FUZZ_SECONDS:-10} ./scripts/run-fuzzers.sh
fi
echo "== all tests passed"
