#include <cstddef>

#include <lumora/platform/java/exception.h>
#include <lumora/platform/java/text.h>

namespace plexa::java {
namespace {

constexpr char16_t kReplacement = 0xFFFD;
constexpr std::size_t kStackUnits = 256;

// Decodes the sequence of two to four bytes at `text[i]`, advancing `i`.
// Malformed input (overlong forms, surrogates, values past U+10FFFF,
// truncated sequences) gives U+FFFD and consumes one byte.
char32_t DecodeOne(std::string_view text, std::size_t& i) {
  constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
  const auto lead = static_cast<unsigned char>(text[i]);
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  char32_t value = lead & (0x7F >> length);
  bool valid = lead >= 0xC0 && lead < 0xF8 && i + length <= text.size();
  for (std::size_t k = 1; valid && k < length; ++k) {
    const auto byte = static_cast<unsigned char>(text[i + k]);
    valid = (byte & 0xC0) == 0x80;
    value = (value << 6) | (byte & 0x3F);
  }
  valid =
      valid && value >= kMinimum[length] && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
  i += valid ? length : 1;
  return valid ? value : kReplacement;
}

// Writes `value` (not ASCII) at `out` and returns the end.
char* PutCodePoint(char32_t value, char* out) {
  constexpr unsigned char kLead[] = {0, 0, 0xC0, 0xE0, 0xF0};
  const std::size_t length = value < 0x800 ? 2 : value < 0x10000 ? 3 : 4;
  for (std::size_t k = length - 1; k > 0; --k, value >>= 6) {
    out[k] = static_cast<char>(0x80 | (value & 0x3F));
  }
  out[0] = static_cast<char>(kLead[length] | value);
  return out + length;
}

}  // namespace

void AppendUtf16(std::string_view utf8, std::u16string& out) {
  // Never more units than bytes: a four-byte sequence gives two units.
  const std::size_t start = out.size();
  out.resize(start + utf8.size());
  char16_t* to = out.data() + start;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    const char32_t value = byte < 0x80 ? byte : DecodeOne(utf8, i);
    if (byte < 0x80) ++i;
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
      to = PutCodePoint(0x10000 + ((unit - 0xD800) << 10) + (utf16[++i] - 0xDC00), to);
    } else {
      // A lone surrogate becomes U+FFFD.
      to = PutCodePoint(unit >= 0xD800 && unit <= 0xDFFF ? kReplacement : unit, to);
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
