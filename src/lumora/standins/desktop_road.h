#pragma once

// The desktop road in one call. A game on the desktop runs the plugin against
// the stand-ins of the native SDKs; StartDesktopRoad sets that up from the
// thread that will run the frames:
//
//   lumora::standins::StartDesktopRoad();   // or with options, below
//   plexa::Settings::Set(SdkTools::AdsManager::kPubKeySetting, publisherKey);
//   SdkTools::AdsManager::Instance()->Init();
//
// It binds the calling thread as the engine's main thread, chooses the ad
// road, starts the Java VM with the package's own jars (the engine's Java
// side and the stand-ins, found where the package put them) followed by the
// game's class path entries and VM options, and installs the stand-in host
// activity, which the SDK start-up and the analytics start read as on a
// device. On the iOS road it also installs the C++ stand-in of the iOS native
// SDK (IOSSdk::Standin). The configuration without Java (ios) starts no VM
// and has only the iOS road.
//
// It is the same as the five steps a game may also take itself:
// Engine::BindMainThread, SelectAdPlatform, java::Vm::Create,
// kHostActivityClass's install() and IOSSdk::Standin::Install.
//
// The package's jars are found from where this header is: in an installed
// package, PREFIX/include/lumora/standins/desktop_road.h has them in
// PREFIX/share/lumora/java, so the installed library itself names no path.
// A build that adds the plugin as a subfolder gets the build tree's jars as
// LUMORA_STANDINS_CLASS_PATH from Lumora::standins, which a game may also
// define itself.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <lumora/ads_api/lm_ads.h>

namespace lumora::standins {

struct DesktopRoadOptions {
  // The road of every ad call; by default the build's own (Android, or iOS
  // in the configuration without Java).
  std::optional<AdPlatform> platform;
  // Options of the Java VM (e.g. "-Xcheck:jni", "-Dname=value").
  std::vector<std::string> jvmOptions;
  // The game's own class path entries, after the package's jars.
  std::vector<std::string> classPath;
  // What the VM prints (its warnings, -Xlog lines) goes to standard error
  // instead of standard output, which then carries the game's own output
  // alone (as the desktop player keeps it).
  bool vmOutputToStandardError = false;
};

// The Java class of the stand-in host activity that the road installs.
inline constexpr const char* kHostActivityClass = "plexa.standins.HostActivity";

// The same start with the package's jars given (separated by ':'; empty
// without Java), for a host that carries its own copy of them, as the
// desktop player does beside its binary.
void StartDesktopRoad(const DesktopRoadOptions& options, std::string_view packageClassPath);

namespace detail {
// The jars of the installed package whose desktop_road.h is `header` (this
// header's __FILE__ in the game's build); throws plexa::java::Error when they
// are not there.
std::string InstalledClassPath(std::string_view header);
}  // namespace detail

// Throws std::logic_error when the road cannot be chosen (after the
// plugin's first call, or Android without Java) and plexa::java::Error when
// the VM cannot start (one exists already, a jar is missing).
inline void StartDesktopRoad(const DesktopRoadOptions& options = {}) {
#ifdef LUMORA_STANDINS_CLASS_PATH
  StartDesktopRoad(options, LUMORA_STANDINS_CLASS_PATH);
#else
  StartDesktopRoad(options, detail::InstalledClassPath(__FILE__));
#endif
}

}  // namespace lumora::standins
