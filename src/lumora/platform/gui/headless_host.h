#pragma once

// A GUI host without a screen: it runs the same frames as the window host
// (layout, hit testing, text editing) and renders nothing, so tests and the
// headless player drive the GUI with injected input only.

#include <lumora/platform/gui/host.h>

namespace plexa::gui {

class HeadlessHost : public Host {
 public:
  explicit HeadlessHost(const HostOptions& options = {});
  ~HeadlessHost() override;

  // Changes the screen size from the next frame on.
  void Resize(int width, int height);

 protected:
  void PrepareFrame() override;
  void PresentFrame() override {}
  bool InjectionOwnsInput() const override { return true; }

 private:
  Vec2 size_;
};

}  // namespace plexa::gui
