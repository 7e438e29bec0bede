#pragma once

// An RGBA picture of a rendered frame, and its PNG file.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace plexa::gui {

struct Pixel {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 0;

  friend bool operator==(const Pixel&, const Pixel&) = default;
};

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // rows top to bottom, 4 bytes per pixel

  // Throws std::out_of_range outside the picture.
  Pixel At(int x, int y) const;
};

// Writes `image` as a PNG file; throws std::runtime_error when it cannot.
void WritePng(const Image& image, const std::filesystem::path& path);
// Reads a PNG (or other stb_image format) file as RGBA; throws std::runtime_error when it cannot.
Image ReadImage(const std::filesystem::path& path);

}  // namespace plexa::gui
