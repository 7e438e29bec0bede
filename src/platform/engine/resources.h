#pragma once

// Text resources loaded by name from the resource folder. A name is a
// relative path without "." or ".." parts; one that would leave the folder is
// refused with ResourceError and never opened. Messages quote the name with
// its control characters escaped.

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
  static void SetFolder(std::filesystem::path folder);
  static std::filesystem::path Folder();

  // The text of resource `name`: the file `name`, or `name` with one of the
  // extensions .txt, .json or .bytes. Empty when there is no such resource.
  static std::optional<std::string> LoadText(std::string_view name);
};

}  // namespace plexa

LUMORA_API_END
