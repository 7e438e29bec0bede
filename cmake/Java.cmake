# The Java side: Debian's OpenJDK 17, the JNI headers and libjvm, and the
# rules every jar of the project is built and reached by.

include(${CMAKE_CURRENT_LIST_DIR}/PreferJdk17.cmake)
find_package(Java 17 REQUIRED COMPONENTS Development)
if(LUMORA_PLATFORM STREQUAL "android")
  # Only the JNI headers: the VM is the app's. The NDK's sysroot has them on
  # the include path already; elsewhere they come from the JDK.
  if(NOT ANDROID)
    find_package(JNI QUIET)
    if(NOT JNI_INCLUDE_DIRS)
      message(FATAL_ERROR "the JNI headers were not found (set JAVA_HOME to a JDK)")
    endif()
  endif()
else()
  find_package(JNI REQUIRED COMPONENTS JVM)
endif()
include(UseJava)

# The same checks for every jar: the shipped engine jar, the stand-ins and
# the jars of the tests and benchmarks.
set(CMAKE_JAVA_COMPILE_FLAGS --release 17 -encoding UTF-8 -Xlint:all -Werror)
# What goes into an app is compiled for Java 8, the class files every Android
# toolchain takes (D8 and R8 of any Android Gradle plugin, ProGuard 6.2 as
# well, which reads nothing newer than Java 13): the engine jar (the AAR's
# classes.jar) and the example app. Its APIs must exist at API 24, which a
# Java 8 class library approximates. The SDK stand-ins play a third-party
# SDK and use Java 9 APIs (Set.of): Java 11, still readable by ProGuard 6.2.
set(LUMORA_JAVA_APP_FLAGS --release 8 -encoding UTF-8 -Xlint:all -Werror)
set(LUMORA_JAVA_STANDIN_FLAGS --release 11 -encoding UTF-8 -Xlint:all -Werror)

# lumora_target_jars(<target> <jar target>...)
#
# The one way a jar's path reaches code: the target is built after the jars,
# and sees each one's path as the text macro LUMORA_<NAME>_JAR, where <NAME>
# is the jar target's name without its lumora_ prefix and _jar suffix, upper
# case (lumora_engine_jar: LUMORA_ENGINE_JAR; lumora_standins:
# LUMORA_STANDINS_JAR).
function(lumora_target_jars target)
  # The jars may be declared later in the configuration; one that is never
  # declared fails the generation step.
  foreach(jar IN LISTS ARGN)
    string(REGEX REPLACE "^lumora_" "" macro ${jar})
    string(REGEX REPLACE "_jar$" "" macro ${macro})
    string(TOUPPER "LUMORA_${macro}_JAR" macro)
    add_dependencies(${target} ${jar})
    target_compile_definitions(${target} PRIVATE "${macro}=\"$<TARGET_PROPERTY:${jar},JAR_FILE>\"")
  endforeach()
endfunction()
