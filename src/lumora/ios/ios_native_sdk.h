#pragma once

// The iOS native ad SDK as the plugin calls it: a thin C++ face of the table
// that the app registers through lumora_ios_native.h. Each call takes the
// table registered at that moment; the table stays alive until the call
// returns, even if the app replaces it meanwhile.

#include <cstdint>
#include <stdexcept>
#include <string>

namespace IOSSdk {

// A request in the iOS configuration when no native SDK is registered.
class NativeSdkMissing : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class NativeSdk {
 public:
  NativeSdk() = delete;

  static bool IsRegistered() noexcept;

  // Each throws NativeSdkMissing when no SDK is registered, and
  // std::invalid_argument for a text holding a NUL character, which the C
  // interface could not carry whole.
  static void InitSdk(const std::string& callbackObjectName, const std::string& appId,
                      const std::string& pubKey);
  static void SetAppsFlyerConversionData(const std::string& conversionData);

  static void LoadRewardAd(const std::string& unitId);
  static bool IsRewardAdReady(const std::string& unitId);
  static void ShowRewardAd(const std::string& unitId);

  static void LoadInterstitialAd(const std::string& unitId);
  static bool IsInterstitialAdReady(const std::string& unitId);
  static void ShowInterstitialAd(const std::string& unitId);

  static void ShowBannerAd(const std::string& unitId, std::int32_t position);
  static void DestroyBannerAd(const std::string& unitId);
};

}  // namespace IOSSdk
