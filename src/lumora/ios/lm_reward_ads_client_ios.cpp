/*
 * Turns a rewarded-video payload into one of six class-wide events. The engine's message enters at
 * ReceiveMessage, goes by way of kMessages to OCRewardAdsCallBack, and ends in DataParse, which
 * picks a row by event name. Unlike the interstitial client, a failed open has its own list,
 * OnShowError.
 */
#include <lumora/ios/ios_payload.h>
#include <lumora/ios/ios_sdk_contract.h>
#include <lumora/ios/lm_reward_ads_client_ios.h>

namespace {

namespace contract = IOSSdk::Contract;
using IOSSdk::detail::ParseRow;
using IOSSdk::detail::PayloadTexts;

constexpr plexa::MessageMethod<LMRewardAdsClient_iOS> kMessages[] = {
    {contract::kRewardCallback, &LMRewardAdsClient_iOS::OCRewardAdsCallBack},
};

}  // namespace

plexa::Event<void(const std::string&), LMRewardAdsClient_iOS> LMRewardAdsClient_iOS::OnLoadSuccess;
plexa::Event<void(const std::string&, const std::string&), LMRewardAdsClient_iOS>
    LMRewardAdsClient_iOS::OnLoadError;
plexa::Event<void(const std::string&), LMRewardAdsClient_iOS> LMRewardAdsClient_iOS::OnShow;
plexa::Event<void(const std::string&, bool), LMRewardAdsClient_iOS> LMRewardAdsClient_iOS::OnClose;
plexa::Event<void(const std::string&, const std::string&), LMRewardAdsClient_iOS>
    LMRewardAdsClient_iOS::OnShowError;
plexa::Event<void(const std::string&), LMRewardAdsClient_iOS> LMRewardAdsClient_iOS::OnClick;

// make_shared calls the constructor from outside the class, so that constructor has to be public;
// the key made here is what limits its use. Initialisation of the local static is thread-safe, and
// the returned reference stays valid until static destruction.
const std::shared_ptr<LMRewardAdsClient_iOS>& LMRewardAdsClient_iOS::Instance() {
  static const auto instance = std::make_shared<LMRewardAdsClient_iOS>(ConstructionKey{});
  return instance;
}

void LMRewardAdsClient_iOS::OCRewardAdsCallBack(const std::string& data) {
  IOSSdk::detail::LogCallbackEntry(data);
  DataParse(data);
}

// Needs no instance, so a payload gives the same events whether a scene component or the
// class-wide instance took it.
void LMRewardAdsClient_iOS::DataParse(const std::string& data) {
  static const ParseRow rows[] = {
      {contract::kAdLoadSuccess, "Plexa激励视频加载成功！",
       [](const PayloadTexts& t) { OnLoadSuccess.Raise(t.unitId); }},
      {contract::kAdLoadError, "Plexa激励视频加载失败！",
       [](const PayloadTexts& t) { OnLoadError.Raise(t.unitId, t.errorMsg); }},
      {contract::kAdDidOpen, "Plexa激励视频已经展示！",
       [](const PayloadTexts& t) { OnShow.Raise(t.unitId); }},
      {contract::kAdDidClose, "Plexa激励视频已经关闭！",
       [](const PayloadTexts& t) {
         // The payload carries the flag as text, so RewardFlag converts it before the raise and
         // handlers get a bool.
         OnClose.Raise(t.unitId, IOSSdk::detail::RewardFlag(t.shouldReward));
       }},
      {contract::kDidClickAds, "Plexa激励视频已经点击广告！",
       [](const PayloadTexts& t) { OnClick.Raise(t.unitId); }},
      {contract::kAdFailedToOpen, "Plexa激励视频打开失败！",
       [](const PayloadTexts& t) { OnShowError.Raise(t.unitId, t.errorMsg); }},
  };
  IOSSdk::detail::ParseAndDispatch(data, rows);
}

bool LMRewardAdsClient_iOS::ReceiveMessage(std::string_view method, const std::string& text) {
  return plexa::DispatchMessage(*this, kMessages, method, text);
}
