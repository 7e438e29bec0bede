/*
 * Edits a UTF-8 string that the caller owns, keeping only byte offsets into it: the cursor and an
 * anchor, whose span is the selection. Insert and Erase settle a byte range first, take a snapshot
 * through Remember once a change is due, then splice the string and collapse the selection. Steps
 * by character and word rest on SequenceLength, so moving forward and back agrees on what a
 * character is. The offsets outlive each call, so after an outside change to the string Fit must
 * run before the next edit.
 */
#include <utf8proc.h>

#include <algorithm>

#include <lumora/platform/gui/text_editing.h>

namespace plexa::gui {
namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Where words end: blanks (the ideographic space too), newlines and the
// punctuation that parts words in identifiers and lists.
bool IsSeparatorAt(std::string_view text, std::size_t at) {
  switch (text[at]) {
    case ' ':
    case '\t':
    case '\n':
    case ',':
    case ';':
    case '(':
    case ')':
    case '{':
    case '}':
    case '[':
    case ']':
    case '|':
      return true;
    default:
      // The ideographic space takes three bytes; near the end of the text substr gives fewer and
      // the comparison is false.
      return text.substr(at, 3) == "\u3000";
  }
}

// A word starts at `at`: a character that is no separator after one that is.
bool IsWordStart(std::string_view text, std::size_t at) {
  if (at == 0) return true;
  if (at >= text.size()) return true;
  return IsSeparatorAt(text, TextEditing::PrevChar(text, at)) && !IsSeparatorAt(text, at);
}

}  // namespace

std::size_t TextEditing::SequenceLength(std::string_view text, std::size_t position) {
  if (position >= text.size()) return 0;
  // utf8proc takes the well-formed sequences of Unicode's table 3-7 only: no
  // overlong forms, no surrogates, nothing past U+10FFFF.
  utf8proc_int32_t code = 0;
  const utf8proc_ssize_t length =
      utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data() + position),
                       static_cast<utf8proc_ssize_t>(text.size() - position), &code);
  // Malformed bytes give a negative error code, which must become 0 before the cast to an unsigned
  // size.
  return length > 0 ? static_cast<std::size_t>(length) : 0;
}

std::size_t TextEditing::NextChar(std::string_view text, std::size_t position) {
  if (position >= text.size()) return text.size();
  // At least one byte is stepped even over a stray byte, or the loops built on this would never
  // end.
  return position + std::max<std::size_t>(1, SequenceLength(text, position));
}

std::size_t TextEditing::PrevChar(std::string_view text, std::size_t position) {
  position = std::min(position, text.size());
  if (position == 0) return 0;
  // A byte that is no continuation byte starts a character; continuation
  // bytes belong to the sequence of the lead before them when it is well
  // formed, else each is a character of its own.
  for (std::size_t back = 1; back <= 4 && back <= position; ++back) {
    const std::size_t start = position - back;
    if (IsContinuation(static_cast<unsigned char>(text[start]))) continue;
    // For bytes C3 A9 A9, position 2 goes back to 0, since the sequence at 0 is two bytes long;
    // position 3 goes back only to 2, as the last byte is outside it.
    return SequenceLength(text, start) == back ? start : position - 1;
  }
  return position - 1;
}

// In "foo, bar" this goes from 0 to 5, past the comma and the blank; PrevWord goes from 5 back to
// 0.
std::size_t TextEditing::NextWord(std::string_view text, std::size_t position) {
  std::size_t at = NextChar(text, position);
  while (at < text.size() && !IsWordStart(text, at)) at = NextChar(text, at);
  return at;
}

std::size_t TextEditing::PrevWord(std::string_view text, std::size_t position) {
  std::size_t at = PrevChar(text, position);
  while (at > 0 && !IsWordStart(text, at)) at = PrevChar(text, at);
  return at;
}

std::size_t TextEditing::LineStart(std::string_view text, std::size_t position) {
  position = std::min(position, text.size());
  // The search starts one byte back because a newline at the position itself ends this line. At 0
  // the subtraction would wrap and search the whole text.
  const std::size_t newline =
      position == 0 ? std::string_view::npos : text.rfind('\n', position - 1);
  return newline == std::string_view::npos ? 0 : newline + 1;
}

std::size_t TextEditing::LineEnd(std::string_view text, std::size_t position) {
  const std::size_t newline = text.find('\n', std::min(position, text.size()));
  return newline == std::string_view::npos ? text.size() : newline;
}

std::string TextEditing::Typeable(std::string_view text, bool multiline) {
  std::string kept;
  kept.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes from 0x80 up pass untouched, so longer sequences stay whole. Carriage returns are
    // dropped, so a pasted CR LF leaves one newline.
    if ((byte < 0x20 && !(multiline && c == '\n')) || byte == 0x7F) continue;
    kept.push_back(c);
  }
  return kept;
}

TextEditing::TextEditing(const std::string& text, std::size_t cursor) : initial_(text) {
  cursor_ = anchor_ = Snap(text, cursor);
}

std::size_t TextEditing::Snap(std::string_view text, std::size_t position) const {
  position = std::min(position, text.size());
  // Inside a well-formed sequence: back to its lead.
  for (std::size_t back = 1; back <= 3 && back <= position; ++back) {
    const std::size_t start = position - back;
    if (IsContinuation(static_cast<unsigned char>(text[start]))) continue;
    // Only a sequence reaching past the position pulls it back: in C3 A9, position 1 becomes 0 but
    // position 2 stays.
    return SequenceLength(text, start) > back ? start : position;
  }
  return position;
}

std::size_t TextEditing::SelectionBegin() const { return std::min(cursor_, anchor_); }

std::size_t TextEditing::SelectionEnd() const { return std::max(cursor_, anchor_); }

void TextEditing::Fit(const std::string& text) {
  cursor_ = Snap(text, cursor_);
  anchor_ = Snap(text, anchor_);
}

void TextEditing::MoveTo(const std::string& text, std::size_t position, bool select) {
  cursor_ = Snap(text, position);
  if (!select) anchor_ = cursor_;
}

void TextEditing::SelectAll(const std::string& text) {
  anchor_ = 0;
  cursor_ = text.size();
}

void TextEditing::Remember(const std::string& text) {
  if (undo_.size() == kUndoLimit) undo_.erase(undo_.begin());
  undo_.push_back({text, cursor_, anchor_});
  // A fresh edit leaves the undone states behind, so they can no longer be redone.
  redo_.clear();
}

bool TextEditing::Insert(std::string& text, std::string_view typed, bool multiline) {
  const std::string kept = Typeable(typed, multiline);
  if (kept.empty()) return false;
  Remember(text);
  std::size_t begin = SelectionBegin();
  std::size_t end = SelectionEnd();
  if (begin == end && overwrite_) {
    // One character of the line gives way for each one typed.
    const std::size_t lineEnd = LineEnd(text, begin);
    // Typing "XY" at 1 in "abcd" moves the end from 1 to 3 and gives "aXYd"; at the line's end the
    // rest is inserted.
    for (std::size_t at = 0; at < kept.size() && end < lineEnd; at = NextChar(kept, at)) {
      end = NextChar(text, end);
    }
  }
  text.replace(begin, end - begin, kept);
  cursor_ = anchor_ = begin + kept.size();
  return true;
}

bool TextEditing::Erase(std::string& text, bool forward, bool word) {
  std::size_t begin = SelectionBegin();
  std::size_t end = SelectionEnd();
  if (begin == end) {
    if (forward) {
      end = word ? NextWord(text, cursor_) : NextChar(text, cursor_);
    } else {
      begin = word ? PrevWord(text, cursor_) : PrevChar(text, cursor_);
    }
  }
  // Nothing to delete at either end of the text, so no empty undo step is recorded.
  if (begin == end) return false;
  Remember(text);
  text.erase(begin, end - begin);
  cursor_ = anchor_ = begin;
  return true;
}

bool TextEditing::Restore(std::vector<Snapshot>& from, std::vector<Snapshot>& to,
                          std::string& text) {
  if (from.empty()) return false;
  // The current state must be saved before the text is overwritten below, so the opposite call can
  // return to it.
  to.push_back({text, cursor_, anchor_});
  Snapshot back = std::move(from.back());
  from.pop_back();
  text = std::move(back.text);
  cursor_ = back.cursor;
  anchor_ = back.anchor;
  return true;
}

bool TextEditing::Undo(std::string& text) { return Restore(undo_, redo_, text); }

bool TextEditing::Redo(std::string& text) { return Restore(redo_, undo_, text); }

}  // namespace plexa::gui
