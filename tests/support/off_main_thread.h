#pragma once

// Runs a call on a thread of its own, as a game that calls the plugin from a
// worker would, and tells what the call threw there.

#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

namespace lumora::testing {

// The message of the std::logic_error that `call` threw on another thread;
// "<no refusal>" when it returned, "<another exception>" for anything else.
inline std::string RefusalOffTheMainThread(const std::function<void()>& call) {
  std::string refusal = "<no refusal>";
  std::thread([&] {
    try {
      call();
    } catch (const std::logic_error& e) {
      refusal = e.what();
    } catch (...) {
      refusal = "<another exception>";
    }
  }).join();
  return refusal;
}

// The text of the refusal of `operation`.
inline std::string OffTheMainThread(const std::string& operation) {
  return operation + " called off the engine's main thread: the frames run on another thread";
}

}  // namespace lumora::testing
