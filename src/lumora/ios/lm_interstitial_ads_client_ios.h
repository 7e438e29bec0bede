#pragma once

// LMInterstitialAdsClient_iOS: the iOS receiver of interstitial events,
// built like LMRewardAdsClient_iOS, with a public constructor and no
// class-wide instance. A failure to open is raised on the load-error list:
// the client has no show-error list.

#include <string>
#include <string_view>

#include <lumora/ios/ios_sdk_contract.h>
#include <lumora/platform/engine/component.h>
#include <lumora/platform/events/event.h>

class LMInterstitialAdsClient_iOS : public plexa::Component {
 public:
  using LMInterstitialAdsLoadSuccess = plexa::Handler<void(const std::string& unitId)>;
  using LMInterstitialAdsLoadError =
      plexa::Handler<void(const std::string& unitId, const std::string& errMsg)>;
  using LMInterstitialAdsDidClose = plexa::Handler<void(const std::string& unitId)>;
  using LMInterstitialAdsDidClicked = plexa::Handler<void(const std::string& unitId)>;

  static plexa::Event<void(const std::string&), LMInterstitialAdsClient_iOS> onLoadSuccessHandler;
  static plexa::Event<void(const std::string&, const std::string&), LMInterstitialAdsClient_iOS>
      onLoadErrorHandler;
  static plexa::Event<void(const std::string&), LMInterstitialAdsClient_iOS> onCloseHandler;
  static plexa::Event<void(const std::string&), LMInterstitialAdsClient_iOS> onClickedHandler;

  static constexpr std::string_view callBackFunc = IOSSdk::Contract::kKeyCallbackFunc;
  static constexpr std::string_view unitIdKey = IOSSdk::Contract::kKeyUnitId;
  static constexpr std::string_view errorMsgKey = IOSSdk::Contract::kKeyErrorMsg;

  void OCInterstitialAdsCallBack(const std::string& data);
  static void DataParse(const std::string& data);

  bool ReceiveMessage(std::string_view method, const std::string& text) override;
};
