#include <algorithm>

#include <lumora/platform/engine/quoted.h>
#include <lumora/platform/text/utf8.h>
#include <lumora/replay/json_text.h>

namespace lumora::replay::detail {
namespace {

// `text` with each byte that is not part of well-formed UTF-8 made U+FFFD.
std::string ValidUtf8(std::string_view text) {
  std::string valid;
  valid.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const plexa::utf8::Sequence sequence =
        plexa::utf8::Decode(text, at, plexa::utf8::Malformed::kReport);
    if (sequence.length == 0) {
      plexa::utf8::Append(valid, plexa::utf8::kReplacement);
      ++at;
    } else {
      valid.append(text, at, sequence.length);
      at += sequence.length;
    }
  }
  return valid;
}

}  // namespace

void AppendJsonText(std::string& out, std::string_view text) {
  out += '"';
  // Most texts (slot ids, names, payloads of ASCII) need no escape.
  const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\';
  });
  if (plain) {
    out += text;
  } else {
    // plexa::Escaped writes JSON's escapes, but a byte that is not UTF-8 as
    // \xHH, which JSON lacks.
    out += plexa::Escaped(ValidUtf8(text));
  }
  out += '"';
}

}  // namespace lumora::replay::detail
