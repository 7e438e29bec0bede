// The inspector's overlay in a real window (run under Xvfb; SDL's offscreen
// driver too): it draws its rows in their states' colours, and F1 hides and
// shows it.
#include <gtest/gtest.h>

#include <string>

#include <lumora/ads_api/ad_observer.h>
#include <lumora/inspector/overlay.h>
#include <lumora/platform/engine/engine.h>
#include <lumora/platform/gui/image.h>
#include <lumora/platform/gui/window_host.h>

// On X11, SDL opens a session-bus connection that libdbus keeps for the life
// of the process; LeakSanitizer would report it at exit.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the sanitizer runtime looks this name up.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {

namespace gui = plexa::gui;
using lumora::AdActivity;
using lumora::AdFormat;

// The overlay's row colours of a failed and a ready slot.
constexpr gui::Pixel kFailed{170, 40, 40, 255};
constexpr gui::Pixel kReady{30, 120, 55, 255};

struct Display {
  const char* name;
  const char* videoDriver;
  bool needsDisplay;
};

class OverlayWindowTest : public ::testing::TestWithParam<Display> {
 protected:
  void SetUp() override {
    if (GetParam().needsDisplay && !gui::WindowHost::DisplayAvailable()) {
      GTEST_SKIP() << "no display (run under xvfb-run -a)";
    }
    plexa::Engine::BindMainThread();
  }

  static gui::WindowOptions Options() {
    gui::WindowOptions options;
    options.width = 1000;
    options.height = 700;
    options.softwareRenderer = true;
    options.videoDriver = GetParam().videoDriver;
    options.clearColor = gui::Color::Black();
    return options;
  }

  // Pixels of `color` in the overlay's part of the screen.
  static int Count(const gui::Image& shot, gui::Pixel color) {
    int n = 0;
    for (int y = 0; y < shot.height; ++y) {
      for (int x = shot.width / 3; x < shot.width; ++x) n += shot.At(x, y) == color;
    }
    return n;
  }
};

TEST_P(OverlayWindowTest, DrawsRowsInTheirStatesColoursAndF1TogglesIt) {
  gui::WindowHost host(Options());
  lumora::inspector::ShowOverlay(true);
  lumora::AdObservers::Report({AdFormat::Rewarded, AdActivity::LoadRequest, "60300"});
  lumora::AdObservers::Report({AdFormat::Rewarded, AdActivity::Loaded, "60300"});
  lumora::AdObservers::Report({AdFormat::Banner, AdActivity::ShowRequest, "b1", {}, false, 2});
  lumora::AdObservers::Report({AdFormat::Banner, AdActivity::LoadFailed, "b1", "timeout"});
  // The second frame draws with the glyphs and the layout the first asked for.
  for (int i = 0; i < 3; ++i) host.RunEngineFrame();
  const gui::Image shown = host.Capture();
  EXPECT_GT(Count(shown, kReady), 500);
  EXPECT_GT(Count(shown, kFailed), 500);

  host.InjectKey(gui::Key::F1);
  while (host.InputPending()) host.RunEngineFrame();
  host.RunEngineFrame();
  const gui::Image hidden = host.Capture();
  EXPECT_EQ(Count(hidden, kReady), 0);
  EXPECT_EQ(Count(hidden, kFailed), 0);

  host.InjectKey(gui::Key::F1);
  while (host.InputPending()) host.RunEngineFrame();
  host.RunEngineFrame();
  EXPECT_GT(Count(host.Capture(), kFailed), 500);
}

INSTANTIATE_TEST_SUITE_P(Displays, OverlayWindowTest,
                         ::testing::Values(Display{"x11", "x11", true},
                                           Display{"offscreen", "offscreen", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
