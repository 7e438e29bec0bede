#include <lumora/platform/engine/quoted.h>
#include <lumora/replay/json_text.h>

namespace lumora::replay::detail {
namespace {

// The length of the well-formed UTF-8 sequence at `at` (a lead byte of 0x80
// or more), or 0 when the bytes there are not one.
std::size_t Utf8Length(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong form
    if (lead == 0xED) high = 0x9F;  // no surrogate
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
  } else {
    return 0;
  }
  if (at + length > text.size() || byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
  }
  return length;
}

}  // namespace

void AppendJsonText(std::string& out, std::string_view text) {
  // plexa::Escaped writes JSON's escapes but a byte that is not UTF-8 as
  // \xHH, which JSON lacks: such bytes become U+FFFD first.
  std::string valid;
  for (std::size_t at = 0, plain = 0; at <= text.size();) {
    if (at == text.size()) {
      if (plain > 0) valid.append(text, plain);
      break;
    }
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x80) {
      ++at;
    } else if (const std::size_t length = Utf8Length(text, at)) {
      at += length;
    } else {
      valid.append(text, plain, at - plain).append("\xEF\xBF\xBD");
      plain = ++at;
    }
  }
  out += '"';
  out += plexa::Escaped(valid.empty() ? text : std::string_view(valid));
  out += '"';
}

}  // namespace lumora::replay::detail
