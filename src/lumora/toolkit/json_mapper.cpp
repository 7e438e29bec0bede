#include <lumora/toolkit/json_mapper.h>

namespace Toolkit::detail {

nlohmann::json Parse(std::string_view text) {
  // The parser takes a NUL byte for the end of the input and would accept
  // whatever follows one; JSON text never holds one (it is written \u0000).
  if (text.find('\0') != std::string_view::npos)
    return nlohmann::json(nlohmann::json::value_t::discarded);
  // Without exceptions: a text that is not one complete JSON value comes back
  // as a discarded value. Comments are not JSON and are refused.
  return nlohmann::json::parse(text.begin(), text.end(), /*cb=*/nullptr,
                               /*allow_exceptions=*/false, /*ignore_comments=*/false);
}

}  // namespace Toolkit::detail
