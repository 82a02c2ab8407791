// The rules of the answer-format page ("回答形式", one page per answer column of the answer-area
// sheet), without a window: the answer kinds with their radio buttons, file codes and groups; which
// controls a kind enables; the response-code lists of "system.ini" and the course's categories;
// the goal sentences and the goal picker's list; the points check and the expected answers as the
// page's grid rows; a choice dropped on the expected content; and the page's own search and
// replace over its choices and expected answers. The wx page (learning/gui/ansforminfodlg.h) only
// shows these values and hands the author's actions here.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/strutil.h"
#include "flowfile/goalinfo.h"
#include "formats/scnanswer.h"
#include "learning/ansformsheet.h"

// The message every view gets when a page stored its answer format: {1251, screen id text, 0}.
inline constexpr unsigned kAnswerFormatStoredMessage = 1251;

// ---- Answer kinds ---------------------------------------------------------------------------------

inline constexpr int kAnswerKindCount = 11;
inline constexpr int kClickKind = 7;

// The file code stored for an answer kind; any other kind gives 1.
int AnswerKindToCode(int kind);
// The answer kind of a file code; any other code gives kind 0.
int AnswerCodeToKind(int code);
// The radio button of a kind (1324 ... 1334); 0 for any other kind.
int AnswerKindRadioId(int kind);
// The group a kind belongs to (single choice, multiple choice, text input, click, mask, applet);
// a column only changes to a kind of its own group. -1 for any other kind.
int AnswerKindGroup(int kind);

// Which controls of the page are enabled or shown for a kind.
struct ANSFORM_CONTROL_STATE {
  std::array<bool, kAnswerKindCount> radioEnabled{};
  bool choicesEditable = false;     // the choices grid takes edits and replacements
  bool choiceButtonsEnabled = false;
  bool choiceButtonsShown = true;
  bool widthEnabled = false;
  bool heightEnabled = false;
  bool verticalEnabled = false;
  bool judgeByNumberEnabled = false;
  bool horizontalEnabled = false;
};
ANSFORM_CONTROL_STATE AnsformControlState(int kind, bool vertical);
// True for the two mask kinds, which every column of a frame shares.
inline bool IsMaskKind(int kind) { return kind == 8 || kind == 9; }

// ---- Response codes ---------------------------------------------------------------------------

// The four response-code lists: 0 categories, 1 types, 2 statuses, 3 custom codes.
struct RESPONSE_CODE_LISTS {
  std::array<StringList, 4> lists;
  bool Any() const;
};

// The code character of response category `number` (1-9 "1"-"9", 10 "0", 11-16 "a"-"f"), a blank
// beyond.
char CategoryCodeChar(int number);

// Reads the lists from the "system.ini" at `path` (sections "match_category", "match_type",
// "match_status" and "match_custom": the keys "1" ... "size", empty values left out, each cut to
// 259 bytes), then adds one "%c:(C%02d)%s" entry per non-empty category to the category list. Only
// the numbered keys the file holds are read, so a "size" far beyond them costs nothing. A missing
// file gives the categories only.
RESPONSE_CODE_LISTS ReadResponseCodeLists(const std::string& path, const StringList& categories);

// The code a menu item stands for: its first byte, or "" for an item that begins with "(空白):".
std::string ResponseCodeOfItem(const std::string& item);

// ---- Goals ---------------------------------------------------------------------------------------

// Goal value n names the n-th goal of the course's main screen group; values are 0 (none) to 16.
inline constexpr int kMaxGoalValue = 16;
// Labels this long or longer also get a tool tip with the whole text.
inline constexpr std::size_t kGoalTooltipBytes = 97;

// The goal sentences of a goal list: the goal's row without its prefix, leading blanks trimmed; an
// empty goal gives "".
StringList GoalSentences(const GoalList& goals);
// The sentence a label shows for a goal value: "" for 0 or a value beyond the list.
std::string GoalLabelText(const StringList& sentences, int value);

// What the goal picker offers: "　　　なし" first, then the non-empty sentences; `values[i]` is the
// goal value of entry i, `preselect` the entry of the current value (clamped to 0..16), or -1.
struct GOAL_PICK_LIST {
  StringList entries;
  std::vector<int> values;
  int preselect = -1;
};
GOAL_PICK_LIST MakeGoalPickList(const StringList& sentences, int current);

// The goals and response categories of the course's main screen group (course.cap [Common] MAIN,
// taken from the file cache); false, with both lists empty, without a course, an entry or the flow.
bool ReadMainFlowGoals(GoalList& goals, StringList& categories);
// Where the page reads its response codes: "system.ini" of the program folder.
std::string SystemIniPath();

// ---- The page's values -------------------------------------------------------------------------

// Columns of the expected-answer grid.
enum : int { kExpCategory = 0, kExpType = 1, kExpStatus = 2, kExpScore = 3, kExpContent = 4, kExpFree = 5 };
using ExpectedRow = std::array<std::string, 6>;

// An expected answer as a grid row: flags as one character ("" when blank or 0), the score when
// above 0, the content and the free text.
ExpectedRow ExpectedToRow(const EXPANS_ITEM& item);
// The expected answers the OK stores from the grid rows for a column of answer kind `kind`: flags
// from the first byte of their cells, the score as a number (0 when none), the content in double
// quotes for kinds 1 and 6 unless it holds one already, the free text.
void RowsToExpected(const std::vector<ExpectedRow>& rows, int kind, FDScnExpAnssC& out);

// The points the OK stores. `pointsCell` is the "配点" cell, `rows` the expected answers. Empty or
// zero points take the largest score; points that differ from a non-zero largest score ask
// `askTakeLargest(largest)` and take it on true.
int ResolvePoints(const std::string& pointsCell, const std::vector<ExpectedRow>& rows,
                  const std::function<bool(int)>& askTakeLargest);

// The text a choice dropped on an expected content cell leaves there: its 1-based number
// (`judgeByNumber`) or its text; for codes 2 and 8 that value in double quotes, appended after a
// comma when the cell already holds text.
std::string ComposeDroppedChoice(const std::string& cell, int choiceIndex, const std::string& choice,
                                 bool judgeByNumber, int code);

// The format's group from the group list's selection: the 1-based numbers of the selected
// columns, `ownColumn` left out.
std::vector<unsigned> GroupFromSelection(const std::vector<bool>& selected, int ownColumn);

// ---- The page's own search -----------------------------------------------------------------------

// A place on the page: grid 0 the choices (row = choice), grid 1 the expected answers (column 4 or
// 5). grid -1: no place.
struct ANSFORM_PLACE {
  int grid = -1;
  int column = -1;
  int row = -1;
  friend bool operator==(const ANSFORM_PLACE&, const ANSFORM_PLACE&) = default;
};

// What the page searches: the choices (when editable, or when only finding) and the expected
// contents and free texts, in that order.
struct ANSFORM_TEXTS {
  StringList choices;
  bool choicesEditable = false;
  std::vector<ExpectedRow> expected;
};

// The outcome of a replace at the search place.
enum class PlaceReplace { kReplaced, kNoMatch, kNotEditable };

// One search step of a page. Find (modes 0 and 1): the first match in the cell order after
// `place` (kAfterPosition, from the start when there is no place), from the start (kStart) or
// before `place` (kBeforePosition, nothing when there is no place); `place` becomes the match.
// Replace all (mode 2): every occurrence in every searchable cell is replaced once, whatever the
// start; a replace text that holds the search text is not searched again.
bool AnsformSearchStep(ANSFORM_TEXTS& texts, const FIND_PARAMS& params, LearnSearchFrom from, ANSFORM_PLACE& place);
// Replaces the first occurrence in the cell at `place`. The choices refuse when they are not
// editable; only the expected columns 4 and 5 take replacements.
PlaceReplace AnsformReplaceAt(ANSFORM_TEXTS& texts, const FIND_PARAMS& params, const ANSFORM_PLACE& place);
