// The inspector on a whole ad session, on the Android road (the Java
// stand-in SDK in a real VM) and on the iOS road (the C++ stand-in): the
// game's requests and the SDK's answers through the real APIs and clients,
// timed by a clock the test moves. Both roads leave the same table.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>

#include <lumora/ads_api/lm_ads.h>
#include <lumora/ads_api/lm_banner_ads.h>
#include <lumora/ads_api/lm_interstitial_ads.h>
#include <lumora/ads_api/lm_rewards_ads.h>
#include <lumora/inspector/ad_inspector.h>
#include <lumora/inspector/names.h>
#include <lumora/inspector/text_table.h>
#include <lumora/ios/standin/ios_sdk_standin.h>
#include <lumora/platform/engine/engine.h>
#include <lumora/platform/engine/scene.h>
#include <lumora/platform/java/object.h>
#include <lumora/road/ad_road.h>

#include "ios_standin_road.h"
#include "java/java_test.h"
#include "log_capture.h"

namespace {

using namespace std::chrono_literals;
using lumora::inspector::AdInspector;
using lumora::inspector::ToString;

constexpr const char* kObject = "AdsObject";
// A made-up publisher key of the right shape; the test's own.
constexpr const char* kPubKey = "5f0c1e2d3b4a59687766554433221100";

// What a session needs of a road's stand-in network.
class Road {
 public:
  virtual ~Road() = default;
  // Delivers everything the stand-in has sent so far.
  virtual void Settle() = 0;
  virtual void NextLoadFails(const std::string& error) = 0;
};

// The inspector's clock, moved only by the test.
plexa::Time::Clock::time_point gNow{};
void Advance(std::chrono::milliseconds by) { gNow += by; }

// The session both roads play; every figure of the table follows from the
// clock's moves here.
void PlaySession(Road& road) {
  AdInspector& inspector = AdInspector::Instance();
  inspector.SetClock([] { return gNow; });
  inspector.Enable();
  ASSERT_TRUE(LMAds::InitializeSDK(kObject, "3234", kPubKey));

  // A rewarded video loads in 120 ms, is ready, and is watched for 5 s.
  LMRewardsAds::LoadRewardAd(kObject, "60300");
  Advance(120ms);
  road.Settle();
  ASSERT_TRUE(LMRewardsAds::IsAdReady(kObject, "60300"));
  LMRewardsAds::onShowHandler.Add(
      LMRewardsAds::LMRewardAdsDidShow::Of([](const std::string&) { Advance(5000ms); }));
  LMRewardsAds::PlayRewardAd(kObject, "60300");
  Advance(30ms);
  road.Settle();

  // A second slot's load fails.
  road.NextLoadFails("timeout");
  LMRewardsAds::LoadRewardAd(kObject, "60301");
  Advance(40ms);
  road.Settle();

  // An interstitial shown before it loaded fails; loaded, it shows for 3 s.
  LMInterstitialAds::ShowAd(kObject, "7");
  Advance(10ms);
  road.Settle();
  LMInterstitialAds::LoadAd(kObject, "7");
  Advance(80ms);
  road.Settle();
  LMInterstitialAds::ShowAd(kObject, "7");
  Advance(3000ms);
  road.Settle();

  // A banner at the bottom loads in 250 ms and stays 2 s.
  LMBannerAds::ShowAd(kObject, "b1", 2);
  Advance(250ms);
  road.Settle();
  Advance(2000ms);
  LMBannerAds::DestroyAd(kObject, "b1");
  road.Settle();
}

const char* const kSessionTable =
    "format        slot   state   loads  fill  shows  clicks  closes  rewards  load ms      "
    "show ms         last error\n"
    "rewarded      60300  closed  1/1/0  100%  1/1/0  0       1       1/0      120/120/120  "
    "5000/5000/5000  -\n"
    "rewarded      60301  failed  1/0/1  0%    0/0/0  0       0       0/0      -            "
    "-               timeout (at 5.190 s)\n"
    "interstitial  7      closed  1/1/0  100%  2/1/1  0       1       0/0      80/80/80     "
    "3000/3000/3000  ad not ready (at 5.200 s)\n"
    "banner        b1     closed  1/1/0  100%  1/1/0  0       1       0/0      250/250/250  "
    "2000/2000/2000  -\n";

class IosRoad : public Road, public ::testing::Test {
 protected:
  void SetUp() override {
    lumora::testing::UseIosStandinRoad();
    lumora::UseAdRoad().AttachClients(plexa::CreateObject(kObject));
  }
  void TearDown() override { IOSSdk::Standin::Network::Reset(); }

  void Settle() override {
    ASSERT_TRUE(IOSSdk::Standin::Network::AwaitIdle(5s));
    plexa::Engine::Step();
  }
  void NextLoadFails(const std::string& error) override {
    IOSSdk::Standin::Network::NextLoadFails(error);
  }

  lumora::testing::LogCapture log;
};

class AndroidRoad : public Road, public lumora::testing::JavaTest {
 protected:
  static plexa::java::Class Network() {
    return plexa::java::Class::ForName("plexa.standins.NetworkControl");
  }

  void SetUp() override {
    JavaTest::SetUp();
    plexa::Engine::BindMainThread();
    Network().CallStatic<void>("reset");
    Network().CallStatic<void>("latencyMs", std::int32_t{0});
    Network().CallStatic<void>("showDurationMs", std::int32_t{0});
    plexa::java::Class::ForName("plexa.standins.HostActivity").CallStatic<void>("install");
    lumora::UseAdRoad().AttachClients(plexa::CreateObject(kObject));
  }
  void TearDown() override {
    Network().CallStatic<void>("reset");
    JavaTest::TearDown();
  }

  void Settle() override {
    ASSERT_TRUE(Network().CallStatic<bool>("awaitIdle", std::int32_t{5000}));
    plexa::Engine::Step();
  }
  void NextLoadFails(const std::string& error) override {
    Network().CallStatic<void>("nextLoadFails", error);
  }

  lumora::testing::LogCapture log;
};

TEST_F(IosRoad, SessionLeavesEachSlotsStateCountsTimingsAndLastError) {
  PlaySession(*this);
  EXPECT_EQ(lumora::inspector::SlotTable(AdInspector::Instance().Current()), kSessionTable);
}

TEST_F(AndroidRoad, SessionLeavesEachSlotsStateCountsTimingsAndLastError) {
  PlaySession(*this);
  EXPECT_EQ(lumora::inspector::SlotTable(AdInspector::Instance().Current()), kSessionTable);
}

TEST_F(IosRoad, TimelineHoldsRequestsAndEventsInTheOrderTheGameSawThem) {
  PlaySession(*this);
  std::string events;
  for (const auto& entry : AdInspector::Instance().Current().Events().Entries()) {
    if (entry.unitId != "60300") continue;
    events += std::to_string(entry.at.count()) + " " + std::string(ToString(entry.activity)) +
              (entry.text.empty() ? "" : " " + entry.text) + "\n";
  }
  EXPECT_EQ(events,
            "0 load_request\n"
            "120 loaded\n"
            "120 ready_query ready\n"
            "120 show_request\n"
            "150 shown\n"
            "5150 closed rewarded\n");
}

TEST_F(IosRoad, DisabledInspectorIsNotSubscribedAndRecordsNothing) {
  AdInspector& inspector = AdInspector::Instance();
  EXPECT_TRUE(lumora::AdObservers::Empty());
  inspector.Enable();
  inspector.Enable();
  EXPECT_FALSE(lumora::AdObservers::Empty());
  ASSERT_TRUE(LMAds::InitializeSDK(kObject, "3234", kPubKey));
  LMRewardsAds::LoadRewardAd(kObject, "1");
  inspector.Disable();
  EXPECT_TRUE(lumora::AdObservers::Empty());
  Settle();
  LMRewardsAds::LoadRewardAd(kObject, "2");
  Settle();
  // What was recorded stays; nothing after the disable came in.
  const auto& model = inspector.Current();
  ASSERT_EQ(model.Slots().size(), 1u);
  EXPECT_EQ(model.Slots()[0].unitId, "1");
  EXPECT_EQ(ToString(model.Slots()[0].state), "loading");
  EXPECT_EQ(model.Events().Entries().size(), 1u);
  inspector.Clear();
  EXPECT_TRUE(inspector.Current().Slots().empty());
}

TEST(InspectorRequests, RequestWhoseCallThrowsFailsItsSlotAndTheGameGetsTheFailure) {
  // The iOS road with no native SDK registered: every request throws.
  lumora::SelectAdPlatform(lumora::AdPlatform::iOS);
  AdInspector& inspector = AdInspector::Instance();
  inspector.Enable();
  EXPECT_ANY_THROW(LMRewardsAds::LoadRewardAd(kObject, "60300"));
  EXPECT_ANY_THROW(LMBannerAds::ShowAd(kObject, "b1", 1));
  const auto* rewarded = inspector.Current().Find(lumora::AdFormat::Rewarded, "60300");
  ASSERT_NE(rewarded, nullptr);
  EXPECT_EQ(ToString(rewarded->state), "failed");
  EXPECT_EQ(rewarded->lastError->text, "load_request threw");
  EXPECT_FALSE(rewarded->loadingSince.has_value());
  const auto* banner = inspector.Current().Find(lumora::AdFormat::Banner, "b1");
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ(banner->lastError->text, "show_request threw");
  EXPECT_FALSE(banner->loadingSince.has_value());
}

}  // namespace
