// The rules of the two condition pickers, apart from their windows: the single picker that compares
// two evaluation variables or constants, and the condition sheet with one answer-pattern page per
// answer column of a screen and a page of special conditions. Each builds the text of one condition
// expression from the author's choices; nothing here checks the text (the caller refuses empty and
// duplicate conditions) and nothing is written anywhere.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/strutil.h"
#include "formats/scnanswer.h"

// The comparison operators: "<", ">", "=", "!".
StringList ConditionOperators();
// The evaluation-variable codes usable in conditions, in table order (SCR, ALP, TIM, ...).
StringList ConditionVariableCodes();
// The single picker's text: the two operands around the operator, without blanks, an operand that
// holds an arithmetic operator put in parentheses. Empty fields give a partial or empty text.
std::string BuildComparison(std::string_view left, std::string_view op, std::string_view right);

// ---- Answer-pattern pages ----------------------------------------------------------------------

// The list entries of a column's page: "%c   %s" with the category character (a blank shown as
// "-") and the answer texts of that category joined by "、", in the order of each category's last
// expected answer, then the fixed entries "N" (未回答), "Z" (その他) and "?" (なんでもよい).
// Expected answers of the categories N, Z, ? and R get no entry of their own.
StringList AnswerPatternItems(const FDScnAnswerC& column);
// The index of the fixed entry "?" in such a list (the one selected when the page opens).
int AnswerPatternAnyIndex(const StringList& items);
// The page's result: the first character of each selected entry, in list order (an entry that
// starts with a double-byte character gives nothing). `selected` runs parallel to `items`.
std::string AnswerPatternResult(const StringList& items, const std::vector<bool>& selected);
// After the author changed the selection: "未回答", "その他" and "なんでもよい" each stand alone.
// When the first newly selected character (against `old_result`) is N, Z or ?, only that entry
// stays selected; any other new category deselects N, Z and ?. Returns the result afterwards.
std::string ApplyAnswerPatternSelection(const StringList& items, const std::string& old_result,
                                        std::vector<bool>& selected);
// The condition of the answer-pattern pages: "R" when `retry`, then per column its result, "?"
// for an empty one, wrapped in single quotes when longer than one character.
std::string AnswerPatternExpression(bool retry, const std::vector<std::string>& page_results);

// ---- Special page --------------------------------------------------------------------------------

// The choices of the special page for the answer columns given (the extra column last).
struct SPECIAL_CONDITION_LISTS {
  int columns = 0;
  // Distinct categories of all expected answers (no blank, R or Z) in order of first
  // appearance, then "N".
  StringList categories;
  StringList operators;
  // "0" .. the column count, then the variable codes.
  StringList counts;
  // The variable codes, then "N%02d" for each multiple-choice column (check boxes, list box with
  // several) with its place among the columns, counted from 1.
  StringList operands;
  // The category the page opens on: "C" when listed, else the first.
  int FirstCategory() const;
};
SPECIAL_CONDITION_LISTS MakeSpecialConditionLists(const std::vector<const FDScnAnswerC*>& columns);

// The radio buttons of the special page, by their control ids.
enum SpecialCondition : int {
  kSpecialNone = 0,
  kSpecialAllCorrect = 1637,   // 全問正解
  kSpecialCategories = 1638,   // 画面内ｶﾃｺﾞﾘｰ数
  kSpecialVariable = 1639,     // 評価変数
  kSpecialTimeOut = 1640,      // 時間切れ
  kSpecialOther = 1641,        // その他
};
struct SPECIAL_CONDITION_CHOICE {
  int radio = kSpecialAllCorrect;
  std::string category;  // the row of 画面内ｶﾃｺﾞﾘｰ数
  std::string countOp;
  std::string count;
  std::string left;      // the row of 評価変数
  std::string op;
  std::string right;
};
// The special page's text (without the retry mark): "C" per column, "='c'op(count)",
// "=left op right", "T" or "Z". False with no radio chosen (the result is then left as it was).
bool SpecialConditionText(const SPECIAL_CONDITION_CHOICE& choice, int columns, std::string& result);

// ---- The sheet -------------------------------------------------------------------------------------

// What the sheet returns when it closes: with the special page active "R" (when `retry`) and the
// special page's result, else the answer-pattern expression over the pages' results (a page never
// shown counts as empty).
std::string ConditionSheetResult(bool retry, bool special_active, const std::string& special_result,
                                 const std::vector<std::string>& page_results);
