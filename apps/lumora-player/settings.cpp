/*
 * Fills the engine's settings for one run and names the product. The publisher key comes from the
 * first source that has one: the command line, then the environment, then a built-in constant. The
 * keys of the outside services follow from the environment, and the --set pairs are written last.
 * A key of unusual shape brings a warning but does not stop the run.
 */
#include "settings.h"

#include <algorithm>
#include <string>

#include <lumora/analytics/app_flyer_behaviour.h>
#include <lumora/analytics/talking_data_behaviour.h>
#include <lumora/platform/engine/application.h>
#include <lumora/platform/engine/quoted.h>
#include <lumora/platform/engine/settings.h>
#include <lumora/sdk_tools/ads_manager.h>

#include "player.h"

namespace lumora::player {
namespace {

// The shape of a publisher key: 32 lower-case hex digits.
bool IsPubKeyShaped(const std::string& key) {
  // The length is tested first, so 31 digits fail before a character is read; 32 characters with
  // one 'A' among them fail in the scan.
  return key.size() == 32 && std::all_of(key.begin(), key.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

// A key of another shape is most likely a typing slip that the SDK refuses
// later without a word; it is used as given, and never shown.
void WarnUnlessPubKeyShaped(const std::string& key, const std::string& source) {
  if (!IsPubKeyShaped(key)) {
    Note("warning: the publisher key from " + source +
         " is not 32 lower-case hex digits; it is used as given");
  }
}

}  // namespace

void SupplySettings(const Options& options) {
  // Tests whether the option is present, not what it holds. When it is present the environment
  // variable is not consulted at all.
  if (options.pubKey) {
    plexa::Settings::Set(SdkTools::AdsManager::kPubKeySetting, *options.pubKey);
    Note("publisher key: from --pub-key");
    WarnUnlessPubKeyShaped(*options.pubKey, "--pub-key");
  } else if (plexa::Settings::SetFromEnvironment(SdkTools::AdsManager::kPubKeySetting,
                                                 kPubKeyVariable)) {
    Note(std::string("publisher key: from ") + kPubKeyVariable);
    // The branch condition only tells that the variable was taken, so the key is read back from
    // the settings for the check.
    WarnUnlessPubKeyShaped(plexa::Settings::GetOr(SdkTools::AdsManager::kPubKeySetting, ""),
                           kPubKeyVariable);
  } else {
    plexa::Settings::Set(SdkTools::AdsManager::kPubKeySetting, kPlaceholderPubKey);
    Note("publisher key: the placeholder test key (accepted by the stand-in network only)");
  }
  plexa::Settings::SetFromEnvironment(AppsFlyerBehaviour::appFlyerKeySetting,
                                      kAppsFlyerDevKeyVariable);
  plexa::Settings::SetFromEnvironment(AppsFlyerBehaviour::appIdSetting, kAppsFlyerAppIdVariable);
  plexa::Settings::SetFromEnvironment(TalkingDataBehaviour::appKeySetting,
                                      kTalkingDataAppKeyVariable);
  // Must stay after the writes above, so that a pair naming one of the same keys is set later than
  // they are.
  for (const auto& [key, value] : options.settings) {
    plexa::Settings::Set(key, value);
    Note("setting " + plexa::Quoted(key + "=" + value) + ": from --set");
  }
  plexa::Application::SetProductName("Lumora Player");
}

}  // namespace lumora::player
