#pragma once

// Takes the payloads out of a log as a device leaves it, for a replay
// (replayer.h): the plugin's own standard output, or a logcat dump (its
// "threadtime", "time" or "brief" format; only entries of the tag "Lumora"
// count). A payload is the text of a line that logs a callback's data
// ("get Android callback data: " on Android, "回调数据为:" on iOS); which
// callback method took it is told by the line the receiver logs next. Lines
// that are not the plugin's, or carry no payload, are skipped; a payload line
// that does not parse (not JSON, too long, no receiver line after it, a road
// other than the first payload's) is refused with its line number.
//
// Logcat's times are kept (relative to the first payload), on the calendar
// of `year`: its "threadtime" has none, so the dump is taken to be of the
// year given (by default the year of the import, UTC), and entries after a
// turn of the year (December, then January) of the next. Payloads of a log
// without times come one frame apart. The log is read as a stream: beside
// the payloads it keeps, its reading costs one line of at most
// kMaxLineBytes; a payload line longer than that is refused.
//
// A payload written by the player's standard output comes back as it was
// delivered: the sink's escapes of control characters are undone.

#include <filesystem>
#include <istream>
#include <string_view>

#include <lumora/platform/events/api.h>
#include <lumora/replay/recording_reader.h>

LUMORA_API_BEGIN

namespace lumora::replay {

// The current year of the UTC calendar.
int ThisYear();

RecordingRead ImportLog(std::istream& in, int year);
RecordingRead ImportLog(std::string_view text, int year = ThisYear());
// The same from a file, of any length.
RecordingRead LoadLog(const std::filesystem::path& path, int year = ThisYear());

}  // namespace lumora::replay

LUMORA_API_END
