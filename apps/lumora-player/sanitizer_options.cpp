// Sanitizer settings for a player built with LUMORA_SANITIZE: the process
// hosts HotSpot and, in a window, the display stack. The sanitizer runtime
// reads these from the executable at start; the environment's options still
// override them.
//
// - handle_segv=0, allow_user_segv_handler=1, use_sigaltstack=0: HotSpot
//   takes SIGSEGV on purpose (implicit null checks, safepoint polls, stack
//   banging) and must keep its own handler.
// - Leaks of the VM's libraries (kept until exit, the VM is never torn down)
//   and of libdbus (SDL's session-bus connection on X11) are suppressed;
//   leaks of our own code are still reported.

#if defined(__SANITIZE_ADDRESS__)
#define LUMORA_PLAYER_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUMORA_PLAYER_UNDER_ASAN 1
#endif
#endif

#if defined(LUMORA_PLAYER_UNDER_ASAN)

extern "C" __attribute__((used, visibility("default"))) const char* __asan_default_options() {
  return "handle_segv=0:allow_user_segv_handler=1:use_sigaltstack=0";
}

extern "C" __attribute__((used, visibility("default"))) const char* __lsan_default_suppressions() {
  return "leak:libjvm.so\n"
         "leak:libjava.so\n"
         "leak:libjimage.so\n"
         "leak:libzip.so\n"
         "leak:libnio.so\n"
         "leak:libnet.so\n"
         "leak:libverify.so\n"
         "leak:libdbus-1.so\n";
}

#endif
