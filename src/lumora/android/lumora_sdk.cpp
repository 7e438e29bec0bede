#include <lumora/android/lumora_sdk.h>
#include <lumora/android/native_sdk_contract.h>
#include <lumora/android/utils.h>
#include <lumora/platform/engine/engine.h>
#include <lumora/platform/engine/log.h>
#include <lumora/platform/java/method.h>
#include <lumora/platform/java/object.h>
#include <lumora/replay/tap/native_sdk_tap.h>

namespace contract = AndroidSdk::Contract;
using AndroidSdk::Utils::Utils;
using lumora::replay::Road;

namespace {
// How the current activity, an object, appears among a request's texts.
constexpr std::string_view kActivity = "<activity>";
}  // namespace

bool LumoraSdk::init(const std::string& callbackObjectName, const std::string& appid,
                     const std::string& pubKey) {
  plexa::Engine::RequireMainThread("LumoraSdk::init");
  plexa::Log::Info("调用init LumoraSdk");
  // The whole contract is checked once, before its first call: a method the
  // SDK lacks is reported here, with every other one, and not at its first use.
  static const bool resolved = (contract::Resolve(), true);
  (void)resolved;
  const auto sdk = plexa::java::Object::New(Utils::quendaH_class);
  const auto holder = plexa::java::Object::New(Utils::quenda_holder);
  // Each static method is resolved once, in the class of the first instance.
  static const plexa::java::StaticMethod setPlexa(holder.GetClass(), contract::kSetPlexa);
  lumora::replay::NativeRequest(Road::Android, contract::kSetPlexa.name, {"true"},
                                [&] { setPlexa(true); });
  static const plexa::java::StaticMethod setPlexaActivity(holder.GetClass(),
                                                          contract::kSetPlexaActivity);
  lumora::replay::NativeRequest(Road::Android, contract::kSetPlexaActivity.name, {kActivity}, [&] {
    setPlexaActivity(contract::Activity::Checked(Utils::GetPlexaObject()));
  });
  static const plexa::java::StaticMethod initSdk(sdk.GetClass(), contract::kInitSdk);
  // The activity is looked up again for this call.
  lumora::replay::NativeRequest(
      Road::Android, contract::kInitSdk.name, {callbackObjectName, kActivity, appid, pubKey}, [&] {
        initSdk(callbackObjectName, contract::Activity::Checked(Utils::GetPlexaObject()), appid,
                pubKey);
      });
  return true;
}

void LumoraSdk::setAppsFlyerConversionData(const std::string& conversionData) {
  plexa::Engine::RequireMainThread("LumoraSdk::setAppsFlyerConversionData");
  plexa::Log::Info("load method SetAppsFlyerConversionData:", conversionData);
  const auto sdk = plexa::java::Object::New(Utils::quendaH_class);
  static const plexa::java::StaticMethod setAppsFlyerConversionData(
      sdk.GetClass(), contract::kSetAppsFlyerConversionData);
  lumora::replay::NativeRequest(Road::Android, contract::kSetAppsFlyerConversionData.name,
                                {conversionData},
                                [&] { setAppsFlyerConversionData(conversionData); });
}
