// The player records an ad session and plays it back: the walk-through
// replayed with the network set otherwise logs the same lines and gives the
// same inspector report; an edited recording shows its divergence; a broken
// one is refused with the line; a plain log's payloads are played back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "spawn.h"

namespace {

using lumora::testing::PlayerRun;
using lumora::testing::RunPlayer;
using lumora::testing::TempPath;
using Lines = std::vector<std::string>;

// A made-up publisher key of the right shape; the test's own.
const std::string kPubKey = "5f0c1e2d3b4a59687766554433221100";

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string, not
// an error.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The temporary stream is closed at the end of the statement, so the text is written out before a
// player is started. An older file is replaced.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// What the report says of each slot, without the timings.
Lines ReportSummary(const std::filesystem::path& path) {
  const auto json = nlohmann::json::parse(ReadFile(path));
  Lines slots;
  for (const auto& slot : json["slots"]) {
    // dump() writes an object's keys in sorted order and without blanks, so equal counts give
    // equal text and the summaries can be compared as strings.
    slots.push_back(slot["format"].get<std::string>() + " " + slot["slot"].get<std::string>() +
                    " " + slot["state"].get<std::string>() + " " + slot["counts"].dump() +
                    " fill " + slot["fill_rate"].dump());
  }
  return slots;
}

class PlayerReplay : public ::testing::TestWithParam<const char*> {
 protected:
  // Runs after a failed ASSERT as well, so the files do not stay behind; removing a path that was
  // never written is no error.
  void TearDown() override {
    for (const auto& path : {recording, recordedReport, replayedReport})
      std::filesystem::remove(path);
  }

  // Members are initialised in the order they are declared, so road must stay above the paths made
  // from it. The platform in each name keeps the android and ios cases apart.
  const std::string road = GetParam();
  const std::filesystem::path recording = TempPath(road + "-walk.jsonl");
  const std::filesystem::path recordedReport = TempPath(road + "-recorded.json");
  const std::filesystem::path replayedReport = TempPath(road + "-replayed.json");
};

TEST_P(PlayerReplay, WalkThroughReplaysLineForLineWhateverTheNetwork) {
  const PlayerRun recorded =
      RunPlayer({"--headless", "--platform", road, "--pub-key", kPubKey, "--record",
                 recording.string(), "--inspect-json", recordedReport.string()});
  ASSERT_EQ(recorded.status, 0) << recorded.err;
  const std::string text = ReadFile(recording);
  EXPECT_EQ(text.find(kPubKey), std::string::npos) << "the key is in the recording";
  EXPECT_NE(recorded.err.find("ad session recorded: \"" + recording.string() + "\""),
            std::string::npos);

  // A network that fills nothing: had a load reached it, the log would differ.
  const PlayerRun replayed =
      RunPlayer({"--headless", "--replay", recording.string(), "--network", "latency=900,fill=0",
                 "--inspect-json", replayedReport.string()});
  ASSERT_EQ(replayed.status, 0) << replayed.err;
  EXPECT_FALSE(recorded.Lines().empty());
  EXPECT_EQ(replayed.Lines(), recorded.Lines());
  EXPECT_EQ(ReportSummary(replayedReport), ReportSummary(recordedReport));
  EXPECT_EQ(replayed.err.find("divergence"), std::string::npos) << replayed.err;
}

TEST_P(PlayerReplay, AnEditedRecordingReportsItsDivergenceOnceAndGoesOn) {
  ASSERT_EQ(RunPlayer({"--headless", "--platform", road, "--record", recording.string()}).status,
            0);
  std::string text = ReadFile(recording);
  // The edit is a plain text search, so it depends on the recorder's exact key order and spacing.
  // Only the first match is changed: the recorded load becomes 60301 while the walk-through still
  // asks for 60300.
  const std::string load = R"("request":"loadRewardAd","args":["60300"])";
  const std::size_t at = text.find(load);
  ASSERT_NE(at, std::string::npos) << text;
  text.replace(at, load.size(), R"("request":"loadRewardAd","args":["60301"])");
  WriteFile(recording, text);

  const PlayerRun replayed = RunPlayer({"--headless", "--replay", recording.string()});
  ASSERT_EQ(replayed.status, 0) << replayed.err;
  Lines divergences;
  for (const auto& line : replayed.Lines()) {
    if (line.find("divergence") != std::string::npos) divergences.push_back(line);
  }
  // Exactly one line: the request that found no match is reported once, and nothing else the
  // walk-through asks for may diverge.
  EXPECT_EQ(divergences,
            Lines{"[warning] replay: divergence: the game asked loadRewardAd(\"60300\"), which the "
                  "recording does not have; the recording expected loadRewardAd(\"60301\") next; "
                  "answered with nothing"});
  // The walk-through goes on to the banner, whose request is in the recording.
  const char* bannerLoaded =
      road == "ios" ? "Banner广告加载成功！" : "Plexa banner ad laod success！";
  EXPECT_NE(replayed.out.find(bannerLoaded), std::string::npos) << replayed.out;
}

INSTANTIATE_TEST_SUITE_P(Roads, PlayerReplay, ::testing::Values("android", "ios"));

TEST(PlayerReplayInput, BrokenLinesAreNamedAndAnUnknownVersionIsRefused) {
  const auto path = TempPath("broken.jsonl");
  WriteFile(path,
            "{\"lumora_recording\":1,\"road\":\"android\"}\n"
            "{\"t\":1,\"request\":\"loadRewardAd\"\n"
            "{\"t\":2,\"object\":\"Main Camera\",\"method\":\"Quit\",\"payload\":\"{}\"}\n");
  const PlayerRun broken = RunPlayer({"--headless", "--replay", path.string(), "--do", "quit"});
  EXPECT_EQ(broken.status, 0) << broken.err;
  const std::string quoted = "\"" + path.string() + "\"";
  EXPECT_NE(broken.err.find("replay: " + quoted + ":2: not a JSON object"), std::string::npos)
      << broken.err;
  EXPECT_NE(broken.err.find("replay: " + quoted +
                            ":3: callback method \"Quit\" is not in the android native SDK's "
                            "contract"),
            std::string::npos)
      << broken.err;

  // An unknown version stops the run instead: status 1 and nothing on standard output, so the
  // scene has logged nothing.
  WriteFile(path, "{\"lumora_recording\":7,\"road\":\"android\"}\n");
  const PlayerRun future = RunPlayer({"--headless", "--replay", path.string(), "--do", "quit"});
  EXPECT_EQ(future.status, 1);
  EXPECT_NE(future.err.find(quoted + ":1: unknown recording format version 7"), std::string::npos)
      << future.err;
  EXPECT_TRUE(future.out.empty()) << future.out;
  std::filesystem::remove(path);
}

TEST(PlayerReplayInput, APlainLogsPayloadsArePlayedBackInOrder) {
  const PlayerRun original = RunPlayer({"--headless"});
  ASSERT_EQ(original.status, 0) << original.err;
  const auto log = TempPath("walk.log");
  WriteFile(log, original.out);
  // The script only initialises and never clicks LoadReward, so the callback lines have to come
  // from the log.
  const PlayerRun replayed = RunPlayer(
      {"--headless", "--replay-log", log.string(), "--do", "click InitQuenda; wait 500; quit"});
  std::filesystem::remove(log);
  ASSERT_EQ(replayed.status, 0) << replayed.err;
  const auto payloads = [](const PlayerRun& run) {
    Lines lines;
    for (const auto& line : run.Lines()) {
      if (line.starts_with("get Android callback data: ")) lines.push_back(line);
    }
    return lines;
  };
  EXPECT_EQ(payloads(replayed), payloads(original));
  // onLoad, onStart, onFinish and onAdLoaded, as the walk-through logs them. The count also rules
  // out two empty lists that would compare equal.
  EXPECT_EQ(payloads(replayed).size(), 4u);
}

}  // namespace
