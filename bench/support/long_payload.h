#pragma once

// A rewarded-video load error whose text is long enough to make the whole
// payload `size` bytes: the case of a server that sends a long report. The
// text repeats words with three-byte characters; a character the size would
// cut in two is replaced by dots, so the payload stays valid UTF-8 at any size.

#include <cstddef>
#include <string>
#include <string_view>

namespace bench {

inline std::string LongPayload(std::size_t size) {
  const std::string head = R"({"functionName":"onLoadError","slotId":"60300","error":")";
  const std::string tail = R"(","isReward":"false"})";
  std::string text = head;
  const std::string_view words = "network error 网络错误 (timeout) ";
  while (text.size() + tail.size() < size) text.append(words);
  text.resize(size - tail.size());
  std::size_t last = text.size() - 1;  // the first byte of the last character
  while ((static_cast<unsigned char>(text[last]) & 0xC0) == 0x80) --last;
  const auto lead = static_cast<unsigned char>(text[last]);
  const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  if (last + length > text.size()) text.replace(last, std::string::npos, text.size() - last, '.');
  return text + tail;
}

}  // namespace bench
