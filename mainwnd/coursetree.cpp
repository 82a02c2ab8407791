/*
 * Builds and keeps the tree of the open course: a root, screen groups, screens, branches and jumps
 * derived from the flow files, mirrored in a tree control when there is one. RebuildTree drives
 * it: it saves the expanded items, lets BuildCourse walk the flow lines from the main group down,
 * fills the control, and restores expansion and selection. Each node is a pair of records under
 * one id, one for structure and one for content, which AddNode and RemoveNode keep in step with an
 * index. The share list is drawn from the finished nodes and decides the pictures, so it has to be
 * ready before items are inserted. Node id 0 stands for none throughout.
 */
#include "mainwnd/coursetree.h"

#include <algorithm>
#include <unordered_set>

#include "core/appenv.h"
#include "core/pathutil.h"
#include "core/progress.h"
#include "core/strutil.h"
#include "flow/flowdataman.h"
#include "flow/flowitem.h"
#include "flow/flowlineman.h"
#include "flow/flwobj.h"
#include "markup/screenfiles/scnobj.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "storage/filemanager.h"

namespace {

// Above this a new node id starts again from 4; the search gives up after this many tries.
constexpr std::uint32_t kLargestNodeId = 0x10000000;
// Equals the number of ids from 4 to 0x10000000 (268435456 - 3 = 268435453), so the search looks
// at a full round of ids before it gives up.
constexpr std::uint32_t kNodeIdTries = 0xFFFFFFD;

// The labels of the fixed items.
const char kCourseLabelHead[] = "教材:'";
const char kStartLabel[] = "開始画面";
const char kEndLabel[] = "終了画面";

// The order of the share list and of each entry's parent list. Searches and insertions have to use
// this same order, or existing entries would be missed and added twice.
bool LessNoCase(const std::string& a, const std::string& b) { return CompareNoCaseMb(a, b) < 0; }

// The file title without extension of a path, as course.cap names the main flow file.
std::string FileTitleOf(const std::string& path) { return GetPathFileName(path, false); }

}  // namespace

CourseTreeModelC::CourseTreeModelC(FFileManagerC* cache) : cache_(cache) {}

CourseTreeModelC::~CourseTreeModelC() = default;

// Resolved at each call, so a model built with a null cache turns to the global file manager only
// when a file is needed.
FFileManagerC& CourseTreeModelC::Cache() const { return cache_ ? *cache_ : GetFileManager(); }

// ---- Records ---------------------------------------------------------------------------------------

void CourseTreeModelC::Clear() {
  // The index holds plain pointers to the records and has to be emptied together with them. The
  // control is not touched, so its items have to be deleted by the caller, as RebuildTree does.
  nodes_.clear();
  items_.clear();
  index_.clear();
  shares_.clear();
  largestId_ = 0;
}

// The pointer stays valid until the node is removed: the lists own their records through unique
// pointers, so records do not move when a list grows.
TREE_NODE* CourseTreeModelC::Node(std::uint32_t id) {
  auto it = index_.find(id);
  return it == index_.end() ? nullptr : it->second.node;
}

TREE_ITEM* CourseTreeModelC::Item(std::uint32_t id) {
  auto it = index_.find(id);
  return it == index_.end() ? nullptr : it->second.item;
}

const TREE_NODE* CourseTreeModelC::FindNode(std::uint32_t id) const {
  // The cast lets the const and the non-const form share one look-up; Node itself changes nothing.
  return const_cast<CourseTreeModelC*>(this)->Node(id);
}

const TREE_ITEM* CourseTreeModelC::FindItem(std::uint32_t id) const {
  return const_cast<CourseTreeModelC*>(this)->Item(id);
}

// An empty tree gives 1. Otherwise the id is one above the highest in use, and always above the
// main group's fixed id: with 20 as the highest, 21. Nothing is reserved, so a second call before
// AddNode returns the same id. A result of 0 means that no id is free.
std::uint32_t CourseTreeModelC::NewNodeId() {
  if (nodes_.empty()) return 1;
  std::uint32_t id = std::max<std::uint32_t>(largestId_, kTreeMainGroupNode) + 1;
  for (std::uint32_t tries = 0; tries < kNodeIdTries; ++tries) {
    if (id > kLargestNodeId) id = 4;
    // Only after wrapping can the id be taken.
    if (id <= largestId_ && FindNode(id)) {
      ++id;
      continue;
    }
    return id;
  }
  return 0;
}

// Id 0, an id in use and an unknown parent are refused before anything changes, so after false the
// model is as it was. Parent 0 makes a root. As a parent has to exist first, it stands before its
// children in the record lists.
bool CourseTreeModelC::AddNode(std::uint32_t id, std::uint32_t parent, bool atFront, int type, const std::string& key,
                               const std::string& label, std::uint32_t flowItemId) {
  if (id == 0 || FindNode(id)) return false;
  TREE_NODE* parentNode = nullptr;
  if (parent != 0 && !(parentNode = Node(parent))) return false;
  if (parentNode) {
    auto& children = parentNode->children;
    // The front or back position applies to the child list alone. The record lists always grow at
    // the end, and look-ups by key rely on that creation order.
    children.insert(atFront ? children.begin() : children.end(), id);
  }
  auto node = std::make_unique<TREE_NODE>();
  node->id = id;
  node->parent = parent;
  auto item = std::make_unique<TREE_ITEM>();
  item->node = id;
  item->type = type;
  item->key = key;
  item->label = label;
  item->flowItemId = flowItemId;
  // The raw pointers have to be taken before the moves below empty the two local owners; the
  // records keep their addresses.
  index_[id] = Records{node.get(), item.get()};
  nodes_.push_back(std::move(node));
  items_.push_back(std::move(item));
  largestId_ = std::max(largestId_, id);
  return true;
}

// Takes out this one node and strikes it from every child list. Its children would keep records
// that name a parent no longer there, which is why RemoveNodeTree gathers the whole subtree first.
// The control and the share list are left alone.
void CourseTreeModelC::RemoveNode(std::uint32_t id) {
  if (index_.erase(id) == 0) return;
  std::erase_if(nodes_, [id](const auto& node) { return node->id == id; });
  for (auto& node : nodes_) std::erase(node->children, id);
  std::erase_if(items_, [id](const auto& item) { return item->node == id; });
  // Only the loss of the highest id requires a new search. If 21 goes and 20 is the highest left,
  // NewNodeId may hand out 21 again.
  if (id == largestId_) {
    largestId_ = 0;
    for (const auto& node : nodes_) largestId_ = std::max(largestId_, node->id);
  }
}

// The control's item goes first, while its handle can still be looked up. The share list is
// rebuilt last, because the removal may leave an object with a single use. An unknown id changes
// nothing.
void CourseTreeModelC::RemoveNodeTree(std::uint32_t id) {
  if (!FindNode(id)) return;
  if (control_)
    if (TreeHandle handle = GetHandle(id)) control_->DeleteItem(handle);
  // The node and its descendants through the child lists, each once even where a list repeats.
  std::vector<std::uint32_t> doomed{id};
  std::unordered_set<std::uint32_t> seen{id};
  for (std::size_t at = 0; at < doomed.size(); ++at)
    if (const TREE_NODE* node = FindNode(doomed[at]))
      for (std::uint32_t child : node->children)
        if (seen.insert(child).second) doomed.push_back(child);
  // Removal waits until the list is complete, since RemoveNode destroys the child lists that the
  // search above walks.
  for (std::uint32_t node : doomed) RemoveNode(node);
  BuildShareList();
}

// ---- Building --------------------------------------------------------------------------------------

void CourseTreeModelC::RebuildTree() {
  // Drawing stays off for the whole rebuild, so each way out of this method has to switch it on
  // again.
  if (control_) control_->SetDrawing(false);
  if (!GetAppEnv().IsCurrentCourse("")) {
    if (control_) control_->DeleteAllItems();
    // The share list goes too: a closed course's objects are shared nowhere.
    Clear();
    if (control_) control_->SetDrawing(true);
    return;
  }
  // Selection and expansion have to be read before BuildCourse discards the records that hold the
  // handles.
  const std::uint32_t selected = control_ ? FindNodeByHandle(control_->GetSelection()) : 0;
  std::vector<std::string> expandedKeys;
  std::vector<std::uint32_t> expandedFlowIds;
  SaveExpandedState(expandedKeys, expandedFlowIds);
  ProgressWindowI& progress = CurrentProgressWindow();
  progress.StepInBand(1);
  BuildCourse();
  progress.StepInBand(1);
  if (control_) control_->DeleteAllItems();
  // BuildCourse keeps the old records when it finds no main flow file. Without this reset they
  // would still hold handles of items just deleted.
  for (auto& item : items_) item->handle = 0;
  progress.StepInBand(1);
  // Insertion comes after the build because each picture depends on the finished share list.
  if (!items_.empty()) InsertTreeItems(kTreeCourseNode, 0);
  progress.StepInBand(1);
  RestoreExpandedState(expandedKeys, expandedFlowIds);
  if (control_ && selected != 0)
    if (TreeHandle handle = GetHandle(selected)) control_->Select(handle);
  progress.StepInBand(1);
  if (control_) control_->SetDrawing(true);
}

// Returns false with the old nodes untouched when course.cap names no main flow file. The main
// group's key is that file's title, so "main.flw" would give "main". The old share list survives
// the clearing here and is replaced by BuildShareList at the end.
bool CourseTreeModelC::BuildCourse() {
  AppEnvManC& env = GetAppEnv();
  const std::string mainId = FileTitleOf(env.GetCapString("COMMON", "MAIN", ""));
  if (mainId.empty()) return false;
  nodes_.clear();
  items_.clear();
  index_.clear();
  largestId_ = 0;
  // The root has to come first, since AddNode refuses the main group without its parent. These two
  // nodes have fixed ids; the others get theirs from NewNodeId.
  AddNode(kTreeCourseNode, 0, false, kTreeTypeGroup, kTreeRootKey,
          platform::text::Sjis(kCourseLabelHead) + env.GetCapString("COMMON", "COURSE", "") + "'", 0);
  // Has to run before the groups are read, so that BuildScreenGroup finds the start screen under
  // its new folder name.
  MigrateTitleFolder(mainId);
  std::string title;
  // A main flow that cannot be loaded leaves an empty title; its node is still added, but gets no
  // children.
  if (auto flow = Cache().GetAs<DFlwObjC>(1, mainId)) title = flow->GetTitle();
  AddNode(kTreeMainGroupNode, kTreeCourseNode, false, kTreeTypeGroup, mainId, title, 0);
  BuildScreenGroup(kTreeMainGroupNode);
  CurrentProgressWindow().StepInBand(1);
  BuildShareList();
  return true;
}

void CourseTreeModelC::MigrateTitleFolder(const std::string& mainId) {
  // A course of the older layout keeps its start screen in a folder "title"; it becomes the main
  // screen group's start screen folder. Names on disk compare without regard to case, so "TITLE"
  // and "title" are one folder. A rename that would replace a folder does not happen.
  const std::string base = GetAppEnv().GetPath(4);
  if (base.empty() || mainId.size() < 2) return;
  if (!FFileManagerC::PageExists("", "TITLE") || !platform::fs::IsDirectory(base + "title")) return;
  // The first character of the main id is replaced by "t": "f0001" gives "t0001". If that folder
  // is there already, the old one is put aside as "title.old". An id of one character was refused
  // above, as it would leave the bare "t".
  const std::string target = "t" + mainId.substr(1);
  if (platform::fs::IsDirectory(base + target))
    platform::fs::MovePath(base + "title", base + "title.old", false);
  else
    platform::fs::MovePath(base + "title", base + target, false);
}

// Serves the end screen as well, with title false. A page that does not exist adds nothing. The
// node is appended, so its place depends on when this is called, and its flow item id is 0 because
// the page stands on no flow line.
void CourseTreeModelC::AddStartScreen(std::uint32_t node, const std::string& groupId, bool title) {
  const std::string id = FFileManagerC::MakeSpecialPageId(groupId, title);
  if (id.empty() || !FFileManagerC::PageExists("", id)) return;
  AddNode(NewNodeId(), node, false, kTreeTypeScreen, id, platform::text::Sjis(title ? kStartLabel : kEndLabel), 0);
}

// Null is an ordinary result, from which BuildLine chooses the plain screen type. With an empty
// course folder the disk test is skipped and only a file already held can be found.
std::shared_ptr<DScnObjC> CourseTreeModelC::ControlFileOf(const std::string& screenId) const {
  FFileManagerC& cache = Cache();
  // A screen without a learning-control file is a screen without answers, not a damaged one: the
  // cache is not asked to load a file that is not there (it would report it), only for one it
  // holds already (a new screen's, not saved yet). One look-up either way: the cache walks all it
  // holds for each.
  const std::string folder = GetAppEnv().GetPath(4);
  if (!folder.empty() && platform::fs::PathExists(folder + screenId + "\\frame.scn"))
    return cache.GetAs<DScnObjC>(2, screenId);
  return std::dynamic_pointer_cast<DScnObjC>(cache.Find(2, screenId));
}

// Fails before anything is added, so a caller can drop the group's node alone. It works in mutual
// recursion with BuildLine: the line adds the members, and a member that is a screen group comes
// back here.
bool CourseTreeModelC::BuildScreenGroup(std::uint32_t node) {
  const TREE_ITEM* item = FindItem(node);
  if (!item || item->type != kTreeTypeGroup) return false;
  const std::string key = item->key;
  auto flow = Cache().GetAs<DFlwObjC>(1, key);
  if (!flow) return false;
  DFlowLineManC* lines = nullptr;
  DFlowDataManC* items = nullptr;
  flow->GetManagers(&lines, &items);
  AddStartScreen(node, key, true);
  // Only the line at index 0 is built from here; BuildLine reaches further lines through the
  // destinations of branch conditions. The calls around it put the start screen before the line's
  // items and the end screen after them.
  if (lines) BuildLine(node, lines->GetLineIdAt(0), items, lines);
  AddStartScreen(node, key, false);
  return true;
}

// Adds a node for each screen, branch, screen group and jump of the line and follows branch
// destinations into other lines. Members of other kinds are passed over and leave a waiting first
// arm waiting. False means that a manager or the parent node is missing.
bool CourseTreeModelC::BuildLine(std::uint32_t parent, std::uint32_t line, DFlowDataManC* items,
                                 DFlowLineManC* lines) {
  if (!items || !lines || !FindNode(parent)) return false;
  // Node whose first arm is to be filled by the next member that gets a node; 0 when no arm is
  // waiting.
  std::uint32_t pending = 0;
  const int count = lines->GetMemberCount(line);
  for (int position = 0; position < count; ++position) {
    const std::uint32_t member = lines->GetMemberAt(line, 0, position);
    const int kind = items->GetItemKind(member);
    DDSuperC* flowItem = items->GetItem(member);
    if (!flowItem || (kind != kFlowScreen && kind != kFlowBranch && kind != kFlowSubFlow && kind != kFlowCourse))
      continue;
    const std::uint32_t id = NewNodeId();
    // The ids are used up. What was added so far stays, and the line counts as built.
    if (id == 0) return true;
    // For members S, B, X, Y with branch data on B alone, S, B and Y hang under the parent and X
    // under B. X goes to the front because B's other arms were already added while B was handled.
    const std::uint32_t hangUnder = pending != 0 ? pending : parent;
    const bool atFront = pending != 0;
    pending = 0;

    const DDBranchC* branching = AsBranching(flowItem);
    int type = kTreeTypeGroup;
    std::string label = flowItem->GetTitle();
    switch (kind) {
      case kFlowScreen:
        // Conditions decide first, so the control file of such a screen is not looked up at all.
        if (branching && branching->GetConditionCount() > 0) {
          type = kTreeTypeBranchScreen;
        } else {
          const std::shared_ptr<DScnObjC> control = ControlFileOf(flowItem->GetName());
          type = control && control->HasAnswers() ? kTreeTypeScreen : kTreeTypePlainScreen;
        }
        break;
      case kFlowBranch:
        type = kTreeTypeBranch;
        if (label.empty()) label = "Branch";
        break;
      case kFlowSubFlow:
        type = kTreeTypeGroup;
        break;
      default:
        type = kTreeTypeJump;
        break;
    }
    if (!AddNode(id, hangUnder, atFront, type, flowItem->GetName(), label, flowItem->GetId())) continue;

    if (branching && (kind == kFlowScreen || kind == kFlowBranch)) {
      // The first arm of a branch-data item goes straight on to the next member, which hangs
      // under this one.
      if (branching->GetBranchData() != 0) pending = id;
      // Each destination names another line, whose items become children of this node; 0 is an arm
      // that leads to no line.
      for (const BRANCH_CONDITION& condition : branching->Conditions()) {
        if (condition.destination == 0) continue;
        if (!BuildLine(id, condition.destination, items, lines)) {
          RemoveNode(id);
          // A removed node must not stay pending, or AddNode would refuse the next member for want
          // of its parent.
          if (pending == id) pending = 0;
          break;
        }
      }
    } else if (kind == kFlowSubFlow) {
      // A screen group that calls one of its own callers ends here, without children.
      const std::string upper = ToUpperMb(flowItem->GetName());
      bool recursive = false;
      // The walk starts with the parent, so a group that calls itself directly is found too.
      // Without this stop BuildScreenGroup and BuildLine would call each other without end, as
      // with A calling B and B calling A.
      for (std::uint32_t up = parent; up != 0 && !recursive; up = GetParentNode(up))
        recursive = ToUpperMb(GetKey(up)) == upper;
      if (!recursive && !BuildScreenGroup(id)) RemoveNode(id);
    }
  }
  return true;
}

// The list stays sorted while it grows: the search gives either the entry of a key or the place
// for a new one. Branches and jumps are left out. All nodes have to exist before this runs,
// because AddShareUse counts among the parent's children.
void CourseTreeModelC::BuildShareList() {
  shares_.clear();
  for (const auto& item : items_) {
    if (item->type != kTreeTypeGroup && item->type != kTreeTypeScreen && item->type != kTreeTypePlainScreen &&
        item->type != kTreeTypeBranchScreen)
      continue;
    auto at = std::lower_bound(shares_.begin(), shares_.end(), item->key,
                               [](const auto& entry, const std::string& key) { return LessNoCase(entry->key, key); });
    if (at == shares_.end() || !EqualsNoCaseMb((*at)->key, item->key)) {
      auto entry = std::make_unique<SHARE_ENTRY>();
      entry->key = item->key;
      at = shares_.insert(at, std::move(entry));
    }
    AddShareUse(**at, *item);
  }
}

// An object is shared when it stands under two different parent keys, or twice under one parent. A
// screen under groups A and B collects two parents; a screen twice under A collects one, but is
// counted twice among A's children. Once set, the flag stays until the list is rebuilt.
void CourseTreeModelC::AddShareUse(SHARE_ENTRY& entry, const TREE_ITEM& item) {
  if (entry.key.empty() || entry.shared) return;
  const std::uint32_t parent = GetParentNode(item.node);
  const std::string parentKey = GetKey(parent);
  auto at = std::lower_bound(entry.parents.begin(), entry.parents.end(), parentKey, LessNoCase);
  // Parents are compared by key and not by node, so a group that itself stands at two places
  // counts as one parent for its screens.
  if (at == entry.parents.end() || !EqualsNoCaseMb(*at, parentKey)) entry.parents.insert(at, parentKey);
  if (entry.parents.size() > 1) {
    entry.shared = 1;
    return;
  }
  int same = 0;
  if (const TREE_NODE* node = FindNode(parent))
    for (std::uint32_t child : node->children)
      if (EqualsNoCaseMb(GetKey(child), entry.key)) ++same;
  if (same > 1) entry.shared = 1;
}

// ---- The control -----------------------------------------------------------------------------------

void CourseTreeModelC::InsertTreeItems(std::uint32_t id, TreeHandle parent) {
  TREE_ITEM* item = Item(id);
  const TREE_NODE* node = FindNode(id);
  if (!item || !node || !control_) return;
  // The parent's item has to be made before its children, which are appended under the handle
  // stored here.
  item->handle = control_->AppendItem(parent, item->label, ImageOf(*item));
  // The loop walks a copy, so it does not depend on the record's list staying unchanged during the
  // recursive calls.
  const std::vector<std::uint32_t> children = node->children;
  for (std::uint32_t child : children) InsertTreeItems(child, item->handle);
}

// A rebuild gives out node ids anew, so the state is kept by what outlasts it: the flow item id
// for branches, the key for groups and screens. Jumps are not recorded.
void CourseTreeModelC::SaveExpandedState(std::vector<std::string>& keys, std::vector<std::uint32_t>& flowIds) const {
  if (!control_) return;
  for (const auto& item : items_) {
    if (item->handle == 0) break;
    if (!control_->IsExpanded(item->handle)) continue;
    if (item->type == kTreeTypeBranch)
      flowIds.push_back(item->flowItemId);
    else if (item->type == kTreeTypeGroup || item->type == kTreeTypeScreen || item->type == kTreeTypePlainScreen ||
             item->type == kTreeTypeBranchScreen)
      keys.push_back(item->key);
  }
}

// Matching goes by key, so where an object stands at several places, one expanded place expands
// them all. Unlike the other key look-ups, this one compares with regard to case.
void CourseTreeModelC::RestoreExpandedState(const std::vector<std::string>& keys,
                                            const std::vector<std::uint32_t>& flowIds) {
  if (!control_) return;
  const std::unordered_set<std::string> keySet(keys.begin(), keys.end());
  const std::unordered_set<std::uint32_t> flowIdSet(flowIds.begin(), flowIds.end());
  for (const auto& item : items_) {
    if (item->handle == 0) continue;
    bool expand = false;
    if (item->type == kTreeTypeBranch)
      expand = flowIdSet.count(item->flowItemId) > 0;
    else if (item->type == kTreeTypeGroup || item->type == kTreeTypeScreen || item->type == kTreeTypePlainScreen ||
             item->type == kTreeTypeBranchScreen)
      expand = keySet.count(item->key) > 0;
    if (expand) control_->Expand(item->handle);
  }
}

// Changes this one node. Other nodes of the same object keep their label until they are set as
// well; ListSameObjectNodes finds them.
void CourseTreeModelC::SetLabel(std::uint32_t id, const std::string& label) {
  TREE_ITEM* item = Item(id);
  if (!item) return;
  item->label = label;
  if (control_ && item->handle) control_->SetItemText(item->handle, label);
}

// ---- Look-ups --------------------------------------------------------------------------------------

std::uint32_t CourseTreeModelC::FindNodeByHandle(TreeHandle handle) const {
  // 0 also marks items that are not in the control, so searching for it would return the first of
  // those.
  if (handle == 0) return 0;
  for (const auto& item : items_)
    if (item->handle == handle) return item->node;
  return 0;
}

TreeHandle CourseTreeModelC::GetHandle(std::uint32_t id) const {
  const TREE_ITEM* item = FindItem(id);
  return item ? item->handle : 0;
}

std::uint32_t CourseTreeModelC::GetParentNode(std::uint32_t id) const {
  const TREE_NODE* node = FindNode(id);
  return node ? node->parent : 0;
}

std::string CourseTreeModelC::GetKey(std::uint32_t id) const {
  const TREE_ITEM* item = FindItem(id);
  return item ? item->key : std::string();
}

std::uint32_t CourseTreeModelC::GetFlowItemId(std::uint32_t id) const {
  const TREE_ITEM* item = FindItem(id);
  return item ? item->flowItemId : 0;
}

// Matches are counted from 1 in creation order, and smaller values of n count as 1. The counter
// goes down only on a match, because && evaluates it last: n = 2 passes the first match and
// returns the second.
std::uint32_t CourseTreeModelC::FindNodeByKey(const std::string& key, int n) const {
  int left = std::max(n, 1);
  for (const auto& item : items_)
    if (EqualsNoCaseMb(item->key, key) && --left == 0) return item->node;
  return 0;
}

std::vector<std::uint32_t> CourseTreeModelC::ListNodesByKey(const std::string& key) const {
  std::vector<std::uint32_t> found;
  for (const auto& item : items_)
    if (EqualsNoCaseMb(item->key, key)) found.push_back(item->node);
  return found;
}

// The root, the main group and the start and end screens all carry flow item id 0, so asking for 0
// returns those nodes.
std::vector<std::uint32_t> CourseTreeModelC::ListNodesByFlowItemId(std::uint32_t flowItemId) const {
  std::vector<std::uint32_t> found;
  for (const auto& item : items_)
    if (item->flowItemId == flowItemId) found.push_back(item->node);
  return found;
}

// Groups and screens are the same object when their keys are equal. Branches and jumps go by flow
// item id, and the parent's key has to agree as well. An unknown id has class -1 and gives an
// empty list.
std::vector<std::uint32_t> CourseTreeModelC::ListSameObjectNodes(std::uint32_t id) const {
  const int itemClass = GetItemClass(id);
  if (itemClass == 0 || itemClass == 1) return ListNodesByKey(GetKey(id));
  std::vector<std::uint32_t> found;
  if (itemClass != 2 && itemClass != 3) return found;
  const std::string parentKey = GetKey(GetParentNode(id));
  if (parentKey.empty()) return found;
  for (std::uint32_t node : ListNodesByFlowItemId(GetFlowItemId(id)))
    if (EqualsNoCaseMb(GetKey(GetParentNode(node)), parentKey)) found.push_back(node);
  return found;
}

// Starts above the node, so a group does not find itself. For the main group the answer is the
// root's key, since the root has the group type too. After false the key is empty.
bool CourseTreeModelC::FindParentScreenGroupKey(std::uint32_t id, std::string& key) const {
  key.clear();
  const TREE_NODE* node = FindNode(id);
  if (!node) return false;
  for (std::uint32_t up = node->parent; up != 0;) {
    const TREE_NODE* upper = FindNode(up);
    const TREE_ITEM* item = FindItem(up);
    if (!upper || !item) return false;
    if (item->type == kTreeTypeGroup) {
      key = item->key;
      return true;
    }
    up = upper->parent;
  }
  return false;
}

// Each place of the object contributes its nearest group, and a group is listed once, without
// regard to case. The limit on steps ends the walk even if parent links formed a ring.
std::vector<std::string> CourseTreeModelC::ListScreenGroupsOf(const std::string& key) const {
  std::vector<std::string> groups;
  for (std::uint32_t node : ListNodesByKey(key)) {
    std::uint32_t up = GetParentNode(node);
    // The nearest screen group: the parent itself or one of its ancestors.
    for (int steps = 0; up != 0 && GetItemClass(up) != 0 && steps < 1000000; ++steps) up = GetParentNode(up);
    if (up == 0 || GetItemClass(up) != 0) continue;
    const std::string group = GetKey(up);
    if (std::none_of(groups.begin(), groups.end(), [&](const std::string& g) { return EqualsNoCaseMb(g, group); }))
      groups.push_back(group);
  }
  return groups;
}

// Answers from the last BuildShareList; nodes added or removed singly since then do not show until
// it runs again.
bool CourseTreeModelC::IsShared(const std::string& key) const {
  auto at = std::lower_bound(shares_.begin(), shares_.end(), key,
                             [](const auto& entry, const std::string& k) { return LessNoCase(entry->key, k); });
  return at != shares_.end() && EqualsNoCaseMb((*at)->key, key) && (*at)->shared != 0;
}

// The classes are 0 for a screen group, 1 for a screen, 2 for a branch and 3 for a jump, with -1
// for an unknown id or a type outside 0 to 9. Types not named in the switch count as screens.
int CourseTreeModelC::GetItemClass(std::uint32_t id) const {
  const TREE_ITEM* item = FindItem(id);
  if (!item || item->type > 9 || item->type < 0) return -1;
  switch (item->type) {
    case 0:
    case 3:
      return 0;
    case kTreeTypeBranch:
      return 2;
    case kTreeTypeJump:
      return 3;
    default:
      return 1;
  }
}

// The root and the start and end screens carry labels composed in this class and not titles from a
// flow file; those are the ones refused.
bool CourseTreeModelC::CanRename(std::uint32_t id) const {
  if (id == kTreeCourseNode) return false;
  const std::string key = GetKey(id);
  return !FFileManagerC::IsTitlePageId(key) && !FFileManagerC::IsEndingPageId(key);
}

// The picture number is the type itself unless the object is shared; then the table gives it, so a
// shared item of type 0 or 1 would get picture 3 or 4. The range test protects the table index.
int CourseTreeModelC::ImageOf(const TREE_ITEM& item) const {
  static const int kSharedImage[] = {3, 4, 2, 3, 4, 5, 7, 7, 9, 9};
  if (item.type < 0 || item.type > 9) return item.type;
  const bool sharable = item.type == kTreeTypeGroup || item.type == kTreeTypeScreen ||
                        item.type == kTreeTypePlainScreen || item.type == kTreeTypeBranchScreen;
  return sharable && IsShared(item.key) ? kSharedImage[item.type] : item.type;
}

// Gives a submenu index, or -1 for none. The root, jumps and branches are settled before the key
// is looked at. The rest goes by the id class of the key: 5 gives submenu 1, and 2 gives submenu 5
// for a start screen, 6 for an end screen and 2 otherwise.
int CourseTreeModelC::ContextSubmenuFor(std::uint32_t id) const {
  const TREE_ITEM* item = FindItem(id);
  if (!item) return -1;
  if (id == kTreeCourseNode) return 0;
  if (item->type == kTreeTypeJump) return 7;
  if (item->type == kTreeTypeBranch) return 4;
  switch (FFileManagerC::GetIdClass(item->key)) {
    case 5:
      return 1;
    case 2:
      if (FFileManagerC::IsTitlePageId(item->key)) return 5;
      if (FFileManagerC::IsEndingPageId(item->key)) return 6;
      return 2;
    default:
      return -1;
  }
}

// For a branch, the screen group around it is opened instead of the branch itself. An empty result
// means that there is nothing to open: the root, an unknown id, or a branch without a group above
// it.
std::string CourseTreeModelC::ObjectToOpen(std::uint32_t id) const {
  const TREE_ITEM* item = FindItem(id);
  if (!item || id == kTreeCourseNode) return std::string();
  if (item->type != kTreeTypeBranch) return item->key;
  std::string group;
  FindParentScreenGroupKey(id, group);
  return group;
}
