#pragma once

// What a GUI frame drew: every control with its kind, label and rectangle, in
// drawing order. Tests and scripts use it to find a control by its label and
// to click it where a user would.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <lumora/platform/gui/types.h>

namespace plexa::gui {

enum class ControlKind { Button, Label, TextArea, TextField, Area, ScrollView, Window };

std::string_view ToString(ControlKind kind);

struct ControlRecord {
  ControlKind kind = ControlKind::Label;
  // A button's or label's text; a text area's content after this frame's
  // editing; a tool window's title; empty for areas and scroll views.
  std::string label;
  Rect rect;     // where the control is, in screen pixels
  Rect visible;  // the part left after clipping by its areas and scroll view
  // Stacking order: a control on a higher layer is drawn over, and takes the
  // pointer from, controls on lower layers. Controls inside a scroll view
  // share its layer.
  int layer = 0;
  // Whether the control catches the pointer over its visible part (buttons,
  // text areas, scroll views, tool windows); labels and areas let it through.
  bool catchesPointer = false;
  // For scroll views: the scroll position that this frame returned.
  Vec2 scroll{};
};

class FrameRecord {
 public:
  void Clear() { controls_.clear(); }
  void Add(ControlRecord record) { controls_.push_back(std::move(record)); }

  const std::vector<ControlRecord>& Controls() const { return controls_; }
  ControlRecord& At(size_t index) { return controls_.at(index); }

  // The `occurrence`-th control (0: the first drawn) with exactly this label.
  const ControlRecord* Find(std::string_view label, int occurrence = 0) const;
  const ControlRecord* Find(ControlKind kind, std::string_view label, int occurrence = 0) const;
  // The `index`-th control of a kind, whatever its label.
  const ControlRecord* Nth(ControlKind kind, int index = 0) const;
  std::vector<const ControlRecord*> All(ControlKind kind) const;

  // Where a user's click lands on `control`: the centre of its visible part
  // or, when a control on a higher layer covers that, the uncovered point
  // nearest to it. None when nothing of the control can be clicked.
  std::optional<Vec2> ClickPoint(const ControlRecord& control) const;

 private:
  bool Covered(const ControlRecord& control, Vec2 point) const;

  std::vector<ControlRecord> controls_;
};

}  // namespace plexa::gui
