// The closing screens of a generated screen group: the rows of the evaluation templates line by
// line, the retry pass's entry actions, whole evaluation pages with their learning-control files,
// where templates and program-folder files are taken from, the retry page in its three modes,
// every failure that must stop a run with a message, and the files the build puts into the
// program folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/strutil.h"
#include "markup/screenfiles/scnobj.h"
#include "platform/fs/fs.h"
#include "platform/fs/special_folders.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "template_support.h"
#include "tests/support/scoped_env.h"
#include "tests/support/settings_sandbox.h"
#include "tests/support/temp_dir.h"
#include "wizard/mirnhtmlobj.h"

namespace {

namespace fs = std::filesystem;
using platform::text::Sjis;
using wizard_test::S;
using wizard_test::Played;

constexpr MirnEvaluationKind kGoal = MirnEvaluationKind::kGoal;
constexpr MirnEvaluationKind kCategory = MirnEvaluationKind::kCategory;

// The result carries the two leading tabs but no line end, so it can be compared with a whole
// split line, and two results can be joined to stand for one input. For 'P' and 1 both quoted
// names end in P01, because the number is padded to two digits.
std::string Script(char letter, int n) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "\t\treplaceHtml('Sst%c%02d',top.document.TolvexCAI.getSstV('%c%02d'));", letter, n,
                letter, n);
  return buf;
}

// The letter and number appear twice, in the id and as the visible content. The retry cases rely
// on this: renaming P05 to U21 must change the id and leave the content P05, which shows that no
// blanket replacement took place.
std::string Element(char letter, int n) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "<FONT id=Sst%c%02d>%c%02d</FONT>", letter, n, letter, n);
  return buf;
}

// Sixteen learner texts: the given ones first, the rest empty.
StringList Texts(const std::vector<std::string>& utf8 = {}) {
  // The list has sixteen entries, one per row, so the index is the row number minus one. Passing
  // more than sixteen texts would write past the end.
  StringList texts(16);
  for (std::size_t k = 0; k < utf8.size(); ++k) texts[k] = S(utf8[k]);
  return texts;
}

// Gives rows 1 to count the distinct texts t1, t2 and so on, and leaves the later rows empty. The
// count must not exceed 16, the size of the list.
StringList AllSet(int count) {
  StringList texts(16);
  for (int k = 0; k < count; ++k) texts[static_cast<std::size_t>(k)] = "t" + std::to_string(k + 1);
  return texts;
}

// ---- One template line --------------------------------------------------------------------------

TEST(MirnEvaluationLine, RowsAreFilledOrRemoved) {
  struct Case {
    const char* name;
    MirnEvaluationKind kind;
    StringList texts;
    bool retry;
    std::string line;      // UTF-8
    std::string expected;  // UTF-8
  };
  // Three rules are easy to miss here. A unit follows the value element (点 for P, 回 for C) but not
  // the Q and G elements. Rows are filled in ascending order on the text as it stands: row 1
  // inserts "%MIRN目標2%", row 2 then finds that inserted copy first, and the result is
  // "B|%MIRN目標2%". The spelling of a placeholder decides before its position does, so the
  // half-width form wins even when a full-width one stands further left.
  const std::vector<Case> cases = {
      {"empty goal removes its script line", kGoal, Texts(), false, Script('P', 1), ""},
      {"empty goal removes Q and G script lines", kGoal, Texts(), false, Script('Q', 16) + Script('G', 16), ""},
      {"empty goal removes placeholder and elements, markup stays", kGoal, Texts(), false,
       "<TR><TD>%MIRN目標3%</TD><TD>" + Element('P', 3) + "</TD><TD>" + Element('G', 3) + Element('Q', 3) +
           "</TD></TR>",
       "<TR><TD></TD><TD></TD><TD></TD></TR>"},
      {"empty category keeps goal-only texts", kCategory, Texts(), false,
       "%MIRNカテゴリー2%" + Element('C', 2) + Element('Q', 2), Element('Q', 2)},
      {"set goal: text in, unit after the element", kGoal, Texts({"足し算"}), false,
       "<TD>%MIRN目標1%</TD><TD>" + Element('P', 1) + "</TD>",
       "<TD>足し算</TD><TD>" + Element('P', 1) + "点</TD>"},
      {"set category: unit 回", kCategory, Texts({"", "誤答"}), false,
       "%MIRNカテゴリー2%:" + Element('C', 2) + "!", "誤答:" + Element('C', 2) + "回!"},
      {"set goal keeps its script lines outside the retry pass", kGoal, Texts({"a"}), false, Script('P', 1),
       Script('P', 1)},
      {"first and second forms: only the first is replaced", kGoal, Texts({"A"}), false,
       "％ＭＩＲＮ目標1％ %MIRN目標1%", "％ＭＩＲＮ目標1％ A"},
      {"second form when the first is absent", kCategory, Texts({"A"}), false, "[％ＭＩＲＮカテゴリー1％]", "[A]"},
      {"third form (full-width digits) when the others are absent", kGoal,
       Texts({"", "", "", "", "", "", "", "", "", "", "", "x"}), false, "[％ＭＩＲＮ目標１２％]", "[x]"},
      {"third form removed for an empty row", kGoal, Texts(), false, "[％ＭＩＲＮ目標１２％]", "[]"},
      {"a placeholder twice is handled once", kGoal, Texts({"A"}), false, "%MIRN目標1%,%MIRN目標1%",
       "A,%MIRN目標1%"},
      {"an empty row's placeholder twice: one removed", kGoal, Texts(), false, "%MIRN目標1%,%MIRN目標1%",
       ",%MIRN目標1%"},
      {"several rows are filled row 1 first", kGoal, Texts({"%MIRN目標2%", "B"}), false,
       "%MIRN目標1%|%MIRN目標2%", "B|%MIRN目標2%"},
      {"row 10 is not row 1", kGoal, Texts({"one", "", "", "", "", "", "", "", "", "ten"}), false,
       "%MIRN目標10%/%MIRN目標1%", "ten/one"},
      {"markup characters go in unchanged", kGoal, Texts({"<b>&amp;\"x\"</b> & <"}), false, "<P>%MIRN目標1%</P>",
       "<P><b>&amp;\"x\"</b> & <</P>"},
      {"retry pass: goal script line names U(i+16)", kGoal, Texts({"", "", "", "", "g5"}), true, Script('P', 5),
       Script('U', 21)},
      {"retry pass: category script line names U(i+16)", kCategory, AllSet(16), true, Script('C', 16),
       Script('U', 32)},
      {"retry pass: element id renamed, content and unit", kGoal, Texts({"", "", "", "", "g5"}), true,
       "%MIRN目標5%" + Element('P', 5), "g5<FONT id=SstU21>P05</FONT>点"},
      {"retry pass: category element", kCategory, Texts({"", "c2"}), true, Element('C', 2),
       "<FONT id=SstU18>C02</FONT>回"},
      {"retry pass: an empty row is removed as outside it", kGoal, Texts(), true,
       Script('P', 7) + Element('P', 7) + Element('G', 7), ""},
      {"retry pass leaves Q and G of a set goal", kGoal, Texts({"a"}), true, Script('Q', 1) + Element('G', 1),
       Script('Q', 1) + Element('G', 1)},
      {"missing entries count as empty", kGoal, StringList{"only"}, false,
       "%MIRN目標1%%MIRN目標2%" + Element('P', 2), "only"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string line = S(c.line);
    // The line is edited in place, so each case works on its own converted copy. The retry flag
    // changes filled rows alone: row 5 goes to U21 and row 16 to U32, while an empty row is
    // removed in the same way with or without it.
    MirnHtmlObjC::FillEvaluationLine(line, c.kind, c.texts, c.retry);
    EXPECT_EQ(platform::text::ToUtf8Lossy(line), c.expected);
  }
}

// ---- Entry actions of the retry pass ------------------------------------------------------------

std::string GoalTerm(int n) {
  // One value holds two numbers, the high part above 256 and the low part below it. The remainder
  // goes into I56 first, because the second assignment overwrites the value both parts come from.
  // With U17 = 3*256+4 = 772, I56 becomes 4 and, if the division drops the remainder, U17 becomes
  // 3*100/4 = 75. The doubled percent sign in the format yields a single one.
  char buf[64];
  std::snprintf(buf, sizeof buf, "I56=U%02d%%256,U%02d=U%02d/256*100/I56", n, n, n);
  return buf;
}

// Both ends are included, and the numbers are those of the U values, not of the rows: rows 1 to 8
// are 17 to 24. The comma is put before each term except the first, so there is no trailing
// separator.
std::string GoalTerms(int first, int last) {
  std::string out;
  for (int n = first; n <= last; ++n) out += (n > first ? "," : "") + GoalTerm(n);
  return out;
}

TEST(MirnEvaluationAction, TermsAndActions) {
  // Indexes 1 and 4 are rows 2 and 5, so the goal terms use U18 and U21. One row is even and the
  // other odd, which makes the same list exercise both halves of a packed category value.
  StringList sparse(16);
  sparse[1] = "b";
  sparse[4] = "e";
  StringList last_two(16);
  last_two[14] = "o";
  last_two[15] = "p";
  struct Case {
    const char* name;
    MirnEvaluationKind kind;
    StringList texts;
    std::string expected;
  };
  // Category rows are packed two to a value. Row i comes from U(33+(i-1)/2) with whole division,
  // taking %256 for an odd row and /256 for an even one, and goes to U(16+i). Row 5 thus gives
  // U21=U35%256 and row 16 gives U32=U40/256. Goals have one value per row; with all sixteen set
  // they are split after U24 into two actions, whereas fifteen still fit in one.
  const std::vector<Case> cases = {
      {"no goal", kGoal, Texts(), ""},
      {"no category", kCategory, Texts(), ""},
      {"16 goals: two actions of eight", kGoal, AllSet(16),
       "A(" + GoalTerms(17, 24) + "),A(" + GoalTerms(25, 32) + ")"},
      {"15 goals: one action", kGoal, AllSet(15), "A(" + GoalTerms(17, 31) + ")"},
      {"sparse goals", kGoal, sparse, "A(" + GoalTerm(18) + "," + GoalTerm(21) + ")"},
      {"16 categories: one action", kCategory, AllSet(16),
       "A(U17=U33%256,U18=U33/256,U19=U34%256,U20=U34/256,U21=U35%256,U22=U35/256,U23=U36%256,U24=U36/256,"
       "U25=U37%256,U26=U37/256,U27=U38%256,U28=U38/256,U29=U39%256,U30=U39/256,U31=U40%256,U32=U40/256)"},
      {"sparse categories", kCategory, sparse, "A(U18=U33/256,U21=U35%256)"},
      {"categories 15 and 16 from U40", kCategory, last_two, "A(U31=U40%256,U32=U40/256)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MirnHtmlObjC::EvaluationEntryAction(c.kind, c.texts), c.expected);
  }
  // The goal text above is put together by GoalTerms, so a mistake in that helper could hide one
  // in the code under test. These literals pin the start of the action independently. Searching
  // backwards from position 0 can match at position 0 alone, which makes it a starts-with test.
  const std::string sixteen = MirnHtmlObjC::EvaluationEntryAction(kGoal, AllSet(16));
  EXPECT_EQ(sixteen.rfind("A(I56=U17%256,U17=U17/256*100/I56", 0), 0u);
  EXPECT_EQ(MirnHtmlObjC::EvaluationEntryAction(kCategory, AllSet(16)).rfind("A(U17=U33%256,U18=U33/256", 0), 0u);
}

// ---- Whole pages --------------------------------------------------------------------------------

// A learning-control file with values that a copy must keep.
std::string ControlFileBytes(char status, const std::vector<EXPANS_ITEM>& click_answers = {},
                             bool with_list_column = false) {
  // The frame fields get distinct values such as 3, 7, 2 and 4, so a field that is lost or swapped
  // during a copy shows up in a comparison of the whole structure. The status is a parameter
  // because several tests need a file that differs from the default one.
  DScnObjC scn;
  SCN_HEAD_INFO head;
  head.code = "jp110102000000";
  head.status = status;
  scn.SetHeadInfo(head);
  SCN_FRAME_INFO frame;
  frame.head_value = 3;
  frame.attribute = 'K';
  frame.attempts = 3;
  frame.wait_time = 7;
  frame.lock_time = 2;
  frame.free_text = "A(I01=1)";
  frame.level1 = 4;
  scn.SetFrameInfo(frame);
  // With neither click answers nor a list column, SetAnswers is not called at all. This gives the
  // tests a control file without any answer columns.
  if (!click_answers.empty() || with_list_column) {
    FDScnAnssC list;
    if (with_list_column) {
      FDScnAnswerC column;
      EXPANS_ITEM item;
      // The list column also holds an answer of category 'Z'. It acts as a decoy: the retry page
      // must change the first 'Z' of the click-answer column and leave this one alone.
      item.flag1 = 'Z';
      item.text1 = "list";
      column.AddExpected(item);
      list.AddCopy(&column);
    }
    // Stays null when there are no click answers, so SetAnswers is then told that there is no
    // click-answer column instead of receiving an empty one.
    std::unique_ptr<FDScnAnswerC> click;
    if (!click_answers.empty()) {
      click = std::make_unique<FDScnAnswerC>();
      // The form code is what marks this column as the click-answer column. Without it the column
      // would carry nothing to tell it from an ordinary one.
      click->FormatPtr()->form_code = AnswerKindToFileCode(kClickAnswerKind);
      for (const EXPANS_ITEM& item : click_answers) click->AddExpected(item);
    }
    scn.SetAnswers(&list, click.get());
  }
  std::string bytes;
  // An EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
  // function that returns a string. If building fails, the test is marked as failed but continues
  // with whatever bytes there are.
  EXPECT_TRUE(scn.BuildBytes(bytes));
  return bytes;
}

// Serves both for building control files and for the expected values. The default empty action
// matters in comparisons, since an item that was given an action by mistake no longer equals the
// one built here.
EXPANS_ITEM Answer(char category, const std::string& text, const std::string& action = "") {
  EXPANS_ITEM item;
  item.flag1 = category;
  item.text1 = text;
  item.text2 = action;
  return item;
}

// The object is returned even when loading failed, with the failure recorded against the file
// name. Callers can therefore use the pointer without a null check, though the values they then
// read do not come from the file.
std::unique_ptr<DScnObjC> LoadControl(const fs::path& file) {
  auto scn = std::make_unique<DScnObjC>();
  scn->SetFullPath(vt_test::InternalPath(file));
  EXPECT_TRUE(scn->Load()) << file;
  return scn;
}

// A course with one screen folder, a program folder, an author's template folder and a per-user
// overlay, all in one temporary folder; message boxes recorded.
struct EvaluationTest {
  // Passing false leaves DefaultMirnDir empty, so templates have to come from the program folder
  // or the overlay. Both initialisers build paths from the temporary folder, which is why that
  // member must be declared before them.
  explicit EvaluationTest(bool author_templates = true)
      : config("XDG_CONFIG_HOME", (dir / "cfg").string()),
        settings(std::map<std::string, std::string>{
            {"DefaultMirnDir", author_templates ? vt_test::InternalPath(dir / "mirn") + "\\" : ""}}) {
    // The screen folder and the author's folder exist from the start. A test that adds no author
    // template therefore checks a folder lacking the file, not a missing folder. The default
    // control file has status '1'; tests that must tell two files apart write one with '2'.
    fs::create_directories(dir / "course" / "d0000009");
    fs::create_directories(dir / "mirn");
    vt_test::WriteFileBytes(dir / "bin" / "frame.scn", ControlFileBytes('1'));
  }

  void ProgramTemplate(const std::string& name, const std::string& utf8) {
    vt_test::WriteFileBytes(dir / "bin" / name, S(utf8));
  }
  void AuthorTemplate(const std::string& name, const std::string& utf8) {
    vt_test::WriteFileBytes(dir / "mirn" / name, S(utf8));
  }
  // `name` is the native (UTF-8) file name.
  void OverlayFile(const std::string& name, const std::string& bytes) {
    // XDG_CONFIG_HOME points at the cfg folder, so the per-user overlay of the program folder lies
    // in yelvo/bin beneath it.
    vt_test::WriteFileBytes(dir / "cfg" / "yelvo" / "bin" / name, bytes);
  }

  // Returns the writer's own result. The reason for a false is found in the recorded boxes, which
  // is why the tests print them when a call fails unexpectedly.
  bool Goal(const StringList& texts, bool retry) {
    return writer.WriteGoalEvaluationPage(Screen(), texts, retry, ProgramFolder());
  }
  bool Category(const StringList& texts, bool retry) {
    return writer.WriteCategoryEvaluationPage(Screen(), texts, retry, ProgramFolder());
  }
  bool Retry(int mode) { return MirnHtmlObjC::WriteRetryPage(Screen(), mode, ProgramFolder()); }

  // The trailing backslash belongs to the folder argument, as it does for the program folder and
  // for DefaultMirnDir.
  std::string Screen() const { return vt_test::InternalPath(dir / "course" / "d0000009") + "\\"; }
  std::string ProgramFolder() const { return vt_test::InternalPath(dir / "bin") + "\\"; }
  fs::path ScreenFile(const std::string& name) const { return dir / "course" / "d0000009" / name; }
  std::string Page() const { return vt_test::ReadFileBytes(ScreenFile("text.html")); }
  std::string Boxes() const { return wizard_test::Readable(ui.boxes()); }

  // The order of these members matters. C++ initialises them as declared and destroys them in
  // reverse, so the temporary folder exists before the environment and settings that refer to it
  // and is the last to go.
  vt_test::TempDir dir;
  vt_test::ScopedEnv config;
  vt_test::SettingsSandbox settings;
  platform::ui::ScopedRecordingUi ui;
  MirnHtmlObjC writer;
};

// The template is small but covers the awkward spots: an empty line after the closing brace, a row
// with P, Q and G, and a second row with P alone. The empty line is absent from the expected
// pages, as are script lines emptied by removal.
const char kGoalTemplate[] =
    "<HTML><SCRIPT>\r\n"
    "function screenVariable() {\r\n"
    "\t\treplaceHtml('SstP01',top.document.TolvexCAI.getSstV('P01'));\r\n"
    "\t\treplaceHtml('SstQ01',top.document.TolvexCAI.getSstV('Q01'));\r\n"
    "\t\treplaceHtml('SstG01',top.document.TolvexCAI.getSstV('G01'));\r\n"
    "\t\treplaceHtml('SstP02',top.document.TolvexCAI.getSstV('P02'));\r\n"
    "}\r\n"
    "\r\n"
    "</SCRIPT>\r\n"
    "<P>%MIRN目標1% <FONT id=SstP01>P01</FONT> <FONT id=SstG01>G01</FONT>/<FONT id=SstQ01>Q01</FONT></P>\r\n"
    "<P>%MIRN目標2% <FONT id=SstP02>P02</FONT></P>\r\n"
    "</HTML>\r\n";

const char kCategoryTemplate[] =
    "<SCRIPT>\r\n"
    "\t\treplaceHtml('SstC01',top.document.TolvexCAI.getSstV('C01'));\r\n"
    "\t\treplaceHtml('SstC02',top.document.TolvexCAI.getSstV('C02'));\r\n"
    "</SCRIPT>\r\n"
    "%MIRNカテゴリー1%<FONT id=SstC01>C01</FONT>\r\n"
    "%MIRNカテゴリー2%<FONT id=SstC02>C02</FONT>\r\n";

TEST(MirnEvaluationPage, PagesFromSmallTemplates) {
  struct Case {
    const char* name;
    MirnEvaluationKind kind;
    StringList texts;
    bool retry;
    std::string expected;  // UTF-8, CR LF line ends
  };
  // Removing a row takes out its placeholder and elements but not the characters between them. Row
  // 1 of the goal template therefore shrinks to "<P>  /</P>", with the two spaces and the slash
  // that separated its parts. Script lines disappear with their line ends, so no gap remains in
  // the script.
  const std::vector<Case> cases = {
      {"goal, no text: every row and the empty line go", kGoal, Texts(), false,
       "<HTML><SCRIPT>\r\nfunction screenVariable() {\r\n}\r\n</SCRIPT>\r\n<P>  /</P>\r\n<P> </P>\r\n</HTML>\r\n"},
      {"goal, row 2 only", kGoal, Texts({"", "引き算"}), false,
       "<HTML><SCRIPT>\r\nfunction screenVariable() {\r\n"
       "\t\treplaceHtml('SstP02',top.document.TolvexCAI.getSstV('P02'));\r\n}\r\n</SCRIPT>\r\n"
       "<P>  /</P>\r\n<P>引き算 <FONT id=SstP02>P02</FONT>点</P>\r\n</HTML>\r\n"},
      {"goal, retry pass", kGoal, Texts({"足し算", "引き算"}), true,
       "<HTML><SCRIPT>\r\nfunction screenVariable() {\r\n"
       "\t\treplaceHtml('SstU17',top.document.TolvexCAI.getSstV('U17'));\r\n"
       "\t\treplaceHtml('SstQ01',top.document.TolvexCAI.getSstV('Q01'));\r\n"
       "\t\treplaceHtml('SstG01',top.document.TolvexCAI.getSstV('G01'));\r\n"
       "\t\treplaceHtml('SstU18',top.document.TolvexCAI.getSstV('U18'));\r\n}\r\n</SCRIPT>\r\n"
       "<P>足し算 <FONT id=SstU17>P01</FONT>点 <FONT id=SstG01>G01</FONT>/<FONT id=SstQ01>Q01</FONT></P>\r\n"
       "<P>引き算 <FONT id=SstU18>P02</FONT>点</P>\r\n</HTML>\r\n"},
      {"category, both", kCategory, Texts({"正答", "誤答"}), false,
       "<SCRIPT>\r\n\t\treplaceHtml('SstC01',top.document.TolvexCAI.getSstV('C01'));\r\n"
       "\t\treplaceHtml('SstC02',top.document.TolvexCAI.getSstV('C02'));\r\n</SCRIPT>\r\n"
       "正答<FONT id=SstC01>C01</FONT>回\r\n誤答<FONT id=SstC02>C02</FONT>回\r\n"},
      {"category, none", kCategory, Texts(), true, "<SCRIPT>\r\n</SCRIPT>\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new fixture for every case gives a new temporary folder, so a page left by an earlier case
    // cannot satisfy the comparison.
    EvaluationTest t;
    // Both templates are present in every case, so the page comparison also proves that each kind
    // takes its own file.
    t.AuthorTemplate("評価目標画面.html", kGoalTemplate);
    t.AuthorTemplate("評価応答画面.html", kCategoryTemplate);
    ASSERT_TRUE(c.kind == kGoal ? t.Goal(c.texts, c.retry) : t.Category(c.texts, c.retry)) << t.Boxes();
    EXPECT_EQ(platform::text::ToUtf8Lossy(t.Page()), Played(c.expected));
    EXPECT_EQ(t.Boxes(), "");
    if (!c.retry) {
      EXPECT_EQ(vt_test::ReadFileBytes(t.ScreenFile("frame.scn")), vt_test::ReadFileBytes(t.dir / "bin" / "frame.scn"))
          << "outside the retry pass the control file is a plain copy";
    }
  }
}

// The retry pass changes exactly the attribute, attempts, free text, PD flag and screen kind.
TEST(MirnEvaluationPage, RetryPassSetsTheEntryAction) {
  struct Case {
    const char* name;
    MirnEvaluationKind kind;
    StringList texts;
  };
  // The empty case shows that the other fields change even when there is no entry action. Sixteen
  // and fifteen goals lie on either side of the split into two actions.
  const std::vector<Case> cases = {
      {"goal, none", kGoal, Texts()},
      {"goal, 16", kGoal, AllSet(16)},
      {"goal, 15", kGoal, AllSet(15)},
      {"category, 16", kCategory, AllSet(16)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EvaluationTest t;
    // The program folder's file holds a screen kind other than plain, so the change shows.
    vt_test::WriteFileBytes(t.dir / "bin" / "frame.scn", ControlFileBytes('2'));
    t.AuthorTemplate("評価目標画面.html", kGoalTemplate);
    t.AuthorTemplate("評価応答画面.html", kCategoryTemplate);
    ASSERT_TRUE(c.kind == kGoal ? t.Goal(c.texts, true) : t.Category(c.texts, true)) << t.Boxes();

    const auto original = LoadControl(t.dir / "bin" / "frame.scn");
    const auto copy = LoadControl(t.ScreenFile("frame.scn"));
    // The expected frame starts as the original and takes on just the changed fields: attribute
    // from 'K' to zero, attempts from 3 to 1, the free text and the PD flag. Comparing whole
    // structures then makes a change to any other compared field fail, for instance to the wait
    // time of 7.
    SCN_FRAME_INFO expected_frame;
    original->GetFrameInfo(expected_frame);
    expected_frame.attribute = '\0';
    expected_frame.attempts = 1;
    expected_frame.free_text = MirnHtmlObjC::EvaluationEntryAction(c.kind, c.texts);
    expected_frame.pd_flag = 1;
    SCN_FRAME_INFO frame;
    copy->GetFrameInfo(frame);
    EXPECT_EQ(frame, expected_frame);
    SCN_HEAD_INFO expected_head;
    original->GetHeadInfo(expected_head);
    // The source file was written with status '2', so finding '1' here proves that the writer set
    // it. The rest of the head must equal the original.
    expected_head.status = '1';
    SCN_HEAD_INFO head;
    copy->GetHeadInfo(head);
    EXPECT_EQ(head, expected_head);
    // Of these cases, the one without texts alone has an empty first entry. The literal check
    // shows that the "A(I01=1)" of the source file is cleared and does not survive when there is
    // nothing to put in its place.
    if (c.texts[0].empty()) {
      EXPECT_EQ(frame.free_text, "");
    }
  }
}

// The author's template folder first; an empty or missing DefaultMirnDir, or a folder without the
// template, gives the program folder's, from the per-user overlay before the installation's.
TEST(MirnEvaluationPage, TemplatesAndProgramFilesAreFoundInOrder) {
  struct Case {
    const char* name;
    bool author_folder_set;
    bool author_has_template;
    bool overlay_has_template;
    bool overlay_has_frame;
    const char* expected_page;
  };
  // In the first row the template exists in three places and the author's wins. In the third the
  // author's folder has one, but the setting is empty, so it must be ignored. The last row also
  // puts a control file into the overlay, showing that the same order holds for frame.scn.
  const std::vector<Case> cases = {
      {"author's template", true, true, true, false, "author"},
      {"author folder without it: program folder", true, false, false, false, "program"},
      {"no author folder: program folder", false, true, false, false, "program"},
      {"overlay before the installation", false, false, true, true, "overlay"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EvaluationTest t(c.author_folder_set);
    if (c.author_has_template) t.AuthorTemplate("評価目標画面.html", "author %MIRN目標1%");
    t.ProgramTemplate("評価目標画面.html", "program %MIRN目標1%");
    if (c.overlay_has_template) t.OverlayFile("評価目標画面.html", S("overlay %MIRN目標1%"));
    // Status '2' makes these bytes differ from the installation's file with '1', so the comparison
    // below can tell which of the two was copied.
    const std::string overlay_frame = ControlFileBytes('2');
    if (c.overlay_has_frame) t.OverlayFile("frame.scn", overlay_frame);
    ASSERT_TRUE(t.Goal(Texts({"x"}), false)) << t.Boxes();
    // The templates have no line end, yet the expected page does: the writer ends the last line as
    // well. No unit follows the x, because the template has no value element for it to follow.
    EXPECT_EQ(t.Page(), Played(std::string(c.expected_page) + " x\r\n"));
    EXPECT_EQ(vt_test::ReadFileBytes(t.ScreenFile("frame.scn")),
              c.overlay_has_frame ? overlay_frame : vt_test::ReadFileBytes(t.dir / "bin" / "frame.scn"));
  }
}

// The author's templates refer to files of their own: each is copied into the course's "common"
// folder and the page names it there; one that leaves the template folder is refused.
TEST(MirnEvaluationPage, ReferencedFilesOfTheAuthorsTemplateStayConfined) {
  {
    EvaluationTest t;
    vt_test::WriteFileBytes(t.dir / "mirn" / "pic.gif", "GIF");
    // Two references are contrasted. The file pic.gif lies beside the template and is copied, with
    // its reference rewritten to ../common. The name ../yvtent.gif is kept as written and does not
    // stop the page, although the test creates no such file.
    t.AuthorTemplate("評価応答画面.html", "<IMG src=\"pic.gif\">%MIRNカテゴリー1%\r\n<IMG src=\"../yvtent.gif\">\r\n");
    ASSERT_TRUE(t.Category(Texts({"c"}), false)) << t.Boxes();
    EXPECT_EQ(t.Page(), Played("<IMG src=\"../common/pic.gif\">c\r\n<IMG src=\"../yvtent.gif\">\r\n"));
    EXPECT_EQ(vt_test::ReadFileBytes(t.dir / "course" / "common" / "pic.gif"), "GIF");
  }
  {
    EvaluationTest t;
    // The file is really there, one level above the template folder. The failure below is
    // therefore due to the reference leaving the folder and not to a missing file.
    vt_test::WriteFileBytes(t.dir / "secret.txt", "S");
    t.AuthorTemplate("評価応答画面.html", "<IMG src=\"../secret.txt\">\r\n");
    EXPECT_FALSE(t.Category(Texts({"c"}), false));
    EXPECT_NE(t.Boxes().find("../secret.txt"), std::string::npos) << t.Boxes();
    EXPECT_FALSE(fs::exists(t.dir / "course" / "common" / "secret.txt"));
    EXPECT_FALSE(fs::exists(t.ScreenFile("text.html"))) << "no half page";
  }
}

TEST(MirnEvaluationPage, PlayerClassPageIsConverted) {
  EvaluationTest t;
  t.AuthorTemplate("評価目標画面.html",
                   "<HTML><BODY>\r\n<APPLET CODE=\"lanqor.corvix.LearningControl.class\" NAME=\"TolvexCAI\" WIDTH=1 "
                   "HEIGHT=1></APPLET>\r\n<P>%MIRN目標1%</P>\r\n</BODY></HTML>\r\n");
  ASSERT_TRUE(t.Goal(Texts({"g"}), false)) << t.Boxes();
  // A result of 0 means that the finished page no longer refers to the player class, although the
  // template did. The checks after it make sure that the filled row survived the conversion and
  // that no .old file is left beside the page.
  EXPECT_EQ(MirnHtmlObjC::PageRefersToPlayerClass(vt_test::InternalPath(t.ScreenFile("text.html"))), 0);
  EXPECT_NE(t.Page().find("<P>g</P>"), std::string::npos) << t.Page();
  EXPECT_FALSE(fs::exists(t.ScreenFile("text.html.old")));
}

// Every failure stops the writer with a message that names the file.
TEST(MirnEvaluationPage, FailuresStopWithAMessage) {
  struct Case {
    const char* name;
    std::function<void(EvaluationTest&)> arrange;
    bool retry;
    std::string message_part;  // UTF-8
    bool page_written;
  };
  // The page_written column records the order of work: the template is read, the page is written,
  // and then the control file is copied and, in the retry pass, changed. A failure in the last two
  // steps therefore leaves text.html behind, while the first two cases leave none.
  const std::vector<Case> cases = {
      {"no template anywhere", [](EvaluationTest&) {}, false, "評価目標画面.html)が開けませんでした", false},
      {"page cannot be written",
       [](EvaluationTest& t) {
         t.ProgramTemplate("評価目標画面.html", "x");
         fs::remove_all(t.dir / "course" / "d0000009");
       },
       false, "text.html)を作成できませんでした", false},
      {"program folder without frame.scn",
       [](EvaluationTest& t) {
         t.ProgramTemplate("評価目標画面.html", "x");
         fs::remove(t.dir / "bin" / "frame.scn");
       },
       false, "bin/frame.scn)が開けませんでした", true},
      {"copy fails",
       [](EvaluationTest& t) {
         t.ProgramTemplate("評価目標画面.html", "x");
         // A folder with something in it now bears the name of the target file, so the copy cannot
         // replace it.
         fs::create_directories(t.ScreenFile("frame.scn") / "in the way");
       },
       false, "Error |", true},
      {"copied frame.scn does not load (retry pass)",
       [](EvaluationTest& t) {
         t.ProgramTemplate("評価目標画面.html", "x");
         // The length is given explicitly because the text contains zero bytes, at the first of
         // which a plain literal would end. Copying these eight bytes succeeds; it is the loading
         // needed for the retry pass that fails, so the message names the copy in the screen
         // folder.
         vt_test::WriteFileBytes(t.dir / "bin" / "frame.scn", std::string("QCAI\0\0\0\x15", 8));
       },
       true, "d0000009/frame.scn)が開けませんでした", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EvaluationTest t(false);
    c.arrange(t);
    EXPECT_FALSE(t.Goal(Texts({"g"}), c.retry));
    ASSERT_FALSE(t.ui.boxes().empty());
    EXPECT_NE(t.Boxes().find(c.message_part), std::string::npos) << t.Boxes();
    EXPECT_EQ(fs::is_regular_file(t.ScreenFile("text.html")), c.page_written);
  }
}

// ---- The retry page -----------------------------------------------------------------------------

TEST(MirnRetryPage, ModesGiveCopiesOrTheCatchAllAction) {
  const std::string page = S("<HTML>もう一度？</HTML>\r\n");
  // Two 'Z' answers follow an 'n' answer, and the first of them already has an action. This shows
  // that the mode's action replaces an existing one, that the search passes over other categories,
  // and that it stops after one hit.
  const std::string control = ControlFileBytes(
      '0', {Answer('n', "no"), Answer('Z', "yes", "A(I01=2)"), Answer('Z', "again")}, /*with_list_column=*/true);
  struct Case {
    int mode;
    std::string first_z_action;
  };
  // Mode 0 leaves the control file as copied, and mode 1 writes the action that assigns SCR and
  // ALP to I55 and I54. Mode 7 is included to show that a value beyond 2 is treated like 2, not
  // rejected.
  for (const Case& c : std::vector<Case>{{0, ""}, {1, "A(I55=SCR,I54=ALP)"}, {2, "A(SCR=0,ALP=0)"}, {7, "A(SCR=0,ALP=0)"}}) {
    SCOPED_TRACE(c.mode);
    EvaluationTest t;
    vt_test::WriteFileBytes(t.dir / "bin" / "mirnrty.html", page);
    vt_test::WriteFileBytes(t.dir / "bin" / "mirnrty.scn", control);
    ASSERT_TRUE(t.Retry(c.mode)) << t.Boxes();
    EXPECT_EQ(t.Page(), Played(page));
    // Mode 0 is compared byte for byte. The other modes load and save the file, so their result is
    // checked field by field instead.
    if (c.mode == 0) {
      EXPECT_EQ(vt_test::ReadFileBytes(t.ScreenFile("frame.scn")), control);
      continue;
    }
    const auto scn = LoadControl(t.ScreenFile("frame.scn"));
    FDScnAnssC list;
    std::unique_ptr<FDScnAnswerC> click;
    scn->GetAnswers(list, click);
    ASSERT_TRUE(click);
    ASSERT_EQ(list.GetCount(), 1) << "the screen's own columns stay";
    EXPANS_ITEM item;
    ASSERT_TRUE(list.GetAt(0)->GetExpectedList()->GetAt(0, &item));
    EXPECT_EQ(item, Answer('Z', "list"));
    ASSERT_EQ(click->GetExpectedList()->GetCount(), 3);
    click->GetExpectedList()->GetAt(0, &item);
    EXPECT_EQ(item, Answer('n', "no"));
    click->GetExpectedList()->GetAt(1, &item);
    EXPECT_EQ(item, Answer('Z', "yes", c.first_z_action));
    click->GetExpectedList()->GetAt(2, &item);
    EXPECT_EQ(item, Answer('Z', "again")) << "only the first 'Z' answer";
    SCN_HEAD_INFO head;
    scn->GetHeadInfo(head);
    // The screen kind stays '0', unlike on an evaluation page in the retry pass, where it is set
    // to '1'.
    EXPECT_EQ(head.status, '0');
  }
}

// Without a click-answer column, or without a 'Z' answer in it, the file stays as copied.
TEST(MirnRetryPage, NothingToChangeLeavesTheCopy) {
  // The first file has no answers at all. The second has click answers of categories 'n' and '1',
  // plus a list column whose 'Z' must not be taken for a match. Mode 1 is used because it would
  // otherwise write an action, and the call still reports success.
  for (const std::string& control :
       {ControlFileBytes('0'), ControlFileBytes('0', {Answer('n', "no"), Answer('1', "yes")}, true)}) {
    EvaluationTest t;
    vt_test::WriteFileBytes(t.dir / "bin" / "mirnrty.html", "p");
    vt_test::WriteFileBytes(t.dir / "bin" / "mirnrty.scn", control);
    ASSERT_TRUE(t.Retry(1)) << t.Boxes();
    EXPECT_EQ(vt_test::ReadFileBytes(t.ScreenFile("frame.scn")), control);
  }
}

TEST(MirnRetryPage, FailuresStopWithAMessage) {
  struct Case {
    const char* name;
    int mode;
    bool page;
    std::string control;
    std::string message_part;
  };
  const std::string damaged("QCAI\0\0\0\x15", 8);
  // An empty control string means that the file is not created at all. The damaged file fails with
  // mode 1, which has to load the copy in order to change it.
  const std::vector<Case> cases = {
      {"no page in the program folder", 0, false, ControlFileBytes('0'), "bin/mirnrty.html)が開けませんでした"},
      {"no control file in the program folder", 0, true, "", "bin/mirnrty.scn)が開けませんでした"},
      {"copied control file does not load", 1, true, damaged, "d0000009/frame.scn)が開けませんでした"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EvaluationTest t;
    if (c.page) vt_test::WriteFileBytes(t.dir / "bin" / "mirnrty.html", "p");
    if (!c.control.empty()) vt_test::WriteFileBytes(t.dir / "bin" / "mirnrty.scn", c.control);
    EXPECT_FALSE(t.Retry(c.mode));
    EXPECT_NE(t.Boxes().find(c.message_part), std::string::npos) << t.Boxes();
  }
  // Mode 0 never reads the copy: a damaged file is copied as it is.
  EvaluationTest t;
  vt_test::WriteFileBytes(t.dir / "bin" / "mirnrty.html", "p");
  vt_test::WriteFileBytes(t.dir / "bin" / "mirnrty.scn", damaged);
  EXPECT_TRUE(t.Retry(0));
  EXPECT_EQ(vt_test::ReadFileBytes(t.ScreenFile("frame.scn")), damaged);
}

// ---- The files the build puts into the program folder -------------------------------------------

fs::path InstalledBin() {
  // When the variable is not set, the failure is recorded and an empty path returned. Callers must
  // check for that before they go on, since joining a name to an empty path would look in the
  // current folder.
  const char* bin = std::getenv("VT_BIN_DIR");
  EXPECT_NE(bin, nullptr) << "VT_BIN_DIR is not set (ctest sets it)";
  return bin != nullptr ? fs::path(bin) : fs::path();
}

TEST(MirnProgramFiles, InstalledTemplatesHoldEveryRow) {
  const fs::path bin = InstalledBin();
  ASSERT_FALSE(bin.empty());
  for (const MirnEvaluationKind kind : {kGoal, kCategory}) {
    const bool goal = kind == kGoal;
    SCOPED_TRACE(goal ? "goal" : "category");
    std::string text;
    ASSERT_TRUE(platform::fs::ReadTextFile(
        vt_test::InternalPath(bin / (goal ? "評価目標画面.html" : "評価応答画面.html")), text));
    StringList lines;
    SplitLines(text, lines);
    // Compares whole lines, not parts of them. A script line that shared its line with other text
    // would leave a remainder after its row was removed, and the line would then stay in the page.
    auto has_line = [&](const std::string& line) {
      return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    for (int i = 1; i <= 16; ++i) {
      SCOPED_TRACE(i);
      const std::string placeholder =
          S(goal ? "%MIRN目標" : "%MIRNカテゴリー") + std::to_string(i) + "%";
      EXPECT_NE(FindSubstring(text, placeholder), -1);
      EXPECT_TRUE(has_line(Script(goal ? 'P' : 'C', i))) << "a value script line of its own";
      EXPECT_NE(FindSubstring(text, Element(goal ? 'P' : 'C', i)), -1);
      if (goal) {
        EXPECT_TRUE(has_line(Script('Q', i)));
        EXPECT_TRUE(has_line(Script('G', i)));
        EXPECT_NE(FindSubstring(text, Element('Q', i)), -1);
        EXPECT_NE(FindSubstring(text, Element('G', i)), -1);
      }
    }
    // The page-player structure of the generated pages.
    for (const char* part : {"src=\"../yelvo.js\"", "onLoad=\"frameInit()\"", "TolvexCAI=\"J\"", "decisionAnswer(0)"}) {
      EXPECT_NE(text.find(part), std::string::npos) << part;
    }
    // Every row filled and every row removed.
    StringList all = AllSet(16);
    // The whole file is treated as one line here, and each row's placeholder is replaced at most
    // once per call. That no "%MIRN" remains thus also proves that the installed template names no
    // row twice.
    std::string filled = text;
    std::string emptied = text;
    MirnHtmlObjC::FillEvaluationLine(filled, kind, all, false);
    MirnHtmlObjC::FillEvaluationLine(emptied, kind, Texts(), false);
    EXPECT_EQ(FindSubstring(filled, "%MIRN"), -1);
    EXPECT_EQ(FindSubstring(emptied, "%MIRN"), -1);
    EXPECT_EQ(FindSubstring(emptied, "<FONT id=Sst"), -1);
    EXPECT_EQ(FindSubstring(emptied, "replaceHtml('Sst"), -1);
  }
}

TEST(MirnProgramFiles, InstalledControlFilesLoad) {
  const fs::path bin = InstalledBin();
  ASSERT_FALSE(bin.empty());
  {
    const auto scn = LoadControl(bin / "frame.scn");
    SCN_HEAD_INFO head;
    scn->GetHeadInfo(head);
    EXPECT_EQ(head.status, '1');
    EXPECT_FALSE(scn->HasAnswers());
  }
  {
    const auto scn = LoadControl(bin / "mirnrty.scn");
    FDScnAnssC list;
    std::unique_ptr<FDScnAnswerC> click;
    scn->GetAnswers(list, click);
    EXPECT_EQ(list.GetCount(), 0);
    ASSERT_TRUE(click);
    EXPANS_ITEM item;
    bool catch_all = false;
    // The loop has no count of its own: it ends when GetAt returns false for an index past the
    // last answer.
    for (int k = 0; click->GetExpectedList()->GetAt(k, &item); ++k) catch_all = catch_all || item.flag1 == 'Z';
    EXPECT_TRUE(catch_all) << "an answer of response category 'Z' for modes 1 and 2";
  }
  // The retry page names the click answers its control file judges.
  const std::string page = vt_test::ReadFileBytes(bin / "mirnrty.html");
  EXPECT_NE(page.find("ClickAnswer('yes')"), std::string::npos);
  EXPECT_NE(page.find("ClickAnswer('no')"), std::string::npos);
}

// With an empty overlay the program-folder look-up gives the installation's files, which the
// metafile import also copies for its new screens.
TEST(MirnProgramFiles, LookUpFindsTheInstalledFiles) {
  const fs::path bin = InstalledBin();
  ASSERT_FALSE(bin.empty());
  vt_test::TempDir dir;
  // The folder named here has not been created yet, so the overlay is empty and the look-up has to
  // fall back to the installed files.
  vt_test::ScopedEnv config("XDG_CONFIG_HOME", (dir / "cfg").string());
  for (const char* name : {"frame.scn", "mirnrty.scn", "mirnrty.html"}) {
    EXPECT_EQ(platform::fs::ProgramDataFile(name, vt_test::InternalPath(bin)), vt_test::InternalPath(bin / name));
  }
  // Written after the loop on purpose, since from here on the overlay's frame.scn takes precedence
  // over the installed one.
  vt_test::WriteFileBytes(dir / "cfg" / "yelvo" / "bin" / "frame.scn", "mine");
  EXPECT_EQ(platform::fs::ProgramDataFile("frame.scn", vt_test::InternalPath(bin)),
            vt_test::InternalPath(dir / "cfg" / "yelvo" / "bin" / "frame.scn"));
}

// Pages generated from the installed templates against golden files: the goal page outside the
// retry pass, the category page in it, and the retry page in mode 0.
TEST(MirnProgramFiles, PagesFromTheInstalledTemplatesMatchGoldenFiles) {
  const fs::path bin = InstalledBin();
  ASSERT_FALSE(bin.empty());
  // With no author's folder set, and with the installed folder passed in place of the fixture's
  // own, the templates and frame.scn come from the build.
  EvaluationTest t(false);
  const std::string program = vt_test::InternalPath(bin) + "\\";
  // Row 2 is empty between two filled rows, so the golden page covers a removal in the middle. Row
  // 4 contains markup characters, which go into the page unchanged.
  const StringList goals = Texts({"たし算ができる", "", "ひき算ができる", "<かけ算> & わり算"});
  ASSERT_TRUE(t.writer.WriteGoalEvaluationPage(t.Screen(), goals, false, program)) << t.Boxes();
  EXPECT_EQ(t.Page(), vt_test::ReadFileBytes(vt_test::DataFile("eval_goal_golden.html")));
  const StringList categories = Texts({"正答", "誤答", "", "", "", "", "", "", "", "", "", "", "", "", "", "無回答"});
  // This overwrites the goal page in the same screen folder, so that page had to be compared
  // first. The control file read below is likewise the one from this second call.
  ASSERT_TRUE(t.writer.WriteCategoryEvaluationPage(t.Screen(), categories, true, program)) << t.Boxes();
  EXPECT_EQ(t.Page(), vt_test::ReadFileBytes(vt_test::DataFile("eval_category_retry_golden.html")));
  const auto scn = LoadControl(t.ScreenFile("frame.scn"));
  SCN_FRAME_INFO frame;
  scn->GetFrameInfo(frame);
  // Rows 1, 2 and 16 are set: the first two share U33, and row 16 is the high part of U40, which
  // goes to U32.
  EXPECT_EQ(frame.free_text, "A(U17=U33%256,U18=U33/256,U32=U40/256)");
  EXPECT_EQ(t.Boxes(), "");
}

}  // namespace
