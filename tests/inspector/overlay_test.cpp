// The inspector's overlay in a headless host: one call and F1 show and hide
// it, it stacks over the game's controls, and scripted clicks go around it.
#include <gtest/gtest.h>

#include <string>

#include <lumora/ads_api/ad_observer.h>
#include <lumora/inspector/ad_inspector.h>
#include <lumora/inspector/overlay.h>
#include <lumora/platform/engine/engine.h>
#include <lumora/platform/engine/scene.h>
#include <lumora/platform/gui/gui.h>
#include <lumora/platform/gui/headless_host.h>

namespace {

namespace gui = plexa::gui;
using lumora::inspector::kOverlayTitle;

class OverlayTest : public ::testing::Test {
 protected:
  void SetUp() override { plexa::Engine::BindMainThread(); }

  // The engine's GUI pass (the overlay's component), then a game button
  // drawn after it, where the overlay first appears.
  void Frame() {
    host.RunFrame([this] {
      plexa::Engine::GuiPass();
      if (gui::Button(kButton, "Covered")) ++clicks;
    });
  }
  void FramesUntilInputDone() {
    do Frame();
    while (host.InputPending());
  }
  const gui::ControlRecord* Overlay() const {
    return host.LastFrame().Find(gui::ControlKind::Window, kOverlayTitle);
  }

  static constexpr gui::Rect kButton{500, 20, 400, 120};
  gui::HeadlessHost host{gui::HostOptions{}};
  int clicks = 0;
};

TEST_F(OverlayTest, OneCallAndF1ShowAndHideIt) {
  Frame();
  EXPECT_EQ(Overlay(), nullptr);

  lumora::inspector::ShowOverlay(true);
  EXPECT_TRUE(lumora::inspector::AdInspector::Instance().Enabled());
  // A frame loop without a GUI host leaves it alone.
  plexa::Engine::Frame();
  Frame();
  ASSERT_NE(Overlay(), nullptr);
  // Over the button drawn after it in the pass; at the right of the screen.
  EXPECT_GT(Overlay()->layer, host.LastFrame().Find("Covered")->layer);
  EXPECT_EQ(Overlay()->rect.Right(), 1270.0f);

  host.InjectKey(gui::Key::F1);
  FramesUntilInputDone();
  EXPECT_EQ(Overlay(), nullptr);
  EXPECT_FALSE(lumora::inspector::OverlayVisible());
  host.InjectKey(gui::Key::F1);
  FramesUntilInputDone();
  EXPECT_NE(Overlay(), nullptr);

  lumora::inspector::ToggleOverlay();
  Frame();
  EXPECT_EQ(Overlay(), nullptr);
  // Hidden, the inspector goes on recording.
  lumora::AdObservers::Report({lumora::AdFormat::Rewarded, lumora::AdActivity::LoadRequest, "1"});
  EXPECT_EQ(lumora::inspector::AdInspector::Instance().Current().Slots().size(), 1u);
}

TEST_F(OverlayTest, ScriptedClickGoesAroundTheOverlay) {
  lumora::inspector::ShowOverlay(true);
  Frame();
  const gui::ControlRecord* button = host.LastFrame().Find("Covered");
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(Overlay()->visible.Contains(button->rect.Center()));
  const gui::Vec2 point = host.Click("Covered");
  EXPECT_FALSE(Overlay()->visible.Contains(point));
  FramesUntilInputDone();
  EXPECT_EQ(clicks, 1);
}

TEST_F(OverlayTest, DrawsChineseTextsOfTheSessionWithTheirGlyphs) {
  if (host.Fonts().File().empty()) GTEST_SKIP() << "no CJK font on this system";
  lumora::inspector::ShowOverlay(true);
  lumora::AdObservers::Report(
      {lumora::AdFormat::Banner, lumora::AdActivity::LoadFailed, "横幅", "无广告填充"});
  Frame();
  Frame();
  for (char32_t c : {U'横', U'无', U'填'}) {
    EXPECT_TRUE(host.Fonts().HasGlyph(18, c)) << static_cast<int>(c);
  }
}

// The tables draw only the rows their scroll position shows: the text of a
// slot far down the table, whose entry is far back in the timeline, is never
// drawn (its glyph is never asked for), while the first slot and the newest
// entry are.
TEST_F(OverlayTest, DrawsOnlyTheRowsItShows) {
  if (host.Fonts().File().empty()) GTEST_SKIP() << "no CJK font on this system";
  lumora::inspector::ShowOverlay(true);
  using lumora::AdActivity;
  using lumora::AdFormat;
  lumora::AdObservers::Report({AdFormat::Rewarded, AdActivity::LoadFailed, "y", "丙"});
  for (int i = 0; i < 300; ++i) {
    lumora::AdObservers::Report(
        {AdFormat::Rewarded, AdActivity::LoadRequest, "s" + std::to_string(100 + i)});
  }
  lumora::AdObservers::Report({AdFormat::Rewarded, AdActivity::LoadFailed, "a", "甲"});
  lumora::AdObservers::Report({AdFormat::Rewarded, AdActivity::LoadFailed, "z", "乙"});
  Frame();
  Frame();
  EXPECT_TRUE(host.Fonts().HasGlyph(18, U'甲')) << "the first slot's row";
  EXPECT_TRUE(host.Fonts().HasGlyph(18, U'乙')) << "the newest entry";
  EXPECT_FALSE(host.Fonts().HasGlyph(18, U'丙')) << "a row out of view was drawn";
}

}  // namespace
