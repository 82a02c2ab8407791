// The search step of find and replace over a course tree built from a small course in a temporary
// folder: the order of the hits from a selected item and from none, the wrap-around question, the
// three targets (names, the frame texts of closed screens, the learning control), replace all, the
// cancel flag and a tree that changes while the search lets events through. The main window is a
// recording stand-in with views that answer as the test says.
#include "course/coursefind.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/appenv.h"
#include "course/coursetreepart.h"
#include "flowfile/flowfilekind.h"
#include "markup/screenfiles/filekinds.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "storage/fileacc.h"
#include "storage/filemanager.h"
#include "storage/materialman.h"
#include "tests/course/coursetree_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tree_snapshot.h"

namespace {

using coursetree_test::RecordingControl;
using coursetree_test::TreeCourse;
using platform::text::Sjis;

// An open view of a document key: records what it is sent and answers the two search messages.
class FakeView : public ViewTargetI {
 public:
  explicit FakeView(std::string key) : key_(std::move(key)) {}
  std::intptr_t SendMessage(unsigned message, std::uintptr_t, std::intptr_t lparam) override {
    received.push_back({message, lparam});
    if (message == UM_VIEW_FIND_IN_SCREEN) return screenAnswer;
    if (message == UM_VIEW_FIND_IN_CONTROL) return controlAnswer;
    return 0;
  }
  std::string GetDocumentKey() override { return key_; }
  bool IsViewType(int kind) override { return kind == 2; }

  struct Received {
    unsigned message;
    std::intptr_t lparam;
  };
  std::vector<Received> received;
  int screenAnswer = 0;
  int controlAnswer = 0;

 private:
  std::string key_;
};

// The main window: views by key (a view "opens" with UM_OPEN_SCREEN when it is in `openable`),
// the active view, renames applied to the model, and the event loop as a stand-in pump. Every
// message and pump call goes into `log`.
class FakeHost : public CourseTreeHostI {
 public:
  explicit FakeHost(CourseTreeModelC& model) : model_(model) {}
  std::intptr_t SendToOwner(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) override {
    switch (message) {
      case UM_FIND_VIEW: {
        const std::string key = FromParam<const char>(wparam);
        log.push_back("view " + key);
        auto found = open.find(key);
        *FromParam<ViewTargetI*>(lparam) = found == open.end() ? nullptr : found->second;
        return 0;
      }
      case UM_GET_ACTIVE_VIEW:
        *FromParam<std::string>(wparam) = active ? active->GetDocumentKey() : "";
        *FromParam<ViewTargetI*>(lparam) = active;
        return 1;
      case UM_OPEN_SCREEN: {
        const std::string key = FromParam<const char>(wparam);
        log.push_back("open " + key);
        opened.push_back(key);
        if (auto view = openable.find(key); view != openable.end()) open[key] = view->second;
        return 1;
      }
      case UM_TREE_RENAME_ITEM: {
        const std::string name = FromParam<const char>(lparam);
        renames.push_back(model_.GetKey(static_cast<std::uint32_t>(wparam)) + "=" + name);
        model_.SetLabel(static_cast<std::uint32_t>(wparam), name);
        return 0;
      }
      default: return 0;
    }
  }
  void PostToOwner(unsigned, std::uintptr_t, std::intptr_t) override {}
  void AddPendingRequest(std::unique_ptr<PENDING_DOC_REQUEST>) override {}
  void RunEventLoop(int milliseconds) override {
    ++pumps;
    log.push_back("pump " + std::to_string(milliseconds));
    if (pump) pump(pumps);
  }
  platform::ui::OwnerWindow Owner() override { return nullptr; }

  std::map<std::string, ViewTargetI*> open;
  std::map<std::string, ViewTargetI*> openable;
  ViewTargetI* active = nullptr;
  std::vector<std::string> log;
  std::vector<std::string> opened;
  std::vector<std::string> renames;
  std::function<void(int call)> pump;
  int pumps = 0;

 private:
  CourseTreeModelC& model_;
};

// Records every selection, not only the last.
class SelectionControl : public RecordingControl {
 public:
  void Select(TreeHandle item) override {
    RecordingControl::Select(item);
    selections.push_back(item);
  }
  std::vector<TreeHandle> selections;
};

FIND_REQUEST Request(const std::string& text, int mode, bool names, bool data, bool control) {
  FIND_REQUEST request;
  request.searchText = text;
  request.mode = mode;
  request.screenNames = names ? 1 : 0;
  request.screenData = data ? 1 : 0;
  request.learningControl = control ? 1 : 0;
  return request;
}

class CourseFindTest : public ::testing::Test {
 protected:
  // Course "Sample", main screen group f0000001 "Main":
  //   d0000001 "Apple one" (answers), d0000002 "Banana" (no answers), d0000003 "Apple two"
  //   (answers), sub screen group f0000002 "Apple group" with d0000004 "Cherry" (answers),
  //   course jump C0000001 "Apple jump".
  CourseFindTest() : course(dir / "c0000001"), host(model), find(model, host) {
    RegisterScreenFileKinds(GetFileManager());
    RegisterFlowFileKind(GetFileManager());
    model.SetControl(&control);
    previousUi = platform::ui::SetMessageUi(&ui);
    course.Cap("f0000001.flw", "Sample");
    course.Flow("f0000001", "Main", [](flow_test::FlowBuilder& b) {
      b.Add(kFlowScreen, "d0000001", "Apple one");
      b.Add(kFlowScreen, "d0000002", "Banana");
      b.Add(kFlowScreen, "d0000003", "Apple two");
      b.Add(kFlowSubFlow, "f0000002", "Apple group");
      b.Add(kFlowCourse, "C0000001", "Apple jump");
    });
    course.Flow("f0000002", "Apple group", [](flow_test::FlowBuilder& b) { b.Add(kFlowScreen, "d0000004", "Cherry"); });
    for (const char* page :
         {"t0000001", "e0000001", "t0000002", "e0000002", "d0000001", "d0000002", "d0000003", "d0000004"})
      course.Page(page);
    for (const char* screen : {"d0000001", "d0000003", "d0000004"}) course.Control(screen, true);
    course.Control("d0000002", false);
  }
  ~CourseFindTest() override {
    platform::ui::SetMessageUi(previousUi);
    GetFileManager().DiscardAll();
    GetMaterialMan().SetCourseFolder("");
  }

  void Open() {
    GetFileManager().DiscardAll();
    ASSERT_TRUE(GetMaterialMan().SetCourseFolder(course.CapPath()));
    model.RebuildTree();
    ASSERT_NE(Node("d0000004"), 0u);
  }

  std::uint32_t Node(const std::string& key) const { return model.FindNodeByKey(key, 1); }
  std::string SelectedKey() const { return model.GetKey(model.SelectedNode()); }
  void Select(const std::string& key) { model.SelectNode(Node(key)); }
  void WritePage(const std::string& id, const std::string& body) const {
    vt_test::WriteFileBytes(course.folder() / id / "text.html",
                            "<html><head><title>t</title></head><body>" + body + "</body></html>\r\n");
  }
  // The keys of the items visited, in order: every screen item's view is asked for once when
  // screen data is searched.
  std::vector<std::string> ViewQueries() const {
    std::vector<std::string> keys;
    for (const std::string& line : host.log)
      if (line.rfind("view ", 0) == 0) keys.push_back(line.substr(5));
    return keys;
  }

  vt_test::TempDir dir;
  TreeCourse course;
  CourseTreeModelC model;
  SelectionControl control;
  FakeHost host;
  CourseFindC find;
  platform::ui::RecordingMessageUi ui;
  platform::ui::MessageUi* previousUi = nullptr;
};

TEST_F(CourseFindTest, NextNodeWalksTheTreeInItemOrder) {
  ASSERT_NO_FATAL_FAILURE(Open());
  std::vector<std::string> keys;
  for (std::uint32_t node = find.NextNode(0); node != 0; node = find.NextNode(node)) keys.push_back(model.GetKey(node));
  EXPECT_EQ(keys, (std::vector<std::string>{"Tree Root", "f0000001", "t0000001", "d0000001", "d0000002", "d0000003",
                                            "f0000002", "t0000002", "d0000004", "e0000002", "C0000001", "e0000001"}));
  EXPECT_EQ(find.NextNode(0xFFFFFFF0u), 0u) << "an unknown node has no next";
}

// Names: each step goes on after the selected item without searching its name again, the course
// jump's name is never searched, and after the last hit the question leads back to the top.
TEST_F(CourseFindTest, NamesAreFoundInTreeOrderFromTheSelection) {
  ASSERT_NO_FATAL_FAILURE(Open());
  FIND_REQUEST request = Request("Apple", 0, true, false, false);
  for (const char* expected : {"d0000001", "d0000003", "f0000002"}) {
    SCOPED_TRACE(expected);
    EXPECT_TRUE(find.SearchStep(request));
    EXPECT_EQ(SelectedKey(), expected);
    EXPECT_EQ(host.opened.back(), expected);
  }
  EXPECT_TRUE(ui.boxes().empty());

  // Past the last hit: Yes searches from the top up to where the pass began.
  ui.QueueAnswer(platform::ui::IDYES);
  EXPECT_TRUE(find.SearchStep(request));
  ASSERT_EQ(ui.boxes().size(), 1u);
  EXPECT_EQ(ui.boxes()[0].text, Sjis("最後まで検索を行いました。最初から検索を行いますか？"));
  EXPECT_EQ(ui.boxes()[0].style, platform::ui::MB_YESNO | platform::ui::MB_ICONINFORMATION);
  EXPECT_EQ(SelectedKey(), "d0000001");

  // No ends the step as a hit, nothing else selected or opened.
  Select("f0000002");
  const std::size_t openedBefore = host.opened.size();
  ui.QueueAnswer(platform::ui::IDNO);
  EXPECT_TRUE(find.SearchStep(request));
  EXPECT_EQ(ui.boxes().size(), 2u);
  EXPECT_EQ(SelectedKey(), "f0000002");
  EXPECT_EQ(host.opened.size(), openedBefore);
}

TEST_F(CourseFindTest, NothingSelectedAndNothingFoundAsksNoQuestion) {
  ASSERT_NO_FATAL_FAILURE(Open());
  struct Row {
    const char* name;
    const char* text;
  };
  // "jump" stands only in the course jump's name.
  for (const Row& row : {Row{"absent", "Durian"}, Row{"course jump only", "jump"}}) {
    SCOPED_TRACE(row.name);
    model.SelectNode(0);
    control.selection = 0;
    FIND_REQUEST request = Request(row.text, 0, true, true, true);
    EXPECT_FALSE(find.SearchStep(request));
    EXPECT_TRUE(ui.boxes().empty()) << (ui.boxes().empty() ? "" : ui.boxes()[0].text);
    EXPECT_TRUE(host.opened.empty());
  }
}

TEST_F(CourseFindTest, MatchCaseDecidesWhetherUpperCaseMatches) {
  course.Flow("f0000002", "Apple group", [](flow_test::FlowBuilder& b) { b.Add(kFlowScreen, "d0000004", "xABCx"); });
  ASSERT_NO_FATAL_FAILURE(Open());
  struct Row {
    unsigned char matchCase;
    bool found;
  };
  for (const Row& row : {Row{0, true}, Row{1, false}}) {
    SCOPED_TRACE(static_cast<int>(row.matchCase));
    control.selection = 0;
    FIND_REQUEST request = Request("abc", 0, true, false, false);
    request.matchCase = row.matchCase;
    EXPECT_EQ(find.SearchStep(request), row.found);
    EXPECT_EQ(SelectedKey(), row.found ? "d0000004" : "");
  }
}

// With only the learning control searched, the walk asks for the views of screens that hold
// answers only: never a screen without answers, a screen group or the course.
TEST_F(CourseFindTest, LearningControlAloneVisitsOnlyScreensWithControlData) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_EQ(model.FindItem(Node("d0000002"))->type, kTreeTypePlainScreen);
  FIND_REQUEST request = Request("Durian", 0, false, false, true);
  EXPECT_FALSE(find.SearchStep(request));
  EXPECT_EQ(ViewQueries(), (std::vector<std::string>{"t0000001", "d0000001", "d0000003", "t0000002", "d0000004",
                                                     "e0000002", "e0000001"}));
  EXPECT_TRUE(host.opened.empty());
}

// A closed screen is matched in its frame texts; only a screen with a hit opens, and its view,
// which appears with it, shows the hit.
TEST_F(CourseFindTest, FrameTextsOfAClosedScreenAreMatchedBeforeItOpens) {
  WritePage("d0000002", R"(<div id="t1">Hello</div><div>world without id</div>)");
  WritePage("d0000003", R"(<div id="t2">Hello <b>world</b></div>)");
  ASSERT_NO_FATAL_FAILURE(Open());
  FakeView view("d0000003");
  view.screenAnswer = 1;
  host.openable["d0000003"] = &view;
  FIND_REQUEST request = Request("world", 0, false, true, false);
  EXPECT_TRUE(find.SearchStep(request));
  EXPECT_EQ(host.opened, (std::vector<std::string>{"d0000003"}));
  EXPECT_EQ(SelectedKey(), "d0000003");
  ASSERT_EQ(view.received.size(), 1u);
  EXPECT_EQ(view.received[0].message, UM_VIEW_FIND_IN_SCREEN);
  EXPECT_EQ(view.received[0].lparam, 1);

  // A view that does not confirm the hit: no hit, and the search goes on past the screen.
  view.screenAnswer = 0;
  view.received.clear();
  host.open.clear();
  control.selection = 0;
  EXPECT_FALSE(find.SearchStep(request));
  EXPECT_EQ(view.received.size(), 1u);
}

// The messages of kr.msg and the answer items of the page belong to the learning control.
TEST_F(CourseFindTest, MessagesAndAnswerItemsAreLearningControlTexts) {
  vt_test::WriteFileBytes(course.folder() / "d0000001" / "kr.msg", "1,Good morning\r\n");
  WritePage("d0000003", R"(<form><input type=radio name=q value="kiwi">kiwi</form>)");
  ASSERT_NO_FATAL_FAILURE(Open());
  struct Row {
    const char* text;
    const char* screen;
  };
  for (const Row& row : {Row{"morning", "d0000001"}, Row{"kiwi", "d0000003"}}) {
    SCOPED_TRACE(row.text);
    FakeView view(row.screen);
    view.controlAnswer = 1;
    host.openable.clear();
    host.open.clear();
    host.openable[row.screen] = &view;
    control.selection = 0;
    FIND_REQUEST request = Request(row.text, 0, false, false, true);
    EXPECT_TRUE(find.SearchStep(request));
    EXPECT_EQ(SelectedKey(), row.screen);
    ASSERT_EQ(view.received.size(), 1u);
    EXPECT_EQ(view.received[0].message, UM_VIEW_FIND_IN_CONTROL);
    EXPECT_EQ(view.received[0].lparam, 1);
  }
}

// Replace all renames every matching item (not the course jump), selecting each in turn, without
// the wrap-around question.
TEST_F(CourseFindTest, ReplaceAllRenamesEveryMatchingName) {
  ASSERT_NO_FATAL_FAILURE(Open());
  FIND_REQUEST request = Request("Apple", 2, true, false, false);
  request.replaceText = "Pear";
  EXPECT_TRUE(find.SearchStep(request));
  EXPECT_EQ(host.renames, (std::vector<std::string>{"d0000001=Pear one", "d0000003=Pear two", "f0000002=Pear group"}));
  std::vector<std::string> selected;
  for (TreeHandle handle : control.selections) selected.push_back(model.GetKey(model.FindNodeByHandle(handle)));
  EXPECT_EQ(selected, (std::vector<std::string>{"d0000001", "d0000003", "f0000002"}));
  EXPECT_TRUE(ui.boxes().empty());
  EXPECT_TRUE(host.opened.empty()) << "replacing opens nothing";
}

// In replace-all mode a replacement made by the active view at the selected screen counts even
// when nothing else matches.
TEST_F(CourseFindTest, ReplaceAllRemembersTheActiveViewsReplacement) {
  ASSERT_NO_FATAL_FAILURE(Open());
  FakeView view("d0000002");
  view.screenAnswer = 1;
  host.active = &view;
  host.open["d0000002"] = &view;
  Select("d0000002");
  FIND_REQUEST request = Request("Durian", 2, true, true, true);
  request.replaceText = "x";
  EXPECT_TRUE(find.SearchStep(request));
  ASSERT_FALSE(view.received.empty());
  EXPECT_EQ(view.received[0].message, UM_VIEW_FIND_IN_SCREEN);
  EXPECT_EQ(view.received[0].lparam, 0) << "the active view's screen is not just opened";
  EXPECT_TRUE(ui.boxes().empty());

  // The same without a replacement by the view: nothing found.
  view.screenAnswer = 0;
  Select("d0000002");
  EXPECT_FALSE(find.SearchStep(request));
}

// Replace and find next replaces the selected hit first, then finds the next.
TEST_F(CourseFindTest, ReplaceAndFindNextReplacesTheSelectedHitFirst) {
  ASSERT_NO_FATAL_FAILURE(Open());
  Select("d0000001");
  FIND_REQUEST request = Request("Apple", 1, true, false, false);
  request.replaceText = "Pear";
  EXPECT_TRUE(find.SearchStep(request));
  EXPECT_EQ(host.renames, (std::vector<std::string>{"d0000001=Pear one"}));
  EXPECT_EQ(SelectedKey(), "d0000003");
}

// The stand-in pump sets the cancel flag when the search reaches its third item: the step ends
// there, before that item is searched, and asks nothing.
TEST_F(CourseFindTest, CancelEndsTheStepAtTheNextItem) {
  ASSERT_NO_FATAL_FAILURE(Open());
  FIND_REQUEST request = Request("Durian", 0, true, true, true);
  host.pump = [&request](int call) {
    if (call == 3) request.cancel = 1;
  };
  EXPECT_FALSE(find.SearchStep(request));
  EXPECT_EQ(host.pumps, 3);
  EXPECT_EQ(host.log.back(), "pump 0") << "nothing after the pump that cancelled";
  // The course and the main screen group were searched (no views: neither is a screen); the start
  // screen, third in order, was not.
  EXPECT_TRUE(ViewQueries().empty());
  EXPECT_TRUE(ui.boxes().empty());
}

// The pump takes the item the search is about to visit out of the tree: the step ends without a
// hit although later items match.
TEST_F(CourseFindTest, AnItemRemovedWhileEventsRunEndsTheStepWithoutAHit) {
  ASSERT_NO_FATAL_FAILURE(Open());
  FIND_REQUEST request = Request("Cherry", 0, true, false, false);
  const std::uint32_t start = Node("t0000001");
  host.pump = [&](int call) {
    if (call == 3) model.RemoveNodeTree(start);
  };
  EXPECT_FALSE(find.SearchStep(request));
  EXPECT_EQ(SelectedKey(), "");
  EXPECT_TRUE(host.opened.empty());
  EXPECT_TRUE(ui.boxes().empty());

  // The tree as it is now is searched normally.
  host.pump = nullptr;
  EXPECT_TRUE(find.SearchStep(request));
  EXPECT_EQ(SelectedKey(), "d0000004");
}

}  // namespace

namespace {

// The hub reaches the search step through the tree's part; without a search set it finds nothing.
TEST_F(CourseFindTest, TheTreesHubPartRunsTheSearchStep) {
  ASSERT_NO_FATAL_FAILURE(Open());
  CourseTreeHubPartC part(model);
  FIND_REQUEST request = Request("Cherry", 0, true, false, false);
  EXPECT_FALSE(part.SearchStep(request));
  part.SetFind(&find);
  EXPECT_TRUE(part.SearchStep(request));
  EXPECT_EQ(SelectedKey(), "d0000004");
}

}  // namespace

// A hit in a closed screen whose folder is a link is found as in any screen; what replacing there
// saves goes through the course's root: a link out of the course leaves everything outside as it
// was and the save is refused with one message naming the link; a link that stays inside is saved
// through.
TEST_F(CourseFindTest, ReplaceWithSaveNeverWritesThroughALinkOutOfTheCourse) {
  namespace sfs = std::filesystem;
  WritePage("d0000003", R"(<div id="t2">Hello <b>world</b></div>)");
  for (const bool out : {true, false}) {
    SCOPED_TRACE(out ? "link out" : "link inside");
    const sfs::path at = course.folder() / "d0000003";
    const sfs::path target = out ? dir / "outside" / "d0000003" : course.folder() / "inside_d0000003";
    sfs::create_directories(target.parent_path());
    sfs::remove_all(target);
    sfs::copy(at, target, sfs::copy_options::recursive);
    sfs::remove_all(at);
    if (out) {
      sfs::create_directory_symlink(target, at);
    } else {
      sfs::create_directory_symlink(target.filename(), at);
    }
    ASSERT_NO_FATAL_FAILURE(Open());
    ui.Clear();
    FakeView view("d0000003");
    view.screenAnswer = 1;
    host.openable["d0000003"] = &view;
    host.opened.clear();
    host.open.clear();
    control.selection = 0;
    const vt_test::TreeSnapshot outside = vt_test::SnapshotTree(dir / "outside");
    const vt_test::TreeSnapshot linked = vt_test::SnapshotTree(target);
    FIND_REQUEST request = Request("world", 0, false, true, false);
    EXPECT_TRUE(find.SearchStep(request));
    EXPECT_EQ(host.opened, (std::vector<std::string>{"d0000003"}));
    // The view replaces in the page the search loaded, and the course is saved.
    std::shared_ptr<DFileAccC> page = GetFileManager().Get(kFileKindPage, "d0000003");
    ASSERT_TRUE(page);
    page->SetModified();
    page.reset();
    EXPECT_EQ(GetFileManager().SaveAndCloseAll(), !out);
    if (out) {
      EXPECT_EQ(vt_test::SnapshotTree(dir / "outside"), outside);
      ASSERT_EQ(ui.boxes().size(), 1u);
      EXPECT_TRUE(ui.boxes()[0].text.ends_with("\n" + platform::fs::ToUserPath(vt_test::InternalPath(at))))
          << platform::text::ToUtf8Lossy(ui.boxes()[0].text);
    } else {
      EXPECT_TRUE(ui.boxes().empty());
      EXPECT_NE(vt_test::SnapshotTree(target), linked);
    }
    host.open.clear();
    GetFileManager().DiscardAll();
    GetMaterialMan().SetCourseFolder("");
    sfs::remove(at);
    sfs::copy(target, at, sfs::copy_options::recursive);
  }
}
