/*
 * Escapes control characters first, then walks the result one UTF-8 code point at a time, so that
 * only whole, valid sequences are copied to the output.
 */
#include <utf8proc.h>

#include <lumora/inspector/html_text.h>
#include <lumora/platform/engine/quoted.h>

namespace lumora::inspector {

std::string HtmlText(std::string_view text) {
  const std::string visible = plexa::ControlsEscaped(text);
  std::string html;
  html.reserve(visible.size());
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(visible.data());
  const auto size = static_cast<utf8proc_ssize_t>(visible.size());
  for (utf8proc_ssize_t at = 0; at < size;) {
    utf8proc_int32_t code = 0;
    const utf8proc_ssize_t length = utf8proc_iterate(bytes + at, size - at, &code);
    // An invalid byte is replaced alone and decoding resumes at the next one, so the bytes a,
    // 0xFF, b keep their "b"; adding the negative error length to `at` would move it backwards.
    if (length <= 0) {
      html += "\xEF\xBF\xBD";  // U+FFFD
      ++at;
      continue;
    }
    switch (code) {
      case '&':
        html += "&amp;";
        break;
      case '<':
        html += "&lt;";
        break;
      case '>':
        html += "&gt;";
        break;
      case '"':
        html += "&quot;";
        break;
      case '\'':
        html += "&#39;";
        break;
      default:
        html.append(visible, static_cast<std::size_t>(at), static_cast<std::size_t>(length));
    }
    at += length;
  }
  return html;
}

}  // namespace lumora::inspector
