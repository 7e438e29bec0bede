// lumora-player with the ad inspector: the walk-through logs the same lines
// with it as without it, on both roads; `inspect` prints the table where it
// stands in the script; --inspect-json writes the session's report at quit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "options.h"
#include "spawn.h"

namespace {

using lumora::testing::PlayerRun;
using lumora::testing::RunPlayer;
using Lines = std::vector<std::string>;

// Joins the name to gtest's temp folder and creates nothing. The name carries no process id, so
// each test has to choose one of its own.
std::filesystem::path TempFile(const std::string& name) {
  return std::filesystem::path(::testing::TempDir()) / name;
}

class PlayerInspector : public ::testing::TestWithParam<const char*> {};

// Plays the walk-through twice, compares standard output, then reads the report of the second run.
// The platform is part of the report's name, so the android and ios cases never share a file.
TEST_P(PlayerInspector, WalkThroughLogsTheSameLinesWithTheInspector) {
  const auto report = TempFile(std::string("walk-through-") + GetParam() + ".json");
  const PlayerRun plain = RunPlayer({"--headless", "--platform", GetParam()});
  const PlayerRun inspected = RunPlayer(
      {"--headless", "--platform", GetParam(), "--inspector", "--inspect-json", report.string()});
  ASSERT_EQ(plain.status, 0) << plain.err;
  ASSERT_EQ(inspected.status, 0) << inspected.err;
  // Two empty logs would compare equal and prove nothing.
  EXPECT_FALSE(plain.Lines().empty());
  EXPECT_EQ(inspected.Lines(), plain.Lines());

  std::ifstream in(report);
  ASSERT_TRUE(in) << inspected.err;
  const nlohmann::json json = nlohmann::json::parse(in);
  std::filesystem::remove(report);
  EXPECT_EQ(json["version"], 1);
  EXPECT_EQ(json["road"], GetParam());
  Lines slots;
  for (const auto& slot : json["slots"]) {
    slots.push_back(slot["format"].get<std::string>() + " " + slot["slot"].get<std::string>() +
                    " " + slot["state"].get<std::string>());
  }
  EXPECT_EQ(slots, (Lines{"rewarded 60300 closed", "banner 60300 showing"}));
  EXPECT_EQ(json["slots"][0]["counts"]["rewards_granted"], 1);
  EXPECT_EQ(json["timeline"]["entries"].size(), 8u);
}

INSTANTIATE_TEST_SUITE_P(Roads, PlayerInspector, ::testing::Values("android", "ios"));

// The first inspect runs before any ad call. Then slot 7 gets a rewarded load, with 600 ms to
// finish, and an interstitial show that no load came before, so the last table has one ready and
// one failed row.
TEST(PlayerInspect, PrintsTheTableWhereItStandsInTheScript) {
  const PlayerRun run = RunPlayer({"--headless", "--do",
                                   "inspect; click InitQuenda; type 7; click LoadReward; wait "
                                   "600; click InterShow; wait 300; inspect; quit"});
  ASSERT_EQ(run.status, 0) << run.err;
  const Lines lines = run.Lines();
  const std::string header =
      "format  slot  state  loads  fill  shows  clicks  closes  rewards  load ms  show ms  last "
      "error";
  // Before anything, the header alone; after the log lines, a row per slot.
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines.front(), header);
  // The last table is a header and two rows, so it starts at size() - 3; the check for four lines
  // keeps that from wrapping below zero. "format" is padded to 14 characters here: the 12 of
  // "interstitial" and two blanks between columns.
  const std::size_t last = lines.size() - 3;
  EXPECT_EQ(lines[last].substr(0, 14), "format        ") << lines[last];
  // The load time varies between runs, but after a single load its three figures must agree: \1
  // demands the first number again, so 203/203/203 matches and 203/203/204 does not.
  EXPECT_TRUE(std::regex_match(
      lines[last + 1],
      std::regex(R"(rewarded      7     ready   1/1/0  100%  0/0/0  0       0       0/0      )"
                 R"((\d+)/\1/\1 +- +-)")))
      << lines[last + 1];
  EXPECT_TRUE(std::regex_match(
      lines[last + 2],
      std::regex(R"(interstitial  7     failed  0/0/0  -     1/0/1  0       0       0/0      )"
                 R"(- +- +ad not ready \(at \d+\.\d{3} s\))")))
      << lines[last + 2];
}

TEST(PlayerInspectOptions, ParsesTheOptionsAndTheAction) {
  using namespace lumora::player;
  const Options shown = ParseCommandLine({"--inspector", "--inspect-json", "out.json"});
  EXPECT_TRUE(shown.inspector);
  EXPECT_EQ(shown.inspectJson, std::filesystem::path("out.json"));
  // Room beside the panel, unless the user chose the size.
  EXPECT_EQ(shown.width, kInspectorScreenWidth);
  // --size stands before --inspector, so the explicit width must survive an option read later.
  EXPECT_EQ(ParseCommandLine({"--size", "1000x800", "--inspector"}).width, 1000);
  EXPECT_EQ(ParseCommandLine({}).width, 1280);
  EXPECT_EQ(ParseAction("inspect"), Action(ActionKind::Inspect));
  EXPECT_THROW(ParseAction("inspect now"), UsageError);
  EXPECT_THROW(ParseCommandLine({"--inspect-json"}), UsageError);
  for (const char* text : {"--inspector", "--inspect-json FILE", "inspect (prints"}) {
    EXPECT_NE(Usage().find(text), std::string::npos) << text;
  }
}

TEST(PlayerInspectOptions, UnwritableReportFailsTheRun) {
  // Opening a file for writing does not create its folder, so the report fails at the open. The
  // command line itself was good, hence status 1 and not 2.
  const PlayerRun run = RunPlayer({"--headless", "--do", "quit", "--inspect-json",
                                   (TempFile("no-such-folder") / "report.json").string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("cannot write the inspector report"), std::string::npos) << run.err;
}

// On Linux /dev/full opens without trouble and fails writes with ENOSPC. A buffered stream may
// learn of it only when flushed, so the result has to be checked after the flush, before the
// report is announced.
TEST(PlayerInspectOptions, ReportOnAFullDiskFailsTheRun) {
  const PlayerRun run = RunPlayer({"--headless", "--do", "quit", "--inspect-json", "/dev/full"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("lumora-player: error: cannot write the inspector report to "
                         "\"/dev/full\": No space left on device"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(run.err.find("ad inspector report:"), std::string::npos) << run.err;
}

}  // namespace
