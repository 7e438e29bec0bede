/*
 * Calls the Java interstitial methods and turns the SDK's callback payloads into static event
 * lists. A message enters at ReceiveMessage, is matched by method name in kMessages, and passes
 * through AndroidInterstitialAdsCallBack to DataParse, whose rows choose the list to raise.
 * LMInterstitialAds wires itself to those lists.
 */
#include "android/interstitial_ad.h"

#include "android/android_payload.h"
#include "android/native_sdk_contract.h"
#include "platform/engine/log.h"

namespace {

using AndroidSdk::detail::ParseRow;
using AndroidSdk::detail::PayloadTexts;

constexpr plexa::MessageMethod<InterstitialAd> kMessages[] = {
    {AndroidSdk::Contract::kInterstitialCallback, &InterstitialAd::AndroidInterstitialAdsCallBack},
};

}  // namespace

plexa::Event<void(const std::string&), InterstitialAd> InterstitialAd::onLoadSuccessHandler;
plexa::Event<void(const std::string&, const std::string&), InterstitialAd>
    InterstitialAd::onLoadErrorHandler;
plexa::Event<void(const std::string&), InterstitialAd> InterstitialAd::onAdClosedHandler;
plexa::Event<void(const std::string&), InterstitialAd> InterstitialAd::onAdClickedHandler;
plexa::java::Object InterstitialAd::interAdClient;

// Creates the client on first use and keeps it for later calls. If creation throws, the field
// stays empty and the next call tries again. Nothing locks here, so calls must stay on one thread.
const plexa::java::Object& InterstitialAd::Client() {
  // A second instance of the class RewardAd uses; the two are never shared.
  if (!interAdClient)
    interAdClient = plexa::java::Object::New(AndroidSdk::Contract::kSdkPlexaClass);
  return interAdClient;
}

void InterstitialAd::LoadAd(const std::string& slotId) {
  Client().CallStatic<void>(AndroidSdk::Contract::kLoadInterstitialAd, slotId);
}

bool InterstitialAd::IsReady(const std::string& slotId) {
  return Client().CallStatic<bool>(AndroidSdk::Contract::kIsInterstitialAdReady, slotId);
}

void InterstitialAd::Show(const std::string& slotId) {
  Client().CallStatic<void>(AndroidSdk::Contract::kShowInterstitialAd, slotId);
}

void InterstitialAd::AndroidInterstitialAdsCallBack(const std::string& data) {
  plexa::Log::Info("get Android callback data: ", data);
  DataParse(data);
}

void InterstitialAd::DataParse(const std::string& data) {
  // The first row whose name equals the payload's functionName wins: "onError" with slotId "u1"
  // and error "no fill" raises onLoadErrorHandler with "u1" and "no fill". An unlisted name is
  // only logged, and an empty slotId is dropped before the rows are searched.
  static const ParseRow rows[] = {
      {"onAdLoaded", "Plexa interstital ad laod success！",
       [](const PayloadTexts& t) { onLoadSuccessHandler.Raise(t.slotId); }},
      {"onError", "Plexa interstital ad laod error！",
       [](const PayloadTexts& t) { onLoadErrorHandler.Raise(t.slotId, t.error); }},
      {"onAdClosed", "Plexa interstital ad closed！",
       [](const PayloadTexts& t) { onAdClosedHandler.Raise(t.slotId); }},
      {"onAdClicked", "Plexa interstital ad clicked！",
       [](const PayloadTexts& t) { onAdClickedHandler.Raise(t.slotId); }},
  };
  // WithoutReward only leaves isReward out of the logged summary; the key is still read.
  AndroidSdk::detail::ParseAndDispatch(data, AndroidSdk::detail::SummaryLine::WithoutReward,
                                       rows);
}

bool InterstitialAd::ReceiveMessage(std::string_view method, const std::string& text) {
  return plexa::DispatchMessage(*this, kMessages, method, text);
}
