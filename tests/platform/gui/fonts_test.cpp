/*
 * Checks which font the GUI loads, when glyphs and sizes enter its atlas, and how unusable font
 * files are reported. The fixture tests draw text through the headless host and then ask its font
 * set for glyphs, sizes or the number of builds. Glyphs come on demand, by the frame after the one
 * that drew them, so these tests run two frames before they look. The option tests make their own
 * host or font set; two of them set an environment variable shared by the whole process and must
 * unset it again.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include <lumora/platform/gui/fonts.h>

#include "headless_fixture.h"

namespace plexa::gui {
namespace {

using testing::HeadlessGuiTest;

// Characters of the system's Chinese log lines and their full-width punctuation.
constexpr char32_t kDiao = U'调';
constexpr char32_t kGuang = U'广';
constexpr char32_t kFullWidthBang = U'！';

class FontsTest : public HeadlessGuiTest {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so a machine without a font
    // reports this message and not a string of missing glyphs.
    ASSERT_FALSE(host.Fonts().File().empty())
        << "no CJK font found: install fonts-wqy-microhei or set LUMORA_FONT";
  }
};

TEST_F(FontsTest, UsesACjkFontOfTheSystem) {
  EXPECT_EQ(host.Fonts().File(), FontSet::FindSystemFont());
}

TEST_F(FontsTest, ScenesFontSizesAreThereFromTheStart) {
  EXPECT_EQ(host.Fonts().BuiltSizes(), (std::vector<int>{kDefaultFontSize, 60}));
}

TEST_F(FontsTest, DrawnChineseTextGetsItsGlyphsByTheNextFrame) {
  Style log;
  log.fontSize = 20;
  pass = [&] {
    BeginScrollView({0, 0});
    layout::Label("[2024-01-02 03:04:05Z][tag]\r\n调用init Android\r\n", log);
    layout::Label("Plexa reward ad closed！", log);
    layout::Label("广告", log);
    EndScrollView();
  };
  // The glyphs must be absent at first, or finding them later would not show that drawing brought
  // them in.
  for (char32_t c : {kDiao, kGuang, kFullWidthBang}) EXPECT_FALSE(host.Fonts().HasGlyph(20, c));
  host.RunFrame(pass);
  host.RunFrame(pass);
  for (char32_t c : {kDiao, kGuang, kFullWidthBang}) {
    EXPECT_TRUE(host.Fonts().HasGlyph(20, c)) << static_cast<unsigned>(c);
  }
  // Only at the size that drew them.
  EXPECT_FALSE(host.Fonts().HasGlyph(60, kDiao));
}

TEST_F(FontsTest, AtlasIsNotRebuiltWhileNothingNewIsDrawn) {
  pass = [] { Label({0, 0, 400, 40}, "调用init Quenda"); };
  host.RunFrame(pass);
  host.RunFrame(pass);
  // Taken after two frames, so the builds this text needs are already counted and the five frames
  // that follow must add none.
  const int builds = host.Fonts().BuildCount();
  for (int i = 0; i < 5; ++i) host.RunFrame(pass);
  EXPECT_EQ(host.Fonts().BuildCount(), builds);
}

TEST_F(FontsTest, CharactersTheFontLacksAreAskedForOnce) {
  pass = [] { Label({0, 0, 400, 40}, "\xEE\x80\x80"); };  // U+E000, private use
  host.RunFrame(pass);
  host.RunFrame(pass);
  // The glyph stays missing however often it is drawn. A steady count shows that its absence is
  // remembered and does not cause a rebuild in each frame.
  const int builds = host.Fonts().BuildCount();
  for (int i = 0; i < 5; ++i) host.RunFrame(pass);
  EXPECT_EQ(host.Fonts().BuildCount(), builds);
  EXPECT_FALSE(host.Fonts().HasGlyph(kDefaultFontSize, 0xE000));
}

TEST_F(FontsTest, NewSizeIsAddedWhenFirstUsed) {
  Style big;
  big.fontSize = 33;
  pass = [&] { Label({0, 0, 400, 40}, "size", big); };
  host.RunFrame(pass);
  host.RunFrame(pass);
  // The new size stands before 60 although it was added after it, so the sizes are listed in
  // ascending order and not in order of use.
  EXPECT_EQ(host.Fonts().BuiltSizes(), (std::vector<int>{kDefaultFontSize, 33, 60}));
}

TEST(FontOptionsTest, PreloadTextIsThereFromTheStart) {
  HostOptions options;
  // No frame is run in this test, so the glyphs can only come from this text, and they must be
  // there at both initial sizes.
  options.fonts.preloadText = "调用广告！";
  HeadlessHost host(options);
  ASSERT_FALSE(host.Fonts().File().empty());
  for (int size : {kDefaultFontSize, 60}) {
    for (char32_t c : {kDiao, kGuang, kFullWidthBang}) EXPECT_TRUE(host.Fonts().HasGlyph(size, c));
  }
}

TEST(FontOptionsTest, EnvironmentVariableNamesTheFont) {
  const std::optional<std::filesystem::path> system = FontSet::FindSystemFont();
  ASSERT_TRUE(system.has_value());
  // The font is copied to a path of its own, so the comparison can tell the variable's choice from
  // the one the system search makes.
  const std::filesystem::path copy = std::filesystem::path(::testing::TempDir()) / "gui-font.ttc";
  std::filesystem::copy_file(*system, copy, std::filesystem::copy_options::overwrite_existing);
  setenv(kFontEnvironmentVariable, copy.c_str(), 1);
  FontSet fonts(FontOptions{});
  // Unset before the check, since a font set made later in this process would otherwise pick up
  // the copy as well.
  unsetenv(kFontEnvironmentVariable);
  EXPECT_EQ(fonts.File(), copy);
}

TEST(FontOptionsTest, BadFontFilesAreRejectedWithTheirName) {
  const std::filesystem::path notAFont =
      std::filesystem::path(::testing::TempDir()) / "not-a-font.ttf";
  // The temporary stream closes at the end of the statement, so the text is in the file before a
  // font set reads it.
  std::ofstream(notAFont) << "plain text, no font tables here";
  struct Case {
    std::filesystem::path file;
    std::string message;
  };
  // Two separate failures: a file that cannot be read at all, and one that can be read but holds
  // no font. Each message must name the file.
  const Case cases[] = {
      {"/nonexistent/font.ttf",
       "font file from the GUI settings cannot be read: /nonexistent/font.ttf"},
      {notAFont,
       "font file from the GUI settings is not a TrueType/OpenType font: " + notAFont.string()},
  };
  for (const Case& c : cases) {
    FontOptions options;
    options.file = c.file;
    try {
      FontSet fonts(options);
      ADD_FAILURE() << "accepted " << c.file;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(e.what(), c.message);
    }
  }
  setenv(kFontEnvironmentVariable, "/nonexistent/env.ttf", 1);
  try {
    FontSet fonts(FontOptions{});
    // Does not return from the test as FAIL would, so the variable is unset below even when no
    // exception comes.
    ADD_FAILURE() << "accepted a missing LUMORA_FONT";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "font file from LUMORA_FONT cannot be read: /nonexistent/env.ttf");
  }
  unsetenv(kFontEnvironmentVariable);
}

}  // namespace
}  // namespace plexa::gui
