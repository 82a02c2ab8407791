/*
 * Keeps the option sheet's values in range and moves them between the settings and the sheet.
 * RunScreenOptions reads the settings into a local ScnOptionValuesC, lets the sheet change that
 * copy and writes it back only when Run returns true. The radio and edit functions convert between
 * what the pages show and the stored numbers.
 */
#include "screenedit/scnoption.h"

#include <algorithm>
#include <charconv>

#include "core/appenv.h"

int LimitGridSize(int size) { return std::clamp(size, kGridMinimum, kGridMaximum); }

ScnOptionValuesC ScnOptionStartValues(int handleSize, int gridWidth, int gridHeight, COLORREF gridColor) {
  ScnOptionValuesC values;
  values.handleSize = handleSize;
  values.gridWidth = LimitGridSize(gridWidth);
  values.gridHeight = LimitGridSize(gridHeight);
  values.gridColor = gridColor;
  return values;
}

int HandleRadioForSize(int handleSize) {
  switch (handleSize) {
    case 1: return 0;
    case 3: return 2;
    default: return 1;
  }
}

int HandleSizeForRadio(int radio) { return (radio == 1 || radio == 2) ? radio + 1 : 1; }

void LeaveGridSizeEdit(const std::string& text, int& stored, std::optional<std::string>& shown) {
  shown.reset();
  if (text.empty()) {
    stored = kGridMinimum;
    shown = std::to_string(kGridMinimum);
    return;
  }
  // A whole number, with an optional sign, and nothing after it.
  long long number = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  // from_chars accepts a minus sign but no plus sign, so the plus is stepped over here.
  if (*first == '+') ++first;
  const auto [end, error] = std::from_chars(first, last, number);
  if (error == std::errc::result_out_of_range && end == last) {
    // from_chars leaves number at 0 on overflow. A value just outside the range makes the clamp
    // pick the right limit and the comparison below rewrite the text.
    number = (*first == '-') ? kGridMinimum - 1 : kGridMaximum + 1;
  } else if (error != std::errc() || end != last || first == last) {
    return;
  }
  const int limited = static_cast<int>(std::clamp<long long>(number, kGridMinimum, kGridMaximum));
  stored = limited;
  // "3" stores 5 and shows "5"; "007" stores 7 and its text stays as typed.
  if (limited != number) shown = std::to_string(limited);
}

bool RunScreenOptions(AppEnvManC& env, ScnOptionSheetI& sheet) {
  int width = 0, height = 0;
  COLORREF color = 0;
  env.GetGrid(&width, &height, &color);
  ScnOptionValuesC values = ScnOptionStartValues(env.GetHandleMode(), width, height, color);
  if (!sheet.Run(values)) return false;
  env.SetGrid(values.gridWidth, values.gridHeight, values.gridColor);
  env.SetHandleMode(values.handleSize);
  return true;
}
