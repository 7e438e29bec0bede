#include <cstddef>

#include <lumora/platform/java/exception.h>
#include <lumora/platform/java/text.h>
#include <lumora/platform/text/utf8.h>

namespace plexa::java {
namespace {

constexpr std::size_t kStackUnits = 256;

}  // namespace

void AppendUtf16(std::string_view utf8, std::u16string& out) {
  // Never more units than bytes: a four-byte sequence gives two units.
  const std::size_t start = out.size();
  out.resize(start + utf8.size());
  char16_t* to = out.data() + start;
  for (std::size_t i = 0; i < utf8.size();) {
    const utf8::Sequence sequence = utf8::Decode(utf8, i, utf8::Malformed::kReplace);
    to = utf8::EncodeUtf16(sequence.code, to);
    i += sequence.length;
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
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
        utf16[i + 1] <= 0xDFFF) {
      to = utf8::Encode(0x10000 + ((unit - 0xD800) << 10) + (utf16[++i] - 0xDC00), to);
    } else {
      // A lone surrogate becomes U+FFFD.
      to = utf8::Encode(unit >= 0xD800 && unit <= 0xDFFF ? utf8::kReplacement : unit, to);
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
