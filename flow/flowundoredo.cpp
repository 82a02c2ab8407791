/*
 * Keeps the undo history as a list of committed steps, each a typed group of records that tell
 * where a change happened and which contents it touched. A caller opens a step, adds records and
 * then commits or drops it; with no step pending, or with the lock set, a record is silently
 * ignored. Several record methods also accept only certain step types. Places are worked out from
 * the line and item managers at the moment of recording and stored as a line index and a position,
 * so the order of recording and editing matters. The steps after current_ are the ones left for
 * redo, and the next commit discards them.
 */
#include "flow/flowundoredo.h"

#include "core/strutil.h"
#include "flow/flowboxman.h"
#include "flow/flowchart.h"
#include "flowfile/flowdataman.h"
#include "flowfile/flowitem.h"

namespace {

// The kinds whose conditions are recorded. Callers test this as well as the pointer from
// AsBranching or GetBranching, so a non-null pointer alone is not enough.
bool IsBranchingKind(int kind) { return kind == kFlowScreen || kind == kFlowBranch; }

// An item kind outside these four gives 0, and the record that asks is still made.
int BoxKindOfItemKind(int kind) {
  switch (kind) {
    case kFlowScreen: return kBoxScreen;
    case kFlowBranch: return kBoxBranch;
    case kFlowSubFlow: return kBoxSubFlow;
    case kFlowCourse: return kBoxCourse;
    default: return 0;
  }
}

// The word is compared without regard to case, the letter exactly: "OTHER" matches, "z" does not.
bool IsOtherExpression(const std::string& expression) {
  return EqualsNoCaseMb(expression, "Other") || expression == "Z";
}

}  // namespace

// Frees the records newest first, an order that the container's own destructor does not promise.
UNDO_STEP::~UNDO_STEP() {
  while (!records.empty()) records.pop_back();
}

DFlowUndoRedoC::DFlowUndoRedoC(DFlowChartC& document, DFlowLineManC* lines, DFlowDataManC* items)
    : document_(document), lines_(lines), items_(items) {}

DFlowUndoRedoC::~DFlowUndoRedoC() = default;

// ---- Steps ---------------------------------------------------------------------------------------

void DFlowUndoRedoC::BeginStep(int type) {
  // No nesting depth is kept: a second BeginStep leaves the pending step and its type as they are,
  // and the first EndStep closes it for everyone.
  if (lock_ != 0 || pending_) return;
  pending_ = std::make_unique<UNDO_STEP>();
  pending_->type = type;
}

void DFlowUndoRedoC::SetStepType(int type) {
  // The record methods look at the type when they are called, so a new type affects only later
  // records; those already in the step stay.
  if (lock_ != 0 || !pending_) return;
  pending_->type = type;
}

void DFlowUndoRedoC::EndStep(bool commit) {
  // Under the lock a step opened earlier is neither committed nor dropped; it stays pending until
  // an EndStep after the lock is gone.
  if (lock_ != 0 || !pending_) return;
  if (!commit) {
    pending_.reset();
    return;
  }
  // The tail must go before the append, so that the new step directly follows the current one.
  // With five steps and current_ at 2, steps 3 and 4 are dropped and the new step becomes index 3.
  // A step without records is committed like any other.
  DropRedoTail();
  steps_.push_back(std::move(pending_));
  current_ = static_cast<int>(steps_.size()) - 1;
}

void DFlowUndoRedoC::ClearHistory() {
  while (!steps_.empty()) steps_.pop_back();
  // With -1 there is no current step and GetCurrentStep gives null. A pending step is left open
  // and becomes index 0 when it is committed.
  current_ = -1;
}

// The pointer stays owned by the history and ends with the step, for instance when a commit drops
// the redo tail.
const UNDO_STEP* DFlowUndoRedoC::GetStep(int index) const {
  if (index < 0 || index >= static_cast<int>(steps_.size())) return nullptr;
  return steps_[static_cast<std::size_t>(index)].get();
}

const UNDO_STEP* DFlowUndoRedoC::GetCurrentStep() const { return GetStep(current_); }

// Moves only the index; the step stays in the list so that StepForward can reach it again.
void DFlowUndoRedoC::StepBack() {
  if (current_ >= 0) --current_;
}

bool DFlowUndoRedoC::StepForward() {
  if (!CanRedo()) return false;
  ++current_;
  return true;
}

// With current_ at -1 this empties the whole list.
void DFlowUndoRedoC::DropRedoTail() {
  while (static_cast<int>(steps_.size()) > current_ + 1) steps_.pop_back();
}

// Refuses while there are steps left to redo, because the last step is then not the current one.
bool DFlowUndoRedoC::DropLastStep() {
  if (steps_.empty() || current_ != static_cast<int>(steps_.size()) - 1) return false;
  steps_.pop_back();
  --current_;
  return true;
}

// Takes the record over in either case: one that is refused is destroyed here.
void DFlowUndoRedoC::Add(std::unique_ptr<UNDO_RECORD> record) {
  if (lock_ != 0 || !pending_) return;
  pending_->records.push_back(std::move(record));
}

// ---- Places --------------------------------------------------------------------------------------

bool DFlowUndoRedoC::PlaceOf(std::uint32_t item, int& line_index, int& position) const {
  line_index = -1;
  position = -1;
  if (lines_ == nullptr || items_ == nullptr || items_->GetItem(item) == nullptr) return false;
  std::uint32_t line = items_->GetItemLine(item);
  // The line noted for the item is tried first; if the item is not among that line's members, the
  // lines are searched for it.
  position = lines_->IndexOfMember(line, item);
  if (position < 0) {
    line = lines_->FindLineOfItem(item);
    if (line == kNoLine) return false;
    position = lines_->IndexOfMember(line, item);
  }
  line_index = lines_->IndexOfLine(line);
  return line_index >= 0 && position >= 0;
}

int DFlowUndoRedoC::JunctionBefore(int line_index, int position) {
  // The main line has a junction before every member but the first, an arm before every member.
  return line_index == 0 ? position - 1 : position;
}

// Finds where an arm comes back, given as the position just before the item it returns to: an arm
// back at member 4 gives 3, and one back at member 0 gives -1 with a true result. A return value
// of 0 or less means that it comes back nowhere, and both outputs are then -1.
bool DFlowUndoRedoC::RejoinPlaceOf(std::uint32_t line, int& line_index, int& position) const {
  line_index = -1;
  position = -1;
  const std::int32_t back = lines_->GetLineReturn(line);
  if (back <= 0) return false;
  int at = -1;
  if (!PlaceOf(static_cast<std::uint32_t>(back), line_index, at)) return false;
  position = at - 1;
  return true;
}

// A destination of 0 means that the condition has no line of its own. Its first item is then the
// one after the owner on the owner's line, provided the owner's branch data is not 0; otherwise
// the result is 0.
std::uint32_t DFlowUndoRedoC::FirstItemOfArm(const DDBranchC& owner, std::uint32_t destination) const {
  if (destination == 0) {
    if (owner.GetBranchData() == 0) return 0;
    const std::uint32_t line = items_->GetItemLine(owner.GetId());
    return lines_->GetMemberAt(line, owner.GetId(), 1);
  }
  return lines_->GetMemberAt(destination, 0, 0);
}

// Reads the place from the managers, so the item must still stand in a line. On false the record
// may not be used.
bool DFlowUndoRedoC::FillInsertBox(const DDSuperC& item, UNDOREDO_INSERT_BOX& record) const {
  if (!PlaceOf(item.GetId(), record.lineIndex, record.position)) return false;
  record.boxKind = BoxKindOfItemKind(item.GetKind());
  record.name = item.GetName();
  record.title = item.GetTitle();
  record.junction = JunctionBefore(record.lineIndex, record.position);
  record.branchData = 0;
  // Only a main line item with a member above it can get 1, and only if that member is a screen or
  // branch with conditions and nonzero branch data. Items in arms keep 0.
  if (record.lineIndex == 0 && record.position > 0) {
    const DDBranchC* above = items_->GetBranching(lines_->GetMemberAt(0, item.GetId(), -1));
    if (above != nullptr && IsBranchingKind(above->GetKind()) && above->GetConditionCount() > 0 &&
        above->GetBranchData() != 0) {
      record.branchData = 1;
    }
  }
  // The arms that come back at the item.
  for (int i = 0; i < lines_->GetLineCount(); ++i) {
    const std::uint32_t line = lines_->GetLineIdAt(i);
    if (line == 0 || lines_->GetLineReturn(line) != static_cast<std::int32_t>(item.GetId())) continue;
    const std::uint32_t owner_id = lines_->GetLineOwner(line);
    UNDOREDO_INCOMING incoming;
    if (!PlaceOf(owner_id, incoming.ownerLine, incoming.ownerPosition)) continue;
    const DDBranchC* owner = items_->GetBranching(owner_id);
    // An owner that is no screen or branch has no condition to name, so the arm is kept with -1.
    incoming.condition = owner != nullptr && IsBranchingKind(owner->GetKind())
                             ? owner->FindConditionByDestination(line)
                             : -1;
    record.incoming.push_back(incoming);
  }
  return true;
}

// The copies leave out the id of the destination line. An arm is described by its texts, the name
// and title of its first item, and the place where it rejoins.
void DFlowUndoRedoC::FillConditions(const DDBranchC& item, UNDOREDO_BOX_INF& record) const {
  for (const BRANCH_CONDITION& condition : item.Conditions()) {
    UNDOREDO_CONDITION_COPY copy;
    copy.expression = condition.expression;
    copy.explanation = condition.explanation;
    copy.execute = condition.execute;
    if (const std::uint32_t first = FirstItemOfArm(item, condition.destination); items_->GetItem(first) != nullptr) {
      copy.itemName = items_->GetItemName(first);
      copy.itemTitle = items_->GetItemTitle(first);
    }
    // The result can be ignored: for an arm that comes back nowhere the call itself sets both
    // fields to -1.
    if (condition.destination != 0) RejoinPlaceOf(condition.destination, copy.rejoinLine, copy.rejoinPosition);
    record.conditions.push_back(std::move(copy));
  }
}

// ---- Records -------------------------------------------------------------------------------------

void DFlowUndoRedoC::RecordOtherFlow(int wrap) {
  // Only steps that put boxes in take this record. RecordBox looks for it at index 0, so it has to
  // be added before the first box.
  if (lock_ != 0 || !pending_) return;
  const int type = pending_->type;
  if (type != kUndoPaste && type != kUndoDragCopy && type != kUndoMoveInsert && type != kUndoInsert &&
      type != kUndoInsertExisting) {
    return;
  }
  auto record = std::make_unique<OTHERFLOW_INF>();
  record->wrap = wrap;
  Add(std::move(record));
}

// The step type decides the shape of the record: paste, drag copy and move insert also keep the
// conditions of a screen or branch, while the two insert types keep only what FillInsertBox gives.
// Other types record nothing.
void DFlowUndoRedoC::RecordBox(const DDSuperC& item) {
  if (lock_ != 0 || !pending_) return;
  const int type = pending_->type;
  std::unique_ptr<UNDOREDO_INSERT_BOX> record;
  if (type == kUndoPaste || type == kUndoDragCopy || type == kUndoMoveInsert) {
    auto box = std::make_unique<UNDOREDO_BOX_INF>();
    if (const DDBranchC* branching = AsBranching(&item); branching != nullptr && IsBranchingKind(item.GetKind())) {
      FillConditions(*branching, *box);
    }
    record = std::move(box);
  } else if (type == kUndoInsert || type == kUndoInsertExisting) {
    record = std::make_unique<UNDOREDO_INSERT_BOX>();
  } else {
    return;
  }
  if (!FillInsertBox(item, *record)) return;
  // The items a wrap takes over are recorded after the new screen group went in before them; they
  // stood, one after another, at the place that the group now holds, and the arms that came back
  // at them come back at the group.
  auto& records = pending_->records;
  if (records.size() >= 2 && records[0]->GetType() == kRecordOtherFlow &&
      static_cast<const OTHERFLOW_INF&>(*records[0]).wrap == 1) {
    if (auto* group = dynamic_cast<UNDOREDO_INSERT_BOX*>(records[1].get())) {
      record->lineIndex = group->lineIndex;
      record->position = group->position;
      record->junction = group->junction;
      record->branchData = group->branchData;
      // The group's list grows with each item taken over; the item's own record keeps its arms
      // too.
      group->incoming.insert(group->incoming.end(), record->incoming.begin(), record->incoming.end());
    }
  }
  Add(std::move(record));
}

// Has to run while the item is still in both managers, because its place, the arms that come back
// at it and its conditions are all read from them. An item already gone leaves no record.
void DFlowUndoRedoC::RecordRemovedBox(const DOSuperC& box) {
  if (lock_ != 0 || !pending_) return;
  if (pending_->type != kUndoDelete && pending_->type != kUndoMoveRemove) return;
  if (items_ == nullptr) return;
  const DDSuperC* item = items_->GetItem(box.GetItemId());
  if (item == nullptr) return;
  auto record = std::make_unique<UNDOREDO_BOX_INF>();
  if (!FillInsertBox(*item, *record)) return;
  if (const DDBranchC* branching = AsBranching(item); branching != nullptr && IsBranchingKind(item->GetKind())) {
    FillConditions(*branching, *record);
  }
  Add(std::move(record));
}

void DFlowUndoRedoC::RecordFlowRename(const std::string& flow_id, const std::string& old_title,
                                      const std::string& new_title) {
  if (lock_ != 0 || !pending_ || pending_->type != kUndoFlowRename) return;
  auto record = std::make_unique<UNDOREDO_CHANGE_FLOW_EXPLAIN>();
  record->flowId = flow_id;
  record->oldTitle = old_title;
  record->newTitle = new_title;
  Add(std::move(record));
}

void DFlowUndoRedoC::RecordItemRename(const DDSuperC& item, const std::string& old_title,
                                      const std::string& new_title) {
  if (lock_ != 0 || !pending_ || pending_->type != kUndoItemRename) return;
  auto record = std::make_unique<UNDOREDO_CHANGE_BOX_EXPLAIN>();
  // Both titles come from the caller, so it makes no difference whether the item already holds the
  // new one.
  if (!PlaceOf(item.GetId(), record->lineIndex, record->position)) return;
  record->name = item.GetName();
  record->oldTitle = old_title;
  record->newTitle = new_title;
  Add(std::move(record));
}

// The owner's condition, the old rejoin place and the old line end are read from the model here,
// so a call after the change would record the new state as the old one.
void DFlowUndoRedoC::RecordChangeDestination(std::uint32_t line, const DOSuperC* junction, const std::string& text,
                                             int number, int kind) {
  if (lock_ != 0 || !pending_ || lines_ == nullptr || items_ == nullptr) return;
  const DFlowBoxManC* boxes = document_.GetBoxManager(0);
  std::uint32_t row_line = 0;
  int index = -1;
  // A junction is required even when only the line end is to change: without one that the main box
  // manager can locate, nothing is recorded.
  if (boxes == nullptr || junction == nullptr || boxes->GetBoxKind(junction) != kBoxNode ||
      boxes->LocateJunction(junction, nullptr, &row_line, &index) == 0 || !lines_->HasLine(line)) {
    return;
  }
  auto record = std::make_unique<UNDOREDO_CHANGE_DESTINATION>();
  const std::uint32_t owner_id = lines_->GetLineOwner(line);
  if (!PlaceOf(owner_id, record->ownerLine, record->ownerPosition)) return;
  const DDBranchC* owner = items_->GetBranching(owner_id);
  record->condition =
      owner != nullptr && IsBranchingKind(owner->GetKind()) ? owner->FindConditionByDestination(line) : -1;
  RejoinPlaceOf(line, record->oldLine, record->oldPosition);
  // LocateJunction gives the line as an id; it is turned into an index like the other stored
  // places.
  record->newLine = lines_->IndexOfLine(row_line);
  record->newJunction = index;
  std::int32_t old_number = 0;
  std::uint16_t old_kind = kLineEndNone;
  lines_->GetLineEnd(line, &record->oldEnd.target, &old_number, &old_kind);
  record->oldEnd.number = old_number;
  record->oldEnd.kind = old_kind;
  record->newEnd.target = text;
  record->newEnd.number = number;
  record->newEnd.kind = static_cast<std::uint16_t>(kind);
  Add(std::move(record));
}

// The records for condition edits hold an index but no box, so this one tells which item the step
// is about.
void DFlowUndoRedoC::RecordTargetBox(const DDSuperC& item) {
  if (lock_ != 0 || !pending_) return;
  auto record = std::make_unique<UNDOREDO_TARGET_BOX>();
  if (!PlaceOf(item.GetId(), record->lineIndex, record->position)) return;
  record->name = item.GetName();
  Add(std::move(record));
}

void DFlowUndoRedoC::RecordAddBranchCondition(const DDSuperC& item, const std::string& expression,
                                              const std::string& explanation, const std::string& execute,
                                              std::uint32_t destination) {
  if (lock_ != 0 || !pending_) return;
  auto record = std::make_unique<UNDOREDO_ADD_BRANCH_CONDITION>();
  record->expression = expression;
  record->explanation = explanation;
  record->execute = execute;
  record->destination = destination;
  // The record follows the append, so the new condition is the last one; several new conditions
  // share the destination of an arm still to be made, which therefore cannot tell them apart.
  const DDBranchC* branching = AsBranching(&item);
  record->index = -1;
  if (branching != nullptr && branching->GetConditionCount() > 0) {
    const BRANCH_CONDITION& last = branching->Conditions().back();
    // The item's text is compared with the row-safe form of the argument, while the record keeps
    // the argument unchanged. If the last of three conditions matches in text and destination, the
    // index is 2; otherwise the destination is looked up.
    record->index = last.expression == RowSafeText(expression) && last.destination == destination
                        ? branching->GetConditionCount() - 1
                        : branching->FindConditionByDestination(destination);
  }
  Add(std::move(record));
}

// Shared by the three text changes. The old text is taken from the item, so the call must come
// before the edit; an index outside the condition list records nothing.
void DFlowUndoRedoC::RecordConditionText(int kind, const DDSuperC& item, int index, const std::string& text) {
  if (lock_ != 0 || !pending_) return;
  const DDBranchC* branching = AsBranching(&item);
  if (branching == nullptr || index < 0 || index >= branching->GetConditionCount()) return;
  const BRANCH_CONDITION& condition = branching->Conditions()[static_cast<std::size_t>(index)];
  auto record = std::make_unique<UNDOREDO_CHANGE_CONDITION_TEXT>(kind);
  record->index = index;
  record->newText = text;
  // A kind other than expression or explanation is treated as the execute text.
  record->oldText = kind == kConditionExpression ? condition.expression
                    : kind == kConditionExplain  ? condition.explanation
                                                 : condition.execute;
  Add(std::move(record));
}

void DFlowUndoRedoC::RecordChangeConditionExplain(const DDSuperC& item, int index, const std::string& text) {
  RecordConditionText(kConditionExplain, item, index, text);
}

void DFlowUndoRedoC::RecordChangeConditionExpression(const DDSuperC& item, int index, const std::string& text) {
  RecordConditionText(kConditionExpression, item, index, text);
}

void DFlowUndoRedoC::RecordChangeConditionExecute(const DDSuperC& item, int index, const std::string& text) {
  RecordConditionText(kConditionExecute, item, index, text);
}

// Must run before the condition is removed, since its texts, its arm's first item and the rejoin
// place are read through it. Unlike the copies of FillConditions, this record keeps the
// destination id as well.
void DFlowUndoRedoC::RecordDeleteBranchCondition(const DDSuperC& item, int index) {
  if (lock_ != 0 || !pending_ || lines_ == nullptr || items_ == nullptr) return;
  const DDBranchC* branching = AsBranching(&item);
  if (branching == nullptr || index < 0 || index >= branching->GetConditionCount()) return;
  const BRANCH_CONDITION& condition = branching->Conditions()[static_cast<std::size_t>(index)];
  auto record = std::make_unique<UNDOREDO_DELETE_BRANCH_CONDITION>();
  record->expression = condition.expression;
  record->explanation = condition.explanation;
  record->execute = condition.execute;
  record->destination = condition.destination;
  // A sole "Other" or "Z" condition gets a marker in place of its index 0. The same expression as
  // the second of two conditions is recorded with index 1.
  record->index =
      branching->GetConditionCount() == 1 && IsOtherExpression(condition.expression) ? kOnlyOtherCondition : index;
  if (condition.destination != 0) RejoinPlaceOf(condition.destination, record->rejoinLine, record->rejoinPosition);
  if (const std::uint32_t first = FirstItemOfArm(*branching, condition.destination);
      items_->GetItem(first) != nullptr) {
    record->itemName = items_->GetItemName(first);
    record->itemTitle = items_->GetItemTitle(first);
  }
  Add(std::move(record));
}

// No item is passed, so the two indexes are stored as given, without a check against a condition
// list.
void DFlowUndoRedoC::RecordMoveBranchCondition(int from, int to) {
  if (lock_ != 0 || !pending_) return;
  auto record = std::make_unique<UNDOREDO_MOVE_BRANCH_CONDITION>();
  record->oldIndex = from;
  record->newIndex = to;
  Add(std::move(record));
}
