/*
 * Carries interstitial load, readiness and show requests to static Java methods, and raises
 * handler lists from the payloads that come back. The three requests share one client object,
 * which whichever of them runs first creates. LoadAd and Show return nothing about their outcome;
 * that reaches the game as a payload through ReceiveMessage, the callback entry and the row table.
 * IsReady is the one request that answers its caller directly.
 */
#include <lumora/android/android_payload.h>
#include <lumora/android/interstitial_ad.h>
#include <lumora/android/native_sdk_contract.h>
#include <lumora/platform/java/method.h>
#include <lumora/replay/tap/native_sdk_tap.h>

namespace {

using AndroidSdk::detail::ParseRow;
using AndroidSdk::detail::PayloadTexts;

// Pairs the message name the SDK sends to with the member that handles it; a name changed in the
// contract is followed here without an edit.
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

// Creates the Java object on the first call and returns the same one afterwards; nothing in this
// class resets it.
const plexa::java::Object& InterstitialAd::Client() {
  // A second instance of the class RewardAd uses; the two are never shared.
  if (!interAdClient)
    interAdClient = plexa::java::Object::New(AndroidSdk::Contract::kSdkPlexaClass);
  return interAdClient;
}

// As in RewardAd: each request resolves once, in the class of this client's own instance.
void InterstitialAd::LoadAd(const std::string& slotId) {
  static const plexa::java::StaticMethod loadInterstitialAd(
      Client().GetClass(), AndroidSdk::Contract::kLoadInterstitialAd);
  lumora::replay::NativeRequest(lumora::replay::Road::Android,
                                AndroidSdk::Contract::kLoadInterstitialAd.name, {slotId},
                                [&] { loadInterstitialAd(slotId); });
}

bool InterstitialAd::IsReady(const std::string& slotId) {
  static const plexa::java::StaticMethod isInterstitialAdReady(
      Client().GetClass(), AndroidSdk::Contract::kIsInterstitialAdReady);
  // No readiness is stored in this class, so each call makes a new request and returns its bool.
  return lumora::replay::NativeRequest(lumora::replay::Road::Android,
                                       AndroidSdk::Contract::kIsInterstitialAdReady.name, {slotId},
                                       [&] { return isInterstitialAdReady(slotId); });
}

// Makes no readiness check of its own; a caller that needs one calls IsReady first.
void InterstitialAd::Show(const std::string& slotId) {
  static const plexa::java::StaticMethod showInterstitialAd(
      Client().GetClass(), AndroidSdk::Contract::kShowInterstitialAd);
  lumora::replay::NativeRequest(lumora::replay::Road::Android,
                                AndroidSdk::Contract::kShowInterstitialAd.name, {slotId},
                                [&] { showInterstitialAd(slotId); });
}

void InterstitialAd::AndroidInterstitialAdsCallBack(const std::string& data) {
  // WithoutReward only shortens the summary line; the isReward text is still read from the
  // payload.
  AndroidSdk::detail::LogParseAndDispatch(data, AndroidSdk::detail::SummaryLine::WithoutReward,
                                          ParseRows());
}

void InterstitialAd::DataParse(const std::string& data) {
  AndroidSdk::detail::ParseAndDispatch(data, AndroidSdk::detail::SummaryLine::WithoutReward,
                                       ParseRows());
}

std::span<const ParseRow> InterstitialAd::ParseRows() {
  // Names are compared exactly and in full: "onAdClosed" raises onAdClosedHandler with the slot id
  // alone, while "onClosed" would match no row and end at the log line "no callback type".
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
  return rows;
}

bool InterstitialAd::ReceiveMessage(std::string_view method, const std::string& text) {
  return plexa::DispatchMessage(*this, kMessages, method, text);
}
