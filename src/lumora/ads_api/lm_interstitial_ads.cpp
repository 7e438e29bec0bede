/*
 * Carries interstitial requests from the game to the chosen road and brings the client's events
 * back. A load or show passes the main-thread check, opens an observed request, logs, and rewires
 * the callbacks before the road is called. Events then arrive in the static callbacks, which
 * report to the observers first and hand the game's event to ForwardToGame second. The wirings are
 * static, so successive requests work on the same four objects.
 */
#include <lumora/ads_api/ad_observer.h>
#include <lumora/ads_api/api_messages.h>
#include <lumora/ads_api/api_wiring.h>
#include <lumora/ads_api/delegate_wiring.h>
#include <lumora/ads_api/lm_ads.h>
#include <lumora/ads_api/lm_interstitial_ads.h>
#include <lumora/platform/engine/engine.h>
#include <lumora/platform/engine/log.h>
#include <lumora/road/ad_road.h>

namespace text = lumora::ApiText;

namespace {
using lumora::AdActivity;
using lumora::AdObservers;
constexpr lumora::AdFormat kFormat = lumora::AdFormat::Interstitial;
}  // namespace

void lumora::detail::WireInterstitialApi(const AdRoad& road) {
  // Function-local statics are built on the first call and kept, so each Rewire acts on the object
  // that did the previous wiring. loadSuccess, closed and clicked share one handler type, so the
  // compiler would not notice their callbacks being swapped.
  static CachedWiring<LMInterstitialAds::LMInterAdsLoadSuccess> loadSuccess(
      &LMInterstitialAds::interLoadSuccess);
  static CachedWiring<LMInterstitialAds::LMInterAdsLoadError> loadError(
      &LMInterstitialAds::interLoadError);
  static CachedWiring<LMInterstitialAds::LMInterAdsDidClose> closed(
      &LMInterstitialAds::interAdClose);
  static CachedWiring<LMInterstitialAds::LMInterAdsDidClicked> clicked(
      &LMInterstitialAds::interAdClicked);
  // Asked of the road on each call, so the wiring follows the lists the road names now.
  const AdClientLists lists = road.InterstitialLists();
  loadSuccess.Rewire(lists.loadSuccess);
  loadError.Rewire(lists.loadError);
  closed.Rewire(lists.closed);
  clicked.Rewire(lists.clicked);
}

plexa::Event<void(const std::string&), LMInterstitialAds> LMInterstitialAds::onLoadSuccessHandler;
plexa::Event<void(const std::string&, const std::string&), LMInterstitialAds>
    LMInterstitialAds::onLoadErrorHandler;
plexa::Event<void(const std::string&), LMInterstitialAds> LMInterstitialAds::onCloseHandler;
plexa::Event<void(const std::string&), LMInterstitialAds> LMInterstitialAds::onClickedHandler;

void LMInterstitialAds::LoadAd(const std::string&, const std::string& unitId) {
  plexa::Engine::RequireMainThread("LMInterstitialAds::LoadAd");
  // Has to be a named local: it then lives until the function returns and spans the road call,
  // whereas a temporary would end with this statement.
  const lumora::ObservedRequest request(kFormat, AdActivity::LoadRequest, unitId);
  plexa::Log::Info(text::kLoadInterstitial);
  lumora::AdRoad& road = lumora::UseAdRoad();
  // Both lines are logged before the wiring, the Java call after it.
  road.NoteInterstitialLoad();
  // Wired before the load, so that an event raised while the road is still handling the request
  // already finds the callbacks in place.
  lumora::detail::WireInterstitialApi(road);
  road.LoadInterstitialAd(unitId);
}

void LMInterstitialAds::ShowAd(const std::string&, const std::string& unitId) {
  plexa::Engine::RequireMainThread("LMInterstitialAds::ShowAd");
  const lumora::ObservedRequest request(kFormat, AdActivity::ShowRequest, unitId);
  plexa::Log::Info(text::kShowInterstitial);
  lumora::AdRoad& road = lumora::UseAdRoad();
  // Wired here too, so a show does not depend on an earlier LoadAd having done it.
  lumora::detail::WireInterstitialApi(road);
  road.ShowInterstitialAd(unitId);
}

bool LMInterstitialAds::IsAdReady(const std::string&, const std::string& unitId) {
  plexa::Engine::RequireMainThread("LMInterstitialAds::IsAdReady");
  lumora::ObservedRequest request(kFormat, AdActivity::ReadyQuery, unitId);
  // The road's result passes through the observed request on its way to the game. A query does no
  // wiring, unlike a load or show.
  return request.Answer(lumora::UseAdRoad().IsInterstitialAdReady(unitId));
}

void LMInterstitialAds::interLoadSuccess(const std::string& unitId) {
  AdObservers::Report({kFormat, AdActivity::Loaded, unitId});
  // The lambda captures unitId by reference, so it must run before this callback returns and must
  // not be stored.
  lumora::detail::ForwardToGame(text::kLoadSuccess, onLoadSuccessHandler,
                                [&] { onLoadSuccessHandler.Raise(unitId); });
}

void LMInterstitialAds::interLoadError(const std::string& unitId, const std::string& errMsg) {
  AdObservers::Report({kFormat, AdActivity::LoadFailed, unitId, errMsg});
  lumora::detail::ForwardToGame(text::kLoadError, onLoadErrorHandler,
                                [&] { onLoadErrorHandler.Raise(unitId, errMsg); });
}

// Close and click log the load-success text: the client's own line before
// it tells the three events apart.
void LMInterstitialAds::interAdClose(const std::string& unitId) {
  // Observers can tell a close from a click by the activity, even though both forward with the
  // same log text.
  AdObservers::Report({kFormat, AdActivity::Closed, unitId});
  lumora::detail::ForwardToGame(text::kLoadSuccess, onCloseHandler,
                                [&] { onCloseHandler.Raise(unitId); });
}

void LMInterstitialAds::interAdClicked(const std::string& unitId) {
  AdObservers::Report({kFormat, AdActivity::Clicked, unitId});
  lumora::detail::ForwardToGame(text::kLoadSuccess, onClickedHandler,
                                [&] { onClickedHandler.Raise(unitId); });
}
