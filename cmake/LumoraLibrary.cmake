# lumora_library(<name> [INTERFACE]
#                [SOURCES <file>...]
#                [HEADERS <file>...]
#                [PUBLIC <lib>...] [PRIVATE <lib>...]
#                [EXPORT_NAME <name>]
#                [COMPONENT <component>] [EXCLUDE_FROM_ALL])
#
# Declares one library of src/ the same way for all of them: a static library
# (or a header-only one with INTERFACE) built from SOURCES, with the project's
# warnings, linked to PUBLIC and PRIVATE, installed and exported as
# Lumora::<EXPORT_NAME> (by default the name without its plexa_ or lumora_
# prefix) and reachable in this build under that name too.
#
# COMPONENT is the part of the package the library belongs to: lumora (the
# default, the plugin a game ships, Lumora::Lumora), gui, scenes or standins.
# Each has its own install component and export set (LumoraTargets.cmake,
# LumoraGuiTargets.cmake, ...), which find_package(Lumora COMPONENTS ...)
# loads on demand. EXCLUDE_FROM_ALL: built only when something links it, and
# not installed.
#
# HEADERS are the library's public headers, in the current folder or below
# it. Their include spelling is their path under src/ behind "lumora/"
# (<lumora/platform/engine/log.h>), in this build as in an installed package,
# where they sit under PREFIX/include/lumora.
# The folder's other headers are the library's own: its sources see them (they
# see the whole folder), no other target does, and they are never installed.
#
# A library exposes only its public headers: they are linked one by one into
# a folder of its own in the build tree, and that folder is the only include
# root it hands on. An include of a library that is not linked, such as one
# that runs upward through the layers, therefore does not compile.
set(LUMORA_HEADER_STAGE ${PROJECT_BINARY_DIR}/include-stage)
set(LUMORA_INSTALL_INCLUDE_ROOT ${CMAKE_INSTALL_INCLUDEDIR})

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
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  if(folder MATCHES "^\\.\\.")
    message(FATAL_ERROR "lumora_library(${name}): declared outside src/")
  endif()

  # Public headers: one link per header under <stage>/<name>/public/lumora/<folder>.
  set(public_root ${LUMORA_HEADER_STAGE}/${name}/public)
  file(REMOVE_RECURSE ${LUMORA_HEADER_STAGE}/${name})
  foreach(header IN LISTS L_HEADERS)
    set(source ${CMAKE_CURRENT_SOURCE_DIR}/${header})
    if(NOT EXISTS ${source})
      message(FATAL_ERROR "lumora_library(${name}): no header ${header} in ${CMAKE_CURRENT_SOURCE_DIR}")
    endif()
    get_filename_component(subfolder lumora/${folder}/${header} DIRECTORY)
    file(MAKE_DIRECTORY ${public_root}/${subfolder})
    file(CREATE_LINK ${source} ${public_root}/lumora/${folder}/${header} SYMBOLIC)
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
    # The library's own sources see the whole of their folder.
    set(own_root ${LUMORA_HEADER_STAGE}/${name}/own)
    get_filename_component(parent ${own_root}/lumora/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${own_root}/lumora/${folder} SYMBOLIC)
    target_include_directories(${name} PRIVATE ${own_root})
    target_link_libraries(${name} PRIVATE ${L_PRIVATE})
    lumora_warnings(${name})
  endif()
  target_include_directories(${name} INTERFACE
    $<BUILD_INTERFACE:${public_root}>
    $<INSTALL_INTERFACE:${LUMORA_INSTALL_INCLUDE_ROOT}>)
  target_compile_features(${name} ${usage} cxx_std_20)
  target_link_libraries(${name} ${usage} ${L_PUBLIC})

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
  if(NOT component MATCHES "^(lumora|gui|scenes|standins)$")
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

