// Java applet frames: the applet and object elements against markup written by hand from the
// page-player contract, the variable lists, the properties edit with its archive rule, and the
// undo snapshot and frame record as bytes.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

#include "answer_support.h"
#include "tests/support/temp_dir.h"

namespace {

using answer_test::AnswerScreen;
using answer_test::Be32;

// The applet dialog: hands back what the script gives it, or cancels.
class ScriptedAppletDialog : public DlgPropJAppletC {
 public:
  // shown may be null; otherwise it must outlive the dialog, which adds each record it is given to
  // that list.
  ScriptedAppletDialog(int answer, std::function<void(APPLET_INFO&, int&)> edit, std::vector<APPLET_INFO>* shown)
      : answer_(answer), edit_(std::move(edit)), shown_(shown) {}
  void SetAppletData(const APPLET_INFO& applet, int run) override {
    applet_ = applet;
    run_ = run;
    if (shown_ != nullptr) shown_->push_back(applet);
  }
  int DoModal(platform::ui::OwnerWindow) override { return answer_; }
  // Starts from the data the frame passed in and lets the edit change it, so a script names just
  // the fields it touches. With an empty edit the frame gets its own values back, which is the
  // "nothing changed" case.
  void GetAppletData(APPLET_INFO& applet, int& run) const override {
    applet = applet_;
    run = run_;
    if (edit_) edit_(applet, run);
  }

 private:
  int answer_;
  std::function<void(APPLET_INFO&, int&)> edit_;
  std::vector<APPLET_INFO>* shown_;
  APPLET_INFO applet_;
  int run_ = 0;
};

// Installs a scripted applet dialog for the lifetime of the object.
class ScopedAppletDialog {
 public:
  // The maker captures this, and each dialog it makes writes into shown. The object therefore has
  // to stay in place, and outlive those dialogs, while it is installed.
  explicit ScopedAppletDialog(std::function<void(APPLET_INFO&, int&)> edit, int answer = platform::ui::IDOK) {
    previous_ = SetAppletDialogMaker([this, edit, answer] {
      return std::make_unique<ScriptedAppletDialog>(answer, edit, &shown);
    });
  }
  // Ends the replacement at scope exit, also when a failed ASSERT leaves the test early.
  ~ScopedAppletDialog() { SetAppletDialogMaker(previous_); }
  // One entry for each SetAppletData call, so its size tells how often the dialog was filled.
  std::vector<APPLET_INFO> shown;

 private:
  AppletDialogMaker previous_;
};

// Makes applet frames through the same hint that the tree's root takes, and holds helpers that
// build the expected page text. The form receives only an include for each applet; the tags
// themselves go to a script file that Script looks up.
class AppletFrameTest : public AnswerScreen {
 protected:
  // Builds the frame through the hint and then sets its rectangle, which is where the expected
  // sizes come from. The result is null if the root made another type of frame.
  DScnFrameAppletC* AddApplet(const APPLET_INFO& applet, int run, VRect rect) {
    FRAME_HINT_APPLET hint;
    hint.coordinates = &tree->coords;
    hint.element = page->MakeForm(kPageFormAnswer);
    hint.applet = applet;
    hint.runBeforeDisplay = run;
    auto* frame = dynamic_cast<DScnFrameAppletC*>(tree->root->CreateChildFrame(&tree->view, &hint));
    // ASSERT needs a function that returns void, so the failure is only noted here and the null
    // check below keeps the helper from crashing.
    EXPECT_NE(frame, nullptr);
    if (frame != nullptr) frame->SetRect(nullptr, rect.left, rect.top, rect.right, rect.bottom);
    return frame;
  }
  std::string Common() { return course.Folder() + "common\\"; }
  // The page's stand-in for an object element: a DIV with the include of its script.
  static std::string Include(const std::string& style, const std::string& name) {
    return "<DIV style=\"" + style + "\">\r\n<script src=\"" + name + ".js\"></script></DIV>\r\n";
  }
  // The script file of the object named so: one document.write line per tag.
  std::string Script(const std::string& name) {
    // The whole path has to match, so a script written to another folder than the page's counts as
    // missing.
    for (const MLManagerC::SCRIPT_FILE& file : scripts) {
      if (file.path == course.Folder() + "d0000001\\" + name + ".js") return file.bytes;
    }
    // Returned as text instead of failing here, so the comparison in the test shows which script
    // was not written.
    return "(no script " + name + ")";
  }
  // Tags are copied as given, without escaping. A backslash in a tag must already be doubled for
  // the script: lib\\quiz.jar in the file is lib\quiz.jar once the page runs it.
  static std::string Writes(std::initializer_list<std::string> tags) {
    std::string out;
    for (const std::string& tag : tags) out += "document.write('" + tag + "');\r\n";
    return out;
  }
};

// A name's number is its place in the list counted from 1, and an empty name uses up its place
// without being written. So null, SCR, empty, TIM gives 0=null 2=SCR 4=TIM. The zero is for a
// lower-case null at the head of the inputs; the outputs write 1=null.
TEST(AppletVariableLists, EmptyNamesSkipAndAFirstNullIsZero) {
  struct Case {
    const char* name;
    // When this is 0 the input list comes out empty even if names are present, as the second case
    // shows with SCR. return_outputs does the same for the outputs.
    int set_inputs;
    StringList inputs;
    int return_outputs;
    StringList outputs;
    const char* in;
    const char* out;
  } cases[] = {
      {"null, SCR, empty, TIM", 1, {"null", "SCR", "", "TIM"}, 0, {"Q01"}, "0=null 2=SCR 4=TIM", ""},
      {"inputs not set", 0, {"SCR"}, 1, {"", "Q02", "Q03"}, "", "2=Q02 3=Q03"},
      {"null not first", 1, {"SCR", "null"}, 0, {}, "1=SCR 2=null", ""},
      {"null in capitals", 1, {"NULL"}, 1, {"null"}, "1=NULL", "1=null"},
      {"only empty names", 1, {"", ""}, 1, {""}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    APPLET_INFO applet;
    applet.setInputs = c.set_inputs;
    applet.inputVariables = c.inputs;
    applet.returnOutputs = c.return_outputs;
    applet.outputVariables = c.outputs;
    // Both strings start with text in them, so the function has to replace what is there even when
    // the list comes out empty.
    std::string in = "x", out = "x";
    BuildAppletVariableLists(applet, in, out);
    EXPECT_EQ(in, c.in);
    EXPECT_EQ(out, c.out);
  }
}

// The full form of the applet element: archive, parameters, both variable lists and the run flag,
// which appears as yelvo_preini="1".
TEST_F(AppletFrameTest, AppletFormWithArchiveInTheCommonFolder) {
  Open();
  APPLET_INFO applet;
  applet.code = "Quiz.class";
  applet.useArchive = 1;
  // The archive lies below the common folder, which is also the codebase, so the element must name
  // it relative to that: lib\quiz.jar instead of the full path.
  applet.archive = Common() + "lib\\quiz.jar";
  applet.params = {{"level", "2"}, {"mode", "a b"}};
  applet.setInputs = 1;
  applet.inputVariables = {"null", "SCR", "", "TIM"};
  applet.returnOutputs = 1;
  applet.outputVariables = {"Q01"};
  // The size in the tag comes from this rectangle: 220 - 20 = 200 wide and 130 - 30 = 100 high.
  AddApplet(applet, 1, {20, 30, 220, 130});
  EXPECT_EQ(FormText(), Include("position:absolute; left:20px; top:30px", "aplt_1"));
  EXPECT_EQ(Script("aplt_1"),
            Writes({"<applet codebase=\"../common\" code=\"Quiz.class\" archive=\"lib\\\\quiz.jar\" width=\"200\" "
                    "height=\"100\" name=\"aplt_1\" VSPACE=\"0\" ALIGN=\"middle\" mayscript=\"true\" scriptable=\"true\" "
                    "TolvexCAI=\"V\" yelvo_in=\"0=null 2=SCR 4=TIM\" yelvo_out=\"1=Q01\" yelvo_preini=\"1\">",
                    "<param name=\"level\" value=\"2\">", "<param name=\"mode\" value=\"a b\">", "</applet>"}));
}

// An archive that is not below the common folder keeps its full path. With neither variable flag
// set, the yelvo_in and yelvo_out attributes are left out instead of being written empty.
TEST_F(AppletFrameTest, ArchiveOutsideTheCommonFolderAndNoVariables) {
  Open();
  APPLET_INFO applet;
  applet.code = "Quiz.class";
  applet.useArchive = 1;
  applet.archive = "C:\\elsewhere\\quiz.jar";
  AddApplet(applet, 0, {0, 0, 50, 40});
  // The same record is changed and used again, while the first frame must still write Quiz.class
  // with its archive.
  applet.code = "Second.class";
  // The archive path is left in the record, so the missing archive attribute of the second applet
  // shows that this flag alone decides.
  applet.useArchive = 0;
  AddApplet(applet, 0, {60, 0, 110, 40});
  // The includes follow the order in which the frames were added, and the names count up with
  // them.
  EXPECT_EQ(FormText(), Include("position:absolute; left:0px; top:0px", "aplt_1") +
                            Include("position:absolute; left:60px; top:0px", "aplt_2"));
  EXPECT_EQ(Script("aplt_1"),
            Writes({"<applet codebase=\"../common\" code=\"Quiz.class\" archive=\"C:\\\\elsewhere\\\\quiz.jar\" "
                    "width=\"50\" height=\"40\" name=\"aplt_1\" VSPACE=\"0\" ALIGN=\"middle\" mayscript=\"true\" "
                    "scriptable=\"true\" TolvexCAI=\"V\" yelvo_preini=\"0\">",
                    "</applet>"}));
  EXPECT_EQ(Script("aplt_2"),
            Writes({"<applet codebase=\"../common\" code=\"Second.class\" width=\"50\" height=\"40\" name=\"aplt_2\" "
                    "VSPACE=\"0\" ALIGN=\"middle\" mayscript=\"true\" scriptable=\"true\" TolvexCAI=\"V\" "
                    "yelvo_preini=\"0\">",
                    "</applet>"}));
}

// A program whose name ends in .dll is written as an object element. Its id and the part after #
// are the name without the ending, and width and height carry px, unlike in the applet element.
TEST_F(AppletFrameTest, DllProgramWritesAnObjectOfItsCurrentSize) {
  Open();
  APPLET_INFO applet;
  applet.code = "Calc.dll";
  applet.width = 10;  // stale: the frame is resized below
  applet.height = 10;
  applet.returnOutputs = 1;
  applet.outputVariables = {"Q05"};
  applet.params = {{"k", "v"}};
  DScnFrameAppletC* frame = AddApplet(applet, 0, {5, 6, 105, 56});
  // The rectangle starts at 100 by 50 and grows by 20 and 10, so the tag must say 120px and 60px,
  // not the 10 by 10 in the record.
  frame->ResizeBy(&tree->view, 0, 0, 20, 10);
  EXPECT_EQ(FormText(), Include("position:absolute; left:5px; top:6px", "aplt_1"));
  EXPECT_EQ(Script("aplt_1"),
            Writes({"<object classid=\"clsid:a399591c-0fd0-41f8-9d25-bd76f632415f\" name=\"aplt_1\" id=\"Calc\" "
                    "vjscodebase=\"./Calc.dll#Calc\" width=\"120px\" height=\"60px\" vspace=\"0\" align=\"middle\" "
                    "tolvexcai=\"V\" yelvo_out=\"1=Q05\" yelvo_preini=\"0\">",
                    "<param name=\"k\" value=\"v\">", "</object>"}));
}

// The number counts applet frames alone: the text frame added between the two does not turn the
// second into 3.
TEST_F(AppletFrameTest, DisplayNamesCountAppletFrames) {
  Open();
  DScnFrameAppletC* first = AddApplet({}, 0, {0, 0, 10, 10});
  tree->Add(kFrameText);
  DScnFrameAppletC* second = AddApplet({}, 0, {0, 0, 10, 10});
  // The blank after the last hex escape also ends it. A digit placed directly behind would be read
  // as part of the escape.
  EXPECT_EQ(first->GetDisplayName(), "Java\xB1\xCC\xDF\xDA\xAF\xC4 1");
  EXPECT_EQ(second->GetDisplayName(), "Java\xB1\xCC\xDF\xDA\xAF\xC4 2");
  EXPECT_EQ(second->GetAppletName(), "aplt_2");
}

// The undo snapshot of properties and the frame record, written by hand from their tables.
TEST_F(AppletFrameTest, SnapshotAndRecordBytes) {
  Open();
  APPLET_INFO applet;
  applet.code = "A.class";
  applet.useArchive = 1;
  applet.archive = "x.jar";
  applet.params = {{"p", "1"}};
  applet.setInputs = 1;
  applet.inputVariables = {"SCR"};
  DScnFrameAppletC* frame = AddApplet(applet, 1, {10, 20, 40, 60});
  // The strings are built with explicit lengths, because the plain constructor stops at the first
  // zero byte: "A.class" has 7 characters and its end byte makes 8. The four numbers after the
  // archive are left, top, width and height, so the rectangle 10, 20, 40, 60 is stored as 10, 20,
  // 30, 40. The parameter text is split into two literals, as "\01" would be read as one octal
  // escape.
  const std::string record_body = std::string("A.class\0", 8) + '\1' + std::string("x.jar\0", 6) + Be32(10) + Be32(20) +
                                  Be32(30) + Be32(40) + Be32(1) + Be32(6) + Be32(4) + std::string("p\0" "1\0", 4) +
                                  '\1' + Be32(1) + std::string("SCR\0", 4) + '\0' + Be32(0);
  ByteArrayC state;
  frame->SaveState(kUndoProperties, state);
  // The snapshot is the applet record followed by one byte for the run flag, 1 here.
  EXPECT_EQ(state.ToBytes(), record_body + '\1');

  const std::string base_block = Be32(30) + Be32(40) + '\0' + Be32(0xFFFFFF) + Be32(0);
  ByteArrayC record;
  frame->WriteFrameBytes(record);
  // The leading length counts the whole record, itself included: 8 for the two numbers in front,
  // 17 for the base block, 61 for the applet record and 1 for the run flag, 87 in all.
  const std::string expected = Be32(static_cast<std::uint32_t>(8 + base_block.size() + record_body.size() + 1)) +
                               Be32(10) + base_block + record_body + '\1';
  EXPECT_EQ(record.ToBytes(), expected);

  ByteArrayC deleted;
  frame->SaveState(kUndoDeleted, deleted);
  // A deleted frame is stored as its complete record with a zero and its corner, 10 and 20, in
  // front.
  EXPECT_EQ(deleted.ToBytes(), Be32(0) + Be32(10) + Be32(20) + expected);
}

// Covers three kinds of snapshot: a good one, an empty one, which is refused with 0, and one whose
// numbers are too large to add up.
TEST_F(AppletFrameTest, RestoringPropertiesPutsRecordFlagAndRectangleBack) {
  Open();
  APPLET_INFO applet;
  applet.code = "A.class";
  DScnFrameAppletC* frame = AddApplet(applet, 0, {10, 20, 40, 60});
  ByteArrayC before;
  frame->SaveState(kUndoProperties, before);
  // The record and the rectangle are changed directly, without an undo step, so the snapshot taken
  // before is the only way back.
  frame->GetAppletInfo()->code = "B.class";
  frame->SetRect(&tree->view, 0, 0, 5, 5);
  ASSERT_EQ(frame->RestoreState(&tree->view, kUndoProperties, before), 1);
  EXPECT_EQ(frame->GetApplet().code, "A.class");
  EXPECT_EQ(frame->GetRect(), (VRect{10, 20, 40, 60}));
  EXPECT_EQ(frame->GetRunBeforeDisplay(), 0);
  EXPECT_EQ(frame->RestoreState(&tree->view, kUndoProperties, ByteArrayC()), 0);

  // A damaged snapshot whose edges pass the range of int keeps its edges at the limit.
  APPLET_INFO far;
  // Left plus width is 0x7FFFFFF0 + 0x100 = 0x800000F0, and top plus height is 5 + 0x7FFFFFFF =
  // 0x80000004. Both pass the largest int, and signed overflow is undefined in C++, so the right
  // and bottom edges must be held at 0x7FFFFFFF.
  far.left = 0x7FFFFFF0;
  far.top = 5;
  far.width = 0x100;
  far.height = 0x7FFFFFFF;
  ByteArrayC damaged;
  far.WriteBytes(damaged);
  // The run flag byte that follows the record in a properties snapshot.
  damaged.Add(0);
  ASSERT_EQ(frame->RestoreState(&tree->view, kUndoProperties, damaged), 1);
  EXPECT_EQ(frame->GetRect(), (VRect{0x7FFFFFF0, 5, 0x7FFFFFFF, 0x7FFFFFFF}));
}

// Each case gives a dialog reply and says whether EditProperties should accept it. The table
// covers replies that count as no change, the archive rule for jar, class and dll files, and a new
// size and place.
TEST_F(AppletFrameTest, EditPropertiesTakesOnlyARealChange) {
  Open();
  vt_test::TempDir outside;
  vt_test::WriteFileBytes(outside / "quiz.jar", "jar");
  vt_test::WriteFileBytes(outside / "Main.class", "class");
  vt_test::WriteFileBytes(outside / "prog.dll", "dll");
  const std::string jar = vt_test::InternalPath(outside / "quiz.jar");
  const std::string klass = vt_test::InternalPath(outside / "Main.class");
  const std::string dll = vt_test::InternalPath(outside / "prog.dll");
  // This file is never written, so copying it has to fail.
  const std::string missing_dll = vt_test::InternalPath(outside / "gone.dll");

  struct Case {
    const char* name;
    int answer;
    std::function<void(APPLET_INFO&, int&)> edit;
    bool changed;
    int use_archive;
    std::string archive;
    VRect rect;
  } cases[] = {
      {"cancel", platform::ui::IDCANCEL, [](APPLET_INFO& a, int&) { a.code = "X.class"; }, false, 0, "", {10, 20, 40, 60}},
      {"nothing changed", platform::ui::IDOK, {}, false, 0, "", {10, 20, 40, 60}},
      {"variable names differ only in case", platform::ui::IDOK,
       [](APPLET_INFO& a, int&) { a.inputVariables = {"scr"}; }, false, 0, "", {10, 20, 40, 60}},
      {"run before display", platform::ui::IDOK, [](APPLET_INFO&, int& run) { run = 1; }, true, 0, "", {10, 20, 40, 60}},
      {"a jar is copied into common", platform::ui::IDOK,
       [&](APPLET_INFO& a, int&) {
         // The jar ends up in the common folder, and the record must name the copy there, not the
         // path the author chose.
         a.useArchive = 1;
         a.archive = jar;
       },
       true, 1, Common() + "quiz.jar", {10, 20, 40, 60}},
      {"a class file clears the archive", platform::ui::IDOK,
       [&](APPLET_INFO& a, int&) {
         // The edit counts as a change although the flag and the archive end as they began, 0 and
         // empty.
         a.useArchive = 1;
         a.archive = klass;
       },
       true, 0, "", {10, 20, 40, 60}},
      {"a dll goes beside the page and clears the archive", platform::ui::IDOK,
       [&](APPLET_INFO& a, int&) {
         // The dll is copied into the page's own folder, which the last line of the test checks,
         // and is not kept as an archive.
         a.useArchive = 1;
         a.archive = dll;
       },
       true, 0, "", {10, 20, 40, 60}},
      {"a dll that cannot be copied changes nothing", platform::ui::IDOK,
       [&](APPLET_INFO& a, int&) {
         a.useArchive = 1;
         a.archive = missing_dll;
         // The code is edited too, to show that a failed copy rejects the whole reply: the frame
         // must still say A.class.
         a.code = "Other.class";
       },
       false, 0, "", {10, 20, 40, 60}},
      {"size and place", platform::ui::IDOK,
       [](APPLET_INFO& a, int&) {
         // Only left and width are given. The right edge becomes 70 + 100 = 170, while top 20 and
         // bottom 60 stay.
         a.left = 70;
         a.width = 100;
       },
       true, 0, "", {70, 20, 170, 60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    APPLET_INFO applet;
    applet.code = "A.class";
    applet.setInputs = 1;
    applet.inputVariables = {"SCR"};
    DScnFrameAppletC* frame = AddApplet(applet, 0, {10, 20, 40, 60});
    ScopedAppletDialog dialog(c.edit, c.answer);
    const int modified = tree->screen.modified;
    EXPECT_EQ(frame->EditProperties(&tree->view), c.changed);
    // The dialog must be filled exactly once, in the cancelled case as well.
    ASSERT_EQ(dialog.shown.size(), 1u);
    // The record given to AddApplet had no width set, so 30 can only come from the rectangle, 40 -
    // 10.
    EXPECT_EQ(dialog.shown[0].width, 30);  // the frame's size went into the dialog
    EXPECT_EQ(frame->GetApplet().useArchive, c.use_archive);
    EXPECT_EQ(frame->GetApplet().archive, c.archive);
    EXPECT_EQ(frame->GetRect(), c.rect);
    // A reply that is not taken must leave no trace: code, run flag and modified count are as
    // before.
    if (!c.changed) {
      EXPECT_EQ(frame->GetApplet().code, "A.class");
      EXPECT_EQ(frame->GetRunBeforeDisplay(), 0);
      EXPECT_EQ(tree->screen.modified, modified);
    }
  }
  // The paths in the records do not prove that anything was copied, so the files themselves are
  // looked up on disk.
  EXPECT_TRUE(std::filesystem::exists(course.NativeFolder() / "common" / "quiz.jar"));
  EXPECT_TRUE(std::filesystem::exists(course.NativeFolder() / "d0000001" / "prog.dll"));
}

}  // namespace
