/*
 * Edits fixed-size pages of text rows and picks and records a course's guideline. Each row
 * operation changes the rows, then the optional position map in the same way, then raises the
 * optional change flag, so a caller can tell where every old row went. For guidelines,
 * ListGuidelineChoices gathers parallel lists of dates and folders, ChosenGuideline turns an index
 * into one pair, and StoreGuideline writes that pair and drops the cached document.
 */
#include "learning/flowsheet.h"

#include "core/appenv.h"
#include "core/pathutil.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"

namespace {

bool HasText(const StringList& row) {
  for (const std::string& text : row)
    if (!text.empty()) return true;
  return false;
}

StringList EmptyLike(const StringList& row) { return StringList(row.size()); }

// Rows from `row` down move one down, the last dropping out; `row` becomes empty.
void ShiftRowsDown(SheetRows& rows, int row) {
  // Runs from the bottom up so that each row is read before it is overwritten; the other direction
  // would copy one row all the way down.
  for (int i = static_cast<int>(rows.size()) - 1; i > row; --i) rows[i] = rows[i - 1];
  rows[row] = EmptyLike(rows[row]);
}

// A full map grows to 17 entries and is cut back to 16, losing the entry of the row that dropped
// out. A map too short to reach the row gets no new entry.
void InsertNewInMap(std::vector<unsigned>* map, int row) {
  if (map == nullptr) return;
  if (row <= static_cast<int>(map->size())) map->insert(map->begin() + row, kNewSheetRow);
  if (map->size() > static_cast<std::size_t>(kSheetRows)) map->resize(kSheetRows);
}

void Raise(bool* flag) {
  if (flag != nullptr) *flag = true;
}

bool InRange(const SheetRows& rows, int row) { return row >= 0 && row < static_cast<int>(rows.size()); }

}  // namespace

void NormalizePositionMap(std::vector<unsigned>& map, unsigned first) {
  if (map.size() == static_cast<std::size_t>(kSheetRows)) return;
  map.clear();
  for (int i = 0; i < kSheetRows; ++i) map.push_back(first + static_cast<unsigned>(i));
}

std::vector<unsigned> ShiftPositionMap(const std::vector<unsigned>& map, int delta) {
  std::vector<unsigned> shifted = map;
  for (unsigned& entry : shifted)
    if (entry != kNewSheetRow) entry = static_cast<unsigned>(static_cast<int>(entry) + delta);
  return shifted;
}

int CopySheetRow(SheetRows& rows, int row, std::vector<unsigned>* map, bool* structure_changed) {
  if (!InRange(rows, row) || row + 1 >= static_cast<int>(rows.size())) return -1;
  const int below = row + 1;
  // With rows A, B, C, copying A gives A, A, B and a new-row entry in the map. If the row below is
  // blank it is simply filled: nothing moves, and both the map and the flag stay as they were, so
  // that row keeps its old position.
  if (HasText(rows[below])) {
    ShiftRowsDown(rows, below);
    InsertNewInMap(map, below);
    Raise(structure_changed);
  }
  rows[below] = rows[row];
  return below;
}

int InsertSheetRow(SheetRows& rows, int row, std::vector<unsigned>* map, bool* structure_changed) {
  if (!InRange(rows, row)) return -1;
  ShiftRowsDown(rows, row);
  InsertNewInMap(map, row);
  Raise(structure_changed);
  return row;
}

int DeleteSheetRow(SheetRows& rows, int row, std::vector<unsigned>* map, bool* structure_changed) {
  if (!InRange(rows, row)) return -1;
  const int last = static_cast<int>(rows.size()) - 1;
  for (int i = row; i < last; ++i) rows[i] = rows[i + 1];
  rows[last] = EmptyLike(rows[last]);
  if (map != nullptr) {
    // Deleting row 1 from a map 1, 2, 3, ... leaves 1, 3, ..., and the padding marks the blank row
    // at the end as new.
    if (row < static_cast<int>(map->size())) map->erase(map->begin() + row);
    while (map->size() < static_cast<std::size_t>(kSheetRows)) map->push_back(kNewSheetRow);
  }
  Raise(structure_changed);
  return row;
}

std::string LearnerText(std::string_view text) {
  static const std::string kComma = platform::text::Sjis("、");
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    // Stepping by whole characters keeps the index on a lead byte. The replacement is two bytes
    // long in CP932, so the result can outgrow the reserved size.
    const int size = CharSizeAt(text, i);
    if (size == 1 && text[i] == ',')
      out += kComma;
    else
      out.append(text.substr(i, static_cast<std::size_t>(size)));
    i += static_cast<std::size_t>(size);
  }
  return out;
}

GUIDELINE_CHOICES ListGuidelineChoices(AppEnvManC& env, const std::string& root, const std::string& current) {
  GUIDELINE_CHOICES choices;
  const std::string base = RemoveTrailingSeparator(root);
  const std::string wanted = current.empty() ? std::string(kDefaultGuidelineDate) : current;
  std::vector<platform::fs::DirEntry> entries;
  if (!base.empty() && platform::fs::ListFolder(base + "\\courseofyelvo*", entries)) {
    for (const platform::fs::DirEntry& entry : entries) {
      if (!entry.info.is_directory) continue;
      const std::string folder = base + "\\" + entry.name;
      if (!platform::fs::PathExists(folder + "\\guidance.xml")) continue;
      const std::string date = env.GetEnforcement(folder);
      if (date.empty()) continue;
      // Taken before the push, the current size is the index this date is about to get. Folders
      // skipped above add to neither list, so dates and folders stay in step.
      if (EqualsNoCaseMb(date, wanted)) choices.selection = static_cast<int>(choices.dates.size());
      choices.dates.push_back(date);
      choices.folders.push_back(folder);
    }
  }
  env.FreeGuidance();
  return choices;
}

bool ChosenGuideline(const StringList& codes_in_use, const GUIDELINE_CHOICES& choices, int chosen,
                     std::string& date, std::string& folder) {
  if (!codes_in_use.empty()) return false;
  if (chosen < 0 || chosen >= static_cast<int>(choices.dates.size()) ||
      chosen >= static_cast<int>(choices.folders.size()))
    return false;
  date = choices.dates[chosen];
  folder = choices.folders[chosen];
  return true;
}

bool StoreGuideline(AppEnvManC& env, const std::string& date, const std::string& folder) {
  // The course file goes first: if it fails, the function returns with the settings and the cached
  // guideline untouched, so they don't name a guideline the course did not record.
  if (!env.WriteCapString("COMMON", "GUIDANCE", date)) return false;
  env.WriteIniString("SYSTEM", "GuidancePath", folder);
  env.FreeGuidance();
  return true;
}
