/*
 * Starts the Java SDK and hands it conversion data through static Java methods. init makes three
 * calls in order: setPlexa and setPlexaActivity on the holder class, then initSdk on the SDK
 * class. Each goes through NativeRequest, which takes the method name, the arguments as texts and
 * a lambda that makes the call.
 */
#include <lumora/ads_api/lumora_sdk.h>
#include <lumora/ads_api/utils.h>
#include <lumora/android/native_sdk_contract.h>
#include <lumora/platform/engine/engine.h>
#include <lumora/platform/engine/log.h>
#include <lumora/platform/java/method.h>
#include <lumora/platform/java/object.h>
#include <lumora/replay/native_sdk_tap.h>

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
  // Both instances are made anew on each call and serve here only to reach their classes through
  // GetClass.
  const auto sdk = plexa::java::Object::New(Utils::quendaH_class);
  const auto holder = plexa::java::Object::New(Utils::quenda_holder);
  // Each static method is resolved once, in the class of the first instance.
  static const plexa::java::StaticMethod<void(bool)> setPlexa(holder.GetClass(),
                                                              contract::kSetPlexa);
  // The text list and the lambda state the same arguments separately, so a change to one needs the
  // same change in the other.
  lumora::replay::NativeRequest(Road::Android, contract::kSetPlexa, {"true"},
                                [&] { setPlexa(true); });
  static const plexa::java::StaticMethod<void(plexa::java::Object)> setPlexaActivity(
      holder.GetClass(), contract::kSetPlexaActivity);
  lumora::replay::NativeRequest(Road::Android, contract::kSetPlexaActivity, {kActivity},
                                [&] { setPlexaActivity(Utils::GetPlexaObject()); });
  static const plexa::java::StaticMethod<void(std::string, plexa::java::Object, std::string,
                                              std::string)>
      initSdk(sdk.GetClass(), contract::kInitSdk);
  // The activity is looked up again for this call.
  lumora::replay::NativeRequest(
      Road::Android, contract::kInitSdk, {callbackObjectName, kActivity, appid, pubKey},
      [&] { initSdk(callbackObjectName, Utils::GetPlexaObject(), appid, pubKey); });
  // Reached only when no step above threw; a failure leaves as an exception, not as false.
  return true;
}

void LumoraSdk::setAppsFlyerConversionData(const std::string& conversionData) {
  plexa::Engine::RequireMainThread("LumoraSdk::setAppsFlyerConversionData");
  plexa::Log::Info("load method SetAppsFlyerConversionData:", conversionData);
  const auto sdk = plexa::java::Object::New(Utils::quendaH_class);
  // Inside this function the static hides the member function of the same name, so the call in the
  // lambda below goes to Java and does not recurse. If the lookup throws, the static stays unset
  // and the next call tries again.
  static const plexa::java::StaticMethod<void(std::string)> setAppsFlyerConversionData(
      sdk.GetClass(), contract::kSetAppsFlyerConversionData);
  lumora::replay::NativeRequest(Road::Android, contract::kSetAppsFlyerConversionData,
                                {conversionData},
                                [&] { setAppsFlyerConversionData(conversionData); });
}
