#pragma once

// LMRewardAdsClient_iOS: the iOS receiver of rewarded-video events. The iOS
// native ad SDK delivers its payloads to "OCRewardAdsCallBack" on the callback
// object; the component there parses them and raises the class-wide lists.
// It only receives: requests go to the native SDK through IOSSdk::NativeSdk.

#include <memory>
#include <string>
#include <string_view>

#include <lumora/ios/ios_sdk_contract.h>
#include <lumora/platform/engine/component.h>
#include <lumora/platform/engine/scene.h>
#include <lumora/platform/events/event.h>

class LMRewardAdsClient_iOS : public plexa::Component {
 public:
  // Instances come only from the class itself (Instance) and from the engine
  // attaching the component to a scene object (SceneObject::AddComponent),
  // so the constructor takes a key that only those two can make.
  class ConstructionKey {
    ConstructionKey() = default;
    friend class LMRewardAdsClient_iOS;
    friend class plexa::SceneObject;
  };
  explicit LMRewardAdsClient_iOS(ConstructionKey) {}

  using LMRewardAdsLoadSuccess = plexa::Handler<void(const std::string& unitId)>;
  using LMRewardAdsLoadError =
      plexa::Handler<void(const std::string& unitId, const std::string& errorMsg)>;
  using LMRewardAdsDidShow = plexa::Handler<void(const std::string& unitId)>;
  using LMRewardAdsDidClose = plexa::Handler<void(const std::string& unitId, bool shouldReward)>;
  using LMRewardAdsFailedToOpen =
      plexa::Handler<void(const std::string& unitId, const std::string& errMsg)>;
  using LMRewardAdsDidClickAds = plexa::Handler<void(const std::string& unitId)>;

  static plexa::Event<void(const std::string&), LMRewardAdsClient_iOS> OnLoadSuccess;
  static plexa::Event<void(const std::string&, const std::string&), LMRewardAdsClient_iOS>
      OnLoadError;
  static plexa::Event<void(const std::string&), LMRewardAdsClient_iOS> OnShow;
  static plexa::Event<void(const std::string&, bool), LMRewardAdsClient_iOS> OnClose;
  static plexa::Event<void(const std::string&, const std::string&), LMRewardAdsClient_iOS>
      OnShowError;
  static plexa::Event<void(const std::string&), LMRewardAdsClient_iOS> OnClick;

  // Payload keys ("shouldReward" belongs to the parse step alone).
  static constexpr std::string_view callBackFunc = IOSSdk::Contract::kKeyCallbackFunc;
  static constexpr std::string_view unitIdKey = IOSSdk::Contract::kKeyUnitId;
  static constexpr std::string_view errorMsgKey = IOSSdk::Contract::kKeyErrorMsg;

  // The class-wide instance, made on first use and attached to no scene
  // object; the same object on every call.
  static const std::shared_ptr<LMRewardAdsClient_iOS>& Instance();

  // The callback entry.
  void OCRewardAdsCallBack(const std::string& data);
  // Parses one payload and raises the matching list. It touches class-wide
  // state only, so it does not matter which instance received the payload.
  static void DataParse(const std::string& data);

  bool ReceiveMessage(std::string_view method, const std::string& text) override;
};
