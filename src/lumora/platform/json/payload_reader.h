#pragma once

// Reader of callback payloads: the text of one JSON object whose values the
// clients read as texts. It knows no ad format: both roads read the whole
// payload into a map and take the keys they want from it.
//
// Text of a value:
//   string          its characters, unescaped
//   integer         its digits exactly as written: sign kept, no 64-bit limit
//                   ("60300", "-5", "123456789012345678901234567890")
//   fraction or     its number text exactly as written ("1.5", "-2e10")
//   exponent
//   true / false    "True" / "False"
//   null            the empty text, like a missing key (Contains tells them
//                   apart)
//   object / array  its compact JSON text: no whitespace, numbers and
//                   literals as written, strings re-escaped with only '"',
//                   '\' and control characters escaped, e.g. {"a":[1,"x"]}
// A missing key gives the empty text.
// Duplicate keys: the last value wins; the key keeps the place where it first
// appeared.
//
// A leading UTF-8 byte-order mark is skipped.
//
// A payload yields no map (never an exception) when it is empty or only
// whitespace, longer than kMaxPayloadBytes, not valid UTF-8, not a JSON object
// (array, bare value), malformed anywhere (nested values included), nested
// deeper than kMaxDepth, or followed by anything but whitespace. The reason of
// the last failure is kept for a one-line log, and the reader is ready for the
// next payload at once.
//
// A reader reuses its parser, its copy of the payload and its map between
// calls, and the map's texts are views of that memory, so reading ordinary
// payloads allocates nothing in steady state. The map and its texts hold
// until the reader's next call: a caller that hands them on to code that may
// read another payload with the same reader copies them first. It is not
// thread-safe: use one reader per thread.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <lumora/platform/events/api.h>

LUMORA_API_BEGIN

namespace plexa::json {

// Longest payload accepted, in bytes.
inline constexpr std::size_t kMaxPayloadBytes = std::size_t{1} << 20;
// Deepest nesting accepted; the payload object itself is level 1.
inline constexpr std::size_t kMaxDepth = 64;

enum class PayloadError {
  kNone,
  kEmpty,
  kTooLarge,
  kInvalidUtf8,
  kNotAnObject,
  kMalformed,
  kTooDeep,
  kTrailingContent,
  kOutOfMemory,
};

// A short English reason, e.g. "payload is not a JSON object".
std::string_view Describe(PayloadError error) noexcept;

// Keys and value texts of one payload, in the order the keys first appear.
class PayloadMap {
 public:
  // Views of the reader's memory, valid until its next call.
  struct Entry {
    std::string_view key;
    std::string_view text;
    friend bool operator==(const Entry&, const Entry&) = default;
  };

  // The text under `key`; the empty text when the key is missing.
  std::string_view Get(std::string_view key) const noexcept;
  bool Contains(std::string_view key) const noexcept;

  const std::vector<Entry>& entries() const noexcept { return entries_; }
  std::size_t size() const noexcept { return entries_.size(); }
  bool empty() const noexcept { return entries_.empty(); }

  // One-line form for logs: a JSON object of the texts, e.g.
  // {"slotId":"60300","isReward":"True"}. Control characters are escaped, so
  // the form never breaks a log line.
  std::string ToText() const;

 private:
  friend class PayloadReader;
  std::vector<Entry> entries_;
};

class PayloadReader {
 public:
  PayloadReader();
  ~PayloadReader();
  PayloadReader(PayloadReader&&) noexcept;
  PayloadReader& operator=(PayloadReader&&) noexcept;

  // The map of every key of the payload, or null when it is no valid JSON
  // object (see error()). The map is the reader's: it holds until the next
  // call, which reuses its memory.
  const PayloadMap* Parse(std::string_view text) noexcept;

  // Why the last call failed; kNone after a success.
  PayloadError error() const noexcept { return error_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  PayloadError error_ = PayloadError::kNone;
};

}  // namespace plexa::json

LUMORA_API_END
