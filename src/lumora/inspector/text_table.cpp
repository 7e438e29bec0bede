/*
 * Renders the inspector's slots as text cells and as one aligned table. A row builder turns a slot
 * into twelve strings with the small formatters above it, in the order of the header's titles, and
 * the table is then built in two passes: the first measures the widest cell of each column, the
 * second pads to it. Widths are measured in terminal columns, not bytes, so the same measure has
 * to serve both passes.
 */
#include <utf8proc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <lumora/inspector/names.h>
#include <lumora/inspector/text_table.h>
#include <lumora/platform/engine/quoted.h>

namespace lumora::inspector {
namespace {

std::string Triple(int a, int b, int c) {
  return std::to_string(a) + "/" + std::to_string(b) + "/" + std::to_string(c);
}

// The empty case leaves first, because the three values below are dereferenced and have nothing to
// give without a sample.
std::string Timing(const Durations& d) {
  if (d.Count() == 0) return "-";
  return std::to_string(d.Last()->count()) + "/" + std::to_string(d.Median()->count()) + "/" +
         std::to_string(d.Max()->count());
}

std::string Percent(const std::optional<double>& rate) {
  if (!rate) return "-";
  // Rounds to the nearest whole percent, halves upward: 2 of 3 loads filled gives 67%, 1 of 8
  // (12.5) gives 13%.
  return std::to_string(static_cast<int>(std::lround(*rate * 100.0))) + "%";
}

std::string Seconds(Millis at) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f s", static_cast<double>(at.count()) / 1000.0);
  return text;
}

// Texts from the game and the SDK stay on their row: a control character
// in them is written as an escape.
std::string LastError(const Slot& slot) {
  if (!slot.lastError) return "-";
  return plexa::ControlsEscaped(slot.lastError->text) + " (at " + Seconds(slot.lastError->at) + ")";
}

// The terminal columns of UTF-8 text by Unicode's East Asian Width: wide
// and full-width characters (CJK, Hangul, emoji) take two, combining marks
// none, the rest one. A byte that is not UTF-8 shows as one replacement
// character.
std::size_t Columns(const std::string& text) {
  std::size_t columns = 0;
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  const auto size = static_cast<utf8proc_ssize_t>(text.size());
  for (utf8proc_ssize_t at = 0; at < size;) {
    utf8proc_int32_t code = 0;
    const utf8proc_ssize_t length = utf8proc_iterate(bytes + at, size - at, &code);
    // An error length must not be added to the position: stepping one byte on keeps the loop
    // moving and resumes decoding right after the bad byte.
    if (length <= 0) {
      ++columns;
      ++at;
      continue;
    }
    columns += static_cast<std::size_t>(std::max(0, utf8proc_charwidth(code)));
    at += length;
  }
  return columns;
}

}  // namespace

std::vector<std::string> SlotTableHeader() {
  return {"format", "slot",   "state",   "loads",   "fill",    "shows",
          "clicks", "closes", "rewards", "load ms", "show ms", "last error"};
}

std::vector<std::string> SlotTableRow(const Slot& slot) {
  const SlotCounts& c = slot.counts;
  return {std::string(ToString(slot.format)),
          plexa::ControlsEscaped(slot.unitId),
          std::string(ToString(slot.state)),
          Triple(c.loadRequests, c.loadsFilled, c.loadErrors),
          Percent(slot.FillRate()),
          Triple(c.showRequests, c.showsStarted, c.showErrors),
          std::to_string(c.clicks),
          std::to_string(c.closes),
          std::to_string(c.rewardsGranted) + "/" + std::to_string(c.rewardsDenied),
          Timing(slot.loadLatency),
          Timing(slot.showToClose),
          LastError(slot)};
}

std::vector<std::vector<std::string>> SlotTableCells(const Model& model) {
  std::vector<std::vector<std::string>> rows = {SlotTableHeader()};
  for (const Slot& slot : model.Slots()) rows.push_back(SlotTableRow(slot));
  return rows;
}

std::string SlotTable(const Model& model) {
  const auto rows = SlotTableCells(model);
  // The header row is always there, so front() is valid even without slots, and the slot rows have
  // as many cells as it has.
  std::vector<std::size_t> widths(rows.front().size(), 0);
  for (const auto& row : rows) {
    for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], Columns(row[i]));
  }
  std::string text;
  for (const auto& row : rows) {
    std::string line;
    for (std::size_t i = 0; i < row.size(); ++i) {
      line += row[i];
      // The width is the column's maximum, so the unsigned subtraction cannot wrap. A 5-column
      // cell in an 8-column column gets 3 + 2 spaces; the last cell gets none.
      if (i + 1 < row.size()) line.append(widths[i] - Columns(row[i]) + 2, ' ');
    }
    text += line + "\n";
  }
  return text;
}

}  // namespace lumora::inspector
