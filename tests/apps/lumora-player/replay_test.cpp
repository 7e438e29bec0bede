// The player records an ad session and plays it back: the walk-through
// replayed with the network set otherwise logs the same lines and gives the
// same inspector report; an edited recording shows its divergence; a broken
// one is refused with the line; a plain log's payloads are played back.
#include <gtest/gtest.h>

#include <algorithm>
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

// A recording with a broken line is refused as a whole before the session
// starts: a game's CI sees exit status 1 and the file and line.
TEST(PlayerReplayInput, ABrokenLineRefusesTheRecordingBeforeTheSession) {
  const auto path = TempPath("broken.jsonl");
  const std::string quoted = "\"" + path.string() + "\"";
  struct Case {
    std::string text;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"{\"lumora_recording\":1,\"road\":\"android\"}\n"
       "{\"t\":1,\"request\":\"loadRewardAd\",\"args\":[\"60300\"]}\n"
       "{\"t\":2,\"request\":\"loadRewardAd\"\n",
       quoted + ":3: not a JSON object"},
      {"{\"lumora_recording\":1,\"road\":\"android\"}\n"
       "{\"t\":2,\"object\":\"Main Camera\",\"method\":\"Quit\",\"payload\":\"{}\"}\n",
       quoted + ":2: callback method \"Quit\" is not in the android native SDK's contract"},
      {"{\"lumora_recording\":1,\"road\":\"android\"}\n{\"t\":1,\"x\":" + std::string(100000, '[') +
           "\n",
       quoted + ":2: nested deeper than 16 levels"},
      {"{\"lumora_recording\":7,\"road\":\"android\"}\n",
       quoted + ":1: unknown recording format version 7 (this plugin reads 1)"}};
  for (const Case& c : cases) {
    WriteFile(path, c.text);
    const PlayerRun run = RunPlayer({"--headless", "--replay", path.string(), "--do", "quit"});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("lumora-player: error: --replay: " + c.error + "\n"), std::string::npos)
        << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
  }
  std::filesystem::remove(path);
}

// A session that made no ad call is recorded with the road "none" and
// replays on the road the player takes.
TEST(PlayerReplayInput, ASessionWithoutAdCallsReplays) {
  const auto path = TempPath("none.jsonl");
  for (const std::vector<std::string>& session :
       {std::vector<std::string>{"--do", "frames 3; quit"},
        std::vector<std::string>{"--scene", "config-check", "--do", "frames 3; quit"}}) {
    std::vector<std::string> record = {"--headless", "--record", path.string()};
    record.insert(record.end(), session.begin(), session.end());
    const PlayerRun recorded = RunPlayer(record);
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    EXPECT_NE(ReadFile(path).find("\"road\":\"none\""), std::string::npos) << ReadFile(path);
    std::vector<std::string> replay = {"--headless", "--replay", path.string()};
    replay.insert(replay.end(), session.begin(), session.end());
    const PlayerRun replayed = RunPlayer(replay);
    EXPECT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_EQ(replayed.Lines(), recorded.Lines());
  }
  std::filesystem::remove(path);
}

// A recording that cannot be written is told in the frame of its first
// write, and the session plays on to its end without it; the run then fails.
TEST(PlayerReplayInput, ARecordingThatCannotBeWrittenIsToldAtOnce) {
  const PlayerRun run = RunPlayer({"--headless", "--record", "/dev/full"});
  EXPECT_EQ(run.status, 1) << run.err;
  const Lines lines = run.Lines();
  const auto at = [&](const std::string& text) {
    return std::find(lines.begin(), lines.end(), text) - lines.begin();
  };
  const auto told =
      at("[error] recorder: the recording \"/dev/full\" could not be written (No space left on "
         "device); the session goes on without recording");
  ASSERT_LT(told, static_cast<std::ptrdiff_t>(lines.size())) << run.out;
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) {
                            return line.find("recorder:") != std::string::npos;
                          }),
            1);
  // Told after the SDK's start, before the walk-through's load.
  EXPECT_LT(told,
            at("get Android callback data: {\"functionName\":\"onLoad\",\"slotId\":\"60300\"}"));
  EXPECT_NE(run.out.find("Plexa banner ad laod success！"), std::string::npos) << run.out;
  EXPECT_NE(run.err.find("error: the recording \"/dev/full\" could not be written in full"),
            std::string::npos)
      << run.err;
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

// Payloads whose text held control characters (an SDK that sends its JSON
// with line breaks) are written escaped to standard output; --replay-log of
// that output delivers them as they were.
TEST(PlayerReplayInput, ThePlayersOwnOutputGivesBackPayloadsWithLineBreaks) {
  const auto recording = TempPath("breaks.jsonl");
  ASSERT_EQ(RunPlayer({"--headless", "--record", recording.string()}).status, 0);
  std::string text = ReadFile(recording);
  for (std::size_t at = 0; (at = text.find(R"("payload":"{)", at)) != std::string::npos;) {
    text.insert(at + 12, "\\r\\n  ");
    at += 12;
  }
  WriteFile(recording, text);
  const PlayerRun original = RunPlayer({"--headless", "--replay", recording.string()});
  ASSERT_EQ(original.status, 0) << original.err;
  const auto log = TempPath("breaks.log");
  WriteFile(log, original.out);
  const PlayerRun replayed = RunPlayer(
      {"--headless", "--replay-log", log.string(), "--do", "click InitQuenda; wait 500; quit"});
  std::filesystem::remove(log);
  std::filesystem::remove(recording);
  ASSERT_EQ(replayed.status, 0) << replayed.err;
  EXPECT_EQ(replayed.err.find("does not parse"), std::string::npos) << replayed.err;
  Lines delivered;
  for (const auto& line : replayed.Lines()) {
    if (line.starts_with("get Android callback data: ")) delivered.push_back(line);
  }
  EXPECT_EQ(delivered.size(), 4u);
  for (const auto& line : delivered) EXPECT_NE(line.find("{\\r\\n  \""), std::string::npos) << line;
}

}  // namespace
