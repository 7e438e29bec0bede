#include <cstdint>
#include <cstdio>
#include <cstring>

#include <lumora/platform/engine/quoted.h>
#include <lumora/platform/text/utf8.h>

namespace plexa {
namespace {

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
    const auto [code, length] = utf8::Decode(text, at, utf8::Malformed::kReport);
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
    const auto [code, length] = utf8::Decode(text, at, utf8::Malformed::kReport);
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
