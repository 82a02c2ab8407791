// The Java-applet dialog's rules on a course in a temporary folder: the fields a chosen file
// gives, the variable grids' rows and numbers, where insert and delete put the selection, the
// captions, and OK's checks and assembly of the record with the messages they show.
#include "screenedit/appletedit.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "tests/support/temp_dir.h"

using platform::text::Sjis;
using vt_test::InternalPath;

namespace {

// Builds a small course on disk, because OK looks for the archive as a file: Quiz.jar in common is
// accepted, while a name with no file behind it is refused. The folder belongs to dir_, so an
// AppletCourse must outlive the paths taken from it.
class AppletCourse {
 public:
  AppletCourse() {
    vt_test::WriteFileBytes(dir_ / "Course1" / "common" / "Quiz.jar", "PK");
    vt_test::WriteFileBytes(dir_ / "Course1" / "d0000001" / "Prog.dll", "MZ");
  }
  // The path ends with a backslash, since the tests append a file name straight to it and
  // AcceptAppletForm and ApplyAppletArchive are given the folder in this form.
  std::string Common() const { return InternalPath(dir_ / "Course1" / "common") + "\\"; }
  // Only joins text, so the name may differ from the file on disk, as with Prog.DLL for the file
  // Prog.dll.
  std::string Screen(const std::string& name) const { return InternalPath(dir_ / "Course1" / "d0000001") + "\\" + name; }

 private:
  vt_test::TempDir dir_;
};

// A form that OK accepts: a main class without archive and a size.
AppletFormC PlainForm() {
  // The tick boxes, row lists and archive fields keep their defaults. A test changes just the
  // fields it is about, so a refusal or a changed value can be traced to that one change.
  AppletFormC form;
  form.main_class = "Main.class";
  form.left = "10";
  form.top = "20";
  form.width = "200";
  form.height = "100";
  return form;
}

}  // namespace

// One chosen path decides the main class, the archive text and the class path together. An archive
// gives its base name with .class, so Quiz.jar becomes Quiz.class. A .dll or .class becomes the
// main class under its own name, leaves the archive text empty and keeps the full path as class
// path.
TEST(AppletDialog, AChosenFileFillsTheMainClassAndArchiveFields) {
  AppletCourse course;
  const std::string common = course.Common();
  const struct {
    const char* name;
    std::string path;
    AppletArchiveFieldsC expected;
  } rows[] = {
      {"nothing", "", {false, "", "", false, ""}},
      {"an archive in common shows its bare name", common + "Quiz.jar", {true, "Quiz.class", "Quiz.jar", true, ""}},
      {"common compared without regard to case", ToUpperMb(common) + "Quiz.jar",
       {true, "Quiz.class", "Quiz.jar", true, ""}},
      {"an archive elsewhere shows its path", "C:\\lib\\Tools.zip", {true, "Tools.class", "C:\\lib\\Tools.zip", true, ""}},
      {"a .dll is the main class", course.Screen("Prog.DLL"), {true, "Prog.DLL", "", false, course.Screen("Prog.DLL")}},
      {"a .class is the main class", "C:\\a\\Run.class", {true, "Run.class", "", false, "C:\\a\\Run.class"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const AppletArchiveFieldsC fields = ApplyAppletArchive(row.path, common);
    EXPECT_EQ(fields, row.expected);
    // Whether the main class can be edited follows from the archive text alone: it is enabled for
    // Quiz.jar and disabled for a .dll, whose archive text is empty.
    EXPECT_EQ(AppletMainClassEnabled(fields.archive_text), !row.expected.archive_text.empty());
  }
}

TEST(AppletDialog, GridsRowsNumbersAndSelection) {
  EXPECT_EQ(AppletVariableRows({"null"}), StringList{}) << "null stands for no variable";
  // An empty string between two names remains a row of its own, so the later names keep their
  // positions.
  EXPECT_EQ(AppletVariableRows({"Q01", "", "I02"}), (StringList{"Q01", "", "I02"}));
  EXPECT_EQ(AppletRowNumbers(3), (StringList{"1", "2", "3"}));
  EXPECT_EQ(AppletRowNumbers(0), StringList{});
  // Each row is the selected row, the row count and the expected new row. Without a selection (-1)
  // the new row goes to the end, so 3 rows give index 3; otherwise it goes right after the
  // selection, so 0 gives 1.
  const int inserts[][3] = {{-1, 0, 0}, {-1, 3, 3}, {0, 3, 1}, {2, 3, 3}};
  for (const auto& row : inserts) EXPECT_EQ(AppletInsertRow(row[0], row[1]), row[2]) << row[0] << "/" << row[1];
  // Here the second number counts the rows left after the deletion. The selection stays at the
  // same index unless that is now past the end: deleting row 2 with 2 rows left selects row 1, and
  // with none left the result is -1.
  const int deletes[][3] = {{0, 2, 0}, {2, 2, 1}, {0, 0, -1}, {1, 3, 1}};
  for (const auto& row : deletes) EXPECT_EQ(AppletRowAfterDelete(row[0], row[1]), row[2]) << row[0] << "/" << row[1];
  EXPECT_EQ(AppletDialogCaption(-1), Sjis("JavaApplet回答領域設定"));
  EXPECT_EQ(AppletDialogCaption(0), Sjis("JavaAppletの領域設定"));
  EXPECT_EQ(AppletDialogCaption(1), Sjis("JavaAppletの領域設定"));
}

TEST(AppletDialog, OkRefusesWhatCannotBeStored) {
  AppletCourse course;
  const struct {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing; each one spoils a
    // single field of a form that would otherwise pass.
    void (*change)(AppletFormC&);
    int answer;  // to the .dll question
    AppletFormField field;
    const char* message;  // "" for none
  } rows[] = {
      {"no main class", [](AppletFormC& f) { f.main_class.clear(); }, 0, kAppletFieldMainClass,
       "「メインクラス」が未入力です。"},
      {"width 0", [](AppletFormC& f) { f.width = "0"; }, 0, kAppletFieldWidth, "「幅」は１以上の値を指定してください。"},
      {"height 0", [](AppletFormC& f) { f.height = "0"; }, 0, kAppletFieldHeight,
       "「高さ」は１以上の値を指定してください。"},
      {"a missing archive", [](AppletFormC& f) {
         // The name is given bare and has no file in common. The message repeats the text of the
         // field, not a full path, which is why the ticked but empty archive shows empty brackets.
         f.archive_ticked = true;
         f.archive_text = "Missing.jar";
       }, 0, kAppletFieldArchive, "ファイル(Missing.jar)が見つかりません。"},
      {"a ticked empty archive", [](AppletFormC& f) { f.archive_ticked = true; }, 0, kAppletFieldArchive,
       "ファイル()が見つかりません。"},
      {"a .dll answered with Cancel", [](AppletFormC& f) { f.main_class = "Prog.dll"; }, platform::ui::IDCANCEL,
       kAppletFieldMainClass, ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // A new recorder for each row keeps the box count at one per refusal. It has to exist before
    // AcceptAppletForm runs, so that the message is recorded and a queued answer is there to be
    // taken.
    platform::ui::ScopedRecordingUi ui;
    if (row.answer) ui.QueueAnswer(row.answer);
    AppletFormC form = PlainForm();
    row.change(form);
    APPLET_INFO applet;
    // These marker values show that a refused form writes neither output: a caller can keep its
    // old record and option after any of these refusals.
    applet.code = "untouched";
    int option = 7;
    EXPECT_EQ(AcceptAppletForm(form, course.Common(), applet, option), row.field);
    EXPECT_EQ(applet.code, "untouched");
    EXPECT_EQ(option, 7);
    if (*row.message) {
      ASSERT_EQ(ui.boxes().size(), 1u);
      EXPECT_EQ(ui.boxes()[0].text, Sjis(row.message));
    } else {
      // Cancel brings no message of its own, so the question is the single box, and the refusal
      // still points at the main class field.
      ASSERT_EQ(ui.boxes().size(), 1u) << "the .dll question";
      EXPECT_EQ(ui.boxes()[0].text, AppletDllQuestion());
      EXPECT_EQ(ui.boxes()[0].style, platform::ui::MB_OKCANCEL | platform::ui::MB_ICONINFORMATION);
    }
  }
}

TEST(AppletDialog, OkAssemblesTheRecord) {
  AppletCourse course;
  const std::string common = course.Common();
  // The three blocks share this recorder. Only the second one queues an answer, because only its
  // main class is a .dll and raises the question.
  platform::ui::ScopedRecordingUi ui;
  {
    SCOPED_TRACE("an archive named from common is stored with its full path");
    AppletFormC form = PlainForm();
    // The field shows the bare name Quiz.jar, and AcceptAppletForm has to put the common folder
    // back in front of it. Passing the same folder to both calls makes the stored path equal the
    // chosen one.
    const AppletArchiveFieldsC fields = ApplyAppletArchive(common + "Quiz.jar", common);
    form.main_class = fields.main_class;
    form.archive_ticked = fields.archive_ticked;
    form.archive_text = fields.archive_text;
    // Text that holds no number falls back by field: an empty width is stored as 1, although a
    // typed 0 is refused, and an empty left is stored as 0.
    form.width.clear();
    form.height = Sjis("１２");
    form.left = "";
    // Two of the four rows lack a name or a value and are dropped. The others close up, so "level"
    // moves from row 3 to index 1.
    form.parameters = {{"speed", "3"}, {"name", ""}, {"", "value"}, {"level", "hard"}};
    form.input_ticked = true;
    form.output_ticked = true;
    form.output_rows = {"Q01", "", "I02"};
    form.run_before_display_ticked = true;
    APPLET_INFO applet;
    // Neither result of the run-before-display box is -1, so the later check proves that the
    // option was written: 1 when ticked here, 0 in the next block.
    int option = -1;
    ASSERT_EQ(AcceptAppletForm(form, common, applet, option), kAppletFieldNone);
    EXPECT_EQ(applet.code, "Quiz.class");
    EXPECT_EQ(applet.useArchive, 1);
    EXPECT_EQ(applet.archive, common + "Quiz.jar");
    EXPECT_EQ(applet.left, 0) << "no number";
    EXPECT_EQ(applet.top, 20);
    EXPECT_EQ(applet.width, 1) << "no number gives 1";
    EXPECT_EQ(applet.height, 12) << "full-width digits";
    // Must stop the test when it fails, because the next lines index into the list.
    ASSERT_EQ(applet.params.size(), 2u) << "only rows with name and value";
    EXPECT_EQ(applet.params[0].name, "speed");
    EXPECT_EQ(applet.params[1].value, "hard");
    EXPECT_EQ(applet.setInputs, 1);
    EXPECT_EQ(applet.inputVariables, StringList{"null"}) << "ticked without rows";
    EXPECT_EQ(applet.returnOutputs, 1);
    EXPECT_EQ(applet.outputVariables, (StringList{"Q01", "", "I02"})) << "empty rows kept in order";
    EXPECT_EQ(option, 1);
    // Reopened, "null" gives no row.
    EXPECT_EQ(AppletVariableRows(applet.inputVariables), StringList{});
  }
  {
    SCOPED_TRACE("a .dll answered with OK is stored through its own path");
    ui.QueueAnswer(platform::ui::IDOK);
    AppletFormC form = PlainForm();
    const AppletArchiveFieldsC fields = ApplyAppletArchive(course.Screen("Prog.dll"), common);
    form.main_class = fields.main_class;
    // The archive box stays unticked and its text empty; the class path alone carries the
    // location. The record nevertheless ends with useArchive 1 and the .dll's full path as
    // archive.
    form.class_path = fields.class_path;
    APPLET_INFO applet;
    int option = -1;
    ASSERT_EQ(AcceptAppletForm(form, common, applet, option), kAppletFieldNone);
    EXPECT_EQ(applet.code, "Prog.dll");
    EXPECT_EQ(applet.archive, course.Screen("Prog.dll"));
    EXPECT_EQ(applet.useArchive, 1);
    EXPECT_EQ(option, 0);
  }
  {
    SCOPED_TRACE("no archive, input not ticked");
    AppletFormC form = PlainForm();
    // The rows are given while the input box stays unticked. They are stored all the same, and
    // only setInputs tells that they are not in use.
    form.input_rows = {"Q01"};
    APPLET_INFO applet;
    int option = -1;
    ASSERT_EQ(AcceptAppletForm(form, common, applet, option), kAppletFieldNone);
    EXPECT_EQ(applet.useArchive, 0);
    EXPECT_EQ(applet.archive, "");
    EXPECT_EQ(applet.setInputs, 0);
    EXPECT_EQ(applet.inputVariables, StringList{"Q01"});
    EXPECT_EQ(applet.width, 200);
  }
}
