#pragma once

// AdsManager: the single object through which a game uses the ad plugin. It
// owns the callback object "AdsObject", initialises the native ad SDK once,
// guards load and show, counts plays per slot id, logs every ad event and
// broadcasts finished rewarded videos and closed interstitials on
// MsgDispatcher.
//
// The publisher key is a setting the game supplies before Init:
//   plexa::Settings::Set(SdkTools::AdsManager::kPubKeySetting, key);
// (the desktop player fills it from --pub-key or LUMORA_PUB_KEY).
//
// Optional policies (load retry with back-off, rewarded preload, interstitial
// pacing and caps) are settings too, read once by Init: see ads_policy.h.
// Without them the manager loads and shows only what the game asks for.

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <lumora/platform/engine/scene.h>
#include <lumora/platform/events/api.h>
#include <lumora/platform/events/connection.h>
#include <lumora/platform/events/event.h>
#include <lumora/sdk_tools/ads_policy.h>
#include <lumora/sdk_tools/interstitial_pacing.h>
#include <lumora/sdk_tools/load_retry.h>

LUMORA_API_BEGIN

namespace SdkTools {

class AdsManager : public std::enable_shared_from_this<AdsManager> {
 public:
  static constexpr const char* adsObjName = "AdsObject";
  static constexpr const char* kPubKeySetting = "lumora.pubKey";

  static std::shared_ptr<AdsManager> Instance();

  const std::string pubId = "10327";

  void Init();
  void InitAds();

  void ShowBannerAds(const std::string& bannerId, std::int32_t positon);
  void CloseBannerAds(const std::string& bannerId);

  void LoadRewardAds(const std::string& slotId);
  bool IsRewardReady(const std::string& slotId);
  void ShowRewardAds(const std::string& slotId);

  void LoadInterstitialAds(const std::string& insertId);
  bool IsInterstitialReady(const std::string& insertId);
  void ShowInterstitialAds(const std::string& insertId);

  // Whether the pacing settings let the manager show an interstitial now
  // (readiness aside: IsInterstitialReady answers that).
  bool MayShowInterstitialNow() const;
  // Zero when an interstitial may be shown now; else how long until one may;
  // empty when none may be shown again in this session (the cap is reached).
  std::optional<std::chrono::milliseconds> InterstitialAllowedIn() const;

  // Plays the manager itself started for a slot id.
  std::int32_t GetAdsPlayNum(const std::string& slotId) const;
  bool IsInitialised() const { return m_IsInit; }
  // The policies Init read.
  const AdsPolicy& Policy() const { return policy_; }

  // Rewarded-video events for the game, raised after the manager has logged
  // them and acted on them (a retry is scheduled before onRewardLoadFailed,
  // which tells whether one is).
  plexa::Event<void(const std::string& slotId), AdsManager> onRewardLoaded;
  plexa::Event<void(const std::string& slotId, const std::string& error, bool willRetry),
               AdsManager>
      onRewardLoadFailed;
  plexa::Event<void(const std::string& slotId, const std::string& error), AdsManager>
      onRewardShowFailed;

 private:
  explicit AdsManager(std::shared_ptr<plexa::SceneObject> adsObject);

  void rewardAdOnLoadSuccess(const std::string& slotId);
  void rewardAdOnLoadError(const std::string& slotId, const std::string& error);
  void rewardAdOnShowStart(const std::string& slotId);
  void rewardAdOnShowFinish(const std::string& slotId, bool isReward);
  void rewardAdOnShowError(const std::string& slotId, const std::string& error);
  void interAdOnLoadSuccess(const std::string& slotId);
  void interAdOnLoadError(const std::string& slotId, const std::string& error);
  void interAdOnClose(const std::string& slotId);
  void interAdOnClicked(const std::string& slotId);
  void bannerAdOnLoadSuccess(const std::string& slotId);
  void bannerAdOnLoadError(const std::string& slotId, const std::string& error);
  void bannerAdOnClose(const std::string& slotId);
  void bannerAdOnClicked(const std::string& slotId);

  std::int32_t AddAdsPlayNum(const std::string& slotId, std::int32_t addNum);
  void AddUpAdsCount(const std::string& slotId);
  template <class... Pieces>
  static void Log(const Pieces&... pieces);
  static void AddAdsComponent(const std::shared_ptr<plexa::SceneObject>& go);

  // One format's load series: its retries and the texts of its retry lines.
  // The rewarded series loads through LoadRewardAds and tells the game of its
  // failures; the interstitial one loads through LoadInterstitialAds.
  struct LoadSeries {
    const char* subject;    // "reward ad load"
    const char* slotLabel;  // "slotid: "
    bool rewarded;
    LoadRetry retry;
  };
  // After a failed load of `slotId`: schedules the retry that the series
  // allows (logging it) and returns true, or logs why there is none.
  bool ScheduleRetry(LoadSeries& series, const std::string& slotId);
  // A load the manager makes itself (`request` names it: "reward ad
  // preload", say). One that throws is logged once as an exception entry
  // and counts as a failed attempt of the slot's series: the next retry is
  // scheduled, or the series ends (and a rewarded slot's game is told so).
  void LoadOnItsOwn(LoadSeries& series, const std::string& request, const std::string& slotId);

  bool m_IsInit = false;
  std::optional<std::map<std::string, std::int32_t>> adsPlayCountDic;
  std::shared_ptr<plexa::SceneObject> m_AdsObject;

  AdsPolicy policy_;
  LoadSeries rewardLoads_;
  LoadSeries interLoads_;
  InterstitialPacing pacing_;
  // The manager's handlers on the three APIs: they end with it.
  std::vector<plexa::Connection> subscriptions_;

  static std::shared_ptr<AdsManager> m_Instance;
  friend struct AdsManagerTestAccess;
};

}  // namespace SdkTools

LUMORA_API_END
