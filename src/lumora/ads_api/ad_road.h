#pragma once

// The road of the ad calls: the native side (Android or iOS) that serves the
// requests of LMAds and the three ad APIs. One road object is chosen at
// start-up (lumora::SelectAdPlatform) and the plugin's first call fixes it;
// the APIs and the ads manager call it without choosing themselves.
//
// Each load, play and show first re-wires the API's callbacks onto the lists
// of the road's client for that format, so that the API hears the events the
// request leads to; readiness queries and banner destruction go straight
// through.

#include <cstdint>
#include <memory>
#include <string>

#include <lumora/platform/events/api.h>

LUMORA_API_BEGIN

namespace plexa {
class SceneObject;
}  // namespace plexa

namespace lumora {

class AdRoad {
 public:
  virtual ~AdRoad() = default;

  // Initialises the native ad SDK; true, or what the platform call throws.
  virtual bool InitializeSDK(const std::string& callbackObjectName, const std::string& appid,
                             const std::string& pubKey) = 0;
  virtual void SetAppsFlyerConversionData(const std::string& conversionData) = 0;
  // Gets or adds the road's callback receivers on the callback object.
  virtual void AttachClients(const std::shared_ptr<plexa::SceneObject>& callbackObject) = 0;

  virtual void LoadRewardAd(const std::string& unitId) = 0;
  virtual void PlayRewardAd(const std::string& unitId) = 0;
  virtual bool IsRewardAdReady(const std::string& unitId) = 0;

  virtual void LoadInterstitialAd(const std::string& unitId) = 0;
  virtual void ShowInterstitialAd(const std::string& unitId) = 0;
  virtual bool IsInterstitialAdReady(const std::string& unitId) = 0;

  virtual void ShowBannerAd(const std::string& unitId, std::int32_t postion) = 0;
  virtual void DestroyBannerAd(const std::string& unitId) = 0;
};

// The chosen road; the first call fixes the choice.
AdRoad& UseAdRoad();

namespace detail {
// The road objects, one a source file, that UseAdRoad chooses from; the ios
// configuration builds no Android road.
AdRoad& AndroidAdRoad();
AdRoad& IosAdRoad();
}  // namespace detail

}  // namespace lumora

LUMORA_API_END
