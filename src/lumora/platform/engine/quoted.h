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

// `text` as one line of a terminal or a log file: its control characters but
// tab written as `\n`, `\r`, `\0` (NUL), `\xHH` (other C0 and DEL) or
// `\u00HH` (C1). Everything else is kept, backslashes and bytes that are not
// UTF-8 included, so text without control characters comes back unchanged.
std::string ControlsEscaped(std::string_view text);

// Whether `text` holds a control character other than tab, which
// ControlsEscaped would change.
bool HasLineControls(std::string_view text);

}  // namespace plexa

LUMORA_API_END
