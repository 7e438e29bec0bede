#include <simdjson.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <new>
#include <numeric>
#include <utility>

#include <lumora/platform/json/payload_reader.h>
#include <lumora/platform/text/utf8.h>

namespace plexa::json {

namespace od = simdjson::ondemand;
using simdjson::error_code;

namespace {

// Up to this many entries, duplicate keys are found by a plain scan.
constexpr std::size_t kScanDedupLimit = 16;

// The longest payload whose memory a reader keeps for the next one.
constexpr std::size_t kKeptBytes = std::size_t{64} << 10;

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

// Unescapes the characters between the quotes of a JSON string as the parser
// does, except that a \u escape of a surrogate that is not half of a pair
// reads as U+FFFD. JSON's grammar allows such an escape (a server that cuts an
// error text in the middle of an emoji sends one), but the parser refuses the
// whole payload for it; so a string that the parser refuses is read again
// here, and the payload is lost only when the string breaks the grammar.
// Unescaped bytes were checked by the parser's first stage (valid UTF-8, no
// control characters).
bool UnescapeWithReplacement(std::string_view in, std::string& out) {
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
        cp = utf8::kReplacement;
      }
    } else if (cp >= 0xDC00 && cp < 0xE000) {
      cp = utf8::kReplacement;
    }
    utf8::Append(out, cp);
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

// Where the payload ends in the reader's buffer, whether it holds a
// backslash anywhere, and the texts made while reading it.
//
// The map's texts are views: of the payload's own bytes (keys and strings
// without escapes, numbers), of the parser's string buffer (strings it
// unescaped), of constants ("True", "False") or of `kept`, which holds the
// texts made here (compact objects and arrays, strings the parser refuses).
// In a payload without a backslash every string is its raw bytes: the
// parser's first stage has checked the whole input for UTF-8 and unescaped
// control characters, so no string is copied at all.
struct Scratch {
  const char* end;
  bool escapes;
  // Texts of the map; a deque, so that adding one moves none.
  std::deque<std::string>& kept;
  // A text used only until the next one is read.
  std::string& text;

  std::string& Storage(bool keep) { return keep ? kept.emplace_back() : text; }
};

// KeyText, StringText and ReadText run for each member and are inlined into
// the loop that reads the members: called, the texts they hand back through
// memory stalled the loop on the store (half the reading of a short payload).

// The text of the key of `field`. `keep`: whether the text must outlive the
// next one read.
[[gnu::always_inline]] inline error_code KeyText(od::field& field, Scratch& scratch, bool keep,
                                                 std::string_view& out) {
  const char* raw = field.key().raw();
  if (!scratch.escapes) {
    // The parser has checked that the key is followed by a colon and then the
    // value, with nothing but whitespace around the colon: the key's closing
    // quote is the last one before the value.
    const char* quote = field.value().raw_json_token().data() - 1;
    while (IsJsonSpace(*quote)) --quote;
    --quote;
    while (IsJsonSpace(*quote)) --quote;
    out = std::string_view(raw, static_cast<std::size_t>(quote - raw));
    return simdjson::SUCCESS;
  }
  const error_code e = field.unescaped_key().get(out);
  if (e != simdjson::STRING_ERROR) return e;
  std::string& storage = scratch.Storage(keep);
  if (!UnescapeWithReplacement(StringBody(raw, scratch.end), storage)) return e;
  out = storage;
  return simdjson::SUCCESS;
}

// The text of a string value whose token (trimmed) is `token`; `keep` as for
// KeyText.
[[gnu::always_inline]] inline error_code StringText(od::value& value, std::string_view token,
                                                    Scratch& scratch, bool keep,
                                                    std::string_view& out) {
  if (!scratch.escapes) {
    // The value must still be consumed: the iteration would otherwise step
    // over it, and it steps over a string followed by ':' as if it were a
    // key, so that {"a":"b":1} would pass.
    od::raw_json_string raw;
    SIMDJSON_TRY(value.get_raw_json_string().get(raw));
    out = token.substr(1, token.size() - 2);
    return simdjson::SUCCESS;
  }
  // A refused string has been consumed all the same, so the iteration goes on
  // after it when it is read again here.
  const error_code e = value.get_string().get(out);
  if (e != simdjson::STRING_ERROR || token.size() < 2 || token.back() != '"') return e;
  std::string& storage = scratch.Storage(keep);
  if (!UnescapeWithReplacement(token.substr(1, token.size() - 2), storage)) return e;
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
error_code AppendCompact(od::value& value, std::size_t depth, Scratch& scratch, std::string& out) {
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
        SIMDJSON_TRY(KeyText(field, scratch, false, key));
        if (!first) out.push_back(',');
        first = false;
        AppendQuoted(out, key);
        out.push_back(':');
        SIMDJSON_TRY(AppendCompact(field.value(), depth + 1, scratch, out));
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
        SIMDJSON_TRY(AppendCompact(element_result.value_unsafe(), depth + 1, scratch, out));
      }
      out.push_back(']');
      return simdjson::SUCCESS;
    }
    case od::json_type::string: {
      std::string_view text;
      SIMDJSON_TRY(StringText(value, TrimToken(value.raw_json_token()), scratch, false, text));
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
[[gnu::always_inline]] inline error_code ReadText(od::value& value, Scratch& scratch,
                                                  std::string_view& out) {
  // The token runs from the value to the next token. Strings, the common
  // values, are told by it without asking the parser for the type.
  const std::string_view token = TrimToken(value.raw_json_token());
  if (token.starts_with('"')) return StringText(value, token, scratch, true, out);
  od::json_type type;
  SIMDJSON_TRY(value.type().get(type));
  switch (type) {
    case od::json_type::object:
    case od::json_type::array: {
      std::string& compact = scratch.kept.emplace_back();
      SIMDJSON_TRY(AppendCompact(value, 1, scratch, compact));
      out = compact;
      return simdjson::SUCCESS;
    }
    default: {
      std::string_view scalar;
      SIMDJSON_TRY(ScalarToken(value, type).get(scalar));
      if (type == od::json_type::boolean) {
        out = scalar == "true" ? "True" : "False";
      } else if (type == od::json_type::number) {
        out = scalar;
      } else {
        out = {};  // null: the empty text
      }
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

// Keeps the last text of each key, at the place of its first appearance.
// Up to kScanDedupLimit entries, duplicates are found by a plain scan; larger
// maps are sorted, so that a long payload of distinct keys stays
// linearithmic.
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
        earlier->text = entries[i].text;
      } else {
        if (kept != i) entries[kept] = entries[i];
        ++kept;
      }
    }
    entries.resize(kept);
    return;
  }
  std::vector<std::uint32_t> order(n);
  std::iota(order.begin(), order.end(), 0u);
  std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    return entries[a].key < entries[b].key;
  });
  std::vector<bool> dropped(n, false);
  bool any = false;
  for (std::size_t i = 0; i < n;) {
    std::size_t j = i + 1;
    while (j < n && entries[order[j]].key == entries[order[i]].key) ++j;
    // Stable: order[i] is the first appearance, order[j - 1] the last.
    if (j - i > 1) {
      entries[order[i]].text = entries[order[j - 1]].text;
      for (std::size_t k = i + 1; k < j; ++k) dropped[order[k]] = true;
      any = true;
    }
    i = j;
  }
  if (!any) return;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (dropped[i]) continue;
    if (kept != i) entries[kept] = entries[i];
    ++kept;
  }
  entries.resize(kept);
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
  // The payload copied with the padding the parser reads past its end.
  std::string buffer;
  // The map of the last payload read, and the texts it holds (see Scratch).
  PayloadMap map;
  std::deque<std::string> kept;
  std::string text;

  // Reads the payload into `entries`, in order, duplicates kept.
  PayloadError Read(std::string_view text, std::vector<PayloadMap::Entry>& entries) {
    if (text.size() > kMaxPayloadBytes) return PayloadError::kTooLarge;
    // A byte-order mark carries nothing in UTF-8; JSON readers may skip it.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    // What a long payload grew is given back at the next ordinary one, so
    // that one long payload does not hold megabytes for good.
    if (text.size() <= kKeptBytes && parser.capacity() > kKeptBytes) {
      parser = od::parser{kMaxPayloadBytes};
      std::string().swap(buffer);
    }
    // Zeroed padding: the parser reads it but never takes it for the payload.
    buffer.resize(text.size() + simdjson::SIMDJSON_PADDING);
    // An empty view may have no data pointer at all.
    if (!text.empty()) std::memcpy(buffer.data(), text.data(), text.size());
    std::memset(buffer.data() + text.size(), 0, simdjson::SIMDJSON_PADDING);
    const bool escapes = text.find('\\') != std::string_view::npos;
    Scratch scratch{buffer.data() + text.size(), escapes, kept, this->text};
    od::document doc;
    if (error_code e = parser.iterate(buffer.data(), text.size(), buffer.size()).get(doc)) {
      return FromIterateError(e);
    }
    od::object object;
    if (error_code e = doc.get_object().get(object)) {
      return e == simdjson::INCORRECT_TYPE ? PayloadError::kNotAnObject : PayloadError::kMalformed;
    }
    for (auto field_result : object) {
      error_code e = field_result.error();
      if (!e) {
        od::field& field = field_result.value_unsafe();
        std::string_view key;
        e = KeyText(field, scratch, true, key);
        if (!e) {
          PayloadMap::Entry& entry = entries.emplace_back();
          entry.key = key;
          e = ReadText(field.value(), scratch, entry.text);
        }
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
};

PayloadReader::PayloadReader() : impl_(std::make_unique<Impl>()) {}
PayloadReader::~PayloadReader() = default;
PayloadReader::PayloadReader(PayloadReader&&) noexcept = default;
PayloadReader& PayloadReader::operator=(PayloadReader&&) noexcept = default;

const PayloadMap* PayloadReader::Parse(std::string_view text) noexcept {
  std::vector<PayloadMap::Entry>& entries = impl_->map.entries_;
  entries.clear();
  if (!impl_->kept.empty()) impl_->kept.clear();
  try {
    error_ = impl_->Read(text, entries);
    if (error_ == PayloadError::kNone) {
      DropDuplicateKeys(entries);
      return &impl_->map;
    }
  } catch (const std::bad_alloc&) {
    error_ = PayloadError::kOutOfMemory;
  }
  entries.clear();
  return nullptr;
}

}  // namespace plexa::json
