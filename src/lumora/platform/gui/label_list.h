#pragma once

// A long column of laid-out labels in a scroll view, such as a log: drawing
// it costs what is on screen, not what the list holds.
//
// The list keeps each row's size, measured once: in the first GUI pass that
// sees the row (the pass also asks the atlas for the row's characters), and
// once more after the next atlas build when that pass's atlas lacked some of
// them. Draw lays out and draws only the rows inside the scroll view; the
// others keep their place, so the view scrolls over the whole column as if
// every row had been laid out (the same rectangles and content size as
// layout::Label for each text, given whole-pixel font sizes and padding).
//
//   for (const std::string& line : lines) gui::layout::Label(line, red);
// becomes
//   rows.Draw(lines, red);   // rows: a LabelList kept beside `lines`
// with rows.Clear() wherever `lines` is emptied or replaced.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <lumora/platform/gui/style.h>
#include <lumora/platform/gui/types.h>

namespace plexa::gui {

class LabelList {
 public:
  // Draws one label per text, top-down, with `style`, as layout::Label
  // would in turn. `texts` must be the texts of the last Draw with any new
  // ones appended; after anything else, call Clear first. In a scroll view
  // only the rows in view are drawn (and recorded); in a scroll view that is
  // not on screen, none; elsewhere every row.
  void Draw(const std::vector<std::string>& texts, const Style& style);

  // Measures the rows of new texts without drawing (`texts` as for Draw).
  void Measure(const std::vector<std::string>& texts, const Style& style);

  // Forgets the measured rows.
  void Clear();

  // How many rows are measured.
  std::size_t Size() const { return rows_.size(); }

 private:
  struct Row {
    float top = 0.0f;  // from the top of the column
    Vec2 size;
  };

  void MeasureRow(std::size_t index, const std::string& text, const Style& style);

  std::vector<Row> rows_;
  std::vector<std::size_t> provisional_;  // rows measured while the atlas lacked their characters
  float width_ = 0.0f;                    // the widest row
  // What the rows were measured with.
  std::uint64_t fonts_ = 0;
  int build_ = 0;
  int fontSize_ = 0;
  Vec2 padding_;
};

}  // namespace plexa::gui
