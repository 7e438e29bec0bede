#include <cstddef>
#include <string>
#include <vector>

#include <lumora/analytics/analytics_sdk.h>
#include <lumora/android/analytics_sdk_contract.h>
#include <lumora/android/utils.h>
#include <lumora/platform/engine/engine.h>
#include <lumora/platform/java/method.h>

namespace {

namespace contract = AnalyticsSdkContract;
using AndroidSdk::Utils::Utils;

// A new handle of the SDK's class. The whole contract is checked before the
// first one: a method the SDK lacks is reported there, with every other one.
plexa::java::Object NewSdk() {
  static const bool resolved = (contract::Resolve(), true);
  (void)resolved;
  return plexa::java::Object::New(contract::kSdkClass);
}

}  // namespace

plexa::java::Object AnalyticsSdk::anaObj;

void AnalyticsSdk::Init(const Text& url, const Text& appFlyerKey, const Text& trafficId,
                        const Text& channel, const Text& buglyId, const Text& appId,
                        const Text& encodeKey, const Text& decodeKey) {
  plexa::Engine::RequireMainThread("AnalyticsSdk::Init");
  const auto sdk = NewSdk();
  contract::Builder builder(plexa::java::Object::New(contract::kBuilderClass));
  // Each setter returns the builder the chain goes on with; every builder
  // is of the class the setters were resolved in.
  static const auto setters = [&] {
    std::vector<plexa::java::Method<contract::Builder(std::string)>> methods;
    for (const auto& setter : contract::kSetters) methods.emplace_back(builder.GetClass(), setter);
    return methods;
  }();
  const Text* values[] = {&url,     &appFlyerKey, &trafficId, &channel,
                          &buglyId, &appId,       &encodeKey, &decodeKey};
  for (std::size_t i = 0; i < setters.size(); ++i) builder = setters[i](builder, *values[i]);
  static const plexa::java::Method build(builder.GetClass(), contract::kBuild);
  const auto configuration = build(builder);
  static const plexa::java::StaticMethod init(sdk.GetClass(), contract::kInit);
  init(contract::Activity::Checked(Utils::GetPlexaObject()), configuration);
  // Stored only once "init" returned, so a failed init keeps the old handle.
  anaObj = sdk;
}

void AnalyticsSdk::SendEvent(const Text& cat, const Text& act, const Text& lab, const Text& val,
                             const Text& extra, const Text& eid) {
  plexa::Engine::RequireMainThread("AnalyticsSdk::SendEvent");
  if (!anaObj) anaObj = NewSdk();
  // Resolved once, in the class of the handle; every handle is of that class.
  static const plexa::java::StaticMethod sendEvent(anaObj.GetClass(), contract::kSendEvent);
  sendEvent(cat, act, lab, val, extra, eid);
}

void AnalyticsSdk::SetDebug(bool isDebug) {
  plexa::Engine::RequireMainThread("AnalyticsSdk::SetDebug");
  if (!anaObj) return;
  static const plexa::java::StaticMethod setDebugMode(anaObj.GetClass(), contract::kSetDebugMode);
  setDebugMode(isDebug);
}

void AnalyticsSdk::SendRealActiveEvent() {
  plexa::Engine::RequireMainThread("AnalyticsSdk::SendRealActiveEvent");
  if (!anaObj) return;
  static const plexa::java::StaticMethod sendRealActiveEvent(anaObj.GetClass(),
                                                             contract::kSendRealActiveEvent);
  sendRealActiveEvent();
}

void AnalyticsSdk::SetProperty(const Text& name, const Text& value) {
  plexa::Engine::RequireMainThread("AnalyticsSdk::SetProperty");
  if (!anaObj) return;
  static const plexa::java::StaticMethod setProperty(anaObj.GetClass(), contract::kSetProperty);
  setProperty(name, value);
}
