// The rules of the branch-condition dialogs apart from their windows: the table of condition rows
// the author edits (a working copy's conditions plus the rows added in the dialog, the otherwise
// row "Other" kept last), the check of a typed condition text, the name given to a copied
// condition, the blank rules of OK, the checks of OK and the application of the rows to the working
// copy with one undo record before each change. The dialogs show the rows in a grid and hand every
// edit here; the flowchart document copies the working copy back after OK.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/strutil.h"
#include "flowfile/flowitem.h"

class FlowUndoRecorderI;

// One row of the table.
struct CONDITION_ROW {
  std::string expression;   // "Other" marks the otherwise row
  std::string explanation;
  std::string execute;      // the free description (kept unchanged by the screen dialog)
  std::uint32_t destination = 0xFFFFFFFF;  // 0xFFFFFFFF: added in the dialog; 0: on the main line
  int loaded = -1;          // index in the working copy when the dialog opened; -1 added here
};

// What a typed condition text gets: accepted, or refused with the grid's veto value (1 keeps the
// in-place editor open for a correction, 2 ends editing).
enum ConditionTextVerdict : int { kConditionAccepted = 0, kConditionCorrect = 1, kConditionDropped = 2 };

// Why OK refused the table.
enum ConditionTableFault : int {
  kConditionsFine = 0,
  kConditionDuplicate = 1,    // message 20037 with the row's condition cell text
  kConditionNoExpression = 2, // "MID_Dlg000_notExist_Expression"
  kConditionNoExplanation = 3 // "MID_Dlg000_notExist_Explain"
};
struct CONDITION_TABLE_CHECK {
  int fault = kConditionsFine;
  int column = 0;  // the cell to select
  int row = -1;
  std::string text;  // the duplicate's condition cell text
};

// Whether the expression marks the otherwise row ("Other" in any letter case).
bool IsOtherCondition(const std::string& expression);
// The condition cell's text: "Z" for the otherwise row, else the expression.
std::string ConditionCellText(const std::string& expression);
// The check of a condition typed into a cell: "Z" is dropped without a word; "Other" in any
// letter case asks `ask_drop` (true: "削除して保存する") and is dropped or sent back for
// correction; anything else is accepted.
int CheckConditionText(const std::string& text, const std::function<bool()>& ask_drop);
// The condition text without half-width blanks, except one standing directly between two single
// quotes (taken left to right on the text as it changes: "'  '" keeps one).
std::string RemoveConditionBlanks(const std::string& text);
// Every half-width blank of an explanation or name as the full-width blank "　".
std::string WidenBlanks(const std::string& text);
// The expression of a copy of `expression`: its base (the part before a trailing "_" and digits,
// when that part is not empty) with "_k" for the smallest k from 1 up to the number of rows that
// no row's expression has; empty for an empty expression or when all are taken.
std::string CopyConditionName(const std::string& expression, const std::vector<CONDITION_ROW>& rows);

class ConditionTableC {
 public:
  // The branch dialog checks and keeps the free description of every row; the screen dialog lets
  // the otherwise row go without an explanation.
  explicit ConditionTableC(bool branch) : branch_(branch) {}

  // Rows from the working copy's conditions, in order.
  void Load(const DDBranchC& copy);
  const std::vector<CONDITION_ROW>& Rows() const { return rows_; }
  int Count() const { return static_cast<int>(rows_.size()); }
  // The destinations of the deleted rows, each once (0xFFFFFFFF is none and never listed).
  const FlowIdList& Removed() const { return removed_; }

  // Inserts a row at `position` (negative: the end, before the otherwise row while that is last).
  // A table without the otherwise row last gets one appended first ("Other", "その他"), and the
  // new row then continues on the main line (destination 0); but an "Other" into an empty table
  // adds nothing at all.
  void AddCondition(int position, const std::string& explanation, const std::string& expression,
                    const std::string& execute);
  // The cells of a row, as the author typed them (no check here).
  void SetExpression(int row, const std::string& text);
  void SetExplanation(int row, const std::string& text);
  void SetExecute(int row, const std::string& text);

  // A line typed into the grid's new-entry line, in `column`: a condition (also its explanation;
  // checked first, returning the verdict), an explanation or a free description.
  int AddTyped(int column, const std::string& text, const std::function<bool()>& ask_drop);

  // The buttons, on the selected row `s`; each returns the row to select afterwards, or -1 when
  // nothing was done. The otherwise row (last) never moves, is never copied or deleted by itself,
  // and no row moves below it.
  int MoveUp(int s);
  int MoveDown(int s);
  int CopyRow(int s);
  bool CanDelete(int s) const;
  // Deletes row `s` (after the author agreed); the otherwise row goes too when it is left alone.
  int DeleteRow(int s);
  // The condition picker's text: "Z" becomes the otherwise condition, the text is its explanation.
  int AddPicked(const std::string& text);

  // OK's checks on the rows as they stand: duplicates, then empty cells.
  CONDITION_TABLE_CHECK Check() const;
  // OK's blank rules: every row but the last loses the blanks of its condition; explanations
  // take full-width blanks.
  void Normalise();
  // Applies the rows to the working copy, each change recorded in `undo` (may be null) before it
  // is made: conditions without a row are deleted (last first), the others get their texts and
  // their places, new rows are appended as new conditions and moved to their places.
  void Apply(DDBranchC& copy, FlowUndoRecorderI* undo);

 private:
  bool OtherInPlace() const;

  bool branch_;
  std::vector<CONDITION_ROW> rows_;
  FlowIdList removed_;
};
