#include <filesystem>

#include <lumora/ios/standin/ios_sdk_standin.h>
#include <lumora/platform/engine/engine.h>
#include <lumora/standins/desktop_road.h>

#if LUMORA_ANDROID_ROAD
#include <jni.h>

#include <cstdarg>
#include <cstdio>

#include <lumora/platform/java/exception.h>
#include <lumora/platform/java/object.h>
#include <lumora/platform/java/vm.h>
#endif

namespace lumora::standins {

#if LUMORA_ANDROID_ROAD
namespace {
jint JNICALL VmOutputToStandardError(FILE* /*stream*/, const char* format, va_list args) {
  return std::vfprintf(stderr, format, args);
}
}  // namespace
#endif

namespace detail {

std::string InstalledClassPath(std::string_view header) {
#if LUMORA_ANDROID_ROAD
  namespace fs = std::filesystem;
  // PREFIX/<includedir>/lumora/standins/desktop_road.h: up four folders
  // (one more for each folder of a deeper include directory).
  fs::path prefix = fs::absolute(fs::path(header)).lexically_normal().parent_path();
  // One step up per folder: with "include" as include directory, /opt/x/include/lumora/standins
  // takes three steps and ends at /opt/x.
  for (const auto& part : fs::path(LUMORA_INSTALL_INCLUDEDIR "/lumora/standins")) {
    (void)part;
    prefix = prefix.parent_path();
  }
  const fs::path java = prefix / LUMORA_INSTALL_JAVADIR;
  std::string classPath;
  for (const char* jar : {"lumora-engine.jar", "lumora-standins.jar"}) {
    // A Java VM ignores class path entries that do not exist, so without this check a missing jar
    // would only surface later as a class not found.
    if (!fs::is_regular_file(java / jar)) {
      throw plexa::java::Error("the desktop road cannot start: no " + (java / jar).string() +
                               " beside the installed headers (define LUMORA_STANDINS_CLASS_PATH "
                               "as the jars' class path)");
    }
    if (!classPath.empty()) classPath += ':';
    classPath += (java / jar).string();
  }
  return classPath;
#else
  (void)header;
  return {};
#endif
}

}  // namespace detail

void StartDesktopRoad(const DesktopRoadOptions& options, std::string_view packageClassPath) {
  plexa::Engine::BindMainThread();
  // The road is fixed by the plugin's first call: choose it before anything.
  const AdPlatform platform = options.platform.value_or(SelectedAdPlatform());
  SelectAdPlatform(platform);
  // In a build with Java, the VM below starts on the iOS road too.
  if (platform == AdPlatform::iOS) IOSSdk::Standin::Install();
#if LUMORA_ANDROID_ROAD
  // Java searches the class path in order, so the package's jars win over a game entry that holds
  // a class of the same name.
  std::string classPath(packageClassPath);
  for (const std::string& entry : options.classPath) {
    // No separator goes before the first entry, because Java reads an empty entry as the current
    // directory.
    if (!classPath.empty()) classPath += ':';
    classPath += entry;
  }
  plexa::java::VmHooks hooks;
  if (options.vmOutputToStandardError) hooks.vfprintf = &VmOutputToStandardError;
  // The VM must exist before the host activity's class can be looked up.
  plexa::java::Vm::Create(classPath, options.jvmOptions, hooks);
  // The game's activity, which a device has before the game starts.
  plexa::java::Class::ForName(kHostActivityClass).CallStatic<void>("install");
#else
  (void)packageClassPath;
#endif
}

}  // namespace lumora::standins
