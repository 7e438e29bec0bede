/*
 * Supplies the names and handles that calls from C++ into the Java side need. The class names are
 * copied once into strings from the contract headers and the host player, so callers share one
 * spelling. The activity is reached through the host player: its class is found by name, then a
 * static field of that class is read. Text maps are rebuilt entry by entry as a Java map.
 */
#include <lumora/android/analytics_sdk_contract.h>
#include <lumora/android/native_sdk_contract.h>
#include <lumora/android/utils.h>
#include <lumora/platform/java/field.h>
#include <lumora/platform/java/method.h>
#include <lumora/services/host_player.h>

namespace AndroidSdk::Utils {

namespace contract = AndroidSdk::Contract;

// These strings are filled during static initialization, so another source file's static
// initializer may run before they hold their values.
const std::string Utils::plexa_class = lumora::HostPlayer::kClassName;
const std::string Utils::analytics_class = AnalyticsSdkContract::kSdkClass;
const std::string Utils::analytics_builder_class = AnalyticsSdkContract::kBuilderClass;
const std::string Utils::quendaH_class = contract::kSdkPlexaClass;
const std::string Utils::quenda_class = contract::kSdkClass;
const std::string Utils::quenda_builder_class = contract::kAdOptionBuilderClass;
const std::string Utils::quenda_holder = contract::kComponentHolderClass;
const std::string Utils::quenda_reward_class = contract::kRewardClass;
const std::string Utils::quenda_reward_load_listener = contract::kAdLoadListenerInterface;
const std::string Utils::quenda_reward_show_listener = contract::kAdShowListenerInterface;
const std::string Utils::quenda_analytics_provide = contract::kDataReportProviderInterface;
const std::string Utils::interstitial_class = contract::kInterstitialClass;
const std::string Utils::inter_listener_class = contract::kInterLoadListenerInterface;
const std::string Utils::banner_class = contract::kBannerClass;
const std::string Utils::banner_listener_class = contract::kBannerListenerInterface;

plexa::java::Class Utils::GetPlexaClass() { return plexa::java::Class::ForName(plexa_class); }

plexa::java::Object Utils::GetPlexaObject() {
  // A new class handle each time, so the field is looked up each time too.
  return plexa::java::StaticField(GetPlexaClass(), lumora::HostPlayer::kActivityField).Get();
}

std::optional<plexa::java::Object> Utils::dicToMap(
    const std::optional<std::map<std::string, std::string>>& dictionary) {
  // No dictionary gives nothing, while an empty one goes on and gives an empty Java map, so a
  // caller can tell the two apart.
  if (!dictionary) return std::nullopt;
  plexa::java::Object map = plexa::java::Object::New("java.util.HashMap");
  // "put" answers the previous value; it is not needed.
  static const plexa::java::Method<plexa::java::Object(plexa::java::Object, plexa::java::Object)>
      put(map.GetClass(), "put");
  // Keys in a std::map are unique, so no put here replaces an earlier entry.
  for (const auto& [key, value] : *dictionary) put(map, key, value);
  return map;
}

}  // namespace AndroidSdk::Utils
