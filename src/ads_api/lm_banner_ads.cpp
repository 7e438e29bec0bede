/*
 * Sends banner requests to the selected platform's SDK and carries its events back to the game. A
 * show request checks the thread, opens an ObservedRequest, fixes the platform, wires the road's
 * events to the callbacks below and only then calls the SDK. Each callback reports to AdObservers
 * first and then raises the matching static event list through ForwardToGame.
 */
#include <lumora/ads_api/ad_observer.h>
#include <lumora/ads_api/api_messages.h>
#include <lumora/ads_api/delegate_wiring.h>
#include <lumora/ads_api/lm_ads.h>
#include <lumora/ads_api/lm_banner_ads.h>
#if LUMORA_ANDROID_ROAD
#include <lumora/android/banner_ad.h>
#endif
#include <lumora/ios/ios_native_sdk.h>
#include <lumora/ios/lm_banner_ads_client_ios.h>
#include <lumora/platform/engine/engine.h>
#include <lumora/platform/engine/log.h>

using lumora::detail::CachedWiring;
namespace text = lumora::ApiText;

namespace {
using lumora::AdActivity;
using lumora::AdObservers;
constexpr lumora::AdFormat kFormat = lumora::AdFormat::Banner;

// Asking also fixes the platform: after the first request SelectAdPlatform throws if given the
// other one.
bool OnIOS() { return lumora::detail::UseAdPlatform() == lumora::AdPlatform::iOS; }
}  // namespace

plexa::Event<void(const std::string&), LMBannerAds> LMBannerAds::onLoadSuccessHandler;
plexa::Event<void(const std::string&, const std::string&), LMBannerAds>
    LMBannerAds::onLoadErrorHandler;
plexa::Event<void(const std::string&), LMBannerAds> LMBannerAds::onCloseHandler;
plexa::Event<void(const std::string&), LMBannerAds> LMBannerAds::onClickedHandler;

// The unnamed first argument is ignored. The position is passed on as it came, with no range check
// here.
void LMBannerAds::ShowAd(const std::string&, const std::string& unitId, std::int32_t postion) {
  plexa::Engine::RequireMainThread("LMBannerAds::ShowAd");
  const lumora::ObservedRequest request(kFormat, AdActivity::ShowRequest, unitId, postion);
  plexa::Log::Info(text::kShowBanner);
  if (OnIOS()) {
    // Wired before the call, so that an event of this banner finds the callbacks in place.
    setIOSDelegate();
    IOSSdk::NativeSdk::ShowBannerAd(unitId, postion);
    return;
  }
#if LUMORA_ANDROID_ROAD
  setAndroidDelegate();
  BannerAd::ShowAd(unitId, postion);
#endif
}

// Wires nothing itself: an event that follows relies on the wiring of an earlier ShowAd or, on
// iOS, of InitializeSDK.
void LMBannerAds::DestroyAd(const std::string&, const std::string& unitId) {
  plexa::Engine::RequireMainThread("LMBannerAds::DestroyAd");
  const lumora::ObservedRequest request(kFormat, AdActivity::DestroyRequest, unitId);
  if (OnIOS()) {
    IOSSdk::NativeSdk::DestroyBannerAd(unitId);
    return;
  }
#if LUMORA_ANDROID_ROAD
  BannerAd::DestroyAd(unitId);
#endif
}

#if LUMORA_ANDROID_ROAD
void LMBannerAds::setAndroidDelegate() {
  // The statics are built on the first call and kept, so each later ShowAd hands Rewire the same
  // wiring object instead of a new one.
  static CachedWiring<BannerAd::OnLoadSuccess> loadSuccess(&bannerLoadSuccess);
  static CachedWiring<BannerAd::OnError> loadError(&bannerLoadError);
  static CachedWiring<BannerAd::OnAdClosed> closed(&bannerAdClose);
  static CachedWiring<BannerAd::OnAdClicked> clicked(&bannerAdClicked);
  loadSuccess.Rewire(BannerAd::onLoadSuccessHandler);
  loadError.Rewire(BannerAd::onLoadErrorHandler);
  closed.Rewire(BannerAd::onAdClosedHandler);
  clicked.Rewire(BannerAd::onAdClickedHandler);
}
#endif

void LMBannerAds::setIOSDelegate() {
  using Client = LMBannerAdsClient_iOS;
  // Kept apart from the Android statics because the delegate types belong to another client; both
  // sets lead to the same four callbacks. InitializeSDK runs this as well as ShowAd, so it has to
  // bear repetition.
  static CachedWiring<Client::LMBannerAdsLoadSuccess> loadSuccess(&bannerLoadSuccess);
  static CachedWiring<Client::LMBannerAdsLoadError> loadError(&bannerLoadError);
  static CachedWiring<Client::LMBannerAdsClosed> closed(&bannerAdClose);
  static CachedWiring<Client::LMBannerAdsDidClicked> clicked(&bannerAdClicked);
  loadSuccess.Rewire(Client::onLoadSuccessHandler);
  loadError.Rewire(Client::onLoadErrorHandler);
  closed.Rewire(Client::onCloseHandler);
  clicked.Rewire(Client::onClickedHandler);
}

void LMBannerAds::bannerLoadSuccess(const std::string& unitId) {
  // Observers are told before the event is forwarded to the game's handlers.
  AdObservers::Report({kFormat, AdActivity::Loaded, unitId});
  lumora::detail::ForwardToGame(text::kLoadSuccess, onLoadSuccessHandler,
                                [&] { onLoadSuccessHandler.Raise(unitId); });
}

void LMBannerAds::bannerLoadError(const std::string& unitId, const std::string& errMsg) {
  AdObservers::Report({kFormat, AdActivity::LoadFailed, unitId, errMsg});
  // The lambda holds unitId and errMsg by reference, so it must not be kept beyond this callback.
  lumora::detail::ForwardToGame(text::kLoadError, onLoadErrorHandler,
                                [&] { onLoadErrorHandler.Raise(unitId, errMsg); });
}

void LMBannerAds::bannerAdClose(const std::string& unitId) {
  AdObservers::Report({kFormat, AdActivity::Closed, unitId});
  lumora::detail::ForwardToGame(text::kBannerClosed, onCloseHandler,
                                [&] { onCloseHandler.Raise(unitId); });
}

void LMBannerAds::bannerAdClicked(const std::string& unitId) {
  AdObservers::Report({kFormat, AdActivity::Clicked, unitId});
  lumora::detail::ForwardToGame(text::kBannerClicked, onClickedHandler,
                                [&] { onClickedHandler.Raise(unitId); });
}
