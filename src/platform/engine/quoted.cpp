/*
 * Turns outside text into a printable form by walking it one UTF-8 sequence at a time. The same
 * decoder serves both the escaping and the yes-or-no check, so the two agree on which bytes are
 * malformed. A decoded length of 0 marks a bad byte; any other length is the step to the next
 * sequence.
 */
#include <cstdint>
#include <cstdio>

#include <lumora/platform/engine/quoted.h>

namespace plexa {
namespace {

// The length of the well-formed UTF-8 sequence at `at` and its code point;
// 0 when the bytes there are not one (overlong forms and surrogates too).
std::size_t Utf8Sequence(std::string_view text, std::size_t at, char32_t& code) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  std::size_t length = 0;
  char32_t minimum = 0;
  if (lead < 0x80) {
    code = lead;
    return 1;
  }
  // C0 and C1 could only begin overlong forms, and 80 to BF are continuation bytes, so none of
  // them is accepted as a lead.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1F, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0F, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07, minimum = 0x10000;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(at + i) & 0x3F);
  }
  // The bytes E0 80 80 decode to 0, below the three-byte minimum of 0x800, and are refused here as
  // overlong.
  if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

bool IsControl(char32_t code) { return code < 0x20 || (code >= 0x7F && code <= 0x9F); }

void AppendHex(std::string& out, const char* prefix, unsigned value, int digits) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%0*x", digits, value);
  out += prefix;
  out += buffer;
}

}  // namespace

std::string Escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    char32_t code = 0;
    const std::size_t length = Utf8Sequence(text, at, code);
    if (length == 0) {
      // Only one byte is consumed, so a valid character after a broken lead survives: C3 41 gives
      // \xc3A. The unsigned cast prevents sign extension, keeping the value to two digits.
      AppendHex(out, "\\x", static_cast<unsigned char>(text[at]), 2);
      ++at;
      continue;
    }
    switch (code) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (IsControl(code)) {
          AppendHex(out, "\\u", static_cast<unsigned>(code), 4);
        } else {
          out.append(text.substr(at, length));
        }
    }
    at += length;
  }
  return out;
}

std::string Quoted(std::string_view text) { return '"' + Escaped(text) + '"'; }

bool HasControlOrInvalidBytes(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    char32_t code = 0;
    const std::size_t length = Utf8Sequence(text, at, code);
    if (length == 0 || IsControl(code)) return true;
    at += length;
  }
  return false;
}

}  // namespace plexa
