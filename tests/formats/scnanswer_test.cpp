/*
 * Exercises the list of answer columns and the list of expected answers that each column owns.
 * Small lists are built from columns marked with one letter, so an insert, a removal or a group
 * move can be checked by reading the letters back as a string. Further tests change a copy and
 * look at its source, since a list and its columns must share no state after copying. The
 * positions that each list accepts are tried at and beyond both ends, because the two lists treat
 * a bad index differently.
 */
#include "formats/scnanswer.h"

#include <gtest/gtest.h>

namespace {

// A list of columns told apart by their value 1.
FDScnAnssC Columns(const std::string& names) {
  FDScnAnssC list;
  for (char name : names) {
    // AddCopy stores a copy, so the local column may end with each turn of the loop.
    FDScnAnswerC column;
    column.FormatPtr()->value1 = name;
    list.AddCopy(&column);
  }
  return list;
}

std::string Names(const FDScnAnssC& list) {
  std::string names;
  for (int i = 0; i < list.GetCount(); ++i) names += static_cast<char>(list.GetAt(i)->FormatPtr()->value1);
  return names;
}

TEST(ScnAnswer, MovingGroupsOfColumns) {
  // The sizes cut ABCDEF into AB, C and DEF, and the moved group ends up at group index "to": 0 to
  // 2 gives C, DEF, AB. A group index outside the sizes, or sizes that do not add up to the column
  // count, leaves the order alone.
  struct Case {
    int from, to;
    std::vector<int> sizes;
    const char* expected;
  } cases[] = {
      {0, 2, {2, 1, 3}, "CDEFAB"},
      {2, 0, {2, 1, 3}, "DEFABC"},
      {1, 2, {2, 1, 3}, "ABDEFC"},
      {2, 1, {2, 1, 3}, "ABDEFC"},
      {0, 1, {3, 0, 3}, "ABCDEF"},  // an empty group
      {0, 2, {2, 1, 2}, "ABCDEF"},  // sizes add up to 5 of 6 columns
      {1, 1, {2, 1, 3}, "ABCDEF"},
      {0, 3, {2, 1, 3}, "ABCDEF"},
      {-1, 0, {2, 1, 3}, "ABCDEF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
    FDScnAnssC list = Columns("ABCDEF");
    list.MoveGroup(c.from, c.to, c.sizes);
    EXPECT_EQ(Names(list), c.expected);
  }
}

TEST(ScnAnswer, InsertingAndRemovingColumns) {
  FDScnAnssC list = Columns("ABC");
  FDScnAnswerC x;
  x.FormatPtr()->value1 = 'X';
  // Column indexes are clamped: 10 appends and -4 puts in front, giving XABCX. The null column
  // then goes between A and B.
  list.InsertCopy(10, &x);
  list.InsertCopy(-4, &x);
  list.InsertCopy(2, nullptr);
  EXPECT_EQ(list.GetCount(), 6);
  EXPECT_EQ(list.GetAt(2)->FormatPtr()->form_code, 1);  // a default column
  list.GetAt(2)->FormatPtr()->value1 = 'd';
  EXPECT_EQ(Names(list), "XAdBCX");
  EXPECT_EQ(list.GetAt(6), nullptr);
  EXPECT_EQ(list.GetAt(-1), nullptr);

  // A count that runs past the end is cut to what is there, but a start of -1 or one equal to the
  // count removes nothing.
  list.RemoveRange(4, 9);
  EXPECT_EQ(Names(list), "XAdB");
  list.RemoveRange(1, 0);
  list.RemoveRange(4, 1);
  list.RemoveRange(-1, 2);
  EXPECT_EQ(Names(list), "XAdB");
  list.RemoveRange(0, 2);
  EXPECT_EQ(Names(list), "dB");
  list.RemoveAll();
  EXPECT_EQ(list.GetCount(), 0);
}

TEST(ScnAnswer, CopiesAreDeep) {
  FDScnAnswerC original;
  original.SetStatusFlag(1);
  original.Texts().push_back("choice");
  original.FormatPtr()->groups = {1, 2};
  original.AddExpected(EXPANS_ITEM{'1', ' ', ' ', 3, "yes", "c"});

  FDScnAnssC list;
  list.AddCopy(&original);
  FDScnAnswerC& copy = *list.GetAt(0);
  EXPECT_EQ(copy.GetStatusFlag(), 1);
  // A maintainer cannot rely on a copied column for its choices: every other part checked here is
  // carried over.
  EXPECT_TRUE(copy.Texts().empty());  // the text list is not copied
  EXPECT_EQ(*copy.FormatPtr(), *original.FormatPtr());
  EXPECT_EQ(*copy.GetExpectedList(), *original.GetExpectedList());

  copy.FormatPtr()->groups.push_back(3);
  // A null target makes GetAt return false even though item 0 exists.
  EXPECT_FALSE(copy.GetExpectedList()->GetAt(0, nullptr));
  EXPANS_ITEM changed{'2', ' ', ' ', 0, "no", ""};
  copy.GetExpectedList()->SetAt(0, changed);
  EXPANS_ITEM item;
  ASSERT_TRUE(original.GetExpectedList()->GetAt(0, &item));
  EXPECT_EQ(item.text1, "yes");
  EXPECT_EQ(original.FormatPtr()->groups.size(), 2u);

  FDScnAnssC second = list;
  second.GetAt(0)->GetExpectedList()->RemoveAll();
  EXPECT_EQ(list.GetAt(0)->GetExpectedList()->GetCount(), 1);

  ANS_FORMAT format;
  original.GetFormat(&format);
  format.form_code = 5;
  original.SetFormat(nullptr);
  original.GetFormat(nullptr);
  // GetFormat filled a separate copy, so its code 5 has not reached the column, and the null calls
  // changed nothing.
  EXPECT_EQ(original.FormatPtr()->form_code, 1);
  original.SetFormat(&format);
  EXPECT_EQ(original.FormatPtr()->form_code, 5);

  FDScnExpAnssC replacement;
  replacement.InsertAt(-1, &changed);
  replacement.InsertAt(-1, &changed);
  original.SetExpectedList(replacement);
  EXPECT_EQ(original.GetExpectedList()->GetCount(), 2);
  // The argument is the column's own list, so emptying the target before copying would lose both
  // answers.
  original.SetExpectedList(*original.GetExpectedList());
  EXPECT_EQ(original.GetExpectedList()->GetCount(), 2);
}

TEST(ScnAnswer, ExpectedAnswerPositions) {
  const EXPANS_ITEM a{'1', ' ', ' ', 0, "a", ""};
  const EXPANS_ITEM b{'2', ' ', ' ', 0, "b", ""};
  struct Case {
    int index;
    bool inserted;
    // Read only when the insert is expected to succeed. Here -1 appends and other indexes outside
    // 0 to the count are refused, not clamped as in the column list.
    int position;
  } cases[] = {{-1, true, 2}, {2, true, 2}, {0, true, 0}, {1, true, 1}, {-2, false, 0}, {3, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    FDScnExpAnssC list;
    list.InsertAt(0, &a);
    list.InsertAt(1, &a);
    list.InsertAt(c.index, &b);
    EXPECT_EQ(list.GetCount(), c.inserted ? 3 : 2);
    EXPANS_ITEM item;
    if (c.inserted) {
      ASSERT_TRUE(list.GetAt(c.position, &item));
      EXPECT_EQ(item.text1, "b");
    }
  }
  FDScnExpAnssC list;
  list.InsertAt(0, nullptr);
  EXPECT_EQ(list.GetCount(), 0);
  // SetAt replaces an existing item and does not grow the list.
  list.SetAt(0, a);
  EXPECT_EQ(list.GetCount(), 0);
  EXPANS_ITEM item;
  EXPECT_FALSE(list.GetAt(0, &item));
}

}  // namespace
