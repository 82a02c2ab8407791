// Flow parts as clipboard text: the writer's column layout, the reader's rows (title line,
// substance-copy line, padding, empty cells), and the temporary flow the paste builds from rows.
#include "flowfile/partstext.h"

#include <gtest/gtest.h>

#include "flowfile/flwobj.h"
#include "platform/text/cp932.h"
#include "flow_support.h"

namespace {

using platform::text::Sjis;

const std::string kTitle = Sjis("教材");

TEST(PartsText, CellWidthCountsBytesAndTabsAsTheLayoutDoes) {
  const struct {
    std::string cell;
    int width;
  } cases[] = {
      {"", 0},
      {"d0000001", 8},
      {Sjis("画面1"), 5},
      {"\t", 4},            // 4 * ((0 + 5) / 4)
      {"a\tb", 5},          // a: 1, tab: 4 * (6 / 4) = 4, b: 5
      {"abc\t", 8},         // 4 * (8 / 4)
      {"abcd\t", 8},        // 4 * (9 / 4)
      {"\t\t", 8},          // 4, then 4 * (9 / 4)
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cell);
    EXPECT_EQ(PartCellWidth(c.cell), c.width);
  }
}

// Hand-written from the layout rule: widths rounded up to 4, (width - cell + 3) / 4 padding tabs
// and one more, trailing white space dropped, CR LF; an empty cell as "".
TEST(PartsText, WriterLaysRowsOutInColumns) {
  const PartRowList rows = {
      {"d0000001", Sjis("画面1")},
      {"Decision", "2"},
      {"Q01=1", "", "d0000002", "", "NULL"},
      {"Other", "expl", "NULL", "NULL"},
  };
  const std::string expected = kTitle + "\r\n" +
                               "SubstanceCopyMode\r\n"
                               "d0000001\t" + Sjis("画面1") + "\r\n"
                               "Decision\t2\r\n"
                               "Q01=1\t\t\"\"\t\t\td0000002\t\"\"\t\tNULL\r\n"
                               "Other\t\texpl\t\tNULL\t\tNULL\r\n";
  EXPECT_EQ(WritePartsText(kTitle, true, rows), expected);
  // A cut carries no substance-copy line.
  EXPECT_EQ(WritePartsText(kTitle, false, rows), kTitle + "\r\n" + expected.substr(kTitle.size() + 2 + 19));
}

TEST(PartsText, OnlyTheFirstSixCellsAreWritten) {
  const PartRowList rows = {{"a", "b", "c", "d", "e", "f", "g", "h"}};
  // Every column is 4 wide: one padding tab after each one-byte cell, then the separator.
  EXPECT_EQ(WritePartsText("T", false, rows), "T\r\na\t\tb\t\tc\t\td\t\te\t\tf\r\n");
}

TEST(PartsText, ReaderTakesRowsAfterTheCourseTitle) {
  const struct {
    const char* name;
    std::string text;
    bool read;
    bool substance;
    PartRowList rows;
  } cases[] = {
      {"another course", "Other\r\nd0000001\tx\r\n", false, false, {}},
      {"title only", "T\r\n", true, false, {}},
      {"no line end at all", "T", false, false, {}},
      {"padding dropped, last field kept", "T\r\nd0000001\t\t\tx \r\n", true, false, {{"d0000001", "x "}}},
      {"blank fields before the last are padding", "T\r\na\t  \tb\r\n", true, false, {{"a", "b"}}},
      {"a blank last field stays", "T\r\na\t \r\n", true, false, {{"a", " "}}},
      {"\"\" is an empty cell", "T\r\na\t\"\"\tb\t\"\"\r\n", true, false, {{"a", "", "b", ""}}},
      {"substance line", "T\r\nSubstanceCopyMode\r\nd0000001\tx\r\n", true, true, {{"d0000001", "x"}}},
      {"substance word after a tab", "T\r\nxx\tSubstanceCopyMode\r\n", true, true, {}},
      {"text after the last CR LF", "T\r\na\tb\r\nc\td", true, false, {{"a", "b"}}},
      {"lone LF is no line end", "T\r\na\nb\r\n", true, false, {{"a\nb"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PartRowList rows{{"old"}};
    bool substance = true;
    EXPECT_EQ(ReadPartsRows(c.text, "T", rows, substance), c.read);
    EXPECT_EQ(substance, c.substance);
    EXPECT_EQ(rows, c.rows);
  }
}

TEST(PartsText, ADoubleByteCharacterEndingInATabByteDoesNotSplitACell) {
  // 0x81 0x09 is no character, but the reader steps over a lead byte and its second byte together.
  const std::string text = std::string("T\r\na\x81\tb\tc\r\n");
  PartRowList rows;
  bool substance = false;
  ASSERT_TRUE(ReadPartsRows(text, "T", rows, substance));
  EXPECT_EQ(rows, (PartRowList{{"a\x81\tb", "c"}}));
}

TEST(PartsText, WrittenRowsReadBackAlikeWithEmptyCells) {
  const PartRowList rows = {
      {"Start", "jp0001"},
      {"d0000001", ""},
      {"Decision", "2"},
      {"", "", "d0000002", "", "NULL"},
      {";x=1", "", "NULL", "NULL"},
      {"Branch", "1", Sjis("分岐")},
      {"Other", Sjis("その他\tです"), "f0000003", Sjis("画面群"), "NULL"},
      {"C0000004", "jump"},
      {"End"},
  };
  for (bool substance : {false, true}) {
    PartRowList back;
    bool read_substance = !substance;
    ASSERT_TRUE(ReadPartsRows(WritePartsText(kTitle, substance, rows), kTitle, back, read_substance));
    EXPECT_EQ(read_substance, substance);
    // A tab inside a cell is a cell boundary for the reader: the one row with a tab splits there.
    PartRowList expected = rows;
    expected[6] = {"Other", Sjis("その他"), Sjis("です"), "f0000003", Sjis("画面群"), "NULL"};
    EXPECT_EQ(back, expected);
  }
}

TEST(PartsText, ASubstanceLineGoesRightAfterTheTitle) {
  EXPECT_EQ(AddSubstanceLine("T\r\na\tb\r\n"), "T\r\nSubstanceCopyMode\r\na\tb\r\n");
  EXPECT_EQ(AddSubstanceLine("T"), "T\r\nSubstanceCopyMode\r\n");
}

// Hand-written: decision rows and condition rows without numbers, a branch row numbered, the
// start row 0 and the end row the next number; empty fields as one blank, a field that begins
// with ";" after one.
TEST(PartsText, FlowTextNumbersTheRowsOfParts) {
  const PartRowList rows = {
      {"d0000001", "one"},
      {"Decision", "1"},
      {"Q01=1", "", "NULL", "NULL"},
      {"Branch", "2", "b"},
      {";x", "e1", "d0000002", "two", "NULL"},
      {"Other", "e2", "NULL", "NULL"},
      {"f0000003", "group"},
  };
  const std::string expected = Sjis(";目標＆ｶﾃｺﾞﾘｰ") +
                               "\nYELVO 0\nMETHOD 0\n;PartData\n"
                               "       0\tStart\n"
                               "       1\td0000001\tone\n"
                               "\t\t\tDecision\t1\n"
                               "\t\t\tQ01=1\t \tNULL\tNULL\n"
                               "       2\tBranch\t2\tb\n"
                               "\t\t\t ;x\te1\td0000002\ttwo\tNULL\n"
                               "\t\t\tOther\te2\tNULL\tNULL\n"
                               "       3\tf0000003\tgroup\n"
                               "       4\tEnd\n";
  EXPECT_EQ(BuildPartsFlowText(rows), expected);
}

TEST(PartsText, FlowTextCountsAreOnlyTrustedAsFarAsRowsGo) {
  // A count that is no number or far larger than the rows leaves every later row unnumbered but
  // the text whole; the reader takes only the rows there are.
  for (const char* count : {"x", "99999999999", "-3", "2147483647"}) {
    SCOPED_TRACE(count);
    const PartRowList rows = {{"d0000001", "one"}, {"Decision", count}, {"Q01=1", "e", "NULL", "NULL"}};
    DFlwObjC flow;
    flow.LoadFromText(BuildPartsFlowText(rows));
    flow_test::ExpectModelRules(flow);
    EXPECT_GE(flow.LineMan().GetMemberCount(0), 3);
  }
}

TEST(PartsText, TheFlowReaderTakesThePartsWithTheirArms) {
  const PartRowList rows = {
      {"d0000001", "one"},
      {"Decision", "2"},
      {"Q01=1", "yes", "d0000002", "two", "NULL"},
      {"Other", "", "NULL", "NULL"},
      {"Branch", "1"},
      {"Other", "", "f0000003", "", "NULL"},
      {"C0000004", "jump"},
  };
  DFlwObjC flow;
  flow.LoadFromText(BuildPartsFlowText(rows));
  flow_test::ExpectModelRules(flow);
  EXPECT_EQ(flow_test::MainLine(flow),
            (std::vector<std::string>{"0:", "2:d0000001", "2:d0000002", "3:", "5:f0000003", "6:C0000004", "1:"}));
  const DDBranchC* screen = flow.DataMan().GetBranching(flow.LineMan().GetMemberByPosition(0, 1));
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->GetConditionCount(), 2);
  EXPECT_EQ(screen->GetBranchData(), 1);
  EXPECT_EQ(screen->Conditions()[0].explanation, "yes");
  EXPECT_EQ(screen->Conditions()[1].explanation, "");
}

}  // namespace
