#pragma once

#include <lumora/platform/events/api.h>

LUMORA_API_BEGIN

// What the sanitizers need in a process that hosts HotSpot, as text pieces
// for the hooks that a sanitizer runtime reads from the executable at start
// (__asan_default_options, __lsan_default_suppressions,
// __tsan_default_suppressions; the environment's options still override
// them). Each executable that hosts the VM defines those hooks exactly once,
// in one source file, from these pieces and whatever else it hosts; a runtime
// that is not linked in never asks, so the hooks need no test of the build.
//
// - handle_segv=0, allow_user_segv_handler=1, use_sigaltstack=0: HotSpot
//   takes SIGSEGV on purpose (implicit null checks, safepoint polls, stack
//   banging) and must keep its own handler, on the stacks it sets up; with
//   ASan's handler the first one ends the process.
// - Leak reports of the VM's own libraries are suppressed: the VM keeps its
//   allocations until exit and is never torn down. Leaks of our code are
//   still reported.
// - HotSpot synchronises through its own atomics and safepoints, which the
//   thread sanitizer cannot see: everything it reports inside the VM's
//   libraries is noise. Races in our code, including its calls into the VM,
//   are still reported.

// String literals, so that a host can append its own options to them.
#define LUMORA_JVM_HOST_ASAN_OPTIONS "handle_segv=0:allow_user_segv_handler=1:use_sigaltstack=0"

#define LUMORA_JVM_HOST_LSAN_SUPPRESSIONS \
  "leak:libjvm.so\n"                      \
  "leak:libjava.so\n"                     \
  "leak:libjimage.so\n"                   \
  "leak:libzip.so\n"                      \
  "leak:libnio.so\n"                      \
  "leak:libnet.so\n"                      \
  "leak:libverify.so\n"

#define LUMORA_JVM_HOST_TSAN_SUPPRESSIONS \
  "called_from_lib:libjvm.so\n"           \
  "called_from_lib:libjava.so\n"          \
  "called_from_lib:libzip.so\n"           \
  "called_from_lib:libnio.so\n"           \
  "called_from_lib:libnet.so\n"           \
  "called_from_lib:libjimage.so\n"        \
  "called_from_lib:libverify.so\n"        \
  "called_from_lib:libz.so.1\n"

LUMORA_API_END
