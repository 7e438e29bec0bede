#pragma once

// The game's reward flow: it loads a rewarded video through the ads manager,
// shows it once it is ready, and grants the reward that the API's close list
// brings. The game runs it on the desktop road (main.cpp) and its test
// replays a recorded session through it (replay_test.cpp).

#include <string>

#include <lumora/platform/events/connection.h>

class RewardFlow {
 public:
  explicit RewardFlow(std::string slotId);

  // Initialises the ads manager and loads the slot's video.
  void Start();
  // Once a frame: shows the video as soon as it is ready.
  void Frame();

  bool Done() const { return done_; }
  bool Rewarded() const { return rewarded_; }
  const std::string& slotId() const { return slotId_; }

 private:
  void OnClose(const std::string& slotId, bool shouldReward);

  std::string slotId_;
  bool shown_ = false;
  bool done_ = false;
  bool rewarded_ = false;
  plexa::Connection closed_;
};
