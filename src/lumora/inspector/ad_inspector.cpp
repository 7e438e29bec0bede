#include <optional>
#include <string>
#include <utility>

#include <lumora/inspector/ad_inspector.h>
#include <lumora/platform/engine/secrets.h>

namespace lumora::inspector {

AdInspector& AdInspector::Instance() {
  // Never destroyed: an API call during the process's exit still finds it.
  static AdInspector* instance = new AdInspector();
  return *instance;
}

void AdInspector::Enable() {
  if (enabled_) return;
  if (!started_) {
    origin_ = clock_ ? clock_() : plexa::Time::Now();
    started_ = true;
  }
  AdObservers::Add(&AdInspector::Observe);
  enabled_ = true;
}

void AdInspector::Disable() {
  if (!enabled_) return;
  AdObservers::Remove(&AdInspector::Observe);
  enabled_ = false;
}

void AdInspector::Clear() {
  model_.Clear();
  origin_ = clock_ ? clock_() : plexa::Time::Now();
  started_ = true;
}

Millis AdInspector::SessionTime() const {
  if (!started_) return Millis(0);
  const TimePoint now = clock_ ? clock_() : plexa::Time::Now();
  return std::chrono::duration_cast<Millis>(now - origin_);
}

void AdInspector::SetClock(Clock clock) { clock_ = std::move(clock); }

void AdInspector::Observe(const AdObservation& observation) {
  AdInspector& self = Instance();
  // What the inspector keeps it shows (table, overlay, report): a secret's
  // value in a slot id or an error (an SDK's error may echo the key) is kept
  // as "<secret>".
  const std::optional<std::string> unitId = plexa::SecretsRedacted(observation.unitId);
  const std::optional<std::string> errMsg = plexa::SecretsRedacted(observation.errMsg);
  if (!unitId && !errMsg) {
    self.model_.Record(observation, self.SessionTime());
    return;
  }
  AdObservation shown = observation;
  if (unitId) shown.unitId = *unitId;
  if (errMsg) shown.errMsg = *errMsg;
  self.model_.Record(shown, self.SessionTime());
}

}  // namespace lumora::inspector
