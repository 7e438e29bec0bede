/*
 * Checks where areas and scroll views place their controls, what they clip and which control gets
 * a click. Each test sets `pass`, lets Run, ClickAt or RunFrame draw it, and compares the
 * rectangles recorded in host.LastFrame() with values worked out by hand. Recorded rectangles are
 * in screen coordinates, whatever the nesting. The scroll tests also follow the position that
 * BeginScrollView returns, which the caller must pass back in the next frame.
 */
#include <gtest/gtest.h>
#include <imgui.h>

#include <string>
#include <vector>

#include <lumora/platform/gui/registry.h>

#include "headless_fixture.h"

namespace plexa::gui {
namespace {

using testing::HeadlessGuiTest;
using testing::kScreenHeight;
using testing::kScreenWidth;

// Keeps the order of the frame's records, so comparing the whole list also checks the number of
// controls and their order.
std::vector<Rect> RectsOf(const FrameRecord& frame, ControlKind kind) {
  std::vector<Rect> rects;
  for (const ControlRecord* record : frame.All(kind)) rects.push_back(record->rect);
  return rects;
}

class AreaTest : public HeadlessGuiTest {};

TEST_F(AreaTest, LaysOutButtonsTopDownFromItsCorner) {
  pass = [] {
    BeginArea({180, 0, 180, 300});
    layout::Button("First", {.width = 180.0f, .height = 80.0f});
    layout::Button("Second", {.width = 100.0f, .height = 40.0f});
    layout::Button("Third", {.height = 30.0f});
    EndArea();
  };
  Run();
  // The second starts one gap below 80; the third below 80 + 40 = 120 plus two gaps. Having no
  // width of its own, the third takes the area's 180.
  EXPECT_EQ(RectsOf(host.LastFrame(), ControlKind::Button),
            (std::vector<Rect>{{180, 0, 180, 80},
                               {180, 80 + kLayoutSpacing, 100, 40},
                               {180, 120 + 2 * kLayoutSpacing, 180, 30}}));
}

TEST_F(AreaTest, ButtonsInAreasAreClickedWhereTheyAre) {
  int show = 0;
  int clear = 0;
  pass = [&] {
    BeginArea({0, 0, 180, 160});
    if (layout::Button("Show Log", {.width = 180.0f, .height = 80.0f})) ++show;
    EndArea();
    BeginArea({180, 0, 180, 160});
    if (layout::Button("Clear Log", {.width = 180.0f, .height = 80.0f})) ++clear;
    EndArea();
  };
  // Centre of the first button; 180 + 90 = 270 below is the centre of the second.
  ClickAt({90, 40});
  EXPECT_EQ(show, 1);
  EXPECT_EQ(clear, 0);
  ClickAt({270, 40});
  EXPECT_EQ(show, 1);
  EXPECT_EQ(clear, 1);
}

// An area is only a layout region: its empty part does not catch the pointer,
// so a control drawn earlier under it stays clickable there.
TEST_F(AreaTest, EmptyPartOfAnAreaLetsClicksThroughToControlsBelow) {
  int under = 0;
  int over = 0;
  pass = [&] {
    if (Button({0, 10, 400, 120}, "Under")) ++under;
    BeginArea({180, 0, 180, 160});
    if (layout::Button("Over", {.width = 180.0f, .height = 80.0f})) ++over;
    EndArea();
  };
  // Inside the area but below "Over", which ends at y = 80, so "Under" gets it. The later click at
  // (270, 40) is on both buttons, and the one drawn last wins.
  ClickAt({200, 100});
  EXPECT_EQ(under, 1);
  EXPECT_EQ(over, 0);
  ClickAt({270, 40});
  EXPECT_EQ(under, 1);
  EXPECT_EQ(over, 1);
}

TEST_F(AreaTest, FixedRectanglesInsideAnAreaAreRelativeToItAndClippedByIt) {
  int clicks = 0;
  pass = [&] {
    BeginArea({100, 100, 200, 100});
    if (Button({150, 20, 100, 50}, "Half out")) ++clicks;
    EndArea();
  };
  Run();
  const ControlRecord* button = host.LastFrame().Find("Half out");
  ASSERT_NE(button, nullptr);
  // The area's corner is added: 100 + 150 = 250. The button would end at x = 350, but the area
  // ends at 300, which leaves 50 visible.
  EXPECT_EQ(button->rect, (Rect{250, 120, 100, 50}));
  EXPECT_EQ(button->visible, (Rect{250, 120, 50, 50}));

  ClickAt({320, 140});  // on the button's rectangle, outside the area
  EXPECT_EQ(clicks, 0);
  ClickAt({270, 140});
  EXPECT_EQ(clicks, 1);
}

TEST_F(AreaTest, AreasNest) {
  pass = [] {
    BeginArea({100, 100, 500, 500});
    BeginArea({50, 50, 200, 200});
    layout::Button("Inner", {.height = 40.0f});
    EndArea();
    EndArea();
  };
  Run();
  // The inner corner is 100 + 50 = 150 on both axes, and the button fills the inner width of 200.
  EXPECT_EQ(RectsOf(host.LastFrame(), ControlKind::Button),
            (std::vector<Rect>{{150, 150, 200, 40}}));
  EXPECT_EQ(RectsOf(host.LastFrame(), ControlKind::Area),
            (std::vector<Rect>{{100, 100, 500, 500}, {150, 150, 200, 200}}));
}

class ScrollViewTest : public HeadlessGuiTest {
 protected:
  static constexpr float kTop = 180.0f;

  void SetUp() override {
    red.fontSize = 20;
    red.normal.textColor = Color::Red();
    // Captures `this`, so each frame reads the current `lines` and `scroll`; tests change them
    // between frames without setting a new pass.
    pass = [this] {
      BeginArea({0, kTop, ScreenWidth(), ScreenHeight() - kTop});
      // The position goes in as the request and comes back as the one in effect. Without storing
      // it, the next frame would ask for the old position and undo the user's scrolling.
      scroll = BeginScrollView(scroll);
      for (const std::string& line : lines) layout::Label(line, red);
      EndScrollView();
      EndArea();
    };
  }

  const ControlRecord& View() const {
    const ControlRecord* view = host.LastFrame().Nth(ControlKind::ScrollView);
    EXPECT_NE(view, nullptr);
    return *view;
  }

  Style red;
  // Not the top: tests that measure from the first row set {0, 0} themselves.
  Vec2 scroll{0, 180};
  std::vector<std::string> lines;
};

TEST_F(ScrollViewTest, FillsTheRestOfItsArea) {
  Run();
  EXPECT_EQ(View().rect, (Rect{0, kTop, kScreenWidth, kScreenHeight - kTop}));
}

TEST_F(ScrollViewTest, LabelsGoTopDownInListOrderOneLinePerLine) {
  lines = {"[2024-01-02 03:04:05Z][tag]\r\nfirst\r\n", "second", "third\nline"};
  scroll = {0, 0};
  Run();
  const std::vector<Rect> rects = RectsOf(host.LastFrame(), ControlKind::Label);
  ASSERT_EQ(rects.size(), 3u);
  EXPECT_EQ(rects[0].y, kTop);
  EXPECT_EQ(rects[0].height, 3 * 20.0f);  // stamp line, message line, empty stack trace
  EXPECT_EQ(rects[1].y, rects[0].Bottom() + kLayoutSpacing);
  EXPECT_EQ(rects[1].height, 20.0f);
  EXPECT_EQ(rects[2].y, rects[1].Bottom() + kLayoutSpacing);
  EXPECT_EQ(rects[2].height, 40.0f);
  for (const Rect& r : rects) EXPECT_EQ(r.x, 0.0f);
  EXPECT_EQ(host.LastFrame().All(ControlKind::Label)[1]->label, "second");
}

// Both bars are there even when everything fits: the visible content is the
// view less a bar's width on the right and a bar's height at the bottom.
TEST_F(ScrollViewTest, ShowsBothScrollBarsAlways) {
  // Taken from the ImGui style, so the expected edges follow the real bar size.
  const float bar = ImGui::GetStyle().ScrollbarSize;
  pass = [this] {
    BeginArea({0, kTop, ScreenWidth(), ScreenHeight() - kTop});
    scroll = BeginScrollView({0, 0});
    layout::Label("short");
    // Larger than the screen both ways, so where its visible part ends is where the bars begin.
    layout::Label("", {.width = 5000.0f, .height = 5000.0f});
    EndScrollView();
    EndArea();
  };
  Run();
  const ControlRecord* probe = host.LastFrame().All(ControlKind::Label)[1];
  EXPECT_EQ(probe->visible.Right(), kScreenWidth - bar);
  EXPECT_EQ(probe->visible.Bottom(), kScreenHeight - bar);

  pass = [] {
    // No area this time: the view then fills the whole screen from (0, 0).
    BeginScrollView({0, 0});
    layout::Label("", {.width = 5000.0f, .height = 5000.0f});
    layout::Label("fits");
    EndScrollView();
  };
  Run();
  EXPECT_EQ(host.LastFrame().All(ControlKind::Label)[0]->visible,
            (Rect{0, 0, kScreenWidth - bar, kScreenHeight - bar}));
}

TEST_F(ScrollViewTest, StartsAtTheGivenPosition) {
  lines.assign(100, "entry");
  host.RunFrame(pass);
  // A hundred rows of 20 are far taller than the view's 780, so 180 is within range and must hold
  // from the first frame on, unclamped.
  EXPECT_EQ(scroll, (Vec2{0, 180}));
  host.RunFrame(pass);
  EXPECT_EQ(scroll, (Vec2{0, 180}));
  const ControlRecord* first = host.LastFrame().All(ControlKind::Label)[0];
  // 180 - 180 = 0: the row spans y 0 to 20, wholly above the view's top at 180, so nothing of it
  // is visible.
  EXPECT_EQ(first->rect.y, kTop - 180);
  EXPECT_TRUE(first->visible.Empty());
}

TEST_F(ScrollViewTest, ShownAgainItReturnsToTheCallersPosition) {
  lines.assign(100, "entry");
  bool shown = true;
  // A copy, because `pass` is replaced next; a lambda calling `pass` itself would recurse without
  // end.
  auto view = pass;
  pass = [&] {
    if (shown) view();
  };
  host.RunFrame(pass);
  host.RunFrame(pass);
  shown = false;
  host.RunFrame(pass);
  // Changed while the view is not drawn: on its return this value must win over the 180 it had
  // before.
  scroll = {0, 240};
  shown = true;
  host.RunFrame(pass);
  host.RunFrame(pass);
  EXPECT_EQ(scroll, (Vec2{0, 240}));
  EXPECT_EQ(host.LastFrame().All(ControlKind::Label)[0]->rect.y, kTop - 240);
}

TEST_F(ScrollViewTest, AnotherPositionFromTheCallerScrollsThere) {
  lines.assign(100, "entry");
  host.RunFrame(pass);
  host.RunFrame(pass);
  scroll = {0, 48};
  host.RunFrame(pass);
  EXPECT_EQ(scroll, (Vec2{0, 48}));
  // The third row starts two rows and two gaps down; 2 * (20 + 4) = 48 brings it exactly to the
  // top, so this relies on a layout spacing of 4.
  EXPECT_EQ(host.LastFrame().All(ControlKind::Label)[2]->rect.y, kTop);
}

TEST_F(ScrollViewTest, UsersScrollingIsReturnedAndPersists) {
  lines.assign(200, "entry");
  scroll = {0, 0};
  Run();
  host.RunFrame(pass);
  // The pointer must be over the view, here y 180 to 960; a negative wheel step moves down the
  // content.
  host.InjectWheel({400, 500}, {0, -3});
  host.RunUntilInputDone(pass);
  const Vec2 scrolled = scroll;
  EXPECT_GT(scrolled.y, 0.0f);
  // Idle frames feed the returned position back in, so any rounding or drift would add up here.
  for (int i = 0; i < 5; ++i) host.RunFrame(pass);
  EXPECT_EQ(scroll, scrolled);
  EXPECT_EQ(View().scroll, scrolled);
}

TEST_F(ScrollViewTest, PositionClampsToTheContent) {
  lines = {"one", "two"};
  scroll = {500, 500};
  Run();
  host.RunFrame(pass);
  // Two short rows fit in the view, so the largest possible offset is 0 on both axes.
  EXPECT_EQ(scroll, (Vec2{0, 0}));
}

}  // namespace
}  // namespace plexa::gui
