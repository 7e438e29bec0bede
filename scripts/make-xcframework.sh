#!/usr/bin/env bash
# Usage: make-xcframework.sh [OUTPUT_DIR]    (default: build-xcframework)
#
# Makes Lumora.xcframework, which an Xcode project adds as it is: the ios
# configuration built with cmake/toolchains/ios.cmake for devices (arm64)
# and for the simulator (arm64 and x86_64), each archive liblumora.a with the
# public headers and the LumoraIOS module map, joined by
# `xcodebuild -create-xcframework`.
#
# Needs a Mac with Xcode and PCRE2 and simdjson built for both SDKs:
#   LUMORA_IOS_DEVICE_PREFIX, LUMORA_IOS_SIMULATOR_PREFIX  their install prefixes
#                                                          (CMAKE_PREFIX_PATH)
# It has never run on our build machine, which has no Xcode.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build-xcframework}

refuse() {
  echo "make-xcframework: $*" >&2
  echo "make-xcframework: nothing was built." >&2
  exit 1
}
# Everything it needs is checked before anything is built.
[ "$(uname -s)" = Darwin ] || refuse "needs macOS with Xcode; this is $(uname -s)."
command -v xcodebuild >/dev/null || refuse "xcodebuild is not installed: install Xcode."
xcodebuild -version >/dev/null 2>&1 ||
  refuse "xcodebuild does not run (only the Command Line Tools?): install Xcode and run" \
    "'sudo xcode-select -s /Applications/Xcode.app'."
for sdk in iphoneos iphonesimulator; do
  xcrun --sdk "$sdk" --show-sdk-path >/dev/null 2>&1 || refuse "Xcode has no $sdk SDK."
done
command -v cmake >/dev/null || refuse "cmake is not installed."
command -v ninja >/dev/null || refuse "ninja is not installed."
device_prefix=${LUMORA_IOS_DEVICE_PREFIX:?set LUMORA_IOS_DEVICE_PREFIX to PCRE2 and simdjson built for iphoneos}
simulator_prefix=${LUMORA_IOS_SIMULATOR_PREFIX:?set LUMORA_IOS_SIMULATOR_PREFIX to PCRE2 and simdjson built for iphonesimulator}

rm -rf "$out"
mkdir -p "$out"
for sdk in iphoneos iphonesimulator; do
  if [ "$sdk" = iphoneos ]; then prefix=$device_prefix; else prefix=$simulator_prefix; fi
  PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" cmake -S . -B "$out/build-$sdk" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/ios.cmake \
    -DLUMORA_IOS_SDK="$sdk" -DCMAKE_PREFIX_PATH="$prefix"
  cmake --build "$out/build-$sdk"
  cmake --install "$out/build-$sdk" --prefix "$out/install-$sdk"
  # The framework's Headers: the public headers, and the module map at their
  # root, where Xcode looks for it.
  headers=$out/headers-$sdk
  mkdir -p "$headers"
  cp -R "$out/install-$sdk/include/lumora" "$headers/"
  rm "$headers/lumora/ios/module.modulemap"
  printf 'module LumoraIOS {\n  header "lumora/ios/lumora_ios_native.h"\n  export *\n}\n' \
    >"$headers/module.modulemap"
done

xcodebuild -create-xcframework \
  -library "$out/install-iphoneos/lib/liblumora.a" -headers "$out/headers-iphoneos" \
  -library "$out/install-iphonesimulator/lib/liblumora.a" -headers "$out/headers-iphonesimulator" \
  -output "$out/Lumora.xcframework"
echo "make-xcframework: $out/Lumora.xcframework (link it with -lc++ and simdjson for iOS)"
