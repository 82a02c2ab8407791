// How the flowchart's editing operations record their undo steps. Every operation that changes a
// screen group opens a step of its type, records what it is about to change or has just changed,
// and commits or drops the step; a step opened while another is pending adds to the outer one.
// The history that keeps the steps for replay (DFlowUndoRedoC) implements this interface; tests
// may put a recording fake in its place through the maker below.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class DDSuperC;
class DOSuperC;
class DFlowChartC;
class DFlowLineManC;
class DFlowDataManC;

// Step types (the value given to BeginStep).
enum FlowUndoStep : int {
  kUndoPaste = 0,
  kUndoDragCopy = 1,
  kUndoMoveInsert = 2,
  kUndoDelete = 3,
  kUndoMoveRemove = 4,
  kUndoFlowRename = 5,
  kUndoInsert = 6,
  kUndoInsertExisting = 7,
  kUndoItemRename = 8,
  kUndoDestination = 9,
  kUndoConditions = 10,
};

class FlowUndoRecorderI {
 public:
  virtual ~FlowUndoRecorderI() = default;
  // Opens a pending step, unless one is pending or recording is locked.
  virtual void BeginStep(int type) {}
  virtual void SetStepType(int type) {}
  // Commits (true) or drops the pending step.
  virtual void EndStep(bool commit) {}
  // The step's first record: whether the parts were wrapped into a new screen group.
  virtual void RecordOtherFlow(int wrap) {}
  // An item as it now stands (inserted or about to be taken over).
  virtual void RecordBox(const DDSuperC& item) {}
  // The item of a box about to be removed.
  virtual void RecordRemovedBox(const DOSuperC& box) {}
  virtual void RecordFlowRename(const std::string& flow_id, const std::string& old_title,
                                const std::string& new_title) {}
  virtual void RecordItemRename(const DDSuperC& item, const std::string& old_title, const std::string& new_title) {}
  // Before the end of `line` changes: joined to `junction`, or given the line end (text, number,
  // kind; kind 4 removes it).
  virtual void RecordChangeDestination(std::uint32_t line, const DOSuperC* junction, const std::string& text,
                                       int number, int kind) {}
  // The condition records of the branch-condition dialogs; the item still holds its old list.
  virtual void RecordTargetBox(const DDSuperC& item) {}
  virtual void RecordAddBranchCondition(const DDSuperC& item, const std::string& expression,
                                        const std::string& explanation, const std::string& execute,
                                        std::uint32_t destination) {}
  virtual void RecordChangeConditionExplain(const DDSuperC& item, int index, const std::string& text) {}
  virtual void RecordChangeConditionExpression(const DDSuperC& item, int index, const std::string& text) {}
  virtual void RecordChangeConditionExecute(const DDSuperC& item, int index, const std::string& text) {}
  virtual void RecordDeleteBranchCondition(const DDSuperC& item, int index) {}
  virtual void RecordMoveBranchCondition(int from, int to) {}
  virtual void SetLock(int flag) {}
  virtual void ClearHistory() {}
};

// Makes the undo history of a flowchart document over its two managers (neither owned).
using FlowUndoMaker =
    std::function<std::unique_ptr<FlowUndoRecorderI>(DFlowChartC& document, DFlowLineManC* lines, DFlowDataManC* items)>;
// Installs the maker (an empty one: the document's own history) and returns the one before.
FlowUndoMaker SetFlowUndoMaker(FlowUndoMaker maker);
// A new history from the installed maker, or the document's own history (DFlowUndoRedoC).
std::unique_ptr<FlowUndoRecorderI> MakeFlowUndo(DFlowChartC& document, DFlowLineManC* lines, DFlowDataManC* items);
