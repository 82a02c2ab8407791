// The goal database and the goal page's rules: the drop-down choices of each column, the goal
// codes, the type "事実", the cell clean-up, the column widths and the copy of a goal list.
#include "learning/goaldb.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "tests/learning/goaldb_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::text::Sjis;

// The first cell stays empty; content, type, level and action follow at indices 1 to 4, the
// numbers that the column values below use. Texts are converted to CP932, the encoding of the
// database bytes they are compared with.
GoalRowCells Row(const char* content, const char* type, const char* level, const char* action) {
  return GoalRowCells{"", Sjis(content), Sjis(type), Sjis(level), Sjis(action)};
}

StringList List(std::initializer_list<const char*> utf8) {
  StringList list;
  for (const char* text : utf8) list.push_back(Sjis(text));
  return list;
}

TEST(GoalDatabase, OffersTheNamesWhereTheWalkReachesTheColumn) {
  GoalDatabaseC database;
  ASSERT_TRUE(database.Parse(vt_test::GoalDatabaseBytes()));
  GoalDatabaseC missing;
  struct Case {
    const char* name;
    const GoalDatabaseC* database;
    GoalRowCells row;
    int column;
    int method;
    StringList choices;
    // True tells the caller to leave its list alone, which an empty list of choices cannot say by
    // itself, as it also means that nothing is offered.
    bool keep_previous;
  };
  // The walk goes down by the cells before the asked column. For column 4 with 概念 and 独自 it finds
  // the type but not the level, so the action's own text is offered, or one blank if there is
  // none. An empty cell on the way ends the walk with no choices.
  const Case cases[] = {
      {"types without MIRN", &database, Row("", "", "", ""), 2, 0, List({"概念", "手続き", "事実"}), false},
      {"types with MIRN under strategy 3", &database, Row("", "", "", ""), 2, 3,
       List({"概念", "手続き", "事実", "MIRN"}), false},
      {"levels of a type", &database, Row("", "概念", "", ""), 3, 0, List({"知識", "技能"}), false},
      {"actions of another level", &database, Row("", "概念", "技能", ""), 4, 0, List({"操作する", "組み立てる"}),
       false},
      {"type names compare case aside", &database, Row("", "mirn", "", ""), 3, 0, List({"診断"}), false},
      {"actions of a level", &database, Row("", "概念", "知識", "x"), 4, 0, List({"説明する", "比較する"}), false},
      {"an unknown level offers the action's own text", &database, Row("", "概念", "独自", "書く"), 4, 0,
       List({"書く"}), false},
      {"an unknown level and no action offers a blank", &database, Row("", "概念", "独自", ""), 4, 0, List({" "}),
       false},
      {"an empty level on the way opens nothing", &database, Row("", "概念", "", "書く"), 4, 0, List({}), false},
      {"an empty type on the way opens nothing", &database, Row("", "", "知識", ""), 3, 0, List({}), false},
      {"an unknown type offers the level's text", &database, Row("", "独自", "深く", ""), 3, 0, List({"深く"}),
       false},
      {"no database: the type offers its text", &missing, Row("", "概念", "", ""), 2, 3, List({"概念"}), false},
      {"no database: an empty type offers a blank", &missing, Row("", "", "", ""), 2, 3, List({" "}), false},
      {"no database: the level behind a type", &missing, Row("", "概念", "知識", ""), 3, 0, List({"知識"}), false},
      {"no database: an empty type opens no level", &missing, Row("", "", "知識", ""), 3, 0, List({}), false},
      {"a MIRN row whose walk stopped keeps its choices", &database, Row("", "MIRN", "独自", "書く"), 4, 3, List({}),
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const GOAL_CHOICES result = GoalColumnChoices(*c.database, c.row, c.column, c.method);
    EXPECT_EQ(result.choices, c.choices);
    EXPECT_EQ(result.keep_previous, c.keep_previous);
    // In these cases both flags rise together: a row whose choices are kept gets its level and
    // action cleared.
    EXPECT_EQ(result.clear_level_and_action, c.keep_previous);
  }
}

TEST(GoalDatabase, GivesEachGoalTheCodeOfItsChainOrOfItsType) {
  GoalDatabaseC database;
  ASSERT_TRUE(database.Parse(vt_test::GoalDatabaseBytes()));
  struct Case {
    const char* name;
    GoalRowCells row;
    const char* code;
  };
  // The leaf's text is taken if it can serve as a two-byte code: "c1" does, "c1234" and an empty
  // leaf do not. Otherwise the type decides, and it does so without the database: 原理 is not in it
  // and still gives "pe".
  const Case cases[] = {
      {"a full chain gives the leaf's text", Row("分数", "概念", "知識", "説明する"), "c1"},
      {"the leaf's text without its blanks", Row("分数", "概念", "知識", "比較する"), "c2"},
      {"names compare case aside", Row("誤答", "mirn", "診断", "診断する"), "t1"},
      // The flow file reads the first two bytes of a goal's row as its code.
      {"a leaf without text gives the type's code", Row("道具", "概念", "技能", "操作する"), "ce"},
      {"a leaf text too long for a code gives the type's code", Row("道具", "概念", "技能", "組み立てる"), "ce"},
      {"概念 with an unknown level", Row("分数", "概念", "独自", "説明する"), "ce"},
      {"手続き without a level", Row("筆算", "手続き", "", ""), "me"},
      {"原理", Row("てこ", "原理", "", ""), "pe"},
      {"事実 with an unknown action", Row("年号", "事実", "記憶", "歌う"), "fe"},
      {"MIRN outside the database", Row("誤答", "MIRN", "独自", ""), "tp"},
      {"any other type", Row("作文", "表現", "", ""), "ee"},
      {"content without a type", Row("作文", "", "", ""), "ee"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const GOAL_INFO goal = GoalFromRow(database, c.row);
    EXPECT_EQ(goal.prefix, c.code);
    EXPECT_EQ(goal.text, c.row[kGoalContent]);
    EXPECT_EQ(goal.bracket1, c.row[kGoalType]);
    EXPECT_EQ(goal.bracket2, c.row[kGoalLevel]);
    EXPECT_EQ(goal.bracket3, c.row[kGoalAction]);
    // The row must come back cell for cell, or showing a stored goal again would change it.
    EXPECT_EQ(GoalRowOf(goal), c.row);
    // The flow file keeps the goal as one row and reads the same goal back.
    EXPECT_EQ(ParseGoalRow("G01\t\t\t" + FormatGoalRow(&goal)), goal);
  }
  // Level and action without type and content make a free row.
  EXPECT_TRUE(GoalFromRow(database, Row("", "", "知識", "説明する")).IsEmpty());
  EXPECT_TRUE(GoalFromRow(database, Row("", "", "", "")).IsEmpty());
  GoalDatabaseC missing;
  // An empty database finds no leaf, so the same row that gives "c1" above falls back to its type.
  EXPECT_EQ(GoalFromRow(missing, Row("分数", "概念", "知識", "説明する")).prefix, "ce");
}

TEST(GoalDatabase, AMissingOrBrokenFileLeavesItEmptyAndSaysNothing) {
  // Records message boxes in place of showing them, so the last check can prove that no load
  // opened one.
  platform::ui::ScopedRecordingUi ui;
  vt_test::TempDir dir;
  GoalDatabaseC database;
  // Filled first, so that the failing loads have something to clear; content left from before
  // would offer names that the current file does not have.
  ASSERT_TRUE(database.Parse(vt_test::GoalDatabaseBytes()));
  EXPECT_FALSE(database.Load(vt_test::InternalPath(dir / "GoalDB.dat")));
  EXPECT_FALSE(database.loaded());
  EXPECT_EQ(database.ChildNames(database.Root()), StringList{});
  // The comment has no end, so parsing fails after 概念 was opened; nothing of it may remain.
  vt_test::WriteFileBytes(dir / "GoalDB.dat", Sjis("<goaldb><概念><!-- not closed"));
  EXPECT_FALSE(database.Load(vt_test::InternalPath(dir / "GoalDB.dat")));
  EXPECT_FALSE(database.loaded());
  vt_test::WriteFileBytes(dir / "GoalDB.dat", vt_test::GoalDatabaseBytes());
  // The same object recovers from a failed load. MIRN counts among the four children, as the
  // strategy filter belongs to GoalColumnChoices.
  EXPECT_TRUE(database.Load(vt_test::InternalPath(dir / "GoalDB.dat")));
  EXPECT_EQ(database.ChildNames(database.Root()).size(), 4u);
  EXPECT_TRUE(ui.boxes().empty());
}

TEST(GoalDatabase, ACommittedChoiceClearsTheColumnsAfterIt) {
  struct Case {
    const char* name;
    int column;
    GoalRowCells before;
    GoalRowCells after;
  };
  // Level and action depend on the cells before them, so a new type clears both and a new level
  // clears the action.
  const Case cases[] = {
      {"事実 fills the content", 2, Row("分数", "事実", "知識", "説明する"), Row("Ａが与えられた時にＢを", "事実", "", "")},
      {"another type keeps the content", 2, Row("分数", "概念", "知識", "説明する"), Row("分数", "概念", "", "")},
      {"a level clears the action", 3, Row("分数", "概念", "知識", "説明する"), Row("分数", "概念", "知識", "")},
      {"an action clears nothing", 4, Row("分数", "概念", "知識", "説明する"), Row("分数", "概念", "知識", "説明する")},
      {"the choice is cleaned up", 3, Row("分数", "概念", "知(識)", "説明する"), Row("分数", "概念", "知（識）", "")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GoalRowCells row = c.before;
    // The chosen text is already in its cell when this is called; the call cleans it up and
    // adjusts the other cells in place.
    ApplyGoalListChoice(row, c.column);
    EXPECT_EQ(row, c.after);
  }
}

TEST(GoalDatabase, CellTextsGetFullWidthParenthesesAndAtMost128Bytes) {
  // One byte short of the limit, so that the next character decides what happens at the cut.
  const std::string a127(127, 'a');
  struct Case {
    const char* name;
    std::string text;
    std::string expected;
    bool changed;
  };
  // A full-width parenthesis takes two bytes: 127 + 2 = 129 is over the limit, and it is dropped
  // whole, since a cut at 128 would leave half a character. 126 + 2 = 128 still fits.
  const Case cases[] = {
      {"parentheses", "f(x) = (1)", Sjis("f（x） = （1）"), true},
      {"nothing to do", Sjis("分数"), Sjis("分数"), false},
      {"over 128 bytes", std::string(130, 'b'), std::string(128, 'b'), true},
      {"exactly 128 bytes", a127 + "c", a127 + "c", false},
      {"a double-byte character across the cut", a127 + Sjis("あ"), a127, true},
      {"a double-byte character up to the cut", std::string(126, 'a') + Sjis("あ"),
       std::string(126, 'a') + Sjis("あ"), false},
      {"a parenthesis that grows past the cut", a127 + "(", a127, true},
      {"double-byte characters around them", Sjis("ソ(表)"), Sjis("ソ（表）"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = c.text;
    EXPECT_EQ(NormalizeCellText(text), c.changed);
    EXPECT_EQ(text, c.expected);
  }
}

TEST(GoalDatabase, ColumnWidthsFollowTheStoredContentWidth) {
  struct Case {
    int width;
    const char* stored;
    std::vector<unsigned> widths;
  };
  // The fixed columns take 20, 65 and 155, and the last one gets the rest: 1000 - 20 - 300 - 65 -
  // 155 = 460. With 500 the rest is negative and the last column gets 128. A stored width that is
  // empty, no number or negative gives 480.
  const Case cases[] = {
      {500, "300", {20, 300, 65, 155, 128}},
      {500, "", {20, 480, 65, 155, 128}},
      {1000, "300", {20, 300, 65, 155, 460}},
      {500, "wide", {20, 480, 65, 155, 128}},
      {500, "-5", {20, 480, 65, 155, 128}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " " + c.stored);
    EXPECT_EQ(GoalColumnWidths(c.width, c.stored), c.widths);
  }
}

TEST(GoalDatabase, ACodeIsTwoPrintableSingleByteCharacters) {
  EXPECT_TRUE(IsGoalCode("ce"));
  EXPECT_TRUE(IsGoalCode("t1"));
  // 概 is two bytes long in CP932, so a check of the length alone would accept it.
  for (const std::string& code : {std::string(), std::string("c"), std::string("ce1"), std::string("c "),
                                  std::string("c("), std::string("\tc"), Sjis("概")}) {
    SCOPED_TRACE(code);
    EXPECT_FALSE(IsGoalCode(code));
  }
}

TEST(GoalDatabase, CopyGoalArrayReplacesTheTargetAndLeavesItselfAlone) {
  const GoalList source{GOAL_INFO{"a", "b", "c", "d", "ee"}, GOAL_INFO{}};
  GoalList target{GOAL_INFO{"x", "", "", "", "ce"}, GOAL_INFO{}, GOAL_INFO{}};
  CopyGoalArray(target, source);
  EXPECT_EQ(target, source);
  // Target and source are one object here; clearing the target before copying would lose the list.
  CopyGoalArray(target, target);
  EXPECT_EQ(target, source);
}

}  // namespace
