#include <algorithm>
#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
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
#include <lumora/replay/native_sdk_tap.h>
#include <lumora/replay/replayer.h>

namespace lumora::replay {
namespace {

// A plain log's payloads without times follow each other by a frame at 60 Hz.
constexpr std::int64_t kFrameMs = 16;
constexpr const char* kReplayObject = "LumoraReplay";

// The timed tasks of a replay run on this component; they end with it.
class ReplayClock final : public plexa::Component {};

// The slot id a payload concerns: "slotId" on Android, "unitIdKey" on iOS.
std::optional<std::string> SlotOf(const RecordedPayload& payload) {
  const auto json = nlohmann::json::parse(payload.text, nullptr, false);
  if (!json.is_object()) return std::nullopt;
  for (const char* key : {"slotId", "unitIdKey"}) {
    const auto it = json.find(key);
    if (it == json.end()) continue;
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer()) return it->dump();
  }
  return std::nullopt;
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
  explicit State(Recording recording) : recording_(std::move(recording)) {
    auto& entries = recording_.entries;
    matched_.assign(entries.size(), false);
    payloadsOf_.resize(entries.size());
    std::int64_t previousMs = -kFrameMs;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      auto* payload = std::get_if<RecordedPayload>(&entries[i]);
      if (payload == nullptr) {
        plainLog_ = false;
        if (!IsReadinessQuery(std::get<RecordedRequest>(entries[i]).method)) ++requests_;
        continue;
      }
      // A plain log's payload without a time comes a frame after the one before.
      if (!payload->ms) payload->ms = previousMs + kFrameMs;
      previousMs = *payload->ms;
      if (const auto owner = OwnerOf(i, *payload)) {
        payloadsOf_[*owner].push_back(i);
      } else if (payload->object.empty()) {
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
    for (std::size_t i : unasked_) Schedule(i, 0);
  }

  void End() {
    if (auto object = clock_ ? clock_->gameObject() : nullptr) plexa::Destroy(object);
    clock_.reset();
  }

  std::optional<bool> OnRequest(Road, std::string_view method,
                                std::span<const std::string_view> args) override {
    if (method == "initSdk" && !args.empty()) StartAfterInit(std::string(args[0]));
    // A plain log holds no requests: each is answered with nothing, unremarked.
    if (plainLog_) return false;
    const bool bySlot = TakesSlotId(method) && !args.empty();
    const auto& entries = recording_.entries;
    if (IsReadinessQuery(method)) {
      if (const auto answer = AnswerAt(method, bySlot ? args[0] : std::string_view{})) {
        return *answer;
      }
      Diverge(method, args);
      return false;
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const auto* request = std::get_if<RecordedRequest>(&entries[i]);
      if (request == nullptr || matched_[i] || request->method != method) continue;
      if (bySlot && (request->args.empty() || request->args[0] != args[0])) continue;
      matched_[i] = true;
      ++matchedCount_;
      anchorMs_ = request->ms;
      anchorAt_ = plexa::Time::Now();
      for (std::size_t p : payloadsOf_[i]) {
        Schedule(p, std::get<RecordedPayload>(entries[p]).ms.value_or(0) - request->ms);
      }
      return request->answer.value_or(true);
    }
    Diverge(method, args);
    return false;
  }

  void OnAnswer(Road, std::string_view, std::span<const std::string_view>, bool) override {}

  std::size_t divergences = 0;
  std::size_t delivered = 0;

  bool Finished() const {
    return matchedCount_ == requests_ && scheduled_ == delivered && pendingOwners() == 0;
  }

 private:
  // The request a payload belongs to: the last one before it of its slot
  // id, or without a slot id the last one before it; readiness queries,
  // answered at once, own none.
  std::optional<std::size_t> OwnerOf(std::size_t index, const RecordedPayload& payload) const {
    if (payload.object.empty()) return std::nullopt;
    const std::optional<std::string> slot = SlotOf(payload);
    for (std::size_t i = index; i-- > 0;) {
      const auto* request = std::get_if<RecordedRequest>(&recording_.entries[i]);
      if (request == nullptr || IsReadinessQuery(request->method)) continue;
      if (!slot) return i;
      if (TakesSlotId(request->method) && request->args[0] == *slot) return i;
    }
    return std::nullopt;
  }

  // Payloads whose request has not been asked yet.
  std::size_t pendingOwners() const {
    std::size_t count = 0;
    for (std::size_t i = 0; i < matched_.size(); ++i) {
      if (!matched_[i]) count += payloadsOf_[i].size();
    }
    return count + (callbackObject_ ? 0 : afterInit_.size());
  }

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
    const auto& payload = std::get<RecordedPayload>(recording_.entries[index]);
    std::string object = payload.object.empty() ? callbackObject_.value_or("") : payload.object;
    clock_->Invoke(std::chrono::milliseconds(delayMs < 0 ? 0 : delayMs),
                   [weak = weak_from_this(), object = std::move(object), method = payload.method,
                    text = payload.text, then = std::move(then)] {
                     auto state = weak.lock();
                     if (!state) return;
                     ++state->delivered;
                     plexa::SendMessage(object, method, text);
                     if (then) then();
                   });
  }

  void Diverge(std::string_view method, std::span<const std::string_view> args) {
    ++divergences;
    const std::string asked = Describe(method, args);
    if (!reported_.insert(asked).second) return;
    std::string expected = "the recording has no request left";
    for (std::size_t i = 0; i < recording_.entries.size(); ++i) {
      const auto* request = std::get_if<RecordedRequest>(&recording_.entries[i]);
      if (request != nullptr && !matched_[i] && !IsReadinessQuery(request->method)) {
        expected = "the recording expected " + Describe(request->method, request->args) + " next";
        break;
      }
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
  std::optional<bool> AnswerAt(std::string_view method, std::string_view slot) const {
    const std::int64_t now = anchorMs_ + std::chrono::duration_cast<std::chrono::milliseconds>(
                                             plexa::Time::Now() - anchorAt_)
                                             .count();
    std::optional<bool> first;
    std::optional<bool> latest;
    for (const auto& entry : recording_.entries) {
      const auto* request = std::get_if<RecordedRequest>(&entry);
      if (request == nullptr || request->method != method || request->args[0] != slot) continue;
      if (!first) first = request->answer;
      if (request->ms <= now) latest = request->answer;
    }
    return latest ? latest : first;
  }

  Recording recording_;
  std::int64_t anchorMs_ = 0;
  plexa::Time::Clock::time_point anchorAt_ = plexa::Time::Now();
  std::vector<bool> matched_;
  std::vector<std::vector<std::size_t>> payloadsOf_;
  std::vector<std::size_t> unasked_;
  std::vector<std::size_t> afterInit_;
  std::optional<std::string> callbackObject_;
  std::set<std::string> reported_;
  std::shared_ptr<ReplayClock> clock_;
  bool plainLog_ = true;
  // Recorded requests other than readiness queries, and how many were matched.
  std::size_t requests_ = 0;
  std::size_t matchedCount_ = 0;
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
