// A short soak of the game demo with clicks during its shows, on both
// roads: a show asked while another is on screen gets a show error ("another
// ad is showing") and no show of its own, so starts and finishes alternate
// and every start has its finish.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "spawn.h"

namespace {

using lumora::testing::PlayerRun;
using lumora::testing::RunPlayer;
using lumora::testing::TempPath;

constexpr int kCycles = 30;

class PlayerShowSoak : public ::testing::TestWithParam<const char*> {
 protected:
  void TearDown() override { std::filesystem::remove(script); }
  const std::filesystem::path script = TempPath(std::string(GetParam()) + "-soak.txt");
};

TEST_P(PlayerShowSoak, ClicksDuringAShowLoseNoFinish) {
  {
    // The second click of a cycle comes while the first one's video shows
    // (100 ms): it loads a video, which the game then asks to show at once.
    std::ofstream out(script);
    for (int i = 0; i < kCycles; ++i) out << "click Watch Ad\nwait 50\nclick Watch Ad\nwait 55\n";
    out << "wait 500\nquit\n";
  }
  const PlayerRun run = RunPlayer({"--headless", "--platform", GetParam(), "--scene", "game-demo",
                                   "--network", "latency=0", "--script", script.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  int starts = 0;
  int finishes = 0;
  int refused = 0;
  std::string lastGrant;
  for (const std::string& line : run.Lines()) {
    if (line == "PlexaLog->reward ad on show start , slotid: 60300") {
      EXPECT_EQ(starts, finishes) << "a show started before the one on screen finished";
      ++starts;
    } else if (line == "PlexaLog->reward ad on show finish , slotid: 60300 ,isReward: True") {
      ++finishes;
      EXPECT_EQ(starts, finishes) << "a finish without its start";
    } else if (line ==
               "PlexaLog->reward ad on show error, slotid: 60300 ,error: another ad is showing") {
      ++refused;
    } else if (line.starts_with("game: reward granted: ")) {
      lastGrant = line;
    }
  }
  EXPECT_GE(starts, kCycles / 2);
  EXPECT_EQ(finishes, starts);
  EXPECT_GT(refused, 0) << "no click came during a show";
  EXPECT_EQ(lastGrant, "game: reward granted: +10 coins, total " + std::to_string(10 * finishes));
}

INSTANTIATE_TEST_SUITE_P(Roads, PlayerShowSoak, ::testing::Values("android", "ios"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
