// Where each tool bar of the main window stood when the program last ended: kept in the
// application profile, one section "ToolBarState-Bar<n>" per bar number.
#pragma once

// The placement of one bar. Dock sides: 1 top, 2 right, 3 bottom, 4 left.
struct ToolBarPlacement {
  bool visible = true;
  bool floating = false;
  int dock = 1;
  int row = 0;
  int position = 0;
  int x = 0;  // screen position of a floating bar
  int y = 0;
};

// The largest row and position a stored placement may name; larger values are not ours.
inline constexpr int kMaxBarRow = 15;
inline constexpr int kMaxBarPosition = 15;

// Reads the stored placement of bar `number` into `placement`. False, with `placement`
// unchanged, when nothing is stored for the bar or the stored values are out of range (a profile
// edited by hand must not put a bar where nobody can reach it).
bool ReadToolBarPlacement(int number, ToolBarPlacement* placement);

// Stores the placement of bar `number`; false when the profile could not be written.
bool WriteToolBarPlacement(int number, const ToolBarPlacement& placement);
