// Fuzzes the parse step of the iOS interstitial receiver (see
// ios_fuzz_harness.h for what is checked after every input).
#include <cstddef>
#include <cstdint>
#include <string>

#include "ios/lm_interstitial_ads_client_ios.h"
#include "ios_fuzz_harness.h"

namespace {

using Client = LMInterstitialAdsClient_iOS;
using ios_fuzz::Raised;
using ios_fuzz::Value;
using Map = plexa::json::PayloadMap;

std::string Unit(const Map& m) { return Value(m, "unitIdKey"); }
// With no error text the result still ends in a colon, such as "60300:", which is also what the
// load-error handler below records.
std::string UnitError(const Map& m) { return Unit(m) + ":" + Value(m, "errorMsg"); }

// A failure to open goes to the load-error list.
const std::vector<ios_fuzz::Row> kRows = {
    {"AdLoadSuccess", "插屏广告加载成功！", [](const Map& m) { return "load:" + Unit(m); }},
    {"AdLoadError", "插屏广告加载失败！", [](const Map& m) { return "loadError:" + UnitError(m); }},
    {"AdDidClose", "插屏广告已经关闭！", [](const Map& m) { return "close:" + Unit(m); }},
    {"DidClickAds", "插屏广告已经点击广告！", [](const Map& m) { return "click:" + Unit(m); }},
    {"AdFailedToOpen", "插屏广告打开失败！",
     [](const Map& m) { return "loadError:" + UnitError(m); }},
};

// Shared by all inputs: created in LLVMFuzzerInitialize, which libFuzzer calls before the first
// input, and dereferenced without a check on each run.
std::shared_ptr<Client> gReceiver;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Has to run before any input is delivered, because it registers the listener that records the
  // log lines RunOne compares.
  ios_fuzz::Setup();
  gReceiver = ios_fuzz::AttachReceiver<Client>();
  Client::onLoadSuccessHandler.Add(Client::LMInterstitialAdsLoadSuccess::Of(
      [](const std::string& u) { Raised().push_back("load:" + u); }));
  // One handler covers both "AdLoadError" and "AdFailedToOpen", so what it records cannot tell
  // them apart; the row's log message does.
  Client::onLoadErrorHandler.Add(
      Client::LMInterstitialAdsLoadError::Of([](const std::string& u, const std::string& e) {
        Raised().push_back("loadError:" + u + ":" + e);
      }));
  Client::onCloseHandler.Add(Client::LMInterstitialAdsDidClose::Of(
      [](const std::string& u) { Raised().push_back("close:" + u); }));
  Client::onClickedHandler.Add(Client::LMInterstitialAdsDidClicked::Of(
      [](const std::string& u) { Raised().push_back("click:" + u); }));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // After the fuzzed input, RunOne sends this fixed payload to the same receiver. It takes the
  // failure-to-open path without an errorMsg, hence the empty text after the last colon in
  // "loadError:60300:".
  ios_fuzz::RunOne(*gReceiver, "OCInterstitialAdsCallBack",
                   std::string(reinterpret_cast<const char*>(data), size), kRows,
                   R"({"callbackFunc":"AdFailedToOpen","unitIdKey":"60300"})", "loadError:60300:");
  return 0;
}
