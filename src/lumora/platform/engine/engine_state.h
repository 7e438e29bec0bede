#pragma once

// Internal state of the engine layer, shared by its source files. One
// instance lives for the whole process and is never destroyed, so threads
// that outlive main (a Java SDK thread, say) never reach freed memory.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include <lumora/platform/engine/component.h>
#include <lumora/platform/engine/log.h>
#include <lumora/platform/engine/messages.h>
#include <lumora/platform/engine/mpsc_queue.h>
#include <lumora/platform/engine/scene.h>

namespace plexa {

// Hash of object names that also takes a string_view, so a lookup by name
// does not build a string.
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const noexcept {
    return std::hash<std::string_view>{}(name);
  }
};

struct QueuedMessage {
  std::string object;
  std::string method;
  std::string text;
};

struct QueuedLog {
  LogType type;
  std::string message;
  std::string stackTrace;
};

struct TimedTask {
  std::chrono::steady_clock::time_point due;
  std::uint64_t sequence;
  std::weak_ptr<Component> owner;
  std::function<void()> task;
};

struct EngineState {
  static EngineState& Get();

  // Main thread only.
  std::vector<std::shared_ptr<SceneObject>> objects;
  // The live objects of each name, oldest first.
  std::unordered_map<std::string, std::vector<std::shared_ptr<SceneObject>>, NameHash,
                     std::equal_to<>>
      objectsByName;
  std::vector<std::weak_ptr<Component>> pendingStarts;
  std::vector<TimedTask> timers;
  std::uint64_t nextTimerSequence = 0;
  bool quitting = false;
  DeliveryObserver deliveryObserver;

  // Any thread pushes; the main thread takes.
  MpscQueue<QueuedMessage> messages;
  MpscQueue<QueuedLog> logs;
  // Messages sent and not yet delivered: counted before a message is queued
  // and uncounted when its delivery begins, so it never falls below the
  // truth and exceeds it only by the sends in progress.
  std::atomic<std::size_t> pendingMessages{0};
  // The frame step's time for delivering messages, in microseconds; 0 is
  // unlimited.
  std::atomic<std::int64_t> messageBudgetUs{8000};

  // The token of the thread that drives the frame loop (engine.cpp gives
  // each thread one of its own); 0 until bound.
  std::atomic<std::uint64_t> mainThread{0};
};

namespace detail {
// Whether a main thread is bound yet.
bool HasMainThread();
// Throws the refusal of Engine::RequireMainThread for `operation`.
[[noreturn]] void RefuseOffMainThread(std::string_view operation);
// Engine::RequireMainThread for an operation that may not start the engine:
// off a bound main thread, or before one is bound, it refuses.
void RequireBoundMainThread(std::string_view operation);
}  // namespace detail

// Gives the engine's source files access to private parts of components.
class EngineAccess {
 public:
  static void Awake(Component& c) { c.Awake(); }
  static void Start(Component& c) { c.Start(); }
  static void OnEnable(Component& c) { c.OnEnable(); }
  static void OnDisable(Component& c) { c.OnDisable(); }
  static void OnDestroy(Component& c) { c.OnDestroy(); }
  static void OnApplicationQuit(Component& c) { c.OnApplicationQuit(); }
  static void OnGUI(Component& c) { c.OnGUI(); }
  static bool& Started(Component& c) { return c.started_; }
  static bool& Destroyed(Component& c) { return c.destroyed_; }
  static void SetObject(Component& c, const std::shared_ptr<SceneObject>& o) { c.object_ = o; }
};

}  // namespace plexa
