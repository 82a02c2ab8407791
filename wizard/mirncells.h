// The checks of single question-row cells while a question screen is generated, each of which
// turns its cell into values of the screen's learning-control record; and four small operations
// of the generators: the question order, the first free screen and screen-group ids and the
// column label used in messages. A check that fails shows its message (by message id) and
// returns false; values set before then stay in the record, which the generator discards.
//
// Rows are counted from 1 as the question order gives them (row 1 is the column-name row), so
// row r is `rows[r - 1]`; columns are positions in a row's cells, from 0. For the point, screen,
// wait-time and try-count cells an empty cell takes the value of the same column in the nearest
// question row above that has one (never the column-name row).
#pragma once

#include <string>
#include <vector>

#include "wizard/makeframe.h"
#include "wizard/mirntemplate.h"
#include "wizard/mirnwizardstate.h"

// "配点": empty gives true with nothing set; a number from 0 to 99 (rounded half up) sets "SP".
// `value` gets the cell as carried down.
bool ReadPointCell(CMakeFrame& frame, int row, int column, const MirnQuestionRows& rows, std::string& value);

// "画面": the screen template's name into `value`; false when it is empty even after carrying down.
bool ReadScreenCell(int row, int column, const MirnQuestionRows& rows, std::string& value);

// "回答待ち時間": empty gives true with nothing set; up to three half-width digits set "WT".
bool ReadWaitTimeCell(CMakeFrame& frame, int row, int column, const MirnQuestionRows& rows, std::string& value);

// "最大試行回数": an empty column counts as 1; a number from 0 to 9 becomes `try_count` and "CN".
// Anything else: false and `try_count` -1.
bool ReadTryCountCell(CMakeFrame& frame, int row, int column, const MirnQuestionRows& rows, int& try_count);

// The expected answer of "正答" for the correct slot (C) and the retry slot (R), with the first
// message drawn from the correct messages (slot 0) or the later-try messages (slot 1) by
// `random`. For kinds other than kPlain the answer is normalised to "○" or "×" first. The counts
// are the numbers of texts in message slots 0, 1 and 14. Without correct messages the correct
// slot gets no answer, except in the true/false kinds, whose options are placed by it.
bool ReadCorrectAnswerCell(CMakeFrame& frame, std::string& answer, int random, int try_count, bool last_question,
                           MirnTemplateKind kind, int correct_messages, int later_correct_messages,
                           int course_last_messages);

// A "応答カテゴリー" + n column: the cell (when not empty) becomes an expected answer of the slot
// where the category map put template category n. `number_at` is the byte position of n in the
// column name. False when the name holds no category number or the category has no messages.
bool ReadCategoryCell(const MirnWizardState& state, CMakeFrame& frame, const std::string& column_name,
                      std::size_t number_at, int column, const std::string& cell, const MirnMessageSlots& slots);

// 1, 2, ... rows.size(): the questions are asked in the order of the template.
void MakeQuestionOrder(const MirnQuestionRows& rows, std::vector<int>& order);

// The first i from `start` below `end` for which the course folder holds no "d%07d" entry (case
// aside); `end` when each one exists.
int FirstFreeScreenId(const MirnWizardState& state, int start, int end);
// The same for "f%07d.flw".
int FirstFreeFlowId(const MirnWizardState& state, int start, int end);

// "%d(%c)" for 1 to 26 ("1(A)"), "%d(A%c)" for 27 to 52 ("27(AA)"); other numbers leave `text`.
void FormatColumnLabel(int number, std::string& text);
// FormatColumnLabel of column position `column` + 1, from an empty text.
std::string ColumnLabelOf(int column);
