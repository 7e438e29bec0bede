/*
 * Forwards game analytics to the Android SDK through one instance, made on first use and guarded
 * to the main thread. InitReporter hands the stored traffic id to the host activity, so
 * SetBaseData has to run before it; TrackEvent sends under the category fixed at creation.
 */
#include <lumora/platform/engine/application.h>
#include <lumora/platform/engine/engine.h>
#include <lumora/sdk_tools/reporter_manager.h>
#if LUMORA_ANDROID_ROAD
#include <lumora/analytics/analytics_sdk.h>
#include <lumora/services/to_android_java_class.h>
#endif

namespace SdkTools {

std::string ReporterManager::trafficId;
std::string ReporterManager::buglyId;
std::shared_ptr<ReporterManager> ReporterManager::m_Instance;

ReporterManager::ReporterManager(std::string category) : Category(std::move(category)) {
  // The ids are static, but SetBaseData needs an instance and the constructor is private, so this
  // clearing runs before any id can be stored.
  trafficId.clear();
  buglyId.clear();
}

std::shared_ptr<ReporterManager> ReporterManager::Instance() {
  plexa::Engine::RequireMainThread("ReporterManager::Instance");
  if (!m_Instance)
    m_Instance =
        std::shared_ptr<ReporterManager>(new ReporterManager(plexa::Application::ProductName()));
  return m_Instance;
}

void ReporterManager::SetBaseData(const std::string& tid, const std::string& bid) {
  plexa::Engine::RequireMainThread("ReporterManager::SetBaseData");
  trafficId = tid;
  buglyId = bid;
}

// The analytics SDK is the Android activity's: a build without the Android
// road reports nothing.
void ReporterManager::InitReporter() {
  plexa::Engine::RequireMainThread("ReporterManager::InitReporter");
#if LUMORA_ANDROID_ROAD
  // Called before SetBaseData, this returns quietly; a later call with an id still starts the SDK.
  if (trafficId.empty()) return;
  ToAndroidJavaClass::Instance()->CallJavaFunction("InitAnalyticsSdk", trafficId);
#endif
}

void ReporterManager::TrackEvent(const std::string& eventId, const std::string& label,
                                 const std::string& value) {
  plexa::Engine::RequireMainThread("ReporterManager::TrackEvent");
#if LUMORA_ANDROID_ROAD
  Reporter::SendEvent(Category, eventId, label, value, std::string(), std::string());
#endif
}

}  // namespace SdkTools
