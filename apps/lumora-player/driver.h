#pragma once

// The script driver: runs the frames of a host and plays a script's actions
// on it as a user's input.

#include <chrono>

#include <lumora/platform/gui/host.h>

#include "options.h"

namespace lumora::player {

// Runs the frames of a host and plays actions on it as a user's input.
class Driver {
 public:
  Driver(plexa::gui::Host& host, bool window) : host_(host), window_(window) {}

  // One engine frame. What a GUI handler throws (a failed Java call, say)
  // is written to the engine log, and the next frame goes on, as the frame
  // step does for a delivered message.
  void Frame();

  bool Closed() const;

  // Frames until the queued input is used up, then one more, so that the
  // next action sees what the last one drew.
  void FinishInput();

  void RunFor(std::chrono::milliseconds duration);

  void RunUntilClosed();

  // Throws ActionError when the action cannot be carried out.
  void Play(const Action& action);

 private:
  plexa::gui::Host& host_;
  bool window_;
};

}  // namespace lumora::player
