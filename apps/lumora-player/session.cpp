#include "session.h"

#include <stdexcept>
#include <string>

#include <lumora/platform/engine/quoted.h>
#include <lumora/replay/log_import.h>
#include <lumora/replay/recorder.h>

#include "player.h"

namespace lumora::player {
Session::Session(const Options& options) : options_(options) {
  const auto& file = options.replay ? options.replay : options.replayLog;
  if (!file) return;
  const replay::RecordingRead read =
      options.replay ? replay::LoadRecording(*file) : replay::LoadLog(*file);
  for (const replay::LineError& error : read.errors) {
    if (read.recording) Note("replay: " + replay::Describe(file->string(), error));
  }
  if (!read.recording) {
    const std::string why = read.errors.empty() ? "no recording" : read.errors.front().reason;
    throw std::runtime_error(
        std::string(options.replay ? "--replay" : "--replay-log") + ": " +
        replay::Describe(file->string(),
                         {read.errors.empty() ? 0 : read.errors.front().line, why}));
  }
  recording_ = *read.recording;
  if (recording_->header.road == "none") return;  // no ad call: any road replays it
  if (options.platformGiven && options.ios != (recording_->header.road == "ios")) {
    throw std::runtime_error("the recording " + plexa::Quoted(file->string()) + " is of the " +
                             recording_->header.road + " road, not the one --platform names");
  }
}

std::optional<bool> Session::ReplayOnIos() const {
  if (!recording_ || recording_->header.road == "none") return std::nullopt;
  return recording_->header.road == "ios";
}

void Session::Begin() {
  if (options_.record) replay::Recorder::Start(*options_.record);
  // The move leaves the optional engaged but its contents taken, so ReplayOnIos has to be asked
  // before this.
  if (recording_) replayer_ = std::make_unique<replay::Replayer>(std::move(*recording_));
}

bool Session::End() {
  if (replayer_) {
    if (replayer_->Divergences() > 0) {
      Note("replay: " + std::to_string(replayer_->Divergences()) +
           " request(s) the recording does not have (see the log's divergence warnings)");
    }
    replayer_.reset();
  }
  if (!options_.record) return true;
  try {
    replay::Recorder::Stop();
    Note("ad session recorded: " + plexa::Quoted(options_.record->string()));
    return true;
  } catch (const replay::RecordingError& failure) {
    Note(std::string("error: ") + failure.what());
    return false;
  }
}

}  // namespace lumora::player
