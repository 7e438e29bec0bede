// Fuzzes the parse step of one iOS receiver (chosen at build time by
// LUMORA_FUZZ_CLIENT: 1 rewarded video, 2 interstitial, 3 banner; see
// ios_fuzz_harness.h for what is checked after every input).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <lumora/ios/lm_banner_ads_client_ios.h>
#include <lumora/ios/lm_interstitial_ads_client_ios.h>
#include <lumora/ios/lm_reward_ads_client_ios.h>

#include "ios_fuzz_harness.h"

namespace {

using ios_fuzz::Record;
using ios_fuzz::Value;
using Map = plexa::json::PayloadMap;

std::string Unit(const Map& m) { return Value(m, "unitIdKey"); }
// The colon stays even when the error text is empty, so unit "60300" gives "60300:", the same
// shape Record produces for two arguments.
std::string UnitError(const Map& m) { return Unit(m) + ":" + Value(m, "errorMsg"); }

// The interstitial and banner receivers' lists, which have the same names.
template <class Receiver>
void RecordLoadCloseAndClick() {
  // Each label must equal the prefix its row in kRows expects. Record appends however many
  // arguments a list passes, so the same call serves the one-text lists and the error list with
  // its two texts.
  Record(Receiver::onLoadSuccessHandler, "load");
  Record(Receiver::onLoadErrorHandler, "loadError");
  Record(Receiver::onCloseHandler, "close");
  Record(Receiver::onClickedHandler, "click");
}

}  // namespace

#if LUMORA_FUZZ_CLIENT == 1
namespace {

using Client = LMRewardAdsClient_iOS;
// Must be the exact name of the receiver's callback method: DeliverAndCheck aborts when
// ReceiveMessage returns false for it.
const char* const kMethod = "OCRewardAdsCallBack";
const char* const kValid =
    R"({"callbackFunc":"AdDidClose","unitIdKey":"60300","shouldReward":"true"})";
const char* const kValidRaised = "close:60300:true";

// A payload is matched to a row by its callbackFunc text, and a name without a row must log the
// unknown-function line and raise nothing. A failure to open has its own label here, "showError",
// kept apart from "loadError".
const std::vector<ios_fuzz::Row> kRows = {
    {"AdLoadSuccess", "Plexa激励视频加载成功！", [](const Map& m) { return "load:" + Unit(m); }},
    {"AdLoadError", "Plexa激励视频加载失败！",
     [](const Map& m) { return "loadError:" + UnitError(m); }},
    {"AdDidOpen", "Plexa激励视频已经展示！", [](const Map& m) { return "show:" + Unit(m); }},
    {"AdDidClose", "Plexa激励视频已经关闭！",
     [](const Map& m) {
       // Only the exact text "true" counts as a reward. A JSON string "true" gives
       // "close:60300:true", while a missing key, "1" or the bare literal true, which the reader
       // turns into "True", is expected to give "close:60300:false".
       return "close:" + Unit(m) + (Value(m, "shouldReward") == "true" ? ":true" : ":false");
     }},
    {"DidClickAds", "Plexa激励视频已经点击广告！", [](const Map& m) { return "click:" + Unit(m); }},
    {"AdFailedToOpen", "Plexa激励视频打开失败！",
     [](const Map& m) { return "showError:" + UnitError(m); }},
};

void Subscribe() {
  Record(Client::OnLoadSuccess, "load");
  Record(Client::OnLoadError, "loadError");
  Record(Client::OnShow, "show");
  // This list also passes a flag, which Record writes as "true" or "false", matching the suffix
  // the close row builds.
  Record(Client::OnClose, "close");
  Record(Client::OnShowError, "showError");
  Record(Client::OnClick, "click");
}

}  // namespace

#elif LUMORA_FUZZ_CLIENT == 2
namespace {

using Client = LMInterstitialAdsClient_iOS;
const char* const kMethod = "OCInterstitialAdsCallBack";
const char* const kValid = R"({"callbackFunc":"AdFailedToOpen","unitIdKey":"60300"})";
// The payload above has no errorMsg, so the expected line ends in a bare colon. It also shows that
// a failure to open reaches the load-error list.
const char* const kValidRaised = "loadError:60300:";

// A failure to open goes to the load-error list.
const std::vector<ios_fuzz::Row> kRows = {
    {"AdLoadSuccess", "插屏广告加载成功！", [](const Map& m) { return "load:" + Unit(m); }},
    {"AdLoadError", "插屏广告加载失败！", [](const Map& m) { return "loadError:" + UnitError(m); }},
    {"AdDidClose", "插屏广告已经关闭！", [](const Map& m) { return "close:" + Unit(m); }},
    {"DidClickAds", "插屏广告已经点击广告！", [](const Map& m) { return "click:" + Unit(m); }},
    {"AdFailedToOpen", "插屏广告打开失败！",
     [](const Map& m) { return "loadError:" + UnitError(m); }},
};

void Subscribe() { RecordLoadCloseAndClick<Client>(); }

}  // namespace

#elif LUMORA_FUZZ_CLIENT == 3
namespace {

using Client = LMBannerAdsClient_iOS;
const char* const kMethod = "OCBannerAdsCallBack";
const char* const kValid =
    R"({"callbackFunc":"AdDidClose","unitIdKey":"60300","shouldReward":"true"})";
// No ":true" suffix although the payload has shouldReward: the banner close row expects the unit
// id alone.
const char* const kValidRaised = "close:60300";

// No row for "AdDidOpen" or "AdFailedToOpen".
const std::vector<ios_fuzz::Row> kRows = {
    {"AdLoadSuccess", "Banner广告加载成功！", [](const Map& m) { return "load:" + Unit(m); }},
    {"AdLoadError", "Banner广告加载失败！",
     [](const Map& m) { return "loadError:" + UnitError(m); }},
    {"AdDidClose", "Banner广告已经关闭！", [](const Map& m) { return "close:" + Unit(m); }},
    {"DidClickAds", "Banner广告已经点击广告！", [](const Map& m) { return "click:" + Unit(m); }},
};

void Subscribe() { RecordLoadCloseAndClick<Client>(); }

}  // namespace

#else
#error "LUMORA_FUZZ_CLIENT must be 1 (rewarded video), 2 (interstitial) or 3 (banner)"
#endif

namespace {
// Each branch above defines Client, kMethod, kValid, kValidRaised, kRows and Subscribe, so the
// code from here on is the same for all three receivers. A new branch has to supply all six.
std::shared_ptr<Client> gReceiver;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Setup installs the log listener that fills Lines(); without it the first input would fail the
  // check for at least five lines.
  ios_fuzz::Setup();
  gReceiver = ios_fuzz::AttachReceiver<Client>();
  // Runs once per process. Subscribing again would record each event twice, and the harness
  // accepts exactly one raised line per matched row.
  Subscribe();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ios_fuzz::RunOne(*gReceiver, kMethod, std::string(reinterpret_cast<const char*>(data), size),
                   kRows, kValid, kValidRaised);
  return 0;
}
