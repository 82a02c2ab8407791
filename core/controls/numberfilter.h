// The character rules of the signed-number edit: which typed characters reach the edit and what
// is left of pasted text. A number edit must still be editable and its text copyable, so
// Backspace and the copy, cut and paste keys pass; pasted text goes through the same rules as
// typing it would, so a paste cannot put letters or a second minus sign into the field.
#pragma once

#include <string>

namespace number_edit {

// The control characters that pass the filter: Backspace and Ctrl+C, Ctrl+V, Ctrl+X.
inline constexpr int kBackspace = 8;
inline constexpr int kCopy = 3;
inline constexpr int kPaste = 22;
inline constexpr int kCut = 24;

// Whether a typed character reaches an edit holding `text` whose selection starts at
// `selection_start` (a byte position): digits always; a minus sign only at position 0 when the
// text does not already begin with one; Backspace, Ctrl+C, Ctrl+V and Ctrl+X; nothing else.
bool AcceptsChar(const std::string& text, int selection_start, int ch);

// What of `pasted` typing it would have let in, the selection [selection_start, selection_end)
// being replaced by the first character taken: digits, and a minus sign only where it lands at
// position 0 while the text does not begin with one. Pasting the result over the selection gives
// the text typing would have given; "" when nothing is taken (the selection then stays).
std::string FilterPaste(const std::string& text, int selection_start, int selection_end, const std::string& pasted);

}  // namespace number_edit
