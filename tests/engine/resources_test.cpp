/*
 * Checks that a text resource is read by name from one configured folder, with the extension
 * optional, and that names leading outside it are refused. Each test builds its own small tree,
 * plants a file beside the folder as bait, and points the loader at the folder before loading.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/engine/resources.h"

namespace {

namespace fs = std::filesystem;
using plexa::ResourceError;
using plexa::Resources;

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("lumora-res-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "res" / "sub");
    Write(root / "res" / "NullPackConfig.txt", "{\"a\":1}");
    Write(root / "res" / "sub" / "inner.json", "inner");
    Write(root / "secret.txt", "outside");
    fs::create_symlink(root / "secret.txt", root / "res" / "link.txt");
    Resources::SetFolder(root / "res");
  }
  void TearDown() override { fs::remove_all(root); }
  static void Write(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }
  fs::path root;
};

TEST_F(ResourcesTest, LoadsByNameWithOrWithoutExtension) {
  EXPECT_EQ(Resources::LoadText("NullPackConfig"), "{\"a\":1}");
  EXPECT_EQ(Resources::LoadText("NullPackConfig.txt"), "{\"a\":1}");
  EXPECT_EQ(Resources::LoadText("sub/inner"), "inner");
  EXPECT_EQ(Resources::LoadText("Missing"), std::nullopt);
}

TEST_F(ResourcesTest, NamesThatLeaveTheFolderAreRefused) {
  // Refusal goes beyond the spelling: link is a plain name, but link.txt points outside res;
  // ./NullPackConfig stays inside and still throws.
  for (const char* name : {"../secret", "sub/../../secret", "/etc/passwd", "..", "./NullPackConfig",
                           "sub\\inner", "", "link"}) {
    EXPECT_THROW(Resources::LoadText(name), ResourceError) << name;
  }
}

}  // namespace
