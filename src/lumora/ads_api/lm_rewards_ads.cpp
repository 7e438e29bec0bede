/*
 * Connects the game's rewarded-video calls to the chosen road and the client's events to the game.
 * Load and play both rewire the five callbacks before handing the unit id on, while the readiness
 * query only asks the road. Each callback tells the observers first and then forwards to the game
 * event of the same kind. The reward decision travels with the close event, not with the show
 * event.
 */
#include <lumora/ads_api/ad_observer.h>
#include <lumora/ads_api/api_messages.h>
#include <lumora/ads_api/api_wiring.h>
#include <lumora/ads_api/delegate_wiring.h>
#include <lumora/ads_api/lm_ads.h>
#include <lumora/ads_api/lm_rewards_ads.h>
#include <lumora/platform/engine/engine.h>
#include <lumora/platform/engine/log.h>
#include <lumora/road/ad_road.h>

namespace text = lumora::ApiText;

namespace {
using lumora::AdActivity;
using lumora::AdObservers;
// Tags each request and report made here as rewarded, which is how observers tell them from
// interstitial ones with the same activity.
constexpr lumora::AdFormat kFormat = lumora::AdFormat::Rewarded;
}  // namespace

void lumora::detail::WireRewardsApi(const AdRoad& road) {
  // Kept across calls, so a later Rewire works on the same wiring object. loadError and showError
  // have the same handler type, as do loadSuccess and showStart; a callback given to the wrong one
  // would still compile.
  static CachedWiring<LMRewardsAds::LMRewardAdsLoadSuccess> loadSuccess(
      &LMRewardsAds::rewardLoadSuccess);
  static CachedWiring<LMRewardsAds::LMRewardAdsLoadError> loadError(&LMRewardsAds::rewardLoadError);
  static CachedWiring<LMRewardsAds::LMRewardAdsDidShow> showStart(&LMRewardsAds::rewardOnShow);
  static CachedWiring<LMRewardsAds::LMRewardAdsDidClose> showFinish(&LMRewardsAds::rewardOnClose);
  static CachedWiring<LMRewardsAds::LMRewardAdsFailedToShow> showError(
      &LMRewardsAds::rewardOnShowError);
  // Fetched per call and matched by field name below, so the order of the Rewire calls need not
  // follow the order of the fields.
  const RewardClientLists lists = road.RewardLists();
  loadSuccess.Rewire(lists.loadSuccess);
  loadError.Rewire(lists.loadError);
  showStart.Rewire(lists.showStart);
  showFinish.Rewire(lists.showFinish);
  showError.Rewire(lists.showError);
}

plexa::Event<void(const std::string&), LMRewardsAds> LMRewardsAds::onLoadSuccessHandler;
plexa::Event<void(const std::string&, const std::string&), LMRewardsAds>
    LMRewardsAds::onLoadErrorHandler;
plexa::Event<void(const std::string&), LMRewardsAds> LMRewardsAds::onShowHandler;
plexa::Event<void(const std::string&, bool), LMRewardsAds> LMRewardsAds::onCloseHandler;
plexa::Event<void(const std::string&, const std::string&), LMRewardsAds>
    LMRewardsAds::onShowErrorHandler;

void LMRewardsAds::LoadRewardAd(const std::string&, const std::string& unitId) {
  plexa::Engine::RequireMainThread("LMRewardsAds::LoadRewardAd");
  // Stays alive to the end of the function, so the observed request covers the wiring and the road
  // call as well.
  const lumora::ObservedRequest request(kFormat, AdActivity::LoadRequest, unitId);
  plexa::Log::Info(text::kLoadRewardAd);
  lumora::AdRoad& road = lumora::UseAdRoad();
  // Comes before the load so that a result delivered during the call itself reaches the callbacks.
  lumora::detail::WireRewardsApi(road);
  road.LoadRewardAd(unitId);
}

void LMRewardsAds::PlayRewardAd(const std::string&, const std::string& unitId) {
  plexa::Engine::RequireMainThread("LMRewardsAds::PlayRewardAd");
  const lumora::ObservedRequest request(kFormat, AdActivity::ShowRequest, unitId);
  plexa::Log::Info(text::kPlayRewardAd);
  lumora::AdRoad& road = lumora::UseAdRoad();
  // Repeated for the play because show, close and show-error events follow from it, whether or not
  // a load was made through this API.
  lumora::detail::WireRewardsApi(road);
  road.PlayRewardAd(unitId);
}

bool LMRewardsAds::IsAdReady(const std::string&, const std::string& unitId) {
  plexa::Engine::RequireMainThread("LMRewardsAds::IsAdReady");
  lumora::ObservedRequest request(kFormat, AdActivity::ReadyQuery, unitId);
  // Answer's return value is what the game receives, so the query is observed together with its
  // result.
  return request.Answer(lumora::UseAdRoad().IsRewardAdReady(unitId));
}

void LMRewardsAds::rewardLoadSuccess(const std::string& unitId) {
  AdObservers::Report({kFormat, AdActivity::Loaded, unitId});
  lumora::detail::ForwardToGame(text::kLoadSuccess, onLoadSuccessHandler,
                                [&] { onLoadSuccessHandler.Raise(unitId); });
}

void LMRewardsAds::rewardLoadError(const std::string& unitId, const std::string& errMsg) {
  // The fourth field carries the error text; reports without an error, such as Loaded, leave it
  // out.
  AdObservers::Report({kFormat, AdActivity::LoadFailed, unitId, errMsg});
  lumora::detail::ForwardToGame(text::kLoadError, onLoadErrorHandler,
                                [&] { onLoadErrorHandler.Raise(unitId, errMsg); });
}

void LMRewardsAds::rewardOnShow(const std::string& unitId) {
  AdObservers::Report({kFormat, AdActivity::Shown, unitId});
  lumora::detail::ForwardToGame(text::kShown, onShowHandler, [&] { onShowHandler.Raise(unitId); });
}

void LMRewardsAds::rewardOnClose(const std::string& unitId, bool shouldReward) {
  // The empty braces fill the error-text position so that shouldReward lands in the fifth field.
  // For a unit "a" closed with a reward, the report holds Closed, "a", no text and true.
  AdObservers::Report({kFormat, AdActivity::Closed, unitId, {}, shouldReward});
  lumora::detail::ForwardToGame(text::kClosed, onCloseHandler,
                                [&] { onCloseHandler.Raise(unitId, shouldReward); });
}

void LMRewardsAds::rewardOnShowError(const std::string& unitId, const std::string& errMsg) {
  // ShowFailed keeps a failed play apart from LoadFailed, although both carry a unit id and an
  // error text.
  AdObservers::Report({kFormat, AdActivity::ShowFailed, unitId, errMsg});
  lumora::detail::ForwardToGame(text::kShowError, onShowErrorHandler,
                                [&] { onShowErrorHandler.Raise(unitId, errMsg); });
}
