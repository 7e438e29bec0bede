/*
 * Pins down what the StringTools operations return and how they fail, mainly with tables whose
 * rows are run in a loop, traced by their input. An absent text is nullopt and is kept apart from
 * an empty one, in arguments as well as in results. Bad input is expected to throw
 * std::invalid_argument, whose message InvalidArgumentMessage hands to a substring matcher; a
 * match that backtracks without end gives std::runtime_error instead. The last test checks with
 * LogCapture that neither results nor failures are logged.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <lumora/tools/string_tools.h>

#include "log_capture.h"

namespace {

using ::testing::HasSubstr;
using Tools::FormatArg;
using Tools::StringTools;
using Texts = std::vector<std::string>;
using OptText = std::optional<std::string>;
using OptTexts = std::optional<Texts>;
using Args = std::optional<std::vector<FormatArg>>;

// The message of the std::invalid_argument that `call` throws.
std::string InvalidArgumentMessage(const std::function<void()>& call) {
  // Other exception types pass through and fail the running test in GoogleTest.
  try {
    call();
  } catch (const std::invalid_argument& e) {
    return e.what();
  }
  // Not FAIL(), which returns no value and so cannot stand in a function that returns a string.
  // The empty text returned next also fails the caller's substring check.
  ADD_FAILURE() << "no std::invalid_argument was thrown";
  return {};
}

// --- Format --------------------------------------------------------------

TEST(StringToolsFormat, ReplacesPlaceholdersInOrderOnTheTextAsItBecomes) {
  struct Case {
    std::string str;
    Args args;
    std::string expected;
  };
  // The number of well-formed placeholders sets how many indices are tried: "{1}{1}" holds two, so
  // "{0}" is sought in vain and "{1}" becomes "b" twice. Placeholders beyond the arguments stay as
  // they are, doubled braces are no escape, and absent arguments do no harm while the text has no
  // placeholder.
  const std::vector<Case> cases = {
      {"{0} of {1}", std::vector<FormatArg>{"3", "5"}, "3 of 5"},
      {"{0} of {1}", std::vector<FormatArg>{3, 5}, "3 of 5"},
      {"{1}{1}", std::vector<FormatArg>{"a", "b"}, "bb"},
      // One placeholder: only "{0}" is looked for.
      {"{1}", std::vector<FormatArg>{"a", "b"}, "{1}"},
      // The text put in for "{0}" is replaced in its turn.
      {"{0} {1}", std::vector<FormatArg>{"{1}", "x"}, "x x"},
      {"abc", std::nullopt, "abc"},
      {"{0}", std::vector<FormatArg>{}, "{0}"},
      {"{0}{1}{2}", std::vector<FormatArg>{"a"}, "a{1}{2}"},
      {"{0}-{0}-{0}", std::vector<FormatArg>{"z"}, "z-z-z"},
      // "{x}" and "{}" are no placeholders, so n is 1 and "{1}" stays.
      {"{x}{}{1}", std::vector<FormatArg>{"A", "B"}, "{x}{}{1}"},
      {"{{0}}", std::vector<FormatArg>{"A"}, "{A}"},
      {"{0}/{1}", std::vector<FormatArg>{true, false}, "True/False"},
      {"{0} {1}", std::vector<FormatArg>{std::int32_t{-7}, std::int64_t{1} << 40},
       "-7 1099511627776"},
      {"{0} {1} {2}", std::vector<FormatArg>{2.5, 3.0, 0.1}, "2.5 3 0.1"},
      {"[{0}]", std::vector<FormatArg>{std::monostate{}}, "[]"},
      {"奖励{0}个，共{1}次", std::vector<FormatArg>{"100", 3}, "奖励100个，共3次"},
      {"{0}：{1}", std::vector<FormatArg>{"金币", "钻石"}, "金币：钻石"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.str);
    EXPECT_EQ(StringTools::Format(c.str, c.args), c.expected);
  }
}

// A double gives the shortest text that reads back as it, fixed or
// scientific notation, whichever is shorter (fixed on a tie), integers with
// their exact digits: the texts of the plain std::to_chars overload.
TEST(StringToolsFormat, DoublesGiveTheirShortestTextThatReadsBack) {
  struct Case {
    double value;
    std::string expected;
  };
  // 0.001 shows the tie: "0.001" and "1e-03" both have five characters, so the fixed form wins.
  // For 2^64 the fixed form has 20 characters and the scientific one 22, which is why all its
  // digits appear.
  const std::vector<Case> cases = {
      {0.1 + 0.2, "0.30000000000000004"},
      {1.0 / 3, "0.3333333333333333"},
      {123456.0, "123456"},
      {1e5, "1e+05"},  // "100000" is longer
      {0.001, "0.001"},
      {1e-5, "1e-05"},
      {1e21, "1e+21"},
      {1.5e300, "1.5e+300"},
      {-2.5e-7, "-2.5e-07"},
      {18446744073709551616.0, "18446744073709551616"},  // 2^64: exact digits
      {9007199254740993.0, "9007199254740992"},          // 2^53 + 1 is not a double
      {5e-324, "5e-324"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      // Powers of two, where the gap below is half the gap above: the
      // correctly rounded 16 digits do not read back, the next ones up do.
      {std::ldexp(1.0, -24), "5.960464477539063e-08"},
      {std::ldexp(1.0, -44), "5.684341886080802e-14"},
      {std::ldexp(1.0, 89), "6.189700196426902e+26"},
      {-0.0, "-0"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
      {std::numeric_limits<double>::quiet_NaN(), "nan"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    const std::string text = StringTools::Format("{0}", std::vector<FormatArg>{c.value});
    EXPECT_EQ(text, c.expected);
    // NaN is unequal even to itself, so the comparison is left to finite values. It cannot see the
    // sign of -0.0, since -0.0 == 0.0; only the expected text "-0" checks that.
    if (std::isfinite(c.value)) EXPECT_EQ(std::strtod(text.c_str(), nullptr), c.value);
  }
}

TEST(StringToolsFormat, PlaceholdersWithAbsentArgumentsFail) {
  // Absent arguments differ from an empty list here: with an empty list the same text comes back
  // unchanged, as a row of the table above shows.
  EXPECT_THAT(InvalidArgumentMessage([] { StringTools::Format("{0}", std::nullopt); }),
              HasSubstr("no arguments"));
}

// --- isNeedUpdata ----------------------------------------------------------

TEST(StringToolsIsNeedUpdata, ComparesDottedVersionsPartByPart) {
  struct Case {
    std::string wwwVer;
    OptText localVer;
    bool expected;
  };
  // True means wwwVer is the newer one. Parts compare as numbers, so 10 is above 9. With equal
  // leading parts "1.2.1" is newer than "1.2", but "1.2" is not newer than "1.2.0". An empty or
  // absent localVer gives true before any part is read, even for "中文". The row with both 32-bit
  // limits would come out wrong if the parts were compared by a 32-bit subtraction.
  const std::vector<Case> cases = {
      {"1.2.1", "1.2", true},
      {"1.10", "1.9", true},
      {"1.2", "1.2.0", false},
      {"1.9", "1.10", false},
      {"1.2", "", true},
      {"1.2", std::nullopt, true},
      {"1.2", "1.2", false},
      {"1.2", "1.2.1", false},
      // Never read: the first part already decides.
      {"2.x", "1.0", true},
      {"1.0", "2.x", false},
      // White space around a part and a leading sign are allowed.
      {" 2 .+1", "2.1", false},
      {"2.+2", " 2\t. 1 ", true},
      {"-1", "0", false},
      {"2147483647", "-2147483648", true},
      {"中文", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wwwVer + " vs " + c.localVer.value_or("<absent>"));
    EXPECT_EQ(StringTools::isNeedUpdata(c.wwwVer, c.localVer), c.expected);
  }
}

TEST(StringToolsIsNeedUpdata, FailsAtThePartTheLoopReaches) {
  struct Case {
    std::string wwwVer;
    std::string localVer;
    std::string badPart;  // as quoted in the message
  };
  // Parts beyond the shorter version are read as well: "1" against "1.x" fails at "x", and "1."
  // against "1" at the empty part after the dot. An empty wwwVer is one empty part and fails,
  // whereas an empty localVer means that no version is known and does not.
  const std::vector<Case> cases = {
      {"1.x", "1.0", "\"x\" of \"1.x\""},
      {"1.", "1", "\"\" of \"1.\""},
      {"", "1", "\"\" of \"\""},
      {"1", "1.x", "\"x\" of \"1.x\""},
      // The wwwVer part is read first.
      {"1.a", "1.b", "\"a\" of \"1.a\""},
      {"2147483648", "1", "\"2147483648\" of \"2147483648\""},
      {"1", "-2147483649", "\"-2147483649\" of \"-2147483649\""},
      {"1.+-2", "1.0", "\"+-2\" of \"1.+-2\""},
      {"1.2 3", "1.0", "\"2 3\" of \"1.2 3\""},
      {"1.1e3", "1.0", "\"1e3\" of \"1.1e3\""},
      {"1.+", "1.0", "\"+\" of \"1.+\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wwwVer + " vs " + c.localVer);
    // The expected text holds both the part and the whole version it came from, so a message that
    // blames the wrong side fails the row.
    EXPECT_THAT(InvalidArgumentMessage([&] { StringTools::isNeedUpdata(c.wwwVer, c.localVer); }),
                HasSubstr(c.badPart + " is not a 32-bit integer"));
  }
}

// --- File names --------------------------------------------------------------

TEST(StringToolsFileNames, ExtensionIsWhatFollowsTheLastDot) {
  struct Case {
    OptText str;
    OptText exName;
    OptText withoutExName;
  };
  // A trailing dot yields no extension, yet it is removed: "archive." becomes "archive". A leading
  // dot yields "hidden" as the extension, but the name is kept whole, as removal would leave
  // nothing.
  const std::vector<Case> cases = {
      {"a.b.txt", "txt", "a.b"},
      {"readme", std::nullopt, "readme"},
      {"archive.", std::nullopt, "archive"},
      {".hidden", "hidden", ".hidden"},
      {"dir/图片.png", "png", "dir/图片"},
      {"", std::nullopt, ""},
      {std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.str.value_or("<absent>"));
    EXPECT_EQ(StringTools::GetExName(c.str), c.exName);
    EXPECT_EQ(StringTools::RemoveExName(c.str), c.withoutExName);
  }
}

TEST(StringToolsFileNames, ChangePathFormatTurnsBackslashesIntoSlashes) {
  EXPECT_EQ(StringTools::ChangePathFormat("a\\b\\c"), "a/b/c");
  // Slashes already present stay, and the multi-byte characters between the separators must come
  // through unchanged.
  EXPECT_EQ(StringTools::ChangePathFormat("C:\\游戏\\存档/x"), "C:/游戏/存档/x");
  EXPECT_EQ(StringTools::ChangePathFormat(""), "");
}

// --- Matching ----------------------------------------------------------------

TEST(StringToolsMatch, FirstMatchIsTheLeftmostNonEmptyOne) {
  struct Case {
    OptText str;
    OptText pattern;
    OptText expected;
  };
  // Matching works on characters, not bytes: "^." gives the whole of "中", which takes three bytes
  // in UTF-8. Lookaround text is checked but not returned, so "(?<=cost:)[0-9]+" gives "20" alone.
  // An empty text or pattern gives absent without an error.
  const std::vector<Case> cases = {
      {"abc123def456", "[0-9]+", "123"},
      {"price:10 cost:20", "(?<=cost:)[0-9]+", "20"},
      {"file.tar.gz", "[a-z]+(?=\\.gz)", "tar"},
      {"价格：100元", "(?<=：)[0-9]+(?=元)", "100"},
      {"中文abc", "^.", "中"},
      // Case-sensitive.
      {"ABC", "abc", std::nullopt},
      // "." matches no line break, neither LF nor CR.
      {"a\nb", "a.b", std::nullopt},
      {"a\rb", "a.b", std::nullopt},
      {"a\r\nb", ".+", "a"},
      // An empty first match is absent, even with a later non-empty one.
      {"ab", "b*", std::nullopt},
      {"ab", "[0-9]", std::nullopt},
      {"", "a", std::nullopt},
      {"a", "", std::nullopt},
      {std::nullopt, "a", std::nullopt},
      {"a", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.str.value_or("<absent>") + " ~ " + c.pattern.value_or("<absent>"));
    EXPECT_EQ(StringTools::GetFirstMatch(c.str, c.pattern), c.expected);
  }
}

TEST(StringToolsMatch, AllMatchesLeftToRightOrAbsent) {
  struct Case {
    OptText str;
    OptText pattern;
    OptTexts expected;
  };
  // For "aab" and "a*" the matches are "aa", then an empty one before "b" and another at the end.
  // In "a\r\nb" the empty pattern matches at offsets 0, 1, 3 and 4; offset 2, inside the pair, is
  // passed over. A pattern that matches empty, such as "(?=)", is not the same as an empty
  // pattern, which gives absent.
  const std::vector<Case> cases = {
      {"a1b22", "[0-9]+", Texts{"1", "22"}},
      // No match gives absent, not an empty array.
      {"ab", "[0-9]+", std::nullopt},
      {"k1=v1;k2=v2", "(?<==)[^;]+", Texts{"v1", "v2"}},
      {"一二三", "[一-龥]", Texts{"一", "二", "三"}},
      // Empty matches count, one per position, as in Perl.
      {"ab", "x*", Texts{"", "", ""}},
      {"aab", "a*", Texts{"aa", "", ""}},
      // An empty match never falls between the CR and the LF of a pair.
      {"a\r\nb", "(?=)", Texts{"", "", "", ""}},
      {"a\r\nb", "(?m)^.", Texts{"a", "b"}},
      {"", "a", std::nullopt},
      {"a", "", std::nullopt},
      {std::nullopt, "a", std::nullopt},
      {"a", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.str.value_or("<absent>") + " ~ " + c.pattern.value_or("<absent>"));
    EXPECT_EQ(StringTools::GetAllMatchs(c.str, c.pattern), c.expected);
    // Both functions must agree on every row, so a change to one has to be made to the other.
    EXPECT_EQ(StringTools::GetAllMatchs2(c.str, c.pattern), c.expected);
  }
}

TEST(StringToolsMatch, IsNumberAcceptsOptionalMinusDigitsAndOptionalFraction) {
  struct Case {
    std::string expression;
    bool expected;
  };
  // The fraction may lack digits after the point, but the part before it may not: "12." passes and
  // ".5" does not. "12\n" guards the end of the pattern, because a plain "$" also matches before a
  // final line break. Digits of other scripts and full-width digits are refused.
  const std::vector<Case> cases = {
      {"12", true},     {"-12", true}, {"12.5", true},  {"12.", true},    {"0", true},
      {"-0.000", true}, {".5", false}, {"+1", false},   {"1e5", false},   {" 12", false},
      {"12 ", false},   {"", false},   {"-", false},    {"1.2.3", false}, {"12\n", false},
      {"1,5", false},   {"١٢", false}, {"１２", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    EXPECT_EQ(StringTools::IsNumber(c.expression), c.expected);
  }
}

// --- Splitting ---------------------------------------------------------------

TEST(StringToolsSplit, PiecesBetweenPatternMatchesEmptyOnesIncluded) {
  struct Case {
    OptText str;
    OptText pattern;
    OptTexts expected;
  };
  // A match at either end leaves an empty piece there, and a text without a match comes back as
  // its only piece. With "(?=)" the text "中a" is cut at byte offsets 0, 3 and 4, which gives an
  // empty piece, "中", "a" and another empty piece.
  const std::vector<Case> cases = {
      {"a1b22c", "[0-9]+", Texts{"a", "b", "c"}},
      {"1a", "[0-9]", Texts{"", "a"}},
      {"a,b,", ",", Texts{"a", "b", ""}},
      {"abc", "x", Texts{"abc"}},
      // A group in the pattern adds no pieces of its own.
      {"a-b_c", "(-|_)", Texts{"a", "b", "c"}},
      {"苹果，香蕉，橙子", "，", Texts{"苹果", "香蕉", "橙子"}},
      {"名字:张三|年龄:20", "\\|", Texts{"名字:张三", "年龄:20"}},
      // Split at every position, one UTF-8 character at a time.
      {"中a", "", std::nullopt},
      {"中a", "(?=)", Texts{"", "中", "a", ""}},
      // "$" stands before the whole CR LF pair.
      {"a\r\nb", "(?m)$", Texts{"a", "\r\nb", ""}},
      {"", ",", std::nullopt},
      {std::nullopt, ",", std::nullopt},
      {"a", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.str.value_or("<absent>") + " / " + c.pattern.value_or("<absent>"));
    EXPECT_EQ(StringTools::Split(c.str, c.pattern), c.expected);
    // Split2 is held to the same results as Split, absent ones included.
    EXPECT_EQ(StringTools::Split2(c.str, c.pattern), c.expected);
  }
}

TEST(StringToolsSplit, SplitStrCutsAtOneCharacter) {
  struct Case {
    OptText str;
    // One whole code point, so that a character outside the basic plane such as U'😀' fits, which a
    // char16_t could not hold.
    char32_t separator;
    OptTexts expected;
  };
  // The separator is taken literally, not as a pattern. Neighbouring separators and those at the
  // ends produce empty pieces, and a separator that does not occur leaves the text whole.
  const std::vector<Case> cases = {
      {"a,,b", U',', Texts{"a", "", "b"}},
      {",a,", U',', Texts{"", "a", ""}},
      {"abc", U',', Texts{"abc"}},
      {"甲，乙，丙", U'，', Texts{"甲", "乙", "丙"}},
      {"a😀b", U'😀', Texts{"a", "b"}},
      // A lone surrogate is no character of a UTF-8 text.
      {"a,b", char32_t{0xD800}, Texts{"a,b"}},
      {"", U',', std::nullopt},
      {std::nullopt, U',', std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.str.value_or("<absent>"));
    EXPECT_EQ(StringTools::SplitStr(c.str, c.separator), c.expected);
  }
}

// --- Replacing ---------------------------------------------------------------

TEST(StringToolsReplace, ReplacesEveryMatchWithGroupReferences) {
  struct Case {
    OptText str;
    OptText pattern;
    OptText replacement;
    OptText expected;
  };
  // An empty replacement gives absent, so this call cannot be used to delete matches. The braces
  // in "${1}0" end the group number before the digit; "$10" would mean group ten. "$$$1" reads as
  // a dollar sign followed by group 1, hence "a$1". In the "(a)|b" row group 1 is set for the
  // match "a" and unset for "b".
  const std::vector<Case> cases = {
      {"a1b2", "[0-9]", "#", "a#b#"},
      {"a1b2", "[0-9]", "", std::nullopt},
      {"a1b2", "[0-9]", std::nullopt, std::nullopt},
      {"", "[0-9]", "#", std::nullopt},
      {std::nullopt, "[0-9]", "#", std::nullopt},
      {"a1b2", "", "#", std::nullopt},
      {"a1b2", std::nullopt, "#", std::nullopt},
      {"abc", "[0-9]", "#", "abc"},
      // Two dollar signs stand for one.
      {"a1", "[0-9]", "$$", "a$"},
      {"a1", "([0-9])", "$$$1", "a$1"},
      {"John Smith", "(\\w+) (\\w+)", "$2 $1", "Smith John"},
      {"x7", "([0-9])", "${1}0", "x70"},
      {"x7", "[0-9]", "<$0>", "x<7>"},
      {"2024-05", "(?<y>[0-9]{4})-(?<m>[0-9]{2})", "${m}/${y}", "05/2024"},
      // A group that took no part in the match gives the empty text.
      {"ab", "(a)|b", "[$1]", "[a][]"},
      {"abc", "(?<=a)b", "B", "aBc"},
      {"你好世界", "世界", "朋友", "你好朋友"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.str.value_or("<absent>") + " ~ " + c.pattern.value_or("<absent>") + " -> " +
                 c.replacement.value_or("<absent>"));
    EXPECT_EQ(StringTools::Replace(c.str, c.pattern, c.replacement), c.expected);
  }
}

TEST(StringToolsReplace, LongerResultThanTheFirstBufferGuess) {
  const std::string input(1000, 'a');
  // Each one-byte "a" becomes five bytes, two brackets and a three-byte character, so 1000 bytes
  // grow to 5000 and a buffer sized from the input is too small.
  const OptText result = StringTools::Replace(input, "a", "[中]");
  ASSERT_TRUE(result.has_value());
  std::string expected;
  for (int i = 0; i < 1000; ++i) expected += "[中]";
  EXPECT_EQ(*result, expected);
}

TEST(StringToolsReplace, BadReplacementTextFails) {
  struct Case {
    std::string replacement;
    std::string message;
  };
  // The pattern below has a single group without a name, so "$2" and "${nope}" refer to nothing.
  // The other two rows are broken syntax: a dollar sign at the end and a brace left open.
  const std::vector<Case> cases = {
      {"$2", "unknown substring"},
      {"${nope}", "unknown substring"},
      {"cost $", "invalid replacement string"},
      {"${1", "expected closing curly bracket"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.replacement);
    EXPECT_THAT(
        InvalidArgumentMessage([&] { StringTools::Replace("a1", "([0-9])", c.replacement); }),
        HasSubstr(c.message));
  }
}

TEST(StringToolsReplace, RemoveReturnDropsEveryLineBreak) {
  struct Case {
    OptText str;
    OptText expected;
  };
  // A text made only of line breaks gives an empty text, while an empty input gives absent, so a
  // caller can tell the two apart.
  const std::vector<Case> cases = {
      {"a\r\nb\rc\nd", "abcd"},
      {"\n\r", ""},
      {"\r\n\r\n", ""},
      {"第一行\r\n第二行", "第一行第二行"},
      {"no breaks", "no breaks"},
      {"", std::nullopt},
      {std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.str.value_or("<absent>"));
    EXPECT_EQ(StringTools::RemoveReturn(c.str), c.expected);
  }
}

// --- UTF-16 codes ------------------------------------------------------------

TEST(StringToolsUnicode, String2UnicodeSumsTheUtf16LittleEndianBytes) {
  struct Case {
    std::string str;
    std::int32_t expected;
  };
  // Byte k counts 256^k: "中" is stored as 2D 4E, so 45 + 78 * 256 = 20013. The fifth byte would
  // weigh 2^32, which is zero in 32 bits. Different texts that share their first two code units
  // therefore give the same number, as "AB" and "ABC" do, and the result can be negative.
  const std::vector<Case> cases = {
      {"A", 65},
      {"中", 20013},
      {"AB", 4325441},  // 65 + 66 * 65536
      {"", 0},
      {"\xEF\xBF\xBF", 65535},  // U+FFFF
      // U+1F600 is the pair D83D DE00: 0xD83D + 0xDE00 * 65536, wrapped to 32 bits.
      {"😀", static_cast<std::int32_t>(0xDE00D83Du)},
      // From the third code unit on the weights wrap to zero.
      {"ABC", 4325441},
      {"AB中文", 4325441},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.str);
    EXPECT_EQ(StringTools::String2Unicode(c.str), c.expected);
  }
}

TEST(StringToolsUnicode, String2UnicodesGivesEveryCodeUnitSurrogatesIncluded) {
  struct Case {
    std::string str;
    std::vector<std::int32_t> expected;
  };
  // U+1F600 less 0x10000 is 0xF600; its upper ten bits, 0x3D, go onto 0xD800 and its lower ten,
  // 0x200, onto 0xDC00. The units are widened without a sign, so surrogates come out positive.
  const std::vector<Case> cases = {
      {"AB", {65, 66}},
      {"", {}},
      {"中文", {20013, 25991}},
      {"😀", {0xD83D, 0xDE00}},
      {"a😀b", {97, 0xD83D, 0xDE00, 98}},
      {"\xF4\x8F\xBF\xBF", {0xDBFF, 0xDFFF}},  // U+10FFFF
      {"é", {0xE9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.str);
    EXPECT_EQ(StringTools::String2Unicodes(c.str), c.expected);
  }
}

TEST(StringToolsUnicode, InvalidUtf8Fails) {
  // The last row is written as separate literals because "a" is a hexadecimal digit: "\xE4a" would
  // be read as one longer escape.
  const std::vector<std::string> cases = {
      "\xFF",              // no lead byte
      "a\x80",             // stray continuation byte
      "\xC0\x80",          // overlong NUL
      "\xE0\x80\x80",      // overlong
      "\xED\xA0\x80",      // encoded surrogate
      "\xE4\xB8",          // cut short
      "\xF4\x90\x80\x80",  // past U+10FFFF
      "\xE4"
      "a"
      "\xAD",  // continuation missing
  };
  for (const std::string& c : cases) {
    // Printed in escaped form, since the raw bytes are not valid UTF-8 and could garble the test
    // output.
    SCOPED_TRACE(::testing::PrintToString(c));
    EXPECT_THAT(InvalidArgumentMessage([&] { StringTools::String2Unicodes(c); }),
                HasSubstr("invalid UTF-8"));
    EXPECT_THAT(InvalidArgumentMessage([&] { StringTools::String2Unicode(c); }),
                HasSubstr("invalid UTF-8"));
  }
}

// --- Failures of the regular-expression engine ---------------------------------

TEST(StringToolsPattern, InvalidPatternFailsWithTheEngineMessage) {
  struct Case {
    const char* name;
    std::function<void()> call;
  };
  // Every operation here that takes a pattern gets the same unclosed group, so all of them must
  // report it in the same way: the pattern in quotes along with the engine's own message.
  const std::vector<Case> cases = {
      {"GetFirstMatch", [] { StringTools::GetFirstMatch("abc", "(ab"); }},
      {"GetAllMatchs", [] { StringTools::GetAllMatchs("abc", "(ab"); }},
      {"GetAllMatchs2", [] { StringTools::GetAllMatchs2("abc", "(ab"); }},
      {"Split", [] { StringTools::Split("abc", "(ab"); }},
      {"Split2", [] { StringTools::Split2("abc", "(ab"); }},
      {"Replace", [] { StringTools::Replace("abc", "(ab", "x"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string message = InvalidArgumentMessage(c.call);
    EXPECT_THAT(message, HasSubstr("\"(ab\""));
    EXPECT_THAT(message, HasSubstr("missing closing parenthesis"));
  }
  // "a+" may match any number of characters, and the engine wants to know how far to step back for
  // a lookbehind.
  EXPECT_THAT(InvalidArgumentMessage([] { StringTools::GetFirstMatch("ab", "(?<=a+)b"); }),
              HasSubstr("lookbehind assertion is not fixed length"));
}

TEST(StringToolsPattern, InvalidUtf8TextOrPatternFails) {
  // The pattern would already match the first character, before the bad byte, so this shows that
  // the whole text is checked and not just the part a match needs.
  EXPECT_THAT(InvalidArgumentMessage([] { StringTools::GetFirstMatch("a\xFF", "a"); }),
              HasSubstr("UTF-8"));
  EXPECT_THAT(InvalidArgumentMessage([] { StringTools::Split("a\xFF", ","); }), HasSubstr("UTF-8"));
  EXPECT_THAT(InvalidArgumentMessage([] { StringTools::Replace("a\xFF", "a", "b"); }),
              HasSubstr("UTF-8"));
  // Here the text is valid and the pattern is not; the same kind of error is expected.
  EXPECT_THAT(InvalidArgumentMessage([] { StringTools::GetFirstMatch("a", "\xFF"); }),
              HasSubstr("UTF-8"));
}

TEST(StringToolsPattern, RunawayBacktrackingIsAnErrorNotAnAnswer) {
  // Either branch of "(a|a)" takes an "a", so 40 of them can be matched in 2^40 ways, and the
  // final "b" makes each one fail at "$". The engine has to give up at a limit.
  const std::string subject = std::string(40, 'a') + "b";
  // std::invalid_argument is not a runtime_error, so a pattern reported as invalid would fail
  // here, and so would an absent result, which would claim that the text does not match.
  EXPECT_THROW(StringTools::GetFirstMatch(subject, "^(a|a)*$"), std::runtime_error);
}

// --- The set as a whole --------------------------------------------------------

TEST(StringToolsInstance, IsCreatedOnceAndKept) {
  StringTools& first = StringTools::Instance();
  // Compares addresses, so an equal but separate object would not pass.
  EXPECT_EQ(&first, &StringTools::Instance());
}

TEST(StringToolsLogging, NoOperationLogs) {
  // Must come before the calls, because it records only what is logged while it exists.
  lumora::testing::LogCapture capture;
  StringTools::GetFirstMatch("a1", "[0-9]");
  StringTools::GetAllMatchs("ab", "[0-9]");
  StringTools::Split(std::nullopt, ",");
  StringTools::Replace("a1", "[0-9]", "");
  StringTools::RemoveReturn("");
  StringTools::Format("{0}", std::vector<FormatArg>{});
  StringTools::isNeedUpdata("1.2", "1.1");
  // The failing calls belong to the check too: the exception is the only report, with no log line
  // beside it.
  EXPECT_THROW(StringTools::isNeedUpdata("1.x", "1.0"), std::invalid_argument);
  EXPECT_THROW(StringTools::GetFirstMatch("a", "("), std::invalid_argument);
  EXPECT_TRUE(capture.Entries().empty());
}

}  // namespace
