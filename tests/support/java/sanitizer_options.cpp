// Sanitizer settings of the test executables that use the Java test support
// (compiled into each of them): exactly what hosting HotSpot needs (see the
// header).

#include <lumora/platform/java/sanitizer_options.h>

extern "C" __attribute__((used, visibility("default"))) const char* __asan_default_options() {
  return LUMORA_JVM_HOST_ASAN_OPTIONS;
}

extern "C" __attribute__((used, visibility("default"))) const char* __lsan_default_suppressions() {
  return LUMORA_JVM_HOST_LSAN_SUPPRESSIONS;
}

extern "C" __attribute__((used, visibility("default"))) const char* __tsan_default_suppressions() {
  return LUMORA_JVM_HOST_TSAN_SUPPRESSIONS;
}
