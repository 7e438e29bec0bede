#pragma once

// The parse step the three Android clients share: read the four payload
// texts, log the summary line, check that function name and slot id are
// present, and run the first table row whose function name matches.

#include <span>
#include <string>
#include <string_view>

namespace AndroidSdk::detail {

struct PayloadTexts {
  const std::string& functionName;
  const std::string& slotId;
  const std::string& error;
  const std::string& isReward;
};

struct ParseRow {
  std::string_view functionName;
  std::string_view message;
  // Raises the row's list when it has handlers; empty for rows that only log.
  void (*raise)(const PayloadTexts& texts);
};

enum class SummaryLine { WithReward, WithoutReward };

// Runs the parse step on `data` with `rows`. A text that is not a JSON
// object logs one line naming the reason and raises nothing.
void ParseAndDispatch(const std::string& data, SummaryLine summary, std::span<const ParseRow> rows);

// A callback's whole road: logs "get Android callback data: " and the
// payload, then runs the parse step on it.
void LogParseAndDispatch(const std::string& data, SummaryLine summary,
                         std::span<const ParseRow> rows);

// The reward flag: true exactly for the text "true".
inline bool RewardFlag(const std::string& text) { return text == "true"; }

}  // namespace AndroidSdk::detail
