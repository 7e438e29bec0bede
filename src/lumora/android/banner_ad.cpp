/*
 * Sends banner requests to the Java SDK and turns the SDK's payloads into raised handler lists.
 * Requests are static and share one lazily made Java client; each gives NativeRequest its method
 * name, its argument texts and a lambda that makes the Java call. Payloads go the other way:
 * ReceiveMessage hands the message to the table kMessages, whose entry logs and parses the text
 * with the rows of ParseRows, and the matching row raises its list.
 */
#include <lumora/android/android_payload.h>
#include <lumora/android/banner_ad.h>
#include <lumora/android/native_sdk_contract.h>
#include <lumora/platform/java/method.h>
#include <lumora/replay/tap/native_sdk_tap.h>

namespace {

using AndroidSdk::detail::ParseRow;
using AndroidSdk::detail::PayloadTexts;

constexpr plexa::MessageMethod<BannerAd> kMessages[] = {
    {AndroidSdk::Contract::kBannerCallback, &BannerAd::AndroidBannerAdsCallBack},
};

}  // namespace

plexa::Event<void(const std::string&), BannerAd> BannerAd::onLoadSuccessHandler;
plexa::Event<void(const std::string&, const std::string&), BannerAd> BannerAd::onLoadErrorHandler;
plexa::Event<void(const std::string&), BannerAd> BannerAd::onAdClosedHandler;
plexa::Event<void(const std::string&), BannerAd> BannerAd::onAdClickedHandler;
std::int32_t BannerAd::POSTION_TOP = 1;
std::int32_t BannerAd::POSTION_BOTTOM = 2;
// Stays empty until Client() first fills it; the requests reach it only through Client().
plexa::java::Object BannerAd::bannerAdClient;

plexa::java::Proxy BannerAd::InterListener::Create() {
  // onAdLoaded, onError, onAdClosed and onAdClicked: banner events arrive as
  // payloads, so the listener ignores them, on whatever thread they come.
  return plexa::java::Proxy::Implement(AndroidSdk::Contract::kBannerListenerInterface,
                                       [](const plexa::java::ProxyCall&) {});
}

const plexa::java::Object& BannerAd::Client() {
  if (!bannerAdClient)
    bannerAdClient = plexa::java::Object::New(AndroidSdk::Contract::kBannerClass);
  return bannerAdClient;
}

// Each request resolves its static method once, in the class of the client.
void BannerAd::ShowAd(const std::string& slotId, std::int32_t postion) {
  // The first call runs Client() and so makes sure of the Java object; later calls skip this step.
  // Should it throw, the static stays uninitialized and the next call tries again.
  static const plexa::java::StaticMethod showAd(Client().GetClass(),
                                                AndroidSdk::Contract::kShowBannerAd);
  // Text for the request's argument list only; Java gets the integer, so postion 2 is listed as
  // "2" and passed as 2.
  const std::string position = std::to_string(postion);
  lumora::replay::NativeRequest(
      lumora::replay::Road::Android, AndroidSdk::Contract::kShowBannerAd.name,
      {slotId, position, "<listener>"}, [&] {
        // The local keeps the proxy in scope until showAd has returned.
        const plexa::java::Proxy listener = InterListener::Create();
        showAd(slotId, postion, AndroidSdk::Contract::BannerAdListener(listener.JavaObject()));
      });
}

void BannerAd::DestroyAd(const std::string& slotId) {
  static const plexa::java::StaticMethod destroyAd(Client().GetClass(),
                                                   AndroidSdk::Contract::kDestroyBannerAd);
  lumora::replay::NativeRequest(lumora::replay::Road::Android,
                                AndroidSdk::Contract::kDestroyBannerAd.name, {slotId},
                                [&] { destroyAd(slotId); });
}

void BannerAd::AndroidBannerAdsCallBack(const std::string& data) {
  AndroidSdk::detail::LogParseAndDispatch(data, AndroidSdk::detail::SummaryLine::WithoutReward,
                                          ParseRows());
}

// Same parse and table as the callback entry, without its log line of the raw payload.
void BannerAd::DataParse(const std::string& data) {
  AndroidSdk::detail::ParseAndDispatch(data, AndroidSdk::detail::SummaryLine::WithoutReward,
                                       ParseRows());
}

std::span<const ParseRow> BannerAd::ParseRows() {
  // Static, because the returned span only points at the rows. With functionName "onError", slotId
  // "b1" and error "E", the second row raises onLoadErrorHandler with "b1" and "E".
  static const ParseRow rows[] = {
      {"onAdLoaded", "Plexa banner ad laod success！",
       [](const PayloadTexts& t) { onLoadSuccessHandler.Raise(t.slotId); }},
      {"onError", "Plexa banner ad laod error！",
       [](const PayloadTexts& t) { onLoadErrorHandler.Raise(t.slotId, t.error); }},
      {"onAdClosed", "Plexa banner ad closed！",
       [](const PayloadTexts& t) { onAdClosedHandler.Raise(t.slotId); }},
      {"onAdClicked", "Plexa banner ad clicked！",
       [](const PayloadTexts& t) { onAdClickedHandler.Raise(t.slotId); }},
  };
  return rows;
}

bool BannerAd::ReceiveMessage(std::string_view method, const std::string& text) {
  return plexa::DispatchMessage(*this, kMessages, method, text);
}
