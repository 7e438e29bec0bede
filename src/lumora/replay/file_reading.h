#pragma once

// Reads a recording or a log from a file of at most kMaxRecordingBytes with
// the given reader; a file that cannot be read, or is larger, is one error of
// line 0 and no recording.

#include <filesystem>
#include <string_view>

#include <lumora/replay/recording.h>

namespace lumora::replay::detail {

RecordingRead ReadFileWith(const std::filesystem::path& path,
                           RecordingRead (*read)(std::string_view text));

}  // namespace lumora::replay::detail
