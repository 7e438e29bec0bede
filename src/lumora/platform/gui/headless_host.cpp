#include <imgui.h>

#include <lumora/platform/gui/headless_host.h>

namespace plexa::gui {

HeadlessHost::HeadlessHost(const HostOptions& options)
    : Host(options), size_{static_cast<float>(options.width), static_cast<float>(options.height)} {}

HeadlessHost::~HeadlessHost() = default;

void HeadlessHost::Resize(int width, int height) {
  size_ = {static_cast<float>(width), static_cast<float>(height)};
}

void HeadlessHost::PrepareFrame() {
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(size_.x, size_.y);
  // A steady simulated clock: frames take no real time to run.
  io.DeltaTime = 1.0f / 60.0f;
}

}  // namespace plexa::gui
