#pragma once

// A Java object implementing a named interface whose methods run C++ code:
//
//   auto listener = plexa::java::Proxy::Implement(
//       "navo.android.base.BannerAdListener", [](const plexa::java::ProxyCall& call) {
//         if (call.method == "onError") Report(call.args);  // ProxyValues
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

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <lumora/platform/events/api.h>
#include <lumora/platform/java/object.h>

LUMORA_API_BEGIN

namespace plexa::java {

// One argument of a proxy call: Java null, a String, an Integer, a Boolean,
// or any other object.
using ProxyValue = std::variant<std::monostate, std::string, std::int32_t, bool, Object>;

// One call of a proxy: the interface method's name and its arguments.
struct ProxyCall {
  std::string method;
  std::vector<ProxyValue> args;
};

class Proxy {
 public:
  using Handler = std::function<void(const ProxyCall& call)>;

  // A new proxy implementing the interface `interfaceName` (dotted, "$"
  // before a nested interface) whose every call goes to `handler`. Throws
  // JavaException when the interface does not exist or is not an interface.
  static Proxy Implement(std::string_view interfaceName, Handler handler);

  // The Java proxy object.
  const Object& JavaObject() const noexcept { return object_; }

 private:
  explicit Proxy(Object object) : object_(std::move(object)) {}

  Object object_;
};

}  // namespace plexa::java

LUMORA_API_END
