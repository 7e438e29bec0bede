#pragma once

// The process's one Java VM and the bridge state that belongs to it.
//
// On Android the VM arrives through JNI_OnLoad, which calls Vm::Adopt. On the
// desktop Vm::Create starts HotSpot:
//
//   plexa::java::Vm::Create("lumora-engine.jar:lumora-standins.jar", {"-Xcheck:jni"});
//
// Either way the bridge captures the application class loader (the loader of
// the host player class), through which every class is loaded afterwards, so
// classes resolve from any attached thread, and registers the natives of the
// engine's Java side. This object is the one owner of the VM and of what the
// bridge keeps for it (the JDK's method IDs, the live proxies); it is never
// torn down (a JVM cannot be restarted in a process).

#include <jni.h>

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <lumora/platform/events/api.h>

LUMORA_API_BEGIN

namespace plexa::java {

// An optional hook handed to JNI_CreateJavaVM.
struct VmHooks {
  // Receives every line the VM prints (warnings of -Xcheck:jni included).
  jint(JNICALL* vfprintf)(FILE* stream, const char* format, va_list args) = nullptr;
};

namespace detail {
struct VmState;
}

class Vm {
 public:
  // Starts a VM with `classpath` (entries separated by ':') and the given VM
  // options. Throws Error when a VM exists already or the start fails. The
  // calling thread stays attached.
  static Vm& Create(const std::string& classpath, const std::vector<std::string>& options = {},
                    const VmHooks& hooks = {});
  // Takes a VM started elsewhere (JNI_OnLoad on Android). The calling thread
  // must be attached and see the host player class. Adopting the VM that is
  // already in place returns it; another VM throws Error.
  static Vm& Adopt(JavaVM* vm);

  // The VM; throws Error when there is none yet.
  static Vm& Get();
  // The VM, or null.
  static Vm* Current() noexcept;

  JavaVM* Raw() const noexcept { return raw_; }

  detail::VmState& State() noexcept { return *state_; }

  Vm(const Vm&) = delete;
  Vm& operator=(const Vm&) = delete;
  ~Vm();

 private:
  Vm(JavaVM* raw, JNIEnv* env);
  static Vm& Install(JavaVM* raw, JNIEnv* env);

  JavaVM* raw_;
  std::unique_ptr<detail::VmState> state_;
};

}  // namespace plexa::java

LUMORA_API_END
