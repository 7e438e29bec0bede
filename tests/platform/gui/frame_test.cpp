/*
 * Checks where a GUI frame begins and ends: which calls throw outside a pass, what carries over
 * from one frame to the next, and how a pass that fails or leaves scopes open is reported. Tests
 * give a callable to host.RunFrame, which draws it as one frame, then read captured variables or
 * host.LastFrame(). The last test uses RunEngineFrame instead, where the drawing comes from a
 * component's OnGUI.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include <lumora/platform/engine/component.h>
#include <lumora/platform/engine/engine.h>
#include <lumora/platform/engine/scene.h>

#include "headless_fixture.h"

namespace plexa::gui {
namespace {

using testing::HeadlessGuiTest;
using testing::kScreenHeight;
using testing::kScreenWidth;

class FrameTest : public HeadlessGuiTest {};

// Plain TEST, since the fixture would already own a host: the first checks need none, and only one
// may exist at a time.
TEST(GuiOutsideAFrameTest, DrawingWithoutAFrameIsRejected) {
  EXPECT_THROW(Button({0, 0, 10, 10}, "x"), std::logic_error);
  EXPECT_FALSE(InFrame());
  HeadlessHost host;
  EXPECT_THROW(Label({0, 0, 10, 10}, "x"), std::logic_error);
  EXPECT_THROW(BeginArea({0, 0, 10, 10}), std::logic_error);
}

TEST(GuiOutsideAFrameTest, OnlyOneHostAtATime) {
  HeadlessHost host;
  EXPECT_THROW(HeadlessHost second, std::logic_error);
}

TEST_F(FrameTest, ScreenSizeIsTheHostsAndFollowsAResize) {
  Vec2 seen;
  pass = [&] { seen = {ScreenWidth(), ScreenHeight()}; };
  host.RunFrame(pass);
  EXPECT_EQ(seen, (Vec2{kScreenWidth, kScreenHeight}));
  host.Resize(800, 600);
  host.RunFrame(pass);
  EXPECT_EQ(seen, (Vec2{800, 600}));
}

TEST_F(FrameTest, BackgroundTintStartsWhiteInEveryFrame) {
  std::vector<Color> seen;
  pass = [&] {
    seen.push_back(BackgroundTint());
    SetBackgroundTint(Color::Red());
    seen.push_back(BackgroundTint());
  };
  host.RunFrame(pass);
  host.RunFrame(pass);
  // The third entry is the point: the red set in frame one is white again when frame two starts.
  EXPECT_EQ(seen, (std::vector<Color>{Color::White(), Color::Red(), Color::White(), Color::Red()}));
}

TEST_F(FrameTest, UnbalancedScopesAreRejected) {
  const std::function<void()> cases[] = {
      [] { EndArea(); },
      [] { EndScrollView(); },
      [] {
        BeginArea({0, 0, 100, 100});
        EndScrollView();
      },
      [] {
        BeginScrollView({0, 0});
        BeginArea({0, 0, 10, 10});
      },
      [] {
        BeginScrollView({0, 0});
        BeginScrollView({0, 0});
      },
  };
  // All cases share one host, so each rejected frame must also leave it able to start the next.
  for (const auto& bad : cases) EXPECT_THROW(host.RunFrame(bad), std::logic_error);
}

TEST_F(FrameTest, AFrameLeftOpenIsClosedAndReported) {
  try {
    host.RunFrame([] {
      BeginArea({0, 0, 100, 100});
      BeginScrollView({0, 0});
    });
    FAIL() << "expected an error";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "the GUI pass left 2 areas or scroll views open");
  }
}

// A failing GUI pass (a button handler that throws) must not break the GUI:
// the failure reaches the host's caller and the next frame works as before.
TEST_F(FrameTest, FailureInThePassReachesTheCallerAndTheNextFrameWorks) {
  bool fail = true;
  int clicks = 0;
  pass = [&] {
    BeginArea({0, 0, 400, 400});
    if (layout::Button("OK", {.height = 100.0f})) ++clicks;
    // Thrown before EndArea, so the area is still open when the exception leaves the pass.
    if (fail) throw std::runtime_error("handler failed");
    EndArea();
  };
  EXPECT_THROW(host.RunFrame(pass), std::runtime_error);
  fail = false;
  // The button is 400 wide and 100 high, so this is its centre.
  ClickAt({200, 50});
  EXPECT_EQ(clicks, 1);
}

TEST_F(FrameTest, FrameCannotStartInsideAFrame) {
  EXPECT_THROW(host.RunFrame([this] { host.RunFrame({}); }), std::logic_error);
  host.RunFrame({});
}

class Panel : public Component {
 public:
  bool HasGui() const override { return true; }
  int clicks = 0;

 protected:
  void OnGUI() override {
    if (Button({0, 10, 400, 120}, "InitQuenda")) ++clicks;
  }
};

TEST_F(FrameTest, EngineFrameRunsTheComponentsGuiPass) {
  auto panel = CreateObject("Main Camera")->AddComponent<Panel>();
  host.RunEngineFrame();
  ASSERT_NE(host.LastFrame().Find("InitQuenda"), nullptr);
  // A click by label needs a frame that has already drawn the button. The input may take several
  // frames, hence the loop.
  host.Click("InitQuenda");
  while (host.InputPending()) host.RunEngineFrame();
  EXPECT_EQ(panel->clicks, 1);

  panel->SetEnabled(false);
  host.RunEngineFrame();
  EXPECT_EQ(host.LastFrame().Find("InitQuenda"), nullptr);
}

}  // namespace
}  // namespace plexa::gui
