/*
 * Splits a stream into lines through one reused block: Next consumes the bytes between at_ and
 * end_ and calls Fill when they run out, so a line may span several blocks.
 */
#include <cstring>

#include <lumora/replay/line_reader.h>

namespace lumora::replay::detail {
namespace {

constexpr std::size_t kBlockBytes = std::size_t{64} << 10;

}  // namespace

LineReader::LineReader(std::istream& in, std::size_t limit)
    : in_(in), limit_(limit), block_(kBlockBytes) {}

bool LineReader::Fill() {
  if (!in_) return false;
  in_.read(block_.data(), static_cast<std::streamsize>(block_.size()));
  at_ = 0;
  // A short last read fails the stream yet still delivers its bytes, so the count decides.
  end_ = static_cast<std::size_t>(in_.gcount());
  return end_ > 0;
}

bool LineReader::Next(std::string& line, bool& cut) {
  line.clear();
  cut = false;
  bool any = false;
  while (at_ < end_ || Fill()) {
    any = true;
    const char* start = block_.data() + at_;
    const auto* newline = static_cast<const char*>(std::memchr(start, '\n', end_ - at_));
    const std::size_t length = newline ? static_cast<std::size_t>(newline - start) : end_ - at_;
    // Cannot wrap, as `line` never outgrows limit_: with limit 10 and 8 held, 5 more bytes add 2
    // and set `cut`.
    const std::size_t room = limit_ - line.size();
    if (length > room) cut = true;
    line.append(start, length < room ? length : room);
    at_ += length;
    if (newline) {
      ++at_;
      break;
    }
  }
  if (!any) return false;
  ++number_;
  if (!cut && !line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

}  // namespace lumora::replay::detail
