// Screenshots as PNG files: written and read back, and a failed write is an
// error naming the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include <lumora/platform/gui/image.h>

namespace {

using plexa::gui::Image;
using plexa::gui::Pixel;

TEST(Image, PngFileKeepsThePixelsAndAFailedWriteIsAnError) {
  // Four bytes per pixel, red, green, blue, alpha: opaque red, then blue at alpha 128, so a lost
  // or premultiplied alpha would show.
  const Image image{2, 1, {255, 0, 0, 255, 0, 0, 255, 128}};
  const auto path = std::filesystem::path(::testing::TempDir()) / "image-test.png";
  plexa::gui::WritePng(image, path);
  const Image read = plexa::gui::ReadImage(path);
  std::filesystem::remove(path);
  EXPECT_EQ(read.width, 2);
  EXPECT_EQ(read.height, 1);
  EXPECT_EQ(read.At(0, 0), (Pixel{255, 0, 0, 255}));
  EXPECT_EQ(read.At(1, 0), (Pixel{0, 0, 255, 128}));

  try {
    // On Linux this device opens normally but fails writes with "no space left", so the error
    // comes from writing the data, not from opening the file.
    plexa::gui::WritePng(image, "/dev/full");
    ADD_FAILURE() << "a PNG file written to /dev/full";
  } catch (const std::runtime_error& failure) {
    EXPECT_STREQ(failure.what(),
                 R"(cannot write the PNG file to "/dev/full": No space left on device)");
  }
}

}  // namespace
