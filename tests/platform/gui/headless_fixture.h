#pragma once

#include <gtest/gtest.h>

#include <functional>

#include <lumora/platform/gui/gui.h>
#include <lumora/platform/gui/headless_host.h>

namespace plexa::gui::testing {

inline constexpr int kScreenWidth = 1280;
inline constexpr int kScreenHeight = 960;

// A headless host with a fixed screen, and a GUI pass that tests set.
class HeadlessGuiTest : public ::testing::Test {
 protected:
  static HostOptions Options() {
    HostOptions options;
    options.width = kScreenWidth;
    options.height = kScreenHeight;
    return options;
  }

  // One frame without input, so that the pass's controls exist and a click
  // lands on what a user would see; then the queued input, frame by frame.
  void Run() {
    host.RunFrame(pass);
    host.RunUntilInputDone(pass);
  }

  void ClickAt(Vec2 point) {
    host.RunFrame(pass);
    host.InjectClick(point);
    host.RunUntilInputDone(pass);
  }

  HeadlessHost host{Options()};
  std::function<void()> pass;
};

}  // namespace plexa::gui::testing
