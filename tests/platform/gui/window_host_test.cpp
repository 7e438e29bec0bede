#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <lumora/platform/gui/gui.h>
#include <lumora/platform/gui/image.h>
#include <lumora/platform/gui/window_host.h>

// On X11, SDL opens a session-bus connection that libdbus keeps for the life
// of the process; LeakSanitizer would report it at exit.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the sanitizer runtime looks this name up.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace plexa::gui {
namespace {

constexpr Rect kButton{100, 100, 400, 120};
constexpr Pixel kRed{255, 0, 0, 255};
constexpr Pixel kWhite{255, 255, 255, 255};

// The panel's look: white text on the plain white texture, under a red tint.
void RedButtonPass(int* clicks) {
  SetBackgroundTint(Color::Red());
  Style style;
  style.alignment = TextAnchor::MiddleCenter;
  style.fontSize = 60;
  style.normal.textColor = Color::White();
  style.normal.background = Texture::White();
  if (Button(kButton, "InitQuenda", style) && clicks) ++*clicks;
}

struct Display {
  const char* name;
  const char* videoDriver;
  bool needsDisplay;
};

class WindowHostTest : public ::testing::TestWithParam<Display> {
 protected:
  void SetUp() override {
    if (GetParam().needsDisplay && !WindowHost::DisplayAvailable()) {
      GTEST_SKIP() << "no display (run under xvfb-run -a)";
    }
  }

  static WindowOptions Options() {
    WindowOptions options;
    options.width = 640;
    options.height = 360;
    options.softwareRenderer = true;
    options.videoDriver = GetParam().videoDriver;
    options.clearColor = Color::Black();
    return options;
  }
};

TEST_P(WindowHostTest, ScreenshotShowsTheRedButton) {
  WindowHost host(Options());
  // Twice: the second frame draws with the glyphs that the first asked for.
  host.RunFrame([] { RedButtonPass(nullptr); });
  host.RunFrame([] { RedButtonPass(nullptr); });
  const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) /
                                     (std::string("gui-") + GetParam().name + ".png");
  host.SaveScreenshot(file);

  const Image shot = ReadImage(file);
  ASSERT_EQ(shot.width, 640);
  ASSERT_EQ(shot.height, 360);
  // Corners of the button (text is in the middle) are red; outside is the clear colour.
  EXPECT_EQ(shot.At(102, 102), kRed);
  EXPECT_EQ(shot.At(497, 217), kRed);
  EXPECT_EQ(shot.At(99, 150), (Pixel{0, 0, 0, 255}));
  EXPECT_EQ(shot.At(300, 221), (Pixel{0, 0, 0, 255}));
  // The label is drawn in white inside the button.
  int white = 0;
  for (int y = 100; y < 220; ++y) {
    for (int x = 100; x < 500; ++x) white += shot.At(x, y) == kWhite;
  }
  EXPECT_GT(white, 100);
}

TEST_P(WindowHostTest, InjectedClickReachesTheButton) {
  WindowHost host(Options());
  int clicks = 0;
  auto pass = [&] { RedButtonPass(&clicks); };
  host.RunFrame(pass);
  host.Click("InitQuenda");
  host.RunUntilInputDone(pass);
  EXPECT_EQ(clicks, 1);
}

INSTANTIATE_TEST_SUITE_P(Displays, WindowHostTest,
                         ::testing::Values(Display{"x11", "x11", true},
                                           Display{"offscreen", "offscreen", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace plexa::gui
