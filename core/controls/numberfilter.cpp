/*
 * Judges typed and pasted characters by one test, a paste being replayed character by character on
 * a copy of the text.
 */
#include "core/controls/numberfilter.h"

#include <algorithm>

namespace number_edit {

bool AcceptsChar(const std::string& text, int selection_start, int ch) {
  if (ch >= '0' && ch <= '9') return true;
  if (ch == '-') return selection_start == 0 && (text.empty() || text[0] != '-');
  return ch == kBackspace || ch == kCopy || ch == kPaste || ch == kCut;
}

std::string FilterPaste(const std::string& text, int selection_start, int selection_end, const std::string& pasted) {
  const int size = static_cast<int>(text.size());
  int start = std::clamp(selection_start, 0, size);
  // Bounded below by start, so a reversed selection counts as empty and the replaced length is
  // never negative.
  int end = std::clamp(selection_end, start, size);
  std::string current = text;
  std::string taken;
  for (const char c : pasted) {
    // Only the printable characters of typing count; a pasted control character is never typed.
    if (c != '-' && !(c >= '0' && c <= '9')) continue;
    if (!AcceptsChar(current, start, static_cast<unsigned char>(c))) continue;
    current.replace(start, end - start, 1, c);
    ++start;
    // The selection is now used up, so later characters insert: "-1-2" pasted into an empty field
    // yields "-12".
    end = start;
    taken += c;
  }
  return taken;
}

}  // namespace number_edit
