#pragma once

// The fonts of the GUI: one font file (CJK-capable, so Chinese log lines read)
// rasterised into Dear ImGui's atlas at each size the controls use.
//
// A CJK font has tens of thousands of glyphs; rasterising all of them at 60
// pixels would take a long time and a huge texture. So the atlas holds, per
// size, printable ASCII plus the characters that controls have actually
// drawn at that size (and any preload text). A control drawing a character
// the atlas lacks asks for it; the host rebuilds the atlas before the next
// frame. Characters the font file does not have are asked for only once.

#include <bitset>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <lumora/platform/gui/style.h>

struct ImFont;
struct ImFontAtlas;

namespace plexa::gui {

// Environment variable naming the font file; it wins over the system's fonts.
inline constexpr const char* kFontEnvironmentVariable = "LUMORA_FONT";

struct FontOptions {
  // The font file (TrueType, OpenType or a collection; the first face is
  // used). Empty: the file named by LUMORA_FONT, else a CJK font found among
  // the system's fonts, else Dear ImGui's built-in font (ASCII only).
  std::filesystem::path file;
  // Sizes rasterised from the start; other sizes are added when first used.
  std::vector<int> sizes = {kDefaultFontSize, 60};
  // Characters rasterised at every size from the start (UTF-8).
  std::string preloadText;
};

class FontSet {
 public:
  // Throws std::runtime_error when an explicitly named file (options or
  // LUMORA_FONT) is missing or not a font.
  explicit FontSet(const FontOptions& options);
  ~FontSet();
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;

  // The font file in use; empty when Dear ImGui's built-in font serves.
  const std::filesystem::path& File() const { return file_; }

  // The first CJK-capable font among the usual system locations and the
  // fontconfig directories; LUMORA_FONT is not consulted.
  static std::optional<std::filesystem::path> FindSystemFont();

  // Whether sizes or characters were asked for since the last build.
  bool NeedsBuild() const { return dirty_; }
  // Rebuilds `atlas` from scratch. Call between frames only: it invalidates
  // every ImFont of the previous build.
  void Build(ImFontAtlas& atlas);
  std::chrono::duration<double, std::milli> LastBuildTime() const { return lastBuildTime_; }
  int BuildCount() const { return buildCount_; }
  // Tells font sets apart, also one made where another was freed.
  std::uint64_t Id() const { return id_; }

  struct Choice {
    ImFont* font = nullptr;
    float size =
        0.0f;  // the pixel size to draw at (the font is scaled when it was built for another)
    // Whether the atlas already holds the text at this size: every character
    // the font file has is rasterised, so measuring the text gives its final
    // size. False until the next build when characters or the size were asked for.
    bool complete = false;
  };
  // The font for drawing `text` at `size` pixels (0: the default size). Asks
  // for the size and for the characters of `text` that the atlas lacks.
  Choice Use(int size, std::string_view text);
  ImFont* DefaultFont() const;

  // Whether the atlas holds a glyph of `codepoint` rasterised at `size`.
  bool HasGlyph(int size, char32_t codepoint) const;
  // The sizes in the atlas now.
  std::vector<int> BuiltSizes() const;

 private:
  struct SizeEntry {
    std::bitset<0x10000> wanted;  // Dear ImGui draws only the Basic Multilingual Plane
    std::bitset<0x10000> built;   // what the last build rasterised (wanted, less missing_)
    std::vector<unsigned short> ranges;
    ImFont* font = nullptr;  // null until built
  };

  SizeEntry& Entry(int size);
  // Asks for the characters of `text` that `entry` lacks; returns whether
  // the last build holds all that the font file has.
  bool Want(SizeEntry& entry, std::string_view text);
  static std::vector<unsigned short> RangesOf(const std::bitset<0x10000>& set);

  std::filesystem::path file_;
  std::vector<unsigned char> data_;
  std::map<int, SizeEntry> sizes_;
  std::bitset<0x10000> missing_;  // characters the font file has no glyph for
  bool dirty_ = true;
  std::chrono::duration<double, std::milli> lastBuildTime_{0};
  int buildCount_ = 0;
  std::uint64_t id_;
};

}  // namespace plexa::gui
