// The rules of the screen editor's options sheet (grid size and colour, selection handle size)
// and its command: the values the pages show, what leaving a size edit does to its text, which
// handle radio is checked, and the command that reads the settings, runs the sheet and stores the
// result only after OK.
#pragma once

#include <optional>
#include <string>

#include "platform/types.h"

class AppEnvManC;

// What the sheet edits.
struct ScnOptionValuesC {
  int handleSize = 1;  // 1 small, 2 medium, 3 large
  int gridWidth = 10;
  int gridHeight = 10;
  COLORREF gridColor = 0;
};

inline constexpr int kGridMinimum = 5;
inline constexpr int kGridMaximum = 50;

// A grid size as the sheet takes it: limited to 5 to 50.
int LimitGridSize(int size);

// The values the sheet starts with: both grid sizes limited, the rest as given.
ScnOptionValuesC ScnOptionStartValues(int handleSize, int gridWidth, int gridHeight, COLORREF gridColor);

// The handle radio (0, 1, 2) checked for a size: 1, 2, 3 check their own; any other checks 1.
int HandleRadioForSize(int handleSize);
// The size a radio sets: 1, 2 or 3 (radio 0, 1, 2); 1 for any other radio.
int HandleSizeForRadio(int radio);

// Leaving a grid size edit that shows `text`, with `stored` the page's value: an empty text stores
// 5 and shows it; a number is limited to 5 to 50 and stored, and shown again when the limit changed
// it; any other text changes nothing. `shown` gets the text to put into the edit, when one is due.
void LeaveGridSizeEdit(const std::string& text, int& stored, std::optional<std::string>& shown);

// The sheet as the command sees it: loaded with the values, run modally, and, after OK (true),
// holding the values the author set.
class ScnOptionSheetI {
 public:
  virtual ~ScnOptionSheetI() = default;
  virtual bool Run(ScnOptionValuesC& values) = 0;
};

// The options command: reads the handle mode and the grid from the settings, runs the sheet and
// after OK stores both. True after OK (the view then repaints); cancel stores nothing.
bool RunScreenOptions(AppEnvManC& env, ScnOptionSheetI& sheet);
