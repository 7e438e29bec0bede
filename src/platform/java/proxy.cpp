#include <memory>
#include <mutex>
#include <utility>

#include <lumora/platform/java/env.h>
#include <lumora/platform/java/exception.h>
#include <lumora/platform/java/proxy.h>
#include <lumora/platform/java/vm_state.h>

namespace plexa::java {

std::optional<std::string> ProxyCall::Text(std::size_t i) const {
  if (i >= args_.size()) return std::nullopt;
  if (const auto* text = std::get_if<std::string>(&args_[i])) return *text;
  return std::nullopt;
}

Object ProxyCall::ObjectAt(std::size_t i) const {
  if (i >= args_.size()) return {};
  if (const auto* object = std::get_if<Object>(&args_[i])) return *object;
  return {};
}

Proxy Proxy::Implement(std::string_view interfaceName, Handler handler) {
  JNIEnv* env = Env();
  detail::VmState& state = detail::State();
  const Class implemented = Class::ForName(interfaceName);
  auto shared = std::make_shared<const Handler>(std::move(handler));
  const std::int64_t id = state.proxies.nextId.fetch_add(1, std::memory_order_relaxed);
  {
    std::lock_guard lock(state.proxies.mutex);
    state.proxies.handlers.emplace(id, std::move(shared));
  }
  try {
    LocalFrame frame(env, 4);
    jobject proxy =
        env->CallStaticObjectMethod(static_cast<jclass>(state.jdk.invocationHandlerClass.Get()),
                                    state.jdk.newProxy, implemented.Get(), static_cast<jlong>(id));
    detail::ThrowIfPending(env);  // IllegalArgumentException when it is no interface
    return Proxy(Object(GlobalRef::NewFrom(env, proxy)), id);
  } catch (...) {
    std::shared_ptr<const Handler> dropped;  // destroyed outside the lock
    std::lock_guard lock(state.proxies.mutex);
    auto it = state.proxies.handlers.find(id);
    if (it != state.proxies.handlers.end()) {
      dropped = std::move(it->second);
      state.proxies.handlers.erase(it);
    }
    throw;
  }
}

std::size_t Proxy::RegisteredCount() {
  detail::VmState& state = detail::State();
  std::lock_guard lock(state.proxies.mutex);
  return state.proxies.handlers.size();
}

}  // namespace plexa::java
