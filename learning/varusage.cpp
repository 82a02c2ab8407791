/*
 * Splits name/text records into pages by letter, turns a page into editable rows when it is
 * opened, and joins the pages into one list again. The sheet also keeps the whole input in given_,
 * since its Collect must find the records that no row stands for. A page's open_ flag decides
 * whether its rows or its untouched records count.
 */
#include "learning/varusage.h"

#include <cstdio>

#include "core/screendefaults.h"
#include "core/strutil.h"

namespace {

constexpr char kLetters[] = {'I', 'U', 'D', 'F'};

std::string VariableName(char letter, int number) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%c%02d", letter, number);
  return buffer;
}

bool BelongsTo(const DATA_UNIT& record, char letter) {
  // The letter's case must match here, though Open ignores it: "i01" goes to no page and is
  // carried over by the sheet's Collect.
  return record.name.size() > 1 && record.name[0] == letter && record.name[1] >= '0' && record.name[1] <= '9';
}

}  // namespace

std::string VariableUsagePage::TabTitle() const {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%c01-%02d", letter_, count_);
  return buffer;
}

void VariableUsagePage::Open() {
  // A second run would rebuild the rows from the records and lose what was edited.
  if (open_) return;
  rows_.clear();
  for (int r = 0; r < count_; ++r) {
    const std::string name = VariableName(letter_, r + 1);
    std::string text;
    for (const DATA_UNIT& record : records_) {
      if (EqualsNoCaseMb(record.name, name)) {
        text = record.value;
        break;
      }
    }
    rows_.emplace_back("  " + name, text);
  }
  open_ = true;
}

bool VariableUsagePage::HasRowFor(const std::string& name) const {
  for (int r = 0; r < count_; ++r) {
    if (EqualsNoCaseMb(name, VariableName(letter_, r + 1))) return true;
  }
  return false;
}

DataUnitList VariableUsagePage::Collect() const {
  if (!open_) return records_;
  // Stays -1 when no row has a text, so the page gives nothing. Texts in the first and third rows
  // only give three records, the second with an empty text.
  int last = -1;
  for (std::size_t r = 0; r < rows_.size(); ++r) {
    if (!TrimWhite(rows_[r].second).empty()) last = static_cast<int>(r);
  }
  DataUnitList out;
  for (int r = 0; r <= last; ++r) {
    const auto& row = rows_[static_cast<std::size_t>(r)];
    out.push_back({TrimWhite(row.first), TrimWhite(row.second)});
  }
  return out;
}

VariableUsageSheet::VariableUsageSheet(const DataUnitList& usage) : given_(usage) {
  for (char letter : kLetters) {
    DataUnitList mine;
    for (const DATA_UNIT& record : usage) {
      if (BelongsTo(record, letter)) mine.push_back(record);
    }
    pages_.emplace_back(letter, ScnPropManC::GetControlVariableCount(letter), std::move(mine));
  }
}

DataUnitList VariableUsageSheet::Collect() const {
  DataUnitList out;
  for (const VariableUsagePage& page : pages_) {
    DataUnitList records = page.Collect();
    out.insert(out.end(), records.begin(), records.end());
  }
  // What no shown row stands for is kept as it came: a page never shown gave it back already.
  for (const DATA_UNIT& record : given_) {
    const VariableUsagePage* owner = nullptr;
    for (const VariableUsagePage& page : pages_) {
      if (BelongsTo(record, page.Letter())) owner = &page;
    }
    // A closed page has returned all its records, so adding one here would double it. On an open
    // page "I1" equals no row name such as "I01" and is therefore added.
    if (owner != nullptr && (!owner->IsOpen() || owner->HasRowFor(record.name))) continue;
    out.push_back(record);
  }
  return out;
}
