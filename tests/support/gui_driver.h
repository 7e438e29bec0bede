#pragma once

// Drives a headless GUI host the way a user would, over the engine's frames:
// clicks on labelled controls and typing into the slot id field.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include <lumora/platform/engine/engine.h>
#include <lumora/platform/gui/headless_host.h>
#include <lumora/platform/gui/registry.h>

namespace lumora::testing {

inline constexpr int kScreenWidth = 1280;
inline constexpr int kScreenHeight = 960;

class GuiDriver {
 public:
  GuiDriver() : host_(Options()) {}

  plexa::gui::HeadlessHost& Host() { return host_; }
  const plexa::gui::FrameRecord& LastFrame() const { return host_.LastFrame(); }

  // One engine frame: step, then the GUI pass.
  void Frame() { host_.RunEngineFrame(); }

  // Runs the queued input frame by frame, then one more frame, so that the
  // record shows what the input led to.
  void FinishInput() {
    while (host_.InputPending()) Frame();
    Frame();
  }

  void Click(std::string_view label, int occurrence = 0) {
    host_.Click(label, occurrence);
    FinishInput();
  }

  // Replaces the text of the first text area with `text`, as typed.
  void Type(const std::string& text) {
    const plexa::gui::ControlRecord* field = LastFrame().Nth(plexa::gui::ControlKind::TextArea);
    ASSERT_NE(field, nullptr) << "no text area on the screen";
    host_.Click(*field);
    host_.InjectKey(plexa::gui::Key::A, plexa::gui::Modifiers{.ctrl = true});
    host_.InjectKey(plexa::gui::Key::Delete);
    host_.InjectText(text);
    FinishInput();
  }

  // The texts of the labels the last frame drew, in drawing order.
  std::vector<std::string> Labels() const {
    std::vector<std::string> texts;
    for (const auto* label : LastFrame().All(plexa::gui::ControlKind::Label)) {
      texts.push_back(label->label);
    }
    return texts;
  }

 private:
  static plexa::gui::HostOptions Options() {
    plexa::gui::HostOptions options;
    options.width = kScreenWidth;
    options.height = kScreenHeight;
    return options;
  }

  plexa::gui::HeadlessHost host_;
};

}  // namespace lumora::testing
