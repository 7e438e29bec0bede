# The android configuration's compile settings and third-party libraries,
# before the libraries of src/lumora are declared. It builds one of two
# things, by the system CMake builds for:
#   - for Android (CMAKE_SYSTEM_NAME Android: the NDK's toolchain file, as the
#     presets of CMakePresets.json use it, or CMake's own Android support
#     with CMAKE_ANDROID_NDK): liblumora.so as an APK carries it, and the
#     AAR. Third-party code is linked in statically, built from source
#     (LUMORA_THIRD_PARTY=source, cmake/ThirdPartySources.cmake) or found in
#     the game's prefix; the library needs only the system's libc, libm,
#     libdl and liblog and the NDK's libc++_shared.so;
#   - for Linux: the Android road on the desktop. The same library, JNI_OnLoad
#     and Java-first road, built against glibc and run on this machine's JVM
#     (and under qemu-user for arm64). No device loads it, so it is never an
#     AAR nor installed as one.
# Everything is compiled with hidden visibility: the library exports what the
# public headers mark (<lumora/platform/events/api.h>) and JNI_OnLoad, as the
# export list (android-exports.map) says.

if(CMAKE_SYSTEM_NAME STREQUAL "Android")
  set(LUMORA_ANDROID_DEVICE ON)
else()
  set(LUMORA_ANDROID_DEVICE OFF)
endif()
option(LUMORA_AAR "Assemble lumora-<version>.aar (only in a build for Android)" ${LUMORA_ANDROID_DEVICE})
if(LUMORA_AAR AND NOT LUMORA_ANDROID_DEVICE)
  message(FATAL_ERROR "LUMORA_AAR: the AAR is assembled only from libraries built for Android "
    "(CMAKE_SYSTEM_NAME Android: the NDK's toolchain file, as in `cmake --preset android-arm64-v8a`). "
    "This build is for ${CMAKE_SYSTEM_NAME}: the Android road on the desktop, whose liblumora.so "
    "links glibc and runs on this machine's JVM only; no device can load it.")
endif()

# The ABI, the minimum API and the C++ runtime, as the NDK's toolchain file
# names them or else CMake's own Android support.
if(LUMORA_ANDROID_DEVICE)
  if(ANDROID_ABI)
    set(LUMORA_ANDROID_ABI ${ANDROID_ABI})
  else()
    set(LUMORA_ANDROID_ABI ${CMAKE_ANDROID_ARCH_ABI})
  endif()
  if(ANDROID_PLATFORM_LEVEL)
    set(LUMORA_ANDROID_API ${ANDROID_PLATFORM_LEVEL})
  else()
    set(LUMORA_ANDROID_API ${CMAKE_SYSTEM_VERSION})
  endif()
  if(DEFINED ANDROID_STL)
    set(lumora_stl ${ANDROID_STL})
  else()
    set(lumora_stl ${CMAKE_ANDROID_STL_TYPE})
  endif()
  if(NOT lumora_stl STREQUAL "c++_shared")
    message(FATAL_ERROR "liblumora.so is a C++ library with a C++ interface: build it, and the game's "
      "library that uses it, with ANDROID_STL=c++_shared (the C++ runtime is '${lumora_stl}')")
  endif()
  message(STATUS "Lumora: liblumora.so for Android, ${LUMORA_ANDROID_ABI}, minimum API ${LUMORA_ANDROID_API}")
else()
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
    set(LUMORA_ANDROID_ABI arm64-v8a)
  else()
    set(LUMORA_ANDROID_ABI x86_64)
  endif()
  set(LUMORA_ANDROID_API 24)
  message(STATUS "Lumora: the Android road on the desktop (${CMAKE_SYSTEM_NAME} ${CMAKE_SYSTEM_PROCESSOR}, "
    "glibc): liblumora.so for this machine's JVM; no AAR (that needs a build for Android)")
endif()

set(CMAKE_C_VISIBILITY_PRESET hidden)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
# Below API 29 bionic has no ELF TLS: thread_local is emulated
# (__emutls_get_address, from the compiler runtime linked into the library).
if(LUMORA_ANDROID_DEVICE AND LUMORA_ANDROID_API LESS 29)
  add_compile_options(-femulated-tls)
endif()

# PCRE2 from the platform (LUMORA_THIRD_PARTY=system): its static archive,
# linked in. simdjson and utf8proc are found where the plugin's folders use
# them. In a build for Android the platform is the game's prefix, which must
# hold libraries built for Android; from source is the way the presets take.
if(NOT TARGET PkgConfig::PCRE2)
  find_library(LUMORA_PCRE2_ARCHIVE NAMES libpcre2-8.a REQUIRED)
  add_library(PkgConfig::PCRE2 STATIC IMPORTED GLOBAL)
  set_target_properties(PkgConfig::PCRE2 PROPERTIES IMPORTED_LOCATION ${LUMORA_PCRE2_ARCHIVE})
endif()

# liblog, for the engine log on logcat: the NDK's on a device build; here
# Debian's android-liblog-dev, whose liblog writes each entry to stderr.
if(LUMORA_ANDROID_DEVICE)
  find_library(LUMORA_LIBLOG log REQUIRED)
  set(lumora_liblog_include "")
else()
  find_library(LUMORA_LIBLOG NAMES log PATH_SUFFIXES android REQUIRED)
  find_path(lumora_liblog_include android/log.h PATH_SUFFIXES android REQUIRED)
endif()
add_library(lumora_liblog INTERFACE)
target_link_libraries(lumora_liblog INTERFACE ${LUMORA_LIBLOG})
if(lumora_liblog_include)
  target_include_directories(lumora_liblog SYSTEM INTERFACE ${lumora_liblog_include})
endif()
