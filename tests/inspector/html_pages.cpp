// Writes the inspector's page and JSON report of sessions made up for the
// browser test (html_report_browser_test.py), into the folder it is given:
//   hostile   slot ids and error texts that try to break out of the page,
//             and a secret setting's value inside an error text
//   dense     20,000 ad cycles on one rewarded slot (bench/support/ad_cycles.h,
//             the session whose page the inspector's benchmark times)
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include <lumora/inspector/html_report.h>
#include <lumora/inspector/model.h>
#include <lumora/inspector/report.h>
#include <lumora/platform/engine/settings.h>
#include <lumora/platform/engine/write_file.h>

#include "../../bench/support/ad_cycles.h"

namespace {

using lumora::AdActivity;
using lumora::AdFormat;
using lumora::inspector::Millis;
using lumora::inspector::Model;
using A = AdActivity;

// The secret that the browser test looks for in the pages.
constexpr const char* kSecret = "5f0c1e2d3b4a59687766554433221100";

Model Hostile() {
  Model model;
  const std::string script = "<script>document.title='pwned'</script>";
  const std::string breakOut = "\"><img src=x onerror=alert(1)>";
  model.Record({AdFormat::Rewarded, A::LoadRequest, breakOut}, Millis(0));
  model.Record({AdFormat::Rewarded, A::LoadFailed, breakOut, script}, Millis(120));
  model.Record({AdFormat::Rewarded, A::LoadRequest, breakOut}, Millis(1120));
  model.Record({AdFormat::Rewarded, A::Loaded, breakOut}, Millis(1400));
  model.Record({AdFormat::Interstitial, A::LoadRequest, script}, Millis(200));
  model.Record({AdFormat::Interstitial, A::LoadFailed, script,
                std::string("invalid key ") + kSecret + " " + breakOut},
               Millis(900));
  model.Record({AdFormat::Banner, A::ShowRequest, "横幅 & <b>bold</b>", {}, false, 1}, Millis(300));
  model.Record({AdFormat::Banner, A::Loaded, "横幅 & <b>bold</b>"}, Millis(650));
  model.Record({AdFormat::Banner, A::Clicked, "横幅 & <b>bold</b>"}, Millis(1700));
  return model;
}

void Write(const std::filesystem::path& folder, const std::string& name, const Model& model,
           Millis session) {
  const lumora::inspector::ReportContext context{"android", session};
  plexa::WriteFile(folder / (name + ".html"),
                   lumora::inspector::HtmlReport(model, context, "2027-01-01 00:00:00 UTC"),
                   "a page");
  plexa::WriteFile(folder / (name + ".json"), lumora::inspector::Report(model, context).dump(2),
                   "a report");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  try {
    plexa::Settings::Set("lumora.pubKey", kSecret);
    Write(argv[1], "hostile", Hostile(), Millis(2000));
    constexpr int kCycles = 20000;
    Write(argv[1], "dense", bench::AdCycles(kCycles), bench::AdCyclesLength(kCycles));
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "%s\n", failure.what());
    return 1;
  }
  return 0;
}
