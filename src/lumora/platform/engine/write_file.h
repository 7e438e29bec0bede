#pragma once

// Files the engine and its tools write out (reports, screenshots): written
// whole and checked, so that a file that could not be written (a full disk,
// a missing folder) is an error and never reported as written.

#include <filesystem>
#include <string_view>

#include <lumora/platform/events/api.h>

LUMORA_API_BEGIN

namespace plexa {

// Writes `bytes` to `path`, replacing what it held. The file is closed and
// then checked; when opening, writing or closing fails, throws
// std::runtime_error "cannot write <what> to "<path>": <reason>", the path
// quoted with its control characters escaped.
void WriteFile(const std::filesystem::path& path, std::string_view bytes, std::string_view what);

}  // namespace plexa

LUMORA_API_END
