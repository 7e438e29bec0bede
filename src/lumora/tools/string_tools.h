#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <lumora/platform/events/api.h>

LUMORA_API_BEGIN

namespace Tools {

// One untyped argument of StringTools::Format. std::monostate is the absent
// value; it is put in as the empty text.
using FormatArg =
    std::variant<std::monostate, std::string, std::int32_t, std::int64_t, double, bool>;

// Class-wide text operations for game code: regular-expression matching,
// numbered-placeholder formatting, splitting, replacing, version comparison,
// file-extension handling and UTF-16 code extraction.
//
// Texts are UTF-8. An absent text or array is std::nullopt. Operations whose
// argument must be present take it by plain reference, so it cannot be absent.
//
// Regular expressions are Perl-compatible (lookbehind and lookahead included),
// matched in UTF-8 mode, case-sensitive. A line break is CR LF, a lone CR or a
// lone LF; "." matches neither CR nor LF, and an empty match never splits a
// CR LF pair. Failures are thrown:
//   - an invalid pattern or replacement text: std::invalid_argument with the
//     regular-expression engine's message and the offset in the pattern;
//   - a text or pattern that is not valid UTF-8: std::invalid_argument;
//   - a match that exceeds the engine's backtracking limits: std::runtime_error.
class StringTools {
 public:
  // Created by the first call, never replaced. No operation needs it. Like
  // every service of the plugin it is created on the main thread, unlocked.
  static StringTools& Instance();

  // Matching.

  // The first (leftmost) match; absent when either argument is absent or
  // empty, when nothing matches, or when the match is empty.
  static std::optional<std::string> GetFirstMatch(const std::optional<std::string>& str,
                                                  const std::optional<std::string>& regexStr);
  // Every successive match, left to right (empty matches included); absent,
  // never an empty array, when nothing matches or an argument is absent or empty.
  static std::optional<std::vector<std::string>> GetAllMatchs(
      const std::optional<std::string>& str, const std::optional<std::string>& regexStr);
  // The growable-list form of GetAllMatchs. std::vector already grows, so it
  // returns the same thing.
  static std::optional<std::vector<std::string>> GetAllMatchs2(
      const std::optional<std::string>& str, const std::optional<std::string>& regexStr);
  // An optional "-", one or more ASCII digits, optionally "." and any number of
  // digits, and nothing else (a trailing line break is not accepted either).
  static bool IsNumber(const std::string& expression);

  // Formatting and replacing.

  // Replaces "{0}" .. "{n-1}", where n is the number of placeholders ("{",
  // ASCII digits, "}") in `str` before any replacement, in that order, each on
  // the text as the previous steps left it. Indices past the end of `args` are
  // left alone. Texts give themselves, integers their decimal digits, doubles
  // their shortest round-trip form, booleans "True" or "False". With no
  // placeholder `args` is not looked at; with placeholders and absent `args` it
  // throws std::invalid_argument.
  static std::string Format(const std::string& str,
                            const std::optional<std::vector<FormatArg>>& args);
  // `str` with every match of the pattern `str1` replaced by `str2`, where "$1"
  // or "${1}" is a group by number, "${name}" a group by name, "$0" the whole
  // match and "$$" one dollar sign; a group that took no part in the match
  // gives the empty text, a reference to a group the pattern lacks throws.
  // Absent when any argument is absent or empty.
  static std::optional<std::string> Replace(const std::optional<std::string>& str,
                                            const std::optional<std::string>& str1,
                                            const std::optional<std::string>& str2);
  // `str` without its line breaks (CR LF, then a lone CR, then a lone LF);
  // absent when `str` is absent or empty.
  static std::optional<std::string> RemoveReturn(const std::optional<std::string>& str);
  // Every backslash turned into a forward slash.
  static std::string ChangePathFormat(const std::string& path);

  // Splitting.

  // The pieces between successive matches of the pattern `splitStr`, empty
  // pieces included (groups in the pattern add nothing). Absent when either
  // argument is absent or empty.
  static std::optional<std::vector<std::string>> Split(const std::optional<std::string>& str,
                                                       const std::optional<std::string>& splitStr);
  // The growable-list form of Split; returns the same thing as Split.
  static std::optional<std::vector<std::string>> Split2(const std::optional<std::string>& str,
                                                        const std::optional<std::string>& splitStr);
  // The pieces between occurrences of the character `splitStr` (a Unicode code
  // point, matched as its UTF-8 bytes), empty pieces included. Absent when
  // `str` is absent or empty. A surrogate or out-of-range code point never
  // occurs in UTF-8 text, so it gives `str` as the only piece.
  static std::optional<std::vector<std::string>> SplitStr(const std::optional<std::string>& str,
                                                          char32_t splitStr);

  // File names.

  // The characters after the last ".", when there is at least one.
  static std::optional<std::string> GetExName(const std::optional<std::string>& str);
  // The text before the last "." (needing at least one character before it);
  // otherwise `str` itself, so absent only when `str` is absent.
  static std::optional<std::string> RemoveExName(const std::optional<std::string>& str);

  // Versions and codes.

  // Whether the dotted version `wwwVer` is greater than `localVer`, part by
  // part, a missing part counting as 0. True when `localVer` is absent or
  // empty. A part that the comparison reaches and that is not a 32-bit signed
  // decimal integer (white space around it and a sign allowed) throws
  // std::invalid_argument; the `wwwVer` part is read first.
  static bool isNeedUpdata(const std::string& wwwVer, const std::optional<std::string>& localVer);
  // The UTF-16 little-endian bytes of `str` summed as b0 + b1*256 + b2*256^2 +
  // ... with 32-bit wrap-around. 256^4 and higher powers wrap to 0, so only
  // the first two code units count: u0 + 65536*u1, as a signed value. Throws
  // std::invalid_argument when `str` is not valid UTF-8.
  static std::int32_t String2Unicode(const std::string& str);
  // The value of each UTF-16 code unit of `str` (0 to 65535), surrogate
  // halves included. Throws std::invalid_argument when `str` is not valid UTF-8.
  static std::vector<std::int32_t> String2Unicodes(const std::string& str);

 private:
  static std::unique_ptr<StringTools> _instance;
};

}  // namespace Tools

LUMORA_API_END
