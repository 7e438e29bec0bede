# lumora_library(<name> [INTERFACE]
#                [SOURCES <file>...]
#                [HEADERS <file>...]
#                [PUBLIC <lib>...] [PRIVATE <lib>...]
#                [EXPORT_NAME <name>]
#                [COMPONENT <component>] [EXCLUDE_FROM_ALL])
#
# Declares one library of src/lumora the same way for all of them: a static
# library (or a header-only one with INTERFACE) built from SOURCES, with the
# project's warnings, linked to PUBLIC and PRIVATE, installed and exported as
# Lumora::<EXPORT_NAME> (by default the name without its plexa_ or lumora_
# prefix) and reachable in this build under that name too.
#
# COMPONENT is the part of the package the library belongs to: lumora (the
# default, the plugin a game ships, Lumora::Lumora), gui, scenes, standins or
# replay.
# Each has its own install component and export set (LumoraTargets.cmake,
# LumoraGuiTargets.cmake, ...), which find_package(Lumora COMPONENTS ...)
# loads on demand. EXCLUDE_FROM_ALL: built only when something links it, and
# not installed.
#
# HEADERS are the library's public headers, in the current folder or below
# it. A header's include spelling is its path from src/
# (<lumora/platform/engine/log.h> is src/lumora/platform/engine/log.h), in
# this build as in an installed package, where they sit under
# PREFIX/include/lumora. src/ is the one include root of the build. The
# folder's other headers are the library's own and are never installed; that
# no other folder includes them, and that no include runs upward through the
# layers, is checked by scripts/check-includes.py before anything compiles.
#
# The public headers of every library are collected in the global property
# LUMORA_PUBLIC_HEADERS (paths from src/), for the checks that read them.
set(LUMORA_SOURCE_ROOT ${PROJECT_SOURCE_DIR}/src)
set(LUMORA_INSTALL_INCLUDE_ROOT ${CMAKE_INSTALL_INCLUDEDIR})
set_property(GLOBAL PROPERTY LUMORA_PUBLIC_HEADERS "")

function(lumora_library name)
  cmake_parse_arguments(PARSE_ARGV 1 L "INTERFACE;EXCLUDE_FROM_ALL" "EXPORT_NAME;COMPONENT"
                        "SOURCES;HEADERS;PUBLIC;PRIVATE")
  if(L_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "lumora_library(${name}): unknown arguments ${L_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT L_EXPORT_NAME)
    string(REGEX REPLACE "^(plexa|lumora)_" "" L_EXPORT_NAME ${name})
  endif()
  if(NOT L_COMPONENT)
    set(L_COMPONENT lumora)
  endif()
  lumora_export_set(export_set ${L_COMPONENT})
  file(RELATIVE_PATH folder ${LUMORA_SOURCE_ROOT}/lumora ${CMAKE_CURRENT_SOURCE_DIR})
  if(folder MATCHES "^\\.\\.")
    message(FATAL_ERROR "lumora_library(${name}): declared outside src/lumora/")
  endif()

  foreach(header IN LISTS L_HEADERS)
    set(source ${CMAKE_CURRENT_SOURCE_DIR}/${header})
    if(NOT EXISTS ${source})
      message(FATAL_ERROR "lumora_library(${name}): no header ${header} in ${CMAKE_CURRENT_SOURCE_DIR}")
    endif()
    get_filename_component(subfolder lumora/${folder}/${header} DIRECTORY)
    set_property(GLOBAL APPEND PROPERTY LUMORA_PUBLIC_HEADERS lumora/${folder}/${header})
    if(NOT L_EXCLUDE_FROM_ALL)
      install(FILES ${source} DESTINATION ${LUMORA_INSTALL_INCLUDE_ROOT}/${subfolder}
        COMPONENT ${L_COMPONENT})
    endif()
  endforeach()

  if(L_INTERFACE)
    if(L_SOURCES OR L_PRIVATE)
      message(FATAL_ERROR "lumora_library(${name}): an INTERFACE library has no SOURCES or PRIVATE links")
    endif()
    add_library(${name} INTERFACE)
    set(usage INTERFACE)
  else()
    add_library(${name} STATIC ${L_SOURCES})
    set(usage PUBLIC)
    target_link_libraries(${name} PRIVATE ${L_PRIVATE})
    lumora_warnings(${name})
  endif()
  target_include_directories(${name} ${usage}
    $<BUILD_INTERFACE:${LUMORA_SOURCE_ROOT}>
    $<INSTALL_INTERFACE:${LUMORA_INSTALL_INCLUDE_ROOT}>)
  target_compile_features(${name} ${usage} cxx_std_20)
  target_link_libraries(${name} ${usage} ${L_PUBLIC})
  if(NOT name STREQUAL "plexa_events")
    # Every public header marks what it exports (<lumora/platform/events/api.h>).
    target_link_libraries(${name} ${usage} plexa_events)
  endif()

  set_target_properties(${name} PROPERTIES EXPORT_NAME ${L_EXPORT_NAME})
  add_library(Lumora::${L_EXPORT_NAME} ALIAS ${name})
  if(L_EXCLUDE_FROM_ALL)
    set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL TRUE)
  else()
    install(TARGETS ${name} EXPORT ${export_set}
      ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT ${L_COMPONENT})
  endif()
endfunction()

# lumora_export_set(<variable> <component>): the export set of a component
# (lumora: LumoraTargets, gui: LumoraGuiTargets, ...).
function(lumora_export_set variable component)
  if(NOT component MATCHES "^(lumora|gui|scenes|standins|replay)$")
    message(FATAL_ERROR "unknown package component '${component}'")
  endif()
  if(component STREQUAL "lumora")
    set(${variable} LumoraTargets PARENT_SCOPE)
  else()
    string(SUBSTRING ${component} 0 1 first)
    string(SUBSTRING ${component} 1 -1 rest)
    string(TOUPPER ${first} first)
    set(${variable} Lumora${first}${rest}Targets PARENT_SCOPE)
  endif()
endfunction()

