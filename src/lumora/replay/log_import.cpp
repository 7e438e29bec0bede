#include <algorithm>
#include <array>
#include <cctype>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include <lumora/replay/file_reading.h>
#include <lumora/replay/log_import.h>

namespace lumora::replay {
namespace {

constexpr std::string_view kTag = "Lumora";

struct LogLine {
  std::size_t number = 0;
  std::optional<std::int64_t> ms;
  std::string_view message;
};

// What a payload line carries and how the receiver that took it is known.
struct PayloadLineKind {
  std::string_view road;
  std::string_view prefix;
  // The first words of each receiver's row messages, and its callback method.
  std::array<std::pair<std::string_view, std::string_view>, 3> receivers;
};

constexpr std::array<PayloadLineKind, 2> kKinds = {{
    {"android",
     "get Android callback data: ",
     {{{"Plexa reward ad ", "AndroidRewardAdsCallBack"},
       {"Plexa interstital ad ", "AndroidInterstitialAdsCallBack"},
       {"Plexa banner ad ", "AndroidBannerAdsCallBack"}}}},
    {"ios",
     "回调数据为:",
     {{{"Plexa激励视频", "OCRewardAdsCallBack"},
       {"插屏广告", "OCInterstitialAdsCallBack"},
       {"Banner广告", "OCBannerAdsCallBack"}}}},
}};

// How many lines after a payload line its receiver's row message may come
// (the summary and, on iOS, the parse lines come first).
constexpr std::size_t kReceiverLookahead = 6;

bool Digits(std::string_view text, std::size_t at, std::size_t count) {
  if (at + count > text.size()) return false;
  for (std::size_t i = at; i < at + count; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

int Number(std::string_view text, std::size_t at, std::size_t count) {
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) value = value * 10 + (text[i] - '0');
  return value;
}

// "MM-DD HH:MM:SS.mmm" at the start: milliseconds within the year (months
// taken as 31 days, enough to order the entries of one dump).
std::optional<std::int64_t> LogcatTime(std::string_view text) {
  if (!(Digits(text, 0, 2) && text.size() > 18 && text[2] == '-' && Digits(text, 3, 2) &&
        text[5] == ' ' && Digits(text, 6, 2) && text[8] == ':' && Digits(text, 9, 2) &&
        text[11] == ':' && Digits(text, 12, 2) && text[14] == '.' && Digits(text, 15, 3))) {
    return std::nullopt;
  }
  const std::int64_t days = Number(text, 0, 2) * 31 + Number(text, 3, 2);
  const std::int64_t seconds =
      ((days * 24 + Number(text, 6, 2)) * 60 + Number(text, 9, 2)) * 60 + Number(text, 12, 2);
  return seconds * 1000 + Number(text, 15, 3);
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

bool IsLevel(char c) { return std::string_view("VDIWEFA").find(c) != std::string_view::npos; }

// "L/TAG(PID): message" or "L/TAG: message": the tag and the message.
std::optional<std::pair<std::string_view, std::string_view>> Brief(std::string_view text) {
  if (text.size() < 3 || !IsLevel(text[0]) || text[1] != '/') return std::nullopt;
  const std::size_t colon = text.find(": ");
  if (colon == std::string_view::npos) return std::nullopt;
  std::string_view tag = text.substr(2, colon - 2);
  if (const std::size_t paren = tag.find('('); paren != std::string_view::npos) {
    tag = tag.substr(0, paren);
  }
  return std::pair{Trim(tag), text.substr(colon + 2)};
}

// "PID TID L TAG: message" (after the time of the threadtime format).
std::optional<std::pair<std::string_view, std::string_view>> ThreadTime(std::string_view text) {
  text = Trim(text);
  for (int field = 0; field < 2; ++field) {
    const std::size_t end = text.find(' ');
    if (end == 0 || end == std::string_view::npos || !Digits(text, 0, end)) return std::nullopt;
    text = Trim(text.substr(end));
  }
  if (text.size() < 3 || !IsLevel(text[0]) || text[1] != ' ') return std::nullopt;
  text = text.substr(2);
  const std::size_t colon = text.find(": ");
  if (colon == std::string_view::npos) return std::nullopt;
  return std::pair{Trim(text.substr(0, colon)), text.substr(colon + 2)};
}

// The plugin's line in `text`, or nothing for another program's logcat entry.
std::optional<LogLine> PluginLine(std::size_t number, std::string_view text) {
  if (const auto ms = LogcatTime(text)) {
    const std::string_view rest = text.substr(18);
    auto entry = ThreadTime(rest);
    if (!entry) entry = Brief(Trim(rest));
    if (!entry) return LogLine{number, std::nullopt, text};  // not logcat after all
    if (entry->first != kTag) return std::nullopt;
    return LogLine{number, ms, entry->second};
  }
  if (const auto entry = Brief(text)) {
    if (entry->first != kTag) return std::nullopt;
    return LogLine{number, std::nullopt, entry->second};
  }
  return LogLine{number, std::nullopt, text};
}

const PayloadLineKind* KindOf(std::string_view message) {
  for (const auto& kind : kKinds) {
    if (message.starts_with(kind.prefix)) return &kind;
  }
  return nullptr;
}

}  // namespace

RecordingRead ImportLog(std::string_view text) {
  std::vector<LogLine> lines;
  for (std::size_t number = 1; !text.empty(); ++number) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (auto plugin = PluginLine(number, line)) lines.push_back(*plugin);
  }

  RecordingRead read;
  std::optional<std::int64_t> firstMs;
  std::int64_t lastMs = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const PayloadLineKind* kind = KindOf(lines[i].message);
    if (kind == nullptr) continue;
    const LogLine& line = lines[i];
    const std::string_view payload = line.message.substr(kind->prefix.size());
    auto refuse = [&](std::string reason) {
      read.errors.push_back({line.number, std::move(reason)});
    };
    if (read.recording && read.recording->header.road != kind->road) {
      refuse("a payload of the " + std::string(kind->road) + " road in a log of the " +
             read.recording->header.road + " road");
      continue;
    }
    if (payload.size() > kMaxPayloadBytes) {
      refuse("the payload is " + std::to_string(payload.size()) + " bytes, more than the " +
             std::to_string(kMaxPayloadBytes) + " a payload may have");
      continue;
    }
    if (nlohmann::json::parse(payload, nullptr, false).is_discarded()) {
      refuse("the payload does not parse as JSON");
      continue;
    }
    std::string_view method;
    for (std::size_t j = i + 1; j < lines.size() && j <= i + kReceiverLookahead && method.empty();
         ++j) {
      if (KindOf(lines[j].message) != nullptr) break;
      for (const auto& [words, callback] : kind->receivers) {
        if (lines[j].message.starts_with(words)) method = callback;
      }
    }
    if (method.empty()) {
      refuse("no receiver's line follows the payload, so its callback method is unknown");
      continue;
    }
    if (!read.recording)
      read.recording = Recording{{kRecordingFormatVersion, std::string(kind->road), "", ""}, {}};
    RecordedPayload entry{std::nullopt, "", std::string(method), std::string(payload)};
    if (line.ms) {
      // In order, whatever the clock did between entries.
      if (!firstMs) firstMs = line.ms;
      entry.ms = std::max(*line.ms - *firstMs, lastMs);
      lastMs = *entry.ms;
    }
    read.recording->entries.emplace_back(std::move(entry));
  }
  if (!read.recording) read.errors.push_back({0, "the log holds no callback payload"});
  return read;
}

RecordingRead LoadLog(const std::filesystem::path& path) {
  return detail::ReadFileWith(path, &ImportLog);
}

}  // namespace lumora::replay
