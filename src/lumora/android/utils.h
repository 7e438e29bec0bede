#pragma once

// The Android toolbox shared by the Android side: the Java class names it
// uses, the host player class, the current activity, and the conversion of a
// text map into a Java hash map.

#include <map>
#include <optional>
#include <string>

#include <lumora/platform/events/api.h>
#include <lumora/platform/java/object.h>

LUMORA_API_BEGIN

namespace AndroidSdk::Utils {

class Utils {
 public:
  Utils() = delete;

  static const std::string plexa_class;
  static const std::string analytics_class;
  static const std::string analytics_builder_class;
  static const std::string quendaH_class;
  static const std::string quenda_class;
  static const std::string quenda_builder_class;
  static const std::string quenda_holder;
  static const std::string quenda_reward_class;
  static const std::string quenda_reward_load_listener;
  static const std::string quenda_reward_show_listener;
  static const std::string quenda_analytics_provide;
  static const std::string interstitial_class;
  static const std::string inter_listener_class;
  static const std::string banner_class;
  static const std::string banner_listener_class;

  // A new handle of the host player class on every call.
  static plexa::java::Class GetPlexaClass();
  // The current Android activity (an empty handle when there is none).
  static plexa::java::Object GetPlexaObject();
  // A new java.util.HashMap with the same entries, or nothing for no dictionary.
  static std::optional<plexa::java::Object> dicToMap(
      const std::optional<std::map<std::string, std::string>>& dictionary);
};

}  // namespace AndroidSdk::Utils

LUMORA_API_END
