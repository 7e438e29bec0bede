#pragma once

// Internal: the state the Vm object owns: the classes and method IDs of the
// JDK and of the engine's Java side that the bridge itself uses, resolved
// once when the VM arrives, and the live proxies. Not part of the public API.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

#include <lumora/platform/java/proxy.h>
#include <lumora/platform/java/ref.h>
#include <lumora/platform/java/vm.h>

namespace plexa::java::detail {

struct Jdk {
  GlobalRef loader;  // the application class loader
  jmethodID loadClass = nullptr;

  Class stringClass, integerClass, booleanClass;
  jmethodID classGetName = nullptr;
  jmethodID integerIntValue = nullptr, booleanBooleanValue = nullptr;

  Class playerClass;             // plexa.engine.PlexaPlayer
  Class invocationHandlerClass;  // plexa.engine.NativeInvocationHandler
  jmethodID newProxy = nullptr;
};

// Throws Error when the JDK or the engine's Java side is not what the bridge
// was built for. `env` belongs to a thread that sees the application's
// classes: the host player class's loader becomes the application loader.
void ResolveJdk(JNIEnv* env, Jdk& jdk);

// The handlers of live proxies by id; the Java side knows only the id.
struct ProxyRegistry {
  std::mutex mutex;
  std::unordered_map<std::int64_t, std::shared_ptr<const Proxy::Handler>> handlers;
  std::atomic<std::int64_t> nextId{1};

  // Forgets the handler of `id`, which is destroyed outside the lock.
  void Forget(std::int64_t id) {
    decltype(handlers)::node_type dropped;
    std::lock_guard lock(mutex);
    dropped = handlers.extract(id);
  }
};

struct VmState {
  Jdk jdk;
  ProxyRegistry proxies;
};

// The state of the current VM; throws Error when there is none.
inline VmState& State() { return Vm::Get().State(); }

void RegisterNatives(JNIEnv* env, VmState& state);

}  // namespace plexa::java::detail
