// The course-jump dialog's rules without a window: the inheritance text as shown and stored, the
// variable lists and the entries built from them.
#include "learning/jumpcourse.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text/cp932.h"

namespace {

using platform::text::Sjis;

// Only the whole word in upper or lower case, or an empty text, counts as everything. The rows
// "all,G01" and "alll" are false, so a check of the first three letters would not be enough.
TEST(JumpCourse, EverythingIsInheritedForAllInAnyCaseAndForNothing) {
  struct Row {
    const char* text;
    bool all;
  };
  for (const Row& row : {Row{"all", true}, Row{"", true}, Row{"ALL", true}, Row{"All", true}, Row{"G01", false},
                         Row{"all,G01", false}, Row{"alll", false}}) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(InheritsEverything(row.text), row.all);
  }
}

// Line breaks typed into the box separate entries as commas do: the stored text is one line.
TEST(JumpCourse, TheStoredTextHasCommasWhereLinesBroke) {
  struct Row {
    const char* name;
    bool partial;
    std::string text;
    std::string stored;
  };
  // The text is split at commas and line breaks, blanks around each entry are trimmed, empty
  // entries are dropped and the rest is joined with single commas. So "\n\nG01,,\r\n,G02," leaves
  // G01 and G02 and is stored as "G01,G02". If no entry remains the result is "all". With partial
  // false the text is ignored, so "G01,Q02" is also stored as "all".
  const Row rows[] = {
      {"everything", false, "G01,Q02", "all"},
      {"one entry", true, "G0307=I03", "G0307=I03"},
      {"entries unchanged", true, "G0307=I03,C0116", "G0307=I03,C0116"},
      {"LF", true, "G0307=I03\nC0116", "G0307=I03,C0116"},
      {"CR LF", true, "G0307=I03\r\nC0116\r\n", "G0307=I03,C0116"},
      {"a comma before a break", true, "G01,\nG02", "G01,G02"},
      {"empty lines and entries", true, "\n\nG01,,\r\n,G02,", "G01,G02"},
      {"blanks around entries", true, " G01 \t,  G02\n", "G01,G02"},
      {"nothing partial is everything", true, "\r\n ,\n", "all"},
      {"an empty box is everything", true, "", "all"},
      {"double-byte text kept", true, Sjis("目標\nG01"), Sjis("目標") + ",G01"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string stored = InheritTextToStore(row.partial, row.text);
    EXPECT_EQ(stored, row.stored);
    // Checks the one-line rule on its own, so a row added later with a break in its expected text
    // still fails.
    EXPECT_EQ(stored.find_first_of("\r\n"), std::string::npos);
  }
}

TEST(JumpCourse, SourceListsOfEveryFamily) {
  struct Row {
    int family;
    std::size_t size;
    const char* first;
    const char* last;
  };
  const Row rows[] = {{kJumpGoals, 51, "Gxx正答数全て", "P16"}, {kJumpCategories, 17, "Cxx全て", "C16"},
                      {kJumpF, 1, "Fxx全て", "Fxx全て"},        {kJumpI, 57, "Ixx全て", "I56"},
                      {kJumpU, 45, "Uxx全て", "U44"},           {kJumpD, 9, "Dxx全て", "D08"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.family);
    const StringList items = JumpSourceItems(row.family);
    ASSERT_EQ(items.size(), row.size);
    EXPECT_EQ(items.front(), Sjis(row.first));
    EXPECT_EQ(items.back(), Sjis(row.last));
  }
  // The positions are pinned because the selected index is what the range and entry functions
  // receive. The whole-group lines stand at 0, 17 and 34, so a variable's number is its index less
  // the start of its group: 18 - 17 = 1 is Q01.
  const StringList goals = JumpSourceItems(kJumpGoals);
  EXPECT_EQ(goals[1], "G01");
  EXPECT_EQ(goals[16], "G16");
  EXPECT_EQ(goals[17], Sjis("Qxx問題数全て"));
  EXPECT_EQ(goals[18], "Q01");
  EXPECT_EQ(goals[34], Sjis("Pxx問題数全て"));
  EXPECT_EQ(goals[35], "P01");
  // A family number that is not known gives an empty list, whether it lies above or below the
  // valid ones.
  EXPECT_TRUE(JumpSourceItems(6).empty());
  EXPECT_TRUE(JumpSourceItems(-1).empty());
}

// The range end opens only for a variable that starts a range: every family's edges.
TEST(JumpCourse, TheRangeEndOpensOnlyWhereARangeCanStart) {
  struct Row {
    int family;
    int n;
    bool allowed;
    const char* first;  // first range end ("" for none)
    std::size_t count;
  };
  // n is an index into the source list. A whole-group line (0, and in the goals family also 17 and
  // 34) starts no range, and neither does the last variable of a group (16, 33, 50), which has
  // nothing after it. Indexes outside the list, 51 and -1, are refused too. The ends run from the
  // variable itself to the last of its group, so index 15 offers G15 and G16, a count of 2.
  const Row rows[] = {
      {kJumpGoals, 0, false, "", 0},
      {kJumpGoals, 1, true, "G01", 16},
      {kJumpGoals, 15, true, "G15", 2},
      {kJumpGoals, 16, false, "", 0},
      {kJumpGoals, 17, false, "", 0},
      {kJumpGoals, 18, true, "Q01", 16},
      {kJumpGoals, 32, true, "Q15", 2},
      {kJumpGoals, 33, false, "", 0},
      {kJumpGoals, 34, false, "", 0},
      {kJumpGoals, 35, true, "P01", 16},
      {kJumpGoals, 49, true, "P15", 2},
      {kJumpGoals, 50, false, "", 0},
      {kJumpGoals, 51, false, "", 0},
      {kJumpCategories, 0, false, "", 0},
      {kJumpCategories, 1, true, "C01", 16},
      {kJumpCategories, 15, true, "C15", 2},
      {kJumpCategories, 16, false, "", 0},
      {kJumpF, 0, false, "", 0},
      {kJumpI, 0, false, "", 0},
      {kJumpI, 1, true, "I01", 56},
      {kJumpI, 55, true, "I55", 2},
      {kJumpI, 56, false, "", 0},
      {kJumpU, 0, false, "", 0},
      {kJumpU, 43, true, "U43", 2},
      {kJumpU, 44, false, "", 0},
      {kJumpD, 0, false, "", 0},
      {kJumpD, 1, true, "D01", 8},
      {kJumpD, 7, true, "D07", 2},
      {kJumpD, 8, false, "", 0},
      {kJumpD, -1, false, "", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.family) + ":" + std::to_string(row.n));
    EXPECT_EQ(JumpRangeEndAllowed(true, row.family, row.n), row.allowed);
    EXPECT_FALSE(JumpRangeEndAllowed(false, row.family, row.n)) << "never while everything is inherited";
    const StringList ends = JumpRangeEndItems(row.family, row.n);
    ASSERT_EQ(ends.size(), row.count);
    // Calling front() on an empty list is undefined, so the first end is read only when the row
    // expects one.
    if (row.count > 0) {
      EXPECT_EQ(ends.front(), row.first);
    }
  }
  // Ranges stop at the end of their own group: index 20 is Q03, and its ends finish at Q16 without
  // running on into the P variables.
  EXPECT_EQ(JumpRangeEndItems(kJumpU, 1).back(), "U44");
  EXPECT_EQ(JumpRangeEndItems(kJumpGoals, 20).back(), "Q16");
}

TEST(JumpCourse, TheTargetListOffersTheU01ToU44) {
  const StringList targets = JumpTargetItems();
  // Four same-number choices come first, then 16 G, 16 Q, 56 I, 44 U and 8 D, 144 in all. That
  // places the groups at 4, 20, 36, 92 and 136 and leaves no room for P or C variables.
  ASSERT_EQ(targets.size(), 4u + 16 + 16 + 56 + 44 + 8);
  EXPECT_EQ(targets[0], Sjis("同じ変数へ"));
  EXPECT_EQ(targets[1], Sjis("Ixxの同じ番号へ"));
  EXPECT_EQ(targets[2], Sjis("Uxxの同じ番号へ"));
  EXPECT_EQ(targets[3], Sjis("Dxxの同じ番号へ"));
  EXPECT_EQ(targets[4], "G01");
  EXPECT_EQ(targets[20], "Q01");
  EXPECT_EQ(targets[36], "I01");
  EXPECT_EQ(targets[92], "U01");
  EXPECT_EQ(targets[135], "U44");
  EXPECT_EQ(targets.back(), "D08");
}

TEST(JumpCourse, EntriesFromTheListsSelections) {
  const StringList targets = JumpTargetItems();
  // Finds a target's index by its name, so the checks below need not know its position. It gives
  // -1 for a name that is not in the list.
  const auto target = [&](const std::string& name) {
    for (std::size_t t = 0; t < targets.size(); ++t)
      if (targets[t] == name) return static_cast<int>(t);
    return -1;
  };
  struct Row {
    const char* name;
    int family;
    int n;
    int t;
    const char* entry;
  };
  // A range is written as the first variable followed by the two digits of its end: G03 to G07
  // becomes G0307. A whole group is written as its full range, such as G0116. A same-number target
  // takes the number the range starts with, hence "=I03", and the suffix is dropped when source
  // and target are the same family.
  const Row rows[] = {
      {"G03 to G07 into the same I numbers", kJumpGoals, 3, 1, "G0307=I03"},
      {"all correct answers", kJumpGoals, 0, 0, "G0116"},
      {"the last correct answer", kJumpGoals, 16, 0, "G16"},
      {"all questions", kJumpGoals, 17, 0, "Q0116"},
      {"the last question", kJumpGoals, 33, 0, "Q16"},
      {"all P", kJumpGoals, 34, 2, "P0116=U01"},
      {"the last P", kJumpGoals, 50, 3, "P16=D16"},
      {"all I into the same I numbers: no suffix", kJumpI, 0, 1, "I0156"},
      {"all U into U: no suffix", kJumpU, 0, 2, "U0144"},
      {"all D into D: no suffix", kJumpD, 0, 3, "D0108"},
      {"the last U", kJumpU, 44, 0, "U44"},
      {"the last I", kJumpI, 56, 0, "I56"},
      {"the last D", kJumpD, 8, 0, "D08"},
      {"all categories", kJumpCategories, 0, 1, "C0116=I01"},
      {"the last category", kJumpCategories, 16, 0, "C16"},
      {"F as a whole", kJumpF, 0, 0, "F0116"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const StringList sources = JumpSourceItems(row.family);
    const StringList ends = JumpRangeEndItems(row.family, row.n);
    // Only the G03 row has a range to choose. The other rows are whole groups or last variables,
    // whose list of ends is empty, so they pass an empty end.
    const std::string end = row.n == 3 && row.family == kJumpGoals ? "G07" : (ends.empty() ? "" : ends.front());
    EXPECT_EQ(BuildInheritEntry(row.family, row.n, sources[static_cast<std::size_t>(row.n)], end, row.t,
                                targets[static_cast<std::size_t>(row.t)]),
              row.entry);
  }
  // One variable into another, and into itself.
  EXPECT_EQ(BuildInheritEntry(kJumpGoals, 3, "G03", "G03", target("I10"), "I10"), "G03=I10");
  // A variable sent to itself needs no "=" part, and an end equal to the start is no range, so the
  // entry is "G03" and not "G0303=G03".
  EXPECT_EQ(BuildInheritEntry(kJumpGoals, 3, "G03", "G03", target("G03"), "G03"), "G03");
  EXPECT_EQ(BuildInheritEntry(kJumpGoals, 3, "G03", "", target("I10"), "I10"), "G03=I10") << "no range end";
  // Target 0 keeps the same variables, so the range stands without a suffix.
  EXPECT_EQ(BuildInheritEntry(kJumpI, 10, "I10", "I12", 0, targets[0]), "I1012");
}

TEST(JumpCourse, ASecondEntryIsAppendedAfterAComma) {
  struct Row {
    const char* text;
    const char* result;
  };
  // The comma is added only after a text that does not already end in one: "G01," gives "G01,C16"
  // with no empty entry between. An empty text takes the entry as it is.
  for (const Row& row : {Row{"", "C16"}, Row{"G0307=I03", "G0307=I03,C16"}, Row{"G01,", "G01,C16"}}) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(AppendInheritEntry(row.text, "C16"), row.result);
  }
}

}  // namespace
