// The screen group structure walk over small courses written in each test: the tokenizer, the item
// walk and its stops, branches and their targets, and the summary cells of a screen's chunk file.
#include "course/csvexport/group_structure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "course/csvexport/csv_text.h"
#include "formats/flowrows.h"
#include "platform/text/cp932.h"
#include "tests/course/csvexport/scn_bytes.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::text::Sjis;

TEST(GroupStructure, SplitTokens) {
  using V = std::vector<std::string>;
  const std::pair<const char*, V> cases[] = {
      {"       1\td0000001\tname\n", V{"1", "d0000001", "name", ""}},
      {"G01\t\t\ttext\n", V{"G01", "text", ""}},
      {"a  b", V{"a", "b"}},
      {"", V{""}},
      {" \t\n", V{""}},
      {"one", V{"one"}},
      {"x\r\n", V{"x", ""}},
  };
  for (const auto& [line, tokens] : cases) {
    EXPECT_EQ(SplitFlowTokens(line), tokens) << line;
  }
}

// A course folder with the given files (text files in CP932, LF made CR LF).
class SmallCourse {
 public:
  void Text(const std::string& name, const std::string& text) {
    std::string disk;
    for (const char c : text) {
      if (c == '\n') disk += '\r';
      disk += c;
    }
    vt_test::WriteFileBytes(dir_ / name, disk);
  }
  void Bytes(const std::string& name, const std::string& bytes) { vt_test::WriteFileBytes(dir_ / name, bytes); }
  std::string folder() const { return vt_test::InternalPath(dir_.path()); }
  // The whole outline of the main flow as the export writes it (LF line ends).
  std::string Walk(const std::string& main) const {
    std::string out;
    Cflowstack stack;
    CourseCap walker(folder(), main, 0, out, stack);
    walker.WriteLine(walker.entry_text().empty() ? "" : "\"" + Sjis("入:") + walker.entry_text() + "\"");
    walker.Walk();
    walker.WriteLine(walker.exit_text().empty() ? "" : "\"" + Sjis("出:") + walker.exit_text() + "\"");
    return out;
  }

 private:
  vt_test::TempDir dir_;
};

TEST(GroupStructure, MissingFlowFileGivesEmptyFirstAndLastLines) {
  SmallCourse course;
  EXPECT_EQ(course.Walk("f0000001"), "\n\n");
}

TEST(GroupStructure, SkippedItemNumberStopsTheItemsButNotDecisionLines) {
  SmallCourse course;
  course.Text("f0000001.flw",
              "       0\tStart\n"
              "       1\td0000001\tfirst\n"
              "       3\td0000003\tthird\n"
              "Decision\t1\n"
              "cond\t1\td0000002\tsecond\n"
              "       4\tEnd\n");
  EXPECT_EQ(course.Walk("f0000001"),
            "\n"
            "\"first\",\"d0000001\",\n"
            "\"\",\"cond\",\"second\",\"d0000002\"\n"
            "\n");
}

TEST(GroupStructure, BranchTargetsAndIndents) {
  SmallCourse course;
  course.Text("f0000001.flw",
              "       0\tStart\tin\n"
              "       1\tB\t3\tfork\n"
              "yes\t1\tf0000002\tsub\n"
              "no\t2\tx0000001\tother\n"
              "short\n"
              "       2\tB\t0\n"
              "       3\tEnd\tout\n");
  course.Text("f0000002.flw",
              "       0\tStart\n"
              "       1\td0000001\tscreen\n"
              "       2\tEnd\n");
  EXPECT_EQ(course.Walk("f0000001"),
            "\"" + Sjis("入:") + "in \"\n" +
            "\"" + Sjis("分岐") + "\",\"fork\"\n"
            "\"\",\"yes\",\"sub\",\"f0000002\"\n"
            "\"\",\"\",\"screen\",\"d0000001\",\n"
            "\"\",\"no\"\n"
            "\"\",\"short\"\n"
            "\"" + Sjis("分岐") + "\",\"\"\n"
            "\"" + Sjis("出:") + "out \"\n");
}

TEST(GroupStructure, NamesFromFlowRowsStayInsideTheCourse) {
  // Beside the course lie a screen and a flow file that rows naming "d/../../outside" and
  // "f/../../evil.flw" would reach through the course's folders "d" and "f".
  vt_test::TempDir dir;
  vt_test::WriteFileBytes(dir / "outside" / "frame.scn", scn::File("X", "BLE"));
  vt_test::WriteFileBytes(dir / "evil.flw", "       0\tStart\tescaped\r\n       1\tEnd\r\n");
  vt_test::WriteFileBytes(dir / "course" / "d" / "frame.scn", "");
  vt_test::WriteFileBytes(dir / "course" / "f" / "x", "");
  vt_test::WriteFileBytes(dir / "course" / "f0000001.flw",
                          "       0\tStart\r\n"
                          "       1\td/../../outside\tup\r\n"
                          "       2\tf/../../evil.flw\tsub\r\n"
                          "       3\tEnd\r\n");
  std::string out;
  Cflowstack stack;
  CourseCap walker(vt_test::InternalPath(dir / "course"), "f0000001", 0, out, stack);
  walker.Walk();
  EXPECT_EQ(out,
            "\"up\",\"d/../../outside\",\n"
            "\"sub\",\"f/../../evil.flw\"\n");
}

// A chain of groups much deeper than the walk keeps texts for, each group's flow file padded past
// its end: the rows come out one by one as the walk makes them, the texts held at any time stay
// those of the innermost groups, and a group's rows after its sub group (read again from its file)
// follow in order.
TEST(GroupStructure, DeepChainStreamsRowsAndKeepsFewTexts) {
  constexpr int kDepth = 40;
  const std::string padding(8000, 'p');
  SmallCourse course;
  auto id = [](char kind, int n) {
    char name[16];
    std::snprintf(name, sizeof name, "%c%07d", kind, n);
    return std::string(name);
  };
  std::string expected;
  std::string closing;
  for (int k = 1; k <= kDepth; ++k) {
    std::string indent;
    for (int i = 1; i < k; ++i) indent += "\"\",";
    std::string flow = "       0\tStart\n       1\t" + id('d', k) + "\tbefore\n";
    expected += indent + "\"before\",\"" + id('d', k) + "\",\n";
    if (k < kDepth) {
      flow += "       2\t" + id('f', k + 1) + "\tsub\n       3\t" + id('d', k) + "\tafter\n       4\tEnd\n";
      expected += indent + "\"sub\",\"" + id('f', k + 1) + "\"\n";
      closing = indent + "\"after\",\"" + id('d', k) + "\",\n" + closing;
    } else {
      flow += "       2\tEnd\n";
    }
    course.Text(id('f', k) + ".flw", flow + padding + "\n");
  }
  expected += closing;

  std::string out;
  std::string rows;
  int drains = 0;
  std::size_t most_held = 0;
  const CourseCap::RowDrain drain = [&](std::string& lines) {
    ++drains;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1) << "one row at a time";
    most_held = std::max(most_held, csvexport::TextLines::HeldBytes());
    rows += lines;
    lines.clear();
  };
  {
    Cflowstack stack;
    CourseCap walker(course.folder(), id('f', 1), 0, out, stack);
    walker.SetDrain(&drain, 1);
    walker.Walk();
  }
  EXPECT_EQ(rows + out, expected);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(drains, 2 * kDepth - 1 + kDepth - 1);
  // Each flow file is over 8,000 bytes; all of them together over 320,000.
  EXPECT_GT(most_held, padding.size());
  EXPECT_LE(most_held, (CourseCap::kKeptTexts + 1) * (padding.size() + 200));
  EXPECT_EQ(csvexport::TextLines::HeldBytes(), 0u);
}

std::string Cells(const std::string& bytes) {
  Cframe frame("");
  std::string line;
  frame.AppendCellsFromBytes(bytes, line);
  return line;
}

TEST(GroupStructure, SummaryCells) {
  const std::string comment = Sjis("よし");
  struct Case {
    const char* name;
    std::string records;
    std::string cells;
  };
  const Case cases[] = {
      {"attribute without free description ends with a comma", "BLA", ",\"" + Sjis("属:") + "A\","},
      {"control byte attribute becomes a blank", "BL" + scn::Byte(3), ",\"" + Sjis("属:") + " \","},
      {"free description", scn::Pr("a\"b"), "\"" + Sjis("自:") + "a'b\""},
      {"goals: digits, bytes and above 16",
       scn::Ctrl("GL" + std::string("7") + scn::Byte(17), {}) + scn::Ctrl("GL" + scn::Byte(16) + scn::Byte(0), {}),
       ",\"" + Sjis("目標") + ":7:0\",\"" + Sjis("自") + "\"" + ",\"" + Sjis("目標") + ":16:0\",\"" + Sjis("自") + "\""},
      {"expected answer comments",
       scn::Ctrl("GL12", {scn::Answer('A', '1', '1', 1, "x", &comment), scn::Answer('A', '1', '1', 1, "y")}),
       ",\"" + Sjis("目標") + ":1:2\",\"" + Sjis("自") + ":" + comment + "\""},
      {"decision comments of two characters count",
       "QN" + scn::Byte(1) + scn::Deci({scn::Decision("a", "MS" + scn::Byte(1) + "SY" + scn::Cm("ok")), scn::Decision("b", scn::Cm("z"))}),
       ",\"" + Sjis("条件") + ":ok:z\""},
      {"decision comments of one character do not", scn::Deci({scn::Decision("a", scn::Cm("z"))}), ""},
      {"no decision comments without questions", "QN" + scn::Byte(0) + scn::Deci({scn::Decision("a", scn::Cm("long"))}), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Cells(scn::File("X", c.records)), c.cells);
  }
  EXPECT_EQ(Cells("not a chunk file"), "");
}

TEST(GroupStructure, TruncatedChunkFileKeepsTheCellsReadBefore) {
  const std::string whole = scn::File("X", "BLA" + scn::Pr("free") + scn::Ctrl("GL12", {scn::Answer('A', '1', '1', 1, "x")}));
  const std::string full = Cells(whole);
  for (std::size_t cut = 0; cut < whole.size(); ++cut) {
    SCOPED_TRACE(cut);
    Cframe frame("");
    std::string line;
    const int result = frame.AppendCellsFromBytes(whole.substr(0, cut), line);
    EXPECT_TRUE(result == 0 || result == -1);
    EXPECT_LE(frame.stop_offset(), cut);
    // What was read is a beginning of what the whole file gives.
    EXPECT_EQ(full.compare(0, line.size(), line), 0) << line;
  }
  // Cut inside the free description record: the attribute cells stay.
  Cframe frame("");
  std::string line;
  frame.AppendCellsFromBytes(whole.substr(0, whole.find("free") + 2), line);
  EXPECT_EQ(line, ",\"" + Sjis("属:") + "A\",");
}

}  // namespace
