// The course tree's commands and requests without a window, on courses written with the program's
// writers: a main window that records what it is sent and passes it to a real message hub, fake
// views registered there, scripted dialogs and recorded message boxes.
#include "course/coursetreecommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/appenv.h"
#include "core/commandids.h"
#include "core/progress.h"
#include "course/coursetreepart.h"
#include "flowfile/flowitem.h"
#include "flowfile/flwobj.h"
#include "mainwnd/msghub.h"
#include "markup/screenfiles/contentops.h"
#include "markup/screenfiles/htmlobj.h"
#include "markup/screenfiles/scnobj.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "storage/filemanager.h"
#include "storage/materialman.h"
#include "tests/course/coursetree_fixture.h"
#include "tests/support/settings_sandbox.h"
#include "tests/support/temp_dir.h"

namespace {

using coursetree_test::TreeCourse;
using platform::text::Sjis;

// One message as a view or the main window got it: text parameters as their text.
struct Got {
  unsigned message;
  // Holds the decimal digits of wparam when the message carries no text, so {UM_VIEW_REPAINT, "0",
  // 0} means a zero wparam.
  std::string text;
  std::intptr_t lparam;
  bool operator==(const Got&) const = default;
};

// Messages whose wparam is a text.
bool CarriesText(unsigned message) {
  // Membership decides whether wparam is read as a char pointer. A message listed here by mistake
  // would have its number dereferenced; a text message left out would be recorded as an address,
  // which no expected value can match.
  static const std::set<unsigned> kText{UM_FLOW_DELETE_OBJECT,  UM_VIEW_CLOSE_DOCUMENT, UM_VIEW_CHANGE_DESCRIPTION,
                                        UM_VIEW_SHOW_PROPERTIES, UM_VIEW_SET_MODIFIED,   UM_FLOW_TEST_RUN_FROM,
                                        UM_OPEN_SCREEN,          UM_TREE_RENAME_OBJECT,  UM_FIND_VIEW};
  return kText.count(message) > 0;
}

class FakeView : public ViewTargetI {
 public:
  explicit FakeView(std::string key) : key_(std::move(key)) {}
  std::intptr_t SendMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) override {
    // A null text is not dereferenced: it falls back to the number and is recorded as "0". The
    // text is copied into the record, so the sender's buffer need not outlive the call.
    const char* text = CarriesText(message) ? FromParam<const char>(wparam) : nullptr;
    got.push_back({message, text ? text : std::to_string(wparam), lparam});
    return 0;
  }
  std::string GetDocumentKey() override { return key_; }
  bool IsViewType(int kind) override { return kind == 1; }
  std::vector<Got> got;

 private:
  std::string key_;
};

// The main window: records every message (UM_FIND_VIEW apart, counted) and passes it to the hub.
// UM_OPEN_SCREEN opens a flowchart view of a screen group id at once when `opensViews` is set.
class FakeMainWindow : public MessageTargetI {
 public:
  explicit FakeMainWindow(MainMessageHubC& hub) : hub_(hub) {}
  std::intptr_t SendMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) override {
    // Look-ups are kept out of `got`, so a test that expects no messages is not disturbed by them.
    // They still go on to the hub below and get a real answer; the test-run tests compare the
    // count.
    if (message == UM_FIND_VIEW) {
      ++lookUps;
    } else {
      const char* text = CarriesText(message) ? FromParam<const char>(wparam) : nullptr;
      std::string shown = text ? text : std::to_string(wparam);
      // Both rename messages bring the new name in lparam as a pointer, which no test could
      // compare. The name is appended to the text and lparam is recorded as 0: node 5 renamed to
      // "Renamed" is kept as "5|Renamed".
      if (message == UM_TREE_RENAME_ITEM || message == UM_TREE_RENAME_OBJECT)
        shown += "|" + std::string(FromParam<const char>(lparam));
      got.push_back({message, shown, message == UM_TREE_RENAME_ITEM || message == UM_TREE_RENAME_OBJECT ? 0 : lparam});
    }
    // Answered here and not passed to the hub. The result tells the sender whether something
    // opened: 0 when `opensViews` is off or the id is of another class (the properties test relies
    // on d0000001 getting no view), 1 when a view of the group is there afterwards.
    if (message == UM_OPEN_SCREEN) {
      const std::string id = FromParam<const char>(wparam);
      if (!opensViews || FFileManagerC::GetIdClass(id) != 5) return 0;
      // A group whose view is already registered gets no second one, so repeated requests for
      // f0000001 still answer 1 and later messages reach a single view.
      if (!hub_.FindView(id)) {
        opened.push_back(std::make_unique<FakeView>(id));
        hub_.RegisterView(opened.back().get(), true);
      }
      return 1;
    }
    // Stays 0 when the hub writes no result, so the sender gets a defined answer.
    std::intptr_t result = 0;
    hub_.Handle(message, wparam, lparam, &result);
    return result;
  }
  // The messages of one number.
  std::vector<Got> Of(unsigned message) const {
    std::vector<Got> out;
    for (const Got& g : got)
      if (g.message == message) out.push_back(g);
    return out;
  }

  std::vector<Got> got;
  int lookUps = 0;
  bool opensViews = false;
  // Owns the views while the hub is handed bare pointers; the fixture's destructor unregisters
  // them before this list is destroyed.
  std::vector<std::unique_ptr<FakeView>> opened;

 private:
  MainMessageHubC& hub_;
};

// Dialogs that answer from a script and keep what they were given.
class ScriptedTreeDialogs : public CourseTreeDialogsI {
 public:
  // Answers from `available`, so a test takes a dialog away by erasing it from the set; that
  // differs from a dialog that is shown and cancelled through `ok`.
  bool HasDialog(Dialog dialog) override { return available.count(dialog) > 0; }
  bool RunRenameDialog(const std::string& caption, const std::string& label, std::string& name) override {
    // Recorded before `ok` is looked at, so a cancelled dialog still counts as shown. The third
    // entry is the name the dialog was opened with, not the one it returns.
    renames.push_back({caption, label, name});
    if (!ok) return false;
    name = newName;
    return true;
  }
  bool RunFlowPropertiesDialog(FLOW_PROPERTY_VALUES& values) override {
    // The copy is taken before `editFlow` changes the values, so `flowShown` keeps what the
    // commands passed in, while the caller gets the edited values back.
    flowShown.push_back(values);
    if (!ok) return false;
    if (editFlow) editFlow(values);
    return true;
  }
  bool RunJumpCourseDialog(std::string& course, std::string& inherit) override {
    jumpShown.push_back({course, inherit});
    if (!ok) return false;
    course = jumpCourse;
    inherit = jumpInherit;
    return true;
  }
  bool RunQuestionSetWizard(const QUESTION_SET_REQUEST& request) override {
    wizardRequests.push_back(request);
    // Runs before the answer is given and whatever the answer is: a wizard scripted as cancelled
    // has still done what `onWizard` does, such as rewriting a flow file.
    if (onWizard) onWizard(request);
    return wizardOk;
  }

  std::set<Dialog> available{kRenameDialog, kFlowPropertiesDialog, kJumpCourseDialog, kQuestionSetWizard};
  // Governs the rename, flow properties and jump dialogs together. The wizard has its own
  // `wizardOk`, because it runs after the properties dialog was accepted and must be able to fail
  // on its own.
  bool ok = true;
  std::string newName;
  std::vector<std::vector<std::string>> renames;
  std::function<void(FLOW_PROPERTY_VALUES&)> editFlow;
  std::vector<FLOW_PROPERTY_VALUES> flowShown;
  std::string jumpCourse, jumpInherit;
  std::vector<std::pair<std::string, std::string>> jumpShown;
  bool wizardOk = true;
  std::function<void(const QUESTION_SET_REQUEST&)> onWizard;
  std::vector<QUESTION_SET_REQUEST> wizardRequests;
};

// The background and background-sound dialogs: they pick a colour and a sound from outside.
class ScriptedContentDialogs : public ContentDialogsI {
 public:
  // The dialogs that just return false behave as cancelled, so a command that reached one of them
  // would change nothing.
  bool PickTextColor(OwnerWindow, int, int, int, int, bool, COLORREF&, bool&) override { return false; }
  bool EditBackground(OwnerWindow, BACKGROUND_INFO& background, const std::string&) override {
    // Counted before the `ok` check, so a cancelled dialog is counted too.
    ++backgrounds;
    if (!ok) return false;
    background.kind = 1;
    // A value the test reads back from the page to see that the dialog's choice was stored.
    background.color = 0x123456;
    return true;
  }
  bool EditMediaPlay(OwnerWindow, MEDIA_PLAY_INFO& sound) override {
    ++sounds;
    if (!ok) return false;
    sound.file = "http://example.com/a.wav";
    return true;
  }
  bool EditAnswerText(OwnerWindow, std::string&) override { return false; }
  bool EditUrl(OwnerWindow, UrlValues&, bool) override { return false; }
  bool EditObject(OwnerWindow, ObjectValues&, bool) override { return false; }
  bool ok = true;
  int backgrounds = 0, sounds = 0;
};

// A tree control in memory that also deletes items.
class MemoryControl : public CourseTreeControlI {
 public:
  void SetDrawing(bool) override {}
  void DeleteAllItems() override { parents.clear(); }
  // Handles count up from 1 and are not given out again, not even after DeleteAllItems, which
  // leaves `last` alone. So 0 can stand for "no item", and the size of `parents` is the number of
  // items now in the control.
  TreeHandle AppendItem(TreeHandle parent, const std::string&, int) override {
    parents[++last] = parent;
    return last;
  }
  bool IsExpanded(TreeHandle) override { return false; }
  void Expand(TreeHandle) override {}
  TreeHandle GetSelection() override { return 0; }
  void Select(TreeHandle) override {}
  void SetItemText(TreeHandle, const std::string&) override {}
  void DeleteItem(TreeHandle item) override {
    // Gathers the whole subtree before erasing. The list grows while it is walked, hence the index
    // instead of an iterator. With 3 below 2 and 4 below 3, deleting 2 takes the list from {2} to
    // {2, 3} to {2, 3, 4}. Erasing waits until the end because `parents` is being iterated
    // meanwhile.
    std::vector<TreeHandle> doomed{item};
    for (std::size_t at = 0; at < doomed.size(); ++at)
      for (const auto& [child, parent] : parents)
        if (parent == doomed[at]) doomed.push_back(child);
    for (TreeHandle handle : doomed) parents.erase(handle);
  }
  std::map<TreeHandle, TreeHandle> parents;
  TreeHandle last = 0;
};

// Writes the calls into one log, so a test can check their order as well as their number: "begin 7
// ...", then the steps, then "end".
class RecordingProgress : public ProgressWindowI {
 public:
  void Begin(int range, const std::string& text) override { log.push_back("begin " + std::to_string(range) + " " + text); }
  void Step() override { log.push_back("step"); }
  void End() override { log.push_back("end"); }
  std::vector<std::string> log;
};

// Wires the real model, hub, tree part and commands to fakes at the edges. A request goes from the
// hub through the part to the commands; what the commands send goes through the host to the fake
// window, which records it and passes it back to the hub. The order of the members matters: each
// is built from ones declared above it, and destruction runs the other way.
class CourseTreeCommandsTest : public ::testing::Test {
 protected:
  CourseTreeCommandsTest()
      : course(dir / "c0000001"),
        host(&window, &hub, [this](int ms) { waits.push_back(ms); }),
        commands(model, host, nullptr, &dialogs, &content) {
    // The model needs its control before Open() builds the tree, and the hub reaches the commands
    // only through the part, so all three links are made before a test starts.
    model.SetControl(&control);
    part.SetCommands(&commands);
    hub.SetTreePanel(&part);
  }
  ~CourseTreeCommandsTest() override {
    // The panel is detached first, so nothing that happens during the clean-up reaches the
    // commands through the hub.
    hub.SetTreePanel(nullptr);
    // Walks a copy, because unregistering a view changes the hub's own list.
    for (ViewTargetI* view : std::vector<ViewTargetI*>(hub.Views())) hub.RegisterView(view, false);
    // Posted messages are addressed to `window`; they are delivered while it still exists rather
    // than left for a later test.
    DrainPostedMessages();
    // The file cache and the course folder outlive the fixture, so both are reset here; otherwise
    // the next test would begin with this course's objects.
    GetFileManager().DiscardAll();
    GetMaterialMan().SetCourseFolder("");
  }

  // To be called after the course files are written, and again whenever they were rewritten: the
  // cache is emptied first, so the tree is built from the files and not from objects read earlier.
  // A failed ASSERT in here leaves only this helper; the calling test goes on.
  void Open() {
    GetFileManager().DiscardAll();
    ASSERT_TRUE(GetMaterialMan().SetCourseFolder(course.CapPath()));
    model.RebuildTree();
    ASSERT_FALSE(model.Items().empty());
  }

  // A flow file whose object `setup` prepares after `build` added its items.
  void FlowWith(const std::string& id, const std::string& title, const std::function<void(flow_test::FlowBuilder&)>& build,
                const std::function<void(DFlwObjC&)>& setup) {
    // Declared before `flow`, so the environment outlives the object that points to it. `build`
    // must be callable, while an empty `setup` is skipped.
    flow_test::FakeCourseEnv quiet;
    DFlwObjC flow;
    flow.SetCourseEnv(&quiet);
    flow_test::FlowBuilder builder(flow);
    build(builder);
    flow.SetTitle(Sjis(title));
    // Comes after the title and the items, so what it sets is the last word before the text is
    // built.
    if (setup) setup(flow);
    vt_test::WriteFileBytes(course.folder() / (id + ".flw"), flow_test::WithCrLf(flow.BuildFileText()));
  }

  // `n` is the occurrence, counted from 1, for keys that stand in several places: d0000001 with 2
  // is the one inside f0000002 of the sample course. A key that is not in the tree gives 0, which
  // the tests use as "gone".
  std::uint32_t Node(const std::string& key, int n = 1) const { return model.FindNodeByKey(key, n); }
  void Select(const std::string& key, int n = 1) { commands.SetSelectedNode(Node(key, n)); }
  // The returned reference stays good when more views are opened: the vector holds pointers, so
  // growing it does not move the views themselves.
  FakeView& OpenView(const std::string& key) {
    views.push_back(std::make_unique<FakeView>(key));
    hub.RegisterView(views.back().get(), true);
    return *views.back();
  }
  // Goes through the same cache as the commands, so a test sees changes that have not been written
  // to the disk yet.
  std::shared_ptr<DFlwObjC> Flow(const std::string& id) { return GetFileManager().GetAs<DFlwObjC>(1, id); }
  static GoalList Goals(std::initializer_list<const char*> texts) {
    GoalList goals;
    // The fields after the text are fillers; the tests compare goals by their text alone.
    for (const char* text : texts) goals.push_back(GOAL_INFO{text, "b1", "b2", "b3", "01"});
    return goals;
  }
  // The texts of the goals that are not empty (a flow keeps sixteen places).
  static StringList Texts(const GoalList& goals) {
    StringList texts;
    for (const GOAL_INFO& goal : goals)
      if (!goal.IsEmpty()) texts.push_back(goal.text);
    return texts;
  }
  // Categories come back with empty places too, so they are reduced before comparing. The list is
  // taken by value, which leaves the caller's list whole.
  static StringList NotEmpty(StringList list) {
    std::erase(list, std::string());
    return list;
  }

  // The templates' folder. The wizard tests expect the paths they get to begin with this value.
  vt_test::SettingsSandbox settings{std::map<std::string, std::string>{{"DefaultMirnDir", "C:\\mirn\\"}}};
  vt_test::TempDir dir;
  TreeCourse course;
  MemoryControl control;
  CourseTreeModelC model;
  MainMessageHubC hub;
  CourseTreeHubPartC part{model};
  FakeMainWindow window{hub};
  std::vector<int> waits;
  HubCourseTreeHostC host;
  ScriptedTreeDialogs dialogs;
  ScriptedContentDialogs content;
  CourseTreeCommandsC commands;
  std::vector<std::unique_ptr<FakeView>> views;
  platform::ui::ScopedRecordingUi ui;
};

// ---- Deleting --------------------------------------------------------------------------------------

TEST_F(CourseTreeCommandsTest, TheCourseAndTheMainScreenGroupAreNeverDeleted) {
  course.WriteSample();
  Open();
  const std::size_t before = model.Items().size();
  // The last two are no items: 0 is no selection, and 999 is an id the sample tree does not have.
  // RunCommand answers true in all four cases, so true means the command was taken, not that
  // something was deleted.
  for (std::uint32_t node : {kTreeCourseNode, kTreeMainGroupNode, 0u, 999u}) {
    SCOPED_TRACE(node);
    commands.SetSelectedNode(node);
    EXPECT_TRUE(commands.RunCommand(kCommandTreeDelete));
  }
  EXPECT_TRUE(ui.boxes().empty()) << "no question";
  EXPECT_TRUE(window.got.empty());
  EXPECT_EQ(model.Items().size(), before);
  EXPECT_FALSE(Flow("f0000001")->IsModified());
}

TEST_F(CourseTreeCommandsTest, DeletingAStartScreenRemovesItsFolderAndEveryPlaceAtOnce) {
  // Written for its page folders; the two flow files are replaced just below, before Open() reads
  // anything.
  course.WriteSample();
  // A second place of the same start screen: the main screen group called from its sub screen
  // group shows no children, so the sub screen group is called twice instead.
  course.Flow("f0000001", "Main", [](flow_test::FlowBuilder& b) {
    b.Add(kFlowSubFlow, "f0000002", "Sub");
    b.Add(kFlowSubFlow, "f0000002", "Sub");
  });
  course.Flow("f0000002", "Sub", [](flow_test::FlowBuilder& b) { b.Add(kFlowScreen, "d0000001", "Intro"); });
  Open();
  FakeView& page = OpenView("t0000002");
  ASSERT_EQ(model.ListNodesByKey("t0000002").size(), 2u);
  // Number of items in the control before deleting. The start screen stands once under each call
  // of f0000002 and has no children, so exactly two handles must go.
  const std::size_t handles = control.parents.size();
  // A rebuild would number the nodes afresh, so the last item's id tells at the end whether the
  // tree was edited in place.
  const std::uint32_t lastId = model.Items().back()->node;
  // No: nothing happens.
  ui.QueueAnswer(platform::ui::IDNO);
  Select("t0000002");
  commands.DeleteSelected();
  ASSERT_EQ(ui.boxes().size(), 1u);
  EXPECT_EQ(ui.boxes()[0].text, Sjis("削除してもよろしいですか？"));
  EXPECT_EQ(ui.boxes()[0].style & platform::ui::MB_TYPEMASK, platform::ui::MB_YESNO);
  EXPECT_TRUE(std::filesystem::exists(course.folder() / "t0000002"));
  EXPECT_TRUE(page.got.empty());

  ui.QueueAnswer(platform::ui::IDYES);
  // The selection made before the refused question still holds, so the command can be run again
  // without selecting.
  commands.DeleteSelected();
  EXPECT_FALSE(std::filesystem::exists(course.folder() / "t0000002"));
  EXPECT_TRUE(std::filesystem::exists(course.folder() / "t0000001")) << "the main group's start screen stays";
  EXPECT_TRUE(std::filesystem::exists(course.folder() / "e0000002"));
  // One close message although the screen stood in two places.
  EXPECT_EQ(page.got, (std::vector<Got>{{UM_VIEW_CLOSE_DOCUMENT, "t0000002", 1}}));
  EXPECT_TRUE(model.ListNodesByKey("t0000002").empty());
  EXPECT_EQ(control.parents.size(), handles - 2) << "both control items went";
  EXPECT_TRUE(window.Of(UM_OPEN_SCREEN).empty());
  EXPECT_EQ(model.Items().back()->node, lastId) << "no rebuild: the other nodes keep their ids";
}

TEST_F(CourseTreeCommandsTest, AStartScreenKeyThatIsNoPlainFolderNameDeletesNoFolder) {
  course.WriteSample();
  Open();
  // A key naming a path: the tree record goes, the files stay.
  std::filesystem::create_directories(dir / "outside");
  vt_test::WriteFileBytes(dir / "outside" / "keep.txt", "x");
  // From the course folder the key leads out: "t0" and the first ".." cancel out, the second ".."
  // leaves c0000001, and "outside" is then the folder made above. Deleting the folder by joining
  // the course path and the key would remove keep.txt.
  ASSERT_TRUE(model.AddNode(model.NewNodeId(), kTreeMainGroupNode, false, kTreeTypeScreen, "t0\\..\\..\\outside", "x", 0));
  ui.QueueAnswer(platform::ui::IDYES);
  commands.DeleteNode(Node("t0\\..\\..\\outside"));
  EXPECT_TRUE(std::filesystem::exists(dir / "outside" / "keep.txt"));
  EXPECT_EQ(Node("t0\\..\\..\\outside"), 0u);
  // A start screen folder that is a link: the link goes, what it points to stays.
  std::filesystem::remove_all(course.folder() / "t0000002");
  std::filesystem::create_directory_symlink(dir / "outside", course.folder() / "t0000002");
  ui.QueueAnswer(platform::ui::IDYES);
  commands.DeleteNode(Node("t0000002"));
  // symlink_status looks at the link itself. A plain exists() follows a link, so it would answer
  // for the target folder, which is meant to remain.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(course.folder() / "t0000002")));
  EXPECT_TRUE(std::filesystem::exists(dir / "outside" / "keep.txt"));
}

TEST_F(CourseTreeCommandsTest, DeletingAScreenGoesToTheOpenFlowchartOrToTheCachedFlow) {
  course.WriteSample();
  Open();
  // A screen group that no view shows: the cached flow loses the item, the tree is rebuilt, the
  // screen's folder stays.
  ui.QueueAnswer(platform::ui::IDYES);
  Select("d0000004");
  commands.DeleteSelected();
  // The screen is gone from the tree while its branch stays, so just the one item was taken out of
  // the flow.
  EXPECT_EQ(Node("d0000004"), 0u);
  EXPECT_NE(Node("B0000001"), 0u);
  EXPECT_TRUE(Flow("f0000001")->IsModified());
  EXPECT_TRUE(std::filesystem::exists(course.folder() / "d0000004" / "text.html"));
  EXPECT_NE(vt_test::ReadFileBytes(course.folder() / "f0000001.flw").find("d0000004"), std::string::npos)
      << "nothing is written before the course is saved";

  // The sub screen group's flowchart is open: it deletes the item itself.
  FakeView& sub = OpenView("F0000002");
  FakeView& other = OpenView("d0000009");
  // The number of the item inside its flow, not the tree's node id: the view knows nothing of tree
  // nodes, so this is what the delete message has to carry.
  const std::uint32_t flowItem = model.GetFlowItemId(Node("d0000001", 2));
  ui.QueueAnswer(platform::ui::IDYES);
  Select("d0000001", 2);
  commands.DeleteSelected();
  EXPECT_EQ(sub.got, (std::vector<Got>{{UM_FLOW_DELETE_OBJECT, "f0000002", static_cast<std::intptr_t>(flowItem)}}));
  EXPECT_EQ(other.got, sub.got) << "a broadcast: the view of the key acts on it";
  EXPECT_NE(Node("d0000001", 2), 0u) << "the view rebuilds the tree when it saves";
  // With the flowchart open the change is left to the view. Had the cached flow been changed as
  // well, the item would be deleted twice over.
  EXPECT_FALSE(Flow("f0000002")->IsModified());
}

TEST_F(CourseTreeCommandsTest, DeleteObjectTakesTheFirstScreenOfTheKeyAfterTheQuestion) {
  course.WriteSample();
  Open();
  std::intptr_t result = 0;
  ui.QueueAnswer(platform::ui::IDYES);
  // No node is selected here: the request goes by the key in the message, and the upper-case
  // letter has to match the tree's "e0000002".
  ASSERT_TRUE(hub.Handle(UM_DELETE_OBJECT, AsWParam("E0000002"), 0, &result));
  EXPECT_EQ(ui.boxes().size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(course.folder() / "e0000002"));
  EXPECT_EQ(Node("e0000002"), 0u);
}

// ---- Branch conditions -----------------------------------------------------------------------------

TEST_F(CourseTreeCommandsTest, BranchConditionsQueueARequestForTheScreenGroupOfTheItem) {
  course.WriteSample();
  Open();
  // `n` picks the occurrence of the key. `onBranchLine` marks the rows that are refused with a
  // message, and `objectId` is what the queued request must name, which is empty for a branch.
  struct Row {
    const char* name;
    std::string key;
    int n;
    bool onBranchLine;
    std::string objectId;
  };
  const Row rows[] = {
      {"screen under a branch", "d0000004", 1, true, ""},
      {"screen under a branch-data screen", "d0000003", 1, true, ""},
      {"screen of the main group", "d0000001", 1, false, "d0000001"},
      {"branch", "B0000001", 1, false, ""},
      {"screen of the sub group", "d0000001", 2, false, "d0000001"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ui.Clear();
    window.got.clear();
    // Requests stay queued after they have been looked at with TakePendingRequests, so the earlier
    // row's are dropped here; otherwise the count of 1 expected below would be wrong from the next
    // accepted row on.
    hub.DropPendingRequests("f0000001");
    hub.DropPendingRequests("f0000002");
    Select(row.key, row.n);
    commands.RunCommand(kCommandTreeBranchConditions);
    if (row.onBranchLine) {
      ASSERT_EQ(ui.boxes().size(), 1u);
      EXPECT_EQ(ui.boxes()[0].text, Sjis("選んだ画面は分岐線上にあるので分岐を設定することはできません。"));
      EXPECT_EQ(hub.PendingCount(), 0u);
      EXPECT_TRUE(window.got.empty());
      continue;
    }
    EXPECT_TRUE(ui.boxes().empty());
    // The rows that get this far stand directly below their screen group, so the parent's key is
    // the group's id. For the second d0000001 that is f0000002.
    const std::string group = model.GetKey(model.GetParentNode(Node(row.key, row.n)));
    ASSERT_EQ(hub.PendingCount(), 1u);
    std::vector<PENDING_DOC_REQUEST*> taken = hub.TakePendingRequests(group);
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0]->kind, 1);
    EXPECT_EQ(taken[0]->objectId, row.objectId);
    // The request identifies the item by its number within the flow, since d0000001 alone would
    // not tell its places apart.
    EXPECT_EQ(taken[0]->flowItem, static_cast<int>(model.GetFlowItemId(Node(row.key, row.n))));
    EXPECT_EQ(window.Of(UM_OPEN_SCREEN), (std::vector<Got>{{UM_OPEN_SCREEN, group, 0}})) << "no view: it opens";
  }
  // An open flowchart is told to take its requests; nothing opens.
  hub.DropPendingRequests("f0000001");
  hub.DropPendingRequests("f0000002");
  window.got.clear();
  // With a view registered, the same command must take the other way: the request is still queued,
  // but the flowchart is sent a message to fetch it and no open message goes out.
  FakeView& main = OpenView("f0000001");
  Select("d0000001");
  commands.RunCommand(kCommandTreeBranchConditions);
  EXPECT_EQ(main.got, (std::vector<Got>{{UM_VIEW_SYNC_TREE, "0", 0}}));
  EXPECT_TRUE(window.Of(UM_OPEN_SCREEN).empty());
  // Asked with a capital letter, so requests are found by group without regard to case.
  EXPECT_EQ(hub.TakePendingRequests("F0000001").size(), 1u);
  // Not for the course, a course jump or a screen group.
  for (const char* key : {"Tree Root", "C0000001", "f0000002"}) {
    Select(key);
    commands.RunCommand(kCommandTreeBranchConditions);
  }
  // The one request is still that of d0000001 from above: taking it did not remove it, and the
  // three commands added none.
  EXPECT_EQ(hub.PendingCount(), 1u);
}

// ---- Edit, rename, properties, backgrounds ---------------------------------------------------------

TEST_F(CourseTreeCommandsTest, EditOpensTheItemAndACourseJumpPostsItsCourseNumber) {
  course.Cap("f0000001.flw", "Jumps");
  course.Flow("f0000001", "Main", [](flow_test::FlowBuilder& b) {
    // The number posted later is read from this id: the digits of "c0000012" give 12.
    b.Add(kFlowCourse, "c0000012", "Jump");
    b.Add(kFlowBranch, "B0000001", "B");
    b.Add(kFlowScreen, "d0000001", "A");
  });
  Open();
  Select("c0000012");
  commands.RunCommand(kCommandTreeEdit);
  EXPECT_TRUE(window.got.empty()) << "posted, not sent";
  EXPECT_TRUE(IsMessageWaiting(&window, UM_OPEN_LINKED_COURSE, 12));
  // Delivers the waiting message to the window; until then `window.got` stays empty, which is what
  // shows that it was posted.
  DrainPostedMessages();
  EXPECT_EQ(window.Of(UM_OPEN_LINKED_COURSE), (std::vector<Got>{{UM_OPEN_LINKED_COURSE, "12", 0}}));
  window.got.clear();
  Select("B0000001");
  commands.RunCommand(kCommandTreeEdit);
  Select("Tree Root");
  commands.RunCommand(kCommandTreeEdit);
  EXPECT_TRUE(window.got.empty()) << "a branch and the course do nothing";
  EXPECT_FALSE(IsMessageWaiting(&window, UM_OPEN_LINKED_COURSE));
  // Screens and screen groups are opened by a message sent at once, so no draining is needed here.
  for (const char* key : {"d0000001", "f0000001"}) {
    window.got.clear();
    Select(key);
    commands.RunCommand(kCommandTreeEdit);
    EXPECT_EQ(window.got, (std::vector<Got>{{UM_OPEN_SCREEN, key, 0}}));
  }
}

// Takes the rename command through its three ways: ask and show the dialog, hand over to an open
// view, or do nothing. The question is put for ordinary screens; the branch-condition screen, the
// branch and the screen group go straight to the dialog.
TEST_F(CourseTreeCommandsTest, RenamingAsksForScreensAndHandsOpenDocumentsTheirOwnRename) {
  course.WriteSample();
  Open();
  dialogs.newName = "Renamed";
  struct Row {
    const char* name;
    std::string key;
    int answer;  // to the question; 0: no question
    bool renamed;
  };
  const Row rows[] = {
      {"screen with answers, OK", "d0000001", platform::ui::IDOK, true},
      {"plain screen, Cancel", "d0000003", platform::ui::IDCANCEL, false},
      {"branch-condition screen", "d0000002", 0, true},
      {"branch", "B0000001", 0, true},
      {"screen group", "f0000002", 0, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ui.Clear();
    window.got.clear();
    dialogs.renames.clear();
    if (row.answer) ui.QueueAnswer(row.answer);
    // Read before the command runs, because a successful rename changes the label the dialog was
    // opened with.
    const std::string label = model.FindItem(Node(row.key))->label;
    Select(row.key);
    commands.RunCommand(kCommandTreeRename);
    EXPECT_EQ(ui.boxes().size(), row.answer ? 1u : 0u);
    if (row.answer) {
      EXPECT_EQ(ui.boxes()[0].text, Sjis("画面名の変更を行うとドキュメントが保存されます。\nよろしいですか？"));
    }
    // A cancelled question must keep the dialog from appearing at all, so the count is 0 for that
    // row.
    EXPECT_EQ(dialogs.renames.size(), row.renamed ? 1u : 0u);
    if (!row.renamed) continue;
    EXPECT_EQ(dialogs.renames[0][2], label) << "the dialog starts from the label";
    EXPECT_EQ(window.Of(UM_TREE_RENAME_ITEM),
              (std::vector<Got>{{UM_TREE_RENAME_ITEM, std::to_string(Node(row.key)) + "|Renamed", 0}}));
  }
  // The same name renames nothing; start and end screens and the course are not renamed here.
  window.got.clear();
  // The scripted dialog now returns the very label it was given, so OK is pressed without a change
  // and no rename message may follow.
  dialogs.newName = model.FindItem(Node("d0000004"))->label;
  Select("d0000004");
  ui.QueueAnswer(platform::ui::IDOK);
  commands.RunCommand(kCommandTreeRename);
  for (const char* key : {"t0000001", "e0000002", "Tree Root"}) {
    Select(key);
    commands.RunCommand(kCommandTreeRename);
  }
  EXPECT_TRUE(window.Of(UM_TREE_RENAME_ITEM).empty());

  // Open in a view: the view renames; no question, no dialog.
  ui.Clear();
  dialogs.renames.clear();
  // The key differs in case from the tree's. The view is found nevertheless, and the message names
  // the object by the tree's own spelling.
  FakeView& screen = OpenView("D0000003");
  Select("d0000003");
  commands.RunCommand(kCommandTreeRename);
  EXPECT_TRUE(ui.boxes().empty());
  EXPECT_TRUE(dialogs.renames.empty());
  EXPECT_EQ(screen.got, (std::vector<Got>{{UM_VIEW_CHANGE_DESCRIPTION, "d0000003", 0}}));

  // Without the program's rename dialog the command does nothing, not even ask.
  screen.got.clear();
  // Takes away all dialogs. The command has to look for its dialog before it asks, otherwise the
  // user would confirm a rename that cannot take place.
  dialogs.available.clear();
  window.got.clear();
  Select("d0000001");
  commands.RunCommand(kCommandTreeRename);
  EXPECT_TRUE(ui.boxes().empty());
  EXPECT_TRUE(window.got.empty());
}

TEST_F(CourseTreeCommandsTest, RenamingTheCourseWritesTheTitleAndRelabelsTheCourseItem) {
  course.WriteSample();
  Open();
  // Names are handled as cp932 text inside the program, so the scripted input is converted just as
  // a real dialog's value would have to be.
  dialogs.newName = Sjis("新教材");
  Select("Tree Root");
  commands.RunCommand(kCommandRenameCourse);
  ASSERT_EQ(dialogs.renames.size(), 1u);
  // Caption, field label and starting name. The last is the bare title from course.cap, not the
  // tree's label, which wraps it as in the check on the label below.
  EXPECT_EQ(dialogs.renames[0], (std::vector<std::string>{Sjis("教材名の変更"), Sjis("教材名"), "Sample"}));
  EXPECT_EQ(GetAppEnv().GetCapString("COMMON", "COURSE", ""), Sjis("新教材"));
  EXPECT_EQ(window.Of(UM_UPDATE_TITLE_BAR).size(), 1u);
  // A zero wparam asks for the course's own title; with 1 the message means the object named in
  // lparam, as the test of SetItemTitle shows.
  EXPECT_EQ(window.Of(UM_SET_COURSE_TITLE), (std::vector<Got>{{UM_SET_COURSE_TITLE, "0", 0}}));
  EXPECT_EQ(model.FindItem(kTreeCourseNode)->label, Sjis("教材:'新教材'"));
  // Only with the course selected.
  dialogs.renames.clear();
  Select("f0000001");
  commands.RunCommand(kCommandRenameCourse);
  EXPECT_TRUE(dialogs.renames.empty());
}

TEST_F(CourseTreeCommandsTest, PropertiesOpenTheItemAndReachItsViewOrTheJumpDialog) {
  course.WriteSample();
  Open();
  // Lets the open request create a flowchart at once. The properties message goes out after the
  // open, so the new view must receive it.
  window.opensViews = true;
  Select("f0000002");
  commands.RunCommand(kCommandTreeProperties);
  ASSERT_EQ(window.opened.size(), 1u);
  EXPECT_EQ(window.opened[0]->got, (std::vector<Got>{{UM_VIEW_SHOW_PROPERTIES, "f0000002", 0}}));
  // A screen with no view after the open: only the open.
  window.got.clear();
  // The fake window makes views for screen groups only, so this screen has none after the open
  // request, and the properties message must not be sent at large.
  Select("d0000001");
  commands.RunCommand(kCommandTreeProperties);
  EXPECT_EQ(window.Of(UM_OPEN_SCREEN), (std::vector<Got>{{UM_OPEN_SCREEN, "d0000001", 0}}));
  EXPECT_EQ(window.Of(UM_BROADCAST_TO_VIEWS).size(), 0u);
  // A course jump: its dialog.
  window.got.clear();
  Select("C0000001");
  commands.RunCommand(kCommandTreeProperties);
  EXPECT_EQ(dialogs.jumpShown.size(), 1u);
  EXPECT_TRUE(window.Of(UM_OPEN_SCREEN).empty());
}

TEST_F(CourseTreeCommandsTest, BackgroundsOfStartAndEndScreensChangeThePageAndTellTheViews) {
  course.WriteSample();
  Open();
  // The page is already shown, yet the command still sends the open request first; both the change
  // and its notices follow that.
  FakeView& page = OpenView("t0000001");
  Select("t0000001");
  commands.RunCommand(kCommandTreeStartScreenBackground);
  EXPECT_EQ(window.Of(UM_OPEN_SCREEN), (std::vector<Got>{{UM_OPEN_SCREEN, "t0000001", 0}}));
  EXPECT_EQ(content.backgrounds, 1);
  BACKGROUND_INFO background;
  // Read from the cached page object, which is where the change is made; the file is not looked at
  // here.
  GetFileManager().GetAs<DHtmlObjC>(3, "t0000001")->GetBackground(background);
  EXPECT_EQ(background.color, 0x123456u);
  // The order is part of the check: the view repaints, then the page is marked as modified.
  EXPECT_EQ(page.got, (std::vector<Got>{{UM_VIEW_REPAINT, "0", 0}, {UM_VIEW_SET_MODIFIED, "t0000001", 0}}));

  page.got.clear();
  Select("e0000002");
  // The notice about e0000002 is recorded by the view of t0000001 because it goes to all
  // registered views; the id in it tells whom it concerns.
  commands.RunCommand(kCommandTreeEndScreenSound);
  EXPECT_EQ(content.sounds, 1);
  EXPECT_EQ(page.got, (std::vector<Got>{{UM_VIEW_SET_MODIFIED, "e0000002", 0}})) << "no repaint for a sound";

  // Cancel: no notice.
  page.got.clear();
  content.ok = false;
  // The selection is still e0000002 from above. Both dialogs are answered with cancel, so neither
  // may lead to a notice.
  commands.RunCommand(kCommandTreeEndScreenBackground);
  commands.RunCommand(kCommandTreeEndScreenSound);
  EXPECT_TRUE(page.got.empty());
}

// ---- Test run ----------------------------------------------------------------------------------------

TEST_F(CourseTreeCommandsTest, TestRunReachesTheFlowchartOfTheItemsScreenGroup) {
  course.WriteSample();
  Open();
  // With this on, the view exists as soon as the open request returns, so one look-up suffices and
  // the wait callback must not run.
  window.opensViews = true;
  struct Row {
    const char* name;
    std::string key;
    int n;
    // The screen group whose flowchart has to get the message. `start` is the text sent with it:
    // the screen to begin at, or nothing when the group itself was selected.
    std::string group;
    std::string start;
  };
  const Row rows[] = {
      {"screen group", "f0000002", 1, "f0000002", ""},
      {"screen", "d0000001", 1, "f0000001", "d0000001"},
      {"screen of the sub group", "d0000001", 2, "f0000002", "d0000001"},
      {"screen under a branch", "d0000004", 1, "f0000001", "d0000004"},
      {"branch-condition screen", "d0000002", 1, "f0000001", "d0000002"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Views opened for earlier rows stay registered, and several rows share f0000001, so their
    // records are emptied to leave just this row's message.
    for (auto& view : window.opened) view->got.clear();
    window.lookUps = 0;
    Select(row.key, row.n);
    commands.RunCommand(kCommandTreeTestRun);
    EXPECT_EQ(window.lookUps, 1) << "the view is there at once";
    EXPECT_TRUE(waits.empty());
    FakeView* view = nullptr;
    for (auto& opened : window.opened)
      if (opened->GetDocumentKey() == row.group) view = opened.get();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->got, (std::vector<Got>{{UM_FLOW_TEST_RUN_FROM, row.start, 0}}));
  }
  // Branches, jumps and the course do nothing.
  window.got.clear();
  for (const char* key : {"B0000001", "C0000001", "Tree Root"}) {
    Select(key);
    commands.RunCommand(kCommandTreeTestRun);
  }
  EXPECT_TRUE(window.got.empty());
}

TEST_F(CourseTreeCommandsTest, TestRunAsksFourTimesWithTheEventLoopBetweenOnlyWhenSomethingOpened) {
  course.WriteSample();
  Open();
  // Nothing opens: one look-up, no waiting.
  Select("f0000002");
  // `opensViews` is off here, so the open request answers 0. Waiting for a view would be
  // pointless, which is why the command gives up after a single look-up.
  commands.RunCommand(kCommandTreeTestRun);
  EXPECT_EQ(window.lookUps, 1);
  EXPECT_TRUE(waits.empty());

  // A document that opens but whose view comes later: the loop runs between the look-ups.
  struct LateWindow : MessageTargetI {
    FakeMainWindow* inner;
    int arrivesAfterWaits = 0;
    // Reports a successful open without creating a view. Everything else goes to the usual window,
    // so look-ups are still counted and the hub still answers them.
    std::intptr_t SendMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) override {
      if (message == UM_OPEN_SCREEN) return 1;
      return inner->SendMessage(message, wparam, lparam);
    }
  } late;
  late.inner = &window;
  FakeView arriving("f0000002");
  // Stands in for the event loop: each wait is noted, and the view is registered during the chosen
  // one. With `arrivesAfterWaits` at 0 it does not appear, since the number of waits is at least 1
  // by then.
  HubCourseTreeHostC lateHost(&late, &hub, [&](int ms) {
    waits.push_back(ms);
    if (static_cast<int>(waits.size()) == late.arrivesAfterWaits) hub.RegisterView(&arriving, true);
  });
  CourseTreeCommandsC lateCommands(model, lateHost, nullptr, &dialogs, &content);
  lateCommands.SetSelectedNode(Node("f0000002"));
  // With 2: look-up, wait, look-up, wait in which the view arrives, then a third look-up that
  // finds it. With 0 the fourth look-up ends the attempt after three waits.
  for (int arrives : {2, 0}) {
    SCOPED_TRACE(arrives);
    waits.clear();
    window.lookUps = 0;
    arriving.got.clear();
    // The pass before may have left the view registered; it must be absent when the command
    // starts, or the first look-up would already succeed.
    hub.RegisterView(&arriving, false);
    late.arrivesAfterWaits = arrives;
    lateCommands.TestRunSelected();
    if (arrives) {
      EXPECT_EQ(waits, (std::vector<int>{1024, 1024}));
      EXPECT_EQ(window.lookUps, 3);
      EXPECT_EQ(arriving.got, (std::vector<Got>{{UM_FLOW_TEST_RUN_FROM, "", 0}}));
    } else {
      EXPECT_EQ(waits, (std::vector<int>{1024, 1024, 1024}));
      EXPECT_EQ(window.lookUps, 4) << "at most four look-ups";
      EXPECT_TRUE(arriving.got.empty());
    }
  }
  // The view is a local of this test, so it must be out of the hub before the test returns and the
  // fixture's destructor walks the hub's views.
  hub.RegisterView(&arriving, false);
}

// ---- Requests ----------------------------------------------------------------------------------------

TEST_F(CourseTreeCommandsTest, ListRequestsFollowTheTree) {
  course.WriteSample();
  Open();
  std::intptr_t result = 0;
  struct Row {
    const char* name;
    std::string id;
    std::string parent;
  };
  for (const Row& row : {Row{"main group", "F0000001", "Tree Root"}, Row{"sub group", "f0000002", "f0000001"},
                         Row{"arm screen", "d0000004", "f0000001"}, Row{"absent", "d0000404", ""},
                         Row{"end screen", "e0000002", "f0000002"}}) {
    SCOPED_TRACE(row.name);
    // Filled beforehand so that the absent id's empty answer has to be written, not merely left as
    // it was.
    std::string parent = "x";
    hub.Handle(UM_GET_PARENT_FLOW_ID, AsWParam(row.id.c_str()), AsLParam(&parent), &result);
    EXPECT_EQ(parent, row.parent);
  }
  // The second d0000001 is the one inside the sub screen group, so the occurrence changes the
  // answer from f0000001 to f0000002.
  EXPECT_EQ(commands.GetParentFlowId("d0000001", 2), "f0000002");

  // The list is added to, not emptied. D0000002 is already in it, so the tree's d0000002 is left
  // out despite the difference in case, and d0000001 is listed once although it stands in two
  // places.
  StringList screens{"D0000002"};
  hub.Handle(UM_GET_SCREEN_LIST, AsWParam(&screens), 0, &result);
  EXPECT_EQ(screens, (StringList{"D0000002", "t0000001", "d0000001", "d0000003", "d0000004", "t0000002", "e0000002"}));
  StringList groups;
  commands.GetScreenGroupList(&groups);
  // f0000009 stands in the tree but has no flow file, and it is left out.
  EXPECT_EQ(groups, (StringList{"f0000001", "f0000002"}));
  // A null list is accepted and nothing is written.
  commands.GetScreenGroupList(nullptr);
  StringList jumps{"x"};
  hub.Handle(UM_GET_JUMP_IDS, AsWParam(&jumps), 0, &result);
  EXPECT_EQ(jumps, (StringList{"x", "C0000001"}));
  StringList choices;
  hub.Handle(UM_GET_FLOW_CHOICES, AsWParam(&choices), 0, &result);
  EXPECT_EQ(choices, (StringList{"f0000001:Main", "f0000002:Sub"}));
  EXPECT_EQ(commands.ListScreenGroupsOf("D0000001"), (StringList{"f0000001", "f0000002"}));
}

// Checks ordering by the number in the id. Sorted as text, d0000010 would come before f0000002; by
// number, 2 comes before 10. At 10 both a group and a screen exist, and the group f0000010 goes
// first.
TEST_F(CourseTreeCommandsTest, SortedObjectsGoByNumberWithTheScreenGroupFirst) {
  course.Cap("f0000010.flw", "Numbers");
  course.Flow("f0000010", "Ten", [](flow_test::FlowBuilder& b) {
    b.Add(kFlowScreen, "d0000010", "Screen ten");
    b.Add(kFlowScreen, "d0000003", "Three");
    b.Add(kFlowSubFlow, "f0000002", "Two");
    b.Add(kFlowCourse, "C0000001", "Jump");
  });
  course.Flow("f0000002", "Two", [](flow_test::FlowBuilder& b) {
    b.Add(kFlowScreen, "d0000001", "One");
    b.Add(kFlowScreen, "d0000003", "Three again");
  });
  for (const char* page : {"t0000010", "e0000010", "t0000002"}) course.Page(page);
  Open();
  // Both lists start with an old entry, which must be gone afterwards; keys and labels then run in
  // parallel.
  StringList keys{"old"}, labels{"old"};
  commands.ListSortedObjects(keys, labels);
  EXPECT_EQ(keys, (StringList{"d0000001", "f0000002", "d0000003", "f0000010", "d0000010"}));
  // d0000003 stands in two groups with different labels. It is listed once, with the label of its
  // first place in the tree, "Three". Start and end screens and the course jump do not appear.
  EXPECT_EQ(labels, (StringList{"One", "Two", "Three", "Ten", "Screen ten"}));
}

TEST_F(CourseTreeCommandsTest, SetItemTitleTakesTheCourseTitleOrTheObjectsTitle) {
  course.WriteSample();
  Open();
  std::intptr_t result = 0;
  GetAppEnv().WriteCapString("COMMON", "COURSE", "Other");
  hub.Handle(UM_SET_COURSE_TITLE, 0, 0, &result);
  EXPECT_EQ(model.FindItem(kTreeCourseNode)->label, Sjis("教材:'Other'"));
  // Set on the cached object without saving, so the label can only come from the cache and not
  // from the file.
  Flow("f0000002")->SetTitle("Sub title");
  hub.Handle(UM_SET_COURSE_TITLE, 1, AsLParam("f0000002"), &result);
  EXPECT_EQ(model.FindItem(Node("f0000002"))->label, "Sub title");
  // A screen takes its page's title; only its first item.
  hub.Handle(UM_SET_COURSE_TITLE, 1, AsLParam("d0000001"), &result);
  // "t" is the title in the HTML that TreeCourse::Page writes; the flow calls the same screen
  // "Intro", which the second item keeps.
  EXPECT_EQ(model.FindItem(Node("d0000001"))->label, "t");
  EXPECT_EQ(model.FindItem(Node("d0000001", 2))->label, "Intro");
  // Another class, an empty id or an object that does not load change nothing.
  const std::vector<std::string> before = [&] {
    std::vector<std::string> labels;
    for (const auto& item : model.Items()) labels.push_back(item->label);
    return labels;
  }();
  for (const char* id : {"C0000001", "", "f0000009", "d0000404"}) hub.Handle(UM_SET_COURSE_TITLE, 1, AsLParam(id), &result);
  // A zero lparam is a null id and has to be ignored like the empty one.
  hub.Handle(UM_SET_COURSE_TITLE, 1, 0, &result);
  std::vector<std::string> after;
  for (const auto& item : model.Items()) after.push_back(item->label);
  EXPECT_EQ(after, before);
}

// A course of nested screen groups for printing: main f0000001 with d0000001, the branch-data
// screen d0000002 holding d0000003 holding (branch data again) d0000005, sub group f0000002 (d0000004,
// f0000003 with d0000006, and f0000001 called back), a branch whose arm holds d0000007, and an empty
// sub group f0000008.
void WriteNested(TreeCourse& course) {
  course.Cap("f0000001.flw", "Nested");
  course.Flow("f0000001", "Main", [](flow_test::FlowBuilder& b) {
    // The order of the calls makes the shape: the item added right after a FirstArm with true
    // comes to hang below that screen, so S3 lies under S2 and S5 under S3, while G2 is back on
    // the main line.
    b.Add(kFlowScreen, "d0000001", "S1");
    const std::uint32_t two = b.Add(kFlowScreen, "d0000002", "S2");
    b.FirstArm(two, "SCR>=1", true);
    const std::uint32_t three = b.Add(kFlowScreen, "d0000003", "S3");
    b.FirstArm(three, "SCR>=2", true);
    b.Add(kFlowScreen, "d0000005", "S5");
    b.Add(kFlowSubFlow, "f0000002", "G2");
    const std::uint32_t branch = b.Add(kFlowBranch, "B0000001", "B");
    b.FirstArm(branch, "SCR<1", false);
    b.Arm(branch, "SCR>=1", 0, kFlowScreen, "d0000007", "S7");
    b.Add(kFlowSubFlow, "f0000008", "G8");
  });
  course.Flow("f0000002", "G2", [](flow_test::FlowBuilder& b) {
    b.Add(kFlowScreen, "d0000004", "S4");
    b.Add(kFlowSubFlow, "f0000003", "G3");
    b.Add(kFlowSubFlow, "f0000001", "Main");
  });
  course.Flow("f0000003", "G3", [](flow_test::FlowBuilder& b) { b.Add(kFlowScreen, "d0000006", "S6"); });
  course.Flow("f0000008", "G8", [](flow_test::FlowBuilder&) {});
}

// Turns page groups into text with one line per group, so a failed comparison shows order and
// grouping at a glance. A group without screens gives its key and a colon alone.
std::string Dump(const std::vector<PAGE_GROUP>& groups) {
  std::string text;
  for (const PAGE_GROUP& group : groups) {
    text += group.flowKey + ":";
    for (const std::string& screen : group.screens) text += " " + screen;
    text += "\n";
  }
  return text;
}

TEST_F(CourseTreeCommandsTest, FlowPagesArePageGroupsPerScreenGroupEachGroupOnce) {
  WriteNested(course);
  Open();
  std::intptr_t result = 0;
  struct Row {
    const char* name;
    std::string key;
    int include;
    const char* expected;
  };
  // In the first row the main group's run of pages breaks off where f0000002 is called. That group
  // and f0000003 follow, the call back to the main group is not entered again, and d0000007 after
  // them opens a second page group of the main one. The empty f0000008 leaves no line. Without sub
  // groups nothing interrupts the run, so d0000007 joins the first line.
  const Row rows[] = {
      {"with sub groups", "F0000001", 1,
       "F0000001: d0000001 d0000002 d0000003 d0000005\n"
       "f0000002: d0000004\n"
       "f0000003: d0000006\n"
       "F0000001: d0000007\n"},
      {"without sub groups", "f0000001", 0, "f0000001: d0000001 d0000002 d0000003 d0000005 d0000007\n"},
      {"a sub group calling its caller", "f0000002", 1,
       "f0000002: d0000004\n"
       "f0000003: d0000006\n"
       "f0000001: d0000001 d0000002 d0000003 d0000005\n"
       "f0000001: d0000007\n"},
      {"absent", "f0000404", 1, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PAGE_COLLECT_REQUEST request{row.key, row.include};
    // The old entry must be replaced: the message empties the list first, unlike the direct call
    // at the end of the test.
    std::vector<PAGE_GROUP> groups{PAGE_GROUP{{"old"}, "old"}};
    hub.Handle(UM_COLLECT_FLOW_PAGES, AsWParam(&request), AsLParam(&groups), &result);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Dump(groups), row.expected);
  }
  // Not emptying first: the page groups are added, empty ones kept.
  std::vector<PAGE_GROUP> groups{PAGE_GROUP{{"d0000009"}, "f0000009"}};
  commands.CollectFlowPages("f0000008", groups, true, false);
  EXPECT_EQ(Dump(groups), "f0000009: d0000009\nf0000008:\n");
}

TEST_F(CourseTreeCommandsTest, SelectedPagesCollectTheChosenScreensAndScreenGroups) {
  WriteNested(course);
  Open();
  std::intptr_t result = 0;
  struct Row {
    const char* name;
    StringList selected;
    int include;
    const char* expected;
  };
  // The output follows the tree and its spelling, not the order or case of the selection, as the
  // first row shows. In the second, choosing f0000002 brings f0000003 along and splits the main
  // group's screens into two page groups; with `include` 0 the sub group stays out.
  const Row rows[] = {
      {"screens in tree order", {"D0000005", "d0000001", "d0000007"}, 1, "f0000001: d0000001 d0000005 d0000007\n"},
      {"a screen group between screens", {"d0000001", "f0000002", "d0000007"}, 1,
       "f0000001: d0000001\nf0000002: d0000004\nf0000003: d0000006\nf0000001: d0000007\n"},
      {"a screen group without its sub groups", {"f0000002"}, 0, "f0000002: d0000004\n"},
      {"nothing found", {"d0000404"}, 1, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PAGE_COLLECT_REQUEST request{"f0000001", row.include};
    PAGE_SELECTION selection;
    selection.selectedIds = row.selected;
    selection.groups.push_back(PAGE_GROUP{{"old"}, "old"});
    hub.Handle(UM_COLLECT_BRANCH_PAGES, AsWParam(&request), AsLParam(&selection), &result);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Dump(selection.groups), row.expected);
  }
}

// ---- Screen group properties -------------------------------------------------------------------------

TEST_F(CourseTreeCommandsTest, ScreenGroupPropertiesPassTheValuesAndStoreTheStrategy) {
  // Each row runs the whole way from the stored method to the dialog, the wizard, the top screen
  // group, its sub groups and the tree. The dialog gets -1 for a method of 0 in an empty group,
  // otherwise the method itself.
  struct Row {
    const char* name;
    int method;         // stored before
    bool emptyLine;     // the group has nothing between start and end
    int passed;         // the strategy the dialog gets
    int returned;       // the strategy the dialog returns
    // Where question sets are not offered, a returned value of 3 or more is stored one higher: 3
    // becomes 4, 2 stays 2, and in the row with method 5 the returned 4 becomes 5. An empty group
    // with method 0, or a group already at 3, stores the value as returned, and -1 keeps the
    // stored 0.
    int stored;         // the method stored after
    // The wizard belongs to the change into a question set: it runs when an empty group with
    // method 0 comes back as 3, not when a group was at 3 already.
    bool wizard;        // the wizard runs
    bool wizardOk;
  };
  const Row rows[] = {
      {"plain, question sets not offered", 0, false, 0, 3, 4, false, true},
      {"plain, below the question set", 0, false, 0, 2, 2, false, true},
      {"empty group becomes a question set", 0, true, -1, 3, 3, true, true},
      {"empty group, wizard cancelled", 0, true, -1, 3, 3, true, false},
      {"empty group stays plain", 0, true, -1, 1, 1, false, true},
      {"question set kept", 3, false, 3, 3, 3, false, true},
      {"question set, above it", 3, false, 3, 4, 4, false, true},
      {"another strategy", 5, true, 5, 4, 5, false, true},
      {"empty group, nothing chosen keeps 0", 0, true, -1, -1, 0, false, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row starts from fresh files, since the row before changed cached flows and may have
    // rewritten f0000003.flw; Open() below then drops the cached objects.
    std::filesystem::remove_all(course.folder());
    course.Cap("f0000001.flw", "Props");
    FlowWith("f0000001", "Main",
             [](flow_test::FlowBuilder& b) {
               b.Add(kFlowScreen, "d0000001", "A");
               b.Add(kFlowSubFlow, "f0000003", "Group");
               b.Add(kFlowSubFlow, "f0000004", "Other");
             },
             [&](DFlwObjC& flow) { flow.SetGoals(Goals({"topGoal"}), StringList{"top category"}); });
    FlowWith("f0000003", "Group",
             [&](flow_test::FlowBuilder& b) {
               if (!row.emptyLine) {
                 b.Add(kFlowScreen, "d0000002", "B");
                 b.Add(kFlowSubFlow, "f0000005", "Inner");
               }
             },
             [&](DFlwObjC& flow) {
               flow.SetMethod(row.method);
               flow.SetEntryText("entry");
               flow.SetExitText("exit");
               flow.SetRepetition(kRepeatRandom, 3);
               // Differs from the top group's goal, so the check on the shown goals tells which of
               // the two groups they were read from.
               flow.SetGoals(Goals({"ownGoal"}), StringList{});
             });
    FlowWith("f0000004", "Other", [](flow_test::FlowBuilder&) {}, {});
    FlowWith("f0000005", "Inner", [](flow_test::FlowBuilder&) {}, {});
    Open();
    window.got.clear();
    dialogs.flowShown.clear();
    dialogs.wizardRequests.clear();
    dialogs.wizardOk = row.wizardOk;
    // Set anew in each pass because it refers to the loop's `row`. It changes nearly all values,
    // so one that is not written back shows up below.
    dialogs.editFlow = [&](FLOW_PROPERTY_VALUES& values) {
      values.title = "New title";
      values.strategy = row.returned;
      values.entryText = "in";
      values.exitText = "out";
      values.goals = Goals({"g1", "g2"});
      values.categories = {"c1"};
      values.repetitionMode = kRepeatBackPermit;
      values.repetitionCount = 7;
    };
    dialogs.onWizard = [&](const QUESTION_SET_REQUEST&) {
      // Plays the wizard's part by writing a new flow file over the group's own. It does so in the
      // cancelled row too, where the values checked below must still be those of the dialog and
      // not those of this file.
      FlowWith("f0000003", "Generated", [](flow_test::FlowBuilder& b) { b.Add(kFlowScreen, "S1d00009", "Q"); },
               [](DFlwObjC& flow) {
                 flow.SetMethod(3);
                 flow.SetGoals(Goals({"wizardGoal"}), StringList{"wizard category"});
                 flow.SetLabelLists(StringList(16, "A"), StringList(16, "B"));
               });
    };

    std::intptr_t result = 0;
    hub.Handle(UM_SHOW_FLOW_PROPERTIES, AsWParam("f0000003"), 0, &result);
    ASSERT_EQ(dialogs.flowShown.size(), 1u);
    const FLOW_PROPERTY_VALUES& shown = dialogs.flowShown[0];
    EXPECT_EQ(shown.mode, 0);
    EXPECT_EQ(shown.title, "Group");
    EXPECT_TRUE(EqualsNoCaseMb(shown.path, vt_test::InternalPath(course.folder()))) << "the flow file's folder";
    EXPECT_EQ(shown.strategy, row.passed);
    EXPECT_EQ(shown.entryText, "entry");
    EXPECT_EQ(shown.exitText, "exit");
    EXPECT_EQ(Texts(shown.goals), StringList{"topGoal"}) << "the top screen group's goals";
    EXPECT_EQ(NotEmpty(shown.categories), StringList{"top category"});
    EXPECT_EQ(shown.repetitionMode, kRepeatRandom);
    EXPECT_EQ(shown.repetitionCount, 3);
    // The filled group holds a screen and a sub screen group, and the count is 1, so the two kinds
    // are not both counted.
    EXPECT_EQ(shown.count, row.emptyLine ? 0 : 1);

    // Fetched after the command: when the wizard has run, the group has to be the one read from
    // the new file, not an object held from before.
    auto flow = Flow("f0000003");
    auto top = Flow("f0000001");
    EXPECT_EQ(dialogs.wizardRequests.size(), row.wizard ? 1u : 0u);
    // Separates the two outcomes. After a finished wizard the title, the method and the goals are
    // those of the generated file; in the other rows, including the cancelled wizard, they come
    // from the dialog.
    const bool generated = row.wizard && row.wizardOk;
    EXPECT_EQ(flow->GetMethod(), row.stored);
    if (!generated) {
      EXPECT_EQ(flow->GetRepetitionMode(), kRepeatBackPermit);
    }
    EXPECT_EQ(flow->GetTitle(), generated ? "Generated" : "New title");
    EXPECT_TRUE(flow->IsModified() || generated);
    GoalList goals;
    StringList categories;
    top->GetGoals(goals, categories);
    // Goals belong to the top screen group, so the wizard's or the dialog's goals have to arrive
    // there even though the properties of a sub group were edited.
    EXPECT_EQ(Texts(goals), generated ? StringList{"wizardGoal"} : (StringList{"g1", "g2"}));
    // The sub screen groups of the top screen group take its goals over.
    for (const char* sub : {"f0000003", "f0000004"}) {
      GoalList subGoals;
      StringList subCategories;
      Flow(sub)->GetGoals(subGoals, subCategories);
      EXPECT_EQ(Texts(subGoals), Texts(goals)) << sub;
      EXPECT_EQ(NotEmpty(subCategories), NotEmpty(categories)) << sub;
    }
    if (row.wizard) {
      const QUESTION_SET_REQUEST& request = dialogs.wizardRequests[0];
      EXPECT_EQ(request.goalTemplate, "C:\\mirn\\" + Sjis("目標テンプレート.txt"));
      EXPECT_EQ(request.questionTemplate, "C:\\mirn\\" + Sjis("問題テンプレート.txt"));
      EXPECT_EQ(request.goalTemplateCopy, request.goalTemplate);
      EXPECT_EQ(request.questionTemplateCopy, request.questionTemplate);
      EXPECT_EQ(request.templateFolder, "C:\\mirn\\");
      // The wizard is given the group's path without the ".flw" ending.
      EXPECT_TRUE(EqualsNoCaseMb(request.flowPath, vt_test::InternalPath(course.folder() / "f0000003")));
      EXPECT_EQ(request.mode, 1);
      EXPECT_EQ(Texts(request.goals), (StringList{"g1", "g2"}));
      EXPECT_EQ(request.categories, StringList{"c1"});
    }
    if (generated) {
      StringList a, b;
      // The generated group's label lists must also have been carried up to the top group.
      top->GetLabelLists(a, b);
      EXPECT_EQ(a, StringList(16, "A"));
      EXPECT_EQ(window.Of(UM_REBUILD_COURSE_TREE).size(), 1u);
      EXPECT_NE(Node("S1d00009"), 0u) << "the tree shows what the wizard made";
    } else {
      EXPECT_TRUE(window.Of(UM_REBUILD_COURSE_TREE).empty());
    }
    // The rename comes last and relabels the tree.
    ASSERT_FALSE(window.got.empty());
    const std::string title = generated ? "Generated" : "New title";
    // The rename has to use the title valid at the end. Sent before the wizard's file was taken
    // over, it would label the tree "New title" instead of "Generated".
    EXPECT_EQ(window.got.back(), (Got{UM_TREE_RENAME_OBJECT, "f0000003|" + title, 0}));
    EXPECT_EQ(model.FindItem(Node("f0000003"))->label, title);
  }
}

// Reaches the wizard by the hub's direct call, without a course being opened: the hub asks the
// part, the part the commands, and these add the template paths from the settings. The result is 1
// only if the wizard ran and ended with OK.
TEST_F(CourseTreeCommandsTest, QuestionSetInsertionRunsTheTreesWizardWithItsValues) {
  struct Row {
    const char* name;
    bool available;
    bool ok;
    int result;
    std::size_t runs;
  };
  const Row rows[] = {
      {"the wizard ends with OK", true, true, 1, 1},
      {"the wizard is cancelled", true, false, 0, 1},
      {"the program has no wizard", false, true, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    dialogs.wizardRequests.clear();
    dialogs.wizardOk = row.ok;
    // Replaces the whole set, so the wizard is there just when the row adds it back.
    dialogs.available = {CourseTreeDialogsI::kRenameDialog};
    if (row.available) dialogs.available.insert(CourseTreeDialogsI::kQuestionSetWizard);
    GoalList goals = Goals({"g1"});
    StringList categories{"c1"}, a{"A"}, b;
    EXPECT_EQ(hub.InsertQuestionSetGroup("C:\\course\\f0000007", goals, categories, a, b), row.result);
    ASSERT_EQ(dialogs.wizardRequests.size(), row.runs);
    if (row.runs == 0) continue;
    const QUESTION_SET_REQUEST& request = dialogs.wizardRequests[0];
    EXPECT_EQ(request.flowPath, "C:\\course\\f0000007");
    EXPECT_EQ(request.templateFolder, "C:\\mirn\\");
    EXPECT_EQ(request.goalTemplate, "C:\\mirn\\" + Sjis("目標テンプレート.txt"));
    EXPECT_EQ(Texts(request.goals), StringList{"g1"});
    EXPECT_EQ(request.categories, StringList{"c1"});
    EXPECT_EQ(request.labelsA, StringList{"A"});
  }
  // The part stays attached but has no commands behind it; the call must then answer 0 instead of
  // reaching for them.
  part.SetCommands(nullptr);
  GoalList goals;
  StringList none;
  EXPECT_EQ(hub.InsertQuestionSetGroup("x", goals, none, none, none), 0) << "a tree without commands";
}

TEST_F(CourseTreeCommandsTest, ScreenGroupPropertiesCancelledOrWithoutTheDialogChangeNothing) {
  course.WriteSample();
  Open();
  dialogs.ok = false;
  commands.ShowFlowProperties("f0000002");
  EXPECT_EQ(dialogs.flowShown.size(), 1u);
  dialogs.available.clear();
  commands.ShowFlowProperties("f0000002");
  // Still 1: the second call found no dialog and showed nothing, while the first was counted
  // although it was cancelled.
  EXPECT_EQ(dialogs.flowShown.size(), 1u);
  commands.ShowFlowProperties("f0000009");
  EXPECT_FALSE(Flow("f0000002")->IsModified());
  EXPECT_TRUE(window.got.empty());
}

TEST_F(CourseTreeCommandsTest, TheTopScreenGroupIsTheOneBelowTheCourseOrAnSId) {
  course.Cap("f0000001.flw", "S ids");
  FlowWith("f0000001", "Main", [](flow_test::FlowBuilder& b) {
    b.Add(kFlowSubFlow, "S1f00005", "Question set");
    b.Add(kFlowSubFlow, "f0000002", "Plain");
  }, [&](DFlwObjC& flow) { flow.SetGoals(Goals({"mainGoal"}), {}); });
  // The flow above names the group "S1f00005" but the file has a small "s", so finding it takes a
  // match without regard to case.
  FlowWith("s1f00005", "Question set", [](flow_test::FlowBuilder& b) { b.Add(kFlowSubFlow, "f0000006", "Below"); },
           [&](DFlwObjC& flow) { flow.SetGoals(Goals({"setGoal"}), {}); });
  FlowWith("f0000006", "Below", [](flow_test::FlowBuilder& b) { b.Add(kFlowSubFlow, "f0000007", "Deeper"); }, {});
  FlowWith("f0000007", "Deeper", [](flow_test::FlowBuilder&) {}, {});
  FlowWith("f0000002", "Plain", [](flow_test::FlowBuilder& b) { b.Add(kFlowSubFlow, "f0000003", "Third"); }, {});
  FlowWith("f0000003", "Third", [](flow_test::FlowBuilder&) {}, {});
  Open();
  ASSERT_NE(Node("f0000007"), 0u);
  // The dialog is used just to see which goals it is given; cancelling keeps the flows unchanged
  // from row to row.
  dialogs.ok = false;
  struct Row {
    const char* group;
    const char* topGoal;
  };
  // The search climbs from the group and stops at an "S" id or at the group below the course.
  // f0000007 goes through f0000006 to S1f00005 and gets setGoal; f0000003 goes through f0000002 to
  // f0000001 and gets mainGoal.
  for (const Row& row : {Row{"f0000007", "setGoal"}, Row{"f0000006", "setGoal"}, Row{"f0000003", "mainGoal"},
                         Row{"f0000001", "mainGoal"}}) {
    SCOPED_TRACE(row.group);
    dialogs.flowShown.clear();
    commands.ShowFlowProperties(row.group);
    ASSERT_EQ(dialogs.flowShown.size(), 1u);
    EXPECT_EQ(Texts(dialogs.flowShown[0].goals), StringList{row.topGoal});
  }
  // Passing goals on skips what lies below an "S" id.
  StringList subs;
  commands.CollectSubScreenGroups("f0000001", subs);
  // The ids come back in capitals, and neither S1f00005 nor the groups below it are among them.
  EXPECT_EQ(subs, (StringList{"F0000002", "F0000003"}));
  std::intptr_t result = 0;
  hub.Handle(UM_PROPAGATE_FLOW_GOALS, AsWParam("f0000001"), 0, &result);
  GoalList goals;
  StringList categories;
  Flow("f0000003")->GetGoals(goals, categories);
  EXPECT_EQ(Texts(goals), StringList{"mainGoal"});
  Flow("f0000006")->GetGoals(goals, categories);
  // f0000006 lies below the "S" id, so the main group's goals must not reach it.
  EXPECT_TRUE(Texts(goals).empty());
}

// ---- Course jump properties and renumbering ----------------------------------------------------------

TEST_F(CourseTreeCommandsTest, CourseJumpPropertiesWriteBackAndTellEachParentGroupOnce) {
  course.Cap("f0000001.flw", "Jumps");
  // Replaces the file Cap() wrote, adding the jump's entry: the target folder, a colon, then what
  // is inherited. The dialog must get the two halves apart.
  vt_test::WriteFileBytes(course.folder() / "course.cap",
                          "[COMMON]\r\nCOURSE=Jumps\r\nMAIN=f0000001.flw\r\n[succeed]\r\nITEMCOUNT=1\r\nC0000001=c0000005:SCR\r\n");
  course.Flow("f0000001", "Main", [](flow_test::FlowBuilder& b) {
    // Calling the sub group twice gives the jump two nodes with the same parent group, which is
    // what makes "once" worth checking.
    b.Add(kFlowSubFlow, "f0000002", "Sub");
    b.Add(kFlowSubFlow, "f0000002", "Sub");
  });
  course.Flow("f0000002", "Sub", [](flow_test::FlowBuilder& b) {
    const std::uint32_t branch = b.Add(kFlowBranch, "B0000001", "B");
    b.FirstArm(branch, "SCR<1", false);
    b.Arm(branch, "SCR>=1", 0, kFlowCourse, "C0000001", "Jump");
  });
  Open();
  ASSERT_EQ(model.ListNodesByKey("C0000001").size(), 2u);
  FakeView& sub = OpenView("f0000002");
  FakeView& main = OpenView("f0000001");
  dialogs.jumpCourse = "c0000007";
  dialogs.jumpInherit = "ALP";
  std::intptr_t result = 0;
  hub.Handle(UM_SHOW_JUMP_COURSE_PROPERTIES, AsWParam("C0000001"), 0, &result);
  ASSERT_EQ(dialogs.jumpShown.size(), 1u);
  EXPECT_EQ(dialogs.jumpShown[0], (std::pair<std::string, std::string>{"c0000005", "SCR"}));
  std::string course1, inherit;
  GetAppEnv().GetSucceedValues("C0000001", &course1, &inherit);
  EXPECT_EQ(course1, "c0000007");
  EXPECT_EQ(inherit, "ALP");
  EXPECT_TRUE(Flow("f0000002")->IsModified());
  // The group to be marked is the one holding the jump, found past the branch in between; the main
  // group merely calls that group.
  EXPECT_FALSE(Flow("f0000001")->IsModified());
  EXPECT_EQ(sub.got, (std::vector<Got>{{UM_VIEW_RELOAD_FLOW, "0", 0}}));
  EXPECT_TRUE(main.got.empty());
  // Cancel and ids of another class change nothing.
  sub.got.clear();
  dialogs.ok = false;
  commands.ShowCourseJumpProperties("C0000001");
  dialogs.ok = true;
  commands.ShowCourseJumpProperties("d0000001");
  // The cancelled dialog was shown and counts; the screen id was turned away before a dialog came
  // up.
  EXPECT_EQ(dialogs.jumpShown.size(), 2u);
  EXPECT_TRUE(sub.got.empty());

  // A target the entry "folder:inheritance" could not keep is refused with a message; nothing
  // changes, neither value nor flow.
  struct Row {
    const char* name;
    const char* target;
  };
  for (const Row& row : {Row{"a colon", "a:b"}, Row{"a path", "x\\y"}, Row{"the parent", ".."}}) {
    SCOPED_TRACE(row.name);
    // The accepted change above left the flow modified, so the mark is cleared to make a new one
    // visible.
    Flow("f0000002")->ClearModified();
    ui.Clear();
    dialogs.jumpCourse = row.target;
    // A value that could be stored by itself. It differs from "ALP", so a refusal that kept the
    // target but still wrote the inheritance would be noticed.
    dialogs.jumpInherit = "G01";
    commands.ShowCourseJumpProperties("C0000001");
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_NE(ui.boxes()[0].text.find(row.target), std::string::npos) << "the message names the folder";
    GetAppEnv().GetSucceedValues("C0000001", &course1, &inherit);
    EXPECT_EQ(course1, "c0000007");
    EXPECT_EQ(inherit, "ALP");
    EXPECT_FALSE(Flow("f0000002")->IsModified());
  }
}

TEST_F(CourseTreeCommandsTest, RefreshItemsRenumbersEveryScreenWithProgress) {
  course.WriteSample();
  Open();
  RecordingProgress progress;
  // The setter hands back the window it replaces, which is restored before the checks, because
  // `progress` is a local and must not stay installed after the test.
  ProgressWindowI* previous = SetProgressWindow(&progress);
  const std::vector<unsigned> goalOrder{2, 1}, categoryOrder{1};
  std::intptr_t result = 0;
  hub.Handle(UM_REFRESH_TREE_ITEMS, AsWParam(&goalOrder), AsLParam(&categoryOrder), &result);
  SetProgressWindow(previous);
  EXPECT_EQ(result, 1);
  // Seven is the number of different screens in the sample: t0000001, d0000001 to d0000004,
  // t0000002 and e0000002. The second place of d0000001 adds no step.
  std::vector<std::string> expected{"begin 7 " + Sjis("更新中...")};
  for (int i = 0; i < 7; ++i) expected.push_back("step");
  expected.push_back("end");
  EXPECT_EQ(progress.log, expected);
  // The screens with a learning-control file were renumbered (and wait for the save).
  auto control = std::dynamic_pointer_cast<DScnObjC>(GetFileManager().Find(2, "d0000001"));
  ASSERT_NE(control, nullptr);
  EXPECT_TRUE(control->IsModified());
  // Just d0000001 and d0000004 have such a file, so the other five screens go through the run
  // without one, and each still gets its step.
  EXPECT_TRUE(ui.boxes().empty()) << "a screen without a learning-control file is no fault";
}

}  // namespace
