// The recording's format: what the recorder writes reads back the same, and
// every kind of bad line refuses the whole recording, naming its line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <lumora/replay/recording.h>
#include <lumora/replay/recording_reader.h>

namespace {

using lumora::replay::ReadRecording;
using lumora::replay::RecordedPayload;
using lumora::replay::RecordedRequest;

// The iOS road, which every configuration builds.
const std::string kHeader =
    R"({"lumora_recording":1,"road":"ios","plugin":"0.2.0","started":"2026-12-25T10:00:00Z"})";

// Round trip through HeaderLine, RequestLine and PayloadLine. These return a line without its end,
// so the test adds each "\n" itself. The header's start time is the plain word "now", which reads
// back without an error: the reader does not insist on a date there.
TEST(RecordingFormat, WrittenLinesReadBackAsTheyWere) {
  const RecordedRequest load{12, "loadRewardAd", {"60300"}, std::nullopt};
  // A query such as isRewardAdReady has to carry an answer and a load must not; the
  // QueryWithoutAnswer and AnswerOnRequest cases below refuse the opposite.
  const RecordedRequest ready{40, "isRewardAdReady", {"60300"}, true};
  // The payload is itself JSON, so its quotes and its backslash are escaped once more inside the
  // line. The reader must undo only that outer layer: the inner \n stays two characters, a
  // backslash and an n.
  const RecordedPayload payload{
      230, "AdsObject", "OCRewardAdsCallBack",
      "{\"callbackFunc\":\"AdLoadSuccess\",\"unitIdKey\":\"60300\",\"x\":\"广告\\n\"}"};
  const std::string text = lumora::replay::HeaderLine({1, "ios", "0.2.0", "now"}) + "\n" +
                           RequestLine(load) + "\n" + RequestLine(ready) + "\n" +
                           PayloadLine(payload) + "\n";
  // Compared as exact text, which pins the key order, the lack of spaces, and that a request
  // without an answer writes no "answer" key at all.
  EXPECT_EQ(RequestLine(load), R"({"t":12,"request":"loadRewardAd","args":["60300"]})");

  const auto read = ReadRecording(text);
  ASSERT_TRUE(read.recording);
  EXPECT_TRUE(read.errors.empty());
  EXPECT_EQ(read.recording->header.road, "ios");
  EXPECT_EQ(read.recording->header.plugin, "0.2.0");
  // Asserted, not expected, because the lines below index the entries. std::get then throws if an
  // entry came back as the other kind, so the order of requests and payloads is checked too.
  ASSERT_EQ(read.recording->entries.size(), 3u);
  const auto& first = std::get<RecordedRequest>(read.recording->entries[0]);
  EXPECT_EQ(first.method, "loadRewardAd");
  EXPECT_EQ(first.args, std::vector<std::string>{"60300"});
  // Tests that the optional is empty; a recorded answer of false would fail here.
  EXPECT_FALSE(first.answer);
  EXPECT_EQ(std::get<RecordedRequest>(read.recording->entries[1]).answer, true);
  const auto& back = std::get<RecordedPayload>(read.recording->entries[2]);
  EXPECT_EQ(back.ms, 230);
  EXPECT_EQ(back.object, "AdsObject");
  EXPECT_EQ(back.text, payload.text);
}

struct BadLine {
  // Becomes part of the test's name, so it must be unique in the table and hold only letters and
  // digits.
  const char* name;
  // A std::string, since one case holds a NUL byte at which a C string would end.
  std::string line;
  std::string reason;  // a part of the error's text
};

class RecordingBadLines : public ::testing::TestWithParam<BadLine> {};

// The bad line sits between two good ones: nothing of the recording is kept,
// and the line is named.
TEST_P(RecordingBadLines, RefuseTheWholeRecordingNamingTheLine) {
  // The good lines stand at 5 and 9 ms and most bad ones at 6, so time order adds no error of its
  // own. TimeGoesBack uses 4, which is earlier than this line's 5.
  const std::string good1 = R"({"t":5,"request":"loadRewardAd","args":["1"]})";
  const std::string good2 = R"({"t":9,"object":"A","method":"OCRewardAdsCallBack","payload":"{}"})";
  const auto read = ReadRecording(kHeader + "\n" + good1 + "\n" + GetParam().line + "\n" + good2);
  EXPECT_FALSE(read.recording);
  ASSERT_EQ(read.errors.size(), 1u);
  EXPECT_EQ(read.errors[0].line, 3u);
  EXPECT_NE(read.errors[0].reason.find(GetParam().reason), std::string::npos)
      << read.errors[0].reason;
}

const std::vector<BadLine> kBadLines = {
    BadLine{"NotJson", "{\"t\":6,", "not a JSON object"},
    BadLine{"Array", "[1,2]", "not a JSON object"},
    // nlohmann's reader would stop at the NUL and take the line.
    BadLine{"NulAfterTheObject",
            std::string(R"({"t":6,"request":"loadRewardAd","args":["1"]})") + '\0' + "{",
            "not a JSON object"},
    BadLine{"NoTime", R"({"request":"loadRewardAd","args":["1"]})", "\"t\""},
    BadLine{"NegativeTime", R"({"t":-1,"request":"loadRewardAd","args":["1"]})", "\"t\""},
    BadLine{"TimeGoesBack", R"({"t":4,"request":"loadRewardAd","args":["1"]})", "earlier"},
    BadLine{"UnknownRequest", R"({"t":6,"request":"Runtime.exec","args":["rm"]})",
            "not in the ios native SDK's contract"},
    BadLine{"AndroidRequestOnIos", R"({"t":6,"request":"showAd","args":["1","2"]})",
            "not in the ios native SDK's contract"},
    BadLine{"UnknownCallback",
            R"({"t":6,"object":"A","method":"OnApplicationQuit","payload":"{}"})",
            "not in the ios native SDK's contract"},
    BadLine{"NoObject", R"({"t":6,"object":"","method":"OCRewardAdsCallBack","payload":"{}"})",
            "names no callback object"},
    BadLine{"ArgumentNotText", R"({"t":6,"request":"loadRewardAd","args":[60300]})",
            "not a list of at most 16 texts"},
    BadLine{"SeventeenArguments",
            R"({"t":6,"request":"loadRewardAd","args":["1","1","1","1","1","1","1","1","1","1",)"
            R"("1","1","1","1","1","1","1"]})",
            "not a list of at most 16 texts"},
    // Nesting ends the read at its limit, however deep the line claims to go.
    BadLine{"NestedTooDeep",
            R"({"t":6,"request":"loadRewardAd","args":["1"],"x":)" + std::string(100000, '['),
            "nested deeper than 16 levels"},
    BadLine{"ObjectsTooDeep",
            R"({"t":6,"x":)" +
                [] {
                  std::string deep;
                  // Each round adds 5 bytes, 500000 in all, which is under the line limit, so
                  // depth and not length must be the reason. The objects are never closed either,
                  // so the reader has to stop at the limit instead of at the end of the text.
                  for (int i = 0; i < 100000; ++i) deep += R"({"a":)";
                  return deep;
                }(),
            "nested deeper than 16 levels"},
    BadLine{"LongerThanALine", std::string(lumora::replay::kMaxLineBytes + 1, '['),
            "longer than the 6356992 bytes a line may have"},
    BadLine{"NoSlot", R"({"t":6,"request":"loadRewardAd","args":[]})", "no slot id"},
    BadLine{"QueryWithoutAnswer", R"({"t":6,"request":"isRewardAdReady","args":["1"]})",
            "no \"answer\""},
    BadLine{"AnswerOnRequest", R"({"t":6,"request":"loadRewardAd","args":["1"],"answer":true})",
            "answers nothing"},
    BadLine{"NeitherKind", R"({"t":6})", "neither a request"},
    BadLine{"PayloadTooLong",
            R"({"t":6,"object":"A","method":"OCRewardAdsCallBack","payload":")" +
                std::string(lumora::replay::kMaxPayloadBytes + 1, 'x') + "\"}",
            "more than the 1048576"}};

INSTANTIATE_TEST_SUITE_P(Cases, RecordingBadLines, ::testing::ValuesIn(kBadLines),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadHeader {
  const char* name;
  std::string text;
  std::string reason;
  std::size_t line = 1;
};

class RecordingBadHeaders : public ::testing::TestWithParam<BadHeader> {};

TEST_P(RecordingBadHeaders, RefuseTheWholeRecording) {
  const auto read = ReadRecording(GetParam().text);
  EXPECT_FALSE(read.recording);
  ASSERT_EQ(read.errors.size(), 1u);
  EXPECT_EQ(read.errors[0].line, GetParam().line);
  EXPECT_NE(read.errors[0].reason.find(GetParam().reason), std::string::npos)
      << read.errors[0].reason;
}

// FutureVersion names the android road, which some builds lack, and still expects the version as
// the single error, so the version is judged before the road.
const std::vector<BadHeader> kBadHeaders = {
    BadHeader{"Empty", "", "empty"},
    BadHeader{"NotJson", "hello\n", "not a JSON object"},
    BadHeader{"EntryFirst", R"({"t":0,"request":"loadRewardAd","args":["1"]})",
              "no \"lumora_recording\""},
    BadHeader{"FutureVersion", R"({"lumora_recording":2,"road":"android"})",
              "unknown recording format version 2"},
    BadHeader{"UnknownRoad", R"({"lumora_recording":1,"road":"windows"})",
              "unknown road \"windows\" (\"android\", \"ios\" or \"none\")"},
    BadHeader{"NoRoadWithAnEntry",
              R"({"lumora_recording":1,"road":"none"})"
              "\n"
              R"({"t":1,"request":"loadRewardAd","args":["1"]})",
              "a recording of no road (\"none\") holds no requests or payloads", 2}};

INSTANTIATE_TEST_SUITE_P(Cases, RecordingBadHeaders, ::testing::ValuesIn(kBadHeaders),
                         [](const auto& info) { return std::string(info.param.name); });

// A session that made no ad call (the recorder's road "none") is a recording.
TEST(RecordingFormat, ASessionWithoutAdCallsReadsBack) {
  // The line end after the header does not count as an entry.
  const auto read = ReadRecording(lumora::replay::HeaderLine({1, "none", "0.2.0", "now"}) + "\n");
  ASSERT_TRUE(read.recording);
  EXPECT_EQ(read.recording->header.road, "none");
  EXPECT_TRUE(read.recording->entries.empty());
}

// Texts that JSON must escape, and bytes that are not UTF-8 (written as
// U+FFFD), read back from the recorder's lines.
TEST(RecordingFormat, TextsAreWrittenAsJson) {
  // The length 20 is given because the text holds a NUL: without it the string would end after 13
  // bytes. Change the count along with the text.
  const RecordedRequest request{
      1,
      "loadRewardAd",
      {std::string("q\"b\\s/\n\r\t\b\f\x01\x7f\0e\xc3\xa9\xe5\xb9\xbf", 20)},
      std::nullopt};
  EXPECT_EQ(
      RequestLine(request),
      R"({"t":1,"request":"loadRewardAd","args":["q\"b\\s/\n\r\t\u0008\u000c\u0001\u007f\u0000e)"
      "\xc3\xa9\xe5\xb9\xbf\"]}");
  // Replacement goes byte by byte: 0xff gives one U+FFFD, 0xc3 gives one because "(" cannot
  // continue it, and the encoded surrogate ed a0 80 gives three. The "(" itself survives.
  const RecordedRequest invalid{1, "loadRewardAd", {"a\xff\xc3(\xed\xa0\x80z"}, std::nullopt};
  // Both requests are at 1 ms: equal times are accepted, only an earlier one is refused.
  const auto read =
      ReadRecording(kHeader + "\n" + RequestLine(request) + "\n" + RequestLine(invalid) + "\n");
  ASSERT_TRUE(read.recording) << read.errors.at(0).reason;
  EXPECT_EQ(std::get<RecordedRequest>(read.recording->entries[0]).args, request.args);
  EXPECT_EQ(std::get<RecordedRequest>(read.recording->entries[1]).args[0],
            "a\uFFFD\uFFFD(\uFFFD\uFFFD\uFFFDz");
}

// The Android road's names are its contract's; a build without that road
// (the ios configuration) refuses its recordings as a whole.
TEST(RecordingFormat, AnAndroidRecordingNeedsTheAndroidRoad) {
  // The header has neither "plugin" nor "started", and the last argument is an empty text; the
  // reader accepts both.
  const auto read =
      ReadRecording(R"({"lumora_recording":1,"road":"android"})"
                    "\n"
                    R"({"t":1,"request":"showAd","args":["1","2",""]})"
                    "\n"
                    R"({"t":2,"object":"A","method":"AndroidBannerAdsCallBack","payload":"{}"})");
#if LUMORA_ANDROID_ROAD
  ASSERT_TRUE(read.recording) << read.errors.at(0).reason;
  EXPECT_EQ(read.recording->entries.size(), 2u);
#else
  EXPECT_FALSE(read.recording);
  // One error for the whole recording, not one for each of its two entries.
  ASSERT_EQ(read.errors.size(), 1u);
  EXPECT_EQ(read.errors[0].reason,
            "a recording of the android road, which this build does not have");
#endif
}

TEST(RecordingFormat, BlankLinesAndWindowsLineEndsAreAccepted) {
  // Split at "\n", the second line is a lone "\r". It must count as blank, giving neither an entry
  // nor a "not a JSON object" error.
  const auto read = ReadRecording(kHeader + "\r\n\r\n" +
                                  R"({"t":1,"request":"loadRewardAd","args":["1"]})" + "\r\n");
  ASSERT_TRUE(read.recording);
  EXPECT_TRUE(read.errors.empty());
  EXPECT_EQ(read.recording->entries.size(), 1u);
}

}  // namespace
