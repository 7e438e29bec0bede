#pragma once

// The parse step the three iOS receivers share: log the payload, read it into
// a map, log the map's text form and the summary line, check that function
// name and unit id are present, and run the first table row whose function
// name matches.

#include <span>
#include <string>
#include <string_view>

namespace IOSSdk::detail {

// Logged first by each callback entry.
inline constexpr const char* kCallbackReceived = "收到加载回调，向上层回传";
inline constexpr const char* kCallbackData = "回调数据为:";

// The texts read from one payload; each is empty when its key is missing.
struct PayloadTexts {
  const std::string& callbackFunc;
  const std::string& unitId;
  const std::string& errorMsg;
  const std::string& shouldReward;
};

struct ParseRow {
  std::string_view functionName;
  std::string_view message;
  // Raises the row's list; a list without handlers raises nothing.
  void (*raise)(const PayloadTexts& texts);
};

// The two lines a callback entry logs before it hands the payload to its
// class's parse step.
void LogCallbackEntry(const std::string& data);

// Runs the parse step on `data` with `rows`. A text that is no JSON object
// logs up to the map line, with the empty text for the map, and raises nothing.
void ParseAndDispatch(const std::string& data, std::span<const ParseRow> rows);

// The reward flag: true exactly for the text "true".
inline bool RewardFlag(const std::string& text) { return text == "true"; }

}  // namespace IOSSdk::detail
