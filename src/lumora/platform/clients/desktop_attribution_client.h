#pragma once

// Desktop stand-in of the AppsFlyer attribution client. It records every call
// (secrets redacted to their length) and, like the real service, answers an
// `initialise` some time later from a thread of its own: it delivers the
// conversion data (or its error) and, when scripted, an app-open attribution
// (or its failure) to the callback object named at initialisation, through the
// engine's message delivery. The frame step then hands them to the object's
// components on the main thread.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <lumora/platform/clients/attribution_client.h>
#include <lumora/platform/events/api.h>

LUMORA_API_BEGIN

namespace plexa::clients {

class DesktopAttributionClient final : public AttributionClient {
 public:
  // The conversion data of an organic install, what a fresh desktop run reports.
  static constexpr const char* kOrganicInstall =
      R"({"af_status":"Organic","af_message":"organic install","is_first_launch":true})";

  struct Options {
    // Time between `initialise` and the delivery of its answers.
    std::chrono::milliseconds delay{300};
    // The install's conversion data, reported as "didReceiveConversionData";
    // when `conversionDataError` is set, that error is reported instead as
    // "didReceiveConversionDataWithError".
    std::string conversionData = kOrganicInstall;
    std::optional<std::string> conversionDataError;
    // An app-open attribution (the app opened through a link) is reported only
    // when scripted: the failure, as "onAppOpenAttributionFailure", when set;
    // otherwise the result, as "onAppOpenAttribution", when set.
    std::optional<std::string> appOpenAttribution;
    std::optional<std::string> appOpenAttributionFailure;
  };

  DesktopAttributionClient();
  explicit DesktopAttributionClient(Options options);
  // Cancels answers not yet delivered and waits for the delivery threads.
  ~DesktopAttributionClient() override;

  void initialise(const std::string& devKey, const std::string& callbackObjectName) override;
  void setAppId(const std::string& appId) override;
  void setIsDebug(bool isDebug) override;

  // Applies to later `initialise` calls.
  void Configure(Options options);

  // The calls received, in order: "initialise(<redacted:22>, AppsFlyerObj)",
  // "setAppId(<redacted:16>)", "setIsDebug(true)".
  std::vector<std::string> Calls() const;
  // How many `initialise` calls have had all their answers sent.
  std::size_t AnswersSent() const { return answersSent_.load(); }

 private:
  struct Answer {
    std::string method;
    std::string text;
  };
  std::vector<Answer> AnswersFor(const Options& options) const;
  void Record(std::string call);

  mutable std::mutex mutex_;
  Options options_;
  std::vector<std::string> calls_;
  // Set once by the destructor; wakes the delivery threads still waiting.
  bool stopping_ = false;
  std::condition_variable stop_;
  std::vector<std::thread> deliveries_;
  std::atomic<std::size_t> answersSent_{0};
};

}  // namespace plexa::clients

LUMORA_API_END
