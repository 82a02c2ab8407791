// The course tree without a window: the course at the top, its main screen group under it, and
// under every screen group its start screen, the members of its main line in order (screens,
// branches, sub screen groups and course jumps, each with the lines that leave it) and its end
// screen. The records are built from the course's flow files and learning-control files through
// the file cache; the tree control that shows them is reached only through CourseTreeControlI, so
// the whole rebuild (with the expanded state and the selection it keeps) runs in tests without a
// display. Other code holds node ids, never handles of the control.
//
// Each screen group's content (its flow file read into a list of entries) is built once per
// rebuild and shared by every place that calls the group. The first place of each group is built
// in full, so every object of the course has a node; further places are built as long as the tree
// stays within a few times the size of those contents, and beyond that a group's node waits with
// its children until it is expanded (ExpandNode). The tree therefore grows with the course, not
// with the number of paths through it, and no walk recurses as deep as the course nests.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class DFlowDataManC;
class DScnObjC;
class DFlowLineManC;
class FFileManagerC;

// One node of the tree: its id, its parent (0 for the course) and its children in display order.
// A screen group node whose children are not built yet has `childrenPending` set (and no
// children); ExpandNode builds them.
struct TREE_NODE {
  std::uint32_t id = 0;
  std::uint32_t parent = 0;
  std::vector<std::uint32_t> children;
  bool childrenPending = false;
};

// A handle of the tree control (0: none).
using TreeHandle = std::uintptr_t;

// What a node shows: its type (below), the control item once inserted, the object id ("Tree Root"
// for the course), the label and the flow item behind it in its screen group (0 for the course,
// the main screen group and start and end screens).
struct TREE_ITEM {
  std::uint32_t node = 0;
  int type = 0;
  TreeHandle handle = 0;
  std::string key;
  std::string label;
  std::uint32_t flowItemId = 0;
  // A screen whose learning-control file is not read yet: `type` stands as a screen without
  // answers until the model reads it (when the item is shown or looked up through FindItem).
  bool answersUnread = false;
};

// Item types: 0 the course and every screen group, 1 start and end screens and screens with
// answers, 2 branches, 5 course jumps, 6 screens without answers, 8 screens with branch
// conditions.
enum : int {
  kTreeTypeGroup = 0,
  kTreeTypeScreen = 1,
  kTreeTypeBranch = 2,
  kTreeTypeJump = 5,
  kTreeTypePlainScreen = 6,
  kTreeTypeBranchScreen = 8,
};

// The course is node 1, its main screen group node 3; node 2 is never given out.
inline constexpr std::uint32_t kTreeCourseNode = 1;
inline constexpr std::uint32_t kTreeMainGroupNode = 3;
// The course item's key.
inline constexpr const char* kTreeRootKey = "Tree Root";

// The tree control as the model drives it. Labels are CP932.
class CourseTreeControlI {
 public:
  virtual ~CourseTreeControlI() = default;
  // Drawing off (false) while the items change, on again (true) with a repaint.
  virtual void SetDrawing(bool on) = 0;
  virtual void DeleteAllItems() = 0;
  // Appends an item after the parent's children (parent 0: the top item); its handle.
  virtual TreeHandle AppendItem(TreeHandle parent, const std::string& label, int image) = 0;
  virtual bool IsExpanded(TreeHandle item) = 0;
  virtual void Expand(TreeHandle item) = 0;
  // The selected item; 0 for none.
  virtual TreeHandle GetSelection() = 0;
  virtual void Select(TreeHandle item) = 0;
  virtual void SetItemText(TreeHandle item, const std::string& label) = 0;
  // Deletes an item with the items below it.
  virtual void DeleteItem(TreeHandle /*item*/) {}
  // Shows the item's expander although it has no items below it yet (its children are built when
  // it is expanded).
  virtual void SetItemHasChildren(TreeHandle /*item*/, bool /*has*/) {}
  // Changes the item's picture.
  virtual void SetItemImage(TreeHandle /*item*/, int /*image*/) {}
};

class CourseTreeModelC {
 public:
  // `cache` (not owned; null: the program's cache) gives the flow and learning-control files of
  // the course that the settings environment has open.
  explicit CourseTreeModelC(FFileManagerC* cache = nullptr);
  ~CourseTreeModelC();
  CourseTreeModelC(const CourseTreeModelC&) = delete;
  CourseTreeModelC& operator=(const CourseTreeModelC&) = delete;

  // The control the rebuild fills (not owned; null: records only).
  void SetControl(CourseTreeControlI* control) { control_ = control; }

  // Rebuilds every record from the course files and the control's items from them, keeping the
  // expanded items and the selection. Without an open course the tree is emptied. Six progress
  // advances (CurrentProgressWindow().StepInBand) are made when a course is open.
  void RebuildTree();
  // Builds the records of the open course. With course.cap [COMMON] "MAIN" empty nothing changes
  // (false).
  bool BuildCourse();
  // Builds a screen group's start screen, main line and end screen under its node, and the sub
  // screen groups below it as far as the tree's size allows (the rest waits for ExpandNode); false
  // when the node is not a screen group or its flow file does not load. A screen group that calls
  // one of the screen groups above it stands there without children.
  bool BuildScreenGroup(std::uint32_t node);
  // Builds the children of a screen group node that waits for them (one level: its own sub screen
  // groups wait in turn) and inserts their control items under the node's item; false when the
  // node has no children waiting.
  bool ExpandNode(std::uint32_t id);
  // Expands the node and every node below it in the control, building waiting children on the
  // way (the Ctrl expansion of the tree panel).
  void ExpandAllBelow(std::uint32_t id);
  // The node's children are about to be shown (their parent expands): the screens among them
  // whose learning-control files are not read yet are read, and their pictures set. A rebuild
  // reads none of them, so that a course opens without a look into every screen folder.
  void ShowChildren(std::uint32_t id);
  // How many screen-group contents (flow files turned into entries) the last rebuild built; each
  // group is built once however often it is called, and expanding builds none.
  std::size_t GroupContentsBuilt() const { return contentsBuilt_; }
  // Recomputes which objects stand in more than one place.
  void BuildShareList();

  // A free node id: 1 for an empty tree; else one above the largest id in use (at least 3), going
  // on past taken ids and wrapping above 0x10000000 to 4; 0 when none is found.
  std::uint32_t NewNodeId();
  // Adds a node record with its item record (type, key, label, flow item id) under `parent`, at the
  // front of its children or after them; no parent link for parent 0. False (nothing added) for id
  // 0, an id in use or a missing parent.
  bool AddNode(std::uint32_t id, std::uint32_t parent, bool atFront, int type, const std::string& key,
               const std::string& label, std::uint32_t flowItemId);
  // Removes a node's record, its id from every child list, and its item.
  void RemoveNode(std::uint32_t id);
  // Deletes a node's control item (with the items below it), then the records of the node and of
  // every node below it (each once), and recomputes the shared objects.
  void RemoveNodeTree(std::uint32_t id);
  // Deletes every record (node, item and share entry).
  void Clear();

  // ---- Look-ups (first match wins) ------------------------------------------------------------
  // They see the nodes built so far: every object of the course has one at least (the first place
  // of each screen group is built in full), and the first node of a screen group is always one
  // whose children are built.
  const TREE_NODE* FindNode(std::uint32_t id) const;
  // The item with its type read (a screen's learning-control file read when it was not yet).
  const TREE_ITEM* FindItem(std::uint32_t id) const;
  // Node id of a control handle, or 0.
  std::uint32_t FindNodeByHandle(TreeHandle handle) const;
  TreeHandle GetHandle(std::uint32_t id) const;
  std::uint32_t GetParentNode(std::uint32_t id) const;
  std::string GetKey(std::uint32_t id) const;
  std::uint32_t GetFlowItemId(std::uint32_t id) const;
  // The n-th node (from 1; below 1 counts as 1) whose key equals `key` without regard to case; 0
  // when there are fewer.
  std::uint32_t FindNodeByKey(const std::string& key, int n) const;
  std::vector<std::uint32_t> ListNodesByKey(const std::string& key) const;
  std::vector<std::uint32_t> ListNodesByFlowItemId(std::uint32_t flowItemId) const;
  // The nodes showing the same object: for a screen group or screen every node of its key; for a
  // branch or course jump every node of its flow item id under a parent of the same key.
  std::vector<std::uint32_t> ListSameObjectNodes(std::uint32_t id) const;
  // The key of the first screen group above the node (the course counts); false with "" for the
  // course itself or a node whose parent has no record.
  bool FindParentScreenGroupKey(std::uint32_t id, std::string& key) const;
  // The keys of the screen groups that hold an object (the nearest screen group above each of its
  // nodes), each once.
  std::vector<std::string> ListScreenGroupsOf(const std::string& key) const;
  // The shared flag of the object (case aside); false when it is not in the tree.
  bool IsShared(const std::string& key) const;
  // 0 screen group, 1 screen, 2 branch, 3 course jump; -1 without an item or for a type above 9.
  int GetItemClass(std::uint32_t id) const;
  // False for the course and for start and end screens, which keep their names.
  bool CanRename(std::uint32_t id) const;
  // The picture of an item: its type, or for types 0, 1, 6 and 8 of a shared object 3, 4, 7 and 9.
  int ImageOf(const TREE_ITEM& item) const;
  // The pop-up of the course tree's context menu for a node (0 to 7); -1 for no menu.
  int ContextSubmenuFor(std::uint32_t id) const;
  // The object a click on the node opens: a branch its screen group, the course nothing ("").
  std::string ObjectToOpen(std::uint32_t id) const;
  // Sets a node's label and its control item's text; nothing for an unknown node.
  void SetLabel(std::uint32_t id, const std::string& label);
  // The node of the control's selected item; 0 without a control, a selection or its node.
  std::uint32_t SelectedNode() const;
  // Selects the node's control item; nothing for a node without one.
  void SelectNode(std::uint32_t id);

  const std::vector<std::unique_ptr<TREE_NODE>>& Nodes() const { return nodes_; }
  // Every item, each with its type read (see FindItem).
  const std::vector<std::unique_ptr<TREE_ITEM>>& Items() const;

 private:
  TREE_NODE* Node(std::uint32_t id);
  TREE_ITEM* Item(std::uint32_t id);
  // The item as it stands, its type perhaps not read yet.
  const TREE_ITEM* Peek(std::uint32_t id) const;
  // Reads the screen's learning-control file for its type when it was not read yet; true when
  // the type changed. Every place of the same entry takes the type read.
  bool ReadAnswers(TREE_ITEM& item) const;
  void MigrateTitleFolder(const std::string& mainId);
  // One entry of a screen group's content: what a node made from it shows, the entry it hangs
  // under (-1: the group's node; always an earlier entry), whether it goes in front of that
  // entry's children, and whether it calls a screen group. Entries removed from the tree (a deleted
  // start or end screen) are not built again at other places.
  struct GroupEntry {
    int type = 0;
    std::string key;
    std::string upperKey;
    std::string label;
    std::uint32_t flowItemId = 0;
    int parent = -1;
    bool atFront = false;
    bool callsGroup = false;
    bool removed = false;
    bool answersUnread = false;
  };
  struct GroupContent {
    std::vector<GroupEntry> entries;
  };
  // The content of a screen group, built on first use; null when its flow file does not load.
  GroupContent* ContentOf(const std::string& key);
  std::unique_ptr<GroupContent> ReadGroupContent(const std::string& key);
  // Appends the entries of a screen group's lines, read through `flow` (the editor's model or the
  // read model of a fresh read; see coursetree.cpp).
  template <class FlowView>
  static void WalkGroupLines(const FlowView& flow, std::vector<GroupEntry>& entries);
  // Builds the content under a group node: everything below it when `deep`, else one level.
  void BuildGroupTree(std::uint32_t node, GroupContent& content, bool deep);
  // The most nodes the tree builds before further places of a screen group wait.
  std::size_t NodeBudget() const;
  void InsertTreeItems(std::uint32_t id, TreeHandle parent);
  void ForgetHandles();
  void SaveExpandedState(std::vector<std::string>& keys, std::vector<std::uint32_t>& flowIds) const;
  void RestoreExpandedState(const std::vector<std::string>& keys, const std::vector<std::uint32_t>& flowIds);
  FFileManagerC& Cache() const;
  // The screen's learning-control file: the cached one, else the one on disk; null when there is
  // none or it does not load.
  std::shared_ptr<DScnObjC> ControlFileOf(const std::string& screenId) const;

  FFileManagerC* cache_;
  CourseTreeControlI* control_ = nullptr;
  std::vector<std::unique_ptr<TREE_NODE>> nodes_;
  std::vector<std::unique_ptr<TREE_ITEM>> items_;
  // Each object of the tree by its upper-case key: the upper-case key of the first parent it was
  // found under, and whether it is shared (it stands under two parents, or twice under one).
  struct ShareUse {
    std::string parent;
    bool shared = false;
  };
  std::unordered_map<std::string, ShareUse> shares_;
  // The largest node id in use, kept so that a new id needs no walk over the nodes.
  std::uint32_t largestId_ = 0;
  // Node id -> its records. Ids are unique, so this finds what a walk over the lists finds first.
  struct Records {
    TREE_NODE* node;
    TREE_ITEM* item;
  };
  std::unordered_map<std::uint32_t, Records> index_;
  // Control handle -> node id; upper-case key -> the nodes of that key in item order.
  std::unordered_map<TreeHandle, std::uint32_t> byHandle_;
  std::unordered_map<std::string, std::vector<std::uint32_t>> byKey_;
  // Screen-group contents of this rebuild by upper-case key (null: the flow file did not load),
  // the entry each built node came from, the groups built in full at one place at least, and the
  // number of entries of all contents.
  struct EntryRef {
    GroupContent* content;
    int index;
  };
  std::unordered_map<std::string, std::unique_ptr<GroupContent>> contents_;
  std::unordered_map<std::uint32_t, EntryRef> entryOf_;
  std::unordered_set<std::string> builtGroups_;
  std::size_t contentEntries_ = 0;
  std::size_t contentsBuilt_ = 0;
};
