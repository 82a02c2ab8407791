// The signed-number edit's filter: what typing lets in, the editing and clipboard keys that must
// pass, and pasted text cut down to what typing it would have given.
#include "core/controls/numberfilter.h"

#include <gtest/gtest.h>

namespace {

using number_edit::AcceptsChar;
using number_edit::FilterPaste;

// AcceptsChar is given the text as it stands before the key, where the selection starts, and the
// character code. The minus cases show both conditions: with "12" and the caret at 0 it is
// accepted, with "-1" at 0 it is refused because a minus is already there, and with "3" at 1 it is
// refused because of its place.
TEST(NumberFilter, TypedCharacters) {
  struct Case {
    const char* name;
    const char* text;
    int selection_start;
    int ch;
    bool accepted;
  } cases[] = {
      {"minus into an empty edit", "", 0, '-', true},
      {"minus at the start of digits", "12", 0, '-', true},
      {"a second minus", "-", 1, '-', false},
      {"a second minus at the start", "-1", 0, '-', false},
      {"minus after a digit", "3", 1, '-', false},
      {"digit 0", "", 0, '0', true},
      {"digit 9 after a minus", "-", 1, '9', true},
      {"letter", "", 0, 'a', false},
      {"capital letter", "1", 1, 'Z', false},
      {"plus", "", 0, '+', false},
      {"space", "1", 1, ' ', false},
      {"full stop", "1", 1, '.', false},
      {"Backspace", "12", 2, 8, true},
      {"Ctrl+C", "12", 0, 3, true},
      {"Ctrl+V", "12", 0, 22, true},
      {"Ctrl+X", "12", 0, 24, true},
      {"Ctrl+A stays dropped", "12", 0, 1, false},
      {"Tab stays dropped", "12", 0, 9, false},
      {"Return stays dropped", "12", 0, 13, false},
      {"Escape stays dropped", "12", 0, 27, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AcceptsChar(c.text, c.selection_start, c.ch), c.accepted);
  }
}

// FilterPaste returns the part of the clipboard text to insert, not the resulting text. For
// "a-1b2" into an empty edit, a is dropped, the minus would land at 0 and stays, 1 stays, b is
// dropped and 2 stays, giving "-12".
TEST(NumberFilter, PastedTextKeepsWhatTypingWouldTake) {
  struct Case {
    const char* name;
    const char* text;
    // A minus inside the selection still counts as present: pasting "-4" over the whole of "-3"
    // yields "4".
    int selection_start, selection_end;
    const char* pasted;
    // Empty when no character passes, as with "abc".
    const char* taken;
  } cases[] = {
      {"letters and a minus into an empty edit", "", 0, 0, "a-1b2", "-12"},
      {"a minus after a digit", "3", 1, 1, "-5", "5"},
      {"a minus before a text that has one", "-3", 0, 0, "-5", "5"},
      {"only the first minus lands at 0", "", 0, 0, "--7", "-7"},
      {"a minus after digits lands later", "", 0, 0, "12-3", "123"},
      {"a selection of the whole text with a minus kept", "-3", 0, 2, "-4", "4"},
      {"a selection after the start", "123", 1, 3, "-45", "45"},
      {"control characters are dropped", "", 0, 0, "1\t2\r\n3\b", "123"},
      {"double-byte digits are dropped", "", 0, 0, "\x82\x50\x82\x51" "7", "7"},
      {"nothing usable", "12", 1, 1, "abc", ""},
      {"selection beyond the text is cut to it", "1", 5, 9, "2", "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FilterPaste(c.text, c.selection_start, c.selection_end, c.pasted), c.taken);
  }
}

}  // namespace
