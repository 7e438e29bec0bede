// Links the ads API and the ads manager from the installed static libraries,
// without the VM: a subscription to the rewarded-video close list works
// before anything is initialised.
#include <cstdio>
#include <string>

#include <lumora/ads_api/lm_rewards_ads.h>
#include <lumora/sdk_tools/ads_manager.h>

namespace {
void OnClose(const std::string&, bool) {}
}  // namespace

int main() {
  auto connection = LMRewardsAds::onCloseHandler.Subscribe(&OnClose);
  std::printf("subscribed to the rewarded-video close list; the publisher key setting is %s\n",
              SdkTools::AdsManager::kPubKeySetting);
  return 0;
}
