// The stored placement of the main window's tool bars in the application profile.
#include <gtest/gtest.h>

#include <string>

#include "core/appprofile.h"
#include "mainwnd/toolbarstate.h"
#include "tests/support/settings_sandbox.h"

namespace {

// Exercises the tool bar placement reader and writer against the application profile. Placements
// are written, sometimes damaged through a raw profile key, then read back and compared field by
// field. A read either succeeds with the stored values or returns false and leaves the caller's
// struct as it was. The tests that store something create a settings sandbox before their first
// write.
bool SamePlacement(const ToolBarPlacement& a, const ToolBarPlacement& b) {
  return a.visible == b.visible && a.floating == b.floating && a.dock == b.dock && a.row == b.row &&
         a.position == b.position && a.x == b.x && a.y == b.y;
}

TEST(ToolBarState, PlacementsRoundTripPerBar) {
  vt_test::SettingsSandbox sandbox({});
  const ToolBarPlacement written[] = {
      {true, false, 1, 0, 0, 0, 0},
      {false, false, 3, 2, 1, 0, 0},
      {true, true, 4, kMaxBarRow, kMaxBarPosition, -200, 350},
      {false, true, 2, 1, 0, 1024, 0},
  };
  // Bars count from 1 and the array from 0, so bar 3 stores written[2]. Writing all four before
  // reading any exposes bars that overwrite each other's keys.
  for (int number = 1; number <= 4; ++number) ASSERT_TRUE(WriteToolBarPlacement(number, written[number - 1]));
  for (int number = 1; number <= 4; ++number) {
    SCOPED_TRACE(number);
    ToolBarPlacement read;
    // No written entry uses dock 99, so a read that returns true without filling in the dock fails
    // the comparison.
    read.dock = 99;
    ASSERT_TRUE(ReadToolBarPlacement(number, &read));
    EXPECT_TRUE(SamePlacement(read, written[number - 1]));
  }
  // A bar that was never stored keeps what the caller had.
  ToolBarPlacement untouched;
  untouched.row = 7;
  EXPECT_FALSE(ReadToolBarPlacement(5, &untouched));
  EXPECT_EQ(untouched.row, 7);
  // The values are plain keys of their own section, readable by anyone who edits the profile.
  EXPECT_EQ(GetProfileString("ToolBarState-Bar2", "Visible", ""), "0");
  EXPECT_EQ(GetProfileString("ToolBarState-Bar3", "Dock", ""), "4");
  EXPECT_EQ(GetProfileString("ToolBarState-Bar3", "X", ""), "-200");
}

TEST(ToolBarState, OutOfRangeValuesLeaveTheDefaultPlacement) {
  struct Case {
    const char* key;
    const char* value;
  };
  const Case cases[] = {
      {"Dock", "0"},     {"Dock", "5"},      {"Dock", ""},     {"Row", "-1"},       {"Row", "16"},
      {"Pos", "99"},     {"Pos", "-3"},      {"Visible", ""},  {"X", "40000"},      {"Y", "-40000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.value);
    vt_test::SettingsSandbox sandbox({});
    // The bar has to be floating, since a docked one ignores its coordinates and the X and Y cases
    // would then read successfully.
    ASSERT_TRUE(WriteToolBarPlacement(6, {true, true, 2, 1, 1, 10, 20}));
    ASSERT_TRUE(WriteProfileString("ToolBarState-Bar6", c.key, c.value));
    ToolBarPlacement read;
    EXPECT_FALSE(ReadToolBarPlacement(6, &read));
    // One bad key rejects the whole record: with Y=-40000, the valid dock 2 and row 1 must not
    // leak into the result.
    EXPECT_TRUE(SamePlacement(read, ToolBarPlacement{}));
  }
  // Coordinates matter only for a floating bar.
  vt_test::SettingsSandbox sandbox({});
  ASSERT_TRUE(WriteToolBarPlacement(6, {true, false, 1, 0, 0, 0, 0}));
  ASSERT_TRUE(WriteProfileString("ToolBarState-Bar6", "X", "99999"));
  ToolBarPlacement read;
  EXPECT_TRUE(ReadToolBarPlacement(6, &read));
  EXPECT_EQ(read.dock, 1);
}

TEST(ToolBarState, NothingIsStoredWithoutAProfile) {
  SetProfilePath("");
  EXPECT_FALSE(WriteToolBarPlacement(1, ToolBarPlacement{}));
  ToolBarPlacement read;
  EXPECT_FALSE(ReadToolBarPlacement(1, &read));
}

}  // namespace
