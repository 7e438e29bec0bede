#include <lumora/analytics/analytics_sdk.h>
#include <lumora/android/utils.h>
#include <lumora/platform/engine/engine.h>
#include <lumora/platform/java/method.h>

namespace {

using AndroidSdk::Utils::Utils;
using Activity = plexa::java::Typed<"android.app.Activity">;
using Builder = plexa::java::Typed<"navo.kelmut.tresk.lite.AnalyticsBuilder$Builder">;
using Configuration = plexa::java::Typed<"navo.kelmut.tresk.lite.AnalyticsBuilder">;

// The builder setters, in the order the configuration is built.
constexpr std::string_view kSetters[] = {"setAnalyticsUrl",   "setAppsFlyerKey", "setTrafficId",
                                         "setInstallChannel", "setBuglyAppId",   "setAppId",
                                         "setEncodeKey",      "setDecodeKey"};

}  // namespace

plexa::java::Object AnalyticsSdk::anaObj;

void AnalyticsSdk::Init(const Text& url, const Text& appFlyerKey, const Text& trafficId,
                        const Text& channel, const Text& buglyId, const Text& appId,
                        const Text& encodeKey, const Text& decodeKey) {
  plexa::Engine::RequireMainThread("AnalyticsSdk::Init");
  const auto sdk = plexa::java::Object::New(Utils::analytics_class);
  const Text* values[] = {&url,     &appFlyerKey, &trafficId, &channel,
                          &buglyId, &appId,       &encodeKey, &decodeKey};
  // Each setter returns the builder the chain goes on with.
  Builder builder(plexa::java::Object::New(Utils::analytics_builder_class));
  for (std::size_t i = 0; i < std::size(kSetters); ++i)
    builder = builder.Call<Builder>(kSetters[i], *values[i]);
  const auto configuration = builder.Call<Configuration>("build");
  sdk.GetClass().CallStatic<void>("init", Activity::Checked(Utils::GetPlexaObject()),
                                  configuration);
  // Stored only once "init" returned, so a failed init keeps the old handle.
  anaObj = sdk;
}

void AnalyticsSdk::SendEvent(const Text& cat, const Text& act, const Text& lab, const Text& val,
                             const Text& extra, const Text& eid) {
  plexa::Engine::RequireMainThread("AnalyticsSdk::SendEvent");
  if (!anaObj) anaObj = plexa::java::Object::New(Utils::analytics_class);
  // Resolved once, in the class of the handle; every handle is of that class.
  static const plexa::java::StaticMethod<void(Text, Text, Text, Text, Text, Text)> sendEvent(
      anaObj.GetClass(), "sendEvent");
  sendEvent(cat, act, lab, val, extra, eid);
}

void AnalyticsSdk::SetDebug(bool isDebug) {
  plexa::Engine::RequireMainThread("AnalyticsSdk::SetDebug");
  if (!anaObj) return;
  static const plexa::java::StaticMethod<void(bool)> setDebugMode(anaObj.GetClass(),
                                                                  "setDebugMode");
  setDebugMode(isDebug);
}

void AnalyticsSdk::SendRealActiveEvent() {
  plexa::Engine::RequireMainThread("AnalyticsSdk::SendRealActiveEvent");
  if (!anaObj) return;
  static const plexa::java::StaticMethod<void()> sendRealActiveEvent(anaObj.GetClass(),
                                                                     "sendRealActiveEvent");
  sendRealActiveEvent();
}

void AnalyticsSdk::SetProperty(const Text& name, const Text& value) {
  plexa::Engine::RequireMainThread("AnalyticsSdk::SetProperty");
  if (!anaObj) return;
  static const plexa::java::StaticMethod<void(Text, Text)> setProperty(anaObj.GetClass(),
                                                                       "setProperty");
  setProperty(name, value);
}
