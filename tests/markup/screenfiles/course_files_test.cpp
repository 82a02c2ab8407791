// The screen files of the hand-written fixture course, shared through the course-object cache:
// learning-control and message files are the real ones, flow files and pages stand-ins.
#include <gtest/gtest.h>

#include "markup/screenfiles/filekinds.h"
#include "markup/screenfiles/krmobj.h"
#include "markup/screenfiles/scnobj.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "storage/filemanager.h"
#include "tests/markup/screenfiles/hex_fixture.h"
#include "tests/storage/course_fixture.h"

namespace {

using platform::text::Sjis;
using vt_test::CourseFixture;

// Stands in for the flow file and the page until their own classes exist: loads when the file
// exists and writes a marker.
class StandIn : public DFileAccC {
 public:
  explicit StandIn(int kind) : kind_(kind) {}
  int GetKind() const override { return kind_; }
  // Nothing is read: a file that exists counts as loaded.
  bool Load() override { return Exists(); }
  // Replaces the whole file, so a text.html that still starts with its old tag shows that the page
  // was not saved.
  bool Save() override { return platform::fs::SaveFileAtomically(GetFileName(true), "stand-in"); }

 private:
  int kind_;
};

// Gives each test its own course, cache and recording message boxes. Control and message files use
// their real classes, so loading, saving and warnings run through the cache as they would for an
// editor.
class CourseFilesTest : public ::testing::Test {
 protected:
  CourseFilesTest() {
    RegisterScreenFileKinds(cache);
    for (int kind : {kFileKindFlow, kFileKindPage}) {
      // The kind is captured by value because the cache calls the factory later, when the loop
      // variable no longer exists.
      cache.RegisterKind(kind, [kind] { return std::make_unique<StandIn>(kind); });
    }
  }
  std::string Bytes(const std::string& relative) { return vt_test::ReadFileBytes(course / relative); }

  // Members are built in this order and destroyed in reverse, so the course is there before the
  // cache and outlives it.
  CourseFixture course;
  FFileManagerC cache;
  platform::ui::ScopedRecordingUi ui;
};

TEST_F(CourseFilesTest, ScreenFilesAreSharedSavedAndClosed) {
  const std::string scn_before = Bytes("d0000001/frame.scn");
  auto control = cache.GetAs<DScnObjC>(kFileKindControl, "d0000001");
  // The capital D is deliberate: ids are compared without regard to letter case, so this object
  // belongs to the same screen as the control file and is closed with it.
  auto messages = cache.GetAs<DKrmObjC>(kFileKindMessage, "D0000001");
  auto page = cache.Get(kFileKindPage, "d0000001");
  auto flow = cache.Get(kFileKindFlow, "f0000001");
  ASSERT_TRUE(control && messages && page && flow);
  EXPECT_EQ(cache.Get(kFileKindControl, "D0000001"), control);
  // Five requests but four objects, because the second one for the control file returned the
  // object already held.
  EXPECT_EQ(cache.GetCount(), 4);

  SCN_HEAD_INFO head;
  control->GetHeadInfo(head);
  EXPECT_EQ(head.code, "jp010203040506");
  EXPECT_EQ(messages->GetMessage(12), "a, b, c");

  // A new message is referred to by a new decision.
  messages->AddMessage(Sjis("もう一度"));
  messages->SetModified();
  // AddMessage gives out the number itself, so it is read back from the last entry and then put
  // into the decision that refers to it.
  const int number = messages->GetNumberAt(messages->GetCount() - 1);
  EXPECT_EQ(number, 101);
  std::vector<DECISION_INFO> decisions;
  control->GetControlList(decisions);
  decisions.push_back(DECISION_INFO{"Q01=2", number, 0, 1, "", ""});
  control->SetControlList(decisions);
  EXPECT_TRUE(cache.IsAnyModified());

  // Closing the id saves and drops the control file, the messages and the page of the screen. Only
  // the flow file remains, since it has another id.
  EXPECT_TRUE(cache.CloseId("d0000001"));
  EXPECT_EQ(cache.GetCount(), 1);
  EXPECT_TRUE(cache.Contains(flow));
  EXPECT_TRUE(ui.boxes().empty());
  EXPECT_EQ(Bytes("d0000001/text.html").substr(0, 6), "<HTML>");  // unmodified: not written

  auto control_again = cache.GetAs<DScnObjC>(kFileKindControl, "d0000001");
  // The id was closed, so this must be a newly loaded object. Otherwise the checks below would
  // read the edits from memory and not from the disk.
  ASSERT_NE(control_again, control);
  control_again->GetControlList(decisions);
  ASSERT_EQ(decisions.size(), 3u);
  EXPECT_EQ(decisions[2].message_before_retry, 101);
  auto messages_again = cache.GetAs<DKrmObjC>(kFileKindMessage, "d0000001");
  EXPECT_EQ(messages_again->GetMessage(101), Sjis("もう一度"));
  EXPECT_NE(Bytes("d0000001/frame.scn"), scn_before);

  // Writing the file back unchanged reproduces it byte for byte.
  control_again->SetControlList({decisions[0], decisions[1]});
  EXPECT_TRUE(cache.Save(control_again));
  EXPECT_EQ(Bytes("d0000001/frame.scn"), scn_before);
  EXPECT_EQ(Bytes("d0000001/frame.scn"), vt_test::HexFixture("frame_full.scn.hex"));

  EXPECT_TRUE(cache.SaveAndCloseAll());
  EXPECT_EQ(cache.GetCount(), 0);
}

TEST_F(CourseFilesTest, DamagedFilesAreNotCachedAndNotOverwritten) {
  // The files are damaged before the first Get, because an object already in the cache would not
  // be read again.
  const std::string cut = Bytes("d0000001/frame.scn").substr(0, 100);
  vt_test::WriteFileBytes(course / "d0000001/frame.scn", cut);
  // The length is given because the text ends in three zero bytes, and a string built from a plain
  // literal would stop at the first of them: 11 characters, CR, LF and 3 zeros make 16.
  const std::string garbage("00000001, a\r\n\0\0\0", 16);
  vt_test::WriteFileBytes(course / "D0000002/kr.msg", garbage);

  EXPECT_EQ(cache.Get(kFileKindControl, "d0000001"), nullptr);
  EXPECT_EQ(cache.Get(kFileKindMessage, "d0000002"), nullptr);
  EXPECT_EQ(cache.GetCount(), 0);
  // Nothing was cached, so there is nothing to save and the call succeeds. The byte comparisons
  // below show that the damaged files stay as they were.
  EXPECT_TRUE(cache.SaveAndCloseAll());
  EXPECT_EQ(Bytes("d0000001/frame.scn"), cut);
  EXPECT_EQ(Bytes("D0000002/kr.msg"), garbage);
  EXPECT_TRUE(ui.boxes().empty());

  // A screen without a message file yet has an empty one.
  auto messages = cache.GetAs<DKrmObjC>(kFileKindMessage, "t0000001");
  ASSERT_NE(messages, nullptr);
  EXPECT_EQ(messages->GetCount(), 0);
}

// A save that is refused keeps the object, still modified, and is reported once.
TEST_F(CourseFilesTest, RefusedSavesKeepTheEdits) {
  const std::string scn_before = Bytes("d0000001/frame.scn");
  const std::string msg_before = Bytes("d0000001/kr.msg");
  auto control = cache.GetAs<DScnObjC>(kFileKindControl, "d0000001");
  auto messages = cache.GetAs<DKrmObjC>(kFileKindMessage, "d0000001");
  // The message number 300 is what gets this save refused; with 200 the same list is saved further
  // down. SetControlList marks the object as modified itself, while the message object is marked
  // by a separate call.
  control->SetControlList({DECISION_INFO{"Q01=1", 300, 0, 0, "", ""}});
  // The file keeps one message to a line, ended by CR LF, and a text with a line break is refused.
  messages->SetMessage(1, "two\nlines");
  messages->SetModified();

  EXPECT_FALSE(cache.CloseId("d0000001"));
  EXPECT_TRUE(cache.Contains(control));
  EXPECT_TRUE(cache.Contains(messages));
  EXPECT_TRUE(control->IsModified());
  EXPECT_EQ(ui.boxes().size(), 2u);  // one box each, no second report from the cache
  EXPECT_EQ(Bytes("d0000001/frame.scn"), scn_before);
  EXPECT_EQ(Bytes("d0000001/kr.msg"), msg_before);

  // Once mended, the same objects save.
  control->SetControlList({DECISION_INFO{"Q01=1", 200, 0, 0, "", ""}});
  // No new SetModified is needed: the refused save left the object marked.
  messages->SetMessage(1, "one line");
  EXPECT_TRUE(cache.SaveAndCloseAll());
  EXPECT_EQ(cache.GetCount(), 0);
  EXPECT_NE(Bytes("d0000001/kr.msg").find("00000001, one line\r\n"), std::string::npos);
}

// Here the object has nothing wrong with it and the write itself fails. The cache then shows the
// message, in contrast to a refused save, where the object has already shown its own.
TEST_F(CourseFilesTest, FailedWritesAreReportedByTheCache) {
  auto messages = cache.GetAs<DKrmObjC>(kFileKindMessage, "D0000002");
  ASSERT_NE(messages, nullptr);
  messages->AddMessage("x");
  messages->SetModified();
  // A folder of the same name blocks the file. It is made only after the object was loaded and
  // edited.
  std::filesystem::create_directory(course / "D0000002/kr.msg");  // the file cannot be written
  EXPECT_FALSE(cache.SaveAndCloseAll());
  EXPECT_TRUE(cache.Contains(messages));
  ASSERT_EQ(ui.boxes().size(), 1u);
  std::string expected =
      Sjis("ファイル(") + platform::fs::ToUserPath(messages->GetFileName(true)) + Sjis(")を作成できませんでした。");
  EXPECT_EQ(ui.boxes()[0].text, expected);
}

// Every write step of a save fails in turn: each run ends either with the new file, or with the old
// file whole and the edits still cached and marked.
TEST_F(CourseFilesTest, AFaultAtAnyWriteStepLosesNothing) {
  const std::string scn_before = Bytes("d0000001/frame.scn");
  const std::string msg_before = Bytes("d0000001/kr.msg");
  // Each round lets the next write step fail on a fresh course. If a save took six steps, rounds 1
  // to 6 would hit the fault and round 7 would run through and leave the loop.
  for (int step = 1;; ++step) {
    SCOPED_TRACE(step);
    CourseFixture fresh;
    FFileManagerC files;
    RegisterScreenFileKinds(files);
    auto control = files.GetAs<DScnObjC>(kFileKindControl, "d0000001");
    auto messages = files.GetAs<DKrmObjC>(kFileKindMessage, "d0000001");
    ASSERT_TRUE(control && messages);
    SCN_FRAME_INFO frame;
    control->GetFrameInfo(frame);
    frame.free_text = "changed";
    control->SetFrameInfo(frame);
    messages->SetMessage(1, "changed");
    messages->SetModified();

    // Set only after loading and editing, so that the steps counted are those of the save.
    platform::fs::testing::FailWriteStep(step);
    const bool saved = files.SaveAndCloseAll();
    // The step count is read before the next line switches the fault off. Fewer steps than the
    // chosen number mean that the save finished without meeting the fault.
    const bool fault_fired = platform::fs::testing::WriteStepsTaken() >= step;
    platform::fs::testing::FailWriteStep(0);
    const std::string scn = vt_test::ReadFileBytes(fresh / "d0000001/frame.scn");
    const std::string msg = vt_test::ReadFileBytes(fresh / "d0000001/kr.msg");
    // The two files are judged separately, because one may be saved and closed before the fault
    // stops the other.
    if (files.Contains(control)) {
      EXPECT_EQ(scn, scn_before);
      EXPECT_TRUE(control->IsModified());
    }
    if (files.Contains(messages)) {
      EXPECT_EQ(msg, msg_before);
      EXPECT_TRUE(messages->IsModified());
    }
    // Success has to mean an empty cache, and a failure has to leave at least one object in it.
    EXPECT_EQ(saved, files.GetCount() == 0);
    if (!fault_fired) {
      EXPECT_TRUE(saved);
      EXPECT_NE(scn.find("changed"), std::string::npos);
      EXPECT_EQ(msg.find("00000001, changed\r\n"), 0u);
      break;
    }
    // Ends the test if the fault still fires at step 100, since the loop has no other limit.
    ASSERT_LT(step, 100);
  }
}

TEST_F(CourseFilesTest, SizeWarningsThroughTheCache) {
  auto control = cache.GetAs<DScnObjC>(kFileKindControl, "d0000001");
  auto messages = cache.GetAs<DKrmObjC>(kFileKindMessage, "d0000001");
  SCN_FRAME_INFO frame;
  control->GetFrameInfo(frame);
  frame.free_text.assign(4000, 'x');
  control->SetFrameInfo(frame);
  messages->AddMessage(std::string(4100, 'y'));
  messages->SetModified();
  // Too much data only brings up a warning: the save still succeeds and both objects lose their
  // modified mark. The boxes come in the order control file, then messages.
  EXPECT_TRUE(cache.SaveAll());
  ASSERT_EQ(ui.boxes().size(), 2u);
  EXPECT_EQ(ui.boxes()[0].text, Sjis("学習制御データが多き過ぎますので、教材が正しく動作しません。\n"
                                     "回答欄やメッセージの数を減らす等工夫して下さい"));
  EXPECT_EQ(ui.boxes()[1].text, Sjis("メッセージが大き過ぎますので、教材が正しく動作しません。\n"
                                     "メッセージの文字数や数を減らす工夫をして下さい"));
  EXPECT_FALSE(cache.IsAnyModified());
}

}  // namespace
