# The android configuration's compile settings and third-party libraries,
# before the libraries of src/lumora are declared. liblumora.so may need only the
# system libraries (libc, libm, libdl, liblog), the NDK's C++ runtime
# (libc++_shared.so) and what the AAR carries beside it:
#   - PCRE2 is linked in statically: its archive is position-independent,
#     and a small C library has no reason to travel as a file of its own;
#   - simdjson travels beside it as libsimdjson.so: Debian ships it as a
#     shared library only, and its run-time dispatch between CPU kernels
#     lives in that library, not in its header. An APK carries only files
#     named lib*.so, so the bundled copy's soname is set to libsimdjson.so
#     (patchelf), and liblumora.so names it so.
# Everything is compiled with hidden visibility: the library exports what the
# public headers mark (<lumora/platform/events/api.h>) and JNI_OnLoad.

set(CMAKE_C_VISIBILITY_PRESET hidden)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)

if(ANDROID AND NOT ANDROID_STL STREQUAL "c++_shared")
  message(FATAL_ERROR "liblumora.so is a C++ library with a C++ interface: build it, and the game's "
    "library that uses it, with ANDROID_STL=c++_shared (ANDROID_STL is '${ANDROID_STL}')")
endif()

find_library(LUMORA_PCRE2_ARCHIVE NAMES libpcre2-8.a REQUIRED)
add_library(PkgConfig::PCRE2 STATIC IMPORTED GLOBAL)
set_target_properties(PkgConfig::PCRE2 PROPERTIES IMPORTED_LOCATION ${LUMORA_PCRE2_ARCHIVE})

find_package(simdjson REQUIRED)
find_program(LUMORA_PATCHELF patchelf REQUIRED)
get_target_property(simdjson_configs simdjson::simdjson IMPORTED_CONFIGURATIONS)
list(GET simdjson_configs 0 simdjson_config)
get_target_property(simdjson_file simdjson::simdjson IMPORTED_LOCATION_${simdjson_config})
# Beside liblumora.so in the build tree, so that the library finds it there.
set(LUMORA_BUNDLED_SIMDJSON ${PROJECT_BINARY_DIR}/src/lumora/libsimdjson.so)
if(NOT EXISTS ${LUMORA_BUNDLED_SIMDJSON} OR ${simdjson_file} IS_NEWER_THAN ${LUMORA_BUNDLED_SIMDJSON})
  file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/src/lumora)
  file(COPY_FILE ${simdjson_file} ${LUMORA_BUNDLED_SIMDJSON})
  execute_process(COMMAND ${LUMORA_PATCHELF} --set-soname libsimdjson.so ${LUMORA_BUNDLED_SIMDJSON}
    COMMAND_ERROR_IS_FATAL ANY)
endif()
foreach(config IN LISTS simdjson_configs)
  set_target_properties(simdjson::simdjson PROPERTIES
    IMPORTED_LOCATION_${config} ${LUMORA_BUNDLED_SIMDJSON}
    IMPORTED_SONAME_${config} libsimdjson.so)
endforeach()

# liblog, for the engine log on logcat: the NDK's on a device build; here
# Debian's android-liblog-dev, whose liblog writes each entry to stderr.
if(ANDROID)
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
