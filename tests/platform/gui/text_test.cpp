#include <gtest/gtest.h>

#include <string>

#include "headless_fixture.h"
#include "platform/gui/registry.h"

namespace plexa::gui {
namespace {

using testing::HeadlessGuiTest;

class TextAreaTest : public HeadlessGuiTest {
 protected:
  static constexpr Rect kRect{550, 10, 400, 120};

  void SetUp() override {
    pass = [this] {
      if (TextArea(kRect, slotId, Style::DefaultTextArea())) ++changes;
    };
  }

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

}  // namespace
}  // namespace plexa::gui
