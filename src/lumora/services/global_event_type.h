#pragma once

#include <lumora/platform/events/api.h>

LUMORA_API_BEGIN

// Names of the events the ads manager sends on MsgDispatcher.
struct GlobalEventType {
  // Parms: slot id (std::string), reward flag (bool).
  static constexpr const char* Ads_RewardShowFinish = "Ads_RewardShowFinish";
  // Parms: slot id (std::string).
  static constexpr const char* Ads_InterOnClose = "Ads_InterOnClose";
  // Not sent by the plugin.
  static constexpr const char* Ads_BannerOnClose = "Ads_BannerOnClose";
};

LUMORA_API_END
