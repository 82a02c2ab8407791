// The evaluation variable list: which lines of the first flow file set which variable, and the
// file written for them.
#include "course/csvexport/variable_list.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text/cp932.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::text::Sjis;

// Runs CGoalCateList on flow text handed over in memory, or on files in a temporary folder, and
// compares what Write gives back with complete expected texts. The headings below are what Write
// gives when no line sets a variable, and also the frame into which the table test puts its rows.
// A line that sets nothing must therefore leave exactly this text.
const std::string kHeadings = Sjis("SST変数,意味\n目標,\nｶﾃｺﾞﾘ,\n2値,\nｵｰｻ評価変数,\n");

// A new list for each call, so a variable set by one case cannot show up in the next.
std::string Listed(const std::string& flow_text) {
  CGoalCateList list("", "f0000001.flw");
  list.ReadText(flow_text);
  std::string out;
  list.Write(out);
  return out;
}

TEST(VariableList, LinesAndTheRowsTheyGive) {
  struct Case {
    const char* name;
    const char* line;
    std::string written;  // the file without the headings: the rows, in their sections
  };
  // Puts rows under their headings: with("", "C03,\"cat\"\n", "", "") has the row between "ｶﾃｺﾞﾘ,"
  // and "2値,". With four empty arguments it gives kHeadings.
  const auto with = [](const char* goals, const char* categories, const char* flags, const char* authors) {
    return Sjis("SST変数,意味\n目標,\n") + goals + Sjis("ｶﾃｺﾞﾘ,\n") + categories + Sjis("2値,\n") + flags +
           Sjis("ｵｰｻ評価変数,\n") + authors;
  };
  // The cases stand in pairs around the limits: G16 and D08 are taken, G17 and D09 are not, and a
  // goal's name has exactly three characters. Tab, blank and comma each end a name.
  const Case cases[] = {
      {"goal with three tabs", "G01\t\t\ttext\n", with("G01,\"text\"\n", "", "", "")},
      {"goal 16", "G16 last\n", with("G16,\"last\"\n", "", "", "")},
      {"goal 17", "G17 none\n", kHeadings},
      {"goal of two characters", "G1 short\n", kHeadings},
      {"goal of four characters", "G001 long\n", kHeadings},
      {"category", "C03\tcat\n", with("", "C03,\"cat\"\n", "", "")},
      {"flag", "F16,yes\n", with("", "", "F16,\"yes\"\n", "")},
      {"I01", "I01,text\n", with("", "", "", "I01,\"text\"\n")},
      {"I57 ignored", "I57,x\n", kHeadings},
      {"U05 empty not written", "U05,\n", kHeadings},
      {"U40 and D08", "U40,u\nD08,d\n", with("", "", "", "U40,\"u\"\nD08,\"d\"\n")},
      {"D09 ignored", "D09,d\n", kHeadings},
      {"text cut at a blank", "I02,two words\n", with("", "", "", "I02,\"two\"\n")},
      {"later line wins", "G02 a\nG02 b\n", with("G02,\"b\"\n", "", "", "")},
      {"order of the author's variables", "D01,d\nU01,u\nI01,i\n", with("", "", "", "I01,\"i\"\nU01,\"u\"\nD01,\"d\"\n")},
      {"quotes kept", "G01 a\"b\n", with("G01,\"a\"b\"\n", "", "", "")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Listed(c.line), c.written);
  }
}

TEST(VariableList, MissingFlowFileGivesOnlyTheHeadings) {
  vt_test::TempDir dir;
  CGoalCateList list(vt_test::InternalPath(dir.path()), "f0000001.flw");
  // A missing file gives 0, and the list can still be written.
  EXPECT_EQ(list.Read(), 0);
  std::string out;
  list.Write(out);
  EXPECT_EQ(out, kHeadings);
}

TEST(VariableList, ReadsTheNamedFileOnly) {
  vt_test::TempDir dir;
  vt_test::WriteFileBytes(dir / "f0000001.flw", "G01 main\r\n");
  vt_test::WriteFileBytes(dir / "f0000002.flw", "G02 sub\r\n");
  CGoalCateList list(vt_test::InternalPath(dir.path()), "f0000001.flw");
  list.Read();
  // The index is the number in the name, so G01 is goals[1], and the line end is not part of the
  // text.
  EXPECT_EQ(list.goals[1], "main");
  EXPECT_EQ(list.goals[2], "");
}

}  // namespace
