// The parse step of the three Android clients, driven through message
// delivery to the callback methods of components on a callback object.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include <lumora/android/banner_ad.h>
#include <lumora/android/interstitial_ad.h>
#include <lumora/android/reward_ad.h>
#include <lumora/platform/engine/engine.h>
#include <lumora/platform/engine/messages.h>
#include <lumora/platform/engine/scene.h>
#include <lumora/platform/json/payload_reader.h>

#include "list_recorder.h"
#include "log_capture.h"

namespace {

using Lines = std::vector<std::string>;

// Puts the three clients on one callback object and records what their handler lists raise, so a
// case can check both the log lines and the raised entries of a payload. The lists are reached
// through the classes, not through the component instances, which is why recording needs no
// pointer to the interstitial or banner component.
class AndroidParseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The name has to equal the target that Deliver passes to SendMessage, or the payloads find no
    // component.
    auto object = plexa::CreateObject("AdsObject");
    // Kept so that cases can call the callback method directly, past the message queue.
    reward = object->AddComponent<RewardAd>();
    object->AddComponent<InterstitialAd>();
    object->AddComponent<BannerAd>();
    // The second argument becomes the first word of the recorded entry: a load of slot 60300 is
    // written as "load 60300". The prefixes i and b keep interstitial and banner entries apart
    // from the reward ones, so a payload raised on the wrong client's list shows up.
    recorder.Record(RewardAd::onLoadSuccessHandler, "load");
    recorder.Record(RewardAd::onLoadErrorHandler, "loadError");
    recorder.Record(RewardAd::onShowStartHandler, "start");
    recorder.Record(RewardAd::onShowFinishHandler, "finish");
    recorder.Record(RewardAd::onShowErrorHandler, "showError");
    recorder.Record(InterstitialAd::onLoadSuccessHandler, "iLoad");
    recorder.Record(InterstitialAd::onLoadErrorHandler, "iError");
    recorder.Record(InterstitialAd::onAdClosedHandler, "iClosed");
    recorder.Record(InterstitialAd::onAdClickedHandler, "iClicked");
    recorder.Record(BannerAd::onLoadSuccessHandler, "bLoad");
    recorder.Record(BannerAd::onLoadErrorHandler, "bError");
    recorder.Record(BannerAd::onAdClosedHandler, "bClosed");
    recorder.Record(BannerAd::onAdClickedHandler, "bClicked");
  }

  // Delivers one payload to a callback method and returns the lines it logged.
  Lines Deliver(const char* method, const std::string& payload) {
    // Clearing first makes the returned lines belong to this payload alone. The entries in raised
    // are not cleared here; a case that delivers several payloads does that itself where it
    // matters.
    log.Clear();
    plexa::SendMessage("AdsObject", method, payload);
    // The frame step comes before the log is read, so that the message is delivered and its lines
    // are written by then.
    plexa::Engine::Step();
    return log.Lines();
  }

  lumora::testing::LogCapture log;
  std::shared_ptr<RewardAd> reward;
  // What the client lists raised, as list_recorder.h writes it.
  std::vector<std::string> raised;
  // Declared after raised, which it is built on: members are constructed in this order and
  // destroyed in reverse, so the vector outlives the recorder.
  lumora::testing::ListRecorder recorder{raised};
};

// These are the method names the messages are addressed to, one for each client, and they must
// match the components' callback methods exactly.
constexpr const char* kReward = "AndroidRewardAdsCallBack";
constexpr const char* kInter = "AndroidInterstitialAdsCallBack";
constexpr const char* kBanner = "AndroidBannerAdsCallBack";

TEST_F(AndroidParseTest, EachFunctionNameLogsItsMessageAndRaisesItsList) {
  struct Case {
    const char* method;
    std::string payload;
    Lines lines;  // after the "get Android callback data: " line
    std::string raised;
  };
  // Lines are compared character by character, with their spelling, their full-width exclamation
  // marks and the trailing blank left by an empty errMsg. A slotId may be a JSON number: the
  // onStart row sends 60300 without quotes and gets the same text. Interstitial and banner
  // summaries have no isReward part, even when the payload carries that field, as the interstitial
  // onAdClicked row shows. The reward onClick row is logged but raises no list, hence its empty
  // last field.
  const Case cases[] = {
      {kReward,
       R"({"functionName":"onFinish","slotId":"60300","isReward":"true"})",
       {"slotId: 60300 ,funcName: onFinish ,errMsg:  , isReward:true", "Plexa reward ad closed！"},
       "finish 60300 true"},
      {kReward,
       R"({"functionName":"onLoad","slotId":"60300"})",
       {"slotId: 60300 ,funcName: onLoad ,errMsg:  , isReward:", "Plexa reward ad laod success！"},
       "load 60300"},
      {kReward,
       R"({"functionName":"onLoadError","slotId":"60300","error":"no fill"})",
       {"slotId: 60300 ,funcName: onLoadError ,errMsg: no fill , isReward:",
        "Plexa reward ad laod error！"},
       "loadError 60300 no fill"},
      // An error text cut in the middle of an emoji still reaches the game.
      {kReward,
       R"j({"functionName":"onLoadError","slotId":"60300","error":"network error \ud83d (timeout)"})j",
       {"slotId: 60300 ,funcName: onLoadError ,errMsg: network error \uFFFD (timeout) , isReward:",
        "Plexa reward ad laod error！"},
       "loadError 60300 network error \uFFFD (timeout)"},
      {kReward,
       R"({"functionName":"onStart","slotId":60300})",
       {"slotId: 60300 ,funcName: onStart ,errMsg:  , isReward:", "Plexa reward ad show success！"},
       "start 60300"},
      {kReward,
       R"({"functionName":"onShowError","slotId":"9","error":"展示失败"})",
       {"slotId: 9 ,funcName: onShowError ,errMsg: 展示失败 , isReward:",
        "Plexa reward ad show error！"},
       "showError 9 展示失败"},
      {kReward,
       R"({"functionName":"onClick","slotId":"7"})",
       {"slotId: 7 ,funcName: onClick ,errMsg:  , isReward:", "Plexa reward ad click！"},
       ""},
      {kInter,
       R"({"functionName":"onAdClosed","slotId":"60300"})",
       {"slotId: 60300 ,funcName: onAdClosed ,errMsg: ", "Plexa interstital ad closed！"},
       "iClosed 60300"},
      {kInter,
       R"({"functionName":"onAdLoaded","slotId":"60300"})",
       {"slotId: 60300 ,funcName: onAdLoaded ,errMsg: ", "Plexa interstital ad laod success！"},
       "iLoad 60300"},
      {kInter,
       R"({"functionName":"onError","slotId":"60300","error":"timeout"})",
       {"slotId: 60300 ,funcName: onError ,errMsg: timeout", "Plexa interstital ad laod error！"},
       "iError 60300 timeout"},
      {kInter,
       R"({"functionName":"onAdClicked","slotId":"60300","isReward":"true"})",
       {"slotId: 60300 ,funcName: onAdClicked ,errMsg: ", "Plexa interstital ad clicked！"},
       "iClicked 60300"},
      {kBanner,
       R"({"functionName":"onAdClicked","slotId":"60300"})",
       {"slotId: 60300 ,funcName: onAdClicked ,errMsg: ", "Plexa banner ad clicked！"},
       "bClicked 60300"},
      {kBanner,
       R"({"functionName":"onError","slotId":"60300","error":"bad size"})",
       {"slotId: 60300 ,funcName: onError ,errMsg: bad size", "Plexa banner ad laod error！"},
       "bError 60300 bad size"},
      {kBanner,
       R"({"functionName":"onAdLoaded","slotId":"1"})",
       {"slotId: 1 ,funcName: onAdLoaded ,errMsg: ", "Plexa banner ad laod success！"},
       "bLoad 1"},
      {kBanner,
       R"({"functionName":"onAdClosed","slotId":"1"})",
       {"slotId: 1 ,funcName: onAdClosed ,errMsg: ", "Plexa banner ad closed！"},
       "bClosed 1"},
  };
  for (const auto& c : cases) {
    // Deliver leaves raised alone, so without this each row would also see the entries of the rows
    // before it.
    raised.clear();
    Lines expected = {"get Android callback data: " + c.payload};
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    EXPECT_EQ(Deliver(c.method, c.payload), expected) << c.payload;
    // An empty text in the table means that nothing was raised, which is an empty vector and not a
    // vector holding one empty text.
    EXPECT_EQ(raised,
              c.raised.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.raised})
        << c.payload;
  }
}

TEST_F(AndroidParseTest, RewardFlagIsTrueOnlyForTheTextTrue) {
  // The capitalised text, the JSON boolean true and a missing field each end as false; the flag is
  // compared with the text "true" in quotes and lower case. The finish list is raised in all three
  // cases, only without a reward.
  const std::string payloads[] = {
      R"({"functionName":"onFinish","slotId":"60300","isReward":"True"})",
      R"({"functionName":"onFinish","slotId":"60300","isReward":true})",
      R"({"functionName":"onFinish","slotId":"60300"})",
  };
  for (const auto& p : payloads) {
    raised.clear();
    Deliver(kReward, p);
    EXPECT_EQ(raised, std::vector<std::string>{"finish 60300 false"}) << p;
  }
}

TEST_F(AndroidParseTest, MissingPiecesAndUnknownNamesRaiseNothing) {
  struct Case {
    const char* method;
    std::string payload;
    std::string last;
  };
  // Names are matched with their case, so "OnLoad" is unknown. Each client knows just its own set:
  // onFinish belongs to the reward client, and the banner client expects onAdLoaded where the
  // reward client expects onLoad.
  const Case cases[] = {
      {kReward, R"({"functionName":"onLoad"})", "callback data invalid"},
      {kReward, R"({"slotId":"7"})", "callback data invalid"},
      {kReward, R"({"functionName":"OnLoad","slotId":"7"})", "no callback type"},
      {kInter, R"({"functionName":"onFinish","slotId":"60300","isReward":"true"})",
       "no callback type"},
      {kBanner, R"({"functionName":"onLoad","slotId":"60300"})", "no callback type"},
  };
  for (const auto& c : cases) {
    const Lines lines = Deliver(c.method, c.payload);
    // Three lines are the payload echo, the summary and the refusal. ASSERT stops the case on
    // another count, before back() could be read from an empty vector.
    ASSERT_EQ(lines.size(), 3u) << c.payload;
    EXPECT_EQ(lines.back(), c.last) << c.payload;
  }
  // Index 1 is the summary line: it is written even though the slotId is missing, with an empty
  // text in its place.
  EXPECT_EQ(Deliver(kReward, R"({"functionName":"onLoad"})")[1],
            "slotId:  ,funcName: onLoad ,errMsg:  , isReward:");
  EXPECT_TRUE(raised.empty());
}

TEST_F(AndroidParseTest, NonObjectPayloadLogsOneLineAndTheNextOneIsHandled) {
  // One byte above the limit, so this is the shortest payload that is too long.
  const std::string tooLong(plexa::json::kMaxPayloadBytes + 1, ' ');
  // c_str() gives the list one element type, const char*, which the loop needs to deduce it; each
  // element is then copied into a std::string. The long text keeps its full length on the way, as
  // it holds blanks and no NUL.
  for (const std::string bad :
       {"[1,2]", "not json", "", "\"text\"", "{\"functionName\":", tooLong.c_str()}) {
    const Lines lines = Deliver(kReward, bad);
    ASSERT_EQ(lines.size(), 2u) << bad;
    // rfind with position 0 can match only at the start, so this tests the prefix and leaves the
    // reason after it open.
    EXPECT_EQ(lines[1].rfind("callback data ignored: ", 0), 0u) << lines[1];
    EXPECT_EQ(log.Entries().back().type, plexa::LogType::Warning);
  }
  Deliver(kReward, R"({"functionName":"onLoad","slotId":"60300"})");
  // raised was not cleared after the bad payloads, so a single entry also proves that none of them
  // raised anything.
  EXPECT_EQ(raised, std::vector<std::string>{"load 60300"});
}

TEST_F(AndroidParseTest, NullAndOddValuesNeverBreakTheClient) {
  // Values that are not texts are turned into text: 1.5 becomes "1.5", the array becomes "[1]",
  // and null becomes the empty text. The recorded entry therefore ends in a blank, with nothing
  // after it for the error.
  const Lines lines = Deliver(
      kReward, R"({"functionName":"onLoadError","slotId":1.5,"error":null,"isReward":[1]})");
  EXPECT_EQ(lines[1], "slotId: 1.5 ,funcName: onLoadError ,errMsg:  , isReward:[1]");
  EXPECT_EQ(raised, std::vector<std::string>{"loadError 1.5 "});
}

TEST_F(AndroidParseTest, KnownNameWithoutHandlersOnlyLogs) {
  // The front handler is the one SetUp recorded with; taking it off leaves the list without a
  // recorder, while the name itself is still known and logs its message.
  RewardAd::onLoadSuccessHandler.Remove(RewardAd::onLoadSuccessHandler.Snapshot().front());
  const Lines lines = Deliver(kReward, R"({"functionName":"onLoad","slotId":"60300"})");
  EXPECT_EQ(lines.back(), "Plexa reward ad laod success！");
  EXPECT_TRUE(raised.empty());
}

TEST_F(AndroidParseTest, ThrowingGameHandlerIsLoggedByTheLoopAndTheNextPayloadIsHandled) {
  // Added after the recorder's handler. The exception leaves the callback method and is caught
  // where the message is delivered, so the exception entry is the last line.
  RewardAd::onLoadSuccessHandler.Add(RewardAd::OnLoadSuccess::Of(
      [](const std::string&) { throw std::runtime_error("game bug"); }));
  const Lines lines = Deliver(kReward, R"({"functionName":"onLoad","slotId":"1"})");
  EXPECT_EQ(lines.back(), "SendMessage: AdsObject.AndroidRewardAdsCallBack threw: game bug");
  EXPECT_EQ(log.Entries().back().type, plexa::LogType::Exception);
  // The recorder's handler stands earlier in the list and may have noted slot 1 already; only the
  // second payload is to be checked.
  raised.clear();
  Deliver(kReward, R"({"functionName":"onStart","slotId":"2"})");
  EXPECT_EQ(raised, std::vector<std::string>{"start 2"});
}

// On the main thread the payload is read where its first line holds it; on
// another thread that line moves into the queue, so the payload is read from
// the text handed in, and the lines wait for the next frame step.
TEST_F(AndroidParseTest, PayloadOffTheMainThreadIsReadAndItsLinesQueued) {
  const std::string payload = R"({"functionName":"onFinish","slotId":"60300","isReward":"true"})";
  log.Clear();
  // A direct call, since SendMessage would bring the payload to the main thread. The join makes
  // the thread's writes to raised visible here before they are compared.
  std::thread([&] { reward->AndroidRewardAdsCallBack(payload); }).join();
  EXPECT_EQ(raised, std::vector<std::string>{"finish 60300 true"});
  EXPECT_TRUE(log.Lines().empty());
  // The raised entry was there without a step, but the lines appear only now, in the order they
  // were written on the other thread.
  plexa::Engine::Step();
  EXPECT_EQ(log.Lines(), (Lines{"get Android callback data: " + payload,
                                "slotId: 60300 ,funcName: onFinish ,errMsg:  , isReward:true",
                                "Plexa reward ad closed！"}));
}

// A game handler that hands the client another payload while the first is
// being raised: each gets its own texts and its own lines, in order.
TEST_F(AndroidParseTest, PayloadDeliveredFromAGameHandlerIsHandledWithinTheFirst) {
  std::vector<std::string> seen;
  // The handler is kept in a variable so that it can be removed again: it refers to the local
  // vector seen, which must not be used after this case.
  const auto handler = RewardAd::OnShowFinish::Of([&](const std::string& slotId, bool) {
    // Only slot 1 triggers the inner payload, and that payload is an onLoad, so it does not come
    // back to this list.
    if (slotId == "1")
      reward->AndroidRewardAdsCallBack(R"({"functionName":"onLoad","slotId":"2"})");
    seen.push_back(slotId);
  });
  RewardAd::onShowFinishHandler.Add(handler);
  const std::string payload = R"({"functionName":"onFinish","slotId":"1","isReward":"true"})";
  EXPECT_EQ(
      Deliver(kReward, payload),
      (Lines{
          "get Android callback data: " + payload,
          "slotId: 1 ,funcName: onFinish ,errMsg:  , isReward:true", "Plexa reward ad closed！",
          R"(get Android callback data: {"functionName":"onLoad","slotId":"2"})",
          "slotId: 2 ,funcName: onLoad ,errMsg:  , isReward:", "Plexa reward ad laod success！"}));
  RewardAd::onShowFinishHandler.Remove(handler);
  EXPECT_EQ(seen, std::vector<std::string>{"1"});
  // The recorder's handler was added first, so "finish 1 true" is noted before the inner payload
  // adds "load 2".
  EXPECT_EQ(raised, (std::vector<std::string>{"finish 1 true", "load 2"}));
}

}  // namespace
