#pragma once

// The inspector's session as one HTML page for a person to read: one file
// with its CSS and SVG inline, no script, and nothing it loads from
// anywhere (its content security policy forbids it), so it opens offline and
// can be mailed or attached to a bug.
//
// For each slot (a <section class="lane">) a lane across the session's time
// has one row per kind of mark (lanes.h): the game's requests, the SDK's
// answers, the ads manager's retries (with their back-off drawn from the
// failure) and preloads. Past kDenseRow marks a row is drawn in kSpans time
// spans, each a bar as tall as its count, with the count in its tooltip and
// its data-count; no mark is left out. Below the lane, the slot's figures
// exactly as the JSON report gives them (report.h), its error texts with
// their counts, and a histogram of its load latencies. A legend says what
// each mark is.
//
// What a test or a script reads from the page:
//   section.lane      data-format, data-slot, and data-marks-KIND for every
//                     kind (data-marks-load, data-marks-retry, ...,
//                     data-marks-load-failed, ...): the number of marks of
//                     that kind in the lane
//   .row              data-kind, data-marks, data-drawn ("marks" or "spans")
//   rect.span         data-count: the marks of one span of a dense row
//   [data-figure]     a figure, its text the JSON report's value (a key
//                     path: "counts.load_requests", "fill_rate",
//                     "load_latency_ms.median", ...); "-" for null
//   time.generated    when the page was written (the one thing that differs
//                     between two pages of the same session)
//
// Every text from the game or the SDK is escaped (html_text.h), and the
// value of every secret setting is written as "<secret>".

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include <lumora/inspector/model.h>
#include <lumora/inspector/report.h>
#include <lumora/platform/events/api.h>

LUMORA_API_BEGIN

namespace lumora::inspector {

// A row with more marks than this is drawn in spans.
inline constexpr std::size_t kDenseRow = 240;
inline constexpr std::size_t kSpans = 120;

// The page of `model`; `generated` is the time it says it was written.
std::string HtmlReport(const Model& model, const ReportContext& context,
                       std::string_view generated);

// The page of AdInspector::Instance() on the chosen road, now, written to
// `path`; throws std::runtime_error when the file cannot be written. A long
// session draws only what the timeline holds (AdInspector::SetTimelineCapacity;
// the page says how many older entries it lost).
void WriteHtmlReport(const std::filesystem::path& path);

}  // namespace lumora::inspector

LUMORA_API_END
