#include "ads_api/lm_ads.h"

#include "ads_api/lumora_sdk.h"
#include "platform/engine/log.h"

bool LMAds::InitializeSDK(const std::string& callbackObjectName, const std::string& appid,
                          const std::string& pubKey) {
  plexa::Log::Info("调用InitializeSDK");
  return LumoraSdk::init(callbackObjectName, appid, pubKey);
}

void LMAds::SetAppsFlyerConversionData(const std::string& conversionData) {
  plexa::Log::Info("调用SetAppsFlyerConversionData");
  LumoraSdk::setAppsFlyerConversionData(conversionData);
}
