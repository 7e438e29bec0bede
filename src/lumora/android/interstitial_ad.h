/*
 * Declares a component whose requests and handler lists are static, while its message entry
 * belongs to an instance. Whichever instance receives a payload therefore raises the same
 * class-wide lists, and requests need no instance at all.
 */
#pragma once

// InterstitialAd: the Android client of interstitials, built like RewardAd
// with its own instance of the SDK's engine-facing class.

#include <span>
#include <string>
#include <string_view>

#include <lumora/android/native_sdk_contract.h>
#include <lumora/platform/engine/component.h>
#include <lumora/platform/events/api.h>
#include <lumora/platform/events/event.h>
#include <lumora/platform/java/object.h>

LUMORA_API_BEGIN

namespace AndroidSdk::detail {
// A declaration is enough here, because ParseRow appears only inside the return type of ParseRows;
// code that reads the rows needs android_payload.h.
struct ParseRow;
}  // namespace AndroidSdk::detail

class InterstitialAd : public plexa::Component {
 public:
  using OnLoadSuccess = plexa::Handler<void(const std::string& slotId)>;
  using OnError = plexa::Handler<void(const std::string& slotId, const std::string& error)>;
  using OnAdClosed = plexa::Handler<void(const std::string& slotId)>;
  using OnAdClicked = plexa::Handler<void(const std::string& slotId)>;

  static plexa::Event<void(const std::string&), InterstitialAd> onLoadSuccessHandler;
  static plexa::Event<void(const std::string&, const std::string&), InterstitialAd>
      onLoadErrorHandler;
  static plexa::Event<void(const std::string&), InterstitialAd> onAdClosedHandler;
  static plexa::Event<void(const std::string&), InterstitialAd> onAdClickedHandler;

  // These four repeat the contract's key names. The parse step reads the contract's constants
  // directly, so pointing one of these elsewhere would not change which key is read.
  static constexpr std::string_view functionName = AndroidSdk::Contract::kKeyFunctionName;
  static constexpr std::string_view mSlotId = AndroidSdk::Contract::kKeySlotId;
  static constexpr std::string_view error = AndroidSdk::Contract::kKeyError;
  static constexpr std::string_view isReward = AndroidSdk::Contract::kKeyIsReward;

  static void LoadAd(const std::string& slotId);
  static bool IsReady(const std::string& slotId);
  static void Show(const std::string& slotId);

  // Static, so a payload text can be run through the parse step without a component; it raises the
  // same lists as the callback.
  static void DataParse(const std::string& data);
  void AndroidInterstitialAdsCallBack(const std::string& data);

  bool ReceiveMessage(std::string_view method, const std::string& text) override;

 private:
  // The parse step's table: a function name, its log line, the list it raises.
  static std::span<const AndroidSdk::detail::ParseRow> ParseRows();
  static const plexa::java::Object& Client();
  // Filled by Client() on first use, so go through Client() instead of reading it directly.
  static plexa::java::Object interAdClient;
};

LUMORA_API_END
