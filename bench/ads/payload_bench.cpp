// One rewarded-video "onFinish" payload through the whole road up to one game
// handler, against a bare simdjson parse of the same payload and one call.
#include <benchmark/benchmark.h>
#include <simdjson.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include <lumora/ads_api/lm_rewards_ads.h>
#include <lumora/android/reward_ad.h>
#include <lumora/platform/engine/engine.h>
#include <lumora/platform/engine/log.h>
#include <lumora/platform/engine/scene.h>
#include <lumora/platform/engine/settings.h>

#include "../support/long_payload.h"
#include "../support/wire_rewards_api.h"

namespace {

const std::string kPayload =
    R"({"functionName":"onFinish","slotId":"60300","error":"","isReward":"true"})";

struct Game {
  long closes = 0;
  void OnClose(const std::string& unitId, bool reward) { closes += reward + unitId.size(); }
};

// The engine log goes to an in-memory sink, as a game's log would go to its console.
struct MemorySink {
  std::size_t bytes = 0;
  void operator()(plexa::LogType, const std::string& message) { bytes += message.size(); }
};

void BM_PayloadToGameHandler(benchmark::State& state) {
  plexa::Engine::BindMainThread();
  auto sink = std::make_shared<MemorySink>();
  plexa::Log::SetSink([sink](plexa::LogType t, const std::string& m) { (*sink)(t, m); });
  auto client = plexa::CreateObject("AdsObject")->AddComponent<RewardAd>();
  lumora::bench::WireRewardsApi();
  auto game = std::make_shared<Game>();
  // Taken out when the run ends, so later runs raise only their own game.
  const plexa::Connection connection = LMRewardsAds::onCloseHandler.Subscribe(
      LMRewardsAds::LMRewardAdsDidClose::Bind(game, &Game::OnClose));
  for (auto _ : state) client->AndroidRewardAdsCallBack(kPayload);
  benchmark::DoNotOptimize(game->closes);
  state.counters["log_bytes_per_payload"] =
      static_cast<double>(sink->bytes) / static_cast<double>(state.iterations());
  plexa::Log::SetSink(nullptr);
}
BENCHMARK(BM_PayloadToGameHandler);

// Standard output goes into a pipe that a thread drains, as when the player's
// output is piped to another program.
class StdoutToPipe {
 public:
  StdoutToPipe() {
    std::fflush(stdout);
    int ends[2];
    if (pipe(ends) != 0) std::abort();
    saved_ = dup(STDOUT_FILENO);
    dup2(ends[1], STDOUT_FILENO);
    close(ends[1]);
    reader_ = std::thread([in = ends[0]] {
      char chunk[1 << 16];
      while (read(in, chunk, sizeof chunk) > 0) {
      }
      close(in);
    });
  }
  ~StdoutToPipe() {
    std::fflush(stdout);
    dup2(saved_, STDOUT_FILENO);  // closes the last write end: the reader ends
    close(saved_);
    reader_.join();
  }

 private:
  int saved_;
  std::thread reader_;
};

// The same road with the default sink, standard output, into a pipe. The
// frame steps of a game write the buffered lines out; here the buffer is
// written when it fills, as within one frame of many callbacks.
void BM_PayloadToGameHandler_StdoutSink(benchmark::State& state) {
  plexa::Engine::BindMainThread();
  plexa::Log::SetSink(&plexa::Log::WriteToStdout);
  auto client = plexa::CreateObject("AdsObject")->AddComponent<RewardAd>();
  lumora::bench::WireRewardsApi();
  auto game = std::make_shared<Game>();
  // Taken out when the run ends, so later runs raise only their own game.
  const plexa::Connection connection = LMRewardsAds::onCloseHandler.Subscribe(
      LMRewardsAds::LMRewardAdsDidClose::Bind(game, &Game::OnClose));
  {
    StdoutToPipe pipe;
    for (auto _ : state) client->AndroidRewardAdsCallBack(kPayload);
  }
  benchmark::DoNotOptimize(game->closes);
  plexa::Log::SetSink(nullptr);
}
BENCHMARK(BM_PayloadToGameHandler_StdoutSink);

// The four texts of the payload, read by hand: each value copied into its
// string. Inlined, as the loop was written in each benchmark before.
template <class Document>
[[gnu::always_inline]] inline void ReadFields(Document& doc, std::string& function,
                                              std::string& slot, std::string& error,
                                              std::string& reward) {
  auto object = doc.get_object();
  for (auto field : object) {
    std::string_view key = field.unescaped_key().value();
    std::string_view value = field.value().get_string().value();
    if (key == "functionName")
      function.assign(value);
    else if (key == "slotId")
      slot.assign(value);
    else if (key == "error")
      error.assign(value);
    else if (key == "isReward")
      reward.assign(value);
  }
}

void BM_RawPayloadParse(benchmark::State& state) {
  simdjson::ondemand::parser parser;
  const simdjson::padded_string padded(kPayload);
  auto game = std::make_shared<Game>();
  void (*call)(Game&, const std::string&, bool) = [](Game& g, const std::string& u, bool r) {
    g.OnClose(u, r);
  };
  std::string function, slot, error, reward;
  for (auto _ : state) {
    auto doc = parser.iterate(padded);
    ReadFields(doc, function, slot, error, reward);
    call(*game, slot, reward == "true");
  }
  benchmark::DoNotOptimize(game->closes);
}
BENCHMARK(BM_RawPayloadParse);

// The hand-written equivalent of the road, doing the same work: the payload
// logged as the road's first line, copied into a reused padded buffer, read
// by simdjson On-Demand into the same four strings, the same four more log
// lines through the same log and sink, and one call of the game's handler.
void BM_PayloadFairRaw(benchmark::State& state) {
  plexa::Engine::BindMainThread();
  auto sink = std::make_shared<MemorySink>();
  plexa::Log::SetSink([sink](plexa::LogType t, const std::string& m) { (*sink)(t, m); });
  simdjson::ondemand::parser parser;
  std::string buffer(kPayload.size() + simdjson::SIMDJSON_PADDING, '\0');
  auto game = std::make_shared<Game>();
  void (*call)(Game&, const std::string&, bool) = [](Game& g, const std::string& u, bool r) {
    g.OnClose(u, r);
  };
  std::string function, slot, error, reward;
  for (auto _ : state) {
    plexa::Log::Info("get Android callback data: ", kPayload);
    std::memcpy(buffer.data(), kPayload.data(), kPayload.size());
    auto doc = parser.iterate(buffer.data(), kPayload.size(), buffer.size());
    ReadFields(doc, function, slot, error, reward);
    plexa::Log::Info("slotId: ", slot, " ,funcName: ", function, " ,errMsg: ", error,
                     " , isReward:", reward);
    plexa::Log::Info("Plexa reward ad closed！");
    plexa::Log::Info("Vesk 接口层：广告已经关闭");
    plexa::Log::Info("收到加载回调，向上层回传");
    call(*game, slot, reward == "true");
  }
  benchmark::DoNotOptimize(game->closes);
  state.counters["log_bytes_per_payload"] =
      static_cast<double>(sink->bytes) / static_cast<double>(state.iterations());
  plexa::Log::SetSink(nullptr);
}
BENCHMARK(BM_PayloadFairRaw);

// The road with a long load error, per byte: the payload is read, logged
// whole and its error text handed to the game.
void BM_PayloadToGameHandlerLong(benchmark::State& state) {
  plexa::Engine::BindMainThread();
  auto sink = std::make_shared<MemorySink>();
  plexa::Log::SetSink([sink](plexa::LogType t, const std::string& m) { (*sink)(t, m); });
  auto client = plexa::CreateObject("AdsObject")->AddComponent<RewardAd>();
  lumora::bench::WireRewardsApi();
  auto errors = std::make_shared<std::size_t>(0);
  const auto onError = LMRewardsAds::LMRewardAdsLoadError::Of(
      [errors](const std::string&, const std::string& error) { *errors += error.size(); });
  LMRewardsAds::onLoadErrorHandler.Add(onError);
  const std::string payload = bench::LongPayload(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) client->AndroidRewardAdsCallBack(payload);
  if (*errors == 0) state.SkipWithError("payload rejected");
  LMRewardsAds::onLoadErrorHandler.Remove(onError);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * payload.size()));
  plexa::Log::SetSink(nullptr);
}
BENCHMARK(BM_PayloadToGameHandlerLong)->Arg(1 << 16)->Arg(1 << 20);

// The least any road can do with the same long payload: copy it into a
// reused padded buffer, read the four texts with simdjson On-Demand and hand
// the error text to a function pointer. Its own ratio of 1 MiB to 64 KiB per
// byte is what the machine's caches allow the road's.
void BM_RawPayloadParseLong(benchmark::State& state) {
  const std::string payload = bench::LongPayload(static_cast<std::size_t>(state.range(0)));
  simdjson::ondemand::parser parser;
  std::string buffer(payload.size() + simdjson::SIMDJSON_PADDING, '\0');
  std::size_t errors = 0;
  void (*call)(std::size_t&, const std::string&) = [](std::size_t& n, const std::string& e) {
    n += e.size();
  };
  std::string function, slot, error, reward;
  for (auto _ : state) {
    std::memcpy(buffer.data(), payload.data(), payload.size());
    auto doc = parser.iterate(buffer.data(), payload.size(), buffer.size());
    ReadFields(doc, function, slot, error, reward);
    call(errors, error);
  }
  benchmark::DoNotOptimize(errors);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * payload.size()));
}
BENCHMARK(BM_RawPayloadParseLong)->Arg(1 << 16)->Arg(1 << 20);

}  // namespace

namespace {
// The five log lines of the payload road alone; with argument 1, the four
// secret settings hold keys, so that every line is searched for them.
void BM_PayloadLogLines(benchmark::State& state) {
  plexa::Engine::BindMainThread();
  if (state.range(0) == 1) {
    plexa::Settings::Set("lumora.pubKey", "fedcba9876543210fedcba9876543210");
    plexa::Settings::Set("appsflyer.devKey", "AbCdEfGhIjKlMnOpQrStUv");
    plexa::Settings::Set("appsflyer.appId", "1234567890123456");
    plexa::Settings::Set("talkingdata.appKey", "0123456789ABCDEF0123456789ABCDEF");
  }
  auto sink = std::make_shared<MemorySink>();
  plexa::Log::SetSink([sink](plexa::LogType t, const std::string& m) { (*sink)(t, m); });
  const std::string slot = "60300", fn = "onFinish", err, reward = "true";
  for (auto _ : state) {
    plexa::Log::Info("get Android callback data: ", kPayload);
    plexa::Log::Info("slotId: ", slot, " ,funcName: ", fn, " ,errMsg: ", err,
                     " , isReward:", reward);
    plexa::Log::Info("Plexa reward ad closed！");
    plexa::Log::Info("Vesk 接口层：广告已经关闭");
    plexa::Log::Info("收到加载回调，向上层回传");
  }
  plexa::Log::SetSink(nullptr);
  for (const char* key :
       {"lumora.pubKey", "appsflyer.devKey", "appsflyer.appId", "talkingdata.appKey"}) {
    plexa::Settings::Erase(key);
  }
}
BENCHMARK(BM_PayloadLogLines)->Arg(0)->Arg(1);
}  // namespace
