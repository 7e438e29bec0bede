#pragma once

#include <string>

namespace plexa {

class Application {
 public:
  // The product name, a setting of the host ("" until set).
  static void SetProductName(std::string name);
  static std::string ProductName();

  // Runs OnApplicationQuit on every live component once and marks the
  // application as quitting; the host ends its frame loop.
  static void Quit();
  static bool IsQuitting();
};

}  // namespace plexa
