/*
 * Simulates the native ad SDK inside the process, so ad calls get timed outcomes without a device.
 * Install starts one worker thread and registers a table of C functions; each of them takes the
 * shared mutex, records its call and then reads or changes the ad state, scheduling tasks for
 * later reports. The worker runs tasks as they fall due and sends JSON payloads through
 * LumoraIOS_SendMessage. Network adjusts and reads the same state, and Recorder returns the calls
 * and reports. Install must come before the first request, and initSdk before ads respond.
 */
#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <thread>
#include <utility>

#include <lumora/ios/ios_sdk_contract.h>
#include <lumora/ios/lumora_ios_native.h>
#include <lumora/ios/standin/ios_sdk_standin.h>
#include <lumora/platform/engine/quoted.h>

namespace IOSSdk::Standin {
namespace {

namespace contract = IOSSdk::Contract;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr milliseconds kDefaultLatency{200};
constexpr milliseconds kDefaultShowDuration{100};
constexpr const char* kDefaultLoadError = "no fill";
constexpr const char* kDefaultNotReadyError = "ad not ready";
constexpr const char* kAlreadyShowingError = "another ad is showing";

// One iOS payload, keys in the order the receivers' documentation gives.
std::string Payload(std::string_view function, std::string_view unitId,
                    std::optional<std::string_view> error = {},
                    std::optional<bool> shouldReward = {}) {
  std::string out = "{";
  const auto field = [&out](const char* key, std::string_view value) {
    // The text is just the opening brace before the first field, so a size above 1 means a field
    // precedes this one and a comma is due.
    if (out.size() > 1) out += ',';
    out += plexa::Quoted(key);
    out += ':';
    out += plexa::Quoted(value);
  };
  field(contract::kKeyCallbackFunc, function);
  field(contract::kKeyUnitId, unitId);
  // An absent optional leaves its key out altogether, which differs from sending it with an empty
  // value.
  if (error) field(contract::kKeyErrorMsg, *error);
  if (shouldReward) field(contract::kKeyShouldReward, *shouldReward ? "true" : "false");
  out += '}';
  return out;
}

enum class Format { Reward, Interstitial };

// An ad with no map entry has not been loaded, or has failed, expired or been used by a show.
enum class AdState { Loading, Ready };

struct Banner {
  BannerState state = BannerState::Loading;
  std::int32_t position = 0;
  // Key of the scheduled load result, kept so that a new show or a destroy can remove that task
  // before it runs.
  std::optional<std::pair<Clock::time_point, std::uint64_t>> pendingLoad;
};

// The whole stand-in: settings, ads, the recorder and the scheduler of its
// thread, under one mutex. Tasks run on that thread with the mutex held, so
// a request never sees half a report. Never destroyed: the thread outlives
// main.
struct State {
  using TaskKey = std::pair<Clock::time_point, std::uint64_t>;

  std::mutex mutex;
  std::condition_variable wake;  // the thread: new work or reset
  std::condition_variable idle;  // waiters: work done, reports added
  // Ordered by due time, then by sequence number, so tasks due at the same instant run in the
  // order they were scheduled.
  std::map<TaskKey, std::function<void()>> tasks;
  // A reset leaves this counter running, so keys handed out later still differ from earlier ones.
  std::uint64_t nextTask = 0;
  bool busy = false;

  // Settings.
  milliseconds latency = kDefaultLatency;
  milliseconds showDuration = kDefaultShowDuration;
  double fillRate = 1.0;
  double rewardRate = 1.0;
  // The fixed seed makes the draws repeat from run to run, provided the requests arrive in the
  // same order.
  std::mt19937 random{1};
  std::string loadError = kDefaultLoadError;
  std::string notReadyError = kDefaultNotReadyError;
  // One queue for rewarded, interstitial and banner loads: the next load that draws an outcome
  // takes the front error, whatever its unit id.
  std::deque<std::string> scriptedLoadFailures;
  std::set<std::string> neverReady;
  // Maps a unit id to the error its show reports. Show does not remove the entry, so the failure
  // repeats until a reset.
  std::map<std::string, std::string> failShow;
  bool clickOnShow = false;
  // A full-screen ad is on screen: from its show until its close is sent.
  bool showing = false;

  // What the SDK was told.
  std::optional<std::string> callbackObject;
  std::string appId;
  std::string keyRedacted;
  std::optional<std::string> conversionData;

  // Ads.
  std::map<std::string, AdState> rewardAds;
  std::map<std::string, AdState> interstitialAds;
  std::map<std::string, Banner> banners;

  // Recorder.
  std::vector<std::string> calls;
  std::vector<std::string> reports;
  std::size_t sendFailures = 0;

  // The caller must hold the mutex. Clearing the tasks drops reports not yet sent, and the banners
  // go with them, so no banner keeps the key of a dropped task.
  void ResetLocked() {
    tasks.clear();
    latency = kDefaultLatency;
    showDuration = kDefaultShowDuration;
    fillRate = 1.0;
    rewardRate = 1.0;
    random.seed(1);
    loadError = kDefaultLoadError;
    notReadyError = kDefaultNotReadyError;
    scriptedLoadFailures.clear();
    neverReady.clear();
    failShow.clear();
    clickOnShow = false;
    showing = false;
    callbackObject.reset();
    appId.clear();
    keyRedacted.clear();
    conversionData.reset();
    rewardAds.clear();
    interstitialAds.clear();
    banners.clear();
    calls.clear();
    reports.clear();
    sendFailures = 0;
    // The queue is now empty, which is what AwaitIdle may be waiting for.
    idle.notify_all();
  }

  bool Initialised() const { return callbackObject.has_value(); }

  TaskKey Schedule(milliseconds delay, std::function<void()> task) {
    // A delay too long for the clock means "never", not an overflow.
    const auto now = Clock::now();
    // Comparing against the remaining range avoids the addition that would overflow: a delay of
    // milliseconds::max() exceeds the room left, so the task is filed at the clock's last instant.
    const auto room = std::chrono::duration_cast<milliseconds>(Clock::time_point::max() - now);
    const auto due = delay >= room ? Clock::time_point::max() : now + delay;
    const TaskKey key{due, nextTask++};
    tasks.emplace(key, std::move(task));
    // The worker is the sole waiter on this condition. It may be sleeping towards a later task,
    // and waking it makes it look at the front of the map again.
    wake.notify_one();
    return key;
  }

  // The distribution covers 0.0 up to but not including 1.0, so with the strict comparison a rate
  // of 1.0 always succeeds and 0.0 never does. A number is consumed either way.
  bool Draw(double rate) { return std::uniform_real_distribution<double>(0.0, 1.0)(random) < rate; }

  // The outcome of a load, drawn when the request arrives: the error, or
  // nothing for a fill.
  std::optional<std::string> DrawLoad() {
    // Scripted errors go first and use no random number, so adding one does not use up a draw of
    // the seeded sequence.
    if (!scriptedLoadFailures.empty()) {
      std::string error = std::move(scriptedLoadFailures.front());
      scriptedLoadFailures.pop_front();
      return error;
    }
    if (Draw(fillRate)) return std::nullopt;
    return loadError;
  }

  // Runs on the stand-in's thread, with the mutex held.
  void Send(const char* receiver, std::string payload) {
    // The object's name is read at sending time, so a later initSdk redirects reports that are
    // already scheduled.
    if (!callbackObject) return;
    std::string line = "SendMessage(";
    line += plexa::ControlsEscaped(*callbackObject);
    line += ", ";
    line += receiver;
    line += ", ";
    line += plexa::ControlsEscaped(payload);
    line += ')';
    // Recorded before the send, so a refused message appears among the reports too and is counted
    // in sendFailures as well.
    reports.push_back(std::move(line));
    // The mutex is held here and is not recursive, so this relies on LumoraIOS_SendMessage merely
    // queueing the payload. A receiver called at once that made an ad request would block on the
    // mutex.
    if (LumoraIOS_SendMessage(callbackObject->c_str(), receiver, payload.c_str()) !=
        LUMORA_IOS_OK) {
      ++sendFailures;
    }
    idle.notify_all();
  }

  std::map<std::string, AdState>& Ads(Format format) {
    return format == Format::Reward ? rewardAds : interstitialAds;
  }
  static const char* Receiver(Format format) {
    return format == Format::Reward ? contract::kRewardCallback : contract::kInterstitialCallback;
  }

  // Leaves an entry in Loading and schedules the result, which either makes it Ready or erases it.
  // Without initSdk the request is ignored and nothing is reported.
  void Load(Format format, const std::string& unitId) {
    if (!Initialised()) return;
    auto& ads = Ads(format);
    const char* receiver = Receiver(format);
    if (auto it = ads.find(unitId); it != ads.end()) {
      if (it->second == AdState::Loading) return;  // joins the load under way
      // An ad that is already Ready is reported again without latency and without a new draw, so
      // this repeat cannot fail.
      Schedule(milliseconds{0}, [this, receiver, unitId] {
        Send(receiver, Payload(contract::kAdLoadSuccess, unitId));
      });
      return;
    }
    ads[unitId] = AdState::Loading;
    // The entry stays in Loading with no task behind it: later loads join it silently, shows
    // report the not-ready error, and AwaitIdle is not held up.
    if (neverReady.count(unitId) != 0) return;
    // Drawn now and captured by value, so changing the fill rate or the error text later does not
    // affect a load under way.
    std::optional<std::string> error = DrawLoad();
    Schedule(latency, [this, format, receiver, unitId, error] {
      auto& ads = Ads(format);
      if (error) {
        // Erasing the entry lets the next request start a new load; left in Loading, it would make
        // that request join a load that has ended.
        ads.erase(unitId);
        Send(receiver, Payload(contract::kAdLoadError, unitId, *error));
      } else {
        ads[unitId] = AdState::Ready;
        Send(receiver, Payload(contract::kAdLoadSuccess, unitId));
      }
    });
  }

  bool IsReady(Format format, const std::string& unitId) {
    if (!Initialised()) return false;
    auto& ads = Ads(format);
    auto it = ads.find(unitId);
    return it != ads.end() && it->second == AdState::Ready;
  }

  // Checks run in a fixed order: an ad on screen, then readiness, then a scripted failure. The
  // first two refusals leave the ad maps untouched.
  void Show(Format format, const std::string& unitId) {
    if (!Initialised()) return;
    const char* receiver = Receiver(format);
    // One full-screen ad at a time: a show before the close of the one on
    // screen fails to open and keeps its ad.
    if (showing) {
      Schedule(milliseconds{0}, [this, receiver, unitId] {
        Send(receiver, Payload(contract::kAdFailedToOpen, unitId, kAlreadyShowingError));
      });
      return;
    }
    if (!IsReady(format, unitId)) {
      Schedule(milliseconds{0}, [this, receiver, unitId, error = notReadyError] {
        Send(receiver, Payload(contract::kAdFailedToOpen, unitId, error));
      });
      return;
    }
    // The ad is used up before the scripted failure is looked at, so a show that fails that way
    // also needs a new load.
    Ads(format).erase(unitId);
    if (auto failure = failShow.find(unitId); failure != failShow.end()) {
      Schedule(milliseconds{0}, [this, receiver, unitId, error = failure->second] {
        Send(receiver, Payload(contract::kAdFailedToOpen, unitId, error));
      });
      return;
    }
    if (format == Format::Reward) {
      Schedule(milliseconds{0},
               [this, receiver, unitId] { Send(receiver, Payload(contract::kAdDidOpen, unitId)); });
    }
    if (clickOnShow) {
      Schedule(milliseconds{0}, [this, receiver, unitId] {
        Send(receiver, Payload(contract::kDidClickAds, unitId));
      });
    }
    // Stays empty for an interstitial, so its close payload has no shouldReward key. For a
    // rewarded video the result is settled at the show, before the ad closes.
    std::optional<bool> reward;
    if (format == Format::Reward) reward = Draw(rewardRate);
    // Set with the request and not with the open report, so a second show is refused even if it
    // arrives before the worker has run.
    showing = true;
    // Scheduled after the open and click reports. With a show duration of 0 the sequence numbers
    // still keep the order: open n, click n+1, close n+2.
    Schedule(showDuration, [this, receiver, unitId, reward] {
      showing = false;
      Send(receiver, Payload(contract::kAdDidClose, unitId, std::nullopt, reward));
    });
  }

  void CancelBannerLoad(Banner& banner) {
    if (banner.pendingLoad) tasks.erase(*banner.pendingLoad);
    banner.pendingLoad.reset();
    // Removing the task may have emptied the queue, so AwaitIdle has to check again.
    idle.notify_all();
  }

  void ShowBanner(const std::string& unitId, std::int32_t position) {
    if (!Initialised()) return;
    // Creates the banner or reuses the existing one. Showing a visible banner again returns it to
    // Loading, and if the new load fails the banner is removed.
    Banner& banner = banners[unitId];
    CancelBannerLoad(banner);
    banner.state = BannerState::Loading;
    banner.position = position;
    std::optional<std::string> error = DrawLoad();
    // The mutex is held throughout, so the worker cannot run this task before its key has been
    // stored in pendingLoad.
    banner.pendingLoad = Schedule(latency, [this, unitId, error] {
      auto it = banners.find(unitId);
      if (it == banners.end()) return;
      // The worker has already taken this task off the map, so its key is dropped here.
      it->second.pendingLoad.reset();
      if (error) {
        banners.erase(it);
        Send(contract::kBannerCallback, Payload(contract::kAdLoadError, unitId, *error));
      } else {
        it->second.state = BannerState::Shown;
        Send(contract::kBannerCallback, Payload(contract::kAdLoadSuccess, unitId));
      }
    });
  }

  // A banner still loading is reported as closed too, and its load result is not sent. An unknown
  // unit id gives no report.
  void DestroyBanner(const std::string& unitId) {
    auto it = banners.find(unitId);
    if (it == banners.end()) return;
    CancelBannerLoad(it->second);
    banners.erase(it);
    Schedule(milliseconds{0}, [this, unitId] {
      Send(contract::kBannerCallback, Payload(contract::kAdDidClose, unitId));
    });
  }

  void Record(std::string line) { calls.push_back(std::move(line)); }

  // The stand-in's thread.
  void Run() {
    // The lock is released just while waiting; tasks run with it held, which is why they touch the
    // state without locking.
    std::unique_lock lock(mutex);
    for (;;) {
      if (tasks.empty()) {
        wake.wait(lock);
        continue;
      }
      auto next = tasks.begin();
      // A copy: the wait lets other threads erase the task (and its key).
      const auto due = next->first.first;
      if (due > Clock::now()) {
        // Wakes at the due time or when something is scheduled. Either way the loop starts over,
        // because an earlier task may have arrived or this one may be gone.
        wake.wait_until(lock, due);
        continue;
      }
      // Moved out first, since erasing the entry destroys the function stored in it.
      std::function<void()> task = std::move(next->second);
      tasks.erase(next);
      busy = true;
      try {
        task();
      } catch (...) {
        // Out of memory while reporting: the report is lost, the network goes on.
      }
      busy = false;
      idle.notify_all();
    }
  }
};

State& TheState() {
  static auto* state = new State;
  return *state;
}

std::string CallLine(const char* function, std::initializer_list<std::string_view> args) {
  std::string line = function;
  line += '(';
  bool first = true;
  for (std::string_view arg : args) {
    if (!first) line += ", ";
    first = false;
    line += plexa::ControlsEscaped(arg);
  }
  line += ')';
  return line;
}

State& From(void* context) { return *static_cast<State*>(context); }

// The functions of the registered table. They are called from the plugin's
// C++ through a C table, so nothing thrown may leave them.
template <class F>
auto Guarded(void* context, F&& body) noexcept -> decltype(body(From(context))) {
  State& state = From(context);
  try {
    // Inside the try because locking can throw too, and an exception leaving this noexcept
    // function would end the program.
    std::lock_guard lock(state.mutex);
    return body(state);
  } catch (...) {
    using Result = decltype(body(state));
    // A failed query answers with the zero value, so an is-ready call reports false; void
    // functions simply return.
    if constexpr (!std::is_void_v<Result>) return Result{};
  }
}

// Building a string_view from a null pointer is undefined, so null is logged as a word.
std::string_view Text(const char* text) { return text ? std::string_view(text) : "null"; }

void InitSdk(void* context, const char* callbackObjectName, const char* appId, const char* pubKey) {
  Guarded(context, [&](State& s) {
    // The call is recorded even without a callback object, and the publisher key enters the record
    // in redacted form.
    s.Record(CallLine("initSdk", {Text(callbackObjectName), Text(appId),
                                  pubKey ? Recorder::Redacted(pubKey) : "null"}));
    // A missing callback object counts as no initialisation.
    if (callbackObjectName == nullptr) return;
    // Copies the texts, because the caller's pointers are valid only until this function returns.
    s.callbackObject = callbackObjectName;
    s.appId = appId ? appId : "";
    s.keyRedacted = pubKey ? Recorder::Redacted(pubKey) : "";
  });
}

void SetAppsFlyerConversionData(void* context, const char* data) {
  Guarded(context, [&](State& s) {
    s.Record(CallLine("setAppsFlyerConversionData", {Text(data)}));
    // A null leaves the earlier conversion data in place, though the call is still recorded.
    if (data) s.conversionData = data;
  });
}

// The format is a template argument because the table's function pointers have no parameter for
// it; each instantiation is a plain function that fits its slot.
template <Format format>
void LoadAd(void* context, const char* unitId) {
  Guarded(context, [&](State& s) {
    s.Record(
        CallLine(format == Format::Reward ? "loadRewardAd" : "loadInterstitialAd", {Text(unitId)}));
    if (unitId) s.Load(format, unitId);
  });
}

template <Format format>
bool IsAdReady(void* context, const char* unitId) {
  return Guarded(context, [&](State& s) {
    const bool ready = unitId && s.IsReady(format, unitId);
    s.Record(CallLine(format == Format::Reward ? "isRewardAdReady" : "isInterstitialAdReady",
                      {Text(unitId)}) +
             (ready ? " -> true" : " -> false"));
    return ready;
  });
}

template <Format format>
void ShowAd(void* context, const char* unitId) {
  Guarded(context, [&](State& s) {
    s.Record(
        CallLine(format == Format::Reward ? "showRewardAd" : "showInterstitialAd", {Text(unitId)}));
    if (unitId) s.Show(format, unitId);
  });
}

void ShowBannerAd(void* context, const char* unitId, std::int32_t position) {
  Guarded(context, [&](State& s) {
    // The temporary from to_string lives to the end of the full expression, long enough for
    // CallLine to copy the viewed text.
    s.Record(CallLine("showBannerAd", {Text(unitId), std::to_string(position)}));
    if (unitId) s.ShowBanner(unitId, position);
  });
}

void DestroyBannerAd(void* context, const char* unitId) {
  Guarded(context, [&](State& s) {
    s.Record(CallLine("destroyBannerAd", {Text(unitId)}));
    if (unitId) s.DestroyBanner(unitId);
  });
}

// Results are returned by value, so callers get copies made under the lock. The body must not call
// another Network or Recorder function that locks, as the mutex is not recursive.
template <class R, class F>
R Locked(F&& body) {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  return body(s);
}

}  // namespace

void Install() {
  static std::once_flag started;
  State& state = TheState();
  // Calling Install again registers the table once more but starts no second worker, and it keeps
  // the current state.
  std::call_once(started, [&state] { std::thread([&state] { state.Run(); }).detach(); });
  LumoraIOSNativeSdk table{};
  table.version = LUMORA_IOS_NATIVE_SDK_VERSION;
  table.context = &state;
  table.initSdk = &InitSdk;
  table.setAppsFlyerConversionData = &SetAppsFlyerConversionData;
  table.loadRewardAd = &LoadAd<Format::Reward>;
  table.isRewardAdReady = &IsAdReady<Format::Reward>;
  table.showRewardAd = &ShowAd<Format::Reward>;
  table.loadInterstitialAd = &LoadAd<Format::Interstitial>;
  table.isInterstitialAdReady = &IsAdReady<Format::Interstitial>;
  table.showInterstitialAd = &ShowAd<Format::Interstitial>;
  table.showBannerAd = &ShowBannerAd;
  table.destroyBannerAd = &DestroyBannerAd;
  // The table may be local because registration copies it; the context it points to is never
  // destroyed.
  LumoraIOS_RegisterNativeSdk(&table);
}

void Network::Reset() {
  Locked<void>([](State& s) { s.ResetLocked(); });
}

void Network::SetLatency(milliseconds latency) {
  // A negative latency becomes 0. Tasks already scheduled keep their due times.
  Locked<void>([=](State& s) { s.latency = std::max(latency, milliseconds{0}); });
}

void Network::SetShowDuration(milliseconds duration) {
  Locked<void>([=](State& s) { s.showDuration = std::max(duration, milliseconds{0}); });
}

void Network::SetFillRate(double rate) {
  Locked<void>([=](State& s) { s.fillRate = std::clamp(rate, 0.0, 1.0); });
}

void Network::SetRewardRate(double rate) {
  Locked<void>([=](State& s) { s.rewardRate = std::clamp(rate, 0.0, 1.0); });
}

void Network::SetSeed(std::uint32_t seed) {
  Locked<void>([=](State& s) { s.random.seed(seed); });
}

void Network::SetLoadError(std::string error) {
  Locked<void>([&](State& s) { s.loadError = std::move(error); });
}

void Network::SetNotReadyError(std::string error) {
  Locked<void>([&](State& s) { s.notReadyError = std::move(error); });
}

void Network::NextLoadFails(std::string error) {
  Locked<void>([&](State& s) { s.scriptedLoadFailures.push_back(std::move(error)); });
}

void Network::NeverReady(std::string unitId) {
  Locked<void>([&](State& s) { s.neverReady.insert(std::move(unitId)); });
}

void Network::FailShowOf(std::string unitId, std::string error) {
  Locked<void>([&](State& s) { s.failShow[std::move(unitId)] = std::move(error); });
}

bool Network::Expire(const std::string& unitId) {
  return Locked<bool>([&](State& s) {
    bool dropped = false;
    // The same unit id may be in both maps, so both are searched. Loading entries are left for
    // their pending task, and no report is sent.
    for (auto* ads : {&s.rewardAds, &s.interstitialAds}) {
      auto it = ads->find(unitId);
      if (it != ads->end() && it->second == AdState::Ready) {
        ads->erase(it);
        dropped = true;
      }
    }
    return dropped;
  });
}

void Network::SetClickOnShow(bool click) {
  Locked<void>([=](State& s) { s.clickOnShow = click; });
}

bool Network::ClickBanner(const std::string& unitId) {
  return Locked<bool>([&](State& s) {
    auto it = s.banners.find(unitId);
    if (it == s.banners.end() || it->second.state != BannerState::Shown) return false;
    // True means the click is queued, not yet delivered. Holding the state by reference is fine as
    // it lives for the whole process.
    s.Schedule(milliseconds{0}, [&s, unitId] {
      s.Send(contract::kBannerCallback, Payload(contract::kDidClickAds, unitId));
    });
    return true;
  });
}

BannerState Network::BannerStateOf(const std::string& unitId) {
  return Locked<BannerState>([&](State& s) {
    auto it = s.banners.find(unitId);
    // None covers a banner not yet shown, one whose load failed and one that was destroyed.
    return it == s.banners.end() ? BannerState::None : it->second.state;
  });
}

std::optional<std::int32_t> Network::BannerPosition(const std::string& unitId) {
  return Locked<std::optional<std::int32_t>>([&](State& s) -> std::optional<std::int32_t> {
    auto it = s.banners.find(unitId);
    if (it == s.banners.end()) return std::nullopt;
    return it->second.position;
  });
}

bool Network::AwaitIdle(milliseconds timeout) {
  State& s = TheState();
  std::unique_lock lock(s.mutex);
  // Being idle means the worker has nothing left to send; the engine may still hold payloads for
  // its next frame. A task filed at the clock's last instant makes this time out and return false.
  return s.idle.wait_for(lock, timeout, [&s] { return s.tasks.empty() && !s.busy; });
}

std::size_t Network::Pending() {
  return Locked<std::size_t>([](State& s) { return s.tasks.size(); });
}

std::optional<std::string> Network::CallbackObject() {
  return Locked<std::optional<std::string>>([](State& s) { return s.callbackObject; });
}

std::string Network::AppId() {
  return Locked<std::string>([](State& s) { return s.appId; });
}

std::string Network::PublisherKeyRedacted() {
  return Locked<std::string>([](State& s) { return s.keyRedacted; });
}

std::optional<std::string> Network::ConversionData() {
  return Locked<std::optional<std::string>>([](State& s) { return s.conversionData; });
}

std::size_t Network::SendFailures() {
  return Locked<std::size_t>([](State& s) { return s.sendFailures; });
}

std::vector<std::string> Recorder::Calls() {
  return Locked<std::vector<std::string>>([](State& s) { return s.calls; });
}

std::vector<std::string> Recorder::Reports() {
  return Locked<std::vector<std::string>>([](State& s) { return s.reports; });
}

bool Recorder::AwaitReports(std::size_t count, milliseconds timeout) {
  State& s = TheState();
  std::unique_lock lock(s.mutex);
  // Counts all reports since the last Clear or Reset, not those added during the wait, so enough
  // earlier ones make it return at once.
  return s.idle.wait_for(lock, timeout, [&] { return s.reports.size() >= count; });
}

std::string Recorder::Redacted(std::string_view key) {
  std::uint32_t hash = 2166136261u;
  std::size_t characters = 0;
  for (char c : key) {
    const auto byte = static_cast<unsigned char>(c);
    // This is the 32-bit FNV-1a step, with unsigned arithmetic that wraps. It lets two records be
    // compared for the same key without showing it, but it is no cryptographic hash.
    hash = (hash ^ byte) * 16777619u;
    // Continuation bytes have the form 10xxxxxx. A character encoded as C3 A9 counts once: C3
    // masks to C0 and is counted, A9 masks to 80 and is skipped.
    if ((byte & 0xC0) != 0x80) ++characters;  // count UTF-8 lead bytes only
  }
  // Eight hexadecimal digits and the closing NUL.
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08x", hash);
  return "<redacted:" + std::to_string(characters) + " chars h=" + hex + ">";
}

// Empties the two logs alone: ads, settings and the send-failure count stay, and tasks still
// pending will add new reports.
void Recorder::Clear() {
  Locked<void>([](State& s) {
    s.calls.clear();
    s.reports.clear();
  });
}

}  // namespace IOSSdk::Standin
