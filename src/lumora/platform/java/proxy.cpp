#include <memory>
#include <mutex>
#include <utility>

#include <lumora/platform/java/env.h>
#include <lumora/platform/java/exception.h>
#include <lumora/platform/java/proxy.h>
#include <lumora/platform/java/vm_state.h>

namespace plexa::java {

Proxy Proxy::Implement(std::string_view interfaceName, Handler handler) {
  JNIEnv* env = Env();
  detail::VmState& state = detail::State();
  const Class implemented = Class::ForName(interfaceName);
  auto shared = std::make_shared<const Handler>(std::move(handler));  // destroyed unlocked
  const std::int64_t id = state.proxies.nextId.fetch_add(1, std::memory_order_relaxed);
  {
    std::lock_guard lock(state.proxies.mutex);
    state.proxies.handlers.emplace(id, std::move(shared));
  }
  try {
    LocalFrame frame(env, 4);
    jobject proxy =
        env->CallStaticObjectMethod(state.jdk.invocationHandlerClass.Get(), state.jdk.newProxy,
                                    implemented.Get(), static_cast<jlong>(id));
    detail::ThrowIfPending(env);  // IllegalArgumentException when it is no interface
    return Proxy(Object(GlobalRef::NewFrom(env, proxy)));
  } catch (...) {
    state.proxies.Forget(id);
    throw;
  }
}

}  // namespace plexa::java
