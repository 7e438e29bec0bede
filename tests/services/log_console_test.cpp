// The on-screen log console's GUI pass, driven through a headless host with
// clicks where a user would make them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <lumora/platform/engine/log.h>
#include <lumora/platform/engine/scene.h>
#include <lumora/services/log_component.h>

#include "gui_driver.h"
#include "log_capture.h"

namespace {

using plexa::gui::ControlKind;
using plexa::gui::Rect;
using Lines = std::vector<std::string>;

// One drawn control cut down to its kind, label and rectangle, so that a whole frame can be
// compared with ==; the stream operator makes gtest print a mismatch in readable form.
struct Drawn {
  ControlKind kind;
  std::string label;
  Rect rect;
  friend bool operator==(const Drawn&, const Drawn&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Drawn& d) {
    return out << plexa::gui::ToString(d.kind) << " \"" << d.label << "\" (" << d.rect.x << ", "
               << d.rect.y << ", " << d.rect.width << ", " << d.rect.height << ")";
  }
};

class LogConsoleTest : public ::testing::Test {
 protected:
  // The first frame runs here so that the buttons are already in the frame record when a test
  // clicks one by its label.
  void SetUp() override {
    plexa::Engine::BindMainThread();
    console = plexa::CreateObject("Console")->AddComponent<LogComponent>();
    gui.Frame();
  }

  // Copies the values out of the record, so a result stays good after further frames.
  std::vector<Drawn> Controls() const {
    std::vector<Drawn> drawn;
    for (const auto& c : gui.LastFrame().Controls()) drawn.push_back({c.kind, c.label, c.rect});
    return drawn;
  }

  // The entries the console collected whose message is `message`.
  static bool IsEntryOf(const std::string& entry, const std::string& message) {
    // Only the end is compared; whatever stands before the tag is ignored. A message logged
    // without a stack ends in the line break that otherwise comes before the stack.
    return entry.ends_with("][tag]\r\n" + message + "\r\n");
  }

  lumora::testing::LogCapture log;  // keeps standard output quiet
  lumora::testing::GuiDriver gui;
  std::shared_ptr<LogComponent> console;
};

// In drawing order, since the vectors are compared element by element. Both areas end at y 160,
// above the log area that starts at 180.
const std::vector<Drawn> kButtonsOnly = {
    {ControlKind::Area, "", {0, 0, 180, 160}},
    {ControlKind::Button, "Show Log", {0, 0, 180, 80}},
    {ControlKind::Area, "", {180, 0, 180, 160}},
    {ControlKind::Button, "Clear Log", {180, 0, 180, 80}},
};

TEST_F(LogConsoleTest, HiddenConsoleDrawsNothingButItsTwoButtons) {
  plexa::Log::Info("first");
  plexa::Log::Warning("second");
  gui.Frame();
  EXPECT_EQ(Controls(), kButtonsOnly);
  EXPECT_EQ(console->Logs().size(), 2u);
}

TEST_F(LogConsoleTest, ShowLogShowsEveryEntryOldestFirstAndASecondClickHidesThem) {
  plexa::Log::Info("first");
  plexa::Log::Error("second");
  // The stack text follows the message and closes the entry with no line break after it, so
  // IsEntryOf does not fit this one.
  plexa::Log::Write(plexa::LogType::Exception, "third", "at Game.Update()");
  gui.Click("Show Log");
  EXPECT_TRUE(console->IsShown());
  const Lines labels = gui.Labels();
  ASSERT_EQ(labels.size(), 3u);
  EXPECT_EQ(labels, console->Logs());
  EXPECT_TRUE(IsEntryOf(labels[0], "first"));
  EXPECT_TRUE(IsEntryOf(labels[1], "second"));
  EXPECT_TRUE(labels[2].ends_with("][tag]\r\nthird\r\nat Game.Update()"));

  gui.Click("Show Log");
  EXPECT_FALSE(console->IsShown());
  EXPECT_EQ(Controls(), kButtonsOnly);
}

TEST_F(LogConsoleTest, ClearLogWhileHiddenEmptiesTheListAndOnlyLaterMessagesShow) {
  plexa::Log::Info("before clearing");
  gui.Click("Clear Log");
  EXPECT_TRUE(console->Logs().empty());
  EXPECT_FALSE(console->IsShown());
  plexa::Log::Info("after clearing");
  gui.Click("Show Log");
  const Lines labels = gui.Labels();
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_TRUE(IsEntryOf(labels[0], "after clearing"));
}

TEST_F(LogConsoleTest, ClearLogWhileShownEmptiesTheArea) {
  plexa::Log::Info("one");
  gui.Click("Show Log");
  ASSERT_EQ(gui.Labels().size(), 1u);
  gui.Click("Clear Log");
  EXPECT_TRUE(gui.Labels().empty());
  // The click empties the list without hiding the console.
  EXPECT_TRUE(console->IsShown());
}

struct ScreenSize {
  int width;
  int height;
};

// gtest finds this by its name and the argument's type, and prints the parameter of a failing case
// with it.
void PrintTo(const ScreenSize& s, std::ostream* out) { *out << s.width << "x" << s.height; }

// The fixture already brings ::testing::Test, so only the parameter interface is added;
// TestWithParam would add a second Test base.
class LogAreaTest : public LogConsoleTest, public ::testing::WithParamInterface<ScreenSize> {};

TEST_P(LogAreaTest, StartsAtY180WithTheScreensWidthAndItsHeightLess180) {
  const auto [width, height] = GetParam();
  gui.Host().Resize(width, height);
  plexa::Log::Info("entry");
  gui.Frame();
  gui.Click("Show Log");
  // A screen of 1280 by 960 gives an area 1280 wide and 780 high; 800 by 600 gives a height of
  // 420, 1920 by 1080 one of 900.
  const Rect area{0, 180, static_cast<float>(width), static_cast<float>(height - 180)};
  std::vector<Drawn> expected = kButtonsOnly;
  expected.push_back({ControlKind::Area, "", area});
  // The scroll view fills the area.
  expected.push_back({ControlKind::ScrollView, "", area});
  expected.push_back({ControlKind::Label, console->Logs().at(0), {}});
  std::vector<Drawn> drawn = Controls();
  // Fatal, so that the last rectangle is blanked only in a frame of the expected length.
  ASSERT_EQ(drawn.size(), expected.size());
  drawn.back().rect = {};  // the label's place depends on the font
  EXPECT_EQ(drawn, expected);
  const auto* label = gui.LastFrame().Nth(ControlKind::Label);
  EXPECT_GE(label->rect.y, 180.0f);
}

INSTANTIATE_TEST_SUITE_P(Screens, LogAreaTest,
                         ::testing::Values(ScreenSize{1280, 960}, ScreenSize{800, 600},
                                           ScreenSize{1920, 1080}),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so 1280 and
                           // 960 are joined as 1280x960.
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

TEST_F(LogConsoleTest, ScrollPositionStartsAt180AndKeepsTheUsersScrolling) {
  // Enough lines to outgrow the view, so that there is something to scroll.
  for (int i = 0; i < 200; ++i) plexa::Log::Info("line ", std::to_string(i));
  gui.Click("Show Log");
  gui.Frame();
  const auto* view = gui.LastFrame().Nth(ControlKind::ScrollView);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->scroll, (plexa::gui::Vec2{0, 180}));
  EXPECT_EQ(console->Scroll(), (std::pair<float, float>{0, 180}));

  // Three notches of the wheel down, over the log area.
  gui.Host().InjectWheel({600, 600}, {0, -3});
  gui.FinishInput();
  // Kept as a value to compare after idle frames: a console that set its start position again in
  // each frame would be back at 180.
  const std::pair<float, float> scrolled = console->Scroll();
  EXPECT_GT(scrolled.second, 180.0f);
  EXPECT_EQ(scrolled.first, 0.0f);
  for (int i = 0; i < 3; ++i) gui.Frame();
  EXPECT_EQ(console->Scroll(), scrolled);
  // Looked up afresh, as view was taken from an earlier frame.
  EXPECT_EQ(gui.LastFrame().Nth(ControlKind::ScrollView)->scroll,
            (plexa::gui::Vec2{scrolled.first, scrolled.second}));
}

TEST_F(LogConsoleTest, ALongLogDrawsTheEntriesInViewAndScrollsToItsLast) {
  for (int i = 0; i < 20000; ++i) plexa::Log::Info("callback ", std::to_string(i));
  gui.Click("Show Log");
  // What is drawn is a short run of the list, each entry of it at least
  // partly inside the view (the rest of the column is only scrolled over).
  const auto inView = [&] {
    const Rect view = gui.LastFrame().Nth(ControlKind::ScrollView)->visible;
    const auto labels = gui.LastFrame().All(ControlKind::Label);
    EXPECT_FALSE(labels.empty());
    EXPECT_LT(labels.size(), 40u);
    for (const auto* label : labels) {
      EXPECT_FALSE(label->visible.Empty()) << label->label;
      EXPECT_FALSE(label->rect.Intersect(view).Empty()) << label->label;
    }
    const Lines& logs = console->Logs();
    // Each message has its own number, so the first label's text finds one place in the list. If
    // it is not found, first is the end, the distance is 0, and the check below fails before a
    // range past the end is built.
    const auto first = std::find(logs.begin(), logs.end(), labels.front()->label);
    if (static_cast<std::size_t>(logs.end() - first) < labels.size()) {
      ADD_FAILURE() << "the labels are not a run of the entries";
      // The ASSERT macros return void and cannot be used in a lambda that returns a value. The
      // type is spelled out to match the other return.
      return std::size_t{0};
    }
    EXPECT_EQ(Lines(first, first + static_cast<std::ptrdiff_t>(labels.size())), gui.Labels());
    return static_cast<std::size_t>(first - logs.begin());
  };
  // 180 pixels down: the first entries are above the view.
  EXPECT_GT(inView(), 0u);

  // Far more than the list's height, so the scrolling has to stop at the end of the content for
  // the last entry to show.
  gui.Host().InjectWheel({600, 600}, {0, -1.0e6f});
  gui.FinishInput();
  inView();
  EXPECT_EQ(gui.Labels().back(), console->Logs().back());
  EXPECT_TRUE(IsEntryOf(gui.Labels().back(), "callback 19999"));
}

TEST_F(LogConsoleTest, FramesWithoutAGuiHostDrawNothingAndFailNothing) {
  gui.Click("Show Log");
  // Drops what was logged up to here, so that the lines checked below come from the bare engine
  // step alone.
  log.Clear();
  // A console program steps the engine without a GUI frame around the pass.
  plexa::Engine::Frame();
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_TRUE(console->IsShown());
}

}  // namespace
