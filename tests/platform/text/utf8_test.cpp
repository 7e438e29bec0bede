/*
 * Checks decoding and encoding of single characters in plexa::utf8. One table holds well-formed
 * and malformed byte sequences, and a length of 0 marks the malformed ones; each decoding test
 * walks the whole table and skips the other kind. The encoding test goes the other way, from a
 * character to bytes and back, and to UTF-16 units.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <lumora/platform/text/utf8.h>

namespace {

using plexa::utf8::Decode;
using plexa::utf8::Malformed;
using namespace std::string_literals;

// Each byte text decoded from its start: the well-formed ones give their
// character, the others give what each policy says.
struct DecodeCase {
  std::string name;
  std::string bytes;
  char32_t code;       // for a well-formed sequence
  std::size_t length;  // 0: malformed
};

// For C3 A9 the decoder has to join the low bits of both bytes: (0x03 << 6) + 0x29 = 0xE9, which
// is é, with length 2.
const std::vector<DecodeCase>& DecodeCases() {
  static const std::vector<DecodeCase> cases = {
      {"ASCII", "A", U'A', 1},
      {"NUL", "\0"s, 0, 1},
      {"two bytes", "\xC3\xA9", U'é', 2},
      {"three bytes", "\xE4\xB8\xAD", U'中', 3},
      {"four bytes", "\xF0\x9F\x98\x80", U'\U0001F600', 4},
      {"last scalar", "\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
      {"followed by more", "\xC3\xA9x", U'é', 2},
      {"stray continuation", "\x80", 0, 0},
      {"overlong two bytes", "\xC0\xAF", 0, 0},
      {"overlong C1 lead", "\xC1\xBF", 0, 0},
      {"overlong three bytes", "\xE0\x80\xAF", 0, 0},
      {"overlong four bytes", "\xF0\x80\x80\xAF", 0, 0},
      {"encoded surrogate", "\xED\xA0\x80", 0, 0},
      {"past U+10FFFF", "\xF4\x90\x80\x80", 0, 0},
      {"F5 lead", "\xF5\x80\x80\x80", 0, 0},
      {"FF", "\xFF", 0, 0},
      {"cut sequence", "\xE4\xB8", 0, 0},
      {"continuation missing", "\xE4x\xAD", 0, 0},
  };
  return cases;
}

TEST(Utf8Decode, WellFormedSequencesGiveTheirCharacterUnderEveryPolicy) {
  for (const DecodeCase& c : DecodeCases()) {
    if (c.length == 0) continue;
    SCOPED_TRACE(c.name);
    // The policy matters for malformed input only, so all three must agree here.
    for (const Malformed policy : {Malformed::kReplace, Malformed::kThrow, Malformed::kReport}) {
      const auto [code, length] = Decode(c.bytes, 0, policy);
      EXPECT_EQ(code, c.code);
      EXPECT_EQ(length, c.length);
    }
  }
}

TEST(Utf8Decode, MalformedBytesGoAsThePolicySays) {
  for (const DecodeCase& c : DecodeCases()) {
    if (c.length != 0) continue;
    SCOPED_TRACE(c.name);
    // The two letters in front put the fault at offset 2, so the byte named in the exception below
    // is a position in the whole text.
    const auto replaced = Decode("ab" + c.bytes, 2, Malformed::kReplace);
    EXPECT_EQ(replaced.code, plexa::utf8::kReplacement);
    EXPECT_EQ(replaced.length, 1u);  // one byte: decoding goes on after it
    // Length 0 is the sign of a fault under kReport, as no character takes zero bytes.
    EXPECT_EQ(Decode(c.bytes, 0, Malformed::kReport).length, 0u);
    try {
      Decode("ab" + c.bytes, 2, Malformed::kThrow);
      // Reached only if Decode returns instead of throwing.
      ADD_FAILURE() << "no exception";
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), "invalid UTF-8 at byte 2");
    }
  }
}

TEST(Utf8Encode, WritesUtf8AndUtf16AndDecodesBack) {
  // Includes both sides of each change in length: U+07FF and U+0800 for two and three bytes,
  // U+FFFF and U+10000 for three and four.
  for (const char32_t code : {U'A', U'\0', U'é', U'\u07FF', U'\u0800', U'中', U'\uFFFD', U'\uFFFF',
                              U'\U00010000', U'\U0001F600', U'\U0010FFFF'}) {
    SCOPED_TRACE(static_cast<unsigned>(code));
    std::string bytes;
    plexa::utf8::Append(bytes, code);
    const auto [decoded, length] = Decode(bytes, 0, Malformed::kReport);
    EXPECT_EQ(decoded, code);
    EXPECT_EQ(length, bytes.size());
    char16_t units[2];
    // EncodeUtf16 returns the end of what it wrote, so the difference is the number of units.
    const std::size_t count =
        static_cast<std::size_t>(plexa::utf8::EncodeUtf16(code, units) - units);
    EXPECT_EQ(count, code < 0x10000 ? 1u : 2u);
    if (count == 2) {
      // For U+1F600 the units are D83D and DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      EXPECT_EQ(0x10000 + ((units[0] - 0xD800) << 10) + (units[1] - 0xDC00), code);
    } else {
      EXPECT_EQ(units[0], code);
    }
  }
  EXPECT_TRUE(plexa::utf8::IsScalar(U'\U0010FFFF'));
  // D800 and DFFF are the two ends of the surrogate range.
  EXPECT_FALSE(plexa::utf8::IsScalar(0xD800));
  EXPECT_FALSE(plexa::utf8::IsScalar(0xDFFF));
  EXPECT_FALSE(plexa::utf8::IsScalar(0x110000));
}

}  // namespace
