// The two question-set template files as the wizard reads them: the question template (a line of
// column names, then one question per line) and the goal template (one key and value per line:
// the course header, goals, response categories and message texts). Both are CP932 text cut into
// cells at tabs and commas. Every reader shows its own failure (by message id or through
// platform/ui) and returns false; its outputs may then be partly filled and are to be discarded.
// The file readers read the lines and hand them to the line readers, which tests and the fuzz
// target feed directly.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/strutil.h"
#include "wizard/mirnitem.h"
#include "wizard/mirnrandom.h"
#include "wizard/mirnwizardstate.h"

// What the question template's column names make of it.
enum class MirnTemplateKind : int {
  kPlain = 0,          // no kind column; a choice template when it has choice columns
  kWrongMessage = 1,   // an "誤答メッセージ" column
  kQuestionMark = 2,   // a "？メッセージ" column
  kQuestionnaire = 3,  // a "質問" column
};

// The question rows; row 0 holds the column names. Owned here, handed to the generators.
using MirnQuestionRows = std::vector<std::unique_ptr<CmirnItemTP>>;
// The stored goal-template lines: each the line's first two cells, unchanged.
using MirnGoalRows = std::vector<StringList>;

// Cuts a line into cells at every tab, comma, CR and LF; two separators in a row give an empty
// cell and a line ending in a separator ends in an empty cell. A cell that begins with a double
// quote runs to the next double quote (a double-byte character is stepped over whole), and what
// follows it up to the next separator is dropped; a quoted last cell is followed by one more,
// empty, cell. Nothing is trimmed. `cells` is emptied first; it always gets at least one cell.
void SplitTemplateLine(std::string_view line, StringList& cells);

// The number that the leading digits of `text` write (half- or full-width). No digit: -1 without a
// message. When `maximum` is above 0 and the number lies outside `minimum`..`maximum`, or is too
// long for an int: "MID_MirnDlg_RangeError" naming `label` and the range, and -1. A number too long
// for an int gives -1 also without a range.
int ParseNumberInRange(std::string_view text, int minimum, int maximum, const std::string& label);

// The organisation header value must hold more than blanks: an empty text shows
// "MID_MirnDlg_SchoolKindNothing", a text of blanks only "MID_MirnDlg_SchoolKindAllSpace"; false
// then.
bool CheckOrganisation(const std::string& text);

// Reads the question template of `state` into `rows` (emptied first) and `kind`. A file that
// cannot be read shows "問題テンプレートファイルが開けません。" and gives false.
bool ReadQuestionTemplate(const MirnWizardState& state, MirnQuestionRows& rows, MirnTemplateKind& kind);
// The same over the file's lines. Row 0's names are turned into full width, empty names at its end
// are removed and "O" (and "T" when any row has a wait time) appended. False, after its message,
// for a goal template given as question template, a column-name row with an empty name before a
// non-empty one, message columns mixed with choice columns, or two equal column names; false
// without a message when no question row was read (no question or no wait-time column).
bool ReadQuestionTemplateLines(const StringList& lines, MirnQuestionRows& rows, MirnTemplateKind& kind);

// Reads the goal template of `state` into `rows` (emptied first), the 16 learner goal texts, the
// 16 learner category texts, the screen title and the overview ("概要", which the caller appends
// to the course's outline file once the question set has been generated). Resets the goal and
// category maps of `state` to the identity. A file that cannot be read shows
// "目標テンプレートファイルが開けません。" and gives false.
bool ReadGoalTemplate(MirnWizardState& state, MirnGoalRows& rows, StringList& learner_goals,
                      StringList& learner_categories, std::string& screen_title, std::string& overview);
// The same over the file's lines. False, after its message, for a question template given as goal
// template, a template without "教材名" or two rows with the same key.
bool ReadGoalTemplateLines(const StringList& lines, MirnWizardState& state, MirnGoalRows& rows,
                           StringList& learner_goals, StringList& learner_categories, std::string& screen_title,
                           std::string& overview);

// The 16 goal texts and 16 category texts of a template of kind 0 to 2 ("目標" + n and
// "応答カテゴリー" + n rows), with the overview and the subject. False, after its message, for a
// goal or category key that names no slot, or when no goal is given.
bool ReadGoalsAndCategories(const MirnGoalRows& rows, StringList& goals, StringList& categories,
                            std::string& overview, std::string& subject);

// For a questionnaire, every question becomes a goal or a response category: with F the parent
// goals of `state` with an empty text (stored in `state`), questions 1 to F become goals 1 to F and
// the next 16 categories 1 to 16. A question beyond those stops with
// "親の目標が一杯でアンケートの質問が全て挿入できませんでしたので処理を中止します" and false, no goal
// text overwritten. The overview and subject come from the goal-template rows. The question rows
// are read with `random` as the generator will read them (their choices may be reordered).
bool ReadQuestionnaireGoals(MirnWizardState& state, const MirnGoalRows& goal_rows, MirnQuestionRows& question_rows,
                            MirnRandomSource& random, StringList& goals, StringList& categories,
                            std::string& overview, std::string& subject);

// Stores the value of every header key found in `rows` (key compared byte for byte) into
// `state.header_values`; false when the organisation fails CheckOrganisation.
bool ReadHeaderValues(MirnWizardState& state, const MirnGoalRows& rows);
