/*
 * Passes the game's ad requests to the SDK and turns the SDK's callbacks into log lines, events
 * and messages. Instance finds or creates the callback object; Init must follow before a load or
 * show does anything, since it reads the policies, registers the handlers and sets m_IsInit. A
 * failed rewarded or interstitial load reaches ScheduleRetry through its handler, which puts a
 * delayed call to the matching load method on the object, while a success resets the slot's
 * retries. An interstitial show is checked against pacing_ first, and closing one reloads the slot
 * while the session cap leaves room.
 */
#include <lumora/ads_api/ad_road.h>
#include <lumora/ads_api/lm_ads.h>
#include <lumora/ads_api/lm_banner_ads.h>
#include <lumora/ads_api/lm_interstitial_ads.h>
#include <lumora/ads_api/lm_rewards_ads.h>
#include <lumora/analytics/app_flyer_behaviour.h>
#include <lumora/platform/engine/engine.h>
#include <lumora/platform/engine/log.h>
#include <lumora/platform/engine/settings.h>
#include <lumora/sdk_tools/ads_manager.h>
#include <lumora/services/get_or_add_component.h>
#include <lumora/services/global_event_type.h>
#include <lumora/services/global_mono.h>
#include <lumora/services/msg_dispatcher.h>

namespace SdkTools {
namespace {

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// These match the spellings the handlers below write, so one search finds a slot's load lines and
// its retry lines: a space after the colon for rewarded ads, none for interstitials.
constexpr const char* kRewardSlotLabel = "slotid: ";
constexpr const char* kInterSlotLabel = "slotId:";

}  // namespace

std::shared_ptr<AdsManager> AdsManager::m_Instance;

AdsManager::AdsManager(std::shared_ptr<plexa::SceneObject> adsObject)
    : m_AdsObject(std::move(adsObject)) {}

// The first call adopts a scene object already named adsObjName or makes one. Later calls return
// the stored pointer without looking at the scene again, so the manager can outlive its object;
// AddAdsComponent and ScheduleRetry test IsAlive for that reason.
std::shared_ptr<AdsManager> AdsManager::Instance() {
  if (m_Instance) return m_Instance;
  auto object = plexa::FindObject(adsObjName);
  if (!object) {
    // Only an object created here is kept across scene loads.
    object = plexa::CreateObject(adsObjName);
    object->DontDestroyOnLoad();
  }
  // The constructor is private, so make_shared could not call it. The manager must be owned by a
  // shared_ptr, because InitAds calls shared_from_this.
  m_Instance = std::shared_ptr<AdsManager>(new AdsManager(std::move(object)));
  return m_Instance;
}

template <class... Pieces>
void AdsManager::Log(const Pieces&... pieces) {
  plexa::Log::Info("PlexaLog->", pieces...);
}

// Once m_IsInit is set, a further call returns at the guard: settings changed later have no
// effect, and the handlers are not added a second time.
void AdsManager::Init() {
  if (m_IsInit) return;
  policy_ = AdsPolicy::FromSettings();
  rewardRetry_ = LoadRetry(policy_.retry);
  interRetry_ = LoadRetry(policy_.retry);
  pacing_ = InterstitialPacing(policy_.interstitialMinInterval, policy_.interstitialMaxPerSession);
  // Creating the map switches counting on; until then AddAdsPlayNum and GetAdsPlayNum return 0.
  adsPlayCountDic.emplace();
  AddAdsComponent(m_AdsObject);
  InitAds();
  // Set after InitAds has returned, so a load or show requested while the SDK is being initialised
  // is dropped by the m_IsInit guards.
  m_IsInit = true;
  GlobalMono::Instance();
}

// For a destroyed object neither the ad clients nor AppsFlyer are set up.
void AdsManager::AddAdsComponent(const std::shared_ptr<plexa::SceneObject>& go) {
  if (!plexa::IsAlive(go)) return;
  lumora::UseAdRoad().AttachClients(go);
  AppsFlyerBehaviour::CreateAppsFlyer();
}

void AdsManager::InitAds() {
  const auto pubKey = plexa::Settings::Get(kPubKeySetting);
  if (!pubKey || pubKey->empty()) {
    plexa::Log::Warning("AdsManager: the publisher key setting \"", kPubKeySetting,
                        "\" is not set; the SDK is initialised without a key");
  }
  // The result is only logged: the handlers are added and Init completes whether this returns true
  // or false.
  const bool initialised = LMAds::InitializeSDK(adsObjName, pubId, pubKey.value_or(""));

  auto self = shared_from_this();
  LMRewardsAds::onLoadSuccessHandler.Add(
      LMRewardsAds::LMRewardAdsLoadSuccess::Bind(self, &AdsManager::rewardAdOnLoadSuccess));
  LMRewardsAds::onLoadErrorHandler.Add(
      LMRewardsAds::LMRewardAdsLoadError::Bind(self, &AdsManager::rewardAdOnLoadError));
  LMRewardsAds::onShowHandler.Add(
      LMRewardsAds::LMRewardAdsDidShow::Bind(self, &AdsManager::rewardAdOnShowStart));
  LMRewardsAds::onCloseHandler.Add(
      LMRewardsAds::LMRewardAdsDidClose::Bind(self, &AdsManager::rewardAdOnShowFinish));
  LMRewardsAds::onShowErrorHandler.Add(
      LMRewardsAds::LMRewardAdsFailedToShow::Bind(self, &AdsManager::rewardAdOnShowError));
  LMInterstitialAds::onLoadSuccessHandler.Add(
      LMInterstitialAds::LMInterAdsLoadSuccess::Bind(self, &AdsManager::interAdOnLoadSuccess));
  LMInterstitialAds::onLoadErrorHandler.Add(
      LMInterstitialAds::LMInterAdsLoadError::Bind(self, &AdsManager::interAdOnLoadError));
  LMInterstitialAds::onCloseHandler.Add(
      LMInterstitialAds::LMInterAdsDidClose::Bind(self, &AdsManager::interAdOnClose));
  LMInterstitialAds::onClickedHandler.Add(
      LMInterstitialAds::LMInterAdsDidClicked::Bind(self, &AdsManager::interAdOnClicked));
  LMBannerAds::onLoadSuccessHandler.Add(
      LMBannerAds::LMBannerAdsLoadSuccess::Bind(self, &AdsManager::bannerAdOnLoadSuccess));
  LMBannerAds::onLoadErrorHandler.Add(
      LMBannerAds::LMBannerAdsLoadError::Bind(self, &AdsManager::bannerAdOnLoadError));
  LMBannerAds::onClickedHandler.Add(
      LMBannerAds::LMBannerAdsDidClicked::Bind(self, &AdsManager::bannerAdOnClicked));
  LMBannerAds::onCloseHandler.Add(
      LMBannerAds::LMBannerAdsDidClose::Bind(self, &AdsManager::bannerAdOnClose));

  Log("Ads Init -> ", TrueFalse(initialised));
}

// Banners go straight to the SDK, with no readiness check, pacing or play count.
void AdsManager::ShowBannerAds(const std::string& bannerId, std::int32_t positon) {
  if (!m_IsInit) return;
  LMBannerAds::ShowAd(adsObjName, bannerId, positon);
}

void AdsManager::CloseBannerAds(const std::string& bannerId) {
  if (!m_IsInit) return;
  LMBannerAds::DestroyAd(adsObjName, bannerId);
}

// Besides the game, ScheduleRetry and the rewarded preload load through this method, so its
// readiness check covers their requests too.
void AdsManager::LoadRewardAds(const std::string& slotId) {
  if (!m_IsInit) return;
  if (LMRewardsAds::IsAdReady(adsObjName, slotId)) return;
  LMRewardsAds::LoadRewardAd(adsObjName, slotId);
}

bool AdsManager::IsRewardReady(const std::string& slotId) {
  return LMRewardsAds::IsAdReady(adsObjName, slotId);
}

// A slot that is not ready is left alone: unlike ShowInterstitialAds, this starts no load. The
// caller gets no result either, so it has to ask IsRewardReady to know whether a video will play.
void AdsManager::ShowRewardAds(const std::string& slotId) {
  if (!m_IsInit) return;
  if (!LMRewardsAds::IsAdReady(adsObjName, slotId)) return;
  LMRewardsAds::PlayRewardAd(adsObjName, slotId);
  // Counted once the play call has returned, not when the video finishes, so the number includes
  // plays that the user breaks off.
  AddUpAdsCount(slotId);
}

void AdsManager::LoadInterstitialAds(const std::string& insertId) {
  if (!m_IsInit) return;
  if (LMInterstitialAds::IsAdReady(adsObjName, insertId)) return;
  LMInterstitialAds::LoadAd(adsObjName, insertId);
}

bool AdsManager::IsInterstitialReady(const std::string& insertId) {
  return LMInterstitialAds::IsAdReady(adsObjName, insertId);
}

// Pacing is asked first, then readiness. A slot that is not ready gets a load instead of a show,
// and the ad is not shown by itself when it arrives: the game has to call again.
void AdsManager::ShowInterstitialAds(const std::string& insertId) {
  if (!m_IsInit) return;
  // A paced-out request asks nothing of the SDK: no show, and no load either.
  if (const auto refusal = pacing_.Refusal(plexa::Time::Now())) {
    Log("interstitial ad not shown, ", kInterSlotLabel, insertId, " ,reason: ", *refusal);
    return;
  }
  if (!LMInterstitialAds::IsAdReady(adsObjName, insertId)) {
    LoadInterstitialAds(insertId);
    return;
  }
  LMInterstitialAds::ShowAd(adsObjName, insertId);
  // The interval runs from the return of ShowAd, not from the close. With a 30 s minimum, an ad
  // shown at 100 s and closed at 120 s allows the next one at 130 s, 10 s after the close.
  pacing_.Shown(plexa::Time::Now());
  AddUpAdsCount(insertId);
}

// An empty wait means the session cap is reached, which is not the same as a wait of zero, so it
// is tested before the count is read.
bool AdsManager::MayShowInterstitialNow() const {
  const auto wait = InterstitialAllowedIn();
  return wait && wait->count() == 0;
}

std::optional<std::chrono::milliseconds> AdsManager::InterstitialAllowedIn() const {
  return pacing_.AllowedIn(plexa::Time::Now());
}

// Shared by both formats: the member pointers choose the retry state and the load method, and the
// delayed call applies them again to the manager it locks. False means that retries are off, the
// object is gone or the attempts are used up; only the first of these logs nothing.
bool AdsManager::ScheduleRetry(LoadRetry AdsManager::*retry,
                               void (AdsManager::*load)(const std::string&),
                               const RetryTexts& texts, const std::string& slotId) {
  LoadRetry& slots = this->*retry;
  if (!slots.Enabled()) return false;
  // Tested before Failed, so that a missing object uses up no attempt.
  if (!plexa::IsAlive(m_AdsObject)) {
    plexa::Log::Warning("AdsManager: ", texts.subject, " not retried, ", texts.slotLabel, slotId,
                        ": the callback object \"", adsObjName, "\" is gone");
    return false;
  }
  // Failed counts the failure and issues a new ticket, so it must be called just once per failed
  // load. With maxAttempts 3, the first three failures give retries 1/3 to 3/3 and the fourth ends
  // the series.
  const auto attempt = slots.Failed(slotId);
  if (!attempt) {
    Log(texts.subject, " not retried, ", texts.slotLabel, slotId,
        " ,retries used up: ", std::to_string(slots.Policy().maxAttempts));
    return false;
  }
  Log(texts.subject, " retry, ", texts.slotLabel, slotId,
      " ,attempt: ", std::to_string(attempt->number), "/",
      std::to_string(slots.Policy().maxAttempts),
      " ,delay: ", std::to_string(attempt->delay.count()), " ms");
  // The task holds only a weak pointer, so a waiting retry does not keep the manager alive. It
  // copies slotId, because the caller's string may be gone when the delay ends.
  GetOrAddComponent<Tasks>(m_AdsObject)
      ->Invoke(attempt->delay,
               [weak = weak_from_this(), retry, load, slotId, ticket = attempt->ticket] {
                 const auto self = weak.lock();
                 // A success or a newer failure of the slot has made this retry stale.
                 if (!self || !((*self).*retry).Current(slotId, ticket)) return;
                 // Through the guard: a slot that became ready meanwhile is not loaded.
                 ((*self).*load)(slotId);
               });
  return true;
}

// Returns the slot's new total, starting from zero at its first use. Before Init, or for an empty
// slot id, it counts nothing and returns 0.
std::int32_t AdsManager::AddAdsPlayNum(const std::string& slotId, std::int32_t addNum) {
  if (!adsPlayCountDic || slotId.empty()) return 0;
  std::int32_t& count = (*adsPlayCountDic)[slotId];
  count += addNum;
  return count;
}

std::int32_t AdsManager::GetAdsPlayNum(const std::string& slotId) const {
  if (!adsPlayCountDic) return 0;
  // Looks up with find, not operator[], so asking about a slot that was never played adds no
  // entry.
  auto it = adsPlayCountDic->find(slotId);
  return it == adsPlayCountDic->end() ? 0 : it->second;
}

void AdsManager::AddUpAdsCount(const std::string& slotId) { AddAdsPlayNum(slotId, 1); }

void AdsManager::rewardAdOnLoadSuccess(const std::string& slotId) {
  Log("reward ad on load success , slotid: ", slotId);
  // Reset before the event is raised, so if a listener loads this slot again and that load fails,
  // a new series begins at attempt 1.
  rewardRetry_.Succeeded(slotId);
  onRewardLoaded.Raise(slotId);
}

void AdsManager::rewardAdOnLoadError(const std::string& slotId, const std::string& error) {
  Log("reward ad on load error, slotid: ", slotId, " ,error: ", error);
  // The retry comes before the event because its outcome is the willRetry argument. When that is
  // false, this failure leads to no further load, and the next one is up to the game.
  const bool willRetry = ScheduleRetry(&AdsManager::rewardRetry_, &AdsManager::LoadRewardAds,
                                       {"reward ad load", kRewardSlotLabel}, slotId);
  onRewardLoadFailed.Raise(slotId, error, willRetry);
}

void AdsManager::rewardAdOnShowStart(const std::string& slotId) {
  Log("reward ad on show start , slotid: ", slotId);
}

void AdsManager::rewardAdOnShowFinish(const std::string& slotId, bool isReward) {
  Log("reward ad on show finish , slotid: ", slotId, " ,isReward: ", TrueFalse(isReward));
  // Sent for both values of isReward, so a receiver must check the flag before it grants the
  // reward.
  MsgDispatcher::SendMessage(GlobalEventType::Ads_RewardShowFinish,
                             MsgDispatcher::Args(slotId, isReward));
  // As after an interstitial: the game hears of the close before the reload.
  if (policy_.rewardedPreload) LoadRewardAds(slotId);
}

// A failed show starts neither a retry nor a reload; the event leaves the next step to the game.
void AdsManager::rewardAdOnShowError(const std::string& slotId, const std::string& error) {
  Log("reward ad on show error, slotid: ", slotId, " ,error: ", error);
  onRewardShowFailed.Raise(slotId, error);
}

void AdsManager::interAdOnLoadSuccess(const std::string& slotId) {
  Log("interstitial ad on laod success, slotId:", slotId);
  interRetry_.Succeeded(slotId);
}

void AdsManager::interAdOnLoadError(const std::string& slotId, const std::string& error) {
  Log("interstitial ad on laod error, slotId:", slotId, " ,error: ", error);
  // The result is not used, since interstitials have no load event to carry it; the game learns
  // whether one is available from IsInterstitialReady.
  ScheduleRetry(&AdsManager::interRetry_, &AdsManager::LoadInterstitialAds,
                {"interstitial ad load", kInterSlotLabel}, slotId);
}

// Reloads even while the minimum interval still runs, because AllowedIn is empty only at the cap.
// With 40 s left to wait, the next ad is requested now and can be ready when the interval ends.
void AdsManager::interAdOnClose(const std::string& slotId) {
  Log("interstitial ad on close, slotId:", slotId);
  MsgDispatcher::SendMessage(GlobalEventType::Ads_InterOnClose, MsgDispatcher::Args(slotId));
  // Past the session cap no interstitial will be shown again: nothing to reload for.
  if (!pacing_.AllowedIn(plexa::Time::Now())) {
    Log("interstitial ad not reloaded, ", kInterSlotLabel, slotId,
        " ,reason: ", pacing_.Refusal(plexa::Time::Now()).value_or(""));
    return;
  }
  // Reload through the guard: only when no interstitial is ready for the slot.
  LoadInterstitialAds(slotId);
}

void AdsManager::interAdOnClicked(const std::string& slotId) {
  Log("interstitial ad on clicked, slotId:", slotId);
}

// The banner handlers log the interstitial texts, word for word.
void AdsManager::bannerAdOnLoadSuccess(const std::string& slotId) {
  Log("interstitial ad on laod success, slotId:", slotId);
}

// A failed banner load ends here: banners have no retry series, so the game must call
// ShowBannerAds again.
void AdsManager::bannerAdOnLoadError(const std::string& slotId, const std::string& error) {
  Log("interstitial ad on laod error, slotId:", slotId, " ,error: ", error);
}

void AdsManager::bannerAdOnClose(const std::string& slotId) {
  Log("interstitial ad on close, slotId:", slotId);
}

void AdsManager::bannerAdOnClicked(const std::string& slotId) {
  Log("interstitial ad on clicked, slotId:", slotId);
}

}  // namespace SdkTools
