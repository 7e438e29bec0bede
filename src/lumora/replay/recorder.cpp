#include <ctime>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <lumora/platform/engine/engine.h>
#include <lumora/platform/engine/messages.h>
#include <lumora/platform/engine/quoted.h>
#include <lumora/platform/engine/secrets.h>
#include <lumora/replay/contract_names.h>
#include <lumora/replay/native_sdk_tap.h>
#include <lumora/replay/recorder.h>
#include <lumora/replay/recording.h>
#include <lumora/version.h>

namespace lumora::replay {
namespace {

constexpr std::string_view kSecret = plexa::kSecretShown;

std::string UtcNow() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

class RecorderTap final : public NativeSdkTap {
 public:
  RecorderTap(std::filesystem::path path, std::ofstream file)
      : path_(std::move(path)), file_(std::move(file)), start_(plexa::Time::Now()) {}

  std::optional<bool> OnRequest(Road road, std::string_view method,
                                std::span<const std::string_view> args) override {
    // A readiness query is written with its answer.
    if (!IsReadinessQuery(method)) Write(road, RequestLine(Request(method, args, std::nullopt)));
    return std::nullopt;
  }

  void OnAnswer(Road road, std::string_view method, std::span<const std::string_view> args,
                bool answer) override {
    Write(road, RequestLine(Request(method, args, answer)));
  }

  void OnDelivery(const std::string& object, const std::string& method, const std::string& text) {
    // Only what reached a callback method of the road the requests took.
    if (!road_ || !IsCallbackMethod(RoadName(*road_), method)) return;
    RecordedPayload payload{Elapsed(), object, method, Redacted(text)};
    Write(*road_, PayloadLine(payload));
  }

  // Closes the file; false when any line could not be written.
  bool Close() {
    if (!road_ && file_) WriteHeader("none");
    file_.close();
    return !failed_ && !file_.fail();
  }

  const std::filesystem::path& path() const { return path_; }

 private:
  std::int64_t Elapsed() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(plexa::Time::Now() - start_)
        .count();
  }

  // The secret settings' current values in every spelling, so a key the
  // game supplies after the recording began is kept out too.
  static std::string Redacted(std::string_view text) {
    return plexa::SecretsRedacted(text).value_or(std::string(text));
  }

  RecordedRequest Request(std::string_view method, std::span<const std::string_view> args,
                          std::optional<bool> answer) const {
    RecordedRequest request{Elapsed(), std::string(method), {}, answer};
    for (std::size_t i = 0; i < args.size(); ++i) {
      // initSdk's last argument is the publisher key on both roads.
      const bool key = method == "initSdk" && i + 1 == args.size();
      request.args.push_back(key ? std::string(kSecret) : Redacted(args[i]));
    }
    return request;
  }

  void WriteHeader(std::string_view road) {
    RecordingHeader header{kRecordingFormatVersion, std::string(road), LUMORA_VERSION, UtcNow()};
    file_ << HeaderLine(header) << '\n';
  }

  void Write(Road road, const std::string& line) {
    if (!road_) {
      road_ = road;
      WriteHeader(RoadName(road));
    }
    // Flushed line by line, so a session that ends abruptly keeps what it had.
    file_ << line << '\n' << std::flush;
    if (!file_) failed_ = true;
  }

  std::filesystem::path path_;
  std::ofstream file_;
  plexa::Time::Clock::time_point start_;
  std::optional<Road> road_;
  bool failed_ = false;
};

std::shared_ptr<RecorderTap>& Current() {
  static std::shared_ptr<RecorderTap> recorder;
  return recorder;
}

}  // namespace

void Recorder::Start(const std::filesystem::path& path) {
  Stop();
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) throw RecordingError("cannot write the recording " + plexa::Quoted(path.string()));
  auto recorder = std::make_shared<RecorderTap>(path, std::move(file));
  SetNativeSdkTap(recorder);
  plexa::ObserveDeliveries([weak = std::weak_ptr<RecorderTap>(recorder)](const std::string& object,
                                                                         const std::string& method,
                                                                         const std::string& text) {
    if (auto recorder = weak.lock()) recorder->OnDelivery(object, method, text);
  });
  Current() = std::move(recorder);
}

void Recorder::Stop() {
  std::shared_ptr<RecorderTap> recorder = std::exchange(Current(), nullptr);
  if (!recorder) return;
  if (CurrentNativeSdkTap() == recorder) {
    SetNativeSdkTap(nullptr);
    plexa::ObserveDeliveries(nullptr);
  }
  if (!recorder->Close()) {
    throw RecordingError("the recording " + plexa::Quoted(recorder->path().string()) +
                         " could not be written in full");
  }
}

bool Recorder::IsRecording() { return Current() != nullptr; }

}  // namespace lumora::replay
