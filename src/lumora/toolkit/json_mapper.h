#pragma once

// Toolkit::FromJson<T>: maps a JSON text onto a new value of type T, most
// often a record, a struct with public fields declared once with
// LUMORA_TOOLKIT_RECORD next to it:
//
//   struct Entry { std::int32_t Id = 0; std::string Name; std::vector<Part> Parts; };
//   LUMORA_TOOLKIT_RECORD(Entry, Id, Name, Parts)
//
//   std::optional<Entry> entry = Toolkit::FromJson<Entry>(text);
//
// A field is filled from the JSON member of exactly its name (case included).
// The rules:
//   - a record needs a JSON object; a missing member, or one whose value is
//     null, leaves the field at the value the record gives it by default;
//   - members the record does not declare are ignored, at any depth;
//   - texts need JSON strings; booleans need true or false; integer fields
//     need JSON integers within the field's range (no fraction, no exponent,
//     no rounding or wrapping); floating-point fields take any JSON number;
//     lists (std::vector) need JSON arrays whose every element maps onto the
//     element type (a null element is a wrong type); nested records map
//     recursively;
//   - anything else (malformed JSON, a text that is not one JSON value, a
//     value of the wrong type at any declared place, an integer out of range)
//     yields nothing. Nothing partial is returned, and no exception is thrown
//     for any text.
// A byte-order mark before the text is skipped; strings must be valid UTF-8.

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include <lumora/platform/events/api.h>

LUMORA_API_BEGIN

namespace Toolkit {

// One declared field of a record: the member's name and the member.
template <class Record, class Member>
struct Field {
  std::string_view name;
  Member Record::*member;
};

template <class Record, class Member>
constexpr Field<Record, Member> MakeField(std::string_view name, Member Record::*member) {
  return {name, member};
}

namespace detail {

// The declared fields of a record T, found by argument-dependent lookup of the
// function that LUMORA_TOOLKIT_RECORD defines in T's namespace.
template <class T>
concept Record = requires {
  ToolkitRecordFields(std::type_identity<T>{});
};

template <class T>
inline constexpr bool kIsVector = false;
template <class T, class A>
inline constexpr bool kIsVector<std::vector<T, A>> = true;

template <class>
inline constexpr bool kUnmapped = false;

// Parses one complete JSON value; a discarded value when the text is not one.
nlohmann::json Parse(std::string_view text);

template <class Integer>
bool ReadInteger(const nlohmann::json& json, Integer& out) {
  using Limits = std::numeric_limits<Integer>;
  if (json.is_number_unsigned()) {
    const auto value = json.get<std::uint64_t>();
    if (value > static_cast<std::uint64_t>(Limits::max())) return false;
    out = static_cast<Integer>(value);
    return true;
  }
  if (json.is_number_integer()) {
    const auto value = json.get<std::int64_t>();
    if constexpr (std::is_unsigned_v<Integer>) {
      if (value < 0 || static_cast<std::uint64_t>(value) > Limits::max()) return false;
    } else {
      if (value < Limits::min() || value > Limits::max()) return false;
    }
    out = static_cast<Integer>(value);
    return true;
  }
  return false;
}

template <class T>
bool Read(const nlohmann::json& json, T& out) {
  if constexpr (std::is_same_v<T, std::string>) {
    if (!json.is_string()) return false;
    out = json.get_ref<const std::string&>();
    return true;
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!json.is_boolean()) return false;
    out = json.get<bool>();
    return true;
  } else if constexpr (std::is_integral_v<T>) {
    return ReadInteger(json, out);
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!json.is_number()) return false;
    out = json.get<T>();
    return true;
  } else if constexpr (kIsVector<T>) {
    if (!json.is_array()) return false;
    T list;
    list.reserve(json.size());
    for (const auto& element : json) {
      typename T::value_type value{};
      if (!Read(element, value)) return false;
      list.push_back(std::move(value));
    }
    out = std::move(list);
    return true;
  } else if constexpr (Record<T>) {
    if (!json.is_object()) return false;
    return std::apply(
        [&](const auto&... field) {
          return ([&] {
            const auto member = json.find(field.name);
            if (member == json.end() || member->is_null()) return true;
            return Read(*member, out.*(field.member));
          }() && ...);
        },
        ToolkitRecordFields(std::type_identity<T>{}));
  } else {
    static_assert(kUnmapped<T>,
                  "Toolkit::FromJson: no mapping for this type; declare records with "
                  "LUMORA_TOOLKIT_RECORD");
    return false;
  }
}

}  // namespace detail

// The value of type T that `text` describes, or nothing (see the rules above).
template <class T>
std::optional<T> FromJson(std::string_view text) {
  const nlohmann::json json = detail::Parse(text);
  if (json.is_discarded()) return std::nullopt;
  T value{};
  if (!detail::Read(json, value)) return std::nullopt;
  return value;
}

}  // namespace Toolkit

// Declares the mapped fields of record type `Type`, by member name. Use it in
// the namespace of `Type`, after its definition.
#define LUMORA_TOOLKIT_RECORD(Type, ...)                                             \
  [[maybe_unused]] constexpr auto ToolkitRecordFields(std::type_identity<Type>) {    \
    using ToolkitSelf = Type;                                                        \
    return std::tuple{LUMORA_TOOLKIT_FOR_EACH_(LUMORA_TOOLKIT_FIELD_, __VA_ARGS__)}; \
  }

#define LUMORA_TOOLKIT_FIELD_(member) ::Toolkit::MakeField(#member, &ToolkitSelf::member),

// Applies `macro` to each argument (up to 256 of them).
#define LUMORA_TOOLKIT_FOR_EACH_(macro, ...) \
  __VA_OPT__(LUMORA_TOOLKIT_EXPAND_(LUMORA_TOOLKIT_FOR_EACH_STEP_(macro, __VA_ARGS__)))
#define LUMORA_TOOLKIT_FOR_EACH_STEP_(macro, first, ...) \
  macro(first) __VA_OPT__(LUMORA_TOOLKIT_FOR_EACH_AGAIN_ LUMORA_TOOLKIT_PARENS_(macro, __VA_ARGS__))
#define LUMORA_TOOLKIT_FOR_EACH_AGAIN_() LUMORA_TOOLKIT_FOR_EACH_STEP_
#define LUMORA_TOOLKIT_PARENS_ ()
#define LUMORA_TOOLKIT_EXPAND_(...) \
  LUMORA_TOOLKIT_EXPAND3_(          \
      LUMORA_TOOLKIT_EXPAND3_(LUMORA_TOOLKIT_EXPAND3_(LUMORA_TOOLKIT_EXPAND3_(__VA_ARGS__))))
#define LUMORA_TOOLKIT_EXPAND3_(...) \
  LUMORA_TOOLKIT_EXPAND2_(           \
      LUMORA_TOOLKIT_EXPAND2_(LUMORA_TOOLKIT_EXPAND2_(LUMORA_TOOLKIT_EXPAND2_(__VA_ARGS__))))
#define LUMORA_TOOLKIT_EXPAND2_(...) \
  LUMORA_TOOLKIT_EXPAND1_(           \
      LUMORA_TOOLKIT_EXPAND1_(LUMORA_TOOLKIT_EXPAND1_(LUMORA_TOOLKIT_EXPAND1_(__VA_ARGS__))))
#define LUMORA_TOOLKIT_EXPAND1_(...) __VA_ARGS__

LUMORA_API_END
