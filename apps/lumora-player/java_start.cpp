#include "java_start.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <lumora/ads_api/lm_ads.h>
#include <lumora/standins/desktop_road.h>

namespace lumora::player {
namespace {

std::vector<std::string> SplitWords(const char* text) {
  std::vector<std::string> words;
  if (text == nullptr) return words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.push_back(std::move(word));
  return words;
}

}  // namespace

void StartJava(const Installation& installation, bool ios) {
  for (const auto& jar : {installation.engineJar, installation.standinsJar}) {
    if (!std::filesystem::exists(jar)) {
      throw std::runtime_error("the jar " + jar.string() +
                               " is missing (build the lumora-player target)");
    }
  }
  standins::DesktopRoadOptions road;
  road.platform = ios ? AdPlatform::iOS : AdPlatform::Android;
  // Standard output carries the engine log alone.
  road.vmOutputToStandardError = true;
  // A session of any length keeps a flat footprint: HotSpot's defaults size
  // the heap for a server (hundreds of MB before the first collection, every
  // new page resident), so a small young generation is reused instead; the C
  // heap's freed pages are given back every few seconds; and the stand-ins
  // keep no record of calls, which only the tests read. LUMORA_JVM_OPTIONS
  // come after these and so override them.
  road.jvmOptions = {"-XX:+UseSerialGC", "-Xmn4m", "-XX:TrimNativeHeapInterval=5000",
                     "-Dplexa.standins.record=false"};
  for (std::string& word : SplitWords(std::getenv("LUMORA_JVM_OPTIONS"))) {
    road.jvmOptions.push_back(std::move(word));
  }
  standins::StartDesktopRoad(
      road, installation.engineJar.string() + ":" + installation.standinsJar.string());
}

}  // namespace lumora::player
