#pragma once

// The editing state of a text control: cursor, selection, overwrite mode and
// undo, over the caller's UTF-8 string, changed only where the user edits.
//
// Positions are byte offsets that always fall between characters; a
// character is one well-formed UTF-8 sequence (any plane) or, where the bytes
// are not well-formed, one byte. Every character of the text, typed or set
// by the program (a NUL, a character outside the Basic Multilingual Plane,
// a stray byte), stays as it is until the user deletes it, and editing adds
// nothing but what was typed or pasted. Nothing here draws or measures: the
// control maps points to positions.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace plexa::gui {

class TextEditing {
 public:
  // Starts editing `text`, with the cursor at `cursor` (clamped to a
  // character boundary); Cancel goes back to this text.
  TextEditing(const std::string& text, std::size_t cursor);

  std::size_t Cursor() const { return cursor_; }
  // The selected bytes: [SelectionBegin, SelectionEnd), empty when none.
  std::size_t SelectionBegin() const;
  std::size_t SelectionEnd() const;
  bool HasSelection() const { return anchor_ != cursor_; }
  bool Overwrite() const { return overwrite_; }
  const std::string& Initial() const { return initial_; }

  // Puts the cursor and selection back on character boundaries of `text`
  // (the program may have replaced the text since the last frame).
  void Fit(const std::string& text);

  // Moves the cursor to `position`; extends the selection from where it was
  // when `select`, else drops it.
  void MoveTo(const std::string& text, std::size_t position, bool select);
  void SelectAll(const std::string& text);
  void ToggleOverwrite() { overwrite_ = !overwrite_; }

  // Replaces the selection, or inserts at the cursor (over the next character
  // in overwrite mode, unless it ends a line), with `typed` less the control
  // characters a text field does not take (newlines are kept when
  // `multiline`). Returns whether the text changed.
  bool Insert(std::string& text, std::string_view typed, bool multiline);
  // Deletes the selection, or the character (the word when `word`) before
  // the cursor (`forward` false) or after it. Returns whether the text changed.
  bool Erase(std::string& text, bool forward, bool word);
  bool Undo(std::string& text);
  bool Redo(std::string& text);

  // Character and word boundaries of `text` next to `position`.
  static std::size_t NextChar(std::string_view text, std::size_t position);
  static std::size_t PrevChar(std::string_view text, std::size_t position);
  static std::size_t NextWord(std::string_view text, std::size_t position);
  static std::size_t PrevWord(std::string_view text, std::size_t position);
  // The start and the end (before its newline) of the line holding `position`.
  static std::size_t LineStart(std::string_view text, std::size_t position);
  static std::size_t LineEnd(std::string_view text, std::size_t position);
  // The length of the well-formed UTF-8 sequence at `position`; 0 when the
  // bytes there are not one.
  static std::size_t SequenceLength(std::string_view text, std::size_t position);
  // `text` without the characters a text field drops: C0 controls (but
  // newlines when `multiline`) and DEL.
  static std::string Typeable(std::string_view text, bool multiline);

 private:
  struct Snapshot {
    std::string text;
    std::size_t cursor;
    std::size_t anchor;
  };
  static constexpr std::size_t kUndoLimit = 100;

  void Remember(const std::string& text);
  // Moves the last snapshot of `from` into `text` and the editing state,
  // keeping what they were in `to`.
  bool Restore(std::vector<Snapshot>& from, std::vector<Snapshot>& to, std::string& text);
  std::size_t Snap(std::string_view text, std::size_t position) const;

  std::string initial_;
  std::size_t cursor_ = 0;
  std::size_t anchor_ = 0;
  bool overwrite_ = false;
  std::vector<Snapshot> undo_;
  std::vector<Snapshot> redo_;
};

}  // namespace plexa::gui
