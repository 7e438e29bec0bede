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
#include <type_traits>
#include <utility>

#include <lumora/platform/events/api.h>
#include <lumora/platform/java/env.h>
#include <lumora/platform/java/exception.h>
#include <lumora/platform/java/object.h>

LUMORA_API_BEGIN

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

// An object of the Java class `Name` (dotted). The constructor takes the
// caller's word for the class, as a cast does; Checked asks the VM.
template <FixedText Name>
class Typed : public Object {
 public:
  static constexpr FixedText kName = Name;
  Typed() = default;
  explicit Typed(Object object) : Object(std::move(object)) {}

  // Throws Error when `object` is of another class (null passes as null).
  static Typed Checked(Object object) {
    if (object && !Env()->IsInstanceOf(object.Get(), Class::ForName(Name.chars).Get())) {
      throw Error("an object of another class where " + std::string(Name.chars) + " is declared");
    }
    return Typed(std::move(object));
  }
};

namespace detail {

// The JNI type of T; a type without one does not compile.
template <class T>
constexpr auto JniTypeOf() {
  if constexpr (std::is_void_v<T>) {
    return FixedText{"V"};
  } else if constexpr (std::is_same_v<T, bool>) {
    return FixedText{"Z"};
  } else if constexpr (std::is_same_v<T, std::int32_t>) {
    return FixedText{"I"};
  } else if constexpr (std::is_same_v<T, std::string> ||
                       std::is_same_v<T, std::optional<std::string>>) {
    return FixedText{"Ljava/lang/String;"};
  } else if constexpr (std::is_same_v<T, Object>) {
    return FixedText{"Ljava/lang/Object;"};
  } else if constexpr (std::is_same_v<T, Class>) {
    return FixedText{"Ljava/lang/Class;"};
  } else {
    static_assert(
        requires { T::kName; }, "the type has no Java type (see signature.h)");
    FixedText name = T::kName;
    for (char& c : name.chars) c = c == '.' ? '/' : c;
    return Join(FixedText{"L"}, name, FixedText{";"});
  }
}

template <class T>
inline constexpr auto kJniType = JniTypeOf<T>();

template <class Signature>
struct SignatureOf;
template <class R, class... P>
struct SignatureOf<R(P...)> {
  static constexpr auto kText = Join(FixedText{"("}, kJniType<P>..., FixedText{")"}, kJniType<R>);
};

}  // namespace detail

template <class Signature>
inline constexpr const char* kSignature = detail::SignatureOf<Signature>::kText.chars;

}  // namespace plexa::java

LUMORA_API_END

// The method handles, which define Object::Call and Class::CallStatic.
#include <lumora/platform/java/method.h>
