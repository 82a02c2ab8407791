// The undo history of one flowchart document: an ordered list of steps, each a step type with the
// records that describe what its change took away or brought. Records never point into the flow:
// an item is found again by its place (the index of its line in the line manager and its position
// on that line), a junction by the index of its line and its index in that line's junction row. A
// record is therefore valid only in the state of the flow that its step leaves behind (undo) or
// finds (redo), and steps are replayed strictly in order by the flowchart controller.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "flowfile/flowlineman.h"
#include "flow/flowundo.h"

class DFlowChartC;
class DFlowLineManC;
class DFlowDataManC;
class DDSuperC;
class DDBranchC;

// Record types (UNDO_RECORD::GetType).
enum FlowUndoRecordType : int {
  kRecordParts = 0,
  kRecordOtherFlow = 1,
  kRecordBoxInfo = 2,
  kRecordInsertBox = 3,
  kRecordFlowExplain = 4,
  kRecordBoxExplain = 5,
  kRecordDestination = 6,
  kRecordCondition = 7,
};

// Sub-kinds of the condition records.
enum FlowConditionRecordKind : int {
  kConditionTarget = 0,
  kConditionAdd = 1,
  kConditionExpression = 2,
  kConditionExplain = 3,
  kConditionExecute = 4,
  kConditionDelete = 5,
  kConditionMove = 6,
};

// The condition index of a deleted condition that was its item's only "Other" (or "Z") condition.
constexpr int kOnlyOtherCondition = 2147483647;
// A line-end kind of a destination record that stands for the removal of the line end.
constexpr int kLineEndRemoved = 4;

struct UNDO_RECORD {
  virtual ~UNDO_RECORD() = default;
  virtual int GetType() const = 0;
};

// The common base of the records that describe parts of the flow.
struct SPR_PARTS : UNDO_RECORD {
  int GetType() const override { return kRecordParts; }
};

// The first record of a paste or insertion: 1 when the step put a new sub screen group into the
// flow that took over existing items (the next record is that group, the ones after it the items
// it took over, each at the place where it stood before).
struct OTHERFLOW_INF : UNDO_RECORD {
  int wrap = 0;
  int GetType() const override { return kRecordOtherFlow; }
};

// An arm that comes back at an item: its owner's place and the owner's condition that leads into
// it (-1 when the owner carries no conditions).
struct UNDOREDO_INCOMING {
  int ownerLine = -1;
  int ownerPosition = -1;
  int condition = -1;
};

// One item inserted as a new part: its kind, object, title and place.
struct UNDOREDO_INSERT_BOX : SPR_PARTS {
  int boxKind = 0;           // 3 screen, 4 branch, 5 sub screen group, 7 course jump
  std::string name;          // the object id
  std::string title;
  int lineIndex = -1;
  int position = -1;
  int junction = -1;         // the junction before the item in its line's row
  int branchData = 0;        // 1: the item is the one its predecessor's first arm takes
  std::vector<UNDOREDO_INCOMING> incoming;
  int GetType() const override { return kRecordInsertBox; }
};

// One condition of a recorded screen or branch with the first item of its arm ("NULL" when none)
// and the place where the arm comes back (-1, -1 for the condition that continues on the main
// line).
struct UNDOREDO_CONDITION_COPY {
  std::string expression;
  std::string explanation;
  std::string execute;
  std::string itemName = "NULL";
  std::string itemTitle = "NULL";
  int rejoinLine = -1;
  int rejoinPosition = -1;
};

// One item with all that is needed to create it again, conditions included.
struct UNDOREDO_BOX_INF : UNDOREDO_INSERT_BOX {
  std::vector<UNDOREDO_CONDITION_COPY> conditions;
  int GetType() const override { return kRecordBoxInfo; }
};

struct UNDOREDO_CHANGE_FLOW_EXPLAIN : SPR_PARTS {
  std::string flowId;
  std::string oldTitle;
  std::string newTitle;
  int GetType() const override { return kRecordFlowExplain; }
};

struct UNDOREDO_CHANGE_BOX_EXPLAIN : SPR_PARTS {
  std::string name;
  std::string oldTitle;
  std::string newTitle;
  int lineIndex = -1;
  int position = -1;
  int GetType() const override { return kRecordBoxExplain; }
};

// One arm whose end changes: where it came back before (or its old line end) and the junction it
// is joined to (or its new line end; kind kLineEndRemoved clears it).
struct UNDOREDO_CHANGE_DESTINATION : SPR_PARTS {
  int ownerLine = -1;
  int ownerPosition = -1;
  int condition = -1;
  int oldLine = -1;          // line index of the item the arm came back at
  int oldPosition = -1;      // that item's position minus one: the junction before it
  int newLine = -1;          // line index of the junction's row
  int newJunction = -1;
  LINE_END_INFO oldEnd;
  LINE_END_INFO newEnd;      // kind kLineEndRemoved: the line end is removed
  int GetType() const override { return kRecordDestination; }
};

struct UNDOREDO_EDIT_CONDITION : UNDO_RECORD {
  explicit UNDOREDO_EDIT_CONDITION(int kind) : subKind(kind) {}
  int subKind;
  int GetType() const override { return kRecordCondition; }
};

struct UNDOREDO_TARGET_BOX : UNDOREDO_EDIT_CONDITION {
  UNDOREDO_TARGET_BOX() : UNDOREDO_EDIT_CONDITION(kConditionTarget) {}
  std::string name;
  int lineIndex = -1;
  int position = -1;
};

struct UNDOREDO_ADD_BRANCH_CONDITION : UNDOREDO_EDIT_CONDITION {
  UNDOREDO_ADD_BRANCH_CONDITION() : UNDOREDO_EDIT_CONDITION(kConditionAdd) {}
  std::string expression;
  std::string explanation;
  std::string execute;
  std::uint32_t destination = kNoLine;
  int index = -1;
};

// A changed expression, explanation or execute text (the sub-kind says which).
struct UNDOREDO_CHANGE_CONDITION_TEXT : UNDOREDO_EDIT_CONDITION {
  explicit UNDOREDO_CHANGE_CONDITION_TEXT(int kind) : UNDOREDO_EDIT_CONDITION(kind) {}
  int index = -1;
  std::string newText;
  std::string oldText;
};

struct UNDOREDO_DELETE_BRANCH_CONDITION : UNDOREDO_EDIT_CONDITION {
  UNDOREDO_DELETE_BRANCH_CONDITION() : UNDOREDO_EDIT_CONDITION(kConditionDelete) {}
  std::string expression;
  std::string explanation;
  std::string execute;
  std::uint32_t destination = kNoLine;
  int index = -1;
  int rejoinLine = -1;
  int rejoinPosition = -1;
  std::string itemName = "NULL";
  std::string itemTitle = "NULL";
};

struct UNDOREDO_MOVE_BRANCH_CONDITION : UNDOREDO_EDIT_CONDITION {
  UNDOREDO_MOVE_BRANCH_CONDITION() : UNDOREDO_EDIT_CONDITION(kConditionMove) {}
  int oldIndex = -1;
  int newIndex = -1;
};

struct UNDO_STEP {
  int type = 0;
  std::vector<std::unique_ptr<UNDO_RECORD>> records;
  ~UNDO_STEP();
};

class DFlowUndoRedoC : public FlowUndoRecorderI {
 public:
  // Borrows the document (for its display box manager and its object id) and the two managers of
  // its screen group.
  DFlowUndoRedoC(DFlowChartC& document, DFlowLineManC* lines, DFlowDataManC* items);
  ~DFlowUndoRedoC() override;

  // ---- Recording (nothing while locked; the Record operations need a pending step) -------------
  void BeginStep(int type) override;
  void SetStepType(int type) override;
  void EndStep(bool commit) override;
  void RecordOtherFlow(int wrap) override;
  void RecordBox(const DDSuperC& item) override;
  void RecordRemovedBox(const DOSuperC& box) override;
  void RecordFlowRename(const std::string& flow_id, const std::string& old_title,
                        const std::string& new_title) override;
  void RecordItemRename(const DDSuperC& item, const std::string& old_title, const std::string& new_title) override;
  void RecordChangeDestination(std::uint32_t line, const DOSuperC* junction, const std::string& text, int number,
                               int kind) override;
  void RecordTargetBox(const DDSuperC& item) override;
  void RecordAddBranchCondition(const DDSuperC& item, const std::string& expression, const std::string& explanation,
                                const std::string& execute, std::uint32_t destination) override;
  void RecordChangeConditionExplain(const DDSuperC& item, int index, const std::string& text) override;
  void RecordChangeConditionExpression(const DDSuperC& item, int index, const std::string& text) override;
  void RecordChangeConditionExecute(const DDSuperC& item, int index, const std::string& text) override;
  void RecordDeleteBranchCondition(const DDSuperC& item, int index) override;
  void RecordMoveBranchCondition(int from, int to) override;
  void SetLock(int flag) override { lock_ = flag; }
  // Deletes every committed step; the current index becomes -1.
  void ClearHistory() override;

  // ---- The history as the replay walks it ------------------------------------------------------
  int IsLocked() const { return lock_; }
  bool IsPending() const { return pending_ != nullptr; }
  // Steps exist and the current index is 0 or more.
  bool CanUndo() const { return !steps_.empty() && current_ >= 0; }
  // A step after the current one exists.
  bool CanRedo() const { return current_ + 1 < static_cast<int>(steps_.size()); }
  // The step at the current index; null when there is none.
  const UNDO_STEP* GetCurrentStep() const;
  int GetCurrentIndex() const { return current_; }
  int GetStepCount() const { return static_cast<int>(steps_.size()); }
  const UNDO_STEP* GetStep(int index) const;
  // One step back, not below -1.
  void StepBack();
  // One step forward, only when a later step exists; false otherwise.
  bool StepForward();
  // Deletes every step after the current index.
  void DropRedoTail();
  // Deletes the last step when it is the current one (a step taken back outside the history).
  bool DropLastStep();

 private:
  // The place of an item in the managers: false when it stands on no line.
  bool PlaceOf(std::uint32_t item, int& line_index, int& position) const;
  // The junction before the item that stands at `position` of line `line_index`.
  static int JunctionBefore(int line_index, int position);
  // Place, kind, object, title, branch-data flag and incoming arms of an item.
  bool FillInsertBox(const DDSuperC& item, UNDOREDO_INSERT_BOX& record) const;
  void FillConditions(const DDBranchC& item, UNDOREDO_BOX_INF& record) const;
  // The place of a line's return item as a rejoin place (position minus one); false when none.
  bool RejoinPlaceOf(std::uint32_t line, int& line_index, int& position) const;
  // The first item of a condition's arm (for the one that continues on the main line: the item
  // after `owner` there when the owner's branch-data flag is set); 0 when none.
  std::uint32_t FirstItemOfArm(const DDBranchC& owner, std::uint32_t destination) const;
  void Add(std::unique_ptr<UNDO_RECORD> record);
  void RecordConditionText(int kind, const DDSuperC& item, int index, const std::string& text);

  DFlowChartC& document_;
  DFlowLineManC* lines_;
  DFlowDataManC* items_;
  int lock_ = 0;
  std::unique_ptr<UNDO_STEP> pending_;
  std::vector<std::unique_ptr<UNDO_STEP>> steps_;
  int current_ = -1;
};
