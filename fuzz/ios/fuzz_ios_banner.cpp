// Fuzzes the parse step of the iOS banner receiver (see ios_fuzz_harness.h
// for what is checked after every input).
#include <cstddef>
#include <cstdint>
#include <string>

#include "ios/lm_banner_ads_client_ios.h"
#include "ios_fuzz_harness.h"

namespace {

using Client = LMBannerAdsClient_iOS;
using ios_fuzz::Raised;
using ios_fuzz::Value;
using Map = plexa::json::PayloadMap;

// Reads the unit id from the harness's own parse of the payload, so the rows' expected text does
// not depend on what the receiver passed to its handlers.
std::string Unit(const Map& m) { return Value(m, "unitIdKey"); }

// No row for "AdDidOpen" or "AdFailedToOpen".
const std::vector<ios_fuzz::Row> kRows = {
    {"AdLoadSuccess", "Banner广告加载成功！", [](const Map& m) { return "load:" + Unit(m); }},
    {"AdLoadError", "Banner广告加载失败！",
     [](const Map& m) { return "loadError:" + Unit(m) + ":" + Value(m, "errorMsg"); }},
    {"AdDidClose", "Banner广告已经关闭！", [](const Map& m) { return "close:" + Unit(m); }},
    {"DidClickAds", "Banner广告已经点击广告！", [](const Map& m) { return "click:" + Unit(m); }},
};

// Set once at start-up and kept for the whole process, so every input meets the same receiver and
// state left behind by one input can show up in a later one.
std::shared_ptr<Client> gReceiver;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ios_fuzz::Setup();
  gReceiver = ios_fuzz::AttachReceiver<Client>();
  Client::onLoadSuccessHandler.Add(Client::LMBannerAdsLoadSuccess::Of(
      [](const std::string& u) { Raised().push_back("load:" + u); }));
  // The label and colons must match the "AdLoadError" row exactly, since the harness compares
  // whole strings. An empty error text still leaves its colon, as in "loadError:60300:".
  Client::onLoadErrorHandler.Add(
      Client::LMBannerAdsLoadError::Of([](const std::string& u, const std::string& e) {
        Raised().push_back("loadError:" + u + ":" + e);
      }));
  Client::onCloseHandler.Add(Client::LMBannerAdsClosed::Of(
      [](const std::string& u) { Raised().push_back("close:" + u); }));
  Client::onClickedHandler.Add(Client::LMBannerAdsDidClicked::Of(
      [](const std::string& u) { Raised().push_back("click:" + u); }));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Building the string from pointer and length keeps NUL bytes in the input. The fixed payload's
  // shouldReward leaves no trace in "close:60300", because this close handler takes the unit id
  // alone.
  ios_fuzz::RunOne(*gReceiver, "OCBannerAdsCallBack",
                   std::string(reinterpret_cast<const char*>(data), size), kRows,
                   R"({"callbackFunc":"AdDidClose","unitIdKey":"60300","shouldReward":"true"})",
                   "close:60300");
  return 0;
}
