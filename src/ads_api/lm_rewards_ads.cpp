/*
 * Runs rewarded videos on the selected platform: load, ready query and play go out to the SDK, and
 * the results of loading, showing and closing come back to the game's lists. Load and play first
 * wire the road's five events to callbacks that both platforms share; each callback reports to
 * AdObservers and then raises its list through ForwardToGame. Whether a reward is due travels with
 * the close, not with the show.
 */
#include <lumora/ads_api/ad_observer.h>
#include <lumora/ads_api/api_messages.h>
#include <lumora/ads_api/delegate_wiring.h>
#include <lumora/ads_api/lm_ads.h>
#include <lumora/ads_api/lm_rewards_ads.h>
#if LUMORA_ANDROID_ROAD
#include <lumora/android/reward_ad.h>
#endif
#include <lumora/ios/ios_native_sdk.h>
#include <lumora/ios/lm_reward_ads_client_ios.h>
#include <lumora/platform/engine/engine.h>
#include <lumora/platform/engine/log.h>

using lumora::detail::CachedWiring;
namespace text = lumora::ApiText;

namespace {
using lumora::AdActivity;
using lumora::AdObservers;
constexpr lumora::AdFormat kFormat = lumora::AdFormat::Rewarded;

bool OnIOS() { return lumora::detail::UseAdPlatform() == lumora::AdPlatform::iOS; }
}  // namespace

plexa::Event<void(const std::string&), LMRewardsAds> LMRewardsAds::onLoadSuccessHandler;
plexa::Event<void(const std::string&, const std::string&), LMRewardsAds>
    LMRewardsAds::onLoadErrorHandler;
plexa::Event<void(const std::string&), LMRewardsAds> LMRewardsAds::onShowHandler;
// The bool is shouldReward. A handler has to check it before granting anything, because a close
// with false is raised on this list too.
plexa::Event<void(const std::string&, bool), LMRewardsAds> LMRewardsAds::onCloseHandler;
plexa::Event<void(const std::string&, const std::string&), LMRewardsAds>
    LMRewardsAds::onShowErrorHandler;

void LMRewardsAds::LoadRewardAd(const std::string&, const std::string& unitId) {
  plexa::Engine::RequireMainThread("LMRewardsAds::LoadRewardAd");
  const lumora::ObservedRequest request(kFormat, AdActivity::LoadRequest, unitId);
  plexa::Log::Info(text::kLoadRewardAd);
  // The first request fixes the platform here; from then on SelectAdPlatform accepts only the same
  // one.
  if (OnIOS()) {
    setIOSDelegate();
    IOSSdk::NativeSdk::LoadRewardAd(unitId);
    return;
  }
#if LUMORA_ANDROID_ROAD
  setAndroidDelegate();
  RewardAd::LoadAd(unitId);
#endif
}

// Plays without asking IsAdReady first; a failure to show that the SDK reports comes back through
// rewardOnShowError.
void LMRewardsAds::PlayRewardAd(const std::string&, const std::string& unitId) {
  plexa::Engine::RequireMainThread("LMRewardsAds::PlayRewardAd");
  const lumora::ObservedRequest request(kFormat, AdActivity::ShowRequest, unitId);
  plexa::Log::Info(text::kPlayRewardAd);
  if (OnIOS()) {
    setIOSDelegate();
    IOSSdk::NativeSdk::ShowRewardAd(unitId);
    return;
  }
#if LUMORA_ANDROID_ROAD
  // Repeats the wiring of LoadRewardAd, so playing does not depend on a load having run first.
  setAndroidDelegate();
  RewardAd::Show(unitId);
#endif
}

bool LMRewardsAds::IsAdReady(const std::string&, const std::string& unitId) {
  plexa::Engine::RequireMainThread("LMRewardsAds::IsAdReady");
  const lumora::ObservedRequest request(kFormat, AdActivity::ReadyQuery, unitId);
#if LUMORA_ANDROID_ROAD
  // Asks the SDK at once and wires no handlers; the result goes through the observed request to
  // the caller.
  if (!OnIOS()) return request.Answer(RewardAd::IsReady(unitId));
#endif
  return request.Answer(IOSSdk::NativeSdk::IsRewardAdReady(unitId));
}

#if LUMORA_ANDROID_ROAD
void LMRewardsAds::setAndroidDelegate() {
  // The client's stages are renamed on the way: show start runs rewardOnShow and show finish runs
  // rewardOnClose, so the Android finish is what the game sees as the close. The statics keep one
  // wiring object per event across calls.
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
#endif

// The iOS objects are the class's own, apart from the Android ones. The
// rewarded client's click list is not wired: clicks reach no API list.
void LMRewardsAds::setIOSDelegate() {
  using Client = LMRewardAdsClient_iOS;
  // Matches the Android set event for event, so the game gets the same five lists on either
  // platform.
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

void LMRewardsAds::rewardLoadSuccess(const std::string& unitId) {
  AdObservers::Report({kFormat, AdActivity::Loaded, unitId});
  lumora::detail::ForwardToGame(text::kLoadSuccess, onLoadSuccessHandler,
                                [&] { onLoadSuccessHandler.Raise(unitId); });
}

void LMRewardsAds::rewardLoadError(const std::string& unitId, const std::string& errMsg) {
  AdObservers::Report({kFormat, AdActivity::LoadFailed, unitId, errMsg});
  lumora::detail::ForwardToGame(text::kLoadError, onLoadErrorHandler,
                                [&] { onLoadErrorHandler.Raise(unitId, errMsg); });
}

void LMRewardsAds::rewardOnShow(const std::string& unitId) {
  // The banner and interstitial APIs have no counterpart to this event.
  AdObservers::Report({kFormat, AdActivity::Shown, unitId});
  lumora::detail::ForwardToGame(text::kShown, onShowHandler, [&] { onShowHandler.Raise(unitId); });
}

void LMRewardsAds::rewardOnClose(const std::string& unitId, bool shouldReward) {
  // The empty braces hold the place of the error text, so that shouldReward lands in the field
  // after it. A close of unit "u1" with the reward earned reports {Rewarded, Closed, "u1", {},
  // true} and raises onCloseHandler with "u1" and true.
  AdObservers::Report({kFormat, AdActivity::Closed, unitId, {}, shouldReward});
  lumora::detail::ForwardToGame(text::kClosed, onCloseHandler,
                                [&] { onCloseHandler.Raise(unitId, shouldReward); });
}

void LMRewardsAds::rewardOnShowError(const std::string& unitId, const std::string& errMsg) {
  // Show failures have an activity and a list of their own here, so a game can tell them from load
  // failures without reading errMsg.
  AdObservers::Report({kFormat, AdActivity::ShowFailed, unitId, errMsg});
  lumora::detail::ForwardToGame(text::kShowError, onShowErrorHandler,
                                [&] { onShowErrorHandler.Raise(unitId, errMsg); });
}
