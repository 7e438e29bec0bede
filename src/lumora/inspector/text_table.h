#pragma once

// The inspector's slots as a table of aligned text, one row per slot, for a
// terminal or a log file. The columns:
//
//   format, slot, state
//   loads    requested/filled/failed
//   fill     the fill rate in percent
//   shows    requested/started/failed
//   clicks, closes
//   rewards  granted/denied
//   load ms  load latency: last/median/max
//   show ms  show to close: last/median/max
//   last error, with the session time it came at ("timeout (at 5.190 s)")
//
// "-" stands where nothing is known yet. Control characters in slot ids and
// error texts are written escaped (`\n`, `\x1b`), so every row is one line.

#include <string>
#include <vector>

#include <lumora/inspector/model.h>
#include <lumora/platform/events/api.h>

LUMORA_API_BEGIN

namespace lumora::inspector {

// The cells of the table, the header row first.
std::vector<std::vector<std::string>> SlotTableCells(const Model& model);
// The header row alone, and the row of one slot (what the overlay draws of
// the rows it shows).
std::vector<std::string> SlotTableHeader();
std::vector<std::string> SlotTableRow(const Slot& slot);
// The rows joined with two spaces between columns, each line ending in '\n'
// (the header alone when no slot was seen). Columns are aligned by terminal
// columns (Unicode's East Asian Width: wide and full-width characters such
// as CJK and emoji take two, combining marks none), so that slot ids and
// errors in Chinese line up.
std::string SlotTable(const Model& model);

}  // namespace lumora::inspector

LUMORA_API_END
