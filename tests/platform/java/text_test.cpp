// UTF-8 and UTF-16 conversions of texts crossing the bridge (no VM needed).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <lumora/platform/java/text.h>

namespace {

struct Case {
  std::string utf8;
  std::u16string utf16;
};

TEST(JavaText, WellFormedTextsRoundTrip) {
  const std::vector<Case> cases = {
      {"", u""},
      {"abc", u"abc"},
      {"é", u"\u00E9"},
      {"！", u"\uFF01"},
      {"调用init", u"\u8C03\u7528init"},
      {"😀", u"\xD83D\xDE00"},
      {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
      {"\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},  // U+10FFFF
  };
  for (const Case& c : cases) {
    std::u16string utf16;
    plexa::java::AppendUtf16(c.utf8, utf16);
    EXPECT_EQ(utf16, c.utf16) << c.utf8;
    std::string utf8;
    plexa::java::AppendUtf8(c.utf16, utf8);
    EXPECT_EQ(utf8, c.utf8);
  }
}

TEST(JavaText, MalformedInputBecomesReplacementCharacters) {
  const std::vector<Case> toUtf16 = {
      {"\xFF", u"\uFFFD"},                                // not a lead byte
      {"a\xE4\xB8", u"a\uFFFD\uFFFD"},                    // truncated sequence
      {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // overlong '/'
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // an encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
      {"\xE4\x41", u"\uFFFDA"},                           // continuation missing
      {"\x80", u"\uFFFD"},                                // a continuation byte first
      {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},            // overlong in three bytes
      {"\xF0\x80\x80\xAF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // overlong in four bytes
      {"\xF8\x88\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // a five-byte lead
  };
  for (const Case& c : toUtf16) {
    std::u16string utf16;
    plexa::java::AppendUtf16(c.utf8, utf16);
    EXPECT_EQ(utf16, c.utf16);
  }
  std::string lone;
  plexa::java::AppendUtf8(std::u16string(u"x\xD800y\xDC00"), lone);
  EXPECT_EQ(lone, "x\xEF\xBF\xBDy\xEF\xBF\xBD");
}

}  // namespace
