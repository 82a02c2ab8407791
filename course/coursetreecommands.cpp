#include "course/coursetreecommands.h"

#include <algorithm>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/appenv.h"
#include "core/commandids.h"
#include "core/pathutil.h"
#include "core/progress.h"
#include "flowfile/flowlineman.h"
#include "flowfile/flwobj.h"
#include "flowfile/newflow.h"
#include "markup/screenfiles/contentops.h"
#include "markup/screenfiles/htmlobj.h"
#include "markup/screenfiles/screenupkeep.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "storage/filemanager.h"
#include "storage/materialman.h"

namespace {

CourseTreeDialogsI* gDialogs = nullptr;

const char kCaption[] = "Veltrin";
const char kCourseLabelHead[] = "教材:'";
const char kDeleteQuestion[] = "削除してもよろしいですか？";
const char kRenameQuestion[] = "画面名の変更を行うとドキュメントが保存されます。\nよろしいですか？";
const char kOnBranchLine[] = "選んだ画面は分岐線上にあるので分岐を設定することはできません。";
const char kRenameCourseCaption[] = "教材名の変更";
const char kRenameCourseLabel[] = "教材名";
const char kRefreshing[] = "更新中...";
const char kGoalTemplate[] = "目標テンプレート.txt";
const char kQuestionTemplate[] = "問題テンプレート.txt";
const char kJumpTargetRefused[] =
    "ジャンプ先の教材フォルダの名前『%s』は使えません。\n"
    "同じフォルダにある教材の、「:」を含まない名前のフォルダを選んでください。";

// Tries of the test run's view look-up, and the most the event loop runs between two of them.
constexpr int kViewLookUps = 4;
constexpr int kViewWaitMs = 1024;

bool IsScreenType(int type) { return type == 1 || type == 4 || (type >= 6 && type <= 9); }
bool IsGroupType(int type) { return type == 0 || type == 3; }

// The decimal number at the front of a text; 0 without digits. Large numbers stop growing.
long long LeadingNumber(std::string_view text) {
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    if (value < 100000000000LL) value = value * 10 + (c - '0');
  }
  return value;
}

// A flow file's path without its extension.
std::string WithoutExtension(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  const std::size_t separator = path.find_last_of("\\/");
  if (dot == std::string::npos || (separator != std::string::npos && dot < separator)) return path;
  return path.substr(0, dot);
}

// True for a key that names one folder of the course folder and nothing above or beside it.
bool IsPlainFolderName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find_first_of("\\/:*?\"<>|") == std::string::npos;
}

bool IsGroupCollected(const std::vector<PAGE_GROUP>& groups, const std::string& key) {
  return std::any_of(groups.begin(), groups.end(),
                     [&](const PAGE_GROUP& group) { return EqualsNoCaseMb(group.flowKey, key); });
}

void CloseRunningList(std::vector<PAGE_GROUP>& groups, StringList& running, const std::string& key) {
  groups.push_back(PAGE_GROUP{running, key});
  running.clear();
}

void RemoveEmptyGroups(std::vector<PAGE_GROUP>& groups) {
  std::erase_if(groups, [](const PAGE_GROUP& group) { return group.screens.empty(); });
}

}  // namespace

CourseTreeDialogsI* SetCourseTreeDialogs(CourseTreeDialogsI* dialogs) {
  CourseTreeDialogsI* before = gDialogs;
  gDialogs = dialogs;
  return before;
}

CourseTreeDialogsI* GetCourseTreeDialogs() { return gDialogs; }

// ---- The host over the main window -----------------------------------------------------------------

std::intptr_t HubCourseTreeHostC::SendToOwner(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) {
  MessageTargetI* target = owner_ ? owner_ : GetMainWindowTarget();
  return target ? target->SendMessage(message, wparam, lparam) : 0;
}

void HubCourseTreeHostC::PostToOwner(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) {
  PostToTarget(owner_ ? owner_ : GetMainWindowTarget(), message, wparam, lparam);
}

void HubCourseTreeHostC::AddPendingRequest(std::unique_ptr<PENDING_DOC_REQUEST> request) {
  if (hub_) hub_->AddPendingRequest(std::move(request));
}

void HubCourseTreeHostC::RunEventLoop(int milliseconds) {
  if (runLoop_) runLoop_(milliseconds);
}

// ---- The commands --------------------------------------------------------------------------------

CourseTreeCommandsC::CourseTreeCommandsC(CourseTreeModelC& model, CourseTreeHostI& host, FFileManagerC* cache,
                                         CourseTreeDialogsI* dialogs, ContentDialogsI* contentDialogs)
    : model_(model), host_(host), cache_(cache), dialogs_(dialogs), contentDialogs_(contentDialogs) {}

CourseTreeDialogsI* CourseTreeCommandsC::Dialogs() const { return dialogs_ ? dialogs_ : GetCourseTreeDialogs(); }

bool CourseTreeCommandsC::HasDialog(CourseTreeDialogsI::Dialog dialog) const {
  CourseTreeDialogsI* dialogs = Dialogs();
  return dialogs && dialogs->HasDialog(dialog);
}

FFileManagerC& CourseTreeCommandsC::Cache() const { return cache_ ? *cache_ : GetFileManager(); }

int CourseTreeCommandsC::Ask(const std::string& text, std::uint32_t style) {
  return platform::ui::CurrentMessageUi().ShowBox(kCaption, platform::text::Sjis(text), style, host_.Owner());
}

void CourseTreeCommandsC::Broadcast(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) {
  BROADCAST_RECORD record{message, wparam, lparam};
  host_.SendToOwner(UM_BROADCAST_TO_VIEWS, AsWParam(&record), 0);
}

ViewTargetI* CourseTreeCommandsC::FindView(const std::string& key) {
  ViewTargetI* view = nullptr;
  host_.SendToOwner(UM_FIND_VIEW, AsWParam(key.c_str()), AsLParam(&view));
  return view;
}

std::uint32_t CourseTreeCommandsC::NearestScreenGroupAbove(std::uint32_t node) const {
  const TREE_NODE* record = model_.FindNode(node);
  if (!record) return 0;
  for (std::uint32_t up = record->parent; up != 0;) {
    const TREE_ITEM* item = model_.FindItem(up);
    const TREE_NODE* upper = model_.FindNode(up);
    if (!item || !upper) return 0;
    if (IsGroupType(item->type)) return up;
    up = upper->parent;
  }
  return 0;
}

bool CourseTreeCommandsC::RunCommand(int command) {
  switch (command) {
    case kCommandRenameCourse:
      RenameCourse();
      return true;
    case kCommandTreeBranchConditions:
      EditBranchConditions();
      return true;
    case kCommandTreeEdit:
      EditSelected();
      return true;
    case kCommandTreeRename:
      RenameSelected();
      return true;
    case kCommandTreeDelete:
      DeleteSelected();
      return true;
    case kCommandTreeProperties:
      ShowSelectedProperties();
      return true;
    case kCommandTreeStartScreenBackground:
    case kCommandTreeEndScreenBackground:
      EditBackground();
      return true;
    case kCommandTreeStartScreenSound:
    case kCommandTreeEndScreenSound:
      EditBackgroundSound();
      return true;
    case kCommandTreeTestRun:
      TestRunSelected();
      return true;
    default:
      return false;
  }
}

void CourseTreeCommandsC::RenameCourse() {
  if (selected_ != kTreeCourseNode || !model_.FindItem(selected_) || !HasDialog(CourseTreeDialogsI::kRenameDialog))
    return;
  AppEnvManC& env = GetAppEnv();
  std::string name = env.GetCourseTitle("");
  if (!Dialogs()->RunRenameDialog(platform::text::Sjis(kRenameCourseCaption), platform::text::Sjis(kRenameCourseLabel),
                                  name))
    return;
  // Profile names compare without regard to case: this is [COMMON] "COURSE".
  env.WriteCapString("Common", "course", name);
  host_.SendToOwner(UM_UPDATE_TITLE_BAR, 0, 0);
  host_.SendToOwner(UM_SET_COURSE_TITLE, 0, 0);
}

void CourseTreeCommandsC::RenameSelected() {
  const TREE_ITEM* item = model_.FindItem(selected_);
  if (!item || !model_.CanRename(selected_)) return;
  const std::string key = item->key;
  // An open document renames itself, so that its window and its file agree.
  if (!key.empty() && FindView(key)) {
    Broadcast(UM_VIEW_CHANGE_DESCRIPTION, AsWParam(key.c_str()), 0);
    return;
  }
  if (!HasDialog(CourseTreeDialogsI::kRenameDialog)) return;
  if (item->type == kTreeTypeScreen || item->type == kTreeTypePlainScreen) {
    if (Ask(kRenameQuestion, platform::ui::MB_OKCANCEL | platform::ui::MB_ICONINFORMATION) != platform::ui::IDOK) return;
  }
  const std::uint32_t node = selected_;
  const std::string label = item->label;
  std::string name = label;
  if (!Dialogs()->RunRenameDialog("", "", name)) return;
  if (name != label) host_.SendToOwner(UM_TREE_RENAME_ITEM, node, AsLParam(name.c_str()));
}

void CourseTreeCommandsC::DeleteNode(std::uint32_t node) {
  const TREE_ITEM* item = model_.FindItem(node);
  if (node == 0 || !item || !model_.FindNode(node) || !CanDelete(node)) return;
  if (Ask(kDeleteQuestion, platform::ui::MB_YESNO | platform::ui::MB_ICONQUESTION) != platform::ui::IDYES) return;
  const std::string key = item->key;
  if (FFileManagerC::IsTitlePageId(key) || FFileManagerC::IsEndingPageId(key)) {
    DeleteSpecialPage(node, key);
    return;
  }
  const std::uint32_t group = NearestScreenGroupAbove(node);
  if (group == 0) return;
  const std::string groupKey = model_.GetKey(group);
  const std::uint32_t flowItem = item->flowItemId;
  // An open flowchart deletes the item itself, with its undo and its boxes.
  if (FindView(groupKey)) {
    Broadcast(UM_FLOW_DELETE_OBJECT, AsWParam(groupKey.c_str()), static_cast<std::intptr_t>(flowItem));
    return;
  }
  auto flow = Cache().GetAs<DFlwObjC>(1, groupKey);
  if (!flow) return;
  flow->DeleteItem(flowItem);
  model_.RebuildTree();
}

void CourseTreeCommandsC::DeleteSpecialPage(std::uint32_t node, const std::string& key) {
  Broadcast(UM_VIEW_CLOSE_DOCUMENT, AsWParam(key.c_str()), 1);
  Cache().CloseId(key);
  // Only the page's own folder in the course folder goes: a key that names anything else (a path,
  // a pattern) deletes nothing, and a link is removed itself, never what it points to.
  const std::string base = GetAppEnv().GetPath(4);
  if (!base.empty() && IsPlainFolderName(key)) {
    const std::string folder = base + key;
    platform::fs::FileInfo info;
    if (platform::fs::GetFileInfo(folder, info)) {
      if (info.is_link)
        platform::fs::RemoveFile(folder);
      else if (info.is_directory)
        DeleteFolderTree(folder + "\\");
    }
  }
  RemoveTreeNodes(node);
}

void CourseTreeCommandsC::RemoveTreeNodes(std::uint32_t node) {
  for (std::uint32_t same : model_.ListSameObjectNodes(node)) RemoveTreeNode(same);
}

void CourseTreeCommandsC::RemoveTreeNode(std::uint32_t node) {
  const TREE_NODE* record = model_.FindNode(node);
  if (!CanDelete(node) || !record || !model_.FindItem(node) || !model_.FindNode(record->parent)) return;
  model_.RemoveNodeTree(node);
}

void CourseTreeCommandsC::ShowSelectedProperties() {
  const TREE_ITEM* item = model_.FindItem(selected_);
  if (!item || selected_ == kTreeCourseNode) return;
  const std::string key = item->key;
  if (item->type == kTreeTypeJump) {
    ShowCourseJumpProperties(key);
    return;
  }
  const std::string open = model_.ObjectToOpen(selected_);
  if (!open.empty()) host_.SendToOwner(UM_OPEN_SCREEN, AsWParam(open.c_str()), 0);
  if (!key.empty() && FindView(key)) Broadcast(UM_VIEW_SHOW_PROPERTIES, AsWParam(key.c_str()), 0);
}

void CourseTreeCommandsC::EditSelected() {
  const TREE_ITEM* item = model_.FindItem(selected_);
  if (!item || selected_ == kTreeCourseNode) return;
  if (item->type == kTreeTypeJump) {
    const auto number = static_cast<std::uintptr_t>(LeadingNumber(std::string_view(item->key).substr(1)));
    // The linked course replaces this one: that must wait until the menu command has returned.
    host_.PostToOwner(UM_OPEN_LINKED_COURSE, number, 0);
    return;
  }
  if (IsGroupType(item->type) || IsScreenType(item->type))
    host_.SendToOwner(UM_OPEN_SCREEN, AsWParam(item->key.c_str()), 0);
}

void CourseTreeCommandsC::EditBranchConditions() {
  const TREE_ITEM* item = model_.FindItem(selected_);
  if (!item || selected_ == kTreeCourseNode) return;
  if (!(item->type == kTreeTypeBranch || IsScreenType(item->type))) return;
  const TREE_ITEM* parent = model_.FindItem(model_.GetParentNode(selected_));
  if (!parent) return;
  const std::string parentKey = parent->key;
  if (parentKey.empty() || (parentKey[0] != 'f' && parentKey[0] != 'F')) {
    Ask(kOnBranchLine, platform::ui::MB_OK);
    return;
  }
  auto request = std::make_unique<PENDING_DOC_REQUEST>();
  request->taken = 0;
  request->key = parentKey;
  request->kind = 1;
  request->objectId = item->type == kTreeTypeBranch ? std::string() : item->key;
  request->flowItem = static_cast<int>(item->flowItemId);
  host_.AddPendingRequest(std::move(request));
  if (ViewTargetI* view = FindView(parentKey))
    view->SendMessage(UM_VIEW_SYNC_TREE, 0, 0);
  else
    host_.SendToOwner(UM_OPEN_SCREEN, AsWParam(parentKey.c_str()), 0);
}

void CourseTreeCommandsC::EditBackground() {
  const TREE_ITEM* item = model_.FindItem(selected_);
  if (!item || selected_ == kTreeCourseNode) return;
  const std::string key = item->key;
  host_.SendToOwner(UM_OPEN_SCREEN, AsWParam(key.c_str()), 0);
  ContentDialogsI* dialogs = contentDialogs_ ? contentDialogs_ : GetContentDialogs();
  if (!dialogs) return;
  BACKGROUND_INFO background;  // white, no image
  if (!EditScreenBackground(*dialogs, host_.Owner(), key, background, true, true)) return;
  host_.SendToOwner(UM_BROADCAST_TO_VIEWS, UM_VIEW_REPAINT, 1);
  NotifyScreenChanged(key);
}

void CourseTreeCommandsC::EditBackgroundSound() {
  const TREE_ITEM* item = model_.FindItem(selected_);
  if (!item || selected_ == kTreeCourseNode) return;
  const std::string key = item->key;
  host_.SendToOwner(UM_OPEN_SCREEN, AsWParam(key.c_str()), 0);
  ContentDialogsI* dialogs = contentDialogs_ ? contentDialogs_ : GetContentDialogs();
  if (!dialogs) return;
  if (EditScreenBgSound(*dialogs, host_.Owner(), key)) NotifyScreenChanged(key);
}

void CourseTreeCommandsC::NotifyScreenChanged(const std::string& key) {
  Broadcast(UM_VIEW_SET_MODIFIED, AsWParam(key.c_str()), 0);
}

void CourseTreeCommandsC::TestRunSelected() {
  const TREE_ITEM* item = model_.FindItem(selected_);
  if (!item || selected_ == kTreeCourseNode) return;
  std::string group, start;
  if (item->type == kTreeTypeGroup) {
    group = item->key;
  } else if (item->type == kTreeTypeScreen || item->type == kTreeTypePlainScreen ||
             item->type == kTreeTypeBranchScreen) {
    const std::uint32_t above = NearestScreenGroupAbove(selected_);
    if (above == 0 || above == kTreeCourseNode) return;
    group = model_.GetKey(above);
    start = item->key;
  } else {
    return;
  }
  const bool opened = host_.SendToOwner(UM_OPEN_SCREEN, AsWParam(group.c_str()), 0) != 0;
  // Opening is synchronous, so the view is normally there at once; otherwise the events that
  // bring it run between the look-ups. Nothing opened: nothing to wait for.
  ViewTargetI* view = FindView(group);
  for (int lookUp = 1; !view && opened && lookUp < kViewLookUps; ++lookUp) {
    host_.RunEventLoop(kViewWaitMs);
    view = FindView(group);
  }
  if (view) view->SendMessage(UM_FLOW_TEST_RUN_FROM, AsWParam(start.c_str()), 0);
}

// ---- Requests ----------------------------------------------------------------------------------------

std::string CourseTreeCommandsC::GetParentFlowId(const std::string& id, int n) const {
  const std::uint32_t node = model_.FindNodeByKey(id, n);
  std::string key;
  if (node != 0) model_.FindParentScreenGroupKey(node, key);
  return key;
}

void CourseTreeCommandsC::GetScreenList(StringList& list) const {
  for (const auto& item : model_.Items())
    if (item->type == kTreeTypeScreen || item->type == kTreeTypePlainScreen || item->type == kTreeTypeBranchScreen)
      AddStringUnique(list, ToLowerMb(item->key), true);
}

void CourseTreeCommandsC::GetScreenGroupList(StringList* list) const {
  if (!list) return;
  for (const auto& item : model_.Items())
    if (IsGroupType(item->type) && item->node != kTreeCourseNode) AddStringUnique(*list, ToLowerMb(item->key), true);
}

void CourseTreeCommandsC::SetItemTitle(bool course, const std::string& id) {
  if (course) {
    model_.SetLabel(kTreeCourseNode, platform::text::Sjis(kCourseLabelHead) +
                                         GetAppEnv().GetCapString("COMMON", "COURSE", "") + "'");
    return;
  }
  if (id.empty()) return;
  std::string title;
  switch (FFileManagerC::GetIdClass(id)) {
    case 5: {
      auto flow = Cache().GetAs<DFlwObjC>(1, id);
      if (!flow) return;
      title = flow->GetTitle();
      break;
    }
    case 2: {
      auto page = Cache().GetAs<DHtmlObjC>(3, id);
      if (!page) return;
      title = page->GetTitle();
      break;
    }
    default:
      return;
  }
  if (const std::uint32_t node = model_.FindNodeByKey(id, 1)) model_.SetLabel(node, title);
}

void CourseTreeCommandsC::DeleteScreenByKey(const std::string& key) {
  for (const auto& item : model_.Items()) {
    if (IsScreenType(item->type) && EqualsNoCaseMb(item->key, key)) {
      DeleteNode(item->node);
      return;
    }
  }
}

void CourseTreeCommandsC::CollectSubScreenGroups(const std::string& flowId, StringList& list,
                                                 std::uint32_t node) const {
  if (node == 0) node = model_.FindNodeByKey(flowId, 1);
  // Depth first with a stack of its own, the children of a node in order. A screen group reached
  // for the first time has its children built if they wait: each is searched once.
  std::vector<std::uint32_t> todo;
  const auto pushChildren = [&](std::uint32_t parent) {
    const TREE_NODE* record = model_.FindNode(parent);
    if (record) todo.insert(todo.end(), record->children.rbegin(), record->children.rend());
  };
  std::unordered_set<std::string> listed;
  for (const std::string& entry : list) listed.insert(ToUpperMb(entry));
  pushChildren(node);
  while (!todo.empty()) {
    const std::uint32_t child = todo.back();
    todo.pop_back();
    const TREE_ITEM* item = model_.FindItem(child);
    if (!item) continue;
    // A question-set screen's "S" id marks generated content: what lies below it is not searched.
    if (FFileManagerC::IsSPrefixId(item->key)) continue;
    if (IsGroupType(item->type)) {
      const std::string upper = ToUpperMb(item->key);
      if (!listed.insert(upper).second) continue;
      list.push_back(upper);
      model_.ExpandNode(child);
    }
    pushChildren(child);
  }
}

void CourseTreeCommandsC::PropagateGoals(const std::string& flowId) {
  StringList subs;
  CollectSubScreenGroups(flowId, subs);
  for (const std::string& sub : subs) CopyFlowContent(Cache(), sub, flowId, false);
}

void CourseTreeCommandsC::ShowFlowProperties(const std::string& flowId) {
  if (!HasDialog(CourseTreeDialogsI::kFlowPropertiesDialog)) return;
  // The top screen group holds the goals of the whole tree below it: the climb ends at an "S" id,
  // at the course, or where it would come back to a screen group it passed.
  std::string top = flowId;
  StringList passed{ToUpperMb(top)};
  while (!FFileManagerC::IsSPrefixId(top)) {
    const std::string parent = GetParentFlowId(top, 1);
    if (FFileManagerC::GetIdClass(parent) != 5 || FindStringInArray(passed, ToUpperMb(parent), false) >= 0) break;
    passed.push_back(ToUpperMb(parent));
    top = parent;
  }
  auto flow = Cache().GetAs<DFlwObjC>(1, flowId);
  auto topFlow = Cache().GetAs<DFlwObjC>(1, top);
  if (!flow || !topFlow) return;

  FLOW_PROPERTY_VALUES values;
  values.mode = 0;
  values.title = flow->GetTitle();
  // The dialog shows where the flow file lies: its folder, without the trailing separator.
  values.path = RemoveTrailingSeparator(GetPathFolder(flow->GetFileName(true)));
  values.strategy = flow->GetMethod();
  values.entryText = flow->GetEntryText();
  values.exitText = flow->GetExitText();
  values.repetitionMode = flow->GetRepetitionMode();
  values.repetitionCount = flow->GetRepetitionCount();
  values.count = flow->CountPlainScreens();
  topFlow->GetGoals(values.goals, values.categories);
  DFlowLineManC& lines = flow->LineMan();
  // A question set needs at least one screen between the start and the end of the main line.
  if (values.strategy == 0 && lines.GetMemberCount(lines.GetLineIdAt(0)) < 3) values.strategy = -1;
  const int passedIn = values.strategy;
  const std::string path = WithoutExtension(flow->GetFileName(true));
  if (!Dialogs()->RunFlowPropertiesDialog(values)) return;

  flow->SetRepetition(values.repetitionMode, values.repetitionCount);
  flow->SetModified();
  int strategy = values.strategy;
  // The dialog leaves out the question-set choice unless it was offered: above it the numbers it
  // returns are one lower than the stored ones.
  if (passedIn != 3 && passedIn != -1 && strategy > 2) ++strategy;
  // Nothing chosen from a list that showed no strategy keeps the plain 0 that was stored.
  if (strategy < 0) strategy = 0;
  flow->SetTitle(values.title);
  flow->SetMethod(strategy);
  flow->SetEntryText(values.entryText);
  flow->SetExitText(values.exitText);
  topFlow->SetGoals(values.goals, values.categories);
  std::string title = values.title;

  if (strategy == 3 && passedIn != 3) {
    StringList labelsA, labelsB;
    topFlow->GetLabelLists(labelsA, labelsB);
    if (RunQuestionSetWizard(path, values.goals, values.categories, labelsA, labelsB)) {
      // The wizard wrote the screen group's file.
      flow->Load();
      GoalList goals;
      StringList categories;
      flow->GetGoals(goals, categories);
      topFlow->SetGoals(goals, categories);
      flow->GetLabelLists(labelsA, labelsB);
      topFlow->SetLabelLists(labelsA, labelsB);
      title = flow->GetTitle();
      host_.SendToOwner(UM_REBUILD_COURSE_TREE, 0, 0);
    }
  }

  StringList subs;
  CollectSubScreenGroups(top, subs);
  for (const std::string& sub : subs) CopyFlowContent(Cache(), sub, top, false);
  host_.SendToOwner(UM_TREE_RENAME_OBJECT, AsWParam(flowId.c_str()), AsLParam(title.c_str()));
}

void CourseTreeCommandsC::ShowCourseJumpProperties(const std::string& jumpId) {
  if (FFileManagerC::GetIdClass(jumpId) != 6 || !HasDialog(CourseTreeDialogsI::kJumpCourseDialog)) return;
  MaterialManC& manager = GetMaterialMan();
  std::string course, inherit;
  manager.GetSucceedValues(jumpId, &course, &inherit);
  if (!Dialogs()->RunJumpCourseDialog(course, inherit)) return;
  // The entry is kept as "folder:inheritance": a target that is no plain folder name beside the
  // course (a ":" in it above all) could not be read back, and changes nothing.
  if (!manager.SetSucceedValue1(jumpId, course) && manager.FindSucceed(jumpId) != nullptr) {
    std::string text = platform::text::Sjis(kJumpTargetRefused);
    text.replace(text.find("%s"), 2, course);
    platform::ui::CurrentMessageUi().ShowBox(kCaption, text, platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION,
                                             host_.Owner());
    return;
  }
  manager.SetSucceedValue2(jumpId, inherit);

  StringList groups;
  const std::uint32_t first = model_.FindNodeByKey(jumpId, 1);
  if (first != 0) {
    for (std::uint32_t node : model_.ListSameObjectNodes(first)) {
      std::uint32_t parent = model_.GetParentNode(node);
      const TREE_ITEM* item = model_.FindItem(parent);
      if (item && item->type == kTreeTypeBranch) {
        parent = model_.GetParentNode(parent);
        item = model_.FindItem(parent);
      }
      if (!item || !IsGroupType(item->type) || parent == kTreeCourseNode) continue;
      if (auto flow = Cache().GetAs<DFlwObjC>(1, item->key)) flow->SetModified();
      AddStringUnique(groups, item->key, true);
    }
  }
  host_.SendToOwner(UM_NOTIFY_VIEWS_BY_NAME, AsWParam(&groups), 0);
}

void CourseTreeCommandsC::RefreshItems(const std::vector<int>& goalOrder, const std::vector<int>& categoryOrder) {
  StringList screens;
  GetScreenList(screens);
  ProgressWindowI& progress = CurrentProgressWindow();
  progress.Begin(static_cast<int>(screens.size()), platform::text::Sjis(kRefreshing));
  // A screen without a learning-control file has no answers to renumber; the cache is asked only
  // for files it holds or that are there, so that no missing file is reported.
  const std::string folder = GetAppEnv().GetPath(4);
  for (const std::string& screen : screens) {
    if (Cache().Find(2, screen) || (!folder.empty() && platform::fs::PathExists(folder + screen + "\\frame.scn")))
      RenumberGoalsAndCategories(Cache(), screen, goalOrder, categoryOrder);
    progress.Step();
  }
  progress.End();
}

void CourseTreeCommandsC::ListCourseJumps(StringList& list) const {
  for (const auto& item : model_.Items())
    if (item->type == kTreeTypeJump) AddStringUnique(list, ToUpperMb(item->key), true);
}

void CourseTreeCommandsC::ListScreenGroupChoices(StringList& list) const {
  for (const auto& item : model_.Items())
    if (IsGroupType(item->type) && item->node != kTreeCourseNode)
      AddStringUnique(list, ToLowerMb(item->key) + ":" + item->label, false);
}

void CourseTreeCommandsC::ListSortedObjects(StringList& keys, StringList& labels) const {
  keys.clear();
  labels.clear();
  std::vector<long long> numbers;
  for (const auto& item : model_.Items()) {
    if (!(item->type == kTreeTypeGroup || item->type == kTreeTypeScreen || item->type == kTreeTypePlainScreen ||
          item->type == kTreeTypeBranchScreen))
      continue;
    if (item->node == kTreeCourseNode || item->node == 2) continue;
    if (item->key.empty() || FFileManagerC::IsTitlePageId(item->key) || FFileManagerC::IsEndingPageId(item->key))
      continue;
    const long long number = LeadingNumber(std::string_view(item->key).substr(1)) * 2 +
                             (item->type == kTreeTypeGroup ? 0 : 1);
    auto at = std::lower_bound(numbers.begin(), numbers.end(), number);
    if (at != numbers.end() && *at == number) continue;
    const auto index = at - numbers.begin();
    numbers.insert(at, number);
    keys.insert(keys.begin() + index, item->key);
    labels.insert(labels.begin() + index, item->label);
  }
}

// ---- Pages for printing --------------------------------------------------------------------------

void CourseTreeCommandsC::CollectFlowPages(const std::string& key, std::vector<PAGE_GROUP>& groups,
                                           bool includeSubGroups, bool emptyFirst) const {
  if (emptyFirst) groups.clear();
  // The screen groups being collected, innermost last, each with its running list of screens and
  // the nodes whose children it walks (a child index each): stacks of their own, however deep the
  // screen groups and the chains of branch-data screens nest.
  struct GroupWalk {
    std::string key;
    StringList running;
    std::vector<std::pair<std::uint32_t, std::size_t>> nodes;
  };
  std::vector<GroupWalk> walks;
  // The keys of the page groups so far (upper case): a screen group collected once is not again.
  std::unordered_set<std::string> collected;
  for (const PAGE_GROUP& group : groups) collected.insert(ToUpperMb(group.flowKey));
  const auto close = [&](GroupWalk& walk) {
    collected.insert(ToUpperMb(walk.key));
    CloseRunningList(groups, walk.running, walk.key);
  };
  const auto enter = [&](const std::string& groupKey) {
    // The first node of a screen group is one whose children are built.
    const std::uint32_t node = model_.FindNodeByKey(groupKey, 1);
    if (node != 0) walks.push_back(GroupWalk{groupKey, {}, {{node, 0}}});
  };
  enter(key);
  while (!walks.empty()) {
    GroupWalk& walk = walks.back();
    if (walk.nodes.empty()) {
      close(walk);
      walks.pop_back();
      continue;
    }
    auto& [node, next] = walk.nodes.back();
    const TREE_NODE* record = model_.FindNode(node);
    if (!record || next >= record->children.size()) {
      walk.nodes.pop_back();
      continue;
    }
    const std::uint32_t child = record->children[next++];
    const TREE_ITEM* item = model_.FindItem(child);
    if (!item) continue;
    if (IsScreenType(item->type)) AddStringUnique(walk.running, item->key, true);
    if (IsGroupType(item->type) && includeSubGroups) {
      // The screens so far belong to this screen group; the sub screen group's follow under its
      // own key. A screen group already collected (one calling its caller too) is not again.
      close(walk);
      if (collected.count(ToUpperMb(item->key)) == 0) {
        enter(item->key);
        continue;
      }
    }
    // What hangs below a branch or a branch-data screen belongs to the same screen group, however
    // deep the chain of branch-data screens goes.
    if (item->type == kTreeTypeBranch || item->type == kTreeTypeBranchScreen) walk.nodes.emplace_back(child, 0);
  }
  if (emptyFirst) RemoveEmptyGroups(groups);
}

void CourseTreeCommandsC::CollectSelectedPages(const std::string& key, const StringList& selectedIds,
                                               std::vector<PAGE_GROUP>& groups, bool includeSubGroups) const {
  StringList collected;
  StringList wanted;
  for (const std::string& id : selectedIds) AddStringUnique(wanted, id, true);
  // The screen group's nodes depth first, with a stack of its own; the walk ends once every
  // wanted id is found.
  std::vector<std::uint32_t> todo;
  const auto pushChildren = [&](std::uint32_t parent) {
    if (const TREE_NODE* record = model_.FindNode(parent))
      todo.insert(todo.end(), record->children.rbegin(), record->children.rend());
  };
  if (const std::uint32_t node = model_.FindNodeByKey(key, 1)) pushChildren(node);
  while (!todo.empty() && collected.size() < wanted.size()) {
    const std::uint32_t child = todo.back();
    todo.pop_back();
    const TREE_ITEM* item = model_.FindItem(child);
    if (!item) continue;
    if ((IsGroupType(item->type) || IsScreenType(item->type)) && FindStringInArray(wanted, item->key, true) >= 0)
      AddStringUnique(collected, item->key, true);
    if (item->type == kTreeTypeBranch || item->type == kTreeTypeBranchScreen || item->type == 9) pushChildren(child);
  }

  groups.clear();
  StringList running;
  for (const std::string& id : collected) {
    if (FFileManagerC::IsScreenId(id)) {
      running.push_back(id);
    } else if (FFileManagerC::GetIdClass(id) == 5) {
      CloseRunningList(groups, running, key);
      if (!IsGroupCollected(groups, id)) CollectFlowPages(id, groups, includeSubGroups, false);
    }
  }
  CloseRunningList(groups, running, key);
  RemoveEmptyGroups(groups);
}

bool CourseTreeCommandsC::RunQuestionSetWizard(const std::string& flowPath, const GoalList& goals,
                                               const StringList& categories, const StringList& labelsA,
                                               const StringList& labelsB) {
  if (!HasDialog(CourseTreeDialogsI::kQuestionSetWizard)) return false;
  AppEnvManC& env = GetAppEnv();
  std::string folder = env.GetIniString("SYSTEM", "DefaultMirnDir");
  if (folder.empty()) folder = env.GetIniString("SYSTEM", "DefaultCourseDir");
  folder = RemoveTrailingSeparator(folder);
  QUESTION_SET_REQUEST request;
  request.goalTemplate = folder + "\\" + platform::text::Sjis(kGoalTemplate);
  request.questionTemplate = folder + "\\" + platform::text::Sjis(kQuestionTemplate);
  request.goalTemplateCopy = request.goalTemplate;
  request.questionTemplateCopy = request.questionTemplate;
  request.templateFolder = folder + "\\";
  request.flowPath = flowPath;
  request.mode = 1;
  request.goals = goals;
  request.categories = categories;
  request.labelsA = labelsA;
  request.labelsB = labelsB;
  return Dialogs()->RunQuestionSetWizard(request);
}
