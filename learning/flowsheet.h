// The rules of the goals and response categories sheet, without a window: the 16 rows every page
// of the sheet holds and their row operations with the position maps that let the caller follow
// renumbered goals and categories, the learner texts' commas, and the choice of the course's
// curriculum guideline among the installed guideline folders. The sheet's wx window
// (learning/gui/flowsheetdlg.h) reads its grids into SHEET_ROWS, calls these and writes them back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/strutil.h"

class AppEnvManC;

// Every list of the sheet has this many entries, one per grid row.
inline constexpr int kSheetRows = 16;
// A position-map entry for a row made by insert or copy.
inline constexpr unsigned kNewSheetRow = 0xFFFFFFFFu;

// The rows of one page: texts of the columns after the row number, kSheetRows rows.
using SheetRows = std::vector<StringList>;

// The map as the page keeps it: one that does not hold exactly 16 entries is replaced by the
// numbers first .. first + 15 (goals count from 1, categories from 0).
void NormalizePositionMap(std::vector<unsigned>& map, unsigned first);

// The map shifted by `delta` (new rows stay new): the course's callers number both maps from 1.
std::vector<unsigned> ShiftPositionMap(const std::vector<unsigned>& map, int delta);

// "行複写": copies row `row` onto the row below. When the row below holds any text, the rows from
// there down move one down first (the last drops out), the map gets a new row there and
// `structure_changed` (may be null) rises. Returns the row to select, -1 when nothing happened
// (no such row, or the last one). `map` may be null.
int CopySheetRow(SheetRows& rows, int row, std::vector<unsigned>* map, bool* structure_changed);
// "行挿入": an empty row at `row`, the rest one down, the last dropping out; the map gets a new row
// there. Returns the row to select, -1 when there is no such row.
int InsertSheetRow(SheetRows& rows, int row, std::vector<unsigned>* map, bool* structure_changed);
// "行削除": the rows below move up, the last becomes empty; the map loses the row's entry and gets a
// new row at its end. Returns the row to select, -1 when there is no such row.
int DeleteSheetRow(SheetRows& rows, int row, std::vector<unsigned>* map, bool* structure_changed);

// A learner's text as it is stored: every single-byte "," becomes "、"; double-byte characters
// pass whole, so a trail byte is never taken for a comma.
std::string LearnerText(std::string_view text);

// The installed curriculum guidelines the course may choose from.
struct GUIDELINE_CHOICES {
  StringList dates;    // enforcement dates, shown
  StringList folders;  // the guideline folders beside them
  int selection = -1;  // the course's own, -1 when none matches
};

// The course's guideline date when it has none recorded.
inline constexpr char kDefaultGuidelineDate[] = "20020401";

// The folders "courseofyelvo*" under `root` (the settings' [SYSTEM] ItemPoolSystemPath, with or
// without a trailing separator) that hold "guidance.xml" and name a non-empty enforcement date, in
// name order. The selection is the last whose date equals `current` (case aside; an empty current
// date means kDefaultGuidelineDate). The guideline documents read on the way are dropped again.
GUIDELINE_CHOICES ListGuidelineChoices(AppEnvManC& env, const std::string& root, const std::string& current);

// What OK records of the guideline choice: nothing while the course's screens carry curriculum
// codes (the guideline can no longer change) or while nothing is chosen (which would erase the
// recorded date); otherwise the chosen date and folder. True when there is something to record.
bool ChosenGuideline(const StringList& codes_in_use, const GUIDELINE_CHOICES& choices, int chosen,
                     std::string& date, std::string& folder);

// Records a guideline choice: [COMMON] GUIDANCE of the open course's course.cap, then [SYSTEM]
// GuidancePath of the settings, and drops the cached guideline so that the next use reads the
// chosen one. False when course.cap could not be written (the settings are then left alone).
bool StoreGuideline(AppEnvManC& env, const std::string& date, const std::string& folder);
