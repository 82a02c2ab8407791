// Saving a screen as a screen template: the file types offered by answer type, the kind text of
// the marks, where linked files go (and which are refused), and whole runs through the scripted
// save dialog on a course on disk.
#include <gtest/gtest.h>

#include "core/appenv.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "screen/scnbase.h"
#include "screen/scndoc.h"
#include "screen/scntemplate.h"
#include "screen_support.h"
#include "screendoc_support.h"

namespace {

using platform::text::Sjis;
using namespace platform::ui;
using screen_test::ScriptedScreenDialogs;
using screen_test::StandInFrame;
using screen_test::StandInKinds;
using screen_test::TempCourse;

TEST(TemplateRules, FileTypesByAnswerType) {
  // The filter is a list of label and pattern pairs parted by |, with || at the end, as the common
  // file dialog takes it. choice offers three pairs; intact is its last pair alone.
  const std::string choice = Sjis("選択肢型|*.html; *.htm|○×orアンケート型|*.html|このまま使用|*.html; *.htm||");
  const std::string intact = Sjis("このまま使用|*.html; *.htm||");
  struct Case {
    int type;
    bool answers;
    bool offered;
    std::string filter;
    const char* extension;
    std::string name;
  };
  // With answers the type decides: 0 to 4 and 7 get the choice, 5 and 10 one entry, and 6, 8, 9
  // and 11 are not offered. The two rows of type 10 differ in the answers flag: the filter stays,
  // while the extension turns from html to htm and the file name changes.
  const Case cases[] = {
      {0, true, true, choice, "html", Sjis("画面")},  {1, true, true, choice, "html", Sjis("画面")},
      {2, true, true, choice, "html", Sjis("画面")},  {3, true, true, choice, "html", Sjis("画面")},
      {4, true, true, choice, "html", Sjis("画面")},  {7, true, true, choice, "html", Sjis("画面")},
      {5, true, true, Sjis("入力型|*.html; *.htm||"), "html", Sjis("画面")},
      {10, true, true, intact, "html", Sjis("画面")}, {6, true, false, "", "", ""},
      {8, true, false, "", "", ""},                   {9, true, false, "", "", ""},
      {11, true, false, "", "", ""},                  {10, false, true, intact, "htm", Sjis("評価目標画面")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << (c.answers ? " with answers" : " without"));
    TemplateFileChoice out;
    EXPECT_EQ(GetTemplateFileChoice(c.type, c.answers, out), c.offered);
    // For a refused type the content of out is left open, so the blank columns are not compared.
    if (!c.offered) continue;
    EXPECT_EQ(out.filter, c.filter);
    EXPECT_EQ(out.extension, c.extension);
    EXPECT_EQ(out.file_name, c.name);
  }
}

TEST(TemplateRules, KindTextByTypeAndMode) {
  struct Case {
    int type;
    int mode;
    const char* text;
  };
  // Mode sets the word before the equals sign and the ending: 0 and 2 give TorF, 1 gives SELECT, 3
  // gives intact without -t. Type sets the middle, so 3 in mode 2 is TorF=list-t. Types 5 and 10
  // have no text at all, while 6 and 8 lose just the middle, which leaves TorF=-t and intact=.
  const Case cases[] = {
      {0, 0, "TorF=radio-t"},   {1, 1, "SELECT=check-t"}, {2, 3, "intact=combo"}, {3, 2, "TorF=list-t"},
      {4, 1, "SELECT=list-t"},  {7, 0, "TorF=click-t"},   {5, 0, ""},             {10, 3, ""},
      {6, 0, "TorF=-t"},        {8, 3, "intact="},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " mode " << c.mode);
    EXPECT_EQ(TemplateKindText(c.type, c.mode), c.text);
  }
}

// Linked names stay inside the course when read and inside the template's folder when written.
TEST(TemplateRules, LinkedFilesStayInsideTheirFolders) {
  const std::string course = "C:\\c\\c0000001\\";
  const std::string screen = course + "d0000001\\";
  const std::string folder = "C:\\t\\mine\\";
  struct Case {
    const char* name;
    bool copied;
    const char* source;
    const char* target;
  };
  // The source is resolved from the screen's folder and must stay below the course. ../common
  // climbs one level and is still inside; a/../../../x.png enters one folder, climbs three and
  // ends above the course. For the target the leading .. is dropped, so the shared picture goes to
  // mine\common. Names that start at a drive or the root, web addresses and the empty name are
  // refused.
  const Case cases[] = {
      {"obj00001.png", true, "C:\\c\\c0000001\\d0000001\\obj00001.png", "C:\\t\\mine\\obj00001.png"},
      {"sub/obj.js", true, "C:\\c\\c0000001\\d0000001\\sub\\obj.js", "C:\\t\\mine\\sub\\obj.js"},
      {"../common/pic.png", true, "C:\\c\\c0000001\\common\\pic.png", "C:\\t\\mine\\common\\pic.png"},
      {"./a/../b.png", true, "C:\\c\\c0000001\\d0000001\\b.png", "C:\\t\\mine\\b.png"},
      {"../../x.png", false, "", ""},
      {"../../../outside/x.png", false, "", ""},
      {"a/../../../x.png", false, "", ""},
      {"C:\\secret\\x.png", false, "", ""},
      {"\\x.png", false, "", ""},
      {"http://example.com/x.png", false, "", ""},
      {"", false, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string source, target;
    EXPECT_EQ(TemplateLinkedFilePaths(screen, course, folder, c.name, source, target), c.copied);
    if (!c.copied) continue;
    EXPECT_EQ(source, c.source);
    EXPECT_EQ(target, c.target);
  }
}

// A screen with a text frame and two pictures, one of its own folder, one of "common".
const char* const kTemplatePage =
    "<HTML>\r\n<HEAD>\r\n<TITLE>Quiz</TITLE>\r\n</HEAD>\r\n<BODY>\r\n"
    "<FORM NAME=\"answercolumn\">\r\n"
    "<DIV ID=\"Frame1\" style=\"position:absolute; left:10px; top:10px\">Question</DIV>\r\n"
    "<DIV ID=\"Frame2\" style=\"position:absolute; left:10px; top:60px\"><IMG SRC=\"obj00001.png\" WIDTH=\"40px\" HEIGHT=\"30px\"></DIV>\r\n"
    "<DIV ID=\"Frame3\" style=\"position:absolute; left:10px; top:160px\"><IMG SRC=\"../common/pic.png\" WIDTH=\"40px\" HEIGHT=\"30px\"></DIV>\r\n"
    "<DIV ID=\"Frame4\" style=\"position:absolute; left:10px; top:260px\"><IMG SRC=\"../../outside.png\"></DIV>\r\n"
    "</FORM>\r\n</BODY>\r\n</HTML>\r\n";

class TemplateTest : public ::testing::Test {
 protected:
  TemplateTest() {
    course.WriteScreen("d0000001", kTemplatePage, screen_test::kNewScreenScnHex);
    vt_test::WriteFileBytes(course.NativeFolder() / "d0000001" / "obj00001.png", "own picture");
    vt_test::WriteFileBytes(course.NativeFolder() / "common" / "pic.png", "shared picture");
    // This file has to exist: Frame4 of the page names it as ../../outside.png, and were it
    // missing, the checks that it was not copied would pass for the wrong reason.
    vt_test::WriteFileBytes(course.NativeFolder().parent_path() / "outside.png", "not the course's");
    dialogs.template_path = vt_test::InternalPath(templates.path() / "mine") + "\\quiz.htm";
  }
  // Disarms the forced write failure even when a test ends early at a failed assertion; otherwise
  // it could hit a later test.
  ~TemplateTest() override { platform::fs::testing::FailWriteStep(0); }

  std::string PagePath() { return course.Folder() + "d0000001\\text.html"; }
  std::filesystem::path TemplateFolder() { return templates.path() / "mine"; }

  TempCourse course;
  StandInKinds kinds;
  ScriptedScreenDialogs dialogs;
  vt_test::TempDir templates;
  screen_test::ScopedEditorSettings settings{"[SYSTEM]\r\nDefaultMirnDir=C:\\mirn\r\n"};
};

TEST_F(TemplateTest, AScreenWithoutAnswersBecomesAnEvaluationTemplate) {
  DScreenC doc;
  ASSERT_TRUE(doc.OnOpenDocument(PagePath()));
  // The last three picks are frame numbers, as the marks in the written page show: frame 1 gets
  // NUM1, frame 2 ITEM and frame 3 TITLE.
  dialogs.template_choices = {"1", "x", 1, 2, 3};
  doc.SaveAsTemplate();
  ASSERT_EQ(dialogs.template_made, 1);
  EXPECT_TRUE(course.ui.boxes().empty()) << "an unchanged screen is not saved first";
  EXPECT_EQ(dialogs.template_filter, Sjis("このまま使用|*.html; *.htm||"));
  EXPECT_EQ(dialogs.template_extension, "htm");
  EXPECT_EQ(dialogs.template_file_name, Sjis("評価目標画面"));
  EXPECT_EQ(dialogs.template_title, Sjis("画面テンプレートとして保存"));
  EXPECT_EQ(dialogs.template_folder, "C:\\mirn");
  EXPECT_EQ(dialogs.template_texts, StringList{"Question"});
  // Pictures from outside the screen's own folder are listed here; the screen's own one comes
  // under moved and is numbered after them, as frame 4.
  EXPECT_EQ(dialogs.template_pictures, (StringList{"../common/pic.png", "../../outside.png"}));
  EXPECT_EQ(dialogs.template_moved, StringList{"obj00001.png"});

  // Frames: 1 the text, 2 and 3 the other pictures, 4 the page's own picture.
  const std::string written = vt_test::ReadFileBytes(TemplateFolder() / "quiz.htm");
  ASSERT_FALSE(written.empty());
  EXPECT_NE(written.find("TolvexMIRN=\"NUM1\">Question"), std::string::npos) << written;
  EXPECT_NE(written.find("<IMG SRC=\"../common/pic.png\" WIDTH=\"40px\" HEIGHT=\"30px\" TolvexMIRN=\"ITEM\">"), std::string::npos)
      << "an item frame beyond the texts is marked ITEM alone";
  // The mark is set and the name kept even though the file behind it is refused: the refusal
  // concerns the copy, not the tag.
  EXPECT_NE(written.find("<IMG SRC=\"../../outside.png\" TolvexMIRN=\"TITLE\">"), std::string::npos);
  EXPECT_EQ(vt_test::ReadFileBytes(TemplateFolder() / "obj00001.png"), "own picture");
  EXPECT_EQ(vt_test::ReadFileBytes(TemplateFolder() / "common" / "pic.png"), "shared picture");
  EXPECT_FALSE(std::filesystem::exists(templates.path() / "outside.png")) << "a name that leaves the folders is refused";
  EXPECT_FALSE(std::filesystem::exists(TemplateFolder() / "outside.png"));
  // The screen's own page is unchanged.
  EXPECT_EQ(vt_test::ReadFileBytes(course.NativeFolder() / "d0000001" / "text.html"), kTemplatePage);
}

TEST_F(TemplateTest, TheAnswerTypeChoosesTheFileTypes) {
  struct Case {
    int type;
    bool offered;
  };
  for (const Case& c : {Case{0, true}, Case{5, true}, Case{6, false}}) {
    SCOPED_TRACE(c.type);
    course.ui.Clear();
    dialogs.template_made = 0;
    DScreenC doc;
    ASSERT_TRUE(doc.OnOpenDocument(PagePath()));
    DScnBaseC* screen = doc.GetScreen();
    // The page on disk has no answer frame, so one is made in memory and its type set by hand.
    FRAME_HINT_BASE hint(kFrameAnswer);
    hint.coordinates = screen->GetCoordinates();
    auto* answer = static_cast<StandInFrame*>(screen->GetRoot()->CreateChildFrame(nullptr, &hint));
    answer->answer_type = c.type;
    // Adding the frame must not count as a change here: the question about saving would come first
    // and add a box of its own to the count below.
    doc.ClearDocModified();
    // The dialog is counted but cancelled, so an offered type still writes no file.
    dialogs.template_ok = false;
    doc.SaveAsTemplate();
    // Type 6 is refused before a dialog is made; the author sees one message box instead.
    EXPECT_EQ(dialogs.template_made, c.offered ? 1 : 0);
    if (c.offered) {
      EXPECT_EQ(dialogs.template_extension, "html");
      EXPECT_EQ(dialogs.template_file_name, Sjis("画面"));
      EXPECT_TRUE(course.ui.boxes().empty());
    } else {
      ASSERT_EQ(course.ui.boxes().size(), 1u);
      EXPECT_EQ(course.ui.boxes()[0].text, Sjis("画面テンプレートにできません"));
    }
    // Drops what this row loaded, so that the next one opens the page without the added frame.
    GetFileManager().DiscardAll();
  }
  EXPECT_FALSE(std::filesystem::exists(TemplateFolder() / "quiz.htm")) << "every dialog was cancelled";
}

// A changed screen is saved first; when that save fails and the author gives up, the command
// ends instead of building the template from the stale page on disk. No to the question ends it
// too.
TEST_F(TemplateTest, AChangedScreenIsSavedFirstAndAFailedSaveEndsTheCommand) {
  struct Case {
    const char* name;
    // Queued in this order, and their number is also the number of boxes expected: with a failing
    // save, Yes answers the question and No the offer to retry.
    std::vector<int> answers;
    bool fail_write;
    int dialogs_made;
  };
  const Case cases[] = {
      {"No to saving", {IDNO}, false, 0},
      {"save fails, No to retry", {IDYES, IDNO}, true, 0},
      {"saved", {IDYES}, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    course.ui.Clear();
    dialogs.template_made = 0;
    dialogs.template_ok = false;
    DScreenC doc;
    ASSERT_TRUE(doc.OnOpenDocument(PagePath()));
    // Setting the flag is enough to raise the question; the page itself has not changed.
    doc.SetDocModified();
    for (int answer : c.answers) course.ui.QueueAnswer(answer);
    // Makes the first write step fail for this row; the 0 below disarms it before the next
    // document is opened.
    if (c.fail_write) platform::fs::testing::FailWriteStep(1);
    doc.SaveAsTemplate();
    platform::fs::testing::FailWriteStep(0);
    EXPECT_EQ(course.ui.boxes().size(), c.answers.size());
    EXPECT_EQ(course.ui.boxes()[0].text, Sjis("ﾄﾞｷｭﾒﾝﾄに変更があります。\n変更を保存しますか？"));
    EXPECT_EQ(dialogs.template_made, c.dialogs_made);
    GetFileManager().DiscardAll();
  }
}

}  // namespace
