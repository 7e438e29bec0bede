// The parse step of the iOS receivers, driven through message delivery to
// the callback methods of components on a callback object.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <lumora/ios/lm_ads_client_ios.h>
#include <lumora/ios/lm_banner_ads_client_ios.h>
#include <lumora/ios/lm_interstitial_ads_client_ios.h>
#include <lumora/ios/lm_reward_ads_client_ios.h>
#include <lumora/platform/engine/engine.h>
#include <lumora/platform/engine/messages.h>
#include <lumora/platform/engine/scene.h>
#include <lumora/services/get_or_add_component.h>

#include "list_recorder.h"
#include "log_capture.h"

namespace {

using Lines = std::vector<std::string>;
using Reward = LMRewardAdsClient_iOS;
using Inter = LMInterstitialAdsClient_iOS;
using Banner = LMBannerAdsClient_iOS;

// SendMessage finds a receiver's method by this text. A name that no component answers to is
// dropped with one log line and reaches no parse step.
constexpr const char* kReward = "OCRewardAdsCallBack";
constexpr const char* kInter = "OCInterstitialAdsCallBack";
constexpr const char* kBanner = "OCBannerAdsCallBack";

// One callback object carries all three receivers, and the receivers' class-wide lists feed one
// recorder. A test sends a payload through Deliver, then reads two results: the log lines, which
// show how far the parse step got, and raised, which shows which list was called and with what
// texts.
class IosParseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto object = plexa::CreateObject("AdsObject");
    GetOrAddComponent<Reward>(object);
    GetOrAddComponent<Inter>(object);
    GetOrAddComponent<Banner>(object);
    // The second argument is the first word of each recorded line, so a load of 60300 becomes
    // "load 60300". The prefixes i and b keep interstitial and banner events apart from rewarded
    // ones, which makes an event on the wrong receiver's list visible.
    recorder.Record(Reward::OnLoadSuccess, "load");
    recorder.Record(Reward::OnLoadError, "loadError");
    recorder.Record(Reward::OnShow, "show");
    recorder.Record(Reward::OnClose, "close");
    recorder.Record(Reward::OnShowError, "showError");
    recorder.Record(Reward::OnClick, "click");
    recorder.Record(Inter::onLoadSuccessHandler, "iLoad");
    recorder.Record(Inter::onLoadErrorHandler, "iError");
    recorder.Record(Inter::onCloseHandler, "iClose");
    recorder.Record(Inter::onClickedHandler, "iClick");
    recorder.Record(Banner::onLoadSuccessHandler, "bLoad");
    recorder.Record(Banner::onLoadErrorHandler, "bError");
    recorder.Record(Banner::onCloseHandler, "bClose");
    recorder.Record(Banner::onClickedHandler, "bClick");
  }

  // Delivers one payload to a callback method and returns the lines it logged.
  Lines Deliver(const char* method, const std::string& payload, const char* object = "AdsObject") {
    // Cleared first so the result holds this payload's lines only. The raised texts are not
    // cleared here: a test that delivers several payloads clears them itself where it compares
    // them one by one.
    log.Clear();
    plexa::SendMessage(object, method, payload);
    // The step runs the delivery, so the parse and the game's handlers are over before the log is
    // read.
    plexa::Engine::Step();
    return log.Lines();
  }

  // The lines of one callback up to the map line.
  static Lines Head(const std::string& payload, const std::string& mapText) {
    // These five lines come before any key is looked at. With an empty mapText the last one ends
    // at its colon, which is what a payload that is not a JSON object leaves.
    return {"收到加载回调，向上层回传", "回调数据为:" + payload, "进入了方法",
            "传入的data为:" + payload, "解析的dic为:" + mapText};
  }

  lumora::testing::LogCapture log;
  // What the receivers' lists raised, as list_recorder.h writes it.
  std::vector<std::string> raised;
  // Declared after raised because it is built on a reference to it. Members are destroyed in
  // reverse order, so the recorder also goes before the strings it writes to.
  lumora::testing::ListRecorder recorder{raised};
};

// One delivery and all it should leave behind. The log is the five lines of Head, then summary
// (the three texts read from the payload), then last (the outcome). An empty raised means that the
// name has no list in that receiver.
struct Case {
  const char* method;
  std::string payload;
  std::string mapText;  // empty: the payload itself
  std::string summary;
  std::string last;
  std::vector<std::string> raised;
};

TEST_F(IosParseTest, EachFunctionNameLogsItsMessageAndRaisesItsList) {
  // The rows set mapText only where the map differs from the payload: the number 60300 is held as
  // the text "60300", and a lone surrogate becomes U+FFFD. The same name can end differently by
  // receiver: AdFailedToOpen raises showError for a rewarded video, iError for an interstitial and
  // nothing for a banner.
  const Case cases[] = {
      // Rewarded videos.
      {kReward,
       R"({"callbackFunc":"AdDidClose","unitIdKey":"60300","shouldReward":"true"})",
       "",
       "unitId:60300,funcName:AdDidClose,errMsg:",
       "Plexa激励视频已经关闭！",
       {"close 60300 true"}},
      {kReward,
       R"({"callbackFunc":"AdLoadSuccess","unitIdKey":"60300"})",
       "",
       "unitId:60300,funcName:AdLoadSuccess,errMsg:",
       "Plexa激励视频加载成功！",
       {"load 60300"}},
      {kReward,
       R"({"callbackFunc":"AdLoadError","unitIdKey":"60300","errorMsg":"no fill"})",
       "",
       "unitId:60300,funcName:AdLoadError,errMsg:no fill",
       "Plexa激励视频加载失败！",
       {"loadError 60300 no fill"}},
      // An error text cut in the middle of an emoji still reaches the game.
      {kReward,
       R"j({"callbackFunc":"AdLoadError","unitIdKey":"60300","errorMsg":"network error \ud83d (timeout)"})j",
       "{\"callbackFunc\":\"AdLoadError\",\"unitIdKey\":\"60300\",\"errorMsg\":\"network error "
       "\uFFFD (timeout)\"}",
       "unitId:60300,funcName:AdLoadError,errMsg:network error \uFFFD (timeout)",
       "Plexa激励视频加载失败！",
       {"loadError 60300 network error \uFFFD (timeout)"}},
      {kReward,
       R"({"callbackFunc":"AdDidOpen","unitIdKey":"60300"})",
       "",
       "unitId:60300,funcName:AdDidOpen,errMsg:",
       "Plexa激励视频已经展示！",
       {"show 60300"}},
      {kReward,
       R"({"callbackFunc":"DidClickAds","unitIdKey":60300})",
       R"({"callbackFunc":"DidClickAds","unitIdKey":"60300"})",
       "unitId:60300,funcName:DidClickAds,errMsg:",
       "Plexa激励视频已经点击广告！",
       {"click 60300"}},
      {kReward,
       R"({"callbackFunc":"AdFailedToOpen","unitIdKey":"60300","errorMsg":"播放失败"})",
       "",
       "unitId:60300,funcName:AdFailedToOpen,errMsg:播放失败",
       "Plexa激励视频打开失败！",
       {"showError 60300 播放失败"}},
      {kReward,
       R"({"callbackFunc":"AdFailedToOpen","unitIdKey":"60300"})",
       "",
       "unitId:60300,funcName:AdFailedToOpen,errMsg:",
       "Plexa激励视频打开失败！",
       {"showError 60300 "}},
      // Interstitials: a failure to open goes to the load-error list.
      {kInter,
       R"({"callbackFunc":"AdFailedToOpen","unitIdKey":"60300"})",
       "",
       "unitId:60300,funcName:AdFailedToOpen,errMsg:",
       "插屏广告打开失败！",
       {"iError 60300 "}},
      {kInter,
       R"({"callbackFunc":"AdLoadSuccess","unitIdKey":"60300"})",
       "",
       "unitId:60300,funcName:AdLoadSuccess,errMsg:",
       "插屏广告加载成功！",
       {"iLoad 60300"}},
      {kInter,
       R"({"callbackFunc":"AdLoadError","unitIdKey":"60300","errorMsg":"timeout"})",
       "",
       "unitId:60300,funcName:AdLoadError,errMsg:timeout",
       "插屏广告加载失败！",
       {"iError 60300 timeout"}},
      {kInter,
       R"({"callbackFunc":"AdDidClose","unitIdKey":"60300"})",
       "",
       "unitId:60300,funcName:AdDidClose,errMsg:",
       "插屏广告已经关闭！",
       {"iClose 60300"}},
      {kInter,
       R"({"callbackFunc":"DidClickAds","unitIdKey":"60300"})",
       "",
       "unitId:60300,funcName:DidClickAds,errMsg:",
       "插屏广告已经点击广告！",
       {"iClick 60300"}},
      {kInter,
       R"({"callbackFunc":"AdDidOpen","unitIdKey":"60300"})",
       "",
       "unitId:60300,funcName:AdDidOpen,errMsg:",
       "无此回调类型",
       {}},
      // Banners: the reward key changes nothing; no opening, no failure to open.
      {kBanner,
       R"({"callbackFunc":"AdDidClose","unitIdKey":"60300","shouldReward":"true"})",
       "",
       "unitId:60300,funcName:AdDidClose,errMsg:",
       "Banner广告已经关闭！",
       {"bClose 60300"}},
      {kBanner,
       R"({"callbackFunc":"AdLoadSuccess","unitIdKey":"1"})",
       "",
       "unitId:1,funcName:AdLoadSuccess,errMsg:",
       "Banner广告加载成功！",
       {"bLoad 1"}},
      {kBanner,
       R"({"callbackFunc":"AdLoadError","unitIdKey":"60300","errorMsg":"bad size"})",
       "",
       "unitId:60300,funcName:AdLoadError,errMsg:bad size",
       "Banner广告加载失败！",
       {"bError 60300 bad size"}},
      {kBanner,
       R"({"callbackFunc":"DidClickAds","unitIdKey":"1"})",
       "",
       "unitId:1,funcName:DidClickAds,errMsg:",
       "Banner广告已经点击广告！",
       {"bClick 1"}},
      {kBanner,
       R"({"callbackFunc":"AdFailedToOpen","unitIdKey":"60300"})",
       "",
       "unitId:60300,funcName:AdFailedToOpen,errMsg:",
       "无此回调类型",
       {}},
      {kBanner,
       R"({"callbackFunc":"AdDidOpen","unitIdKey":"60300"})",
       "",
       "unitId:60300,funcName:AdDidOpen,errMsg:",
       "无此回调类型",
       {}},
  };
  for (const auto& c : cases) {
    // The recorder appends, so without this the second case would also hold the first one's "close
    // 60300 true".
    raised.clear();
    // For the DidClickAds row with the bare number, line two repeats the payload as sent while
    // line five shows the id in quotes. Summary and outcome then make seven lines.
    Lines expected = Head(c.payload, c.mapText.empty() ? c.payload : c.mapText);
    expected.push_back(c.summary);
    expected.push_back(c.last);
    EXPECT_EQ(Deliver(c.method, c.payload), expected) << c.method << " " << c.payload;
    EXPECT_EQ(raised, c.raised) << c.method << " " << c.payload;
  }
}

// The flag is compared as text, with case and spaces counting. A JSON true is no exception: the
// map holds it as "True", which is not "true", so it closes without a reward just as a missing key
// does.
TEST_F(IosParseTest, RewardFlagIsTrueOnlyForTheTextTrue) {
  struct FlagCase {
    std::string payload;
    bool reward;
  };
  const FlagCase cases[] = {
      {R"({"callbackFunc":"AdDidClose","unitIdKey":"60300","shouldReward":"true"})", true},
      {R"({"callbackFunc":"AdDidClose","unitIdKey":"60300","shouldReward":"True"})", false},
      {R"({"callbackFunc":"AdDidClose","unitIdKey":"60300","shouldReward":true})", false},
      {R"({"callbackFunc":"AdDidClose","unitIdKey":"60300","shouldReward":"TRUE"})", false},
      {R"({"callbackFunc":"AdDidClose","unitIdKey":"60300","shouldReward":"true "})", false},
      {R"({"callbackFunc":"AdDidClose","unitIdKey":"60300"})", false},
  };
  for (const auto& c : cases) {
    raised.clear();
    Deliver(kReward, c.payload);
    // The close is raised exactly once in every case; only its flag changes. A bad flag never
    // suppresses the event.
    EXPECT_EQ(raised,
              std::vector<std::string>{std::string("close 60300 ") + (c.reward ? "true" : "false")})
        << c.payload;
  }
}

// Two different outcomes are told apart here. An empty unit id or function name ends with
// "回调参数不全", even when the name is a known one; with both present, a name that the receiver lacks
// ends with "无此回调类型". Names are matched with their case, so adloadsuccess is foreign.
TEST_F(IosParseTest, MissingPiecesAndForeignNamesRaiseNothing) {
  struct Incomplete {
    const char* method;
    std::string payload;
    std::string summary;
    std::string last;
  };
  const Incomplete cases[] = {
      // The unit id under a key the client does not read.
      {kReward, R"({"callbackFunc":"AdLoadSuccess","unitId":"60300"})",
       "unitId:,funcName:AdLoadSuccess,errMsg:", "回调参数不全"},
      // Android keys and function names mean nothing here.
      {kReward, R"({"functionName":"onLoad","slotId":"7"})",
       "unitId:,funcName:,errMsg:", "回调参数不全"},
      {kReward, R"({"callbackFunc":"onLoad","unitIdKey":"7"})",
       "unitId:7,funcName:onLoad,errMsg:", "无此回调类型"},
      {kReward, R"({"callbackFunc":"adloadsuccess","unitIdKey":"7"})",
       "unitId:7,funcName:adloadsuccess,errMsg:", "无此回调类型"},
      {kReward, R"({"unitIdKey":"7"})", "unitId:7,funcName:,errMsg:", "回调参数不全"},
      {kReward, R"({"callbackFunc":"AdLoadSuccess","unitIdKey":""})",
       "unitId:,funcName:AdLoadSuccess,errMsg:", "回调参数不全"},
      {kInter, R"({"callbackFunc":"onAdClosed","unitIdKey":"60300"})",
       "unitId:60300,funcName:onAdClosed,errMsg:", "无此回调类型"},
      {kBanner, R"({"functionName":"onAdLoaded","slotId":"60300"})",
       "unitId:,funcName:,errMsg:", "回调参数不全"},
      {kBanner, R"({})", "unitId:,funcName:,errMsg:", "回调参数不全"},
  };
  for (const auto& c : cases) {
    const Lines lines = Deliver(c.method, c.payload);
    // Five lines of Head plus summary and outcome. ASSERT rather than EXPECT, because the two
    // reads below index up to 6 and would run past the end of a shorter log.
    ASSERT_EQ(lines.size(), 7u) << c.payload;
    EXPECT_EQ(lines[5], c.summary) << c.payload;
    EXPECT_EQ(lines[6], c.last) << c.payload;
  }
  // An empty object is still an object: its map line shows {} and parsing goes on to the outcome,
  // whereas a payload that is no object leaves the text after the colon empty.
  EXPECT_EQ(Deliver(kBanner, "{}")[4], "解析的dic为:{}");
  // Nothing was cleared inside the loop, so this one check covers all the payloads above.
  EXPECT_TRUE(raised.empty());
}

// Such a payload stops after five lines, with neither summary nor outcome, and the receiver must
// stay usable. Comparing with the whole Head also shows that the payload is logged as it came,
// invalid bytes included.
TEST_F(IosParseTest, NonObjectPayloadLogsUpToTheMapLineAndTheNextOneIsHandled) {
  // Valid JSON of other kinds (array, string, number, null), plain text, nothing at all, an object
  // cut off after a colon, a complete object with text behind it, and bytes that are not UTF-8.
  const std::string bad[] = {"[1,2]",
                             "not json",
                             "",
                             "\"text\"",
                             "42",
                             "null",
                             R"({"callbackFunc":)",
                             R"({"callbackFunc":"AdLoadSuccess"} x)",
                             "\xff\xfe{}"};
  for (const std::string& payload : bad) {
    for (const char* method : {kReward, kInter, kBanner}) {
      EXPECT_EQ(Deliver(method, payload), Head(payload, "")) << method << " " << payload;
      // Each of the nine payloads is followed by a good one on the same receiver, so a state left
      // over from the failure would show at once. The single event is load, iLoad or bLoad
      // depending on the method.
      raised.clear();
      Deliver(method, R"({"callbackFunc":"AdLoadSuccess","unitIdKey":"60300"})");
      EXPECT_EQ(raised.size(), 1u) << method << " after " << payload;
    }
  }
}

// Every value is kept as text: 1.5 as "1.5", null as an empty text, true as "True", and an array
// as compact JSON whose inner quotes are escaped again when the map is written. The spaces between
// the payload's tokens are not kept.
TEST_F(IosParseTest, MapLineShowsTheTextOfEveryValue) {
  const Lines lines = Deliver(
      kReward,
      R"({ "callbackFunc" : "AdLoadError", "unitIdKey": 1.5, "errorMsg": null, "extra": [1, {"a": false}], "shouldReward": true, "s": "a\"b\n" })");
  EXPECT_EQ(
      lines[4],
      R"(解析的dic为:{"callbackFunc":"AdLoadError","unitIdKey":"1.5","errorMsg":"","extra":"[1,{\"a\":false}]","shouldReward":"True","s":"a\"b\n"})");
  EXPECT_EQ(lines[5], "unitId:1.5,funcName:AdLoadError,errMsg:");
  // The null error text arrives as an empty string, hence the space at the end: "loadError", "1.5"
  // and nothing after it.
  EXPECT_EQ(raised, std::vector<std::string>{"loadError 1.5 "});
}

TEST_F(IosParseTest, KnownNameWithoutHandlersOnlyLogs) {
  // The recorder's entry is the only one in this list, so taking out the front of the snapshot
  // leaves the list empty.
  Reward::OnLoadSuccess.Remove(Reward::OnLoadSuccess.Snapshot().front());
  const Lines lines = Deliver(kReward, R"({"callbackFunc":"AdLoadSuccess","unitIdKey":"60300"})");
  // The full seven lines: an empty list changes neither the parsing nor the outcome line.
  EXPECT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines.back(), "Plexa激励视频加载成功！");
  EXPECT_TRUE(raised.empty());
}

// Only the class and the engine's attaching make a rewarded receiver; the
// other receivers have public constructors.
static_assert(!std::is_default_constructible_v<Reward>);
// The key must not be constructible from outside either; otherwise anyone could make one and pass
// it to the receiver's constructor.
static_assert(!std::is_default_constructible_v<Reward::ConstructionKey>);
static_assert(std::is_default_constructible_v<Inter>);
static_assert(std::is_default_constructible_v<Banner>);

// Two kinds of rewarded receiver exist side by side: the shared instance, which belongs to no game
// object, and the component the engine attached. Both end in the same parse step and the same
// lists, so it makes no difference to the game which one gets a payload.
TEST_F(IosParseTest, InstanceIsOneObjectThatIsNotTheAttachedComponent) {
  const auto& first = Reward::Instance();
  ASSERT_TRUE(first);
  EXPECT_EQ(first.get(), Reward::Instance().get());
  const auto attached = plexa::FindObject("AdsObject")->GetComponent<Reward>();
  ASSERT_TRUE(attached);
  EXPECT_NE(first.get(), attached.get());
  EXPECT_FALSE(first->gameObject());
  // A second get-or-add finds the attached component and attaches no other.
  EXPECT_EQ(GetOrAddComponent<Reward>(plexa::FindObject("AdsObject")).get(), attached.get());
  // The three receivers from SetUp; a fourth would mean that get-or-add had attached a duplicate.
  EXPECT_EQ(plexa::FindObject("AdsObject")->Components().size(), 3u);
  // The parse step is class-wide: the instance handles a payload like the component.
  first->OCRewardAdsCallBack(R"({"callbackFunc":"AdDidOpen","unitIdKey":"9"})");
  EXPECT_EQ(raised, std::vector<std::string>{"show 9"});
}

TEST_F(IosParseTest, EachReceiverAnswersOnlyItsOwnMethod) {
  // Rewarded payload to the interstitial method: the interstitial table reads it.
  Deliver(kInter, R"({"callbackFunc":"AdDidClose","unitIdKey":"5","shouldReward":"true"})");
  // The receiver is chosen by the method name and not by the payload. The reward key is ignored,
  // and no rewarded close is raised beside this one.
  EXPECT_EQ(raised, std::vector<std::string>{"iClose 5"});
  raised.clear();
  // The Android method names reach no iOS receiver.
  const Lines lines =
      Deliver("AndroidRewardAdsCallBack", R"({"callbackFunc":"AdDidClose","unitIdKey":"5"})");
  // The engine's own line is the only one, so no parse step has started.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0],
            "SendMessage: no component of \"AdsObject\" has a message method "
            "\"AndroidRewardAdsCallBack\"; message dropped");
  EXPECT_TRUE(raised.empty());
}

// This receiver never looks at the payload: empty text, a valid event, an array and plain text all
// leave the same single line. It sits on its own object, so Deliver is given that object's name.
TEST_F(IosParseTest, GenericReceiverLogsOnlyCallback) {
  auto object = plexa::CreateObject("Generic");
  object->AddComponent<LMAdsClient_iOS>();
  for (const std::string payload :
       {"", R"({"callbackFunc":"AdLoadSuccess","unitIdKey":"60300"})", "[1]", "回调"}) {
    EXPECT_EQ(Deliver("OCCallbackHandler", payload, "Generic"), Lines{"回调"}) << payload;
  }
  EXPECT_TRUE(raised.empty());
}

TEST_F(IosParseTest, ThrowingGameHandlerIsLoggedByTheLoopAndTheNextPayloadIsHandled) {
  // Added behind the recorder's entry on the same list, so the exception leaves through the parse
  // step and the callback method up to the engine's delivery.
  Reward::OnLoadSuccess.Add(Reward::LMRewardAdsLoadSuccess::Of(
      [](const std::string&) { throw std::runtime_error("game bug"); }));
  const Lines lines = Deliver(kReward, R"({"callbackFunc":"AdLoadSuccess","unitIdKey":"1"})");
  // The engine's report comes after the outcome line, because the list is raised only once that
  // line is written. It names object, method and the exception's text.
  EXPECT_EQ(lines.back(), "SendMessage: AdsObject.OCRewardAdsCallBack threw: game bug");
  EXPECT_EQ(log.Entries().back().type, plexa::LogType::Exception);
  // Drops what the first payload recorded, so the check below sees the second one alone.
  raised.clear();
  Deliver(kReward, R"({"callbackFunc":"AdDidOpen","unitIdKey":"2"})");
  EXPECT_EQ(raised, std::vector<std::string>{"show 2"});
}

// The nested parse runs to its end inside the outer handler. The handler's arguments are
// references, so if the parse step kept its texts in shared storage, the last entry would read
// "inner e2" instead of "outer e1".
TEST_F(IosParseTest, HandlerThatParsesAnotherPayloadSeesItsOwnTexts) {
  std::vector<std::string> seen;
  Reward::OnLoadError.Add(Reward::LMRewardAdsLoadError::Of([&seen](const std::string& u,
                                                                   const std::string& e) {
    // True only for the outer call. The nested parse enters this same handler with seen already
    // filled, which keeps it from parsing again without end.
    if (seen.empty()) {
      seen.push_back("outer begins " + u + " " + e);
      // Calls the parse step directly, not through SendMessage, so that it runs now and not in a
      // later delivery.
      Reward::DataParse(R"({"callbackFunc":"AdLoadError","unitIdKey":"inner","errorMsg":"e2"})");
    }
    seen.push_back(u + " " + e);
  }));
  Deliver(kReward, R"({"callbackFunc":"AdLoadError","unitIdKey":"outer","errorMsg":"e1"})");
  EXPECT_EQ(seen, (std::vector<std::string>{"outer begins outer e1", "inner e2", "outer e1"}));
}

// A log handler that hands another payload to a receiver while the first
// one's map line is written: the first payload still raises its own texts.
TEST_F(IosParseTest, ALogHandlerThatParsesAnotherPayloadLeavesTheFirstItsTexts) {
  // The nested parse writes a map line too, which comes back to this handler. Without the flag it
  // would start another parse for each one and never stop.
  bool nested = false;
  const auto handler = plexa::Log::MessageEvent::HandlerType::Of(
      [&nested](const std::string& message, const std::string&, plexa::LogType) {
        if (nested || !message.starts_with("解析的dic为:")) return;
        nested = true;
        Reward::DataParse(R"({"callbackFunc":"AdLoadError","unitIdKey":"B","errorMsg":"e"})");
      });
  plexa::Log::messageReceived().Add(handler);
  Deliver(kReward, R"({"callbackFunc":"AdLoadSuccess","unitIdKey":"A"})");
  // The handler holds a reference to the local flag, so it has to leave the log's event before the
  // test returns. It was kept in a variable so that the same one can be removed.
  plexa::Log::messageReceived().Remove(handler);
  // B comes first: its parse finishes while A is still at its map line, before A's list is raised.
  EXPECT_EQ(raised, (std::vector<std::string>{"loadError B e", "load A"}));
}

}  // namespace
