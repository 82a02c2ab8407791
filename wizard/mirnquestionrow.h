// Turns one row of the question template into the learning control of one question screen:
// the row is walked column by column under the column names of row 1; the cell checks fill the
// screen's record, this reader matches answer cells against the row's choices (shuffling the
// choices when no answer is given) and sets the choice messages and the question's final message.
#pragma once

#include <string>

#include "wizard/makeframe.h"
#include "wizard/mirntemplate.h"
#include "wizard/mirnwizardstate.h"

// What ReadQuestionRow made of a row.
enum MirnRowStatus : int {
  kMirnRowFailed = 0,       // a cell was wrong; its message has been shown
  kMirnRowRead = 1,
  kMirnRowNoQuestion = 2,   // the question cell is empty (also a row number outside the rows)
  kMirnRowColumnNames = 3,  // row 1, the column names
};

// Reads row `row` (counted from 1; row 1 holds the column names) of `rows` into the record of
// `frame`. Message slots 26 (nine choice messages) and 27 (the final message) are refilled for
// the row; `slots` is grown to 28 lists when shorter. A random number is drawn from `random` before
// every column whose name is not one of the fixed names, and more while the choices are shuffled.
// The outputs are the screen template path, the question text and the screen name.
int ReadQuestionRow(const MirnWizardState& state, int row, MirnQuestionRows& rows, MirnMessageSlots& slots,
                    CMakeFrame& frame, bool last_question, MirnTemplateKind kind, MirnRandomSource& random,
                    std::string& screen_template_path, std::string& question_text, std::string& screen_name);
