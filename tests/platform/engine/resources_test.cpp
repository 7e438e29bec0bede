/*
 * Exercises loading text resources by name from one folder, and the key-value settings. Each
 * resource test gets a fresh temporary tree with files inside the folder, a secret next to it and
 * a link leading from inside to that secret. An absent resource comes back as an empty optional,
 * while a name or file that breaks a rule throws ResourceError with an exact message. Both the
 * resource folder and the settings are static state, so they are set or erased around the tests.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <lumora/platform/engine/resources.h>

namespace {

namespace fs = std::filesystem;
using plexa::ResourceError;
using plexa::Resources;

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's trees.
    root = fs::temp_directory_path() / ("lumora-res-" + std::to_string(::getpid()));
    // Clears what an aborted run with the same id may have left; creating the link below would
    // fail if it already existed.
    fs::remove_all(root);
    fs::create_directories(root / "res" / "sub");
    Write(root / "res" / "NullPackConfig.txt", "{\"a\":1}");
    Write(root / "res" / "sub" / "inner.json", "inner");
    Write(root / "secret.txt", "outside");
    fs::create_symlink(root / "secret.txt", root / "res" / "link.txt");
    Resources::SetFolder(root / "res");
  }
  void TearDown() override { fs::remove_all(root); }
  // The temporary stream closes at the end of the statement, so the content is in the file before
  // the next step uses it.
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
  // "./NullPackConfig" names an existing file inside the folder and is refused all the same.
  // "link" has nothing wrong in its spelling; only following it to secret.txt shows that it leaves
  // the folder.
  for (const char* name : {"../secret", "sub/../../secret", "/etc/passwd", "..", "./NullPackConfig",
                           "sub\\inner", "", "link"}) {
    EXPECT_THROW(Resources::LoadText(name), ResourceError) << name;
  }
}

// A refused name is echoed quoted, with what could cut the message, forge a
// log line or drive a terminal written as a visible escape.
TEST_F(ResourcesTest, RefusalsQuoteTheNameWithControlCharactersEscaped) {
  // Gives a control character to a name that passes the checks on its spelling, so the refusal
  // based on the link's target has to escape it too. That message starts with "resource" and not
  // "resource name".
  fs::create_symlink(root / "secret.txt", root / "res" / "bell\a.txt");
  const struct {
    std::string name;
    const char* message;
  } cases[] = {
      {std::string("Null\0Pack", 9), R"(resource name "Null\u0000Pack" refused: contains NUL)"},
      {"../\x1b[2J\nInitReporter",
       R"(resource name "../\u001b[2J\nInitReporter" refused: leaves the resource folder)"},
      {"/\"quoted\"", R"(resource name "/\"quoted\"" refused: absolute path)"},
      {"sub\\x", R"(resource name "sub\\x" refused: contains a backslash)"},
      {"bell\a", R"(resource "bell\u0007" refused: leaves the resource folder)"},
  };
  for (const auto& c : cases) {
    try {
      Resources::LoadText(c.name);
      // Reached only when no exception was thrown, so an accepted name fails the test instead of
      // passing unnoticed.
      ADD_FAILURE() << "accepted " << c.message;
    } catch (const ResourceError& refused) {
      EXPECT_STREQ(refused.what(), c.message);
    }
  }
}

// A file over the cap is refused unread: a sparse file of the cap plus one
// byte (no disk space, no memory) stands for a huge one; one of the cap loads.
TEST_F(ResourcesTest, FilesOverTheCapAreRefusedUnread) {
  const fs::path huge = root / "res" / "Huge.json";
  Write(huge, "");
  fs::resize_file(huge, Resources::kMaxTextBytes + 1);
  try {
    Resources::LoadText("Huge");
    ADD_FAILURE() << "a file over the cap was read";
  } catch (const ResourceError& refused) {
    EXPECT_STREQ(refused.what(),
                 R"(resource "Huge" refused: larger than 1 MiB, the most a resource may hold)");
  }
  // The same file one byte shorter must load, which makes the limit inclusive.
  fs::resize_file(huge, Resources::kMaxTextBytes);
  const auto text = Resources::LoadText("Huge");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->size(), Resources::kMaxTextBytes);
}

}  // namespace

#include <lumora/platform/engine/settings.h>

namespace {

// A value taken from the environment replaces one set before. A variable that exists but is empty
// counts as not given, and the call returns false.
TEST(Settings, SetGetEraseAndEnvironment) {
  using plexa::Settings;
  EXPECT_EQ(Settings::Get("lumora.pubKey"), std::nullopt);
  EXPECT_EQ(Settings::GetOr("lumora.pubKey", "fallback"), "fallback");
  Settings::Set("lumora.pubKey", "k1");
  EXPECT_EQ(Settings::Get("lumora.pubKey"), "k1");
  ::setenv("LUMORA_TEST_SETTING", "from-env", 1);
  EXPECT_TRUE(Settings::SetFromEnvironment("lumora.pubKey", "LUMORA_TEST_SETTING"));
  EXPECT_EQ(Settings::Get("lumora.pubKey"), "from-env");
  ::setenv("LUMORA_TEST_SETTING", "", 1);
  EXPECT_FALSE(Settings::SetFromEnvironment("lumora.pubKey", "LUMORA_TEST_SETTING"));
  // Settings outlive the test, so the key is removed again; the first check above relies on it
  // being unset.
  Settings::Erase("lumora.pubKey");
  EXPECT_EQ(Settings::Get("lumora.pubKey"), std::nullopt);
}

}  // namespace
