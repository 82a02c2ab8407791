/*
 * Stores a tool bar's placement as integers in the profile and reads it back. Reading fills a
 * local copy and hands it over only after the range checks, while writing groups its keys in one
 * batch.
 */
#include "mainwnd/toolbarstate.h"

#include <string>

#include "core/appprofile.h"
#include "core/inifile.h"

namespace {

std::string SectionOf(int number) { return "ToolBarState-Bar" + std::to_string(number); }

// Screen coordinates of a floating bar stay within what any display arrangement uses.
constexpr int kMaxCoordinate = 32000;

bool InRange(int value, int low, int high) { return value >= low && value <= high; }

}  // namespace

bool ReadToolBarPlacement(int number, ToolBarPlacement* placement) {
  const std::string section = SectionOf(number);
  // -1 marks an absent key: every stored value below is 0 or more except the coordinates.
  const int visible = GetProfileInt(section, "Visible", -1);
  // "Visible" also marks that a placement exists: without it the other keys are not read.
  if (visible < 0) return false;
  ToolBarPlacement read;
  read.visible = visible != 0;
  read.floating = GetProfileInt(section, "Floating", 0) != 0;
  read.dock = GetProfileInt(section, "Dock", -1);
  read.row = GetProfileInt(section, "Row", -1);
  read.position = GetProfileInt(section, "Pos", -1);
  read.x = GetProfileInt(section, "X", 0);
  read.y = GetProfileInt(section, "Y", 0);
  // An absent Dock, Row or Pos reads as -1 and fails here, so a partly stored section is refused
  // whole.
  if (!InRange(read.dock, 1, 4) || !InRange(read.row, 0, kMaxBarRow) || !InRange(read.position, 0, kMaxBarPosition))
    return false;
  // Coordinates matter only while the bar floats; a docked bar is accepted with whatever X and Y
  // hold.
  if (read.floating && (!InRange(read.x, -kMaxCoordinate, kMaxCoordinate) ||
                        !InRange(read.y, -kMaxCoordinate, kMaxCoordinate)))
    return false;
  *placement = read;
  return true;
}

bool WriteToolBarPlacement(int number, const ToolBarPlacement& placement) {
  const std::string section = SectionOf(number);
  IniWriteBatch batch;  // the section in one save
  const bool written =
      WriteProfileInt(section, "Visible", placement.visible ? 1 : 0) &&
      WriteProfileInt(section, "Floating", placement.floating ? 1 : 0) &&
      WriteProfileInt(section, "Dock", placement.dock) && WriteProfileInt(section, "Row", placement.row) &&
      WriteProfileInt(section, "Pos", placement.position) && WriteProfileInt(section, "X", placement.x) &&
      WriteProfileInt(section, "Y", placement.y);
  // Commit stands on the left so that it runs even after a failed key; the other way round, &&
  // would skip it.
  return batch.Commit() && written;
}
