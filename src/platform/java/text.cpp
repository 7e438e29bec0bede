/*
 * Converts text between UTF-8 on the C++ side and UTF-16 on the Java side. Both converters append
 * to the caller's string: they grow it to the worst-case size, write through a raw pointer and cut
 * it back to what was written. The two JNI functions build on them, one creating a Java string and
 * the other copying one out. Malformed input does not fail; it turns into U+FFFD.
 */
#include <utf8proc.h>

#include <cstddef>

#include <lumora/platform/java/exception.h>
#include <lumora/platform/java/text.h>

namespace plexa::java {
namespace {

constexpr char16_t kReplacement = 0xFFFD;
constexpr std::size_t kStackUnits = 256;

}  // namespace

void AppendUtf16(std::string_view utf8, std::u16string& out) {
  // Never more units than bytes: a four-byte sequence gives two units.
  const std::size_t start = out.size();
  out.resize(start + utf8.size());
  char16_t* to = out.data() + start;
  for (std::size_t i = 0; i < utf8.size();) {
    utf8proc_int32_t value = static_cast<unsigned char>(utf8[i]);
    utf8proc_ssize_t length = 1;
    if (value >= 0x80) {
      // utf8proc takes the well-formed sequences only (no overlong forms, no
      // surrogates, nothing past U+10FFFF); anything else gives U+FFFD and
      // consumes one byte.
      length = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(utf8.data() + i),
                                static_cast<utf8proc_ssize_t>(utf8.size() - i), &value);
      if (length <= 0) {
        value = kReplacement;
        length = 1;
      }
    }
    i += static_cast<std::size_t>(length);
    if (value < 0x10000) {
      *to++ = static_cast<char16_t>(value);
    } else {
      // U+1F600 gives offset 0xF600: its top ten bits, 0x3D, make 0xD83D and its low ten, 0x200,
      // make 0xDE00.
      const char32_t offset = static_cast<char32_t>(value) - 0x10000;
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
  auto* to = reinterpret_cast<utf8proc_uint8_t*>(out.data() + start);
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    const char16_t unit = utf16[i];
    if (unit < 0x80) {
      *to++ = static_cast<utf8proc_uint8_t>(unit);
    } else if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
               utf16[i + 1] <= 0xDFFF) {
      // The unit was read before ++i moves on to the low half, and the loop's own step then passes
      // the pair. 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      to += utf8proc_encode_char(0x10000 + ((unit - 0xD800) << 10) + (utf16[++i] - 0xDC00), to);
    } else {
      // A lone surrogate becomes U+FFFD.
      to += utf8proc_encode_char(unit >= 0xD800 && unit <= 0xDFFF ? kReplacement : unit, to);
    }
  }
  out.resize(static_cast<std::size_t>(reinterpret_cast<char*>(to) - out.data()));
}

// Goes through UTF-16 because JNI's NewStringUTF expects modified UTF-8, which encodes NUL and
// characters past U+FFFF differently. The result is a local reference.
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
  // A null reference stays distinct from an empty Java string, which gives an empty text.
  if (text == nullptr) return std::nullopt;
  const jsize length = env->GetStringLength(text);
  jchar stackUnits[kStackUnits];
  std::u16string heapUnits;
  jchar* units = stackUnits;
  // Up to 256 units fit the stack buffer; from 257 on the heap is used.
  if (static_cast<std::size_t>(length) > kStackUnits) {
    heapUnits.resize(static_cast<std::size_t>(length));
    units = reinterpret_cast<jchar*>(heapUnits.data());
  }
  // The region call copies the units, so there is no pinned buffer to release if a later step
  // throws.
  env->GetStringRegion(text, 0, length, units);
  std::string out;
  AppendUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(units),
                                 static_cast<std::size_t>(length)),
             out);
  return out;
}

}  // namespace plexa::java
