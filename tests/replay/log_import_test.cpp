// Payloads taken out of plain logs: the player's standard output and logcat
// dumps, each payload with the callback method its receiver line names.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <lumora/platform/engine/quoted.h>
#include <lumora/replay/log_import.h>

namespace {

using lumora::replay::ImportLog;
using lumora::replay::RecordedPayload;

const RecordedPayload& PayloadAt(const lumora::replay::Recording& recording, std::size_t i) {
  return std::get<RecordedPayload>(recording.entries.at(i));
}

#if LUMORA_ANDROID_ROAD  // the Android road's lines (not in the ios configuration)
TEST(LogImport, PlayerOutputGivesEachPayloadItsReceiverOneFrameApart) {
  const std::string log =
      "InitQuenda!\n"
      "get Android callback data: {\"functionName\":\"onLoad\",\"slotId\":\"60300\"}\n"
      "slotId: 60300 ,funcName: onLoad ,errMsg:  , isReward:\n"
      "Plexa reward ad laod success！\n"
      "[warning] something else\n"
      "get Android callback data: {\"functionName\":\"onAdLoaded\",\"slotId\":\"60300\"}\n"
      "slotId: 60300 ,funcName: onAdLoaded ,errMsg: \n"
      "Plexa banner ad laod success！\n"
      "get Android callback data: {\"functionName\":\"onAdClosed\",\"slotId\":\"7\"}\n"
      "slotId: 7 ,funcName: onAdClosed ,errMsg: \n"
      "Plexa interstital ad closed！\n";
  const auto read = ImportLog(log);
  ASSERT_TRUE(read.recording);
  EXPECT_TRUE(read.errors.empty());
  EXPECT_EQ(read.recording->header.road, "android");
  ASSERT_EQ(read.recording->entries.size(), 3u);
  EXPECT_EQ(PayloadAt(*read.recording, 0).method, "AndroidRewardAdsCallBack");
  EXPECT_EQ(PayloadAt(*read.recording, 0).text, R"({"functionName":"onLoad","slotId":"60300"})");
  EXPECT_EQ(PayloadAt(*read.recording, 1).method, "AndroidBannerAdsCallBack");
  EXPECT_EQ(PayloadAt(*read.recording, 2).method, "AndroidInterstitialAdsCallBack");
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_FALSE(PayloadAt(*read.recording, i).ms) << "no time in a plain log";
    EXPECT_EQ(PayloadAt(*read.recording, i).object, "") << "the game's callback object";
  }
}
#endif

TEST(LogImport, LogcatKeepsTimesAndOnlyThePluginsTag) {
  const std::string log =
      "--------- beginning of main\n"
      "12-25 14:07:05.100  1234  5678 I Lumora  : 回调数据为:{\"callbackFunc\":\"AdLoadSuccess\","
      "\"unitIdKey\":\"60300\"}\n"
      "12-25 14:07:05.101  1234  5678 I Lumora  : 进入了方法\n"
      "12-25 14:07:05.102  1234  5678 I Lumora  : Plexa激励视频加载成功！\n"
      "12-25 14:07:05.200  999  999 I OtherApp: 回调数据为:{\"callbackFunc\":\"AdDidClose\"}\n"
      "12-25 14:07:06.350  1234  5678 I Lumora  : 回调数据为:{\"callbackFunc\":\"AdDidClose\","
      "\"unitIdKey\":\"60300\"}\n"
      "12-25 14:07:06.351  1234  5678 I Lumora  : 插屏广告已经关闭！\n";
  const auto read = ImportLog(log);
  ASSERT_TRUE(read.recording);
  EXPECT_TRUE(read.errors.empty());
  EXPECT_EQ(read.recording->header.road, "ios");
  ASSERT_EQ(read.recording->entries.size(), 2u);
  EXPECT_EQ(PayloadAt(*read.recording, 0).method, "OCRewardAdsCallBack");
  EXPECT_EQ(PayloadAt(*read.recording, 0).ms, 0);
  EXPECT_EQ(PayloadAt(*read.recording, 1).method, "OCInterstitialAdsCallBack");
  EXPECT_EQ(PayloadAt(*read.recording, 1).ms, 1250);
}

#if LUMORA_ANDROID_ROAD  // the Android road's lines (not in the ios configuration)
TEST(LogImport, BriefLogcatLinesCount) {
  const auto read = ImportLog(
      "I/Lumora( 1234): get Android callback data: "
      "{\"functionName\":\"onStart\",\"slotId\":\"1\"}\n"
      "I/Lumora( 1234): Plexa reward ad show success！\n");
  ASSERT_TRUE(read.recording);
  ASSERT_EQ(read.recording->entries.size(), 1u);
  EXPECT_EQ(PayloadAt(*read.recording, 0).method, "AndroidRewardAdsCallBack");
}
#endif

#if LUMORA_ANDROID_ROAD  // the Android road's lines (not in the ios configuration)
TEST(LogImport, PayloadLinesThatDoNotParseAreReportedWithTheirLineNumber) {
  const std::string log =
      "get Android callback data: {\"functionName\":\"onLoad\",\"slot\n"             // 1: cut
      "get Android callback data: {\"functionName\":\"onLoad\",\"slotId\":\"1\"}\n"  // 2: no
                                                                                     // receiver
      "InitQuenda!\n"                                                                // 3
      "get Android callback data: {\"functionName\":\"onLoad\",\"slotId\":\"1\"}\n"  // 4: good
      "Plexa reward ad laod success！\n"                                             // 5
      "回调数据为:{\"callbackFunc\":\"AdDidClose\",\"unitIdKey\":\"1\"}\n"  // 6: other road
      "Banner广告已经关闭！\n";
  const auto read = ImportLog(log);
  ASSERT_TRUE(read.recording);
  ASSERT_EQ(read.errors.size(), 3u);
  EXPECT_EQ(read.errors[0].line, 1u);
  EXPECT_NE(read.errors[0].reason.find("does not parse"), std::string::npos);
  EXPECT_EQ(read.errors[1].line, 2u);
  EXPECT_NE(read.errors[1].reason.find("callback method is unknown"), std::string::npos);
  EXPECT_EQ(read.errors[2].line, 6u);
  EXPECT_NE(read.errors[2].reason.find("ios road in a log of the android road"), std::string::npos);
  EXPECT_EQ(read.recording->entries.size(), 1u);
}
#endif

struct LogcatGap {
  const char* name;
  const char* before;
  const char* after;
  int year;
  std::int64_t ms;  // from the first payload to the second
};

class LogcatTimes : public ::testing::TestWithParam<LogcatGap> {};

// Two payloads 200 ms apart on the calendar of the year given (threadtime
// has none): across a month's end, February's in a common and a leap year,
// and the year's end.
TEST_P(LogcatTimes, FollowTheCalendar) {
  const auto line = [](const char* time, const char* event) {
    return std::string(time) + "  1234  5678 I Lumora  : 回调数据为:{\"callbackFunc\":\"" + event +
           "\",\"unitIdKey\":\"1\"}\n" + time + "  1234  5678 I Lumora  : Plexa激励视频\n";
  };
  const auto read =
      ImportLog(line(GetParam().before, "AdLoadSuccess") + line(GetParam().after, "AdDidClose"),
                GetParam().year);
  ASSERT_TRUE(read.recording);
  ASSERT_EQ(read.recording->entries.size(), 2u);
  EXPECT_EQ(PayloadAt(*read.recording, 1).ms, GetParam().ms);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LogcatTimes,
    ::testing::Values(LogcatGap{"AprilsEnd", "04-30 23:59:59.900", "05-01 00:00:00.100", 2027, 200},
                      LogcatGap{"FebruarysEnd", "02-28 23:59:59.900", "03-01 00:00:00.100", 2027,
                                200},
                      LogcatGap{"FebruaryOfALeapYear", "02-28 23:59:59.900", "03-01 00:00:00.100",
                                2028, 86'400'200},
                      LogcatGap{"LeapDay", "02-29 23:59:59.900", "03-01 00:00:00.100", 2028, 200},
                      LogcatGap{"YearsEnd", "12-31 23:59:59.900", "01-01 00:00:00.100", 2027, 200},
                      LogcatGap{"SameDay", "06-15 10:00:00.000", "06-15 10:00:01.250", 2027, 1250}),
    [](const auto& info) { return std::string(info.param.name); });

// Across the year's end another app's lines come out of order (merged
// buffers): a December line after the first of January is a late line of the
// old year, and the next payload still comes 200 ms after the last one.
TEST(LogImport, ALateDecemberLineStartsNoSecondNewYear) {
  const auto payload = [](const char* time, const char* event) {
    return std::string(time) + "  1234  5678 I Lumora  : 回调数据为:{\"callbackFunc\":\"" + event +
           "\",\"unitIdKey\":\"1\"}\n" + time + "  1234  5678 I Lumora  : Plexa激励视频\n";
  };
  const auto other = [](const char* time) {
    return std::string(time) + "   999   999 I Other   : hello\n";
  };
  const auto read =
      ImportLog(payload("12-31 23:59:59.900", "AdLoadSuccess") + other("01-01 00:00:00.000") +
                    other("12-31 23:59:59.950") + payload("01-01 00:00:00.100", "AdDidClose"),
                2026);
  ASSERT_TRUE(read.recording);
  ASSERT_EQ(read.recording->entries.size(), 2u);
  EXPECT_EQ(PayloadAt(*read.recording, 1).ms, 200);
}

// The standard-output sink writes control characters as escapes
// (plexa::ControlsEscaped); the import gives back the payload as delivered.
// (A JSON text holds control characters outside its strings only, as
// newlines and returns between its tokens; one inside a string leaves no
// JSON, and its line is refused as any other.)
TEST(LogImport, PlayerOutputGivesBackPayloadsThatHeldControlCharacters) {
  const std::vector<std::string> payloads = {
      "{\n  \"callbackFunc\": \"AdLoadSuccess\",\r\n  \"unitIdKey\": \"60300\"\n}",
      "{\"callbackFunc\":\"AdLoadSuccess\",\r\"unitIdKey\":\"1\"}\r\n",
      // The payload's own escapes and backslashes stay as they are.
      R"({"callbackFunc":"AdLoadError","unitIdKey":"1","errorMsg":"a\nb\r\\x41 \u0085 \" \\0"})",
      "{\"callbackFunc\":\"AdLoadSuccess\",\t\"unitIdKey\":\"\\\\n\"}"};
  std::string log;
  for (const std::string& payload : payloads) {
    log += "回调数据为:" + plexa::ControlsEscaped(payload) + "\nPlexa激励视频加载成功！\n";
  }
  const auto read = ImportLog(log);
  ASSERT_TRUE(read.recording);
  EXPECT_TRUE(read.errors.empty()) << read.errors.at(0).line << ": " << read.errors.at(0).reason;
  ASSERT_EQ(read.recording->entries.size(), payloads.size());
  for (std::size_t i = 0; i < payloads.size(); ++i) {
    EXPECT_EQ(PayloadAt(*read.recording, i).text, payloads[i]) << i;
  }
}

// A line too long is passed over unread: another program's is skipped, the
// plugin's payload line is refused; the lines after it count as before.
TEST(LogImport, LinesLongerThanALineMayBeAreSkippedOrRefused) {
  const std::string payload = R"({"callbackFunc":"AdLoadSuccess","unitIdKey":"1"})";
  const auto read =
      ImportLog(std::string(lumora::replay::kMaxLineBytes + 10, 'x') + "\n" +
                "回调数据为:{\"a\":\"" + std::string(lumora::replay::kMaxLineBytes, 'y') + "\"}\n" +
                "回调数据为:" + payload + "\n" + "Plexa激励视频加载成功！\n");
  ASSERT_TRUE(read.recording);
  ASSERT_EQ(read.errors.size(), 1u);
  EXPECT_EQ(read.errors[0].line, 2u);
  EXPECT_EQ(read.errors[0].reason, "the line is longer than the 6356992 bytes a line may have");
  ASSERT_EQ(read.recording->entries.size(), 1u);
  EXPECT_EQ(PayloadAt(*read.recording, 0).text, payload);
}

// A log of broken payload lines names the first hundred and counts the rest,
// so what the import keeps does not grow with them.
TEST(LogImport, RefusedLinesPastAHundredAreCounted) {
  std::string log;
  for (int i = 0; i < 250; ++i) log += "回调数据为:{\n";
  const auto read = ImportLog(log);
  ASSERT_EQ(read.errors.size(), 102u);
  EXPECT_EQ(read.errors[99].line, 100u);
  EXPECT_EQ(read.errors[100].line, 0u);
  EXPECT_EQ(read.errors[100].reason, "and 150 more payload lines were refused");
  EXPECT_EQ(read.errors[101].reason, "the log holds no callback payload");
}

TEST(LogImport, ALogWithoutPayloadsIsNoRecording) {
  const auto read = ImportLog("InitQuenda!\nsome other program's line\n");
  EXPECT_FALSE(read.recording);
  ASSERT_EQ(read.errors.size(), 1u);
  EXPECT_NE(read.errors[0].reason.find("no callback payload"), std::string::npos);
}

}  // namespace
