#pragma once

// Outside text (a resource name, a script's action, a command-line value)
// echoed in a message: quoted, with everything that could cut the message,
// forge a line or drive a terminal written as a visible escape.

#include <string>
#include <string_view>

#include <lumora/platform/events/api.h>

LUMORA_API_BEGIN

namespace plexa {

// `text` with `"` and `\` escaped as `\"` and `\\`, newline, return and tab
// as `\n`, `\r`, `\t`, other control characters (C0, DEL, C1) as `\u00XX`,
// and bytes that are not UTF-8 as `\xXX`. Other characters are kept as they
// are (Chinese text stays readable).
std::string Escaped(std::string_view text);

// Escaped(text) between double quotes.
std::string Quoted(std::string_view text);

// Whether Escaped would change more than quotes and backslashes: the text
// holds a control character or a byte that is not UTF-8.
bool HasControlOrInvalidBytes(std::string_view text);

}  // namespace plexa

LUMORA_API_END
