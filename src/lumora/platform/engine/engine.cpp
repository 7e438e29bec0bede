#include <algorithm>
#include <atomic>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include <lumora/platform/engine/engine.h>
#include <lumora/platform/engine/engine_state.h>
#include <lumora/platform/engine/guarded.h>
#include <lumora/platform/engine/log.h>
#include <lumora/platform/engine/quoted.h>
#include <lumora/platform/engine/scene.h>

namespace plexa {
namespace {

std::atomic<std::int64_t> gTimeOffsetMs{0};
// Engine time stands still at gFrozenAt (steady clock ticks) once frozen.
std::atomic<bool> gTimeFrozen{false};
std::atomic<Time::Clock::rep> gFrozenAt{0};

// A frame step delivers at least this many messages (all, when fewer are
// queued) before its budget can stop it, so that a few messages sent together
// arrive in the same frame however slow the machine.
constexpr std::size_t kMessagesBeforeBudget = 16;

using detail::DescribeCurrentException;
using detail::Guarded;
using detail::ReportFailure;

void FlushQueuedLogs(std::vector<QueuedLog>& logs) {
  for (auto& entry : logs) {
    Guarded("a log handler", [&] { Log::Write(entry.type, entry.message, entry.stackTrace); });
  }
}

void Deliver(const QueuedMessage& message) {
  if (const auto& observer = EngineState::Get().deliveryObserver) {
    observer(message.object, message.method, message.text);
  }
  auto object = FindObject(message.object);
  if (!object) {
    // The names come from the native side: echoed quoted, control characters escaped.
    Log::Warning("SendMessage: no scene object named ", Quoted(message.object), "; message ",
                 Quoted(message.method), " dropped");
    return;
  }
  bool received = false;
  for (const auto& component : object->Components()) {
    if (!component->IsAlive()) continue;  // destroyed by an earlier receiver
    try {
      received = component->ReceiveMessage(message.method, message.text) || received;
    } catch (...) {
      received = true;
      ReportFailure("SendMessage: " + message.object + "." + message.method +
                    " threw: " + DescribeCurrentException());
    }
  }
  if (!received) {
    Log::Warning("SendMessage: no component of ", Quoted(message.object), " has a message method ",
                 Quoted(message.method), "; message dropped");
  }
}

void DeliverMessages(EngineState& state) {
  const auto start = Time::Now();
  const std::chrono::microseconds budget(state.messageBudgetUs.load(std::memory_order_relaxed));
  std::vector<QueuedLog> logs;
  state.logs.DrainTo(logs);
  FlushQueuedLogs(logs);
  // Messages are taken off the queue one at a time as they are delivered, so
  // a step's cost follows what it delivers, not how many are waiting; those
  // left stay queued, in order, for the next step. A step delivers no more
  // than were sent when it began, so a message sent while it runs (by a
  // receiver, say) waits for the next one. Taken off first, so a receiver
  // that runs a frame step itself does not deliver it twice.
  const std::size_t sent = state.pendingMessages.load(std::memory_order_relaxed);
  for (std::size_t delivered = 1; delivered <= sent; ++delivered) {
    const std::optional<QueuedMessage> message = state.messages.Pop();
    if (!message) break;
    state.pendingMessages.fetch_sub(1, std::memory_order_relaxed);
    Guarded("SendMessage", [&] { Deliver(*message); });
    if (delivered >= kMessagesBeforeBudget && budget.count() > 0 && Time::Now() - start >= budget) {
      break;
    }
  }
}

void RunStarts(EngineState& state) {
  // Components attached while these starts run start on the next frame.
  std::vector<std::weak_ptr<Component>> pending;
  pending.swap(state.pendingStarts);
  for (auto& weak : pending) {
    auto component = weak.lock();
    if (!component || !component->IsAlive() || EngineAccess::Started(*component)) continue;
    if (!component->Enabled()) {
      state.pendingStarts.push_back(weak);  // starts when it is enabled
      continue;
    }
    EngineAccess::Started(*component) = true;
    Guarded("Start", [&] { EngineAccess::Start(*component); });
  }
}

void RunTimers(EngineState& state) {
  const auto now = Time::Now();
  std::vector<TimedTask> due;
  auto split = std::stable_partition(state.timers.begin(), state.timers.end(),
                                     [now](const TimedTask& t) { return t.due > now; });
  std::move(split, state.timers.end(), std::back_inserter(due));
  state.timers.erase(split, state.timers.end());
  std::sort(due.begin(), due.end(), [](const TimedTask& a, const TimedTask& b) {
    return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
  });
  for (auto& task : due) {
    auto owner = task.owner.lock();
    if (!owner || !owner->IsAlive()) continue;
    Guarded("a timed task", task.task);
  }
}

}  // namespace

EngineState& EngineState::Get() {
  static auto* state = new EngineState;
  return *state;
}

namespace {

// A number of each thread's own, never given to another: the binding holds
// it rather than the thread's id, which the system hands on to a later
// thread once this one ends.
std::uint64_t ThisThreadToken() {
  static std::atomic<std::uint64_t> next{1};
  thread_local const std::uint64_t token = next.fetch_add(1, std::memory_order_relaxed);
  return token;
}

}  // namespace

void Engine::BindMainThread() {
  EngineState::Get().mainThread.store(ThisThreadToken(), std::memory_order_release);
}

bool Engine::IsMainThread() {
  return EngineState::Get().mainThread.load(std::memory_order_acquire) == ThisThreadToken();
}

bool detail::HasMainThread() {
  return EngineState::Get().mainThread.load(std::memory_order_acquire) != 0;
}

void Engine::RequireMainThread(std::string_view operation) {
  auto& mainThread = EngineState::Get().mainThread;
  const std::uint64_t self = ThisThreadToken();
  std::uint64_t bound = mainThread.load(std::memory_order_acquire);
  // The first such call starts the engine on its thread, unless another
  // thread won the race to it.
  if (bound == 0 && mainThread.compare_exchange_strong(bound, self, std::memory_order_acq_rel)) {
    return;
  }
  if (bound == self) return;
  detail::RefuseOffMainThread(operation);
}

void detail::RequireBoundMainThread(std::string_view operation) {
  if (!Engine::IsMainThread()) RefuseOffMainThread(operation);
}

void detail::RefuseOffMainThread(std::string_view operation) {
  throw std::logic_error(std::string(operation) +
                         " called off the engine's main thread: the frames run on another thread");
}

void Engine::Step() {
  RequireMainThread("plexa::Engine::Step");
  auto& state = EngineState::Get();
  DeliverMessages(state);
  RunStarts(state);
  RunTimers(state);
  Log::FlushOutput();
}

void Engine::SetMessageBudget(std::chrono::microseconds budget) {
  EngineState::Get().messageBudgetUs.store(std::max<std::int64_t>(budget.count(), 0),
                                           std::memory_order_relaxed);
}

std::chrono::microseconds Engine::MessageBudget() {
  return std::chrono::microseconds(
      EngineState::Get().messageBudgetUs.load(std::memory_order_relaxed));
}

void Engine::GuiPass() {
  RequireMainThread("plexa::Engine::GuiPass");
  for (const auto& object : AllObjects()) {
    for (const auto& component : object->Components()) {
      if (!component->HasGui() || !component->IsAlive() || !component->Enabled()) continue;
      EngineAccess::OnGUI(*component);
    }
  }
}

void Engine::Frame() {
  Step();
  GuiPass();
}

void Engine::RunFramesFor(std::chrono::milliseconds duration) {
  const auto end = Time::Later(std::chrono::steady_clock::now(), duration);
  do {
    Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  } while (std::chrono::steady_clock::now() < end);
}

bool Engine::RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto end = Time::Later(std::chrono::steady_clock::now(), timeout);
  for (;;) {
    Step();
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

Time::Clock::time_point Time::Now() {
  const auto base =
      gTimeFrozen.load() ? Clock::time_point(Clock::duration(gFrozenAt.load())) : Clock::now();
  return base + std::chrono::milliseconds(gTimeOffsetMs.load());
}

void Time::AdvanceForTesting(std::chrono::milliseconds by) { gTimeOffsetMs += by.count(); }

Time::Clock::time_point Time::Later(Clock::time_point from, std::chrono::milliseconds delay) {
  if (delay <= std::chrono::milliseconds(0)) return from;
  const auto room =
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::time_point::max() - from);
  return delay >= room ? Clock::time_point::max() : from + delay;
}

void Time::FreezeForTesting() {
  if (gTimeFrozen.load()) return;
  gFrozenAt.store(Clock::now().time_since_epoch().count());
  gTimeFrozen.store(true);
}

bool Time::IsFrozen() { return gTimeFrozen.load(); }

}  // namespace plexa
