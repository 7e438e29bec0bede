# Finds the Android NDK that ANDROID_NDK_HOME (or else ANDROID_NDK_ROOT)
# names, as LUMORA_ANDROID_NDK, or stops with one message saying what to
# install. Read by cmake/toolchains/android-ndk.cmake, and by the top-level
# CMakeLists.txt before its project() so that a device build without an NDK
# ends with that message alone.
set(LUMORA_ANDROID_NDK "")
set(lumora_ndk_tried "")
foreach(variable ANDROID_NDK_HOME ANDROID_NDK_ROOT)
  if(NOT LUMORA_ANDROID_NDK AND NOT "$ENV{${variable}}" STREQUAL "")
    if(EXISTS "$ENV{${variable}}/build/cmake/android.toolchain.cmake")
      set(LUMORA_ANDROID_NDK "$ENV{${variable}}")
    else()
      string(APPEND lumora_ndk_tried " (${variable} is $ENV{${variable}}, which holds no "
        "build/cmake/android.toolchain.cmake)")
    endif()
  endif()
endforeach()
if(NOT LUMORA_ANDROID_NDK)
  message(FATAL_ERROR "no Android NDK${lumora_ndk_tried}: install the NDK, r27 or later (Android "
    "Studio: SDK Manager, SDK Tools, NDK (Side by side); or the command-line tools: sdkmanager "
    "\"ndk;27.2.12479018\"), and set ANDROID_NDK_HOME to its folder, the one holding "
    "build/cmake/android.toolchain.cmake")
endif()
