// The options sheet's rules and its command: limited grid sizes, the size edits on leaving,
// the handle radios, and a command that stores only after OK.
#include "screenedit/scnoption.h"

#include <gtest/gtest.h>

#include "core/appenv.h"

namespace {

// Both grid sizes are limited to 5 to 50 with the ends included: 100 becomes 50, 4 becomes 5, and
// 49 stays. Each row gives the same number for width and height, so a limit applied to one of them
// alone would show. The colour and the handle size pass through unchanged.
TEST(ScnOption, StartValuesLimitTheGridSizes) {
  struct Case {
    int stored;
    int shown;
  } cases[] = {{100, 50}, {50, 50}, {49, 49}, {10, 10}, {5, 5}, {4, 5}, {0, 5}, {-3, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    const ScnOptionValuesC values = ScnOptionStartValues(2, c.stored, c.stored, RGB(1, 2, 3));
    EXPECT_EQ(values.gridWidth, c.shown);
    EXPECT_EQ(values.gridHeight, c.shown);
    EXPECT_EQ(values.gridColor, RGB(1, 2, 3));
    EXPECT_EQ(values.handleSize, 2);
  }
}

// Two results come back: the stored size, and a text for the edit when the typed one must be
// replaced. "75" reads but is out of range, so 50 is stored and shown; "1x" does not read as a
// whole, so the old size stays and so does the text.
TEST(ScnOption, LeavingASizeEdit) {
  struct Case {
    const char* name;
    const char* text;
    int stored;
    const char* shown;  // null: the text stays
  } cases[] = {
      {"typing 3 shows 5", "3", 5, "5"},
      {"an empty edit becomes 5", "", 5, "5"},
      {"a number in range is stored as typed", "12", 12, nullptr},
      {"above 50 shows 50", "75", 50, "50"},
      {"a huge number shows 50", "99999999999999999999", 50, "50"},
      {"a negative number shows 5", "-7", 5, "5"},
      {"unreadable text changes nothing", "1x", 20, nullptr},
      {"letters change nothing", "abc", 20, nullptr},
      {"a lone sign changes nothing", "-", 20, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // 20 is in range and no row's text leads to it, so finding it afterwards means that nothing
    // was stored.
    int stored = 20;
    std::optional<std::string> shown;
    LeaveGridSizeEdit(c.text, stored, shown);
    EXPECT_EQ(stored, c.stored);
    if (c.shown) {
      ASSERT_TRUE(shown.has_value());
      EXPECT_EQ(*shown, c.shown);
    } else {
      EXPECT_FALSE(shown.has_value());
    }
  }
}

// Radios count from 0 and sizes from 1. The fallbacks differ: an unknown size selects radio 1,
// which is size 2, but an unknown radio gives size 1.
TEST(ScnOption, HandleRadios) {
  struct Case {
    int size;
    int radio;
  } cases[] = {{1, 0}, {2, 1}, {3, 2}, {0, 1}, {4, 1}, {-1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    EXPECT_EQ(HandleRadioForSize(c.size), c.radio);
  }
  EXPECT_EQ(HandleSizeForRadio(0), 1);
  EXPECT_EQ(HandleSizeForRadio(1), 2);
  EXPECT_EQ(HandleSizeForRadio(2), 3);
  EXPECT_EQ(HandleSizeForRadio(7), 1);
}

// A sheet that checks what it was loaded with and answers as scripted.
class ScriptedSheet : public ScnOptionSheetI {
 public:
  // The values are copied before they are overwritten, so `loaded` holds what the command passed
  // in, whichever way the sheet ends.
  bool Run(ScnOptionValuesC& values) override {
    loaded = values;
    ++runs;
    if (!ok) {
      values = ScnOptionValuesC{3, 40, 40, RGB(9, 9, 9)};  // edits that cancel must drop
      return false;
    }
    values = answer;
    return true;
  }
  bool ok = true;
  ScnOptionValuesC answer;
  ScnOptionValuesC loaded;
  int runs = 0;
};

// The stored width of 100 reaches the sheet as 50, but the limit is applied to the sheet's copy.
// After a cancel the environment still has 100, so opening the sheet alone must not correct it.
TEST(ScnOption, TheCommandStoresOnlyAfterOk) {
  AppEnvManC env;
  env.SetGrid(100, 8, RGB(1, 1, 1));
  env.SetHandleMode(2);

  ScriptedSheet cancel;
  cancel.ok = false;
  EXPECT_FALSE(RunScreenOptions(env, cancel));
  EXPECT_EQ(cancel.runs, 1);
  EXPECT_EQ(cancel.loaded.gridWidth, 50);
  EXPECT_EQ(cancel.loaded.gridHeight, 8);
  EXPECT_EQ(cancel.loaded.gridColor, RGB(1, 1, 1));
  EXPECT_EQ(cancel.loaded.handleSize, 2);
  int x = 0, y = 0;
  COLORREF color = 0;
  env.GetGrid(&x, &y, &color);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 8);
  EXPECT_EQ(color, RGB(1, 1, 1));
  EXPECT_EQ(env.GetHandleMode(), 2);

  ScriptedSheet ok;
  // The answer differs from the stored values in all four members, so a member the command forgot
  // to store would show.
  ok.answer = ScnOptionValuesC{3, 20, 30, RGB(4, 5, 6)};
  EXPECT_TRUE(RunScreenOptions(env, ok));
  env.GetGrid(&x, &y, &color);
  EXPECT_EQ(x, 20);
  EXPECT_EQ(y, 30);
  EXPECT_EQ(color, RGB(4, 5, 6));
  EXPECT_EQ(env.GetHandleMode(), 3);
}

}  // namespace
