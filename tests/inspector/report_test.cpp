// What the inspector writes out: the JSON report (its documented schema,
// key for key) and the aligned text table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include <lumora/ads_api/lm_ads.h>
#include <lumora/inspector/ad_inspector.h>
#include <lumora/inspector/model.h>
#include <lumora/inspector/report.h>
#include <lumora/inspector/text_table.h>

namespace {

using lumora::AdActivity;
using lumora::AdFormat;
using lumora::inspector::Millis;
using lumora::inspector::Model;
using nlohmann::json;
using A = AdActivity;

// A rewarded slot that loaded, showed and rewarded, and a banner whose load
// failed with a Chinese error text.
Model SmallSession() {
  // The times tell the starting points apart: the close at 2180 comes 2000 ms after Shown at 180,
  // not 2010 after the request at 170. The banner's ShowRequest also counts as its load request,
  // and its failure gives a fill rate of 0, not an absent one.
  Model model;
  model.Record({AdFormat::Rewarded, A::LoadRequest, "60300"}, Millis(0));
  model.Record({AdFormat::Rewarded, A::Loaded, "60300"}, Millis(150));
  model.Record({AdFormat::Rewarded, A::ReadyQuery, "60300", {}, true}, Millis(160));
  model.Record({AdFormat::Rewarded, A::ShowRequest, "60300"}, Millis(170));
  model.Record({AdFormat::Rewarded, A::Shown, "60300"}, Millis(180));
  model.Record({AdFormat::Rewarded, A::Closed, "60300", {}, true}, Millis(2180));
  model.Record({AdFormat::Banner, A::ShowRequest, "横幅", {}, false, 1}, Millis(3000));
  model.Record({AdFormat::Banner, A::LoadFailed, "横幅", "无广告填充"}, Millis(3400));
  return model;
}

TEST(InspectorReport, FollowsTheDocumentedSchema) {
  Model model = SmallSession();
  // Cut only after the eight records, so five are dropped and three stay, while the slots still
  // hold the full counts.
  model.SetTimelineCapacity(3);
  const auto ordered = lumora::inspector::Report(model, {"ios", Millis(4000)});
  // Key order is checked on the report itself, because the default nlohmann json type used below
  // sorts its keys and would hide it.
  EXPECT_EQ(ordered.begin().key(), "version");
  const json report = json::parse(ordered.dump());
  const json expected = json::parse(R"({
    "version": 1,
    "road": "ios",
    "session_ms": 4000,
    "slots": [
      {"format": "rewarded", "slot": "60300", "state": "closed",
       "counts": {"load_requests": 1, "loads_filled": 1, "load_errors": 0,
                  "show_requests": 1, "shows_started": 1, "show_errors": 0,
                  "clicks": 0, "closes": 1, "rewards_granted": 1, "rewards_denied": 0,
                  "ready_queries": 1, "destroy_requests": 0},
       "fill_rate": 1.0,
       "last_error": null,
       "load_latency_ms": {"count": 1, "last": 150, "median": 150, "max": 150},
       "show_to_close_ms": {"count": 1, "last": 2000, "median": 2000, "max": 2000}},
      {"format": "banner", "slot": "横幅", "state": "failed",
       "counts": {"load_requests": 1, "loads_filled": 0, "load_errors": 1,
                  "show_requests": 1, "shows_started": 0, "show_errors": 0,
                  "clicks": 0, "closes": 0, "rewards_granted": 0, "rewards_denied": 0,
                  "ready_queries": 0, "destroy_requests": 0},
       "fill_rate": 0.0,
       "last_error": {"text": "无广告填充", "at_ms": 3400},
       "load_latency_ms": null,
       "show_to_close_ms": null}
    ],
    "timeline": {
      "capacity": 3,
      "dropped": 5,
      "entries": [
        {"at_ms": 2180, "format": "rewarded", "slot": "60300", "event": "closed", "text": "rewarded"},
        {"at_ms": 3000, "format": "banner", "slot": "横幅", "event": "show_request", "text": "position 1"},
        {"at_ms": 3400, "format": "banner", "slot": "横幅", "event": "load_failed", "text": "无广告填充"}
      ]
    }
  })");
  EXPECT_EQ(report, expected) << report.dump(2);
}

TEST(InspectorReport, WriteReportWritesTheCurrentSessionAndFailsLoudly) {
  // The iOS road exists in every configuration (the Android one not in ios).
  lumora::SelectAdPlatform(lumora::AdPlatform::iOS);
  auto& inspector = lumora::inspector::AdInspector::Instance();
  // The inspector hears observations only once enabled, so this has to come before the reports.
  inspector.Enable();
  lumora::AdObservers::Report({AdFormat::Interstitial, A::LoadRequest, "7"});
  // Bytes that are not UTF-8 (from a broken SDK) must not lose the report.
  lumora::AdObservers::Report({AdFormat::Interstitial, A::LoadFailed, "7", "bad \xff byte"});

  const auto path = std::filesystem::path(::testing::TempDir()) / "inspector-report.json";
  lumora::inspector::WriteReport(path);
  std::ifstream in(path);
  const json report = json::parse(in);
  std::filesystem::remove(path);
  EXPECT_EQ(report["version"], lumora::inspector::kReportVersion);
  EXPECT_EQ(report["road"], "ios");
  // Both observations name the same slot, so they merge into one; fatal, because the lines below
  // index into it.
  ASSERT_EQ(report["slots"].size(), 1u);
  EXPECT_EQ(report["slots"][0]["state"], "failed");
  // The stray byte comes out as EF BF BD, the UTF-8 form of U+FFFD, so the file remains valid JSON
  // and the rest of the text survives.
  EXPECT_EQ(report["slots"][0]["last_error"]["text"], "bad \xEF\xBF\xBD byte");
  EXPECT_EQ(report["timeline"]["entries"].size(), 2u);

  // The writer does not create folders: a missing parent is an error the caller sees.
  EXPECT_THROW(lumora::inspector::WriteReport(std::filesystem::path(::testing::TempDir()) /
                                              "no-such-folder" / "report.json"),
               std::runtime_error);
  // A full disk shows only when the file is closed: that counts too.
  try {
    // /dev/full opens normally but fails every write with ENOSPC. The expected message has to
    // carry the path and the system's reason.
    lumora::inspector::WriteReport("/dev/full");
    ADD_FAILURE() << "a report written to /dev/full";
  } catch (const std::runtime_error& failure) {
    EXPECT_STREQ(failure.what(),
                 R"(cannot write the inspector report to "/dev/full": No space left on device)");
  }
}

TEST(InspectorTable, AlignsColumnsByCharacters) {
  // Loads reads requests/filled/errors, shows requests/started/errors, rewards granted/denied, and
  // both ms columns last/median/max; a dash marks a figure that was not measured. 横幅 is two
  // characters but four columns wide, so three spaces follow it where 60300 gets two.
  EXPECT_EQ(lumora::inspector::SlotTable(SmallSession()),
            "format    slot   state   loads  fill  shows  clicks  closes  rewards  load ms      "
            "show ms         last error\n"
            "rewarded  60300  closed  1/1/0  100%  1/1/0  0       1       1/0      150/150/150  "
            "2000/2000/2000  -\n"
            "banner    横幅   failed  1/0/1  0%    1/0/0  0       0       0/0      -            "
            "-               无广告填充 (at 3.400 s)\n");
  // Texts from the game and the SDK cannot break a row or drive the terminal.
  Model forged;
  // The newline and the escape byte are printed as visible \n and \x1b, so one slot stays one row,
  // and the width is that of the escaped text: a\nb takes four columns. A failure with no request
  // before it still counts, hence 0/0/1.
  forged.Record({AdFormat::Rewarded, A::LoadFailed, "a\nb", "\x1b[2Jboom\n[exception] x"},
                Millis(0));
  EXPECT_EQ(lumora::inspector::SlotTable(forged),
            "format    slot  state   loads  fill  shows  clicks  closes  rewards  load ms  "
            "show ms  last error\n"
            "rewarded  a\\nb  failed  0/0/1  0%    0/0/0  0       0       0/0      -        "
            "-        \\x1b[2Jboom\\n[exception] x (at 0.000 s)\n");
  // Widths by Unicode's East Asian Width: emoji and CJK beyond the basic
  // plane take two columns, a combining mark none, a byte that is not UTF-8 one.
  Model wide;
  // The ids are already in byte order, so the rows come out as listed here. The widest, 广告 plus an
  // emoji, takes 2 + 2 + 2 = 6 columns, and with a gap of two each id is padded to 8: a one-column
  // id gets seven spaces.
  for (const char* slot : {"a\U0001F600", "e\u0301", "广告\U0001F600", "\U00020000", "\xff"}) {
    wide.Record({AdFormat::Rewarded, A::LoadRequest, slot}, Millis(0));
  }
  // No load has ended here, so fill is a dash and not 0%.
  const std::string tail =
      "loading  1/0/0  -     0/0/0  0       0       0/0      -        -        -\n";
  EXPECT_EQ(lumora::inspector::SlotTable(wide),
            "format    slot    state    loads  fill  shows  clicks  closes  rewards  load ms  "
            "show ms  last error\n"
            "rewarded  a\U0001F600     " +
                tail +                                 // 3 columns
                "rewarded  e\u0301       " + tail +    // 1
                "rewarded  广告\U0001F600  " + tail +  // 6
                "rewarded  \U00020000      " + tail +  // 2
                "rewarded  \xff       " + tail);       // 1
  // With no slots the header still prints, each column as wide as its heading.
  EXPECT_EQ(lumora::inspector::SlotTable(Model()),
            "format  slot  state  loads  fill  shows  clicks  closes  rewards  load ms  show ms  "
            "last error\n");
}

}  // namespace
