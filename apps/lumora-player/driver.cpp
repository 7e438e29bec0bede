/*
 * Turns script actions into host input and engine frames. Play is the entry for one action: it
 * notes the action, then queues clicks, keys and text on the host or runs frames for a time or a
 * count. Each of these paths ends in Frame, which steps the engine once, and the frame loops ask
 * Closed before every step, so a closed window or a quitting application cuts a wait short. What
 * stops an action from being played leaves as ActionError, while an exception inside a frame is
 * only logged.
 */
#include "driver.h"

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <thread>

#include <lumora/inspector/ad_inspector.h>
#include <lumora/inspector/text_table.h>
#include <lumora/platform/engine/application.h>
#include <lumora/platform/engine/log.h>

#include "player.h"
#if LUMORA_PLAYER_HAVE_WINDOW
#include <lumora/platform/gui/window_host.h>
#endif

namespace lumora::player {
namespace {

using namespace std::chrono_literals;
namespace gui = plexa::gui;

std::string Describe(const Action& action) {
  switch (action.kind) {
    case ActionKind::Click:
      return "click " + action.text;
    case ActionKind::Type:
      return "type " + action.text;
    case ActionKind::Wait:
      return "wait " + std::to_string(action.number);
    case ActionKind::Frames:
      return "frames " + std::to_string(action.number);
    case ActionKind::Screenshot:
      return "screenshot " + action.text;
    case ActionKind::Inspect:
      return "inspect";
    case ActionKind::Quit:
      return "quit";
  }
  // Reached only by a kind outside the enumerators, since every case above returns.
  return "?";
}

// Now plus `duration`; a duration too long for the clock saturates to its end
// (a wait that lasts until the run is closed) instead of overflowing.
std::chrono::steady_clock::time_point DeadlineAfter(std::chrono::milliseconds duration) {
  using Clock = std::chrono::steady_clock;
  const auto now = Clock::now();
  // The cast rounds down to whole milliseconds, so a duration below room still fits when it is
  // added to now in the clock's finer unit.
  const auto room =
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::time_point::max() - now);
  return duration >= room ? Clock::time_point::max() : now + duration;
}

}  // namespace

void Driver::Frame() {
  try {
    host_.RunEngineFrame();
  } catch (const std::exception& failure) {
    plexa::Log::Exception(failure.what());
  }
  // A window run is held to roughly 60 frames a second at most; a headless one goes on at once,
  // and a failed frame is paced like any other.
  if (window_) std::this_thread::sleep_for(16ms);
}

bool Driver::Closed() const {
#if LUMORA_PLAYER_HAVE_WINDOW
  if (window_ && static_cast<const gui::WindowHost&>(host_).QuitRequested()) return true;
#endif
  return plexa::Application::IsQuitting();
}

void Driver::FinishInput() {
  while (host_.InputPending() && !Closed()) Frame();
  // Runs even when the loop ended because the run was closed.
  Frame();
}

// The deadline is tested before each frame, so a duration of 0 runs none and the last frame may
// end a little past it.
void Driver::RunFor(std::chrono::milliseconds duration) {
  const auto end = DeadlineAfter(duration);
  while (std::chrono::steady_clock::now() < end && !Closed()) {
    Frame();
    // Headless frames do not sleep in Frame, so this pause keeps a long wait from spinning a core.
    if (!window_) std::this_thread::sleep_for(2ms);
  }
}

void Driver::RunUntilClosed() {
  while (!Closed()) Frame();
}

void Driver::Play(const Action& action) {
  Note("> " + Describe(action));
  switch (action.kind) {
    case ActionKind::Click:
      try {
        host_.Click(action.text);
      } catch (const std::runtime_error& failure) {
        throw ActionError(std::string("click ") + action.text + ": " + failure.what());
      }
      FinishInput();
      return;
    case ActionKind::Type: {
      // A text area wins over a text field. The record comes from the last drawn frame and is used
      // before another one runs.
      const gui::ControlRecord* field = host_.LastFrame().Nth(gui::ControlKind::TextArea);
      if (field == nullptr) field = host_.LastFrame().Nth(gui::ControlKind::TextField);
      if (field == nullptr) throw ActionError("type: there is no text field on the screen");
      try {
        host_.Click(*field);
      } catch (const std::runtime_error& failure) {
        throw ActionError(std::string("type: ") + failure.what());
      }
      // Select what the field holds and replace it, as a user would.
      host_.InjectKey(gui::Key::A, gui::Modifiers{.ctrl = true});
      host_.InjectKey(gui::Key::Delete);
      // With no text the selection and Delete alone are queued, which leaves the field empty.
      if (!action.text.empty()) host_.InjectText(action.text);
      FinishInput();
      return;
    }
    case ActionKind::Wait:
      RunFor(std::chrono::milliseconds(action.number));
      return;
    case ActionKind::Frames:
      for (long long i = 0; i < action.number && !Closed(); ++i) Frame();
      return;
    case ActionKind::Screenshot:
#if LUMORA_PLAYER_HAVE_WINDOW
      if (window_) {
        try {
          static_cast<gui::WindowHost&>(host_).SaveScreenshot(action.text);
        } catch (const std::runtime_error& failure) {
          throw ActionError("screenshot " + action.text + ": " + failure.what());
        }
        return;
      }
#endif
      // Reached by a headless run, and by every run of a build without the window host.
      throw ActionError("screenshot " + action.text +
                        ": screenshots need the window host, and this run is headless");
    case ActionKind::Inspect:
      // Between the log lines, where the session stands now.
      std::fputs(lumora::inspector::SlotTable(lumora::inspector::AdInspector::Instance().Current())
                     .c_str(),
                 stdout);
      // Flushed so that the table shows at once even when standard output is a pipe or a file.
      std::fflush(stdout);
      return;
    case ActionKind::Quit:
      plexa::Application::Quit();
      return;
  }
}

}  // namespace lumora::player
