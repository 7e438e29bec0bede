#pragma once

// The road of the ad calls: the native side (Android or iOS) that serves the
// requests of LMAds and the three ad APIs. One road object is chosen at
// start-up (lumora::SelectAdPlatform, ads_api/lm_ads.h) and the plugin's
// first call fixes it; the APIs and the ads manager call it without choosing
// themselves.
//
// A road makes the native calls and shows each API the lists of its client
// for that format; the API wires its own callbacks onto them before each
// load, play and show (and, on a road that asks for it, before the SDK
// starts). Readiness queries and banner destruction go straight through.

#include <cstdint>
#include <memory>
#include <string>

#include <lumora/platform/events/api.h>
#include <lumora/road/client_list.h>

LUMORA_API_BEGIN

namespace plexa {
class SceneObject;
}  // namespace plexa

namespace lumora {

// The lists of a road's rewarded-video client that LMRewardsAds wires onto.
struct RewardClientLists {
  ClientList<void(const std::string&)> loadSuccess;
  ClientList<void(const std::string&, const std::string&)> loadError;
  ClientList<void(const std::string&)> showStart;
  ClientList<void(const std::string&, bool)> showFinish;
  ClientList<void(const std::string&, const std::string&)> showError;
};

// The lists of a road's interstitial or banner client that LMInterstitialAds
// or LMBannerAds wires onto (the two formats report the same four events).
struct AdClientLists {
  ClientList<void(const std::string&)> loadSuccess;
  ClientList<void(const std::string&, const std::string&)> loadError;
  ClientList<void(const std::string&)> closed;
  ClientList<void(const std::string&)> clicked;
};

class AdRoad {
 public:
  virtual ~AdRoad() = default;

  // Initialises the native ad SDK; true, or what the platform call throws.
  virtual bool InitializeSDK(const std::string& callbackObjectName, const std::string& appid,
                             const std::string& pubKey) = 0;
  virtual void SetAppsFlyerConversionData(const std::string& conversionData) = 0;
  // Gets or adds the road's own callback receivers on the callback object.
  virtual void AttachClients(const std::shared_ptr<plexa::SceneObject>& callbackObject) = 0;

  // Whether the APIs wire onto this road's lists before its SDK starts too:
  // an SDK that may report before any request has been made asks for it.
  virtual bool WiresBeforeStart() const = 0;
  virtual RewardClientLists RewardLists() const = 0;
  virtual AdClientLists InterstitialLists() const = 0;
  virtual AdClientLists BannerLists() const = 0;

  virtual void LoadRewardAd(const std::string& unitId) = 0;
  virtual void PlayRewardAd(const std::string& unitId) = 0;
  virtual bool IsRewardAdReady(const std::string& unitId) = 0;

  // What the road logs of an interstitial load before the API wires onto its
  // lists (the Android road's "调用Android插屏"); nothing by default.
  virtual void NoteInterstitialLoad() {}
  virtual void LoadInterstitialAd(const std::string& unitId) = 0;
  virtual void ShowInterstitialAd(const std::string& unitId) = 0;
  virtual bool IsInterstitialAdReady(const std::string& unitId) = 0;

  virtual void ShowBannerAd(const std::string& unitId, std::int32_t postion) = 0;
  virtual void DestroyBannerAd(const std::string& unitId) = 0;
};

}  // namespace lumora

LUMORA_API_END
