# The ios configuration's one static library: every library of the plugin
# built here (the desktop stand-ins and the replay component left out), with
# simdjson, PCRE2 and utf8proc, merged into one archive beside the public
# headers and a module map for the seam header
# (include/lumora/ios/module.modulemap, module
# LumoraIOS).
#   - Built for an Apple slice (cmake/toolchains/apple-clang.cmake, or
#     ios.cmake with Xcode): ios/liblumora.a, Mach-O, the library of
#     LumoraIOS.xcframework (scripts/make-xcframework.sh), which an app links
#     with -lc++ alone.
#   - Built on this machine (the iOS road on the desktop: glibc, the
#     stand-in's native half): ios/liblumora-desktop.a, ELF, which
#     scripts/check-ios-archive.sh links with the C native half and runs.
#     It is not the iOS artifact and is not installed.

# The minimum iOS (cmake/toolchains/ios.cmake): std::filesystem needs 13.
# The slices of apple-clang.cmake carry theirs in the target triple, and the
# compiler refuses std::filesystem below 13.
set(LUMORA_IOS_MINIMUM 13.0)
if(CMAKE_SYSTEM_NAME STREQUAL "iOS" AND CMAKE_OSX_DEPLOYMENT_TARGET VERSION_LESS LUMORA_IOS_MINIMUM)
  message(FATAL_ERROR "CMAKE_OSX_DEPLOYMENT_TARGET is '${CMAKE_OSX_DEPLOYMENT_TARGET}': the "
                      "plugin needs iOS ${LUMORA_IOS_MINIMUM} or later (std::filesystem)")
endif()

# Every static library declared under src/lumora, in the order CMake saw them.
function(lumora_collect_static_libraries dir out)
  set(found "")
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "STATIC_LIBRARY" AND NOT target MATCHES "standin|^lumora_replay$")
      list(APPEND found ${target})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    lumora_collect_static_libraries(${subdir} more)
    list(APPEND found ${more})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()
lumora_collect_static_libraries(${PROJECT_SOURCE_DIR}/src/lumora lumora_ios_archive_libraries)

# PCRE2 and utf8proc (the inspector's table widths) are C: their static
# libraries go into the archive as they are, the ones beside the libraries
# that pkg-config found for the platform being built for.
# lumora_static_beside(<variable> <imported target> <archive name>)
function(lumora_static_beside variable target name)
  get_target_property(libraries ${target} INTERFACE_LINK_LIBRARIES)
  set(dirs "")
  foreach(library IN LISTS libraries)
    get_filename_component(dir ${library} DIRECTORY)
    list(APPEND dirs ${dir})
  endforeach()
  find_library(${variable} NAMES ${name} HINTS ${dirs} NO_DEFAULT_PATH)
  if(NOT ${variable})
    message(FATAL_ERROR "the ios archive holds ${name}: none beside ${libraries}")
  endif()
endfunction()
# Built from source (cmake/ThirdPartySources.cmake), simdjson joins them.
set(lumora_third_party_archives "")
if(LUMORA_THIRD_PARTY STREQUAL "source")
  list(APPEND lumora_ios_archive_libraries ${LUMORA_THIRD_PARTY_LIBRARIES})
else()
  lumora_static_beside(LUMORA_PCRE2_STATIC PkgConfig::PCRE2 libpcre2-8.a)
  lumora_static_beside(LUMORA_UTF8PROC_STATIC PkgConfig::UTF8PROC libutf8proc.a)
  set(lumora_third_party_archives ${LUMORA_PCRE2_STATIC} ${LUMORA_UTF8PROC_STATIC})
endif()

if(APPLE)
  set(lumora_ios_archive ${PROJECT_BINARY_DIR}/ios/liblumora.a)
  set(comment "The archive of LumoraIOS.xcframework")
else()
  set(lumora_ios_archive ${PROJECT_BINARY_DIR}/ios/liblumora-desktop.a)
  set(comment "The iOS road on the desktop, one archive")
endif()
set(archives "")
foreach(library IN LISTS lumora_ios_archive_libraries)
  list(APPEND archives "$<TARGET_FILE:${library}>")
endforeach()
list(APPEND archives ${lumora_third_party_archives})

if(APPLE)
  # Apple's libtool merges archives, several architectures' too; off a Mac,
  # LLVM's (cmake/toolchains/apple-clang.cmake).
  if(NOT LUMORA_APPLE_LIBTOOL)
    set(LUMORA_APPLE_LIBTOOL libtool)
  endif()
  set(merge ${LUMORA_APPLE_LIBTOOL} -static -o ${lumora_ios_archive} ${archives})
else()
  # GNU ar and llvm-ar read an MRI script; ADDLIB keeps objects of the same
  # name from different libraries apart.
  set(mri ${PROJECT_BINARY_DIR}/ios/liblumora.mri)
  list(TRANSFORM archives PREPEND "ADDLIB " OUTPUT_VARIABLE addlibs)
  list(JOIN addlibs "\n" addlibs)
  file(GENERATE OUTPUT ${mri} CONTENT "CREATE ${lumora_ios_archive}\n${addlibs}\nSAVE\nEND\n")
  set(merge ${CMAKE_COMMAND} -DAR=${CMAKE_AR} -DOUTPUT=${lumora_ios_archive} -DMRI=${mri}
    -P ${CMAKE_CURRENT_LIST_DIR}/MergeArchives.cmake)
endif()
add_custom_command(OUTPUT ${lumora_ios_archive}
  COMMAND ${merge}
  DEPENDS ${lumora_ios_archive_libraries} ${lumora_third_party_archives}
  COMMENT "${comment}: ${lumora_ios_archive}")
add_custom_target(lumora_ios_archive ALL DEPENDS ${lumora_ios_archive})

install(FILES ${PROJECT_SOURCE_DIR}/src/lumora/ios/module.modulemap
  DESTINATION ${LUMORA_INSTALL_INCLUDE_ROOT}/lumora/ios)

# Probes of the compiler's availability check, built on demand only
# (scripts/test.sh): floating-point to_chars is refused at the slice's
# minimum, std::filesystem compiles there and is refused one iOS lower.
if(LUMORA_APPLE_SLICE MATCHES "^ios")
  set(probes ${PROJECT_SOURCE_DIR}/cmake/toolchains/apple-probes)
  add_library(lumora_probe_to_chars OBJECT EXCLUDE_FROM_ALL ${probes}/to_chars.cpp)
  add_library(lumora_probe_filesystem OBJECT EXCLUDE_FROM_ALL ${probes}/filesystem.cpp)
  add_library(lumora_probe_filesystem_ios12 OBJECT EXCLUDE_FROM_ALL ${probes}/filesystem.cpp)
  # The last --target wins: the slice's own, one iOS lower.
  string(REGEX REPLACE "ios1[34]\\.0" "ios12.0" ios12_triple ${LUMORA_APPLE_TRIPLE})
  target_compile_options(lumora_probe_filesystem_ios12 PRIVATE --target=${ios12_triple})
endif()

# The macOS slice of cmake/toolchains/apple-clang.cmake links the example app
# against the archive (examples/ios-app).
if(LUMORA_APPLE_SLICE STREQUAL "macos-arm64")
  add_subdirectory(${PROJECT_SOURCE_DIR}/examples/ios-app ${PROJECT_BINARY_DIR}/examples/ios-app)
endif()
