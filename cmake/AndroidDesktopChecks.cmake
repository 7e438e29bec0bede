# The checks of the Android road on the desktop (a build of the android
# configuration for Linux), from cmake/AndroidPackage.cmake. Its liblumora.so
# is a glibc library, which no device loads: the device check must refuse it,
# for every reason it has. The check itself is proved on small libraries built
# for an Android target, and the AAR layout on those, as a fixture never
# installed. The Java bridge and the code that calls it also compile against
# Android's own jni.h.

set(lumora_fixtures ${PROJECT_BINARY_DIR}/android-fixtures)
set(lumora_test_check ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/android/test-check-library.py)

# The check refuses this build's own liblumora.so, for every reason it has.
add_test(NAME android_check_refuses_the_desktop_library
  COMMAND ${lumora_test_check} ${lumora_fixtures}
    --desktop-library $<TARGET_FILE:lumora_android_library> --abi ${LUMORA_ANDROID_ABI})

# The check passes a library linked as the NDK links one (for arm64-v8a and
# x86_64, against stubs of bionic's libraries) and refuses each fault of its
# table; the AAR assembled from those fixtures (lumora-fixture-<version>.aar)
# has its layout and prefab files checked. Both are the build machine's work
# whatever the library's architecture: a cross build leaves them to the
# native one.
if(NOT CMAKE_CROSSCOMPILING)
  add_test(NAME android_check_library_fixtures COMMAND ${lumora_test_check} ${lumora_fixtures})
  set_tests_properties(android_check_library_fixtures PROPERTIES FIXTURES_SETUP android_fixtures)

  set(lumora_fixture_aar ${lumora_fixtures}/lumora-fixture-${PROJECT_VERSION}.aar)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/AndroidManifest.xml.in ${lumora_fixtures}/AndroidManifest.xml @ONLY)
  file(GENERATE OUTPUT ${lumora_fixtures}/headers.txt
    CONTENT "${lumora_public_header_lines}\nlumora/version.h\n")
  find_program(LUMORA_STRIP NAMES llvm-strip llvm-strip-14 REQUIRED)
  add_test(NAME android_fixture_aar_assembled
    COMMAND ${CMAKE_COMMAND} -DAAR=${lumora_fixture_aar} -DSTAGE=${lumora_fixtures}/aar-stage
      -DMANIFEST=${lumora_fixtures}/AndroidManifest.xml
      "-DCLASSES=$<TARGET_PROPERTY:lumora_engine_jar,JAR_FILE>"
      -DRULES=${PROJECT_SOURCE_DIR}/java/engine/proguard.txt -DSTRIP=${LUMORA_STRIP}
      "-DABIS=arm64-v8a=${lumora_fixtures}/arm64-v8a/liblumora.so|x86_64=${lumora_fixtures}/x86_64/liblumora.so"
      -DAPI=24 -DNDK=0 -DVERSION=${PROJECT_VERSION} -DHEADERS=${lumora_fixtures}/headers.txt
      "-DHEADER_ROOTS=${LUMORA_SOURCE_ROOT}|${LUMORA_GENERATED_INCLUDE}"
      -P ${CMAKE_CURRENT_LIST_DIR}/MakeAar.cmake)
  set_tests_properties(android_fixture_aar_assembled PROPERTIES
    FIXTURES_REQUIRED android_fixtures FIXTURES_SETUP android_fixture_aar)
  add_test(NAME android_fixture_aar_layout
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/android/check-aar.py ${lumora_fixture_aar}
      --rules ${PROJECT_SOURCE_DIR}/java/engine/proguard.txt --headers ${lumora_fixtures}/headers.txt
      --abi arm64-v8a --abi x86_64)
  set_tests_properties(android_fixture_aar_layout PROPERTIES FIXTURES_REQUIRED android_fixture_aar)
endif()

# The logcat sink: its splitting, and what liblog receives from the engine log.
add_executable(android_logcat_sink_test ${PROJECT_SOURCE_DIR}/tests/android/logcat_sink_test.cpp)
target_link_libraries(android_logcat_sink_test PRIVATE lumora_android_library)
lumora_warnings(android_logcat_sink_test)
add_test(NAME android_logcat_sink COMMAND android_logcat_sink_test)

# Android's jni.h (Debian's android-libnativehelper-dev) differs from
# OpenJDK's (AttachCurrentThread takes JNIEnv**, JNINativeMethod's fields are
# const): the bridge, the Android clients and the code that calls Java
# compile against it too, as they will with the NDK.
find_path(LUMORA_ANDROID_JNI_INCLUDE jni.h PATH_SUFFIXES android/nativehelper REQUIRED
  NO_CMAKE_PATH NO_CMAKE_ENVIRONMENT_PATH)
add_library(lumora_android_jni_h OBJECT ${PROJECT_SOURCE_DIR}/src/lumora/platform/java/android_onload.cpp)
target_include_directories(lumora_android_jni_h BEFORE PRIVATE ${LUMORA_ANDROID_JNI_INCLUDE})
foreach(library plexa_java lumora_services_java lumora_android lumora_ads_api lumora_analytics)
  get_target_property(sources ${library} SOURCES)
  get_target_property(folder ${library} SOURCE_DIR)
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  list(TRANSFORM sources PREPEND ${folder}/ REGEX "^[^/]")
  target_sources(lumora_android_jni_h PRIVATE ${sources})
  target_include_directories(lumora_android_jni_h PRIVATE $<TARGET_PROPERTY:${library},INCLUDE_DIRECTORIES>)
  target_compile_definitions(lumora_android_jni_h PRIVATE $<TARGET_PROPERTY:${library},COMPILE_DEFINITIONS>)
endforeach()
lumora_warnings(lumora_android_jni_h)
