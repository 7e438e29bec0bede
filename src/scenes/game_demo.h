#pragma once

// GameDemo: a small game on the ads manager, as a game would use the plugin.
// It keeps a coin count that the player tops up by watching a rewarded
// video: the game initialises the manager and loads a video when it starts;
// "Watch Ad" shows the video once it is ready (loading it first when it is
// not); when the manager broadcasts "Ads_RewardShowFinish" with the reward
// flag set, the game grants the coins, shows the new total and logs it, and
// loads the next video. It uses SdkTools::AdsManager and MsgDispatcher only.

#include <cstdint>
#include <string>

#include "platform/engine/component.h"
#include "services/msg_dispatcher.h"

class GameDemo : public plexa::Component {
 public:
  static constexpr const char* kSlotId = "60300";
  static constexpr std::int32_t kCoinsPerReward = 10;
  static constexpr const char* kWatchAdLabel = "Watch Ad";
  // The status after an SDK call of a show attempt failed; the button works again.
  static constexpr const char* kFailedStatus = "the rewarded video failed; try again";

  std::int32_t Coins() const { return coins_; }
  // What the game tells the player (also drawn under the coin count).
  const std::string& Status() const { return status_; }

  // The player asks for a video: shown as soon as one is ready.
  void WatchAd();

  bool HasGui() const override { return true; }

 protected:
  void Start() override;
  void OnDestroy() override;
  void OnGUI() override;

 private:
  // One readiness check of a waiting show; a failure ends the attempt.
  void TryShow();
  void CheckAndShow();
  void OnRewardShowFinish(const MsgDispatcher::Parms& parms);
  void SetStatus(std::string status);
  MsgDispatcher::EventHandler Listener();

  std::int32_t coins_ = 0;
  bool waiting_ = false;  // a show was asked for and waits for a ready video
  int pollsLeft_ = 0;     // readiness checks left before the game gives up
  std::string status_;
};
