// Uses the installed plugin the way a game does: the public headers by their
// folders, the generated version header, a library from each end of the
// link chain, and the installed jars on the VM's class path.
#include <cstdio>
#include <cstring>
#include <exception>

#include <lumora/ads_api/lm_rewards_ads.h>
#include <lumora/inspector/ad_inspector.h>
#include <lumora/platform/java/vm.h>
#include <lumora/sdk_tools/ads_manager.h>
#include <lumora/tools/string_tools.h>
#include <lumora/version.h>

int main() {
  if (std::strcmp(LUMORA_VERSION, EXPECTED_VERSION) != 0) {
    std::fprintf(stderr, "lumora/version.h says %s, the package %s\n", LUMORA_VERSION,
                 EXPECTED_VERSION);
    return 1;
  }
  if (!Tools::StringTools::IsNumber("42") || Tools::StringTools::IsNumber("4x2")) {
    std::fprintf(stderr, "StringTools::IsNumber gives wrong answers\n");
    return 1;
  }
  try {
    // The inspector's model is part of the plugin a game ships.
    lumora::inspector::AdInspector::Instance().Enable();
    plexa::java::Vm::Create(std::string(LUMORA_ENGINE_JAR) + ":" + LUMORA_STANDINS_JAR);
    // The call goes down through the Android client to the stand-in SDK.
    const bool ready = LMRewardsAds::IsAdReady("consumer", "unit");
    std::printf("Lumora %s installed; reward ad ready: %s\n", LUMORA_VERSION, ready ? "yes" : "no");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "the installed plugin failed: %s\n", e.what());
    return 1;
  }
  return 0;
}
