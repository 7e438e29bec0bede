// The ads manager's policies on both roads (the Android stand-in in a real VM,
// and the iOS stand-in), with engine time frozen so that only the test moves
// it: load retry with back-off, rewarded preload, interstitial pacing and the
// session cap. What the tests assert is what a game sees: the manager's log
// lines, the calls that reached the SDK, the manager's events and counts.
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include <lumora/ads_api/lm_ads.h>
#include <lumora/ios/standin/ios_sdk_standin.h>
#include <lumora/platform/engine/engine.h>
#include <lumora/platform/engine/scene.h>
#include <lumora/platform/engine/settings.h>
#include <lumora/sdk_tools/ads_manager.h>
#include <lumora/sdk_tools/ads_policy.h>
#include <lumora/services/global_event_type.h>
#include <lumora/services/msg_dispatcher.h>

#include "ads_manager_test_access.h"
#include "ios_standin_road.h"
#include "java/standins.h"
#include "quiet_attribution_client.h"

namespace {

using namespace std::chrono_literals;
using lumora::testing::Network;
using lumora::testing::RecordedCalls;
using Lines = std::vector<std::string>;
using SdkTools::AdsManager;
using SdkTools::AdsPolicy;
namespace ios = IOSSdk::Standin;

enum class Road { Android, iOS };
const char* Name(Road road) { return road == Road::iOS ? "iOS" : "Android"; }
// GoogleTest finds this by argument lookup and prints the road's name in its messages instead of a
// number.
void PrintTo(Road road, std::ostream* out) { *out << Name(road); }

// The expected log lines below spell this id out, so the two must change together.
const char* const kSlot = "60300";

// Every test runs once per road, and the helpers hide which SDK is behind the manager. A test puts
// its policy settings in place first, then calls Start(), then alternates requests with Settle()
// and Advance().
class AdsManagerPoliciesTest : public lumora::testing::StandinTest,
                               public ::testing::WithParamInterface<Road> {
 protected:
  void SetUp() override {
    StandinTest::SetUp();
    InstallActivity();
    // The switch comes after the common setup, so on iOS it replaces the road that the base
    // fixture prepared.
    if (Ios()) lumora::testing::UseIosStandinRoad();
    plexa::Settings::Set(AdsManager::kPubKeySetting, "fedcba9876543210fedcba9876543210");
    plexa::Settings::Set("appsflyer.devKey", "AbCdEfGhIjKlMnOpQrStUv");
    plexa::Settings::Set("appsflyer.appId", "1234567890123456");
    plexa::Time::FreezeForTesting();
  }
  void TearDown() override {
    // The iOS network's scripted state is static and would otherwise carry over into the next
    // test.
    if (Ios()) ios::Network::Reset();
    StandinTest::TearDown();
  }

  static bool Ios() { return GetParam() == Road::iOS; }

  std::shared_ptr<AdsManager> Start() {
    auto manager = AdsManager::Instance();
    manager->Init();
    // Jitter would move each retry away from its nominal delay, and the tests check those delays
    // to the millisecond.
    SdkTools::AdsManagerTestAccess::WithoutJitter(*manager);
    // Drops the lines of the start itself, so that tests can compare the whole log with what they
    // caused.
    log.Clear();
    return manager;
  }

  // The calls of one kind ("loadRewardAd") that reached the SDK of the road.
  static Lines Calls(const std::string& kind) {
    Lines calls;
    if (Ios()) {
      // The iOS recorder's entries begin with the call's name, while the Android ones carry a
      // class prefix that is cut off below. Both roads thus give "loadRewardAd(60300)". The
      // bracket in the search keeps a longer name with the same beginning from matching.
      for (const auto& call : ios::Recorder::Calls())
        if (call.rfind(kind + "(", 0) == 0) calls.push_back(call);
      return calls;
    }
    const std::string prefix = "navo.android.LumoraSDKPlexa.";
    for (const auto& call : RecordedCalls(prefix + kind + "("))
      calls.push_back(call.substr(prefix.size()));
    return calls;
  }

  static void FillRate(double rate) {
    if (Ios()) {
      ios::Network::SetFillRate(rate);
    } else {
      // The rate runs from 0 to 1, but Android takes whole percent: 1 becomes 100, and the cast
      // drops fractions, so 0.255 would become 25.
      Network().CallStatic<void>("fillPercent", static_cast<std::int32_t>(rate * 100));
    }
  }
  // Affects one load per call and queues: two calls fail the next two loads, and the one after
  // them follows the fill rate again.
  static void NextLoadFails(const std::string& error) {
    if (Ios()) {
      ios::Network::NextLoadFails(error);
    } else {
      Network().CallStatic<void>("nextLoadFails", error);
    }
  }

  // Lets the road's SDK finish its work and delivers what it sent.
  static void Settle() {
    // On iOS the SDK's work has to end first; the base fixture's Settle() then delivers the
    // events. A load started by such an event needs a further Settle() before its result is seen.
    if (Ios()) {
      ASSERT_TRUE(ios::Network::AwaitIdle(5s));
    }
    StandinTest::Settle();
  }
  // Moves engine time on, runs what fell due, and settles what that started.
  static void Advance(std::chrono::milliseconds by) {
    // The order matters: the step runs what is due at the new time, and settling delivers the
    // result. A retry scheduled by that result counts from the new time and waits for the next
    // Advance(), so even an hour runs one retry of a chain, not all of them.
    plexa::Time::AdvanceForTesting(by);
    plexa::Engine::Step();
    Settle();
  }

  // The manager's own lines ("PlexaLog->..."), without the SDK's.
  Lines ManagerLines() const {
    Lines lines;
    for (const auto& line : log.Lines())
      if (line.rfind("PlexaLog->", 0) == 0) lines.push_back(line);
    return lines;
  }

  lumora::testing::QuietAttributionClient attribution;

  // The handlers hold `events` by shared pointer, so the list lives as long as they do, even if
  // the manager keeps them after the test's body ends. Entries read like "failed 60300 (no fill)
  // retrying".
  static void RecordLoadEvents(AdsManager& manager, std::shared_ptr<Lines> events) {
    manager.onRewardLoaded += decltype(manager.onRewardLoaded)::HandlerType::Of(
        [events](const std::string& slot) { events->push_back("loaded " + slot); });
    manager.onRewardLoadFailed += decltype(manager.onRewardLoadFailed)::HandlerType::Of(
        [events](const std::string& slot, const std::string& error, bool willRetry) {
          events->push_back("failed " + slot + " (" + error + ")" +
                            (willRetry ? " retrying" : " given up"));
        });
  }
};

INSTANTIATE_TEST_SUITE_P(Roads, AdsManagerPoliciesTest, ::testing::Values(Road::Android, Road::iOS),
                         [](const auto& info) { return std::string(Name(info.param)); });

// The base case for the policies: with none set, a failure is logged and nothing follows it, for
// either kind of ad.
TEST_P(AdsManagerPoliciesTest, WithoutSettingsAFailedLoadIsNotRetried) {
  FillRate(0);
  auto manager = Start();
  manager->LoadRewardAds(kSlot);
  manager->LoadInterstitialAds(kSlot);
  Settle();
  Advance(std::chrono::hours(1));
  EXPECT_EQ(ManagerLines(),
            (Lines{"PlexaLog->reward ad on load error, slotid: 60300 ,error: no fill",
                   "PlexaLog->interstitial ad on laod error, slotId:60300 ,error: no fill"}));
  EXPECT_EQ(Calls("loadRewardAd").size(), 1u);
  EXPECT_EQ(Calls("loadInterstitialAd").size(), 1u);
  // With no retry or preload to run, the manager's object has not been given its task component.
  EXPECT_TRUE(plexa::FindObject("AdsObject")->GetComponent<AdsManager::Tasks>() == nullptr);
}

TEST_P(AdsManagerPoliciesTest, RetriesBackOffToTheCapUntilTheAttemptsAreUsedUp) {
  plexa::Settings::Set(AdsPolicy::kRetryMaxAttempts, "3");
  plexa::Settings::Set(AdsPolicy::kRetryBaseDelayMs, "1000");
  // The delay doubles from the base and stops at this cap: 1000 ms, then 2000 cut to 1500, then
  // 4000 cut to 1500.
  plexa::Settings::Set(AdsPolicy::kRetryMaxDelayMs, "1500");
  FillRate(0);
  auto manager = Start();
  auto events = std::make_shared<Lines>();
  RecordLoadEvents(*manager, events);

  manager->LoadRewardAds(kSlot);
  Settle();
  EXPECT_EQ(ManagerLines(),
            (Lines{"PlexaLog->reward ad on load error, slotid: 60300 ,error: no fill",
                   "PlexaLog->reward ad load retry, slotid: 60300 ,attempt: 1/3 ,delay: 1000 ms"}));
  // Each retry comes exactly when its delay is over, not a millisecond before.
  const std::chrono::milliseconds delays[] = {1000ms, 1500ms, 1500ms};
  for (std::size_t i = 0; i < 3; ++i) {
    // For the first retry this stops at 999 ms with one load recorded; the next millisecond makes
    // it two. That retry's failure is settled within the same Advance(), so the following delay
    // starts exactly there.
    Advance(delays[i] - 1ms);
    EXPECT_EQ(Calls("loadRewardAd").size(), i + 1) << "retry " << i + 1 << " came early";
    Advance(1ms);
    EXPECT_EQ(Calls("loadRewardAd").size(), i + 2) << "retry " << i + 1 << " did not come";
  }
  EXPECT_EQ(ManagerLines(),
            (Lines{"PlexaLog->reward ad on load error, slotid: 60300 ,error: no fill",
                   "PlexaLog->reward ad load retry, slotid: 60300 ,attempt: 1/3 ,delay: 1000 ms",
                   "PlexaLog->reward ad on load error, slotid: 60300 ,error: no fill",
                   "PlexaLog->reward ad load retry, slotid: 60300 ,attempt: 2/3 ,delay: 1500 ms",
                   "PlexaLog->reward ad on load error, slotid: 60300 ,error: no fill",
                   "PlexaLog->reward ad load retry, slotid: 60300 ,attempt: 3/3 ,delay: 1500 ms",
                   "PlexaLog->reward ad on load error, slotid: 60300 ,error: no fill",
                   "PlexaLog->reward ad load not retried, slotid: 60300 ,retries used up: 3"}));
  // The first load and three retries make four loads; an hour later there is still no fifth.
  Advance(std::chrono::hours(1));
  EXPECT_EQ(Calls("loadRewardAd").size(), 4u);
  // The flag in the event is false only for the failure that uses up the attempts, which lets a
  // game tell waiting from giving up.
  EXPECT_EQ(*events, (Lines{"failed 60300 (no fill) retrying", "failed 60300 (no fill) retrying",
                            "failed 60300 (no fill) retrying", "failed 60300 (no fill) given up"}));
}

TEST_P(AdsManagerPoliciesTest, InterstitialLoadsAreRetriedToo) {
  plexa::Settings::Set(AdsPolicy::kRetryMaxAttempts, "1");
  plexa::Settings::Set(AdsPolicy::kRetryBaseDelayMs, "2000");
  // Only the first load fails; the retry meets the normal fill and succeeds. The error text passes
  // unchanged into the manager's log.
  NextLoadFails("timeout");
  auto manager = Start();
  manager->LoadInterstitialAds(kSlot);
  Settle();
  Advance(2000ms);
  EXPECT_EQ(
      ManagerLines(),
      (Lines{"PlexaLog->interstitial ad on laod error, slotId:60300 ,error: timeout",
             "PlexaLog->interstitial ad load retry, slotId:60300 ,attempt: 1/1 ,delay: 2000 ms",
             "PlexaLog->interstitial ad on laod success, slotId:60300"}));
  EXPECT_TRUE(manager->IsInterstitialReady(kSlot));
}

TEST_P(AdsManagerPoliciesTest, ASuccessfulLoadResetsTheAttempts) {
  plexa::Settings::Set(AdsPolicy::kRetryMaxAttempts, "2");
  plexa::Settings::Set(AdsPolicy::kRetryBaseDelayMs, "1000");
  auto manager = Start();
  auto events = std::make_shared<Lines>();
  RecordLoadEvents(*manager, events);
  // Two failures use up both attempts allowed, so a count that was not reset would leave none for
  // the later load.
  NextLoadFails("no fill");
  NextLoadFails("no fill");
  manager->LoadRewardAds(kSlot);
  Settle();
  Advance(1000ms);
  // The second delay is twice the first, 2000 ms, as no cap is set in this test.
  Advance(2000ms);
  ASSERT_TRUE(manager->IsRewardReady(kSlot));
  // Showing uses up the loaded video, so the next request leads to a real load.
  manager->ShowRewardAds(kSlot);
  Settle();
  log.Clear();
  // After the success the count starts again from the first attempt.
  NextLoadFails("no fill");
  manager->LoadRewardAds(kSlot);
  Settle();
  // Attempt 1/2 with the base delay of 1000 ms: the success reset both the count and the back-off.
  EXPECT_EQ(ManagerLines(),
            (Lines{"PlexaLog->reward ad on load error, slotid: 60300 ,error: no fill",
                   "PlexaLog->reward ad load retry, slotid: 60300 ,attempt: 1/2 ,delay: 1000 ms"}));
  Advance(1000ms);
  EXPECT_TRUE(manager->IsRewardReady(kSlot));
  EXPECT_EQ(*events, (Lines{"failed 60300 (no fill) retrying", "failed 60300 (no fill) retrying",
                            "loaded 60300", "failed 60300 (no fill) retrying", "loaded 60300"}));
  // Three loads up to the first success, then the new request and its single retry.
  EXPECT_EQ(Calls("loadRewardAd").size(), 5u);
}

TEST_P(AdsManagerPoliciesTest, APendingRetryEndsWithTheAdsObject) {
  plexa::Settings::Set(AdsPolicy::kRetryMaxAttempts, "5");
  FillRate(0);
  auto manager = Start();
  manager->LoadRewardAds(kSlot);
  manager->LoadInterstitialAds(kSlot);
  Settle();
  // Both retries must be pending at this point, or their absence later would prove nothing.
  ASSERT_EQ(ManagerLines().size(), 4u);  // two errors, two retries scheduled
  // The pending retries belong to this object's life, so destroying it cancels them without a
  // further log line.
  plexa::Destroy(plexa::FindObject("AdsObject"));
  Advance(std::chrono::hours(1));
  EXPECT_EQ(Calls("loadRewardAd").size(), 1u);
  EXPECT_EQ(Calls("loadInterstitialAd").size(), 1u);
  EXPECT_EQ(ManagerLines().size(), 4u);
}

TEST_P(AdsManagerPoliciesTest, RewardedPreloadLoadsTheSlotAgainAfterTheClose) {
  plexa::Settings::Set(AdsPolicy::kRewardedPreload, "true");
  auto manager = Start();
  std::vector<std::string> order;
  MsgDispatcher::AddEventListener(
      GlobalEventType::Ads_RewardShowFinish,
      MsgDispatcher::EventHandler::Of([&order](const MsgDispatcher::Parms&) {
        // Records how many loads had reached the SDK when the broadcast ran. In the first round
        // that is 1, so listeners hear of the finished video before the preload is requested.
        order.push_back("broadcast after " + std::to_string(Calls("loadRewardAd").size()) +
                        " loads");
      }));
  manager->LoadRewardAds(kSlot);
  Settle();
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(manager->IsRewardReady(kSlot)) << "round " << round;
    manager->ShowRewardAds(kSlot);
    Settle();  // the close, and the load it starts
    Settle();  // that load's success
  }
  EXPECT_TRUE(manager->IsRewardReady(kSlot));
  // The test asks for one load itself; the other two come from the two closes.
  EXPECT_EQ(Calls("loadRewardAd").size(), 3u);
  EXPECT_EQ(order, (Lines{"broadcast after 1 loads", "broadcast after 2 loads"}));
  EXPECT_EQ(manager->GetAdsPlayNum(kSlot), 2);
}

TEST_P(AdsManagerPoliciesTest, InterstitialsInsideTheMinimumIntervalAreRefusedToTheMillisecond) {
  plexa::Settings::Set(AdsPolicy::kInterstitialMinIntervalSeconds, "30");
  auto manager = Start();
  // Nothing has been shown yet, so no interval is running.
  EXPECT_TRUE(manager->MayShowInterstitialNow());
  manager->LoadInterstitialAds(kSlot);
  Settle();
  FillRate(0);  // the reload after the close fails: no interstitial is ready
  manager->ShowInterstitialAds(kSlot);
  Settle();
  ASSERT_EQ(Calls("showInterstitialAd").size(), 1u);
  // The second load is the automatic one after the close. It fails and no retry is set, so no
  // interstitial is ready from here on.
  ASSERT_EQ(Calls("loadInterstitialAd").size(), 2u);

  // One millisecond short of the 30 s. With time frozen, the show and its close fall on the same
  // instant, so this test does not tell from which of them the interval counts.
  Advance(29999ms);
  EXPECT_FALSE(manager->MayShowInterstitialNow());
  EXPECT_EQ(manager->InterstitialAllowedIn(), 1ms);
  log.Clear();
  manager->ShowInterstitialAds(kSlot);
  Settle();
  // Refused: one line why, no show and no load asked of the SDK, no play counted.
  EXPECT_EQ(log.Lines(), (Lines{"PlexaLog->interstitial ad not shown, slotId:60300 ,reason: within "
                                "the minimum interval of 30 s, allowed again in 1 ms"}));
  EXPECT_EQ(Calls("showInterstitialAd").size(), 1u);
  EXPECT_EQ(Calls("loadInterstitialAd").size(), 2u);
  EXPECT_EQ(manager->GetAdsPlayNum(kSlot), 1);

  Advance(1ms);
  EXPECT_TRUE(manager->MayShowInterstitialNow());
  EXPECT_EQ(manager->InterstitialAllowedIn(), 0ms);
  // Allowed, not ready: the usual load instead of a show.
  FillRate(1);
  // The interval now allows a show, but nothing is loaded, so this request turns into load number
  // three. The next request is the one that shows it.
  manager->ShowInterstitialAds(kSlot);
  Settle();
  EXPECT_EQ(Calls("loadInterstitialAd").size(), 3u);
  manager->ShowInterstitialAds(kSlot);
  Settle();
  EXPECT_EQ(Calls("showInterstitialAd").size(), 2u);
  EXPECT_EQ(manager->GetAdsPlayNum(kSlot), 2);
  // The second show starts a full new interval of 30 s.
  EXPECT_EQ(manager->InterstitialAllowedIn(), 30000ms);
}

TEST_P(AdsManagerPoliciesTest, TheSessionCapEndsInterstitialsAndTheirReloads) {
  plexa::Settings::Set(AdsPolicy::kInterstitialMaxPerSession, "2");
  auto manager = Start();
  manager->LoadInterstitialAds(kSlot);
  Settle();
  manager->ShowInterstitialAds(kSlot);
  Settle();  // the close and its reload
  // A second Settle() delivers the result of the reload, which the first one only started.
  Settle();
  ASSERT_TRUE(manager->IsInterstitialReady(kSlot));
  // One of the two allowed has been shown, and no minimum interval is set, so the next may follow
  // at once.
  EXPECT_TRUE(manager->MayShowInterstitialNow());
  log.Clear();
  manager->ShowInterstitialAds(kSlot);
  Settle();
  // The second close reloads nothing: no interstitial may follow it.
  EXPECT_EQ(ManagerLines(),
            (Lines{"PlexaLog->interstitial ad on close, slotId:60300",
                   "PlexaLog->interstitial ad not reloaded, slotId:60300 ,reason: the session cap "
                   "of 2 interstitials is reached"}));
  // The first request and the reload after the first close. A third load would fetch an ad that
  // the cap forbids showing.
  EXPECT_EQ(Calls("loadInterstitialAd").size(), 2u);
  EXPECT_FALSE(manager->MayShowInterstitialNow());
  // No value means that waiting will not help in this session, unlike 0 ms, which means allowed
  // now.
  EXPECT_EQ(manager->InterstitialAllowedIn(), std::nullopt);

  // A whole day of engine time does not lift the cap, since it counts shows and not time.
  Advance(std::chrono::hours(24));
  log.Clear();
  manager->ShowInterstitialAds(kSlot);
  EXPECT_EQ(log.Lines(), (Lines{"PlexaLog->interstitial ad not shown, slotId:60300 ,reason: the "
                                "session cap of 2 interstitials is reached"}));
  EXPECT_EQ(Calls("showInterstitialAd").size(), 2u);
  // The refusal comes before the readiness check, so the request does not fall back to a load as
  // it would when an ad is merely not ready.
  EXPECT_EQ(Calls("loadInterstitialAd").size(), 2u);
  EXPECT_EQ(manager->GetAdsPlayNum(kSlot), 2);
}

}  // namespace
