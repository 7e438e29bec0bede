// Cost of reading a callback payload through the reader, against simdjson
// On-Demand used directly. Each iteration reads the four Android keys and
// makes one direct call of a handler. The reader's fixed cost is
// BM_PayloadReaderParse against BM_OnDemandParse; its per-byte cost at 1 MiB
// against 64 KiB is BM_PayloadReaderParse/1048576 against /65536.

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include <lumora/platform/json/payload_reader.h>

#include "../support/long_payload.h"

namespace {

constexpr std::string_view kPayload =
    R"({"functionName":"onFinish","slotId":"60300","error":"","isReward":"true"})";
constexpr std::array<std::string_view, 4> kKeys = {"functionName", "slotId", "error", "isReward"};

struct Finish {
  long calls = 0;
  std::size_t bytes = 0;
};

// The handler the payload is for, kept out of line so that every variant pays
// the same call.
[[gnu::noinline]] void OnShowFinish(Finish& finish, std::string_view slotId, bool isReward) {
  finish.calls += isReward ? 1 : 0;
  finish.bytes += slotId.size();
  benchmark::DoNotOptimize(finish);
}

// Lower bound: the payload already padded, the four values read as views into
// the parser, nothing checked beyond what finding them needs.
void BM_RawPayloadParse(benchmark::State& state) {
  simdjson::ondemand::parser parser;
  const simdjson::padded_string padded(kPayload);
  Finish finish;
  for (auto _ : state) {
    simdjson::ondemand::document doc;
    simdjson::ondemand::object object;
    std::string_view function, slot, error, reward;
    if (parser.iterate(padded).get(doc) || doc.get_object().get(object) ||
        object.find_field_unordered("functionName").get_string().get(function) ||
        object.find_field_unordered("slotId").get_string().get(slot) ||
        object.find_field_unordered("error").get_string().get(error) ||
        object.find_field_unordered("isReward").get_string().get(reward)) {
      state.SkipWithError("payload rejected");
      break;
    }
    benchmark::DoNotOptimize(function.data());
    benchmark::DoNotOptimize(error.data());
    OnShowFinish(finish, slot, reward == "true");
  }
  state.counters["calls"] = static_cast<double>(finish.calls);
}
BENCHMARK(BM_RawPayloadParse);

// simdjson On-Demand doing the reader's fixed work by hand: the payload
// copied into a reused padded buffer, the four values found and copied into
// reused strings, one call. The pair of BM_PayloadReaderParse.
void BM_OnDemandParse(benchmark::State& state) {
  simdjson::ondemand::parser parser;
  std::string buffer(kPayload.size() + simdjson::SIMDJSON_PADDING, '\0');
  std::array<std::string, 4> out;
  Finish finish;
  for (auto _ : state) {
    std::memcpy(buffer.data(), kPayload.data(), kPayload.size());
    simdjson::ondemand::document doc;
    simdjson::ondemand::object object;
    if (parser.iterate(buffer.data(), kPayload.size(), buffer.size()).get(doc) ||
        doc.get_object().get(object)) {
      state.SkipWithError("payload rejected");
      break;
    }
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
      std::string_view text;
      if (object.find_field_unordered(kKeys[i]).get_string().get(text)) {
        state.SkipWithError("payload rejected");
        break;
      }
      out[i].assign(text);
    }
    benchmark::DoNotOptimize(out[0].data());
    benchmark::DoNotOptimize(out[2].data());
    OnShowFinish(finish, out[1], out[3] == "true");
  }
  state.counters["calls"] = static_cast<double>(finish.calls);
}
BENCHMARK(BM_OnDemandParse);

// The reader: the payload copied into its padded buffer, the whole of it
// checked, a new map of every key per payload, the four texts read from it.
// The pair of BM_OnDemandParse.
void BM_PayloadReaderParse(benchmark::State& state) {
  plexa::json::PayloadReader reader;
  Finish finish;
  for (auto _ : state) {
    const auto* map = reader.Parse(kPayload);
    if (!map) {
      state.SkipWithError("payload rejected");
      break;
    }
    benchmark::DoNotOptimize(map->Get("functionName").data());
    benchmark::DoNotOptimize(map->Get("error").data());
    OnShowFinish(finish, map->Get("slotId"), map->Get("isReward") == "true");
  }
  state.counters["calls"] = static_cast<double>(finish.calls);
}
BENCHMARK(BM_PayloadReaderParse);

// The reader on a long payload.
void BM_PayloadReaderParseLong(benchmark::State& state) {
  const std::string payload = bench::LongPayload(static_cast<std::size_t>(state.range(0)));
  plexa::json::PayloadReader reader;
  for (auto _ : state) {
    const auto* map = reader.Parse(payload);
    if (!map) {
      state.SkipWithError("payload rejected");
      break;
    }
    benchmark::DoNotOptimize(map->Get("error").data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * payload.size()));
}

// simdjson's DOM parser on the same payload from a plain string, as a reader
// of untrusted text would use it: the payload copied into a padded buffer,
// the whole of it checked, the four values found and copied out.
void BM_DomParse(benchmark::State& state) {
  const std::string payload = bench::LongPayload(static_cast<std::size_t>(state.range(0)));
  simdjson::dom::parser parser;
  std::array<std::string, 4> out;
  for (auto _ : state) {
    simdjson::dom::element doc;
    if (parser.parse(payload).get(doc)) {
      state.SkipWithError("payload rejected");
      break;
    }
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
      std::string_view text;
      if (doc[kKeys[i]].get_string().get(text)) text = {};
      out[i].assign(text);
    }
    benchmark::DoNotOptimize(out[2].data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * payload.size()));
}

// The sizes of the long payloads, 1 KiB to the longest accepted.
void LongPayloadSizes(benchmark::internal::Benchmark* family) {
  family->Arg(1 << 10)->Arg(1 << 12)->Arg(1 << 16)->Arg(1 << 20);
}

}  // namespace

// Named so that the reader's figure and simdjson's pair by payload size.
BENCHMARK(BM_PayloadReaderParseLong)->Name("BM_PayloadReaderParse")->Apply(LongPayloadSizes);
BENCHMARK(BM_DomParse)->Apply(LongPayloadSizes);
