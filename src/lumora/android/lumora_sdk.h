#pragma once

// LumoraSdk: the Android road of SDK start-up, as Java calls of the native
// ad SDK. It keeps no state; every call creates the Java objects it needs.

#include <string>

#include <lumora/platform/events/api.h>

LUMORA_API_BEGIN

class LumoraSdk {
 public:
  static bool init(const std::string& callbackObjectName, const std::string& appid,
                   const std::string& pubKey);
  static void setAppsFlyerConversionData(const std::string& conversionData);
};

LUMORA_API_END
