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

#if defined(__SANITIZE_THREAD__)
#define LUMORA_JAVA_TESTS_UNDER_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define LUMORA_JAVA_TESTS_UNDER_TSAN 1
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

#if defined(LUMORA_JAVA_TESTS_UNDER_TSAN)

// HotSpot synchronises through its own atomics and safepoints, which the
// thread sanitizer cannot see: everything it reports inside the VM's
// libraries is noise. Races in our code, including its calls into the VM,
// are still reported.
extern "C" __attribute__((used, visibility("default"))) const char* __tsan_default_suppressions() {
  return "called_from_lib:libjvm.so\n"
         "called_from_lib:libjava.so\n"
         "called_from_lib:libzip.so\n"
         "called_from_lib:libnio.so\n"
         "called_from_lib:libnet.so\n"
         "called_from_lib:libjimage.so\n"
         "called_from_lib:libverify.so\n"
         "called_from_lib:libz.so.1\n";
}

#endif
