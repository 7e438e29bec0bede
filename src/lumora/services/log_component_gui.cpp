// LogComponent's GUI pass: two small buttons that show or hide and clear the
// collected entries, and, while shown, the entries in a scroll view below
// them.
#include <lumora/platform/gui/gui.h>
#include <lumora/platform/gui/label_list.h>
#include <lumora/services/log_component.h>

namespace gui = plexa::gui;

void LogComponent::OnGUI() {
  // A frame step without a GUI host (plexa::Engine::Frame in a console
  // program) has nothing to draw on.
  if (!gui::InFrame()) return;

  gui::BeginArea({0, 0, 180, 160});
  if (gui::layout::Button("Show Log", gui::LayoutOptions::Fixed(180, 80))) {
    IsDevelopment = !IsDevelopment;
  }
  gui::EndArea();

  gui::BeginArea({180, 0, 180, 160});
  if (gui::layout::Button("Clear Log", gui::LayoutOptions::Fixed(180, 80))) ClearLog();
  gui::EndArea();

  gui::Style label;
  label.fontSize = 20;
  label.normal = gui::StyleState{std::nullopt, gui::Color::Red()};
  if (!rows_) rows_ = std::make_shared<gui::LabelList>();

  if (!IsDevelopment) {
    // New entries are measured as they come, shown or not, so that showing
    // a long log costs no more than any other frame.
    rows_->Measure(mLogs, label);
    return;
  }

  const float width = gui::ScreenWidth();
  const float height = gui::ScreenHeight();
  gui::BeginArea({0, 180, width, height - 180});
  const gui::Vec2 scrolled = gui::BeginScrollView({m_scroll.first, m_scroll.second});
  m_scroll = {scrolled.x, scrolled.y};

  // One label per entry, oldest at the top; only those in view are laid out.
  rows_->Draw(mLogs, label);

  gui::EndScrollView();
  gui::EndArea();
}
