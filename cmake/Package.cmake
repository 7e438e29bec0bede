# What `cmake --install` puts in a prefix, for a game to find with
# find_package(Lumora [COMPONENTS gui scenes standins]) or pkg-config. Each
# part is an install component of its own (cmake --install --component NAME):
#   lumora    the plugin a game ships (Lumora::Lumora, lumora.pc): the static
#             libraries (or liblumora.so on android), their headers under
#             include/lumora, lumora/version.h, the engine's jar and its Java
#             sources in share/lumora/java, the CMake package
#   gui       the GUI layer on Dear ImGui, its headless and window hosts, the
#             on-screen log console and the inspector's overlay (Lumora::gui,
#             lumora-gui.pc)
#   scenes    the test scenes (Lumora::scenes, lumora-scenes.pc)
#   standins  the desktop stand-ins of the native SDKs and the one-call start
#             of the desktop road (Lumora::standins, lumora-standins.pc), the
#             stand-ins' jar and their README (lumora-standins-README.md)
#   replay    reading recorded ad sessions, their replay and the import of
#             plain logs (Lumora::replay, lumora-replay.pc); the recorder is
#             in the plugin
include(CMakePackageConfigHelpers)

# lumora_package_target(<name> <export name> <component> <library>...):
# an INTERFACE target Lumora::<export name> that links the given libraries
# (those that were built), installed in the component's export set.
function(lumora_package_target name export_name component)
  set(built "")
  foreach(lib IN LISTS ARGN)
    if(TARGET ${lib})
      list(APPEND built ${lib})
    endif()
  endforeach()
  add_library(${name} INTERFACE)
  target_link_libraries(${name} INTERFACE ${built})
  set_target_properties(${name} PROPERTIES EXPORT_NAME ${export_name})
  add_library(Lumora::${export_name} ALIAS ${name})
  lumora_export_set(export_set ${component})
  install(TARGETS ${name} EXPORT ${export_set} COMPONENT ${component})
  set(${name}_built ${built} PARENT_SCOPE)
endfunction()

# The plugin a game ships (Lumora::Lumora); bottom-most last, which is also
# the order of the static libraries in lumora.pc.
set(lumora_plugin_libraries
  lumora_sdk_tools
  lumora_analytics
  lumora_analytics_hooks
  lumora_inspector
  lumora_ads_api
  lumora_android
  lumora_recorder
  lumora_ios
  lumora_road
  lumora_replay_tap
  lumora_services_java
  lumora_services
  lumora_toolkit
  lumora_tools
  plexa_clients
  plexa_java
  plexa_json
  plexa_engine
  plexa_events)
if(TARGET lumora_android_library)
  # On Android a game links the one shared library, which holds the static
  # ones whole and the JNI_OnLoad through which the app's VM arrives.
  set(lumora_plugin_libraries lumora_android_library)
  install(TARGETS lumora_android_library EXPORT LumoraTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT lumora)
endif()
lumora_package_target(lumora_plugin Lumora lumora ${lumora_plugin_libraries} lumora_version)
# The GUI side: nothing of it is in Lumora::Lumora. Without the GUI layer (no
# imgui, or LUMORA_BUILD_GUI off) there is no Lumora::gui: a game that links
# it is told so when it configures, not by a missing header when it compiles.
if(TARGET plexa_gui)
  lumora_package_target(lumora_gui gui gui
    lumora_inspector_gui lumora_services_gui plexa_gui_window plexa_gui)
endif()

# The Java side (none in the ios configuration).
set(LUMORA_INSTALL_JAVADIR ${CMAKE_INSTALL_DATADIR}/lumora/java)
set(LUMORA_ENGINE_JAR "")
set(LUMORA_STANDINS_JAR "")
if(TARGET lumora_engine_jar)
  install_jar(lumora_engine_jar DESTINATION ${LUMORA_INSTALL_JAVADIR} COMPONENT lumora)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/java/engine/src/
    DESTINATION ${LUMORA_INSTALL_JAVADIR}/src COMPONENT lumora
    FILES_MATCHING PATTERN "*.java")
  get_target_property(LUMORA_ENGINE_JAR lumora_engine_jar JAR_FILE)
endif()
if(TARGET lumora_standins)
  get_target_property(LUMORA_STANDINS_JAR lumora_standins JAR_FILE)
  if(LUMORA_BUILD_STANDINS)
    install_jar(lumora_standins DESTINATION ${LUMORA_INSTALL_JAVADIR} COMPONENT standins)
    install(FILES ${PROJECT_SOURCE_DIR}/java/standins/README.md
      DESTINATION ${LUMORA_INSTALL_JAVADIR} RENAME lumora-standins-README.md
      COMPONENT standins)
  endif()
endif()
if(NOT PROJECT_IS_TOP_LEVEL)
  # The same variables LumoraConfig.cmake sets, for a game that adds the
  # plugin as a subfolder.
  set(LUMORA_ENGINE_JAR ${LUMORA_ENGINE_JAR} PARENT_SCOPE)
  set(LUMORA_STANDINS_JAR ${LUMORA_STANDINS_JAR} PARENT_SCOPE)
  set(LUMORA_JAVA_SOURCE_DIR ${PROJECT_SOURCE_DIR}/java/engine/src PARENT_SCOPE)
endif()

# Which parts this configuration installs, for LumoraConfig.cmake.
set(LUMORA_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Lumora)
macro(lumora_config_flag variable condition)
  if(${condition})
    set(${variable} 1)
  else()
    set(${variable} 0)
  endif()
endmacro()
# The desktop's bridge links JNI::JVM; the android configuration takes the
# JNI headers by path, the ios one has no Java.
set(lumora_has_jvm FALSE)
if(TARGET plexa_java AND LUMORA_PLATFORM STREQUAL "desktop")
  set(lumora_has_jvm TRUE)
endif()
lumora_config_flag(LUMORA_CONFIG_HAS_JVM lumora_has_jvm)
lumora_config_flag(LUMORA_CONFIG_HAS_JAVA LUMORA_ENGINE_JAR)
set(lumora_has_gui FALSE)
if(TARGET plexa_gui)
  set(lumora_has_gui TRUE)
endif()
lumora_config_flag(LUMORA_CONFIG_HAS_GUI lumora_has_gui)
set(lumora_has_window FALSE)
if(TARGET plexa_gui_window)
  set(lumora_has_window TRUE)
endif()
lumora_config_flag(LUMORA_CONFIG_HAS_WINDOW lumora_has_window)
set(lumora_has_scenes FALSE)
if(TARGET lumora_scenes AND lumora_has_gui)
  set(lumora_has_scenes TRUE)
endif()
lumora_config_flag(LUMORA_CONFIG_HAS_SCENES lumora_has_scenes)
set(lumora_has_standins FALSE)
if(TARGET lumora_desktop_standins AND LUMORA_BUILD_STANDINS)
  set(lumora_has_standins TRUE)
endif()
lumora_config_flag(LUMORA_CONFIG_HAS_STANDINS lumora_has_standins)
# The replay component is the library lumora_replay (Lumora::replay).
set(lumora_has_replay FALSE)
if(TARGET lumora_replay)
  set(lumora_has_replay TRUE)
endif()
lumora_config_flag(LUMORA_CONFIG_HAS_REPLAY lumora_has_replay)
set(lumora_has_standins_jar FALSE)
# The android package installs the stand-ins' jar alone (no C++ part).
if(LUMORA_STANDINS_JAR AND (lumora_has_standins OR LUMORA_PLATFORM STREQUAL "android"))
  set(lumora_has_standins_jar TRUE)
endif()
lumora_config_flag(LUMORA_CONFIG_HAS_STANDINS_JAR lumora_has_standins_jar)
set(lumora_third_party_source FALSE)
if(LUMORA_THIRD_PARTY STREQUAL "source")
  set(lumora_third_party_source TRUE)
endif()
lumora_config_flag(LUMORA_CONFIG_THIRD_PARTY_SOURCE lumora_third_party_source)

# The CMake package: the config and version files, one targets file per part.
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
  DESTINATION ${LUMORA_INSTALL_CMAKEDIR} COMPONENT lumora)
foreach(component lumora gui scenes standins replay)
  lumora_export_set(export_set ${component})
  string(TOUPPER ${component} flag)
  if(component STREQUAL "lumora" OR LUMORA_CONFIG_HAS_${flag})
    install(EXPORT ${export_set}
      NAMESPACE Lumora::
      FILE ${export_set}.cmake
      DESTINATION ${LUMORA_INSTALL_CMAKEDIR}
      COMPONENT ${component})
  endif()
endforeach()

# The pkg-config files, one per part; each names the libraries of its target,
# in link order, and requires the parts below it. None names the JDK: a build
# without CMake adds its own JDK's include folders and libjvm (the guide).
# lumora_pc_libs(<variable> <library>...): "-l" for each static library built.
function(lumora_pc_libs variable)
  set(libs "")
  foreach(lib IN LISTS ARGN)
    get_target_property(type ${lib} TYPE)
    get_target_property(output ${lib} OUTPUT_NAME)
    if(NOT output)
      set(output ${lib})
    endif()
    if(type STREQUAL "STATIC_LIBRARY" OR type STREQUAL "SHARED_LIBRARY")
      string(APPEND libs " -l${output}")
    endif()
  endforeach()
  set(${variable} "${libs}" PARENT_SCOPE)
endfunction()
# lumora_pc_file(<module> <description> <requires> <cflags> <libs>)
function(lumora_pc_file module description requires cflags libs)
  set(LUMORA_PC_MODULE ${module})
  set(LUMORA_PC_DESCRIPTION "${description}")
  set(LUMORA_PC_REQUIRES "${requires}")
  set(LUMORA_PC_CFLAGS "${cflags}")
  set(LUMORA_PC_LIBS "${libs}")
  configure_file(${PROJECT_SOURCE_DIR}/cmake/lumora.pc.in
    ${PROJECT_BINARY_DIR}/package/${module}.pc @ONLY)
  if(module STREQUAL "lumora")
    set(component lumora)
  else()
    string(REGEX REPLACE "^lumora-" "" component ${module})
  endif()
  install(FILES ${PROJECT_BINARY_DIR}/package/${module}.pc
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT ${component})
endfunction()
# The prefix relative to the installed file, so that the prefix can move.
file(RELATIVE_PATH LUMORA_PC_PREFIX /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)

lumora_pc_libs(libs ${lumora_plugin_built})
# Built from source (cmake/ThirdPartySources.cmake), the third-party libraries
# are the package's own, below the plugin's.
set(requires "libpcre2-8 libutf8proc simdjson nlohmann_json")
if(LUMORA_CONFIG_THIRD_PARTY_SOURCE)
  lumora_pc_libs(third_party_libs ${LUMORA_THIRD_PARTY_LIBRARIES})
  string(APPEND libs ${third_party_libs})
  set(requires "nlohmann_json")
endif()
if(LUMORA_CONFIG_HAS_JVM)
  string(APPEND libs " -ljvm")
endif()
lumora_pc_file(lumora
  "Lumora engine plugin: rewarded, interstitial and banner ads, analytics, attribution"
  "${requires}" " -std=c++20 -I\${includedir}" "-L\${libdir}${libs} -pthread")
if(LUMORA_CONFIG_HAS_GUI)
  set(requires "lumora imgui")
  if(LUMORA_CONFIG_HAS_WINDOW)
    string(APPEND requires " sdl2")
  endif()
  lumora_pc_libs(libs ${lumora_gui_built})
  lumora_pc_file(lumora-gui "Lumora's GUI layer, log console and inspector overlay"
    "${requires}" "" "-L\${libdir}${libs}")
endif()
if(LUMORA_CONFIG_HAS_SCENES)
  lumora_pc_libs(libs lumora_scenes)
  lumora_pc_file(lumora-scenes "Lumora's test scenes" "lumora-gui" "" "-L\${libdir}${libs}")
endif()
if(LUMORA_CONFIG_HAS_REPLAY)
  lumora_pc_libs(libs lumora_replay)
  lumora_pc_file(lumora-replay "Lumora's replay of recorded ad sessions and plain logs"
    "lumora nlohmann_json" "" "-L\${libdir}${libs}")
endif()
if(LUMORA_CONFIG_HAS_STANDINS)
  # StartDesktopRoad finds the jars from its installed header's path.
  lumora_pc_libs(libs lumora_desktop_standins lumora_ios_standin)
  lumora_pc_file(lumora-standins "Lumora's desktop stand-ins of the native SDKs" "lumora" ""
    "-L\${libdir}${libs}")
endif()
