#pragma once

// The ad session of a player run: recorded into a file (--record), played
// back from a recording (--replay) or from a plain log (--replay-log), or
// left alone.

#include <memory>
#include <optional>

#include <lumora/replay/recording_reader.h>
#include <lumora/replay/replayer.h>

#include "options.h"

namespace lumora::player {

class Session {
 public:
  // Reads what a replay plays back. Throws std::runtime_error naming the
  // file (and the line) when it cannot be used: a recording with any bad
  // line, a log without payloads; a log's refused lines are noted one by one.
  explicit Session(const Options& options);

  // The road a replay takes (its recording's): true for iOS; empty when this
  // is no replay, or one of a session without ad calls (road "none").
  std::optional<bool> ReplayOnIos() const;

  // Starts recording or replaying; after the settings, before the scene.
  void Begin();
  // Stops. Returns false when the recording could not be written in full
  // (noted with the file's name); notes a replay's divergences.
  bool End();

 private:
  const Options& options_;
  std::optional<replay::Recording> recording_;
  std::unique_ptr<replay::Replayer> replayer_;
};

}  // namespace lumora::player
