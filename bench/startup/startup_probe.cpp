// One start of the plugin, for timing whole processes (scripts/time-startup.sh):
//   startup_probe vm     starts the Java VM with the plugin's class path, exits
//   startup_probe init   the same, then initialises the ads manager, exits
// (any other argument, such as the flags of the benchmarks' smoke run, is init)
// The VM options are the desktop player's, then those of LUMORA_JVM_OPTIONS. With
// LUMORA_STARTUP_PHASES=1 the probe prints the time each phase took, from the start of main, to
// standard error.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include <lumora/platform/engine/engine.h>
#include <lumora/platform/engine/log.h>
#include <lumora/platform/engine/settings.h>
#include <lumora/platform/java/java.h>
#include <lumora/sdk_tools/ads_manager.h>

namespace {

const auto kStart = std::chrono::steady_clock::now();

void Phase(const char* name) {
  if (std::getenv("LUMORA_STARTUP_PHASES") == nullptr) return;
  const std::chrono::duration<double, std::milli> since = std::chrono::steady_clock::now() - kStart;
  std::fprintf(stderr, "%8.1f ms  %s\n", since.count(), name);
}

}  // namespace

int main(int argc, char** argv) {
  const bool init = !(argc > 1 && std::strcmp(argv[1], "vm") == 0);
  plexa::Engine::BindMainThread();
  std::vector<std::string> options = {"-XX:+UseSerialGC", "-Xmn4m",
                                      "-Dplexa.standins.record=false"};
  // More VM options, separated by spaces (-Xlog:class+load, say).
  if (const char* more = std::getenv("LUMORA_JVM_OPTIONS")) {
    std::istringstream words(more);
    for (std::string word; words >> word;) options.push_back(word);
  }
  plexa::java::Vm::Create(std::string(LUMORA_ENGINE_JAR) + ":" + LUMORA_STANDINS_JAR, options);
  Phase("VM started");
  if (init) {
    plexa::Log::SetSink(nullptr);
    plexa::java::Class::ForName("plexa.standins.HostActivity").CallStatic<void>("install");
    Phase("host activity installed");
    plexa::Settings::Set(SdkTools::AdsManager::kPubKeySetting, "0123456789abcdef0123456789abcdef");
    SdkTools::AdsManager::Instance()->Init();
    Phase("AdsManager::Init returned");
  }
  std::fflush(stdout);
  // Ends here, as a short-lived tool would: the VM is not torn down.
  std::_Exit(0);
}
