#pragma once

// Text resources loaded by name from the resource folder. A name is a
// relative path without "." or ".." parts; one that would leave the folder is
// refused with ResourceError and never opened, and so is a file larger than
// kMaxTextBytes (never read). Messages quote the name with its control
// characters escaped.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <lumora/platform/events/api.h>

LUMORA_API_BEGIN

namespace plexa {

class ResourceError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

class Resources {
 public:
  // The most a text resource may hold, 1 MiB: resources are configs the game
  // ships (a base-info record of many builds is a few kB), and the payload
  // reader refuses a larger text too; a larger file is a packaging fault,
  // whose reading would only cost the memory and time of its size.
  static constexpr std::size_t kMaxTextBytes = std::size_t{1} << 20;

  static void SetFolder(std::filesystem::path folder);
  static std::filesystem::path Folder();

  // The text of resource `name`: the file `name`, or `name` with one of the
  // extensions .txt, .json or .bytes. Empty when there is no such resource;
  // ResourceError when the name or the file is refused.
  static std::optional<std::string> LoadText(std::string_view name);
};

}  // namespace plexa

LUMORA_API_END
