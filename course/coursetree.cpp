#include "course/coursetree.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "core/appenv.h"
#include "core/pathutil.h"
#include "core/progress.h"
#include "core/strutil.h"
#include "flowfile/flowdataman.h"
#include "flowfile/flowitem.h"
#include "flowfile/flowlineman.h"
#include "flowfile/flowreadmodel.h"
#include "flowfile/flwobj.h"
#include "markup/screenfiles/scnobj.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "storage/filemanager.h"

namespace {

// Above this a new node id starts again from 4; the search gives up after this many tries.
constexpr std::uint32_t kLargestNodeId = 0x10000000;
constexpr std::uint32_t kNodeIdTries = 0xFFFFFFD;

// Further places of a screen group are built in full while the tree holds fewer nodes than this
// many per entry of the screen-group contents read so far; beyond that they wait until expanded.
// A course whose groups are each called once, or a few times, is built whole.
constexpr std::size_t kNodesPerEntry = 4;

// The labels of the fixed items.
const char kCourseLabelHead[] = "教材:'";
const char kStartLabel[] = "開始画面";
// A branch without a title is named by its kind, as the program's menus name it.
const char kUntitledBranchLabel[] = "分岐";
const char kEndLabel[] = "終了画面";

// The file title without extension of a path, as course.cap names the main flow file.
std::string FileTitleOf(const std::string& path) { return GetPathFileName(path, false); }

}  // namespace

CourseTreeModelC::CourseTreeModelC(FFileManagerC* cache) : cache_(cache) {}

CourseTreeModelC::~CourseTreeModelC() = default;

FFileManagerC& CourseTreeModelC::Cache() const { return cache_ ? *cache_ : GetFileManager(); }

// ---- Records ---------------------------------------------------------------------------------------

void CourseTreeModelC::Clear() {
  nodes_.clear();
  items_.clear();
  index_.clear();
  byHandle_.clear();
  byKey_.clear();
  shares_.clear();
  largestId_ = 0;
  contents_.clear();
  entryOf_.clear();
  builtGroups_.clear();
  contentEntries_ = 0;
  contentsBuilt_ = 0;
}

TREE_NODE* CourseTreeModelC::Node(std::uint32_t id) {
  auto it = index_.find(id);
  return it == index_.end() ? nullptr : it->second.node;
}

TREE_ITEM* CourseTreeModelC::Item(std::uint32_t id) {
  auto it = index_.find(id);
  return it == index_.end() ? nullptr : it->second.item;
}

const TREE_NODE* CourseTreeModelC::FindNode(std::uint32_t id) const {
  return const_cast<CourseTreeModelC*>(this)->Node(id);
}

const TREE_ITEM* CourseTreeModelC::Peek(std::uint32_t id) const {
  return const_cast<CourseTreeModelC*>(this)->Item(id);
}

const TREE_ITEM* CourseTreeModelC::FindItem(std::uint32_t id) const {
  TREE_ITEM* item = const_cast<CourseTreeModelC*>(this)->Item(id);
  if (item && item->answersUnread) ReadAnswers(*item);
  return item;
}

const std::vector<std::unique_ptr<TREE_ITEM>>& CourseTreeModelC::Items() const {
  for (const auto& item : items_)
    if (item->answersUnread) ReadAnswers(*item);
  return items_;
}

bool CourseTreeModelC::ReadAnswers(TREE_ITEM& item) const {
  if (!item.answersUnread) return false;
  item.answersUnread = false;
  const int before = item.type;
  if (item.type == kTreeTypePlainScreen || item.type == kTreeTypeScreen) {
    const std::shared_ptr<DScnObjC> control = ControlFileOf(item.key);
    item.type = control && control->HasAnswers() ? kTreeTypeScreen : kTreeTypePlainScreen;
  }
  // The other places of the entry show the same screen: they take the type without a second read.
  if (auto entry = entryOf_.find(item.node); entry != entryOf_.end()) {
    GroupEntry& from = entry->second.content->entries[static_cast<std::size_t>(entry->second.index)];
    if (from.answersUnread) {
      from.answersUnread = false;
      from.type = item.type;
    }
  }
  return item.type != before;
}

void CourseTreeModelC::ShowChildren(std::uint32_t id) {
  const TREE_NODE* node = FindNode(id);
  if (!node) return;
  for (std::uint32_t child : node->children) {
    TREE_ITEM* item = Item(child);
    if (!item || !item->answersUnread) continue;
    if (ReadAnswers(*item) && control_ && item->handle != 0) control_->SetItemImage(item->handle, ImageOf(*item));
  }
}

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

bool CourseTreeModelC::AddNode(std::uint32_t id, std::uint32_t parent, bool atFront, int type, const std::string& key,
                               const std::string& label, std::uint32_t flowItemId) {
  if (id == 0 || FindNode(id)) return false;
  TREE_NODE* parentNode = nullptr;
  if (parent != 0 && !(parentNode = Node(parent))) return false;
  if (parentNode) {
    auto& children = parentNode->children;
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
  index_[id] = Records{node.get(), item.get()};
  byKey_[ToUpperMb(key)].push_back(id);
  nodes_.push_back(std::move(node));
  items_.push_back(std::move(item));
  largestId_ = std::max(largestId_, id);
  return true;
}

void CourseTreeModelC::RemoveNode(std::uint32_t id) {
  auto found = index_.find(id);
  if (found == index_.end()) return;
  if (const TreeHandle handle = found->second.item->handle) {
    auto at = byHandle_.find(handle);
    if (at != byHandle_.end() && at->second == id) byHandle_.erase(at);
  }
  if (auto keyed = byKey_.find(ToUpperMb(found->second.item->key)); keyed != byKey_.end()) {
    std::erase(keyed->second, id);
    if (keyed->second.empty()) byKey_.erase(keyed);
  }
  index_.erase(found);
  entryOf_.erase(id);
  std::erase_if(nodes_, [id](const auto& node) { return node->id == id; });
  for (auto& node : nodes_) std::erase(node->children, id);
  std::erase_if(items_, [id](const auto& item) { return item->node == id; });
  if (id == largestId_) {
    largestId_ = 0;
    for (const auto& node : nodes_) largestId_ = std::max(largestId_, node->id);
  }
}

void CourseTreeModelC::RemoveNodeTree(std::uint32_t id) {
  if (!FindNode(id)) return;
  if (control_)
    if (TreeHandle handle = GetHandle(id)) control_->DeleteItem(handle);
  // The object is gone from its place: other places of the same screen group that are built
  // later do not show it either.
  if (auto entry = entryOf_.find(id); entry != entryOf_.end())
    entry->second.content->entries[entry->second.index].removed = true;
  // The node and its descendants through the child lists, each once even where a list repeats.
  std::vector<std::uint32_t> doomed{id};
  std::unordered_set<std::uint32_t> seen{id};
  for (std::size_t at = 0; at < doomed.size(); ++at)
    if (const TREE_NODE* node = FindNode(doomed[at]))
      for (std::uint32_t child : node->children)
        if (seen.insert(child).second) doomed.push_back(child);
  for (std::uint32_t node : doomed) RemoveNode(node);
  BuildShareList();
}

// ---- Building --------------------------------------------------------------------------------------

void CourseTreeModelC::RebuildTree() {
  if (control_) control_->SetDrawing(false);
  if (!GetAppEnv().IsCurrentCourse("")) {
    if (control_) control_->DeleteAllItems();
    // The share list goes too: a closed course's objects are shared nowhere.
    Clear();
    if (control_) control_->SetDrawing(true);
    return;
  }
  const std::uint32_t selected = control_ ? FindNodeByHandle(control_->GetSelection()) : 0;
  std::vector<std::string> expandedKeys;
  std::vector<std::uint32_t> expandedFlowIds;
  SaveExpandedState(expandedKeys, expandedFlowIds);
  ProgressWindowI& progress = CurrentProgressWindow();
  progress.StepInBand(1);
  BuildCourse();
  progress.StepInBand(1);
  if (control_) control_->DeleteAllItems();
  ForgetHandles();
  byHandle_.reserve(items_.size());
  progress.StepInBand(1);
  if (!items_.empty()) InsertTreeItems(kTreeCourseNode, 0);
  progress.StepInBand(1);
  RestoreExpandedState(expandedKeys, expandedFlowIds);
  if (control_ && selected != 0)
    if (TreeHandle handle = GetHandle(selected)) control_->Select(handle);
  progress.StepInBand(1);
  if (control_) control_->SetDrawing(true);
}

bool CourseTreeModelC::BuildCourse() {
  AppEnvManC& env = GetAppEnv();
  const std::string mainId = FileTitleOf(env.GetCapString("COMMON", "MAIN", ""));
  if (mainId.empty()) return false;
  // Everything starts afresh, the screen-group contents too, so that the tree shows the flow
  // files as they are now; the share list is recomputed below.
  Clear();
  AddNode(kTreeCourseNode, 0, false, kTreeTypeGroup, kTreeRootKey,
          platform::text::Sjis(kCourseLabelHead) + env.GetCapString("COMMON", "COURSE", "") + "'", 0);
  MigrateTitleFolder(mainId);
  std::string title;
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
  const std::string target = "t" + mainId.substr(1);
  if (platform::fs::IsDirectory(base + target))
    platform::fs::MovePath(base + "title", base + "title.old", false);
  else
    platform::fs::MovePath(base + "title", base + target, false);
}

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

std::size_t CourseTreeModelC::NodeBudget() const { return kNodesPerEntry * contentEntries_; }

CourseTreeModelC::GroupContent* CourseTreeModelC::ContentOf(const std::string& key) {
  const std::string upper = ToUpperMb(key);
  auto found = contents_.find(upper);
  if (found == contents_.end()) {
    found = contents_.emplace(upper, ReadGroupContent(key)).first;
    if (found->second) {
      ++contentsBuilt_;
      contentEntries_ += found->second->entries.size();
    }
  }
  return found->second.get();
}

namespace {

// What the tree reads of a screen group's items: kind, texts, whether it branches, and the lines
// of its arms.
struct FlowItemFacts {
  int kind = 0;
  std::string title;
  std::string name;
  bool conditions = false;   // the item has conditions
  bool branch_data = false;  // its first arm takes the next member of its line
};

// The editor's model of a flow, as the tree's walk reads it.
class EditorModelView {
 public:
  EditorModelView(const DFlowLineManC& lines, const DFlowDataManC& items) : lines_(lines), items_(items) {}
  std::uint32_t MainLine() const { return lines_.GetLineIdAt(0); }
  int MemberCount(std::uint32_t line) const { return lines_.GetMemberCount(line); }
  std::uint32_t MemberAt(std::uint32_t line, int position) const { return lines_.GetMemberAt(line, 0, position); }
  // False for an item that is not there.
  bool Item(std::uint32_t id, FlowItemFacts& facts) const {
    const DDSuperC* item = items_.GetItem(id);
    if (!item) return false;
    facts.kind = items_.GetItemKind(id);
    facts.title = item->GetTitle();
    facts.name = item->GetName();
    const DDBranchC* branching = AsBranching(item);
    facts.conditions = branching && branching->GetConditionCount() > 0;
    facts.branch_data = branching && branching->GetBranchData() != 0;
    return true;
  }
  // Calls `arm(line)` for each condition of the item that leads to a line of its own, in order.
  template <class Arm>
  void ForEachArmLine(std::uint32_t id, Arm&& arm) const {
    const DDBranchC* branching = AsBranching(items_.GetItem(id));
    if (!branching) return;
    for (const BRANCH_CONDITION& condition : branching->Conditions())
      if (condition.destination != 0) arm(condition.destination);
  }

 private:
  const DFlowLineManC& lines_;
  const DFlowDataManC& items_;
};

// The read model a fresh read made, read the same way: line i has id i, an arm's line holds its one
// item or none, and the items have the ids the editor's model gives them.
class ReadModelView {
 public:
  explicit ReadModelView(const FlowReadModel& model) : model_(model) {}
  std::uint32_t MainLine() const { return 0; }
  int MemberCount(std::uint32_t line) const {
    if (line == 0) return static_cast<int>(model_.MainMembers().size());
    return line < model_.LineCount() && model_.LineAt(line).member != 0 ? 1 : 0;
  }
  std::uint32_t MemberAt(std::uint32_t line, int position) const {
    if (position < 0 || position >= MemberCount(line)) return 0;
    if (line == 0) return model_.MainMembers()[static_cast<std::size_t>(position)];
    return model_.LineAt(line).member;
  }
  bool Item(std::uint32_t id, FlowItemFacts& facts) const {
    const FlowReadModel::Item* item = model_.FindItem(id);
    if (!item) return false;
    facts.kind = item->kind;
    facts.title = std::string(model_.View(item->title));
    facts.name = std::string(model_.View(item->name));
    const bool branching = item->kind == kFlowScreen || item->kind == kFlowBranch;
    facts.conditions = branching && item->condition_count > 0;
    facts.branch_data = branching && item->branch_data != 0;
    return true;
  }
  template <class Arm>
  void ForEachArmLine(std::uint32_t id, Arm&& arm) const {
    const FlowReadModel::Item* item = model_.FindItem(id);
    if (!item || (item->kind != kFlowScreen && item->kind != kFlowBranch)) return;
    for (const FlowReadModel::Condition& condition : model_.Conditions(*item))
      if (condition.destination != 0) arm(condition.destination);
  }

 private:
  const FlowReadModel& model_;
};

}  // namespace

std::unique_ptr<CourseTreeModelC::GroupContent> CourseTreeModelC::ReadGroupContent(const std::string& key) {
  auto flow = Cache().GetAs<DFlwObjC>(1, key);
  if (!flow) return nullptr;
  auto content = std::make_unique<GroupContent>();
  std::vector<GroupEntry>& entries = content->entries;

  const auto addSpecialScreen = [&](bool title) {
    const std::string id = FFileManagerC::MakeSpecialPageId(key, title);
    if (id.empty() || !FFileManagerC::PageExists("", id)) return;
    GroupEntry entry;
    entry.type = kTreeTypeScreen;
    entry.key = id;
    entry.upperKey = ToUpperMb(id);
    entry.label = platform::text::Sjis(title ? kStartLabel : kEndLabel);
    entries.push_back(std::move(entry));
  };

  addSpecialScreen(true);
  // The tree only reads: a group read afresh is walked in its read model, which stays as it is (the
  // editor's model is made when the flowchart or an edit first asks for it).
  if (const FlowReadModel* read = flow->ReadModel()) {
    WalkGroupLines(ReadModelView(*read), entries);
  } else {
    DFlowLineManC* lines = nullptr;
    DFlowDataManC* items = nullptr;
    flow->GetManagers(&lines, &items);
    if (lines && items) WalkGroupLines(EditorModelView(*lines, *items), entries);
  }
  addSpecialScreen(false);
  return content;
}

template <class FlowView>
void CourseTreeModelC::WalkGroupLines(const FlowView& flow, std::vector<GroupEntry>& entries) {
  // The lines are walked with a stack of their own: a member's arms are walked in full, in
  // order, before the next member of its line. A line reached a second time is not walked again,
  // so that no flow file makes the walk go round or grow beyond the file.
  struct LineWalk {
    int owner;  // the entry whose arm the line is; -1 for the main line
    std::uint32_t line;
    int position;
    int count;
    int pending;  // the branch-data entry the next member hangs under; -1 for none
  };
  std::vector<LineWalk> walks;
  std::unordered_set<std::uint32_t> walked;
  const std::uint32_t mainLine = flow.MainLine();
  walked.insert(mainLine);
  walks.push_back(LineWalk{-1, mainLine, 0, flow.MemberCount(mainLine), -1});
  FlowItemFacts facts;
  std::vector<std::uint32_t> arms;
  while (!walks.empty()) {
    LineWalk& walk = walks.back();
    if (walk.position >= walk.count) {
      walks.pop_back();
      continue;
    }
    const std::uint32_t member = flow.MemberAt(walk.line, walk.position++);
    if (!flow.Item(member, facts)) continue;
    const int kind = facts.kind;
    if (kind != kFlowScreen && kind != kFlowBranch && kind != kFlowSubFlow && kind != kFlowCourse) continue;
    GroupEntry entry;
    entry.parent = walk.pending >= 0 ? walk.pending : walk.owner;
    entry.atFront = walk.pending >= 0;
    walk.pending = -1;

    entry.label = facts.title;
    switch (kind) {
      case kFlowScreen:
        if (facts.conditions) {
          entry.type = kTreeTypeBranchScreen;
        } else {
          // Whether it has answers is read when the screen is first shown or looked up.
          entry.type = kTreeTypePlainScreen;
          entry.answersUnread = true;
        }
        break;
      case kFlowBranch:
        entry.type = kTreeTypeBranch;
        if (entry.label.empty()) entry.label = platform::text::Sjis(kUntitledBranchLabel);
        break;
      case kFlowSubFlow:
        entry.type = kTreeTypeGroup;
        entry.callsGroup = true;
        break;
      default:
        entry.type = kTreeTypeJump;
        break;
    }
    entry.key = facts.name;
    entry.upperKey = ToUpperMb(entry.key);
    entry.flowItemId = member;
    const int index = static_cast<int>(entries.size());
    entries.push_back(std::move(entry));

    if (kind == kFlowScreen || kind == kFlowBranch) {
      // The first arm of a branch-data item goes straight on to the next member, which hangs
      // under this one.
      if (facts.branch_data) walk.pending = index;
      arms.clear();
      flow.ForEachArmLine(member, [&](std::uint32_t line) {
        if (walked.insert(line).second) arms.push_back(line);
      });
      // `walk` may move as the stack grows.
      for (auto arm = arms.rbegin(); arm != arms.rend(); ++arm)
        walks.push_back(LineWalk{index, *arm, 0, flow.MemberCount(*arm), -1});
    }
  }
}

bool CourseTreeModelC::BuildScreenGroup(std::uint32_t node) {
  const TREE_ITEM* item = Peek(node);
  if (!item || item->type != kTreeTypeGroup) return false;
  GroupContent* content = ContentOf(item->key);
  if (!content) return false;
  BuildGroupTree(node, *content, true);
  return true;
}

void CourseTreeModelC::BuildGroupTree(std::uint32_t root, GroupContent& content, bool deep) {
  // Every entry of the group becomes a node at least: the records and their indexes are sized
  // once instead of growing step by step, each step a fresh block. Only where that at least
  // doubles them, so that many small expansions keep the containers' own growth.
  const std::size_t expected = nodes_.size() + content.entries.size();
  if (expected > 2 * nodes_.size() + 16) {
    nodes_.reserve(expected);
    items_.reserve(expected);
    index_.reserve(expected);
    byKey_.reserve(expected);
    entryOf_.reserve(expected);
  }
  // The screen groups above the entries being built, by upper-case key: a call of one of them
  // stands without children. Kept along the walk, so that no place looks up its whole chain.
  std::unordered_map<std::string, int> above;
  for (std::uint32_t up = GetParentNode(root); up != 0; up = GetParentNode(up)) {
    const TREE_ITEM* item = Peek(up);
    if (item && item->type == kTreeTypeGroup) ++above[ToUpperMb(item->key)];
  }

  // One screen group being built at one place: its node, its content, the next entry and the
  // node made from each entry so far (0: none).
  struct GroupWalk {
    std::uint32_t node;
    GroupContent* content;
    std::size_t next;
    std::vector<std::uint32_t> made;
    std::string upperKey;
  };
  std::vector<GroupWalk> walks;
  const auto enter = [&](std::uint32_t node, GroupContent& groupContent, const std::string& upperKey) {
    if (TREE_NODE* record = Node(node)) record->childrenPending = false;
    builtGroups_.insert(upperKey);
    ++above[upperKey];
    walks.push_back(GroupWalk{node, &groupContent, 0, std::vector<std::uint32_t>(groupContent.entries.size(), 0),
                              upperKey});
  };
  enter(root, content, ToUpperMb(GetKey(root)));

  while (!walks.empty()) {
    GroupWalk& walk = walks.back();
    if (walk.next >= walk.content->entries.size()) {
      if (--above[walk.upperKey] <= 0) above.erase(walk.upperKey);
      walks.pop_back();
      continue;
    }
    const std::size_t index = walk.next++;
    const GroupEntry& entry = walk.content->entries[index];
    if (entry.removed) continue;
    const std::uint32_t parent = entry.parent < 0 ? walk.node : walk.made[static_cast<std::size_t>(entry.parent)];
    if (parent == 0) continue;
    GroupContent* called = nullptr;
    if (entry.callsGroup && above.count(entry.upperKey) == 0) {
      // A screen group whose flow file does not load is left out.
      called = ContentOf(entry.key);
      if (!called) continue;
    }
    const std::uint32_t id = NewNodeId();
    if (id == 0) return;
    if (!AddNode(id, parent, entry.atFront, entry.type, entry.key, entry.label, entry.flowItemId)) continue;
    Item(id)->answersUnread = entry.answersUnread;
    walk.made[index] = id;
    entryOf_[id] = EntryRef{walk.content, static_cast<int>(index)};
    if (!called || called->entries.empty()) continue;
    // The first place of every screen group is built in full, so that every object of the course
    // has a node; further places while the tree stays within its budget.
    const bool first = builtGroups_.count(entry.upperKey) == 0;
    if (deep && (first || nodes_.size() < NodeBudget())) {
      const std::string upperKey = entry.upperKey;
      enter(id, *called, upperKey);
    } else {
      Node(id)->childrenPending = true;
    }
  }
}

bool CourseTreeModelC::ExpandNode(std::uint32_t id) {
  TREE_NODE* node = Node(id);
  const TREE_ITEM* item = Peek(id);
  if (!node || !item || !node->childrenPending) return false;
  node->childrenPending = false;
  GroupContent* content = ContentOf(item->key);
  if (!content) return false;
  BuildGroupTree(id, *content, false);
  if (control_ && item->handle != 0) {
    const std::vector<std::uint32_t> children = node->children;
    for (std::uint32_t child : children) InsertTreeItems(child, item->handle);
  }
  return true;
}

void CourseTreeModelC::ExpandAllBelow(std::uint32_t id) {
  std::vector<std::uint32_t> todo{id};
  while (!todo.empty()) {
    const std::uint32_t at = todo.back();
    todo.pop_back();
    ExpandNode(at);
    const TREE_NODE* node = FindNode(at);
    if (!node || node->children.empty()) continue;
    ShowChildren(at);
    if (control_)
      if (const TreeHandle handle = GetHandle(at)) control_->Expand(handle);
    todo.insert(todo.end(), node->children.rbegin(), node->children.rend());
  }
}

void CourseTreeModelC::BuildShareList() {
  shares_.clear();
  // Keys are compared in upper case, as the key index does: one hashed look-up an object instead
  // of a case-blind search of a sorted list. How often each key stands among a group's children is
  // counted once per group: asking the group's children again for every item would cost the square
  // of a large group's size.
  std::unordered_map<std::uint32_t, std::unordered_map<std::string, int>> siblingCounts;
  const auto sameKeyChildren = [&](std::uint32_t parent, const std::string& upperKey) {
    auto [counts, fresh] = siblingCounts.try_emplace(parent);
    if (fresh)
      if (const TREE_NODE* node = FindNode(parent)) {
        counts->second.reserve(node->children.size());
        for (std::uint32_t child : node->children)
          if (const TREE_ITEM* item = Peek(child)) ++counts->second[ToUpperMb(item->key)];
      }
    const auto found = counts->second.find(upperKey);
    return found == counts->second.end() ? 0 : found->second;
  };
  for (const auto& item : items_) {
    if (item->type != kTreeTypeGroup && item->type != kTreeTypeScreen && item->type != kTreeTypePlainScreen &&
        item->type != kTreeTypeBranchScreen)
      continue;
    // An object without a key is shared nowhere.
    if (item->key.empty()) continue;
    std::string upperKey = ToUpperMb(item->key);
    auto [at, fresh] = shares_.try_emplace(upperKey);
    ShareUse& use = at->second;
    if (use.shared) continue;
    const std::uint32_t parent = GetParentNode(item->node);
    std::string parentKey = ToUpperMb(GetKey(parent));
    if (fresh) {
      use.parent = std::move(parentKey);
    } else if (use.parent != parentKey) {
      use.shared = true;
      continue;
    }
    if (sameKeyChildren(parent, upperKey) > 1) use.shared = true;
  }
}

// ---- The control -----------------------------------------------------------------------------------

void CourseTreeModelC::InsertTreeItems(std::uint32_t id, TreeHandle parent) {
  if (!control_) return;
  // Depth first with a stack of its own: each item after its parent, children in order.
  std::vector<std::pair<std::uint32_t, TreeHandle>> todo{{id, parent}};
  while (!todo.empty()) {
    const auto [at, under] = todo.back();
    todo.pop_back();
    TREE_ITEM* item = Item(at);
    const TREE_NODE* node = FindNode(at);
    if (!item || !node) continue;
    item->handle = control_->AppendItem(under, item->label, ImageOf(*item));
    if (item->handle != 0) byHandle_[item->handle] = at;
    if (node->childrenPending) control_->SetItemHasChildren(item->handle, true);
    for (auto child = node->children.rbegin(); child != node->children.rend(); ++child)
      todo.emplace_back(*child, item->handle);
  }
}

void CourseTreeModelC::ForgetHandles() {
  for (auto& item : items_) item->handle = 0;
  byHandle_.clear();
}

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

void CourseTreeModelC::RestoreExpandedState(const std::vector<std::string>& keys,
                                            const std::vector<std::uint32_t>& flowIds) {
  if (!control_) return;
  const std::unordered_set<std::string> keySet(keys.begin(), keys.end());
  const std::unordered_set<std::uint32_t> flowIdSet(flowIds.begin(), flowIds.end());
  // By index: expanding a node whose children wait builds them, and they are looked at too.
  for (std::size_t at = 0; at < items_.size(); ++at) {
    const TREE_ITEM& item = *items_[at];
    if (item.handle == 0) continue;
    bool expand = false;
    if (item.type == kTreeTypeBranch)
      expand = flowIdSet.count(item.flowItemId) > 0;
    else if (item.type == kTreeTypeGroup || item.type == kTreeTypeScreen || item.type == kTreeTypePlainScreen ||
             item.type == kTreeTypeBranchScreen)
      expand = keySet.count(item.key) > 0;
    if (!expand) continue;
    const TREE_NODE* node = FindNode(item.node);
    if (node && node->childrenPending) {
      // Past the budget a waiting place stays closed: the author's next expansion builds it.
      if (nodes_.size() >= NodeBudget()) continue;
      ExpandNode(item.node);
    }
    ShowChildren(item.node);
    control_->Expand(item.handle);
  }
}

void CourseTreeModelC::SetLabel(std::uint32_t id, const std::string& label) {
  TREE_ITEM* item = Item(id);
  if (!item) return;
  item->label = label;
  if (control_ && item->handle) control_->SetItemText(item->handle, label);
  // Places of the same entry built later show the new label too.
  if (auto entry = entryOf_.find(id); entry != entryOf_.end())
    entry->second.content->entries[entry->second.index].label = label;
}

// ---- Look-ups --------------------------------------------------------------------------------------

std::uint32_t CourseTreeModelC::FindNodeByHandle(TreeHandle handle) const {
  if (handle == 0) return 0;
  if (auto found = byHandle_.find(handle); found != byHandle_.end())
    if (const TREE_ITEM* item = Peek(found->second); item && item->handle == handle) return found->second;
  for (const auto& item : items_)
    if (item->handle == handle) return item->node;
  return 0;
}

TreeHandle CourseTreeModelC::GetHandle(std::uint32_t id) const {
  const TREE_ITEM* item = Peek(id);
  return item ? item->handle : 0;
}

std::uint32_t CourseTreeModelC::GetParentNode(std::uint32_t id) const {
  const TREE_NODE* node = FindNode(id);
  return node ? node->parent : 0;
}

std::string CourseTreeModelC::GetKey(std::uint32_t id) const {
  const TREE_ITEM* item = Peek(id);
  return item ? item->key : std::string();
}

std::uint32_t CourseTreeModelC::GetFlowItemId(std::uint32_t id) const {
  const TREE_ITEM* item = Peek(id);
  return item ? item->flowItemId : 0;
}

std::uint32_t CourseTreeModelC::FindNodeByKey(const std::string& key, int n) const {
  auto keyed = byKey_.find(ToUpperMb(key));
  const auto at = static_cast<std::size_t>(std::max(n, 1)) - 1;
  return keyed == byKey_.end() || at >= keyed->second.size() ? 0 : keyed->second[at];
}

std::vector<std::uint32_t> CourseTreeModelC::ListNodesByKey(const std::string& key) const {
  auto keyed = byKey_.find(ToUpperMb(key));
  return keyed == byKey_.end() ? std::vector<std::uint32_t>{} : keyed->second;
}

std::vector<std::uint32_t> CourseTreeModelC::ListNodesByFlowItemId(std::uint32_t flowItemId) const {
  std::vector<std::uint32_t> found;
  for (const auto& item : items_)
    if (item->flowItemId == flowItemId) found.push_back(item->node);
  return found;
}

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

bool CourseTreeModelC::FindParentScreenGroupKey(std::uint32_t id, std::string& key) const {
  key.clear();
  const TREE_NODE* node = FindNode(id);
  if (!node) return false;
  for (std::uint32_t up = node->parent; up != 0;) {
    const TREE_NODE* upper = FindNode(up);
    const TREE_ITEM* item = Peek(up);
    if (!upper || !item) return false;
    if (item->type == kTreeTypeGroup) {
      key = item->key;
      return true;
    }
    up = upper->parent;
  }
  return false;
}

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

bool CourseTreeModelC::IsShared(const std::string& key) const {
  const auto at = shares_.find(ToUpperMb(key));
  return at != shares_.end() && at->second.shared;
}

int CourseTreeModelC::GetItemClass(std::uint32_t id) const {
  const TREE_ITEM* item = Peek(id);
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

bool CourseTreeModelC::CanRename(std::uint32_t id) const {
  if (id == kTreeCourseNode) return false;
  const std::string key = GetKey(id);
  return !FFileManagerC::IsTitlePageId(key) && !FFileManagerC::IsEndingPageId(key);
}

int CourseTreeModelC::ImageOf(const TREE_ITEM& item) const {
  static const int kSharedImage[] = {3, 4, 2, 3, 4, 5, 7, 7, 9, 9};
  if (item.type < 0 || item.type > 9) return item.type;
  const bool sharable = item.type == kTreeTypeGroup || item.type == kTreeTypeScreen ||
                        item.type == kTreeTypePlainScreen || item.type == kTreeTypeBranchScreen;
  return sharable && IsShared(item.key) ? kSharedImage[item.type] : item.type;
}

int CourseTreeModelC::ContextSubmenuFor(std::uint32_t id) const {
  const TREE_ITEM* item = Peek(id);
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

std::uint32_t CourseTreeModelC::SelectedNode() const {
  if (!control_) return 0;
  const TreeHandle handle = control_->GetSelection();
  return handle ? FindNodeByHandle(handle) : 0;
}

void CourseTreeModelC::SelectNode(std::uint32_t id) {
  const TreeHandle handle = GetHandle(id);
  if (control_ && handle) control_->Select(handle);
}

std::string CourseTreeModelC::ObjectToOpen(std::uint32_t id) const {
  const TREE_ITEM* item = Peek(id);
  if (!item || id == kTreeCourseNode) return std::string();
  if (item->type != kTreeTypeBranch) return item->key;
  std::string group;
  FindParentScreenGroupKey(id, group);
  return group;
}
