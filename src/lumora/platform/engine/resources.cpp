#include <algorithm>
#include <fstream>
#include <mutex>
#include <string>

#include <lumora/platform/engine/quoted.h>
#include <lumora/platform/engine/resources.h>

namespace plexa {
namespace {

std::mutex gFolderMutex;
std::filesystem::path& FolderStorage() {
  static auto* folder = new std::filesystem::path("resources");
  return *folder;
}

// A resource name is a relative path of plain parts: no root, no "." or
// "..", no backslash (which is a separator on other systems), no NUL.
void CheckName(std::string_view name) {
  auto refuse = [&](const char* why) {
    throw ResourceError("resource name " + Quoted(name) + " refused: " + why);
  };
  if (name.empty()) refuse("empty");
  if (name.find('\0') != std::string_view::npos) refuse("contains NUL");
  if (name.find('\\') != std::string_view::npos) refuse("contains a backslash");
  const std::filesystem::path path{std::string(name)};
  if (path.has_root_path()) refuse("absolute path");
  for (const auto& part : path) {
    if (part == "." || part == "..") refuse("leaves the resource folder");
  }
}

}  // namespace

void Resources::SetFolder(std::filesystem::path folder) {
  std::lock_guard lock(gFolderMutex);
  FolderStorage() = std::move(folder);
}

std::filesystem::path Resources::Folder() {
  std::lock_guard lock(gFolderMutex);
  return FolderStorage();
}

std::optional<std::string> Resources::LoadText(std::string_view name) {
  CheckName(name);
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path folder = fs::weakly_canonical(Folder(), ec);
  if (ec) return std::nullopt;
  for (const char* extension : {"", ".txt", ".json", ".bytes"}) {
    const fs::path candidate = folder / (std::string(name) + extension);
    if (!fs::is_regular_file(candidate, ec)) continue;
    // A symbolic link inside the folder must not lead out of it either.
    const fs::path real = fs::weakly_canonical(candidate, ec);
    if (ec) continue;
    auto [end, _] = std::mismatch(folder.begin(), folder.end(), real.begin(), real.end());
    if (end != folder.end())
      throw ResourceError("resource " + Quoted(name) + " refused: leaves the resource folder");
    const auto tooLarge = [&] {
      return ResourceError("resource " + Quoted(name) + " refused: larger than " +
                           std::to_string(Resources::kMaxTextBytes >> 20) +
                           " MiB, the most a resource may hold");
    };
    const auto size = fs::file_size(real, ec);
    if (!ec && size > Resources::kMaxTextBytes) throw tooLarge();
    std::ifstream in(real, std::ios::binary);
    if (!in) continue;
    // One byte past the cap tells a file that grew since it was measured.
    std::string text(Resources::kMaxTextBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > Resources::kMaxTextBytes) throw tooLarge();
    return text;
  }
  return std::nullopt;
}

}  // namespace plexa
