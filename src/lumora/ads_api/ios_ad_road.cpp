// The iOS road: the requests go to the iOS native SDK (ios_native_sdk.h) and
// the APIs are wired onto the iOS receivers' lists, each API with cached
// objects of its own, apart from the Android ones.

#include <lumora/ads_api/ad_road.h>
#include <lumora/ads_api/delegate_wiring.h>
#include <lumora/ads_api/lm_banner_ads.h>
#include <lumora/ads_api/lm_interstitial_ads.h>
#include <lumora/ads_api/lm_rewards_ads.h>
#include <lumora/ios/ios_native_sdk.h>
#include <lumora/ios/lm_banner_ads_client_ios.h>
#include <lumora/ios/lm_interstitial_ads_client_ios.h>
#include <lumora/ios/lm_reward_ads_client_ios.h>
#include <lumora/services/get_or_add_component.h>

using IOSSdk::NativeSdk;
using lumora::detail::CachedWiring;

// The rewarded client's click list is not wired: clicks reach no API list.
void LMRewardsAds::setIOSDelegate() {
  using Client = LMRewardAdsClient_iOS;
  static CachedWiring<Client::LMRewardAdsLoadSuccess> loadSuccess(&rewardLoadSuccess);
  static CachedWiring<Client::LMRewardAdsLoadError> loadError(&rewardLoadError);
  static CachedWiring<Client::LMRewardAdsDidShow> show(&rewardOnShow);
  static CachedWiring<Client::LMRewardAdsDidClose> close(&rewardOnClose);
  static CachedWiring<Client::LMRewardAdsFailedToOpen> showError(&rewardOnShowError);
  loadSuccess.Rewire(Client::OnLoadSuccess);
  loadError.Rewire(Client::OnLoadError);
  show.Rewire(Client::OnShow);
  close.Rewire(Client::OnClose);
  showError.Rewire(Client::OnShowError);
}

// The iOS client raises its load-error list for a failure to open too, so
// that failure reaches the API's load-error list.
void LMInterstitialAds::setIOSDelegate() {
  using Client = LMInterstitialAdsClient_iOS;
  static CachedWiring<Client::LMInterstitialAdsLoadSuccess> loadSuccess(&interLoadSuccess);
  static CachedWiring<Client::LMInterstitialAdsLoadError> loadError(&interLoadError);
  static CachedWiring<Client::LMInterstitialAdsDidClose> closed(&interAdClose);
  static CachedWiring<Client::LMInterstitialAdsDidClicked> clicked(&interAdClicked);
  loadSuccess.Rewire(Client::onLoadSuccessHandler);
  loadError.Rewire(Client::onLoadErrorHandler);
  closed.Rewire(Client::onCloseHandler);
  clicked.Rewire(Client::onClickedHandler);
}

void LMBannerAds::setIOSDelegate() {
  using Client = LMBannerAdsClient_iOS;
  static CachedWiring<Client::LMBannerAdsLoadSuccess> loadSuccess(&bannerLoadSuccess);
  static CachedWiring<Client::LMBannerAdsLoadError> loadError(&bannerLoadError);
  static CachedWiring<Client::LMBannerAdsClosed> closed(&bannerAdClose);
  static CachedWiring<Client::LMBannerAdsDidClicked> clicked(&bannerAdClicked);
  loadSuccess.Rewire(Client::onLoadSuccessHandler);
  loadError.Rewire(Client::onLoadErrorHandler);
  closed.Rewire(Client::onCloseHandler);
  clicked.Rewire(Client::onClickedHandler);
}

namespace lumora {

class IosRoad final : public AdRoad {
 public:
  // The SDK reports only after its initialisation; wired before it, the
  // APIs hear every event, whichever request comes first.
  bool InitializeSDK(const std::string& callbackObjectName, const std::string& appid,
                     const std::string& pubKey) override {
    LMRewardsAds::setIOSDelegate();
    LMInterstitialAds::setIOSDelegate();
    LMBannerAds::setIOSDelegate();
    NativeSdk::InitSdk(callbackObjectName, appid, pubKey);
    return true;
  }
  void SetAppsFlyerConversionData(const std::string& conversionData) override {
    NativeSdk::SetAppsFlyerConversionData(conversionData);
  }
  void AttachClients(const std::shared_ptr<plexa::SceneObject>& callbackObject) override {
    GetOrAddComponent<LMRewardAdsClient_iOS>(callbackObject);
    GetOrAddComponent<LMInterstitialAdsClient_iOS>(callbackObject);
    GetOrAddComponent<LMBannerAdsClient_iOS>(callbackObject);
  }

  void LoadRewardAd(const std::string& unitId) override {
    LMRewardsAds::setIOSDelegate();
    NativeSdk::LoadRewardAd(unitId);
  }
  void PlayRewardAd(const std::string& unitId) override {
    LMRewardsAds::setIOSDelegate();
    NativeSdk::ShowRewardAd(unitId);
  }
  bool IsRewardAdReady(const std::string& unitId) override {
    return NativeSdk::IsRewardAdReady(unitId);
  }

  void LoadInterstitialAd(const std::string& unitId) override {
    LMInterstitialAds::setIOSDelegate();
    NativeSdk::LoadInterstitialAd(unitId);
  }
  void ShowInterstitialAd(const std::string& unitId) override {
    LMInterstitialAds::setIOSDelegate();
    NativeSdk::ShowInterstitialAd(unitId);
  }
  bool IsInterstitialAdReady(const std::string& unitId) override {
    return NativeSdk::IsInterstitialAdReady(unitId);
  }

  void ShowBannerAd(const std::string& unitId, std::int32_t postion) override {
    LMBannerAds::setIOSDelegate();
    NativeSdk::ShowBannerAd(unitId, postion);
  }
  void DestroyBannerAd(const std::string& unitId) override { NativeSdk::DestroyBannerAd(unitId); }
};

AdRoad& detail::IosAdRoad() {
  static IosRoad road;
  return road;
}

}  // namespace lumora
