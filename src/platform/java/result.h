#pragma once

// The result of one bridge call: what the caller asked for and the slot the
// call fills. ResultOf<R> names the kind of a C++ result type and takes the
// value out; object.h adds the one for Object.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "platform/java/ref.h"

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
