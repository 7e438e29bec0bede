// Outside text echoed in messages: what is escaped and what stays readable.
#include <gtest/gtest.h>

#include <string>

#include <lumora/platform/engine/quoted.h>

namespace {

TEST(Quoted, EscapesWhatCouldCutForgeOrDriveAndKeepsTheRest) {
  const struct {
    std::string text;
    const char* quoted;
    bool unsafe;
  } cases[] = {
      {"InitQuenda", R"("InitQuenda")", false},
      {"广告位 😀", R"("广告位 😀")", false},
      {R"(say "no" \ )", R"("say \"no\" \\ ")", false},
      {"a\nb\r\tc", R"("a\nb\r\tc")", true},
      {std::string("nul\0cut", 7), R"("nul\u0000cut")", true},
      {"\x1b[31mred\x7f", R"("\u001b[31mred\u007f")", true},
      // C1 controls (a CSI written as U+009B) and bytes that are not UTF-8:
      // a lone continuation byte, a cut sequence, an overlong '/', a surrogate.
      {"\xc2\x9b"
       "2J",
       R"("\u009b2J")", true},
      {"\x80|\xe5\xb9|\xc0\xaf|\xed\xa0\x80", R"("\x80|\xe5\xb9|\xc0\xaf|\xed\xa0\x80")", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(plexa::Quoted(c.text), c.quoted);
    EXPECT_EQ(plexa::HasControlOrInvalidBytes(c.text), c.unsafe) << c.quoted;
  }
}

// One line of a terminal: control characters but tab escaped, the rest kept
// byte for byte (quotes, backslashes, bytes that are not UTF-8). Texts longer
// than a word put the control character at every place in a word.
TEST(ControlsEscaped, EscapesControlCharactersButTabAndKeepsEverythingElse) {
  const struct {
    std::string text;
    std::string line;
  } cases[] = {
      {"", ""},
      {"plain \"text\" \\n 广告😀 \xff\xc2 and a\ttab over 16 bytes", ""},
      {"a\nb", "a\\nb"},
      {std::string("0123456789abcde\0", 16), "0123456789abcde\\0"},
      {"01234567\r", "01234567\\r"},
      {"0123456\xc2\x9b"
       "2J",
       "0123456\\u009b2J"},
      {"\x1b[31m\x7f\x01", "\\x1b[31m\\x7f\\x01"},
      {"\xc2\xa0 no-break space, \xc2\xbf", ""},
  };
  for (const auto& c : cases) {
    const std::string& expected = c.line.empty() ? c.text : c.line;
    EXPECT_EQ(plexa::ControlsEscaped(c.text), expected);
    EXPECT_EQ(plexa::HasLineControls(c.text), !c.line.empty()) << expected;
  }
}

}  // namespace
