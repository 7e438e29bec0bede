// The inspector's HTML page: texts from the game and the SDK escaped, no
// secret's value, nothing from outside the page, the JSON report's figures,
// and a dense session drawn in spans whose counts add up to every mark.
#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include <lumora/inspector/html_report.h>
#include <lumora/inspector/html_text.h>
#include <lumora/inspector/model.h>
#include <lumora/inspector/report.h>
#include <lumora/platform/engine/settings.h>

namespace {

using lumora::AdActivity;
using lumora::AdFormat;
using lumora::inspector::HtmlReport;
using lumora::inspector::HtmlText;
using lumora::inspector::Millis;
using lumora::inspector::Model;
using A = AdActivity;

// The tests record made-up ad sessions into a Model, render them with HtmlReport and search the
// returned string, so what they check is the exact markup and not a parsed page. Count tallies a
// piece of text, and Attribute reads one data attribute from the tag around a marker. The two
// hostile strings serve both the escaping test and the page test. Models are local to each test,
// while Settings are shared by the process, so the test that sets them also erases them.
const std::string kScript = "<script>alert(1)</script>";
// The leading quote and bracket would end an attribute value and its tag, a way out that kScript,
// which starts with a tag, does not try.
const std::string kBreakOut = "\"><img src=x onerror=alert(1)>";

TEST(InspectorHtmlText, WritesMarkupAndControlsAsText) {
  // Controls come out as visible escapes: the newline as a backslash and n, byte 0x1b as the four
  // characters \x1b. Tab is the exception and passes unchanged. The byte 0xff, which UTF-8 never
  // uses, becomes U+FFFD, whose three bytes are EF BF BD.
  const struct {
    std::string text, html;
  } cases[] = {
      {kScript, "&lt;script&gt;alert(1)&lt;/script&gt;"},
      {kBreakOut, "&quot;&gt;&lt;img src=x onerror=alert(1)&gt;"},
      {"a&b 'c'", "a&amp;b &#39;c&#39;"},
      {"无广告填充", "无广告填充"},
      {"line\nbreak\x1b[31m", "line\\nbreak\\x1b[31m"},
      {"bad \xff byte", "bad \xEF\xBF\xBD byte"},
      {"tab\tkept", "tab\tkept"},
  };
  for (const auto& c : cases) EXPECT_EQ(HtmlText(c.text), c.html) << c.text;
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t count = 0;
  // The search resumes one character further on, so overlapping matches count too: "aa" is found
  // twice in "aaa".
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    ++count;
  return count;
}

// The value of one data attribute of the element that holds `marker`.
std::string Attribute(const std::string& page, const std::string& marker, const std::string& name) {
  // Only the first occurrence of the marker is looked at, so on a page with several such elements
  // the marker must single one out.
  const std::size_t at = page.find(marker);
  // A missing marker or attribute comes back as a text that names it, so the caller's EXPECT_EQ
  // fails with a readable message.
  if (at == std::string::npos) return "(no " + marker + ")";
  // Searching outward for the nearest brackets finds the whole tag only while attribute values
  // hold no raw < or >, which the page's escaping provides.
  const std::size_t start = page.rfind('<', at);
  const std::size_t end = page.find('>', at);
  const std::string tag = page.substr(start, end - start);
  // The match keeps iterators into `tag`, so that string has to be a named variable that lives
  // until the result is returned.
  std::smatch match;
  // The space before the name and the =" after it make the match exact: data-marks-load does not
  // pick up data-marks-loaded. The name enters the pattern unescaped, so it must hold no regex
  // characters.
  if (!std::regex_search(tag, match, std::regex(" " + name + "=\"([^\"]*)\"")))
    return "(no " + name + ")";
  return match[1];
}

TEST(InspectorHtmlReport, TextsFromTheSdkAndSlotIdsStayText) {
  Model model;
  // Each hostile text is used once as a slot id and once as an error, so both go through both
  // places.
  model.Record({AdFormat::Rewarded, A::LoadRequest, kBreakOut}, Millis(0));
  model.Record({AdFormat::Rewarded, A::LoadFailed, kBreakOut, kScript}, Millis(100));
  model.Record({AdFormat::Banner, A::ShowRequest, kScript}, Millis(200));
  model.Record({AdFormat::Banner, A::LoadFailed, kScript, kBreakOut}, Millis(300));
  const std::string page = HtmlReport(model, {"android", Millis(1000)}, "<b>now</b>");

  // The tag is left open in the search text, so one with attributes would be found as well.
  EXPECT_EQ(page.find("<script"), std::string::npos);
  EXPECT_EQ(page.find("<img"), std::string::npos);
  EXPECT_EQ(page.find("<b>now"), std::string::npos);
  // In the slot's attribute, its heading, its error list, its tooltips and its last error.
  EXPECT_NE(page.find("data-slot=\"&quot;&gt;&lt;img src=x onerror=alert(1)&gt;\""),
            std::string::npos);
  EXPECT_GE(Count(page, "&lt;script&gt;alert(1)&lt;/script&gt;"), 4u);
}

TEST(InspectorHtmlReport, NoSecretSettingsValueAppears) {
  const std::string key = "5f0c1e2d3b4a59687766554433221100";
  // Both values are set before the page is made, and the key is also put in the slot id, so the
  // searches below cover more than error texts.
  plexa::Settings::Set("lumora.pubKey", key);
  plexa::Settings::Set("appsflyer.devKey", "abcdefghij0123456789AB");
  Model model;
  model.Record({AdFormat::Rewarded, A::LoadRequest, "slot " + key}, Millis(0));
  model.Record({AdFormat::Rewarded, A::LoadFailed, "slot " + key,
                "bad key " + key + ", dev key abcdefghij0123456789AB"},
               Millis(100));
  const std::string page = HtmlReport(model, {"android", Millis(1000)}, "now");
  EXPECT_EQ(page.find(key), std::string::npos);
  EXPECT_EQ(page.find("abcdefghij0123456789AB"), std::string::npos);
  // The placeholder's own brackets must arrive escaped, or a browser would take it for a tag.
  EXPECT_NE(page.find("bad key &lt;secret&gt;, dev key &lt;secret&gt;"), std::string::npos);
  plexa::Settings::Erase("lumora.pubKey");
  plexa::Settings::Erase("appsflyer.devKey");
}

TEST(InspectorHtmlReport, NamesNothingOutsideThePageAndRunsNoScript) {
  Model model;
  model.Record({AdFormat::Rewarded, A::LoadRequest, "https://ads.example/slot"}, Millis(0));
  const std::string page = HtmlReport(model, {"ios", Millis(10)}, "now");
  for (const char* outside : {"src=", "href=", "url(", "@import", "<link", "<iframe", "<object"})
    EXPECT_EQ(page.find(outside), std::string::npos) << outside;
  // The one address is the slot id's text.
  EXPECT_EQ(Count(page, "https://"), Count(page, "https://ads.example/slot"));
  // This policy makes the browser refuse scripts, images and other loads, and allows only inline
  // styles.
  EXPECT_NE(page.find("content=\"default-src 'none'; style-src 'unsafe-inline'\""),
            std::string::npos);
}

TEST(InspectorHtmlReport, FiguresAreTheJsonReportsValues) {
  // Three loads: the first fails, the others fill after 1350 - 1100 = 250 ms and 2150 - 2000 = 150
  // ms.
  Model model;
  model.Record({AdFormat::Rewarded, A::LoadRequest, "60300"}, Millis(0));
  model.Record({AdFormat::Rewarded, A::LoadFailed, "60300", "no fill"}, Millis(100));
  model.Record({AdFormat::Rewarded, A::LoadRequest, "60300"}, Millis(1100));
  model.Record({AdFormat::Rewarded, A::Loaded, "60300"}, Millis(1350));
  model.Record({AdFormat::Rewarded, A::LoadRequest, "60300"}, Millis(2000));
  model.Record({AdFormat::Rewarded, A::Loaded, "60300"}, Millis(2150));
  const auto report = lumora::inspector::Report(model, {"android", Millis(3000)});
  const std::string page = HtmlReport(model, {"android", Millis(3000)}, "now");
  const auto& slot = report["slots"][0];
  const struct {
    std::string figure;
    nlohmann::ordered_json value;
  } figures[] = {
      {"counts.load_requests", slot["counts"]["load_requests"]},
      {"counts.load_errors", slot["counts"]["load_errors"]},
      {"fill_rate", slot["fill_rate"]},
      {"load_latency_ms.median", slot["load_latency_ms"]["median"]},
      {"load_latency_ms.max", slot["load_latency_ms"]["max"]},
  };
  for (const auto& f : figures) {
    // The value is compared in its JSON spelling, and the "<" after it stops a 3 from matching the
    // start of 30.
    EXPECT_NE(page.find("data-figure=\"" + f.figure + "\">" + f.value.dump() + "<"),
              std::string::npos)
        << f.figure << " " << f.value.dump();
  }
  // Nothing was shown in this session, so the figure has no value and the page prints a dash.
  EXPECT_NE(page.find("data-figure=\"show_to_close_ms.median\">-<"), std::string::npos);
  EXPECT_NE(page.find("data-figure=\"last_error.text\">no fill<"), std::string::npos);
  // The load at 1100 follows the failure at 100 and counts as the retry; those at 0 and 2000 are
  // plain loads.
  EXPECT_EQ(Attribute(page, "data-format=\"rewarded\"", "data-marks-retry"), "1");
  EXPECT_EQ(Attribute(page, "data-format=\"rewarded\"", "data-marks-load"), "2");
  EXPECT_EQ(Attribute(page, "class=\"hist\"", "data-samples"), "2");
}

TEST(InspectorHtmlReport, ADenseRowIsDrawnInSpansThatCountEveryMark) {
  constexpr int kCycles = 20000;
  Model model;
  // Each cycle records four entries, so the timeline needs room for 80,000; with less, early
  // entries would be dropped and the counts below would fall short.
  model.SetTimelineCapacity(4 * kCycles);
  for (int i = 0; i < kCycles; ++i) {
    // Within a cycle the load takes 200 to 499 ms, the show comes at 600 and the close at 2600.
    // The next load is then 400 ms after the close, and the expected counts have it as a load, not
    // a preload.
    const long long t = 3000LL * i;
    model.Record({AdFormat::Rewarded, A::LoadRequest, "60300"}, Millis(t));
    model.Record({AdFormat::Rewarded, A::Loaded, "60300"}, Millis(t + 200 + i % 300));
    model.Record({AdFormat::Rewarded, A::Shown, "60300"}, Millis(t + 600));
    model.Record({AdFormat::Rewarded, A::Closed, "60300", "rewarded", true}, Millis(t + 2600));
  }
  const std::string page = HtmlReport(model, {"android", Millis(3000LL * kCycles)}, "now");
  EXPECT_EQ(Attribute(page, "data-format=\"rewarded\"", "data-marks-loaded"), "20000");
  EXPECT_EQ(Attribute(page, "data-kind=\"loaded\"", "data-drawn"), "spans");
  // Every row is dense: each has its spans, and their counts add up to its marks.
  const std::regex span("<rect class=\"span k-([a-z-]+)\" data-count=\"([0-9]+)\"");
  // Spans are summed by kind. A rewarded close yields both a closed and a reward mark, so four
  // entries a cycle give five kinds.
  std::map<std::string, long long> counted;
  for (auto it = std::sregex_iterator(page.begin(), page.end(), span); it != std::sregex_iterator();
       ++it)
    counted[(*it)[1]] += std::stoll((*it)[2]);
  EXPECT_EQ(counted, (std::map<std::string, long long>{{"load", kCycles},
                                                       {"loaded", kCycles},
                                                       {"shown", kCycles},
                                                       {"closed", kCycles},
                                                       {"reward", kCycles}}));
  // The cycles make 100,000 marks, so the limit leaves about two bytes for each, far too few to
  // draw them one by one.
  EXPECT_LT(page.size(), 200u * 1024u) << "a page that opens at once";
}

TEST(InspectorHtmlReport, SaysHowManyEntriesTheTimelineLost) {
  Model model;
  // Five loads into a timeline of two leave three dropped. The request count still says 5, as it
  // does not depend on the timeline, while the lane can only draw the two entries kept.
  model.SetTimelineCapacity(2);
  for (int i = 0; i < 5; ++i)
    model.Record({AdFormat::Interstitial, A::LoadRequest, "i"}, Millis(i));
  const std::string page = HtmlReport(model, {"android", Millis(10)}, "now");
  EXPECT_EQ(Attribute(page, "class=\"warning\"", "data-dropped"), "3");
  EXPECT_NE(page.find("data-figure=\"counts.load_requests\">5<"), std::string::npos);
  EXPECT_EQ(Attribute(page, "data-format=\"interstitial\"", "data-marks-load"), "2");
}

}  // namespace
