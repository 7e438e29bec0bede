/*
 * Checks the record a frame leaves of its controls: their order, kind, label and rectangles, the
 * lookups by label, kind and occurrence, and the choice of a point to click. Most tests draw a
 * pass through the host and read host.LastFrame(); the click point test fills a FrameRecord by
 * hand and needs no host. Records are in drawing order, which also decides what covers what.
 */
#include <gtest/gtest.h>

#include <string>

#include <lumora/platform/gui/registry.h>

#include "headless_fixture.h"

namespace plexa::gui {
namespace {

using testing::HeadlessGuiTest;

class RegistryTest : public HeadlessGuiTest {};

TEST_F(RegistryTest, ReportsEveryControlWithKindLabelAndRectInDrawingOrder) {
  std::string slot = "1001";
  pass = [&] {
    Button({0, 10, 400, 120}, "InitQuenda");
    TextArea({550, 10, 400, 120}, slot);
    Label({0, 600, 300, 40}, "调用init Android");
    BeginArea({0, 180, 180, 160});
    layout::Button("Show Log", {.width = 180.0f, .height = 80.0f});
    EndArea();
  };
  host.RunFrame(pass);
  const auto& controls = host.LastFrame().Controls();
  // The area counts as a control too and comes before the button inside it. A text area's label is
  // its content.
  ASSERT_EQ(controls.size(), 5u);
  struct Expected {
    ControlKind kind;
    std::string label;
    Rect rect;
  };
  const Expected expected[] = {
      {ControlKind::Button, "InitQuenda", {0, 10, 400, 120}},
      {ControlKind::TextArea, "1001", {550, 10, 400, 120}},
      {ControlKind::Label, "调用init Android", {0, 600, 300, 40}},
      {ControlKind::Area, "", {0, 180, 180, 160}},
      {ControlKind::Button, "Show Log", {0, 180, 180, 80}},
  };
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(controls[i].kind, expected[i].kind) << i;
    EXPECT_EQ(controls[i].label, expected[i].label) << i;
    EXPECT_EQ(controls[i].rect, expected[i].rect) << i;
    // Nothing is clipped in this pass, so the visible part is the whole rectangle.
    EXPECT_EQ(controls[i].visible, expected[i].rect) << i;
  }
  EXPECT_TRUE(controls[0].catchesPointer);
  EXPECT_FALSE(controls[2].catchesPointer);
}

TEST_F(RegistryTest, HoldsTheLastFinishedFrameOnly) {
  bool second = false;
  // `second` is captured by reference, so the same pass draws another label in the next frame.
  pass = [&] { Button({0, 0, 10, 10}, second ? "Two" : "One"); };
  host.RunFrame(pass);
  second = true;
  host.RunFrame(pass);
  EXPECT_EQ(host.LastFrame().Find("One"), nullptr);
  EXPECT_NE(host.LastFrame().Find("Two"), nullptr);
}

TEST_F(RegistryTest, FindsByOccurrenceAndKind) {
  pass = [] {
    Label({0, 0, 100, 20}, "Same");
    Button({0, 100, 100, 50}, "Same");
    Button({0, 200, 100, 50}, "Same");
  };
  host.RunFrame(pass);
  const FrameRecord& frame = host.LastFrame();
  // Occurrences count from 0 among the matches only. With a kind given, the label "Same" is
  // skipped, so button 1 is the one at y = 200 and button 2 does not exist.
  EXPECT_EQ(frame.Find("Same", 0)->kind, ControlKind::Label);
  EXPECT_EQ(frame.Find(ControlKind::Button, "Same", 1)->rect, (Rect{0, 200, 100, 50}));
  EXPECT_EQ(frame.Find(ControlKind::Button, "Same", 2), nullptr);
  EXPECT_EQ(frame.Nth(ControlKind::Button, 0)->rect, (Rect{0, 100, 100, 50}));
}

TEST(ClickPointTest, CentreWhenUncoveredElseNearestUncoveredPointElseNone) {
  FrameRecord frame;
  frame.Add({ControlKind::Button, "Under", {0, 0, 400, 200}, {0, 0, 400, 200}, 1, true});
  frame.Add({ControlKind::Label, "Caption", {0, 0, 400, 200}, {0, 0, 400, 200}, 2, false});
  // The caption lies over the whole button but does not catch the pointer, so the centre stays
  // clickable.
  EXPECT_EQ(frame.ClickPoint(frame.Controls()[0]), (Vec2{200, 100}));

  frame.Add({ControlKind::Button, "Over", {100, 0, 200, 200}, {100, 0, 200, 200}, 3, true});
  const std::optional<Vec2> point = frame.ClickPoint(frame.Controls()[0]);
  ASSERT_TRUE(point.has_value());
  // "Over" hides x 100 to 300, the centre included. The strips left and right of it are equally
  // near, so either is accepted.
  EXPECT_TRUE(point->x < 100 || point->x >= 300);

  frame.Add({ControlKind::Button, "All", {0, 0, 400, 200}, {0, 0, 400, 200}, 4, true});
  // Now the last button covers all of "Under", while nothing lies over that button itself, which
  // keeps its centre.
  EXPECT_FALSE(frame.ClickPoint(frame.Controls()[0]).has_value());
  EXPECT_EQ(frame.ClickPoint(frame.Controls()[3]), (Vec2{200, 100}));
}

}  // namespace
}  // namespace plexa::gui
