/*
 * Picks a font file, keeps its bytes in memory and rasterises from them only the characters that
 * drawn text has asked for. The constructor settles the file and the first sizes; Use then looks
 * up a size, records characters not seen before and sets dirty_ when the atlas no longer covers
 * what is wanted. Build turns the wanted sets into glyph ranges, refills the atlas and notes which
 * characters the file lacks. Until a build has run, Use reports its answer as incomplete and
 * offers the nearest built size instead.
 */
#include <imgui.h>
#include <imgui_internal.h>
#include <stb_truetype.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include <lumora/platform/gui/fonts.h>

namespace plexa::gui {
namespace {

namespace fs = std::filesystem;

constexpr char32_t kFirstPrintableAscii = 0x20;
constexpr char32_t kLastPrintableAscii = 0x7E;
// Dear ImGui's UTF-8 decoder yields this for malformed bytes, so each size wants it from the
// start.
constexpr char32_t kReplacementCharacter = 0xFFFD;
// A common Han character: a font without it cannot show Chinese log lines.
constexpr int kHanProbe = 0x4E2D;

// Well-known CJK font files of Debian packages, best first.
constexpr std::array kKnownFontFiles = {
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
    "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
    "/usr/share/fonts/truetype/arphic/uming.ttc",
};

// Name fragments of CJK fonts, for the directory search.
constexpr std::array kCjkNameHints = {
    "wqy", "cjk", "droidsansfallback", "sourcehan", "uming", "ukai", "simhei", "simsun", "msyh"};

// Returns an empty vector on any failure, which callers treat as "no font here". The stream opens
// at its end so that tellg gives the size; an empty file and a failed tellg (-1) both stop at the
// size check.
std::vector<unsigned char> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return {};
  const std::streamoff size = in.tellg();
  if (size <= 0) return {};
  std::vector<unsigned char> data(static_cast<size_t>(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(data.data()), size)) return {};
  return data;
}

// Carries the bytes along with the path, so that a file read to test it is not read again to use
// it.
struct FoundFont {
  fs::path path;
  std::vector<unsigned char> data;
};

// Whether `data` is a font that stb_truetype (Dear ImGui's rasteriser) can
// open; with `needHan`, also whether it has Chinese glyphs.
bool UsableFont(const std::vector<unsigned char>& data, bool needHan) {
  // stb_truetype gets a bare pointer without a length, so short data, including ReadFile's empty
  // result, has to be turned away here.
  if (data.size() < 12) return false;
  // Index 0 is the first font of a .ttc collection and the whole of a plain font file; a negative
  // offset means the data is neither.
  const int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
  if (offset < 0) return false;
  stbtt_fontinfo info{};
  if (stbtt_InitFont(&info, data.data(), offset) == 0) return false;
  return !needHan || stbtt_FindGlyphIndex(&info, kHanProbe) != 0;
}

// Order matters: the search stops at the first directory with a usable font, so system fonts win
// over the user's own. An unset or empty variable adds no directory.
std::vector<fs::path> FontDirectories() {
  std::vector<fs::path> dirs = {"/usr/share/fonts", "/usr/local/share/fonts"};
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) {
    dirs.emplace_back(fs::path(data) / "fonts");
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    dirs.emplace_back(fs::path(home) / ".local/share/fonts");
    dirs.emplace_back(fs::path(home) / ".fonts");
  }
  return dirs;
}

// Judges by name alone, to avoid reading every font on the system. The file name is lowercased
// before the search: "NotoSansCJK-Regular.ttc" matches through "cjk". The extension is compared as
// written.
bool LooksCjk(const fs::path& path) {
  std::string name = path.filename().string();
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const std::string ext = path.extension().string();
  if (ext != ".ttf" && ext != ".ttc" && ext != ".otf" && ext != ".otc") return false;
  return std::any_of(kCjkNameHints.begin(), kCjkNameHints.end(),
                     [&](const char* hint) { return name.find(hint) != std::string::npos; });
}

// Loads a font that was named explicitly; a bad name is the caller's
// mistake and gets a clear error rather than a silent fallback.
std::vector<unsigned char> LoadNamedFont(const fs::path& path, const char* origin) {
  std::vector<unsigned char> data = ReadFile(path);
  if (data.empty()) {
    throw std::runtime_error(std::string("font file from ") + origin +
                             " cannot be read: " + path.string());
  }
  // Han glyphs are not demanded here: a font chosen explicitly only has to open.
  if (!UsableFont(data, false)) {
    throw std::runtime_error(std::string("font file from ") + origin +
                             " is not a TrueType/OpenType font: " + path.string());
  }
  return data;
}

// The first CJK-capable font among the known files and the font directories.
std::optional<FoundFont> FindSystemFontData() {
  for (const char* known : kKnownFontFiles) {
    std::error_code ec;
    if (!fs::is_regular_file(known, ec)) continue;
    std::vector<unsigned char> data = ReadFile(known);
    if (UsableFont(data, true)) return FoundFont{known, std::move(data)};
  }
  for (const fs::path& dir : FontDirectories()) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) continue;
    std::vector<fs::path> candidates;
    // The error_code forms keep an unreadable directory from throwing. An error while advancing
    // ends the walk of this directory, and the candidates gathered so far are still tried.
    for (auto it = fs::recursive_directory_iterator(
             dir, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      if (it->is_regular_file(ec) && LooksCjk(it->path())) candidates.push_back(it->path());
    }
    // Directory order is arbitrary; sort so that the choice is repeatable.
    std::sort(candidates.begin(), candidates.end());
    for (const fs::path& candidate : candidates) {
      std::vector<unsigned char> data = ReadFile(candidate);
      if (UsableFont(data, true)) return FoundFont{candidate, std::move(data)};
    }
  }
  return std::nullopt;
}

std::uint64_t NextId() {
  static std::uint64_t last = 0;
  return ++last;
}

}  // namespace

std::optional<fs::path> FontSet::FindSystemFont() {
  std::optional<FoundFont> found = FindSystemFontData();
  if (!found) return std::nullopt;
  return found->path;
}

// The first source that is set decides: the options, then the environment variable, then the
// system search. A bad file from either of the first two throws instead of moving on. When nothing
// is found data_ stays empty, and Build uses Dear ImGui's built-in font.
FontSet::FontSet(const FontOptions& options) : id_(NextId()) {
  if (!options.file.empty()) {
    data_ = LoadNamedFont(options.file, "the GUI settings");
    file_ = options.file;
  } else if (const char* env = std::getenv(kFontEnvironmentVariable); env && *env) {
    data_ = LoadNamedFont(env, kFontEnvironmentVariable);
    file_ = env;
  } else if (std::optional<FoundFont> found = FindSystemFontData()) {
    data_ = std::move(found->data);
    file_ = std::move(found->path);
  }
  Entry(kDefaultFontSize);
  for (int size : options.sizes) Entry(size > 0 ? size : kDefaultFontSize);
  for (auto& [size, entry] : sizes_) Want(entry, options.preloadText);
  dirty_ = true;
}

FontSet::~FontSet() = default;

// Finds or creates the record of a size. A new one wants printable ASCII and the replacement
// character, and has no font until the next Build, hence dirty_.
FontSet::SizeEntry& FontSet::Entry(int size) {
  auto [it, inserted] = sizes_.try_emplace(size);
  if (inserted) {
    for (char32_t c = kFirstPrintableAscii; c <= kLastPrintableAscii; ++c) it->second.wanted.set(c);
    it->second.wanted.set(kReplacementCharacter);
    dirty_ = true;
  }
  return it->second;
}

// Adds the characters of `text` to what the next build rasterises, and returns whether the current
// font already covers it. Characters known to be missing from the file count as covered, since no
// rebuild could supply them.
bool FontSet::Want(SizeEntry& entry, std::string_view text) {
  // Without a font file there is nothing more to rasterise.
  if (data_.empty()) return entry.font != nullptr;
  bool complete = entry.font != nullptr;
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end) {
    // Most text is ASCII, which every size holds from the start.
    if (static_cast<unsigned char>(*p) < 0x80) {
      ++p;
      continue;
    }
    unsigned int c = 0;
    p += ImTextCharFromUtf8(&c, p, end);
    // The sets hold 0x10000 bits, so a code point beyond them must be skipped before test is
    // called, which would throw.
    if (c >= 0x10000 || entry.built.test(c) || missing_.test(c)) continue;
    complete = false;
    // Already waiting for the next build: the text is incomplete, but there is nothing new to
    // request.
    if (entry.wanted.test(c)) continue;
    entry.wanted.set(c);
    dirty_ = true;
  }
  return complete;
}

// Packs the set into Dear ImGui's format: inclusive first and last pairs, ended by 0. The
// characters 0x20 to 0x7E plus 0xFFFD give 0x20, 0x7E, 0xFFFD, 0xFFFD, 0. The scan starts at 1
// because a 0 would end the list early.
std::vector<unsigned short> FontSet::RangesOf(const std::bitset<0x10000>& set) {
  std::vector<unsigned short> ranges;
  for (unsigned c = 1; c < 0x10000; ++c) {
    if (!set.test(c)) continue;
    unsigned last = c;
    while (last + 1 < 0x10000 && set.test(last + 1)) ++last;
    ranges.push_back(static_cast<unsigned short>(c));
    ranges.push_back(static_cast<unsigned short>(last));
    c = last;
  }
  ranges.push_back(0);
  return ranges;
}

void FontSet::Build(ImFontAtlas& atlas) {
  const auto start = std::chrono::steady_clock::now();
  // Frees the fonts of the previous build, so ImFont pointers that Use or DefaultFont returned
  // earlier must not be used after this.
  atlas.Clear();
  for (auto& [size, entry] : sizes_) {
    ImFontConfig config;
    config.SizePixels = static_cast<float>(size);
    // Horizontal oversampling sharpens small text; large glyphs do not need
    // it and would only double the atlas.
    config.OversampleH = size < 32 ? 2 : 1;
    config.OversampleV = 1;
    config.PixelSnapH = true;
    if (data_.empty()) {
      entry.font = atlas.AddFontDefault(&config);
      continue;
    }
    // Kept in the entry because the atlas stores only the pointer to the ranges and reads them in
    // atlas.Build below.
    entry.ranges = RangesOf(entry.wanted);
    // The atlas borrows our copy of the file instead of taking one per size.
    config.FontDataOwnedByAtlas = false;
    entry.font = atlas.AddFontFromMemoryTTF(data_.data(), static_cast<int>(data_.size()),
                                            config.SizePixels, &config, entry.ranges.data());
  }
  if (!atlas.Build()) throw std::runtime_error("the GUI font atlas could not be built");
  // Remember what the file lacks, so that drawing it again asks for nothing.
  if (!data_.empty()) {
    for (auto& [size, entry] : sizes_) {
      for (unsigned c = kLastPrintableAscii + 1; c < 0x10000; ++c) {
        if (entry.wanted.test(c) &&
            entry.font->FindGlyphNoFallback(static_cast<ImWchar>(c)) == nullptr) {
          // One set serves all sizes, since they share the same file. Clearing the wanted bit as
          // well keeps the character out of later ranges.
          missing_.set(c);
          entry.wanted.reset(c);
        }
      }
    }
  }
  // Copied after the missing characters were taken out, so `built` claims only what the file could
  // supply.
  for (auto& [size, entry] : sizes_) entry.built = entry.wanted;
  dirty_ = false;
  ++buildCount_;
  lastBuildTime_ = std::chrono::steady_clock::now() - start;
}

// Returns the font to draw with, the size to draw it at and whether all of `text` is covered. May
// set dirty_, but never builds.
FontSet::Choice FontSet::Use(int size, std::string_view text) {
  if (size <= 0) size = kDefaultFontSize;
  SizeEntry& entry = Entry(size);
  const bool complete = Want(entry, text);
  if (entry.font != nullptr) return {entry.font, static_cast<float>(size), complete};
  // Not built yet: draw with the nearest built size, scaled, until the next build.
  ImFont* nearest = nullptr;
  int bestDistance = 0;
  // With 16 and 32 built, a request for 20 compares distances 4 and 12 and draws the 16 font at
  // 20. If no size is built yet, the font returned is null.
  for (const auto& [builtSize, built] : sizes_) {
    if (built.font == nullptr) continue;
    const int distance = std::abs(builtSize - size);
    if (nearest == nullptr || distance < bestDistance) {
      nearest = built.font;
      bestDistance = distance;
    }
  }
  return {nearest, static_cast<float>(size), false};
}

ImFont* FontSet::DefaultFont() const {
  auto it = sizes_.find(kDefaultFontSize);
  return it == sizes_.end() ? nullptr : it->second.font;
}

// Only looks, without requesting the character: a size not built yet answers false even if the
// file has the glyph.
bool FontSet::HasGlyph(int size, char32_t codepoint) const {
  auto it = sizes_.find(size <= 0 ? kDefaultFontSize : size);
  if (it == sizes_.end() || it->second.font == nullptr || codepoint >= 0x10000) return false;
  return it->second.font->FindGlyphNoFallback(static_cast<ImWchar>(codepoint)) != nullptr;
}

std::vector<int> FontSet::BuiltSizes() const {
  std::vector<int> built;
  for (const auto& [size, entry] : sizes_) {
    if (entry.font != nullptr) built.push_back(size);
  }
  return built;
}

}  // namespace plexa::gui
