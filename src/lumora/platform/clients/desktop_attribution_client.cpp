#include <utility>

#include <lumora/platform/clients/desktop_attribution_client.h>
#include <lumora/platform/clients/redacted.h>
#include <lumora/platform/engine/messages.h>

namespace plexa::clients {

DesktopAttributionClient::DesktopAttributionClient() : DesktopAttributionClient(Options{}) {}

DesktopAttributionClient::DesktopAttributionClient(Options options)
    : options_(std::move(options)) {}

DesktopAttributionClient::~DesktopAttributionClient() {
  std::vector<std::thread> deliveries;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    deliveries.swap(deliveries_);
  }
  stop_.notify_all();
  for (auto& delivery : deliveries) delivery.join();
}

void DesktopAttributionClient::initialise(const std::string& devKey,
                                          const std::string& callbackObjectName) {
  Record("initialise(" + Redacted(devKey) + ", " + callbackObjectName + ")");
  std::lock_guard lock(mutex_);
  auto answers = AnswersFor(options_);
  const auto delay = options_.delay;
  // The thread owns copies of everything it sends; the counter it bumps lives
  // as long as this client, which joins the thread before it goes.
  deliveries_.emplace_back(
      [this, delay, object = callbackObjectName, answers = std::move(answers)] {
        {
          std::unique_lock wait(mutex_);
          if (stop_.wait_for(wait, delay, [this] { return stopping_; })) return;
        }
        for (const auto& answer : answers) SendMessage(object, answer.method, answer.text);
        ++answersSent_;
      });
}

void DesktopAttributionClient::setAppId(const std::string& appId) {
  Record("setAppId(" + Redacted(appId) + ")");
}

void DesktopAttributionClient::setIsDebug(bool isDebug) {
  Record(std::string("setIsDebug(") + (isDebug ? "true" : "false") + ")");
}

void DesktopAttributionClient::Configure(Options options) {
  std::lock_guard lock(mutex_);
  options_ = std::move(options);
}

std::vector<std::string> DesktopAttributionClient::Calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

std::vector<DesktopAttributionClient::Answer> DesktopAttributionClient::AnswersFor(
    const Options& options) const {
  std::vector<Answer> answers;
  if (options.conversionDataError)
    answers.push_back({"didReceiveConversionDataWithError", *options.conversionDataError});
  else
    answers.push_back({"didReceiveConversionData", options.conversionData});
  if (options.appOpenAttributionFailure)
    answers.push_back({"onAppOpenAttributionFailure", *options.appOpenAttributionFailure});
  else if (options.appOpenAttribution)
    answers.push_back({"onAppOpenAttribution", *options.appOpenAttribution});
  return answers;
}

void DesktopAttributionClient::Record(std::string call) {
  std::lock_guard lock(mutex_);
  calls_.push_back(std::move(call));
}

}  // namespace plexa::clients
