#pragma once

// Settings that the integrating game (or the desktop host, from its command
// line or environment) supplies before the plugin needs them: publisher key,
// dev keys, app ids. The plugin reads them here instead of carrying literals,
// and never logs their values.

#include <optional>
#include <string>
#include <string_view>

#include <lumora/platform/events/api.h>

LUMORA_API_BEGIN

namespace plexa {

class Settings {
 public:
  static void Set(std::string_view key, std::string value);
  static void Erase(std::string_view key);
  // The value of `key`, or empty when it was never set.
  static std::optional<std::string> Get(std::string_view key);
  // The value of `key`, or `fallback` when it was never set.
  static std::string GetOr(std::string_view key, std::string_view fallback);
  // Sets `key` from the environment variable `variable` when that is set and
  // not empty; returns whether it did.
  static bool SetFromEnvironment(std::string_view key, const char* variable);
};

}  // namespace plexa

LUMORA_API_END
