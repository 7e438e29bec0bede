#include <imgui.h>
#include <imgui_internal.h>

#include <stdexcept>
#include <string>
#include <utility>

#include <lumora/platform/gui/context.h>
#include <lumora/platform/gui/tool_window.h>

namespace plexa::gui {
namespace detail {

void Context::DrawOverControls() {
  // A deferred draw may defer more; those run after it, in this frame.
  for (std::size_t i = 0; i < overControls.size(); ++i) {
    const std::function<void()> draw = std::move(overControls[i]);
    draw();
  }
  overControls.clear();
}

void EndToolWindow(Context& ctx) {
  ImGui::PopFont();
  ImGui::End();
  ctx.toolFontSize = 0;
}

}  // namespace detail

namespace {

// The controls' style leaves windows bare (no padding, border or minimum
// size); a tool window has a frame the user can grab.
constexpr float kPadding = 8.0f;
constexpr float kMinimumSize = 160.0f;

}  // namespace

bool BeginToolWindow(std::string_view title, const ToolWindowOptions& options) {
  detail::Context& ctx = detail::Active();
  if (ctx.toolFontSize != 0) throw std::logic_error("tool windows do not nest");
  const int fontSize = options.fontSize > 0 ? options.fontSize : 18;
  const FontSet::Choice font = ctx.fonts.Use(fontSize, title);

  const std::string name = std::string(title) + "##plexa:tool";
  ImGui::SetNextWindowPos(ImVec2(options.initial.x, options.initial.y), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(options.initial.width, options.initial.height),
                           ImGuiCond_FirstUseEver);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(kPadding, kPadding));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 1.0f);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, ImVec2(kMinimumSize, kMinimumSize / 2));
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(kPadding / 2, kPadding / 4));
  ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(kPadding / 2, kPadding / 4));
  // Opaque, so that the game's controls under it do not show through.
  ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(0.07f, 0.07f, 0.09f, 1.0f));
  ImGui::PushFont(font.font);
  const bool shown = ImGui::Begin(name.c_str(), nullptr, ImGuiWindowFlags_NoSavedSettings);
  ImGui::PopStyleColor();
  ImGui::PopStyleVar(5);
  ImGui::SetWindowFontScale(font.size / font.font->FontSize);
  ctx.toolFontSize = fontSize;

  ImGuiWindow* window = ImGui::GetCurrentWindow();
  // Over every control drawn so far, whatever ImGui's focus did.
  ImGui::BringWindowToDisplayFront(window);
  const Rect rect{window->Pos.x, window->Pos.y, window->Size.x, window->Size.y};
  const Rect visible = rect.Intersect(ctx.scopes.front().rect);
  ctx.record.Add(
      {ControlKind::Window, std::string(title), rect, visible, ++ctx.layers, !visible.Empty()});
  return shown;
}

void EndToolWindow() {
  detail::Context& ctx = detail::Active();
  if (ctx.toolFontSize == 0)
    throw std::logic_error("EndToolWindow without a matching BeginToolWindow");
  detail::EndToolWindow(ctx);
}

void WantGlyphs(std::string_view text) {
  detail::Context& ctx = detail::Active();
  ctx.fonts.Use(ctx.toolFontSize != 0 ? ctx.toolFontSize : kDefaultFontSize, text);
}

void DrawOverControls(std::function<void()> draw) {
  detail::Active().overControls.push_back(std::move(draw));
}

}  // namespace plexa::gui
