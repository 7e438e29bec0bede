/*
 * Passes the game's ad requests to the SDK wrappers and the SDK's answers back as logs, events and
 * broadcasts. Init reads the policies, attaches the receivers and subscribes the private handlers;
 * until it has finished, load and show requests return at once. A failed load goes to
 * ScheduleRetry, which leaves a delayed task on GlobalMono; the task calls LoadOnItsOwn, which
 * turns to ScheduleRetry again if the request throws. These paths share the two load series, the
 * pacing and the play counts without a lock, so the public methods defined here insist on the main
 * thread.
 */
#include <lumora/ads_api/lm_ads.h>
#include <lumora/ads_api/lm_banner_ads.h>
#include <lumora/ads_api/lm_interstitial_ads.h>
#include <lumora/ads_api/lm_rewards_ads.h>
#include <lumora/analytics/app_flyer_behaviour.h>
#include <lumora/platform/engine/engine.h>
#include <lumora/platform/engine/log.h>
#include <lumora/platform/engine/settings.h>
#include <lumora/sdk_tools/ads_manager.h>
#include <lumora/services/global_event_type.h>
#include <lumora/services/global_mono.h>
#include <lumora/services/msg_dispatcher.h>

namespace SdkTools {
namespace {

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// The slot id is appended directly, so the two labels read "slotid: 60300" and "slotId:60300" in
// the log.
constexpr const char* kRewardSlotLabel = "slotid: ";
constexpr const char* kInterSlotLabel = "slotId:";

// Adds `method` of the manager to `event` and keeps the connection with the
// manager. The handler holds the manager weakly, so the lists keep nothing
// alive, and the connection takes the handler out when the manager ends.
template <class... Args, class Owner>
void Subscribe(std::vector<plexa::Connection>& subscriptions,
               plexa::Event<void(Args...), Owner>& event, std::weak_ptr<AdsManager> manager,
               void (AdsManager::*method)(Args...)) {
  subscriptions.push_back(event.Subscribe(
      plexa::Handler<void(Args...)>::Of([manager = std::move(manager), method](Args... args) {
        // The locked pointer also keeps the manager alive until the method returns.
        if (const auto self = manager.lock()) ((*self).*method)(args...);
      })));
}

}  // namespace

// The lasting strong reference to the manager; event handlers and retry tasks hold it weakly.
std::shared_ptr<AdsManager> AdsManager::m_Instance;

// The labels and the rewarded flag are final here, while both retry objects are placeholders that
// Init replaces once the policy is read.
AdsManager::AdsManager(std::shared_ptr<plexa::SceneObject> adsObject)
    : m_AdsObject(std::move(adsObject)),
      rewardLoads_{"reward ad load", kRewardSlotLabel, true, LoadRetry()},
      interLoads_{"interstitial ad load", kInterSlotLabel, false, LoadRetry()} {}

std::shared_ptr<AdsManager> AdsManager::Instance() {
  plexa::Engine::RequireMainThread("AdsManager::Instance");
  if (m_Instance) return m_Instance;
  // An object of this name that already exists is used as it is. The SDK calls below pass the same
  // name.
  auto object = plexa::FindObject(adsObjName);
  if (!object) {
    // Only an object created here is kept across scene loads.
    object = plexa::CreateObject(adsObjName);
    object->DontDestroyOnLoad();
  }
  // The constructor is private, so make_shared could not reach it. The manager must be owned by a
  // shared_ptr before Init runs, because the handlers and retries take their weak pointers from
  // weak_from_this.
  m_Instance = std::shared_ptr<AdsManager>(new AdsManager(std::move(object)));
  return m_Instance;
}

template <class... Pieces>
void AdsManager::Log(const Pieces&... pieces) {
  plexa::Log::Info("PlexaLog->", pieces...);
}

void AdsManager::Init() {
  plexa::Engine::RequireMainThread("AdsManager::Init");
  if (m_IsInit) return;
  // Comes before InitAds: the handlers subscribed there use the retry and pacing objects, which
  // must already follow the policy when the first SDK event arrives.
  policy_ = AdsPolicy::FromSettings();
  rewardLoads_.retry = LoadRetry(policy_.retry);
  interLoads_.retry = LoadRetry(policy_.retry);
  pacing_ = InterstitialPacing(policy_.interstitialMinInterval, policy_.interstitialMaxPerSession);
  // Creates the empty map. Until then both play-count methods answer 0 and nothing is counted.
  adsPlayCountDic.emplace();
  AddAdsComponent(m_AdsObject);
  InitAds();
  // Set after the steps above have returned, so if one of them throws, the load and show calls
  // stay closed.
  m_IsInit = true;
  GlobalMono::Instance();
}

void AdsManager::AddAdsComponent(const std::shared_ptr<plexa::SceneObject>& go) {
  // With the object gone, neither the receivers nor the attribution host is created.
  if (!plexa::IsAlive(go)) return;
  // Every road's receivers: the iOS three, then the Android clients on
  // whichever road, so that "AdsObject" carries all six in their order
  // wherever they are built (the ios configuration has no Android clients).
  lumora::AttachAdClients(go);
  AppsFlyerBehaviour::CreateAppsFlyer();
}

void AdsManager::InitAds() {
  plexa::Engine::RequireMainThread("AdsManager::InitAds");
  const auto pubKey = plexa::Settings::Get(kPubKeySetting);
  if (!pubKey || pubKey->empty()) {
    plexa::Log::Warning("AdsManager: the publisher key setting \"", kPubKeySetting,
                        "\" is not set; the SDK is initialised without a key");
  }
  // A false result does not stop the setup: the handlers are still subscribed and Init still sets
  // its flag. The result goes into the log line at the end.
  const bool initialised = LMAds::InitializeSDK(adsObjName, pubId, pubKey.value_or(""));

  const std::weak_ptr<AdsManager> self = weak_from_this();
  auto& subs = subscriptions_;
  Subscribe(subs, LMRewardsAds::onLoadSuccessHandler, self, &AdsManager::rewardAdOnLoadSuccess);
  Subscribe(subs, LMRewardsAds::onLoadErrorHandler, self, &AdsManager::rewardAdOnLoadError);
  Subscribe(subs, LMRewardsAds::onShowHandler, self, &AdsManager::rewardAdOnShowStart);
  Subscribe(subs, LMRewardsAds::onCloseHandler, self, &AdsManager::rewardAdOnShowFinish);
  Subscribe(subs, LMRewardsAds::onShowErrorHandler, self, &AdsManager::rewardAdOnShowError);
  Subscribe(subs, LMInterstitialAds::onLoadSuccessHandler, self, &AdsManager::interAdOnLoadSuccess);
  Subscribe(subs, LMInterstitialAds::onLoadErrorHandler, self, &AdsManager::interAdOnLoadError);
  Subscribe(subs, LMInterstitialAds::onCloseHandler, self, &AdsManager::interAdOnClose);
  Subscribe(subs, LMInterstitialAds::onClickedHandler, self, &AdsManager::interAdOnClicked);
  Subscribe(subs, LMBannerAds::onLoadSuccessHandler, self, &AdsManager::bannerAdOnLoadSuccess);
  Subscribe(subs, LMBannerAds::onLoadErrorHandler, self, &AdsManager::bannerAdOnLoadError);
  Subscribe(subs, LMBannerAds::onClickedHandler, self, &AdsManager::bannerAdOnClicked);
  Subscribe(subs, LMBannerAds::onCloseHandler, self, &AdsManager::bannerAdOnClose);

  Log("Ads Init -> ", TrueFalse(initialised));
}

// Banners have no readiness check, retry, pacing or play count here; after Init the request goes
// straight to the SDK.
void AdsManager::ShowBannerAds(const std::string& bannerId, std::int32_t positon) {
  plexa::Engine::RequireMainThread("AdsManager::ShowBannerAds");
  if (!m_IsInit) return;
  LMBannerAds::ShowAd(adsObjName, bannerId, positon);
}

void AdsManager::CloseBannerAds(const std::string& bannerId) {
  plexa::Engine::RequireMainThread("AdsManager::CloseBannerAds");
  if (!m_IsInit) return;
  LMBannerAds::DestroyAd(adsObjName, bannerId);
}

void AdsManager::LoadRewardAds(const std::string& slotId) {
  plexa::Engine::RequireMainThread("AdsManager::LoadRewardAds");
  if (!m_IsInit) return;
  // A slot that is ready returns silently, and no onRewardLoaded follows from this call. A caller
  // that waits for the event must ask IsRewardReady first.
  if (LMRewardsAds::IsAdReady(adsObjName, slotId)) return;
  LMRewardsAds::LoadRewardAd(adsObjName, slotId);
}

bool AdsManager::IsRewardReady(const std::string& slotId) {
  plexa::Engine::RequireMainThread("AdsManager::IsRewardReady");
  // Asks the SDK even before Init, unlike the load and show calls.
  return LMRewardsAds::IsAdReady(adsObjName, slotId);
}

void AdsManager::ShowRewardAds(const std::string& slotId) {
  plexa::Engine::RequireMainThread("AdsManager::ShowRewardAds");
  if (!m_IsInit) return;
  // An unready slot is not loaded here, whereas ShowInterstitialAds does start a load.
  if (!LMRewardsAds::IsAdReady(adsObjName, slotId)) return;
  LMRewardsAds::PlayRewardAd(adsObjName, slotId);
  // Counted after the SDK call returns, so a call that throws adds nothing. A show error reported
  // later does not take the play back.
  AddUpAdsCount(slotId);
}

void AdsManager::LoadInterstitialAds(const std::string& insertId) {
  plexa::Engine::RequireMainThread("AdsManager::LoadInterstitialAds");
  if (!m_IsInit) return;
  if (LMInterstitialAds::IsAdReady(adsObjName, insertId)) return;
  LMInterstitialAds::LoadAd(adsObjName, insertId);
}

bool AdsManager::IsInterstitialReady(const std::string& insertId) {
  plexa::Engine::RequireMainThread("AdsManager::IsInterstitialReady");
  return LMInterstitialAds::IsAdReady(adsObjName, insertId);
}

void AdsManager::ShowInterstitialAds(const std::string& insertId) {
  plexa::Engine::RequireMainThread("AdsManager::ShowInterstitialAds");
  if (!m_IsInit) return;
  // A paced-out request asks nothing of the SDK: no show, and no load either.
  if (const auto refusal = pacing_.Refusal(plexa::Time::Now())) {
    Log("interstitial ad not shown, ", kInterSlotLabel, insertId, " ,reason: ", *refusal);
    return;
  }
  // The load started here is for a later request: no handler shows the interstitial when it
  // arrives, so the game has to call again.
  if (!LMInterstitialAds::IsAdReady(adsObjName, insertId)) {
    LoadInterstitialAds(insertId);
    return;
  }
  LMInterstitialAds::ShowAd(adsObjName, insertId);
  // The interval runs from the moment ShowAd returns, not from the close. If ShowAd throws,
  // neither the interval nor the session cap is used.
  pacing_.Shown(plexa::Time::Now());
  AddUpAdsCount(insertId);
}

bool AdsManager::MayShowInterstitialNow() const {
  plexa::Engine::RequireMainThread("AdsManager::MayShowInterstitialNow");
  const auto wait = InterstitialAllowedIn();
  // An empty wait (cap reached) gives false, and so does a wait of even 1 ms.
  return wait && wait->count() == 0;
}

std::optional<std::chrono::milliseconds> AdsManager::InterstitialAllowedIn() const {
  plexa::Engine::RequireMainThread("AdsManager::InterstitialAllowedIn");
  return pacing_.AllowedIn(plexa::Time::Now());
}

bool AdsManager::ScheduleRetry(LoadSeries& series, const std::string& slotId) {
  // Tested first, so that with retries off a failure leaves no retry line in the log and does not
  // touch the series.
  if (!series.retry.Enabled()) return false;
  if (!plexa::IsAlive(m_AdsObject)) {
    plexa::Log::Warning("AdsManager: ", series.subject, " not retried, ", series.slotLabel, slotId,
                        ": the callback object \"", adsObjName, "\" is gone");
    return false;
  }
  // Records the failure and yields the number, delay and ticket of the next try, or nothing when
  // the retries are used up. It comes after the check of the callback object, so a failure without
  // that object is not recorded.
  const auto attempt = series.retry.Failed(slotId);
  if (!attempt) {
    Log(series.subject, " not retried, ", series.slotLabel, slotId,
        " ,retries used up: ", std::to_string(series.retry.Policy().maxAttempts));
    return false;
  }
  Log(series.subject, " retry, ", series.slotLabel, slotId,
      " ,attempt: ", std::to_string(attempt->number), "/",
      std::to_string(series.retry.Policy().maxAttempts),
      " ,delay: ", std::to_string(attempt->delay.count()), " ms");
  // The manager is no component: its timed tasks run on the persistent host.
  GlobalMono::Instance()->Invoke(
      attempt->delay, [weak = weak_from_this(), &series, slotId, ticket = attempt->ticket] {
        // `series` refers to a member of the manager, so it may be used only once this lock has
        // succeeded; the `||` chain below keeps that order. The slot id is captured as a copy
        // because the caller's string may be gone when the task runs.
        const auto self = weak.lock();
        // A retry does nothing once the callback object is gone, or once a
        // success or a newer failure of the slot has made it stale.
        if (!self || !plexa::IsAlive(self->m_AdsObject) || !series.retry.Current(slotId, ticket))
          return;
        self->LoadOnItsOwn(series, std::string(series.subject) + " retry", slotId);
      });
  // True means that a retry is scheduled, not that it will load: its ticket may be stale by the
  // time it runs.
  return true;
}

void AdsManager::LoadOnItsOwn(LoadSeries& series, const std::string& request,
                              const std::string& slotId) {
  // Lives outside the try because the failure steps follow the catch blocks. An exception thrown
  // by those steps, or by a game handler they raise, is therefore not caught here.
  std::string error;
  try {
    // Through the guard: a slot that is ready is not loaded.
    if (series.rewarded) {
      LoadRewardAds(slotId);
    } else {
      LoadInterstitialAds(slotId);
    }
    // The request was accepted or the slot was already ready. The outcome of an accepted load
    // comes later through the load handlers.
    return;
  } catch (const std::exception& e) {
    error = e.what();
  } catch (...) {
    error = "unknown exception";
  }
  plexa::Log::Exception("AdsManager: " + request + ", " + series.slotLabel + slotId +
                        " threw: " + error);
  // The next try is left to a timer rather than made in a loop or by recursion, so repeated throws
  // do not deepen the stack.
  const bool willRetry = ScheduleRetry(series, slotId);
  // Interstitial failures have no event for the game; they end in the log.
  if (series.rewarded) onRewardLoadFailed.Raise(slotId, error, willRetry);
}

std::int32_t AdsManager::AddAdsPlayNum(const std::string& slotId, std::int32_t addNum) {
  if (!adsPlayCountDic || slotId.empty()) return 0;
  // A slot seen for the first time starts at 0, so its first play returns 1.
  std::int32_t& count = (*adsPlayCountDic)[slotId];
  count += addNum;
  return count;
}

std::int32_t AdsManager::GetAdsPlayNum(const std::string& slotId) const {
  plexa::Engine::RequireMainThread("AdsManager::GetAdsPlayNum");
  if (!adsPlayCountDic) return 0;
  // find, unlike operator[], adds no entry for a slot that was never played.
  auto it = adsPlayCountDic->find(slotId);
  return it == adsPlayCountDic->end() ? 0 : it->second;
}

void AdsManager::AddUpAdsCount(const std::string& slotId) { AddAdsPlayNum(slotId, 1); }

void AdsManager::rewardAdOnLoadSuccess(const std::string& slotId) {
  Log("reward ad on load success , slotid: ", slotId);
  // Ends the slot's series before the game is told, so a retry still waiting is already stale when
  // a game handler runs.
  rewardLoads_.retry.Succeeded(slotId);
  onRewardLoaded.Raise(slotId);
}

void AdsManager::rewardAdOnLoadError(const std::string& slotId, const std::string& error) {
  Log("reward ad on load error, slotid: ", slotId, " ,error: ", error);
  const bool willRetry = ScheduleRetry(rewardLoads_, slotId);
  onRewardLoadFailed.Raise(slotId, error, willRetry);
}

void AdsManager::rewardAdOnShowStart(const std::string& slotId) {
  Log("reward ad on show start , slotid: ", slotId);
}

void AdsManager::rewardAdOnShowFinish(const std::string& slotId, bool isReward) {
  Log("reward ad on show finish , slotid: ", slotId, " ,isReward: ", TrueFalse(isReward));
  // Sent for a close with or without a reward, as (slot id, flag), so a receiver must check the
  // flag before it grants anything.
  MsgDispatcher::SendMessage(GlobalEventType::Ads_RewardShowFinish,
                             MsgDispatcher::Args(slotId, isReward));
  // As after an interstitial: the game hears of the close before the reload.
  if (policy_.rewardedPreload) LoadOnItsOwn(rewardLoads_, "reward ad preload", slotId);
}

void AdsManager::rewardAdOnShowError(const std::string& slotId, const std::string& error) {
  Log("reward ad on show error, slotid: ", slotId, " ,error: ", error);
  // A failed show starts neither a retry nor a preload; what happens next is up to the game.
  onRewardShowFailed.Raise(slotId, error);
}

void AdsManager::interAdOnLoadSuccess(const std::string& slotId) {
  Log("interstitial ad on laod success, slotId:", slotId);
  interLoads_.retry.Succeeded(slotId);
}

void AdsManager::interAdOnLoadError(const std::string& slotId, const std::string& error) {
  Log("interstitial ad on laod error, slotId:", slotId, " ,error: ", error);
  // The result is dropped because no interstitial event would carry it to the game.
  ScheduleRetry(interLoads_, slotId);
}

void AdsManager::interAdOnClose(const std::string& slotId) {
  Log("interstitial ad on close, slotId:", slotId);
  MsgDispatcher::SendMessage(GlobalEventType::Ads_InterOnClose, MsgDispatcher::Args(slotId));
  // Past the session cap no interstitial will be shown again: nothing to reload for.
  if (!pacing_.AllowedIn(plexa::Time::Now())) {
    // Only the cap leads here. While the minimum interval is still running, AllowedIn returns a
    // wait, and the reload below goes ahead so that an ad can be ready when the interval ends.
    Log("interstitial ad not reloaded, ", kInterSlotLabel, slotId,
        " ,reason: ", pacing_.Refusal(plexa::Time::Now()).value_or(""));
    return;
  }
  // Reload through the guard: only when no interstitial is ready for the slot.
  LoadOnItsOwn(interLoads_, "interstitial ad reload", slotId);
}

void AdsManager::interAdOnClicked(const std::string& slotId) {
  Log("interstitial ad on clicked, slotId:", slotId);
}

// The banner handlers log the interstitial texts, word for word.
void AdsManager::bannerAdOnLoadSuccess(const std::string& slotId) {
  Log("interstitial ad on laod success, slotId:", slotId);
}

void AdsManager::bannerAdOnLoadError(const std::string& slotId, const std::string& error) {
  // Banner load errors are logged and not retried.
  Log("interstitial ad on laod error, slotId:", slotId, " ,error: ", error);
}

void AdsManager::bannerAdOnClose(const std::string& slotId) {
  // Unlike interAdOnClose, this neither broadcasts the close nor reloads.
  Log("interstitial ad on close, slotId:", slotId);
}

void AdsManager::bannerAdOnClicked(const std::string& slotId) {
  Log("interstitial ad on clicked, slotId:", slotId);
}

}  // namespace SdkTools
