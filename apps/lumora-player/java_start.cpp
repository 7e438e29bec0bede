#include "java_start.h"

#include <jni.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <lumora/platform/java/object.h>
#include <lumora/platform/java/vm.h>

namespace lumora::player {
namespace {

constexpr const char* kHostActivity = "plexa.standins.HostActivity";

// What the VM prints goes to standard error too.
jint JNICALL VmOutputToStderr(FILE* /*stream*/, const char* format, va_list args) {
  return std::vfprintf(stderr, format, args);
}

std::vector<std::string> SplitWords(const char* text) {
  std::vector<std::string> words;
  if (text == nullptr) return words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.push_back(std::move(word));
  return words;
}

}  // namespace

void StartJava(const Installation& installation) {
  for (const auto& jar : {installation.engineJar, installation.standinsJar}) {
    if (!std::filesystem::exists(jar)) {
      throw std::runtime_error("the jar " + jar.string() +
                               " is missing (build the lumora-player target)");
    }
  }
  plexa::java::VmHooks hooks;
  hooks.vfprintf = &VmOutputToStderr;
  // A session of any length keeps a flat footprint: HotSpot's defaults size
  // the heap for a server (hundreds of MB before the first collection, every
  // new page resident), so a small young generation is reused instead; the C
  // heap's freed pages are given back every few seconds; and the stand-ins
  // keep no record of calls, which only the tests read. LUMORA_JVM_OPTIONS
  // come after these and so override them.
  std::vector<std::string> vmOptions = {"-XX:+UseSerialGC", "-Xmn4m",
                                        "-XX:TrimNativeHeapInterval=5000",
                                        "-Dplexa.standins.record=false"};
  for (std::string& word : SplitWords(std::getenv("LUMORA_JVM_OPTIONS"))) {
    vmOptions.push_back(std::move(word));
  }
  plexa::java::Vm::Create(installation.engineJar.string() + ":" + installation.standinsJar.string(),
                          vmOptions, hooks);
  // The game's activity, as a device has it: the SDK start-up and the
  // analytics start read it from the host player class.
  plexa::java::Class::ForName(kHostActivity).CallStatic<void>("install");
}

}  // namespace lumora::player
