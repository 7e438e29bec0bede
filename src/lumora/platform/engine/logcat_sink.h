#pragma once

// The engine log on logcat (the android configuration): every entry is one
// __android_log_write under the tag "Lumora", its priority from the entry's
// kind. An entry longer than a logcat entry holds is split at line ends,
// each piece one write; nothing is dropped.

#include <cstddef>
#include <string_view>
#include <vector>

#include <lumora/platform/engine/log.h>

namespace plexa {

// Text bytes of one logcat write: below logcat's 4068-byte payload, which
// also holds the priority, the tag and two NULs.
inline constexpr std::size_t kLogcatTextLimit = 4000;

// The pieces of a message, each at most `limit` bytes and without a NUL:
// split after the last line end that fits (the line end itself is not
// written), else inside the line but never inside a UTF-8 character. A NUL
// ends a piece like a line end. An empty message is one empty piece.
std::vector<std::string_view> SplitForLogcat(std::string_view message,
                                             std::size_t limit = kLogcatTextLimit);

// The logcat sink: error and exception → ERROR, warning → WARN, others → INFO.
void WriteToLogcat(LogType type, std::string_view message);

}  // namespace plexa
