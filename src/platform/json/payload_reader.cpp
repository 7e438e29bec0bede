#include "platform/json/payload_reader.h"

#include <simdjson.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <numeric>
#include <utility>

namespace plexa::json {

namespace od = simdjson::ondemand;
using simdjson::error_code;

namespace {

// Up to this many entries, duplicate keys are found by a plain scan; larger
// maps are sorted so that a huge payload of distinct keys stays linearithmic.
constexpr std::size_t kScanDedupLimit = 16;

bool IsJsonSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A scalar token as the parser hands it out runs up to the next token and so
// may end in whitespace.
std::string_view TrimToken(std::string_view token) {
  while (!token.empty() && IsJsonSpace(token.back())) token.remove_suffix(1);
  return token;
}

// The number grammar of JSON: -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
// The parser is never asked to convert the number, so that integers of any
// length keep their digits; this check stands in for its validation.
bool IsJsonNumber(std::string_view s) {
  std::size_t i = 0;
  const std::size_t n = s.size();
  if (i < n && s[i] == '-') ++i;
  if (i == n) return false;
  if (s[i] == '0') {
    ++i;
  } else if (IsDigit(s[i])) {
    while (i < n && IsDigit(s[i])) ++i;
  } else {
    return false;
  }
  if (i < n && s[i] == '.') {
    ++i;
    if (i == n || !IsDigit(s[i])) return false;
    while (i < n && IsDigit(s[i])) ++i;
  }
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    if (i == n || !IsDigit(s[i])) return false;
    while (i < n && IsDigit(s[i])) ++i;
  }
  return i == n;
}

// Appends `s` as a JSON string: quotes around it, '"', '\' and control
// characters escaped, everything else (UTF-8 included) as it is.
void AppendQuoted(std::string& out, std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.push_back('"');
  for (char c : s) {
    const auto u = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        out.append("\\\"");
        break;
      case '\\':
        out.append("\\\\");
        break;
      case '\n':
        out.append("\\n");
        break;
      case '\r':
        out.append("\\r");
        break;
      case '\t':
        out.append("\\t");
        break;
      case '\b':
        out.append("\\b");
        break;
      case '\f':
        out.append("\\f");
        break;
      default:
        if (u < 0x20) {
          out.append("\\u00");
          out.push_back(kHex[u >> 4]);
          out.push_back(kHex[u & 0xF]);
        } else {
          out.push_back(c);
        }
    }
  }
  out.push_back('"');
}

// Strings without a backslash are their raw bytes: the parser's first stage
// has checked the whole input for UTF-8 and for unescaped control characters,
// so only strings with escapes go through its unescaping copy. `end` bounds
// every scan to the payload.

// The text of the key of `field`.
error_code KeyText(od::field& field, const char* end, std::string_view& out) {
  const char* raw = field.key().raw();
  for (const char* p = raw; p < end; ++p) {
    if (*p == '"') {
      out = std::string_view(raw, static_cast<std::size_t>(p - raw));
      return simdjson::SUCCESS;
    }
    if (*p == '\\') break;
  }
  return field.unescaped_key().get(out);
}

// The text of a string value.
error_code StringText(od::value& value, std::string_view& out) {
  const std::string_view token = TrimToken(value.raw_json_token());
  if (token.size() >= 2 && token.front() == '"' && token.back() == '"') {
    const std::string_view inner = token.substr(1, token.size() - 2);
    if (std::none_of(inner.begin(), inner.end(), [](char c) { return c == '\\' || c == '"'; })) {
      // The value must still be consumed: the iteration would otherwise step
      // over it, and it steps over a string followed by ':' as if it were a
      // key, so that {"a":"b":1} would pass.
      od::raw_json_string raw;
      SIMDJSON_TRY(value.get_raw_json_string().get(raw));
      out = inner;
      return simdjson::SUCCESS;
    }
  }
  return value.get_string().get(out);
}

// Checks one scalar that is read by its token (number or literal), consumes
// it, and returns the token without trailing whitespace.
simdjson::simdjson_result<std::string_view> ScalarToken(od::value& value, od::json_type type) {
  std::string_view token = TrimToken(value.raw_json_token());
  switch (type) {
    case od::json_type::number:
      // Left unread so that integers of any length keep their digits; the
      // iteration steps over exactly one token for a number.
      if (IsJsonNumber(token)) return token;
      return simdjson::NUMBER_ERROR;
    case od::json_type::boolean: {
      bool ignored;
      if (token != "true" && token != "false") return simdjson::INCORRECT_TYPE;
      SIMDJSON_TRY(value.get_bool().get(ignored));
      return token;
    }
    case od::json_type::null: {
      bool is_null = false;
      if (token != "null") return simdjson::INCORRECT_TYPE;
      SIMDJSON_TRY(value.is_null().get(is_null));
      if (!is_null) return simdjson::INCORRECT_TYPE;
      return token;
    }
    default:
      return simdjson::INCORRECT_TYPE;
  }
}

// Appends the compact JSON text of `value`, checking all of it. `depth` is the
// nesting level of the container that holds the value.
error_code AppendCompact(od::value& value, std::size_t depth, const char* end, std::string& out) {
  od::json_type type;
  SIMDJSON_TRY(value.type().get(type));
  switch (type) {
    case od::json_type::object: {
      if (depth + 1 > kMaxDepth) return simdjson::DEPTH_ERROR;
      od::object object;
      SIMDJSON_TRY(value.get_object().get(object));
      out.push_back('{');
      bool first = true;
      for (auto field_result : object) {
        od::field field;
        SIMDJSON_TRY(std::move(field_result).get(field));
        std::string_view key;
        SIMDJSON_TRY(KeyText(field, end, key));
        if (!first) out.push_back(',');
        first = false;
        AppendQuoted(out, key);
        out.push_back(':');
        od::value child = field.value();
        SIMDJSON_TRY(AppendCompact(child, depth + 1, end, out));
      }
      out.push_back('}');
      return simdjson::SUCCESS;
    }
    case od::json_type::array: {
      if (depth + 1 > kMaxDepth) return simdjson::DEPTH_ERROR;
      od::array array;
      SIMDJSON_TRY(value.get_array().get(array));
      out.push_back('[');
      bool first = true;
      for (auto element_result : array) {
        od::value child;
        SIMDJSON_TRY(element_result.get(child));
        if (!first) out.push_back(',');
        first = false;
        SIMDJSON_TRY(AppendCompact(child, depth + 1, end, out));
      }
      out.push_back(']');
      return simdjson::SUCCESS;
    }
    case od::json_type::string: {
      std::string_view text;
      SIMDJSON_TRY(StringText(value, text));
      AppendQuoted(out, text);
      return simdjson::SUCCESS;
    }
    default: {
      std::string_view token;
      SIMDJSON_TRY(ScalarToken(value, type).get(token));
      out.append(token);
      return simdjson::SUCCESS;
    }
  }
}

// Sets `out` to the text of a value of the payload object (see the header).
error_code ReadText(od::value& value, const char* end, std::string& out) {
  out.clear();
  od::json_type type;
  SIMDJSON_TRY(value.type().get(type));
  switch (type) {
    case od::json_type::object:
    case od::json_type::array:
      return AppendCompact(value, 1, end, out);
    case od::json_type::string: {
      std::string_view text;
      SIMDJSON_TRY(StringText(value, text));
      out.assign(text);
      return simdjson::SUCCESS;
    }
    default: {
      std::string_view token;
      SIMDJSON_TRY(ScalarToken(value, type).get(token));
      if (type == od::json_type::boolean) {
        out.assign(token == "true" ? "True" : "False");
      } else if (type == od::json_type::number) {
        out.assign(token);
      }  // null: the empty text
      return simdjson::SUCCESS;
    }
  }
}

PayloadError FromIterateError(error_code error) {
  switch (error) {
    case simdjson::EMPTY:
      return PayloadError::kEmpty;
    case simdjson::UTF8_ERROR:
      return PayloadError::kInvalidUtf8;
    case simdjson::CAPACITY:
      return PayloadError::kTooLarge;
    case simdjson::MEMALLOC:
      return PayloadError::kOutOfMemory;
    default:
      return PayloadError::kMalformed;
  }
}

PayloadError FromWalkError(error_code error) {
  switch (error) {
    case simdjson::DEPTH_ERROR:
      return PayloadError::kTooDeep;
    case simdjson::MEMALLOC:
      return PayloadError::kOutOfMemory;
    default:
      return PayloadError::kMalformed;
  }
}

}  // namespace

std::string_view Describe(PayloadError error) noexcept {
  switch (error) {
    case PayloadError::kNone:
      return "no error";
    case PayloadError::kEmpty:
      return "payload is empty";
    case PayloadError::kTooLarge:
      return "payload is longer than 1048576 bytes";
    case PayloadError::kInvalidUtf8:
      return "payload is not valid UTF-8";
    case PayloadError::kNotAnObject:
      return "payload is not a JSON object";
    case PayloadError::kMalformed:
      return "payload is malformed JSON";
    case PayloadError::kTooDeep:
      return "payload is nested deeper than 64 levels";
    case PayloadError::kTrailingContent:
      return "payload has content after the JSON object";
    case PayloadError::kOutOfMemory:
      return "out of memory while reading the payload";
    case PayloadError::kKeyCountMismatch:
      return "keys and slots differ in number";
  }
  return "unknown payload error";
}

// --- PayloadMap -------------------------------------------------------------

std::string_view PayloadMap::Get(std::string_view key) const noexcept {
  for (const Entry& entry : entries_) {
    if (entry.key == key) return entry.text;
  }
  return {};
}

bool PayloadMap::Contains(std::string_view key) const noexcept {
  return std::any_of(entries_.begin(), entries_.end(),
                     [key](const Entry& entry) { return entry.key == key; });
}

std::string PayloadMap::ToText() const {
  std::string out = "{";
  for (const Entry& entry : entries_) {
    if (out.size() > 1) out.push_back(',');
    AppendQuoted(out, entry.key);
    out.push_back(':');
    AppendQuoted(out, entry.text);
  }
  out.push_back('}');
  return out;
}

// --- PayloadReader ----------------------------------------------------------

struct PayloadReader::Impl {
  od::parser parser{kMaxPayloadBytes};
  // The payload copied with the zeroed padding the parser reads past its end.
  std::unique_ptr<char[]> buffer;
  std::size_t buffer_capacity = 0;
  // Text of values that ReadKeys was not asked for: read to check them, then
  // dropped.
  std::string scratch;
  // Scratch of DropDuplicateKeys for large maps.
  std::vector<std::uint32_t> order;
  std::vector<bool> dropped;

  Impl() {
    // Sized once so that ordinary payloads never make the parser reallocate.
    AllocateParser(kRetainedBytes);
    Reserve(kRetainedBytes);
  }

  void AllocateParser(std::size_t capacity) {
    if (parser.allocate(capacity) != simdjson::SUCCESS) {
      // Out of memory: the parser allocates again when it next needs to.
    }
  }

  void Reserve(std::size_t length) {
    const std::size_t needed = length + simdjson::SIMDJSON_PADDING;
    if (needed <= buffer_capacity) return;
    buffer.reset();
    buffer_capacity = 0;
    buffer = std::make_unique<char[]>(needed);
    buffer_capacity = needed;
  }

  // After a long payload, the buffers go back to their ordinary size.
  void Shrink() {
    if (buffer_capacity > kRetainedBytes + simdjson::SIMDJSON_PADDING) {
      buffer.reset();
      buffer_capacity = 0;
      Reserve(kRetainedBytes);
    }
    if (parser.capacity() > kRetainedBytes) AllocateParser(kRetainedBytes);
    if (scratch.capacity() > kRetainedBytes) std::string().swap(scratch);
  }

  // Parses `text` as one JSON object and calls on_field(key, value, end) for
  // each member, in order, `end` being the end of the payload in the buffer;
  // on_field returns a simdjson error code.
  template <class OnField>
  PayloadError Walk(std::string_view text, OnField&& on_field) {
    if (text.size() > kMaxPayloadBytes) return PayloadError::kTooLarge;
    // A byte-order mark carries nothing in UTF-8; JSON readers may skip it.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    Reserve(text.size());
    // An empty view may have no data pointer at all.
    if (!text.empty()) std::memcpy(buffer.get(), text.data(), text.size());
    std::memset(buffer.get() + text.size(), 0, simdjson::SIMDJSON_PADDING);

    const char* const end = buffer.get() + text.size();
    od::document doc;
    if (error_code e = parser.iterate(buffer.get(), text.size(), buffer_capacity).get(doc)) {
      return FromIterateError(e);
    }
    od::object object;
    if (error_code e = doc.get_object().get(object)) {
      return e == simdjson::INCORRECT_TYPE ? PayloadError::kNotAnObject : PayloadError::kMalformed;
    }
    for (auto field_result : object) {
      od::field field;
      std::string_view key;
      error_code e = std::move(field_result).get(field);
      if (!e) e = KeyText(field, end, key);
      if (!e) {
        od::value value = field.value();
        e = on_field(key, value, end);
      }
      if (e) return FromWalkError(e);
    }
    // The iterator stands past the last token only when nothing follows the
    // object.
    if (doc.current_location().error() != simdjson::OUT_OF_BOUNDS) {
      return PayloadError::kTrailingContent;
    }
    return PayloadError::kNone;
  }

  // Keeps the last text of each key, at the place of its first appearance.
  void DropDuplicateKeys(std::vector<PayloadMap::Entry>& entries) {
    const std::size_t n = entries.size();
    if (n <= kScanDedupLimit) {
      std::size_t kept = 0;
      for (std::size_t i = 0; i < n; ++i) {
        const auto kept_end = entries.begin() + static_cast<std::ptrdiff_t>(kept);
        const auto earlier = std::find_if(entries.begin(), kept_end, [&](const auto& entry) {
          return entry.key == entries[i].key;
        });
        if (earlier != kept_end) {
          earlier->text = std::move(entries[i].text);
        } else {
          if (kept != i) entries[kept] = std::move(entries[i]);
          ++kept;
        }
      }
      entries.resize(kept);
      return;
    }
    order.resize(n);
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
      return entries[a].key < entries[b].key;
    });
    dropped.assign(n, false);
    bool any = false;
    for (std::size_t i = 0; i < n;) {
      std::size_t j = i + 1;
      while (j < n && entries[order[j]].key == entries[order[i]].key) ++j;
      // Stable: order[i] is the first appearance, order[j - 1] the last.
      if (j - i > 1) {
        entries[order[i]].text = std::move(entries[order[j - 1]].text);
        for (std::size_t k = i + 1; k < j; ++k) dropped[order[k]] = true;
        any = true;
      }
      i = j;
    }
    if (!any) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < n; ++i) {
      if (dropped[i]) continue;
      if (kept != i) entries[kept] = std::move(entries[i]);
      ++kept;
    }
    entries.resize(kept);
  }
};

PayloadReader::PayloadReader() : impl_(std::make_unique<Impl>()) {}
PayloadReader::~PayloadReader() = default;
PayloadReader::PayloadReader(PayloadReader&&) noexcept = default;
PayloadReader& PayloadReader::operator=(PayloadReader&&) noexcept = default;

std::optional<PayloadMap> PayloadReader::Parse(std::string_view text) noexcept {
  try {
    PayloadMap map;
    map.entries_.reserve(8);
    error_ = impl_->Walk(text, [&](std::string_view key, od::value& value, const char* end) {
      PayloadMap::Entry& entry = map.entries_.emplace_back();
      entry.key.assign(key);
      return ReadText(value, end, entry.text);
    });
    if (error_ == PayloadError::kNone) impl_->DropDuplicateKeys(map.entries_);
    if (text.size() > kRetainedBytes) impl_->Shrink();
    if (error_ != PayloadError::kNone) return std::nullopt;
    return map;
  } catch (const std::bad_alloc&) {
    error_ = PayloadError::kOutOfMemory;
    return std::nullopt;
  }
}

bool PayloadReader::ReadKeys(std::string_view text, std::span<const std::string_view> keys,
                             std::span<std::string> out) noexcept {
  for (std::string& slot : out) slot.clear();
  if (keys.size() != out.size()) {
    error_ = PayloadError::kKeyCountMismatch;
    return false;
  }
  try {
    std::string& scratch = impl_->scratch;
    error_ = impl_->Walk(text, [&](std::string_view key, od::value& value, const char* end) {
      const auto wanted = std::find(keys.begin(), keys.end(), key);
      if (wanted == keys.end()) return ReadText(value, end, scratch);
      const std::size_t first = static_cast<std::size_t>(wanted - keys.begin());
      SIMDJSON_TRY(ReadText(value, end, out[first]));
      // A key asked for twice fills both slots.
      for (std::size_t i = first + 1; i < keys.size(); ++i) {
        if (keys[i] == key) out[i] = out[first];
      }
      return simdjson::SUCCESS;
    });
    if (text.size() > kRetainedBytes) impl_->Shrink();
  } catch (const std::bad_alloc&) {
    error_ = PayloadError::kOutOfMemory;
  }
  if (error_ == PayloadError::kNone) return true;
  for (std::string& slot : out) slot.clear();
  return false;
}

}  // namespace plexa::json
