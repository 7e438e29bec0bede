/*
 * Maps enum values to names through constant tables that one template searches, and reads format
 * names back from the same table, so the two directions agree.
 */
#include <lumora/inspector/names.h>

namespace lumora::inspector {
namespace {

template <class Value>
struct Name {
  Value value;
  std::string_view name;
};

// Rows are found by comparing values, so their order is free; each value needs one row, as the
// first match wins.
constexpr Name<AdFormat> kFormats[] = {
    {AdFormat::Rewarded, "rewarded"},
    {AdFormat::Interstitial, "interstitial"},
    {AdFormat::Banner, "banner"},
};

constexpr Name<AdActivity> kActivities[] = {
    {AdActivity::LoadRequest, "load_request"},
    {AdActivity::ShowRequest, "show_request"},
    {AdActivity::ReadyQuery, "ready_query"},
    {AdActivity::DestroyRequest, "destroy_request"},
    {AdActivity::RequestFailed, "request_failed"},
    {AdActivity::Loaded, "loaded"},
    {AdActivity::LoadFailed, "load_failed"},
    {AdActivity::Shown, "shown"},
    {AdActivity::ShowFailed, "show_failed"},
    {AdActivity::Closed, "closed"},
    {AdActivity::Clicked, "clicked"},
};

constexpr Name<SlotState> kStates[] = {
    {SlotState::Idle, "idle"},       {SlotState::Loading, "loading"}, {SlotState::Ready, "ready"},
    {SlotState::Showing, "showing"}, {SlotState::Closed, "closed"},   {SlotState::Failed, "failed"},
};

// A value without a row gives "?" rather than a compile error, so a new enumerator needs its row
// added here by hand. The views point to string literals and stay valid for the whole run.
template <class Value, std::size_t N>
std::string_view Find(const Name<Value> (&table)[N], Value value) {
  for (const auto& entry : table) {
    if (entry.value == value) return entry.name;
  }
  return "?";
}

}  // namespace

std::string_view ToString(AdFormat format) { return Find(kFormats, format); }
std::string_view ToString(AdActivity activity) { return Find(kActivities, activity); }
std::string_view ToString(SlotState state) { return Find(kStates, state); }

// The match is exact, case included: "banner" is found, while "Banner" and the "?" of an unknown
// value give nullopt.
std::optional<AdFormat> ParseFormat(std::string_view name) {
  for (const auto& entry : kFormats) {
    if (entry.name == name) return entry.value;
  }
  return std::nullopt;
}

}  // namespace lumora::inspector
