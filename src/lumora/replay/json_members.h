#pragma once

// The top-level members of a JSON object text, read without building a tree
// (nlohmann's SAX interface), so that what a line costs is bounded by its
// length: texts, whole numbers, true and false, and lists of at most
// kMaxListTexts texts are kept; a member of another kind (a longer list too)
// is kept as that kind only. Nesting deeper than kMaxDepth ends the read.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lumora::replay::detail {

inline constexpr std::size_t kMaxDepth = 16;
inline constexpr std::size_t kMaxListTexts = 16;

struct JsonMember {
  enum class Kind { Text, Integer, Boolean, TextList, Other };
  Kind kind = Kind::Other;
  std::string text;
  std::int64_t integer = 0;  // also for a whole number too large for it: see `tooLarge`
  bool tooLarge = false;
  bool boolean = false;
  std::vector<std::string> texts;
};

struct JsonMembers {
  // In the order of the text; a name given twice keeps its last value.
  std::vector<std::pair<std::string, JsonMember>> members;

  const JsonMember* Find(std::string_view name) const;
  // The member as a text, or empty when it is missing or no text.
  const std::string* Text(std::string_view name) const;
};

// The members of `text`; empty with `why` set when it is no JSON object, is
// nested too deep or holds too long a list.
std::optional<JsonMembers> ReadMembers(std::string_view text, std::string& why);

}  // namespace lumora::replay::detail
