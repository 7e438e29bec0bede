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

// The name of a called method. Written as a literal it is checked at compile
// time and later recognised by its address alone; a text made at run time
// (std::string, std::string_view) is compared by content.
class MethodName {
 public:
  template <std::size_t N>
  consteval MethodName(const char (&literal)[N]) : data_(literal), literal_(true) {
    // Reading every character keeps mutable arrays out: only constants get here.
    while (size_ < N && literal[size_] != '\0') ++size_;
  }
  MethodName(std::string_view text) noexcept : data_(text.data()), size_(text.size()) {}
  MethodName(const std::string& text) noexcept : MethodName(std::string_view(text)) {}

  std::string_view View() const noexcept { return {data_, size_}; }
  const char* Data() const noexcept { return data_; }
  // Whether this names a string literal, whose address identifies it.
  bool IsLiteral() const noexcept { return literal_; }

 private:
  const char* data_;
  std::size_t size_ = 0;
  bool literal_ = false;
};

// The runtime kinds of arguments that method resolution matches on.
enum class ArgKind : std::uint8_t { Text = 1, Int = 2, Bool = 3, Object = 4, Proxy = 5 };

namespace detail {

struct ArgView {
  ArgKind kind = ArgKind::Object;
  bool flag = false;        // the boolean value; for a text, whether it is null
  bool terminated = false;  // a text with a NUL right after its end (std::string, C text)
  std::int32_t number = 0;
  const char* data = nullptr;
  std::size_t size = 0;
  jobject object = nullptr;        // borrowed from the caller's handle
  const GlobalRef* ref = nullptr;  // that handle, when there is one

  ArgView() = default;
  ArgView(std::string_view text) : kind(ArgKind::Text), data(text.data()), size(text.size()) {}
  ArgView(const std::string& text)
      : kind(ArgKind::Text), terminated(true), data(text.c_str()), size(text.size()) {}
  ArgView(const char* text)
      : kind(ArgKind::Text), flag(text == nullptr), terminated(true), data(text) {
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

// At most this many arguments per call: three bits of kind each.
inline constexpr std::size_t kMaxArgs = 19;

// The arity and the argument kinds in one word, the key of a resolution.
// Inline so a call site's constant kinds fold away.
inline std::uint64_t EncodeKinds(const ArgView* args, std::size_t count) noexcept {
  std::uint64_t kinds = count;
  for (std::size_t i = 0; i < count; ++i) {
    kinds |= static_cast<std::uint64_t>(args[i].kind) << (5 + 3 * i);
  }
  return kinds;
}

}  // namespace detail
}  // namespace plexa::java
