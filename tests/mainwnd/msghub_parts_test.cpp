// The hub's messages that reach the registered parts (tree panel, course commands, editor tool
// bars, find, the window itself): each with and without its part, the renames of the tree, the
// text-format messages, the current view of the rules and the posted messages.
#include "mainwnd/msghub.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/fontinfo.h"
#include "platform/types.h"
#include "tests/support/headless_course.h"
#include "tests/support/settings_sandbox.h"

namespace {

using Log = std::vector<std::string>;

// Writes each message it receives into the log it shares by reference with the other doubles.
// Because they all append to one list, a single comparison checks both what was called and the
// order across parts.
class RecordingView : public ViewTargetI {
 public:
  RecordingView(Log& log, std::string key, int kind = 0) : log_(log), key_(std::move(key)), kind_(kind) {}
  std::intptr_t SendMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) override {
    // Logs the distance from VT_WM_USER, so expected entries stay short: UM_TXFORM_OPTION_CHANGED
    // shows up as "got 1502".
    std::string entry = key_ + " got " + std::to_string(message - VT_WM_USER);
    // Only for this message are both parameters read as C strings, the object id and then the new
    // title. For other messages they may be plain numbers, so they must not be dereferenced.
    if (message == UM_VIEW_OBJECT_RENAMED)
      entry += std::string(" ") + FromParam<const char>(wparam) + " " + FromParam<const char>(lparam);
    if (message == UM_VIEW_FIND_CONTINUE) {
      // The receiver takes ownership: the settings are deleted when this block ends. The sender
      // must therefore pass an object made with new and must not touch it after posting.
      std::unique_ptr<FIND_SETTINGS> settings(FromParam<FIND_SETTINGS>(wparam));
      entry += " " + settings->searchText + " mode " + std::to_string(lparam);
    }
    log_.push_back(entry);
    return 0;
  }
  std::string GetDocumentKey() override { return key_; }
  // The default kind 0 matches neither the flowchart kind 1 nor the screen kind 2.
  bool IsViewType(int kind) override { return kind == kind_; }

 private:
  Log& log_;
  std::string key_;
  int kind_;
};

// A tree of items 1..n: each with a text, kind, object id, screen group and flow item number.
struct FakeItem {
  // The text the tree shows. SetItemText changes it, so a later lookup in the same test sees the
  // new title.
  std::string text;
  int kind;
  std::string objectId;
  // Empty for an item that lies in no flow; ListFlowsContaining skips such items.
  std::string flowId;
  int flowNumber;
};

// Half recorder, half small tree. The action methods write to the log, while the lookups work
// silently on the items vector that a test fills, so expected logs hold no entries for mere
// queries.
class RecordingTree : public CourseTreePanelI {
 public:
  explicit RecordingTree(Log& log) : log_(log) {}
  void RebuildCourseTree() override { log_.push_back("rebuild"); }
  // The fixed answer differs from the id asked for, so a test can tell that the returned value,
  // and not the input, reached the caller's string.
  std::string GetParentFlowId(const std::string& id) override {
    log_.push_back("parent " + id);
    return "f0000009";
  }
  void ShowFlowProperties(const std::string& id) override { log_.push_back("flow properties " + id); }
  void PropagateFlowGoals(const std::string& id) override { log_.push_back("goals " + id); }
  void ShowJumpCourseProperties(const std::string& id) override { log_.push_back("jump properties " + id); }
  void RefreshItems(std::uintptr_t a, std::intptr_t b) override {
    log_.push_back("refresh " + std::to_string(a) + " " + std::to_string(b));
  }
  // Appends and does not log. The table test therefore expects an empty log for this message and
  // checks the list after all rows have run.
  void GetScreenList(std::vector<std::string>& ids) override { ids.push_back("d0000001"); }
  bool IsShared(const std::string& id) override {
    log_.push_back("shared " + id);
    return true;
  }
  void SetItemTitle(bool course, const std::string& id) override {
    log_.push_back(std::string("title ") + (course ? "course" : "item") + " '" + id + "'");
  }
  void DeleteObject(const std::string& id) override { log_.push_back("delete " + id); }
  void GetJumpIds(std::vector<std::string>& ids) override { ids.push_back("J0000001"); }
  void GetFlowChoices(std::vector<std::string>& choices) override { choices.push_back("f0000001:group"); }
  // Packs the request into the group's flow key so that one string proves both fields arrived: key
  // "f0000003" with includeSubGroups 1 gives "f0000003/1".
  void CollectFlowPages(const PAGE_COLLECT_REQUEST& request, std::vector<PAGE_GROUP>& groups) override {
    groups.assign(1, PAGE_GROUP{{"d0000001"}, request.key + "/" + std::to_string(request.includeSubGroups)});
  }
  // Reads selectedIds from the same object it fills, so the selection is both input and output.
  void CollectBranchPages(const PAGE_COLLECT_REQUEST& request, PAGE_SELECTION& selection) override {
    selection.groups.assign(1, PAGE_GROUP{selection.selectedIds, request.key});
  }
  int InsertQuestionSetGroup(const std::string& path, GoalList& goals,
                             std::vector<std::string>& categories, std::vector<std::string>& a,
                             std::vector<std::string>& b) override {
    // Logs the sum of the four list sizes before anything is added. With 1 goal, 2 categories, no
    // a and 1 b the entry ends in 4.
    log_.push_back("question set " + path + " " + std::to_string(goals.size() + categories.size() + a.size() + b.size()));
    // Growing the caller's list shows whether it came through by reference; a copy on the way
    // would lose this goal.
    goals.push_back(GOAL_INFO{});
    goals.back().text = "added";
    return 7;
  }
  bool SearchStep(FIND_REQUEST& request) override {
    log_.push_back("search " + request.searchText);
    return true;
  }
  // Item ids are positions plus one, so the first item is 1 and 0 is never handed out. The id
  // comparison is exact, including case.
  std::vector<TreeItemId> FindItems(const std::string& objectId) override {
    std::vector<TreeItemId> found;
    for (std::size_t i = 0; i < items.size(); ++i)
      if (items[i].objectId == objectId) found.push_back(i + 1);
    return found;
  }
  // Both the flow and the object must match, so the same object placed in another flow is not
  // returned.
  std::vector<TreeItemId> FindFlowItemNodes(const std::string& flowId, const std::string& itemId) override {
    std::vector<TreeItemId> found;
    for (std::size_t i = 0; i < items.size(); ++i)
      if (items[i].flowId == flowId && items[i].objectId == itemId) found.push_back(i + 1);
    return found;
  }
  // Needs an id from 1 to items.size(), since item - 1 indexes the vector without a check. The
  // getters below have the same precondition.
  void SetItemText(TreeItemId item, const std::string& text) override {
    log_.push_back("text " + std::to_string(item) + " " + text);
    items[item - 1].text = text;
  }
  std::string GetItemText(TreeItemId item) override { return items[item - 1].text; }
  int GetItemKind(TreeItemId item) override { return items[item - 1].kind; }
  std::string GetItemObjectId(TreeItemId item) override { return items[item - 1].objectId; }
  std::string GetItemFlowId(TreeItemId item) override { return items[item - 1].flowId; }
  int GetItemFlowNumber(TreeItemId item) override { return items[item - 1].flowNumber; }
  // Lists a flow once for each matching item, so a flow holding the object twice appears twice;
  // duplicates are left to the caller.
  std::vector<std::string> ListFlowsContaining(const std::string& objectId) override {
    std::vector<std::string> flows;
    for (const FakeItem& item : items)
      if (item.objectId == objectId && !item.flowId.empty()) flows.push_back(item.flowId);
    return flows;
  }

  std::vector<FakeItem> items;

 private:
  Log& log_;
};

// Records changes to stored titles. The word "saved" is fixed text in the entries of RetitlePage
// and RetitleFlowItems; the other two methods log without it.
class RecordingTitles : public CourseObjectTitlesI {
 public:
  explicit RecordingTitles(Log& log) : log_(log) {}
  bool RetitlePage(const std::string& id, const std::string& title) override {
    log_.push_back("page " + id + " " + title + " saved");
    return true;
  }
  bool RetitleFlow(const std::string& id, const std::string& title) override {
    log_.push_back("flow " + id + " " + title);
    return true;
  }
  bool RetitleFlowItems(const std::string& flow, const std::string& id, const std::string& title) override {
    log_.push_back("items of " + id + " in " + flow + " " + title + " saved");
    return true;
  }
  bool RetitleFlowItem(const std::string& flow, int number, const std::string& title) override {
    log_.push_back("item " + std::to_string(number) + " in " + flow + " " + title);
    // The id f0000404 plays a flow that cannot be fetched. The call is still logged first, so a
    // test sees the attempt as well as its failure.
    return flow != "f0000404";
  }

 private:
  Log& log_;
};

class RecordingCommands : public CourseCommandsI {
 public:
  explicit RecordingCommands(Log& log) : log_(log) {}
  // Returns 1 so that the table can tell a passed-on result from the 0 given without the part.
  int SaveProject() override {
    log_.push_back("save project");
    return 1;
  }
  void SaveAll() override { log_.push_back("save all"); }
  void OpenLinkedCourse(int number) override { log_.push_back("linked " + std::to_string(number)); }

 private:
  Log& log_;
};

// One object stands in for three separate bars. RegisterAll hands the same address to three
// setters, and tests can still register just one of the roles.
class RecordingBars : public DrawingBarI, public TextFormatBarI, public AreaBarI {
 public:
  explicit RecordingBars(Log& log) : log_(log) {}
  void ShowPenColor(COLORREF c) override { log_.push_back("pen " + std::to_string(c)); }
  void ShowBrushColor(COLORREF c) override { log_.push_back("brush " + std::to_string(c)); }
  int FillStyleCombo() override {
    log_.push_back("styles");
    // This 7 and the 9 of SelectLineGap are arbitrary non-zero values that show the bar's own
    // answer travels back through the hub.
    return 7;
  }
  void ApplyFormat(const FONT_INFO& format, unsigned mask) override {
    log_.push_back("format " + format.faceName + " " + std::to_string(mask));
  }
  int SelectLineGap(int index) override {
    log_.push_back("line gap " + std::to_string(index));
    return 9;
  }
  void ShowVariableList(std::uintptr_t a, std::intptr_t b) override {
    log_.push_back("variables " + std::to_string(a) + " " + std::to_string(b));
  }

 private:
  Log& log_;
};

// Stands in for the window. Tests set active and printing directly, and the other calls only leave
// log entries.
class RecordingSide : public MainWindowSideI {
 public:
  explicit RecordingSide(Log& log) : log_(log) {}
  ViewTargetI* ActiveView() override { return active; }
  void SetBusy(bool busy) override { log_.push_back(busy ? "busy" : "not busy"); }
  bool IsPrinting() override { return printing; }
  void RebuildPropertyMenu() override { log_.push_back("property menu"); }
  void OpenObject(const std::string& id) override { log_.push_back("open " + id); }
  // Logs the view's key, so the view must not be null.
  void FocusView(ViewTargetI* view) override { log_.push_back("focus " + view->GetDocumentKey()); }
  void Wait(int ms) override { log_.push_back("wait " + std::to_string(ms)); }

  ViewTargetI* active = nullptr;
  bool printing = false;

 private:
  Log& log_;
};

// Plays the find dialog: ok is the dialog's result, and continueInView decides whether the hit is
// to be followed into a view.
class RecordingFind : public FindPartI {
 public:
  explicit RecordingFind(Log& log) : log_(log) {}
  bool RunFindDialog(bool replace, bool autoStart) override {
    log_.push_back(std::string("find dialog") + (replace ? " replace" : "") + (autoStart ? " auto" : ""));
    return ok;
  }
  bool ContinueInView() override { return continueInView; }
  // Lower case on purpose for the find test, whose view calls itself "D0000005".
  std::string ResultKey() override { return "d0000005"; }
  FIND_SETTINGS CurrentSettings() override {
    FIND_SETTINGS settings;
    settings.searchText = "abc";
    return settings;
  }
  bool ok = true;
  bool continueInView = false;

 private:
  Log& log_;
};

// Holds one log, one double for each part and the hub. The log is declared first because the
// doubles keep references to it; the hub is declared last, so it is destroyed before the parts it
// points to.
struct HubParts : ::testing::Test {
  HubParts()
      : tree(log), titles(log), commands(log), bars(log), side(log), find(log) {}

  // Registers every part double but no command state; tests that need the rules' current view call
  // SetCommandState themselves.
  void RegisterAll() {
    hub.SetTreePanel(&tree);
    hub.SetObjectTitles(&titles);
    hub.SetCourseCommands(&commands);
    hub.SetDrawingBar(&bars);
    hub.SetTextFormatBar(&bars);
    hub.SetAreaBar(&bars);
    hub.SetWindowSide(&side);
    hub.SetFindPart(&find);
  }
  std::intptr_t Send(unsigned message, std::uintptr_t wparam = 0, std::intptr_t lparam = 0) {
    // Starts at -1, so a handler that accepts a message but never writes its result shows up as -1
    // instead of passing for 0.
    std::intptr_t result = -1;
    // Also checks that the hub recognises the message at all, even when the part it is meant for
    // is not registered.
    EXPECT_TRUE(hub.Handle(message, wparam, lparam, &result)) << message - VT_WM_USER;
    return result;
  }

  Log log;
  RecordingTree tree;
  RecordingTitles titles;
  RecordingCommands commands;
  RecordingBars bars;
  RecordingSide side;
  RecordingFind find;
  MainMessageHubC hub;
};

// Every message of the parts: what it does with its part registered and that it does nothing
// and answers 0 without.
TEST_F(HubParts, EveryMessageWithAndWithoutItsPart) {
  // Here and in shared the start value differs from what the doubles answer, so an untouched
  // output can be told from a written one.
  std::string out = "untouched";
  int shared = -1;
  std::vector<std::string> list;
  PAGE_COLLECT_REQUEST collect{"f0000003", 1};
  std::vector<PAGE_GROUP> groups;
  PAGE_SELECTION selection{{"d0000002"}, {}};
  FONT_INFO format;
  format.faceName = "face";
  struct Row {
    const char* name;
    unsigned message;
    std::uintptr_t wparam;
    std::intptr_t lparam;
    // The answer expected with the part registered. Without it the loop expects 0, except for the
    // property menu.
    std::intptr_t result;
    Log expected;
  };
  const Row rows[] = {
      {"rebuild", UM_REBUILD_COURSE_TREE, 0, 0, 0, {"busy", "rebuild", "not busy"}},
      {"parent flow", UM_GET_PARENT_FLOW_ID, AsWParam("d0000001"), AsLParam(&out), 0, {"parent d0000001"}},
      {"parent flow without out", UM_GET_PARENT_FLOW_ID, AsWParam("d0000001"), 0, 0, {}},
      {"flow properties", UM_SHOW_FLOW_PROPERTIES, AsWParam("f0000001"), 0, 0, {"flow properties f0000001"}},
      {"flow properties without id", UM_SHOW_FLOW_PROPERTIES, 0, 0, 0, {}},
      {"save project", UM_SAVE_PROJECT, 0, 0, 1, {"save project"}},
      {"goals", UM_PROPAGATE_FLOW_GOALS, AsWParam("f0000001"), 0, 0, {"goals f0000001"}},
      {"jump properties", UM_SHOW_JUMP_COURSE_PROPERTIES, AsWParam("j0000001"), 0, 0, {"jump properties j0000001"}},
      {"linked course", UM_OPEN_LINKED_COURSE, 3, 0, 0, {"linked 3"}},
      {"refresh", UM_REFRESH_TREE_ITEMS, 4, 5, 1, {"refresh 4 5"}},
      {"refresh with a zero", UM_REFRESH_TREE_ITEMS, 0, 5, 0, {}},
      {"screen list", UM_GET_SCREEN_LIST, AsWParam(&list), 0, 0, {}},
      {"area variables", UM_SHOW_AREA_VARIABLES, 6, 8, 0, {"variables 6 8"}},
      {"area variables without wparam", UM_SHOW_AREA_VARIABLES, 0, 8, 0, {}},
      {"shared", UM_IS_SCREEN_SHARED, AsWParam("d0000001"), AsLParam(&shared), 0, {"shared d0000001"}},
      {"shared without out", UM_IS_SCREEN_SHARED, AsWParam("d0000001"), 0, 0, {}},
      {"style combo", UM_REFILL_STYLE_COMBO, 0, 0, 7, {"styles"}},
      {"save all", UM_SAVE_ALL, 0, 0, 0, {"save all"}},
      {"course title", UM_SET_COURSE_TITLE, 0, 0, 0, {"title course ''"}},
      {"item title", UM_SET_COURSE_TITLE, 1, AsLParam("d0000001"), 0, {"title item 'd0000001'"}},
      {"item title of null", UM_SET_COURSE_TITLE, 1, 0, 0, {"title item ''"}},
      {"delete start screen", UM_DELETE_OBJECT, AsWParam("t0000001"), 0, 0, {"delete t0000001"}},
      {"delete end screen", UM_DELETE_OBJECT, AsWParam("e0000001"), 0, 0, {"delete e0000001"}},
      {"delete a screen: nothing", UM_DELETE_OBJECT, AsWParam("d0000001"), 0, 0, {}},
      {"jump ids", UM_GET_JUMP_IDS, AsWParam(&list), 0, 0, {}},
      {"flow choices", UM_GET_FLOW_CHOICES, AsWParam(&list), 0, 1, {}},
      {"flow pages", UM_COLLECT_FLOW_PAGES, AsWParam(&collect), AsLParam(&groups), 1, {}},
      {"flow pages without list", UM_COLLECT_FLOW_PAGES, AsWParam(&collect), 0, 0, {}},
      {"branch pages", UM_COLLECT_BRANCH_PAGES, AsWParam(&collect), AsLParam(&selection), 1, {}},
      {"show font", UM_TXFORM_SHOW_FONT, 33, AsLParam(&format), 0, {"format face 33"}},
      {"show font without format", UM_TXFORM_SHOW_FONT, 33, 0, 0, {}},
      {"line gap", UM_TXFORM_SELECT, 2, 0, 9, {"line gap 2"}},
      {"property menu", UM_UPDATE_PROPERTY_MENU, 0, 0, 1, {"property menu"}},
  };
  // The unregistered pass must come first. Outputs such as out, shared and list live across both
  // passes, and once a registered part has filled them the "untouched" checks could no longer
  // hold.
  for (bool registered : {false, true}) {
    if (registered) RegisterAll();
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(row.name) + (registered ? " with its part" : " without"));
      // Cleared for each row, so an entry belongs to the message that caused it.
      log.clear();
      // The property menu message answers 1 even without a window side; only its log entry is
      // missing then.
      const bool property = row.message == UM_UPDATE_PROPERTY_MENU;
      EXPECT_EQ(Send(row.message, row.wparam, row.lparam), registered || property ? row.result : 0);
      EXPECT_EQ(log, registered ? row.expected : Log{});
    }
    SCOPED_TRACE(registered ? "with the parts" : "without");
    EXPECT_EQ(out, registered ? "f0000009" : "untouched");
    EXPECT_EQ(shared, registered ? 1 : -1);
    // Three rows append to this same list, so its order follows the rows: screen list, jump ids,
    // flow choices. Reordering those rows changes the expected value.
    EXPECT_EQ(list, registered ? (std::vector<std::string>{"d0000001", "J0000001", "f0000001:group"})
                               : std::vector<std::string>{});
    EXPECT_EQ(groups.size(), registered ? 1u : 0u);
    // Reading groups[0] is valid only in the second pass; in the first pass the vector is empty.
    if (registered) {
      EXPECT_EQ(groups[0].flowKey, "f0000003/1");
    }
    EXPECT_EQ(selection.groups.size(), registered ? 1u : 0u);
  }
}

TEST_F(HubParts, ThePropertyMenuStaysWhilePrinting) {
  RegisterAll();
  side.printing = true;
  // The message still counts as answered with 1; the empty log shows that RebuildPropertyMenu was
  // not called.
  EXPECT_EQ(Send(UM_UPDATE_PROPERTY_MENU), 1);
  EXPECT_TRUE(log.empty());
}

TEST_F(HubParts, QuestionSetInsertionPassesItsFiveValuesToTheTree) {
  GoalList goals(1);
  goals[0].text = "g";
  // The sizes 1, 2, 0 and 1 add up to the 4 in the expected log entry.
  std::vector<std::string> categories{"c1", "c2"}, a, b{"b"};
  // Without a tree the answer is 0 and, as the later size of 2 shows, no goal is added by this
  // first call.
  EXPECT_EQ(hub.InsertQuestionSetGroup("x.flw", goals, categories, a, b), 0);
  EXPECT_TRUE(log.empty());
  RegisterAll();
  EXPECT_EQ(hub.InsertQuestionSetGroup("x.flw", goals, categories, a, b), 7);
  EXPECT_EQ(log, Log{"question set x.flw 4"});
  // An ASSERT, because the next line reads goals[1] and must not run when the list did not grow.
  ASSERT_EQ(goals.size(), 2u) << "the caller's lists themselves";
  EXPECT_EQ(goals[1].text, "added");
}

TEST_F(HubParts, ActivationMakesTheActiveViewTheRulesCurrentView) {
  CmdStateManC state;
  hub.SetCommandState(&state);
  RecordingView flow(log, "f0000001", 1), screen(log, "d0000001", 2);
  EXPECT_EQ(Send(UM_VIEW_ACTIVATED), 0) << "no window: no view";
  EXPECT_EQ(state.GetCurrentView(), nullptr);
  RegisterAll();
  // wparam carries the view as a ViewTargetI pointer and lparam tells whether to add (1) or remove
  // (0) it.
  Send(UM_REGISTER_VIEW, AsWParam<ViewTargetI>(&flow), 1);
  Send(UM_REGISTER_VIEW, AsWParam<ViewTargetI>(&screen), 1);
  side.active = &flow;
  // The result tells the kind of the view: 1 for the flowchart here, 0 for the screen view below,
  // although both become current.
  EXPECT_EQ(Send(UM_VIEW_ACTIVATED), 1);
  EXPECT_EQ(state.GetCurrentView(), &flow);
  side.active = &screen;
  EXPECT_EQ(Send(UM_VIEW_ACTIVATED), 0);
  EXPECT_EQ(state.GetCurrentView(), &screen);
  // A view that leaves the list is forgotten.
  Send(UM_REGISTER_VIEW, AsWParam<ViewTargetI>(&screen), 0);
  EXPECT_EQ(state.GetCurrentView(), nullptr);
  // With no current view left, the PROPERTY rule must still evaluate to true.
  EXPECT_TRUE(state.EvaluateName("PROPERTY"));
}

// A view brought to the front tells of itself before the window side knows it as the active one:
// the view that tells is the current view; one that is not in the list is not taken.
TEST_F(HubParts, AViewThatTellsOfItsActivationIsCurrentBeforeTheWindowSideKnows) {
  CmdStateManC state;
  hub.SetCommandState(&state);
  // The stranger is a flowchart view like the first, but it is never registered; only its absence
  // from the list sets it apart.
  RecordingView flow(log, "f0000001", 1), screen(log, "d0000001", 2), stranger(log, "f0000002", 1);
  RegisterAll();
  Send(UM_REGISTER_VIEW, AsWParam<ViewTargetI>(&flow), 1);
  Send(UM_REGISTER_VIEW, AsWParam<ViewTargetI>(&screen), 1);
  side.active = nullptr;  // the screen's window was left; the manager has no current view yet
  // wparam 1 marks a view gaining the focus and lparam names it. It is taken although side.active
  // is null, and as a flowchart it yields 1.
  EXPECT_EQ(Send(UM_VIEW_ACTIVATED, 1, AsLParam<ViewTargetI>(&flow)), 1);
  EXPECT_EQ(state.GetCurrentView(), &flow);
  side.active = &screen;
  EXPECT_EQ(Send(UM_VIEW_ACTIVATED, 1, AsLParam<ViewTargetI>(&stranger)), 0) << "not in the list: the active one";
  EXPECT_EQ(state.GetCurrentView(), &screen);
  // With wparam 0 the named view is ignored even though it is listed, so the screen view from
  // side.active stays current.
  EXPECT_EQ(Send(UM_VIEW_ACTIVATED, 0, AsLParam<ViewTargetI>(&flow)), 0) << "a view losing the focus: the active one";
  EXPECT_EQ(state.GetCurrentView(), &screen);
}

TEST_F(HubParts, TheFontChangeReachesTheActiveViewAndFocusesItOnlyWithTheFormatBar) {
  RecordingView view(log, "d0000001", 2);
  side.active = &view;
  // Only the window side is registered, so the first half of the test runs without a text format
  // bar.
  hub.SetWindowSide(&side);
  Send(UM_TXFORM_FONT_CHANGED, 1, 5);
  EXPECT_TRUE(log.empty()) << "without bar 144";
  // The option change, unlike the font change, reaches the active view without the bar and does
  // not move the focus.
  Send(UM_TXFORM_OPTION_CHANGED, 3, 4);
  EXPECT_EQ(log, Log{"d0000001 got 1502"});
  log.clear();
  hub.SetTextFormatBar(&bars);
  // The bar is now present, but lparam 0 means no format was passed, so the view gets nothing.
  Send(UM_TXFORM_FONT_CHANGED, 1, 0);
  EXPECT_TRUE(log.empty()) << "without a format";
  Send(UM_TXFORM_FONT_CHANGED, 1, 5);
  // The order matters: the view receives the change first and is focused afterwards.
  EXPECT_EQ(log, (Log{"d0000001 got 1501", "focus d0000001"}));
  log.clear();
  // Without an active view both messages must end quietly, even with the bar registered.
  side.active = nullptr;
  Send(UM_TXFORM_FONT_CHANGED, 1, 5);
  Send(UM_TXFORM_OPTION_CHANGED, 3, 4);
  EXPECT_TRUE(log.empty());
}

TEST_F(HubParts, RenamingAScreenSavesItsPageTellsTheViewsAndRetitlesTheClosedFlowcharts) {
  RegisterAll();
  // One screen placed in three flows. Its title must be updated in each, either through an open
  // view or in the stored flow.
  tree.items = {{"old", TREE_ITEM_SCREEN, "d0000001", "f0000001", 2},
                {"old", TREE_ITEM_SCREEN, "d0000001", "f0000002", 4},
                {"old", TREE_ITEM_SCREEN, "d0000001", "f0000003", 1}};
  // The key "F0000002" differs from the tree's "f0000002" only in case and must still count as
  // open, so no "items of" entry is expected for that flow.
  RecordingView open(log, "F0000002", 1), other(log, "d0000009", 2);
  Send(UM_REGISTER_VIEW, AsWParam<ViewTargetI>(&open), 1);
  Send(UM_REGISTER_VIEW, AsWParam<ViewTargetI>(&other), 1);
  Send(UM_TREE_RENAME_OBJECT, AsWParam("d0000001"), AsLParam("new"));
  // Only item 1 gets its text set directly, though three nodes match. Then the page is saved, both
  // registered views are told, and the two flows without a view, f0000001 and f0000003, are
  // retitled.
  EXPECT_EQ(log, (Log{"text 1 new", "page d0000001 new saved", "F0000002 got 213 d0000001 new",
                      "d0000009 got 213 d0000001 new", "items of d0000001 in f0000001 new saved",
                      "items of d0000001 in f0000003 new saved"}));
  log.clear();
  Send(UM_TREE_RENAME_OBJECT, AsWParam("d0000404"), AsLParam("new"));
  EXPECT_TRUE(log.empty()) << "an id without tree items";
}

TEST_F(HubParts, RenamingAScreenGroupRetitlesItsFlow) {
  RegisterAll();
  // For a screen group the object id is itself the flow id and the item's own flow id is empty, so
  // the flow is retitled directly.
  tree.items = {{"old", TREE_ITEM_SCREEN_GROUP, "f0000007", "", 0}};
  Send(UM_TREE_RENAME_ITEM, 1, AsLParam("group"));
  EXPECT_EQ(log, (Log{"text 1 group", "flow f0000007 group"}));
}

TEST_F(HubParts, RenamingABranchRetitlesEveryFlowItemOfItAndReloadsTheirViews) {
  RegisterAll();
  // The same branch occurs four times. "f0000001" and "F0000001" name one screen group in
  // different case, so their two items lead to a single reload of its view.
  tree.items = {{"b", TREE_ITEM_BRANCH, "C0000001", "f0000001", 3},
                {"b", TREE_ITEM_BRANCH, "C0000001", "F0000001", 5},
                {"b", TREE_ITEM_BRANCH, "C0000001", "f0000002", 1},
                {"b", TREE_ITEM_BRANCH, "C0000001", "f0000404", 1}};
  RecordingView first(log, "f0000001", 1), second(log, "f0000002", 1), unrelated(log, "f0000404", 1);
  // The view of f0000404 is registered too, so its missing reload can only come from the failed
  // retitling.
  for (RecordingView* view : {&first, &second, &unrelated}) Send(UM_REGISTER_VIEW, AsWParam<ViewTargetI>(view), 1);
  Send(UM_TREE_RENAME_ITEM, 2, AsLParam("n"));
  // All retitling comes before any reload. Items are addressed by flow item number, here 3, 5, 1
  // and 1, not by tree id.
  EXPECT_EQ(log, (Log{"text 2 n", "item 3 in f0000001 n", "item 5 in F0000001 n", "item 1 in f0000002 n",
                      "item 1 in f0000404 n", "f0000001 got 222", "f0000002 got 222"}))
      << "each screen group once; one whose flow cannot be fetched is not reloaded";
}

TEST_F(HubParts, RenamingACourseJumpOrAnotherKind) {
  RegisterAll();
  // The second item has a kind outside those with a stored title, so its rename must not go beyond
  // the tree.
  tree.items = {{"j", TREE_ITEM_COURSE_JUMP, "J0000001", "f0000001", 2}, {"c", 4, "x", "", 0}};
  Send(UM_TREE_RENAME_ITEM, 1, AsLParam("jump"));
  EXPECT_EQ(log, (Log{"text 1 jump", "item 2 in f0000001 jump"}));
  log.clear();
  Send(UM_TREE_RENAME_ITEM, 2, AsLParam("course"));
  EXPECT_EQ(log, Log{"text 2 course"}) << "only the tree text";
}

TEST_F(HubParts, RenamingWithoutTheFileCacheRenamesOnlyTheTreeAndTheViews) {
  // Only the tree is registered. Without object titles the page and flow entries are missing from
  // the log, but the view still gets its rename message.
  hub.SetTreePanel(&tree);
  tree.items = {{"old", TREE_ITEM_SCREEN, "d0000001", "f0000001", 2}};
  RecordingView view(log, "d0000001", 2);
  Send(UM_REGISTER_VIEW, AsWParam<ViewTargetI>(&view), 1);
  Send(UM_TREE_RENAME_ITEM, 1, AsLParam("new"));
  EXPECT_EQ(log, (Log{"text 1 new", "d0000001 got 213 d0000001 new"}));
}

TEST_F(HubParts, SameNamedRenameTakesOnlyTheNodesUnderTheScreenGroupThatKeepTheOldTitle) {
  RegisterAll();
  // Each row differs from the wanted match in one respect: row 2 has another title, row 3 another
  // flow, row 5 another object. Row 4 differs only in case and must still match.
  tree.items = {{"Old", TREE_ITEM_BRANCH, "C0000001", "f0000001", 1},
                {"renamed by hand", TREE_ITEM_BRANCH, "C0000001", "f0000001", 2},
                {"old", TREE_ITEM_BRANCH, "C0000001", "f0000002", 3},
                {"OLD", TREE_ITEM_BRANCH, "C0000001", "f0000001", 4},
                {"old", TREE_ITEM_BRANCH, "C0000002", "f0000001", 5}};
  // The branch's item retitling is watched through the tree texts.
  hub.SetObjectTitles(nullptr);
  // Flow id, object id and old title, in that order. With "old", items 1 ("Old") and 4 ("OLD") are
  // taken.
  TREE_RENAME_GROUP group{"f0000001", "C0000001", "old"};
  Send(UM_TREE_RENAME_SAME_NAMED, AsWParam(&group), AsLParam("new"));
  EXPECT_EQ(log, (Log{"text 1 new", "text 4 new"}));
  log.clear();
  // A null group or a null new title makes the message do nothing.
  Send(UM_TREE_RENAME_SAME_NAMED, 0, AsLParam("new"));
  Send(UM_TREE_RENAME_SAME_NAMED, AsWParam(&group), 0);
  EXPECT_TRUE(log.empty());
}

TEST_F(HubParts, FindStepAsksTheTreeAndReportsTheHit) {
  FIND_REQUEST request;
  request.searchText = "abc";
  // Set to 1 beforehand so that the check below proves the hub resets it when there is no tree to
  // search.
  request.found = 1;
  // The result only says that a request was passed; the hit itself is reported in request.found. A
  // null request gives 0.
  EXPECT_EQ(Send(UM_FIND_STEP, AsWParam(&request)), 1);
  EXPECT_EQ(request.found, 0) << "no tree, no hit";
  EXPECT_EQ(Send(UM_FIND_STEP, 0), 0);
  RegisterAll();
  EXPECT_EQ(Send(UM_FIND_STEP, AsWParam(&request)), 1);
  EXPECT_EQ(request.found, 1);
  EXPECT_EQ(log, Log{"search abc"});
}

TEST_F(HubParts, ActiveViewQueryAnswersOnlyForAListedView) {
  RegisterAll();
  RecordingView view(log, "d0000001", 2);
  side.active = &view;
  // Both outputs start with values that look valid, so the test sees them being cleared when the
  // active view is not listed.
  std::string key = "stale";
  ViewTargetI* out = &view;
  EXPECT_EQ(Send(UM_GET_ACTIVE_VIEW, AsWParam(&key), AsLParam(&out)), 1);
  EXPECT_EQ(key, "");
  EXPECT_EQ(out, nullptr) << "not in the list";
  Send(UM_REGISTER_VIEW, AsWParam<ViewTargetI>(&view), 1);
  EXPECT_EQ(Send(UM_GET_ACTIVE_VIEW, AsWParam(&key), AsLParam(&out)), 1);
  EXPECT_EQ(key, "d0000001");
  EXPECT_EQ(out, &view);
  // Without a key string the query answers 0 and leaves the view pointer as it was.
  EXPECT_EQ(Send(UM_GET_ACTIVE_VIEW, 0, AsLParam(&out)), 0);
  EXPECT_EQ(out, &view);
}

TEST_F(HubParts, FindNextOpensTheScreenAndPostsTheSettingsToItsView) {
  EXPECT_EQ(Send(UM_FIND_NEXT, 1, 1), 0) << "no find";
  RegisterAll();
  // wparam asks for replace and lparam for automatic start. When the dialog reports failure the
  // answer is 0 and nothing is opened.
  find.ok = false;
  EXPECT_EQ(Send(UM_FIND_NEXT, 1, 0), 0);
  find.ok = true;
  EXPECT_EQ(Send(UM_FIND_NEXT, 0, 0), 1);
  // The second call succeeds, but continueInView is still false, so no object is opened and no
  // view is looked for.
  EXPECT_EQ(log, (Log{"find dialog replace", "find dialog"}));
  log.clear();
  // The view appears after the second look.
  find.continueInView = true;
  // The result key is "d0000005", so the view must be found regardless of case.
  RecordingView view(log, "D0000005", 2);
  // Register the view only after one wait, as a document that takes a moment to open.
  class WaitingSide : public RecordingSide {
   public:
    WaitingSide(Log& log, MainMessageHubC& hub, ViewTargetI* view) : RecordingSide(log), hub_(hub), view_(view) {}
    // Registers the view during the wait: the first look finds nothing, the second one finds it.
    // That is why exactly one wait is expected below.
    void Wait(int ms) override {
      RecordingSide::Wait(ms);
      hub_.RegisterView(view_, true);
    }

   private:
    MainMessageHubC& hub_;
    ViewTargetI* view_;
  } waiting(log, hub, &view);
  hub.SetWindowSide(&waiting);
  EXPECT_EQ(Send(UM_FIND_NEXT, 1, 1), 1);
  EXPECT_EQ(log, (Log{"find dialog replace auto", "open d0000005", "wait 1024"}));
  // The settings are posted, not sent: the view has logged nothing yet and receives them only when
  // the queue is drained.
  EXPECT_TRUE(IsMessageWaiting(&view, UM_VIEW_FIND_CONTINUE));
  EXPECT_EQ(DrainPostedMessages(), 1u);
  // The text comes from CurrentSettings and mode 1 is the lparam of the posted message. The view
  // frees the settings while handling it.
  EXPECT_EQ(log.back(), "D0000005 got 1515 abc mode 1");
  // Without a view after four looks nothing is posted.
  log.clear();
  // Taken out of the list again, and the plain side does not re-register it, so each look fails.
  hub.RegisterView(&view, false);
  hub.SetWindowSide(&side);
  EXPECT_EQ(Send(UM_FIND_NEXT, 0, 0), 1);
  // Four looks have three waits between them; there is no wait after the last look.
  EXPECT_EQ(log, (Log{"find dialog", "open d0000005", "wait 1024", "wait 1024", "wait 1024"}));
  EXPECT_FALSE(IsMessageWaiting(nullptr, UM_VIEW_FIND_CONTINUE));
}

// A part that posts a message to the main window while it handles one, as the tree does with
// the linked course.
TEST_F(HubParts, PostedMessagesRunOnceAfterTheCurrentOne) {
  RegisterAll();
  // Gives the hub the form of a message target, so that a part can post to it and the test can
  // send to it.
  vt_test::HubWindow window(hub);
  class PostingTree : public RecordingTree {
   public:
    PostingTree(Log& log, MessageTargetI& window) : RecordingTree(log), log_(log), window_(window) {}
    void ShowJumpCourseProperties(const std::string& id) override {
      // Posts from inside a running handler. The waiting check right after it shows that the
      // message was queued and not handled on the spot.
      PostToTarget(&window_, UM_OPEN_LINKED_COURSE, 4, 0);
      log_.push_back(std::string("posted, waiting: ") + (IsMessageWaiting(&window_, UM_OPEN_LINKED_COURSE) ? "yes" : "no"));
    }

   private:
    Log& log_;
    MessageTargetI& window_;
  } posting(log, window);
  // Replaces the tree set by RegisterAll; the other parts stay registered, so the linked course
  // still reaches the commands double.
  hub.SetTreePanel(&posting);
  window.SendMessage(UM_SHOW_JUMP_COURSE_PROPERTIES, AsWParam("J0000001"), 0);
  EXPECT_EQ(log, Log{"posted, waiting: yes"}) << "nothing ran inside the current message";
  EXPECT_TRUE(IsMessageWaiting(&window, UM_OPEN_LINKED_COURSE));
  // The waiting check looks at the message number as well as the target.
  EXPECT_FALSE(IsMessageWaiting(&window, UM_SAVE_ALL));
  // Returns how many messages ran. Only now does "linked 4" appear, after the handler that posted
  // it has finished.
  EXPECT_EQ(DrainPostedMessages(), 1u);
  EXPECT_EQ(log, (Log{"posted, waiting: yes", "linked 4"}));
  EXPECT_FALSE(IsMessageWaiting(&window, UM_OPEN_LINKED_COURSE));
  EXPECT_EQ(DrainPostedMessages(), 0u) << "once";
}

TEST_F(HubParts, AViewThatLeavesDropsWhatWasPostedToIt) {
  RecordingView view(log, "d0000001", 2);
  hub.RegisterView(&view, true);
  PostToTarget(&view, UM_VIEW_REPAINT, 0, 0);
  EXPECT_TRUE(IsMessageWaiting(&view, UM_VIEW_REPAINT));
  // Removal from the list must also purge the queue. Otherwise a later drain would deliver to a
  // pointer whose view may already be destroyed.
  hub.RegisterView(&view, false);
  EXPECT_FALSE(IsMessageWaiting(&view, UM_VIEW_REPAINT));
  EXPECT_EQ(DrainPostedMessages(), 0u);
  EXPECT_TRUE(log.empty());
}


TEST_F(HubParts, AChosenDrawingColourReachesTheDrawingBarAndEveryView) {
  vt_test::SettingsSandbox settings{{}};
  RecordingView view(log, "d0000001", 2);
  hub.RegisterView(&view, true);
  struct Row {
    // 0 selects the pen and 1 the brush. With 2 neither bar method is called, yet the view is
    // still told.
    std::uintptr_t which;
    bool withBar;
    Log expected;
  };
  const Row rows[] = {
      {0, false, {"d0000001 got 1506"}},
      {0, true, {"pen 255", "d0000001 got 1506"}},
      {1, true, {"brush 255", "d0000001 got 1506"}},
      {2, true, {"d0000001 got 1506"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.which) + (row.withBar ? " with bar 143" : " without"));
    // Passing null takes the bar away, so the rows do not depend on what an earlier one
    // registered.
    hub.SetDrawingBar(row.withBar ? &bars : nullptr);
    log.clear();
    // A COLORREF keeps red in its low byte, so RGB(255, 0, 0) is the number 255 seen in the "pen
    // 255" and "brush 255" entries.
    EXPECT_EQ(Send(UM_ILLUST_COLOR_CHOSEN, row.which, static_cast<std::intptr_t>(RGB(255, 0, 0))), 0);
    EXPECT_EQ(log, row.expected);
  }
}

}  // namespace
