#pragma once

// GameDemo: a small game on the ads manager, as a game would use the plugin.
// It keeps a coin count that the player tops up by watching a rewarded
// video. The game subscribes to the manager's events, then initialises the
// manager and loads a video once, when it starts; from then on it reacts to
// the manager: "Watch Ad" shows the video when one is ready, or waits for
// the manager's next load event while a load is under way; when
// the manager broadcasts "Ads_RewardShowFinish" with the reward flag set, the
// game grants the coins, shows the new total and logs it. The next video is
// loaded by the manager when its rewarded preload is on, else by the game
// after each close. A failed load that the manager does not retry ends the
// wait: the game tells the player that no video is available. A click with
// nothing loaded or loading (a failed SDK call at the start, a series that
// ended without a video) initialises the manager if it is not, and starts a
// new load. It uses SdkTools::AdsManager and MsgDispatcher only.

#include <cstdint>
#include <string>

#include <lumora/platform/engine/component.h>
#include <lumora/services/msg_dispatcher.h>

class GameDemo : public plexa::Component {
 public:
  static constexpr const char* kSlotId = "60300";
  static constexpr std::int32_t kCoinsPerReward = 10;
  static constexpr const char* kWatchAdLabel = "Watch Ad";
  // The status after an SDK call of a click failed; the button works again.
  static constexpr const char* kFailedStatus = "the rewarded video failed; try again";

  std::int32_t Coins() const { return coins_; }
  // What the game tells the player (also drawn under the coin count).
  const std::string& Status() const { return status_; }

  // The player asks for a video: shown now or as soon as one is loaded.
  void WatchAd();

  bool HasGui() const override { return true; }

 protected:
  void Start() override;
  void OnDestroy() override;
  void OnGUI() override;

 private:
  void Show();
  // Asks the manager for a video; awaited once the request did not throw.
  void Load();
  void OnRewardLoaded(const std::string& slotId);
  void OnRewardLoadFailed(const std::string& slotId, const std::string& error, bool willRetry);
  void OnRewardShowFailed(const std::string& slotId, const std::string& error);
  void OnRewardShowFinish(const MsgDispatcher::Parms& parms);
  void SetStatus(std::string status);
  // Adds (true) or removes (false) every handler the game registers.
  void Listen(bool on);

  std::int32_t coins_ = 0;
  bool waiting_ = false;    // the player asked for a video that is not loaded yet
  bool loading_ = false;    // a load (or the manager's retry of it) is under way
  bool listening_ = false;  // the handlers of Listen are registered
  std::string status_;
};
