#include "ads_api/lumora_sdk.h"

#include "ads_api/utils.h"
#include "android/native_sdk_contract.h"
#include "platform/engine/log.h"
#include "platform/java/object.h"

namespace contract = AndroidSdk::Contract;
using AndroidSdk::Utils::Utils;

bool LumoraSdk::init(const std::string& callbackObjectName, const std::string& appid,
                     const std::string& pubKey) {
  plexa::Log::Info("调用init LumoraSdk");
  const auto sdk = plexa::java::Object::New(Utils::quendaH_class);
  const auto holder = plexa::java::Object::New(Utils::quenda_holder);
  holder.CallStatic<void>(contract::kSetPlexa, true);
  holder.CallStatic<void>(contract::kSetPlexaActivity, Utils::GetPlexaObject());
  // The activity is looked up again for this call.
  sdk.CallStatic<void>(contract::kInitSdk, callbackObjectName, Utils::GetPlexaObject(), appid,
                       pubKey);
  return true;
}

void LumoraSdk::setAppsFlyerConversionData(const std::string& conversionData) {
  plexa::Log::Info("load method SetAppsFlyerConversionData:", conversionData);
  const auto sdk = plexa::java::Object::New(Utils::quendaH_class);
  sdk.CallStatic<void>(contract::kSetAppsFlyerConversionData, conversionData);
}
