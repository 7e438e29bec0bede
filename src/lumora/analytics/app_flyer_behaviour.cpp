/*
 * Sets up the attribution host in the scene, starts the client from the game's settings, and logs
 * what the client sends back. CreateAppsFlyer attaches the component, Start hands the client the
 * host's name, and callbacks come back as messages that ReceiveMessage matches to methods.
 */
#include <lumora/analytics/app_flyer_behaviour.h>
#include <lumora/platform/clients/attribution_client.h>
#include <lumora/platform/engine/log.h>
#include <lumora/platform/engine/scene.h>
#include <lumora/platform/engine/settings.h>
#include <lumora/services/get_or_add_component.h>

namespace {

std::optional<std::string> NonEmptySetting(std::string_view key) {
  auto value = plexa::Settings::Get(key);
  // Folds the empty text into the missing case, so callers need a single check: both an unset key
  // and "" give nullopt.
  if (value && value->empty()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::string> AppsFlyerBehaviour::appFlyerKey() {
  return NonEmptySetting(appFlyerKeySetting);
}

std::optional<std::string> AppsFlyerBehaviour::appId() { return NonEmptySetting(appIdSetting); }

void AppsFlyerBehaviour::CreateAppsFlyer() {
  auto host = plexa::FindObject(appsFlyerObj);
  if (!host) {
    // Only a host created here is kept across scene loads; one found in the
    // scene is used as it is.
    host = plexa::CreateObject(appsFlyerObj);
    host->DontDestroyOnLoad();
  }
  // Get-or-add keeps a repeated call from putting a second component on the same host.
  GetOrAddComponent<AppsFlyerBehaviour>(host);
}

void AppsFlyerBehaviour::Start() {
  const auto devKey = appFlyerKey();
  if (!devKey) {
    plexa::Log::Warning(kMissingDevKeyLog);
    return;
  }
  auto client = plexa::clients::CurrentAttributionClient();
  // The name passed here must be that of the object carrying this component, or the callbacks
  // would have no receiver.
  client->initialise(*devKey, appsFlyerObj);
  if (const auto id = appId())
    client->setAppId(*id);
  else
    plexa::Log::Warning(kMissingAppIdLog);
  client->setIsDebug(true);
}

void AppsFlyerBehaviour::didReceiveConversionData(const std::string& conversionData) {
  plexa::Log::Info(kConversionDataLog, conversionData);
}

void AppsFlyerBehaviour::didReceiveConversionDataWithError(const std::string& error) {
  plexa::Log::Info(kConversionDataErrorLog, error);
}

void AppsFlyerBehaviour::onAppOpenAttribution(const std::string& validateResult) {
  plexa::Log::Info(kAppOpenAttributionLog, validateResult);
}

void AppsFlyerBehaviour::onAppOpenAttributionFailure(const std::string& error) {
  plexa::Log::Info(kAppOpenAttributionFailureLog, error);
}

bool AppsFlyerBehaviour::ReceiveMessage(std::string_view method, const std::string& text) {
  // Names are looked up in kMessages, so a new callback needs an entry there besides its method.
  return plexa::DispatchMessage(*this, kMessages, method, text);
}
