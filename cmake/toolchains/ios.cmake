# Builds the ios configuration for an iPhone or its simulator with Xcode's
# clang, SDKs and libc++, on a Mac with Xcode. scripts/make-xcframework.sh
# uses it there for both archives of LumoraIOS.xcframework; without Xcode it
# builds the same slices with cmake/toolchains/apple-clang.cmake, as our
# build machine does (see docs/integrating.md, iOS). This file itself has
# never run on our build machine.
#
#   cmake -S . -B build-iphoneos -G Ninja \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/ios.cmake [-DLUMORA_IOS_SDK=iphonesimulator] \
#     [-DLUMORA_THIRD_PARTY_SOURCE_DIR=<scripts/fetch-third-party-sources.sh's folder>]
#
# LUMORA_IOS_SDK: iphoneos (devices, arm64) or iphonesimulator (arm64 and
# x86_64, for Apple silicon and Intel Macs). simdjson, PCRE2 and utf8proc are
# compiled from source for the SDK (cmake/ThirdPartySources.cmake): from
# LUMORA_THIRD_PARTY_SOURCE_DIR, or else the pinned releases, fetched and
# checked by their SHA256.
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
# available from iOS 13 in Apple's libc++, whose availability markup makes
# the compiler refuse what is newer; a use guarded by nothing of an API newer
# than the minimum is an error too.
set(CMAKE_OSX_DEPLOYMENT_TARGET 13.0 CACHE STRING "The minimum iOS")
set(CMAKE_C_FLAGS_INIT "-Werror=unguarded-availability")
set(CMAKE_CXX_FLAGS_INIT "-Werror=unguarded-availability")

# An executable for iOS cannot run here, nor be signed by a try-compile.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

# The plugin's iOS road, the archive only: the suites and stand-ins run on
# the desktop configurations.
set(LUMORA_PLATFORM ios CACHE STRING "")
set(LUMORA_BUILD_TESTS OFF CACHE BOOL "")
set(LUMORA_BUILD_STANDINS OFF CACHE BOOL "")
set(LUMORA_THIRD_PARTY source CACHE STRING "")
set(CMAKE_DISABLE_FIND_PACKAGE_Java ON CACHE BOOL "")
set(CMAKE_DISABLE_FIND_PACKAGE_JNI ON CACHE BOOL "")

# Tools run on the Mac; no library of the Mac's own (Homebrew's are macOS
# libraries) is linked.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
