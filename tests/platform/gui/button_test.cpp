/*
 * Draws buttons and labels through a headless host, injects mouse input and checks which button
 * reports a click, and in which frame. A test puts its drawing code in pass; Button returns true
 * in the run of pass that completes the click, so counting true results counts clicks. Injected
 * input is only queued, and frames must be run until it is used up before the counters mean
 * anything. Clicking by label relies on what the last frame drew, so a frame has to be run first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless_fixture.h"

namespace plexa::gui {
namespace {

using testing::HeadlessGuiTest;

class ButtonTest : public HeadlessGuiTest {};

struct ClickCase {
  const char* name;
  Vec2 point;
  int clicks;
};

TEST_F(ButtonTest, InjectedClickAtTheButtonClicksItOnceAndOnlyThere) {
  const Rect rect{100, 200, 400, 120};
  // The rectangle covers x from 100 to 499 and y from 200 to 319. Its right and bottom edges are
  // exclusive: 100 + 400 = 500 is already outside.
  const ClickCase cases[] = {
      {"centre", rect.Center(), 1},          {"top-left pixel", {100, 200}, 1},
      {"bottom-right pixel", {499, 319}, 1}, {"just right of it", {500, 250}, 0},
      {"just below it", {300, 320}, 0},      {"just above it", {300, 199}, 0},
      {"far away", {1000, 900}, 0},
  };
  for (const ClickCase& c : cases) {
    int clicks = 0;
    // The lambda holds this round's counter by reference, so pass has to be set anew in each
    // round.
    pass = [&] {
      if (Button(rect, "InitQuenda")) ++clicks;
    };
    ClickAt(c.point);
    EXPECT_EQ(clicks, c.clicks) << c.name;
  }
}

TEST_F(ButtonTest, ReportsTheClickInTheFrameOfTheRelease) {
  std::vector<bool> results;
  pass = [&] { results.push_back(Button({0, 0, 100, 100}, "B")); };
  host.RunFrame(pass);
  host.InjectMouseMove({50, 50});
  host.InjectMouseDown({50, 50});
  host.InjectMouseUp({50, 50});
  host.RunUntilInputDone(pass);
  // One frame runs before the input, then one each for the move, the press and the release, so
  // only the fourth result is true.
  EXPECT_EQ(results, (std::vector<bool>{false, false, false, true}));
}

TEST_F(ButtonTest, PressInsideReleaseOutsideIsNoClick) {
  int clicks = 0;
  pass = [&] {
    if (Button({0, 0, 100, 100}, "B")) ++clicks;
  };
  host.RunFrame(pass);
  host.InjectMouseMove({50, 50});
  host.InjectMouseDown({50, 50});
  host.InjectMouseMove({300, 300});
  host.InjectMouseUp({300, 300});
  host.RunUntilInputDone(pass);
  EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, RightButtonDoesNotClick) {
  int clicks = 0;
  pass = [&] {
    if (Button({0, 0, 100, 100}, "B")) ++clicks;
  };
  host.RunFrame(pass);
  host.InjectClick({50, 50}, MouseButton::Right);
  host.RunUntilInputDone(pass);
  EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, ButtonsWithEqualLabelsAreDistinctControls) {
  int first = 0;
  int second = 0;
  // The labels are the same, so a control's identity cannot rest on its label alone; otherwise one
  // click could reach both.
  pass = [&] {
    if (Button({0, 0, 200, 100}, "Same")) ++first;
    if (Button({0, 200, 200, 100}, "Same")) ++second;
  };
  ClickAt({100, 250});
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  ClickAt({100, 50});
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

TEST_F(ButtonTest, ControlDrawnLaterIsOnTopAndTakesTheClick) {
  int under = 0;
  int over = 0;
  pass = [&] {
    if (Button({0, 0, 400, 200}, "Under")) ++under;
    if (Button({100, 50, 100, 100}, "Over")) ++over;
  };
  // This point lies in both buttons. The next one, at x = 300, lies only in Under, since Over ends
  // at x = 199.
  ClickAt({150, 100});
  EXPECT_EQ(under, 0);
  EXPECT_EQ(over, 1);
  ClickAt({300, 100});
  EXPECT_EQ(under, 1);
  EXPECT_EQ(over, 1);
}

TEST_F(ButtonTest, LabelOverAButtonLetsTheClickThrough) {
  int clicks = 0;
  pass = [&] {
    if (Button({0, 0, 400, 200}, "Button")) ++clicks;
    // Drawn later and over the whole button, where a second button would take the click; a label
    // must not.
    Label({0, 0, 400, 200}, "caption over it");
  };
  ClickAt({200, 100});
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ClickByLabelUsesTheUncoveredPartOfACoveredButton) {
  int under = 0;
  int over = 0;
  pass = [&] {
    if (Button({0, 0, 400, 200}, "Under")) ++under;
    if (Button({100, 50, 200, 100}, "Over")) ++over;
  };
  host.RunFrame(pass);
  // The centre of Under, (200, 100), is hidden by Over, which spans x 100 to 299 and y 50 to 149.
  // Click must therefore choose another point, and it returns the one it used.
  const Vec2 point = host.Click("Under");
  host.RunUntilInputDone(pass);
  EXPECT_FALSE(Rect({100, 50, 200, 100}).Contains(point));
  EXPECT_TRUE(Rect({0, 0, 400, 200}).Contains(point));
  EXPECT_EQ(under, 1);
  EXPECT_EQ(over, 0);

  host.Click("Over");
  host.RunUntilInputDone(pass);
  EXPECT_EQ(under, 1);
  EXPECT_EQ(over, 1);
}

TEST_F(ButtonTest, ClickByLabelFailsClearlyForAMissingOrHiddenControl) {
  pass = [&] {
    Button({0, 0, 100, 100}, "Hidden");
    // Has the same rectangle as the button before it, so no point of that one is left to click.
    Button({0, 0, 100, 100}, "Cover");
  };
  host.RunFrame(pass);
  try {
    host.Click("Absent");
    FAIL() << "expected an error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "no control labelled \"Absent\" was drawn in the last frame");
  }
  try {
    host.Click("Hidden");
    FAIL() << "expected an error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "the button \"Hidden\" cannot be clicked: nothing of it is visible");
  }
  // A refused click must queue no input, or later frames would still act on it.
  EXPECT_FALSE(host.InputPending());
}

}  // namespace
}  // namespace plexa::gui
