/*
 * Declares a component whose four banner events are static, so handlers subscribe to the class and
 * not to one component. A payload arrives as text, and DataParse, being static too, can work on
 * nothing but its argument and class-wide state.
 */
#pragma once

// LMBannerAdsClient_iOS: the iOS receiver of banner events, built like
// LMRewardAdsClient_iOS, with a public constructor and no class-wide
// instance.

#include <string>
#include <string_view>

#include <lumora/ios/ios_sdk_contract.h>
#include <lumora/platform/engine/component.h>
#include <lumora/platform/events/event.h>

class LMBannerAdsClient_iOS : public plexa::Component {
 public:
  using LMBannerAdsLoadSuccess = plexa::Handler<void(const std::string& unitId)>;
  using LMBannerAdsLoadError =
      plexa::Handler<void(const std::string& unitId, const std::string& errMsg)>;
  using LMBannerAdsClosed = plexa::Handler<void(const std::string& unitId)>;
  using LMBannerAdsDidClicked = plexa::Handler<void(const std::string& unitId)>;

  static plexa::Event<void(const std::string&), LMBannerAdsClient_iOS> onLoadSuccessHandler;
  // Both arguments are strings, unit id first and error text second, so swapping them in a handler
  // still compiles.
  static plexa::Event<void(const std::string&, const std::string&), LMBannerAdsClient_iOS>
      onLoadErrorHandler;
  static plexa::Event<void(const std::string&), LMBannerAdsClient_iOS> onCloseHandler;
  static plexa::Event<void(const std::string&), LMBannerAdsClient_iOS> onClickedHandler;

  // These alias the contract's constants, so a key's spelling is changed there and not here.
  static constexpr std::string_view callBackFunc = IOSSdk::Contract::kKeyCallbackFunc;
  static constexpr std::string_view unitIdKey = IOSSdk::Contract::kKeyUnitId;
  static constexpr std::string_view errorMsgKey = IOSSdk::Contract::kKeyErrorMsg;

  void OCBannerAdsCallBack(const std::string& data);
  static void DataParse(const std::string& data);

  bool ReceiveMessage(std::string_view method, const std::string& text) override;
};
