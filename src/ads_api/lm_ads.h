#pragma once

// LMAds: the public start-up entry of the ad plugin.

#include <string>

class LMAds {
 public:
  // Initialises the native ad SDK, naming the scene object that receives its
  // callbacks. Returns true, or throws what the platform call throws.
  static bool InitializeSDK(const std::string& callbackObjectName, const std::string& appid,
                            const std::string& pubKey);
  // Hands the install-attribution conversion data to the native ad SDK.
  static void SetAppsFlyerConversionData(const std::string& conversionData);
};
