#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <lumora/platform/gui/label_list.h>
#include <lumora/platform/gui/registry.h>

#include "headless_fixture.h"

namespace plexa::gui {
namespace {

using testing::HeadlessGuiTest;

struct DrawnLabel {
  std::string text;
  Rect rect;
  Rect visible;
  friend bool operator==(const DrawnLabel&, const DrawnLabel&) = default;
  friend std::ostream& operator<<(std::ostream& out, const DrawnLabel& l) {
    return out << "\"" << l.text.substr(0, 24) << "\" at (" << l.rect.x << ", " << l.rect.y << ", "
               << l.rect.width << ", " << l.rect.height << ")";
  }
};

// Log-like rows: one, two and three lines, Chinese text, and now and then a
// line wider than the screen, so the view scrolls both ways; Cyrillic and
// Latin letters are narrower than the atlas's stand-in for a missing glyph.
std::vector<std::string> Rows(int count) {
  std::vector<std::string> rows;
  for (int i = 0; i < count; ++i) {
    std::string row = "[2024-05-06 07:08:09Z][tag]\r\nentry " + std::to_string(i) + "\r\n";
    if (i % 3 == 1) row += "at Game.Update()\nat Engine.Frame()";
    if (i % 7 == 2) row += "激励视频加载成功，奖励已发放";
    if (i % 11 == 3) row += "Привет, ñandú";
    if (i % 50 == 10) row += std::string(300, 'w');
    rows.push_back(std::move(row));
  }
  return rows;
}

class LabelListTest : public HeadlessGuiTest {
 protected:
  void SetUp() override {
    style.fontSize = 20;
    style.normal = StyleState{std::nullopt, Color::Red()};
  }

  // Draws `texts` in a scroll view under the console's buttons, scrolled to
  // `position`, either as a LabelList or one layout::Label each; returns the
  // labels of the last of a few frames (glyphs come in the frame after first use).
  std::vector<DrawnLabel> Draw(const std::vector<std::string>& texts, Vec2 position, bool asList) {
    pass = [&] {
      BeginArea({0, 180, ScreenWidth(), ScreenHeight() - 180});
      view = BeginScrollView(position);
      if (asList) {
        list.Draw(texts, style);
      } else {
        for (const std::string& text : texts) layout::Label(text, style);
      }
      EndScrollView();
      EndArea();
    };
    for (int i = 0; i < 3; ++i) host.RunFrame(pass);
    std::vector<DrawnLabel> drawn;
    for (const ControlRecord* label : host.LastFrame().All(ControlKind::Label)) {
      drawn.push_back({label->label, label->rect, label->visible});
    }
    return drawn;
  }

  // The labels that reach into the scroll view's height.
  std::vector<DrawnLabel> InView(const std::vector<DrawnLabel>& labels) const {
    const Rect viewRect = host.LastFrame().Nth(ControlKind::ScrollView)->visible;
    std::vector<DrawnLabel> inView;
    for (const DrawnLabel& label : labels) {
      if (label.rect.Bottom() > viewRect.y && label.rect.y < viewRect.Bottom()) {
        inView.push_back(label);
      }
    }
    return inView;
  }

  Style style;
  LabelList list;
  Vec2 view;
};

TEST_F(LabelListTest, DrawsTheRowsInViewWhereLayingOutEveryLabelWouldPutThem) {
  const std::vector<std::string> texts = Rows(400);
  // From the top, the console's start, the middle, and past either end
  // (clamped: so both give the same content size).
  const Vec2 positions[] = {{0, 0}, {0, 180}, {37, 9000.5f}, {1.0e6f, 1.0e7f}};
  for (const Vec2 position : positions) {
    SCOPED_TRACE(::testing::Message() << "scrolled to " << position.x << ", " << position.y);
    // The list first: its first frames meet characters the atlas lacks.
    const std::vector<DrawnLabel> drawn = Draw(texts, position, true);
    const Vec2 listView = view;
    const std::vector<DrawnLabel> everyLabel = Draw(texts, position, false);
    EXPECT_EQ(view, listView);
    ASSERT_FALSE(drawn.empty());
    EXPECT_LT(drawn.size(), 30u);
    EXPECT_EQ(drawn, InView(everyLabel));
  }
}

TEST_F(LabelListTest, RowsAddedAndClearedBetweenFramesAreDrawn) {
  std::vector<std::string> texts = Rows(3);
  Draw(texts, {0, 0}, true);
  texts.push_back("later 调试");
  std::vector<DrawnLabel> drawn = Draw(texts, {0, 0}, true);
  ASSERT_EQ(drawn.size(), 4u);
  EXPECT_EQ(drawn, Draw(texts, {0, 0}, false));

  texts = {"after clearing"};
  list.Clear();
  drawn = Draw(texts, {0, 0}, true);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn.front().text, "after clearing");
  EXPECT_EQ(drawn, Draw(texts, {0, 0}, false));
}

TEST_F(LabelListTest, OutsideAScrollViewEveryRowIsLaidOut) {
  const std::vector<std::string> texts = Rows(40);
  std::vector<DrawnLabel> drawn[2];
  for (bool asList : {true, false}) {
    pass = [&] {
      BeginArea({0, 180, 600, 400});
      if (asList) {
        list.Draw(texts, style);
      } else {
        for (const std::string& text : texts) layout::Label(text, style);
      }
      EndArea();
    };
    for (int i = 0; i < 3; ++i) host.RunFrame(pass);
    for (const ControlRecord* label : host.LastFrame().All(ControlKind::Label)) {
      drawn[asList].push_back({label->label, label->rect, label->visible});
    }
  }
  EXPECT_EQ(drawn[1].size(), texts.size());
  EXPECT_EQ(drawn[1], drawn[0]);
}

}  // namespace
}  // namespace plexa::gui
