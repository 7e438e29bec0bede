#pragma once

// Appends a text as a JSON string (plexa::Escaped between double quotes: `"` and `\` escaped,
// control characters as \n, \r, \t or \u00XX), each byte that is not part of
// well-formed UTF-8 written as U+FFFD, so that every line the recorder
// writes is JSON whatever text the SDK handed over.

#include <string>
#include <string_view>

namespace lumora::replay::detail {

void AppendJsonText(std::string& out, std::string_view text);

}  // namespace lumora::replay::detail
