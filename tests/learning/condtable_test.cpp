// The branch-condition dialogs' table of rows, checks and application, without their windows.
#include "learning/condtable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/flowundo.h"
#include "platform/text/cp932.h"

namespace {

using platform::text::Sjis;
// Marks a condition that has no destination yet. Rows added in the dialog carry it, as does the
// otherwise row the table makes itself, and the helpers below print it as "new" so the expected
// strings stay readable.
constexpr std::uint32_t kHere = 0xFFFFFFFF;

// Writes every record as one line, with the working copy's state the record saw.
class RecordingUndo : public FlowUndoRecorderI {
 public:
  // Kept in call order. The Apply test compares the whole vector, so a record that is right but
  // comes too early or too late fails as well.
  std::vector<std::string> lines;
  void RecordAddBranchCondition(const DDSuperC& item, const std::string& expression, const std::string& explanation,
                                const std::string& execute, std::uint32_t destination) override {
    // n is the number of conditions in the working copy at the moment of the record. With three
    // conditions loaded the test expects n=4, so the new condition is already in the copy when its
    // add record arrives. The cast is unchecked: the item handed in must really be a DDBranchC.
    lines.push_back("add " + expression + "|" + explanation + "|" + execute + "|" + Dest(destination) + " n=" +
                    std::to_string(static_cast<const DDBranchC&>(item).GetConditionCount()));
  }
  void RecordChangeConditionExplain(const DDSuperC& item, int index, const std::string& text) override {
    Change("explain", item, index, text);
  }
  void RecordChangeConditionExpression(const DDSuperC& item, int index, const std::string& text) override {
    Change("expression", item, index, text);
  }
  void RecordChangeConditionExecute(const DDSuperC& item, int index, const std::string& text) override {
    Change("execute", item, index, text);
  }
  void RecordDeleteBranchCondition(const DDSuperC& item, int index) override {
    // Reads the expression at the index, so the record has to arrive while the condition is still
    // in the copy. After the removal the index would name the next condition, or run past the end
    // for the last one.
    lines.push_back("delete " + std::to_string(index) + " " +
                    static_cast<const DDBranchC&>(item).Conditions()[static_cast<std::size_t>(index)].expression);
  }
  void RecordMoveBranchCondition(int from, int to) override {
    // A move record gets no item, just the two indices, so this line can say nothing about the
    // state of the copy.
    lines.push_back("move " + std::to_string(from) + ">" + std::to_string(to));
  }

 private:
  static std::string Dest(std::uint32_t d) { return d == kHere ? "new" : std::to_string(d); }
  // Compares the text still stored in the copy with the new one, which shows when the record was
  // made. If Apply changed the copy first, both would be equal and the line would read "keep
  // explain 1" where the test wants "explain 1 b>bb". Calls that change nothing are written down
  // too.
  void Change(const char* what, const DDSuperC& item, int index, const std::string& text) {
    const BRANCH_CONDITION& c = static_cast<const DDBranchC&>(item).Conditions()[static_cast<std::size_t>(index)];
    // The three candidates are strings inside the copy, so the reference binds to the stored one
    // without copying it. Anything but "expression" and "explain" falls through to the execute
    // text.
    const std::string& old = std::string(what) == "expression" ? c.expression
                             : std::string(what) == "explain" ? c.explanation
                                                               : c.execute;
    lines.push_back(old == text ? "keep " + std::string(what) + " " + std::to_string(index)
                                : std::string(what) + " " + std::to_string(index) + " " + old + ">" + text);
  }
};

// A condition as the tables below write it: expression first.
struct Cond {
  // The order matters: the tables fill this struct by position, and Branch passes the fields on to
  // DDBranchC::AddCondition in the same order. ConditionTableC::AddCondition differs and takes the
  // explanation before the expression.
  std::string expression;
  std::string explanation;
  std::string execute;
  std::uint32_t destination;
};

// The conditions are added in the given order, so the position in the list is the index the undo
// records speak of. An otherwise condition is written as "Other" and goes last.
DDBranchC Branch(std::vector<Cond> conditions) {
  DDBranchC branch(0, 7, 1);
  for (const Cond& c : conditions) branch.AddCondition(c.expression, c.explanation, c.execute, c.destination);
  return branch;
}

// Shows the stored expression as it is, so an otherwise condition reads "Other" here while Rows
// shows it as "Z". The execute text is included, since Apply has to carry it over.
std::string Conditions(const DDBranchC& branch) {
  std::string text;
  for (const BRANCH_CONDITION& c : branch.Conditions()) {
    text += "[" + c.expression + "|" + c.explanation + "|" + c.execute + "|" +
            (c.destination == kHere ? std::string("new") : std::to_string(c.destination)) + "]";
  }
  return text;
}

// Shows the expression through ConditionCellText, as the table's cell has it: a loaded "Other"
// reads "Z". The execute text is left out, which is why a row with just a free description appears
// as "[||0]".
std::string Rows(const ConditionTableC& table) {
  std::string text;
  for (const CONDITION_ROW& r : table.Rows()) {
    text += "[" + ConditionCellText(r.expression) + "|" + r.explanation + "|" +
            (r.destination == kHere ? std::string("new") : std::to_string(r.destination)) + "]";
  }
  return text;
}

TEST(ConditionTable, TypedConditionsIntoAnEmptyTable) {
  // The table's texts are in code page 932 while the literals here are UTF-8, so Japanese text has
  // to go through Sjis before it is compared.
  const std::string other = Sjis("その他");
  // Column 0 is the expression, 1 the explanation and 2 the free description. drop_answer is what
  // the question returns: true drops the typed text, false sends the author back to correct it.
  // The question comes for "other" but not for "Z", which is dropped unasked. A typed expression
  // also becomes the explanation, so "SCR>=80" appears twice in its row.
  struct Row {
    const char* name;
    int column;
    std::string text;
    bool drop_answer;
    int want_verdict;
    int want_asked;
    std::string want_rows;
  } rows[] = {
      {"a condition brings the otherwise row", 0, "SCR>=80", true, kConditionAccepted, 0,
       "[SCR>=80|SCR>=80|0][Z|" + other + "|new]"},
      {"other, dropped", 0, "other", true, kConditionDropped, 1, ""},
      {"other, corrected", 0, "other", false, kConditionCorrect, 1, ""},
      {"Z alone is dropped silently", 0, "Z", true, kConditionDropped, 0, ""},
      {"an explanation only", 1, "why", true, kConditionAccepted, 0, "[|why|0][Z|" + other + "|new]"},
      {"a free description only", 2, "note", true, kConditionAccepted, 0, "[||0][Z|" + other + "|new]"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ConditionTableC table(true);
    table.Load(Branch({}));
    int asked = 0;
    // The callback stands in for the question to the author. It counts its calls, so the test sees
    // whether the question was put as well as what came of the answer.
    EXPECT_EQ(table.AddTyped(row.column, row.text, [&] {
      ++asked;
      return row.drop_answer;
    }), row.want_verdict);
    EXPECT_EQ(asked, row.want_asked);
    EXPECT_EQ(Rows(table), row.want_rows);
  }
}

TEST(ConditionTable, PickedZBecomesASecondOtherThatOkRefuses) {
  ConditionTableC table(true);
  table.Load(Branch({{"A", "a", "", 0}, {"Other", "rest", "", 12}}));
  // The picked row goes in before the otherwise row, at index 1, and pushes the loaded one to
  // index 2. The 2 returned is therefore not the index of the new row.
  EXPECT_EQ(table.AddPicked("Z"), 2);
  EXPECT_EQ(Rows(table), "[A|a|0][Z|Z|new][Z|rest|12]");
  const CONDITION_TABLE_CHECK check = table.Check();
  EXPECT_EQ(check.fault, kConditionDuplicate);
  EXPECT_EQ(check.text, "Z");
  // Of the two equal rows the earlier one is reported: row 1, not row 2.
  EXPECT_EQ(check.row, 1);
  EXPECT_EQ(check.column, 0);
}

TEST(ConditionTable, ButtonsKeepTheOtherwiseRowLast) {
  // Builds the three rows anew for each case, because the actions change the table they are given.
  const auto fresh = [] {
    ConditionTableC table(true);
    table.Load(Branch({{"A", "a", "", 0}, {"B", "b", "", 11}, {"Other", "o", "", 12}}));
    return table;
  };
  // want_select is the row to select afterwards, or -1 when the button does nothing, and then the
  // rows stay as they were. MoveUp(1) gives 0 because the selection follows the row. MoveDown(1)
  // gives -1 because the next row is the otherwise row. CopyRow(0) gives 1, the copy, which is
  // named A_1 and has no destination of its own yet.
  struct Row {
    const char* name;
    int (*act)(ConditionTableC&);
    int want_select;
    const char* want_rows;
  } rows[] = {
      {"first cannot go up", [](ConditionTableC& t) { return t.MoveUp(0); }, -1, "[A|a|0][B|b|11][Z|o|12]"},
      {"second goes up", [](ConditionTableC& t) { return t.MoveUp(1); }, 0, "[B|b|11][A|a|0][Z|o|12]"},
      {"otherwise cannot go up", [](ConditionTableC& t) { return t.MoveUp(2); }, -1, "[A|a|0][B|b|11][Z|o|12]"},
      {"first goes down", [](ConditionTableC& t) { return t.MoveDown(0); }, 1, "[B|b|11][A|a|0][Z|o|12]"},
      {"row before otherwise stays", [](ConditionTableC& t) { return t.MoveDown(1); }, -1, "[A|a|0][B|b|11][Z|o|12]"},
      {"otherwise is not copied", [](ConditionTableC& t) { return t.CopyRow(2); }, -1, "[A|a|0][B|b|11][Z|o|12]"},
      {"copy goes after", [](ConditionTableC& t) { return t.CopyRow(0); }, 1,
       "[A|a|0][A_1|a|new][B|b|11][Z|o|12]"},
      {"otherwise is not deleted", [](ConditionTableC& t) { return t.DeleteRow(2); }, -1, "[A|a|0][B|b|11][Z|o|12]"},
      {"nothing selected", [](ConditionTableC& t) { return t.MoveDown(-1); }, -1, "[A|a|0][B|b|11][Z|o|12]"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ConditionTableC table = fresh();
    EXPECT_EQ(row.act(table), row.want_select);
    EXPECT_EQ(Rows(table), row.want_rows);
  }
}

TEST(ConditionTable, DeletingTheOnlyConditionListsBothDestinations) {
  ConditionTableC table(true);
  table.Load(Branch({{"A", "a", "", 0}, {"Other", "o", "", 12}}));
  // The otherwise row cannot stand alone. Deleting the one condition before it takes it away too,
  // so the count falls to 0 and both destinations are listed, the deleted condition's first.
  EXPECT_EQ(table.DeleteRow(0), 0);
  EXPECT_EQ(table.Count(), 0);
  EXPECT_EQ(table.Removed(), (FlowIdList{0, 12}));

  ConditionTableC added(true);
  added.Load(Branch({{"A", "a", "", 0}, {"B", "b", "", 11}, {"Other", "o", "", 12}}));
  // Row -1 puts the new condition behind the others but still before the otherwise row. The
  // arguments are explanation, expression, execute, so "c" is the explanation.
  added.AddCondition(-1, "c", "C", "");
  ASSERT_EQ(Rows(added), "[A|a|0][B|b|11][C|c|new][Z|o|12]");
  EXPECT_EQ(added.DeleteRow(2), 2);
  EXPECT_TRUE(added.Removed().empty()) << "a row added in the dialog has no destination to list";
  // The index returned is the deleted row's own, now held by the row that moved up. Here that is
  // the otherwise row, at index 1 after B has gone.
  EXPECT_EQ(added.DeleteRow(1), 1);
  EXPECT_EQ(added.DeleteRow(0), 0);
  // The list follows the order of deletion, not the order of the rows: B's 11, then A's 0, then 12
  // of the otherwise row that went with A.
  EXPECT_EQ(added.Removed(), (FlowIdList{11, 0, 12}));
}

TEST(ConditionTable, CopyNames) {
  // The copy gets the part before the underscore and the lowest free number: A_3 beside A_1
  // becomes A_2, not A_4. With nothing before the underscore, as in "_3", the whole name is the
  // base and gives "_3_1". An empty result means that no name was found, as for X_1 beside X_2, or
  // that there was nothing to copy.
  struct Row {
    const char* name;
    std::string expression;
    std::vector<std::string> others;
    std::string want;
  } rows[] = {
      {"A_3 with A_1 present", "A_3", {"A_1"}, "A_2"},
      {"plain", "A", {}, "A_1"},
      {"plain with A_1 taken", "A", {"A_1"}, "A_2"},
      {"trailing underscore", "A_", {}, "A_1"},
      {"nothing before the underscore", "_3", {}, "_3_1"},
      {"digits without underscore", "A3", {}, "A3_1"},
      {"empty", "", {}, ""},
      {"all taken", "X_1", {"X_2"}, ""},
      {"trail byte that looks like an underscore", Sjis("ソ") + "2", {}, Sjis("ソ") + "2_1"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Row 0 holds the copied name itself, as in a real table, so a name counts as taken by its own
    // row: X_1 does not get X_1 back.
    std::vector<CONDITION_ROW> table(1);
    table[0].expression = row.expression;
    for (const std::string& other : row.others) {
      table.emplace_back();
      table.back().expression = other;
    }
    EXPECT_EQ(CopyConditionName(row.expression, table), row.want);
  }
}

TEST(ConditionTable, BlankRules) {
  // Blanks in a condition go, but within quotes a run shrinks to one blank, since ' ' is a value
  // to compare with: "L01='  '" becomes "L01=' '". The blank between 'a' and 'b' stays, while
  // those at both ends go.
  struct Row {
    std::string text;
    std::string want;
  } conditions[] = {
      {"SCR >= 80", "SCR>=80"},
      {"L01=' '", "L01=' '"},
      {"L01='  '", "L01=' '"},
      {" 'a' 'b' ", "'a' 'b'"},
      {Sjis("あ ") + "1", Sjis("あ") + "1"},
  };
  for (const Row& row : conditions) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(RemoveConditionBlanks(row.text), row.want);
  }
  // A half-width blank becomes the full-width one, which takes two bytes in code page 932, so the
  // text grows. The two-byte character at the end must come through whole.
  EXPECT_EQ(WidenBlanks("a b" + Sjis("ソ")), "a" + Sjis("　") + "b" + Sjis("ソ"));

  ConditionTableC table(true);
  table.Load(Branch({{"SCR >= 80", "high score", "", 0}, {"Other", "the rest", "", 12}}));
  // Applies both rules at once: the expression loses its blanks, while those of the explanations
  // are widened, the otherwise row's included.
  table.Normalise();
  EXPECT_EQ(Rows(table), "[SCR>=80|high" + Sjis("　") + "score|0][Z|the" + Sjis("　") + "rest|12]");
}

TEST(ConditionTable, OkChecksEmptyCells) {
  // A table without a fault reports column 0 and row -1. Duplicates are looked for before empty
  // cells: with the rows "", A, A the answer is the duplicate at row 1, although the empty cell at
  // row 0 comes first. A missing explanation on the otherwise row is a fault for a branch but not
  // for a screen.
  struct Row {
    const char* name;
    bool branch;
    std::vector<Cond> conditions;
    int want_fault;
    int want_column;
    int want_row;
  } rows[] = {
      {"fine", true, {{"A", "a", "", 0}, {"Other", "o", "", 1}}, kConditionsFine, 0, -1},
      {"empty condition", true, {{"A", "a", "", 0}, {"", "b", "", 2}, {"Other", "o", "", 1}},
       kConditionNoExpression, 0, 1},
      {"empty explanation", true, {{"A", "", "", 0}, {"Other", "o", "", 1}}, kConditionNoExplanation, 1, 0},
      {"branch: otherwise without explanation", true, {{"A", "a", "", 0}, {"Other", "", "", 1}},
       kConditionNoExplanation, 1, 1},
      {"screen: otherwise without explanation", false, {{"A", "a", "", 0}, {"Other", "", "", 1}},
       kConditionsFine, 0, -1},
      {"duplicate before empty", true, {{"", "", "", 0}, {"A", "a", "", 2}, {"A", "b", "", 3}},
       kConditionDuplicate, 0, 1},
      {"empty table", true, {}, kConditionsFine, 0, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ConditionTableC table(row.branch);
    table.Load(Branch(row.conditions));
    const CONDITION_TABLE_CHECK check = table.Check();
    EXPECT_EQ(check.fault, row.want_fault);
    EXPECT_EQ(check.column, row.want_column);
    EXPECT_EQ(check.row, row.want_row);
  }
}

// The three text records of condition `index` when none of its texts changes.
std::vector<std::string> Keep(int index) {
  // The order expression, explain, execute is the one in which Apply records the texts of a
  // condition.
  const std::string n = std::to_string(index);
  return {"keep expression " + n, "keep explain " + n, "keep execute " + n};
}

std::vector<std::string> Join(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST(ConditionTable, ApplyRecordsEachChangeBeforeMakingIt) {
  // Deletions come first, then the rows from top to bottom. For a row already in the copy its
  // three texts are recorded at its present index, and then the move if it stands elsewhere. In "a
  // move" B is recorded at 1 and moved 1>0. A then stands at 1, so the second Keep(1) is A's.
  struct Row {
    const char* name;
    void (*edit)(ConditionTableC&);
    std::string want_conditions;
    std::vector<std::string> want_records;
  } rows[] = {
      {"nothing changed", [](ConditionTableC&) {}, "[A|a||0][B|b||11][Other|o||12]", Join({Keep(0), Keep(1), Keep(2)})},
      {"an empty table deletes everything, last first",
       [](ConditionTableC& t) {
         // These two deletions empty the table, since the otherwise row goes with the last
         // condition. The records run 2, 1, 0: working from the end keeps the lower indices valid.
         t.DeleteRow(1);
         t.DeleteRow(0);
       },
       "", {"delete 2 Other", "delete 1 B", "delete 0 A"}},
      {"texts change in place",
       [](ConditionTableC& t) {
         // Edits made from the bottom up still come out in row order, because Apply walks the rows
         // and not the history of the edits.
         t.SetExplanation(1, "bb");
         t.SetExecute(0, "run");
       },
       "[A|a|run|0][B|bb||11][Other|o||12]",
       Join({{"keep expression 0", "keep explain 0", "execute 0 >run"},
             {"keep expression 1", "explain 1 b>bb", "keep execute 1"},
             Keep(2)})},
      {"a move", [](ConditionTableC& t) { t.MoveUp(1); }, "[B|b||11][A|a||0][Other|o||12]",
       Join({Keep(1), {"move 1>0"}, Keep(1), Keep(2)})},
      {"a new row goes to its place", [](ConditionTableC& t) { t.AddCondition(1, "c", "C", "x"); },
       "[A|a||0][C|c|x|new][B|b||11][Other|o||12]",
       Join({Keep(0), {"add C|c|x|new n=4", "move 3>1"}, Keep(2), Keep(3)})},
      {"rename plus a new row with the old name before it",
       [](ConditionTableC& t) {
         // Rows are matched to their conditions by origin, not by expression. The new "A" is
         // appended at index 3 and moved to 0, and the old A, now at index 1, is renamed to A2 and
         // keeps its destination 0. Matching by text would hand that destination to the new row.
         t.SetExpression(0, "A2");
         t.AddCondition(0, "new a", "A", "");
       },
       "[A|new a||new][A2|a||0][B|b||11][Other|o||12]",
       Join({{"add A|new a||new n=4", "move 3>0", "expression 1 A>A2", "keep explain 1", "keep execute 1"},
             Keep(2), Keep(3)})},
      {"a deletion and a new row",
       [](ConditionTableC& t) {
         // After "delete 0 A" the indices have shifted: B is recorded at 0, D is appended at 2 as
         // the third condition and moved to 1, and the otherwise condition ends at 2.
         t.DeleteRow(0);
         t.AddCondition(-1, "d", "D", "");
       },
       "[B|b||11][D|d||new][Other|o||12]",
       Join({{"delete 0 A"}, Keep(0), {"add D|d||new n=3", "move 2>1"}, Keep(2)})},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DDBranchC copy = Branch({{"A", "a", "", 0}, {"B", "b", "", 11}, {"Other", "o", "", 12}});
    ConditionTableC table(true);
    // Loaded from the same branch that Apply changes later, so the origins the rows remember fit
    // its indices.
    table.Load(copy);
    row.edit(table);
    RecordingUndo undo;
    table.Apply(copy, &undo);
    EXPECT_EQ(Conditions(copy), row.want_conditions);
    // Result and records are compared separately: a copy that ends up right does not prove that
    // the undo records would lead back from it.
    EXPECT_EQ(undo.lines, row.want_records);
  }
}

}  // namespace
