/*
 * Feeds JSON texts to a PayloadReader and checks what Parse hands back: a map with one text per
 * key, or null with the reason in error(). Tables of cases hold the accepted and the refused
 * payloads, and one reader runs through a whole table, so anything left over from one payload
 * would show in the next. The texts in a map are views that last until the reader's next Parse, so
 * each test compares or copies them before it parses again. After a refusal,
 * ExpectReadsAndroidFinish proves that the same reader still works.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <lumora/platform/json/payload_reader.h>

namespace plexa::json {
// Readable failure messages.
void PrintTo(const PayloadMap::Entry& entry, std::ostream* os) {
  *os << '{' << ::testing::PrintToString(entry.key) << ": " << ::testing::PrintToString(entry.text)
      << '}';
}
// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PayloadError. Without it a failed EXPECT_EQ would show a raw value instead of the reason.
void PrintTo(PayloadError error, std::ostream* os) { *os << Describe(error); }
}  // namespace plexa::json

namespace {

using plexa::json::Describe;
using plexa::json::kMaxDepth;
using plexa::json::kMaxPayloadBytes;
using plexa::json::PayloadError;
using plexa::json::PayloadMap;
using plexa::json::PayloadReader;
using Entries = std::vector<PayloadMap::Entry>;
using namespace std::string_literals;

// isReward is a quoted string here, so it reads back as "true"; the bare literal true would read
// as "True".
constexpr std::string_view kAndroidFinish =
    R"({"functionName":"onFinish","slotId":"60300","isReward":"true"})";

// Text of the key "v" of a payload nested `levels` deep in total (the payload
// object counting as one), made of arrays.
std::string NestedArrays(std::size_t levels) {
  // Three levels give {"v":[[]]}: the object and two arrays. Pass at least 2, since 1 leaves the
  // key without a value and 0 wraps the unsigned subtraction to a huge length.
  return R"({"v":)" + std::string(levels - 1, '[') + std::string(levels - 1, ']') + "}";
}

// Expects that `reader` is ready for the next payload after whatever came
// before.
void ExpectReadsAndroidFinish(PayloadReader& reader) {
  const auto* map = reader.Parse(kAndroidFinish);
  // ASSERT leaves only this helper, not the test that called it, so a loop over cases goes on to
  // its next case after a failure here.
  ASSERT_NE(map, nullptr) << Describe(reader.error());
  EXPECT_EQ(map->Get("functionName"), "onFinish");
  EXPECT_EQ(map->Get("slotId"), "60300");
  EXPECT_EQ(map->Get("isReward"), "true");
  // A payload that parses must also clear the error that an earlier refused one left behind.
  EXPECT_EQ(reader.error(), PayloadError::kNone);
}

// --- Text of a value ---------------------------------------------------------

struct TextCase {
  std::string payload;
  std::string key;
  std::string expected;
  // What Contains must say. A null value and a missing key both give the empty text, so only this
  // flag tells them apart; rows for missing keys set it to false.
  bool present = true;
};

const std::vector<TextCase>& TextCases() {
  // Two rows depend on how their literal is spelled. The "a\0b" text needs the s suffix, as a
  // plain literal would end at the NUL; the row with (timeout) needs the delimiter j, as its )"
  // would close an ordinary raw string.
  static const std::vector<TextCase> cases = {
      // Strings: their characters, unescaped.
      {R"({"slotId":"60300"})", "slotId", "60300"},
      {R"({"error":""})", "error", ""},
      {R"({"e":"a\"b\\c\/d\n\t\r\b\f"})", "e", "a\"b\\c/d\n\t\r\b\f"},
      {R"({"e":"\u00e9\u4e2d\u6587"})", "e", "é中文"},
      {R"({"e":"\ud83d\ude00"})", "e", "\xF0\x9F\x98\x80"},
      {R"({"e":"a\u0000b"})", "e", "a\0b"s},
      // A surrogate escape that is not half of a pair reads as U+FFFD, and
      // what follows it is read on its own.
      {R"j({"error":"network error \ud83d (timeout)"})j", "error",
       "network error \uFFFD (timeout)"},
      {R"({"e":"\udc00"})", "e", "\uFFFD"},
      {R"({"e":"x\ud83d"})", "e", "x\uFFFD"},
      {R"({"e":"\ude00\ud83d"})", "e", "\uFFFD\uFFFD"},
      {R"({"e":"\ud83d\u0041"})", "e", "\uFFFDA"},
      {R"({"e":"\ud83d\ud83d\ude00"})", "e", "\uFFFD\xF0\x9F\x98\x80"},
      {R"({"e":"\ud83d\n\"\u00e9"})", "e", "\uFFFD\n\"é"},
      {R"({"e":"\uDBFF\uDFFF\uDBFFz"})", "e", "\xF4\x8F\xBF\xBF\uFFFDz"},
      {R"({"slot\ud800Id":"7"})", "slot\uFFFDId", "7"},
      {R"({"o":{"k\udfff":["\ud800"]}})", "o", "{\"k\uFFFD\":[\"\uFFFD\"]}"},
      {R"({"error":"Plexa激励视频加载失败！"})", "error", "Plexa激励视频加载失败！"},
      {R"({"functionName":"onLoad","slotId":"7"})", "functionName", "onLoad"},
      // Keys are compared unescaped.
      {R"({"slot\u0049d":"7"})", "slotId", "7"},
      {R"({"回调":"数据"})", "回调", "数据"},
      // Integers: the digits as written, sign kept, no 64-bit limit.
      {R"({"slotId":60300})", "slotId", "60300"},
      {R"({"n":0})", "n", "0"},
      {R"({"n":-5})", "n", "-5"},
      {R"({"n":-0})", "n", "-0"},
      {R"({"n":9223372036854775807})", "n", "9223372036854775807"},
      {R"({"n":18446744073709551616})", "n", "18446744073709551616"},
      {R"({"n":-123456789012345678901234567890})", "n", "-123456789012345678901234567890"},
      // Literals.
      {R"({"isReward":true})", "isReward", "True"},
      {R"({"isReward":false})", "isReward", "False"},
      // null reads like a missing key, but the key is there.
      {R"({"error":null})", "error", ""},
      // Fractions and exponents: the number text as written.
      {R"({"n":1.5})", "n", "1.5"},
      {R"({"n":-0.25})", "n", "-0.25"},
      {R"({"n":1e3})", "n", "1e3"},
      {R"({"n":2.50E-07})", "n", "2.50E-07"},
      {R"({"n":1E+400})", "n", "1E+400"},
      // Objects and arrays: compact JSON, strings re-escaped minimally.
      {R"({"o":{ "a" : [ 1 , "x\n" ] , "b" : null }})", "o", R"({"a":[1,"x\n"],"b":null})"},
      {R"({"o":{}})", "o", "{}"},
      {R"({"a":[ ]})", "a", "[]"},
      {R"({"a":[true,false,null,-1.5e2,"\u4e2d\/\"",{"k":[[]]}]})", "a",
       R"([true,false,null,-1.5e2,"中/\"",{"k":[[]]}])"},
      {R"({"a":["\u0001\u001f"]})", "a", R"(["\u0001\u001f"])"},
      {R"({"o":{"k\"ey":1}})", "o", R"({"k\"ey":1})"},
      // A missing key gives the empty text.
      {R"({"functionName":"onLoad"})", "slotId", "", false},
      {R"({})", "slotId", "", false},
      {R"({"SlotId":"7"})", "slotId", "", false},
      // Whitespace around the object and between tokens.
      {" \r\n\t{ \"slotId\" :\t\"7\" } \n", "slotId", "7"},
      // A byte-order mark before the object is skipped.
      {"\xEF\xBB\xBF{\"slotId\":\"7\"}", "slotId", "7"},
      // Duplicate keys: the last value wins.
      {R"({"slotId":"1","slotId":"2"})", "slotId", "2"},
      {R"({"slotId":"1","x":0,"slotId":null})", "slotId", ""},
  };
  return cases;
}

TEST(PayloadReaderText, ParseGivesTheTextOfEachKindOfValue) {
  PayloadReader reader;
  for (const TextCase& c : TextCases()) {
    SCOPED_TRACE(c.payload);
    const auto* map = reader.Parse(c.payload);
    // Stops the test at the first payload without a map, since the lines below dereference it.
    ASSERT_NE(map, nullptr) << Describe(reader.error());
    EXPECT_EQ(map->Get(c.key), c.expected);
    // Get alone would pass for a null value that was dropped from the map; this check catches it.
    EXPECT_EQ(map->Contains(c.key), c.present);
  }
}

TEST(PayloadReaderText, ReadsTheFourAndroidKeysAmongOthers) {
  PayloadReader reader;
  const auto* map = reader.Parse(
      R"({"functionName":"onLoadError","slotId":60300,"error":"no fill","other":[1,{}]})");
  ASSERT_NE(map, nullptr) << Describe(reader.error());
  EXPECT_EQ(map->Get("functionName"), "onLoadError");
  // The payload has slotId as a bare number, and it reads the same as the quoted "60300", so
  // callers need not know which form was sent.
  EXPECT_EQ(map->Get("slotId"), "60300");
  EXPECT_EQ(map->Get("error"), "no fill");
  // The key is missing from this payload, and Get answers with an empty text.
  EXPECT_EQ(map->Get("isReward"), "");
}

TEST(PayloadReaderText, ReadsKeysInAnyOrderWithEscapesAnywhere) {
  // Keys out of order, other members between them, escapes in keys and
  // values early and late, a key given twice.
  const std::string payload =
      R"({"isReward":"true","x":"a\"b","error":"e\u00e9","slotId":"7",)"
      R"("fun\u0063tionName":"onFinish","y":"plain","z":{"k\n":"\t"},"slotId":"8"})";
  PayloadReader reader;
  const auto* map = reader.Parse(payload);
  ASSERT_NE(map, nullptr) << Describe(reader.error());
  EXPECT_EQ(map->Get("functionName"), "onFinish");
  // slotId comes first as "7" and again at the very end as "8"; the later one counts even with
  // other members in between.
  EXPECT_EQ(map->Get("slotId"), "8");
  EXPECT_EQ(map->Get("error"), "e\u00e9");
  EXPECT_EQ(map->Get("isReward"), "true");
  EXPECT_EQ(map->Get("x"), "a\"b");
  // A nested object is given as JSON text, so its \n and \t stay two-character escapes, whereas in
  // a string member such as x the escapes are resolved.
  EXPECT_EQ(map->Get("z"), R"({"k\n":"\t"})");
}

TEST(PayloadReaderText, TheMapHoldsUntilTheNextPayload) {
  PayloadReader reader;
  // Texts that the reader makes itself (compact, replaced surrogates) and
  // texts of the payload, then a payload that reads differently.
  const auto* map = reader.Parse(R"({"o":{"a":[1]},"e":"x\ud800","s":"plain"})");
  ASSERT_NE(map, nullptr) << Describe(reader.error());
  // The entries are views of these literals, which live as long as the program, so the vector can
  // safely outlast this statement.
  const Entries first = {{"o", R"({"a":[1]})"}, {"e", "x\uFFFD"}, {"s", "plain"}};
  EXPECT_EQ(map->entries(), first);
  // The same keys come back in the other order with other texts, so anything kept from the first
  // payload would show. From this call on, the texts of `map` must not be read.
  const auto* next = reader.Parse(R"({"s":"other","o":[]})");
  ASSERT_NE(next, nullptr) << Describe(reader.error());
  EXPECT_EQ(next->entries(), (Entries{{"s", "other"}, {"o", "[]"}}));
}

// --- The map ------------------------------------------------------------------

TEST(PayloadReaderMap, KeepsKeysInTheOrderTheyFirstAppearWithTheLastValue) {
  PayloadReader reader;
  const auto* map = reader.Parse(R"({"b":"1","a":"2","b":"3","c":4,"a":true})");
  ASSERT_NE(map, nullptr);
  // b and a keep the places of their first appearance but carry their last values: b was "1" and
  // then "3", a was "2" and then true.
  EXPECT_EQ(map->entries(), (Entries{{"b", "3"}, {"a", "True"}, {"c", "4"}}));
}

TEST(PayloadReaderMap, DropsDuplicatesOfALargeMapTheSameWay) {
  // Past the size where duplicates are found by a plain scan.
  std::string payload = "{";
  // The expected keys and texts; the entries are views of them.
  std::vector<std::pair<std::string, std::string>> texts;
  for (int i = 0; i < 40; ++i) {
    payload += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    texts.emplace_back("k" + std::to_string(i), std::to_string(i));
  }
  // Takes 0, 3, up to 39, which is 14 keys, and gives each two more values. The payload thus has
  // 40 + 28 + 1 = 69 members but only 41 distinct keys.
  for (int i = 0; i < 40; i += 3) {
    payload += "\"k" + std::to_string(i) + "\":\"again" + std::to_string(i) + "\",";
    payload += "\"k" + std::to_string(i) + "\":\"last" + std::to_string(i) + "\",";
    // Only the text changes: the key keeps its first place, and "last" follows "again" in the
    // payload, so it is the one that counts.
    texts[i].second = "last" + std::to_string(i);
  }
  // This member also uses up the comma that the loops leave at the end; closing the object right
  // after it would be malformed.
  payload += "\"end\":null}";
  texts.emplace_back("end", "");
  Entries expected;
  // The views are taken only once `texts` is complete. Taken earlier, they could dangle when the
  // vector grows and moves its strings.
  for (const auto& [key, text] : texts) expected.push_back({key, text});

  PayloadReader reader;
  const auto* map = reader.Parse(payload);
  ASSERT_NE(map, nullptr) << Describe(reader.error());
  EXPECT_EQ(map->entries(), expected);
}

TEST(PayloadReaderMap, TextFormIsOneLineOfJsonThatReadsBackToTheSameMap) {
  PayloadReader reader;
  const auto* map =
      reader.Parse(R"({"callbackFunc":"AdDidClose","unitIdKey":60300,"shouldReward":true,)"
                   R"("errorMsg":"line1\nline2 \"q\" \\ 中","extra":{"a":[1]},"none":null})");
  ASSERT_NE(map, nullptr);
  // Has to be made before the second Parse below, which ends the life of this map's texts.
  const std::string text = map->ToText();
  // The map's texts are views of the reader's memory: kept by value.
  std::vector<std::pair<std::string, std::string>> before, after;
  for (const auto& e : map->entries()) before.emplace_back(e.key, e.text);
  // Each value is written as a string, whatever it was in the payload: 60300 as "60300", true as
  // "True", null as "" and the object as its escaped JSON. That is why reading it back gives equal
  // texts; a bare true would do so too, but a bare null or object would lose the form the map
  // holds.
  EXPECT_EQ(text, R"({"callbackFunc":"AdDidClose","unitIdKey":"60300","shouldReward":"True",)"
                  R"("errorMsg":"line1\nline2 \"q\" \\ 中","extra":"{\"a\":[1]}","none":""})");

  const auto* again = reader.Parse(text);
  ASSERT_NE(again, nullptr) << Describe(reader.error());
  for (const auto& e : again->entries()) after.emplace_back(e.key, e.text);
  EXPECT_EQ(after, before);
}

TEST(PayloadReaderMap, TextFormOfAnEmptyMap) {
  PayloadReader reader;
  const auto* map = reader.Parse("{ }");
  // An object without members is still a payload: it gives an empty map, not null.
  ASSERT_NE(map, nullptr);
  EXPECT_TRUE(map->empty());
  EXPECT_EQ(map->ToText(), "{}");
}

// --- Payloads that yield no map -----------------------------------------------

struct RejectCase {
  // Shown in the failure trace in place of the payload, which may hold NULs or invalid bytes or be
  // longer than the size limit.
  std::string name;
  std::string payload;
  PayloadError error;
};

// What follows a complete object decides between two reasons. {"a":1}} still ends in a brace and
// is kTrailingContent, while {}x does not and is kMalformed. A text with no opening brace at its
// start is kNotAnObject, even if it is valid JSON such as 60300, and one with nothing but
// whitespace or a byte-order mark is kEmpty.
std::vector<RejectCase> RejectCases() {
  // The limits are passed by little: the "too deep" row has one level more than kMaxDepth, and the
  // "huge" row is 8 bytes over kMaxPayloadBytes, the x's filling the limit and {"a":" with "}
  // adding the rest. Rows with a NUL need the s suffix to keep the bytes from it on.
  return {
      {"array", R"([{"functionName":"onLoad","slotId":"7"}])", PayloadError::kNotAnObject},
      {"empty array", "[]", PayloadError::kNotAnObject},
      {"bare string", R"("onLoad")", PayloadError::kNotAnObject},
      {"bare number", "60300", PayloadError::kNotAnObject},
      {"bare true", "true", PayloadError::kNotAnObject},
      {"bare null", "null", PayloadError::kNotAnObject},
      {"empty", "", PayloadError::kEmpty},
      {"whitespace", " \t\r\n ", PayloadError::kEmpty},
      {"plain text", "get Android callback data", PayloadError::kNotAnObject},
      {"missing value", R"({"a":})", PayloadError::kMalformed},
      {"missing colon", R"({"a" 1})", PayloadError::kMalformed},
      {"trailing comma", R"({"a":1,})", PayloadError::kMalformed},
      {"unquoted key", R"({a:1})", PayloadError::kMalformed},
      {"single quotes", R"({'a':'b'})", PayloadError::kMalformed},
      {"leading zero", R"({"a":01})", PayloadError::kMalformed},
      {"bare dot", R"({"a":1.})", PayloadError::kMalformed},
      {"lone minus", R"({"a":-})", PayloadError::kMalformed},
      {"plus sign", R"({"a":+1})", PayloadError::kMalformed},
      {"empty exponent", R"({"a":1e})", PayloadError::kMalformed},
      {"hex number", R"({"a":0x10})", PayloadError::kMalformed},
      {"NaN", R"({"a":NaN})", PayloadError::kMalformed},
      {"short literal", R"({"a":tru})", PayloadError::kMalformed},
      {"long literal", R"({"a":nullx})", PayloadError::kMalformed},
      {"capital literal", R"({"a":True})", PayloadError::kMalformed},
      {"bad escape", R"({"a":"\x"})", PayloadError::kMalformed},
      {"short unicode escape", R"({"a":"\u12"})", PayloadError::kMalformed},
      {"bad escape after a lone surrogate", R"({"a":"\ud800\q"})", PayloadError::kMalformed},
      {"bad hex after a lone surrogate", R"({"a":"\ud800\uZZZZ"})", PayloadError::kMalformed},
      {"short escape after a lone surrogate", R"({"a":"\ud800\u12"})", PayloadError::kMalformed},
      {"bad hex in a surrogate", R"({"a":"\ud8G0"})", PayloadError::kMalformed},
      {"lone surrogate in a key, bad escape", R"({"\ud800\x":1})", PayloadError::kMalformed},
      {"lone surrogate then garbage", R"({"a":"\ud800"x})", PayloadError::kMalformed},
      {"raw control character", "{\"a\":\"x\x01y\"}", PayloadError::kMalformed},
      {"raw newline in string", "{\"a\":\"x\ny\"}", PayloadError::kMalformed},
      // A value followed by ':' must not be taken for a key, whatever follows.
      {"string value then colon", R"({"a":"b":"c"})", PayloadError::kMalformed},
      {"string value then colon, extra brace", R"({"a":"b":"c","d":"e"}})",
       PayloadError::kMalformed},
      {"string value then colon and number, extra brace", R"({"a":"b":1}})",
       PayloadError::kMalformed},
      {"number value then colon, extra brace", R"({"a":1:"c"}})", PayloadError::kMalformed},
      {"literal value then colon, extra brace", R"({"a":true:"c"}})", PayloadError::kMalformed},
      {"null value then colon, extra brace", R"({"a":null:"c"}})", PayloadError::kMalformed},
      {"nested string then colon, extra bracket", R"({"a":["b":1]]})", PayloadError::kMalformed},
      {"nested value then colon, extra brace", R"({"o":{"a":"b":"c"}}})", PayloadError::kMalformed},
      {"nested malformed array", R"({"a":[1,,2]})", PayloadError::kMalformed},
      {"nested malformed object", R"({"a":{"b":}})", PayloadError::kMalformed},
      {"nested bad number", R"({"a":[1,2,03]})", PayloadError::kMalformed},
      {"nested bad escape", R"({"a":{"b":["\q"]}})", PayloadError::kMalformed},
      {"unclosed nested", R"({"a":[1,2})", PayloadError::kMalformed},
      {"truncated", R"({"functionName":"onFinish","slotId":"603)", PayloadError::kMalformed},
      {"truncated after comma", R"({"functionName":"onFinish",)", PayloadError::kMalformed},
      {"open brace", "{", PayloadError::kMalformed},
      {"close brace", "}", PayloadError::kNotAnObject},
      {"extra brace", R"({"a":1}})", PayloadError::kTrailingContent},
      // The parser sees an object that does not end in its closing brace.
      {"garbage after", "{}x", PayloadError::kMalformed},
      {"NUL after", "{\"a\":1}\0"s, PayloadError::kMalformed},
      {"NUL before", "\0{}"s, PayloadError::kNotAnObject},
      {"byte-order mark alone", "\xEF\xBB\xBF", PayloadError::kEmpty},
      {"second object", R"({"a":1} {"b":2})", PayloadError::kTrailingContent},
      {"second empty object", "{}{}", PayloadError::kTrailingContent},
      {"invalid byte", "{\"a\":\"\xFF\"}", PayloadError::kInvalidUtf8},
      {"overlong encoding", "{\"a\":\"\xC0\xAF\"}", PayloadError::kInvalidUtf8},
      {"encoded surrogate", "{\"a\":\"\xED\xA0\x80\"}", PayloadError::kInvalidUtf8},
      {"cut multibyte", "{\"a\":\"\xE4\xB8\"}", PayloadError::kInvalidUtf8},
      {"invalid byte in key", "{\"\xFE\":1}", PayloadError::kInvalidUtf8},
      {"too deep", NestedArrays(kMaxDepth + 1), PayloadError::kTooDeep},
      {"far too deep", NestedArrays(100000), PayloadError::kTooDeep},
      {"huge", R"({"a":")" + std::string(kMaxPayloadBytes, 'x') + R"("})", PayloadError::kTooLarge},
  };
}

TEST(PayloadReaderReject, YieldsNoMapAndTheReasonThenReadsTheNextPayload) {
  PayloadReader reader;
  for (const RejectCase& c : RejectCases()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(reader.Parse(c.payload), nullptr);
    // Read before the helper below, whose successful Parse sets the error back to kNone.
    EXPECT_EQ(reader.error(), c.error) << Describe(reader.error());
    ExpectReadsAndroidFinish(reader);
  }
}

TEST(PayloadReaderReject, NoTextAtAllIsAnEmptyPayload) {
  PayloadReader reader;
  // A default string_view has a null data pointer, unlike the "" of the table, which points to a
  // real empty text.
  EXPECT_EQ(reader.Parse(std::string_view{}), nullptr);
  EXPECT_EQ(reader.error(), PayloadError::kEmpty);
  ExpectReadsAndroidFinish(reader);
}

TEST(PayloadReaderReject, KeysReadBeforeTheFaultAreNotHandedOut) {
  PayloadReader reader;
  // Gives the reader a good map first, so that a refused payload could wrongly hand out this old
  // one.
  ASSERT_NE(reader.Parse(R"({"functionName":"old"})"), nullptr);
  // Both members are complete and only the comma after them is wrong, so the fault shows up when
  // the keys have already been read. The result must still be null, not a partial map.
  EXPECT_EQ(reader.Parse(R"({"functionName":"onFinish","slotId":"60300",})"), nullptr);
  EXPECT_EQ(reader.error(), PayloadError::kMalformed);
  ExpectReadsAndroidFinish(reader);
}

TEST(PayloadReaderLimits, AcceptsTheDeepestAndTheLongestPayloadAllowed) {
  PayloadReader reader;
  // kMaxDepth itself is allowed: the payload object and kMaxDepth - 1 arrays inside it.
  const auto* deep = reader.Parse(NestedArrays(kMaxDepth));
  ASSERT_NE(deep, nullptr) << Describe(reader.error());
  EXPECT_EQ(deep->Get("v"), std::string(kMaxDepth - 1, '[') + std::string(kMaxDepth - 1, ']'));

  const std::string prefix = R"({"slotId":"7","pad":")";
  const std::string suffix = R"("})";
  // The prefix has 21 bytes and the suffix 2, so the padding is kMaxPayloadBytes - 23 and the
  // whole text lands exactly on the limit.
  const std::string longest =
      prefix + std::string(kMaxPayloadBytes - prefix.size() - suffix.size(), 'x') + suffix;
  ASSERT_EQ(longest.size(), kMaxPayloadBytes);
  const auto* map = reader.Parse(longest);
  ASSERT_NE(map, nullptr) << Describe(reader.error());
  EXPECT_EQ(map->Get("slotId"), "7");
  EXPECT_EQ(map->Get("pad").size(), kMaxPayloadBytes - prefix.size() - suffix.size());

  // Whitespace after the object is fine in itself, but it counts towards the size: this one space
  // puts the text a byte over.
  EXPECT_EQ(reader.Parse(longest + " "), nullptr);
  EXPECT_EQ(reader.error(), PayloadError::kTooLarge);
  ExpectReadsAndroidFinish(reader);
}

TEST(PayloadReaderLimits, ReadsRunsOfLongPayloadsWithShortOnesBetween) {
  // The reader's buffers grow and are reused along the way.
  const auto payload = [](std::size_t pad) {
    // The frame around the padding takes 23 bytes, so a pad of kMaxPayloadBytes - 64 makes a
    // payload 41 bytes below the limit.
    return R"({"slotId":"7","pad":")" + std::string(pad, 'x') + R"("})";
  };
  PayloadReader reader;
  // The order matters: a long payload follows a shorter one and the other way round, so a buffer
  // is met both too small and holding far more old text than the new payload needs.
  for (const std::size_t pad : {std::size_t{300} << 10, kMaxPayloadBytes - 64, std::size_t{0},
                                kMaxPayloadBytes - 64, std::size_t{400} << 10, std::size_t{5}}) {
    SCOPED_TRACE(pad);
    // The payload is a temporary that is gone after this statement, so the Gets below hold only if
    // the map's texts do not point into the caller's string.
    const auto* map = reader.Parse(payload(pad));
    ASSERT_NE(map, nullptr) << Describe(reader.error());
    EXPECT_EQ(map->Get("slotId"), "7");
    EXPECT_EQ(map->Get("pad"), std::string(pad, 'x'));
  }
  ExpectReadsAndroidFinish(reader);
}

TEST(PayloadReaderLimits, ReasonsAreDistinctOneLineTexts) {
  // Listed by hand: a new PayloadError value is checked only once it is added here.
  const std::vector<PayloadError> errors = {
      PayloadError::kNone,        PayloadError::kEmpty,           PayloadError::kTooLarge,
      PayloadError::kInvalidUtf8, PayloadError::kNotAnObject,     PayloadError::kMalformed,
      PayloadError::kTooDeep,     PayloadError::kTrailingContent, PayloadError::kOutOfMemory};
  std::set<std::string_view> seen;
  for (PayloadError e : errors) {
    const std::string_view text = Describe(e);
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.find('\n'), std::string_view::npos);
    // insert reports false when the text is already in the set, that is, when two reasons share
    // one wording.
    EXPECT_TRUE(seen.insert(text).second) << text;
  }
  // Pinned word for word, so rewording this reason in Describe means changing it here too.
  EXPECT_EQ(Describe(PayloadError::kNotAnObject), "payload is not a JSON object");
}

}  // namespace
