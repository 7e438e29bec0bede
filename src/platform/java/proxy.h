#pragma once

// A Java object implementing a named interface whose methods run C++ code:
//
//   auto listener = plexa::java::Proxy::Implement(
//       "navo.android.base.BannerAdListener", [](const plexa::java::ProxyCall& call) {
//         if (call.Method() == "onError") Report(call.Text(0), call.Text(1));
//       });
//   showAd(slotId, 2, Listener(listener.JavaObject()));  // Listener: a Typed of the interface
//
// The handler runs on whatever Java thread calls the proxy. It stays callable
// for as long as Java holds the proxy, even after every C++ Proxy handle is
// gone; once Java drops it too, the garbage collector's release frees the
// handler. Methods of java.lang.Object (equals, hashCode, toString) are
// answered on the Java side, and a method with a primitive result returns
// that type's zero. A C++ exception thrown by the handler reaches the Java
// caller as a java.lang.RuntimeException with the same message.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <lumora/platform/events/api.h>
#include <lumora/platform/java/object.h>

LUMORA_API_BEGIN

namespace plexa::java {

// One argument of a proxy call: Java null, a String, an Integer, a Boolean,
// or any other object.
using ProxyValue = std::variant<std::monostate, std::string, std::int32_t, bool, Object>;

class ProxyCall {
 public:
  ProxyCall(std::string method, std::vector<ProxyValue> args)
      : method_(std::move(method)), args_(std::move(args)) {}

  const std::string& Method() const noexcept { return method_; }
  const std::vector<ProxyValue>& Args() const noexcept { return args_; }
  std::size_t ArgCount() const noexcept { return args_.size(); }

  // Argument `i` as a text: nullopt when it is absent, null or not a String.
  std::optional<std::string> Text(std::size_t i) const;
  // Argument `i` as an object: the null handle when absent, null or not an object.
  Object ObjectAt(std::size_t i) const;

 private:
  std::string method_;
  std::vector<ProxyValue> args_;
};

class Proxy {
 public:
  using Handler = std::function<void(const ProxyCall& call)>;

  Proxy() = default;

  // A new proxy implementing the interface `interfaceName` (dotted, "$"
  // before a nested interface) whose every call goes to `handler`. Throws
  // JavaException when the interface does not exist or is not an interface.
  static Proxy Implement(std::string_view interfaceName, Handler handler);

  bool IsNull() const noexcept { return object_.IsNull(); }
  // The Java proxy object.
  const Object& JavaObject() const noexcept { return object_; }
  std::int64_t Id() const noexcept { return id_; }

  // Handlers still registered, i.e. proxies that Java may still call.
  static std::size_t RegisteredCount();

 private:
  Proxy(Object object, std::int64_t id) : object_(std::move(object)), id_(id) {}

  Object object_;
  std::int64_t id_ = 0;
};

}  // namespace plexa::java

LUMORA_API_END
