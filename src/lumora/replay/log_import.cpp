#include <algorithm>
#include <array>
#include <cctype>
#include <ctime>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>

#include <lumora/ios/ios_sdk_contract.h>
#include <lumora/replay/line_reader.h>
#include <lumora/replay/log_import.h>
#if LUMORA_ANDROID_ROAD
#include <lumora/android/native_sdk_contract.h>
#endif

namespace lumora::replay {
namespace {

constexpr std::string_view kTag = "Lumora";

struct LogLine {
  std::optional<std::int64_t> ms;
  std::string_view message;
};

// At most this many refused lines are named one by one; the rest are counted.
constexpr std::size_t kMaxNamedErrors = 100;

// What a payload line carries and how the receiver that took it is known.
struct PayloadLineKind {
  std::string_view road;
  std::string_view prefix;
  // The first words of each receiver's row messages, and its callback method.
  std::array<std::pair<std::string_view, std::string_view>, 3> receivers;
};

// The callback methods as the roads' contracts name them.
constexpr PayloadLineKind kKinds[] = {
#if LUMORA_ANDROID_ROAD
    {"android",
     "get Android callback data: ",
     {{{"Plexa reward ad ", AndroidSdk::Contract::kRewardCallback},
       {"Plexa interstital ad ", AndroidSdk::Contract::kInterstitialCallback},
       {"Plexa banner ad ", AndroidSdk::Contract::kBannerCallback}}}},
#endif
    {"ios",
     "回调数据为:",
     {{{"Plexa激励视频", IOSSdk::Contract::kRewardCallback},
       {"插屏广告", IOSSdk::Contract::kInterstitialCallback},
       {"Banner广告", IOSSdk::Contract::kBannerCallback}}}},
};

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

bool HexDigits(std::string_view text, std::size_t at, std::size_t count) {
  if (at + count > text.size()) return false;
  for (std::size_t i = at; i < at + count; ++i) {
    if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

int Number(std::string_view text, std::size_t at, std::size_t count) {
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) value = value * 10 + (text[i] - '0');
  return value;
}

// Days from 1970-01-01 to the given date of the proleptic Gregorian calendar
// (H. Hinnant's days_from_civil; std::chrono's calendar is missing from some
// phones' C++ libraries). A day past its month's end counts on into the next.
std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t yearOfEra = year - era * 400;
  const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

// Logcat's "MM-DD HH:MM:SS.mmm" has no year: the dump is taken to be of
// `year`, and an entry of January after one of December of the following
// year (once: a December line after it stays in the year before), so that
// times count on across a month's or a year's end.
class LogcatClock {
 public:
  explicit LogcatClock(int year) : year_(year) {}

  // The entry's time at the start of `text` in milliseconds, or nothing
  // when the line has none.
  std::optional<std::int64_t> TimeOf(std::string_view text) {
    if (!(Digits(text, 0, 2) && text.size() > 18 && text[2] == '-' && Digits(text, 3, 2) &&
          text[5] == ' ' && Digits(text, 6, 2) && text[8] == ':' && Digits(text, 9, 2) &&
          text[11] == ':' && Digits(text, 12, 2) && text[14] == '.' && Digits(text, 15, 3))) {
      return std::nullopt;
    }
    const int month = Number(text, 0, 2);
    const int day = Number(text, 3, 2);
    if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    // The year that puts the entry nearest the one before: a month more than
    // half a year back starts the next year, one more than half a year on
    // is a late line of the year before (merged buffers, another app's
    // line), which moves nothing.
    int year = year_;
    if (lastMonth_ != 0 && lastMonth_ - month > 6) {
      year = ++year_;
      lastMonth_ = month;
    } else if (lastMonth_ != 0 && month - lastMonth_ > 6) {
      year = year_ - 1;
    } else {
      lastMonth_ = month;
    }
    const std::int64_t days = DaysFromCivil(year, month, day);
    const std::int64_t seconds =
        ((days * 24 + Number(text, 6, 2)) * 60 + Number(text, 9, 2)) * 60 + Number(text, 12, 2);
    return seconds * 1000 + Number(text, 15, 3);
  }

 private:
  int year_;
  int lastMonth_ = 0;
};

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
std::optional<LogLine> PluginLine(std::string_view text, LogcatClock& clock) {
  if (const auto ms = clock.TimeOf(text)) {
    const std::string_view rest = text.substr(18);
    auto entry = ThreadTime(rest);
    if (!entry) entry = Brief(Trim(rest));
    if (!entry) return LogLine{std::nullopt, text};  // not logcat after all
    if (entry->first != kTag) return std::nullopt;
    return LogLine{ms, entry->second};
  }
  if (const auto entry = Brief(text)) {
    if (entry->first != kTag) return std::nullopt;
    return LogLine{std::nullopt, entry->second};
  }
  return LogLine{std::nullopt, text};
}

const PayloadLineKind* KindOf(std::string_view message) {
  for (const auto& kind : kKinds) {
    if (message.starts_with(kind.prefix)) return &kind;
  }
  return nullptr;
}

// A payload as the player's standard output wrote it back as it was: the
// standard-output sink writes a control character (but tab) as `\n`, `\r`,
// `\0`, `\xHH` or `\u00HH` (C1) and leaves backslashes alone
// (plexa::ControlsEscaped). A JSON text holds no backslash outside its
// strings, so there each of these is the sink's and is undone; inside a
// string `\0` and `\xHH`, which are no JSON escapes, are undone, while `\n`,
// `\r` and `\u00HH` stay, as they may be the payload's own escapes and a
// raw control character would leave no JSON to read anyway.
std::string UndoStdoutEscapes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool inString = false;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (c != '\\' || at + 1 == text.size()) {
      if (c == '"') inString = !inString;
      out += c;
      continue;
    }
    const char next = text[at + 1];
    if (next == '0') {
      out += '\0';
      ++at;
    } else if (next == 'x' && HexDigits(text, at + 2, 2)) {
      out += static_cast<char>(std::stoi(std::string(text.substr(at + 2, 2)), nullptr, 16));
      at += 3;
    } else if (!inString && (next == 'n' || next == 'r')) {
      out += next == 'n' ? '\n' : '\r';
      ++at;
    } else if (!inString && next == 'u' && text.substr(at + 2, 2) == "00" &&
               HexDigits(text, at + 4, 2)) {
      const int code = std::stoi(std::string(text.substr(at + 4, 2)), nullptr, 16);
      if (code < 0x80 || code > 0x9F) {
        out += c;
        continue;
      }
      out += '\xC2';
      out += static_cast<char>(code);
      at += 5;
    } else {
      // Another escape (inside a string, JSON's own) is kept whole, so that
      // its `\"` does not end the string.
      out += c;
      out += next;
      ++at;
    }
  }
  return out;
}

// Takes payloads out of a log line by line: a payload line waits for its
// receiver's line among the next kReceiverLookahead lines of the plugin.
class Importer {
 public:
  explicit Importer(int year) : clock_(year) {}

  void Line(std::size_t number, std::string_view text, bool cut) {
    const std::optional<LogLine> line = PluginLine(text, clock_);
    if (!line) return;
    const PayloadLineKind* kind = KindOf(line->message);
    if (pending_ && kind == nullptr) {
      for (const auto& [words, callback] : pending_->kind->receivers) {
        if (line->message.starts_with(words)) {
          Take(callback);
          return;
        }
      }
      if (++pending_->seen == kReceiverLookahead) Unreceived();
      return;
    }
    if (pending_) Unreceived();
    if (kind == nullptr) return;
    if (read_.recording && read_.recording->header.road != kind->road) {
      Refuse(number, "a payload of the " + std::string(kind->road) + " road in a log of the " +
                         read_.recording->header.road + " road");
      return;
    }
    if (cut) {
      Refuse(number, "the line is longer than the " + std::to_string(kMaxLineBytes) +
                         " bytes a line may have");
      return;
    }
    std::string payload = UndoStdoutEscapes(line->message.substr(kind->prefix.size()));
    if (payload.size() > kMaxPayloadBytes) {
      Refuse(number, "the payload is " + std::to_string(payload.size()) + " bytes, more than the " +
                         std::to_string(kMaxPayloadBytes) + " a payload may have");
      return;
    }
    // nlohmann's reader takes a NUL byte for the end of the text: a JSON
    // text holds none.
    if (payload.find('\0') != std::string::npos || !nlohmann::json::accept(payload)) {
      Refuse(number, "the payload does not parse as JSON");
      return;
    }
    pending_ = Pending{number, line->ms, kind, std::move(payload), 0};
  }

  RecordingRead End() {
    if (pending_) Unreceived();
    if (unnamed_ > 0) {
      read_.errors.push_back(
          {0, "and " + std::to_string(unnamed_) + " more payload lines were refused"});
    }
    if (!read_.recording) read_.errors.push_back({0, "the log holds no callback payload"});
    return std::move(read_);
  }

 private:
  struct Pending {
    std::size_t number;
    std::optional<std::int64_t> ms;
    const PayloadLineKind* kind;
    std::string payload;
    std::size_t seen;
  };

  void Refuse(std::size_t number, std::string reason) {
    if (read_.errors.size() < kMaxNamedErrors) {
      read_.errors.push_back({number, std::move(reason)});
    } else {
      ++unnamed_;
    }
  }

  void Unreceived() {
    Refuse(pending_->number,
           "no receiver's line follows the payload, so its callback method is unknown");
    pending_.reset();
  }

  void Take(std::string_view method) {
    Pending payload = std::move(*pending_);
    pending_.reset();
    if (!read_.recording) {
      read_.recording =
          Recording{{kRecordingFormatVersion, std::string(payload.kind->road), "", ""}, {}};
    }
    RecordedPayload entry{std::nullopt, "", std::string(method), std::move(payload.payload)};
    if (payload.ms) {
      // In order, whatever the clock did between entries.
      if (!firstMs_) firstMs_ = payload.ms;
      entry.ms = std::max(*payload.ms - *firstMs_, lastMs_);
      lastMs_ = *entry.ms;
    }
    read_.recording->entries.emplace_back(std::move(entry));
  }

  LogcatClock clock_;
  RecordingRead read_;
  std::optional<Pending> pending_;
  std::optional<std::int64_t> firstMs_;
  std::int64_t lastMs_ = 0;
  std::size_t unnamed_ = 0;
};

}  // namespace

int ThisYear() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  return utc.tm_year + 1900;
}

RecordingRead ImportLog(std::istream& in, int year) {
  detail::LineReader lines(in, kMaxLineBytes);
  Importer importer(year);
  std::string line;
  bool cut = false;
  while (lines.Next(line, cut)) importer.Line(lines.Number(), line, cut);
  if (lines.Failed()) {
    RecordingRead refused;
    refused.errors.push_back({0, "cannot read it"});
    return refused;
  }
  return importer.End();
}

RecordingRead ImportLog(std::string_view text, int year) {
  std::istringstream in{std::string(text)};
  return ImportLog(in, year);
}

RecordingRead LoadLog(const std::filesystem::path& path, int year) {
  std::ifstream in;
  if (auto refused = detail::OpenToRead(path, in)) return std::move(*refused);
  return ImportLog(in, year);
}

}  // namespace lumora::replay
