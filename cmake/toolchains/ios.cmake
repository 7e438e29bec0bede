# Builds the ios configuration for an iPhone or its simulator with Xcode's
# clang and libc++. Needs a Mac with Xcode; it has never run on our build
# machine (see docs/integrating.md, iOS). scripts/make-xcframework.sh uses it
# for both archives.
#
#   cmake -S . -B build-iphoneos -G Ninja \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/ios.cmake [-DLUMORA_IOS_SDK=iphonesimulator] \
#     -DCMAKE_PREFIX_PATH=<PCRE2 and simdjson built for the same SDK>
#
# LUMORA_IOS_SDK: iphoneos (devices, arm64) or iphonesimulator (arm64 and
# x86_64, for Apple silicon and Intel Macs).
set(CMAKE_SYSTEM_NAME iOS)

set(LUMORA_IOS_SDK iphoneos CACHE STRING "iphoneos (device) or iphonesimulator")
set_property(CACHE LUMORA_IOS_SDK PROPERTY STRINGS iphoneos iphonesimulator)
if(LUMORA_IOS_SDK STREQUAL "iphoneos")
  set(CMAKE_OSX_ARCHITECTURES arm64 CACHE STRING "")
elseif(LUMORA_IOS_SDK STREQUAL "iphonesimulator")
  set(CMAKE_OSX_ARCHITECTURES "arm64;x86_64" CACHE STRING "")
else()
  message(FATAL_ERROR "LUMORA_IOS_SDK is '${LUMORA_IOS_SDK}'; it must be iphoneos or iphonesimulator")
endif()
set(CMAKE_OSX_SYSROOT ${LUMORA_IOS_SDK} CACHE STRING "")

# The minimum iOS: std::filesystem (resources, the inspector's report) is
# available from iOS 13 in Apple's libc++. scripts/check-ios-availability.py
# refuses what is unavailable there.
set(CMAKE_OSX_DEPLOYMENT_TARGET 13.0 CACHE STRING "The minimum iOS")

# An executable for iOS cannot run here, nor be signed by a try-compile.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

# The plugin's iOS road, the archive only: the suites and stand-ins run on
# the desktop configurations.
set(LUMORA_PLATFORM ios CACHE STRING "")
set(LUMORA_BUILD_TESTS OFF CACHE BOOL "")
set(LUMORA_BUILD_STANDINS OFF CACHE BOOL "")
set(CMAKE_DISABLE_FIND_PACKAGE_Java ON CACHE BOOL "")
set(CMAKE_DISABLE_FIND_PACKAGE_JNI ON CACHE BOOL "")

# Tools run on the Mac. Libraries (PCRE2, simdjson) are those built for the
# same SDK, found through CMAKE_PREFIX_PATH and, for pkg-config, the
# PKG_CONFIG_LIBDIR of that build: never the Mac's own (Homebrew's are macOS
# libraries).
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
