/*
 * Moves RGBA pictures between memory and image files through the stb libraries, and reads single
 * pixels with a bounds check. Writing encodes the whole PNG into a string before the file is
 * touched; reading copies the decoded pixels into the Image's own vector. Failures surface as
 * exceptions, with the path quoted in those about files.
 */
#include <stb_image.h>
#include <stb_image_write.h>

#include <memory>
#include <stdexcept>
#include <string>

#include <lumora/platform/engine/quoted.h>
#include <lumora/platform/engine/write_file.h>
#include <lumora/platform/gui/image.h>

namespace plexa::gui {

Pixel Image::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) {
    throw std::out_of_range("pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                            ") is outside the " + std::to_string(width) + "x" +
                            std::to_string(height) + " image");
  }
  // Widened before multiplying, so the offset is not computed in int. In a 10-pixel-wide image,
  // (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
  const std::uint8_t* p = rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

void WritePng(const Image& image, const std::filesystem::path& path) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
    throw std::runtime_error("cannot write an empty or malformed image to " +
                             Quoted(path.string()));
  }
  // Encoded in memory and written by WriteFile, which checks the write and
  // the close (stbi_write_png ignores a failed write).
  std::string png;
  // stb may deliver the PNG in several pieces, so each call appends.
  const auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<std::size_t>(size));
  };
  if (stbi_write_png_to_func(append, &png, image.width, image.height, 4, image.rgba.data(),
                             image.width * 4) == 0) {
    throw std::runtime_error("cannot encode the PNG file " + Quoted(path.string()));
  }
  WriteFile(path, png, "the PNG file");
}

Image ReadImage(const std::filesystem::path& path) {
  int width = 0;
  int height = 0;
  int channels = 0;
  // The 4 asks for RGBA whatever the file holds, so `channels` (the file's own count) goes unused.
  std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
      stbi_load(path.c_str(), &width, &height, &channels, 4), stbi_image_free);
  if (!pixels) throw std::runtime_error("cannot read the image file " + Quoted(path.string()));
  Image image{width, height, {}};
  image.rgba.assign(pixels.get(), pixels.get() + static_cast<size_t>(width) * height * 4);
  return image;
}

}  // namespace plexa::gui
