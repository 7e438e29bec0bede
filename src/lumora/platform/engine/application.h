#pragma once

#include <string>

#include <lumora/platform/events/api.h>

LUMORA_API_BEGIN

namespace plexa {

class Application {
 public:
  // The product name, a setting of the host ("" until set).
  static void SetProductName(std::string name);
  static std::string ProductName();

  // Runs OnApplicationQuit on every live component once and marks the
  // application as quitting; the host ends its frame loop. A quit step that
  // throws is logged as an exception entry ("OnApplicationQuit threw: ...")
  // and the components after it still get theirs.
  static void Quit();
  static bool IsQuitting();
};

}  // namespace plexa

LUMORA_API_END
