#pragma once

// BannerAd: the Android client of banners. A show hands the SDK a fresh
// listener proxy whose methods do nothing: banner events reach the handler
// lists only through payloads to "AndroidBannerAdsCallBack".

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include <lumora/android/native_sdk_contract.h>
#include <lumora/platform/engine/component.h>
#include <lumora/platform/events/api.h>
#include <lumora/platform/events/event.h>
#include <lumora/platform/java/object.h>
#include <lumora/platform/java/proxy.h>

LUMORA_API_BEGIN

namespace AndroidSdk::detail {
struct ParseRow;
}  // namespace AndroidSdk::detail

class BannerAd : public plexa::Component {
 public:
  using OnLoadSuccess = plexa::Handler<void(const std::string& slotId)>;
  using OnError = plexa::Handler<void(const std::string& slotId, const std::string& error)>;
  using OnAdClosed = plexa::Handler<void(const std::string& slotId)>;
  using OnAdClicked = plexa::Handler<void(const std::string& slotId)>;

  static plexa::Event<void(const std::string&), BannerAd> onLoadSuccessHandler;
  static plexa::Event<void(const std::string&, const std::string&), BannerAd> onLoadErrorHandler;
  static plexa::Event<void(const std::string&), BannerAd> onAdClosedHandler;
  static plexa::Event<void(const std::string&), BannerAd> onAdClickedHandler;

  static std::int32_t POSTION_TOP;
  static std::int32_t POSTION_BOTTOM;

  static constexpr std::string_view functionName = AndroidSdk::Contract::kKeyFunctionName;
  static constexpr std::string_view mSlotId = AndroidSdk::Contract::kKeySlotId;
  static constexpr std::string_view error = AndroidSdk::Contract::kKeyError;
  static constexpr std::string_view isReward = AndroidSdk::Contract::kKeyIsReward;

  // The listener proxy handed to each show; all its methods return at once.
  class InterListener {
   public:
    static plexa::java::Proxy Create();
  };

  static void ShowAd(const std::string& slotId, std::int32_t postion);
  static void DestroyAd(const std::string& slotId);

  static void DataParse(const std::string& data);
  void AndroidBannerAdsCallBack(const std::string& data);

  bool ReceiveMessage(std::string_view method, const std::string& text) override;

 private:
  // The parse step's table: a function name, its log line, the list it raises.
  static std::span<const AndroidSdk::detail::ParseRow> ParseRows();
  static const plexa::java::Object& Client();
  static plexa::java::Object bannerAdClient;
};

LUMORA_API_END
