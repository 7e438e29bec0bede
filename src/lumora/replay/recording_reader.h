#pragma once

// Reading a recording (recording.h) from a file or a text, and what a read
// refused.

#include <cstddef>
#include <filesystem>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <lumora/platform/events/api.h>
#include <lumora/replay/recording.h>

LUMORA_API_BEGIN

namespace lumora::replay {

// The longest line read: a payload of kMaxPayloadBytes with every byte
// escaped (\u00XX), and room for the rest of its line. A longer line is
// refused without being read into memory, so reading a recording or a log
// costs at most about this much beside what it keeps, however long the file.
inline constexpr std::size_t kMaxLineBytes = 6 * kMaxPayloadBytes + (std::size_t{64} << 10);

// A line that was refused, and why; nothing of it is replayed.
struct LineError {
  std::size_t line = 0;  // from 1
  std::string reason;
};

struct RecordingRead {
  // Empty when the text cannot be used: for a recording, any line that
  // breaks the format (then `errors` holds that line alone), a file that
  // cannot be read; for a plain log, one without a payload.
  std::optional<Recording> recording;
  // For a plain log, the payload lines it refused one by one.
  std::vector<LineError> errors;
};

// Reads a recording as a stream, a line at a time. The first line that
// breaks the format (not a JSON object, nested deeper than a line may be,
// longer than kMaxLineBytes, a missing or mistyped field, a request or
// callback method that the road's contract does not have, a payload longer
// than kMaxPayloadBytes, a time earlier than the line before) refuses the
// whole recording: a replay of a part of a session would pass for the
// session.
RecordingRead ReadRecording(std::istream& in);
RecordingRead ReadRecording(std::string_view text);
// The same from a file, of any length.
RecordingRead LoadRecording(const std::filesystem::path& path);

// One line of text for a LineError: `FILE:LINE: reason`.
std::string Describe(const std::string& source, const LineError& error);

}  // namespace lumora::replay

LUMORA_API_END
