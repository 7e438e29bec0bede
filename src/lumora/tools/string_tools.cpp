/*
 * Implements text operations: regular-expression work on PCRE2, placeholder formatting, version
 * comparison and UTF-16 code extraction. A pattern goes through Compile, which fixes UTF-8 mode
 * and the line-break convention, then through FirstMatch, ForEachMatch or SubstituteAll, which
 * report matches as byte offsets or finished text. Compiled patterns are not kept between calls,
 * so a repeated call pays for compilation again. Engine objects sit in unique_ptr wrappers, so an
 * exception on the way releases them. The only state shared between calls is the lazily created
 * instance pointer, which the operations do not read.
 */
#include <lumora/platform/text/utf8.h>
#include <lumora/tools/double_text.h>
#include <lumora/tools/string_tools.h>

// Must come before pcre2.h: the header needs the width to map its generic names to one library. 8
// selects the byte-wide functions, so offsets and lengths count UTF-8 bytes.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string_view>

namespace Tools {

namespace {

// --- PCRE2 ownership -------------------------------------------------------

struct CodeDeleter {
  void operator()(pcre2_code* p) const { pcre2_code_free(p); }
};
struct MatchDataDeleter {
  void operator()(pcre2_match_data* p) const { pcre2_match_data_free(p); }
};
struct CompileContextDeleter {
  void operator()(pcre2_compile_context* p) const { pcre2_compile_context_free(p); }
};
using CodePtr = std::unique_ptr<pcre2_code, CodeDeleter>;
using MatchDataPtr = std::unique_ptr<pcre2_match_data, MatchDataDeleter>;
using CompileContextPtr = std::unique_ptr<pcre2_compile_context, CompileContextDeleter>;

// Gives a bare pointer with no terminating zero promised, so the length has to travel beside it in
// each engine call.
PCRE2_SPTR Bytes(std::string_view text) { return reinterpret_cast<PCRE2_SPTR>(text.data()); }

std::string ErrorText(int code) {
  std::array<PCRE2_UCHAR, 256> buffer{};
  const int length = pcre2_get_error_message(code, buffer.data(), buffer.size());
  // A negative length means the engine has no message for this code or the buffer is too short;
  // the number itself is then reported.
  if (length < 0) return "regular-expression error " + std::to_string(code);
  return std::string(reinterpret_cast<const char*>(buffer.data()), static_cast<size_t>(length));
}

// Running out of the engine's match budget says nothing about the caller's
// arguments, so it is not an invalid_argument; every other match or
// substitution error (bad UTF-8, bad replacement text) is.
[[noreturn]] void ThrowMatchError(int code, std::string_view what = "match") {
  const std::string text =
      "regular-expression " + std::string(what) + " failed: " + ErrorText(code);
  switch (code) {
    case PCRE2_ERROR_MATCHLIMIT:
    case PCRE2_ERROR_DEPTHLIMIT:
    case PCRE2_ERROR_HEAPLIMIT:
    case PCRE2_ERROR_NOMEMORY:
      throw std::runtime_error(text);
    default:
      throw std::invalid_argument(text);
  }
}

// A line break is CR LF, CR or LF (the three that RemoveReturn removes), so
// "." stops at each of them and "$" may stand before a final one.
CodePtr Compile(std::string_view pattern, uint32_t extraOptions = 0) {
  CompileContextPtr context(pcre2_compile_context_create(nullptr));
  if (!context) throw std::bad_alloc();
  // Set explicitly because the engine's default newline is chosen when the library is built. The
  // compiled code carries the setting into matching, and the CR LF step in ForEachMatch relies on
  // the same convention.
  pcre2_set_newline(context.get(), PCRE2_NEWLINE_ANYCRLF);

  int errorCode = 0;
  PCRE2_SIZE errorOffset = 0;
  // PCRE2_UTF makes the engine treat both pattern and subject as characters instead of bytes and
  // check that they are valid UTF-8. On failure the result is null and both error variables are
  // filled in.
  CodePtr code(pcre2_compile(Bytes(pattern), pattern.size(), PCRE2_UTF | extraOptions, &errorCode,
                             &errorOffset, context.get()));
  if (!code) {
    throw std::invalid_argument("invalid regular expression \"" + std::string(pattern) +
                                "\" at offset " + std::to_string(errorOffset) + ": " +
                                ErrorText(errorCode));
  }
  return code;
}

MatchDataPtr MatchDataFor(const pcre2_code* code) {
  // Sized from the pattern, so there is an offset pair for the whole match and for each group, and
  // a successful pcre2_match never returns 0 for lack of room.
  MatchDataPtr data(pcre2_match_data_create_from_pattern(code, nullptr));
  if (!data) throw std::bad_alloc();
  return data;
}

// Byte offsets into the subject, half-open: begin is the first matched byte, end is one past the
// last. Equal values are an empty match.
struct Span {
  size_t begin;
  size_t end;
};

// Calls onMatch(Span) for every successive match, left to right, the way Perl
// walks a global match: after an empty match the next try at the same place
// must be non-empty, and failing that the search moves on one character (a
// whole CR LF pair, a whole UTF-8 sequence).
template <typename OnMatch>
void ForEachMatch(const pcre2_code* code, std::string_view subject, OnMatch&& onMatch) {
  MatchDataPtr data = MatchDataFor(code);
  // The vector lives inside the match data and is overwritten by each pcre2_match, so it is
  // fetched once and its values are copied into a Span before use.
  const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data.get());
  const size_t length = subject.size();
  size_t start = 0;
  uint32_t options = 0;
  uint32_t utfCheck = 0;  // the first call validates the whole subject
  while (true) {
    const int rc =
        pcre2_match(code, Bytes(subject), length, start, options | utfCheck, data.get(), nullptr);
    // Rechecking would cost a pass over the subject for each match. Skipping it requires that the
    // subject stays unchanged and that start stays on a character boundary.
    utfCheck = PCRE2_NO_UTF_CHECK;
    if (rc == PCRE2_ERROR_NOMATCH) {
      // With no options set this was an ordinary forward search, so nothing is left to find.
      // Otherwise only the anchored retry after an empty match failed, and the search must go on
      // further right.
      if (options == 0) return;
      // start is below length here, because an empty match at the end has already returned. For
      // "x*" on "a\r\nb" the empty matches fall at 0, 1, 3 and 4: from 1 the step passes both CR
      // and LF. The other branch skips UTF-8 continuation bytes, those of the form 10xxxxxx.
      size_t next = start + 1;
      if (subject[start] == '\r' && next < length && subject[next] == '\n') {
        ++next;
      } else {
        while (next < length && (static_cast<unsigned char>(subject[next]) & 0xC0) == 0x80) ++next;
      }
      start = next;
      options = 0;
      continue;
    }
    if (rc < 0) ThrowMatchError(rc);
    const Span span{ovector[0], ovector[1]};
    // "\K" inside a lookahead can cause this in engines that allow it. The callbacks compute end -
    // begin in unsigned arithmetic, which would wrap to a huge length.
    if (span.begin > span.end) {
      throw std::invalid_argument("regular expression set the match start after its end");
    }
    onMatch(span);
    // Without the special options an empty match would be found again at the same place forever.
    // For "|a" on "a" the matches are "" at 0, then "a" from the anchored retry, then "" at 1,
    // where the walk ends.
    if (span.begin == span.end) {
      if (span.end == length) return;
      options = PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED;
    } else {
      options = 0;
    }
    start = span.end;
  }
}

std::optional<Span> FirstMatch(const pcre2_code* code, std::string_view subject) {
  MatchDataPtr data = MatchDataFor(code);
  const int rc = pcre2_match(code, Bytes(subject), subject.size(), 0, 0, data.get(), nullptr);
  if (rc == PCRE2_ERROR_NOMATCH) return std::nullopt;
  if (rc < 0) ThrowMatchError(rc);
  const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data.get());
  // The offsets are copied out because the match data is freed on return.
  return Span{ovector[0], ovector[1]};
}

// Global substitution; "$1", "${1}", "${name}", "$0" and "$$" in the
// replacement, an unset group giving the empty text.
std::string SubstituteAll(std::string_view subject, std::string_view pattern,
                          std::string_view replacement) {
  const CodePtr code = Compile(pattern);
  constexpr uint32_t kOptions =
      PCRE2_SUBSTITUTE_GLOBAL | PCRE2_SUBSTITUTE_UNSET_EMPTY | PCRE2_SUBSTITUTE_OVERFLOW_LENGTH;
  // A first guess: room for the subject, one copy of the replacement and the terminating zero.
  // Replacing "a" by "bcd" in "aaa" starts with 7 bytes but needs 10, so it takes the second
  // attempt.
  std::string output(subject.size() + replacement.size() + 1, '\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    // Goes in as the buffer's capacity and comes out as the result's length, so it has to be set
    // afresh for each attempt.
    PCRE2_SIZE outLength = output.size();
    const int rc = pcre2_substitute(code.get(), Bytes(subject), subject.size(), 0, kOptions,
                                    nullptr, nullptr, Bytes(replacement), replacement.size(),
                                    reinterpret_cast<PCRE2_UCHAR*>(output.data()), &outLength);
    // A non-negative value is the number of replacements. Zero is a success too, with the output a
    // copy of the subject. The reported length leaves out the terminating zero.
    if (rc >= 0) {
      output.resize(outLength);
      return output;
    }
    // With OVERFLOW_LENGTH a short buffer reports the size it needs (the
    // terminating zero included); the second try always fits.
    if (rc == PCRE2_ERROR_NOMEMORY && attempt == 0) {
      output.assign(outLength, '\0');
      continue;
    }
    ThrowMatchError(rc, "substitution");
  }
  throw std::runtime_error("regular-expression substitution did not fit its buffer");
}

bool Empty(const std::optional<std::string>& text) { return !text || text->empty(); }

// Gives one piece more than there are separators, so "1..2" at "." is "1", "", "2". The separator
// must not be empty: it would be found at begin again and again and the loop would not end.
std::vector<std::string> SplitAt(std::string_view text, std::string_view separator) {
  std::vector<std::string> pieces;
  size_t begin = 0;
  for (size_t at = text.find(separator); at != std::string_view::npos;
       at = text.find(separator, begin)) {
    pieces.emplace_back(text.substr(begin, at - begin));
    begin = at + separator.size();
  }
  pieces.emplace_back(text.substr(begin));
  return pieces;
}

// Searches the old text while building a new one, so inserted text is not searched again within
// this call. `from` must not be empty, for the same reason as in SplitAt.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  std::string result;
  size_t begin = 0;
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, begin)) {
    result.append(text, begin, at - begin).append(to);
    begin = at + from.size();
  }
  // A hit always moves begin past 0, so 0 means there was none and the text can stay as it is.
  if (begin == 0) return;
  result.append(text, begin, std::string::npos);
  text = std::move(result);
}

// --- Format ------------------------------------------------------------------

// Placeholders as "\{[0-9]+\}" finds them. The bytes involved are ASCII, which
// never occur inside a multi-byte UTF-8 sequence, so a byte scan is exact.
size_t CountPlaceholders(std::string_view text) {
  size_t count = 0;
  size_t at = 0;
  while ((at = text.find('{', at)) != std::string_view::npos) {
    size_t digitsEnd = at + 1;
    while (digitsEnd < text.size() && text[digitsEnd] >= '0' && text[digitsEnd] <= '9') ++digitsEnd;
    if (digitsEnd > at + 1 && digitsEnd < text.size() && text[digitsEnd] == '}') {
      ++count;
      at = digitsEnd + 1;
    } else {
      // Moves on by one byte only, so that in "{{0}" the second brace still gets its own try.
      ++at;
    }
  }
  return count;
}

std::string ArgText(const FormatArg& arg) {
  struct Visitor {
    std::string operator()(std::monostate) const { return {}; }
    std::string operator()(const std::string& text) const { return text; }
    std::string operator()(std::int32_t value) const { return std::to_string(value); }
    std::string operator()(std::int64_t value) const { return std::to_string(value); }
    // Without this overload a bool would be promoted to an integer and print as 1 or 0.
    std::string operator()(bool value) const { return value ? "True" : "False"; }
    // std::to_string would give six fixed decimals, "0.100000" where this gives "0.1".
    std::string operator()(double value) const { return ShortestDoubleText(value); }
  };
  return std::visit(Visitor{}, arg);
}

// --- Versions ----------------------------------------------------------------

bool IsWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A 32-bit signed decimal integer, white space around it and one leading sign
// allowed.
std::int32_t ParseVersionPart(std::string_view part, std::string_view version) {
  const auto fail = [&]() -> std::invalid_argument {
    return std::invalid_argument("version part \"" + std::string(part) + "\" of \"" +
                                 std::string(version) + "\" is not a 32-bit integer");
  };
  size_t begin = 0;
  size_t end = part.size();
  while (begin < end && IsWhiteSpace(part[begin])) ++begin;
  while (end > begin && IsWhiteSpace(part[end - 1])) --end;
  bool negative = false;
  if (begin < end && (part[begin] == '+' || part[begin] == '-')) {
    negative = part[begin] == '-';
    ++begin;
  }
  // Catches a part with no digits: "", "  " or "-". A version such as "1." therefore fails once
  // its empty last part is reached.
  if (begin == end) throw fail();
  constexpr std::int64_t kLimit = std::int64_t{1} << 31;  // |INT32_MIN|
  std::int64_t magnitude = 0;
  for (size_t i = begin; i < end; ++i) {
    if (part[i] < '0' || part[i] > '9') throw fail();
    magnitude = magnitude * 10 + (part[i] - '0');
    // Checking after each digit keeps the magnitude at or below 2^31, so the next multiplication
    // by 10 cannot overflow 64 bits however long the part is.
    if (magnitude > kLimit) throw fail();
  }
  // 2^31 fits only as a negative number: "-2147483648" passes and "2147483648" does not.
  if (!negative && magnitude == kLimit) throw fail();
  return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

// --- UTF-8 to UTF-16 ---------------------------------------------------------

std::u16string Utf8ToUtf16(std::string_view text) {
  // EncodeUtf16 writes through a raw pointer, so the room must exist beforehand. One to three
  // UTF-8 bytes become one unit and four bytes become two; the surplus is cut off after the loop.
  std::u16string units(text.size(), u'\0');  // never more units than bytes
  char16_t* to = units.data();
  for (std::size_t i = 0; i < text.size();) {
    const auto [code, length] = plexa::utf8::Decode(text, i, plexa::utf8::Malformed::kThrow);
    to = plexa::utf8::EncodeUtf16(code, to);
    i += length;
  }
  units.resize(static_cast<std::size_t>(to - units.data()));
  return units;
}

std::optional<std::string> EncodeUtf8(char32_t cp) {
  if (!plexa::utf8::IsScalar(cp)) return std::nullopt;
  std::string out;
  plexa::utf8::Append(out, cp);
  return out;
}

// Accepts "12", "-3.5" and "12."; rejects ".5" and "+1".
constexpr std::string_view kNumberPattern = R"(^\-?[0-9]+(\.[0-9]*)?$)";
constexpr std::string_view kLineBreakPattern = "\r\n|\r|\n";
// The lookbehind keeps the dot out of the result, and barring dots up to the end selects the last
// one: "a.tar.gz" gives "gz". Path separators get no special treatment, so "dir.d/file" gives
// "d/file".
constexpr std::string_view kExNamePattern = R"((?<=\.)[^\.]+$)";
// The greedy ".+" backs off only as far as the last dot, so "a.tar.gz" gives "a.tar". ".profile"
// has nothing before its dot and does not match.
constexpr std::string_view kBeforeExNamePattern = R"(.+(?=\.))";

}  // namespace

std::unique_ptr<StringTools> StringTools::_instance;

StringTools& StringTools::Instance() {
  if (!_instance) _instance = std::make_unique<StringTools>();
  return *_instance;
}

std::optional<std::string> StringTools::GetFirstMatch(const std::optional<std::string>& str,
                                                      const std::optional<std::string>& regexStr) {
  if (Empty(str) || Empty(regexStr)) return std::nullopt;
  const CodePtr code = Compile(*regexStr);
  const std::optional<Span> span = FirstMatch(code.get(), *str);
  // An empty leftmost match ends the search; later positions are not tried. "x*" on "ax" is
  // therefore absent, although "x" occurs further on.
  if (!span || span->begin == span->end) return std::nullopt;
  return str->substr(span->begin, span->end - span->begin);
}

std::optional<std::vector<std::string>> StringTools::GetAllMatchs(
    const std::optional<std::string>& str, const std::optional<std::string>& regexStr) {
  if (Empty(str) || Empty(regexStr)) return std::nullopt;
  const CodePtr code = Compile(*regexStr);
  std::vector<std::string> matches;
  ForEachMatch(code.get(), *str, [&](Span span) {
    matches.push_back(str->substr(span.begin, span.end - span.begin));
  });
  if (matches.empty()) return std::nullopt;
  return matches;
}

std::optional<std::vector<std::string>> StringTools::GetAllMatchs2(
    const std::optional<std::string>& str, const std::optional<std::string>& regexStr) {
  return GetAllMatchs(str, regexStr);
}

bool StringTools::IsNumber(const std::string& expression) {
  // DOLLAR_ENDONLY: "12\n" is not a number, whatever "$" allows by default.
  const CodePtr code = Compile(kNumberPattern, PCRE2_DOLLAR_ENDONLY);
  // Text that is not valid UTF-8 throws from here instead of giving false.
  return FirstMatch(code.get(), expression).has_value();
}

std::string StringTools::Format(const std::string& str,
                                const std::optional<std::vector<FormatArg>>& args) {
  const size_t count = CountPlaceholders(str);
  if (count == 0) return str;
  if (!args) throw std::invalid_argument("Format: the text has placeholders but no arguments");
  std::string result = str;
  // The count limits the indices tried, whatever numbers the text holds: "{1}" alone counts as one
  // placeholder, so only "{0}" is looked for and the text comes back unchanged.
  const size_t replaced = std::min(count, args->size());
  for (size_t i = 0; i < replaced; ++i) {
    // Later steps see text inserted by earlier ones: "{0}-{1}" with "{1}" and 7 becomes "{1}-{1}",
    // then "7-7".
    ReplaceAll(result, "{" + std::to_string(i) + "}", ArgText((*args)[i]));
  }
  return result;
}

std::optional<std::string> StringTools::Replace(const std::optional<std::string>& str,
                                                const std::optional<std::string>& str1,
                                                const std::optional<std::string>& str2) {
  // An empty replacement counts as absent, so this method cannot delete matches. RemoveReturn
  // calls SubstituteAll directly for that.
  if (Empty(str) || Empty(str1) || Empty(str2)) return std::nullopt;
  return SubstituteAll(*str, *str1, *str2);
}

std::optional<std::string> StringTools::RemoveReturn(const std::optional<std::string>& str) {
  if (Empty(str)) return std::nullopt;
  return SubstituteAll(*str, kLineBreakPattern, "");
}

std::string StringTools::ChangePathFormat(const std::string& path) {
  std::string result = path;
  for (char& c : result) {
    // A byte comparison is enough, since an ASCII value never occurs inside a multi-byte UTF-8
    // sequence.
    if (c == '\\') c = '/';
  }
  return result;
}

std::optional<std::vector<std::string>> StringTools::Split(
    const std::optional<std::string>& str, const std::optional<std::string>& splitStr) {
  if (Empty(str) || Empty(splitStr)) return std::nullopt;
  const CodePtr code = Compile(*splitStr);
  std::vector<std::string> pieces;
  size_t begin = 0;
  // Each match closes the piece that began where the previous match ended. Empty matches cut as
  // well: "x*" on "ab" gives "", "a", "b", "". With no match, the final push returns the whole
  // text as the only piece.
  ForEachMatch(code.get(), *str, [&](Span span) {
    pieces.push_back(str->substr(begin, span.begin - begin));
    begin = span.end;
  });
  pieces.push_back(str->substr(begin));
  return pieces;
}

std::optional<std::vector<std::string>> StringTools::Split2(
    const std::optional<std::string>& str, const std::optional<std::string>& splitStr) {
  return Split(str, splitStr);
}

std::optional<std::vector<std::string>> StringTools::SplitStr(const std::optional<std::string>& str,
                                                              char32_t splitStr) {
  if (Empty(str)) return std::nullopt;
  const std::optional<std::string> separator = EncodeUtf8(splitStr);
  if (!separator) return std::vector<std::string>{*str};
  // The separator is compared literally, so characters such as "." or "|" need no escaping, unlike
  // in Split.
  return SplitAt(*str, *separator);
}

std::optional<std::string> StringTools::GetExName(const std::optional<std::string>& str) {
  // The explicit std::string is needed because a string_view does not convert implicitly to an
  // optional string.
  return GetFirstMatch(str, std::string(kExNamePattern));
}

std::optional<std::string> StringTools::RemoveExName(const std::optional<std::string>& str) {
  std::optional<std::string> stem = GetFirstMatch(str, std::string(kBeforeExNamePattern));
  if (!stem) return str;
  return stem;
}

bool StringTools::isNeedUpdata(const std::string& wwwVer,
                               const std::optional<std::string>& localVer) {
  if (Empty(localVer)) return true;
  const std::vector<std::string> www = SplitAt(wwwVer, ".");
  const std::vector<std::string> local = SplitAt(*localVer, ".");
  // Running to the longer version lets missing parts count as 0: "1.2" and "1.2.0" are equal, and
  // the result is false.
  const size_t parts = std::max(www.size(), local.size());
  for (size_t i = 0; i < parts; ++i) {
    // The wwwVer part is read first, so its failure is the one reported.
    const std::int32_t a = i < www.size() ? ParseVersionPart(www[i], wwwVer) : 0;
    const std::int32_t b = i < local.size() ? ParseVersionPart(local[i], *localVer) : 0;
    // The first unequal part decides, and later parts are not even parsed: "2.x" against "1.0" is
    // true without an exception. Parts compare as numbers, so "1.10" is greater than "1.9".
    if (a > b) return true;
    if (a < b) return false;
  }
  return false;
}

std::int32_t StringTools::String2Unicode(const std::string& str) {
  // Unsigned, because the wrap-around is intended and signed overflow would be undefined. "AB"
  // gives 65 + 66 * 65536 = 4325441.
  std::uint32_t sum = 0;
  std::uint32_t weight = 1;  // 256^k; wraps to 0 from the fifth byte on
  for (const char16_t unit : Utf8ToUtf16(str)) {
    sum += static_cast<std::uint32_t>(unit & 0xFF) * weight;
    weight *= 256;
    sum += static_cast<std::uint32_t>(unit >> 8) * weight;
    weight *= 256;
  }
  // A second code unit of 0x8000 or more sets the top bit, so the result is negative.
  return static_cast<std::int32_t>(sum);
}

std::vector<std::int32_t> StringTools::String2Unicodes(const std::string& str) {
  const std::u16string units = Utf8ToUtf16(str);
  // char16_t is unsigned, so widening never gives a negative value. U+1F600 yields its two
  // surrogates, 55357 and 56832.
  return std::vector<std::int32_t>(units.begin(), units.end());
}

}  // namespace Tools
