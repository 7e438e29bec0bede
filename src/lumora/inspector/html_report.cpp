/*
 * Builds the report page as one growing string and can write it to a file. Page first fixes a time
 * span that covers the whole session, then appends the head, one section per slot and the legend
 * to its shared buffer. In a section, the mark rows and error texts come from the slot's lane, the
 * figures from its JSON report, and the histogram from its recent load latencies. Each helper
 * appends where the last one stopped, so the order of calls is the order of the page. Game and SDK
 * texts pass through Safe before they reach the buffer.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <lumora/ads_api/lm_ads.h>
#include <lumora/inspector/ad_inspector.h>
#include <lumora/inspector/html_report.h>
#include <lumora/inspector/html_text.h>
#include <lumora/inspector/lanes.h>
#include <lumora/inspector/names.h>
#include <lumora/platform/engine/secrets.h>
#include <lumora/platform/engine/write_file.h>

namespace lumora::inspector {
namespace {

using json = nlohmann::ordered_json;

// The lane's width in SVG units; the SVG is stretched to the page's width
// (its marks are lines of a fixed pixel width, so they stay sharp).
constexpr double kWidth = 1000.0;
// Histogram draws each bin 20 units wide in a 240-unit view box, so changing this number means
// changing that box too.
constexpr std::size_t kBins = 12;          // of the load-latency histogram
constexpr std::size_t kErrorsListed = 20;  // distinct error texts listed per slot

// How one kind of mark is presented: the label heads its row and tooltips, the color goes into the
// generated CSS, and the meaning appears in the legend. Label and meaning are written without
// escaping, so they must hold no markup characters.
struct KindStyle {
  MarkKind kind;
  const char* label;
  const char* color;
  const char* meaning;
};

// In the order of the lane's rows: the game's requests, the ads manager's
// loads, the SDK's answers.
constexpr KindStyle kKinds[kMarkKinds] = {
    {MarkKind::Load, "load", "#1f6feb", "the game asked the SDK to load an ad"},
    {MarkKind::Retry, "retry", "#bc4c00",
     "the ads manager loaded again after a failed load; the dashed line runs back to the "
     "failure: its back-off"},
    {MarkKind::Preload, "preload", "#8250df",
     "the ads manager loaded again as an ad closed (rewarded preload, interstitial reload)"},
    {MarkKind::Show, "show", "#0a7d8c", "the game asked to show the ad"},
    {MarkKind::Ready, "ready", "#8c959f",
     "the game asked whether an ad is ready (the tooltip gives the answer)"},
    {MarkKind::Destroy, "destroy", "#24292f", "the game asked to destroy the banner"},
    {MarkKind::Threw, "threw", "#bf3989", "a request whose call into the SDK threw"},
    {MarkKind::Loaded, "loaded", "#1a7f37", "the SDK loaded an ad"},
    {MarkKind::LoadFailed, "load failed", "#d1242f",
     "the SDK failed to load one (its error in the tooltip and below the lane)"},
    {MarkKind::Shown, "shown", "#54aeff", "the ad started to show"},
    {MarkKind::ShowFailed, "show failed", "#82071e", "the SDK failed to show one (its error)"},
    {MarkKind::Closed, "closed", "#57606a", "the ad was closed"},
    {MarkKind::Reward, "reward", "#bf8700", "a rewarded video's close that granted the reward"},
    {MarkKind::Click, "click", "#fb8f44", "the user clicked the ad"},
};

// The lane SVGs are stretched without keeping their proportions, so the non-scaling stroke is what
// keeps a mark 2px wide at every page width. The color classes of the mark kinds are not here;
// Write() appends them from kKinds.
constexpr const char* kStyle = R"(:root{color-scheme:light}
*{box-sizing:border-box}
body{margin:0;padding:12px;font:15px/1.45 system-ui,sans-serif;color:#1f2328;background:#fff}
main{max-width:1240px;margin:0 auto}
h1{font-size:1.4em;margin:0 0 4px}
h2{font-size:1.1em;margin:0 0 6px;overflow-wrap:anywhere}
.meta{color:#57606a;margin:0 0 12px}
.warning{background:#fff8c5;border:1px solid #d4a72c;padding:6px 8px;border-radius:6px}
section{border:1px solid #d0d7de;border-radius:8px;padding:10px;margin:0 0 14px}
.state{font-size:.8em;font-weight:normal;padding:1px 6px;border-radius:9px;background:#eaeef2}
.row{display:grid;grid-template-columns:9.5em minmax(0,1fr);align-items:center;gap:0 8px;min-height:19px}
.row .k{font-size:13px;white-space:nowrap;overflow:hidden;text-overflow:ellipsis}
.row svg{display:block;width:100%;height:16px;background:#f6f8fa}
.axis{display:flex;justify-content:space-between;gap:8px;margin-left:calc(9.5em + 8px);font-size:12px;color:#57606a}
.sw{display:inline-block;width:10px;height:10px;border-radius:2px;margin-right:5px}
.figs{display:grid;grid-template-columns:repeat(auto-fill,minmax(9em,1fr));gap:8px 16px;margin:10px 0 4px;font-size:14px}
.fg h3{font-size:13px;margin:0 0 2px;color:#57606a;font-weight:600}
.fg div{display:flex;justify-content:space-between;gap:6px;border-bottom:1px dotted #d0d7de}
.v{font-variant-numeric:tabular-nums;font-weight:600;min-width:0;overflow-wrap:anywhere;text-align:right}
.lasterr,.errors{overflow-wrap:anywhere;font-size:14px;margin:4px 0}
.errors{padding-left:1.2em}
.hist{margin-top:8px;max-width:520px}
.hist p{margin:0 0 2px;font-size:14px}
.hist svg{display:block;width:100%;height:64px;background:#f6f8fa}
.hist .axis{margin-left:0}
.hist rect{fill:#1a7f37}
.legend ul{list-style:none;padding:0;margin:0;display:grid;grid-template-columns:repeat(auto-fill,minmax(17em,1fr));gap:4px 16px;font-size:14px}
line{stroke-width:2px;vector-effect:non-scaling-stroke}
line.backoff{stroke-width:1px;stroke-dasharray:4 3}
)";

// Indexes the table by the enum's value, so kKinds must list its rows in the order of MarkKind's
// values. A row out of place would give a mark another kind's label and color.
const KindStyle& StyleOf(MarkKind kind) { return kKinds[static_cast<std::size_t>(kind)]; }

// The CSS rules and the elements both take their class from here, which keeps them matching.
std::string KindClass(MarkKind kind) { return "k-" + std::string(MarkName(kind)); }

// Text from the game or the SDK, as the page holds it.
// Secret settings' values in it, in any spelling, are "<secret>".
std::string Safe(std::string_view text) {
  // Redaction comes before escaping: escaping first could change characters inside a secret, and
  // its value would no longer be recognized. When there is nothing to redact, the original text is
  // used.
  return HtmlText(plexa::SecretsRedacted(text).value_or(std::string(text)));
}

// Keeps full millisecond precision: 1234 ms becomes "1.234 s".
std::string Seconds(Millis at) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f s", static_cast<double>(at.count()) / 1000.0);
  return text;
}

// One decimal is enough for coordinates: in a lane 1000 units wide, a tenth of a unit is a
// ten-thousandth of the session.
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

// Good for one page only, since Write() moves the buffer out. It keeps references to the model and
// context and a view of the generated text, so all three must outlive it.
class Page {
 public:
  Page(const Model& model, const ReportContext& context, std::string_view generated)
      : model_(model), context_(context), generated_(generated) {
    // The span ends at the session time or at the latest entry, whichever is later, so no entry
    // falls beyond the right edge. The minimum of 1 ms keeps X() from dividing by zero in a
    // session that has just begun.
    Millis end = context.sessionTime;
    for (const TimelineEntry& entry : model.Events().Entries()) end = std::max(end, entry.at);
    span_ = std::max<double>(static_cast<double>(end.count()), 1.0);
  }

  std::string Write() {
    const std::vector<Lane> lanes = Lanes(model_);
    out_ += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
    // Nothing outside the page: no script, no font, no image, no request.
    out_ +=
        "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
        "style-src 'unsafe-inline'\">\n";
    out_ += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
    out_ += "<title>Ad session report</title>\n<style>\n";
    out_ += kStyle;
    // Each kind gets two rules: stroke and fill for its SVG marks, and a background for the small
    // swatch beside its label. For an i element the second rule adds to the first.
    for (const KindStyle& kind : kKinds) {
      const std::string name = KindClass(kind.kind);
      out_ += "." + name + "{stroke:" + kind.color + ";fill:" + kind.color + "}i." + name +
              "{background:" + kind.color + "}\n";
    }
    out_ += "</style>\n</head>\n<body>\n<main>\n";
    Header();
    // Lanes and slots are paired by index, so Lanes() must return one lane per slot in the model's
    // order; otherwise a section would show one slot's marks above another's figures.
    for (std::size_t i = 0; i < lanes.size(); ++i)
      Slot(lanes[i], model_.Slots()[i], SlotReport(model_.Slots()[i]));
    Legend();
    out_ += "</main>\n</body>\n</html>\n";
    // A member is not moved implicitly on return, so the explicit move avoids copying the whole
    // page.
    return std::move(out_);
  }

 private:
  // Maps a time to a horizontal position in the lane. With a span of 20000 ms, a mark at 5000 ms
  // lands at 250 of 1000. The clamp holds anything outside the session at the nearest edge.
  double X(Millis at) const {
    return std::clamp(static_cast<double>(at.count()) / span_ * kWidth, 0.0, kWidth);
  }

  void Header() {
    const Timeline& timeline = model_.Events();
    out_ += "<h1>Ad session</h1>\n<p class=\"meta\">" + Safe(context_.road) + " road · session " +
            Seconds(context_.sessionTime) + " · " + std::to_string(model_.Slots().size()) +
            (model_.Slots().size() == 1 ? " slot · " : " slots · ") +
            std::to_string(timeline.Entries().size()) +
            " requests and events (the legend is at the end) · written <time class=\"generated\">" +
            Safe(generated_) + "</time></p>\n";
    // Appears only once the timeline has lost entries, because from then on the lanes show fewer
    // events than the figures count.
    if (timeline.Dropped() > 0) {
      out_ += "<p class=\"warning\" data-dropped=\"" + std::to_string(timeline.Dropped()) +
              "\">The timeline keeps the last " + std::to_string(timeline.Capacity()) +
              " requests and events: the " + std::to_string(timeline.Dropped()) +
              " before them are not on the lanes. The figures count every one.</p>\n";
    }
  }

  void Legend() {
    out_ += "<section class=\"legend\">\n<h2>Legend</h2>\n<ul>\n";
    // Lists every kind, including those with no mark in this session, so the legend is the same on
    // each page.
    for (const KindStyle& kind : kKinds) {
      out_ += "<li><i class=\"sw " + KindClass(kind.kind) + "\"></i><b>" + kind.label +
              "</b>: " + kind.meaning + "</li>\n";
    }
    out_ += "<li><b>bars</b>: a row of more than " + std::to_string(kDenseRow) +
            " marks is drawn in " + std::to_string(kSpans) +
            " spans of the session, each bar as tall as its count (the tooltip gives it)</li>\n";
    out_ += "</ul>\n</section>\n";
  }

  void Slot(const Lane& lane, const inspector::Slot& slot, const json& figures) {
    out_ += "<section class=\"lane\" data-format=\"" + std::string(ToString(lane.format)) +
            "\" data-slot=\"" + Safe(lane.unitId) + "\"";
    // Kinds without marks are written too, with 0, so a reader of the page can tell none from an
    // unknown kind. The visible rows further down skip them.
    for (const KindStyle& kind : kKinds) {
      out_ += " data-marks-" + std::string(MarkName(kind.kind)) + "=\"" +
              std::to_string(lane.Of(kind.kind).size()) + "\"";
    }
    out_ += ">\n<h2>" + std::string(ToString(lane.format)) + " <span class=\"slot\">" +
            Safe(lane.unitId) + "</span> <span class=\"state\">" +
            std::string(ToString(slot.state)) + "</span></h2>\n";
    bool any = false;
    for (const KindStyle& kind : kKinds) {
      if (lane.Of(kind.kind).empty()) continue;
      Row(kind, lane.Of(kind.kind));
      any = true;
    }
    // The axis shows the start, the middle and the end of the span. The span belongs to the whole
    // page, so the same position means the same time in every slot's lane.
    if (any) {
      out_ += "<div class=\"axis\"><span>0 s</span><span>" +
              Seconds(Millis(static_cast<long long>(span_ / 2))) + "</span><span>" +
              Seconds(Millis(static_cast<long long>(span_))) + "</span></div>\n";
    } else {
      out_ += "<p>No request or event of this slot is left on the timeline.</p>\n";
    }
    FiguresOf(figures);
    Errors(lane);
    Histogram(slot.loadLatency);
    out_ += "</section>\n";
  }

  void Row(const KindStyle& kind, const std::vector<Mark>& marks) {
    // The limit itself still counts as sparse: 240 marks are drawn one by one, 241 as spans.
    const bool dense = marks.size() > kDenseRow;
    const std::string name(MarkName(kind.kind));
    out_ += "<div class=\"row\" data-kind=\"" + name + "\" data-marks=\"" +
            std::to_string(marks.size()) + "\" data-drawn=\"" + (dense ? "spans" : "marks") +
            "\"><span class=\"k\"><i class=\"sw " + KindClass(kind.kind) + "\"></i>" + kind.label +
            " <b>" + std::to_string(marks.size()) + "</b></span>";
    // The view box must stay as wide as kWidth, since X() gives positions on that scale. All
    // vertical positions in Single and Spans assume its height of 16.
    out_ += "<svg viewBox=\"0 0 1000 16\" preserveAspectRatio=\"none\" role=\"img\" aria-label=\"" +
            std::string(kind.label) + ": " + std::to_string(marks.size()) + "\">";
    if (dense) {
      Spans(kind, marks);
    } else {
      for (const Mark& mark : marks) Single(kind, mark);
    }
    out_ += "</svg></div>\n";
  }

  void Single(const KindStyle& kind, const Mark& mark) {
    const std::string x = Number(X(mark.at));
    std::string title = std::string(kind.label) + " at " + Seconds(mark.at);
    // For a retry, the mark's since is the time of the failure it answers: a failure at 4000 ms
    // retried at 6000 ms reads "2000 ms after the failure".
    if (kind.kind == MarkKind::Retry)
      title += ", " + std::to_string((mark.at - mark.since).count()) + " ms after the failure";
    if (!mark.text.empty()) title += ": " + Safe(mark.text);
    // The title sits in a group around the lines, so hovering over a retry's dashed line shows the
    // same tooltip as its upright mark.
    out_ += "<g class=\"" + KindClass(kind.kind) + "\"><title>" + title + "</title>";
    if (kind.kind == MarkKind::Retry) {
      out_ += "<line class=\"backoff\" x1=\"" + Number(X(mark.since)) + "\" x2=\"" + x +
              "\" y1=\"8\" y2=\"8\"/>";
    }
    out_ += "<line x1=\"" + x + "\" x2=\"" + x + "\" y1=\"1\" y2=\"15\"/></g>";
  }

  void Spans(const KindStyle& kind, const std::vector<Mark>& marks) {
    std::vector<std::size_t> counts(kSpans, 0);
    for (const Mark& mark : marks) {
      // A mark at a quarter of the session has X 250 and falls in span 30 of 120. One at the very
      // end has X 1000 and would give 120, one past the last index, so the line below puts it in
      // span 119.
      const auto at = static_cast<std::size_t>(X(mark.at) / kWidth * kSpans);
      ++counts[std::min(at, kSpans - 1)];
    }
    // Row calls this only with more than kDenseRow marks, so the largest count is at least 1 and
    // can be divided by.
    const std::size_t most = *std::max_element(counts.begin(), counts.end());
    const double width = kWidth / kSpans;
    for (std::size_t i = 0; i < kSpans; ++i) {
      if (counts[i] == 0) continue;
      // Heights run from just over 2 to 15 units, so a span with a single mark stays visible
      // beside a crowded one. If the fullest span holds 10, a span of 5 is 2 + 6.5 = 8.5 units
      // tall and starts at y 6.5, which puts every bar's foot at 15.
      const double height = 2.0 + 13.0 * static_cast<double>(counts[i]) / static_cast<double>(most);
      const auto from = Millis(static_cast<long long>(span_ * static_cast<double>(i) / kSpans));
      const auto to = Millis(static_cast<long long>(span_ * static_cast<double>(i + 1) / kSpans));
      // A span is about 8.3 units wide and its bar takes 80% of that, which leaves a gap between
      // neighbors.
      out_ += "<rect class=\"span " + KindClass(kind.kind) + "\" data-count=\"" +
              std::to_string(counts[i]) + "\" x=\"" + Number(width * static_cast<double>(i)) +
              "\" width=\"" + Number(width * 0.8) + "\" y=\"" + Number(15.0 - height) +
              "\" height=\"" + Number(height) + "\"><title>" + std::to_string(counts[i]) + " × " +
              kind.label + ", " + Seconds(from) + " – " + Seconds(to) + "</title></rect>";
    }
  }

  // One figure: its label and the report's value at `path` ("counts", then
  // "load_requests"; "fill_rate"), written as the report writes it.
  void Figure(std::string_view label, const json& figures, std::string_view path,
              std::string_view key = {}) {
    // at() throws when the key is missing, so a key renamed in the JSON report makes the page fail
    // instead of quietly showing a blank figure.
    const json* value = &figures.at(std::string(path));
    std::string name(path);
    if (!key.empty()) {
      name += ".";
      name += key;
      // A null object has no keys to look up, so the null itself is kept and shown as "-".
      value = value->is_null() ? value : &value->at(std::string(key));
    }
    // dump() writes the value as JSON text, so the page and the JSON report show the same digits.
    out_ += "<div><span>" + std::string(label) + "</span><span class=\"v\" data-figure=\"" + name +
            "\">" + (value->is_null() ? std::string("-") : value->dump()) + "</span></div>";
  }

  using Figures = std::initializer_list<std::pair<std::string_view, std::string_view>>;

  // A group of figures under its title: (label, key) of the report's object
  // at `path`, or of the slot itself when `path` is empty.
  void Group(const std::string& title, const json& figures, std::string_view path, Figures keys) {
    out_ += "<div class=\"fg\"><h3>" + title + "</h3>";
    for (const auto& [label, key] : keys) {
      // With no path, each key names a field of the slot itself, so it is passed as the path and
      // the figure's name has no dot.
      if (path.empty()) {
        Figure(label, figures, key);
      } else {
        Figure(label, figures, path, key);
      }
    }
    out_ += "</div>";
  }

  void FiguresOf(const json& figures) {
    out_ += "<div class=\"figs\">";
    Group("loads", figures, "counts",
          {{"requests", "load_requests"}, {"filled", "loads_filled"}, {"errors", "load_errors"}});
    const json& fill = figures.at("fill_rate");
    // The title rounds to a whole percent while the figure beneath keeps the exact rate: 0.875
    // gives "fill, 88%" above 0.875. A null rate gets no percentage, since get<double>() would
    // throw on it.
    Group(fill.is_null() ? "fill"
                         : "fill, " + std::to_string(std::lround(fill.get<double>() * 100.0)) + "%",
          figures, "", {{"rate", "fill_rate"}});
    Group("shows", figures, "counts",
          {{"requests", "show_requests"},
           {"started", "shows_started"},
           {"errors", "show_errors"},
           {"closes", "closes"}});
    Group("rewards and clicks", figures, "counts",
          {{"granted", "rewards_granted"}, {"denied", "rewards_denied"}, {"clicks", "clicks"}});
    Group("load latency, ms", figures, "load_latency_ms",
          {{"count", "count"}, {"last", "last"}, {"median", "median"}, {"max", "max"}});
    Group("show to close, ms", figures, "show_to_close_ms",
          {{"count", "count"}, {"last", "last"}, {"median", "median"}, {"max", "max"}});
    Group("other requests", figures, "counts",
          {{"ready queries", "ready_queries"}, {"destroy requests", "destroy_requests"}});
    out_ += "</div>\n";
    const json& last = figures.at("last_error");
    out_ += "<p class=\"lasterr\">last error: ";
    if (last.is_null()) {
      out_ += "<span class=\"v\" data-figure=\"last_error\">-</span>";
    } else {
      // The text is read as a plain string rather than dumped, so it carries no JSON quotes or
      // escapes, and then goes through Safe.
      out_ += "<q class=\"v\" data-figure=\"last_error.text\">" +
              Safe(last.at("text").get<std::string>()) +
              "</q> at <span data-figure=\"last_error.at_ms\">" + last.at("at_ms").dump() +
              "</span> ms";
    }
    out_ += "</p>\n";
  }

  // The distinct error texts of the lane's failures, with their counts.
  void Errors(const Lane& lane) {
    // One distinct text's tally, with the times of its first and last occurrence in the lane's
    // order.
    struct Seen {
      std::size_t count = 0;
      Millis first{}, last{};
    };
    // The kind is part of the key, so the same text from a failed load and a failed show is listed
    // twice, each with its own count.
    std::map<std::pair<MarkKind, std::string>, Seen> texts;
    for (MarkKind kind : {MarkKind::LoadFailed, MarkKind::ShowFailed, MarkKind::Threw}) {
      for (const Mark& mark : lane.Of(kind)) {
        Seen& seen = texts[{kind, mark.text}];
        // The count is tested before it is raised, so only the first occurrence sets the start
        // time, while each one moves the end time.
        if (seen.count++ == 0) seen.first = mark.at;
        seen.last = mark.at;
      }
    }
    if (texts.empty()) return;
    std::vector<std::pair<std::pair<MarkKind, std::string>, Seen>> sorted(texts.begin(),
                                                                          texts.end());
    // Most frequent first. The sort is stable, so texts with equal counts keep the map's order by
    // kind and text, and the same session always lists them alike.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.second.count > b.second.count; });
    out_ += "<ul class=\"errors\">";
    std::size_t rest = 0, restMarks = 0;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
      const auto& [what, seen] = sorted[i];
      // Texts past the limit are only tallied: with 23 distinct texts, the 20 most frequent are
      // listed and the closing line covers the other 3 and the sum of their failures.
      if (i >= kErrorsListed) {
        ++rest;
        restMarks += seen.count;
        continue;
      }
      out_ += "<li>" + std::string(StyleOf(what.first).label) + " ×" + std::to_string(seen.count) +
              ": <q>" + Safe(what.second) + "</q> (" +
              (seen.count == 1 ? "at " + Seconds(seen.first)
                               : Seconds(seen.first) + " to " + Seconds(seen.last)) +
              ")</li>";
    }
    if (rest > 0) {
      out_ += "<li>and " + std::to_string(rest) + " other texts (" + std::to_string(restMarks) +
              " failures)</li>";
    }
    out_ += "</ul>\n";
  }

  void Histogram(const Durations& latency) {
    const auto& samples = latency.Recent();
    out_ += "<div class=\"hist\" data-samples=\"" + std::to_string(samples.size()) + "\">";
    // Returning here closes the div early and also protects the code below, which dereferences the
    // largest sample.
    if (samples.empty()) {
      out_ += "<p>No load latency yet.</p></div>\n";
      return;
    }
    const Millis most = *std::max_element(samples.begin(), samples.end());
    // The width is the longest sample divided by the number of bins, rounded down, plus 1, so that
    // sample still falls in the last bin. For 1200 ms it is 1212 / 12 = 101, and 1200 / 101 gives
    // bin 11; a width of 100 would give bin 12, which does not exist. If every sample is 0, the
    // width is 1 ms.
    const long long bin = std::max<long long>(1, (most.count() + kBins) / kBins);
    std::array<std::size_t, kBins> counts{};
    for (const Millis sample : samples)
      ++counts[std::min<std::size_t>(static_cast<std::size_t>(sample.count() / bin), kBins - 1)];
    // At least one sample was counted, so this is never 0 when the heights are divided by it.
    const std::size_t tallest = *std::max_element(counts.begin(), counts.end());
    // Durations keeps only its most recent samples, and the sentence says so once some are gone:
    // "last 1000 loads of 1500". Until then it gives the plain number.
    out_ += "<p>Load latency of the " +
            (samples.size() == latency.Count() ? std::string("") : "last ") +
            std::to_string(samples.size()) + " loads" +
            (samples.size() == latency.Count() ? std::string("")
                                               : " of " + std::to_string(latency.Count())) +
            ", in bins of " + std::to_string(bin) + " ms</p>";
    out_ +=
        "<svg viewBox=\"0 0 240 60\" preserveAspectRatio=\"none\" role=\"img\" "
        "aria-label=\"load latency histogram\">";
    for (std::size_t i = 0; i < kBins; ++i) {
      if (counts[i] == 0) continue;
      // Heights run from just over 1 to 58 of the 60 units, so a bin with one load among many can
      // still be seen and the tallest bar stays clear of the top.
      const double height =
          1.0 + 57.0 * static_cast<double>(counts[i]) / static_cast<double>(tallest);
      // Each bar is 18 units wide with 1 free on either side. Bins include their lower bound but
      // not the next one's, so with a width of 100 ms the bin at index 3 reads "300 to 399 ms".
      out_ += "<rect data-count=\"" + std::to_string(counts[i]) + "\" x=\"" +
              Number(20.0 * static_cast<double>(i) + 1.0) + "\" width=\"18\" y=\"" +
              Number(60.0 - height) + "\" height=\"" + Number(height) + "\"><title>" +
              std::to_string(counts[i]) + " loads took " +
              std::to_string(bin * static_cast<long long>(i)) + " to " +
              std::to_string(bin * static_cast<long long>(i + 1) - 1) + " ms</title></rect>";
    }
    out_ += "</svg><div class=\"axis\"><span>0 ms</span><span>" +
            std::to_string(bin * static_cast<long long>(kBins)) + " ms</span></div></div>\n";
  }

  const Model& model_;
  // WriteHtmlReport passes a temporary context. That works because the page is finished before the
  // call's full expression ends; a Page kept longer would be left with a dangling reference.
  const ReportContext& context_;
  std::string_view generated_;
  // The length of the time axis in milliseconds, never below 1. It is a double so that X() divides
  // without truncating.
  double span_ = 1.0;
  std::string out_;
};

// Uses gmtime_r, which fills a local struct, rather than gmtime, whose shared result another call
// could overwrite.
std::string UtcNow() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc);
  return text;
}

}  // namespace

std::string HtmlReport(const Model& model, const ReportContext& context,
                       std::string_view generated) {
  // The Page lives only for this expression, so each call starts with an empty buffer.
  return Page(model, context, generated).Write();
}

void WriteHtmlReport(const std::filesystem::path& path) {
  const AdInspector& inspector = AdInspector::Instance();
  // The whole page is built in memory before the file is touched, so an exception while building
  // it leaves an existing report as it was.
  const std::string page = HtmlReport(
      inspector.Current(),
      {lumora::ToString(lumora::SelectedAdPlatform()), inspector.SessionTime()}, UtcNow());
  plexa::WriteFile(path, page, "the inspector's HTML report");
}

}  // namespace lumora::inspector
