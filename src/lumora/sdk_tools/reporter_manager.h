#pragma once

// ReporterManager: the game-side entry for analytics. It keeps the app's
// traffic id and Bugly id, asks the host activity to initialise the native
// analytics SDK, and files game events under the product name.

#include <memory>
#include <string>

#include <lumora/platform/events/api.h>

LUMORA_API_BEGIN

namespace SdkTools {

class ReporterManager {
 public:
  static std::shared_ptr<ReporterManager> Instance();

  // The product name, taken when the instance was created.
  const std::string Category;

  void SetBaseData(const std::string& tid, const std::string& bid);
  // Asks the host activity's "InitAnalyticsSdk" with the traffic id; nothing
  // without one.
  void InitReporter();
  void TrackEvent(const std::string& eventId, const std::string& label, const std::string& value);

 private:
  explicit ReporterManager(std::string category);

  static std::string trafficId;
  static std::string buglyId;
  static std::shared_ptr<ReporterManager> m_Instance;
};

struct ReporterEventDefine {
  static constexpr const char* Ad_Real_Show = "Ad_Real_Show";
};

// The hook for Facebook events on iOS; on Android it does nothing.
struct FaceBook_IOSEventTrack {
  static void TrackEvent(const std::string& eventId, const std::string& label,
                         const std::string& value) {}
};

}  // namespace SdkTools

LUMORA_API_END
