#pragma once

// The inspector's JSON report: every slot and the timeline, for a CI job or
// a bug report. Its schema, version kReportVersion, is described in
// docs/inspector-report.md; a change of meaning or a removed key raises
// the version, an added key does not. Keys keep the schema's order.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string_view>

#include <lumora/inspector/model.h>
#include <lumora/platform/events/api.h>

LUMORA_API_BEGIN

namespace lumora::inspector {

inline constexpr int kReportVersion = 1;

struct ReportContext {
  std::string_view road;  // "android" or "ios"
  Millis sessionTime{};   // how long the session has run
};

nlohmann::ordered_json Report(const Model& model, const ReportContext& context);
// One element of the report's "slots".
nlohmann::ordered_json SlotReport(const Slot& slot);

// The report of AdInspector::Instance() on the chosen road, now.
nlohmann::ordered_json CurrentReport();
// Writes CurrentReport() to `path` (indented); throws std::runtime_error
// when the file cannot be written.
void WriteReport(const std::filesystem::path& path);

}  // namespace lumora::inspector

LUMORA_API_END
