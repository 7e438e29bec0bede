/*
 * Builds the inspector's JSON report and writes it to a file. Report works only from the model and
 * context it is given; CurrentReport feeds it the running inspector's, and WriteReport saves the
 * result. Values that are not known become null instead of being left out, so a reader finds the
 * same keys in each report, and ordered_json keeps them in the order written here.
 */
#include <lumora/ads_api/lm_ads.h>
#include <lumora/inspector/ad_inspector.h>
#include <lumora/inspector/names.h>
#include <lumora/inspector/report.h>
#include <lumora/platform/engine/write_file.h>

namespace lumora::inspector {
namespace {

using json = nlohmann::ordered_json;

json OrNull(const std::optional<Millis>& value) {
  // Both branches are wrapped in json because a number and nullptr have no common type for the
  // conditional.
  return value ? json(value->count()) : json(nullptr);
}

// `null` without samples, as the schema has it.
json Timing(const Durations& durations) {
  if (durations.Count() == 0) return nullptr;
  // The JSON library makes an object of a braced list whose elements are all pairs starting with a
  // string; one element of another shape would turn the whole into an array.
  return {{"count", durations.Count()},
          {"last", OrNull(durations.Last())},
          {"median", OrNull(durations.Median())},
          {"max", OrNull(durations.Max())}};
}

json Counts(const SlotCounts& c) {
  return {{"load_requests", c.loadRequests},
          {"loads_filled", c.loadsFilled},
          {"load_errors", c.loadErrors},
          {"show_requests", c.showRequests},
          {"shows_started", c.showsStarted},
          {"show_errors", c.showErrors},
          {"clicks", c.clicks},
          {"closes", c.closes},
          {"rewards_granted", c.rewardsGranted},
          {"rewards_denied", c.rewardsDenied},
          {"ready_queries", c.readyQueries},
          {"destroy_requests", c.destroyRequests}};
}

}  // namespace

json SlotReport(const Slot& slot) {
  // Null keeps a slot that has no rate yet apart from one whose rate is 0.
  const std::optional<double> fill = slot.FillRate();
  return {{"format", ToString(slot.format)},
          {"slot", slot.unitId},
          {"state", ToString(slot.state)},
          {"counts", Counts(slot.counts)},
          {"fill_rate", fill ? json(*fill) : json(nullptr)},
          {"last_error", slot.lastError ? json{{"text", slot.lastError->text},
                                               {"at_ms", slot.lastError->at.count()}}
                                        : json(nullptr)},
          {"load_latency_ms", Timing(slot.loadLatency)},
          {"show_to_close_ms", Timing(slot.showToClose)}};
}

namespace {

// An entry without text keeps its "text" key with an empty string, unlike "last_error" above,
// which is null when absent.
json EntryJson(const TimelineEntry& entry) {
  return {{"at_ms", entry.at.count()},
          {"format", ToString(entry.format)},
          {"slot", entry.unitId},
          {"event", ToString(entry.activity)},
          {"text", entry.text}};
}

}  // namespace

json Report(const Model& model, const ReportContext& context) {
  // Made an array from the start, since a default json is null and would stay null for a model
  // without slots; this way the report has [].
  json slots = json::array();
  for (const Slot& slot : model.Slots()) slots.push_back(SlotReport(slot));
  json entries = json::array();
  for (const TimelineEntry& entry : model.Events().Entries()) entries.push_back(EntryJson(entry));
  return {{"version", kReportVersion},
          {"road", context.road},
          {"session_ms", context.sessionTime.count()},
          {"slots", std::move(slots)},
          {"timeline",
           {{"capacity", model.Events().Capacity()},
            {"dropped", model.Events().Dropped()},
            {"entries", std::move(entries)}}}};
}

json CurrentReport() {
  const AdInspector& inspector = AdInspector::Instance();
  return Report(inspector.Current(),
                {lumora::ToString(lumora::SelectedAdPlatform()), inspector.SessionTime()});
}

void WriteReport(const std::filesystem::path& path) {
  // Texts from the SDK are written as they came; bytes that are not UTF-8
  // become U+FFFD rather than failing the report.
  plexa::WriteFile(path, CurrentReport().dump(2, ' ', false, json::error_handler_t::replace) + '\n',
                   "the inspector report");
}

}  // namespace lumora::inspector
