#pragma once

// AdsMain: the ads test panel. In every GUI pass it draws a button for each
// ad operation, a text area holding the slot id that the ad buttons use, and
// (through the LogComponent it attaches to its own object) the on-screen log.
// Each button writes its click message to the engine log, then calls the
// public ad API exactly as a game would; once "InitQuenda" has been clicked,
// every rewarded and interstitial event that the API raises is written to the
// engine log with the prefix "qiv ".
//
// Setting (plexa::Settings), supplied with the test configuration:
//   "lumora.pubKey"  the publisher key (32 lower-case hex digits) passed to
//                    LMAds::InitializeSDK; never logged.
//
// The scene object must be named "Main Camera" and carry the ad clients
// (RewardAd, InterstitialAd, BannerAd, and on the iOS road the iOS
// receivers): the panel names it as the SDK's callback object.

#include <string>
#include <string_view>

#include <lumora/platform/engine/component.h>

class AdsMain : public plexa::Component {
 public:
  // Prefix of the panel's own log messages.
  static constexpr const char* ttt = "qiv ";
  // The callback object named to the SDK, and the test app's id.
  static constexpr const char* kCallbackObjectName = "Main Camera";
  static constexpr const char* kAppId = "3234";
  // BannerAd.POSTION_TOP: the top of the screen.
  static constexpr int kBannerPosition = 1;
  // Warning written when the publisher key setting is missing (its value never is).
  static constexpr const char* kMissingPubKeyLog =
      "AdsMain: setting \"lumora.pubKey\" is not set; the SDK is initialised with an empty key";

  // Replaces the slot id (a text-input control may be bound to it).
  void OnValueChanged(const std::string& val);
  const std::string& SlotId() const { return slotId; }

  bool HasGui() const override { return true; }

 protected:
  // Attaches the log console to this object, reusing one that is there.
  void Start() override;
  void OnGUI() override;

 private:
  void OnInitQuendaClick();
  void OnLoadRewardClick();
  void OnRewardIsReadyClick();
  void OnRewardShowClick();
  void OnLoadInterClick();
  void OnInterIsReadyClick();
  void OnInterShowClick();
  void OnShowBanner();
  void OnCloseBanner();

  void rewardAdOnLoadSuccess(const std::string& slotId);
  void rewardAdOnLoadError(const std::string& slotId, const std::string& error);
  void rewardAdOnShowStart(const std::string& slotId);
  void rewardAdOnShowFinish(const std::string& slotId, bool isReward);
  void rewardAdOnShowError(const std::string& slotId, const std::string& error);
  void interAdOnLoadSuccess(const std::string& slotId);
  void interAdOnLoadError(const std::string& slotId, const std::string& error);
  void interAdOnClose(const std::string& slotId);
  void interAdOnClicked(const std::string& slotId);

  template <class... Pieces>
  static void Log(const Pieces&... pieces);

  std::string slotId;
};
