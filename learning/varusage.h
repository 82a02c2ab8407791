// The evaluation-variable usage sheet without its window: the notes of what each evaluation
// variable (I01-I56, U01-U40, D01-D08, F01-F16) is used for, kept with the course's main flow file
// as name/text records. The records are split over one page per letter; a page that is shown gets
// one row per variable, a page never shown keeps its records as they came. After OK the pages'
// records are collected again, followed by every record no page took a row for (another letter,
// or a name no row has), so that nothing the sheet does not show is lost.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/byterecords.h"

class VariableUsagePage {
 public:
  VariableUsagePage(char letter, int count, DataUnitList records)
      : letter_(letter), count_(count), records_(std::move(records)) {}

  char Letter() const { return letter_; }
  int Count() const { return count_; }
  // The tab's title: letter, "01-" and the count in two digits ("I01-56").
  std::string TabTitle() const;
  // The records the page was given.
  const DataUnitList& Records() const { return records_; }

  // Shows the page (once): one row per variable, the name ("%c%02d") with two leading blanks and
  // the text of the first record with that name (any letter case), else "".
  void Open();
  bool IsOpen() const { return open_; }
  // The rows as shown and edited: {"  I01", text}.
  std::vector<std::pair<std::string, std::string>>& Rows() { return rows_; }
  // Whether a record has a row on this page when it is open.
  bool HasRowFor(const std::string& name) const;

  // The page's records: an open page gives its rows (names and texts trimmed) up to the last one
  // with a text, so empty rows before it stay and trailing ones go; a page never opened gives its
  // records unchanged.
  DataUnitList Collect() const;

 private:
  char letter_;
  int count_;
  DataUnitList records_;
  bool open_ = false;
  std::vector<std::pair<std::string, std::string>> rows_;
};

class VariableUsageSheet {
 public:
  // The pages I, U, D and F with the variable counts of the learning-control variable table, each
  // given the records whose name begins with its letter (exactly) and a digit.
  explicit VariableUsageSheet(const DataUnitList& usage);

  std::vector<VariableUsagePage>& Pages() { return pages_; }
  // The records after OK: the pages' in page order, then the records none of them took.
  DataUnitList Collect() const;

 private:
  DataUnitList given_;
  std::vector<VariableUsagePage> pages_;
};
