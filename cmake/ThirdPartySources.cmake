# Where the plugin's C and C++ libraries (simdjson, PCRE2 8-bit, utf8proc, and
# the headers of nlohmann's JSON and {fmt}) come from:
#   -DLUMORA_THIRD_PARTY=system   the platform's packages, found with
#                                 find_package and pkg-config where the
#                                 plugin's folders link them (the default)
#   -DLUMORA_THIRD_PARTY=source   compiled here from source, as static,
#                                 position-independent libraries for the
#                                 toolchain in use: the way a device artifact
#                                 (the iOS archives, an Android library) gets
#                                 them, since no package exists for it
# The sources are LUMORA_THIRD_PARTY_SOURCE_DIR's simdjson/, pcre2/, utf8proc/,
# nlohmann-json3/ and fmtlib/ (scripts/fetch-third-party-sources.sh fills such a folder with
# Debian's source packages), or else the pinned upstream releases below,
# fetched with FetchContent and checked against their SHA256 (the same
# tarballs as Debian's orig.tar.gz, whose hashes these are).
#
# The libraries take the names that the plugin's folders link:
# simdjson::simdjson, PkgConfig::PCRE2 and PkgConfig::UTF8PROC. They are
# installed into the plugin's export set, so a package built this way carries
# them (liblumora_simdjson.a, liblumora_pcre2-8.a, liblumora_utf8proc.a).
# nlohmann_json::nlohmann_json, header-only and part of the public interface,
# is what find_package(nlohmann_json) finds here: a config of our own for the
# source's headers (a game that uses the installed package brings its own).
set(LUMORA_THIRD_PARTY system CACHE STRING "Third-party libraries: system (packages) or source")
set_property(CACHE LUMORA_THIRD_PARTY PROPERTY STRINGS system source)
if(NOT LUMORA_THIRD_PARTY MATCHES "^(system|source)$")
  message(FATAL_ERROR "LUMORA_THIRD_PARTY is '${LUMORA_THIRD_PARTY}'; it must be system or source")
endif()
set(LUMORA_THIRD_PARTY_SOURCE_DIR "" CACHE PATH
    "A folder with simdjson/, pcre2/ and utf8proc/ sources (scripts/fetch-third-party-sources.sh)")
if(NOT LUMORA_THIRD_PARTY STREQUAL "source")
  return()
endif()

include(FetchContent)
# lumora_third_party_source(<variable> <name> <url> <sha256>): the folder of
# <name>'s sources, from LUMORA_THIRD_PARTY_SOURCE_DIR or fetched.
function(lumora_third_party_source variable name url sha256)
  if(LUMORA_THIRD_PARTY_SOURCE_DIR)
    set(dir ${LUMORA_THIRD_PARTY_SOURCE_DIR}/${name})
    if(NOT IS_DIRECTORY ${dir})
      message(FATAL_ERROR "LUMORA_THIRD_PARTY_SOURCE_DIR has no ${name}/ "
                          "(scripts/fetch-third-party-sources.sh ${LUMORA_THIRD_PARTY_SOURCE_DIR})")
    endif()
  else()
    string(MAKE_C_IDENTIFIER ${name} name)
    FetchContent_Declare(lumora_${name} URL ${url} URL_HASH SHA256=${sha256} DOWNLOAD_EXTRACT_TIMESTAMP ON)
    FetchContent_GetProperties(lumora_${name})
    if(NOT lumora_${name}_POPULATED)
      FetchContent_Populate(lumora_${name})
    endif()
    set(dir ${lumora_${name}_SOURCE_DIR})
  endif()
  message(STATUS "Lumora: ${name} from source, ${dir}")
  set(${variable} ${dir} PARENT_SCOPE)
endfunction()

# lumora_third_party_library(<target> <output name> <alias> <source>...): a
# static, position-independent library built without our warnings, installed
# with the plugin.
function(lumora_third_party_library target output alias)
  add_library(${target} STATIC ${ARGN})
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME ${output}
    POSITION_INDEPENDENT_CODE ON
    EXPORT_NAME ${target})
  target_compile_options(${target} PRIVATE -w)
  add_library(${alias} ALIAS ${target})
  install(TARGETS ${target} EXPORT LumoraTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT lumora)
endfunction()

# simdjson: its one-file amalgamation of src/, kernels for the architecture
# in use picked by its own preprocessor checks.
lumora_third_party_source(simdjson_dir simdjson
  https://github.com/simdjson/simdjson/archive/refs/tags/v3.0.1.tar.gz
  156b1bc5eb0561b2bd166b46d191fd3d95a3e709cc63761477d3b7aec2b6e9ed)
lumora_third_party_library(lumora_simdjson lumora_simdjson simdjson::simdjson ${simdjson_dir}/src/simdjson.cpp)
target_include_directories(lumora_simdjson
  PUBLIC $<BUILD_INTERFACE:${simdjson_dir}/include>
  PRIVATE ${simdjson_dir}/src)

# PCRE2, 8-bit code units with Unicode support; no JIT (iOS refuses
# writable executable memory, and the plugin's patterns are small).
lumora_third_party_source(pcre2_dir pcre2
  https://github.com/PCRE2Project/pcre2/releases/download/pcre2-10.42/pcre2-10.42.tar.gz
  c33b418e3b936ee3153de2c61cc638e7e4fe3156022a5c77d0711bcbb9d64f1f)
set(pcre2_generated ${PROJECT_BINARY_DIR}/third_party/pcre2)
configure_file(${pcre2_dir}/src/config.h.generic ${pcre2_generated}/config.h COPYONLY)
configure_file(${pcre2_dir}/src/pcre2.h.generic ${pcre2_generated}/pcre2.h COPYONLY)
configure_file(${pcre2_dir}/src/pcre2_chartables.c.dist ${pcre2_generated}/pcre2_chartables.c COPYONLY)
set(pcre2_sources "")
foreach(name auto_possess compile config context convert dfa_match error extuni find_bracket
             jit_compile maketables match match_data newline ord2utf pattern_info script_run
             serialize string_utils study substitute substring tables ucd valid_utf xclass)
  list(APPEND pcre2_sources ${pcre2_dir}/src/pcre2_${name}.c)
endforeach()
lumora_third_party_library(lumora_pcre2 lumora_pcre2-8 PkgConfig::PCRE2
  ${pcre2_sources} ${pcre2_generated}/pcre2_chartables.c)
target_include_directories(lumora_pcre2
  PUBLIC $<BUILD_INTERFACE:${pcre2_generated}>
  PRIVATE ${pcre2_dir}/src)
target_compile_definitions(lumora_pcre2
  PUBLIC PCRE2_STATIC
  PRIVATE HAVE_CONFIG_H PCRE2_CODE_UNIT_WIDTH=8 SUPPORT_PCRE2_8 SUPPORT_UNICODE
          HAVE_MEMMOVE HAVE_STDINT_H HAVE_INTTYPES_H HAVE_LIMITS_H HAVE_STRERROR)

# utf8proc: one file (its Unicode tables are a pre-generated include).
lumora_third_party_source(utf8proc_dir utf8proc
  https://github.com/JuliaStrings/utf8proc/archive/refs/tags/v2.8.0.tar.gz
  a0a60a79fe6f6d54e7d411facbfcc867a6e198608f2cd992490e46f04b1bcecc)
lumora_third_party_library(lumora_utf8proc lumora_utf8proc PkgConfig::UTF8PROC ${utf8proc_dir}/utf8proc.c)
target_include_directories(lumora_utf8proc PUBLIC $<BUILD_INTERFACE:${utf8proc_dir}>)
target_compile_definitions(lumora_utf8proc PUBLIC UTF8PROC_STATIC)

# nlohmann's JSON, header-only: the folders' find_package(nlohmann_json)
# loads this config, never the system's headers (on a cross build those sit
# beside the build machine's C library).
lumora_third_party_source(nlohmann_json_dir nlohmann-json3
  https://github.com/nlohmann/json/archive/refs/tags/v3.11.2.tar.gz
  d69f9deb6a75e2580465c6c4c5111b89c4dc2fa94e3a85fcd2ffcd9a143d9273)
set(nlohmann_json_DIR ${PROJECT_BINARY_DIR}/third_party/nlohmann_json)
file(WRITE ${nlohmann_json_DIR}/nlohmann_jsonConfig.cmake
  "if(NOT TARGET nlohmann_json::nlohmann_json)\n"
  "  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)\n"
  "  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES\n"
  "    INTERFACE_INCLUDE_DIRECTORIES \"${nlohmann_json_dir}/include\")\n"
  "endif()\n")

# {fmt}, header-only (the string tools' double text): its include folder, where
# src/lumora/tools looks for it. Debian repacks the release without its
# documentation (9.1.0+ds1); the headers are the release's.
lumora_third_party_source(fmt_dir fmtlib
  https://github.com/fmtlib/fmt/archive/9.1.0.tar.gz
  5dea48d1fcddc3ec571ce2058e13910a0d4a6bab4cc09a809d8b1dd1c88ae6f2)
set(LUMORA_FMT_INCLUDE_DIR ${fmt_dir}/include CACHE PATH "{fmt}'s headers" FORCE)

set(LUMORA_THIRD_PARTY_LIBRARIES lumora_simdjson lumora_pcre2 lumora_utf8proc)
