// Payloads taken out of plain logs: the player's standard output and logcat
// dumps, each payload with the callback method its receiver line names.
#include <gtest/gtest.h>

#include <string>

#include <lumora/replay/log_import.h>

namespace {

using lumora::replay::ImportLog;
using lumora::replay::RecordedPayload;

// at() throws when i is past the end, and std::get throws std::bad_variant_access when entry i
// holds a request, so a wrong count or kind ends the test with an exception instead of comparing
// the wrong data.
const RecordedPayload& PayloadAt(const lumora::replay::Recording& recording, std::size_t i) {
  return std::get<RecordedPayload>(recording.entries.at(i));
}

// Slot 60300 serves the first and the second payload, so it cannot tell the ad kinds apart. The
// method comes from the receiver's line below each payload: "Plexa reward ad", "Plexa banner ad"
// or "Plexa interstital ad". The slotId lines and the unrelated warning must not disturb that
// pairing.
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
  // An empty ms is not the same as 0, which in a logcat dump is the real time of the first
  // payload. The object stays empty because these lines do not name it; a replay delivers such a
  // payload to the object the game passes to InitializeSDK.
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_FALSE(PayloadAt(*read.recording, i).ms) << "no time in a plain log";
    EXPECT_EQ(PayloadAt(*read.recording, i).object, "") << "the game's callback object";
  }
}

// The OtherApp line carries a payload of the right form but stands under another tag, so two of
// the three payloads become entries.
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
  // Times count from the first payload kept: 14:07:06.350 less 14:07:05.100 is 1250 ms.
  EXPECT_EQ(PayloadAt(*read.recording, 1).ms, 1250);
}

// The brief form puts the tag and a number before the text and has no time; payload and receiver
// line must still be found behind that prefix.
TEST(LogImport, BriefLogcatLinesCount) {
  const auto read = ImportLog(
      "I/Lumora( 1234): get Android callback data: "
      "{\"functionName\":\"onStart\",\"slotId\":\"1\"}\n"
      "I/Lumora( 1234): Plexa reward ad show success！\n");
  ASSERT_TRUE(read.recording);
  ASSERT_EQ(read.recording->entries.size(), 1u);
  EXPECT_EQ(PayloadAt(*read.recording, 0).method, "AndroidRewardAdsCallBack");
}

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
  // A recording has one road in its header, so a payload of the other road is refused even though
  // a matching receiver line follows it.
  EXPECT_EQ(read.errors[2].line, 6u);
  EXPECT_NE(read.errors[2].reason.find("ios road in a log of the android road"), std::string::npos);
  EXPECT_EQ(read.recording->entries.size(), 1u);
}

TEST(LogImport, ALogWithoutPayloadsIsNoRecording) {
  const auto read = ImportLog("InitQuenda!\nsome other program's line\n");
  EXPECT_FALSE(read.recording);
  ASSERT_EQ(read.errors.size(), 1u);
  EXPECT_NE(read.errors[0].reason.find("no callback payload"), std::string::npos);
}

}  // namespace
