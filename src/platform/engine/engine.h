#pragma once

// The frame loop, driven by a host (the desktop player or a test).

#include <chrono>
#include <functional>

namespace plexa {

class Engine {
 public:
  // Everything of a frame except the GUI pass: handle log entries and
  // messages queued by other threads (on the main thread), run pending Start
  // steps, run due timed tasks.
  static void Step();
  // Calls OnGUI of every live, enabled component that has a GUI, in order of
  // object creation and attaching. A GUI host brackets this with its frame.
  static void GuiPass();
  // Step followed by GuiPass, for hosts without a GUI frame of their own.
  static void Frame();

  // Runs frames (Step only) for about `duration` of real time.
  static void RunFramesFor(std::chrono::milliseconds duration);
  // Runs frames until `done` returns true or `timeout` passes; returns whether it did.
  static bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);

  // The thread that drives the frame loop. The first engine call binds it.
  static bool IsMainThread();
  static void BindMainThread();
};

// Monotonic engine time, which tests may move forward.
class Time {
 public:
  using Clock = std::chrono::steady_clock;
  static Clock::time_point Now();
  static void AdvanceForTesting(std::chrono::milliseconds by);
  // Stops the real clock from moving engine time: from now on only
  // AdvanceForTesting moves it, so a test sees exact intervals without sleeping.
  static void FreezeForTesting();
};

}  // namespace plexa
