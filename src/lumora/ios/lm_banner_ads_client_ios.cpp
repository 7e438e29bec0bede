/*
 * Turns the iOS SDK's banner messages into events. A message enters by method name, is logged, and
 * goes to the shared parse step with a table that pairs event names with the list to raise. The
 * lists are static, so subscribers need no receiver instance and hear events whichever instance
 * got the message.
 */
#include <lumora/ios/ios_payload.h>
#include <lumora/ios/ios_sdk_contract.h>
#include <lumora/ios/lm_banner_ads_client_ios.h>

namespace {

namespace contract = IOSSdk::Contract;
using IOSSdk::detail::ParseRow;
using IOSSdk::detail::PayloadTexts;

constexpr plexa::MessageMethod<LMBannerAdsClient_iOS> kMessages[] = {
    {contract::kBannerCallback, &LMBannerAdsClient_iOS::OCBannerAdsCallBack},
};

}  // namespace

plexa::Event<void(const std::string&), LMBannerAdsClient_iOS>
    LMBannerAdsClient_iOS::onLoadSuccessHandler;
plexa::Event<void(const std::string&, const std::string&), LMBannerAdsClient_iOS>
    LMBannerAdsClient_iOS::onLoadErrorHandler;
plexa::Event<void(const std::string&), LMBannerAdsClient_iOS> LMBannerAdsClient_iOS::onCloseHandler;
plexa::Event<void(const std::string&), LMBannerAdsClient_iOS>
    LMBannerAdsClient_iOS::onClickedHandler;

void LMBannerAdsClient_iOS::OCBannerAdsCallBack(const std::string& data) {
  IOSSdk::detail::LogCallbackEntry(data);
  DataParse(data);
}

void LMBannerAdsClient_iOS::DataParse(const std::string& data) {
  // A banner neither opens nor fails to open: "AdDidOpen" and
  // "AdFailedToOpen" have no row.
  static const ParseRow rows[] = {
      {contract::kAdLoadSuccess, "Banner广告加载成功！",
       [](const PayloadTexts& t) { onLoadSuccessHandler.Raise(t.unitId); }},
      {contract::kAdLoadError, "Banner广告加载失败！",
       [](const PayloadTexts& t) { onLoadErrorHandler.Raise(t.unitId, t.errorMsg); }},
      {contract::kAdDidClose, "Banner广告已经关闭！",
       [](const PayloadTexts& t) { onCloseHandler.Raise(t.unitId); }},
      {contract::kDidClickAds, "Banner广告已经点击广告！",
       [](const PayloadTexts& t) { onClickedHandler.Raise(t.unitId); }},
  };
  // With callbackFunc "AdLoadError", unitIdKey "b1" and errorMsg "timeout", the second row raises
  // onLoadErrorHandler("b1", "timeout"). A name without a row is only logged.
  IOSSdk::detail::ParseAndDispatch(data, rows);
}

bool LMBannerAdsClient_iOS::ReceiveMessage(std::string_view method, const std::string& text) {
  return plexa::DispatchMessage(*this, kMessages, method, text);
}
