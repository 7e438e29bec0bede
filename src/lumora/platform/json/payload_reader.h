#pragma once

// Reader of callback payloads: the text of one JSON object whose values the
// clients read as texts. It knows no ad format; clients name the keys they
// want.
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
// A reader reuses its parser and buffers between calls: buffers grown for a
// payload of up to kRetainedBytes are kept, so reading such payloads
// allocates nothing in steady state beyond the strings it hands out. The
// parser's buffers grown for longer ones are kept while long payloads follow
// one another, and given back at the next payload of up to kRetainedBytes;
// the buffer the payload is copied into keeps its size (kMaxPayloadBytes and
// a little padding at most). Nothing is cleared per payload beyond the
// padding. It is not thread-safe: use one reader per thread.

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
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
// Longest payload whose buffers a reader keeps for the next one.
inline constexpr std::size_t kRetainedBytes = std::size_t{256} << 10;
// Bytes past the end of a payload that the reader may read and overwrite when
// it reads the payload in place (see ReadKeysInPlace).
inline constexpr std::size_t kPaddingBytes = 64;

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
  kKeyCountMismatch,
  kNoPadding,
};

// A short English reason, e.g. "payload is not a JSON object".
std::string_view Describe(PayloadError error) noexcept;

// Keys and value texts of one payload, in the order the keys first appear.
class PayloadMap {
 public:
  struct Entry {
    std::string key;
    std::string text;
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

  // The map of every key of the payload, or nothing when it is no valid JSON
  // object (see error()).
  std::optional<PayloadMap> Parse(std::string_view text) noexcept;

  // Reads only the wanted keys: out[i] becomes the text under keys[i] (empty
  // when missing), reusing the capacity of the strings. The whole payload is
  // still checked. Returns false, with every slot emptied, when the payload
  // is no valid JSON object or the two spans differ in length.
  bool ReadKeys(std::string_view text, std::span<const std::string_view> keys,
                std::span<std::string> out) noexcept;

  // ReadKeys on the text buffer[0, length), read where it lies instead of
  // being copied. The buffer must hold kPaddingBytes more than the text
  // (else the call fails with kNoPadding and reads nothing); the reader may
  // overwrite buffer[length, buffer.size()) and leaves the text as it is.
  bool ReadKeysInPlace(std::span<char> buffer, std::size_t length,
                       std::span<const std::string_view> keys, std::span<std::string> out) noexcept;

  // Why the last call failed; kNone after a success.
  PayloadError error() const noexcept { return error_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  PayloadError error_ = PayloadError::kNone;
};

}  // namespace plexa::json

LUMORA_API_END
