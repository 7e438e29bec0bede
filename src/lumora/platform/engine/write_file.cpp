/*
 * Replaces a file's content with the given bytes through C stdio, and turns a failed open, write
 * or close into one exception giving what was written, the quoted path and the system's reason.
 */
#include <cerrno>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <system_error>

#include <lumora/platform/engine/quoted.h>
#include <lumora/platform/engine/write_file.h>

namespace plexa {

void WriteFile(const std::filesystem::path& path, std::string_view bytes, std::string_view what) {
  const auto fail = [&](int error) {
    throw std::runtime_error("cannot write " + std::string(what) + " to " + Quoted(path.string()) +
                             ": " + std::generic_category().message(error));
  };
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) fail(errno);
  const std::size_t written = std::fwrite(bytes.data(), 1, bytes.size(), file);
  // Saved before fclose can change errno; EIO stands in when a short write left errno at zero.
  const int writeError = written == bytes.size() ? 0 : (errno != 0 ? errno : EIO);
  // Buffered bytes reach the file when it is closed: a full disk shows here.
  errno = 0;
  const bool closed = std::fclose(file) == 0;
  // Thrown only now, so the file is closed on this path too; a write error wins over a close
  // error.
  if (writeError != 0) fail(writeError);
  if (!closed) fail(errno != 0 ? errno : EIO);
}

}  // namespace plexa
