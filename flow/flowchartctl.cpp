/*
 * Replays the steps of the flow's undo history on a flowchart document. Undo and redo take the
 * current step, choose a handler by its type, and put items, titles, arm ends or conditions back
 * through the display box manager. Records name places by line index and position, not by item id,
 * because a part that is put back gets a new id; each replay therefore resolves its places against
 * the flow as it stands, and the order of the records matters. Removal and reinsertion lay the
 * boxes out again so that the next record finds current junctions. In undo and redo the history
 * stays locked while a step is replayed, and the tree and the views are told before the lock is
 * released.
 */
#include "flow/flowchartctl.h"

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/winmsg.h"
#include "flow/flowboxman.h"
#include "flow/flowchart.h"
#include "flowfile/flowdataman.h"
#include "flowfile/flowlineman.h"
#include "flow/flowundoredo.h"
#include "flowfile/flwobj.h"
#include "markup/screenfiles/htmlobj.h"
#include "storage/filemanager.h"

namespace {

// The two item kinds whose conditions this controller edits and whose branch-data flag it sets.
bool IsBranchingKind(int kind) { return kind == kFlowScreen || kind == kFlowBranch; }

// "Other" matches in any case, while "Z" must match exactly. Restoring a deleted condition uses
// this to recognise the catch-all one.
bool IsOtherExpression(const std::string& expression) {
  return EqualsNoCaseMb(expression, "Other") || expression == "Z";
}

// Gives null for an index outside the step and for a record that holds no place, so callers can
// pass a computed index unchecked. Records with conditions derive from the place record and pass
// the cast too.
const UNDOREDO_INSERT_BOX* PlaceRecord(const UNDO_STEP& step, int index) {
  if (index < 0 || index >= static_cast<int>(step.records.size())) return nullptr;
  return dynamic_cast<const UNDOREDO_INSERT_BOX*>(step.records[static_cast<std::size_t>(index)].get());
}

// Record 0 of a paste or insertion step; null when the step does not start with one.
const OTHERFLOW_INF* OtherFlowOf(const UNDO_STEP& step) {
  // Asking for two records here lets callers read records[1] without a check of their own once
  // this returns non-null.
  if (step.records.size() < 2 || step.records[0]->GetType() != kRecordOtherFlow) return nullptr;
  return static_cast<const OTHERFLOW_INF*>(step.records[0].get());
}

}  // namespace

// Both are kept as references, so the document and the view must outlive the controller.
FlowChartControllerC::FlowChartControllerC(DFlowChartC& document, FlowBoxViewI& view)
    : document_(document), view_(view) {}

// Null when the document has no history yet, that is before a flow was opened, or when its
// recorder is of another class. Every caller tests for it.
DFlowUndoRedoC* FlowChartControllerC::History() const {
  return dynamic_cast<DFlowUndoRedoC*>(document_.GetUndoRedo());
}

bool FlowChartControllerC::CanUndo() const {
  const DFlowUndoRedoC* history = History();
  return history != nullptr && history->CanUndo();
}

bool FlowChartControllerC::CanRedo() const {
  const DFlowUndoRedoC* history = History();
  return history != nullptr && history->CanRedo();
}

// Number 0 is the display layout. Null until a view has been attached to the document.
DFlowBoxManC* FlowChartControllerC::Boxes() const { return document_.GetBoxManager(0); }

// Rebuilds on the view and coordinate system the manager already has, so it can run at any point
// of a replay.
void FlowChartControllerC::Relayout() {
  if (DFlowBoxManC* boxes = Boxes()) boxes->Rebuild(boxes->GetView(), boxes->GetCoord());
}

void FlowChartControllerC::Notify() {
  SendToMainWindow(UM_REBUILD_COURSE_TREE);
  // Every flowchart view lays its boxes out again.
  SendToMainWindow(UM_BROADCAST_TO_VIEWS, UM_VIEW_RELOAD_FLOW, 1);
}

// ---- Undo and redo -------------------------------------------------------------------------------

bool FlowChartControllerC::OnEditUndo() {
  // The current step is the last one applied, so undo replays it first and moves the index back
  // afterwards. Redo does the reverse.
  DFlowUndoRedoC* history = History();
  if (history == nullptr || !history->CanUndo()) return false;
  if (Boxes() == nullptr) {
    view_.ResetMouseState();
    return false;
  }
  // No path leaves the function between setting and clearing the lock. Keep it so, or the history
  // stays locked.
  history->SetLock(1);
  // The selection is dropped first because the replay deletes and rebuilds boxes that it may point
  // to.
  view_.ClearSelection();
  if (const UNDO_STEP* step = history->GetCurrentStep()) UndoStep(*history, *step);
  Notify();
  history->StepBack();
  history->SetLock(0);
  return true;
}

bool FlowChartControllerC::OnEditRedo() {
  DFlowUndoRedoC* history = History();
  if (history == nullptr || !history->CanRedo()) return false;
  if (Boxes() == nullptr) {
    view_.ResetMouseState();
    return false;
  }
  history->SetLock(1);
  view_.ClearSelection();
  // Moves onto the step that was undone last, which then is the current step to replay. With the
  // index at 2, step 3 is replayed and stays current.
  history->StepForward();
  if (const UNDO_STEP* step = history->GetCurrentStep()) RedoStep(*history, *step);
  Notify();
  history->SetLock(0);
  return true;
}

void FlowChartControllerC::OnAfterCleanup() {
  if (DFlowUndoRedoC* history = History()) history->ClearHistory();
}

// Puts the parts of a move back when its removal is the newest step and no insertion followed it.
// The step is then dropped instead of stepped over, so it cannot be redone. False, with nothing
// changed, when the current step is not the last one or is not a removal.
bool FlowChartControllerC::TakeBackMoveRemoval() {
  DFlowUndoRedoC* history = History();
  // The current index counts from 0: with five steps and none undone it is 4. An index below that
  // means steps were undone, and the newest step is not the one in effect.
  if (history == nullptr || history->GetStepCount() == 0 ||
      history->GetCurrentIndex() != history->GetStepCount() - 1) {
    return false;
  }
  const UNDO_STEP* step = history->GetCurrentStep();
  if (step == nullptr || step->type != kUndoMoveRemove || Boxes() == nullptr) return false;
  history->SetLock(1);
  view_.ClearSelection();
  ReinsertRecords(*step, 0, static_cast<int>(step->records.size()) - 1, true);
  Notify();
  history->SetLock(0);
  history->DropLastStep();
  return true;
}

// Takes one step back. A move is stored as two steps, so its cases step the index back once here
// and the caller steps back once more: with the removal at index 4 and the insertion at 5, undo
// ends at 3.
void FlowChartControllerC::UndoStep(DFlowUndoRedoC& history, const UNDO_STEP& step) {
  const int n = static_cast<int>(step.records.size());
  switch (step.type) {
    case kUndoPaste:
    case kUndoDragCopy:
      // Record 0 describes where the parts came from, so the places start at 1. Delete and
      // move-removal steps have no such record and start at 0.
      if (OtherFlowOf(step) != nullptr) RemoveRecords(step, 1, n - 1, true);
      break;
    case kUndoMoveInsert: {
      // A move is taken back as a whole: its insertion, then its removal.
      if (n < 2) break;
      history.StepBack();
      const UNDO_STEP* removal = history.GetCurrentStep();
      if (removal == nullptr || removal->type != kUndoMoveRemove || removal->records.empty()) {
        // Without a matching removal the index is set back to the insertion and the flow is left
        // untouched.
        history.StepForward();
        break;
      }
      // The inserted parts must go before the removed ones return, because the removal's places
      // were recorded while the insertion had not yet happened.
      RemoveRecords(step, 1, n - 1, true);
      Relayout();
      ReinsertRecords(*removal, 0, static_cast<int>(removal->records.size()) - 1, true);
      break;
    }
    case kUndoDelete:
      ReinsertRecords(step, 0, n - 1, true);
      break;
    case kUndoFlowRename:
    case kUndoItemRename:
      ApplyTitle(step, true);
      break;
    case kUndoInsert:
    case kUndoInsertExisting: {
      // A move whose insertion wrapped its parts left a removal step before this one: both go.
      const UNDO_STEP* removal = history.GetStep(history.GetCurrentIndex() - 1);
      const bool move = step.type == kUndoInsert && removal != nullptr && removal->type == kUndoMoveRemove &&
                        !removal->records.empty();
      // The removal is taken back only after the insertion was undone; otherwise the moved parts
      // would stand in the flow twice.
      if (!UndoInsertion(step) || !move) break;
      history.StepBack();
      Relayout();
      ReinsertRecords(*removal, 0, static_cast<int>(removal->records.size()) - 1, true);
      break;
    }
    case kUndoDestination:
      ApplyDestination(step, true);
      break;
    case kUndoConditions:
      ApplyConditions(step, true);
      break;
    default:
      // A move's removal is never taken back by itself.
      break;
  }
}

// Brings one step back. The caller has already stepped onto it; for a move this steps once more,
// onto the insertion, so that a single redo covers both steps.
void FlowChartControllerC::RedoStep(DFlowUndoRedoC& history, const UNDO_STEP& step) {
  const int n = static_cast<int>(step.records.size());
  switch (step.type) {
    case kUndoPaste:
    case kUndoDragCopy:
      if (OtherFlowOf(step) != nullptr) ReinsertRecords(step, 1, n - 1, false);
      break;
    // The step after the removal must be either a plain move insertion or an insertion step with
    // its origin record. If it is neither, the index returns to the removal and nothing is
    // changed.
    case kUndoMoveRemove: {
      // A move comes back as a whole: its removal, then its insertion (plain or wrapping).
      if (!history.StepForward()) break;
      const UNDO_STEP* insertion = history.GetCurrentStep();
      const bool plain = insertion != nullptr && insertion->type == kUndoMoveInsert && insertion->records.size() >= 2;
      const bool wrapping =
          insertion != nullptr && insertion->type == kUndoInsert && OtherFlowOf(*insertion) != nullptr;
      if (!plain && !wrapping) {
        history.StepBack();
        break;
      }
      RemoveRecords(step, 0, n - 1, false);
      Relayout();
      if (plain) {
        ReinsertRecords(*insertion, 1, static_cast<int>(insertion->records.size()) - 1, false);
      } else {
        RedoInsertion(*insertion);
      }
      break;
    }
    case kUndoDelete:
      RemoveRecords(step, 0, n - 1, false);
      break;
    case kUndoFlowRename:
    case kUndoItemRename:
      ApplyTitle(step, false);
      break;
    case kUndoInsert:
    case kUndoInsertExisting:
      RedoInsertion(step);
      break;
    case kUndoDestination:
      ApplyDestination(step, false);
      break;
    case kUndoConditions:
      ApplyConditions(step, false);
      break;
    default:
      // A move's insertion is never brought back by itself.
      break;
  }
}

// Removes the boxes of the records first to last. Backwards runs from the last one down: for 1 to
// 3 it takes 3, 2, 1. Each position holds only for the state in which its record was made, so undo
// has to unwind the records in reverse and redo has to follow them forwards.
void FlowChartControllerC::RemoveRecords(const UNDO_STEP& step, int first, int last, bool backwards) {
  for (int k = first; k <= last; ++k) {
    const UNDOREDO_INSERT_BOX* record = PlaceRecord(step, backwards ? last - (k - first) : k);
    if (record != nullptr) RemoveBoxAt(record->lineIndex, record->position);
  }
}

// Puts the parts of the records back in the given order, with the same index arithmetic as
// RemoveRecords. Records that hold no place are skipped.
void FlowChartControllerC::ReinsertRecords(const UNDO_STEP& step, int first, int last, bool backwards) {
  for (int k = first; k <= last; ++k) {
    const UNDOREDO_INSERT_BOX* record = PlaceRecord(step, backwards ? last - (k - first) : k);
    if (record == nullptr) continue;
    // The derived type has to be tested first: it carries the conditions and their rejoin places,
    // which the plain reinsertion would lose.
    if (const auto* full = dynamic_cast<const UNDOREDO_BOX_INF*>(record)) {
      ReinsertBox(*full);
    } else {
      ReinsertInsertedBox(*record);
    }
  }
}

// Undoes an insertion. Unless its parts were wrapped in a new screen group, only the inserted box
// at record 1 goes. With wrapping, records 2 onwards are the items the group took over, and they
// are put back from last to first. False when the step has no origin record or record 1 is of the
// wrong type.
bool FlowChartControllerC::UndoInsertion(const UNDO_STEP& step) {
  const OTHERFLOW_INF* other = OtherFlowOf(step);
  if (other == nullptr) return false;
  const UNDOREDO_INSERT_BOX* inserted = PlaceRecord(step, 1);
  if (other->wrap != 1) {
    if (inserted != nullptr) RemoveBoxAt(inserted->lineIndex, inserted->position);
    return true;
  }
  // This check also guards the use of the inserted record below, which is null when record 1 holds
  // no place.
  if (step.records[1]->GetType() != kRecordInsertBox) return false;
  // The screen group goes first, so that the items it took over find their places as they were:
  // below a decision the group is the decision's item, and a part put back there while the
  // group still stands would be wrapped once more.
  RemoveBoxAt(inserted->lineIndex, inserted->position);
  for (int k = static_cast<int>(step.records.size()) - 1; k >= 2; --k) {
    if (const UNDOREDO_INSERT_BOX* record = PlaceRecord(step, k)) ReinsertInsertedBox(*record);
  }
  return true;
}

// The counterpart of UndoInsertion: the items are taken out first, then the group is put in their
// place. The group's object already exists under its recorded name, so it is inserted by that
// name.
bool FlowChartControllerC::RedoInsertion(const UNDO_STEP& step) {
  const OTHERFLOW_INF* other = OtherFlowOf(step);
  if (other == nullptr) return false;
  const UNDOREDO_INSERT_BOX* inserted = PlaceRecord(step, 1);
  if (other->wrap != 1) {
    if (inserted != nullptr) ReinsertInsertedBox(*inserted);
    return true;
  }
  if (step.records[1]->GetType() != kRecordInsertBox) return false;
  // The taken-over items stand one after another at the group's place.
  for (std::size_t k = 2; k < step.records.size(); ++k) RemoveBoxAt(inserted->lineIndex, inserted->position);
  ReinsertInsertedBox(*inserted);
  return true;
}

// ---- Places and parts ----------------------------------------------------------------------------

DONodeC* FlowChartControllerC::FindJunctionAt(int line_index, int index) const {
  DFlowLineManC* lines = nullptr;
  const DFlowBoxManC* boxes = Boxes();
  if (boxes == nullptr || index < 0 || !document_.GetManagers(&lines, nullptr)) return nullptr;
  const std::uint32_t line = lines->GetLineIdAt(line_index);
  if (line == kNoLine) return nullptr;
  return boxes->GetJunction(line, index);
}

bool FlowChartControllerC::RemoveBoxAt(int line_index, int position) {
  DFlowLineManC* lines = nullptr;
  DFlowBoxManC* boxes = Boxes();
  if (boxes == nullptr || !document_.GetManagers(&lines, nullptr)) return false;
  const std::uint32_t item = lines->GetMemberByPosition(line_index, position);
  if (item == 0) return false;
  DOSuperC* box = boxes->FindBoxOfItem(item);
  // The item can be in the flow while the layout does not show it yet, so one fresh layout is
  // tried before giving up.
  if (box == nullptr) {
    Relayout();
    box = boxes->FindBoxOfItem(item);
  }
  const bool removed = box != nullptr && boxes->DeletePart(box) != 0;
  // Runs even when nothing was removed, so that the next record of the step searches an up-to-date
  // layout.
  Relayout();
  return removed;
}

// Finds the line id of an arm from the place of its owning item. A condition number of 0 or more
// picks that condition's destination; a negative one takes the line the item manager gives for the
// owner. kNoLine when the owner, the condition or the line no longer exists.
std::uint32_t FlowChartControllerC::ArmOf(int owner_line, int owner_position, int condition) const {
  DFlowLineManC* lines = nullptr;
  DFlowDataManC* items = nullptr;
  if (!document_.GetManagers(&lines, &items)) return kNoLine;
  const std::uint32_t owner = lines->GetMemberByPosition(owner_line, owner_position);
  if (owner == 0) return kNoLine;
  std::uint32_t arm = kNoLine;
  if (condition < 0) {
    arm = items->GetItemLine(owner);
  } else {
    const DDBranchC* branching = items->GetBranching(owner);
    if (branching == nullptr || condition >= branching->GetConditionCount()) return kNoLine;
    arm = branching->Conditions()[static_cast<std::size_t>(condition)].destination;
  }
  // The main line is nobody's arm.
  return arm == 0 || !lines->HasLine(arm) ? kNoLine : arm;
}

std::uint32_t FlowChartControllerC::ReinsertBox(const UNDOREDO_BOX_INF& record) { return Reinsert(record, &record); }

std::uint32_t FlowChartControllerC::ReinsertInsertedBox(const UNDOREDO_INSERT_BOX& record) {
  const std::uint32_t id = Reinsert(record, nullptr);
  view_.RecomputeScrollSizes();
  return id;
}

// Inserts the recorded part by its object name, then restores what the insertion alone does not:
// the exact title, the branch-data flag of the item above, the places where its own arms rejoin,
// and the arms of other items that came back at it. Returns the new item id, or 0 when nothing was
// inserted.
std::uint32_t FlowChartControllerC::Reinsert(const UNDOREDO_INSERT_BOX& record,
                                             const UNDOREDO_BOX_INF* with_conditions) {
  DFlowLineManC* lines = nullptr;
  DFlowDataManC* items = nullptr;
  DFlowBoxManC* boxes = Boxes();
  // Without its object the part would come back as a new object with new files.
  if (boxes == nullptr || record.name.empty() || !document_.GetManagers(&lines, &items)) return 0;
  DONodeC* junction = FindJunctionAt(record.lineIndex, record.junction);
  if (junction == nullptr) return 0;
  ConditionCopyList copies;
  const bool branching = record.boxKind == kBoxScreen || record.boxKind == kBoxBranch;
  if (with_conditions != nullptr && branching) {
    // Copied one to one and in order, so an index into the copies is also valid in the recorded
    // conditions. The list stays empty for parts that cannot branch.
    for (const UNDOREDO_CONDITION_COPY& c : with_conditions->conditions) {
      copies.push_back({c.expression, c.explanation, c.execute, c.itemName, c.itemTitle});
    }
  }
  // The insertion takes an object only with a title; an empty one is put back afterwards.
  const std::string title = record.title.empty() ? record.name : record.title;
  const std::uint32_t id = boxes->InsertPart(record.boxKind, junction, 0, record.name, title,
                                             copies.empty() ? nullptr : &copies, "", record.branchData, 0);
  DDSuperC* item = items->GetItem(id);
  if (id == 0 || item == nullptr) return 0;
  if (item->GetTitle() != record.title) item->SetTitle(record.title);

  // Flag 1 means the part went into the first arm of the branching item before it on the line, so
  // that item must carry the flag as well.
  if (record.branchData == 1) {
    const std::uint32_t before = lines->GetMemberAt(item->GetLineId(), id, -1);
    DDBranchC* above = items->GetBranching(before);
    if (items->GetItem(before) == nullptr) return id;
    if (above != nullptr && IsBranchingKind(above->GetKind()) && above->GetConditionCount() > 0) {
      above->SetBranchData(1);
    }
  }
  // The arms of conditions 1 onwards come back where they came back before.
  for (std::size_t n = 1; n < copies.size(); ++n) {
    const UNDOREDO_CONDITION_COPY& c = with_conditions->conditions[n];
    // A negative line means that no rejoin place was recorded for this arm.
    if (c.rejoinLine < 0) continue;
    const DDBranchC* made = items->GetBranching(id);
    // Looked up by its text in the form the flow's rows store, because the index in the new item
    // need not be the recorded one.
    const int index = made != nullptr ? made->FindConditionByExpression(RowSafeText(c.expression)) : -1;
    if (index < 0) continue;
    DONodeC* rejoin = FindJunctionAt(c.rejoinLine, c.rejoinPosition);
    if (rejoin == nullptr) return id;
    boxes->ConnectArm(made->Conditions()[static_cast<std::size_t>(index)].destination, rejoin);
  }
  // The arms that came back at the item come back at it again.
  for (const UNDOREDO_INCOMING& incoming : record.incoming) {
    const std::uint32_t arm = ArmOf(incoming.ownerLine, incoming.ownerPosition, incoming.condition);
    if (arm == kNoLine) continue;
    // Looked up again for each arm, since ReturnEndedArm lays the boxes out anew between passes.
    DONodeC* before = FindJunctionAt(record.lineIndex, record.junction);
    if (before == nullptr) return id;
    std::uint16_t end_kind = kLineEndNone;
    lines->GetLineEnd(arm, nullptr, nullptr, &end_kind);
    if (end_kind == kLineEndNone) {
      boxes->ConnectArm(arm, before);
    } else {
      ReturnEndedArm(arm, id);
    }
  }
  return id;
}

// Makes the arm return at the item while leaving its line end alone. The link is held on both
// sides, the line naming its return item and the item listing its return lines, so the old item is
// released before the new one is entered.
void FlowChartControllerC::ReturnEndedArm(std::uint32_t arm, std::uint32_t item) {
  // Joining the arm to the junction would clear its line end: an undo that brings an item back
  // must not turn the end of course, a return or a jump of another arm into a plain way back.
  DFlowLineManC* lines = nullptr;
  DFlowDataManC* items = nullptr;
  if (!document_.GetManagers(&lines, &items) || items->GetItem(item) == nullptr) return;
  const std::int32_t old_return = lines->GetLineReturn(arm);
  if (old_return > 0) {
    if (DDSuperC* old_item = items->GetItem(static_cast<std::uint32_t>(old_return))) old_item->RemoveReturnLine(arm);
  }
  lines->SetLineReturn(arm, static_cast<std::int32_t>(item));
  items->GetItem(item)->AddReturnLine(arm);
  Relayout();
}

// ---- Titles, arm ends and conditions -------------------------------------------------------------

void FlowChartControllerC::ApplyTitle(const UNDO_STEP& step, bool undo) {
  if (step.records.size() != 1) return;
  const UNDO_RECORD& first = *step.records[0];
  if (step.type == kUndoFlowRename) {
    if (first.GetType() != kRecordFlowExplain) return;
    const auto& record = static_cast<const UNDOREDO_CHANGE_FLOW_EXPLAIN&>(first);
    const std::string& title = undo ? record.oldTitle : record.newTitle;
    if (document_.IsFlowValid()) document_.GetFlow()->SetTitle(title);
    document_.SetDocName(title);
    SendToMainWindow(UM_TREE_RENAME_OBJECT, AsWParam(record.flowId.c_str()), AsLParam(title.c_str()));
    return;
  }
  if (first.GetType() != kRecordBoxExplain || !document_.IsFlowValid()) return;
  const auto& record = static_cast<const UNDOREDO_CHANGE_BOX_EXPLAIN&>(first);
  DFlowLineManC* lines = nullptr;
  DFlowDataManC* items = nullptr;
  document_.GetManagers(&lines, &items);
  DDSuperC* item = items->GetItem(lines->GetMemberByPosition(record.lineIndex, record.position));
  if (item == nullptr) return;
  const std::string& title = undo ? record.oldTitle : record.newTitle;
  // The title on display before this change, by which the tree message names the entries to
  // rename. After a rename from A to B, undo writes A and passes B here.
  const std::string& shown = undo ? record.newTitle : record.oldTitle;
  item->SetTitle(title);
  if (DFlowBoxManC* boxes = Boxes()) {
    if (DOSuperC* box = boxes->FindBoxOfItem(item->GetId())) {
      box->SetLabel(item->TitleView());
      box->Invalidate();
    }
  }
  // A screen's title lives in its page and a sub screen group's in its flow file: the next layout
  // takes the titles from there.
  const std::string name = item->GetName();
  FFileManagerC& cache = GetFileManager();
  if (item->GetKind() == kFlowScreen) {
    if (auto page = cache.GetAs<DHtmlObjC>(kFileKindPage, name)) page->SetTitle(title);
  } else if (item->GetKind() == kFlowSubFlow) {
    if (auto sub = cache.GetAs<DFlwObjC>(kFileKindFlow, name)) sub->SetTitle(title);
  }
  document_.GetFlow()->SetModified();
  const TREE_RENAME_GROUP group{document_.GetObjectId(), name, shown};
  SendToMainWindow(UM_TREE_RENAME_SAME_NAMED, AsWParam(&group), AsLParam(title.c_str()));
}

// Gives an arm its old or new ending: a return, a jump, the end of the course, or a plain rejoin
// at a junction. The arm is found through its owner and condition, since its line id may have
// changed when the owner was put back.
void FlowChartControllerC::ApplyDestination(const UNDO_STEP& step, bool undo) {
  DFlowBoxManC* boxes = Boxes();
  if (boxes == nullptr || step.records.size() != 1 || step.records[0]->GetType() != kRecordDestination) return;
  const auto& record = static_cast<const UNDOREDO_CHANGE_DESTINATION&>(*step.records[0]);
  const std::uint32_t arm = ArmOf(record.ownerLine, record.ownerPosition, record.condition);
  if (arm == kNoLine) return;
  if (undo) {
    DONodeC* junction = FindJunctionAt(record.oldLine, record.oldPosition);
    if (junction == nullptr) return;
    switch (record.oldEnd.kind) {
      case kLineEndReturn: boxes->SetLineEnd(arm, "", record.oldEnd.number, kLineEndReturn); break;
      case kLineEndJump: boxes->SetLineEnd(arm, record.oldEnd.target, record.oldEnd.number, kLineEndJump); break;
      case kLineEndFinish: boxes->SetLineEnd(arm, "", 0, kLineEndFinish); break;
      // Any other kind means the arm simply rejoined the flow, so it is connected to its old
      // junction.
      default: boxes->ConnectArm(arm, junction); break;
    }
    return;
  }
  switch (record.newEnd.kind) {
    case kLineEndReturn: boxes->SetLineEnd(arm, "", record.newEnd.number, kLineEndReturn); break;
    case kLineEndJump: boxes->SetLineEnd(arm, record.newEnd.target, record.newEnd.number, kLineEndJump); break;
    case kLineEndFinish: boxes->SetLineEnd(arm, "", 0, kLineEndFinish); break;
    // The author's step had taken the line end away; redo clears it without connecting the arm
    // anywhere.
    case kLineEndRemoved: boxes->SetLineEnd(arm, "", 0, kLineEndNone); break;
    default:
      if (DONodeC* junction = FindJunctionAt(record.newLine, record.newJunction)) boxes->ConnectArm(arm, junction);
      break;
  }
}

// Replays the edits of one condition dialog. They are applied to a working copy, which
// ApplyConditionEdit then carries into the flow in one go, creating and deleting arms. Undo
// afterwards reconnects the arms of restored conditions and puts back the first item each of them
// held.
void FlowChartControllerC::ApplyConditions(const UNDO_STEP& step, bool undo) {
  DFlowBoxManC* boxes = Boxes();
  DFlowLineManC* lines = nullptr;
  DFlowDataManC* items = nullptr;
  const int n = static_cast<int>(step.records.size());
  if (boxes == nullptr || n < 2 || !document_.IsFlowValid() || !document_.GetManagers(&lines, &items)) return;
  const auto* target = dynamic_cast<const UNDOREDO_TARGET_BOX*>(step.records[0].get());
  if (target == nullptr || target->subKind != kConditionTarget) return;
  const std::uint32_t id = lines->GetMemberByPosition(target->lineIndex, target->position);
  DDBranchC* x = items->GetBranching(id);
  if (x == nullptr || !IsBranchingKind(x->GetKind())) return;

  // Until the copy is applied the item itself stays unchanged, so an unknown record can end the
  // step with a plain return.
  DDBranchC copy(*x);
  FlowIdList removed;
  std::vector<std::tuple<std::string, int, int>> rejoins;
  std::vector<std::tuple<std::string, std::string, std::string>> firsts;
  // The destination has to be read before the condition is deleted. Conditions without an arm add
  // nothing to the list; 0, the main-line continuation, is added like an arm.
  auto remove_arm = [&](int index) {
    const std::uint32_t arm = copy.Conditions()[static_cast<std::size_t>(index)].destination;
    copy.DeleteCondition(index);
    if (arm != kNoLine) removed.push_back(arm);
  };
  auto in_range = [&](int index) { return index >= 0 && index < copy.GetConditionCount(); };
  for (int k = 0; k < n - 1; ++k) {
    // Record 0 is the target item, so the edits start at 1. With four records, redo reads 1, 2, 3
    // and undo reads 3, 2, 1; each index in a record fits only the state reached in that order.
    const std::size_t at = static_cast<std::size_t>(undo ? n - 1 - k : 1 + k);
    const auto* record = dynamic_cast<const UNDOREDO_EDIT_CONDITION*>(step.records[at].get());
    if (record == nullptr) return;
    switch (record->subKind) {
      case kConditionAdd: {
        const auto& add = static_cast<const UNDOREDO_ADD_BRANCH_CONDITION&>(*record);
        if (!undo) {
          // An added condition was a new one even when another had the same expression then.
          copy.AddCondition(add.expression, add.explanation, add.execute, add.destination);
        } else if (in_range(add.index)) {
          remove_arm(add.index);
        }
        break;
      }
      case kConditionExpression:
      case kConditionExplain:
      case kConditionExecute: {
        const auto& change = static_cast<const UNDOREDO_CHANGE_CONDITION_TEXT&>(*record);
        if (!in_range(change.index)) break;
        const std::string& text = undo ? change.oldText : change.newText;
        if (record->subKind == kConditionExpression) copy.SetConditionExpression(change.index, text);
        if (record->subKind == kConditionExplain) copy.SetConditionExplain(change.index, text);
        if (record->subKind == kConditionExecute) copy.SetConditionExecute(change.index, text);
        break;
      }
      case kConditionDelete: {
        const auto& deleted = static_cast<const UNDOREDO_DELETE_BRANCH_CONDITION&>(*record);
        if (!undo) {
          // The special index stands for the last condition at that moment: with three conditions
          // it becomes 2. On an empty list it becomes -1, which the range check rejects.
          const int index = deleted.index == kOnlyOtherCondition ? copy.GetConditionCount() - 1 : deleted.index;
          if (in_range(index)) remove_arm(index);
          break;
        }
        if (copy.GetConditionCount() == 0 && IsOtherExpression(deleted.expression)) {
          copy.AddCondition(deleted.expression, deleted.explanation, deleted.execute, kNoLine);
        } else {
          // A condition can only be appended, so it is then moved to its old index: with three
          // left and old index 1, it is added at 3 and moved to 1. Destination 0 lets a first
          // condition continue on the main line; kNoLine has ApplyConditionEdit make a new arm.
          copy.AddCondition(deleted.expression, deleted.explanation, deleted.execute,
                            deleted.index == 0 ? 0 : kNoLine);
          copy.MoveCondition(copy.GetConditionCount() - 1, deleted.index);
        }
        // Only a condition with an arm of its own has a rejoin place. Entries are kept by
        // expression, because later records of the step may still shift the indexes.
        if (deleted.destination != 0 && deleted.destination != kNoLine) {
          rejoins.emplace_back(deleted.expression, deleted.rejoinLine, deleted.rejoinPosition);
        }
        // The text "NULL" in either field marks a condition without a first item to put back.
        // Main-line conditions count here too, as the item after the branch can have gone with
        // them.
        if (deleted.destination != kNoLine && deleted.itemName != "NULL" && deleted.itemTitle != "NULL") {
          firsts.emplace_back(deleted.expression, deleted.itemName, deleted.itemTitle);
        }
        break;
      }
      case kConditionMove: {
        const auto& move = static_cast<const UNDOREDO_MOVE_BRANCH_CONDITION&>(*record);
        if (undo) {
          copy.MoveCondition(move.newIndex, move.oldIndex);
        } else {
          copy.MoveCondition(move.oldIndex, move.newIndex);
        }
        break;
      }
      default:
        // Anything else ends the step with the item as it was.
        return;
    }
  }
  // From here on the item has its final conditions and arm ids, so the lookups below read them
  // from the item and not from the copy.
  document_.ApplyConditionEdit(x, copy, removed);
  Relayout();
  if (!undo) return;

  // The arms of deleted conditions come back where they came back before...
  for (const auto& [expression, line_index, position] : rejoins) {
    const int index = x->FindConditionByExpression(RowSafeText(expression));
    if (index < 0) continue;
    DONodeC* junction = FindJunctionAt(line_index, position);
    if (junction == nullptr) return;
    boxes->ConnectArm(x->Conditions()[static_cast<std::size_t>(index)].destination, junction);
  }
  // Reconnecting arms changes the layout, and the insertions below need its current junctions.
  Relayout();
  // ...with the first item each of them held.
  for (const auto& [expression, name, title] : firsts) {
    const int index = x->FindConditionByExpression(RowSafeText(expression));
    if (index < 0) continue;
    const std::uint32_t destination = x->Conditions()[static_cast<std::size_t>(index)].destination;
    DONodeC* junction = nullptr;
    // The condition continues on the main line, so its first item belongs directly after the
    // branching item. This is done only for an item that itself stands on the main line. An arm of
    // its own takes the item at its junction 0.
    if (destination == 0) {
      if (x->GetLineId() != 0) continue;
      junction = FindJunctionAt(0, lines->IndexOfMember(0, x->GetId()));
    } else {
      junction = boxes->GetJunction(destination, 0);
    }
    if (junction == nullptr) continue;
    // Branch data 1 marks an item put into the main-line continuation, and the branching item then
    // gets the same flag, as in Reinsert.
    boxes->InsertPart(13, junction, 0, name, title, nullptr, "", destination == 0 ? 1 : 0, 0);
    if (destination == 0 && x->GetConditionCount() > 0) x->SetBranchData(1);
  }
}
