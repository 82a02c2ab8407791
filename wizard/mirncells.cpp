/*
 * Turns the cells of a question row into values of the screen's control record. The point, screen,
 * wait-time and try-count readers share one lookup that walks up the rows, and touch the record
 * only once the text has passed its check. The try count then decides how the correct-answer
 * reader fills the retry slot, so it has to be known first. The id searches only look into the
 * course folder and reserve nothing: the same id comes back until its entry exists.
 */
#include "wizard/mirncells.h"

#include <cstdio>

#include "core/message.h"
#include "core/pathutil.h"
#include "platform/text/cp932.h"

namespace {

using platform::text::Sjis;

// The cell of row `row` (from 1) in `column`; "" when the row or the column is missing.
std::string CellOf(const MirnQuestionRows& rows, int row, int column) {
  // Rows may differ in length, so a short row reads as having empty cells at its end and callers
  // need no bounds check.
  if (row < 1 || row > static_cast<int>(rows.size()) || column < 0) return std::string();
  const StringList& cells = rows[static_cast<std::size_t>(row - 1)]->cells;
  return column < static_cast<int>(cells.size()) ? cells[static_cast<std::size_t>(column)] : std::string();
}

// The cell, or when it is empty the same column's cell of the nearest question row above that has
// one; the column-name row (row 1) is never taken.
std::string CarriedDown(const MirnQuestionRows& rows, int row, int column) {
  std::string cell = CellOf(rows, row, column);
  // With row 5 and row 4 empty and "10" in row 3, row 5 gives "10". For row 2 the loop never runs.
  for (int above = row - 1; cell.empty() && above >= 2; --above) cell = CellOf(rows, above, column);
  return cell;
}

std::string Format7(const char* format, int n) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, format, n);
  return buffer;
}

void ShowMessageWith(const char* id, const std::string& params) { ShowMessage(id, &params); }

int FirstFree(const MirnWizardState& state, const char* format, int start, int end) {
  for (int i = start; i < end; ++i) {
    // The name is appended directly, so course_folder must already end with its separator.
    if (!FileExists(state.course_folder + Format7(format, i))) return i;
  }
  return end;
}

}  // namespace

bool ReadPointCell(CMakeFrame& frame, int row, int column, const MirnQuestionRows& rows, std::string& value) {
  value = CarriedDown(rows, row, column);
  if (value.empty()) return true;
  int point = 0;
  if (ParseFixedPoint(value, point, 0) && point >= 0 && point <= 99) {
    frame.Record()->SetValue("SP", point);
    return true;
  }
  ShowMessage("MID_MirnDlg_PointRangeError");
  return false;
}

bool ReadScreenCell(int row, int column, const MirnQuestionRows& rows, std::string& value) {
  value = CarriedDown(rows, row, column);
  if (!value.empty()) return true;
  ShowMessageWith("MID_MirnDlg_MissingScnData_Qtemp", std::to_string(row));
  return false;
}

bool ReadWaitTimeCell(CMakeFrame& frame, int row, int column, const MirnQuestionRows& rows, std::string& value) {
  value = CarriedDown(rows, row, column);
  if (value.empty()) return true;
  // Testing the digits before the length means "12a4" is reported as not numeric rather than too
  // long. Signs and decimal points are refused too.
  for (char c : value) {
    if (c < '0' || c > '9') {
      ShowMessage("MID_MirnDlg_DataErrorAtWaitTime");
      return false;
    }
  }
  // At most three digits remain after this, so the conversion below cannot overflow or throw.
  if (value.size() > 3) {
    ShowMessage("MID_MirnDlg_DataError2AtWaitTime");
    return false;
  }
  frame.Record()->SetValue("WT", std::stoi(value));
  return true;
}

bool ReadTryCountCell(CMakeFrame& frame, int row, int column, const MirnQuestionRows& rows, int& try_count) {
  try_count = 0;
  std::string cell = CarriedDown(rows, row, column);
  // The default takes the same path as a typed number, so "CN" is set even when the whole column
  // is empty.
  if (cell.empty()) cell = "1";
  int count = 0;
  if (ParseFixedPoint(cell, count, 0) && count >= 0 && count <= 9) {
    try_count = count;
    frame.Record()->SetValue("CN", count);
    return true;
  }
  ShowMessage("MID_MirnDlg_DataErrorAtTryNumber");
  try_count = -1;
  return false;
}

bool ReadCorrectAnswerCell(CMakeFrame& frame, std::string& answer, int random, int try_count, bool last_question,
                           MirnTemplateKind kind, int correct_messages, int later_correct_messages,
                           int course_last_messages) {
  MirnScnObjC& record = *frame.Record();
  if (kind == MirnTemplateKind::kPlain) {
    if (correct_messages <= 0) {
      ShowMessage("MID_MirnDlg_notExistMess_true");
      return false;
    }
    if (last_question && course_last_messages <= 0) {
      ShowMessage("MID_MirnDlg_notExistMess_true2");
      return false;
    }
  } else {
    // An answer found in neither list goes on unchanged, without a message.
    static const StringList kTrue{Sjis("正"), "1", Sjis("１"), "T", Sjis("Ｔ"), "t", Sjis("ｔ")};
    static const StringList kFalse{Sjis("誤"), "0", Sjis("０"), "F", Sjis("Ｆ"), "f", Sjis("ｆ")};
    if (FindStringInArray(kTrue, answer, false) >= 0) {
      answer = Sjis("○");
    } else if (FindStringInArray(kFalse, answer, false) >= 0) {
      answer = Sjis("×");
    }
  }
  // Draws are never negative; the cast keeps a stray one from giving a message number below 1.
  const auto draw = static_cast<unsigned>(random);
  // The guard also keeps the modulo from dividing by zero. A draw of 7 with 3 messages gives 7 % 3
  // + 1 = 2. "DECIME" is set again for the retry slot below, so this pair of calls has to stay
  // ahead of it.
  if (correct_messages > 0) {
    record.SetValue("DECIME", static_cast<int>(draw % static_cast<unsigned>(correct_messages)) + 1);
    record.SetSlotAnswer(0, 'C', answer, 0, 1);
  } else if (kind == MirnTemplateKind::kWrongMessage || kind == MirnTemplateKind::kQuestionMark) {
    // The true/false options are placed by the right answer in the correct slot: without it, a set
    // whose goal template has no correct messages would take × for right in every question.
    record.SetSlotAnswer(0, 'C', answer, 0, 1);
  }
  // With fewer than two tries the retry slot gets an empty answer. Otherwise the same draw is
  // reused: 7 with 5 later messages gives message 3, and with none k stays 0.
  if (try_count < 2) {
    record.SetSlotAnswer(1, 'R', std::string(), 1, 1);
  } else {
    int k = 0;
    if (later_correct_messages > 0) k = static_cast<int>(draw % static_cast<unsigned>(later_correct_messages)) + 1;
    record.SetValue("DECIME", k);
    record.SetSlotAnswer(1, 'R', answer, 1, 1);
  }
  return true;
}

bool ReadCategoryCell(const MirnWizardState& state, CMakeFrame& frame, const std::string& column_name,
                      std::size_t number_at, int column, const std::string& cell, const MirnMessageSlots& slots) {
  // The length test comes first because substr throws when the position lies past the end.
  const std::string_view rest = number_at <= column_name.size() ? std::string_view(column_name).substr(number_at)
                                                                : std::string_view();
  const int n = ParseNumberInRange(rest, 1, 16, Sjis("応答カテゴリー"));
  // The column name is checked before the cell, so a bad name fails even for a question that
  // leaves the cell empty. The leading 1 in the message is the row of the column names.
  if (n < 0) {
    ShowMessageWith("MID_MirnDlg_DataErrorInQtemp", "1\n" + ColumnLabelOf(column) + "\n" + column_name);
    return false;
  }
  if (cell.empty()) return true;
  int s = 0;
  // Searches the map backwards, from category number to slot position. The lowest matching k wins,
  // and 0 means that the category was not placed.
  for (int k = 1; k <= 16 && s == 0; ++k) {
    if (state.category_map[static_cast<std::size_t>(k)] == n) s = k;
  }
  // Message slots for categories are not contiguous: s from 1 to 9 uses slots 2 to 10, and s from
  // 10 to 16 uses 19 to 25, which steps over slot 14 with its course-end messages.
  const int m = s <= 9 ? s + 1 : s + 9;
  if (s == 0 || m >= static_cast<int>(slots.size()) || slots[static_cast<std::size_t>(m)].empty()) {
    ShowMessageWith("MID_MirnDlg_notExistMess_cate", std::to_string(n));
    return false;
  }
  MirnScnObjC& record = *frame.Record();
  record.SetValue("DECIMS", static_cast<int>(slots[static_cast<std::size_t>(m)].size()));
  // Positions 1 to 9 become '1' to '9', 10 keeps '0', and 11 to 16 become 'a' to 'f'.
  char code = '0';
  if (s <= 9) {
    code = static_cast<char>('0' + s);
  } else if (s >= 11) {
    code = static_cast<char>('a' + (s - 11));
  }
  // Answer slots 0 and 1 belong to the correct and retry answers, so categories start at 2.
  record.SetSlotAnswer(s + 1, code, cell, m, 1);
  return true;
}

void MakeQuestionOrder(const MirnQuestionRows& rows, std::vector<int>& order) {
  order.clear();
  for (std::size_t i = 1; i <= rows.size(); ++i) order.push_back(static_cast<int>(i));
}

int FirstFreeScreenId(const MirnWizardState& state, int start, int end) {
  return FirstFree(state, "d%07d", start, end);
}

int FirstFreeFlowId(const MirnWizardState& state, int start, int end) {
  return FirstFree(state, "f%07d.flw", start, end);
}

void FormatColumnLabel(int number, std::string& text) {
  char buffer[32];
  if (number >= 1 && number <= 26) {
    std::snprintf(buffer, sizeof buffer, "%d(%c)", number, 'A' + number - 1);
    text = buffer;
  } else if (number >= 27 && number <= 52) {
    std::snprintf(buffer, sizeof buffer, "%d(A%c)", number, 'A' + number - 27);
    text = buffer;
  }
}

// Position 27 gives "28(AB)". From position 52 on the label stays empty.
std::string ColumnLabelOf(int column) {
  std::string label;
  FormatColumnLabel(column + 1, label);
  return label;
}
