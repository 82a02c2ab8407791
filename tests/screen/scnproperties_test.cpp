// Editing a screen's properties through the document base's entry point, with scripted dialogs,
// a recording main window, a pending-request list and a branch answer of our own.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/pendingrequests.h"
#include "core/winmsg.h"
#include "markup/screenfiles/filekinds.h"
#include "markup/screenfiles/htmlobj.h"
#include "markup/screenfiles/scnobj.h"
#include "core/docbase.h"
#include "screen/scndoc.h"
#include "screen/scnpropdialogs.h"
#include "screen/scnproperties.h"
#include "tests/screen/answer_support.h"
#include "tests/screen/pagereader_support.h"
#include "tests/support/temp_dir.h"

namespace {

using reader_test::Sjis;

// The two dialogs, scripted: OK unless told otherwise; the learning dialog gives back what it
// was given with the changes of `change`.
class ScriptedPropertyDialogs : public ScreenPropertyDialogsI {
 public:
  // Installs itself as the program's dialogs and remembers the former ones, which the destructor
  // puts back so that no pointer to a dead object stays behind.
  ScriptedPropertyDialogs() : previous_(SetScreenPropertyDialogs(this)) {}
  ~ScriptedPropertyDialogs() override { SetScreenPropertyDialogs(previous_); }
  // A copy would put the former dialogs back when it is destroyed, while the original is still in
  // use, so copying is ruled out.
  ScriptedPropertyDialogs(const ScriptedPropertyDialogs&) = delete;
  ScriptedPropertyDialogs& operator=(const ScriptedPropertyDialogs&) = delete;

  int answer = platform::ui::IDOK;
  // Runs on every showing of the learning dialog, even when the answer is Cancel. That lets a test
  // show that edited data is ignored after Cancel.
  std::function<void(SCN_EXPLAIN_DATA&)> change;
  std::function<void()> while_open;  // runs while a dialog is open
  int explain_made = 0;
  SCN_EXPLAIN_DATA explain_given;

  int sheet_made = 0;
  std::string sheet_caption, sheet_screen;
  std::size_t sheet_frames = 0;
  // The start value -1 tells "never set" apart from a real 0, which is the first answer a test
  // expects.
  int sheet_first = -1, sheet_value = -1;
  bool sheet_branch = false;
  bool sheet_decision_given = false;
  int result_value = 0;
  int decision_value = 1;
  // The find hit the sheet was opened on ("" when none) and its go-on answer after OK.
  std::string sheet_find_text;
  int sheet_find_mode = -1;
  int go_on = 0;

  // Counts dialogs made, whether or not they are shown. The caller owns the dialog, which keeps a
  // reference to this object and writes its records here, so they can still be read after the
  // dialog is gone.
  std::unique_ptr<DlgPropScnExplainC> MakeExplainDialog() override {
    ++explain_made;
    return std::make_unique<Explain>(*this);
  }
  std::unique_ptr<DlgAnsformC> MakeAnsformSheet() override {
    ++sheet_made;
    return std::make_unique<Sheet>(*this);
  }

 private:
  class Explain : public DlgPropScnExplainC {
   public:
    explicit Explain(ScriptedPropertyDialogs& owner) : owner_(owner) {}
    // Two copies are kept: explain_given stays as the caller passed it, while data_ is what
    // `change` edits and GetData() returns.
    void SetData(const SCN_EXPLAIN_DATA& data) override {
      owner_.explain_given = data;
      data_ = data;
    }
    // The order matters to the tests: while_open can alter the files on disk first, then the data
    // is edited, and after that the dialog closes with its answer.
    int DoModal(platform::ui::OwnerWindow) override {
      if (owner_.while_open) owner_.while_open();
      if (owner_.change) owner_.change(data_);
      return owner_.answer;
    }
    void GetData(SCN_EXPLAIN_DATA& data) const override { data = data_; }

   private:
    ScriptedPropertyDialogs& owner_;
    SCN_EXPLAIN_DATA data_;
  };
  class Sheet : public DlgAnsformC {
   public:
    explicit Sheet(ScriptedPropertyDialogs& owner) : owner_(owner) {}
    void SetData(const std::string& caption, const std::vector<DScnFrameC*>& frames, const std::string& screen_id, VScreenC*,
                 int first_answer, int sheet_value, bool branch) override {
      owner_.sheet_caption = caption;
      owner_.sheet_frames = frames.size();
      owner_.sheet_screen = screen_id;
      owner_.sheet_first = first_answer;
      owner_.sheet_value = sheet_value;
      owner_.sheet_branch = branch;
    }
    void SetDecision(const ANSFORM_DECISION&) override { owner_.sheet_decision_given = true; }
    // Called with a search hit when there is one. A test clears sheet_find_text beforehand, so an
    // empty text afterwards means that no hit was handed over.
    void SetCourseSearch(const FIND_SETTINGS& hit) override {
      owner_.sheet_find_text = hit.searchText;
      owner_.sheet_find_mode = hit.mode;
    }
    bool GoOnWithNextScreen() const override { return owner_.go_on != 0; }
    int DoModal(platform::ui::OwnerWindow) override {
      if (owner_.while_open) owner_.while_open();
      return owner_.answer;
    }
    int GetDecisionValue() const override { return owner_.decision_value; }
    int GetResultValue() const override { return owner_.result_value; }

   private:
    ScriptedPropertyDialogs& owner_;
  };

  ScreenPropertyDialogsI* previous_;
};

// A view the main window knows: records what it is sent.
class RecordingView : public ViewTargetI {
 public:
  RecordingView(std::string key, int type) : key_(std::move(key)), type_(type) {}
  // Messages may still be queued for this view when a test ends, so they are dropped before its
  // address becomes invalid.
  ~RecordingView() override { ForgetPostedMessages(this); }
  // Notes the message number alone and answers 0; the parameters are not kept.
  std::intptr_t SendMessage(unsigned message, std::uintptr_t, std::intptr_t) override {
    received.push_back(message);
    return 0;
  }
  std::string GetDocumentKey() override { return key_; }
  bool IsViewType(int kind) override { return kind == type_; }
  std::vector<unsigned> received;

 private:
  std::string key_;
  int type_;
};

// The main window: answers the screen group of a screen and the open views, records the rest.
class FakeHub : public MessageTargetI, public PendingRequestsI {
 public:
  // One object plays both the main window and the list of pending requests. The destructor drops
  // its queued messages first and then puts both former objects back.
  FakeHub() : previous_main_(SetMainWindowTarget(this)), previous_pending_(SetPendingRequests(this)) {}
  ~FakeHub() override {
    ForgetPostedMessages(this);
    SetPendingRequests(previous_pending_);
    SetMainWindowTarget(previous_main_);
  }
  std::intptr_t SendMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) override {
    switch (message) {
      // The answer goes out through lparam, which points at the caller's string. An empty
      // parent_flow stands for a screen that belongs to no group.
      case UM_GET_PARENT_FLOW_ID:
        *FromParam<std::string>(lparam) = parent_flow;
        break;
      // The caller's pointer is written when a key matches and is otherwise left alone, so the
      // caller has to set it to null beforehand. The lookup is logged either way.
      case UM_FIND_VIEW: {
        const std::string key = FromParam<const char>(wparam);
        for (RecordingView* view : views) {
          if (view->GetDocumentKey() == key) *FromParam<ViewTargetI*>(lparam) = view;
        }
        log.push_back("find " + key);
        break;
      }
      case UM_OPEN_SCREEN:
        log.push_back(std::string("open ") + FromParam<const char>(wparam));
        break;
      case UM_TREE_RENAME_OBJECT:
        log.push_back(std::string("rename ") + FromParam<const char>(wparam) + " " + FromParam<const char>(lparam));
        break;
      // A broadcast comes in two forms. With lparam set, wparam is the message number itself and
      // is logged as "broadcast 223". With lparam 0, wparam points at a record with its own
      // parameters, logged as "broadcast 226 d0000001 0". Numbers are logged relative to
      // VT_WM_USER.
      case UM_BROADCAST_TO_VIEWS:
        if (lparam != 0) {
          log.push_back("broadcast " + std::to_string(wparam - VT_WM_USER));
        } else {
          const auto* record = FromParam<BROADCAST_RECORD>(wparam);
          log.push_back("broadcast " + std::to_string(record->message - VT_WM_USER) + " " +
                        FromParam<const char>(record->wparam) + " " + std::to_string(record->lparam));
        }
        break;
      default:
        break;
    }
    return 0;
  }
  std::vector<PENDING_DOC_REQUEST*> TakePendingRequests(const std::string&) override { return {}; }
  void DropPendingRequests(const std::string&) override {}
  // Takes ownership of the request and keeps it, so a test can look at its fields after the edit
  // has returned.
  bool AddPendingRequest(std::unique_ptr<PENDING_DOC_REQUEST> request) override {
    pending.push_back(std::move(request));
    return true;
  }

  std::string parent_flow;
  // The views are not owned; the test that adds one keeps it alive while it edits.
  std::vector<RecordingView*> views;
  std::vector<std::string> log;
  std::vector<std::unique_ptr<PENDING_DOC_REQUEST>> pending;

 private:
  MessageTargetI* previous_main_;
  PendingRequestsI* previous_pending_;
};

class FakeBranchCheck : public ScreenBranchCheckI {
 public:
  FakeBranchCheck() : previous_(SetScreenBranchCheck(this)) {}
  ~FakeBranchCheck() override { SetScreenBranchCheck(previous_); }
  // Writes a fixed item number, 7, which a test must find again in the queued request. That shows
  // the number came from this answer.
  bool IsBranchingScreen(const std::string& flow_id, const std::string& screen_id, int& item_id) override {
    asked.push_back(flow_id + " " + screen_id);
    item_id = 7;
    return branch;
  }
  bool branch = true;
  std::vector<std::string> asked;

 private:
  ScreenBranchCheckI* previous_;
};

// The members are destroyed in reverse order, so the branch check, the hub and the dialogs are
// uninstalled before the course folder goes away.
class ScreenPropertiesTest : public ::testing::Test {
 protected:
  ScreenPropertiesTest() {
    RegisterFrameKinds();
    course.WriteScreen("d0000001", reader_test::Page("<DIV style=\"left:1px; top:2px; width:30px; height:20px\">a</DIV>"),
                       screen_test::kNewScreenScnHex);
  }
  // This body runs while the members still exist, so queued messages can still reach the hub. The
  // file cache outlives the fixture, and each test uses the id d0000001 again, so it is emptied
  // here; otherwise the next test could get this one's page.
  ~ScreenPropertiesTest() override {
    DrainPostedMessages();
    GetFileManager().DiscardAll();
  }
  // Reads the file itself and not the cache, to tell a saved change from one that is held in
  // memory.
  std::string PageOnDisk() { return vt_test::ReadFileBytes(course.NativeFolder() / "d0000001" / "text.html"); }
  // The entry point as a flowchart calls it: no screen document.
  bool EditClosed(const std::string& id = "d0000001", bool sheet = false) {
    DDocBaseC flowchart;
    return flowchart.EditScreenProperties(nullptr, id, 0, sheet, 0);
  }
  // Gives the object held by the file manager, which shows changes that were not saved;
  // PageOnDisk() shows the file.
  std::shared_ptr<DHtmlObjC> CachedPage() { return GetFileManager().GetAs<DHtmlObjC>(kFileKindPage, "d0000001"); }

  screen_test::TempCourse course;
  ScriptedPropertyDialogs dialogs;
  FakeHub hub;
  FakeBranchCheck branch;
};

// Ids of title and end screens are refused before a dialog is made, so both counters stay 0.
TEST_F(ScreenPropertiesTest, StartAndEndScreensHaveNoProperties) {
  for (const char* id : {"t0000001", "TITLE", "e0000001"}) {
    EXPECT_FALSE(EditClosed(id)) << id;
  }
  EXPECT_EQ(dialogs.explain_made + dialogs.sheet_made, 0);
}

TEST_F(ScreenPropertiesTest, AClosedScreenWithoutAnswersIsEditedInTheLearningDialogAndSavedAtOnce) {
  dialogs.change = [](SCN_EXPLAIN_DATA& data) {
    data.title = "newtitle";
    data.waitTime = 9;
    data.resumeForbidden = 1;
  };
  ASSERT_TRUE(EditClosed());
  EXPECT_EQ(dialogs.explain_made, 1);
  EXPECT_EQ(dialogs.sheet_made, 0);
  // What the dialog was given comes from the screen as it was before the edit, so the title is
  // still "t" here.
  EXPECT_EQ(dialogs.explain_given.title, "t");
  EXPECT_EQ(dialogs.explain_given.code, "jp000000000000");
  EXPECT_EQ(dialogs.explain_given.callTeacher, 0);
  EXPECT_NE(PageOnDisk().find("newtitle"), std::string::npos) << PageOnDisk();
  SCN_FRAME_INFO info;
  GetFileManager().GetAs<DScnObjC>(kFileKindControl, "d0000001")->GetFrameInfo(info);
  EXPECT_EQ(info.wait_time, 9);
  // The dialog holds "forbidden" and the control file holds "allowed", so the value is turned
  // round: 1 in the dialog is stored as 0.
  EXPECT_EQ(info.resume_allowed, 0);
  // The main window is first asked whether the screen has a view of its own. The tree is renamed
  // and the views are told after the edit, in this order.
  EXPECT_EQ(hub.log, (std::vector<std::string>{"find d0000001", "rename d0000001 newtitle", "broadcast 226 d0000001 0",
                                                "broadcast 227 d0000001 0", "broadcast 223"}));
}

TEST_F(ScreenPropertiesTest, CancelChangesNothing) {
  dialogs.answer = platform::ui::IDCANCEL;
  // The title is changed in the dialog's data before Cancel is returned, so the checks below fail
  // if the caller reads the data back regardless.
  dialogs.change = [](SCN_EXPLAIN_DATA& data) { data.title = "newtitle"; };
  const std::string before = PageOnDisk();
  EXPECT_FALSE(EditClosed());
  EXPECT_EQ(PageOnDisk(), before);
  EXPECT_FALSE(CachedPage()->IsModified());
}

// The control file is the same one that gave callTeacher 0 in the test of a plain page. The value
// 1 therefore comes from the page's pass form, and OK writes it back to the header as status '2'.
TEST_F(ScreenPropertiesTest, APassFormAsksForTheTeacherThoughTheHeaderSaysOne) {
  course.WriteScreen("d0000001",
                     reader_test::Page("<FORM NAME=\"pass\" onSubmit=\"return decisionAnswer(0)\"><DIV style=\"left:5px; top:6px\">"
                                       "<INPUT TYPE=\"password\" NAME=\"word\"></DIV></FORM>"),
                     screen_test::kNewScreenScnHex);
  ASSERT_TRUE(EditClosed());
  EXPECT_EQ(dialogs.explain_given.callTeacher, 1);
  SCN_HEAD_INFO head;
  GetFileManager().GetAs<DScnObjC>(kFileKindControl, "d0000001")->GetHeadInfo(head);
  EXPECT_EQ(head.status, '2');
}

TEST_F(ScreenPropertiesTest, AnOpenScreenIsMarkedModifiedAndSavedLaterWithItsDocument) {
  DScreenC document;
  ASSERT_TRUE(document.OnOpenDocument(course.Folder() + "d0000001\\text.html"));
  dialogs.change = [](SCN_EXPLAIN_DATA& data) { data.title = "newtitle"; };
  const std::string before = PageOnDisk();
  // The call goes through the document that has the screen open. The change then stays in memory
  // and marks that document, and the file is written when SaveScreen() is called.
  ASSERT_TRUE(document.EditScreenProperties(nullptr, "d0000001", 0, false, 0));
  EXPECT_EQ(PageOnDisk(), before);
  EXPECT_NE(document.GetModifiedRaw(), 0);
  ASSERT_TRUE(document.SaveScreen());
  EXPECT_NE(PageOnDisk().find("newtitle"), std::string::npos);
}

TEST_F(ScreenPropertiesTest, AFailedSaveOfAClosedScreenIsReportedAndTheChangesStayInTheCache) {
  dialogs.change = [](SCN_EXPLAIN_DATA& data) { data.title = "newtitle"; };
  // The page file becomes a folder while the dialog is open: the save cannot write it.
  dialogs.while_open = [this]() {
    const auto path = course.NativeFolder() / "d0000001" / "text.html";
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
  };
  EXPECT_FALSE(EditClosed());
  auto page = CachedPage();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->IsModified());
  EXPECT_EQ(page->GetTitle(), "newtitle");
  // The lookup of an open view may be in the log, but no rename: the tree must not show a title
  // that was never saved.
  for (const std::string& entry : hub.log) EXPECT_EQ(entry.find("rename"), std::string::npos) << entry;
}

// The picture is fetched before anything is stored, so its failure also drops the new title, which
// would have been valid by itself. A sound that cannot be copied is treated differently in the
// test after this one.
TEST_F(ScreenPropertiesTest, ABackgroundPictureThatCannotBeCopiedStoresNothing) {
  dialogs.change = [this](SCN_EXPLAIN_DATA& data) {
    data.title = "newtitle";
    data.background.kind = 2;
    data.background.image = course.Folder() + "missing.png";
  };
  const std::string before = PageOnDisk();
  EXPECT_FALSE(EditClosed());
  EXPECT_EQ(PageOnDisk(), before);
  EXPECT_EQ(CachedPage()->GetTitle(), "t");
  EXPECT_FALSE(CachedPage()->IsModified());
}

// A missing sound file does not stop the edit: the new title is saved, and the page keeps pointing
// at the former sound.
TEST_F(ScreenPropertiesTest, ASoundThatCannotBeCopiedKeepsTheFormerSound) {
  vt_test::WriteFileBytes(course.NativeFolder() / "d0000001" / "old.wav", "RIFF");
  {
    auto page = CachedPage();
    MEDIA_PLAY_INFO sound;
    sound.file = course.Folder() + "d0000001\\old.wav";
    page->SetBgSound(sound);
    // The page with the sound is saved first, so the edit starts from an unmodified page that
    // already has a sound.
    ASSERT_TRUE(GetFileManager().Save(page));
  }
  dialogs.change = [this](SCN_EXPLAIN_DATA& data) {
    data.title = "newtitle";
    data.sound.file = course.Folder() + "missing.wav";
  };
  ASSERT_TRUE(EditClosed());
  const std::string page = PageOnDisk();
  EXPECT_NE(page.find("newtitle"), std::string::npos);
  // The sound's object is written as a script include named after the file.
  EXPECT_NE(page.find("oldwav.js"), std::string::npos) << page;
  // The script's name is the file name without its dot, plus .js: old.wav gives oldwav.js. The
  // page includes that script, and the script names the sound file.
  EXPECT_NE(vt_test::ReadFileBytes(course.NativeFolder() / "d0000001" / "oldwav.js").find("old.wav"), std::string::npos);
  EXPECT_EQ(page.find("missing"), std::string::npos) << page;
  EXPECT_FALSE(std::filesystem::exists(course.NativeFolder() / "d0000001" / "missingwav.js"));
}

TEST_F(ScreenPropertiesTest, AScreenWithAnswersOpensTheSheetAndQueuesTheBranchRequest) {
  // The control file lists column 5 and the page has a field named m_5_1, so the answer has a
  // frame to edit. That leads to the answer sheet instead of the learning dialog.
  course.WriteScreen("d0000001", reader_test::Page("<DIV><INPUT TYPE=\"text\" NAME=\"m_5_1\" SIZE=\"4\"></DIV>"),
                     answer_test::ScnWithColumns({5}));
  hub.parent_flow = "f0000001";
  RecordingView flowchart("f0000001", 1);
  hub.views.push_back(&flowchart);
  // A result of 1 from the sheet, together with a screen group, leads to the branch request that
  // is checked below.
  dialogs.result_value = 1;
  ASSERT_TRUE(EditClosed("d0000001", true));
  EXPECT_EQ(dialogs.explain_made, 0);
  EXPECT_EQ(dialogs.sheet_made, 1);
  EXPECT_EQ(dialogs.sheet_caption, Sjis("学習制御"));
  EXPECT_EQ(dialogs.sheet_frames, 1u);
  EXPECT_EQ(dialogs.sheet_first, 0);
  EXPECT_EQ(dialogs.sheet_value, 1);
  EXPECT_TRUE(dialogs.sheet_branch);
  // The branch check is asked with the flow id first and the screen id second. Its item number 7
  // then turns up in the request.
  EXPECT_EQ(branch.asked, (std::vector<std::string>{"f0000001 d0000001"}));
  ASSERT_EQ(hub.pending.size(), 1u);
  EXPECT_EQ(hub.pending[0]->key, "f0000001");
  EXPECT_EQ(hub.pending[0]->kind, 1);
  EXPECT_EQ(hub.pending[0]->objectId, "d0000001");
  EXPECT_EQ(hub.pending[0]->flowItem, 7);
  // The flowchart is looked up and opened after the screen itself was looked up. No rename is
  // logged, as the title was not edited.
  EXPECT_EQ(hub.log, (std::vector<std::string>{"find d0000001", "find f0000001", "open f0000001", "broadcast 223"}));
  // The flowchart's message is posted, not sent, so it arrives when the queue is drained and not
  // during the edit.
  EXPECT_TRUE(flowchart.received.empty());
  DrainPostedMessages();
  EXPECT_EQ(flowchart.received, (std::vector<unsigned>{UM_VIEW_SYNC_TREE}));
}

// A search that went on into the learning control opens the sheet on its hit: the sheet gets the
// search and the mode the caller preset, and after OK its go-on answer replaces the mode; Cancel
// leaves it. Without the scope no hit reaches the sheet.
TEST_F(ScreenPropertiesTest, AFindHitOpensTheSheetOnItsSearchAndTakesBackTheGoOnAnswer) {
  course.WriteScreen("d0000001", reader_test::Page("<DIV><INPUT TYPE=\"text\" NAME=\"m_5_1\" SIZE=\"4\"></DIV>"),
                     answer_test::ScnWithColumns({5}));
  struct Row {
    const char* name;
    int answer;
    int preset;
    int go_on;
    int mode_after;
  } rows[] = {{"OK, go on", platform::ui::IDOK, 0, 1, 1},
              {"OK, stop", platform::ui::IDOK, 1, 0, 0},
              {"Cancel", platform::ui::IDCANCEL, 1, 0, 1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    dialogs.answer = row.answer;
    dialogs.go_on = row.go_on;
    dialogs.sheet_find_text.clear();
    FIND_SETTINGS hit;
    hit.searchText = "apple";
    hit.mode = row.preset;
    {
      // The hit is known to the property editor until the end of this block. It is passed by
      // address and its mode is written back, so `hit` is declared outside the block and read
      // after it.
      ScopedPropertiesFindHit on_hit(&hit);
      EXPECT_EQ(EditClosed(), row.answer == platform::ui::IDOK);
    }
    EXPECT_EQ(dialogs.sheet_find_text, "apple");
    EXPECT_EQ(dialogs.sheet_find_mode, row.preset);
    EXPECT_EQ(hit.mode, row.mode_after);
  }
  dialogs.answer = platform::ui::IDOK;
  dialogs.sheet_find_text.clear();
  ASSERT_TRUE(EditClosed());
  EXPECT_EQ(dialogs.sheet_find_text, "") << "no hit outside the scope";
}

// The sheet gives the result 1, as in the test that queues a request. What is lacking is the
// screen group: parent_flow stays empty, so the branch check is not even asked.
TEST_F(ScreenPropertiesTest, WithoutAResultOrAScreenGroupNothingIsQueued) {
  course.WriteScreen("d0000001", reader_test::Page("<DIV><INPUT TYPE=\"text\" NAME=\"m_5_1\" SIZE=\"4\"></DIV>"),
                     answer_test::ScnWithColumns({5}));
  dialogs.result_value = 1;
  ASSERT_TRUE(EditClosed());
  EXPECT_TRUE(hub.pending.empty());
  EXPECT_TRUE(branch.asked.empty());
  EXPECT_FALSE(dialogs.sheet_branch);
}

// The control file lists column 5 but the page has no field for it. There is no frame to show, so
// the edit ends before a sheet is made.
TEST_F(ScreenPropertiesTest, AScreenWhoseAnswersHaveNoFramesGivesFalse) {
  course.WriteScreen("d0000001", reader_test::Page("<DIV>text only</DIV>"), answer_test::ScnWithColumns({5}));
  EXPECT_FALSE(EditClosed());
  EXPECT_EQ(dialogs.sheet_made, 0);
}

// The view has the screen's id as its key, so the edit is handed to it and no dialog is made here.
// The message is sent directly, as it is there without draining the queue.
TEST_F(ScreenPropertiesTest, AScreenOpenInItsOwnViewIsEditedThroughThatView) {
  RecordingView screen_view("d0000001", 2);
  hub.views.push_back(&screen_view);
  // The recording view edits nothing and answers 0, so the test looks at the message and not at
  // the result of the call.
  EditClosed();
  EXPECT_EQ(screen_view.received, (std::vector<unsigned>{UM_VIEW_EDIT_SCREEN_PROPERTIES}));
  EXPECT_EQ(dialogs.explain_made, 0);
}

}  // namespace
