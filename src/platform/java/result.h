#pragma once

// The result of one bridge call: what the caller asked for, the slot the call
// fills and how it is filled. ResultOf<R> names the kind of a C++ result type
// and takes the value out; object.h adds the one for Object.

#include <jni.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include <lumora/platform/events/api.h>
#include <lumora/platform/java/ref.h>

LUMORA_API_BEGIN

namespace plexa::java::detail {

enum class ResultKind : std::uint8_t { Void, Bool, Int, Text, Object };

struct ResultSlot {
  explicit ResultSlot(ResultKind wanted) : want(wanted) {}
  ResultKind want;
  bool flag = false;
  std::int32_t number = 0;
  std::optional<std::string> text;
  GlobalRef object;
};

struct Overload;

// Throws Error when what `method` returns cannot be read as `want`; checked
// before the call, so a misread call never reaches Java.
void CheckResultFits(const Overload& method, ResultKind want);
// Reads what `method` returned (a reference still local) as `out` wants it.
void StoreResult(JNIEnv* env, const Overload& method, jvalue result, ResultSlot& out);

template <class R>
struct ResultOf;

template <>
struct ResultOf<void> {
  static constexpr ResultKind kKind = ResultKind::Void;
  static void Take(ResultSlot&) {}
};
template <>
struct ResultOf<bool> {
  static constexpr ResultKind kKind = ResultKind::Bool;
  static bool Take(ResultSlot& slot) { return slot.flag; }
};
template <>
struct ResultOf<std::int32_t> {
  static constexpr ResultKind kKind = ResultKind::Int;
  static std::int32_t Take(ResultSlot& slot) { return slot.number; }
};
template <>
struct ResultOf<std::optional<std::string>> {
  static constexpr ResultKind kKind = ResultKind::Text;
  static std::optional<std::string> Take(ResultSlot& slot) { return std::move(slot.text); }
};

}  // namespace plexa::java::detail

LUMORA_API_END
