# Declares the GoogleTest suites: every suite of tests/ is one lumora_test().
#
#   lumora_test(<name> SOURCES <file>... [LIBS <target>...] [LABELS <label>...] [JAVA])
#
# Builds the executable <name> from SOURCES, linked to LIBS, to the test
# support (tests/support) and to GoogleTest, and registers each of its cases
# as a test of its own, so that class-wide state starts fresh in each. Every
# case carries the suite's labels:
#
#   unit         needs neither a Java VM nor a GUI
#   gui          draws through the headless GUI host
#   window       opens a window on a display
#   java         starts a Java VM (given by JAVA)
#   concurrency  races threads; the ThreadSanitizer run selects these suites
#                (and builds them through the target lumora_concurrency_tests)
#
# JAVA: the suite starts a Java VM. It links the Java test support
# (tests/support/java), which builds the engine's jar, the desktop stand-ins
# and the bridge's test classes first and puts them on the VM's class path,
# and compiles in the sanitizer settings that a process hosting HotSpot
# needs (src/lumora/platform/java/sanitizer_options.h). Under AddressSanitizer such
# a suite runs with leak checks on, as every other suite but a window one.
# The ios configuration, which has no Java, leaves such suites out.

# GoogleTest from its sources (e.g. Debian's /usr/src/googletest) for a
# build whose standard library differs from the one the packaged libraries
# were built with (clang with libc++); the packaged libraries otherwise.
set(LUMORA_GTEST_SOURCE_DIR "" CACHE PATH "Build GoogleTest from these sources")
if(LUMORA_GTEST_SOURCE_DIR)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${LUMORA_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
else()
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)

add_custom_target(lumora_concurrency_tests)

function(lumora_test name)
  cmake_parse_arguments(PARSE_ARGV 1 T "JAVA" "" "SOURCES;LIBS;LABELS")
  if(T_UNPARSED_ARGUMENTS OR NOT T_SOURCES)
    message(FATAL_ERROR "lumora_test(${name}): give SOURCES, and only SOURCES, LIBS, LABELS and JAVA")
  endif()
  if(T_JAVA AND NOT LUMORA_ANDROID_ROAD)
    return()  # the ios configuration has no Java
  endif()
  set(labels ${T_LABELS})
  if(T_JAVA)
    list(APPEND labels java)
  endif()
  if(NOT labels)
    message(FATAL_ERROR "lumora_test(${name}): give the suite a label (unit, gui, window, JAVA)")
  endif()

  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} lumora_test_support
    GTest::gtest GTest::gmock GTest::gtest_main)
  if(T_JAVA)
    target_link_libraries(${name} PRIVATE lumora_java_test_support)
  endif()
  lumora_warnings(${name})
  if("concurrency" IN_LIST labels)
    add_dependencies(lumora_concurrency_tests ${name})
  endif()

  set(environment "")
  if(LUMORA_SANITIZE MATCHES "address" AND "window" IN_LIST labels)
    # The display stack (X11, D-Bus, GL drivers loaded and unloaded by SDL)
    # keeps allocations until exit.
    set(environment ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
  endif()
  # Sanitized builds run many times slower, the more so on a busy machine.
  set(timeout 120)
  if(LUMORA_SANITIZE)
    set(timeout 600)
  endif()
  set(lock "")
  if("window" IN_LIST labels)
    # Windows on one X server overlap, and without a compositor the hidden
    # part of one reads back another's pixels; a player starting beside
    # another window test was seen to get no X connection: window suites run
    # one case at a time.
    set(lock RESOURCE_LOCK lumora_display)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_LIST ${name}_cases
    PROPERTIES TIMEOUT ${timeout} ${environment} ${lock})
  # The discovery passes one value per property, so the labels (a list) are
  # set on the cases it found by a script of their own that ctest reads next.
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake)
  file(WRITE ${script}
    "if(${name}_cases)\n"
    "  set_tests_properties(\${${name}_cases} PROPERTIES LABELS \"${labels}\")\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()
