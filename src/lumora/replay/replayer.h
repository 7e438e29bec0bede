#pragma once

// Plays a recorded ad session back (recording.h): from its start, the native
// ad SDK's requests are answered from the recording instead of reaching the
// SDK, and the recorded payloads are delivered through the door the SDK
// itself uses (plexa::SendMessage to the recorded callback method).
//
// A request is matched to the first recorded request of the same method (and
// slot id) not matched yet. Each recorded payload belongs to the last
// request before it of its slot id (or, without one, to the last request
// before it); it is delivered as long after the live request as it came after
// the recorded one. Payloads of no request (before any request, or of a
// slot id that no request before them names: what the SDK sent of itself),
// and those of a plain log (no requests at all, see log_import.h), are
// delivered at their own times: from the replay's start, or, for a plain
// log, from the game's "initSdk", to the callback object that it names. A readiness query answers
// what the SDK answered at the same point of the recorded session (however often the game asks),
// and counts as a divergence only when the recording never asked it for that slot.
//
// A request the recording does not have is a divergence: logged once as a
// warning naming what was asked and what the recording expected, and answered
// with nothing (a readiness query with false); the replay goes on. A plain
// log has no requests to match: each is answered with nothing, unremarked.
//
// Everything runs on engine time, so a test that freezes it
// (plexa::Time::FreezeForTesting) and moves it frame by frame sees the same
// handler calls in the same frames on every run (the ads manager's retry
// jitter is frozen with it). The recording is indexed once, so a request, a
// query and a payload each cost a look-up, not a walk through the recording.
// Main thread only.

#include <cstddef>
#include <memory>

#include <lumora/platform/events/api.h>
#include <lumora/replay/recording.h>

LUMORA_API_BEGIN

namespace lumora::replay {

class Replayer {
 public:
  // Starts answering from `recording` now; another replay or recording
  // running is replaced.
  explicit Replayer(Recording recording);
  // Stops: requests reach the SDK again, payloads not yet due are dropped.
  ~Replayer();
  Replayer(const Replayer&) = delete;
  Replayer& operator=(const Replayer&) = delete;

  // Requests asked that the recording did not have.
  std::size_t Divergences() const;
  // Payloads sent so far.
  std::size_t Delivered() const;
  // Whether every recorded request was asked and every payload that can come
  // has been sent.
  bool Finished() const;

  class State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace lumora::replay

LUMORA_API_END
