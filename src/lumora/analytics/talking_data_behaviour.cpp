/*
 * Ties the analytics session to the component's life: Awake opens it, OnApplicationQuit closes it,
 * and sessionStarted_ links the two.
 */
#include <lumora/analytics/talking_data_behaviour.h>
#include <lumora/platform/clients/session_analytics_client.h>
#include <lumora/platform/engine/log.h>
#include <lumora/platform/engine/settings.h>

void TalkingDataBehaviour::Awake() {
  const auto appKey = plexa::Settings::Get(appKeySetting);
  if (!appKey || appKey->empty()) {
    plexa::Log::Warning(kMissingAppKeyLog);
    return;
  }
  plexa::clients::CurrentSessionAnalyticsClient()->onStart(*appKey, kChannelId);
  sessionStarted_ = true;
}

void TalkingDataBehaviour::OnApplicationQuit() {
  if (!sessionStarted_) return;
  // Cleared before onStop, so a repeated quit call returns at the check above.
  sessionStarted_ = false;
  plexa::clients::CurrentSessionAnalyticsClient()->onStop();
}
