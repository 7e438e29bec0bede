#include "network.h"

#include <chrono>
#include <cmath>
#include <cstdint>

#include <lumora/ios/standin/ios_sdk_standin.h>
#include <lumora/platform/java/exception.h>
#include <lumora/platform/java/object.h>

namespace lumora::player {
namespace {

constexpr const char* kNetworkControl = "plexa.standins.NetworkControl";

// Rounds instead of truncating: 0.29 * 100.0 is a hair under 29 as a double, and a plain cast
// would give 28.
int Percent(double rate) { return static_cast<int>(std::lround(rate * 100.0)); }

}  // namespace

void ConfigureNetwork(const NetworkOptions& network, bool ios) {
  if (ios) {
    using IOSSdk::Standin::Network;
    if (network.latencyMs) Network::SetLatency(std::chrono::milliseconds(*network.latencyMs));
    if (network.fillRate) Network::SetFillRate(*network.fillRate);
    if (network.rewardRate) Network::SetRewardRate(*network.rewardRate);
    if (network.loadError) Network::SetLoadError(*network.loadError);
    // Scripted throws are not applied here; ParseCommandLine refuses them together with the ios
    // platform.
    return;
  }
  const auto control = plexa::java::Class::ForName(kNetworkControl);
  if (network.latencyMs) control.CallStatic<void>("latencyMs", std::int32_t{*network.latencyMs});
  if (network.fillRate) control.CallStatic<void>("fillPercent", Percent(*network.fillRate));
  if (network.rewardRate) control.CallStatic<void>("rewardPercent", Percent(*network.rewardRate));
  if (network.loadError) control.CallStatic<void>("loadError", *network.loadError);
  for (const ScriptedThrow& scripted : network.throws) {
    try {
      control.CallStatic<void>("failCallsOf", scripted.method, std::int32_t{scripted.calls},
                               scripted.exception);
    } catch (const plexa::java::JavaException& refused) {
      // An unknown method or exception class: the command line's fault.
      if (refused.ClassName() != "java.lang.IllegalArgumentException") throw;
      throw UsageError("--network throw: " + refused.Message());
    }
  }
}

void QuietStandins(bool ios) {
  if (ios) IOSSdk::Standin::Network::Reset();
  plexa::java::Class::ForName(kNetworkControl).CallStatic<void>("reset");
}

}  // namespace lumora::player
