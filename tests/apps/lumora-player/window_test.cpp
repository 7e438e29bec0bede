// lumora-player in a window (under Xvfb in CI): it clicks through the panel,
// saves screenshots, and the pictures show the red panel and, once "Show Log"
// is clicked, the log's text below the console's buttons.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <lumora/platform/gui/image.h>
#include <lumora/platform/gui/window_host.h>

#include "spawn.h"

namespace {

using plexa::gui::Image;
using plexa::gui::Pixel;
using plexa::gui::Rect;

constexpr Pixel kRed{255, 0, 0, 255};

// The panel's red controls: the nine buttons and the slot id field.
constexpr Rect kPanelControls[] = {
    {0, 10, 400, 120},   {0, 160, 400, 120},   {0, 310, 400, 120},   {0, 460, 400, 120},
    {550, 10, 400, 120}, {550, 160, 400, 120}, {550, 310, 400, 120}, {550, 460, 400, 120},
    {0, 600, 400, 100},  {0, 720, 400, 100},
};

// Pixels of red text on the dark clear colour (drawn smooth, so not all pure red).
int RedTextPixels(const Image& shot, const Rect& region) {
  int count = 0;
  for (int y = static_cast<int>(region.y); y < static_cast<int>(region.Bottom()); ++y) {
    for (int x = static_cast<int>(region.x); x < static_cast<int>(region.Right()); ++x) {
      const Pixel p = shot.At(x, y);
      count += p.r >= 100 && p.g <= 40 && p.b <= 40;
    }
  }
  return count;
}

TEST(PlayerWindow, ClicksThroughThePanelAndItsScreenshotShowsTheRedControlsAndTheLog) {
  if (!plexa::gui::WindowHost::DisplayAvailable()) {
    GTEST_SKIP() << "no display (run under xvfb-run -a)";
  }
  const std::filesystem::path before = lumora::testing::TempPath("player-before.png");
  const std::filesystem::path after = lumora::testing::TempPath("player-after.png");
  const lumora::testing::PlayerRun run = lumora::testing::RunPlayer(
      {"--do",
       "click InitQuenda; type 60300; click LoadReward; wait 800; click RewardIsReady; "
       "click RewardShow; wait 800; screenshot " +
           before.string() + "; click Show Log; frames 3; screenshot " + after.string() +
           "; quit"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err.find("running headless"), std::string::npos) << run.err;
  EXPECT_NE(run.out.find("qiv reward ad on show finish , slotid: 60300 ,isReward: True"),
            std::string::npos)
      << run.out;

  const Image hidden = plexa::gui::ReadImage(before);
  const Image shown = plexa::gui::ReadImage(after);
  std::filesystem::remove(before);
  std::filesystem::remove(after);
  ASSERT_EQ(shown.width, 1280);
  ASSERT_EQ(shown.height, 960);

  for (const Rect& control : kPanelControls) {
    // Near the corners, away from the centred labels and the field's text.
    for (const Image* shot : {&hidden, &shown}) {
      EXPECT_EQ(
          shot->At(static_cast<int>(control.Right()) - 4, static_cast<int>(control.Bottom()) - 4),
          kRed)
          << "control at (" << control.x << ", " << control.y << ")";
      EXPECT_EQ(shot->At(static_cast<int>(control.x) + 380, static_cast<int>(control.y) + 90),
                kRed);
    }
    // Just outside: the window's clear colour.
    EXPECT_NE(
        hidden.At(static_cast<int>(control.Right()) + 2, static_cast<int>(control.Bottom()) - 4),
        kRed);
  }
  // Below the panel, in the log area: nothing while the console is hidden,
  // the log's red lines once it is shown.
  const Rect belowPanel{0, 830, 1200, 100};
  EXPECT_EQ(RedTextPixels(hidden, belowPanel), 0);
  EXPECT_GT(RedTextPixels(shown, belowPanel), 200);
}

// A screenshot that cannot be written (a full disk) fails the run, naming the file.
TEST(PlayerWindow, ScreenshotOnAFullDiskFailsTheRun) {
  if (!plexa::gui::WindowHost::DisplayAvailable()) {
    GTEST_SKIP() << "no display (run under xvfb-run -a)";
  }
  const std::filesystem::path full = lumora::testing::TempPath("player-full.png");
  std::filesystem::remove(full);
  std::filesystem::create_symlink("/dev/full", full);
  const lumora::testing::PlayerRun run =
      lumora::testing::RunPlayer({"--do", "screenshot " + full.string() + "; quit"});
  std::filesystem::remove(full);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("lumora-player: error: screenshot " + full.string() +
                         ": cannot write the PNG file to \"" + full.string() +
                         "\": No space left on device"),
            std::string::npos)
      << run.err;
}

}  // namespace
