// Sanitizer settings for a player built with LUMORA_SANITIZE: the process
// hosts HotSpot (see the header) and, in a window, the display stack.
//
// - Besides the VM's suppressions, leaks of libdbus (SDL's session-bus
//   connection on X11) are suppressed too; leaks of our own code are still
//   reported.

#include <lumora/platform/java/sanitizer_options.h>

extern "C" __attribute__((used, visibility("default"))) const char* __asan_default_options() {
  return LUMORA_JVM_HOST_ASAN_OPTIONS;
}

extern "C" __attribute__((used, visibility("default"))) const char* __lsan_default_suppressions() {
  return LUMORA_JVM_HOST_LSAN_SUPPRESSIONS "leak:libdbus-1.so\n";
}
