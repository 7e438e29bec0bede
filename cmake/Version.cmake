# lumora/version.h from the project version, as the header-only target
# lumora_version (Lumora::version).
set(LUMORA_GENERATED_INCLUDE ${PROJECT_BINARY_DIR}/generated/include)
configure_file(${CMAKE_CURRENT_LIST_DIR}/version.h.in ${LUMORA_GENERATED_INCLUDE}/lumora/version.h @ONLY)

add_library(lumora_version INTERFACE)
target_include_directories(lumora_version INTERFACE
  $<BUILD_INTERFACE:${LUMORA_GENERATED_INCLUDE}>
  $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
set_target_properties(lumora_version PROPERTIES EXPORT_NAME version)
add_library(Lumora::version ALIAS lumora_version)
install(FILES ${LUMORA_GENERATED_INCLUDE}/lumora/version.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/lumora)
install(TARGETS lumora_version EXPORT LumoraTargets COMPONENT lumora)
