// The flowchart view's undo and redo without a window: it replays the steps of the document's
// undo history backwards and forwards through the same box-manager operations that made the
// changes, with recording locked, and tells the main window afterwards. The window layer's view
// drives it from its undo and redo commands and asks it whether they are available; it reaches the
// view (selection, scroll sizes, mouse state) through the view interface of the boxes.
#pragma once

#include <cstdint>

class DFlowChartC;
class DFlowBoxManC;
class DFlowUndoRedoC;
class DONodeC;
class FlowBoxViewI;
struct UNDO_STEP;
struct UNDOREDO_BOX_INF;
struct UNDOREDO_INSERT_BOX;

class FlowChartControllerC {
 public:
  // Borrows the document and the view it shows.
  FlowChartControllerC(DFlowChartC& document, FlowBoxViewI& view);

  // The document's history when it keeps one that can be replayed; null otherwise.
  DFlowUndoRedoC* History() const;
  bool CanUndo() const;
  bool CanRedo() const;

  // Takes the current step back (a move's two steps together) and moves the current index back;
  // false when there is nothing to undo. Without a display box manager only the view's mouse state
  // is reset.
  bool OnEditUndo();
  // Moves the current index forward and brings that step again (a move's two steps together).
  bool OnEditRedo();
  // The course clean-up deleted files: the history can no longer be replayed.
  void OnAfterCleanup();
  // Takes back the last committed step on its own when it is the removal half of a move and drops
  // it from the history (a move whose insertion failed). False when the last step is no such step.
  bool TakeBackMoveRemoval();

  // ---- Replay helpers --------------------------------------------------------------------------
  // Deletes the box of the item at (line index, position) and lays the boxes out again; false when
  // there is no such item or its box cannot be deleted.
  bool RemoveBoxAt(int line_index, int position);
  // Inserts the recorded item again with its conditions and joins its arms and the arms that came
  // back at it; the new item's id, 0 when nothing was inserted.
  std::uint32_t ReinsertBox(const UNDOREDO_BOX_INF& record);
  // The same for an inserted part (no conditions); then the view's scroll sizes are updated.
  std::uint32_t ReinsertInsertedBox(const UNDOREDO_INSERT_BOX& record);
  // Junction `index` of the row of the line at `line_index`; null when there is none.
  DONodeC* FindJunctionAt(int line_index, int index) const;

 private:
  DFlowBoxManC* Boxes() const;
  void Relayout();
  void Notify();
  std::uint32_t Reinsert(const UNDOREDO_INSERT_BOX& record, const UNDOREDO_BOX_INF* with_conditions);

  void UndoStep(DFlowUndoRedoC& history, const UNDO_STEP& step);
  void RedoStep(DFlowUndoRedoC& history, const UNDO_STEP& step);
  // Removes the boxes of records [first, last] of a step, last to first or first to last.
  void RemoveRecords(const UNDO_STEP& step, int first, int last, bool backwards);
  // Reinserts the BOX_INF records [first, last], last to first or first to last.
  void ReinsertRecords(const UNDO_STEP& step, int first, int last, bool backwards);
  // The insertion steps of types 6 and 7: backwards takes the insertion (or the wrap) back.
  bool UndoInsertion(const UNDO_STEP& step);
  bool RedoInsertion(const UNDO_STEP& step);
  void ApplyTitle(const UNDO_STEP& step, bool undo);
  void ApplyDestination(const UNDO_STEP& step, bool undo);
  void ApplyConditions(const UNDO_STEP& step, bool undo);
  // The arm of an owner's condition (the owner's own line for -1); kNoLine when missing.
  std::uint32_t ArmOf(int owner_line, int owner_position, int condition) const;
  // An arm that ends by a line end comes back at the item again and keeps its end.
  void ReturnEndedArm(std::uint32_t arm, std::uint32_t item);

  DFlowChartC& document_;
  FlowBoxViewI& view_;
};
