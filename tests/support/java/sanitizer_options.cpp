// Sanitizer settings that a process hosting HotSpot needs; compiled into
// every test executable that uses the Java test support (a sanitizer reads
// them from the executable at start, before the environment's options, which
// still override them).
//
// - handle_segv=0, allow_user_segv_handler=1: HotSpot takes SIGSEGV on
//   purpose (implicit null checks, safepoint polls, stack banging) and must
//   keep its own handler; with ASan's handler the first one ends the process.
// - Leak reports of the VM's own libraries are suppressed: the VM keeps its
//   allocations until exit and is never torn down. Leaks of our code are
//   still reported.

#if defined(__SANITIZE_ADDRESS__)
#define LUMORA_JAVA_TESTS_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUMORA_JAVA_TESTS_UNDER_ASAN 1
#endif
#endif

#if defined(LUMORA_JAVA_TESTS_UNDER_ASAN)

extern "C" __attribute__((used, visibility("default"))) const char* __asan_default_options() {
  return "handle_segv=0:allow_user_segv_handler=1";
}

extern "C" __attribute__((used, visibility("default"))) const char* __lsan_default_suppressions() {
  return "leak:libjvm.so\n"
         "leak:libjava.so\n"
         "leak:libjimage.so\n"
         "leak:libzip.so\n"
         "leak:libnio.so\n"
         "leak:libnet.so\n"
         "leak:libverify.so\n";
}

#endif
