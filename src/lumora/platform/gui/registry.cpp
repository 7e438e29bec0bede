/*
 * Answers questions about the controls recorded for a frame: lookup by label or kind, and where a
 * click would reach one. The lookups scan in drawing order and return pointers into the record's
 * own vector, so a later Add or Clear can leave them dangling. ClickPoint relies on Covered, which
 * compares layers and visible rectangles.
 */
#include <algorithm>
#include <cmath>

#include <lumora/platform/gui/registry.h>

namespace plexa::gui {

std::string_view ToString(ControlKind kind) {
  switch (kind) {
    case ControlKind::Button:
      return "button";
    case ControlKind::Label:
      return "label";
    case ControlKind::TextArea:
      return "text area";
    case ControlKind::TextField:
      return "text field";
    case ControlKind::Area:
      return "area";
    case ControlKind::ScrollView:
      return "scroll view";
    case ControlKind::Window:
      return "window";
  }
  return "control";
}

const ControlRecord* FrameRecord::Find(std::string_view label, int occurrence) const {
  for (const ControlRecord& record : controls_) {
    // The countdown runs only when the label matches: with occurrence 1, the first match lowers it
    // to 0 and the second is returned.
    if (record.label == label && occurrence-- == 0) return &record;
  }
  return nullptr;
}

const ControlRecord* FrameRecord::Find(ControlKind kind, std::string_view label,
                                       int occurrence) const {
  for (const ControlRecord& record : controls_) {
    if (record.kind == kind && record.label == label && occurrence-- == 0) return &record;
  }
  return nullptr;
}

const ControlRecord* FrameRecord::Nth(ControlKind kind, int index) const {
  for (const ControlRecord& record : controls_) {
    if (record.kind == kind && index-- == 0) return &record;
  }
  return nullptr;
}

std::vector<const ControlRecord*> FrameRecord::All(ControlKind kind) const {
  std::vector<const ControlRecord*> all;
  for (const ControlRecord& record : controls_) {
    if (record.kind == kind) all.push_back(&record);
  }
  return all;
}

bool FrameRecord::Covered(const ControlRecord& control, Vec2 point) const {
  return std::any_of(controls_.begin(), controls_.end(), [&](const ControlRecord& other) {
    // Strictly higher: controls sharing a layer, and the control itself, never count as covering.
    return other.catchesPointer && other.layer > control.layer && other.visible.Contains(point);
  });
}

std::optional<Vec2> FrameRecord::ClickPoint(const ControlRecord& control) const {
  const Rect& area = control.visible;
  if (area.Empty()) return std::nullopt;
  // Whole pixels, as a pointer has: the pixel holding the centre, then a
  // grid of candidates ordered by distance from it.
  const Vec2 centre{std::floor(area.Center().x), std::floor(area.Center().y)};
  if (!Covered(control, centre)) return centre;
  constexpr int kSteps = 16;
  std::vector<Vec2> candidates;
  for (int i = 0; i <= kSteps; ++i) {
    for (int j = 0; j <= kSteps; ++j) {
      // Spreads 17 steps over width - 1 so that the last one stays inside: with x = 10 and width =
      // 33 they run 10, 12, up to 42, the last pixel. Small areas yield repeated points, which are
      // harmless.
      Vec2 p{std::floor(area.x + (area.width - 1) * static_cast<float>(i) / kSteps),
             std::floor(area.y + (area.height - 1) * static_cast<float>(j) / kSteps)};
      // Rounding down can leave an area whose edge is fractional: 10.5 becomes 10.
      if (area.Contains(p)) candidates.push_back(p);
    }
  }
  auto distance = [&](Vec2 p) {
    const float dx = p.x - centre.x;
    const float dy = p.y - centre.y;
    return dx * dx + dy * dy;
  };
  // Equally distant points keep grid order, leftmost column first, so the choice is repeatable.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [&](Vec2 a, Vec2 b) { return distance(a) < distance(b); });
  for (Vec2 p : candidates) {
    if (!Covered(control, p)) return p;
  }
  return std::nullopt;
}

}  // namespace plexa::gui
