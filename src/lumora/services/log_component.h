#pragma once

// LogComponent: collects every engine log message while enabled, and shows
// the collected entries on screen in its GUI pass, with a button to show or
// hide them and one to clear them.

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <lumora/platform/engine/component.h>
#include <lumora/platform/engine/log.h>
#include <lumora/platform/events/api.h>

LUMORA_API_BEGIN

namespace plexa::gui {
class LabelList;
}

class LogComponent : public plexa::Component {
 public:
  // One entry: "[<UTC time, yyyy-MM-dd HH:mm:ssZ>][tag]\r\n<message>\r\n<stack trace>".
  static std::string FormatEntry(std::chrono::system_clock::time_point time,
                                 const std::string& logString, const std::string& stackTrace);

  // Read access for tests and the GUI pass.
  const std::vector<std::string>& Logs() const { return mLogs; }
  bool IsShown() const { return IsDevelopment; }
  std::pair<float, float> Scroll() const { return m_scroll; }

  bool HasGui() const override { return true; }

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnGUI() override;

 private:
  void HandleLog(const std::string& logString, const std::string& stackTrace, plexa::LogType type);
  void ClearLog();
  plexa::Log::MessageEvent::HandlerType Subscription();

  bool IsDevelopment = false;
  std::pair<float, float> m_scroll{0.0f, 180.0f};
  std::vector<std::string> mLogs;
  // The GUI pass's measured row of each entry of mLogs, so that a frame lays
  // out only the entries in view. Made by the first GUI pass.
  std::shared_ptr<plexa::gui::LabelList> rows_;
};

LUMORA_API_END
