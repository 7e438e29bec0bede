// std::filesystem, which sets the plugin's minimum iOS: it compiles for
// iOS 13 and is refused for iOS 12 (scripts/test.sh builds both).
#include <filesystem>
#include <string>

std::string FileName(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}
