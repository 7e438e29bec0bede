// The config check over the real VM: which traffic id it hands to the event
// tracking manager (seen as the host activity's Java call), its three log
// lines, and the attribution host it creates.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <lumora/analytics/app_flyer_behaviour.h>
#include <lumora/platform/engine/resources.h>
#include <lumora/platform/engine/scene.h>
#include <lumora/platform/engine/settings.h>
#include <lumora/scenes/base_info.h>
#include <lumora/scenes/null_test.h>
#include <lumora/sdk_tools/reporter_manager.h>

#include "java/standins.h"
#include "quiet_attribution_client.h"

namespace {

using lumora::testing::RecordedCalls;
using Lines = std::vector<std::string>;

struct ConfigCase {
  const char* name;
  // The resource's text; none: there is no "NullPackConfig" at all.
  std::optional<std::string> config;
  // The calls that reached the host activity.
  Lines activityCalls;
  // Base data the game set before the check ran, if any.
  std::optional<std::string> earlierTrafficId = std::nullopt;
  // The resource is a link to a file outside the folder, which the folder refuses to read.
  bool linkedFromOutside = false;
};

void PrintTo(const ConfigCase& c, std::ostream* out) { *out << c.name; }

std::string Entry(int nowId, const std::string& tid) {
  return R"({"NowId":)" + std::to_string(nowId) + R"(,"ReporterTid":")" + tid +
         R"(","ProductName":"Demo","IconPath":"icon.png","ApplicationIdentifier":"com.example.demo"})";
}

class NullTestCheck : public lumora::testing::StandinTest,
                      public ::testing::WithParamInterface<ConfigCase> {
 protected:
  void SetUp() override {
    StandinTest::SetUp();
    InstallActivity();
    folder = std::filesystem::path(::testing::TempDir()) /
             ("null-test-" + std::to_string(::getpid()) + "-" + std::string(GetParam().name));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    outside = folder.string() + "-outside.json";
    plexa::Resources::SetFolder(folder);
    // The attribution host starts its client (`attribution`).
    plexa::Settings::Set("appsflyer.devKey", "AbCdEfGhIjKlMnOpQrStUv");
    plexa::Settings::Set("appsflyer.appId", "1234567890123456");
  }

  void TearDown() override {
    std::filesystem::remove_all(folder);
    std::filesystem::remove(outside);
    StandinTest::TearDown();
  }

  std::filesystem::path folder;
  std::filesystem::path outside;
  lumora::testing::QuietAttributionClient attribution;
};

TEST_P(NullTestCheck, SelectsTheTrafficIdAndAlwaysLogsItsThreeLines) {
  const ConfigCase& c = GetParam();
  if (c.config && c.linkedFromOutside) {
    std::ofstream(outside) << *c.config;
    std::filesystem::create_symlink(outside, folder / "NullPackConfig.json");
  } else if (c.config) {
    std::ofstream(folder / "NullPackConfig.json") << *c.config;
  }
  if (c.earlierTrafficId)
    SdkTools::ReporterManager::Instance()->SetBaseData(*c.earlierTrafficId, "");

  plexa::CreateObject("Config Check")->AddComponent<NullTest>();
  plexa::Engine::Step();  // the check's start
  Lines expected = {"Null Test Main", "InitReporter", "InitAppsFlyer"};
  if (c.linkedFromOutside) {
    // Refused, and read as no resource: one warning, and the check goes on.
    expected.insert(expected.begin() + 1,
                    "NullTest: resource \"NullPackConfig\" refused: leaves the resource folder; "
                    "the check goes on without it");
    ASSERT_EQ(log.Entries().size(), 4u);
    EXPECT_EQ(log.Entries()[1].type, plexa::LogType::Warning);
  }
  EXPECT_EQ(log.Lines(), expected);
  EXPECT_EQ(RecordedCalls(), c.activityCalls);

  // The attribution host exists and has started its client once.
  plexa::Engine::Step();
  auto host = plexa::FindObject(AppsFlyerBehaviour::appsFlyerObj);
  ASSERT_TRUE(host);
  EXPECT_TRUE(host->GetComponent<AppsFlyerBehaviour>());
  const auto calls = attribution.Calls();
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                          [](const std::string& call) { return call.starts_with("initialise("); }),
            1);
}

INSTANTIATE_TEST_SUITE_P(
    Configs, NullTestCheck,
    ::testing::Values(
        ConfigCase{"FirstMatchingEntryWins",
                   R"({"BaseInfoList":[)" + Entry(1, "1001") + "," + Entry(3, "1003") + "," +
                       Entry(3, "1033") + R"(],"BuildId":3})",
                   {"activity#1.InitAnalyticsSdk(1003)"}},
        ConfigCase{
            "MatchWithEmptyTrafficIdCountsAsNoMatch",
            R"({"BaseInfoList":[)" + Entry(2, "") + "," + Entry(2, "1022") + R"(],"BuildId":2})",
            {}},
        ConfigCase{
            "NoEntryMatches", R"({"BaseInfoList":[)" + Entry(1, "1001") + R"(],"BuildId":9})", {}},
        ConfigCase{"EmptyList", R"({"BaseInfoList":[],"BuildId":1})", {}},
        ConfigCase{"ListMissing", R"({"BuildId":1})", {}},
        ConfigCase{"NoResource", std::nullopt, {}}, ConfigCase{"EmptyText", "", {}},
        ConfigCase{"MalformedText", R"({"BaseInfoList":[)", {}},
        ConfigCase{
            "WrongTypes", R"({"BaseInfoList":[)" + Entry(1, "1001") + R"(],"BuildId":"1"})", {}},
        // Without a traffic id of its own the check sets no base data, so
        // what the game set before stays in force.
        ConfigCase{"NoMatchKeepsEarlierBaseData",
                   R"({"BaseInfoList":[)" + Entry(1, "1001") + R"(],"BuildId":9})",
                   {"activity#1.InitAnalyticsSdk(2048)"},
                   "2048"},
        ConfigCase{"MatchReplacesEarlierBaseData",
                   R"({"BaseInfoList":[)" + Entry(1, "1001") + R"(],"BuildId":1})",
                   {"activity#1.InitAnalyticsSdk(1001)"},
                   "2048"},
        ConfigCase{"LinkOutOfTheFolderIsReadAsNoResource",
                   R"({"BaseInfoList":[)" + Entry(1, "1001") + R"(],"BuildId":1})",
                   {},
                   std::nullopt,
                   true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NullTestSelection, FirstEntryWithTheBuildIdGivesTheTrafficIdAndLaterOnesAreNotRead) {
  BaseInfoSerialize info;
  info.BuildId = 3;
  info.BaseInfoList = {{1, "a", "", "", ""}, {3, "b", "", "", ""}, {3, "c", "", "", ""}};
  EXPECT_EQ(NullTest::TrafficIdOf(info), "b");
  info.BaseInfoList[1].ReporterTid.clear();
  EXPECT_EQ(NullTest::TrafficIdOf(info), "");
  info.BuildId = 4;
  EXPECT_EQ(NullTest::TrafficIdOf(info), "");
}

}  // namespace
