# What `cmake --install` puts in a prefix, for a game to find with
# find_package(Lumora) or pkg-config:
#   lib/                     the static libraries
#   include/lumora/...       the public headers, in the folders of src/
#   include/lumora/version.h the version header ("lumora/version.h")
#   share/lumora/java/       lumora-engine.jar (and lumora-standins.jar when
#                            built), and src/ with the engine jar's sources
#                            (the host player class and the proxy invocation
#                            handler), which an Android app module compiles in
#   lib/cmake/Lumora/        LumoraConfig.cmake, its version file and targets
#   lib/pkgconfig/lumora.pc
include(CMakePackageConfigHelpers)

# The whole plugin, the one target a game links (Lumora::Lumora); bottom-most
# last, which is also the order of the static libraries in lumora.pc.
set(lumora_plugin_libraries
  lumora_sdk_tools
  lumora_analytics
  lumora_analytics_hooks
  lumora_ads_api
  lumora_android
  lumora_ios
  lumora_services_java
  lumora_services
  lumora_tools
  plexa_gui
  plexa_clients
  plexa_java
  plexa_json
  plexa_engine
  plexa_events)
set(lumora_plugin_built "")
foreach(lib IN LISTS lumora_plugin_libraries)
  if(TARGET ${lib})
    list(APPEND lumora_plugin_built ${lib})
  endif()
endforeach()
add_library(lumora_plugin INTERFACE)
if(TARGET lumora_android_library)
  # On Android a game links the one shared library, which holds the static
  # ones whole and the JNI_OnLoad through which the app's VM arrives.
  set(lumora_plugin_built lumora_android_library)
  install(TARGETS lumora_android_library EXPORT LumoraTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
endif()
target_link_libraries(lumora_plugin INTERFACE ${lumora_plugin_built} lumora_version)
set_target_properties(lumora_plugin PROPERTIES EXPORT_NAME Lumora)
add_library(Lumora::Lumora ALIAS lumora_plugin)
install(TARGETS lumora_plugin EXPORT LumoraTargets)

# The Java side (none in the ios configuration).
set(LUMORA_INSTALL_JAVADIR ${CMAKE_INSTALL_DATADIR}/lumora/java)
set(LUMORA_ENGINE_JAR "")
set(LUMORA_STANDINS_JAR "")
if(TARGET lumora_engine_jar)
  install_jar(lumora_engine_jar DESTINATION ${LUMORA_INSTALL_JAVADIR})
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/java/engine/src/
    DESTINATION ${LUMORA_INSTALL_JAVADIR}/src
    FILES_MATCHING PATTERN "*.java")
  get_target_property(LUMORA_ENGINE_JAR lumora_engine_jar JAR_FILE)
endif()
if(TARGET lumora_standins)
  install_jar(lumora_standins DESTINATION ${LUMORA_INSTALL_JAVADIR})
  get_target_property(LUMORA_STANDINS_JAR lumora_standins JAR_FILE)
endif()
if(NOT PROJECT_IS_TOP_LEVEL)
  # The same variables LumoraConfig.cmake sets, for a game that adds the
  # plugin as a subfolder.
  set(LUMORA_ENGINE_JAR ${LUMORA_ENGINE_JAR} PARENT_SCOPE)
  set(LUMORA_STANDINS_JAR ${LUMORA_STANDINS_JAR} PARENT_SCOPE)
  set(LUMORA_JAVA_SOURCE_DIR ${PROJECT_SOURCE_DIR}/java/engine/src PARENT_SCOPE)
endif()

# The CMake package.
set(LUMORA_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Lumora)
# The desktop's bridge links JNI::JVM; the android configuration takes the
# JNI headers by path, the ios one has no Java.
if(TARGET plexa_java AND LUMORA_PLATFORM STREQUAL "desktop")
  set(LUMORA_CONFIG_HAS_JVM 1)
else()
  set(LUMORA_CONFIG_HAS_JVM 0)
endif()
if(LUMORA_ENGINE_JAR)
  set(LUMORA_CONFIG_HAS_JAVA 1)
else()
  set(LUMORA_CONFIG_HAS_JAVA 0)
endif()
if(TARGET plexa_gui)
  set(LUMORA_CONFIG_HAS_GUI 1)
else()
  set(LUMORA_CONFIG_HAS_GUI 0)
endif()
if(TARGET plexa_gui_window)
  set(LUMORA_CONFIG_HAS_WINDOW 1)
else()
  set(LUMORA_CONFIG_HAS_WINDOW 0)
endif()
if(LUMORA_STANDINS_JAR)
  set(LUMORA_CONFIG_HAS_STANDINS 1)
else()
  set(LUMORA_CONFIG_HAS_STANDINS 0)
endif()
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/LumoraConfig.cmake.in
  ${PROJECT_BINARY_DIR}/package/LumoraConfig.cmake
  INSTALL_DESTINATION ${LUMORA_INSTALL_CMAKEDIR}
  PATH_VARS LUMORA_INSTALL_JAVADIR)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/package/LumoraConfigVersion.cmake
  VERSION ${PROJECT_VERSION}
  COMPATIBILITY SameMinorVersion)
install(FILES
    ${PROJECT_BINARY_DIR}/package/LumoraConfig.cmake
    ${PROJECT_BINARY_DIR}/package/LumoraConfigVersion.cmake
    ${CMAKE_CURRENT_LIST_DIR}/PreferJdk17.cmake
  DESTINATION ${LUMORA_INSTALL_CMAKEDIR})
install(EXPORT LumoraTargets
  NAMESPACE Lumora::
  FILE LumoraTargets.cmake
  DESTINATION ${LUMORA_INSTALL_CMAKEDIR})

# The pkg-config file: the same libraries as Lumora::Lumora.
set(LUMORA_PC_LIBS "")
foreach(lib IN LISTS lumora_plugin_built)
  get_target_property(type ${lib} TYPE)
  if(type STREQUAL "STATIC_LIBRARY")
    string(APPEND LUMORA_PC_LIBS " -l${lib}")
  elseif(lib STREQUAL "lumora_android_library")
    string(APPEND LUMORA_PC_LIBS " -llumora")
  endif()
endforeach()
set(LUMORA_PC_REQUIRES "libpcre2-8 libutf8proc simdjson")
if(TARGET plexa_gui)
  string(APPEND LUMORA_PC_REQUIRES " imgui")
endif()
set(LUMORA_PC_CFLAGS "")
if(TARGET plexa_java)
  foreach(dir IN LISTS JNI_INCLUDE_DIRS)
    string(APPEND LUMORA_PC_CFLAGS " -I${dir}")
  endforeach()
endif()
if(LUMORA_CONFIG_HAS_JVM)
  get_filename_component(jvm_dir ${JAVA_JVM_LIBRARY} DIRECTORY)
  string(APPEND LUMORA_PC_LIBS " -L${jvm_dir} -Wl,-rpath,${jvm_dir} -ljvm")
endif()
string(APPEND LUMORA_PC_LIBS " -pthread")
# The prefix relative to the installed file, so that the prefix can move.
file(RELATIVE_PATH LUMORA_PC_PREFIX /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
configure_file(${CMAKE_CURRENT_LIST_DIR}/lumora.pc.in ${PROJECT_BINARY_DIR}/package/lumora.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/package/lumora.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
