// The flow file as bytes: hand-written files round trip byte for byte, header, goals, labels,
// purposes and repetition rows read and write as the player expects, saves are atomic and large
// files bring the warning.
#include <gtest/gtest.h>

#include "formats/flowrows.h"
#include "flowfile/flwobj.h"
#include "flow_support.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "tests/support/temp_dir.h"

namespace {

using flow_test::FakeCourseEnv;
using flow_test::Fixture;
using flow_test::WithCrLf;
using platform::text::Sjis;

// Shared setup for the flow file tests. env is declared before flow, so it is destroyed after the
// object that was given its address. Tests that need a second object build their own DFlwObjC and
// must call SetCourseEnv on it themselves, since the constructor here does so for flow alone.
class FlowFileTest : public ::testing::Test {
 protected:
  FlowFileTest() { flow.SetCourseEnv(&env); }
  // Reads a text (LF line ends) the way a file is read.
  void Read(const std::string& text) { flow.LoadFromText(text); }
  // Load and Save work on the path kept in the object, a string, while the byte helpers take dir /
  // name. Both forms must name the same file for the comparisons on disk to mean anything.
  std::string Path(const std::string& name) { return vt_test::InternalPath(dir / name); }

  FakeCourseEnv env;
  DFlwObjC flow;
  vt_test::TempDir dir;
  // Message boxes raised during a test collect in ui.boxes(), so the save tests can check that a
  // box was shown and also that none was.
  platform::ui::ScopedRecordingUi ui;
};

TEST_F(FlowFileTest, HandWrittenFilesRoundTripByteForByte) {
  // Besides the file name, a case carries the course state that goes into env. It is set before
  // the load, so the object reads the file with that state already in place.
  struct Case {
    const char* file;
    std::set<std::string> t_screens;
    bool special_pages;
  };
  const Case cases[] = {
      {"worked.flw", {}, false},
      {"branches.flw", {"d0000001", "d0000002"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    env.t_screens = c.t_screens;
    env.title_page = env.ending_page = c.special_pages;
    const std::string bytes = Fixture(c.file);
    ASSERT_FALSE(bytes.empty());
    const std::string path = Path(c.file);
    vt_test::WriteFileBytes(dir / c.file, bytes);

    DFlwObjC loaded;
    loaded.SetCourseEnv(&env);
    loaded.SetFullPath(path);
    ASSERT_TRUE(loaded.Load());
    EXPECT_FALSE(loaded.IsModified());
    flow_test::ExpectModelRules(loaded);
    // BuildFileText ends its lines with a plain LF while the file on disk has CR LF, so the text
    // is converted before it is compared with the bytes.
    EXPECT_EQ(WithCrLf(loaded.BuildFileText()), bytes);

    // Saved over itself, the file is the same; a second read and write is stable too.
    loaded.SetModified();
    ASSERT_TRUE(loaded.Save());
    EXPECT_FALSE(loaded.IsModified());
    EXPECT_EQ(vt_test::ReadFileBytes(dir / c.file), bytes);
    // The second object reads the built text directly, not the file. Equal output here means that
    // a read followed by a write has settled and loses nothing on a further pass.
    DFlwObjC again;
    again.SetCourseEnv(&env);
    again.LoadFromText(loaded.BuildFileText());
    EXPECT_EQ(WithCrLf(again.BuildFileText()), bytes);
  }
}

TEST_F(FlowFileTest, WorkedFileValues) {
  Read(platform::fs::FromTextMode(Fixture("worked.flw")));
  EXPECT_EQ(flow.GetTitle(), Sjis("分数のたし算"));
  EXPECT_EQ(flow.GetMethod(), 3);
  EXPECT_EQ(flow.GetEntryText(), Sjis("はじめに"));
  EXPECT_EQ(flow.GetExitText(), Sjis("おわり"));
  EXPECT_EQ(flow.GetRepetitionMode(), kRepeatRandom);
  EXPECT_EQ(flow.GetRepetitionCount(), 5);
  StringList codes;
  flow.GetCurriculumCodes(codes);
  EXPECT_EQ(codes, (StringList{"jp112233445566", "jp223344556677"}));

  GoalList goals;
  StringList categories;
  flow.GetGoals(goals, categories);
  // Both lists come back with 16 slots, one for each goal or category number. A number without a
  // row leaves an empty slot and does not move later ones up, which is why goals[1] is empty while
  // goals[2] is filled.
  ASSERT_EQ(goals.size(), 16u);
  EXPECT_EQ(goals[0], (GOAL_INFO{Sjis("読解"), Sjis("文章"), Sjis("要点を"), Sjis("まとめる"), Sjis("①")}));
  EXPECT_TRUE(goals[1].IsEmpty());
  EXPECT_EQ(goals[2], (GOAL_INFO{Sjis("Ｂ計算"), Sjis("式"), Sjis("手順"), Sjis("解く"), Sjis("Ａ")}));
  ASSERT_EQ(categories.size(), 16u);
  EXPECT_EQ(categories[0], Sjis("理解"));
  EXPECT_EQ(categories[1], Sjis("応用"));
  EXPECT_EQ(categories[2], "");

  DataUnitList purposes;
  flow.GetVariablePurposes(purposes);
  EXPECT_EQ(purposes, (DataUnitList{{"D01", Sjis("正答数")}, {"I01", Sjis("解答時間")}}));
  StringList a, b;
  flow.GetLabelLists(a, b);
  // The label lists are numbered in the same way: rows A01 to A16 fill a, rows B01 to B16 fill b,
  // and the index is the number less one. Here b[1] is set although b[0] is empty.
  ASSERT_EQ(a.size(), 16u);
  EXPECT_EQ(a[0], Sjis("目標A"));
  EXPECT_EQ(b[1], Sjis("分類B"));
  EXPECT_EQ(b[0], "");
}

// The repetition row stands between the title and the script. The first half checks how mode and
// count are written, the second how the row is read back.
TEST_F(FlowFileTest, RepetitionLines) {
  struct Write {
    std::uint16_t mode, count;
    const char* line;  // "" for no line
  };
  // With random the count is held to 1 to 200 on writing: 0 becomes 1, 250 becomes 200 and 37
  // stays. The count 0x8001 writes the bare word without a number. The other two modes write no
  // count, even though 5 was set.
  const Write writes[] = {
      {kRepeatRandom, 0, "random\t1"},   {kRepeatRandom, 250, "random\t200"}, {kRepeatRandom, 0x8001, "random"},
      {kRepeatRandom, 37, "random\t37"}, {kRepeatBackPermit, 5, "backPermit"}, {kRepeatNone, 5, ""},
  };
  flow_test::FlowBuilder build(flow);
  for (const Write& w : writes) {
    SCOPED_TRACE(w.line);
    flow.SetRepetition(w.mode, w.count);
    flow.SetTitle("T");
    const std::string text = flow.BuildFileText();
    // The offset 3 skips the title row ";T\n" itself, so after_title starts with whatever row
    // follows it.
    const std::string after_title = text.substr(text.find(";T\n") + 3);
    const std::string expected = *w.line == 0 ? std::string() : std::string(w.line) + "\n";
    // rfind with position 0 can match at the very start and nowhere else, so this is a prefix
    // test. Including the Start row in the prefix proves that no stray row lies between: for
    // kRepeatNone, Start must follow the title directly.
    EXPECT_EQ(after_title.rfind(expected + "       0\tStart\n", 0), 0u) << after_title;
  }

  struct ReadCase {
    const char* line;
    std::uint16_t mode, count;
  };
  // Reading applies the same limits, 0 to 1 and 999 to 200. A row without a number leaves the
  // count at 0x8001, the value that writes the bare word, so "random" survives a round trip. The
  // word is matched with its case: "Random" does not set a mode.
  const ReadCase reads[] = {
      {"random\t0", kRepeatRandom, 1},     {"random\t999", kRepeatRandom, 200}, {"random", kRepeatRandom, 0x8001},
      {"random\t12", kRepeatRandom, 12},   {"backPermit", kRepeatBackPermit, 0x8001},
      {"Random\t3", kRepeatNone, 0x8001},  // not the word: a script row
  };
  for (const ReadCase& r : reads) {
    SCOPED_TRACE(r.line);
    // The cases share one flow, so a load has to replace the values of the load before it.
    // backPermit follows "random 12" and must show 0x8001, not a leftover 12.
    Read(Sjis(";目標＆ｶﾃｺﾞﾘｰ\n;t\n") + r.line + "\n       0\tStart\n       1\tEnd\n;\n;\n");
    EXPECT_EQ(flow.GetRepetitionMode(), r.mode);
    EXPECT_EQ(flow.GetRepetitionCount(), r.count);
  }
}

// A goal value is a prefix of two bytes, the text, then three bracket pairs. GOAL_INFO lists the
// text first, then the content of the first brackets, the words before the second pair, the words
// before the third pair, and the prefix last. What stands inside the second and third brackets is
// not kept.
TEST_F(FlowFileTest, GoalRows) {
  struct Case {
    const char* what;
    std::string value;
    GOAL_INFO expected;
  };
  // In "前置き ＸＹ本文(1)2(a)3(b)" all up to the blank is dropped, Ｘ becomes the prefix and Ｙ本文 the
  // text. Parts may be empty, but fewer than three bracket pairs, or a text too short for the
  // two-byte prefix, give a wholly empty goal. The last case has characters whose second byte is
  // 0x5c, so bytes must be taken as whole characters.
  const Case cases[] = {
      {"full", Sjis("①読解(文章)要点を(によって)まとめる(事ができる)"),
       {Sjis("読解"), Sjis("文章"), Sjis("要点を"), Sjis("まとめる"), Sjis("①")}},
      {"blank before the prefix", Sjis("前置き ＸＹ本文(1)2(a)3(b)"), {Sjis("Ｙ本文"), "1", "2", "3", Sjis("Ｘ")}},
      {"empty parts", "ab()(x)(y)", {"", "", "", "", "ab"}},
      {"one part only", "ab(x)c(y)", {}},
      {"text of one byte", "a(x)b(y)c(z)", {}},
      {"no brackets", "plain", {}},
      {"trail byte 0x5c is no bracket", Sjis("ＡＢ表(ソ)表(によって)ソ(事ができる)"),
       {Sjis("Ｂ表"), Sjis("ソ"), Sjis("表"), Sjis("ソ"), Sjis("Ａ")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // ParseGoalRow takes the whole row with its key and tab. FormatGoalRow returns the value
    // without them, so the round trip below has to put a key in front.
    EXPECT_EQ(ParseGoalRow("G01\t" + c.value), c.expected);
  }
  // A goal formats to a row that reads back as the same goal.
  const GOAL_INFO goal{Sjis("本文"), Sjis("括弧1"), Sjis("前"), Sjis("後"), Sjis("◎")};
  EXPECT_EQ(FormatGoalRow(&goal), Sjis("◎本文(括弧1)前(によって)後(事ができる)"));
  EXPECT_EQ(ParseGoalRow("G02\t" + FormatGoalRow(&goal)), goal);
  EXPECT_EQ(FormatGoalRow(nullptr), "");
}

// Header rows are found by key, whatever their order and letter case, and of two rows for the same
// number the first is used. The input mixes good rows with near misses: numbers past the limit, a
// key without a value, and a value that is not a number.
TEST_F(FlowFileTest, HeaderRowsAreMatchedByKey) {
  Read(Sjis(";目標＆ｶﾃｺﾞﾘｰ\n"
            "yelvo\t3\n"
            "CODE2\tsecond\n"
            "CODE1\tfirst\n"
            "CODE01\tnot a key of its own\n"
            "CODE3\n"
            "CODE4\tbeyond the count\n"
            "METHOD\tx\n"
            "G3\t①本文(a)b(によって)c(事ができる)\n"
            "G03\t①別(a)b(によって)c(事ができる)\n"
            "c2\tcategory two\n"
            "C2\tshadowed\n"
            "C17\tbeyond sixteen\n"
            ";title\n"
            "       0\tStart\n"
            "       1\tEnd\n"
            ";\n"
            ";\n"
            "A16\tlast\n"
            "A17\tignored\n"
            "B1\tone\n"));
  // The count row gives 3, so codes 1 to 3 are wanted, in number order and not in row order. CODE3
  // has no value and adds nothing, CODE4 lies past the count, and CODE01 does not stand in for
  // CODE1. Two codes remain.
  StringList codes;
  flow.GetCurriculumCodes(codes);
  EXPECT_EQ(codes, (StringList{"first", "second"}));
  EXPECT_EQ(flow.GetMethod(), 0) << "not a number";
  GoalList goals;
  StringList categories;
  flow.GetGoals(goals, categories);
  EXPECT_EQ(goals[2].text, Sjis("本文")) << "G3 is goal 3, the first row wins";
  // "c2" comes before "C2" and both mean category 2, so the earlier row supplies the text.
  EXPECT_EQ(categories[1], "category two");
  StringList a, b;
  flow.GetLabelLists(a, b);
  // Index 15 is A16, the last label there is. A17 falls outside the 16 slots and is dropped.
  EXPECT_EQ(a[15], "last");
  EXPECT_EQ(b[0], "") << "B1 is not a label row of three characters";
}

// The count comes from the file and can be any number. Stepping from 1 to 2000000000 would hang
// the reader, so the work has to follow the CODE rows that exist: two rows, returned in number
// order although the higher one comes first.
TEST_F(FlowFileTest, HugeCodeCountCostsNothing) {
  Read(Sjis(";目標＆ｶﾃｺﾞﾘｰ\nYELVO\t2000000000\nCODE2000000000\tlast\nCODE1\tfirst\n;t\n       0\tStart\n       1\tEnd\n;\n;\n"));
  StringList codes;
  flow.GetCurriculumCodes(codes);
  EXPECT_EQ(codes, (StringList{"first", "last"}));
}

TEST_F(FlowFileTest, HeaderLabelsAndPurposesAreWritten) {
  flow_test::FlowBuilder build(flow);
  flow.SetCurriculumCodes({"jp1", "jp2"});
  flow.SetMethod(4);
  // A list shorter than 16 is accepted. The index still decides the number, so goals[2] is written
  // as G03, and the two empty goals before it write no row.
  GoalList goals(3);
  goals[2] = GOAL_INFO{"t", "1", "2", "3", "pp"};
  flow.SetGoals(goals, {"", "cat"});
  // A purpose needs both a name and a text to be written. The entry without a name and U02 without
  // a text are left out, so D01 and I03 are the rows expected below.
  flow.SetVariablePurposes({{"D01", "score"}, {"", "no name"}, {"U02", ""}, {"I03", "time"}});
  StringList a(16), b(16);
  a[1] = "second";
  b[15] = "last";
  flow.SetLabelLists(a, b);
  flow.SetTitle("Title");
  const std::string text = flow.BuildFileText();
  // The whole text is compared because the order of its blocks matters to the reader: header rows,
  // title, script, a ";" row, purposes, another ";" row, labels. Goal, category and label numbers
  // are written with two digits.
  EXPECT_EQ(text, Sjis(";目標＆ｶﾃｺﾞﾘｰ\n") +
                      "YELVO\t2\nCODE1\tjp1\nCODE2\tjp2\nMETHOD\t4\n" + "G03\tppt(1)2(" + Sjis("によって") + ")3(" +
                      Sjis("事ができる") + ")\nC02\tcat\n" + ";Title\n" +
                      "       0\tStart\n       1\tEnd\n;\nD01,score\nI03,time\n;\nA02\tsecond\nB16\tlast\n");
}

// Pins the rule that cuts a row into fields. A run of tabs counts as one separator, so a leading
// tab yields no empty field, and a row of tabs alone yields no fields. A field beginning with ";"
// is kept but ends the row, and the second argument caps the number of fields.
TEST_F(FlowFileTest, ScriptRowWithLeadingTabReadsWithoutTheEmptyField) {
  EXPECT_EQ(SplitRowFields("\tDecision\t2", 6, true), (std::vector<std::string>{"Decision", "2"}));
  EXPECT_EQ(SplitRowFields("a\t\t\tb", 6, true), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(SplitRowFields("a\t;c\td", 6, true), (std::vector<std::string>{"a", ";c"}));
  EXPECT_EQ(SplitRowFields("1\t2\t3\t4\t5\t6\t7", 6, true).size(), 6u);
  EXPECT_EQ(SplitRowFields(Sjis("表\t") + "x", 6, true), (std::vector<std::string>{Sjis("表"), "x"}));
  EXPECT_TRUE(SplitRowFields("\t\t", 6, true).empty());
}

// The script's rows as the row format reads them, whether a line is taken from the bytes read or,
// as a lead byte before a CR LF makes it in a file, from a copy of its own in the middle of them.
TEST_F(FlowFileTest, ScriptRowsAreReadByTheRowRules) {
  const std::string head = Sjis(";目標＆ｶﾃｺﾞﾘｰ\n;t\n") + "       0\tStart\n       1\tStartD\tx\n";
  const std::string tail =
      "\t\t\n"
      "\n"
      "       2\td0000001T\tt\ta\tb\tc\td\te\n"
      "\tSCR>=1\tt\tENDD\tNULL\n"
      "       3\td0000002\t;c\ty\n"
      "       4\tEndD\n;\n;\n";
  // The load shortens some names after the split: StartD is held as Start, with the case of the
  // letters kept, as the ENDD and STARTD rows show.
  const FlowRowList head_rows = {{"       0", "Start"}, {"       1", "Start", "x"}};
  // The rows with nothing but tabs or no bytes leave no entry. Row 2 has eight fields and keeps
  // six, its name losing the final T, and row 3 stops after ";c".
  const FlowRowList tail_rows = {{"       2", "d0000001", "t", "a", "b", "c"},
                                 {"SCR>=1", "t", "END", "NULL"},
                                 {"       3", "d0000002", ";c"},
                                 {"       4", "End"}};
  struct Case {
    const char* what;
    std::string bytes;  // as a file holds them
    FlowRowList middle;
  };
  // 0x81 is a lead byte in cp932, so the line break after it is taken as its second byte and does
  // not end the row. The CR is dropped and the row runs on to "y", giving the single field
  // "x\x81\ny".
  const Case cases[] = {
      {"every line one run of the bytes", WithCrLf(head + tail), {}},
      {"a copied line among them", WithCrLf(head) + "       5\tSTARTD\tx\x81\r\ny\r\n" + WithCrLf(tail),
       {{"       5", "START", "x\x81\ny"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    vt_test::WriteFileBytes(dir / "rows.flw", c.bytes);
    // The bytes go through a real file and Load, because the CR LF pairs and the lead byte in
    // front of one matter in the form a file holds them.
    flow.SetFullPath(Path("rows.flw"));
    ASSERT_TRUE(flow.Load());
    FlowRowList expected = head_rows;
    expected.insert(expected.end(), c.middle.begin(), c.middle.end());
    expected.insert(expected.end(), tail_rows.begin(), tail_rows.end());
    EXPECT_EQ(flow.ScriptRows(), expected);
    EXPECT_FALSE(flow.GetLoadResult().repaired) << "EndD is an end row";
  }
}

// A script of usual rows, one that lacks its end, one with a row of too many fields and a second
// script after the first give the rows the row rule splits each line into, and the lines after
// them (purposes, labels) are read as well.
TEST_F(FlowFileTest, ScriptsOfEveryShapeAndTheLinesAfterThemAreRead) {
  // The row that has to come before the title and script. Without it the rest is not read as a
  // script, as FileWithoutTheMarkerHasOnlyHeaderRows shows.
  const std::string marker = Sjis(";目標＆ｶﾃｺﾞﾘｰ\n");
  const std::vector<std::string> usual = {"       0\tStart", "       1\td0000001\ta", "\tDecision\t2",
                                          "\tSCR>=80\tgood\tNULL\tNULL", "\tSCR<70;Q01=1\tlow\tNULL\t3",
                                          "       2\tEnd"};
  const std::string after = ";\nD01,x=1\n;\nA01\tone\n";
  auto lines_of = [](const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
  };
  // The expected rows come from SplitRowFields itself, so this test checks that loading agrees
  // with the row rule. The rule has its own test with rows written out by hand.
  auto rows_of = [](const std::vector<std::string>& lines) {
    FlowRowList rows;
    for (const std::string& line : lines) rows.push_back(SplitRowFields(line, 6, true));
    return rows;
  };
  std::vector<std::string> without_end(usual.begin(), usual.end() - 1);
  std::vector<std::string> long_row = usual;
  // Eight fields, two more than a row keeps, so "e" and "f" are expected to vanish without
  // disturbing the rows after it.
  long_row[1] = "       1\td0000001\ta\tb\tc\td\te\tf";
  const std::vector<std::string> second = {"       0\tStart", "       1\tEnd"};
  struct Case {
    const char* what;
    std::string text;
    FlowRowList rows;
    bool repaired;
  };
  // The rows of a second script are appended to those of the first, in file order and in the same
  // list.
  FlowRowList both = rows_of(usual);
  for (const FlowRow& row : rows_of(second)) both.push_back(row);
  FlowRowList repaired_rows = rows_of(without_end);
  // Numbered after the last row's first field: a condition's test reads as 0.
  repaired_rows.push_back({"       1", "End", "", "", "", ""});
  const Case cases[] = {
      {"the usual script", marker + ";t\n" + lines_of(usual) + after, rows_of(usual), false},
      {"a script without its end", marker + ";t\n" + lines_of(without_end) + after, repaired_rows, true},
      {"a row of more fields than a row keeps", marker + ";t\n" + lines_of(long_row) + after, rows_of(long_row),
       false},
      {"a second script after it",
       marker + ";t\n" + lines_of(usual) + ";\n" + marker + ";t2\n" + lines_of(second) + after, both, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Read(c.text);
    EXPECT_EQ(flow.ScriptRows(), c.rows);
    EXPECT_EQ(flow.GetLoadResult().repaired, c.repaired);
    DataUnitList purposes;
    flow.GetVariablePurposes(purposes);
    ASSERT_EQ(purposes.size(), 1u);
    EXPECT_EQ(purposes[0].name, "D01");
    EXPECT_EQ(purposes[0].value, "x=1");
    StringList a_labels, b_labels;
    flow.GetLabelLists(a_labels, b_labels);
    ASSERT_FALSE(a_labels.empty());
    EXPECT_EQ(a_labels[0], "one");
    // The model: start, the screen with its two arms, end (the second script's items after).
    ASSERT_GE(flow.LineMan().GetMemberCount(0), 3);
    const DDBranchC* screen = dynamic_cast<const DDBranchC*>(flow.DataMan().GetItem((*flow.LineMan().Members(0))[1]));
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->GetConditionCount(), 2);
    // The first field of a condition row is divided at its semicolon: "SCR<70;Q01=1" has the test
    // SCR<70 and the part to execute Q01=1.
    EXPECT_EQ(screen->Conditions()[1].expression, "SCR<70");
    EXPECT_EQ(screen->Conditions()[1].execute, "Q01=1");
  }
}

// A script that does not finish with an end row gets one while it is read. That changes the flow,
// so it is marked modified and the load result reports the repair.
TEST_F(FlowFileTest, MissingEndRowIsAddedAndMarksModified) {
  struct Case {
    const char* what;
    std::string script;
    std::string end_number;
  };
  // The added row takes the last row's number plus one, padded to eight characters: 1 gives 2. An
  // empty script starts at 0, and a last number of -1 gives 1, not 0.
  const Case cases[] = {
      {"after the last row", "       0\tStart\n       1\td0000001\ta\n", "       2"},
      {"no rows", "", "       0"},
      {"last row numbered -1", "      -1\tStart\n", "       1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Read(Sjis(";目標＆ｶﾃｺﾞﾘｰ\n;t\n") + c.script + ";\n;\n");
    EXPECT_TRUE(flow.IsModified());
    EXPECT_TRUE(flow.GetLoadResult().repaired);
    ASSERT_FALSE(flow.ScriptRows().empty());
    // The added row holds six fields, four of them empty, unlike a row split from text, which has
    // no empty fields.
    EXPECT_EQ(flow.ScriptRows().back(), (FlowRow{c.end_number, "End", "", "", "", ""}));
    EXPECT_EQ(flow.DataMan().GetItemKind(flow.LineMan().Members(0)->back()), kFlowEnd);
  }
  // The last case above left flow modified, so this also shows that a load without a repair clears
  // the flag.
  Read(Sjis(";目標＆ｶﾃｺﾞﾘｰ\n;t\n       0\tStart\n       1\tEndD\n;\n;\n"));
  EXPECT_FALSE(flow.IsModified()) << "EndD is an end row";
}

// Without the marker, neither a title nor a script is looked for. The missing end row is therefore
// not added and the flow stays unmodified, in contrast to the "no rows" case of the test before.
TEST_F(FlowFileTest, FileWithoutTheMarkerHasOnlyHeaderRows) {
  Read("YELVO\t0\n;title\n       0\tStart\n       1\tEnd\n");
  EXPECT_TRUE(flow.ScriptRows().empty());
  EXPECT_EQ(flow.HeaderRows().size(), 3u);
  EXPECT_EQ(flow.LineMan().GetMemberCount(0), 0);
  EXPECT_EQ(flow.GetTitle(), "");
  EXPECT_FALSE(flow.IsModified());
}

// A flow without any step still keeps its purposes and labels apart from the script.
TEST_F(FlowFileTest, EmptyScriptKeepsPurposesAndLabels) {
  Read("YELVO\t0\n;title\nD01,score\nA01\tlabel\n");
  EXPECT_EQ(flow.LineMan().GetMemberCount(0), 0);
  // A second object reads what the first wrote. It finds D01 and A01 again only if the writer
  // keeps script, purposes and labels apart even when there are no items to write.
  DFlwObjC copy;
  copy.SetCourseEnv(&env);
  copy.LoadFromText(flow.BuildFileText());
  DataUnitList purposes;
  copy.GetVariablePurposes(purposes);
  EXPECT_EQ(purposes, (DataUnitList{{"D01", "score"}}));
  StringList a, b;
  copy.GetLabelLists(a, b);
  EXPECT_EQ(a[0], "label");
  EXPECT_EQ(flow_test::MainLine(copy), std::vector<std::string>{"1:"}) << "the reader adds the end row";
}

TEST_F(FlowFileTest, LoadFailuresChangeOnlyTheModifiedFlag) {
  // Real content is loaded first, so that a failed load that emptied or half replaced it would
  // show in the comparison at the end.
  Read(platform::fs::FromTextMode(Fixture("worked.flw")));
  const std::string before = flow.BuildFileText();
  // The flag is set by hand before each attempt. Otherwise the check that a failed load clears it
  // would pass without proving anything.
  flow.SetModified();
  EXPECT_FALSE(flow.Load()) << "no path";
  EXPECT_EQ(flow.GetLoadResult().status, FlowLoadStatus::kNoPath);
  EXPECT_FALSE(flow.IsModified());
  flow.SetFullPath(Path("missing.flw"));
  flow.SetModified();
  EXPECT_FALSE(flow.Load());
  EXPECT_EQ(flow.GetLoadResult().status, FlowLoadStatus::kCannotRead);
  EXPECT_FALSE(flow.IsModified());
  EXPECT_EQ(flow.BuildFileText(), before);
}

// CR alone, CR LF and LF all end a line, and the three forms must lead to the same flow. The LF
// text is the reference for the other two.
TEST_F(FlowFileTest, CrLfCrAndCtrlZ) {
  const std::string lf = Sjis(";目標＆ｶﾃｺﾞﾘｰ\n;t\n       0\tStart\n       1\td0000001\tA\n       2\tEnd\n;\n;\n");
  DFlwObjC reference;
  reference.SetCourseEnv(&env);
  reference.LoadFromText(lf);
  const std::string expected = reference.BuildFileText();
  std::string cr = lf;
  std::replace(cr.begin(), cr.end(), '\n', '\r');
  for (const std::string& text : {cr, WithCrLf(lf)}) {
    Read(text);
    EXPECT_EQ(flow.BuildFileText(), expected);
  }
  // On disk, a Ctrl-Z ends the text.
  vt_test::WriteFileBytes(dir / "z.flw", WithCrLf(lf) + "\x1a" + "garbage\r\n");
  flow.SetFullPath(Path("z.flw"));
  ASSERT_TRUE(flow.Load());
  EXPECT_EQ(flow.BuildFileText(), expected);
}

TEST_F(FlowFileTest, SettersMarkModifiedOnlyOnChange) {
  // Start values for the steps below, which set either the same value again or a different one.
  flow.SetTitle("a");
  flow.SetMethod(2);
  flow.SetEntryText("in");
  flow.SetExitText("out");
  flow.SetRepetition(1, 3);
  flow.SetVariablePurposes({{"D01", "x"}, {"D02", "y"}});
  struct Step {
    const char* what;
    std::function<void()> set;
    bool changes;
  };
  // The steps run in order on one object, and each relies on what earlier ones left: "variable
  // renamed" compares with the D01 value z set just before it. Purposes are compared without
  // regard to order. Codes, goals and labels mark the flow modified even when empty lists are set.
  const Step steps[] = {
      {"same title", [&] { flow.SetTitle("a"); }, false},
      {"title", [&] { flow.SetTitle("b"); }, true},
      {"same method", [&] { flow.SetMethod(2); }, false},
      {"method", [&] { flow.SetMethod(3); }, true},
      {"same entry", [&] { flow.SetEntryText("in"); }, false},
      {"entry", [&] { flow.SetEntryText("IN"); }, true},
      {"same exit", [&] { flow.SetExitText("out"); }, false},
      {"exit", [&] { flow.SetExitText(""); }, true},
      {"same repetition", [&] { flow.SetRepetition(1, 3); }, false},
      {"repetition", [&] { flow.SetRepetition(2, 3); }, true},
      {"purposes reordered", [&] { flow.SetVariablePurposes({{"D02", "y"}, {"D01", "x"}}); }, false},
      {"purpose changed", [&] { flow.SetVariablePurposes({{"D02", "y"}, {"D01", "z"}}); }, true},
      {"variable renamed", [&] { flow.SetVariablePurposes({{"D03", "y"}, {"D01", "z"}}); }, true},
      {"codes", [&] { flow.SetCurriculumCodes({}); }, true},
      {"goals", [&] { flow.SetGoals({}, {}); }, true},
      {"labels", [&] { flow.SetLabelLists({}, {}); }, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    flow.ClearModified();
    s.set();
    EXPECT_EQ(flow.IsModified(), s.changes);
  }
}

// Tabs, CR, LF and Ctrl-Z have a meaning in the file, so they are removed from every text set
// here. Reading the result into a second object shows that no text spilled into another field or
// row.
TEST_F(FlowFileTest, TextsWithRowBreakingBytesStayOnTheirRow) {
  flow_test::FlowBuilder build(flow);
  flow.SetTitle("ti\ttle\r\n");
  flow.SetEntryText("en\ntry");
  flow.SetCurriculumCodes({"co\tde"});
  StringList a(16);
  // The literal is split because "b" and "e" are hex digits, which the escape \x1a would otherwise
  // take in.
  a[0] = "la\x1a" "bel";
  flow.SetLabelLists(a, {});
  flow.SetGoals({GOAL_INFO{"te\txt", "", "", "", "pp"}}, {"ca\rt"});
  flow.SetVariablePurposes({{"D01", "pur\npose"}});
  DFlwObjC copy;
  copy.SetCourseEnv(&env);
  copy.LoadFromText(flow.BuildFileText());
  EXPECT_EQ(copy.GetTitle(), "title");
  EXPECT_EQ(copy.GetEntryText(), "entry");
  StringList codes;
  copy.GetCurriculumCodes(codes);
  EXPECT_EQ(codes, StringList{"code"});
  StringList la, lb;
  copy.GetLabelLists(la, lb);
  EXPECT_EQ(la[0], "label");
  GoalList goals;
  StringList categories;
  copy.GetGoals(goals, categories);
  EXPECT_EQ(goals[0].text, "text");
  EXPECT_EQ(categories[0], "cat");
  DataUnitList purposes;
  copy.GetVariablePurposes(purposes);
  EXPECT_EQ(purposes, (DataUnitList{{"D01", "purpose"}}));
}

// A label or category that begins with ";" would be cut off by the reader: it keeps its text.
TEST_F(FlowFileTest, FieldBeginningWithSemicolonIsKept) {
  flow_test::FlowBuilder build(flow);
  StringList a(16);
  // The reader ends a row at a field that begins with ";". The blank in front prevents that, and
  // it stays when the text is read back, so ";label" returns as " ;label".
  a[0] = ";label";
  flow.SetLabelLists(a, {});
  flow.SetGoals({}, {";cat"});
  DFlwObjC copy;
  copy.SetCourseEnv(&env);
  copy.LoadFromText(flow.BuildFileText());
  StringList la, lb;
  copy.GetLabelLists(la, lb);
  EXPECT_EQ(la[0], " ;label");
  GoalList goals;
  StringList categories;
  copy.GetGoals(goals, categories);
  EXPECT_EQ(categories[0], " ;cat");
}

// Every way a save can fail keeps the old file whole and the object modified.
TEST_F(FlowFileTest, FailedSaveKeepsTheOldFile) {
  const std::string old_bytes = Fixture("worked.flw");
  vt_test::WriteFileBytes(dir / "f0000001.flw", old_bytes);
  Read(platform::fs::FromTextMode(old_bytes));
  flow.SetFullPath(Path("f0000001.flw"));
  flow.SetTitle("changed");
  // Each pass makes the write step of that number fail, beginning with the first. Once a save
  // needs fewer steps than the number asked for, the fault does not fire, every step has been
  // tried, and the loop ends with a good save.
  for (int step = 1;; ++step) {
    SCOPED_TRACE(step);
    // Stops a loop that would otherwise run on if the fault fired at every number.
    ASSERT_LT(step, 50);
    flow.SetModified();
    platform::fs::testing::FailWriteStep(step);
    const bool saved = flow.Save();
    const bool fault_fired = platform::fs::testing::WriteStepsTaken() >= step;
    // Steps count from 1, so 0 turns the fault off before the files are looked at.
    platform::fs::testing::FailWriteStep(0);
    if (!fault_fired) {
      EXPECT_TRUE(saved);
      EXPECT_NE(vt_test::ReadFileBytes(dir / "f0000001.flw"), old_bytes);
      break;
    }
    EXPECT_FALSE(saved);
    EXPECT_TRUE(flow.IsModified());
    EXPECT_EQ(vt_test::ReadFileBytes(dir / "f0000001.flw"), old_bytes);
  }
  EXPECT_TRUE(ui.boxes().empty()) << "the caller reports a failed save";
}

TEST_F(FlowFileTest, SizeWarningAfterSavingALargeFile) {
  flow_test::FlowBuilder build(flow);
  flow.SetFullPath(Path("big.flw"));
  // A small file is saved first to show that saving alone brings no box. The single box counted
  // later then belongs to the large save.
  ASSERT_TRUE(flow.Save());
  EXPECT_TRUE(ui.boxes().empty());

  // Long titles bring the file over 2 MB.
  const std::string title(1000, 'x');
  // 2200 titles of 1000 bytes make 2,200,000 bytes, above the 2,097,152 of 2 MB even before names
  // and numbers are added. The running number keeps the screen names distinct.
  for (int i = 0; i < 2200; ++i) build.Add(kFlowScreen, "d" + std::to_string(1000000 + i), title);
  ASSERT_TRUE(flow.Save());
  platform::fs::FileInfo info;
  ASSERT_TRUE(platform::fs::GetFileInfo(Path("big.flw"), info));
  EXPECT_GT(info.size, kFlowFileWarnSize);
  ASSERT_EQ(ui.boxes().size(), 1u);
  EXPECT_EQ(ui.boxes()[0].text, Sjis("一つの画面群データが大きいので教材が正しく動作しません。\n"
                                     "この画面群を複数に分割するなど工夫して下さい。"));
  // The style can carry bits for buttons too, so the icon bits are masked out before they are
  // compared.
  EXPECT_EQ(ui.boxes()[0].style & platform::ui::MB_ICONMASK, platform::ui::MB_ICONINFORMATION);
  EXPECT_FALSE(flow.IsModified()) << "the save still counts as done";
}

}  // namespace
