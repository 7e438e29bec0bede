#!/usr/bin/env bash
# Usage: make-xcframework.sh [--prefix PREFIX] [BUILD_ROOT]   (default: build-xcframework)
#
# Makes BUILD_ROOT/LumoraIOS.xcframework, which an Xcode project adds as it
# is: the ios configuration's liblumora.a (the plugin with simdjson, PCRE2 and
# utf8proc compiled from source for the slice) for devices (ios-arm64) and
# for the simulator (ios-arm64_x86_64-simulator, one archive of both
# architectures), each with the public headers and the LumoraIOS module map.
# With --prefix it installs it as PREFIX/share/lumora/ios/LumoraIOS.xcframework.
#
#   - On a Mac with Xcode: cmake/toolchains/ios.cmake builds the archives with
#     Xcode's clang and SDKs, and `xcodebuild -create-xcframework` joins them.
#   - Elsewhere: cmake/toolchains/apple-clang.cmake builds the three slices
#     with Debian's clang 14 against Apple's SDK headers (the Zig compiler's
#     npm package, which scripts/install-deps.sh test installs), llvm-lipo
#     joins the simulator's two, and this script writes the Info.plist as
#     Apple documents it for an xcframework of libraries.
# The third-party sources are LUMORA_THIRD_PARTY_SOURCE_DIR (default
# /opt/lumora/third-party-sources, as scripts/fetch-third-party-sources.sh
# fills it) where that folder exists; otherwise the pinned upstream releases
# are fetched (cmake/ThirdPartySources.cmake).
set -euo pipefail
cd "$(dirname "$0")/.."
prefix=""
if [ "${1:-}" = --prefix ]; then
  prefix=${2:?--prefix needs a folder}
  shift 2
fi
out=${1:-build-xcframework}
sources=${LUMORA_THIRD_PARTY_SOURCE_DIR:-/opt/lumora/third-party-sources}
third_party=(-DLUMORA_THIRD_PARTY=source)
[ -d "$sources" ] && third_party+=(-DLUMORA_THIRD_PARTY_SOURCE_DIR="$sources")
framework=$out/LumoraIOS.xcframework
jobs=${LUMORA_JOBS:-$(nproc 2>/dev/null || sysctl -n hw.ncpu)}

# headers <build> <folder>: the public headers as the install puts them, and
# the module map at their root, where Xcode looks for it.
headers() {
  local staged
  staged=$out/install-$(basename "$1")
  # Afresh on every run, so that a header the project no longer has is gone.
  rm -rf "$staged" "$2"
  cmake --install "$1" --prefix "$staged" --component lumora >/dev/null
  mkdir -p "$2"
  cp -R "$staged/include/lumora" "$2/"
  rm -f "$2/lumora/ios/module.modulemap"
  printf 'module LumoraIOS {\n  header "lumora/ios/lumora_ios_native.h"\n  export *\n}\n' >"$2/module.modulemap"
}

rm -rf "$framework"
mkdir -p "$out"
if command -v xcodebuild >/dev/null && xcodebuild -version >/dev/null 2>&1; then
  for sdk in iphoneos iphonesimulator; do
    cmake -S . -B "$out/build-$sdk" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/ios.cmake -DLUMORA_IOS_SDK="$sdk" "${third_party[@]}"
    cmake --build "$out/build-$sdk" -j "$jobs" --target lumora_ios_archive
    headers "$out/build-$sdk" "$out/headers-$sdk"
  done
  xcodebuild -create-xcframework \
    -library "$out/build-iphoneos/ios/liblumora.a" -headers "$out/headers-iphoneos" \
    -library "$out/build-iphonesimulator/ios/liblumora.a" -headers "$out/headers-iphonesimulator" \
    -output "$framework"
else
  for slice in ios-arm64 ios-arm64-simulator ios-x86_64-simulator; do
    cmake -S . -B "$out/build-$slice" -G Ninja --no-warn-unused-cli -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/apple-clang.cmake -DLUMORA_APPLE_SLICE="$slice" \
      "${third_party[@]}" >/dev/null
    cmake --build "$out/build-$slice" -j "$jobs" --target lumora_ios_archive >/dev/null
  done
  device=$framework/ios-arm64
  simulator=$framework/ios-arm64_x86_64-simulator
  mkdir -p "$device" "$simulator"
  cp "$out/build-ios-arm64/ios/liblumora.a" "$device/"
  llvm-lipo-14 -create "$out/build-ios-arm64-simulator/ios/liblumora.a" \
    "$out/build-ios-x86_64-simulator/ios/liblumora.a" -output "$simulator/liblumora.a"
  headers "$out/build-ios-arm64" "$device/Headers"
  headers "$out/build-ios-arm64-simulator" "$simulator/Headers"
  # library <identifier> <architectures> [<variant>]: one AvailableLibraries entry.
  library() {
    printf '\t\t<dict>\n'
    printf '\t\t\t<key>BinaryPath</key>\n\t\t\t<string>liblumora.a</string>\n'
    printf '\t\t\t<key>HeadersPath</key>\n\t\t\t<string>Headers</string>\n'
    printf '\t\t\t<key>LibraryIdentifier</key>\n\t\t\t<string>%s</string>\n' "$1"
    printf '\t\t\t<key>LibraryPath</key>\n\t\t\t<string>liblumora.a</string>\n'
    printf '\t\t\t<key>SupportedArchitectures</key>\n\t\t\t<array>\n'
    for arch in $2; do printf '\t\t\t\t<string>%s</string>\n' "$arch"; done
    printf '\t\t\t</array>\n'
    printf '\t\t\t<key>SupportedPlatform</key>\n\t\t\t<string>ios</string>\n'
    if [ -n "${3:-}" ]; then
      printf '\t\t\t<key>SupportedPlatformVariant</key>\n\t\t\t<string>%s</string>\n' "$3"
    fi
    printf '\t\t</dict>\n'
  }
  {
    printf '<?xml version="1.0" encoding="UTF-8"?>\n'
    printf '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n'
    printf '<plist version="1.0">\n<dict>\n\t<key>AvailableLibraries</key>\n\t<array>\n'
    library ios-arm64 arm64
    library ios-arm64_x86_64-simulator "arm64 x86_64" simulator
    printf '\t</array>\n\t<key>CFBundlePackageType</key>\n\t<string>XFWK</string>\n'
    printf '\t<key>XCFrameworkFormatVersion</key>\n\t<string>1.0</string>\n</dict>\n</plist>\n'
  } >"$framework/Info.plist"
fi

if [ -n "$prefix" ]; then
  mkdir -p "$prefix/share/lumora/ios"
  rm -rf "$prefix/share/lumora/ios/LumoraIOS.xcframework"
  cp -R "$framework" "$prefix/share/lumora/ios/"
  framework=$prefix/share/lumora/ios/LumoraIOS.xcframework
fi
echo "make-xcframework: $framework (an app links it with -lc++)"
