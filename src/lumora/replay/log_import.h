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
// Logcat's times are kept (relative to the first payload); payloads of a log
// without times come one frame apart.

#include <filesystem>
#include <string_view>

#include <lumora/platform/events/api.h>
#include <lumora/replay/recording.h>

LUMORA_API_BEGIN

namespace lumora::replay {

RecordingRead ImportLog(std::string_view text);
// The same from a file of at most kMaxRecordingBytes.
RecordingRead LoadLog(const std::filesystem::path& path);

}  // namespace lumora::replay

LUMORA_API_END
