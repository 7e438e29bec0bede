// A session recorded and replayed in one process on the iOS road: what the
// recorder writes (and the keys it never writes), and a replay on frozen
// engine time, which reaches the game's handlers in the same frames on every
// run without asking the native SDK anything.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <lumora/ads_api/lm_ads.h>
#include <lumora/ads_api/lm_rewards_ads.h>
#include <lumora/ios/lm_banner_ads_client_ios.h>
#include <lumora/ios/lm_interstitial_ads_client_ios.h>
#include <lumora/ios/lm_reward_ads_client_ios.h>
#include <lumora/ios/standin/ios_sdk_standin.h>
#include <lumora/platform/engine/engine.h>
#include <lumora/platform/engine/messages.h>
#include <lumora/platform/engine/scene.h>
#include <lumora/platform/engine/settings.h>
#include <lumora/replay/log_import.h>
#include <lumora/replay/recorder.h>
#include <lumora/replay/recording.h>
#include <lumora/replay/recording_reader.h>
#include <lumora/replay/replayer.h>
#include <lumora/sdk_tools/ads_manager.h>
#include <lumora/services/get_or_add_component.h>
#include <lumora/version.h>

#include "log_capture.h"

namespace {

using namespace std::chrono_literals;
using lumora::replay::RecordedPayload;
using lumora::replay::RecordedRequest;
using lumora::replay::Recording;
using Texts = std::vector<std::string>;

// Made-up keys of the right shapes; the test's own.
const std::string kPubKey = "5f0c1e2d3b4a59687766554433221100";
const std::string kDevKey = "Zq8Rk2Lm5Np7Xw3Yt6Vb9C";

// The process id keeps test processes that run side by side out of each other's files. The path is
// only built here; nothing is created.
std::filesystem::path TempFile(const std::string& name) {
  return std::filesystem::temp_directory_path() /
         ("lumora-replay-" + std::to_string(::getpid()) + "-" + name);
}

// Binary mode gives the bytes as they were written. A file that cannot be opened gives an empty
// string, not an error.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Payloads reach the components on "AdsObject", the LMRewardsAds handlers turn them into events,
// and Note collects those in game with the frame they came in.
class ReplaySessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lumora::SelectAdPlatform(lumora::AdPlatform::iOS);
    // The name must match the object in the recorded payloads and the one the tests pass to
    // InitializeSDK.
    auto object = plexa::CreateObject("AdsObject");
    GetOrAddComponent<LMRewardAdsClient_iOS>(object);
    GetOrAddComponent<LMInterstitialAdsClient_iOS>(object);
    GetOrAddComponent<LMBannerAdsClient_iOS>(object);
    // The game: each event with the frame it came in.
    using SlotHandler = plexa::Handler<void(const std::string&)>;
    using CloseHandler = plexa::Handler<void(const std::string&, bool)>;
    // The handlers capture this, so none may run after the fixture is gone; their connections are
    // held as members.
    load_ = LMRewardsAds::onLoadSuccessHandler.Subscribe(
        SlotHandler::Of([this](const std::string& slot) { Note("load " + slot); }));
    show_ = LMRewardsAds::onShowHandler.Subscribe(
        SlotHandler::Of([this](const std::string& slot) { Note("show " + slot); }));
    close_ = LMRewardsAds::onCloseHandler.Subscribe(
        CloseHandler::Of([this](const std::string& slot, bool reward) {
          Note("close " + slot + (reward ? " rewarded" : " not rewarded"));
        }));
  }

  // Removing a file that is not there is no error, so tests that never record can end here too.
  void TearDown() override { std::filesystem::remove(path_); }

  void Note(const std::string& event) {
    game.push_back("frame " + std::to_string(frame_) + ": " + event);
  }

  // Frames of 16 ms of frozen engine time.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      // Time moves first, so the n-th frame sees n times 16 ms. The counter goes up before Step
      // because handlers run inside Step and Note reads it there. Tests freeze the engine time
      // before they call this.
      plexa::Time::AdvanceForTesting(16ms);
      ++frame_;
      plexa::Engine::Step();
    }
  }

  lumora::testing::LogCapture log;
  Texts game;
  std::filesystem::path path_ = TempFile("session.jsonl");

 private:
  // Clearing game does not set this back. A second run after 50 frames notes its load in frame 64,
  // where the first had 14.
  int frame_ = 0;
  plexa::Connection load_, show_, close_;
};

// initSdk, a load answered 200 ms later, a ready query, a play that opens at
// once and closes with the reward 400 ms later.
Recording RewardSession() {
  // The first number of each entry is its time in milliseconds, and requests and payloads share
  // one timeline in rising order.
  Recording recording{{1, "ios", "0.2.0", "then"}, {}};
  auto& e = recording.entries;
  // The recorder writes "<secret>" in the key's place. A game that passes its real key on replay
  // must still match this entry.
  e.emplace_back(RecordedRequest{0, "initSdk", {"AdsObject", "3234", "<secret>"}, std::nullopt});
  e.emplace_back(RecordedRequest{10, "loadRewardAd", {"60300"}, std::nullopt});
  e.emplace_back(RecordedPayload{210, "AdsObject", "OCRewardAdsCallBack",
                                 R"({"callbackFunc":"AdLoadSuccess","unitIdKey":"60300"})"});
  e.emplace_back(RecordedRequest{300, "isRewardAdReady", {"60300"}, true});
  e.emplace_back(RecordedRequest{300, "showRewardAd", {"60300"}, std::nullopt});
  e.emplace_back(RecordedPayload{300, "AdsObject", "OCRewardAdsCallBack",
                                 R"({"callbackFunc":"AdDidOpen","unitIdKey":"60300"})"});
  e.emplace_back(RecordedPayload{
      700, "AdsObject", "OCRewardAdsCallBack",
      R"({"callbackFunc":"AdDidClose","unitIdKey":"60300","shouldReward":"true"})"});
  return recording;
}

TEST_F(ReplaySessionTest, RecordsRequestsAnswersAndPayloadsButNoKey) {
  IOSSdk::Standin::Install();
  IOSSdk::Standin::Network::Reset();
  IOSSdk::Standin::Network::SetLatency(0ms);
  // One key is set before Start and the other after it, so the recorder cannot rely on a list of
  // secrets taken once at the start.
  plexa::Settings::Set("lumora.pubKey", kPubKey);
  lumora::replay::Recorder::Start(path_);
  // A key supplied once the recording runs is kept out as well.
  plexa::Settings::Set("appsflyer.devKey", kDevKey);
  ASSERT_TRUE(LMAds::InitializeSDK("AdsObject", "3234", kPubKey));
  // The key is only a part of this argument. The recorder must mask it inside the text and leave
  // the JSON around it as it is.
  LMAds::SetAppsFlyerConversionData("{\"af_key\":\"" + kDevKey + "\"}");
  LMRewardsAds::LoadRewardAd("AdsObject", "60300");
  // Time is not frozen here: the engine runs until the load handler has noted an event, for at
  // most 5 s.
  ASSERT_TRUE(plexa::Engine::RunUntil([&] { return !game.empty(); }, 5s));
  EXPECT_TRUE(LMRewardsAds::IsAdReady("AdsObject", "60300"));
  lumora::replay::Recorder::Stop();
  EXPECT_FALSE(lumora::replay::Recorder::IsRecording());

  const std::string text = ReadFile(path_);
  EXPECT_EQ(text.find(kPubKey), std::string::npos) << text;
  EXPECT_EQ(text.find(kDevKey), std::string::npos) << text;
  const auto read = lumora::replay::ReadRecording(text);
  ASSERT_TRUE(read.recording) << text;
  EXPECT_TRUE(read.errors.empty());
  EXPECT_EQ(read.recording->header.road, "ios");
  EXPECT_EQ(read.recording->header.plugin, LUMORA_VERSION);
  // Each entry becomes one line: a request as its method, arguments and answer, a payload as
  // object.method and its text.
  Texts entries;
  for (const auto& entry : read.recording->entries) {
    if (const auto* request = std::get_if<RecordedRequest>(&entry)) {
      std::string line = request->method;
      for (const auto& arg : request->args) line += " " + arg;
      // The condition asks whether an answer was recorded, not whether it was true; a recorded
      // false gives " -> false".
      if (request->answer) line += *request->answer ? " -> true" : " -> false";
      entries.push_back(line);
    } else {
      const auto& payload = std::get<RecordedPayload>(entry);
      entries.push_back(payload.object + "." + payload.method + " " + payload.text);
    }
  }
  // InitializeSDK returned true to the game, yet its entry has no answer; of these requests only
  // the ready query carries one.
  EXPECT_EQ(
      entries,
      (Texts{
          "initSdk AdsObject 3234 <secret>", "setAppsFlyerConversionData {\"af_key\":\"<secret>\"}",
          "loadRewardAd 60300",
          R"(AdsObject.OCRewardAdsCallBack {"callbackFunc":"AdLoadSuccess","unitIdKey":"60300"})",
          "isRewardAdReady 60300 -> true"}));
}

// A payload longer than any reader takes stays out of the recording, with a
// warning, so that the recording's other lines still read and replay.
TEST_F(ReplaySessionTest, APayloadTooLongToReadIsNotRecorded) {
  IOSSdk::Standin::Install();
  IOSSdk::Standin::Network::Reset();
  lumora::replay::Recorder::Start(path_);
  ASSERT_TRUE(LMAds::InitializeSDK("AdsObject", "3234", kPubKey));
  const std::string longPayload = R"({"callbackFunc":"AdLoadFail","unitIdKey":"60300","errMsg":")" +
                                  std::string(lumora::replay::kMaxPayloadBytes, 'x') + R"("})";
  plexa::SendMessage("AdsObject", "OCRewardAdsCallBack", longPayload);
  plexa::SendMessage("AdsObject", "OCRewardAdsCallBack",
                     R"({"callbackFunc":"AdLoadSuccess","unitIdKey":"60300"})");
  Frames(1);
  lumora::replay::Recorder::Stop();

  const auto read = lumora::replay::ReadRecording(ReadFile(path_));
  ASSERT_TRUE(read.recording);
  ASSERT_EQ(read.recording->entries.size(), 2u);
  EXPECT_EQ(std::get<RecordedPayload>(read.recording->entries[1]).text,
            R"({"callbackFunc":"AdLoadSuccess","unitIdKey":"60300"})");
  Texts warnings;
  for (const auto& entry : log.Entries()) {
    if (entry.type == plexa::LogType::Warning && entry.message.starts_with("recorder:")) {
      warnings.push_back(entry.message);
    }
  }
  EXPECT_EQ(warnings, (Texts{"recorder: a payload of " + std::to_string(longPayload.size()) +
                             " bytes to AdsObject.OCRewardAdsCallBack is longer than the 1048576 "
                             "a payload may have; it is not recorded"}));
}

// Lines are written once a frame: the first write that fails is told in
// that frame, once, and the session goes on without recording; the stop
// still reports the recording as failed.
TEST_F(ReplaySessionTest, ARecordingThatCannotBeWrittenIsToldAtItsFirstFrame) {
  IOSSdk::Standin::Install();
  IOSSdk::Standin::Network::Reset();
  IOSSdk::Standin::Network::SetLatency(0ms);
  lumora::replay::Recorder::Start("/dev/full");
  ASSERT_TRUE(LMAds::InitializeSDK("AdsObject", "3234", kPubKey));
  LMRewardsAds::LoadRewardAd("AdsObject", "60300");
  const auto errors = [&] {
    Texts texts;
    for (const auto& entry : log.Entries()) {
      if (entry.type == plexa::LogType::Error) texts.push_back(entry.message);
    }
    return texts;
  };
  EXPECT_TRUE(errors().empty()) << "nothing is written before the frame";
  Frames(1);
  const Texts told = {
      "recorder: the recording \"/dev/full\" could not be written (No space left on device); "
      "the session goes on without recording"};
  EXPECT_EQ(errors(), told);
  ASSERT_TRUE(plexa::Engine::RunUntil([&] { return !game.empty(); }, 5s));
  LMRewardsAds::LoadRewardAd("AdsObject", "60300");
  EXPECT_TRUE(plexa::Engine::RunUntil([&] { return game.size() == 2; }, 5s));
  Frames(1);
  EXPECT_EQ(errors(), told);
  EXPECT_THROW(lumora::replay::Recorder::Stop(), lumora::replay::RecordingError);
  EXPECT_THROW(lumora::replay::Recorder::Start("/no/such/folder/x.jsonl"),
               lumora::replay::RecordingError);
}

// No native SDK is installed: a request that reached it would throw.
TEST_F(ReplaySessionTest, ReplayOnFrozenTimeGivesTheSameFramesEveryRun) {
  plexa::Time::FreezeForTesting();
  Texts firstRun;
  for (int run = 0; run < 2; ++run) {
    game.clear();
    // The replayer must exist before the first request, since it answers in place of the SDK. It
    // lives for one pass of the loop, so the second run begins with a new one.
    lumora::replay::Replayer replay(RewardSession());
    ASSERT_TRUE(LMAds::InitializeSDK("AdsObject", "3234", kPubKey));
    LMRewardsAds::LoadRewardAd("AdsObject", "60300");
    Frames(20);
    ASSERT_TRUE(LMRewardsAds::IsAdReady("AdsObject", "60300"));
    // The show is asked after frame 20, at 320 ms. Its close is recorded 400 ms later and so is
    // due at 720 ms, frame 45, and delivered in 46: payloads keep their distance from the request,
    // not from the start of the recording.
    LMRewardsAds::PlayRewardAd("AdsObject", "60300");
    Frames(30);
    EXPECT_TRUE(replay.Finished());
    EXPECT_EQ(replay.Divergences(), 0u);
    EXPECT_EQ(replay.Delivered(), 3u);
    if (run == 0) {
      firstRun = game;
    } else {
      EXPECT_EQ(game.size(), 3u);
      EXPECT_EQ(game.size(), firstRun.size());
      // The loop stops at the shorter list, so a missing event shows up as a failed size check and
      // not as a read past the end.
      for (std::size_t i = 0; i < game.size() && i < firstRun.size(); ++i) {
        // The same events in the same frame of each run (frames count on).
        EXPECT_EQ(game[i].substr(game[i].find(':')), firstRun[i].substr(firstRun[i].find(':')));
      }
    }
  }
  // 200 ms after the load request: due in frame 13 (208 ms), delivered in
  // the frame after; the show's opening at once: due in frame 21, delivered in 22.
  EXPECT_EQ(firstRun, (Texts{"frame 14: load 60300", "frame 22: show 60300",
                             "frame 46: close 60300 rewarded"}));
}

// The recorded game asked twice; this one asks every frame, and sees the ad
// ready from the frame that corresponds to the recorded "true".
TEST_F(ReplaySessionTest, ReadinessFollowsTheRecordedTimeHoweverOftenTheGameAsks) {
  plexa::Time::FreezeForTesting();
  Recording recording{{1, "ios", "0.2.0", "then"}, {}};
  auto& e = recording.entries;
  e.emplace_back(RecordedRequest{0, "loadRewardAd", {"60300"}, std::nullopt});
  e.emplace_back(RecordedRequest{50, "isRewardAdReady", {"60300"}, false});
  e.emplace_back(RecordedRequest{100, "isRewardAdReady", {"60300"}, true});
  lumora::replay::Replayer replay(std::move(recording));
  LMRewardsAds::LoadRewardAd("AdsObject", "60300");
  std::string answers;
  for (int frame = 0; frame < 10; ++frame) {
    // The question comes before the frame, so pass k asks at k times 16 ms: pass 6 at 96 ms still
    // gets false, pass 7 at 112 ms gets true.
    answers += LMRewardsAds::IsAdReady("AdsObject", "60300") ? '1' : '0';
    Frames(1);
  }
  // Before 50 ms the first answer stands; from 100 ms (frame 7 at 112 ms) the second.
  EXPECT_EQ(answers, "0000000111");
  // Ten questions against two recorded ones are no divergence, but a slot the recording never
  // asked about is one, and is answered with false.
  EXPECT_EQ(replay.Divergences(), 0u);
  EXPECT_FALSE(LMRewardsAds::IsAdReady("AdsObject", "60301"));
  EXPECT_EQ(replay.Divergences(), 1u);
}

TEST_F(ReplaySessionTest, ARequestTheRecordingLacksIsOneDivergenceAnsweredWithNothing) {
  plexa::Time::FreezeForTesting();
  lumora::replay::Replayer replay(RewardSession());
  ASSERT_TRUE(LMAds::InitializeSDK("AdsObject", "3234", kPubKey));
  LMRewardsAds::LoadRewardAd("AdsObject", "60301");
  LMRewardsAds::LoadRewardAd("AdsObject", "60301");
  EXPECT_FALSE(LMRewardsAds::IsAdReady("AdsObject", "60301"));
  Frames(20);
  // Each of the three calls counts, the repeated load included, but the same request is warned
  // about once, which leaves two warnings.
  EXPECT_EQ(replay.Divergences(), 3u);
  Texts warnings;
  for (const auto& entry : log.Entries()) {
    if (entry.type == plexa::LogType::Warning) warnings.push_back(entry.message);
  }
  EXPECT_EQ(warnings,
            (Texts{"replay: divergence: the game asked loadRewardAd(\"60301\"), which the "
                   "recording does not have; the recording expected loadRewardAd(\"60300\") "
                   "next; answered with nothing",
                   "replay: divergence: the game asked isRewardAdReady(\"60301\"), which the "
                   "recording does not have; the recording expected loadRewardAd(\"60300\") "
                   "next; answered with nothing"}));
  // The 20 frames cover 320 ms, well past the recorded 200 ms delay. The payload still stays back,
  // because the load of 60300 it follows was never asked.
  EXPECT_TRUE(game.empty());
  EXPECT_FALSE(replay.Finished());
}

// A payload the SDK sent of itself, for a slot no request names, comes at
// its recorded time, not at the replay's start.
TEST_F(ReplaySessionTest, APayloadOfNoRequestComesAtItsRecordedTime) {
  plexa::Time::FreezeForTesting();
  Recording recording{{1, "ios", "0.2.0", "then"}, {}};
  auto& e = recording.entries;
  e.emplace_back(RecordedRequest{0, "initSdk", {"AdsObject", "3234", "<secret>"}, std::nullopt});
  e.emplace_back(RecordedRequest{10, "loadRewardAd", {"60300"}, std::nullopt});
  e.emplace_back(RecordedPayload{300, "AdsObject", "OCRewardAdsCallBack",
                                 R"({"callbackFunc":"AdLoadSuccess","unitIdKey":"99999"})"});
  lumora::replay::Replayer replay(std::move(recording));
  ASSERT_TRUE(LMAds::InitializeSDK("AdsObject", "3234", kPubKey));
  LMRewardsAds::LoadRewardAd("AdsObject", "60300");
  Frames(30);
  // Due at 300 ms (frame 19 at 304 ms), delivered in the frame after.
  EXPECT_EQ(game, (Texts{"frame 20: load 99999"}));
  EXPECT_TRUE(replay.Finished());
}

// The ads manager retries failed loads after a delay with jitter. On frozen
// engine time the jitter is frozen too, so 20 replays, each in a fresh
// process as a game's test run would be, give the same trace: the
// manager's lines (with each retry's delay) and the game's events, frame by
// frame.
TEST_F(ReplaySessionTest, ReplaysWithRetriesGiveTheSameTraceEveryRun) {
  Recording recording{{1, "ios", "0.2.0", "then"}, {}};
  auto& e = recording.entries;
  const std::string failed =
      R"({"callbackFunc":"AdLoadError","unitIdKey":"60300","errorMsg":"no fill"})";
  e.emplace_back(RecordedRequest{0, "initSdk", {"AdsObject", "10327", "<secret>"}, std::nullopt});
  e.emplace_back(RecordedRequest{10, "loadRewardAd", {"60300"}, std::nullopt});
  e.emplace_back(RecordedPayload{110, "AdsObject", "OCRewardAdsCallBack", failed});
  e.emplace_back(RecordedRequest{300, "loadRewardAd", {"60300"}, std::nullopt});
  e.emplace_back(RecordedPayload{400, "AdsObject", "OCRewardAdsCallBack", failed});
  e.emplace_back(RecordedRequest{800, "loadRewardAd", {"60300"}, std::nullopt});
  e.emplace_back(RecordedPayload{900, "AdsObject", "OCRewardAdsCallBack",
                                 R"({"callbackFunc":"AdLoadSuccess","unitIdKey":"60300"})"});
  const auto trace = [&] {
    plexa::Settings::Set(SdkTools::AdsManager::kPubKeySetting, kPubKey);
    plexa::Settings::Set("ads.retry.maxAttempts", "3");
    plexa::Settings::Set("ads.retry.baseDelayMs", "200");
    plexa::Time::FreezeForTesting();
    lumora::replay::Replayer replay(recording);
    auto manager = SdkTools::AdsManager::Instance();
    manager->Init();
    manager->LoadRewardAds("60300");
    for (int i = 0; i < 100; ++i) {
      const std::size_t seen = log.Entries().size();
      Frames(1);
      for (std::size_t at = seen; at < log.Entries().size(); ++at) {
        if (log.Entries()[at].message.starts_with("PlexaLog->")) Note(log.Entries()[at].message);
      }
    }
    std::string text;
    for (const auto& line : game) text += line + "\n";
    return text + (replay.Finished() ? "finished" : "unfinished");
  };
  std::vector<std::string> traces;
  for (int run = 0; run < 20; ++run) {
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipe[0]);
      const std::string text = trace();
      const bool written =
          ::write(pipe[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
      ::_exit(written ? 0 : 1);
    }
    ::close(pipe[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    ::close(pipe[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    traces.push_back(text);
  }
  for (const std::string& text : traces) EXPECT_EQ(text, traces.front());
  EXPECT_NE(traces.front().find("reward ad load retry, slotid: 60300 ,attempt: 2/3"),
            std::string::npos)
      << traces.front();
  EXPECT_TRUE(traces.front().ends_with("on load success , slotid: 60300\nfinished"))
      << traces.front();
}

TEST_F(ReplaySessionTest, APlainLogIsDeliveredFromInitToTheGamesCallbackObject) {
  plexa::Time::FreezeForTesting();
  const auto read = lumora::replay::ImportLog(
      "回调数据为:{\"callbackFunc\":\"AdLoadSuccess\",\"unitIdKey\":\"60300\"}\n"
      "Plexa激励视频加载成功！\n"
      "回调数据为:{\"callbackFunc\":\"AdDidClose\",\"unitIdKey\":\"60300\",\"shouldReward\":"
      "\"true\"}\n"
      "Plexa激励视频已经关闭！\n");
  ASSERT_TRUE(read.recording);
  lumora::replay::Replayer replay(*read.recording);
  Frames(5);
  EXPECT_TRUE(game.empty()) << "nothing before the game initialises the SDK";
  // Five frames have passed by now. With no times to go by, the two payloads come one frame apart,
  // in frames 7 and 8.
  ASSERT_TRUE(LMAds::InitializeSDK("AdsObject", "3234", kPubKey));
  LMRewardsAds::LoadRewardAd("AdsObject", "60300");  // wires the API onto the receiver
  Frames(5);
  EXPECT_EQ(game, (Texts{"frame 7: load 60300", "frame 8: close 60300 rewarded"}));
}

}  // namespace
