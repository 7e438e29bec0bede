#pragma once

// A recording of an ad session: a JSON Lines text. The first line is the
// header, each further line one request the plugin made of the native ad SDK
// or one payload the SDK delivered, in the order they happened:
//
//   {"lumora_recording":1,"road":"android","plugin":"0.2.0","started":"2026-12-25T14:07:05Z"}
//   {"t":0,"request":"initSdk","args":["Main Camera","<activity>","appid","<secret>"]}
//   {"t":12,"request":"isRewardAdReady","args":["60300"],"answer":false}
//   {"t":230,"object":"Main Camera","method":"AndroidRewardAdsCallBack","payload":"{...}"}
//
// "t" is engine time in milliseconds since the recording started; a request
// carries its method's name in the SDK's contract and its texts, a readiness
// query also the SDK's answer; a payload the callback object, the callback
// method and the payload text.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <lumora/platform/events/api.h>

LUMORA_API_BEGIN

namespace lumora::replay {

inline constexpr int kRecordingFormatVersion = 1;
// A payload longer than the payload reader takes is refused.
inline constexpr std::size_t kMaxPayloadBytes = std::size_t{1} << 20;

struct RecordingHeader {
  int version = kRecordingFormatVersion;
  // "android" or "ios"; "none" for a session that made no ad call, which
  // holds no entries and replays on whichever road the game takes.
  std::string road;
  std::string plugin;
  std::string started;
};

struct RecordedRequest {
  std::int64_t ms = 0;
  std::string method;
  std::vector<std::string> args;
  std::optional<bool> answer;  // readiness queries only
};

struct RecordedPayload {
  // Empty for a payload taken from a plain log without times: it follows the
  // one before it by a frame.
  std::optional<std::int64_t> ms;
  // Empty for a payload taken from a plain log: the callback object that the
  // game names when it initialises the SDK.
  std::string object;
  std::string method;
  std::string text;
};

using RecordedEntry = std::variant<RecordedRequest, RecordedPayload>;

struct Recording {
  RecordingHeader header;
  std::vector<RecordedEntry> entries;
};

// The lines of a recording, as the recorder writes them (recording_reader.h
// reads them).
std::string HeaderLine(const RecordingHeader& header);
std::string RequestLine(const RecordedRequest& request);
std::string PayloadLine(const RecordedPayload& payload);

}  // namespace lumora::replay

LUMORA_API_END
