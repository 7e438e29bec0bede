# liblumora.so as a device takes it, its checks, and in a build for Android
# the AAR. Included by the top-level CMakeLists.txt in the android
# configuration, after the libraries of src/lumora are declared
# (cmake/AndroidDependencies.cmake says which of the two builds this is).
#
# Linked for the store and the loader: LOAD segments aligned to 16 KB pages
# (64-bit apps targeting Android 15 and later), every symbol bound at load
# (-z now) and the relocated data read-only after that (RELRO), exporting
# only what the export list names (android-exports.map: JNI_OnLoad and the
# public API; the C++ standard library's code, nlohmann's, simdjson's, PCRE2's
# and the iOS road's C seam stay local).
target_link_options(lumora_android_library PRIVATE
  "LINKER:-z,max-page-size=16384" "LINKER:-z,now" "LINKER:-z,relro"
  "LINKER:--version-script=${CMAKE_CURRENT_LIST_DIR}/android-exports.map")
set_property(TARGET lumora_android_library APPEND PROPERTY
  LINK_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/android-exports.map)
if(LUMORA_ANDROID_DEVICE)
  # An APK's libraries are found by the app's loader namespace: no RUNPATH.
  set_target_properties(lumora_android_library PROPERTIES SKIP_BUILD_RPATH ON INSTALL_RPATH "")
else()
  # On the desktop the installed library finds Debian's liblog, which sits in
  # a folder of its own, as the one in the build tree does: the Java-first
  # run needs only java.library.path.
  get_filename_component(lumora_liblog_folder ${LUMORA_LIBLOG} DIRECTORY)
  set_target_properties(lumora_android_library PROPERTIES INSTALL_RPATH "${lumora_liblog_folder}")
endif()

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

find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(lumora_check_library ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/android/check-library.py)
set(lumora_exports_map ${CMAKE_CURRENT_LIST_DIR}/android-exports.map)

# Every public header marks what the library exports.
get_property(lumora_public_headers GLOBAL PROPERTY LUMORA_PUBLIC_HEADERS)
list(JOIN lumora_public_headers "\n" lumora_public_header_lines)
file(WRITE ${PROJECT_BINARY_DIR}/public-headers.txt "${lumora_public_header_lines}\n")
add_test(NAME android_public_headers_mark_exports
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/android/check-api-marks.py
    ${LUMORA_SOURCE_ROOT} ${PROJECT_BINARY_DIR}/public-headers.txt)

if(NOT LUMORA_ANDROID_DEVICE)
  include(${CMAKE_CURRENT_LIST_DIR}/AndroidDesktopChecks.cmake)
endif()

if(NOT LUMORA_AAR)
  return()
endif()
# The AAR an app module takes, lumora-<version>.aar (cmake/MakeAar.cmake):
# AndroidManifest.xml, classes.jar (the engine's Java side), proguard.txt
# (the consumer rules), jni/<abi>/liblumora.so and the prefab package with
# the headers. This build gives its own ABI; the others come from their
# builds (LUMORA_AAR_ABI_DIRS, each ABI=FOLDER, the folder holding that
# build's liblumora.so). Every library is held to a device's rules
# (check-library.py) before it goes in.
set(LUMORA_AAR_ABI_DIRS "" CACHE STRING
    "Other ABIs' libraries for the AAR: ABI=FOLDER;... (FOLDER holds liblumora.so built for Android)")
# The NDK's LLVM tools: strip for the AAR's libraries, readelf and the
# demangler for the check (binutils' are not on every build machine).
set(lumora_ndk_tools ${ANDROID_TOOLCHAIN_ROOT}/bin ${CMAKE_ANDROID_NDK_TOOLCHAIN_UNIFIED}/bin)
find_program(LUMORA_STRIP NAMES llvm-strip REQUIRED HINTS ${lumora_ndk_tools})
find_program(LUMORA_READELF NAMES llvm-readelf readelf REQUIRED HINTS ${lumora_ndk_tools})
find_program(LUMORA_CXXFILT NAMES llvm-cxxfilt c++filt REQUIRED HINTS ${lumora_ndk_tools})
list(APPEND lumora_check_library --readelf ${LUMORA_READELF} --cxxfilt ${LUMORA_CXXFILT})
# The NDK's major version, for the prefab ABI files.
set(lumora_ndk_root ${ANDROID_NDK})
if(NOT lumora_ndk_root)
  set(lumora_ndk_root ${CMAKE_ANDROID_NDK})
endif()
file(STRINGS ${lumora_ndk_root}/source.properties lumora_ndk_revision REGEX "^Pkg.Revision")
string(REGEX MATCH "= *([0-9]+)" lumora_ndk_revision "${lumora_ndk_revision}")
set(lumora_ndk_major ${CMAKE_MATCH_1})

set(lumora_aar ${PROJECT_BINARY_DIR}/lumora-${PROJECT_VERSION}.aar)
set(lumora_aar_abis "${LUMORA_ANDROID_ABI}=$<TARGET_FILE:lumora_android_library>")
set(lumora_aar_checks COMMAND ${lumora_check_library} $<TARGET_FILE:lumora_android_library>
  --abi ${LUMORA_ANDROID_ABI} --min-api ${LUMORA_ANDROID_API} --exports ${lumora_exports_map})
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
  string(APPEND lumora_aar_abis "|${abi}=${folder}/liblumora.so")
  list(APPEND lumora_aar_checks COMMAND ${lumora_check_library} ${folder}/liblumora.so
    --abi ${abi} --min-api ${LUMORA_ANDROID_API} --exports ${lumora_exports_map})
  list(APPEND lumora_aar_inputs ${folder}/liblumora.so)
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/AndroidManifest.xml.in
  ${PROJECT_BINARY_DIR}/aar-parts/AndroidManifest.xml @ONLY)
file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/aar-parts/headers.txt
  CONTENT "${lumora_public_header_lines}\nlumora/version.h\n")
add_custom_command(OUTPUT ${lumora_aar}
  ${lumora_aar_checks}
  COMMAND ${CMAKE_COMMAND} -DAAR=${lumora_aar} -DSTAGE=${PROJECT_BINARY_DIR}/aar-stage
    -DMANIFEST=${PROJECT_BINARY_DIR}/aar-parts/AndroidManifest.xml
    "-DCLASSES=$<TARGET_PROPERTY:lumora_engine_jar,JAR_FILE>"
    -DRULES=${PROJECT_SOURCE_DIR}/java/engine/proguard.txt -DSTRIP=${LUMORA_STRIP}
    "-DABIS=${lumora_aar_abis}" -DAPI=${LUMORA_ANDROID_API} -DNDK=${lumora_ndk_major}
    -DVERSION=${PROJECT_VERSION} -DHEADERS=${PROJECT_BINARY_DIR}/aar-parts/headers.txt
    "-DHEADER_ROOTS=${LUMORA_SOURCE_ROOT}|${LUMORA_GENERATED_INCLUDE}"
    -P ${CMAKE_CURRENT_LIST_DIR}/MakeAar.cmake
  DEPENDS ${lumora_aar_inputs} "$<TARGET_PROPERTY:lumora_engine_jar,JAR_FILE>"
    ${PROJECT_SOURCE_DIR}/java/engine/proguard.txt ${PROJECT_SOURCE_DIR}/scripts/android/check-library.py
    ${CMAKE_CURRENT_LIST_DIR}/MakeAar.cmake ${PROJECT_BINARY_DIR}/aar-parts/AndroidManifest.xml
  COMMENT "Checking liblumora.so for a device and assembling lumora-${PROJECT_VERSION}.aar"
  VERBATIM)
add_custom_target(lumora_aar ALL DEPENDS ${lumora_aar})
add_dependencies(lumora_aar lumora_engine_jar)
install(FILES ${lumora_aar} DESTINATION ${CMAKE_INSTALL_DATADIR}/lumora/android)
