#pragma once

#include <lumora/platform/events/api.h>

LUMORA_API_BEGIN

// What AnalyticsSdk (analytics/analytics_sdk.h) relies on of the native analytics SDK on Android:
// its Java classes and every method the bridge calls, each with its signature as the SDK declares
// it. Resolve checks them all at once before the first call.

#include <string>

#include <lumora/android/native_sdk_contract.h>
#include <lumora/platform/java/method.h>
#include <lumora/platform/java/signature.h>

namespace AnalyticsSdkContract {

inline constexpr char kSdkClass[] = "navo.kelmut.tresk.lite.AnalyticsSdk";
inline constexpr char kBuilderClass[] = "navo.kelmut.tresk.lite.AnalyticsBuilder$Builder";
inline constexpr char kConfigurationClass[] = "navo.kelmut.tresk.lite.AnalyticsBuilder";

using Builder = plexa::java::Typed<kBuilderClass>;
using Configuration = plexa::java::Typed<kConfigurationClass>;
using AndroidSdk::Contract::Activity;

// The builder's setters, each returning the builder the chain goes on with,
// in the order the configuration is built, and its build.
template <class Signature>
using Instance = plexa::java::MethodDeclaration<Signature>;
using Setter = Instance<Builder(std::string)>;
inline constexpr Setter kSetters[] = {
    {kBuilderClass, "setAnalyticsUrl"}, {kBuilderClass, "setAppsFlyerKey"},
    {kBuilderClass, "setTrafficId"},    {kBuilderClass, "setInstallChannel"},
    {kBuilderClass, "setBuglyAppId"},   {kBuilderClass, "setAppId"},
    {kBuilderClass, "setEncodeKey"},    {kBuilderClass, "setDecodeKey"}};
inline constexpr Instance<Configuration()> kBuild{kBuilderClass, "build"};

// Static methods, called through the SDK handle.
template <class Signature>
using Static = plexa::java::StaticMethodDeclaration<Signature>;
inline constexpr Static<void(Activity, Configuration)> kInit{kSdkClass, "init"};
inline constexpr Static<void(std::string, std::string, std::string, std::string, std::string,
                             std::string)>
    kSendEvent{kSdkClass, "sendEvent"};
inline constexpr Static<void(bool)> kSetDebugMode{kSdkClass, "setDebugMode"};
inline constexpr Static<void()> kSendRealActiveEvent{kSdkClass, "sendRealActiveEvent"};
inline constexpr Static<void(std::string, std::string)> kSetProperty{kSdkClass, "setProperty"};

// Every method above.
inline constexpr plexa::java::DeclaredMethod kMethods[] = {
    kSetters[0], kSetters[1],   kSetters[2],          kSetters[3], kSetters[4],
    kSetters[5], kSetters[6],   kSetters[7],          kBuild,      kInit,
    kSendEvent,  kSetDebugMode, kSendRealActiveEvent, kSetProperty};

// Resolves every method of kMethods; throws plexa::java::Error naming each
// one the SDK lacks or declares otherwise, with its expected signature.
inline void Resolve() { plexa::java::ResolveAll(kMethods, "the native analytics SDK"); }

}  // namespace AnalyticsSdkContract

LUMORA_API_END
