#include <optional>

#include <lumora/analytics/app_flyer_behaviour.h>
#include <lumora/platform/engine/log.h>
#include <lumora/platform/engine/resources.h>
#include <lumora/scenes/base_info.h>
#include <lumora/scenes/null_test.h>
#include <lumora/sdk_tools/reporter_manager.h>
#include <lumora/toolkit/json_mapper.h>

std::string NullTest::TrafficIdOf(const BaseInfoSerialize& info) {
  for (const BaseInfoData& entry : info.BaseInfoList) {
    if (entry.NowId == info.BuildId) return entry.ReporterTid;
  }
  return {};
}

void NullTest::Start() {
  plexa::Log::Info("Null Test Main");
  std::optional<std::string> text;
  try {
    text = plexa::Resources::LoadText(kResourceName);
  } catch (const plexa::ResourceError& refused) {
    // Not read (a link out of the folder, say): the check goes on as without it.
    plexa::Log::Warning("NullTest: ", refused.what(), "; the check goes on without it");
  }
  if (text && !text->empty()) {
    if (const auto info = Toolkit::FromJson<BaseInfoSerialize>(*text)) {
      const std::string trafficId = TrafficIdOf(*info);
      // The Bugly id is not part of the record.
      if (!trafficId.empty()) SdkTools::ReporterManager::Instance()->SetBaseData(trafficId, "");
    }
  }
  // Without a traffic id this asks nothing of the activity, but still runs.
  SdkTools::ReporterManager::Instance()->InitReporter();
  plexa::Log::Info("InitReporter");
  AppsFlyerBehaviour::CreateAppsFlyer();
  plexa::Log::Info("InitAppsFlyer");
}
