// The flow box manager: turns the flow model of one screen group into flow boxes and places them.
// It decides the columns of the branch arms, where a numbered connector replaces a drawn way back,
// how tall each junction is, which picture variant a box uses and which labels it carries; it
// owns the boxes and answers the view's lookups (the box of an item, the row of a line).
//
// Every line is laid out in a row of its own: the boxes of a line stand at x = 0 of the row's
// coordinate system, a child of the manager's base system, and the row's origin places the line.
// A document keeps two managers, one on the display coordinates and one on the printing
// coordinates; the flag word of the base system names the view's box list the boxes enter.
//
// The layout runs at every open, zoom and edit of flowcharts of thousands of items, so everything
// it looks up by id (rows, boxes, positions, connector numbers, spans) is indexed per rebuild.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <string>
#include <utility>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/vcoord.h"
#include "flow/flowbox.h"
#include "flow/flowboxhost.h"
#include "flowfile/flowitem.h"
#include "platform/memory/memory.h"

class DFlowLineManC;
struct FLOW_LINE;
class DFlowDataManC;
class DDSuperC;
class DFlowChartC;
class DFlwObjC;

// One condition of a part to insert, copied with the first item of its arm: that item's name and
// title, "NULL" when the arm has none.
struct CONDITION_COPY {
  std::string expression;
  std::string explanation;
  std::string execute;
  std::string item_name;
  std::string item_title;
};
using ConditionCopyList = std::vector<CONDITION_COPY>;

// A part that a new screen group is made with: its item kind, the id of an existing object ("" for
// a new one), the second text (a course jump's linked course folder) and the third (a title).
struct PLANNED_PART {
  int kind = 7;
  std::string id;
  std::string second;
  std::string third;
};
using PlannedPartList = std::vector<PLANNED_PART>;

// True for an object id that may name a file: a letter and seven decimal digits. Ids reach the
// editing from flow files and clipboard text; anything else is refused before a path is formed.
bool IsObjectIdForm(const std::string& id);

// The numbers of the return items that receive numbered connectors.
class ConnectorNumberMap {
 public:
  struct Pair {
    int number;
    std::uint32_t item;
  };
  // The smallest free number (from 1), stored with the item; 0 for item 0. The item is not
  // checked for an entry it has already.
  int Add(std::uint32_t item);
  // The number of the first pair of that item; 0 when none.
  int NumberOf(std::uint32_t item) const;
  // Index of the pair whose number equals the low 24 bits of `n`; -1 when none.
  int IndexOfNumber(int n) const;
  int GetCount() const { return static_cast<int>(pairs_.size()); }
  const Pair& At(int index) const { return pairs_[static_cast<std::size_t>(index)]; }
  void Clear();

 private:
  std::vector<Pair> pairs_;
  std::unordered_map<std::uint32_t, int> first_of_item_;
  std::unordered_map<int, int> index_of_number_;
  int lowest_free_ = 1;
};

// One pass over one line.
struct FLOW_ROW {
  explicit FLOW_ROW(std::pmr::memory_resource* memory = std::pmr::get_default_resource()) : junctions(memory) {}

  VCoordC* rowCoord = nullptr;   // child of the manager's base system; its origin places the row
  std::uint32_t lineId = 0;
  std::uint32_t passFlags = 0;   // connector number in the low 24 bits; bit 31 on the main pass
  FlowBoxPtr<DOSuperC> endBox;                     // line end or numbered connector, or null
  std::pmr::vector<FlowBoxPtr<DONodeC>> junctions; // top to bottom
};

constexpr std::uint32_t kMainPass = 0x80000000u;

// A table from 24-bit ids to small values, open-addressed in two flat arrays: a layout fills
// thousands of entries and drops them at the next one, without a node per entry.
template <class V>
class FlowIdTable {
 public:
  // Empties the table and makes room for `expected` entries (the storage is kept).
  void Reset(std::size_t expected) {
    std::size_t capacity = 16;
    while (capacity < expected * 2) capacity *= 2;
    keys_.assign(capacity, kEmpty);
    values_.resize(capacity);
    mask_ = capacity - 1;
    count_ = 0;
  }
  const V* Find(std::uint32_t id) const {
    if (keys_.empty()) return nullptr;
    for (std::size_t i = Slot(id);; i = (i + 1) & mask_) {
      if (keys_[i] == id) return &values_[i];
      if (keys_[i] == kEmpty) return nullptr;
    }
  }
  // Keeps the first value of an id: false when the id is there already.
  bool Insert(std::uint32_t id, const V& value) {
    if (keys_.empty() || (count_ + 1) * 2 > keys_.size()) Grow();
    for (std::size_t i = Slot(id);; i = (i + 1) & mask_) {
      if (keys_[i] == id) return false;
      if (keys_[i] == kEmpty) {
        keys_[i] = id;
        values_[i] = value;
        ++count_;
        return true;
      }
    }
  }
  void Clear() { Reset(0); }

 private:
  static constexpr std::uint32_t kEmpty = 0xFFFFFFFF;
  std::size_t Slot(std::uint32_t id) const { return (static_cast<std::size_t>(id) * 0x9E3779B1u >> 7) & mask_; }
  void Grow() {
    std::vector<std::uint32_t> keys = std::move(keys_);
    std::vector<V> values = std::move(values_);
    Reset(keys.size() + 16);
    for (std::size_t i = 0; i < keys.size(); ++i)
      if (keys[i] != kEmpty) Insert(keys[i], values[i]);
  }

  std::vector<std::uint32_t> keys_;
  std::vector<V> values_;
  std::size_t mask_ = 0;
  std::size_t count_ = 0;
};

// The memory of one layout's boxes, rows and labels: handed out in order and taken back all at
// once; the chunks stay for the next layout. Also a memory resource for the rows' lists.
class FlowBoxArena : public std::pmr::memory_resource {
 public:
  FlowBoxArena() = default;
  FlowBoxArena(const FlowBoxArena&) = delete;
  FlowBoxArena& operator=(const FlowBoxArena&) = delete;
  void* Allocate(std::size_t size, std::size_t align);
  // Everything handed out is free again (its objects must have been destroyed).
  void Reset() {
    chunk_ = 0;
    used_ = 0;
  }

 private:
  // A small first chunk from the heap; the later ones, for a large flow, blocks of megabytes that
  // the system maps in large steps (every page of a heap chunk costs a fault when first written).
  struct Chunk {
    std::unique_ptr<std::byte[]> bytes;
    platform::memory::LargeBlock large;
    std::size_t size;
    std::byte* data() const { return bytes ? bytes.get() : static_cast<std::byte*>(large.data()); }
  };
  void* do_allocate(std::size_t size, std::size_t align) override { return Allocate(size, align); }
  void do_deallocate(void*, std::size_t, std::size_t) override {}
  bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }

  std::vector<Chunk> chunks_;
  std::size_t chunk_ = 0;
  std::size_t used_ = 0;
};

class DFlowBoxManC {
 public:
  // With a model and a view the manager keeps both and the base system; without them it stays
  // empty and every rebuild does nothing.
  DFlowBoxManC(FlowModelSourceI* document, FlowBoxViewI* view, VCoordC* coord);
  ~DFlowBoxManC();
  DFlowBoxManC(const DFlowBoxManC&) = delete;
  DFlowBoxManC& operator=(const DFlowBoxManC&) = delete;

  // Detaches and deletes every box and row (and the rows' coordinate systems), empties the
  // connector numbers.
  void Clear();
  // Lays the flow out anew on `coord` (the base system; its children are the rows) and asks the
  // view to recompute its scrolling extent. Nothing without a view and a coordinate system.
  void Rebuild(FlowBoxViewI* view, VCoordC* coord);

  // ---- Lookups -----------------------------------------------------------------------------------
  // The first row of the line (its main pass), or null.
  FLOW_ROW* FindRow(std::uint32_t line) const;
  // -1 without a row.
  int GetRowJunctionCount(std::uint32_t line) const;
  DOSuperC* FindBoxOfItem(std::uint32_t item) const;
  // The line a box belongs to; -1 for null and unknown boxes.
  std::int64_t GetLineOfBox(const DOSuperC* box) const;
  // 13 for null and unknown boxes.
  int GetBoxKind(const DOSuperC* box) const;
  // The members of the arms of a screen or branch, arm by arm.
  void CollectArmItems(std::uint32_t item, FlowIdList& out) const;
  void BoxesOfItems(const FlowIdList& items, std::vector<DOSuperC*>& out) const;
  // The item after a junction; 0 when the box is no junction of a row or the line is empty.
  std::uint32_t ItemAfterJunction(const DOSuperC* junction) const;
  // 1 with the row, its line and the last index of the box in the row's junctions; 0 otherwise.
  int LocateJunction(const DOSuperC* box, FLOW_ROW** row, std::uint32_t* line, int* index) const;
  // Junction `index` of the line's row (-1: the last), or null.
  DONodeC* GetJunction(std::uint32_t line, int index) const;
  DOSuperC* GetRowEndBox(std::uint32_t line) const;
  // The union of every box's bounding rectangle in the system of the first main-line box.
  VRect GetExtent() const;

  const std::vector<FlowBoxPtr<FLOW_ROW>>& Rows() const { return rows_; }
  const std::vector<FlowBoxPtr<DOSuperC>>& ItemBoxes() const { return itemBoxes_; }
  const ConnectorNumberMap& ConnectorNumbers() const { return *connectorNumbers_; }
  FlowBoxViewI* GetView() const { return view_; }
  VCoordC* GetCoord() const { return coord_; }

  // ---- Facts read when a box is first drawn ------------------------------------------------------
  // A layout reads no file of the screens: a box asks for these when it is drawn (or asked), so
  // that only what is shown is read. False without a model.
  bool ScreenHasAnswers(const std::string& screen_id) const;
  // Gives the box its item's current title (the model refreshes it from the page or flow file);
  // the box keeps its label when the model has none.
  void ReadCurrentLabel(DOSuperC& box);

  // ---- Editing the screen group through its boxes (flowboxedit.cpp) ------------------------------
  // Every operation works on the document's flow by item id, keeps the main window's course tree in
  // step through its messages and rebuilds the boxes; it ends without change when an item, object
  // or argument it needs is missing. Only the managers of a flowchart document edit.

  // Box kind 3 -> 2, 4 -> 3, 5 -> 5, 7 -> 6, any other -> 7.
  static int ItemKindOfBoxKind(int box_kind);
  // First letter of an object id: 'B' 3, 'C' 6, 'd' 2, 'f' 5, else 7.
  static int ItemKindOfIdPrefix(const std::string& id);

  // Inserts a part at `target` (as a rule a junction): kind 3 screen, 4 branch, 5 sub screen group,
  // 7 course jump, 11 question-set screen group, 12 screen group of the pictures of folder `text3`,
  // 13 the existing object `text1` titled `text2`. A second part on a branch arm (or below a
  // decision) wraps both into a new screen group. Returns the id of the item now at the place; 0
  // when nothing was inserted.
  std::uint32_t InsertPart(int kind, DOSuperC* target, int move_returns, const std::string& text1,
                           const std::string& text2, const ConditionCopyList* copies, const std::string& text3,
                           int branch_data, std::uint8_t letter);
  // 1 when a screen, branch, sub screen group or course jump was deleted; the caller rebuilds.
  int DeletePart(DOSuperC* box);
  int DeleteItemOfBox(DOSuperC* box);
  // Opens the screen's page or the screen group's flow file as a document, the branch's condition
  // command, the course jump's linked course.
  void OpenPart(DOSuperC* box);
  void EditPartProperties(DOSuperC* box);
  // 1 when the model changed.
  int EditBranchConditions(DOSuperC* box);
  // 1 when the title was changed.
  int RenamePart(DOSuperC* box);
  // Ends the arm `line` by a line end (kind 1 return, 2 jump, 3 end of course, 0 none); 1 on
  // success.
  int SetLineEnd(std::uint32_t line, const std::string& text, int number, int kind);
  int CanConnectArm(std::uint32_t line, const DOSuperC* box) const;
  int ConnectArm(std::uint32_t line, DOSuperC* box);
  void MoveReturns(std::uint32_t from, std::uint32_t to);
  // The context menu of a box (null: of the empty area) at screen point (x, y): the command chosen.
  // A box without a menu answers its kind; a junction whose line is unknown answers -1.
  int ShowContextMenu(DOSuperC* box, int x, int y);
  // Which sub-menu the box shows (-1 none) and whether its property item is greyed.
  int ContextMenuIndex(const DOSuperC* box, bool* gray_property) const;
  // Tells the flowchart document (when the model is one) that an edit wrote the files of object
  // `id` now: a discard of the document's changes takes them again.
  void NoteObjectMade(const std::string& id) const;

  // ---- New objects and copies with their files (flowboxcopy.cpp) ----------------------------------
  // Gives a new item of `item_kind` a new object id of its class and the object's files; `text`
  // is the linked course folder of a course jump. Kinds without objects count as done. When no id
  // can be made the item is removed and deleted, and the answer is false.
  bool NewObjectForItem(int item_kind, std::uint32_t item, DFlowLineManC& lines, DFlowDataManC& items,
                        const std::string& text);
  // A new screen's page and learning-control file, a new sub screen group's flow file.
  bool CreateObjectFiles(int item_kind, const DDSuperC& item);
  // Makes a new screen group of the planned parts and puts its item into `line` (before the
  // existing part or `place`); with `move` the existing item moves into it. The new item's id, 0
  // when it could not be made.
  std::uint32_t WrapInScreenGroup(const PlannedPartList& parts, std::uint32_t line, std::uint32_t place, bool move,
                                  bool existing_last, std::uint32_t existing);
  // Copies the files of object `source` (of folder kind `source_kind`, subfolder 0 screen, 1 flow)
  // to the new id `target` of the current course; 1 on success.
  static int CopyObjectFiles(const std::string& source, const std::string& target, int source_kind, int subfolder);
  // The folder that holds the library's objects: the folder of `source_kind` (AppEnvManC::GetPath),
  // then "flow\" (subfolder 1) or "screen\" for the system and user folders; "" when none.
  static std::string LibraryFolder(int source_kind, int subfolder);
  static int CopyScreenFiles(const std::string& source, const std::string& target, int source_kind, int subfolder);
  static int CopyFlowFiles(const std::string& source, const std::string& target, int source_kind, int subfolder);

 private:
  struct Span {
    int lo;
    int hi;
  };
  // Where an item first stands: the first line in array order that lists it, and its position.
  struct Place {
    std::uint32_t line;
    int position;
    const DDSuperC* item;
  };

  DFlowLineManC* Lines() const;
  DFlowDataManC* Items() const;
  // The flowchart document when the model is one; null otherwise.
  DFlowChartC* Chart() const;
  // The document's flow file object from the cache; null without one.
  DFlwObjC* ChartFlow() const;
  void RebuildBoxes();
  void SendRebuildTree() const;
  // The enclosing screen group's goals and categories into the new screen group `flow_id`.
  void CopyParentContent(const std::string& flow_id, bool save) const;
  std::uint32_t ApplyConditionCopies(std::uint32_t item, const ConditionCopyList& copies);
  void RunQuestionSetWizard(std::uint32_t item);
  void MakePictureScreenGroup(std::uint32_t item, const std::string& folder, std::uint8_t letter);
  void IndexModel();
  const Place* PlaceOf(std::uint32_t item) const { return places_.Find(item); }
  // The item of an id, from the places of the layout when it stands on a line.
  const DDSuperC* ItemOf(std::uint32_t item) const;
  // The line of an id, from the layout's table.
  const FLOW_LINE* LineOf(std::uint32_t line) const;
  // The return item and owner of a line (0 for a missing line), from the layout's table.
  std::int32_t LineReturn(std::uint32_t line) const;
  std::uint32_t LineOwner(std::uint32_t line) const;
  int PositionOf(std::uint32_t item) const;
  int LineIndex(std::uint32_t line) const;
  bool Forward(std::uint32_t line) const;
  bool Marked(std::uint32_t line) const;
  std::uint32_t Column(std::uint32_t line) const;
  void SetColumn(std::uint32_t line, std::uint32_t value);
  std::uint16_t LineEndKind(std::uint32_t line) const;

  bool NeedsConnector(std::uint32_t line);
  void ComputeColumns();
  bool GetArmSpan(std::uint32_t line, Span& span) const;
  void PushColumns(std::uint32_t line, int depth);
  void CollectContainingSpans(const Span& span, std::vector<int>& out);
  void CollectSpansFrom(std::size_t node, std::size_t first, std::size_t width, std::size_t prefix, int hi,
                        std::vector<int>& out) const;
  // The index of the condition of `owner` (id `owner_id`) that leads to `line`; -1 when none.
  int ConditionIndex(const DDBranchC* owner, std::uint32_t owner_id, std::uint32_t line) const;
  void MarkArrowDownLines();
  int GetArmLength(std::uint32_t line) const;
  void BuildRow(std::uint32_t line, FlowBoxViewI* view, VCoordC* coord, std::uint32_t pass);
  bool BuildBranchBox(FlowBoxPtr<DOBranchC> box, const DDSuperC* item, int& y, int offset);
  void BuildConditionLabels(const DDBranchC& item, const std::vector<std::uint32_t>& columns, int y, int offset,
                            VCoordC* coord, std::vector<FlowBoxPtr<DOStringC>>& labels);
  void AddItemBox(FlowBoxPtr<DOSuperC> box);
  // Boxes, labels and rows of one layout are made in one arena and given back together.
  template <class T, class... Args>
  FlowBoxPtr<T> Make(Args&&... args) {
    void* memory = arena_.Allocate(sizeof(T), alignof(T));
    return FlowBoxPtr<T>(new (memory) T(std::forward<Args>(args)...), FlowBoxDelete{true});
  }
  // A copy of a text in the arena, kept as long as the boxes that show it.
  std::string_view Keep(std::string_view text) {
    if (text.empty()) return {};
    char* copy = static_cast<char*>(arena_.Allocate(text.size(), 1));
    std::copy(text.begin(), text.end(), copy);
    return {copy, text.size()};
  }
  // The lookups from a junction or end box to its row, made when first asked after a layout.
  void IndexBoxes() const;

  FlowModelSourceI* document_ = nullptr;
  FlowBoxViewI* view_ = nullptr;
  VCoordC* coord_ = nullptr;
  std::unique_ptr<ConnectorNumberMap> connectorNumbers_;
  FlowBoxArena arena_;
  std::vector<FlowBoxPtr<FLOW_ROW>> rows_;
  std::vector<FlowBoxPtr<DOSuperC>> itemBoxes_;

  // Indexes of one rebuild.
  FlowIdTable<int> line_index_;                           // line id -> array index
  std::vector<const FLOW_LINE*> line_at_;                 // by array index
  FlowIdTable<Place> places_;                             // item id -> first place
  std::vector<char> marked_;                              // by line index
  std::vector<char> marked_second_;
  std::vector<char> forward_;
  std::vector<int> condition_of_line_;  // by line index: its condition in its owner's list, or -1
  std::vector<std::uint32_t> columns_;
  std::vector<char> has_span_;
  std::vector<Span> spans_;
  // Spans ordered by their low end, with a tree of the largest high end over that order, so that
  // the lines whose span contains another are found without a scan of every line.
  std::vector<int> by_lo_;          // line indexes
  std::vector<int> span_tree_;      // max hi per node
  std::size_t tree_leaves_ = 0;
  FlowIdTable<int> first_row_;                           // line id -> row index
  FlowIdTable<DOSuperC*> item_box_;                       // item id -> first item box
  mutable bool boxes_indexed_ = false;
  mutable std::unordered_map<const DOSuperC*, int> junction_row_; // junction -> row index
  mutable std::unordered_map<const DOSuperC*, int> end_box_row_;  // end box -> row index
  mutable std::unordered_set<const DOSuperC*> item_box_set_;
  // Scratch of one layout, kept for its capacity.
  std::vector<std::vector<int>> span_candidates_;  // one list per depth of pushing
  std::vector<std::size_t> span_stack_;
  FlowIdList dests_;
};
