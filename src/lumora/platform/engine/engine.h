#pragma once

// The frame loop, driven by a host (the desktop player or a test).

#include <chrono>
#include <functional>
#include <string_view>

#include <lumora/platform/events/api.h>

LUMORA_API_BEGIN

namespace plexa {

class Engine {
 public:
  // Everything of a frame except the GUI pass: handle log entries queued by
  // other threads and deliver queued messages (on the main thread) until the
  // message budget is spent, run pending Start steps, run due timed tasks.
  static void Step();

  // How long a frame step may spend delivering messages; it delivers at
  // least 16 (all, when fewer are queued), and what it leaves is delivered
  // first by the next steps, in order. Zero is unlimited. The default, 8 ms,
  // keeps a 60 Hz frame.
  static void SetMessageBudget(std::chrono::microseconds budget);
  static std::chrono::microseconds MessageBudget();
  // Calls OnGUI of every live, enabled component that has a GUI, in order of
  // object creation and attaching. A GUI host brackets this with its frame.
  static void GuiPass();
  // Step followed by GuiPass, for hosts without a GUI frame of their own.
  static void Frame();

  // Runs frames (Step only) for about `duration` of real time.
  static void RunFramesFor(std::chrono::milliseconds duration);
  // Runs frames until `done` returns true or `timeout` passes; returns whether it did.
  static bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);

  // Whether the calling thread is the main thread: the one that drives the
  // frame loop. It is the thread that calls BindMainThread, or else the one
  // that starts the engine: the first call of RequireMainThread (a frame
  // step, a scene operation, a game-facing ad or analytics call). Asking
  // binds nothing, so a log entry, a SendMessage or a timed task asked for
  // on another thread never takes the main thread. The binding belongs to
  // the thread itself, not to its id, so a later thread that the system
  // gives the same id is not the main thread.
  static bool IsMainThread();
  static void BindMainThread();
  // Refuses a call made on any other thread than the main one, before doing
  // anything of it: throws std::logic_error whose message names `operation`
  // ("AdsManager::LoadRewardAds"). When no thread is bound yet, it binds the
  // calling one. Every scene operation and every game-facing ad or analytics
  // call checks it first; the doors meant for other threads (SendMessage,
  // the log) do not.
  static void RequireMainThread(std::string_view operation);
};

// Monotonic engine time, which tests may move forward.
class Time {
 public:
  using Clock = std::chrono::steady_clock;
  static Clock::time_point Now();
  static void AdvanceForTesting(std::chrono::milliseconds by);
  // `from` moved on by `delay`, never overflowing: a delay too long for the
  // clock gives its last time point, a negative one counts as none.
  static Clock::time_point Later(Clock::time_point from, std::chrono::milliseconds delay);
  // Stops the real clock from moving engine time: from now on only
  // AdvanceForTesting moves it, so a test sees exact intervals without sleeping.
  static void FreezeForTesting();
  // Whether FreezeForTesting has stopped the real clock.
  static bool IsFrozen();
};

}  // namespace plexa

LUMORA_API_END
