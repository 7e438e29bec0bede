#pragma once

// Text from the game or the SDK (a slot id, an error) written into an HTML
// page as text and nothing else: `&`, `<`, `>`, `"` and `'` become character
// references, so it can stand in an element or a quoted attribute; control
// characters other than tab are written as visible escapes (`\n`, `\x1b`,
// as plexa::ControlsEscaped writes them) and bytes that are not UTF-8 as
// U+FFFD, so the page stays valid UTF-8.

#include <string>
#include <string_view>

#include <lumora/platform/events/api.h>

LUMORA_API_BEGIN

namespace lumora::inspector {

std::string HtmlText(std::string_view text);

}  // namespace lumora::inspector

LUMORA_API_END
