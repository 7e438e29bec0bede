#pragma once

// A component that records every iOS payload delivered to its object, as
// "<ad kind> <payload>" ("reward {...}"), for the suites of the C seam to the
// iOS native SDK and of its desktop stand-in.

#include <string>
#include <string_view>
#include <vector>

#include <lumora/platform/engine/component.h>
#include <lumora/platform/engine/messages.h>

namespace lumora::testing {

// Records every payload that reaches the callback object, by method.
class PayloadSink : public plexa::Component {
 public:
  std::vector<std::string> received;
  void Reward(const std::string& text) { received.push_back("reward " + text); }
  void Inter(const std::string& text) { received.push_back("inter " + text); }
  void Banner(const std::string& text) { received.push_back("banner " + text); }
  bool ReceiveMessage(std::string_view method, const std::string& text) override {
    return plexa::DispatchMessage(*this, kMessages, method, text);
  }

 private:
  static constexpr plexa::MessageMethod<PayloadSink> kMessages[] = {
      {"OCRewardAdsCallBack", &PayloadSink::Reward},
      {"OCInterstitialAdsCallBack", &PayloadSink::Inter},
      {"OCBannerAdsCallBack", &PayloadSink::Banner},
  };
};

}  // namespace lumora::testing
