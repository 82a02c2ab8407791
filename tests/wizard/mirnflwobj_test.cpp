// The flow file writer of generated screen groups: tab runs, header, item and condition rows,
// the closing rows, the worked example against a hand-written file that the flow file object
// reads, and saves that fail at every step.
#include "wizard/mirnflwobj.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flowfile/flowenv.h"
#include "flowfile/flowitem.h"
#include "flowfile/flwobj.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "tests/flowfile/flow_support.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::text::Sjis;

// The writer works on CP932 bytes, so each literal is converted on its own. An empty literal stays
// an empty entry and still takes up its place in the list.
StringList SjisList(std::initializer_list<const char*> utf8) {
  StringList out;
  for (const char* s : utf8) out.push_back(Sjis(s));
  return out;
}

// The header lines every builder writes before its goal and category lines.
StringList HeaderStart(int method) {
  // The lines are held with a bare LF, as GetLines returns them. The CR comes in only when the
  // file is written, which FinishWritesTheClosingRowsWithCrLf checks.
  return {Sjis(";目標＆ｶﾃｺﾞﾘｰ\n"), "CODE\tjp000000000000\n", "YELVO\t\t0\n",
          "METHOD\t\t" + std::to_string(method) + "\n"};
}

}  // namespace

// The run is chosen by the CP932 byte length, not the character count: up to 3 bytes give three
// tabs, 4 to 7 give two, 8 or more give one. 正解 is two characters but 4 bytes, so it gets two
// tabs; the six half-width bytes of ｶﾃｺﾞﾘｰ get two as well.
TEST(MirnFlowWriter, TabRunsFollowTheFieldLength) {
  struct Case {
    const char* field;  // UTF-8
    std::size_t tabs;
  } cases[] = {
      {"", 3}, {"a", 3}, {"abc", 3}, {"abcd", 2}, {"正解", 2}, {"abcdefg", 2}, {"abcdefgh", 1}, {"正解正解", 1},
      {"ｶﾃｺﾞﾘｰ", 2}, {"ｶﾃｺﾞﾘｰ該当なし", 1}, {"abcdefghijklmnopqrstuvwxyz", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    EXPECT_EQ(MirnTabRun(Sjis(c.field).size()), std::string(c.tabs, '\t'));
    // The same run stands before the argument of an item row whose first field this is.
    MirnFlwObjC flow("C:\\c\\", "f0000001", {}, {}, "", "", "t", 3);
    // A fresh object has no item row yet, so this row is number 0, right-aligned in eight columns.
    flow.AddItemRow(Sjis(c.field), "x");
    EXPECT_EQ(flow.GetLines().back(), "       0\t" + Sjis(c.field) + std::string(c.tabs, '\t') + "x\n");
  }
}

// A goal or category line carries its list position plus one. An empty entry writes no line but
// still uses up its number: たし算, empty, ひき算 give G01 and G03. Goals come before categories, and
// the title line closes the header.
TEST(MirnFlowWriter, HeaderLines) {
  struct Case {
    const char* name;
    StringList goals;
    StringList categories;
    int method;
    StringList between;  // the lines between METHOD and the title
  } cases[] = {
      {"empty lists give five lines", {}, {}, 3, {}},
      {"an empty goal keeps its number", SjisList({"たし算", "", "ひき算"}), {}, 0,
       {Sjis("G01\t\t\ttpたし算(テンプレート)問題(によって)診断する(事ができる)\n"),
        Sjis("G03\t\t\ttpひき算(テンプレート)問題(によって)診断する(事ができる)\n")}},
      {"categories after goals", SjisList({"", "ひき算"}), SjisList({"", "", "くり上がり"}), 3,
       {Sjis("G02\t\t\ttpひき算(テンプレート)問題(によって)診断する(事ができる)\n"), Sjis("C03\t\t\tくり上がり\n")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MirnFlwObjC flow("C:\\course\\", "f0000012", c.goals, c.categories, "overview", "subject", Sjis("さんすう"),
                     c.method);
    EXPECT_EQ(flow.GetPath(), "C:\\course\\f0000012.flw");
    StringList expected = HeaderStart(c.method);
    expected.insert(expected.end(), c.between.begin(), c.between.end());
    expected.push_back(Sjis(";さんすう\n"));
    EXPECT_EQ(flow.GetLines(), expected);
    // Header lines must stay out of this count, because the count gives the item rows their
    // numbers.
    EXPECT_EQ(flow.GetItemRowCount(), 0);
  }
}

// An empty first field becomes Other and the empty ones after it NULL. The offset matters only
// when the fourth field is a screen or flow id: offset 0 adds NULL as a fifth field, another
// offset adds the item row count plus that offset. A row number or a title as fourth field gets no
// fifth one.
TEST(MirnFlowWriter, ConditionRows) {
  struct Case {
    const char* name;
    const char* f1;
    const char* f2;
    const char* f3;
    const char* f4;
    int offset;
    const char* line;  // UTF-8
  } cases[] = {
      {"all empty: Other and three NULL", "", "", "", "", 0, "\t\tOther\t\tNULL\t\tNULL\t\tNULL\n"},
      {"a row number as fourth field", "Other;A(I56=D08%2)", "正解", "", "5", 0,
       "\tOther;A(I56=D08%2)\t\t正解\t\tNULL\t\t\t5\n"},
      {"a screen id with offset 0 gets a fifth field NULL", "SCR>5", "ok", "", "d0000003", 0,
       "\t\tSCR>5\t\t\tok\t\tNULL\td0000003\t\tNULL\n"},
      {"a screen id with an offset gets the row number", "SCR>5", "ok", "", "d0000003", 4,
       "\t\tSCR>5\t\t\tok\t\tNULL\td0000003\t\t\t6\n"},
      {"a flow id too", "Other", "x", "", "f0000002", -1, "\t\tOther\t\t\tx\t\tNULL\tf0000002\t\t\t1\n"},
      {"a title is no id", "Other", "x", "d0000005", "ｶﾃｺﾞﾘｰ", 3, "\t\tOther\t\t\tx\td0000005\t\tｶﾃｺﾞﾘｰ\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MirnFlwObjC flow("C:\\c\\", "f0000001", {}, {}, "", "", "t", 3);
    // Two item rows make the count 2, so offset 4 gives row 6 and offset -1 gives row 1 in the
    // cases above.
    flow.AddItemRow("Start", "");
    flow.AddItemRow("Branch", "2");
    flow.AddConditionRow(Sjis(c.f1), Sjis(c.f2), Sjis(c.f3), Sjis(c.f4), c.offset);
    EXPECT_EQ(flow.GetLines().back(), Sjis(c.line));
    EXPECT_EQ(flow.GetItemRowCount(), 2);  // condition rows are not counted
  }
}

// The learner part depends on whether the lists have entries, not on whether these hold text: two
// empty lists end the file at the End row, while lists of empty strings still give both ; lines.
// Learner goals become A lines and learner categories B lines, numbered by list position.
TEST(MirnFlowWriter, FinishWritesTheClosingRowsWithCrLf) {
  struct Case {
    const char* name;
    StringList goals;
    StringList categories;
    const char* tail;  // the lines after the End row, UTF-8 with LF
  } cases[] = {
      {"no learner lists", {}, {}, ""},
      {"only empty learner texts still give two ; lines", {"", ""}, {""}, ";\n;\n"},
      {"learner goals and categories by number", SjisList({"", "わかる"}), SjisList({"できる"}),
       ";\n;\nA02\t\t\tわかる\nB01\t\t\tできる\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vt_test::TempDir dir;
    // The path is folder, id and ".flw" joined as they are, so the folder needs its closing
    // backslash.
    const std::string folder = vt_test::InternalPath(dir.path()) + "\\";
    MirnFlwObjC flow(folder, "f0000001", {}, {}, "", "", "t", 3);
    ASSERT_TRUE(flow.Finish("", c.goals, c.categories));
    std::string expected;
    for (const std::string& line : HeaderStart(3)) expected += line;
    // No item row was added before Finish, so the End row is number 0.
    expected += ";t\n       0\tEnd\t\t\t\n" + Sjis(c.tail);
    std::string crlf;
    // The file is read back as raw bytes, so the expected text needs a CR before each LF.
    for (char ch : expected) {
      if (ch == '\n') crlf += '\r';
      crlf += ch;
    }
    EXPECT_EQ(vt_test::ReadFileBytes(dir / "f0000001.flw"), crlf);
  }
}

TEST(MirnFlowWriter, WorkedExampleMatchesTheHandWrittenFileAndReadsBack) {
  vt_test::TempDir dir;
  const std::string folder = vt_test::InternalPath(dir.path()) + "\\";
  // Sixteen slots with gaps: only the filled ones may reach the file, and goals[2] must come out
  // as goal 3.
  StringList goals(16), categories(16), learner_goals(16), learner_categories(16);
  goals[0] = Sjis("たし算");
  goals[2] = Sjis("ひき算");
  categories[0] = Sjis("くり上がり");
  categories[1] = Sjis("くり下がり");
  learner_goals[0] = Sjis("たし算ができる");
  learner_categories[1] = Sjis("くり下がりがわかる");
  MirnFlwObjC flow(folder, "f0000001", goals, categories, "", "", Sjis("さんすう"), 3);
  // The worked example has its title and ending pages.
  flow.AddItemRow("StartD", "A(D0708,I56=0)");
  const char* const actions[] = {"A(I56=D08/2%2)", "A(I56=D08/4%2)", "A(I56=D08%2)"};
  // Each round adds two item rows. In the first, Branch is row 1 and the count is then 2, so the
  // Other condition jumps to 3, the next Branch, past the screen in row 2. In the last round it
  // jumps to 7, the goal evaluation. actions[q] loads the next question's bit into I56; the last
  // one loads question 1's again.
  for (int q = 0; q < 3; ++q) {
    flow.AddItemRow("Branch", "2");
    flow.AddConditionRow(std::string("I56!1;") + actions[q], Sjis("未回答or未正解"), "", "", 0);
    flow.AddConditionRow(std::string("Other;") + actions[q], Sjis("正解"), "NULL",
                         std::to_string(flow.GetItemRowCount() + 1), 0);
    flow.AddItemRow("d000000" + std::to_string(q + 1), Sjis("問題") + std::to_string(q + 1));
  }
  flow.AddItemRow("d0000004", Sjis("目標達成－評価"));
  flow.AddItemRow("Branch", Sjis("2\tｶﾃｺﾞﾘｰ？"));
  flow.AddConditionRow("C01=0,C02=0\t", Sjis("ｶﾃｺﾞﾘｰ該当なし"), "", "", 0);
  flow.AddConditionRow("Other", Sjis("ｶﾃｺﾞﾘｰあり"), "d0000005", Sjis("ｶﾃｺﾞﾘｰ"), 0);
  flow.AddItemRow("Branch", "2");
  flow.AddConditionRow("D08=7;A(D08=0,I56=0)", Sjis("全問正解はフラグ消去"), "", "", 0);
  flow.AddConditionRow("Other", Sjis("間違いあり"), "", "", 0);
  flow.AddItemRow("d0000006", Sjis("再トライ？"));
  flow.AddConditionRow("Decision", "2", " ", " ", 0);
  flow.AddConditionRow("n", Sjis("やめる"), "", "", 0);
  // Row 1 is the first question's Branch, so another try skips the start row.
  flow.AddConditionRow("Other", Sjis("もう一度する"), "NULL", "1", 0);
  ASSERT_TRUE(flow.Finish("", learner_goals, learner_categories, true));
  // StartD, three pairs, d0000004, two Branch rows and d0000006 make 11; Finish adds the closing
  // row as the twelfth.
  EXPECT_EQ(flow.GetItemRowCount(), 12);

  const std::string written = vt_test::ReadFileBytes(dir / "f0000001.flw");
  EXPECT_EQ(written, vt_test::ReadFileBytes(vt_test::DataFile("worked_example.flw")));

  // The environment is declared before the object that is given its address, so it is destroyed
  // after it.
  flow_test::FakeCourseEnv env;
  DFlwObjC loaded;
  loaded.SetCourseEnv(&env);
  loaded.SetFullPath(folder + "f0000001.flw");
  ASSERT_TRUE(loaded.Load());
  EXPECT_EQ(loaded.GetTitle(), Sjis("さんすう"));
  EXPECT_EQ(loaded.GetMethod(), 3);
  GoalList read_goals;
  StringList read_categories;
  loaded.GetGoals(read_goals, read_categories);
  ASSERT_EQ(read_goals.size(), 16u);
  // The reader takes the goal line apart again: the tp prefix, the goal text and the fixed words
  // around it land in separate fields.
  EXPECT_EQ(read_goals[0], (GOAL_INFO{Sjis("たし算"), Sjis("テンプレート"), Sjis("問題"), Sjis("診断する"), "tp"}));
  EXPECT_TRUE(read_goals[1].IsEmpty());
  EXPECT_EQ(read_goals[2].prefix, "tp");
  EXPECT_EQ(read_goals[2].text, Sjis("ひき算"));
  ASSERT_GE(read_categories.size(), 2u);
  EXPECT_EQ(read_categories[0], Sjis("くり上がり"));
  EXPECT_EQ(read_categories[1], Sjis("くり下がり"));
  StringList a_labels, b_labels;
  loaded.GetLabelLists(a_labels, b_labels);
  EXPECT_EQ(a_labels.at(0), Sjis("たし算ができる"));
  EXPECT_EQ(b_labels.at(1), Sjis("くり下がりがわかる"));

  // The tab inside the branch argument separates the count from the label, and the tab after the
  // category terms is one more separator: the condition reads without it.
  const FlowRowList& rows = loaded.ScriptRows();
  bool branch_found = false;
  bool condition_found = false;
  for (const FlowRow& row : rows) {
    if (row.size() >= 4 && row[1] == "Branch" && row[2] == "2" && row[3] == Sjis("ｶﾃｺﾞﾘｰ？")) branch_found = true;
    if (!row.empty() && row[0] == "C01=0,C02=0") {
      condition_found = true;
      ASSERT_GE(row.size(), 2u);
      EXPECT_EQ(row[1], Sjis("ｶﾃｺﾞﾘｰ該当なし"));
    }
  }
  EXPECT_TRUE(branch_found);
  EXPECT_TRUE(condition_found);
  // In the model, the category branch holds that condition with its explanation.
  FlowIdList ids;
  loaded.DataMan().GetItemIds(ids);
  bool in_model = false;
  for (std::uint32_t id : ids) {
    const DDBranchC* branch = loaded.DataMan().GetBranching(id);
    // The id list covers the whole model, so a null here only means that the item is no branch.
    if (branch == nullptr) continue;
    for (int n = 0; n < branch->GetConditionCount(); ++n) {
      std::string explanation, expression;
      branch->GetCondition(n, &explanation, &expression, nullptr, nullptr);
      if (expression == "C01=0,C02=0") {
        in_model = true;
        EXPECT_EQ(explanation, Sjis("ｶﾃｺﾞﾘｰ該当なし"));
      }
    }
  }
  EXPECT_TRUE(in_model);
}

// The failing step moves on by one each round until the write gets through. If a write takes four
// steps, rounds 1 to 4 must fail and round 5 must succeed with four steps taken, so the test needs
// no fixed step count.
TEST(MirnFlowWriter, EveryFailingWriteStepLeavesTheOldFile) {
  for (const bool had_old : {true, false}) {
    for (int step = 1;; ++step) {
      SCOPED_TRACE("old file " + std::to_string(had_old) + ", failing step " + std::to_string(step));
      platform::ui::ScopedRecordingUi ui;
      vt_test::TempDir dir;
      const std::string folder = vt_test::InternalPath(dir.path()) + "\\";
      if (had_old) vt_test::WriteFileBytes(dir / "f0000001.flw", "old");
      MirnFlwObjC flow(folder, "f0000001", {}, {}, "", "", "t", 3);
      flow.AddItemRow("Start", "");
      platform::fs::testing::FailWriteStep(step);
      const bool written = flow.Finish("", {}, {});
      // The count is read while the fault is still set; the fault is then switched off before the
      // folder is listed and checked.
      const int taken = platform::fs::testing::WriteStepsTaken();
      platform::fs::testing::FailWriteStep(0);
      std::vector<platform::fs::DirEntry> entries;
      ASSERT_TRUE(platform::fs::ListFolder(folder + "*", entries));
      EXPECT_TRUE(ui.boxes().empty());
      if (written) {
        EXPECT_LT(taken, step) << "the fault fired but the write reported success";
        EXPECT_EQ(vt_test::ReadFileBytes(dir / "f0000001.flw").substr(0, 1), ";");
        // Exactly one entry shows that no working file stays beside the target.
        EXPECT_EQ(entries.size(), 1u);
        break;
      }
      if (had_old) {
        EXPECT_EQ(vt_test::ReadFileBytes(dir / "f0000001.flw"), "old");
        EXPECT_EQ(entries.size(), 1u);
      } else {
        EXPECT_TRUE(entries.empty());
      }
      // Without this cap, a writer that kept failing would loop forever.
      ASSERT_LT(step, 20) << "the write never succeeded";
    }
  }
}
