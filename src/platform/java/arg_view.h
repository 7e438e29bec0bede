#pragma once

// The argument of one bridge call as the call machinery sees it: a kind and a
// borrowed value. Calls build these from the caller's own values for the
// length of the call, so passing a text copies nothing.

#include <jni.h>

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include <lumora/platform/events/api.h>
#include <lumora/platform/java/ref.h>

LUMORA_API_BEGIN

namespace plexa::java {

class Class;
class Object;
class Proxy;

// The runtime kinds of arguments that method resolution matches on.
enum class ArgKind : std::uint8_t { Text = 1, Int = 2, Bool = 3, Object = 4, Proxy = 5 };

namespace detail {

// At most this many arguments per call, so a call's values and local
// references fit in arrays on the stack.
inline constexpr std::size_t kMaxArgs = 16;

struct ArgView {
  ArgKind kind = ArgKind::Object;
  bool flag = false;  // the boolean value; for a text, whether it is null
  std::int32_t number = 0;
  const char* data = nullptr;
  std::size_t size = 0;
  jobject object = nullptr;  // borrowed from the caller's handle

  ArgView() = default;
  ArgView(std::string_view text) : kind(ArgKind::Text), data(text.data()), size(text.size()) {}
  ArgView(const std::string& text) : ArgView(std::string_view(text)) {}
  ArgView(const char* text) : kind(ArgKind::Text), flag(text == nullptr), data(text) {
    if (text != nullptr) size = std::char_traits<char>::length(text);
  }
  ArgView(const std::optional<std::string>& text)
      : ArgView(text ? ArgView(*text) : ArgView(std::nullopt)) {}
  ArgView(std::nullopt_t) : kind(ArgKind::Text), flag(true) {}
  ArgView(std::nullptr_t) : kind(ArgKind::Object) {}
  ArgView(std::int32_t value) : kind(ArgKind::Int), number(value) {}
  ArgView(bool value) : kind(ArgKind::Bool), flag(value) {}
  // Other integer types would be silently narrowed or widened: say which you mean.
  template <std::integral T>
  ArgView(T) = delete;
  // Handles (Object, Class, Proxy, Arg) describe themselves.
  template <class T>
  requires requires(const T& handle) {
    { handle.AsArgView() } -> std::same_as<ArgView>;
  }
  ArgView(const T& handle) : ArgView(handle.AsArgView()) {}

  static ArgView Handle(ArgKind kind, const GlobalRef& handle) {
    ArgView view;
    view.kind = kind;
    view.object = handle.Get();
    return view;
  }
};

// The kind of a C++ argument or parameter type, for the signatures of method
// handles. Types without a kind do not compile.
template <class T>
struct KindOfType;
template <ArgKind K>
struct KindConstant {
  static constexpr ArgKind value = K;
};
template <>
struct KindOfType<std::string> : KindConstant<ArgKind::Text> {};
template <>
struct KindOfType<std::string_view> : KindConstant<ArgKind::Text> {};
template <>
struct KindOfType<std::optional<std::string>> : KindConstant<ArgKind::Text> {};
template <>
struct KindOfType<std::nullopt_t> : KindConstant<ArgKind::Text> {};
template <>
struct KindOfType<const char*> : KindConstant<ArgKind::Text> {};
template <>
struct KindOfType<char*> : KindConstant<ArgKind::Text> {};
template <std::size_t N>
struct KindOfType<char[N]> : KindConstant<ArgKind::Text> {};
template <>
struct KindOfType<std::int32_t> : KindConstant<ArgKind::Int> {};
template <>
struct KindOfType<bool> : KindConstant<ArgKind::Bool> {};
template <>
struct KindOfType<Object> : KindConstant<ArgKind::Object> {};
template <>
struct KindOfType<Class> : KindConstant<ArgKind::Object> {};
template <>
struct KindOfType<std::nullptr_t> : KindConstant<ArgKind::Object> {};
template <>
struct KindOfType<Proxy> : KindConstant<ArgKind::Proxy> {};

template <class T>
inline constexpr ArgKind kKindOf = KindOfType<std::remove_cvref_t<T>>::value;

// Whether an argument of kind `given` may go where `declared` was resolved:
// objects and proxies convert alike.
constexpr bool KindFits(ArgKind declared, ArgKind given) {
  auto isObject = [](ArgKind k) { return k == ArgKind::Object || k == ArgKind::Proxy; };
  return declared == given || (isObject(declared) && isObject(given));
}

}  // namespace detail
}  // namespace plexa::java

LUMORA_API_END
