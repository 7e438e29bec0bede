// A publisher key that the SDK echoes in its errors (`--network error=...`)
// reaches no output of the player but as "<secret>": standard output (the
// log sink, the inspect table), standard error, the recording and the
// inspector's report, on both roads, in every spelling the plugin's
// writers give it (as it is, JSON-escaped, the log's escapes, quoted).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include <lumora/platform/engine/quoted.h>

#include "spawn.h"

namespace {

using lumora::testing::PlayerRun;
using lumora::testing::RunPlayer;
using lumora::testing::TempPath;

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Json(const std::string& text) {
  const std::string quoted = nlohmann::json(text).dump();
  return quoted.substr(1, quoted.size() - 2);
}

// The key's spellings, once and twice (a JSON payload inside a recording line).
std::vector<std::string> Spellings(const std::string& key) {
  std::vector<std::string> all;
  for (const std::string& once :
       {key, Json(key), plexa::Escaped(key), plexa::ControlsEscaped(key)}) {
    all.push_back(once);
    all.push_back(Json(once));
    all.push_back(plexa::Escaped(once));
  }
  return all;
}

struct SecretCase {
  const char* name;
  const char* road;
  std::string key;
};

void PrintTo(const SecretCase& c, std::ostream* out) { *out << c.name; }

class PlayerSecret : public ::testing::TestWithParam<SecretCase> {
 protected:
  void TearDown() override {
    std::filesystem::remove(recording);
    std::filesystem::remove(report);
  }
  const std::filesystem::path recording = TempPath(std::string(GetParam().name) + ".jsonl");
  const std::filesystem::path report = TempPath(std::string(GetParam().name) + ".json");
};

TEST_P(PlayerSecret, TheKeyEchoedByTheSdkIsShownAsSecretEverywhere) {
  const SecretCase& c = GetParam();
  const PlayerRun run =
      RunPlayer({"--headless", "--platform", c.road, "--pub-key", c.key, "--network",
                 "latency=0,fill=0,error=no fill for key " + c.key, "--record", recording.string(),
                 "--inspect-json", report.string(), "--do",
                 "click InitQuenda; type 60300; click LoadReward; wait 300; inspect; quit"});
  ASSERT_EQ(run.status, 0) << run.err;
  const struct {
    const char* output;
    std::string text;
  } outputs[] = {{"standard output", run.out},
                 {"standard error", run.err},
                 {"the recording", ReadFile(recording)},
                 {"the report", ReadFile(report)}};
  for (const auto& output : outputs) {
    for (const std::string& spelling : Spellings(c.key)) {
      EXPECT_EQ(output.text.find(spelling), std::string::npos)
          << plexa::Quoted(spelling) << " in " << output.output << ":\n"
          << output.text;
    }
  }
  // The error still reaches each, with the key shown as a secret.
  EXPECT_NE(run.out.find("qiv reward ad on load error, slotid: 60300 ,error: no fill for key "
                         "<secret>\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("no fill for key <secret> (at "), std::string::npos) << "inspect table";
  EXPECT_NE(ReadFile(recording).find(R"(no fill for key <secret>\")"), std::string::npos);
  EXPECT_NE(ReadFile(report).find(R"("text": "no fill for key <secret>")"), std::string::npos);
}

const std::string kQuotes = "K3y\"quo\\te/sl";
const std::string kControls = "c\x1b[31m\n\t\x01\x7f\xc2\x85/\\\"z";

INSTANTIATE_TEST_SUITE_P(Keys, PlayerSecret,
                         ::testing::Values(SecretCase{"AndroidQuotes", "android", kQuotes},
                                           SecretCase{"AndroidControls", "android", kControls},
                                           SecretCase{"IosQuotes", "ios", kQuotes},
                                           SecretCase{"IosControls", "ios", kControls}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
