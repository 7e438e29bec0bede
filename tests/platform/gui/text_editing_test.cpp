#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <lumora/platform/gui/text_editing.h>

namespace plexa::gui {
namespace {

using namespace std::string_literals;

// Texts whose characters are of every width, with the bytes of each.
struct CharactersCase {
  const char* name;
  std::string text;
  std::vector<std::string> characters;
};

void PrintTo(const CharactersCase& c, std::ostream* out) { *out << c.name; }

class TextCharactersTest : public ::testing::TestWithParam<CharactersCase> {};

// Stepping right then left visits the characters' boundaries, and a
// character outside the Basic Multilingual Plane, a NUL or a stray byte is
// one step.
TEST_P(TextCharactersTest, StepsGoFromCharacterToCharacterBothWays) {
  const CharactersCase& c = GetParam();
  std::vector<std::string> forward;
  for (std::size_t at = 0; at < c.text.size();) {
    const std::size_t next = TextEditing::NextChar(c.text, at);
    forward.push_back(c.text.substr(at, next - at));
    at = next;
  }
  EXPECT_EQ(forward, c.characters);
  std::vector<std::string> backward;
  for (std::size_t at = c.text.size(); at > 0;) {
    const std::size_t previous = TextEditing::PrevChar(c.text, at);
    backward.insert(backward.begin(), c.text.substr(previous, at - previous));
    at = previous;
  }
  EXPECT_EQ(backward, c.characters);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TextCharactersTest,
    ::testing::Values(CharactersCase{"AsciiAndChinese", "a广告1", {"a", "广", "告", "1"}},
                      CharactersCase{"OutsideTheBmp", "a😀b𠀀", {"a", "😀", "b", "𠀀"}},
                      CharactersCase{"Nul", "a\0b"s, {"a", "\0"s, "b"}},
                      // A lone continuation byte, a lead without its continuation, an
                      // encoded surrogate and an overlong slash: each byte on its own.
                      CharactersCase{"StrayBytes",
                                     "\x80x\xE5\xB9y\xED\xA0\x80\xC0\xAF",
                                     {"\x80", "x", "\xE5", "\xB9", "y", "\xED", "\xA0", "\x80",
                                      "\xC0", "\xAF"}},
                      CharactersCase{"CutEmoji", "\xF0\x9F\x98😀", {"\xF0", "\x9F", "\x98", "😀"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextEditingTest, TypingAndErasingChangeOnlyWhatIsTypedOrErased) {
  std::string text = "广告😀"s;
  TextEditing editing(text, text.size());
  EXPECT_TRUE(editing.Insert(text, "1", false));
  EXPECT_EQ(text, "广告😀1");
  editing.MoveTo(text, 6, false);  // between 告 and 😀
  EXPECT_TRUE(editing.Insert(text, "a😀\0b"s, false));
  EXPECT_EQ(text, "广告a😀b😀1");  // the NUL typed is not taken
  EXPECT_TRUE(editing.Erase(text, true, false));
  EXPECT_EQ(text, "广告a😀b1");
  EXPECT_TRUE(editing.Erase(text, false, false));
  EXPECT_TRUE(editing.Erase(text, false, false));
  EXPECT_EQ(text, "广告a1");
  EXPECT_EQ(editing.Cursor(), 7u);

  // What the program set stays, stray bytes and NULs included.
  std::string odd = "\xFF\0x"s;
  TextEditing other(odd, odd.size());
  other.Insert(odd, "y", false);
  EXPECT_EQ(odd, "\xFF\0xy"s);
  other.MoveTo(odd, 2, false);
  other.Erase(odd, false, false);
  EXPECT_EQ(odd, "\xFFxy");
}

TEST(TextEditingTest, ASelectionIsReplacedAndOverwriteTypesOverTheLine) {
  std::string text = "ab😀cd\nef";
  TextEditing editing(text, 1);
  editing.MoveTo(text, 6, true);  // "b😀" selected
  EXPECT_TRUE(editing.Insert(text, "广", false));
  EXPECT_EQ(text, "a广cd\nef");

  editing.ToggleOverwrite();
  editing.MoveTo(text, 4, false);  // before "c"
  editing.Insert(text, "😀😀😀", true);
  EXPECT_EQ(text, "a广😀😀😀\nef");  // the newline does not give way
}

TEST(TextEditingTest, WordsAndLines) {
  const std::string text = "load reward(60300)\n广告 位";
  EXPECT_EQ(TextEditing::NextWord(text, 0), 5u);
  EXPECT_EQ(TextEditing::NextWord(text, 5), 12u);
  EXPECT_EQ(TextEditing::PrevWord(text, 12), 5u);
  EXPECT_EQ(TextEditing::PrevWord(text, text.size()), text.size() - 3);
  EXPECT_EQ(TextEditing::LineStart(text, text.size()), 19u);
  EXPECT_EQ(TextEditing::LineEnd(text, 3), 18u);

  std::string edited = text;
  TextEditing editing(edited, 11);
  EXPECT_TRUE(editing.Erase(edited, false, true));
  EXPECT_EQ(edited, "load (60300)\n广告 位");
}

TEST(TextEditingTest, UndoAndRedoStepThroughTheEdits) {
  std::string text = "a";
  TextEditing editing(text, 1);
  editing.Insert(text, "😀", false);
  editing.Insert(text, "b", false);
  EXPECT_TRUE(editing.Undo(text));
  EXPECT_EQ(text, "a😀");
  EXPECT_TRUE(editing.Undo(text));
  EXPECT_EQ(text, "a");
  EXPECT_FALSE(editing.Undo(text));
  EXPECT_TRUE(editing.Redo(text));
  EXPECT_EQ(text, "a😀");
  EXPECT_EQ(editing.Cursor(), text.size());
  editing.Erase(text, false, false);
  EXPECT_FALSE(editing.Redo(text));  // a new edit forgets what was undone
  EXPECT_EQ(text, "a");
}

TEST(TextEditingTest, APositionInsideACharacterFallsBackToItsStart) {
  const std::string text = "x😀";
  TextEditing editing(text, 3);
  EXPECT_EQ(editing.Cursor(), 1u);
  editing.MoveTo(text, 100, false);
  EXPECT_EQ(editing.Cursor(), text.size());
  const std::string shorter = "x";
  editing.Fit(shorter);
  EXPECT_EQ(editing.Cursor(), 1u);
}

}  // namespace
}  // namespace plexa::gui
