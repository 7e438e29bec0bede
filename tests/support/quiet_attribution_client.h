#pragma once

// A desktop attribution client installed as the engine's for the lifetime of
// this object (a suite's fixture member): it records the calls it receives
// and answers an `initialise` only an hour later, long after any test has
// ended, so that no conversion data reaches a scene while a test checks what
// it logs. Header-only; a suite that includes it links plexa_clients.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <lumora/platform/clients/attribution_client.h>
#include <lumora/platform/clients/desktop_attribution_client.h>

namespace lumora::testing {

class QuietAttributionClient {
 public:
  QuietAttributionClient()
      : client_(std::make_shared<plexa::clients::DesktopAttributionClient>(Quiet())) {
    plexa::clients::SetAttributionClient(client_);
  }
  ~QuietAttributionClient() { plexa::clients::SetAttributionClient(nullptr); }
  QuietAttributionClient(const QuietAttributionClient&) = delete;
  QuietAttributionClient& operator=(const QuietAttributionClient&) = delete;

  // The calls received, in order (see DesktopAttributionClient::Calls).
  std::vector<std::string> Calls() const { return client_->Calls(); }

 private:
  static plexa::clients::DesktopAttributionClient::Options Quiet() {
    plexa::clients::DesktopAttributionClient::Options options;
    options.delay = std::chrono::hours(1);
    return options;
  }

  std::shared_ptr<plexa::clients::DesktopAttributionClient> client_;
};

}  // namespace lumora::testing
