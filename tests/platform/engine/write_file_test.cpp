// Files written out whole and checked: a write that fails is an error that
// names the file, never a file reported as written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include <lumora/platform/engine/write_file.h>

namespace {

std::string Message(const std::filesystem::path& path) {
  try {
    plexa::WriteFile(path, "text", "the test file");
  } catch (const std::runtime_error& failure) {
    return failure.what();
  }
  return "(written)";
}

TEST(WriteFile, ReplacesTheFileAndFailsLoudlyNamingItQuoted) {
  const auto path = std::filesystem::path(::testing::TempDir()) / "write-file-test.txt";
  plexa::WriteFile(path, "old text, longer", "the test file");
  plexa::WriteFile(path, std::string("new\0text", 8), "the test file");
  std::ifstream in(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
            std::string("new\0text", 8));
  std::filesystem::remove(path);

  // /dev/full opens and takes the bytes into the buffer; the close fails.
  EXPECT_EQ(Message("/dev/full"),
            R"(cannot write the test file to "/dev/full": No space left on device)");
  const auto missing = std::filesystem::path(::testing::TempDir()) / "no-such-folder" / "a\nb";
  EXPECT_EQ(Message(missing), "cannot write the test file to \"" + missing.parent_path().string() +
                                  R"(/a\nb": No such file or directory)");
}

}  // namespace
