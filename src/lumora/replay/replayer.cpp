#include <algorithm>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <lumora/platform/engine/component.h>
#include <lumora/platform/engine/engine.h>
#include <lumora/platform/engine/log.h>
#include <lumora/platform/engine/messages.h>
#include <lumora/platform/engine/quoted.h>
#include <lumora/platform/engine/scene.h>
#include <lumora/replay/contract_names.h>
#include <lumora/replay/json_members.h>
#include <lumora/replay/replayer.h>
#include <lumora/replay/tap/native_sdk_tap.h>

namespace lumora::replay {
namespace {

// A plain log's payloads without times follow each other by a frame at 60 Hz.
constexpr std::int64_t kFrameMs = 16;
constexpr const char* kReplayObject = "LumoraReplay";

// The timed tasks of a replay run on this component; they end with it.
class ReplayClock final : public plexa::Component {};

// The slot id a payload concerns: "slotId" on Android, "unitIdKey" on iOS.
std::optional<std::string> SlotOf(const RecordedPayload& payload) {
  std::string why;
  const auto members = detail::ReadMembers(payload.text, why);
  if (!members) return std::nullopt;
  for (const char* key : {"slotId", "unitIdKey"}) {
    const detail::JsonMember* slot = members->Find(key);
    if (slot == nullptr) continue;
    if (slot->kind == detail::JsonMember::Kind::Text) return slot->text;
    if (slot->kind == detail::JsonMember::Kind::Integer && !slot->tooLarge) {
      return std::to_string(slot->integer);
    }
  }
  return std::nullopt;
}

// A request's key among the recorded ones: its method, and its slot id when
// it takes one.
std::string KeyOf(std::string_view method, std::span<const std::string_view> args) {
  std::string key(method);
  if (TakesSlotId(method) && !args.empty()) key.append(1, '\n').append(args[0]);
  return key;
}

std::string KeyOf(const RecordedRequest& request) {
  std::string key(request.method);
  if (TakesSlotId(request.method)) key.append(1, '\n').append(request.args[0]);
  return key;
}

std::string Describe(std::string_view method, const auto& args) {
  std::string text(method);
  text += '(';
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i > 0) text += ", ";
    text += plexa::Quoted(args[i]);
  }
  return text + ')';
}

}  // namespace

class Replayer::State final : public NativeSdkTap,
                              public std::enable_shared_from_this<Replayer::State> {
 public:
  // One pass over the entries: each request goes into the queue of its
  // method and slot, each readiness answer into its list, each payload to
  // the request it belongs to (the last one before it of its slot id, or
  // without a slot id the last one before it; readiness queries, answered
  // at once, own none).
  explicit State(Recording recording) : recording_(std::move(recording)) {
    auto& entries = recording_.entries;
    payloadsOf_.resize(entries.size());
    std::int64_t previousMs = -kFrameMs;
    std::optional<std::size_t> lastRequest;
    std::map<std::string, std::size_t, std::less<>> lastOfSlot;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (const auto* request = std::get_if<RecordedRequest>(&entries[i])) {
        plainLog_ = false;
        if (IsReadinessQuery(request->method)) {
          answers_[KeyOf(*request)].emplace_back(request->ms, request->answer.value_or(false));
          continue;
        }
        unmatched_[KeyOf(*request)].push_back(i);
        order_.push_back(i);
        lastRequest = i;
        if (TakesSlotId(request->method)) lastOfSlot[request->args[0]] = i;
        continue;
      }
      auto& payload = std::get<RecordedPayload>(entries[i]);
      // A plain log's payload without a time comes a frame after the one before.
      if (!payload.ms) payload.ms = previousMs + kFrameMs;
      previousMs = *payload.ms;
      std::optional<std::size_t> owner;
      if (!payload.object.empty()) {
        if (const std::optional<std::string> slot = SlotOf(payload)) {
          if (const auto it = lastOfSlot.find(*slot); it != lastOfSlot.end()) owner = it->second;
        } else {
          owner = lastRequest;
        }
      }
      if (owner) {
        payloadsOf_[*owner].push_back(i);
        ++waiting_;
      } else if (payload.object.empty()) {
        afterInit_.push_back(i);
      } else {
        unasked_.push_back(i);
      }
    }
  }

  void Begin() {
    auto object = plexa::CreateObject(kReplayObject);
    object->DontDestroyOnLoad();
    clock_ = object->AddComponent<ReplayClock>();
    // A payload of no request (one the SDK sent of itself) comes at its
    // recorded time from the replay's start.
    for (std::size_t i : unasked_)
      Schedule(i, *std::get<RecordedPayload>(recording_.entries[i]).ms);
  }

  void End() {
    if (auto object = clock_ ? clock_->gameObject() : nullptr) plexa::Destroy(object);
    clock_.reset();
  }

  std::optional<bool> OnRequest(Road, std::string_view method,
                                std::span<const std::string_view> args) override {
    if (IsInitRequest(method) && !args.empty()) StartAfterInit(std::string(args[0]));
    // A plain log holds no requests: each is answered with nothing, unremarked.
    if (plainLog_) return false;
    const bool bySlot = TakesSlotId(method) && !args.empty();
    const auto& entries = recording_.entries;
    if (IsReadinessQuery(method)) {
      if (const auto answer = AnswerAt(method, bySlot ? args : decltype(args){})) {
        return *answer;
      }
      Diverge(method, args);
      return false;
    }
    const auto queue = unmatched_.find(KeyOf(method, bySlot ? args : decltype(args){}));
    if (queue == unmatched_.end() || queue->second.empty()) {
      Diverge(method, args);
      return false;
    }
    const std::size_t i = queue->second.front();
    queue->second.pop_front();
    matched_.insert(i);
    const auto& request = std::get<RecordedRequest>(entries[i]);
    anchorMs_ = request.ms;
    anchorAt_ = plexa::Time::Now();
    waiting_ -= payloadsOf_[i].size();
    for (std::size_t p : payloadsOf_[i]) {
      Schedule(p, std::get<RecordedPayload>(entries[p]).ms.value_or(0) - request.ms);
    }
    return request.answer.value_or(true);
  }

  void OnAnswer(Road, std::string_view, std::span<const std::string_view>, bool) override {}

  std::size_t divergences = 0;
  std::size_t delivered = 0;

  bool Finished() const {
    return matched_.size() == order_.size() && scheduled_ == delivered && waiting_ == 0 &&
           (callbackObject_ || afterInit_.empty());
  }

 private:
  void StartAfterInit(std::string callbackObject) {
    if (callbackObject_) return;
    callbackObject_ = std::move(callbackObject);
    if (!afterInit_.empty()) ScheduleAfterInit(0, 0);
  }

  // A plain log's payloads one after another: each is scheduled when the one
  // before it is sent, so that two never share a frame however the frames
  // fall.
  void ScheduleAfterInit(std::size_t position, std::int64_t delayMs) {
    Schedule(afterInit_[position], delayMs, [this, position] {
      if (position + 1 >= afterInit_.size()) return;
      const auto ms = [this](std::size_t at) {
        return std::get<RecordedPayload>(recording_.entries[afterInit_[at]]).ms.value_or(0);
      };
      ScheduleAfterInit(position + 1, std::max<std::int64_t>(ms(position + 1) - ms(position), 1));
    });
  }

  void Schedule(std::size_t index, std::int64_t delayMs, std::function<void()> then = {}) {
    if (!clock_) return;
    ++scheduled_;
    // The task reads the payload from the recording when it comes due, so a
    // recording's texts are held once, however many wait.
    clock_->Invoke(std::chrono::milliseconds(delayMs < 0 ? 0 : delayMs),
                   [weak = weak_from_this(), index, then = std::move(then)] {
                     auto state = weak.lock();
                     if (!state) return;
                     ++state->delivered;
                     const auto& payload =
                         std::get<RecordedPayload>(state->recording_.entries[index]);
                     // A plain log's payload goes to the object the game named in initSdk.
                     plexa::SendMessage(payload.object.empty() ? state->callbackObject_.value_or("")
                                                               : payload.object,
                                        payload.method, payload.text);
                     if (then) then();
                   });
  }

  void Diverge(std::string_view method, std::span<const std::string_view> args) {
    ++divergences;
    const std::string asked = Describe(method, args);
    if (!reported_.insert(asked).second) return;
    std::string expected = "the recording has no request left";
    while (next_ < order_.size() && matched_.contains(order_[next_])) ++next_;
    if (next_ < order_.size()) {
      const auto& request = std::get<RecordedRequest>(recording_.entries[order_[next_]]);
      expected = "the recording expected " + Describe(request.method, request.args) + " next";
    }
    plexa::Log::Warning("replay: divergence: the game asked ", asked,
                        ", which the recording does not have; ", expected,
                        "; answered with nothing");
  }

  // A readiness query answers what the SDK answered at the same point of the
  // recorded session: the recording's time that corresponds to now (counted
  // from the last request matched) picks the last recorded answer for that
  // slot up to then, or the first one when none came before. So a game that
  // asks more or less often than the recorded one still sees the ad become
  // ready when it did. Empty when the recording never asked it for the slot.
  std::optional<bool> AnswerAt(std::string_view method,
                               std::span<const std::string_view> args) const {
    const auto answers = answers_.find(KeyOf(method, args));
    if (answers == answers_.end()) return std::nullopt;
    const std::int64_t now = anchorMs_ + std::chrono::duration_cast<std::chrono::milliseconds>(
                                             plexa::Time::Now() - anchorAt_)
                                             .count();
    const auto& list = answers->second;  // in the order of their times
    const auto after =
        std::upper_bound(list.begin(), list.end(), now,
                         [](std::int64_t ms, const auto& at) { return ms < at.first; });
    return after == list.begin() ? list.front().second : std::prev(after)->second;
  }

  Recording recording_;
  std::int64_t anchorMs_ = 0;
  plexa::Time::Clock::time_point anchorAt_ = plexa::Time::Now();
  // Recorded requests (readiness queries aside) not matched yet, by key, in
  // order; all of them in order; those matched; the first maybe unmatched.
  std::map<std::string, std::deque<std::size_t>, std::less<>> unmatched_;
  std::vector<std::size_t> order_;
  std::set<std::size_t> matched_;
  std::size_t next_ = 0;
  // Each readiness query's recorded answers with their times, by key.
  std::map<std::string, std::vector<std::pair<std::int64_t, bool>>, std::less<>> answers_;
  std::vector<std::vector<std::size_t>> payloadsOf_;
  // Payloads whose request has not been asked yet.
  std::size_t waiting_ = 0;
  std::vector<std::size_t> unasked_;
  std::vector<std::size_t> afterInit_;
  std::optional<std::string> callbackObject_;
  std::set<std::string> reported_;
  std::shared_ptr<ReplayClock> clock_;
  bool plainLog_ = true;
  std::size_t scheduled_ = 0;
};

Replayer::Replayer(Recording recording) : state_(std::make_shared<State>(std::move(recording))) {
  state_->Begin();
  SetNativeSdkTap(state_);
}

Replayer::~Replayer() {
  if (CurrentNativeSdkTap() == state_) SetNativeSdkTap(nullptr);
  state_->End();
}

std::size_t Replayer::Divergences() const { return state_->divergences; }
std::size_t Replayer::Delivered() const { return state_->delivered; }
bool Replayer::Finished() const { return state_->Finished(); }

}  // namespace lumora::replay
