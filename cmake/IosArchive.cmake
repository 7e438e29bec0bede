# The ios configuration's artifact for an Xcode project: one static library,
# liblumora.a, that holds every library of the plugin built here (the desktop
# stand-ins and the replay component left out), PCRE2 and utf8proc, beside the public headers and a
# module map for the seam header (include/lumora/ios/module.modulemap, module
# LumoraIOS).
# An app links it with -lc++ and simdjson (see docs/integrating.md).
#
# The CMake package's libraries stay installed as well, for a game that
# builds with CMake; Xcode links the one archive.

# The minimum iOS (cmake/toolchains/ios.cmake): std::filesystem needs 13.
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
lumora_static_beside(LUMORA_PCRE2_STATIC PkgConfig::PCRE2 libpcre2-8.a)
lumora_static_beside(LUMORA_UTF8PROC_STATIC PkgConfig::UTF8PROC libutf8proc.a)

set(lumora_ios_archive ${PROJECT_BINARY_DIR}/ios/liblumora.a)
set(archives "")
foreach(library IN LISTS lumora_ios_archive_libraries)
  list(APPEND archives "$<TARGET_FILE:${library}>")
endforeach()
list(APPEND archives ${LUMORA_PCRE2_STATIC} ${LUMORA_UTF8PROC_STATIC})

if(APPLE)
  # Apple's libtool merges archives, several architectures' too.
  set(merge libtool -static -o ${lumora_ios_archive} ${archives})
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
  DEPENDS ${lumora_ios_archive_libraries} ${LUMORA_PCRE2_STATIC}
  COMMENT "One archive for an Xcode project: ${lumora_ios_archive}")
add_custom_target(lumora_ios_archive ALL DEPENDS ${lumora_ios_archive})

install(FILES ${lumora_ios_archive} DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES ${PROJECT_SOURCE_DIR}/src/lumora/ios/module.modulemap
  DESTINATION ${LUMORA_INSTALL_INCLUDE_ROOT}/lumora/ios)
