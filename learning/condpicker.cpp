/*
 * Turns choices made in lists into the text of one condition expression, and builds the lists
 * those choices come from. For an answer page, AnswerPatternItems makes entries whose first byte
 * is the category, and the selection functions read that byte back, so entry format and selection
 * code must change together. MakeSpecialConditionLists gathers categories, counts and operands
 * over the given columns, and SpecialConditionText formats the chosen ones. ConditionSheetResult
 * then returns either the special text or the joined page results. Nothing is kept between calls;
 * the selected flags belong to the caller.
 */
#include "learning/condpicker.h"

#include <algorithm>
#include <cstdio>

#include "core/screendefaults.h"
#include "formats/framescn.h"
#include "platform/text/cp932.h"

namespace {

// R is not in this set: AnswerPatternItems leaves it out by a test of its own, and
// AnswerPatternExpression writes it as the retry prefix.
bool IsStandAlone(char c) { return c == 'N' || c == 'Z' || c == '?'; }

// The first byte of an entry when it is a single-byte character, else 0.
char EntryCategory(const std::string& item) {
  if (item.empty()) return 0;
  const auto c = static_cast<unsigned char>(item[0]);
  // These are the lead bytes of two-byte cp932 characters; returning 0 keeps half a character out
  // of a result.
  if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) return 0;
  return item[0];
}

// The category and three blanks take four bytes, which AnswerPatternItems relies on when it cuts
// the description out at offset 4.
std::string Entry(char category, const std::string& description) {
  return std::string(1, category) + "   " + description;
}

}  // namespace

StringList ConditionOperators() { return {"<", ">", "=", "!"}; }

StringList ConditionVariableCodes() {
  StringList codes;
  ScnPropManC::ListControlVariables(1, &codes, nullptr);
  return codes;
}

std::string BuildComparison(std::string_view left, std::string_view op, std::string_view right) {
  return ParenthesizeExpression(left) + std::string(op) + ParenthesizeExpression(right);
}

StringList AnswerPatternItems(const FDScnAnswerC& column) {
  StringList items;
  const FDScnExpAnssC* expected = column.GetExpectedList();
  for (int i = 0; i < expected->GetCount(); ++i) {
    EXPANS_ITEM answer;
    if (!expected->GetAt(i, &answer)) continue;
    const char category = answer.flag1 == ' ' ? '-' : answer.flag1;
    std::string description = answer.text1;
    auto found = std::find_if(items.begin(), items.end(),
                              [&](const std::string& item) { return EntryCategory(item) == category; });
    // Erasing the earlier entry and appending the merged one moves the category to the end:
    // answers A "x", B "y", A "z" give B "y", then A "x、z".
    if (found != items.end()) {
      const std::string old = found->size() > 4 ? found->substr(4) : std::string();
      if (!old.empty()) description = old + platform::text::Sjis("、") + answer.text1;
      items.erase(found);
    }
    if (IsStandAlone(category) || category == 'R') continue;
    items.push_back(Entry(category, description));
  }
  items.push_back(Entry('N', platform::text::Sjis("未回答")));
  items.push_back(Entry('Z', platform::text::Sjis("その他")));
  items.push_back(Entry('?', platform::text::Sjis("なんでもよい")));
  return items;
}

int AnswerPatternAnyIndex(const StringList& items) {
  // The test uses the value before the decrement, so index 0 is still visited and an empty list
  // ends at once.
  for (std::size_t i = items.size(); i-- > 0;) {
    if (EntryCategory(items[i]) == '?') return static_cast<int>(i);
  }
  return -1;
}

std::string AnswerPatternResult(const StringList& items, const std::vector<bool>& selected) {
  std::string result;
  for (std::size_t i = 0; i < items.size() && i < selected.size(); ++i) {
    if (!selected[i]) continue;
    if (const char c = EntryCategory(items[i]); c != 0) result += c;
  }
  return result;
}

std::string ApplyAnswerPatternSelection(const StringList& items, const std::string& old_result,
                                        std::vector<bool>& selected) {
  selected.resize(items.size(), false);
  std::string result = AnswerPatternResult(items, selected);
  char first_new = 0;
  // With old result "N" and a selection now reading "AN", A is the first new character and N is
  // dropped; with "AB" and now "ABN", only N stays.
  for (char c : result) {
    if (old_result.find(c) == std::string::npos) {
      first_new = c;
      break;
    }
  }
  // A selection that only shrank has no new character and needs no correction.
  if (first_new == 0) return result;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const char c = EntryCategory(items[i]);
    if (IsStandAlone(first_new)) {
      selected[i] = c == first_new;
    } else if (IsStandAlone(c)) {
      selected[i] = false;
    }
  }
  return AnswerPatternResult(items, selected);
}

std::string AnswerPatternExpression(bool retry, const std::vector<std::string>& page_results) {
  std::string text = retry ? "R" : "";
  // Page results "A", "" and "BC" with retry give "RA?'BC'".
  for (const std::string& result : page_results) {
    if (result.empty()) {
      text += "?";
    } else if (result.size() > 1) {
      text += "'" + result + "'";
    } else {
      text += result;
    }
  }
  return text;
}

int SPECIAL_CONDITION_LISTS::FirstCategory() const {
  auto found = std::find(categories.begin(), categories.end(), "C");
  return found != categories.end() ? static_cast<int>(found - categories.begin()) : 0;
}

SPECIAL_CONDITION_LISTS MakeSpecialConditionLists(const std::vector<const FDScnAnswerC*>& columns) {
  SPECIAL_CONDITION_LISTS lists;
  lists.columns = static_cast<int>(columns.size());
  const StringList codes = ConditionVariableCodes();
  for (const FDScnAnswerC* column : columns) {
    // A null column adds no categories but still counts in lists.columns.
    if (column == nullptr) continue;
    const FDScnExpAnssC* expected = column->GetExpectedList();
    for (int i = 0; i < expected->GetCount(); ++i) {
      EXPANS_ITEM answer;
      if (!expected->GetAt(i, &answer)) continue;
      const char c = answer.flag1;
      if (c == ' ' || c == 'R' || c == 'Z') continue;
      AddStringUnique(lists.categories, std::string(1, c), false);
    }
  }
  lists.categories.push_back("N");
  lists.operators = ConditionOperators();
  for (int n = 0; n <= lists.columns; ++n) lists.counts.push_back(std::to_string(n));
  lists.counts.insert(lists.counts.end(), codes.begin(), codes.end());
  lists.operands = codes;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (columns[i] == nullptr) continue;
    const int kind = FileCodeToAnswerKind(columns[i]->FormatPtr()->form_code);
    if (kind != 1 && kind != 4) continue;
    char code[8];
    // The number is the place in the full vector, so the third column is "N03" even when an
    // earlier one is null or of another kind.
    std::snprintf(code, sizeof code, "N%02d", static_cast<int>(i + 1) % 100);
    lists.operands.push_back(code);
  }
  return lists;
}

bool SpecialConditionText(const SPECIAL_CONDITION_CHOICE& choice, int columns, std::string& result) {
  switch (choice.radio) {
    // Three columns give "CCC"; the clamp matters because a negative count cast to size_t would
    // ask for a huge string.
    case kSpecialAllCorrect: result.assign(static_cast<std::size_t>(std::max(columns, 0)), 'C'); return true;
    case kSpecialCategories:
      // Category A, operator > and count 2 give "='A'>2".
      result = "='" + choice.category + "'" + choice.countOp + ParenthesizeExpression(choice.count);
      return true;
    case kSpecialVariable:
      result = "=" + ParenthesizeExpression(choice.left) + choice.op + ParenthesizeExpression(choice.right);
      return true;
    case kSpecialTimeOut: result = "T"; return true;
    case kSpecialOther: result = "Z"; return true;
    default: return false;
  }
}

std::string ConditionSheetResult(bool retry, bool special_active, const std::string& special_result,
                                 const std::vector<std::string>& page_results) {
  if (special_active) return (retry ? "R" : "") + special_result;
  return AnswerPatternExpression(retry, page_results);
}
