// The flow file of a generated screen group, written as text row by row: the question-set
// generators build no flow model, they add item rows (numbered from 0) and condition rows in the
// order the learning player reads them, and Finish writes the file whole.
#pragma once

#include <string>

#include "core/strutil.h"

class MirnFlwObjC {
 public:
  // Names folder + file title + ".flw" and writes the header lines: the goals (as template goals
  // with the prefix "tp") and categories that have a text, under their 1-based numbers, and the
  // title. The two unnamed strings are not used.
  MirnFlwObjC(const std::string& folder, const std::string& file_title, const StringList& goals,
              const StringList& categories, const std::string& unused1, const std::string& unused2,
              const std::string& title, int method);

  // One item row: its number, the kind word or id, a tab run and the argument.
  void AddItemRow(const std::string& first, const std::string& second);
  // One condition row of four fields (an empty first one is "Other", empty others "NULL"); when
  // the fourth names a screen or flow ("d..." or "f..."), a fifth: the item row `offset` rows on
  // from the next one, or "NULL" for 0.
  void AddConditionRow(const std::string& first, const std::string& second, const std::string& third,
                       const std::string& fourth, int offset);
  // Adds the End row ("EndD" when `ending_page`: the screen group has its ending page) and, when
  // either learner list has entries, the learner goal (A) and category (B) lines, then writes the
  // file through a temporary file (CR LF line ends). False when it could not be written; an old
  // file then stays whole.
  bool Finish(const std::string& argument, const StringList& learner_goals, const StringList& learner_categories,
              bool ending_page = false);

  const std::string& GetPath() const { return path_; }
  const StringList& GetLines() const { return lines_; }
  int GetItemRowCount() const { return item_rows_; }

 private:
  std::string path_;
  StringList lines_;
  int item_rows_ = 0;
};

// The run of tabs in front of a field of `length` bytes: (15 - length) / 4 tabs, at least one.
std::string MirnTabRun(std::size_t length);
