# liblumora.so as a device takes it, and what the android package installs
# beside it. Included by the top-level CMakeLists.txt in the android
# configuration, after the libraries of src/lumora are declared.
#
# Linked for the store and the loader: LOAD segments aligned to 16 KB pages
# (64-bit apps targeting Android 15 and later), every symbol bound at load
# (-z now) and the relocated data read-only after that (RELRO).
# The iOS road's C seam is compiled in (the ads API chooses its road at run
# time) but stays unexported (android-exports.map), and so does PCRE2's API,
# linked in from its archive.
get_filename_component(lumora_pcre2_archive_name ${LUMORA_PCRE2_ARCHIVE} NAME)
target_link_options(lumora_android_library PRIVATE
  "LINKER:-z,max-page-size=16384" "LINKER:-z,now" "LINKER:-z,relro"
  "LINKER:--version-script=${CMAKE_CURRENT_LIST_DIR}/android-exports.map"
  "LINKER:--exclude-libs,${lumora_pcre2_archive_name}")
set_property(TARGET lumora_android_library APPEND PROPERTY
  LINK_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/android-exports.map)
# The bundled libraries sit beside it, in the build tree as in the app.
set_target_properties(lumora_android_library PROPERTIES
  BUILD_RPATH "$ORIGIN" INSTALL_RPATH "$ORIGIN")

# The engine log also goes to logcat (src/lumora/platform/engine/logcat_sink.cpp).
target_sources(plexa_engine PRIVATE ${PROJECT_SOURCE_DIR}/src/lumora/platform/engine/logcat_sink.cpp)
target_compile_definitions(plexa_engine PRIVATE LUMORA_LOGCAT=1)
# An installed package finds liblog again (Lumora::liblog, LumoraConfig.cmake).
target_link_libraries(plexa_engine PRIVATE
  "$<BUILD_INTERFACE:lumora_liblog>" "$<INSTALL_INTERFACE:Lumora::liblog>")
target_link_libraries(lumora_android_library PRIVATE lumora_liblog)

# What a game's library that links it needs: C++20 and the JNI headers (the
# NDK's sysroot has them; elsewhere the JDK's, which the installed package
# looks up again).
target_compile_features(lumora_android_library INTERFACE cxx_std_20)
if(TARGET JNI::JNI)
  target_link_libraries(lumora_android_library INTERFACE "$<INSTALL_INTERFACE:JNI::JNI>")
endif()

if(ANDROID)
  set(LUMORA_ANDROID_ABI ${ANDROID_ABI})
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
  set(LUMORA_ANDROID_ABI arm64-v8a)
else()
  set(LUMORA_ANDROID_ABI x86_64)
endif()

# The device checks: ABI, pages, RELRO and BIND_NOW, the libraries it needs,
# every undefined symbol in bionic at API 24, the exports.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(lumora_runtime_folders ${CMAKE_CXX_IMPLICIT_LINK_DIRECTORIES})
if(LUMORA_LIBCXX_LIBRARY_DIR)
  list(APPEND lumora_runtime_folders ${LUMORA_LIBCXX_LIBRARY_DIR})
endif()
get_filename_component(lumora_liblog_folder ${LUMORA_LIBLOG} DIRECTORY)
list(APPEND lumora_runtime_folders ${lumora_liblog_folder})
list(TRANSFORM lumora_runtime_folders PREPEND "--search=" OUTPUT_VARIABLE lumora_search_args)
add_test(NAME android_library_fits_a_device
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/android/check-library.py
    $<TARGET_FILE:lumora_android_library> --abi ${LUMORA_ANDROID_ABI} --min-api 24
    ${lumora_search_args})

# Every public header marks what the library exports.
get_property(lumora_public_headers GLOBAL PROPERTY LUMORA_PUBLIC_HEADERS)
list(JOIN lumora_public_headers "\n" lumora_public_header_lines)
file(WRITE ${PROJECT_BINARY_DIR}/public-headers.txt "${lumora_public_header_lines}\n")
add_test(NAME android_public_headers_mark_exports
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/android/check-api-marks.py
    ${LUMORA_SOURCE_ROOT} ${PROJECT_BINARY_DIR}/public-headers.txt)

# The logcat sink: its splitting, and what liblog receives from the engine log.
add_executable(android_logcat_sink_test ${PROJECT_SOURCE_DIR}/tests/android/logcat_sink_test.cpp)
target_link_libraries(android_logcat_sink_test PRIVATE lumora_android_library)
lumora_warnings(android_logcat_sink_test)
add_test(NAME android_logcat_sink COMMAND android_logcat_sink_test)

install(FILES ${LUMORA_BUNDLED_SIMDJSON} DESTINATION ${CMAKE_INSTALL_LIBDIR})

# The AAR an app module takes, lumora-<version>.aar: AndroidManifest.xml,
# classes.jar (the engine's Java side), proguard.txt (the consumer rules),
# and jni/<abi>/ with liblumora.so and the libsimdjson.so it needs. This
# build gives its own ABI; the others come from their builds
# (LUMORA_AAR_ABI_DIRS, each ABI=FOLDER, the folder holding both libraries).
set(LUMORA_AAR_ABI_DIRS "" CACHE STRING
    "Other ABIs' libraries for the AAR: ABI=FOLDER;... (FOLDER holds liblumora.so and libsimdjson.so)")
find_program(LUMORA_STRIP NAMES llvm-strip llvm-strip-14 REQUIRED)
set(lumora_aar ${PROJECT_BINARY_DIR}/lumora-${PROJECT_VERSION}.aar)
set(lumora_aar_abis "${LUMORA_ANDROID_ABI}=$<TARGET_FILE:lumora_android_library>|${LUMORA_BUNDLED_SIMDJSON}")
set(lumora_aar_inputs lumora_android_library)
foreach(abi_dir IN LISTS LUMORA_AAR_ABI_DIRS)
  string(REGEX MATCH "^([^=]+)=(.+)$" matched "${abi_dir}")
  if(NOT matched)
    message(FATAL_ERROR "LUMORA_AAR_ABI_DIRS: '${abi_dir}' is not ABI=FOLDER")
  endif()
  set(abi ${CMAKE_MATCH_1})
  set(folder ${CMAKE_MATCH_2})
  if(abi STREQUAL LUMORA_ANDROID_ABI)
    message(FATAL_ERROR "LUMORA_AAR_ABI_DIRS names ${abi}, the ABI this build makes")
  endif()
  list(APPEND lumora_aar_abis "${abi}=${folder}/liblumora.so|${folder}/libsimdjson.so")
  list(APPEND lumora_aar_inputs ${folder}/liblumora.so ${folder}/libsimdjson.so)
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/AndroidManifest.xml.in
  ${PROJECT_BINARY_DIR}/aar-parts/AndroidManifest.xml @ONLY)
add_custom_command(OUTPUT ${lumora_aar}
  COMMAND ${CMAKE_COMMAND} -DAAR=${lumora_aar} -DSTAGE=${PROJECT_BINARY_DIR}/aar-stage
    -DMANIFEST=${PROJECT_BINARY_DIR}/aar-parts/AndroidManifest.xml
    "-DCLASSES=$<TARGET_PROPERTY:lumora_engine_jar,JAR_FILE>"
    -DRULES=${PROJECT_SOURCE_DIR}/java/engine/proguard.txt -DSTRIP=${LUMORA_STRIP}
    "-DABIS=${lumora_aar_abis}"
    -P ${CMAKE_CURRENT_LIST_DIR}/MakeAar.cmake
  DEPENDS ${lumora_aar_inputs} "$<TARGET_PROPERTY:lumora_engine_jar,JAR_FILE>"
    ${PROJECT_SOURCE_DIR}/java/engine/proguard.txt
    ${CMAKE_CURRENT_LIST_DIR}/MakeAar.cmake ${PROJECT_BINARY_DIR}/aar-parts/AndroidManifest.xml
  COMMENT "Assembling lumora-${PROJECT_VERSION}.aar"
  VERBATIM)
add_custom_target(lumora_aar ALL DEPENDS ${lumora_aar})
add_dependencies(lumora_aar lumora_engine_jar)
install(FILES ${lumora_aar} DESTINATION ${CMAKE_INSTALL_DATADIR}/lumora/android)
