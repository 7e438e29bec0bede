#pragma once

// Reads a text a line at a time from a stream, keeping at most `limit` bytes
// of a line: a longer one is cut there (and said so) and the rest of it is
// passed over unread into memory, so that reading a file costs one block and
// one line of memory, however long its lines or how many.

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include <lumora/replay/recording_reader.h>

namespace lumora::replay::detail {

class LineReader {
 public:
  LineReader(std::istream& in, std::size_t limit);

  // The next line without its end ("\n" or "\r\n") into `line`; false at the
  // end of the text. `cut` tells whether the line was longer than the limit.
  bool Next(std::string& line, bool& cut);
  // The number of the line Next gave last, from 1.
  std::size_t Number() const { return number_; }
  // Whether the stream failed other than by ending.
  bool Failed() const { return in_.bad(); }

 private:
  bool Fill();

  std::istream& in_;
  std::size_t limit_;
  std::vector<char> block_;
  std::size_t at_ = 0;
  std::size_t end_ = 0;
  std::size_t number_ = 0;
};

// Opens `path` into `in`; the refusal (line 0) when it cannot be read.
std::optional<RecordingRead> OpenToRead(const std::filesystem::path& path, std::ifstream& in);

}  // namespace lumora::replay::detail
