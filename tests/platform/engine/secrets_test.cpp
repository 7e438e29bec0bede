// Secret settings' values kept out of what the plugin writes: every spelling
// the plugin's writers give a value (JSON as a payload and a recording
// write it, the log's escapes, the quoting of Quoted) is shown "<secret>",
// in the log's sinks and handlers as in SecretsRedacted itself.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include <lumora/platform/engine/engine.h>
#include <lumora/platform/engine/log.h>
#include <lumora/platform/engine/quoted.h>
#include <lumora/platform/engine/secrets.h>
#include <lumora/platform/engine/settings.h>

#include "log_capture.h"
#include "stdout_file.h"

namespace {

using namespace std::string_literals;
using plexa::Log;
using plexa::SecretsRedacted;

// Keys with quotes, backslashes, slashes and control characters (C0, DEL,
// C1), and a plain one.
const std::string kKeys[] = {
    "K3y\"quo\\te/sl",
    "a/b\\/c\"\"d",
    "ctl\x1b[31m\n\r\t\x01\x7f end",
    "c1\xc2\x85next\xc2\x9b"
    "2J",
    "fedcba9876543210fedcba9876543210",
    "\"\\/",
};

// A JSON string's content as nlohmann's writer (a recording line) gives it.
std::string Json(const std::string& text) {
  const std::string quoted = nlohmann::json(text).dump();
  return quoted.substr(1, quoted.size() - 2);
}

std::string JsonSlashes(const std::string& text) {
  std::string out;
  for (const char c : Json(text)) out += c == '/' ? "\\/"s : std::string(1, c);
  return out;
}

// Every spelling the test looks for: the writers once, and a JSON or quoted
// text of a JSON one (a payload inside a recording line or a message).
std::vector<std::string> Spellings(const std::string& key) {
  std::vector<std::string> all;
  for (const std::string& once :
       {key, Json(key), JsonSlashes(key), plexa::Escaped(key), plexa::ControlsEscaped(key)}) {
    all.push_back(once);
    all.push_back(Json(once));
    all.push_back(plexa::Escaped(once));
    all.push_back(plexa::ControlsEscaped(once));
  }
  return all;
}

class SecretsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (const char* key : {"lumora.pubKey", "appsflyer.devKey", "appsflyer.appId",
                            "talkingdata.appKey", "ads.retry.maxAttempts"}) {
      plexa::Settings::Erase(key);
    }
  }
};

TEST_F(SecretsTest, EverySpellingOfEachSecretSettingIsShownAsSecret) {
  for (const char* setting :
       {"lumora.pubKey", "appsflyer.devKey", "appsflyer.appId", "talkingdata.appKey"}) {
    EXPECT_TRUE(plexa::IsSecretSetting(setting));
    for (const std::string& key : kKeys) {
      plexa::Settings::Set(setting, key);
      for (const std::string& spelling : Spellings(key)) {
        const auto redacted =
            SecretsRedacted("no fill for key " + spelling + ", again " + spelling);
        ASSERT_TRUE(redacted) << setting << ": " << plexa::Quoted(spelling);
        EXPECT_EQ(*redacted, "no fill for key <secret>, again <secret>") << plexa::Quoted(spelling);
      }
      plexa::Settings::Erase(setting);
      EXPECT_FALSE(SecretsRedacted("no fill for key " + key)) << "erased, so no longer a secret";
    }
  }
}

TEST_F(SecretsTest, TextWithoutASecretIsLeftAloneAndOtherSettingsAreNoSecrets) {
  EXPECT_FALSE(SecretsRedacted("nothing is set"));
  plexa::Settings::Set("ads.retry.maxAttempts", "3");
  EXPECT_FALSE(plexa::IsSecretSetting("ads.retry.maxAttempts"));
  EXPECT_FALSE(SecretsRedacted("attempt 3"));
  plexa::Settings::Set("lumora.pubKey", "");
  EXPECT_FALSE(SecretsRedacted("an empty key matches nothing"));
  plexa::Settings::Set("lumora.pubKey", "K3y\"quo\\te/sl");
  EXPECT_FALSE(SecretsRedacted("K3y\"quo only a part of it"));
  // A key set again replaces the old one.
  plexa::Settings::Set("lumora.pubKey", "fedcba9876543210fedcba9876543210");
  EXPECT_FALSE(SecretsRedacted("K3y\"quo\\te/sl"));
  EXPECT_EQ(SecretsRedacted("fedcba9876543210fedcba9876543210"), "<secret>");
}

// One secret holding another (a dev key that contains the app id): the
// longer is hidden whole, whichever setting the shorter is.
TEST_F(SecretsTest, ASecretHoldingAnotherIsHiddenWhole) {
  for (const auto& [longer, shorter] : {std::pair{"appsflyer.devKey", "appsflyer.appId"},
                                        std::pair{"appsflyer.appId", "appsflyer.devKey"}}) {
    plexa::Settings::Set(longer, "Zq8abc123XyZ");
    plexa::Settings::Set(shorter, "abc123");
    EXPECT_EQ(SecretsRedacted("devKey=Zq8abc123XyZ appId=abc123"), "devKey=<secret> appId=<secret>")
        << longer;
    plexa::Settings::Erase(longer);
    plexa::Settings::Erase(shorter);
  }
}

using lumora::testing::StdoutFile;

// The standard-output sink, the log's handlers (the console, a capture) and
// the stack trace: an entry holding a key in any spelling, written on the
// main thread or on a worker, reaches none of them but as "<secret>".
TEST_F(SecretsTest, NoSpellingReachesTheLogsSinkOrItsHandlers) {
  plexa::Engine::BindMainThread();
  for (const std::string& key : kKeys) {
    plexa::Settings::Set("lumora.pubKey", key);
    StdoutFile out;
    lumora::testing::LogCapture log(/*echo=*/true);
    std::vector<std::string> expected;
    for (const std::string& spelling : Spellings(key)) {
      Log::Error("errMsg: no fill for key ", spelling);
      Log::Exception("thrown: " + spelling, "at " + spelling);
      expected.push_back("errMsg: no fill for key <secret>");
      expected.push_back("thrown: <secret>");
    }
    std::thread([&] { Log::Warning("worker: ", key); }).join();
    plexa::Engine::Step();
    expected.push_back("worker: <secret>");
    EXPECT_EQ(log.Lines(), expected) << plexa::Quoted(key);
    for (const auto& entry : log.Entries()) {
      if (!entry.stackTrace.empty()) {
        EXPECT_EQ(entry.stackTrace, "at <secret>");
      }
    }
    Log::FlushOutput();
    const std::string written = out.Written();
    for (const std::string& spelling : Spellings(key)) {
      EXPECT_EQ(written.find(spelling), std::string::npos)
          << plexa::Quoted(spelling) << " in " << plexa::Quoted(written);
    }
    EXPECT_NE(written.find("[error] errMsg: no fill for key <secret>\n"), std::string::npos);
    EXPECT_NE(written.find("[warning] worker: <secret>\n"), std::string::npos);
  }
}

}  // namespace
