// The desktop stand-in of the iOS native ad SDK, as the plugin sees it
// through IOSSdk::NativeSdk: its network behaviour, scripts, banners, the
// payloads it sends and the calls it records.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include <lumora/ios/ios_native_sdk.h>
#include <lumora/ios/lm_reward_ads_client_ios.h>
#include <lumora/ios/standin/ios_sdk_standin.h>
#include <lumora/platform/engine/engine.h>
#include <lumora/platform/engine/scene.h>

#include "ios_payload_sink.h"
#include "log_capture.h"

namespace {

using namespace std::chrono_literals;
using IOSSdk::NativeSdk;
using IOSSdk::Standin::BannerState;
using IOSSdk::Standin::Network;
using IOSSdk::Standin::Recorder;
using lumora::testing::PayloadSink;
using Texts = std::vector<std::string>;

class IosStandinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plexa::Engine::BindMainThread();
    IOSSdk::Standin::Install();
    // The network's state is static and would carry over from the previous test. The times are set
    // after the reset, so a test starts with zero latency and show duration whatever the reset
    // leaves there.
    Network::Reset();
    Network::SetLatency(0ms);
    Network::SetShowDuration(0ms);
    sink = plexa::CreateObject("Cam")->AddComponent<PayloadSink>();
  }
  // Everything scheduled is sent and delivered.
  Texts Settle() {
    // The wait must come before the step: a report sent after the step would stay in the queue and
    // turn up in the next Settle. EXPECT is used because ASSERT cannot return from a function with
    // a result.
    EXPECT_TRUE(Network::AwaitIdle(5s));
    plexa::Engine::Step();
    Texts out = std::move(sink->received);
    // A moved-from vector has an unspecified content, so it is emptied explicitly before the next
    // round.
    sink->received.clear();
    return out;
  }
  // Not part of SetUp, because one test needs the time before initialisation. The first argument
  // names the object that gets the reports and must match the sink's object.
  static void Init() { NativeSdk::InitSdk("Cam", "3234", "0123456789abcdef0123456789abcdef"); }

  std::shared_ptr<PayloadSink> sink;
};

TEST_F(IosStandinTest, NothingHappensBeforeInit) {
  NativeSdk::LoadRewardAd("1");
  NativeSdk::ShowRewardAd("1");
  NativeSdk::LoadInterstitialAd("1");
  NativeSdk::ShowBannerAd("1", 2);
  EXPECT_FALSE(NativeSdk::IsRewardAdReady("1"));
  EXPECT_EQ(Settle(), Texts{});
  EXPECT_EQ(Network::BannerStateOf("1"), BannerState::None);
  // Calls are recorded even when they have no effect, and a query is recorded with its answer.
  EXPECT_EQ(Recorder::Calls(), (Texts{"loadRewardAd(1)", "showRewardAd(1)", "loadInterstitialAd(1)",
                                      "showBannerAd(1, 2)", "isRewardAdReady(1) -> false"}));
  Init();
  NativeSdk::LoadRewardAd("1");
  // A single report shows that the load requested before initialisation was dropped, not kept for
  // later.
  EXPECT_EQ(Settle(), Texts{R"(reward {"callbackFunc":"AdLoadSuccess","unitIdKey":"1"})"});
}

TEST_F(IosStandinTest, OutcomesComeFromTheStandinsOwnThreadAfterTheLatency) {
  Init();
  // Long enough that the report cannot be sent while the test runs, so the pending state can be
  // checked without a race.
  Network::SetLatency(60s);
  NativeSdk::LoadRewardAd("1");
  // The report waits for the latency, on the stand-in's thread: nothing is
  // queued for the engine when the call returns.
  EXPECT_EQ(Network::Pending(), 1u);
  EXPECT_EQ(plexa::PendingMessageCount(), 0u);
  EXPECT_FALSE(NativeSdk::IsRewardAdReady("1"));
  // A reset cancels it.
  Network::Reset();
  EXPECT_EQ(Network::Pending(), 0u);
  EXPECT_TRUE(Network::AwaitIdle(1s));
  EXPECT_TRUE(Recorder::Reports().empty());
}

TEST_F(IosStandinTest, LoadsJoinOrRepeatAndShowsConsumeTheAd) {
  Init();
  Network::SetLatency(20ms);
  NativeSdk::LoadRewardAd("1");
  NativeSdk::LoadRewardAd("1");  // joins the load under way
  EXPECT_EQ(Settle(), Texts{R"(reward {"callbackFunc":"AdLoadSuccess","unitIdKey":"1"})"});
  // Already ready: reported again at once, whatever the latency, and still ready.
  Network::SetLatency(60s);
  NativeSdk::LoadRewardAd("1");
  EXPECT_EQ(Settle(), Texts{R"(reward {"callbackFunc":"AdLoadSuccess","unitIdKey":"1"})"});
  EXPECT_TRUE(NativeSdk::IsRewardAdReady("1"));
  NativeSdk::ShowRewardAd("1");
  EXPECT_FALSE(NativeSdk::IsRewardAdReady("1"));
  EXPECT_EQ(
      Settle(),
      (Texts{R"(reward {"callbackFunc":"AdDidOpen","unitIdKey":"1"})",
             R"(reward {"callbackFunc":"AdDidClose","unitIdKey":"1","shouldReward":"true"})"}));
  NativeSdk::ShowRewardAd("1");
  EXPECT_EQ(
      Settle(),
      Texts{
          R"(reward {"callbackFunc":"AdFailedToOpen","unitIdKey":"1","errorMsg":"ad not ready"})"});
}

// One full-screen ad at a time: a show asked while another is on screen, of
// either format, fails to open and keeps its ad; the ad on screen still
// closes, and the kept one shows after it.
TEST_F(IosStandinTest, AShowWhileAnotherIsOnScreenFailsToOpenAndKeepsItsAd) {
  Init();
  NativeSdk::LoadRewardAd("1");
  NativeSdk::LoadRewardAd("2");
  NativeSdk::LoadInterstitialAd("3");
  Settle();
  Network::SetShowDuration(300ms);
  NativeSdk::ShowRewardAd("1");
  NativeSdk::ShowRewardAd("2");
  NativeSdk::ShowInterstitialAd("3");
  // Everything but the close of the ad on screen.
  ASSERT_TRUE(plexa::Engine::RunUntil([] { return Network::Pending() == 1u; }, 5s));
  plexa::Engine::Step();
  EXPECT_EQ(
      std::exchange(sink->received, {}),
      (Texts{
          R"(reward {"callbackFunc":"AdDidOpen","unitIdKey":"1"})",
          R"(reward {"callbackFunc":"AdFailedToOpen","unitIdKey":"2","errorMsg":"another ad is showing"})",
          R"(inter {"callbackFunc":"AdFailedToOpen","unitIdKey":"3","errorMsg":"another ad is showing"})"}));
  EXPECT_TRUE(NativeSdk::IsRewardAdReady("2"));
  EXPECT_TRUE(NativeSdk::IsInterstitialAdReady("3"));
  EXPECT_EQ(Settle(),
            Texts{R"(reward {"callbackFunc":"AdDidClose","unitIdKey":"1","shouldReward":"true"})"});
  NativeSdk::ShowRewardAd("2");
  EXPECT_EQ(
      Settle(),
      (Texts{R"(reward {"callbackFunc":"AdDidOpen","unitIdKey":"2"})",
             R"(reward {"callbackFunc":"AdDidClose","unitIdKey":"2","shouldReward":"true"})"}));
}

TEST_F(IosStandinTest, ScriptsShapeTheNextOutcomes) {
  Init();
  Network::NeverReady("never");
  NativeSdk::LoadRewardAd("never");
  // No report is even scheduled, so the wait in Settle ends at once and the plugin hears neither
  // success nor error.
  EXPECT_EQ(Network::Pending(), 0u);
  EXPECT_EQ(Settle(), Texts{});
  EXPECT_FALSE(NativeSdk::IsRewardAdReady("never"));

  // The load still succeeds and the failure comes at the show. The failed show uses up the ad all
  // the same, as the readiness check afterwards confirms.
  Network::FailShowOf("f", "render failed");
  NativeSdk::LoadInterstitialAd("f");
  Settle();
  NativeSdk::ShowInterstitialAd("f");
  EXPECT_EQ(
      Settle(),
      Texts{
          R"(inter {"callbackFunc":"AdFailedToOpen","unitIdKey":"f","errorMsg":"render failed"})"});
  EXPECT_FALSE(NativeSdk::IsInterstitialAdReady("f"));

  NativeSdk::LoadRewardAd("e");
  Settle();
  EXPECT_TRUE(Network::Expire("e"));
  // The second call finds no ad left to expire and says so by returning false.
  EXPECT_FALSE(Network::Expire("e"));
  EXPECT_FALSE(NativeSdk::IsRewardAdReady("e"));

  Network::SetLoadError("nothing to show");
  Network::SetNotReadyError("not yet");
  // With a fill rate of 0 the load fails with the scripted text. The interstitial "x" was never
  // loaded, so its show gives the not-ready text instead.
  Network::SetFillRate(0);
  NativeSdk::LoadRewardAd("x");
  NativeSdk::ShowInterstitialAd("x");
  EXPECT_EQ(
      Settle(),
      (Texts{
          R"(reward {"callbackFunc":"AdLoadError","unitIdKey":"x","errorMsg":"nothing to show"})",
          R"(inter {"callbackFunc":"AdFailedToOpen","unitIdKey":"x","errorMsg":"not yet"})"}));
}

TEST_F(IosStandinTest, SeededDrawsRepeat) {
  const auto run = [this] {
    // Both runs must start alike: ads left ready by the first run would be reported again without
    // a new draw.
    Network::Reset();
    Network::SetLatency(0ms);
    Network::SetShowDuration(0ms);
    Network::SetSeed(7);
    Network::SetFillRate(0.5);
    Init();
    for (int i = 0; i < 24; ++i) NativeSdk::LoadRewardAd(std::to_string(i));
    return Settle();
  };
  const Texts first = run();
  EXPECT_EQ(run(), first);
  const auto failures = std::count_if(first.begin(), first.end(), [](const std::string& r) {
    return r.find("AdLoadError") != std::string::npos;
  });
  // At a rate of one half, 24 loads should give a mixture. The seed is fixed, so this result does
  // not vary between test runs.
  EXPECT_GT(failures, 0);
  EXPECT_LT(failures, 24);
}

TEST_F(IosStandinTest, BannersReplaceDestroyAndClick) {
  Init();
  Network::SetLatency(60s);
  NativeSdk::ShowBannerAd("b", 1);
  NativeSdk::ShowBannerAd("b", 2);  // replaces the first silently
  // One pending load, not two: the first banner's load went away with the banner.
  EXPECT_EQ(Network::Pending(), 1u);
  EXPECT_EQ(Network::BannerStateOf("b"), BannerState::Loading);
  EXPECT_EQ(Network::BannerPosition("b"), 2);
  // A banner that is still loading cannot be clicked.
  EXPECT_FALSE(Network::ClickBanner("b"));
  NativeSdk::DestroyBannerAd("b");  // drops the pending load
  // The close is reported although the banner never appeared. Settle could not finish within its 5
  // seconds if the 60 second load were still waiting.
  EXPECT_EQ(Settle(), Texts{R"(banner {"callbackFunc":"AdDidClose","unitIdKey":"b"})"});
  NativeSdk::DestroyBannerAd("b");  // no banner: nothing
  EXPECT_EQ(Settle(), Texts{});

  Network::SetLatency(0ms);
  NativeSdk::ShowBannerAd("b", 1);
  Settle();
  ASSERT_TRUE(Network::ClickBanner("b"));
  EXPECT_EQ(Settle(), Texts{R"(banner {"callbackFunc":"DidClickAds","unitIdKey":"b"})"});
}

TEST_F(IosStandinTest, ReportsGoToTheLatestCallbackObject) {
  Init();
  auto other = plexa::CreateObject("Other")->AddComponent<PayloadSink>();
  // Initialising again redirects the reports to the new object. The engine step in Settle serves
  // other objects too, so this second sink is filled without a Settle of its own.
  NativeSdk::InitSdk("Other", "3234", "k");
  NativeSdk::LoadRewardAd("1");
  Settle();
  EXPECT_TRUE(sink->received.empty());
  EXPECT_EQ(other->received, Texts{R"(reward {"callbackFunc":"AdLoadSuccess","unitIdKey":"1"})"});
}

TEST_F(IosStandinTest, TextsAreEscapedInPayloadsAndRecordedOnOneLine) {
  lumora::testing::LogCapture log;
  auto object = plexa::FindObject("Cam");
  // The real client sits beside the sink on the same object, so the payload is also parsed back
  // and the test can compare the texts after the full round trip.
  object->AddComponent<LMRewardAdsClient_iOS>();
  std::vector<std::string> errors;
  LMRewardAdsClient_iOS::OnLoadError.Add(LMRewardAdsClient_iOS::LMRewardAdsLoadError::Of(
      [&errors](const std::string& u, const std::string& e) { errors.push_back(u + "|" + e); }));
  Init();
  // The unit holds a quote, a backslash and a line break. In the payload all three are escaped; in
  // the recorded call only the line break becomes a backslash and an n, while the quote and the
  // backslash stay as they are.
  const std::string unit = "u\"1\\\n";
  Network::NextLoadFails("bad\tnews");
  NativeSdk::LoadRewardAd(unit);
  Settle();
  EXPECT_EQ(errors, Texts{unit + "|bad\tnews"});
  EXPECT_EQ(Recorder::Calls().back(), "loadRewardAd(u\"1\\\\n)");
  EXPECT_EQ(
      Recorder::Reports().back(),
      R"(SendMessage(Cam, OCRewardAdsCallBack, {"callbackFunc":"AdLoadError","unitIdKey":"u\"1\\\n","errorMsg":"bad\tnews"}))");
}

TEST_F(IosStandinTest, KeysAreRedactedNeverKept) {
  const std::string key = "0123456789abcdef0123456789abcdef";
  Init();
  const std::string redacted = Recorder::Redacted(key);
  const std::string prefix = "<redacted:32 chars h=";
  // The 9 characters after the prefix are eight hex digits and the closing bracket.
  ASSERT_EQ(redacted.size(), prefix.size() + 9) << redacted;
  EXPECT_EQ(redacted.rfind(prefix, 0), 0u) << redacted;
  // The first character that is not a hex digit must be the very last one, so everything between
  // prefix and bracket is hex.
  EXPECT_EQ(redacted.find_first_not_of("0123456789abcdef", prefix.size()), redacted.size() - 1)
      << redacted;
  EXPECT_EQ(redacted.back(), '>');
  // The two keys have equal length and differ in the last character, so the difference must come
  // from the hex part.
  EXPECT_NE(Recorder::Redacted("0123456789abcdef0123456789abcdee"), redacted);
  EXPECT_EQ(Recorder::Redacted("密钥"), Recorder::Redacted("密钥"));
  // The length counts characters, not bytes: these two take six bytes in UTF-8 and are still given
  // as 2.
  EXPECT_EQ(Recorder::Redacted("密钥").rfind("<redacted:2 chars h=", 0), 0u);
  EXPECT_EQ(Network::PublisherKeyRedacted(), redacted);
  // Init was given this same key, so a recorder that kept arguments as they are would show it
  // here.
  for (const auto& line : Recorder::Calls()) EXPECT_EQ(line.find(key), std::string::npos);
}

}  // namespace
