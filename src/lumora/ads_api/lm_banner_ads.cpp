/*
 * Passes banner requests from the game to the chosen road and banner events from the road's client
 * back to the game. A show request is observed, wires the callbacks below onto the client's lists,
 * then reaches the road. An event takes the opposite path: the client's list calls a callback,
 * which reports to the observers and then raises the matching game list.
 */
#include <lumora/ads_api/ad_observer.h>
#include <lumora/ads_api/api_messages.h>
#include <lumora/ads_api/api_wiring.h>
#include <lumora/ads_api/delegate_wiring.h>
#include <lumora/ads_api/lm_ads.h>
#include <lumora/ads_api/lm_banner_ads.h>
#include <lumora/platform/engine/engine.h>
#include <lumora/platform/engine/log.h>
#include <lumora/road/ad_road.h>

namespace text = lumora::ApiText;

namespace {
using lumora::AdActivity;
using lumora::AdObservers;
constexpr lumora::AdFormat kFormat = lumora::AdFormat::Banner;
}  // namespace

// The cached handler objects are shared by all calls, while the lists are asked from the given
// road each time. Repeated shows therefore leave one entry per callback.
void lumora::detail::WireBannerApi(const AdRoad& road) {
  static CachedWiring<LMBannerAds::LMBannerAdsLoadSuccess> loadSuccess(
      &LMBannerAds::bannerLoadSuccess);
  static CachedWiring<LMBannerAds::LMBannerAdsLoadError> loadError(&LMBannerAds::bannerLoadError);
  static CachedWiring<LMBannerAds::LMBannerAdsDidClose> closed(&LMBannerAds::bannerAdClose);
  static CachedWiring<LMBannerAds::LMBannerAdsDidClicked> clicked(&LMBannerAds::bannerAdClicked);
  const AdClientLists lists = road.BannerLists();
  loadSuccess.Rewire(lists.loadSuccess);
  loadError.Rewire(lists.loadError);
  closed.Rewire(lists.closed);
  clicked.Rewire(lists.clicked);
}

// The second template argument names the owner that may raise the event, which is why the
// callbacks below pass the raise as a lambda.
plexa::Event<void(const std::string&), LMBannerAds> LMBannerAds::onLoadSuccessHandler;
plexa::Event<void(const std::string&, const std::string&), LMBannerAds>
    LMBannerAds::onLoadErrorHandler;
plexa::Event<void(const std::string&), LMBannerAds> LMBannerAds::onCloseHandler;
plexa::Event<void(const std::string&), LMBannerAds> LMBannerAds::onClickedHandler;

// The first string is ignored; only unitId and postion reach the road.
void LMBannerAds::ShowAd(const std::string&, const std::string& unitId, std::int32_t postion) {
  plexa::Engine::RequireMainThread("LMBannerAds::ShowAd");
  // Must stay a named object: its destructor reports RequestFailed if a later line throws. A
  // failed show at postion 2 gives a ShowRequest with 2, then a RequestFailed with 0.
  const lumora::ObservedRequest request(kFormat, AdActivity::ShowRequest, unitId, postion);
  plexa::Log::Info(text::kShowBanner);
  lumora::AdRoad& road = lumora::UseAdRoad();
  lumora::detail::WireBannerApi(road);
  road.ShowBannerAd(unitId, postion);
}

void LMBannerAds::DestroyAd(const std::string&, const std::string& unitId) {
  plexa::Engine::RequireMainThread("LMBannerAds::DestroyAd");
  const lumora::ObservedRequest request(kFormat, AdActivity::DestroyRequest, unitId);
  // No wiring is done for a destroy, but this call fixes the platform if nothing has yet.
  lumora::UseAdRoad().DestroyBannerAd(unitId);
}

void LMBannerAds::bannerLoadSuccess(const std::string& unitId) {
  // Reported outside the empty-list test, so observers hear the event even when the game has no
  // handler.
  AdObservers::Report({kFormat, AdActivity::Loaded, unitId});
  lumora::detail::ForwardToGame(text::kLoadSuccess, onLoadSuccessHandler,
                                [&] { onLoadSuccessHandler.Raise(unitId); });
}

void LMBannerAds::bannerLoadError(const std::string& unitId, const std::string& errMsg) {
  // The observation only views both strings, so an observer that keeps them must copy them.
  AdObservers::Report({kFormat, AdActivity::LoadFailed, unitId, errMsg});
  lumora::detail::ForwardToGame(text::kLoadError, onLoadErrorHandler,
                                [&] { onLoadErrorHandler.Raise(unitId, errMsg); });
}

void LMBannerAds::bannerAdClose(const std::string& unitId) {
  // The flag stays false, as a banner's close carries no reward.
  AdObservers::Report({kFormat, AdActivity::Closed, unitId});
  lumora::detail::ForwardToGame(text::kBannerClosed, onCloseHandler,
                                [&] { onCloseHandler.Raise(unitId); });
}

void LMBannerAds::bannerAdClicked(const std::string& unitId) {
  AdObservers::Report({kFormat, AdActivity::Clicked, unitId});
  lumora::detail::ForwardToGame(text::kBannerClicked, onClickedHandler,
                                [&] { onClickedHandler.Raise(unitId); });
}
