/*
 * Loads, shows and queries interstitials on the selected platform and turns the SDK's events into
 * the game's event lists. Load and show wire the road's handlers before calling the SDK; the ready
 * query only asks. For example, an Android payload whose functionName is "onAdClosed" raises
 * InterstitialAd::onAdClosedHandler, which runs interAdClose, which reports Closed to AdObservers
 * and then raises onCloseHandler.
 */
#include <lumora/ads_api/ad_observer.h>
#include <lumora/ads_api/api_messages.h>
#include <lumora/ads_api/delegate_wiring.h>
#include <lumora/ads_api/lm_ads.h>
#include <lumora/ads_api/lm_interstitial_ads.h>
#if LUMORA_ANDROID_ROAD
#include <lumora/android/interstitial_ad.h>
#endif
#include <lumora/ios/ios_native_sdk.h>
#include <lumora/ios/lm_interstitial_ads_client_ios.h>
#include <lumora/platform/engine/engine.h>
#include <lumora/platform/engine/log.h>

using lumora::detail::CachedWiring;
namespace text = lumora::ApiText;

namespace {
using lumora::AdActivity;
using lumora::AdObservers;
constexpr lumora::AdFormat kFormat = lumora::AdFormat::Interstitial;

bool OnIOS() { return lumora::detail::UseAdPlatform() == lumora::AdPlatform::iOS; }
}  // namespace

plexa::Event<void(const std::string&), LMInterstitialAds> LMInterstitialAds::onLoadSuccessHandler;
plexa::Event<void(const std::string&, const std::string&), LMInterstitialAds>
    LMInterstitialAds::onLoadErrorHandler;
plexa::Event<void(const std::string&), LMInterstitialAds> LMInterstitialAds::onCloseHandler;
plexa::Event<void(const std::string&), LMInterstitialAds> LMInterstitialAds::onClickedHandler;

void LMInterstitialAds::LoadAd(const std::string&, const std::string& unitId) {
  plexa::Engine::RequireMainThread("LMInterstitialAds::LoadAd");
  // Opened before the road is chosen and alive until the method returns, so it spans the SDK call,
  // also when that call throws.
  const lumora::ObservedRequest request(kFormat, AdActivity::LoadRequest, unitId);
  plexa::Log::Info(text::kLoadInterstitial);
  if (OnIOS()) {
    // The road's own line names Android, so the iOS road leaves it out.
    setIOSDelegate();
    IOSSdk::NativeSdk::LoadInterstitialAd(unitId);
    return;
  }
#if LUMORA_ANDROID_ROAD
  plexa::Log::Info(text::kLoadInterstitialAndroid);
  setAndroidDelegate();
  InterstitialAd::LoadAd(unitId);
#endif
}

// Does not ask whether an ad is ready; a show without one is left to the SDK to deal with.
void LMInterstitialAds::ShowAd(const std::string&, const std::string& unitId) {
  plexa::Engine::RequireMainThread("LMInterstitialAds::ShowAd");
  const lumora::ObservedRequest request(kFormat, AdActivity::ShowRequest, unitId);
  plexa::Log::Info(text::kShowInterstitial);
  if (OnIOS()) {
    // Wired again here, so that a show with no LoadAd before it still has its callbacks in place.
    setIOSDelegate();
    IOSSdk::NativeSdk::ShowInterstitialAd(unitId);
    return;
  }
#if LUMORA_ANDROID_ROAD
  setAndroidDelegate();
  InterstitialAd::Show(unitId);
#endif
}

bool LMInterstitialAds::IsAdReady(const std::string&, const std::string& unitId) {
  plexa::Engine::RequireMainThread("LMInterstitialAds::IsAdReady");
  const lumora::ObservedRequest request(kFormat, AdActivity::ReadyQuery, unitId);
#if LUMORA_ANDROID_ROAD
  // The result passes through request.Answer, so the observed request receives it on its way to
  // the caller. No handlers are wired, since the answer is the return value and not a later event.
  if (!OnIOS()) return request.Answer(InterstitialAd::IsReady(unitId));
#endif
  // Serves iOS, and is the sole path in a build without the Android road; there the query neither
  // consults nor fixes the platform, as iOS is the one choice.
  return request.Answer(IOSSdk::NativeSdk::IsInterstitialAdReady(unitId));
}

#if LUMORA_ANDROID_ROAD
void LMInterstitialAds::setAndroidDelegate() {
  // Built once on the first Android load or show, then passed to Rewire again by each later one. A
  // new event needs both a static here and a Rewire line below.
  static CachedWiring<InterstitialAd::OnLoadSuccess> loadSuccess(&interLoadSuccess);
  static CachedWiring<InterstitialAd::OnError> loadError(&interLoadError);
  static CachedWiring<InterstitialAd::OnAdClosed> closed(&interAdClose);
  static CachedWiring<InterstitialAd::OnAdClicked> clicked(&interAdClicked);
  loadSuccess.Rewire(InterstitialAd::onLoadSuccessHandler);
  loadError.Rewire(InterstitialAd::onLoadErrorHandler);
  closed.Rewire(InterstitialAd::onAdClosedHandler);
  clicked.Rewire(InterstitialAd::onAdClickedHandler);
}
#endif

// The iOS client raises its load-error list for a failure to open too, so
// that failure reaches the API's load-error list.
void LMInterstitialAds::setIOSDelegate() {
  using Client = LMInterstitialAdsClient_iOS;
  // InitializeSDK calls this before the SDK starts, and each iOS load and show calls it again with
  // the same four objects.
  static CachedWiring<Client::LMInterstitialAdsLoadSuccess> loadSuccess(&interLoadSuccess);
  static CachedWiring<Client::LMInterstitialAdsLoadError> loadError(&interLoadError);
  static CachedWiring<Client::LMInterstitialAdsDidClose> closed(&interAdClose);
  static CachedWiring<Client::LMInterstitialAdsDidClicked> clicked(&interAdClicked);
  loadSuccess.Rewire(Client::onLoadSuccessHandler);
  loadError.Rewire(Client::onLoadErrorHandler);
  closed.Rewire(Client::onCloseHandler);
  clicked.Rewire(Client::onClickedHandler);
}

void LMInterstitialAds::interLoadSuccess(const std::string& unitId) {
  AdObservers::Report({kFormat, AdActivity::Loaded, unitId});
  lumora::detail::ForwardToGame(text::kLoadSuccess, onLoadSuccessHandler,
                                [&] { onLoadSuccessHandler.Raise(unitId); });
}

void LMInterstitialAds::interLoadError(const std::string& unitId, const std::string& errMsg) {
  // On iOS a failure to open comes through here as well, so observers see LoadFailed for it too.
  AdObservers::Report({kFormat, AdActivity::LoadFailed, unitId, errMsg});
  lumora::detail::ForwardToGame(text::kLoadError, onLoadErrorHandler,
                                [&] { onLoadErrorHandler.Raise(unitId, errMsg); });
}

// Close and click log the load-success text: the client's own line before
// it tells the three events apart.
void LMInterstitialAds::interAdClose(const std::string& unitId) {
  AdObservers::Report({kFormat, AdActivity::Closed, unitId});
  // Only the log text is shared with a load; the list checked and raised is the close list.
  lumora::detail::ForwardToGame(text::kLoadSuccess, onCloseHandler,
                                [&] { onCloseHandler.Raise(unitId); });
}

void LMInterstitialAds::interAdClicked(const std::string& unitId) {
  // Observers get Clicked, so they can tell a click from a load even where the log text cannot.
  AdObservers::Report({kFormat, AdActivity::Clicked, unitId});
  lumora::detail::ForwardToGame(text::kLoadSuccess, onClickedHandler,
                                [&] { onClickedHandler.Raise(unitId); });
}
