#pragma once

// Handler<void(Args...)>: a comparable callable, the entry type of a
// HandlerList. Two handlers are equal when they have the same target and the
// same function:
//   - a free function equals itself (no target);
//   - a member function bound to a target equals the same member bound to the
//     same object, through whichever base the object was seen (a polymorphic
//     target is compared by its most-derived address). The handler shares
//     ownership of the target, so calling it never touches freed memory;
//   - any other callable (a lambda) is equal only to copies of its handler.
//
// A handler always has something to call: a null function, an empty target,
// a null member function or an empty callable is refused where the handler is
// made, with std::invalid_argument. Handlers are copied, never moved from, so
// no handler is ever left empty.

#include <array>
#include <cstddef>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include <lumora/platform/events/api.h>

LUMORA_API_BEGIN

namespace plexa {

template <class Signature>
class Handler;

template <class... Args>
class Handler<void(Args...)> {
 public:
  using Function = void (*)(Args...);

  // A free function; implicit so that `list.Add(&OnLoad)` reads naturally.
  Handler(Function function)  // NOLINT(google-explicit-constructor)
      : invoke_(&InvokeFree), state_(reinterpret_cast<const void*>(function)) {
    if (function == nullptr) throw std::invalid_argument("Handler: null function");
    identity_.type = &typeid(Function);
    std::memcpy(identity_.function.data(), &function, sizeof function);
  }

  Handler(const Handler&) = default;
  Handler& operator=(const Handler&) = default;

  // A member function bound to a shared-owned target.
  template <class T, class Method>
  requires std::is_member_function_pointer_v<Method>
  static Handler Bind(std::shared_ptr<T> target, Method method) {
    static_assert(sizeof(Method) <= kFunctionBytes, "member function pointer too large");
    if (!target) throw std::invalid_argument("Handler::Bind: empty target");
    if (method == nullptr) throw std::invalid_argument("Handler::Bind: null member function");
    using Bound = BoundMember<T, Method>;
    auto bound = std::make_shared<const Bound>(Bound{std::move(target), method});
    Handler h(&Bound::Invoke, bound.get(), bound);
    h.identity_.target = ObjectAddress(bound->target.get());
    h.identity_.type = &typeid(Method);
    std::memcpy(h.identity_.function.data(), &method, sizeof method);
    return h;
  }

  // Any callable; its identity is this handler (and its copies).
  template <class F>
  requires(std::is_invocable_v<const std::decay_t<F>&, Args...>) static Handler Of(F&& callable) {
    using Stored = std::decay_t<F>;
    if (IsEmpty(callable)) throw std::invalid_argument("Handler::Of: empty callable");
    auto stored = std::make_shared<const Stored>(std::forward<F>(callable));
    Handler h(&InvokeCallable<Stored>, stored.get(), stored);
    h.identity_.target = stored.get();
    h.identity_.type = &typeid(Stored);
    return h;
  }

  void operator()(Args... args) const { invoke_(state_, std::forward<Args>(args)...); }

  friend bool operator==(const Handler& a, const Handler& b) noexcept {
    return a.identity_.target == b.identity_.target &&
           (a.identity_.type == b.identity_.type || *a.identity_.type == *b.identity_.type) &&
           a.identity_.function == b.identity_.function;
  }

 private:
  static constexpr std::size_t kFunctionBytes = 2 * sizeof(void*);
  using Invoker = void (*)(const void*, Args&&...);

  struct Identity {
    const void* target = nullptr;
    const std::type_info* type = nullptr;
    std::array<unsigned char, kFunctionBytes> function{};
  };

  template <class T, class Method>
  struct BoundMember {
    std::shared_ptr<T> target;
    Method method;
    static void Invoke(const void* state, Args&&... args) {
      const auto* self = static_cast<const BoundMember*>(state);
      ((*self->target).*(self->method))(std::forward<Args>(args)...);
    }
  };

  Handler(Invoker invoke, const void* state, std::shared_ptr<const void> owner) noexcept
      : invoke_(invoke), state_(state), owner_(std::move(owner)) {}

  // The object itself, whichever base `object` points at: a class with
  // several bases has its base parts at different addresses.
  template <class T>
  static const void* ObjectAddress(const T* object) {
    if constexpr (std::is_polymorphic_v<T>)
      return dynamic_cast<const void*>(object);
    else
      return object;
  }

  // Callables that can be empty: function and member pointers, and wrappers
  // such as std::function that test as false when empty.
  template <class F>
  static bool IsEmpty(const F& callable) {
    using Stored = std::decay_t<F>;
    if constexpr (std::is_pointer_v<Stored> || std::is_member_pointer_v<Stored>)
      return callable == nullptr;
    else if constexpr (requires { callable.operator bool(); })
      return !static_cast<bool>(callable);
    else
      return false;
  }

  static void InvokeFree(const void* state, Args&&... args) {
    reinterpret_cast<Function>(const_cast<void*>(state))(std::forward<Args>(args)...);
  }
  template <class Stored>
  static void InvokeCallable(const void* state, Args&&... args) {
    (*static_cast<const Stored*>(state))(std::forward<Args>(args)...);
  }

  Invoker invoke_;
  const void* state_;
  std::shared_ptr<const void> owner_;  // keeps a bound target or a callable alive
  Identity identity_;
};

}  // namespace plexa

LUMORA_API_END
