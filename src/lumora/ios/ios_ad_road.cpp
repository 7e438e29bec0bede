/*
 * Joins the ad road interface to iOS: requests go out through static NativeSdk calls, and events
 * come back through the lists of three receiver components. The receivers have to be attached to
 * the callback object whose name is given at initialisation, since that name is where the SDK's
 * messages are addressed. The road object keeps no state of its own; what it hands out are lists
 * that belong to the receiver classes.
 */
#include <lumora/ios/ios_ad_road.h>
#include <lumora/ios/ios_native_sdk.h>
#include <lumora/ios/lm_banner_ads_client_ios.h>
#include <lumora/ios/lm_interstitial_ads_client_ios.h>
#include <lumora/ios/lm_reward_ads_client_ios.h>
#include <lumora/services/get_or_add_component.h>

namespace lumora {
namespace {

using IOSSdk::NativeSdk;
using RewardClient = LMRewardAdsClient_iOS;
using InterstitialClient = LMInterstitialAdsClient_iOS;
using BannerClient = LMBannerAdsClient_iOS;

class IosRoad final : public AdRoad {
 public:
  bool InitializeSDK(const std::string& callbackObjectName, const std::string& appid,
                     const std::string& pubKey) override {
    NativeSdk::InitSdk(callbackObjectName, appid, pubKey);
    // The native call gives no result to pass on, so true means only that it returned; a missing
    // SDK shows as the NativeSdkMissing exception, not as false.
    return true;
  }
  void SetAppsFlyerConversionData(const std::string& conversionData) override {
    NativeSdk::SetAppsFlyerConversionData(conversionData);
  }
  void AttachClients(const std::shared_ptr<plexa::SceneObject>& callbackObject) override {
    // An already attached receiver is meant to be reused: a second one on the same object could
    // raise the shared lists twice for one message.
    GetOrAddComponent<RewardClient>(callbackObject);
    GetOrAddComponent<InterstitialClient>(callbackObject);
    GetOrAddComponent<BannerClient>(callbackObject);
  }

  // The SDK reports from its initialisation on: wired before it, the APIs
  // hear every event, whichever request comes first.
  bool WiresBeforeStart() const override { return true; }
  // The rewarded client's click list is not among them: clicks reach no API.
  RewardClientLists RewardLists() const override {
    // The lists are given by position, so their order must follow the fields of RewardClientLists.
    return {RewardClient::OnLoadSuccess, RewardClient::OnLoadError, RewardClient::OnShow,
            RewardClient::OnClose, RewardClient::OnShowError};
  }
  // The interstitial client raises its load-error list for a failure to open
  // too, so that failure reaches the API's load-error list.
  AdClientLists InterstitialLists() const override {
    return {InterstitialClient::onLoadSuccessHandler, InterstitialClient::onLoadErrorHandler,
            InterstitialClient::onCloseHandler, InterstitialClient::onClickedHandler};
  }
  // Same order as for interstitials: loaded, load error, closed, clicked.
  AdClientLists BannerLists() const override {
    return {BannerClient::onLoadSuccessHandler, BannerClient::onLoadErrorHandler,
            BannerClient::onCloseHandler, BannerClient::onClickedHandler};
  }

  void LoadRewardAd(const std::string& unitId) override { NativeSdk::LoadRewardAd(unitId); }
  void PlayRewardAd(const std::string& unitId) override { NativeSdk::ShowRewardAd(unitId); }
  bool IsRewardAdReady(const std::string& unitId) override {
    return NativeSdk::IsRewardAdReady(unitId);
  }

  void LoadInterstitialAd(const std::string& unitId) override {
    NativeSdk::LoadInterstitialAd(unitId);
  }
  void ShowInterstitialAd(const std::string& unitId) override {
    NativeSdk::ShowInterstitialAd(unitId);
  }
  bool IsInterstitialAdReady(const std::string& unitId) override {
    return NativeSdk::IsInterstitialAdReady(unitId);
  }

  void ShowBannerAd(const std::string& unitId, std::int32_t postion) override {
    NativeSdk::ShowBannerAd(unitId, postion);
  }
  void DestroyBannerAd(const std::string& unitId) override { NativeSdk::DestroyBannerAd(unitId); }
};

}  // namespace

AdRoad& IosAdRoad() {
  // Built on the first call, which the language makes thread-safe; later calls return the same
  // object.
  static IosRoad road;
  return road;
}

}  // namespace lumora
