// The Android road: the requests go to the Android clients (Java calls of the
// native ad SDK) and the APIs are wired onto the clients' lists.

#include <lumora/ads_api/ad_road.h>
#include <lumora/ads_api/api_messages.h>
#include <lumora/ads_api/delegate_wiring.h>
#include <lumora/ads_api/lm_banner_ads.h>
#include <lumora/ads_api/lm_interstitial_ads.h>
#include <lumora/ads_api/lm_rewards_ads.h>
#include <lumora/ads_api/lumora_sdk.h>
#include <lumora/android/banner_ad.h>
#include <lumora/android/interstitial_ad.h>
#include <lumora/android/reward_ad.h>
#include <lumora/platform/engine/log.h>
#include <lumora/services/get_or_add_component.h>

using lumora::detail::CachedWiring;

// Runs before each reward load and play. The statics are built on the first call and reused, so a
// load followed by a play leaves one entry of each callback in its client list, not two. Handlers
// that others put in those lists are not touched.
void LMRewardsAds::setAndroidDelegate() {
  static CachedWiring<RewardAd::OnLoadSuccess> loadSuccess(&rewardLoadSuccess);
  static CachedWiring<RewardAd::OnLoadError> loadError(&rewardLoadError);
  static CachedWiring<RewardAd::OnShowStart> showStart(&rewardOnShow);
  static CachedWiring<RewardAd::OnShowFinish> showFinish(&rewardOnClose);
  static CachedWiring<RewardAd::OnShowError> showError(&rewardOnShowError);
  loadSuccess.Rewire(RewardAd::onLoadSuccessHandler);
  loadError.Rewire(RewardAd::onLoadErrorHandler);
  showStart.Rewire(RewardAd::onShowStartHandler);
  showFinish.Rewire(RewardAd::onShowFinishHandler);
  showError.Rewire(RewardAd::onShowErrorHandler);
}

// Wires load success, load error, close and click. Unlike the rewarded wiring it has no list for a
// started or failed show.
void LMInterstitialAds::setAndroidDelegate() {
  static CachedWiring<InterstitialAd::OnLoadSuccess> loadSuccess(&interLoadSuccess);
  static CachedWiring<InterstitialAd::OnError> loadError(&interLoadError);
  static CachedWiring<InterstitialAd::OnAdClosed> closed(&interAdClose);
  static CachedWiring<InterstitialAd::OnAdClicked> clicked(&interAdClicked);
  loadSuccess.Rewire(InterstitialAd::onLoadSuccessHandler);
  loadError.Rewire(InterstitialAd::onLoadErrorHandler);
  closed.Rewire(InterstitialAd::onAdClosedHandler);
  clicked.Rewire(InterstitialAd::onAdClickedHandler);
}

// The same four events as for interstitials. Only ShowBannerAd calls this here, so a banner's
// callbacks are in place from its first show request on.
void LMBannerAds::setAndroidDelegate() {
  static CachedWiring<BannerAd::OnLoadSuccess> loadSuccess(&bannerLoadSuccess);
  static CachedWiring<BannerAd::OnError> loadError(&bannerLoadError);
  static CachedWiring<BannerAd::OnAdClosed> closed(&bannerAdClose);
  static CachedWiring<BannerAd::OnAdClicked> clicked(&bannerAdClicked);
  loadSuccess.Rewire(BannerAd::onLoadSuccessHandler);
  loadError.Rewire(BannerAd::onLoadErrorHandler);
  closed.Rewire(BannerAd::onAdClosedHandler);
  clicked.Rewire(BannerAd::onAdClickedHandler);
}

namespace lumora {

// Holds no state of its own: each override passes its arguments to static client functions, and
// their exceptions go through to the caller.
class AndroidRoad final : public AdRoad {
 public:
  bool InitializeSDK(const std::string& callbackObjectName, const std::string& appid,
                     const std::string& pubKey) override {
    return LumoraSdk::init(callbackObjectName, appid, pubKey);
  }
  void SetAppsFlyerConversionData(const std::string& conversionData) override {
    LumoraSdk::setAppsFlyerConversionData(conversionData);
  }
  // Every client, the iOS receivers first: on Android they stay unwired.
  void AttachClients(const std::shared_ptr<plexa::SceneObject>& callbackObject) override {
    // Goes straight to the iOS road object and not through UseAdRoad, so attaching receivers does
    // not depend on the chosen platform.
    detail::IosAdRoad().AttachClients(callbackObject);
    GetOrAddComponent<RewardAd>(callbackObject);
    GetOrAddComponent<InterstitialAd>(callbackObject);
    GetOrAddComponent<BannerAd>(callbackObject);
  }

  void LoadRewardAd(const std::string& unitId) override {
    // Wired before the platform call, so an event raised while LoadAd is still running already
    // reaches the API. If LoadAd throws, the wiring stays, and the next request replaces it.
    LMRewardsAds::setAndroidDelegate();
    RewardAd::LoadAd(unitId);
  }
  void PlayRewardAd(const std::string& unitId) override {
    // Wiring again after a load moves the API's entry back to the end of each list, behind
    // handlers added in between.
    LMRewardsAds::setAndroidDelegate();
    RewardAd::Show(unitId);
  }
  // No wiring here: the answer is the return value, not an event.
  bool IsRewardAdReady(const std::string& unitId) override { return RewardAd::IsReady(unitId); }

  void LoadInterstitialAd(const std::string& unitId) override {
    plexa::Log::Info(ApiText::kLoadInterstitialAndroid);
    LMInterstitialAds::setAndroidDelegate();
    InterstitialAd::LoadAd(unitId);
  }
  void ShowInterstitialAd(const std::string& unitId) override {
    LMInterstitialAds::setAndroidDelegate();
    InterstitialAd::Show(unitId);
  }
  bool IsInterstitialAdReady(const std::string& unitId) override {
    return InterstitialAd::IsReady(unitId);
  }

  void ShowBannerAd(const std::string& unitId, std::int32_t postion) override {
    // A banner has no separate load request, so this is where its load callbacks get wired too.
    LMBannerAds::setAndroidDelegate();
    BannerAd::ShowAd(unitId, postion);
  }
  // Leaves the lists alone; events after it use the wiring of an earlier show.
  void DestroyBannerAd(const std::string& unitId) override { BannerAd::DestroyAd(unitId); }
};

// The road is built on the first call and the reference stays valid until the process ends.
AdRoad& detail::AndroidAdRoad() {
  static AndroidRoad road;
  return road;
}

}  // namespace lumora
