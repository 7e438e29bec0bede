#include <simdjson.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <numeric>
#include <utility>

#include <lumora/platform/json/payload_reader.h>

namespace plexa::json {

namespace od = simdjson::ondemand;
using simdjson::error_code;

static_assert(kPaddingBytes == simdjson::SIMDJSON_PADDING,
              "the padding a caller leaves is the padding the parser reads");

namespace {

// Up to this many entries, duplicate keys are found by a plain scan; larger
// maps are sorted so that a huge payload of distinct keys stays linearithmic.
constexpr std::size_t kScanDedupLimit = 16;

// What a new reader allocates, enough for any ordinary payload.
constexpr std::size_t kInitialBytes = std::size_t{16} << 10;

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

bool NeedsEscape(char c) { return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20; }

// Appends `s` as a JSON string: quotes around it, '"', '\' and control
// characters escaped, everything else (UTF-8 included) as it is.
void AppendQuoted(std::string& out, std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.push_back('"');
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Characters that need no escape are appended a run at a time.
    std::size_t run = i;
    while (run < s.size() && !NeedsEscape(s[run])) ++run;
    out.append(s.substr(i, run - i));
    if (run == s.size()) break;
    i = run;
    const char c = s[i];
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

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The code unit of the four hex digits at `s[at]`, or -1.
long Hex4(std::string_view s, std::size_t at) {
  if (at > s.size() || s.size() - at < 4) return -1;
  long unit = 0;
  for (std::size_t i = at; i < at + 4; ++i) {
    const int digit = HexDigit(s[i]);
    if (digit < 0) return -1;
    unit = unit * 16 + digit;
  }
  return unit;
}

void AppendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Unescapes the characters between the quotes of a JSON string as the parser
// does, except that a \u escape of a surrogate that is not half of a pair
// reads as U+FFFD. JSON's grammar allows such an escape (a server that cuts an
// error text in the middle of an emoji sends one), but the parser refuses the
// whole payload for it; so a string that the parser refuses is read again
// here, and the payload is lost only when the string breaks the grammar.
// Unescaped bytes were checked by the parser's first stage (valid UTF-8, no
// control characters).
bool UnescapeWithReplacement(std::string_view in, std::string& out) {
  constexpr std::uint32_t kReplacement = 0xFFFD;
  out.clear();
  std::size_t i = 0;
  while (i < in.size()) {
    const void* found = std::memchr(in.data() + i, '\\', in.size() - i);
    const std::size_t backslash =
        found ? static_cast<std::size_t>(static_cast<const char*>(found) - in.data()) : in.size();
    out.append(in.substr(i, backslash - i));
    if (backslash == in.size()) return true;
    if (backslash + 1 == in.size()) return false;
    const char escaped = in[backslash + 1];
    i = backslash + 2;
    switch (escaped) {
      case '"':
      case '\\':
      case '/':
        out.push_back(escaped);
        continue;
      case 'b':
        out.push_back('\b');
        continue;
      case 'f':
        out.push_back('\f');
        continue;
      case 'n':
        out.push_back('\n');
        continue;
      case 'r':
        out.push_back('\r');
        continue;
      case 't':
        out.push_back('\t');
        continue;
      case 'u':
        break;
      default:
        return false;
    }
    const long unit = Hex4(in, i);
    if (unit < 0) return false;
    i += 4;
    auto cp = static_cast<std::uint32_t>(unit);
    if (cp >= 0xD800 && cp < 0xDC00) {
      // A high half pairs only with a low half escaped right after it; else
      // it stands alone, and what follows is read on its own.
      const long low = in.substr(i).starts_with("\\u") ? Hex4(in, i + 2) : -1;
      if (low >= 0xDC00 && low < 0xE000) {
        cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<std::uint32_t>(low) - 0xDC00);
        i += 6;
      } else {
        cp = kReplacement;
      }
    } else if (cp >= 0xDC00 && cp < 0xE000) {
      cp = kReplacement;
    }
    AppendUtf8(out, cp);
  }
  return true;
}

// The bytes between the quotes of a string whose opening quote is just before
// `begin`: up to the first quote that no backslash escapes.
std::string_view StringBody(const char* begin, const char* end) {
  bool escaped = false;
  for (const char* p = begin; p < end; ++p) {
    if (escaped) {
      escaped = false;
    } else if (*p == '\\') {
      escaped = true;
    } else if (*p == '"') {
      return std::string_view(begin, static_cast<std::size_t>(p - begin));
    }
  }
  return std::string_view(begin, static_cast<std::size_t>(end - begin));
}

// Where the payload ends in the buffer, where its next backslash is, and room
// for the texts of strings that the parser cannot unescape itself (see
// UnescapeWithReplacement).
//
// Strings without a backslash are their raw bytes: the parser's first stage
// has checked the whole input for UTF-8 and for unescaped control characters,
// so only strings with escapes go through an unescaping copy. Strings are read
// in the order of the payload, and the search for a backslash goes on from
// where the last one was found, so that it passes over each byte of the
// payload once at most, however many strings there are.
struct Reading {
  Reading(const char* begin, const char* end, std::string& key, std::string& text)
      : end(end), key(key), text(text), backslash(begin) {}

  // Whether the bytes [begin, stop) of a string hold a backslash; `begin`
  // follows the strings asked about before.
  bool HasBackslash(const char* begin, const char* stop) {
    if (backslash < begin) {
      const void* found = std::memchr(begin, '\\', static_cast<std::size_t>(end - begin));
      backslash = found != nullptr ? static_cast<const char*>(found) : end;
    }
    return backslash < stop;
  }

  const char* end;
  // The key of the payload's member being read, kept while its value is read.
  std::string& key;
  // Any other string, used before the next one is read.
  std::string& text;

 private:
  // The first backslash at or after the string last asked about, or `end`.
  const char* backslash;
};

// KeyText, StringText and ReadText run for each member and are inlined into
// the loops that read the members: the calls cost as much as the reading of a
// short string did (a payload of four short strings took a fifth more
// instructions with them).

// The text of the key of `field`; `storage` holds it when it must be
// unescaped here.
[[gnu::always_inline]] inline error_code KeyText(od::field& field, Reading& reading,
                                                 std::string& storage, std::string_view& out) {
  const char* raw = field.key().raw();
  // The parser has checked that the key is followed by a colon and then the
  // value, with nothing but whitespace around the colon: the key's closing
  // quote is the last one before the value.
  const char* quote = field.value().raw_json_token().data() - 1;
  while (IsJsonSpace(*quote)) --quote;
  --quote;
  while (IsJsonSpace(*quote)) --quote;
  if (!reading.HasBackslash(raw, quote)) {
    out = std::string_view(raw, static_cast<std::size_t>(quote - raw));
    return simdjson::SUCCESS;
  }
  const error_code e = field.unescaped_key().get(out);
  if (e != simdjson::STRING_ERROR) return e;
  if (!UnescapeWithReplacement(StringBody(raw, reading.end), storage)) return e;
  out = storage;
  return simdjson::SUCCESS;
}

// The text of a string value whose token (trimmed) is `token`; `storage`
// holds it when it must be unescaped here.
[[gnu::always_inline]] inline error_code StringText(od::value& value, std::string_view token,
                                                    Reading& reading, std::string& storage,
                                                    std::string_view& out) {
  const bool quoted = token.size() >= 2 && token.front() == '"' && token.back() == '"';
  const std::string_view inner = quoted ? token.substr(1, token.size() - 2) : std::string_view();
  // The token runs from the opening quote to the next token, so a quote
  // inside it is an escaped one: without a backslash the string is its bytes.
  if (quoted && !reading.HasBackslash(inner.data(), inner.data() + inner.size())) {
    // The value must still be consumed: the iteration would otherwise step
    // over it, and it steps over a string followed by ':' as if it were a
    // key, so that {"a":"b":1} would pass.
    od::raw_json_string raw;
    SIMDJSON_TRY(value.get_raw_json_string().get(raw));
    out = inner;
    return simdjson::SUCCESS;
  }
  // A refused string has been consumed all the same, so the iteration goes on
  // after it when it is read again here.
  const error_code e = value.get_string().get(out);
  if (e != simdjson::STRING_ERROR || !quoted) return e;
  if (!UnescapeWithReplacement(inner, storage)) return e;
  out = storage;
  return simdjson::SUCCESS;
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
error_code AppendCompact(od::value& value, std::size_t depth, Reading& reading, std::string& out) {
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
        SIMDJSON_TRY(field_result.error());
        od::field& field = field_result.value_unsafe();
        std::string_view key;
        SIMDJSON_TRY(KeyText(field, reading, reading.text, key));
        if (!first) out.push_back(',');
        first = false;
        AppendQuoted(out, key);
        out.push_back(':');
        SIMDJSON_TRY(AppendCompact(field.value(), depth + 1, reading, out));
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
        SIMDJSON_TRY(element_result.error());
        if (!first) out.push_back(',');
        first = false;
        SIMDJSON_TRY(AppendCompact(element_result.value_unsafe(), depth + 1, reading, out));
      }
      out.push_back(']');
      return simdjson::SUCCESS;
    }
    case od::json_type::string: {
      std::string_view text;
      SIMDJSON_TRY(
          StringText(value, TrimToken(value.raw_json_token()), reading, reading.text, text));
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

// Finds the slots of a payload's keys among the keys asked for. Payloads
// mostly give their keys in the order they are asked for, so the search starts
// after the slot found last; when a key is asked for twice it starts at the
// first slot, so that the first of the equal slots is the one found.
class SlotFinder {
 public:
  explicit SlotFinder(std::span<const std::string_view> keys) : keys_(keys) {
    // Checked once a payload: the keys are a handful.
    for (std::size_t i = 1; i < keys.size() && !repeated_; ++i) {
      const auto at = keys.begin() + static_cast<std::ptrdiff_t>(i);
      repeated_ = std::find(keys.begin(), at, *at) != at;
    }
  }

  // The slot of `key`, or keys.size() when it is not asked for.
  std::size_t Find(std::string_view key) {
    const std::size_t n = keys_.size();
    std::size_t i = repeated_ ? 0 : next_;
    for (std::size_t tried = 0; tried < n; ++tried) {
      if (keys_[i] == key) {
        next_ = i + 1 == n ? 0 : i + 1;
        return i;
      }
      if (++i == n) i = 0;
    }
    return n;
  }

  // Gives each later slot of a key asked for twice the text of its first.
  void FillRepeated(std::span<std::string> out) const {
    if (!repeated_) return;
    for (std::size_t i = 1; i < keys_.size(); ++i) {
      const std::size_t first = FirstOf(i);
      if (first != i) out[i] = out[first];
    }
  }

 private:
  // The first slot whose key is that of slot i (i itself when none before it
  // has that key).
  std::size_t FirstOf(std::size_t i) const {
    const auto begin = keys_.begin();
    return static_cast<std::size_t>(
        std::find(begin, begin + static_cast<std::ptrdiff_t>(i), keys_[i]) - begin);
  }

  std::span<const std::string_view> keys_;
  bool repeated_ = false;
  std::size_t next_ = 0;
};

// Sets `out` to the text of a value of the payload object (see the header).
[[gnu::always_inline]] inline error_code ReadText(od::value& value, Reading& reading,
                                                  std::string& out) {
  // Strings, the common values, are told by their token without asking the
  // parser for the type.
  const std::string_view token = TrimToken(value.raw_json_token());
  if (token.starts_with('"')) {
    std::string_view text;
    SIMDJSON_TRY(StringText(value, token, reading, reading.text, text));
    out.assign(text);
    return simdjson::SUCCESS;
  }
  out.clear();
  od::json_type type;
  SIMDJSON_TRY(value.type().get(type));
  switch (type) {
    case od::json_type::object:
    case od::json_type::array:
      return AppendCompact(value, 1, reading, out);
    default: {
      std::string_view scalar;
      SIMDJSON_TRY(ScalarToken(value, type).get(scalar));
      if (type == od::json_type::boolean) {
        out.assign(scalar == "true" ? "True" : "False");
      } else if (type == od::json_type::number) {
        out.assign(scalar);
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
    case PayloadError::kNoPadding:
      return "payload buffer has no room for the reader's padding";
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
  // Texts of strings unescaped by the reader itself (see Reading).
  std::string key_text;
  std::string string_text;
  // Scratch of DropDuplicateKeys for large maps.
  std::vector<std::uint32_t> order;
  std::vector<bool> dropped;
  // Whether the last payload was longer than kRetainedBytes (see Fit).
  bool long_payloads = false;

  Impl() {
    // Sized so that ordinary payloads never make the parser reallocate.
    AllocateParser(kInitialBytes);
    Reserve(kInitialBytes);
  }

  void AllocateParser(std::size_t capacity) {
    if (parser.allocate(capacity) != simdjson::SUCCESS) {
      // Out of memory: the parser allocates again when it next needs to.
    }
  }

  // At least double `capacity` when it must grow to `needed`, up to `most`:
  // payloads that grow a little each time reallocate a few times in all.
  static std::size_t Grown(std::size_t capacity, std::size_t needed, std::size_t most) {
    return std::max(needed, std::min(2 * capacity, most));
  }

  // Grows the buffer, left uninitialised: every call writes the payload and
  // its padding before the parser reads them.
  void Reserve(std::size_t length) {
    const std::size_t needed = length + kPaddingBytes;
    if (needed <= buffer_capacity) return;
    const std::size_t capacity = Grown(buffer_capacity, needed, kMaxPayloadBytes + kPaddingBytes);
    buffer.reset();
    buffer_capacity = 0;
    buffer.reset(new char[capacity]);
    buffer_capacity = capacity;
  }

  // Fits the parser and the strings to a payload of `length` bytes. They
  // grow for a long payload and stay grown while long payloads follow one
  // another, so that a run of them allocates nothing; the first payload of
  // an ordinary length after them gives the memory back. The padded buffer
  // is kept (at most the longest payload accepted).
  void Fit(std::size_t length) {
    if (length > kRetainedBytes) {
      long_payloads = true;
    } else if (long_payloads) {
      long_payloads = false;
      AllocateParser(kInitialBytes);
      for (std::string* text : {&scratch, &key_text, &string_text}) {
        if (text->capacity() > kRetainedBytes) std::string().swap(*text);
      }
    }
    if (length > parser.capacity()) {
      AllocateParser(Grown(parser.capacity(), length, kMaxPayloadBytes));
    }
  }

  // Copies `text` into the padded buffer; false when it is too long.
  bool CopyIn(std::string_view text) {
    if (text.size() > kMaxPayloadBytes) return false;
    Reserve(text.size());
    // An empty view may have no data pointer at all.
    if (!text.empty()) std::memcpy(buffer.get(), text.data(), text.size());
    return true;
  }

  std::span<char> Buffer() const { return {buffer.get(), buffer_capacity}; }

  // Parses the text buffer[0, length) as one JSON object and calls
  // on_field(field, reading) for each member, in order; on_field reads the
  // field's key and value and returns a simdjson error code. The text stays as it is; its padding
  // is zeroed.
  template <class OnField>
  PayloadError Walk(std::span<char> in, std::size_t length, OnField&& on_field) {
    if (length > in.size() || in.size() - length < kPaddingBytes) return PayloadError::kNoPadding;
    if (length > kMaxPayloadBytes) return PayloadError::kTooLarge;
    std::memset(in.data() + length, 0, kPaddingBytes);
    char* data = in.data();
    // A byte-order mark carries nothing in UTF-8; JSON readers may skip it.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (std::string_view(data, length).starts_with(kByteOrderMark)) {
      data += kByteOrderMark.size();
      length -= kByteOrderMark.size();
    }

    Fit(length);
    Reading reading(data, data + length, key_text, string_text);
    od::document doc;
    if (error_code e = parser.iterate(data, length, length + kPaddingBytes).get(doc)) {
      return FromIterateError(e);
    }
    od::object object;
    if (error_code e = doc.get_object().get(object)) {
      return e == simdjson::INCORRECT_TYPE ? PayloadError::kNotAnObject : PayloadError::kMalformed;
    }
    // The fields are used where the iteration holds them: copies of them
    // cost more than the rest of the reading of a short value.
    for (auto field_result : object) {
      error_code e = field_result.error();
      if (!e) e = on_field(field_result.value_unsafe(), reading);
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
    error_ = PayloadError::kTooLarge;
    if (impl_->CopyIn(text)) {
      error_ = impl_->Walk(impl_->Buffer(), text.size(), [&](od::field& field, Reading& reading) {
        std::string_view key;
        SIMDJSON_TRY(KeyText(field, reading, reading.key, key));
        PayloadMap::Entry& entry = map.entries_.emplace_back();
        entry.key.assign(key);
        return ReadText(field.value(), reading, entry.text);
      });
    }
    if (error_ == PayloadError::kNone) impl_->DropDuplicateKeys(map.entries_);
    if (error_ != PayloadError::kNone) return std::nullopt;
    return map;
  } catch (const std::bad_alloc&) {
    error_ = PayloadError::kOutOfMemory;
    return std::nullopt;
  }
}

bool PayloadReader::ReadKeys(std::string_view text, std::span<const std::string_view> keys,
                             std::span<std::string> out) noexcept {
  PayloadError copy_error = PayloadError::kTooLarge;
  try {
    if (impl_->CopyIn(text)) return ReadKeysInPlace(impl_->Buffer(), text.size(), keys, out);
  } catch (const std::bad_alloc&) {
    copy_error = PayloadError::kOutOfMemory;
  }
  for (std::string& slot : out) slot.clear();
  error_ = keys.size() != out.size() ? PayloadError::kKeyCountMismatch : copy_error;
  return false;
}

bool PayloadReader::ReadKeysInPlace(std::span<char> buffer, std::size_t length,
                                    std::span<const std::string_view> keys,
                                    std::span<std::string> out) noexcept {
  for (std::string& slot : out) slot.clear();
  if (keys.size() != out.size()) {
    error_ = PayloadError::kKeyCountMismatch;
    return false;
  }
  try {
    std::string& scratch = impl_->scratch;
    SlotFinder slots(keys);
    error_ = impl_->Walk(buffer, length, [&](od::field& field, Reading& reading) {
      std::string_view key;
      SIMDJSON_TRY(KeyText(field, reading, reading.key, key));
      const std::size_t slot = slots.Find(key);
      return ReadText(field.value(), reading, slot < out.size() ? out[slot] : scratch);
    });
    // A key asked for twice fills both slots.
    if (error_ == PayloadError::kNone) slots.FillRepeated(out);
  } catch (const std::bad_alloc&) {
    error_ = PayloadError::kOutOfMemory;
  }
  if (error_ == PayloadError::kNone) return true;
  for (std::string& slot : out) slot.clear();
  return false;
}

}  // namespace plexa::json
