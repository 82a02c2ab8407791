// The course tree panel's context-menu commands on screen: every command of every pop-up, chosen
// from the menu a right click shows, runs on the sample course with dialog doubles, a main window
// that passes its messages to a real message hub, and fake flowchart views that a screen group's
// open brings up at once.
#include "core/commandids.h"
#include "mainwnd/gui/coursetreepanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <wx/frame.h>
#include <wx/stopwatch.h>

#include "core/appenv.h"
#include "core/gui/commandid.h"
#include "core/winmsg.h"
#include "course/coursetreecommands.h"
#include "mainwnd/msghub.h"
#include "mainwnd/program_hooks.h"
#include "markup/screenfiles/contentops.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "storage/filemanager.h"
#include "storage/materialman.h"
#include "tests/course/coursetree_fixture.h"
#include "tests/support/settings_sandbox.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wx_session.h"

namespace {

using platform::text::Sjis;

// The model's handle holds the control's own item pointer as a number, so a cast is enough to get
// back to the wx item. It is only meaningful for the tree the handle came from.
wxTreeItemId TreeItemOf(TreeHandle handle) { return wxTreeItemId(reinterpret_cast<void*>(handle)); }

// A flowchart view: records the messages that carry its work.
class FakeFlowView : public ViewTargetI {
 public:
  explicit FakeFlowView(std::string key) : key_(std::move(key)) {}
  // Text parameters travel as a char pointer inside wparam. Test runs and tree syncs are counted
  // whatever they name, but a properties request counts only if its key matches this view's,
  // ignoring case. A request sent to the wrong view therefore leaves properties at 0.
  std::intptr_t SendMessage(unsigned message, std::uintptr_t wparam, std::intptr_t) override {
    if (message == UM_FLOW_TEST_RUN_FROM) runs.push_back(FromParam<const char>(wparam));
    if (message == UM_VIEW_SHOW_PROPERTIES && EqualsNoCaseMb(FromParam<const char>(wparam), key_)) ++properties;
    if (message == UM_VIEW_SYNC_TREE) ++syncs;
    return 0;
  }
  std::string GetDocumentKey() override { return key_; }
  bool IsViewType(int kind) override { return kind == 1; }
  std::vector<std::string> runs;
  int properties = 0;
  int syncs = 0;

 private:
  std::string key_;
};

// The main window: a real hub behind it; opening a screen group brings its view up at once.
class FakeOwner : public MessageTargetI {
 public:
  explicit FakeOwner(MainMessageHubC& hub) : hub_(hub) {}
  // An open request is answered here and doesn't go on to the hub. Renames and linked-course
  // requests are noted and then still forwarded, so the hub's own handling of them runs too.
  std::intptr_t SendMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) override {
    if (message == UM_OPEN_SCREEN) {
      const std::string id = FromParam<const char>(wparam);
      // Noted before the class check, so screens such as d0000003 appear in the list although they
      // get no view.
      opened.push_back(id);
      if (FFileManagerC::GetIdClass(id) != 5) return 0;
      // A second open of the same group keeps its first view, so the counters in that view add up
      // over a whole test.
      if (!hub_.FindView(id)) {
        views.push_back(std::make_unique<FakeFlowView>(id));
        // The hub gets a raw pointer while the vector keeps ownership. Growth of the vector moves
        // the unique_ptrs, not the views, so the pointer stays good until the vector is destroyed.
        hub_.RegisterView(views.back().get(), true);
      }
      return 1;
    }
    if (message == UM_TREE_RENAME_ITEM) renamed.push_back(FromParam<const char>(lparam));
    if (message == UM_OPEN_LINKED_COURSE) linked.push_back(static_cast<int>(wparam));
    std::intptr_t result = 0;
    hub_.Handle(message, wparam, lparam, &result);
    return result;
  }
  FakeFlowView* View(const std::string& key) {
    for (auto& view : views)
      if (view->GetDocumentKey() == key) return view.get();
    return nullptr;
  }
  std::vector<std::string> opened, renamed;
  std::vector<int> linked;
  std::vector<std::unique_ptr<FakeFlowView>> views;

 private:
  MainMessageHubC& hub_;
};

// One object stands behind both dialog interfaces, so a single log keeps the order of whatever
// ran. Apart from the rename, each dialog returns false, as if cancelled, and the course data
// stays as it was.
class DialogDoubles : public CourseTreeDialogsI, public ContentDialogsI {
 public:
  bool HasDialog(CourseTreeDialogsI::Dialog) override { return true; }
  bool RunRenameDialog(const std::string& caption, const std::string&, std::string& name) override {
    // Only the course rename passes a caption; for the other items it is empty, which is why the
    // rows expect "rename " with a trailing space.
    log.push_back("rename " + caption);
    name = "Renamed";
    return true;
  }
  bool RunFlowPropertiesDialog(FLOW_PROPERTY_VALUES&) override {
    log.push_back("flow properties");
    return false;
  }
  bool RunJumpCourseDialog(std::string& course, std::string&) override {
    // Logs the course the dialog was opened with. "jump c0000005" shows that the target was read
    // from the C0000001 line of course.cap.
    log.push_back("jump " + course);
    return false;
  }
  bool RunQuestionSetWizard(const QUESTION_SET_REQUEST&) override {
    log.push_back("wizard");
    return false;
  }
  bool PickTextColor(OwnerWindow, int, int, int, int, bool, COLORREF&, bool&) override { return false; }
  bool EditBackground(OwnerWindow, BACKGROUND_INFO&, const std::string&) override {
    log.push_back("background");
    return false;
  }
  bool EditMediaPlay(OwnerWindow, MEDIA_PLAY_INFO&) override {
    log.push_back("sound");
    return false;
  }
  bool EditAnswerText(OwnerWindow, std::string&) override { return false; }
  bool EditUrl(OwnerWindow, UrlValues&, bool) override { return false; }
  bool EditObject(OwnerWindow, ObjectValues&, bool) override { return false; }
  std::vector<std::string> log;
};

class CourseTreeCommandsGuiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(wx_.started());
    hooks_ = InstallProgramHooks(nullptr);
    course_.WriteSample();
    // The succeed section supplies the jump item: C0000001 leads to course c0000005. It must be on
    // disk before the course folder is set and the panel is built from it.
    vt_test::WriteFileBytes(course_.folder() / "course.cap",
                            "[COMMON]\r\nCOURSE=Sample\r\nMAIN=f0000001.flw\r\n[succeed]\r\nITEMCOUNT=1\r\nC0000001=c0000005:all\r\n");
    ASSERT_TRUE(GetMaterialMan().SetCourseFolder(course_.CapPath()));
    previousDialogs_ = SetCourseTreeDialogs(&dialogs_);
    previousContent_ = SetContentDialogs(&dialogs_);
    frame_ = new wxFrame(nullptr, wxID_ANY, "tree", wxDefaultPosition, wxSize(400, 700));
    CourseTreePanelHooks hooks;
    hooks.openObject = [](const std::string&) {};
    // Takes the place of the modal pop-up, which would block the test. It notes the command ids
    // without separators, then sends the chosen one straight to the panel. That works even for a
    // command the menu lacks, so a test has to check menus_ itself.
    hooks.showMenu = [this](wxMenu& menu, const wxPoint&) {
      menus_.push_back({});
      for (const wxMenuItem* item : menu.GetMenuItems())
        if (!item->IsSeparator()) menus_.back().push_back(CommandOfWxId(item->GetId()));
      // The author picks the command, as the menu would pass it on.
      if (chosen_ == 0) return;
      wxCommandEvent event(wxEVT_MENU, WxIdOfCommand(chosen_));
      event.SetEventObject(&menu);
      panel_->GetEventHandler()->ProcessEvent(event);
    };
    hooks.sendToOwner = [this](unsigned message, std::uintptr_t wparam, std::intptr_t lparam) {
      return owner_.SendMessage(message, wparam, lparam);
    };
    hooks.owner = &owner_;
    hooks.hub = &hub_;
    panel_ = new DlgCtrlpanelTreeC(frame_, std::move(hooks));
    hub_.SetTreePanel(&panel_->HubPart());
    frame_->Show();
    panel_->SetSize(frame_->GetClientSize());
    // Choose needs a rectangle for the item, and wx gives none for a line that is collapsed or out
    // of view. Hence the shown, tall frame and the expanded tree.
    panel_->Tree()->ExpandAll();
  }

  void TearDown() override {
    // The hub holds plain pointers to the panel and the views, so they are taken out before the
    // frame and the owner's views go away.
    hub_.SetTreePanel(nullptr);
    for (auto& view : owner_.views) hub_.RegisterView(view.get(), false);
    if (frame_) frame_->Destroy();
    // Destroy only schedules a top-level window for deletion; the idle pass deletes it. The
    // panel's hooks capture this fixture, so the panel must be gone while the fixture still lives.
    wxTheApp->ProcessIdle();
    // Messages still posted are delivered now, so that none turns up in the next test.
    DrainPostedMessages();
    SetCourseTreeDialogs(previousDialogs_);
    SetContentDialogs(previousContent_);
    GetFileManager().DiscardAll();
    GetMaterialMan().SetCourseFolder("");
    hooks_.reset();
  }

  std::uint32_t Node(const char* key, int n = 1) const { return panel_->Model().FindNodeByKey(key, n); }

  // A right click on the node's label, choosing `command` from its pop-up.
  void Choose(std::uint32_t node, int command) {
    wxRect rect;
    // A failed assertion here leaves only Choose, not the calling test, so callers must check the
    // outcome themselves.
    ASSERT_TRUE(panel_->Tree()->GetBoundingRect(TreeItemOf(panel_->Model().GetHandle(node)), rect, true)) << node;
    wxMouseEvent event(wxEVT_RIGHT_DOWN);
    event.SetPosition(wxPoint(rect.x + 2, rect.y + rect.height / 2));
    event.SetEventObject(panel_->Tree());
    // Set before the event because the menu hook reads it while the click is being processed. Back
    // at 0, a later pop-up would be recorded but choose nothing.
    chosen_ = command;
    panel_->Tree()->GetEventHandler()->ProcessEvent(event);
    chosen_ = 0;
  }

  vt_test::WxSession wx_;
  vt_test::SettingsSandbox settings_{std::map<std::string, std::string>{{"DefaultMirnDir", "C:\\mirn"}}};
  vt_test::TempDir dir_;
  coursetree_test::TreeCourse course_{dir_ / "c0000001"};
  std::unique_ptr<ProgramHooks> hooks_;
  // Declared before owner_, which keeps a reference to it: members are destroyed in reverse order,
  // so the hub outlives the owner.
  MainMessageHubC hub_;
  FakeOwner owner_{hub_};
  DialogDoubles dialogs_;
  CourseTreeDialogsI* previousDialogs_ = nullptr;
  ContentDialogsI* previousContent_ = nullptr;
  wxFrame* frame_ = nullptr;
  DlgCtrlpanelTreeC* panel_ = nullptr;
  int chosen_ = 0;
  std::vector<std::vector<int>> menus_;
  platform::ui::ScopedRecordingUi ui_;
};

// All rows share one course and one tree, so earlier rows shape later ones. Items are looked up by
// key, which is why the renames don't disturb the rows that follow.
TEST_F(CourseTreeCommandsGuiTest, EveryContextMenuCommandRunsOnTheItemItWasChosenFor) {
  // Questions are answered No or OK: nothing is deleted here.
  ui_.SetDefaultAnswer(platform::ui::IDNO);
  struct Row {
    const char* name;
    const char* key;
    int command;
    std::vector<std::string> log;  // the dialogs that ran
    int boxes;                     // message boxes shown
    std::vector<std::string> opened;
  };
  // Order matters: the screen test run on d0000003 opens its flowchart f0000001, and the later
  // branch row on B0000001 expects no open because that view is already there. Delete rows show
  // one box, the question answered No.
  const Row rows[] = {
      {"rename course", "Tree Root", kCommandRenameCourse, {"rename " + Sjis("教材名の変更")}, 0, {}},
      {"rename group", "f0000002", kCommandTreeRename, {"rename "}, 0, {}},
      {"edit group", "f0000002", kCommandTreeEdit, {}, 0, {"f0000002"}},
      {"delete group", "f0000002", kCommandTreeDelete, {}, 1, {}},
      {"group properties", "f0000002", kCommandTreeProperties, {}, 0, {"f0000002"}},
      {"group test run", "f0000002", kCommandTreeTestRun, {}, 0, {"f0000002"}},
      {"edit screen", "d0000003", kCommandTreeEdit, {}, 0, {"d0000003"}},
      {"branch conditions on a branch line", "d0000003", kCommandTreeBranchConditions, {}, 1, {}},
      {"delete screen", "d0000003", kCommandTreeDelete, {}, 1, {}},
      {"screen properties", "d0000003", kCommandTreeProperties, {}, 0, {"d0000003"}},
      {"screen test run", "d0000003", kCommandTreeTestRun, {}, 0, {"f0000001"}},
      {"branch conditions, flowchart open", "B0000001", kCommandTreeBranchConditions, {}, 0, {}},
      {"delete branch", "B0000001", kCommandTreeDelete, {}, 1, {}},
      {"rename branch", "B0000001", kCommandTreeRename, {"rename "}, 0, {}},
      {"edit start screen", "t0000001", kCommandTreeEdit, {}, 0, {"t0000001"}},
      {"delete start screen", "t0000001", kCommandTreeDelete, {}, 1, {}},
      {"start background", "t0000001", kCommandTreeStartScreenBackground, {"background"}, 0, {"t0000001"}},
      {"start sound", "t0000001", kCommandTreeStartScreenSound, {"sound"}, 0, {"t0000001"}},
      {"end background", "e0000002", kCommandTreeEndScreenBackground, {"background"}, 0, {"e0000002"}},
      {"end sound", "e0000002", kCommandTreeEndScreenSound, {"sound"}, 0, {"e0000002"}},
      {"edit jump", "C0000001", kCommandTreeEdit, {}, 0, {}},
      {"delete jump", "C0000001", kCommandTreeDelete, {}, 1, {}},
      {"rename jump", "C0000001", kCommandTreeRename, {"rename "}, 0, {}},
      {"jump properties", "C0000001", kCommandTreeProperties, {"jump c0000005"}, 0, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Only the per-row records are cleared. The views, renames and linked courses pile up for the
    // checks after the loop.
    dialogs_.log.clear();
    owner_.opened.clear();
    ui_.Clear();
    menus_.clear();
    const std::uint32_t node = Node(row.key);
    ASSERT_NE(node, 0u);
    Choose(node, row.command);
    ASSERT_EQ(menus_.size(), 1u);
    EXPECT_NE(std::find(menus_[0].begin(), menus_[0].end(), row.command), menus_[0].end()) << "offered by the pop-up";
    EXPECT_EQ(dialogs_.log, row.log);
    EXPECT_EQ(static_cast<int>(ui_.boxes().size()), row.boxes);
    EXPECT_EQ(owner_.opened, row.opened);
  }
  // What the commands left behind: the course title, the renames, the queued request, the views
  // told, the linked course waiting to open.
  EXPECT_EQ(GetAppEnv().GetCapString("COMMON", "COURSE", ""), "Renamed");
  EXPECT_EQ(panel_->Model().FindItem(kTreeCourseNode)->label, Sjis("教材:'Renamed'"));
  // Group, branch and jump each send a rename message. The course title, the fourth rename,
  // doesn't come this way and is checked through the cap and the root label.
  EXPECT_EQ(owner_.renamed, (std::vector<std::string>{"Renamed", "Renamed", "Renamed"}));
  ASSERT_NE(owner_.View("f0000002"), nullptr);
  EXPECT_EQ(owner_.View("f0000002")->properties, 1);
  // A test run chosen on the group itself carries an empty start id; one chosen on a screen
  // carries that screen's id, as in d0000003 below.
  EXPECT_EQ(owner_.View("f0000002")->runs, std::vector<std::string>{""});
  ASSERT_NE(owner_.View("f0000001"), nullptr);
  EXPECT_EQ(owner_.View("f0000001")->runs, std::vector<std::string>{"d0000003"});
  EXPECT_EQ(owner_.View("f0000001")->syncs, 1) << "the open flowchart takes the branch request";
  EXPECT_EQ(hub_.PendingCount(), 1u);
  // The linked course is opened by a posted message, so the owner sees it only once the queue has
  // been drained.
  DrainPostedMessages();
  EXPECT_EQ(owner_.linked, std::vector<int>{1});
  EXPECT_NE(Node("d0000003"), 0u);
  EXPECT_NE(Node("t0000001"), 0u);
}

TEST_F(CourseTreeCommandsGuiTest, TheTestRunReachesTheFlowchartViewWithoutAPause) {
  // The fake owner registers the view inside the open call, so the command can find it straight
  // away. A fixed wait before the run message would show up in the time.
  wxStopWatch watch;
  Choose(Node("d0000004"), kCommandTreeTestRun);
  const long elapsed = watch.Time();
  ASSERT_NE(owner_.View("f0000001"), nullptr);
  EXPECT_EQ(owner_.View("f0000001")->runs, std::vector<std::string>{"d0000004"});
  EXPECT_LT(elapsed, 1000) << "the view was there at once: nobody waited";
}

TEST_F(CourseTreeCommandsGuiTest, DeletingFromTheMenuChangesTheTreeOnScreen) {
  // Queues one Yes for the next question, so each delete needs its own.
  ui_.QueueAnswer(platform::ui::IDYES);
  const unsigned before = panel_->Tree()->GetCount();
  Choose(Node("e0000002"), kCommandTreeDelete);
  EXPECT_EQ(Node("e0000002"), 0u);
  EXPECT_EQ(panel_->Tree()->GetCount(), before - 1);
  // Deleting the end screen removes its file at once and takes one line from the tree.
  EXPECT_FALSE(std::filesystem::exists(course_.folder() / "e0000002"));

  ui_.QueueAnswer(platform::ui::IDYES);
  Choose(Node("d0000004"), kCommandTreeDelete);
  EXPECT_EQ(Node("d0000004"), 0u) << "the cached flow lost it and the tree was rebuilt";
  // After a rebuild the control is compared with the model rather than with the earlier count.
  EXPECT_EQ(panel_->Tree()->GetCount(), panel_->Model().Items().size());
  // Unlike the end screen, a deleted screen stays on disk here: it is the cached flow that
  // changed, and TearDown discards the cache.
  EXPECT_TRUE(std::filesystem::exists(course_.folder() / "d0000004"));
}

}  // namespace
