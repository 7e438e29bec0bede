#include <cstdint>
#include <cstdio>
#include <cstring>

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

// The length of the control character other than tab at `at`: 1 for C0 and
// DEL, 2 for C1 (U+0080 to U+009F, lead byte 0xC2, which is never a
// continuation byte), 0 for anything else.
std::size_t LineControlAt(std::string_view text, std::size_t at) {
  const auto byte = static_cast<unsigned char>(text[at]);
  if ((byte < 0x20 && byte != '\t') || byte == 0x7F) return 1;
  if (byte == 0xC2 && at + 1 < text.size()) {
    const auto next = static_cast<unsigned char>(text[at + 1]);
    if (next >= 0x80 && next <= 0x9F) return 2;
  }
  return 0;
}

}  // namespace

std::string Escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    char32_t code = 0;
    const std::size_t length = Utf8Sequence(text, at, code);
    if (length == 0) {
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

std::string ControlsEscaped(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 16);
  std::size_t plain = 0;  // start of the run not yet copied
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = LineControlAt(text, at);
    if (length == 0) {
      ++at;
      continue;
    }
    out.append(text.substr(plain, at - plain));
    const auto byte = static_cast<unsigned char>(text[at]);
    if (length == 2) {
      AppendHex(out, "\\u", static_cast<unsigned char>(text[at + 1]), 4);
    } else if (byte == '\n') {
      out += "\\n";
    } else if (byte == '\r') {
      out += "\\r";
    } else if (byte == '\0') {
      out += "\\0";
    } else {
      AppendHex(out, "\\x", byte, 2);
    }
    at += length;
    plain = at;
  }
  out.append(text.substr(plain));
  return out;
}

bool HasLineControls(std::string_view text) {
  // Every log line passes here, so the bytes that may start a control
  // character (below 0x20, DEL, the C1 lead 0xC2) are looked for eight at a
  // time, and the exact check runs only from the first word holding one.
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kHigh = 0x8080808080808080;
  const auto hasZero = [&](std::uint64_t x) { return (x - kOnes) & ~x & kHigh; };
  std::size_t at = 0;
  for (; at + 8 <= text.size(); at += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + at, 8);
    const std::uint64_t below = (word - kOnes * 0x20) & ~word & kHigh;
    if (below | hasZero(word ^ (kOnes * 0x7F)) | hasZero(word ^ (kOnes * 0xC2))) break;
  }
  for (; at < text.size(); ++at) {
    if (LineControlAt(text, at) != 0) return true;
  }
  return false;
}

}  // namespace plexa
