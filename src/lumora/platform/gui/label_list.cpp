#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>

#include <lumora/platform/gui/context.h>
#include <lumora/platform/gui/gui.h>
#include <lumora/platform/gui/label_list.h>

namespace plexa::gui {

void LabelList::Clear() {
  rows_.clear();
  provisional_.clear();
  width_ = 0.0f;
}

void LabelList::MeasureRow(std::size_t index, const std::string& text, const Style& style) {
  const detail::Measured measured = detail::MeasureText(detail::Active(), style, text);
  if (!measured.complete) provisional_.push_back(index);
  if (index == rows_.size()) {
    const float top =
        rows_.empty() ? 0.0f : rows_.back().top + rows_.back().size.y + kLayoutSpacing;
    rows_.push_back({top, measured.size});
  } else {
    // Only the width waits for the atlas; the height is the line count's.
    rows_[index].size.x = measured.size.x;
  }
  width_ = std::max(width_, measured.size.x);
}

void LabelList::Measure(const std::vector<std::string>& texts, const Style& style) {
  const FontSet& fonts = detail::Active().fonts;
  if (texts.size() < rows_.size() || fonts.Id() != fonts_ ||
      style.EffectiveFontSize() != fontSize_ || style.padding != padding_) {
    Clear();
    fonts_ = fonts.Id();
    fontSize_ = style.EffectiveFontSize();
    padding_ = style.padding;
  }
  if (fonts.BuildCount() != build_) {
    build_ = fonts.BuildCount();
    if (!provisional_.empty()) {
      std::vector<std::size_t> waiting;
      waiting.swap(provisional_);
      for (std::size_t index : waiting) MeasureRow(index, texts[index], style);
      // A row may have narrowed now that its glyphs are there.
      width_ = 0.0f;
      for (const Row& row : rows_) width_ = std::max(width_, row.size.x);
    }
  }
  for (std::size_t index = rows_.size(); index < texts.size(); ++index) {
    MeasureRow(index, texts[index], style);
  }
}

void LabelList::Draw(const std::vector<std::string>& texts, const Style& style) {
  detail::Context& ctx = detail::Active();
  Measure(texts, style);
  const detail::Scope& scope = ctx.scopes.back();
  if (scope.kind != detail::Scope::Kind::ScrollView) {
    for (std::size_t i = 0; i < texts.size(); ++i) {
      detail::MeasuredLabel(texts[i], style, rows_[i].size);
    }
    return;
  }
  if (scope.window == nullptr || rows_.empty()) return;

  // ImGui's layout puts row i (i > 0) at the whole pixel below the first
  // row's top plus the heights and spacings before it.
  const ImVec2 origin = ImGui::GetCursorScreenPos();
  const auto placeAt = [&](std::size_t i) {
    const float y = i == 0 ? origin.y : std::floor(origin.y + rows_[i].top);
    ImGui::SetCursorScreenPos(ImVec2(origin.x, y));
  };
  const float viewTop = scope.clip.y - origin.y;
  const float viewBottom = scope.clip.Bottom() - origin.y;
  const auto first = std::partition_point(
      rows_.begin(), rows_.end(), [&](const Row& row) { return row.top + row.size.y <= viewTop; });
  const auto last = std::partition_point(first, rows_.end(),
                                         [&](const Row& row) { return row.top < viewBottom; });
  for (auto row = first; row != last; ++row) {
    const auto i = static_cast<std::size_t>(row - rows_.begin());
    placeAt(i);
    detail::MeasuredLabel(texts[i], style, row->size);
  }
  // The content reaches as far as if every row had been laid out: down to
  // the last row's bottom, across to the widest row.
  placeAt(rows_.size() - 1);
  ImGui::Dummy(ImVec2(width_, rows_.back().size.y));
}

}  // namespace plexa::gui
