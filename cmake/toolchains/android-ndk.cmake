# Builds the android configuration for a device with the Android NDK: the
# NDK's own toolchain file, from the NDK that ANDROID_NDK_HOME (or else
# ANDROID_NDK_ROOT) names (cmake/AndroidNdk.cmake). The presets of
# CMakePresets.json use it with ANDROID_ABI (arm64-v8a, x86_64),
# ANDROID_PLATFORM android-24 and ANDROID_STL c++_shared:
#   export ANDROID_NDK_HOME=$HOME/Android/Sdk/ndk/<version>
#   cmake --preset android-arm64-v8a && cmake --build --preset android-arm64-v8a
# It has never run on our build machine, which has no NDK (see
# docs/integrating.md, Android).
include(${CMAKE_CURRENT_LIST_DIR}/../AndroidNdk.cmake)
include(${LUMORA_ANDROID_NDK}/build/cmake/android.toolchain.cmake)
