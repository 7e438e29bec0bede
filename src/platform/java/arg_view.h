#pragma once

// The argument of one bridge call as the call machinery sees it: a kind and a
// borrowed value. Call sites build these from the caller's own values for the
// length of the call, so passing a text copies nothing.

#include <jni.h>

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/java/ref.h"

namespace plexa::java {

// The runtime kinds of arguments that method resolution matches on.
enum class ArgKind : std::uint8_t { Text = 1, Int = 2, Bool = 3, Object = 4, Proxy = 5 };

namespace detail {

struct ArgView {
  ArgKind kind = ArgKind::Object;
  bool flag = false;  // the boolean value; for a text, whether it is null
  std::int32_t number = 0;
  const char* data = nullptr;
  std::size_t size = 0;
  jobject object = nullptr;        // borrowed from the caller's handle
  const GlobalRef* ref = nullptr;  // that handle, when there is one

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
    view.ref = &handle;
    return view;
  }
};

}  // namespace detail
}  // namespace plexa::java
