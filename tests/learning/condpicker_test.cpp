// The condition pickers' forms, without their windows.
#include "learning/condpicker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/cp932.h"

namespace {

using platform::text::Sjis;

// Builds an answer column from pairs of category and text, added in the given order. That order
// matters, because the item list depends on where each category occurs last.
FDScnAnswerC Column(std::vector<std::pair<char, std::string>> answers, int form_code = 1) {
  FDScnAnswerC column;
  column.FormatPtr()->form_code = form_code;
  for (const auto& [category, text] : answers) {
    EXPANS_ITEM item;
    item.flag1 = category;
    item.text1 = text;
    column.AddExpected(item);
  }
  return column;
}

TEST(CondPicker, SingleComparisonsWrapOperandsOnce) {
  struct Row {
    const char* left;
    const char* op;
    const char* right;
    // An operand with an operator in it gets one pair of brackets unless a single pair already
    // encloses it. "(I01)+I02" begins with a bracket that closes too early, so it is still
    // wrapped; an empty operand stays empty.
    const char* want;
  } rows[] = {
      {"SCR", ">", "80", "SCR>80"},
      {"I01+I02", "=", "10", "(I01+I02)=10"},
      {"(I01+I02)", "=", "10", "(I01+I02)=10"},
      {"(I01)+I02", "<", "5", "((I01)+I02)<5"},
      {"SCR", "!", "I01*2", "SCR!(I01*2)"},
      {"", "<", "", "<"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.want);
    EXPECT_EQ(BuildComparison(row.left, row.op, row.right), row.want);
  }
  EXPECT_EQ(ConditionOperators(), (StringList{"<", ">", "=", "!"}));
  const StringList codes = ConditionVariableCodes();
  ASSERT_GE(codes.size(), 5u);
  EXPECT_EQ(codes[0], "SCR");
  EXPECT_EQ(codes[1], "ALP");
}

TEST(CondPicker, ItemsFollowEachCategorysLastAnswerThenTheFixedOnes) {
  // C occurs first and third, so it is listed at its last place, after A, with both texts joined.
  // The blank category is shown as "-". Z and R add no items from their answers; the Z item is the
  // fixed one.
  const FDScnAnswerC column = Column({{'C', "x"}, {'A', "y"}, {'C', "z"}, {' ', "w"}, {'Z', "v"}, {'R', "r"}});
  const StringList items = AnswerPatternItems(column);
  const StringList want = {"A   y", "C   x" + Sjis("、") + "z", "-   w", "N   " + Sjis("未回答"),
                           "Z   " + Sjis("その他"), "?   " + Sjis("なんでもよい")};
  EXPECT_EQ(items, want);
  EXPECT_EQ(AnswerPatternAnyIndex(items), 5);
  std::vector<bool> selected(items.size(), false);
  selected[5] = true;
  EXPECT_EQ(AnswerPatternResult(items, selected), "?");
}

TEST(CondPicker, NoAnswerOtherAndAnythingStandAlone) {
  const StringList items = AnswerPatternItems(Column({{'C', "x"}, {'A', "y"}, {'B', "b"}}));
  // C, A, B (each category where its last answer stands), then N, Z, ?
  struct Row {
    const char* name;
    std::vector<bool> before;
    std::vector<bool> after;  // as the list box reports it
    const char* want;
  } rows[] = {
      {"anything while C is selected", {1, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 1}, "?"},
      {"C while anything is selected", {0, 0, 0, 0, 0, 1}, {1, 0, 0, 0, 0, 1}, "C"},
      {"no answer clears the others", {0, 1, 1, 0, 0, 0}, {0, 1, 1, 1, 0, 0}, "N"},
      {"two categories keep list order", {0, 0, 1, 0, 0, 0}, {1, 0, 1, 0, 0, 0}, "CB"},
      {"deselecting changes nothing else", {1, 1, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0}, "A"},
      {"other over no answer", {0, 0, 0, 1, 0, 0}, {0, 0, 0, 1, 1, 0}, "Z"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The call changes the selection in place, so it works on a copy. The old result tells it
    // which item was newly selected: with both C and "?" set, the one missing from the old result
    // wins.
    std::vector<bool> selected = row.after;
    const std::string old = AnswerPatternResult(items, row.before);
    EXPECT_EQ(ApplyAnswerPatternSelection(items, old, selected), row.want);
    EXPECT_EQ(AnswerPatternResult(items, selected), row.want);
  }
}

TEST(CondPicker, SheetExpressions) {
  // One category stands bare, several are put in quotes, and an untouched page counts as "?". So
  // "C", "AB" and "" would give C'AB'?. Retry only puts an R in front of whatever follows.
  struct Row {
    const char* name;
    bool retry;
    bool special;
    std::string special_result;
    std::vector<std::string> pages;
    const char* want;
  } rows[] = {
      {"three columns", false, false, "", {"C", "AB", "?"}, "C'AB'?"},
      {"untouched two columns", false, false, "", {"", ""}, "??"},
      {"retry marks the front", true, false, "", {"C"}, "RC"},
      {"special page", true, true, "=SCR>80", {"C"}, "R=SCR>80"},
      {"special page wins over the pages", false, true, "CCC", {"A", "B", "C"}, "CCC"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ConditionSheetResult(row.retry, row.special, row.special_result, row.pages), row.want);
  }
}

SPECIAL_CONDITION_CHOICE Choice(int radio, std::string category = "", std::string count_op = "",
                                std::string count = "", std::string left = "", std::string op = "",
                                std::string right = "") {
  // The values are taken by position, so they must stay in the order of the structure's fields.
  return {radio, category, count_op, count, left, op, right};
}

TEST(CondPicker, SpecialPageListsAndForms) {
  // The blank, R and Z answers must not show up among the categories. A and C come from this
  // column, the C of the next one is not repeated, and N closes the list.
  const FDScnAnswerC a = Column({{'A', "1"}, {'C', "2"}, {' ', "3"}, {'R', "4"}, {'Z', "5"}});
  const FDScnAnswerC b = Column({{'C', "6"}, {'1', "7"}}, 2);  // check boxes
  const FDScnAnswerC c = Column({}, 8);                          // list box with several choices
  const SPECIAL_CONDITION_LISTS lists = MakeSpecialConditionLists({&a, &b, &c});
  EXPECT_EQ(lists.columns, 3);
  EXPECT_EQ(lists.categories, (StringList{"A", "C", "1", "N"}));
  EXPECT_EQ(lists.FirstCategory(), 1);
  const StringList codes = ConditionVariableCodes();
  // Four entries come before the variable codes, and the one at index 3 is "3", the number of
  // columns.
  ASSERT_EQ(lists.counts.size(), 4 + codes.size());
  EXPECT_EQ(lists.counts[3], "3");
  EXPECT_EQ(lists.counts.back(), codes.back()) << "the counts end with the variable codes";
  ASSERT_EQ(lists.operands.size(), codes.size() + 2);
  // Only the second and third columns, which have several choices, add an operand. It carries the
  // column's number from 1, so the first column leaves no "N01".
  EXPECT_EQ(lists.operands[codes.size()], "N02");
  EXPECT_EQ(lists.operands[codes.size() + 1], "N03");

  struct Row {
    const char* name;
    SPECIAL_CONDITION_CHOICE choice;
    const char* want;
  } rows[] = {
      {"all correct", Choice(kSpecialAllCorrect), "CCC"},
      {"categories", Choice(kSpecialCategories, "C", ">", "2"), "='C'>2"},
      {"categories against a variable", Choice(kSpecialCategories, "C", ">", "SCR"), "='C'>SCR"},
      {"categories against a sum", Choice(kSpecialCategories, "A", "=", "I01+1"), "='A'=(I01+1)"},
      {"variable", Choice(kSpecialVariable, "", "", "", "SCR", ">", "80"), "=SCR>80"},
      {"time out", Choice(kSpecialTimeOut), "T"},
      {"other", Choice(kSpecialOther), "Z"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::string result = "old";
    // The 3 is the number of columns, and "all correct" repeats C once for each. Comparisons begin
    // with "=", the category is quoted, and a sum on the right is bracketed as in a single
    // comparison.
    ASSERT_TRUE(SpecialConditionText(row.choice, 3, result));
    EXPECT_EQ(result, row.want);
  }
  std::string result = "old";
  // With nothing chosen the function reports false and leaves the caller's text as it was.
  EXPECT_FALSE(SpecialConditionText(Choice(kSpecialNone), 3, result));
  EXPECT_EQ(result, "old");
}

}  // namespace
