/*
 * Answers questions about road and method names without keeping any state. IsRequestMethod and
 * IsCallbackMethod pick a contract table by road and scan it through Holds; a road with no branch,
 * such as "none", gets false. The readiness and init checks take no road and compare with the iOS
 * constants alone, which static_asserts tie to the Android ones.
 */
#include <algorithm>
#include <string_view>

#include <lumora/ios/ios_sdk_contract.h>
#include <lumora/replay/contract_names.h>
#if LUMORA_ANDROID_ROAD
#include <lumora/android/native_sdk_contract.h>
#endif

namespace lumora::replay {
namespace {

// `nameOf` turns an entry into its C string, so one scan serves tables of strings and of
// DeclaredMethod; against a string_view, characters are compared, not pointers.
template <class Names, class Name>
bool Holds(const Names& names, std::string_view name, Name nameOf) {
  return std::any_of(std::begin(names), std::end(names),
                     [&](const auto& entry) { return nameOf(entry) == name; });
}

const char* Itself(const char* name) { return name; }

#if LUMORA_ANDROID_ROAD
namespace android = AndroidSdk::Contract;

const char* NameOf(const plexa::java::DeclaredMethod& method) { return method.name; }

constexpr const char* kAndroidCallbacks[] = {
    android::kRewardCallback, android::kInterstitialCallback, android::kBannerCallback};
// A name differing between the roads would make IsInitRequest or IsReadinessQuery miss Android's
// requests, so it stops the build.
static_assert(std::string_view(android::kInitSdk.name) == IOSSdk::Contract::kInitSdk);
static_assert(std::string_view(android::kIsRewardAdReady.name) ==
                  IOSSdk::Contract::kIsRewardAdReady &&
              std::string_view(android::kIsInterstitialAdReady.name) ==
                  IOSSdk::Contract::kIsInterstitialAdReady);
#endif

}  // namespace

bool IsRoadName(std::string_view road) {
  return road == "android" || road == "ios" || road == "none";
}

// An unknown road gives true as well; IsRoadName tells those apart.
bool IsRoadBuilt(std::string_view road) { return road != "android" || LUMORA_ANDROID_ROAD; }

bool IsRequestMethod(std::string_view road, std::string_view method) {
#if LUMORA_ANDROID_ROAD
  if (road == "android") return Holds(android::kMethods, method, &NameOf);
#endif
  if (road == "ios") return Holds(IOSSdk::Contract::kRequests, method, &Itself);
  return false;
}

bool IsReadinessQuery(std::string_view method) {
  // The same names on both roads.
  return method == IOSSdk::Contract::kIsRewardAdReady ||
         method == IOSSdk::Contract::kIsInterstitialAdReady;
}

bool IsInitRequest(std::string_view method) { return method == IOSSdk::Contract::kInitSdk; }

bool IsCallbackMethod(std::string_view road, std::string_view method) {
#if LUMORA_ANDROID_ROAD
  if (road == "android") return Holds(kAndroidCallbacks, method, &Itself);
#endif
  if (road == "ios") return Holds(IOSSdk::Contract::kCallbacks, method, &Itself);
  return false;
}

// Goes by prefix alone: "loadX" gives true even if no contract has it.
bool TakesSlotId(std::string_view method) {
  return method.starts_with("load") || method.starts_with("show") || method.starts_with("is") ||
         method.starts_with("destroy");
}

}  // namespace lumora::replay
