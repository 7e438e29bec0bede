/*
 * Implements the road for Android by passing each request to the static functions of the SDK and
 * its reward, interstitial and banner clients. It keeps no state of its own; the clients are
 * components attached to the callback object, and their static events are what the API wires its
 * callbacks onto. Callers reach the road only through AndroidAdRoad, as an AdRoad.
 */
#include <lumora/android/android_ad_road.h>
#include <lumora/android/banner_ad.h>
#include <lumora/android/interstitial_ad.h>
#include <lumora/android/lumora_sdk.h>
#include <lumora/android/reward_ad.h>
#include <lumora/platform/engine/log.h>
#include <lumora/services/get_or_add_component.h>

namespace lumora {
namespace {

// Logged before an interstitial load reaches the Android client.
constexpr const char* kLoadInterstitialAndroid = "调用Android插屏";

class AndroidRoad final : public AdRoad {
 public:
  bool InitializeSDK(const std::string& callbackObjectName, const std::string& appid,
                     const std::string& pubKey) override {
    return LumoraSdk::init(callbackObjectName, appid, pubKey);
  }
  void SetAppsFlyerConversionData(const std::string& conversionData) override {
    LumoraSdk::setAppsFlyerConversionData(conversionData);
  }
  // Puts all three clients on the one callback object. Get-or-add lets this run again on the same
  // object without doubling a client.
  void AttachClients(const std::shared_ptr<plexa::SceneObject>& callbackObject) override {
    GetOrAddComponent<RewardAd>(callbackObject);
    GetOrAddComponent<InterstitialAd>(callbackObject);
    GetOrAddComponent<BannerAd>(callbackObject);
  }

  // The SDK reports only what a request led to: the requests wire.
  bool WiresBeforeStart() const override { return false; }
  RewardClientLists RewardLists() const override {
    // The braces fill the fields by position: load success, load error, show start, show finish,
    // show error. Reordering them would send events to the wrong API callbacks.
    return {RewardAd::onLoadSuccessHandler, RewardAd::onLoadErrorHandler,
            RewardAd::onShowStartHandler, RewardAd::onShowFinishHandler,
            RewardAd::onShowErrorHandler};
  }
  AdClientLists InterstitialLists() const override {
    // Closed comes before clicked here, and the same positions apply to the banner lists below,
    // which use the same type.
    return {InterstitialAd::onLoadSuccessHandler, InterstitialAd::onLoadErrorHandler,
            InterstitialAd::onAdClosedHandler, InterstitialAd::onAdClickedHandler};
  }
  AdClientLists BannerLists() const override {
    return {BannerAd::onLoadSuccessHandler, BannerAd::onLoadErrorHandler,
            BannerAd::onAdClosedHandler, BannerAd::onAdClickedHandler};
  }

  void LoadRewardAd(const std::string& unitId) override { RewardAd::LoadAd(unitId); }
  void PlayRewardAd(const std::string& unitId) override { RewardAd::Show(unitId); }
  bool IsRewardAdReady(const std::string& unitId) override { return RewardAd::IsReady(unitId); }

  // LMInterstitialAds::LoadAd calls this after its own log line and before wiring, so it must only
  // log and not start the load.
  void NoteInterstitialLoad() override { plexa::Log::Info(kLoadInterstitialAndroid); }
  void LoadInterstitialAd(const std::string& unitId) override { InterstitialAd::LoadAd(unitId); }
  void ShowInterstitialAd(const std::string& unitId) override { InterstitialAd::Show(unitId); }
  bool IsInterstitialAdReady(const std::string& unitId) override {
    return InterstitialAd::IsReady(unitId);
  }

  void ShowBannerAd(const std::string& unitId, std::int32_t postion) override {
    // The position goes on unchanged; no range check is made at this level.
    BannerAd::ShowAd(unitId, postion);
  }
  void DestroyBannerAd(const std::string& unitId) override { BannerAd::DestroyAd(unitId); }
};

}  // namespace

AdRoad& AndroidAdRoad() {
  // Built on the first call and shared by later ones; callers get a reference and must not delete
  // it.
  static AndroidRoad road;
  return road;
}

}  // namespace lumora
