#pragma once

// The UTF-8 codec of the plugin: one decoder of well-formed UTF-8 (no
// overlong forms, no encoded surrogates, nothing past U+10FFFF, no cut or
// stray sequence), with a named policy for bytes that are not, and the
// encoders to UTF-8 and UTF-16.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include <lumora/platform/events/api.h>

LUMORA_API_BEGIN

namespace plexa::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// What Decode does with bytes that are no well-formed sequence.
enum class Malformed {
  // The first byte reads as U+FFFD, and decoding goes on after it (the Java
  // bridge's texts: never a failure).
  kReplace,
  // std::invalid_argument "invalid UTF-8 at byte N" (the string tools).
  kThrow,
  // A sequence of length 0, and the caller writes the byte its own way
  // (quoted text escapes it).
  kReport,
};

// One decoded character: its code point and how many bytes it took.
struct Sequence {
  char32_t code;
  std::size_t length;
};

// The character at text[at] (at < text.size()); bytes that are no
// well-formed sequence as `malformed` says.
inline Sequence Decode(std::string_view text, std::size_t at, Malformed malformed) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  char32_t code = 0;
  char32_t minimum = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1F, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0F, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07, minimum = 0x10000;
  }
  bool valid = length != 0 && length <= text.size() - at;
  for (std::size_t i = 1; valid && i < length; ++i) {
    valid = (byte(at + i) & 0xC0) == 0x80;
    code = (code << 6) | (byte(at + i) & 0x3F);
  }
  valid = valid && code >= minimum && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
  if (valid) return {code, length};
  switch (malformed) {
    case Malformed::kReplace:
      return {kReplacement, 1};
    case Malformed::kThrow:
      throw std::invalid_argument("invalid UTF-8 at byte " + std::to_string(at));
    case Malformed::kReport:
      break;
  }
  return {0, 0};
}

// Whether `code` is a Unicode scalar value: what UTF-8 can encode.
inline bool IsScalar(char32_t code) { return code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF); }

// Writes the UTF-8 of the scalar value `code` at `out`; returns the end.
inline char* Encode(char32_t code, char* out) {
  if (code < 0x80) {
    *out++ = static_cast<char>(code);
    return out;
  }
  constexpr unsigned char kLead[] = {0, 0, 0xC0, 0xE0, 0xF0};
  const std::size_t length = code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
  for (std::size_t k = length - 1; k > 0; --k, code >>= 6) {
    out[k] = static_cast<char>(0x80 | (code & 0x3F));
  }
  out[0] = static_cast<char>(kLead[length] | code);
  return out + length;
}

// Appends the UTF-8 of the scalar value `code`.
inline void Append(std::string& out, char32_t code) {
  char bytes[4];
  out.append(bytes, static_cast<std::size_t>(Encode(code, bytes) - bytes));
}

// Writes the UTF-16 of the scalar value `code` at `out` (one unit, or a
// surrogate pair); returns the end.
inline char16_t* EncodeUtf16(char32_t code, char16_t* out) {
  if (code < 0x10000) {
    *out++ = static_cast<char16_t>(code);
    return out;
  }
  code -= 0x10000;
  *out++ = static_cast<char16_t>(0xD800 + (code >> 10));
  *out++ = static_cast<char16_t>(0xDC00 + (code & 0x3FF));
  return out;
}

}  // namespace plexa::utf8

LUMORA_API_END
