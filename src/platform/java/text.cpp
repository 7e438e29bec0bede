#include <cstddef>
#include <cstdint>

#include <lumora/platform/java/exception.h>
#include <lumora/platform/java/text.h>

namespace plexa::java {
namespace {

constexpr char16_t kReplacement = 0xFFFD;
constexpr std::size_t kStackUnits = 256;

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Decodes one UTF-8 sequence at `text[i]`, advancing `i`. Malformed input
// (overlong forms, surrogates, values past U+10FFFF, truncated sequences)
// gives U+FFFD and consumes one byte.
char32_t DecodeOne(std::string_view text, std::size_t& i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  std::size_t length = 0;
  char32_t value = 0;
  char32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    value = lead & 0x1F;
    minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    value = lead & 0x0F;
    minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    value = lead & 0x07;
    minimum = 0x10000;
  } else {
    ++i;
    return kReplacement;
  }
  if (i + length > text.size()) {
    ++i;
    return kReplacement;
  }
  for (std::size_t k = 1; k < length; ++k) {
    const auto byte = static_cast<unsigned char>(text[i + k]);
    if (!IsContinuation(byte)) {
      ++i;
      return kReplacement;
    }
    value = (value << 6) | (byte & 0x3F);
  }
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    ++i;
    return kReplacement;
  }
  i += length;
  return value;
}

// Writes `value` at `out` and returns the end.
char* PutCodePoint(char32_t value, char* out) {
  if (value < 0x80) {
    *out++ = static_cast<char>(value);
  } else if (value < 0x800) {
    *out++ = static_cast<char>(0xC0 | (value >> 6));
    *out++ = static_cast<char>(0x80 | (value & 0x3F));
  } else if (value < 0x10000) {
    *out++ = static_cast<char>(0xE0 | (value >> 12));
    *out++ = static_cast<char>(0x80 | ((value >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (value & 0x3F));
  } else {
    *out++ = static_cast<char>(0xF0 | (value >> 18));
    *out++ = static_cast<char>(0x80 | ((value >> 12) & 0x3F));
    *out++ = static_cast<char>(0x80 | ((value >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (value & 0x3F));
  }
  return out;
}

}  // namespace

void AppendUtf16(std::string_view utf8, std::u16string& out) {
  // Never more units than bytes: a four-byte sequence gives two units.
  const std::size_t start = out.size();
  out.resize(start + utf8.size());
  char16_t* to = out.data() + start;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if (byte < 0x80) {
      *to++ = byte;
      ++i;
      continue;
    }
    const char32_t value = DecodeOne(utf8, i);
    if (value < 0x10000) {
      *to++ = static_cast<char16_t>(value);
    } else {
      const char32_t offset = value - 0x10000;
      *to++ = static_cast<char16_t>(0xD800 + (offset >> 10));
      *to++ = static_cast<char16_t>(0xDC00 + (offset & 0x3FF));
    }
  }
  out.resize(static_cast<std::size_t>(to - out.data()));
}

void AppendUtf8(std::u16string_view utf16, std::string& out) {
  // Never more than three bytes a unit: a surrogate pair gives four for two.
  const std::size_t start = out.size();
  out.resize(start + utf16.size() * 3);
  char* to = out.data() + start;
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    const char16_t unit = utf16[i];
    if (unit < 0x80) {
      *to++ = static_cast<char>(unit);
    } else if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
               utf16[i + 1] <= 0xDFFF) {
      const char32_t high = unit - 0xD800;
      const char32_t low = utf16[i + 1] - 0xDC00;
      to = PutCodePoint(0x10000 + (high << 10) + low, to);
      ++i;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      to = PutCodePoint(kReplacement, to);  // a lone surrogate
    } else {
      to = PutCodePoint(unit, to);
    }
  }
  out.resize(static_cast<std::size_t>(to - out.data()));
}

jstring NewJavaString(JNIEnv* env, std::string_view utf8) {
  std::u16string units;
  AppendUtf16(utf8, units);
  jstring text = env->NewString(reinterpret_cast<const jchar*>(units.data()),
                                static_cast<jsize>(units.size()));
  if (text == nullptr) {
    detail::ThrowIfPending(env);
    throw Error("cannot create a Java string");
  }
  return text;
}

std::optional<std::string> ReadJavaString(JNIEnv* env, jstring text) {
  if (text == nullptr) return std::nullopt;
  const jsize length = env->GetStringLength(text);
  jchar stackUnits[kStackUnits];
  std::u16string heapUnits;
  jchar* units = stackUnits;
  if (static_cast<std::size_t>(length) > kStackUnits) {
    heapUnits.resize(static_cast<std::size_t>(length));
    units = reinterpret_cast<jchar*>(heapUnits.data());
  }
  env->GetStringRegion(text, 0, length, units);
  std::string out;
  AppendUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(units),
                                 static_cast<std::size_t>(length)),
             out);
  return out;
}

}  // namespace plexa::java
