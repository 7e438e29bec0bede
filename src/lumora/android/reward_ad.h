#pragma once

// RewardAd: the Android client of rewarded videos. Its class-wide requests
// make Java calls of the native ad SDK; the component on the callback object
// receives the SDK's payloads through "AndroidRewardAdsCallBack", parses them
// and raises the client's handler lists.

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
struct ParseRow;
}  // namespace AndroidSdk::detail

class RewardAd : public plexa::Component {
 public:
  using OnLoadSuccess = plexa::Handler<void(const std::string& slotId)>;
  using OnLoadError = plexa::Handler<void(const std::string& slotId, const std::string& error)>;
  using OnShowStart = plexa::Handler<void(const std::string& slotId)>;
  using OnShowFinish = plexa::Handler<void(const std::string& slotId, bool isReward)>;
  using OnShowError = plexa::Handler<void(const std::string& slotId, const std::string& error)>;

  static plexa::Event<void(const std::string&), RewardAd> onLoadSuccessHandler;
  static plexa::Event<void(const std::string&, const std::string&), RewardAd> onLoadErrorHandler;
  static plexa::Event<void(const std::string&), RewardAd> onShowStartHandler;
  static plexa::Event<void(const std::string&, bool), RewardAd> onShowFinishHandler;
  static plexa::Event<void(const std::string&, const std::string&), RewardAd> onShowErrorHandler;

  // Payload keys.
  static constexpr std::string_view functionName = AndroidSdk::Contract::kKeyFunctionName;
  static constexpr std::string_view mSlotId = AndroidSdk::Contract::kKeySlotId;
  static constexpr std::string_view error = AndroidSdk::Contract::kKeyError;
  static constexpr std::string_view isReward = AndroidSdk::Contract::kKeyIsReward;

  static void LoadAd(const std::string& slotId);
  static bool IsReady(const std::string& slotId);
  static void Show(const std::string& slotId);

  // Parses one payload and raises the matching list.
  static void DataParse(const std::string& data);

  // The callback entry.
  void AndroidRewardAdsCallBack(const std::string& data);

  bool ReceiveMessage(std::string_view method, const std::string& text) override;

 private:
  // The parse step's table: a function name, its log line, the list it raises.
  static std::span<const AndroidSdk::detail::ParseRow> ParseRows();
  static const plexa::java::Object& Client();
  static plexa::java::Object rewardClient;
};

LUMORA_API_END
