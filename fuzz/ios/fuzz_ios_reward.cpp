// Fuzzes the parse step of the iOS rewarded-video receiver (see
// ios_fuzz_harness.h for what is checked after every input).
#include <cstddef>
#include <cstdint>
#include <string>

#include "ios/lm_reward_ads_client_ios.h"
#include "ios_fuzz_harness.h"

namespace {

using Client = LMRewardAdsClient_iOS;
using ios_fuzz::Raised;
using ios_fuzz::Value;
using Map = plexa::json::PayloadMap;

std::string Unit(const Map& m) { return Value(m, "unitIdKey"); }
std::string UnitError(const Map& m) { return Unit(m) + ":" + Value(m, "errorMsg"); }

// Expected texts are computed from the harness's own parse, then compared with what the handlers
// below recorded, so a label changed here must be changed there too. "AdFailedToOpen" expects
// "showError", not "loadError".
const std::vector<ios_fuzz::Row> kRows = {
    {"AdLoadSuccess", "Plexa激励视频加载成功！", [](const Map& m) { return "load:" + Unit(m); }},
    {"AdLoadError", "Plexa激励视频加载失败！",
     [](const Map& m) { return "loadError:" + UnitError(m); }},
    {"AdDidOpen", "Plexa激励视频已经展示！", [](const Map& m) { return "show:" + Unit(m); }},
    {"AdDidClose", "Plexa激励视频已经关闭！",
     [](const Map& m) {
       // The comparison is exact and case-sensitive. The string "true" gives ":true"; an absent
       // key, "TRUE" or a bare JSON true, read as "True", gives ":false".
       return "close:" + Unit(m) + (Value(m, "shouldReward") == "true" ? ":true" : ":false");
     }},
    {"DidClickAds", "Plexa激励视频已经点击广告！", [](const Map& m) { return "click:" + Unit(m); }},
    {"AdFailedToOpen", "Plexa激励视频打开失败！",
     [](const Map& m) { return "showError:" + UnitError(m); }},
};

std::shared_ptr<Client> gReceiver;

}  // namespace

// Handlers are added once for the process. Adding them per input would raise several lines for one
// event and break the check for exactly one.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ios_fuzz::Setup();
  gReceiver = ios_fuzz::AttachReceiver<Client>();
  Client::OnLoadSuccess.Add(Client::LMRewardAdsLoadSuccess::Of(
      [](const std::string& u) { Raised().push_back("load:" + u); }));
  Client::OnLoadError.Add(
      Client::LMRewardAdsLoadError::Of([](const std::string& u, const std::string& e) {
        Raised().push_back("loadError:" + u + ":" + e);
      }));
  Client::OnShow.Add(Client::LMRewardAdsDidShow::Of(
      [](const std::string& u) { Raised().push_back("show:" + u); }));
  Client::OnClose.Add(Client::LMRewardAdsDidClose::Of([](const std::string& u, bool r) {
    // The flag arrives already decided by the receiver, so comparing this suffix with the row's
    // tests how the receiver read shouldReward.
    Raised().push_back("close:" + u + (r ? ":true" : ":false"));
  }));
  Client::OnShowError.Add(
      Client::LMRewardAdsFailedToOpen::Of([](const std::string& u, const std::string& e) {
        Raised().push_back("showError:" + u + ":" + e);
      }));
  Client::OnClick.Add(Client::LMRewardAdsDidClickAds::Of(
      [](const std::string& u) { Raised().push_back("click:" + u); }));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The fixed payload sent after each input carries a reward, so "close:60300:true" confirms that
  // both the unit id and the flag still get through whatever came before.
  ios_fuzz::RunOne(*gReceiver, "OCRewardAdsCallBack",
                   std::string(reinterpret_cast<const char*>(data), size), kRows,
                   R"({"callbackFunc":"AdDidClose","unitIdKey":"60300","shouldReward":"true"})",
                   "close:60300:true");
  return 0;
}
