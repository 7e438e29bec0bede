#pragma once

// The JNI signature of a C++ function type, computed at compile time:
//
//   kSignature<bool(std::string)>                           "(Ljava/lang/String;)Z"
//   kSignature<void(std::string, std::int32_t, Typed<"navo.android.base.BannerAdListener">)>
//                              "(Ljava/lang/String;ILnavo/android/base/BannerAdListener;)V"
//
// The types and their Java types: void, bool (boolean), std::int32_t (int),
// std::string and std::optional<std::string> (java.lang.String), Object
// (java.lang.Object), Class (java.lang.Class) and Typed<"dotted.Name"> (that
// class, "$" before a nested one). Any other type does not compile.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include <lumora/platform/java/object.h>

namespace plexa::java {

// A text fixed at compile time; N counts its terminating NUL.
template <std::size_t N>
struct FixedText {
  char chars[N]{};
  constexpr FixedText() = default;
  constexpr FixedText(const char (&text)[N]) {
    for (std::size_t i = 0; i < N; ++i) chars[i] = text[i];
  }
};

template <std::size_t... N>
constexpr auto Join(const FixedText<N>&... parts) {
  FixedText<(N + ... + 1) - sizeof...(N)> joined;
  std::size_t at = 0;
  ((std::char_traits<char>::copy(joined.chars + at, parts.chars, N - 1), at += N - 1), ...);
  return joined;
}

// An object of the Java class `Name` (dotted). The bridge takes the caller's
// word for the class, as a cast does.
template <FixedText Name>
class Typed : public Object {
 public:
  Typed() = default;
  explicit Typed(Object object) : Object(std::move(object)) {}
};

namespace detail {

template <std::size_t N>
constexpr FixedText<N> Slashed(FixedText<N> name) {
  for (char& c : name.chars) c = c == '.' ? '/' : c;
  return name;
}

template <class T>
struct JniType;
template <>
struct JniType<void> {
  static constexpr FixedText kText{"V"};
};
template <>
struct JniType<bool> {
  static constexpr FixedText kText{"Z"};
};
template <>
struct JniType<std::int32_t> {
  static constexpr FixedText kText{"I"};
};
template <>
struct JniType<std::string> {
  static constexpr FixedText kText{"Ljava/lang/String;"};
};
template <>
struct JniType<std::optional<std::string>> : JniType<std::string> {};
template <>
struct JniType<Object> {
  static constexpr FixedText kText{"Ljava/lang/Object;"};
};
template <>
struct JniType<Class> {
  static constexpr FixedText kText{"Ljava/lang/Class;"};
};
template <FixedText Name>
struct JniType<Typed<Name>> {
  static constexpr auto kText = Join(FixedText{"L"}, Slashed(Name), FixedText{";"});
};

template <class Signature>
struct SignatureOf;
template <class R, class... P>
struct SignatureOf<R(P...)> {
  static constexpr auto kText =
      Join(FixedText{"("}, JniType<P>::kText..., FixedText{")"}, JniType<R>::kText);
};

}  // namespace detail

template <class Signature>
inline constexpr const char* kSignature = detail::SignatureOf<Signature>::kText.chars;

}  // namespace plexa::java
