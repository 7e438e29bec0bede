#include <lumora/ios/standin/ios_sdk_standin.h>
#include <lumora/platform/engine/engine.h>
#include <lumora/standins/desktop_road.h>

#if LUMORA_ANDROID_ROAD
#include <lumora/platform/java/object.h>
#include <lumora/platform/java/vm.h>
#endif

namespace lumora::standins::detail {

void StartDesktopRoad(const DesktopRoadOptions& options, std::string_view packageClassPath) {
  plexa::Engine::BindMainThread();
  // The road is fixed by the plugin's first call: choose it before anything.
  const AdPlatform platform = options.platform.value_or(SelectedAdPlatform());
  SelectAdPlatform(platform);
  if (platform == AdPlatform::iOS) IOSSdk::Standin::Install();
#if LUMORA_ANDROID_ROAD
  // The package's jars come first, so their classes win over same-named ones in the game's
  // entries.
  std::string classPath(packageClassPath);
  for (const std::string& entry : options.classPath) {
    if (!classPath.empty()) classPath += ':';
    classPath += entry;
  }
  plexa::java::Vm::Create(classPath, options.jvmOptions);
  // The game's activity, which a device has before the game starts.
  plexa::java::Class::ForName("plexa.standins.HostActivity").CallStatic<void>("install");
#else
  (void)packageClassPath;
#endif
}

}  // namespace lumora::standins::detail
