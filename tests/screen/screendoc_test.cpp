// The screen document over a course on disk: opening a page by path, the window title rule,
// the modified marks, saving (golden files, answer trimming, the trial-count and retry questions,
// the folder clean-up), closing with and without the save question, renaming and the
// new-document rule.
#include <gtest/gtest.h>

#include "core/appenv.h"
#include "core/viewmsg.h"
#include "core/winmsg.h"
#include "formats/scnanswer.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "screen/scnbase.h"
#include "screen/scndoc.h"
#include "screen_support.h"
#include "screendoc_support.h"

namespace {

using platform::text::Sjis;
using namespace platform::ui;
using screen_test::FakeScreenGroups;
using screen_test::FakeView;
using screen_test::RecordingMainWindow;
using screen_test::ScriptedScreenDialogs;
using screen_test::StandInFrame;
using screen_test::StandInKinds;
using screen_test::TempCourse;
using screen_test::TitledPage;

// Both texts are stored in the encoding of the source and pass through Sjis() in each comparison,
// because the recorded boxes hold CP932 bytes. Comparing them unconverted would fail on every
// Japanese character.
const char* const kRetryText =
    "ファイルの保存ができませんでした。\nもう一度保存処理を試みますか？\n\n"
    "ブラウザが起動中ならば、ブラウザを閉じて[はい]を押して下さい。";
const char* const kTrialText = "試行回数が未設定か不正な情報が入っています\n試行回数を１回で保存しますか？";

// Resets the course-closing flag however the test ends.
struct SaveWithoutAskingFlag {
  // The flag is global state behind a free function, so it outlives the test that sets it. The
  // destructor sets it to 0, not to the value found before; nesting two of these would therefore
  // clear the outer one early.
  explicit SaveWithoutAskingFlag(int flag) { SetSaveWithoutAsking(flag); }
  ~SaveWithoutAskingFlag() { SetSaveWithoutAsking(0); }
};

class ScreenDocTest : public ::testing::Test {
 protected:
  // A test that arms a write failure and then leaves early through a failed ASSERT would skip its
  // own reset. Doing it again here keeps the failure from reaching the next test.
  ~ScreenDocTest() override { platform::fs::testing::FailWriteStep(0); }

  // The id is appended straight to the folder, so this relies on Folder() ending in a separator.
  // With the defaults, d0000001 gives the course folder followed by d0000001\text.html.
  std::string PagePath(const std::string& id, const std::string& name = "text.html") {
    return course.Folder() + id + "\\" + name;
  }
  // A new frame of a kind on the document's screen, its element in the page.
  StandInFrame* AddFrame(DScreenC& doc, int kind) {
    // Needs a document whose page is open: the coordinates, the page object and the root frame all
    // come from its screen. Adding a frame is already an edit, which several tests rely on to get
    // a modified document without touching the frame further.
    DScnBaseC* screen = doc.GetScreen();
    FRAME_HINT_BASE hint(kind);
    hint.coordinates = screen->GetCoordinates();
    hint.element = screen->GetPageObject()->MakeForm(0);
    auto* frame = static_cast<StandInFrame*>(screen->GetRoot()->CreateChildFrame(nullptr, &hint));
    // Left, top, right, bottom: a frame 100 wide and 50 high, well inside the 800 by 620 page, so
    // it does not stretch the root frame.
    if (frame != nullptr) frame->SetRect(nullptr, 10, 20, 110, 70);
    return frame;
  }
  // Texts of the boxes shown, in CP932.
  std::vector<std::string> BoxTexts() {
    // Boxes accumulate until course.ui.Clear(), so comparing the whole list checks the number and
    // order of the questions as well as their wording.
    std::vector<std::string> texts;
    for (const auto& box : course.ui.boxes()) texts.push_back(box.text);
    return texts;
  }

  TempCourse course;
  StandInKinds kinds;
};

TEST_F(ScreenDocTest, OpensAPageOfTheCourseByPath) {
  course.WriteScreen("d0000001", TitledPage("Lesson"), screen_test::kNewScreenScnHex);
  struct Case {
    const char* name;
    std::string path;
    bool opens;
    bool box;
  };
  // Two sorts of refusal are told apart. A file in the course with the wrong extension is reported
  // in a box, while a path outside the course, including one that leaves it through .., and an
  // empty path are turned down silently.
  const Case cases[] = {
      {"html", PagePath("d0000001"), true, false},
      {"htm, any case", PagePath("d0000001", "TEXT.HTM"), true, false},
      {"another extension", PagePath("d0000001", "text.txt"), false, true},
      {"outside the course", "Z:\\elsewhere\\d0000001\\text.html", false, false},
      {"out of the course by ..", course.Folder() + "..\\c0000002\\d0000001\\text.html", false, false},
      {"no path", "", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    course.ui.Clear();
    DScreenC doc;
    EXPECT_EQ(doc.OnOpenDocument(c.path), c.opens);
    ASSERT_EQ(course.ui.boxes().size(), c.box ? 1u : 0u);
    if (c.box) {
      // The file as Linux writes it, as every path a user reads.
      EXPECT_EQ(course.ui.boxes()[0].text,
                Sjis("ファイル(") + platform::fs::ToUserPath(c.path) + Sjis(")が開けませんでした。"));
      // A plain byte search is enough here. In CP932 the second byte of some characters equals the
      // backslash, but no Japanese character of this message has such a byte, so a hit would come
      // from the path.
      EXPECT_EQ(course.ui.boxes()[0].text.find('\\'), std::string::npos);
    }
    // The undo object separates a path that was refused from one that was tried: refused paths
    // leave it null, while the screen without a control file below still gets one.
    EXPECT_EQ(doc.GetUndoRedo() != nullptr, c.opens);
    if (!c.opens) continue;
    EXPECT_EQ(doc.GetObjectId(), "d0000001");
    EXPECT_EQ(doc.GetTitle(), "Lesson : d0000001");
    // Opening also sets the title and fits the root frame. Neither may count as a change, or
    // closing an untouched screen would ask to save it.
    EXPECT_EQ(doc.GetModifiedRaw(), 0);
    // Sharing the object with the cache is what lets the other tests look at a document's edits
    // through course.Page() and course.Control().
    EXPECT_EQ(doc.GetScreen()->GetPageObject(), course.Page("d0000001")) << "the cache's own object";
    EXPECT_EQ(doc.GetScreen()->GetCtrlObject(), course.Control("d0000001"));
  }
  // A screen whose learning-control file is missing does not open; its id is forgotten.
  course.WriteScreen("d0000002", TitledPage("No control"), "");
  DScreenC doc;
  EXPECT_FALSE(doc.OnOpenDocument(PagePath("d0000002")));
  EXPECT_EQ(doc.GetScreen()->GetScreenId(), "");
  EXPECT_NE(doc.GetUndoRedo(), nullptr) << "made also when the screen could not be opened";
}

// The group's id is the screen's id with the first letter replaced by f: t0000001 and e0000001
// both look up f0000001, and t0000002 looks up f0000002. The letter t gives the start wording, e
// the end wording, and other ids use the page's own title.
TEST_F(ScreenDocTest, StartAndEndScreensAreNamedAfterTheirScreenGroup) {
  FakeScreenGroups groups;
  groups.titles["f0000001"] = Sjis("算数");
  struct Case {
    const char* id;
    std::string title;
  };
  const Case cases[] = {
      {"t0000001", Sjis("「算数」の開始 : t0000001")},
      {"e0000001", Sjis("「算数」の終了 : e0000001")},
      {"t0000002", Sjis("「f0000002」の開始 : t0000002")},  // no flow file: the group's id
      {"T0000001", "Page : T0000001"},                         // only a small t names a start screen
      {"d0000001", "Page : d0000001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // Ids beginning with d are written with a control file and the rest without, so T0000001 also
    // shows that a capital T opens without one even though it gets an ordinary title.
    course.WriteScreen(c.id, TitledPage("Page"), c.id[0] == 'd' ? screen_test::kNewScreenScnHex : "");
    DScreenC doc;
    std::vector<std::string> sunk;
    doc.SetTitleSink([&sunk](const std::string& title) { sunk.push_back(title); });
    ASSERT_TRUE(doc.OnOpenDocument(PagePath(c.id)));
    EXPECT_EQ(doc.GetTitle(), c.title);
    // Comparing with a list of one title also proves that the open reports it once, not once per
    // step of loading.
    EXPECT_EQ(sunk, std::vector<std::string>{c.title}) << "the window layer is told the title";
    doc.UpdateTitle();
    EXPECT_EQ(doc.GetTitle(), c.title);
    EXPECT_EQ(doc.GetScreen()->GetCtrlObject() != nullptr, c.id[0] == 'd') << "start and end screens have none";
  }
  // The title was worked out twice per document, at the open and by UpdateTitle(), yet each group
  // was asked for once. UpdateTitle() therefore reuses the name found at the open. The last two
  // cases add nothing, as they have no group.
  EXPECT_EQ(groups.asked, (std::vector<std::string>{"f0000001", "f0000001", "f0000002"}));
}

TEST_F(ScreenDocTest, ChangesMarkScreenPageAndDocument) {
  course.WriteScreen("d0000001", TitledPage("Lesson"), screen_test::kNewScreenScnHex);
  DScreenC doc;
  ASSERT_TRUE(doc.OnOpenDocument(PagePath("d0000001")));
  DScnBaseC* screen = doc.GetScreen();
  EXPECT_FALSE(screen->IsModified());
  // From here one edit must show in four places: the screen's own flag, the page object, the
  // document's flag and the combined answer of IsModified().
  AddFrame(doc, kFrameText)->SetBackColor(1, 0x00FF00);
  EXPECT_EQ(screen->GetModifiedFlag(), 1);
  EXPECT_TRUE(screen->GetPageObject()->IsModified());
  EXPECT_EQ(doc.GetModifiedRaw(), 1);
  EXPECT_TRUE(screen->IsModified());
  // Clearing has to reach the page object as well as the two flags, since IsModified() would still
  // be true if the page alone stayed modified.
  doc.ClearDocModified();
  EXPECT_EQ(doc.GetModifiedRaw(), 0);
  EXPECT_FALSE(screen->IsModified());

  // Either borrowed object alone makes the screen modified.
  course.Control("d0000001")->SetModified();
  EXPECT_TRUE(screen->IsModified());
  EXPECT_EQ(doc.GetModifiedRaw(), 0) << "the document's flag is its own";
  doc.ClearDocModified();
  course.Page("d0000001")->SetModified();
  EXPECT_TRUE(screen->IsModified());
  doc.SetDocModified();
  EXPECT_EQ(doc.GetModifiedRaw(), 1);

  // Objects the cache dropped are forgotten, not used.
  GetFileManager().DiscardAll();
  EXPECT_FALSE(screen->IsPageObjectValid());
  EXPECT_FALSE(screen->IsCtrlObjectValid());
  EXPECT_EQ(screen->GetPageObject(), nullptr);
  // Runs with both objects gone, so the clearing must cope with null. The document's flag was
  // still 1 from the call above.
  doc.ClearDocModified();
  EXPECT_FALSE(screen->IsModified());
}

// The page read had no reference to the player's script library: the saved page has it after TITLE.
TEST_F(ScreenDocTest, SaveWritesTheGoldenFilesAndTrimsTheAnswers) {
  course.WriteScreen("d0000001", TitledPage("Lesson"), screen_test::kNewScreenScnHex);
  // Nothing in the page refers to this file, which makes it a candidate for the folder clean-up
  // that follows a save.
  vt_test::WriteFileBytes(course.NativeFolder() / "d0000001" / "obj00009.png", "unused");
  DScreenC doc;
  ASSERT_TRUE(doc.OnOpenDocument(PagePath("d0000001")));
  StandInFrame* answer = AddFrame(doc, kFrameAnswer);
  // The number of inputs in the frame decides how many answer records survive the save: two
  // records against one input leaves one.
  answer->inputs = 1;
  // Two answer records, one input: the second record goes. The trial count is unset.
  auto control = course.Control("d0000001");
  FDScnAnssC answers;
  answers.AddCopy(nullptr);
  answers.AddCopy(nullptr);
  control->SetAnswers(&answers, nullptr);
  SCN_FRAME_INFO info;
  control->GetFrameInfo(info);
  // A count of 0 is what brings up the trial-count question. The Yes queued below lets the save go
  // on with a count of 1, checked again after the save.
  info.attempts = 0;
  control->SetFrameInfo(info);
  course.ui.QueueAnswer(IDYES);
  // Set before the save to show that saving one document does not clear the course's dirty state,
  // which must still be set at the end.
  GetAppEnv().SetCourseDirty();
  ASSERT_TRUE(GetAppEnv().IsCourseDirty());

  ASSERT_TRUE(doc.SaveDocument());
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{Sjis(kTrialText)});
  EXPECT_EQ(course.ui.boxes()[0].style, MB_YESNO | MB_ICONINFORMATION);
  // Both files are compared byte for byte, so any change to the writer's spacing, line ends or
  // order of output breaks this test and calls for new golden files.
  EXPECT_EQ(vt_test::ReadFileBytes(course.NativeFolder() / "d0000001" / "text.html"),
            vt_test::ReadFileBytes(vt_test::DataFile("screendoc/saved_text.html")));
  EXPECT_EQ(vt_test::ReadFileBytes(course.NativeFolder() / "d0000001" / "frame.scn"),
            vt_test::HexFixture("screendoc/saved_frame.scn.hex"));
  std::unique_ptr<FDScnAnswerC> click;
  // The same list is filled again from the control object. It held two records before, so a count
  // of 1 also shows that the old content is replaced and not added to.
  control->GetAnswers(answers, click);
  EXPECT_EQ(answers.GetCount(), 1);
  control->GetFrameInfo(info);
  EXPECT_EQ(info.attempts, 1);
  EXPECT_FALSE(std::filesystem::exists(course.NativeFolder() / "d0000001" / "obj00009.png")) << "the clean-up ran";
  EXPECT_EQ(doc.GetModifiedRaw(), 0);
  EXPECT_FALSE(doc.GetScreen()->IsModified());
  EXPECT_TRUE(GetAppEnv().IsCourseDirty());
}

TEST_F(ScreenDocTest, SaveMarksTheCourseChangedOnlyAfterChanges) {
  course.WriteScreen("d0000001", TitledPage("Lesson"), screen_test::kNewScreenScnHex);
  DScreenC doc;
  ASSERT_TRUE(doc.OnOpenDocument(PagePath("d0000001")));
  // Starts from an unchanged course, so that a dirty course later on can be put down to the save
  // under test.
  GetMaterialMan().SetChanged(false);
  EXPECT_FALSE(GetAppEnv().IsCourseDirty());
  // A save with nothing to write still succeeds, but must leave the course as it was. Once the
  // document is marked modified, the same call makes the course dirty.
  ASSERT_TRUE(doc.SaveScreen());
  EXPECT_FALSE(GetAppEnv().IsCourseDirty());
  doc.SetDocModified();
  ASSERT_TRUE(doc.SaveScreen());
  EXPECT_TRUE(GetAppEnv().IsCourseDirty());
}

TEST_F(ScreenDocTest, ATrialCountRefusedFailsTheSaveUnlessTheCourseIsClosing) {
  course.WriteScreen("d0000001", TitledPage("Lesson"), screen_test::kNewScreenScnHex);
  // The question is put and answered No in both rounds. With the flag at 0 the refusal fails the
  // save and the document stays modified; with it at 1 the save goes through regardless and the
  // modified flag is cleared.
  for (int closing : {0, 1}) {
    SCOPED_TRACE(closing);
    SaveWithoutAskingFlag flag(closing);
    course.ui.Clear();
    DScreenC doc;
    ASSERT_TRUE(doc.OnOpenDocument(PagePath("d0000001")));
    AddFrame(doc, kFrameAnswer);
    auto control = course.Control("d0000001");
    FDScnAnssC answers;
    answers.AddCopy(nullptr);
    control->SetAnswers(&answers, nullptr);
    SCN_FRAME_INFO info;
    control->GetFrameInfo(info);
    info.attempts = 0;
    control->SetFrameInfo(info);
    course.ui.QueueAnswer(IDNO);
    EXPECT_EQ(doc.SaveScreen(), closing == 1);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{Sjis(kTrialText)});
    EXPECT_EQ(doc.GetModifiedRaw(), closing == 1 ? 0 : 1);
    // The edited page and control live in the cache, not in the document. Without dropping them
    // the second round would start from the first round's frame and trial count, not from the
    // files.
    GetFileManager().DiscardAll();
  }
}

// A write that fails asks whether to retry: Yes tries again, No gives up with the screen still
// modified. A frame that cannot write itself fails the same way.
TEST_F(ScreenDocTest, AFailedWriteAsksUntilWrittenOrGivenUp) {
  course.WriteScreen("d0000001", TitledPage("Lesson"), screen_test::kNewScreenScnHex);
  struct Case {
    const char* name;
    bool frame_fails;
    std::vector<int> answers;
    bool saved;
    std::size_t questions;
  };
  // An injected write failure is used up by one attempt, so answering Yes succeeds after a single
  // question. A frame that fails does so on every attempt, so Yes leads to a second question and
  // it takes a No to end the loop.
  const Case cases[] = {
      {"write fails, Yes", false, {IDYES}, true, 1},
      {"write fails, No", false, {IDNO}, false, 1},
      {"frame fails, Yes, No", true, {IDYES, IDNO}, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    course.ui.Clear();
    DScreenC doc;
    ASSERT_TRUE(doc.OnOpenDocument(PagePath("d0000001")));
    StandInFrame* frame = AddFrame(doc, kFrameText);
    frame->fails_to_write = c.frame_fails;
    for (int answer : c.answers) course.ui.QueueAnswer(answer);
    if (!c.frame_fails) platform::fs::testing::FailWriteStep(1);
    EXPECT_EQ(doc.SaveScreen(), c.saved);
    platform::fs::testing::FailWriteStep(0);
    ASSERT_EQ(course.ui.boxes().size(), c.questions);
    for (const auto& box : course.ui.boxes()) {
      EXPECT_EQ(box.text, Sjis(kRetryText));
      EXPECT_EQ(box.style, MB_YESNO | MB_ICONEXCLAMATION);
    }
    EXPECT_EQ(doc.GetModifiedRaw(), c.saved ? 0 : 1);
    // The page's flag has to agree with the document's. If a failed save cleared either one, a
    // later close could drop the edits without a question.
    EXPECT_EQ(course.Page("d0000001")->IsModified(), !c.saved);
    GetFileManager().DiscardAll();
  }
}

TEST_F(ScreenDocTest, AStartScreenSavesWithoutALearningControlFile) {
  course.WriteScreen("t0000001", TitledPage("Start"), "");
  DScreenC doc;
  ASSERT_TRUE(doc.OnOpenDocument(PagePath("t0000001")));
  AddFrame(doc, kFrameText);
  ASSERT_TRUE(doc.SaveScreen());
  // A start screen has no control object, so the save must skip that half without failing and
  // without creating the file.
  EXPECT_FALSE(std::filesystem::exists(course.NativeFolder() / "t0000001" / "frame.scn"));
  EXPECT_NE(vt_test::ReadFileBytes(course.NativeFolder() / "t0000001" / "text.html").find("frameInit()"),
            std::string::npos);
}

TEST_F(ScreenDocTest, ClosingAsksAndSettlesTheChanges) {
  course.WriteScreen("d0000001", TitledPage("Lesson"), screen_test::kNewScreenScnHex);
  // The Yes case overwrites the page, so the original bytes are kept and put back at the start of
  // each case. They also serve to tell whether a case wrote the file.
  const std::string on_disk = vt_test::ReadFileBytes(course.NativeFolder() / "d0000001" / "text.html");
  struct Case {
    const char* name;
    int answer;
    bool closes;
    bool saved;
    bool released;
  };
  const Case cases[] = {
      {"Yes", IDYES, true, true, false},
      {"No", IDNO, true, false, true},
      {"Cancel", IDCANCEL, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vt_test::WriteFileBytes(course.NativeFolder() / "d0000001" / "text.html", on_disk);
    course.ui.Clear();
    // Needed for the question to appear at all: without a main window the close saves without
    // asking.
    RecordingMainWindow main;
    DScreenC doc;
    ASSERT_TRUE(doc.OnOpenDocument(PagePath("d0000001")));
    AddFrame(doc, kFrameText);
    // Holding this shared reference keeps the edited page alive after the cache lets go of it. A
    // page read again therefore cannot land at the same address, which makes the pointer
    // comparison below reliable.
    const auto edited = course.Page("d0000001");
    course.ui.QueueAnswer(c.answer);
    EXPECT_EQ(doc.OnCloseDocument(), c.closes);
    ASSERT_EQ(course.ui.boxes().size(), 1u);
    EXPECT_EQ(course.ui.boxes()[0].text, Sjis("ﾄﾞｷｭﾒﾝﾄに変更があります。\n変更を保存しますか？"));
    EXPECT_EQ(doc.GetModifiedRaw(), c.closes ? 0 : 1);
    EXPECT_EQ(vt_test::ReadFileBytes(course.NativeFolder() / "d0000001" / "text.html") != on_disk, c.saved);
    // Dropped edits: the cache holds a page read again from disk.
    const auto now = course.Page("d0000001");
    EXPECT_EQ(now != edited, c.released);
    EXPECT_FALSE(c.released && now->IsModified());
    // Must come before the drain, which empties the queue. Answering No is the one case that posts
    // here, because the course tree and the flow views may show state from the edits just dropped.
    EXPECT_EQ(IsMessageWaiting(&main, UM_REBUILD_COURSE_TREE), c.released);
    EXPECT_EQ(IsMessageWaiting(&main, UM_BROADCAST_TO_VIEWS, UM_VIEW_RELOAD_FLOW), c.released);
    EXPECT_EQ(DrainPostedMessages(), c.released ? 2u : 0u);
    if (c.released) {
      ASSERT_EQ(main.received.size(), 2u);
      EXPECT_EQ(main.received[0].message, UM_REBUILD_COURSE_TREE);
      EXPECT_EQ(main.received[1].message, UM_BROADCAST_TO_VIEWS);
      EXPECT_EQ(main.received[1].wparam, UM_VIEW_RELOAD_FLOW);
      // The hub reads a zero lparam as "wparam points at a broadcast record".
      EXPECT_EQ(main.received[1].lparam, 1);
    }
    GetFileManager().DiscardAll();
  }
}

TEST_F(ScreenDocTest, ClosingUnchangedPostsOnceWhileTheSameMessagesWait) {
  course.WriteScreen("d0000001", TitledPage("Lesson"), screen_test::kNewScreenScnHex);
  RecordingMainWindow main;
  // Each close of an unchanged document posts two messages. The queue is not drained between the
  // rounds, so posting without a check for waiting ones would give 4 instead of 2.
  for (int i = 0; i < 2; ++i) {
    DScreenC doc;
    ASSERT_TRUE(doc.OnOpenDocument(PagePath("d0000001")));
    EXPECT_TRUE(doc.OnCloseDocument());
  }
  EXPECT_TRUE(course.ui.boxes().empty()) << "nothing to ask about";
  EXPECT_EQ(DrainPostedMessages(), 2u) << "the second close found both messages waiting";
}

TEST_F(ScreenDocTest, WhileTheCourseClosesTheScreenSavesWithoutAskingAndStaysOpenWhenThatFails) {
  course.WriteScreen("d0000001", TitledPage("Lesson"), screen_test::kNewScreenScnHex);
  RecordingMainWindow main;
  // The flag silences the question about saving changes but not the retry question, which the
  // second half still expects after a failed write.
  SaveWithoutAskingFlag closing(1);
  {
    DScreenC doc;
    ASSERT_TRUE(doc.OnOpenDocument(PagePath("d0000001")));
    AddFrame(doc, kFrameText);
    EXPECT_TRUE(doc.OnCloseDocument());
    EXPECT_TRUE(course.ui.boxes().empty());
    EXPECT_NE(vt_test::ReadFileBytes(course.NativeFolder() / "d0000001" / "text.html").find("frameInit()"),
              std::string::npos);
  }
  // A failing save keeps the document open with its edits; the cache still holds the modified
  // page, so the course close that follows stops instead of losing them.
  DScreenC doc;
  ASSERT_TRUE(doc.OnOpenDocument(PagePath("d0000001")));
  AddFrame(doc, kFrameText)->fails_to_write = true;
  // The frame fails on every attempt, so the retry question would come back after a Yes; No is
  // what ends it.
  course.ui.QueueAnswer(IDNO);
  EXPECT_FALSE(doc.OnCloseDocument());
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{Sjis(kRetryText)});
  EXPECT_EQ(doc.GetModifiedRaw(), 1);
  ASSERT_NE(course.Page("d0000001"), nullptr);
  EXPECT_EQ(course.Page("d0000001"), doc.GetScreen()->GetPageObject());
  EXPECT_TRUE(course.Page("d0000001")->IsModified());
  // Neither close drained the queue, so this covers both: the one that saved posted no rebuild,
  // and the one that failed posted none either.
  EXPECT_FALSE(IsMessageWaiting(&main, UM_REBUILD_COURSE_TREE));
}

TEST_F(ScreenDocTest, WithoutAMainWindowTheScreenSavesWithoutAsking) {
  course.WriteScreen("d0000001", TitledPage("Lesson"), screen_test::kNewScreenScnHex);
  // A precondition: a main window left installed by another test would make the close ask, and the
  // test would then be checking something else.
  ASSERT_EQ(GetMainWindowTarget(), nullptr);
  DScreenC doc;
  ASSERT_TRUE(doc.OnOpenDocument(PagePath("d0000001")));
  doc.SetDocModified();
  EXPECT_TRUE(doc.OnCloseDocument());
  EXPECT_TRUE(course.ui.boxes().empty());
  EXPECT_EQ(doc.GetModifiedRaw(), 0);
}

TEST_F(ScreenDocTest, RenameAsksThenHandsTheNameToTheCourseTree) {
  course.WriteScreen("d0000001", TitledPage("Lesson"), screen_test::kNewScreenScnHex);
  ScriptedScreenDialogs dialogs;
  RecordingMainWindow main;
  FakeView view;
  DScreenC doc;
  // Without a view the rename is refused before the question, as the empty list of boxes on the
  // next line shows.
  EXPECT_FALSE(doc.Rename()) << "no view";
  EXPECT_TRUE(course.ui.boxes().empty());
  doc.AttachView(&view);
  ASSERT_TRUE(doc.OnOpenDocument(PagePath("d0000001")));
  dialogs.name_entered = "New name";
  struct Case {
    const char* name;
    int answer;
    bool dialog_ok;
    bool renamed;
    int dialogs_made;
  };
  // The last column is a running total, since name_made is not reset between cases: the cancelled
  // question makes no dialog, the cancelled dialog makes the first and the successful rename the
  // second. Reordering the cases means recounting it.
  const Case cases[] = {
      {"question cancelled", IDCANCEL, true, false, 0},
      {"dialog cancelled", IDOK, false, false, 1},
      {"renamed", IDOK, true, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    course.ui.Clear();
    course.ui.QueueAnswer(c.answer);
    dialogs.name_ok = c.dialog_ok;
    EXPECT_EQ(doc.Rename(), c.renamed);
    ASSERT_EQ(course.ui.boxes().size(), 1u);
    EXPECT_EQ(course.ui.boxes()[0].text,
              Sjis("画面名の変更を行うとドキュメントが保存されます。\nよろしいですか？"));
    EXPECT_EQ(course.ui.boxes()[0].style, MB_OKCANCEL | MB_ICONINFORMATION);
    EXPECT_EQ(dialogs.name_made, c.dialogs_made);
  }
  EXPECT_EQ(dialogs.name_given, "Lesson");
  // The list also runs over all three cases, so a single entry proves that neither cancelled
  // attempt reached the main window.
  EXPECT_EQ(main.renamed, (std::vector<std::pair<std::string, std::string>>{{"d0000001", "New name"}}));
  EXPECT_EQ(doc.GetDocName(), "Lesson") << "the name comes back through the course tree";
}

TEST_F(ScreenDocTest, ANewDocumentNeedsAViewAndAnOpenCourse) {
  FakeView view;
  DScreenC doc;
  EXPECT_FALSE(doc.OnNewDocument());
  doc.AttachView(&view);
  EXPECT_TRUE(doc.OnNewDocument());
  // Takes the open course away while the view stays attached, so the refusal that follows can be
  // blamed on the course alone.
  ASSERT_TRUE(GetMaterialMan().SetCourseFolder(""));
  EXPECT_FALSE(doc.OnNewDocument());
}

TEST_F(ScreenDocTest, PreviewSavesTheCourseThenOpensThePage) {
  course.WriteScreen("d0000001", TitledPage("Lesson"), screen_test::kNewScreenScnHex);
  RecordingMainWindow main;
  std::vector<std::string> opened;
  const DScreenC::PageOpener previous = DScreenC::SetPageOpener([&opened](const std::string& path) {
    opened.push_back(path);
    return true;
  });
  DScreenC doc;
  ASSERT_TRUE(doc.OnOpenDocument(PagePath("d0000001")));
  doc.Preview("ignored");
  // The opener is static, shared by all documents, and refers to a local vector, so it is put back
  // ahead of the checks that follow.
  DScreenC::SetPageOpener(previous);
  // The message arrived without a call to DrainPostedMessages(), so it was sent directly and not
  // queued. That is what puts the save ahead of the opening of the page; a posted message would
  // let the page open from the old files.
  ASSERT_EQ(main.received.size(), 1u);
  EXPECT_EQ(main.received[0].message, UM_SAVE_PROJECT);
  EXPECT_EQ(opened, std::vector<std::string>{course.Folder() + "d0000001\\text.html"});
}

TEST_F(ScreenDocTest, ThePageExtentAndTheRootFit) {
  DScreenC bare;
  EXPECT_EQ(bare.GetPageRect(), (VRect{0, 0, 800, 600})) << "without a screen object";
  course.WriteScreen("d0000001", TitledPage("Lesson"), screen_test::kNewScreenScnHex);
  DScreenC doc;
  ASSERT_TRUE(doc.OnOpenDocument(PagePath("d0000001")));
  EXPECT_EQ(doc.GetPageRect(), (VRect{0, 0, 800, 620}));
  EXPECT_EQ(doc.GetScreen()->GetRoot()->GetRect(), (VRect{0, 0, 800, 620})) << "fitted at the open";
  EXPECT_EQ(doc.GetScreen()->GetCoordinates()->GetResolutionX(), 96) << "own coordinates at 96 dpi";
  StandInFrame* frame = AddFrame(doc, kFrameText);
  // Reaches 100 beyond the right edge of the page but ends at 50, far above its bottom. The fit
  // therefore widens the root from 800 to 900 and leaves its height at 620.
  frame->SetRect(nullptr, 700, 10, 900, 50);
  doc.FitRootFrame();
  EXPECT_EQ(doc.GetScreen()->GetRoot()->GetRect(), (VRect{0, 0, 900, 620}));
}

}  // namespace

namespace {

using screen_test::ScriptedContentDialogs;
using screen_test::InstalledContentDialogs;

TEST_F(ScreenDocTest, ThePageBackgroundMarksTheScreenAfterAChange) {
  course.WriteScreen("d0000001", TitledPage("Lesson"), screen_test::kNewScreenScnHex);
  DScreenC doc;
  ASSERT_TRUE(doc.OnOpenDocument(PagePath("d0000001")));
  EXPECT_FALSE(doc.EditBackground()) << "no dialogs";
  ScriptedContentDialogs content;
  InstalledContentDialogs installed(&content);
  content.background_ok = false;
  EXPECT_FALSE(doc.EditBackground());
  EXPECT_EQ(doc.GetModifiedRaw(), 0);
  content.background_ok = true;
  EXPECT_TRUE(doc.EditBackground());
  // Two runs for three calls: the first call found no dialogs installed and returned before
  // running one.
  EXPECT_EQ(content.background_runs, 2);
  EXPECT_EQ(doc.GetModifiedRaw(), 1);
  BACKGROUND_INFO background;
  course.Page("d0000001")->GetBackground(background);
  EXPECT_EQ(background.color, content.background_colour);
}

TEST_F(ScreenDocTest, TheStackingOrderDialogNamesTheFramesAndAppliesANewOrder) {
  course.WriteScreen("d0000001", TitledPage("Lesson"), screen_test::kNewScreenScnHex);
  DScreenC doc;
  ASSERT_TRUE(doc.OnOpenDocument(PagePath("d0000001")));
  StandInFrame* first = AddFrame(doc, kFrameText);
  StandInFrame* second = AddFrame(doc, kFramePicture);
  DScnBaseC* screen = doc.GetScreen();
  EXPECT_FALSE(screen->ShowOrderDialog(nullptr, second->GetLayout())) << "no dialogs";
  ScriptedScreenDialogs dialogs;
  struct Case {
    const char* name;
    bool ok;
    std::vector<int> order;
    bool changed;
  };
  // The cancelled case offers a changed order on purpose, to show that it is ignored. The swap has
  // to stay last, because the expected names and the current index of 1 assume that the frames are
  // still in the order they were added.
  const Case cases[] = {
      {"cancelled", false, {1, 0}, false},
      {"same order", true, {0, 1}, false},
      {"swapped", true, {1, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs.layer_ok = c.ok;
    dialogs.layer_order = c.order;
    const StringList names{first->GetDisplayName(), second->GetDisplayName()};
    EXPECT_EQ(second->GetLayout()->ShowOrderList(nullptr, nullptr), c.changed);
    EXPECT_EQ(dialogs.layer_names, names);
    EXPECT_EQ(dialogs.layer_current, 1);
  }
  std::vector<DScnFrameC*> frames;
  screen->CollectFrames(frames);
  EXPECT_EQ(frames, (std::vector<DScnFrameC*>{second, first}));
  // A swap is its own inverse; it is one undo step all the same, and undoing it restores the order.
  ASSERT_TRUE(doc.GetUndoRedo()->CanUndo());
  // A count of 1 also shows that adding the two frames, the cancelled dialog and the unchanged
  // order left no undo steps.
  EXPECT_EQ(doc.GetUndoRedo()->GetStepCount(), 1);
}

TEST_F(ScreenDocTest, DrawingEditingStartsOnTheGivenOrTheFirstDrawing) {
  course.WriteScreen("d0000001", TitledPage("Lesson"), screen_test::kNewScreenScnHex);
  DScreenC doc;
  ASSERT_TRUE(doc.OnOpenDocument(PagePath("d0000001")));
  screen_test::ListingSelections view;
  StandInFrame* text = AddFrame(doc, kFrameText);
  StandInFrame* first = AddFrame(doc, kFrameDrawing);
  StandInFrame* second = AddFrame(doc, kFrameDrawing);
  for (StandInFrame* frame : {text, first, second}) {
    // The selections are recorded as outline objects, so each layout needs the view and an updated
    // outline before GetObjects()[0] can be used below.
    frame->GetLayout()->SetView(&view);
    frame->GetLayout()->UpdateOutline(&view);
  }
  // A drawing that is named is taken as it is. The text frame is not a drawing and null names
  // nothing, so both fall back to the first drawing, passing over the text frame although it was
  // added earlier.
  doc.ActivateIllustFrame(second);
  doc.ActivateIllustFrame(text);
  doc.ActivateIllustFrame(nullptr);
  EXPECT_EQ(view.selected, (std::vector<SDOSuperC*>{second->GetLayout()->GetObjects()[0],
                                                    first->GetLayout()->GetObjects()[0],
                                                    first->GetLayout()->GetObjects()[0]}));
  // The view is declared after the document and so is destroyed before it. The objects are removed
  // while the view still exists, not left for the document's own destruction.
  for (StandInFrame* frame : {text, first, second}) frame->GetLayout()->RemoveObjects(true);
}

}  // namespace
