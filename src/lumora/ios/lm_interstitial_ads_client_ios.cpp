/*
 * Turns an interstitial payload into a class-wide event. ReceiveMessage looks the method name up
 * in kMessages, which leads to OCInterstitialAdsCallBack and then to DataParse, whose table pairs
 * an event name with a log text and a raise. The events are static, so the receiving component's
 * own state plays no part.
 */
#include <lumora/ios/ios_payload.h>
#include <lumora/ios/ios_sdk_contract.h>
#include <lumora/ios/lm_interstitial_ads_client_ios.h>

namespace {

namespace contract = IOSSdk::Contract;
using IOSSdk::detail::ParseRow;
using IOSSdk::detail::PayloadTexts;

// A further native callback needs a row here as well as a method, since ReceiveMessage hands over
// this table alone.
constexpr plexa::MessageMethod<LMInterstitialAdsClient_iOS> kMessages[] = {
    {contract::kInterstitialCallback, &LMInterstitialAdsClient_iOS::OCInterstitialAdsCallBack},
};

}  // namespace

plexa::Event<void(const std::string&), LMInterstitialAdsClient_iOS>
    LMInterstitialAdsClient_iOS::onLoadSuccessHandler;
plexa::Event<void(const std::string&, const std::string&), LMInterstitialAdsClient_iOS>
    LMInterstitialAdsClient_iOS::onLoadErrorHandler;
plexa::Event<void(const std::string&), LMInterstitialAdsClient_iOS>
    LMInterstitialAdsClient_iOS::onCloseHandler;
plexa::Event<void(const std::string&), LMInterstitialAdsClient_iOS>
    LMInterstitialAdsClient_iOS::onClickedHandler;

void LMInterstitialAdsClient_iOS::OCInterstitialAdsCallBack(const std::string& data) {
  // Comes before the parse, so this step does not depend on the payload being readable.
  IOSSdk::detail::LogCallbackEntry(data);
  DataParse(data);
}

// The table is built on the first call and reused. Its lambdas capture nothing: they reach the
// static events directly and take the texts as an argument, so no payload outlives its call.
void LMInterstitialAdsClient_iOS::DataParse(const std::string& data) {
  // "AdDidOpen" has no row: an interstitial's opening is not reported up.
  static const ParseRow rows[] = {
      {contract::kAdLoadSuccess, "插屏广告加载成功！",
       [](const PayloadTexts& t) { onLoadSuccessHandler.Raise(t.unitId); }},
      {contract::kAdLoadError, "插屏广告加载失败！",
       [](const PayloadTexts& t) { onLoadErrorHandler.Raise(t.unitId, t.errorMsg); }},
      {contract::kAdDidClose, "插屏广告已经关闭！",
       [](const PayloadTexts& t) { onCloseHandler.Raise(t.unitId); }},
      {contract::kDidClickAds, "插屏广告已经点击广告！",
       [](const PayloadTexts& t) { onClickedHandler.Raise(t.unitId); }},
      {contract::kAdFailedToOpen, "插屏广告打开失败！",
       [](const PayloadTexts& t) { onLoadErrorHandler.Raise(t.unitId, t.errorMsg); }},
  };
  IOSSdk::detail::ParseAndDispatch(data, rows);
}

bool LMInterstitialAdsClient_iOS::ReceiveMessage(std::string_view method, const std::string& text) {
  return plexa::DispatchMessage(*this, kMessages, method, text);
}
