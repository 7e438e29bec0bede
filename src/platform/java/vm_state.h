#pragma once

// Internal: the state the Vm object owns. Not part of the public API.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

#include <lumora/platform/java/jdk.h>
#include <lumora/platform/java/proxy.h>
#include <lumora/platform/java/vm.h>

namespace plexa::java::detail {

// The handlers of live proxies by id; the Java side knows only the id.
struct ProxyRegistry {
  std::mutex mutex;
  std::unordered_map<std::int64_t, std::shared_ptr<const Proxy::Handler>> handlers;
  std::atomic<std::int64_t> nextId{1};
};

struct VmState {
  Jdk jdk;
  ProxyRegistry proxies;
};

// The state of the current VM; throws Error when there is none.
inline VmState& State() { return Vm::Get().State(); }

void RegisterNatives(JNIEnv* env, VmState& state);

}  // namespace plexa::java::detail
