/*
 * Drives rewarded ads through static Java methods and reports their progress through five handler
 * lists. A request obtains the shared client, resolves its Java method on first use, and passes
 * the call as a lambda to NativeRequest. Payloads enter by ReceiveMessage, which leads to
 * AndroidRewardAdsCallBack and from there to the shared parse step with this client's rows. Unlike
 * the other two clients, this one logs the reward text and passes it on as a bool when a show
 * finishes.
 */
#include <lumora/android/android_payload.h>
#include <lumora/android/native_sdk_contract.h>
#include <lumora/android/reward_ad.h>
#include <lumora/platform/java/method.h>
#include <lumora/replay/tap/native_sdk_tap.h>

namespace {

using AndroidSdk::detail::ParseRow;
using AndroidSdk::detail::PayloadTexts;

// ReceiveMessage searches this table, so a further callback method needs an entry here as well as
// a member function.
constexpr plexa::MessageMethod<RewardAd> kMessages[] = {
    {AndroidSdk::Contract::kRewardCallback, &RewardAd::AndroidRewardAdsCallBack},
};

}  // namespace

plexa::Event<void(const std::string&), RewardAd> RewardAd::onLoadSuccessHandler;
plexa::Event<void(const std::string&, const std::string&), RewardAd> RewardAd::onLoadErrorHandler;
plexa::Event<void(const std::string&), RewardAd> RewardAd::onShowStartHandler;
plexa::Event<void(const std::string&, bool), RewardAd> RewardAd::onShowFinishHandler;
plexa::Event<void(const std::string&, const std::string&), RewardAd> RewardAd::onShowErrorHandler;
// Shared by the three requests and empty until one of them runs; receiving payloads does not need
// it.
plexa::java::Object RewardAd::rewardClient;

const plexa::java::Object& RewardAd::Client() {
  if (!rewardClient) rewardClient = plexa::java::Object::New(AndroidSdk::Contract::kSdkPlexaClass);
  return rewardClient;
}

// Each request resolves its static method once, in the class of the client
// it makes sure of the first time; the client is never released.
void RewardAd::LoadAd(const std::string& slotId) {
  // Initialized on the first call only. If creating the client or resolving the method throws, the
  // static remains uninitialized and the next LoadAd repeats the attempt.
  static const plexa::java::StaticMethod loadRewardAd(Client().GetClass(),
                                                      AndroidSdk::Contract::kLoadRewardAd);
  lumora::replay::NativeRequest(lumora::replay::Road::Android,
                                AndroidSdk::Contract::kLoadRewardAd.name, {slotId},
                                [&] { loadRewardAd(slotId); });
}

bool RewardAd::IsReady(const std::string& slotId) {
  static const plexa::java::StaticMethod isRewardAdReady(Client().GetClass(),
                                                         AndroidSdk::Contract::kIsRewardAdReady);
  // The lambda's bool is the Java method's answer for this slot; nothing is remembered between
  // calls.
  return lumora::replay::NativeRequest(lumora::replay::Road::Android,
                                       AndroidSdk::Contract::kIsRewardAdReady.name, {slotId},
                                       [&] { return isRewardAdReady(slotId); });
}

// Neither loads nor checks the slot first: the slot id goes to Java as given, and a start, finish
// or error comes back as a payload.
void RewardAd::Show(const std::string& slotId) {
  static const plexa::java::StaticMethod showRewardAd(Client().GetClass(),
                                                      AndroidSdk::Contract::kShowRewardAd);
  lumora::replay::NativeRequest(lumora::replay::Road::Android,
                                AndroidSdk::Contract::kShowRewardAd.name, {slotId},
                                [&] { showRewardAd(slotId); });
}

void RewardAd::AndroidRewardAdsCallBack(const std::string& data) {
  AndroidSdk::detail::LogParseAndDispatch(data, AndroidSdk::detail::SummaryLine::WithReward,
                                          ParseRows());
}

// Takes the same path as the callback entry but skips the line with the raw payload; the summary
// line is still logged.
void RewardAd::DataParse(const std::string& data) {
  AndroidSdk::detail::ParseAndDispatch(data, AndroidSdk::detail::SummaryLine::WithReward,
                                       ParseRows());
}

std::span<const ParseRow> RewardAd::ParseRows() {
  // The rows live as long as the program, which keeps the returned span valid. Their names differ
  // from those of the banner and interstitial tables, for example "onLoad" here and "onAdLoaded"
  // there, so rows cannot be swapped between clients. "onClick" has a null raise: a click is
  // logged and reaches no handler.
  static const ParseRow rows[] = {
      {"onLoad", "Plexa reward ad laod success！",
       [](const PayloadTexts& t) { onLoadSuccessHandler.Raise(t.slotId); }},
      {"onLoadError", "Plexa reward ad laod error！",
       [](const PayloadTexts& t) { onLoadErrorHandler.Raise(t.slotId, t.error); }},
      {"onStart", "Plexa reward ad show success！",
       [](const PayloadTexts& t) { onShowStartHandler.Raise(t.slotId); }},
      {"onFinish", "Plexa reward ad closed！",
       [](const PayloadTexts& t) {
         // The payload carries the flag as text. "true" gives true; "True", "1" and an empty text
         // give false, so the finish is still reported but without a reward.
         onShowFinishHandler.Raise(t.slotId, AndroidSdk::detail::RewardFlag(t.isReward));
       }},
      {"onClick", "Plexa reward ad click！", nullptr},
      {"onShowError", "Plexa reward ad show error！",
       [](const PayloadTexts& t) { onShowErrorHandler.Raise(t.slotId, t.error); }},
  };
  return rows;
}

bool RewardAd::ReceiveMessage(std::string_view method, const std::string& text) {
  return plexa::DispatchMessage(*this, kMessages, method, text);
}
