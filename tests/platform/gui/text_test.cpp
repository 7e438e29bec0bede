/*
 * Checks editing in text areas and fields through injected clicks, keys and text, down to the
 * bytes that end up in the caller's string. A test focuses the control with a click, queues input,
 * and calls Run, which draws one frame before the input is worked off. The string belongs to the
 * test and is passed to the control again in every frame, so the program can also change it
 * between edits.
 */
#include <gtest/gtest.h>
#include <imgui.h>

#include <string>

#include <lumora/platform/gui/registry.h>

#include "headless_fixture.h"

namespace plexa::gui {
namespace {

using testing::HeadlessGuiTest;
using namespace std::string_literals;

class TextAreaTest : public HeadlessGuiTest {
 protected:
  static constexpr Rect kRect{550, 10, 400, 120};

  void SetUp() override {
    pass = [this] {
      // Counts the frames in which the area reports a change, not the characters: "slot-01"
      // injected as one text counts once.
      if (TextArea(kRect, slotId, Style::DefaultTextArea())) ++changes;
    };
  }

  // Gives the area focus, but also puts the cursor where the click lands; tests that append to
  // existing text therefore press End first.
  void ClickIntoIt() { ClickAt(kRect.Center()); }

  std::string slotId;
  int changes = 0;
};

TEST_F(TextAreaTest, TypedTextReachesTheFocusedArea) {
  ClickIntoIt();
  host.InjectText("slot-01");
  Run();
  EXPECT_EQ(slotId, "slot-01");
  EXPECT_EQ(changes, 1);
}

TEST_F(TextAreaTest, ChineseAndFullWidthTextArrivesByteForByte) {
  ClickIntoIt();
  host.InjectText("调试广告位");
  host.InjectText("！");
  Run();
  EXPECT_EQ(slotId, "调试广告位！");
}

TEST_F(TextAreaTest, TextTypedBeforeTheAreaIsFocusedIsNotTaken) {
  host.InjectText("lost");
  Run();
  EXPECT_EQ(slotId, "");
  EXPECT_EQ(changes, 0);
}

TEST_F(TextAreaTest, ClickingElsewhereEndsTheEditing) {
  ClickIntoIt();
  host.InjectText("a");
  Run();
  // Well below the area, which ends at y = 130.
  ClickAt({10, 900});
  host.InjectText("b");
  Run();
  EXPECT_EQ(slotId, "a");
}

TEST_F(TextAreaTest, ShowsTheCallersTextAndKeepsEditsOfIt) {
  slotId = "1001";
  ClickIntoIt();
  host.InjectKey(Key::End);
  host.InjectText("2");
  Run();
  EXPECT_EQ(slotId, "10012");
}

TEST_F(TextAreaTest, BackspaceRemovesAWholeChineseCharacter) {
  ClickIntoIt();
  host.InjectText("位！");
  host.InjectKey(Key::Backspace);
  Run();
  EXPECT_EQ(slotId, "位");
}

TEST_F(TextAreaTest, EnterStartsANewLineInAnAreaButNotInAField) {
  ClickIntoIt();
  host.InjectText("a");
  host.InjectKey(Key::Enter);
  host.InjectText("b");
  Run();
  EXPECT_EQ(slotId, "a\nb");

  std::string field;
  pass = [&] { TextField({0, 300, 400, 60}, field); };
  ClickAt({200, 330});
  host.InjectText("a");
  host.InjectKey(Key::Enter);
  host.InjectText("b");
  Run();
  // Only the newline is ruled out; whether "b" still arrives after Enter is left open.
  EXPECT_EQ(field.find('\n'), std::string::npos);
}

TEST_F(TextAreaTest, RegistryShowsTheContentAfterEditing) {
  ClickIntoIt();
  host.InjectText("42");
  Run();
  const ControlRecord* area = host.LastFrame().Nth(ControlKind::TextArea);
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->label, "42");
  EXPECT_EQ(area->rect, kRect);
}

TEST_F(TextAreaTest, CharactersOutsideTheBasicPlaneAreKeptWhetherTypedOrSet) {
  ClickIntoIt();
  host.InjectText("a😀b");
  Run();
  EXPECT_EQ(slotId, "a😀b");

  // Set by the program, then edited: every byte stays, none is added.
  slotId = "广告😀";
  // Ends the earlier editing, so that the next click begins a new one on the text just set.
  ClickAt({10, 900});
  ClickIntoIt();
  host.InjectKey(Key::End);
  host.InjectText("1");
  Run();
  EXPECT_EQ(slotId, "广告😀1");
  EXPECT_EQ(host.LastFrame().Nth(ControlKind::TextArea)->label, "广告😀1");

  // The s suffix keeps the NUL and what follows it; a plain literal would be cut there. The byte
  // before it is not valid UTF-8 and must survive as well.
  slotId = "\xFF\0x"s;
  ClickAt({10, 900});
  ClickIntoIt();
  host.InjectText("𠀀");
  Run();
  EXPECT_EQ(slotId, "\xFF\0x𠀀"s);
}

TEST_F(TextAreaTest, KeysMoveAndEraseWholeCharacters) {
  ClickIntoIt();
  // With | as the cursor: "a|😀b" after two steps left, "ax|😀b", then "ax|b" after Delete. The
  // selected "a" becomes "𠀀", and Backspace at the end takes the "b".
  host.InjectText("a😀b");
  host.InjectKey(Key::LeftArrow);
  host.InjectKey(Key::LeftArrow);
  host.InjectText("x");
  host.InjectKey(Key::Delete);  // the emoji after the cursor
  host.InjectKey(Key::Home);
  host.InjectKey(Key::RightArrow, Modifiers{.shift = true});
  host.InjectText("𠀀");  // replaces the selected "a"
  host.InjectKey(Key::End);
  host.InjectKey(Key::Backspace);
  Run();
  EXPECT_EQ(slotId, "𠀀x");
}

TEST_F(TextAreaTest, CopyPasteUndoAndEscapeKeepTheCharacters) {
  slotId = "位😀";
  ClickIntoIt();
  host.InjectKey(Key::A, Modifiers{.ctrl = true});
  host.InjectKey(Key::C, Modifiers{.ctrl = true});
  // Drops the selection, so the paste is added at the end instead of replacing everything.
  host.InjectKey(Key::End);
  host.InjectKey(Key::V, Modifiers{.ctrl = true});
  Run();
  EXPECT_EQ(slotId, "位😀位😀");
  EXPECT_EQ(std::string(ImGui::GetClipboardText()), "位😀");

  // The whole paste is one step, not one per character.
  host.InjectKey(Key::Z, Modifiers{.ctrl = true});
  Run();
  EXPECT_EQ(slotId, "位😀");
  host.InjectKey(Key::Y, Modifiers{.ctrl = true});
  Run();
  EXPECT_EQ(slotId, "位😀位😀");

  // Escape gives back the text as it was when the editing began, and ends it.
  host.InjectText("!");
  // The editing began with the click at the top, so this takes back the paste as well as the "!".
  host.InjectKey(Key::Escape);
  host.InjectText("lost");
  Run();
  EXPECT_EQ(slotId, "位😀");
}

TEST_F(TextAreaTest, AClickPutsTheCursorBetweenTheCharactersUnderIt) {
  slotId = "6030";
  // Just inside the left edge: before the first character.
  ClickAt({kRect.x + 1, kRect.y + 10});
  host.InjectText("😀");
  Run();
  EXPECT_EQ(slotId, "😀6030");
  // Past the end of the line: after the last one.
  ClickAt({kRect.Right() - 2, kRect.y + 10});
  host.InjectText("0");
  Run();
  EXPECT_EQ(slotId, "😀60300");
}

TEST_F(TextAreaTest, AFieldKeepsEveryCharacterToo) {
  std::string field = "广告😀";
  pass = [&] { TextField({0, 300, 400, 60}, field); };
  ClickAt({200, 330});
  // The click's position in the text does not matter after this.
  host.InjectKey(Key::End);
  host.InjectText("a😀b");
  Run();
  EXPECT_EQ(field, "广告😀a😀b");
}

}  // namespace
}  // namespace plexa::gui
