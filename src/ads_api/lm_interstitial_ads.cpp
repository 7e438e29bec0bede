#include "ads_api/lm_interstitial_ads.h"

#include "ads_api/api_messages.h"
#include "ads_api/delegate_wiring.h"
#include "android/interstitial_ad.h"
#include "platform/engine/log.h"

using lumora::detail::CachedWiring;
namespace text = lumora::ApiText;

plexa::Event<void(const std::string&), LMInterstitialAds> LMInterstitialAds::onLoadSuccessHandler;
plexa::Event<void(const std::string&, const std::string&), LMInterstitialAds>
    LMInterstitialAds::onLoadErrorHandler;
plexa::Event<void(const std::string&), LMInterstitialAds> LMInterstitialAds::onCloseHandler;
plexa::Event<void(const std::string&), LMInterstitialAds> LMInterstitialAds::onClickedHandler;

void LMInterstitialAds::LoadAd(const std::string&, const std::string& unitId) {
  plexa::Log::Info(text::kLoadInterstitial);
  plexa::Log::Info(text::kLoadInterstitialAndroid);
  setAndroidDelegate();
  InterstitialAd::LoadAd(unitId);
}

void LMInterstitialAds::ShowAd(const std::string&, const std::string& unitId) {
  plexa::Log::Info(text::kShowInterstitial);
  setAndroidDelegate();
  InterstitialAd::Show(unitId);
}

bool LMInterstitialAds::IsAdReady(const std::string&, const std::string& unitId) {
  return InterstitialAd::IsReady(unitId);
}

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

void LMInterstitialAds::interLoadSuccess(const std::string& unitId) {
  plexa::Log::Info(text::kLoadSuccess);
  if (onLoadSuccessHandler.Empty()) return;
  plexa::Log::Info(text::kForwarding);
  onLoadSuccessHandler.Raise(unitId);
}

void LMInterstitialAds::interLoadError(const std::string& unitId, const std::string& errMsg) {
  plexa::Log::Info(text::kLoadError);
  if (onLoadErrorHandler.Empty()) return;
  plexa::Log::Info(text::kForwarding);
  onLoadErrorHandler.Raise(unitId, errMsg);
}

// Close and click log the load-success text: the client's own line before
// it tells the three events apart.
void LMInterstitialAds::interAdClose(const std::string& unitId) {
  plexa::Log::Info(text::kLoadSuccess);
  if (onCloseHandler.Empty()) return;
  plexa::Log::Info(text::kForwarding);
  onCloseHandler.Raise(unitId);
}

void LMInterstitialAds::interAdClicked(const std::string& unitId) {
  plexa::Log::Info(text::kLoadSuccess);
  if (onClickedHandler.Empty()) return;
  plexa::Log::Info(text::kForwarding);
  onClickedHandler.Raise(unitId);
}
