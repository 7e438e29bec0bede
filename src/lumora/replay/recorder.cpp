#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <lumora/platform/engine/component.h>
#include <lumora/platform/engine/engine.h>
#include <lumora/platform/engine/log.h>
#include <lumora/platform/engine/messages.h>
#include <lumora/platform/engine/quoted.h>
#include <lumora/platform/engine/scene.h>
#include <lumora/platform/engine/secrets.h>
#include <lumora/replay/contract_names.h>
#include <lumora/replay/recorder.h>
#include <lumora/replay/recording.h>
#include <lumora/replay/tap/native_sdk_tap.h>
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

// Lines gathered this long are written out before the frame's end.
constexpr std::size_t kMaxPendingBytes = std::size_t{64} << 10;
constexpr const char* kRecorderObject = "LumoraRecorder";

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The frame's write of the recording runs as a timed task of this component.
class RecorderClock final : public plexa::Component {};

class RecorderTap final : public NativeSdkTap, public std::enable_shared_from_this<RecorderTap> {
 public:
  RecorderTap(std::filesystem::path path, File file)
      : path_(std::move(path)), file_(std::move(file)), start_(plexa::Time::Now()) {}

  void Begin() {
    auto object = plexa::CreateObject(kRecorderObject);
    object->DontDestroyOnLoad();
    clock_ = object->AddComponent<RecorderClock>();
  }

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
    // The payload reader refuses a longer one, and so would the recording's:
    // it stays out, so that the rest of the recording still replays.
    if (payload.text.size() > kMaxPayloadBytes) {
      plexa::Log::Warning("recorder: a payload of " + std::to_string(payload.text.size()) +
                          " bytes to " + object + "." + method + " is longer than the " +
                          std::to_string(kMaxPayloadBytes) +
                          " a payload may have; it is not recorded");
      return;
    }
    Write(*road_, PayloadLine(payload));
  }

  // Writes what is left and closes the file; false when any line could not
  // be written.
  bool Close() {
    if (!road_ && file_) WriteHeader("none");
    Flush();
    if (auto object = clock_ ? clock_->gameObject() : nullptr) plexa::Destroy(object);
    clock_.reset();
    if (file_ && std::fclose(file_.release()) != 0) Fail(errno);
    return !failed_;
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
      const bool key = IsInitRequest(method) && i + 1 == args.size();
      request.args.push_back(key ? std::string(kSecret) : Redacted(args[i]));
    }
    return request;
  }

  void WriteHeader(std::string_view road) {
    RecordingHeader header{kRecordingFormatVersion, std::string(road), LUMORA_VERSION, UtcNow()};
    pending_ += HeaderLine(header);
    pending_ += '\n';
  }

  // Lines are gathered and written out once a frame (and at the end), so a
  // request costs no write of its own; a session that ends abruptly loses
  // at most its last frame.
  void Write(Road road, const std::string& line) {
    if (!file_) return;
    if (!road_) {
      road_ = road;
      WriteHeader(RoadName(road));
    }
    pending_ += line;
    pending_ += '\n';
    if (pending_.size() >= kMaxPendingBytes) {
      Flush();
    } else if (!flushDue_ && clock_) {
      flushDue_ = true;
      clock_->Invoke(std::chrono::milliseconds(0), [weak = weak_from_this()] {
        if (auto recorder = weak.lock()) recorder->Flush();
      });
    }
  }

  void Flush() {
    flushDue_ = false;
    if (!file_ || pending_.empty()) return;
    const bool written =
        std::fwrite(pending_.data(), 1, pending_.size(), file_.get()) == pending_.size() &&
        std::fflush(file_.get()) == 0;
    pending_.clear();
    if (!written) Fail(errno);
  }

  // The first write that fails ends the recording, told at once; the
  // session goes on without it.
  void Fail(int error) {
    if (failed_) return;
    failed_ = true;
    file_.reset();
    pending_.clear();
    plexa::Log::Error("recorder: the recording " + plexa::Quoted(path_.string()) +
                      " could not be written (" + std::strerror(error) +
                      "); the session goes on without recording");
  }

  std::filesystem::path path_;
  File file_;
  plexa::Time::Clock::time_point start_;
  std::optional<Road> road_;
  std::string pending_;
  std::shared_ptr<RecorderClock> clock_;
  bool flushDue_ = false;
  bool failed_ = false;
};

std::shared_ptr<RecorderTap>& Current() {
  static std::shared_ptr<RecorderTap> recorder;
  return recorder;
}

}  // namespace

void Recorder::Start(const std::filesystem::path& path) {
  Stop();
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) throw RecordingError("cannot write the recording " + plexa::Quoted(path.string()));
  auto recorder = std::make_shared<RecorderTap>(path, std::move(file));
  recorder->Begin();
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
