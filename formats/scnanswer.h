// The answer columns of a screen as its learning-control file describes them: one column's answer
// format and expected answers, the ordered columns of a screen, and a column's expected answers.
// All three are plain owning containers: a copy is always deep, and a list deletes its elements
// when it is emptied or destroyed.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/strutil.h"

// The answer format of one column.
struct ANS_FORMAT {
  int value1 = 0;
  int goal_a = 0;     // number of the first learning goal served, counting from 1; 0 none
  int goal_b = 0;     // number of the second learning goal served; 0 none
  int form_code = 1;  // the file code of the answer form (1 radio buttons)
  char format_char = ' ';
  std::vector<unsigned> groups;  // numbers of the answer groups, counting from 1

  friend bool operator==(const ANS_FORMAT&, const ANS_FORMAT&) = default;
};

// One expected answer. The first flag is its response category (1-9, 0 for 10, a-f for 11-16,
// x when its category is gone, blank for none); the other two belong to the answer dialogs.
struct EXPANS_ITEM {
  char flag1 = ' ';
  char flag2 = ' ';
  char flag3 = ' ';
  int value = 0;
  std::string text1;
  std::string text2;

  friend bool operator==(const EXPANS_ITEM&, const EXPANS_ITEM&) = default;
};

// The expected answers of one column, in order.
class FDScnExpAnssC {
 public:
  virtual ~FDScnExpAnssC() = default;

  int GetCount() const { return static_cast<int>(items_.size()); }
  // Inserts a copy before `index`; -1 or the count appends. Any other index outside 0..count, or
  // a null item, inserts nothing.
  void InsertAt(int index, const EXPANS_ITEM* item);
  // Copies item `index` out; false outside the list or for a null output.
  bool GetAt(int index, EXPANS_ITEM* out) const;
  // Overwrites item `index`; nothing outside the list.
  void SetAt(int index, const EXPANS_ITEM& item);
  void RemoveAll() { items_.clear(); }

  friend bool operator==(const FDScnExpAnssC&, const FDScnExpAnssC&) = default;

 private:
  std::vector<EXPANS_ITEM> items_;
};

// One answer column.
class FDScnAnswerC {
 public:
  FDScnAnswerC();
  // Copies the status flag, the format with its groups and every expected answer; the text list
  // is not copied.
  FDScnAnswerC(const FDScnAnswerC& other);
  FDScnAnswerC& operator=(const FDScnAnswerC& other);
  virtual ~FDScnAnswerC() = default;

  // Set to 1 when the page's choice texts were found to differ from their values; not stored in
  // the learning-control file.
  int GetStatusFlag() const { return status_flag_; }
  void SetStatusFlag(int flag) { status_flag_ = flag; }

  StringList& Texts() { return texts_; }

  // Copy the format out or in, groups included; a null pointer does nothing.
  void GetFormat(ANS_FORMAT* out) const;
  void SetFormat(const ANS_FORMAT* format);
  ANS_FORMAT* FormatPtr() { return &format_; }
  const ANS_FORMAT* FormatPtr() const { return &format_; }

  // The column's own expected answers (owned by the column, never null).
  FDScnExpAnssC* GetExpectedList() { return expected_.get(); }
  const FDScnExpAnssC* GetExpectedList() const { return expected_.get(); }
  // Replaces the expected answers by copies of the given list's.
  void SetExpectedList(const FDScnExpAnssC& list);
  // Appends a copy.
  void AddExpected(const EXPANS_ITEM& item);

 private:
  int status_flag_ = 0;
  StringList texts_;
  ANS_FORMAT format_;
  std::unique_ptr<FDScnExpAnssC> expected_;
};

// The answer columns of a screen; a column's index is its position.
class FDScnAnssC {
 public:
  FDScnAnssC() = default;
  FDScnAnssC(const FDScnAnssC& other);
  FDScnAnssC& operator=(const FDScnAnssC& other);
  virtual ~FDScnAnssC() = default;

  int GetCount() const { return static_cast<int>(columns_.size()); }
  // The column, or null outside 0..count-1.
  FDScnAnswerC* GetAt(int index);
  const FDScnAnswerC* GetAt(int index) const;
  // Appends a copy of the column; null appends a column with default values.
  void AddCopy(const FDScnAnswerC* column);
  // Inserts a copy (or a default column for null) at the position clamped to 0..count.
  void InsertCopy(int position, const FDScnAnswerC* column);
  void RemoveAll() { columns_.clear(); }
  // Deletes min(count, columns - start) columns from start; nothing unless 0 <= start < columns
  // and count > 0.
  void RemoveRange(int start, int count);
  // The columns form consecutive groups of the given sizes; group `from` moves to the place of
  // group `to` (after it when moving down, before it when moving up). Nothing unless both are
  // valid indexes into the sizes, they differ and the sizes add up to the number of columns.
  void MoveGroup(int from, int to, const std::vector<int>& group_sizes);

 private:
  std::vector<std::unique_ptr<FDScnAnswerC>> columns_;
};
