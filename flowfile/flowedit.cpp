// Changes of a screen group's model as a whole: deleting items and arms, moving returns, merging
// another flow, refreshing titles. Each keeps the model's rules: the first arm of a branching item
// has no line and, with the branch-data flag set, its item is the next main-line item; every other
// arm has its own line owned by the branching item; a line's return item lists the line among its
// returning lines.
#include <algorithm>

#include "flowfile/flwobj.h"

namespace {

// The line's return item no longer lists the line.
void DropFromReturnItem(const DFlowLineManC& lines, DFlowDataManC& items, std::uint32_t line) {
  const std::int32_t ret = lines.GetLineReturn(line);
  if (ret <= 0) return;
  if (DDSuperC* back = items.GetItem(static_cast<std::uint32_t>(ret))) back->RemoveReturnLine(line);
}

}  // namespace

// Asks the course environment for the current title behind a screen or sub screen group. Other
// kinds, and titles that cannot be had, give false; true means a title was found, even one equal
// to the old.
bool DFlwObjC::RefreshTitle(std::uint32_t id) {
  DDSuperC* item = DataMan().GetItem(id);
  if (item == nullptr) return false;
  std::string title;
  bool got = false;
  if (item->GetKind() == kFlowScreen) {
    got = env_->GetScreenTitle(item->GetName(), title);
  } else if (item->GetKind() == kFlowSubFlow) {
    got = env_->GetFlowTitle(item->GetName(), title);
  }
  if (!got) return false;
  // Both sides of the comparison are stored texts, because SetTitle passes the title through
  // RowSafeText. Compared with the raw title, a text altered by that step would mark the flow
  // modified on every refresh.
  const std::string before = item->GetTitle();
  item->SetTitle(title);
  if (item->GetTitle() != before) SetModified();
  return true;
}

// Changes both sides of a return together: the item's list and the return id in each line. An id
// of 0 changes nothing, so callers may pass a next item that does not exist.
void DFlwObjC::MoveReturns(std::uint32_t from, std::uint32_t to) {
  if (from == 0 || to == 0) return;
  DDSuperC* source = DataMan().GetItem(from);
  DDSuperC* target = DataMan().GetItem(to);
  if (source == nullptr || target == nullptr) return;
  target->TakeReturnLines(*source);
  // Goes by the return id of each line, since the source's own list is already empty here.
  for (int i = 0; i < LineMan().GetLineCount(); ++i) {
    const std::uint32_t line = LineMan().GetLineIdAt(i);
    if (LineMan().GetLineReturn(line) == static_cast<std::int32_t>(from)) {
      LineMan().SetLineReturn(line, static_cast<std::int32_t>(to));
    }
  }
  SetModified();
}

void DFlwObjC::DeleteLineItems(std::uint32_t line, std::uint32_t item) {
  if (line != kNoLine) {
    while (LineMan().GetMemberCount(line) > 0) {
      const std::uint32_t member = LineMan().GetMemberAt(line, 0, 0);
      LineMan().RemoveMemberAt(line, 0);
      DataMan().DeleteItem(member);
    }
    return;
  }
  LineMan().RemoveMember(0, item);
  DataMan().DeleteItem(item);
}

// Removes an arm and the items on it. With a real `line`, `item` is ignored; kNoLine means the
// first arm of `item`, which has no line and is found by destination 0.
void DFlwObjC::DeleteArm(std::uint32_t line, std::uint32_t item) {
  if (line != kNoLine) {
    DropFromReturnItem(LineMan(), DataMan(), line);
    DDBranchC* owner = DataMan().GetBranching(LineMan().GetLineOwner(line));
    if (owner == nullptr || (owner->GetKind() != kFlowScreen && owner->GetKind() != kFlowBranch)) return;
    const int index = owner->FindConditionByDestination(line);
    if (index < 0) return;
    owner->DeleteCondition(index);
    DeleteLineItems(line, 0);
    LineMan().DeleteLine(line);
    SetModified();
    return;
  }
  DDBranchC* owner = DataMan().GetBranching(item);
  if (owner == nullptr) return;
  const int index = owner->FindConditionByDestination(0);
  if (index >= 0) owner->DeleteCondition(index);
  if (owner->GetBranchData() != 0) {
    const std::uint32_t next = LineMan().GetMemberAt(0, item, 1);
    if (next != 0) {
      // Arms returning to the removed item come back to the item after it instead.
      MoveReturns(next, LineMan().GetMemberAt(0, next, 1));
      LineMan().RemoveMember(0, next);
      DataMan().DeleteItem(next);
    }
    owner->SetBranchData(0);
  }
  SetModified();
}

// Removes the arm and its line without calling DeleteLineItems. Gives 0 when done, -1 when no
// condition leads to the line, and the owner's kind (7 when absent) when that is neither screen
// nor branch.
int DFlwObjC::DeleteArmLine(std::uint32_t line) {
  const std::uint32_t owner_id = LineMan().GetLineOwner(line);
  const int kind = DataMan().GetItemKind(owner_id);
  if (kind != kFlowScreen && kind != kFlowBranch) return kind;
  DDBranchC* owner = DataMan().GetBranching(owner_id);
  const int index = owner->FindConditionByDestination(line);
  if (index < 0) return -1;
  owner->DeleteCondition(index);
  DropFromReturnItem(LineMan(), DataMan(), line);
  LineMan().DeleteLine(line);
  return 0;
}

// Gives 1 when the item is deleted. Gives 0, before any change, for an absent item, a start or end
// screen, a main-line item with none before it, or a main-line screen or branch with none after
// it.
int DFlwObjC::DeleteItem(std::uint32_t id) {
  DDSuperC* x = DataMan().GetItem(id);
  if (x == nullptr) return 0;
  const int kind = x->GetKind();
  if (kind != kFlowScreen && kind != kFlowBranch && kind != kFlowSubFlow && kind != kFlowCourse) return 0;
  const bool on_main = LineMan().IndexOfMember(0, id) >= 0;

  // Is X the first-arm item of the item before it? (A course jump can be one too.)
  DDBranchC* arm_owner = nullptr;
  if (on_main) {
    const std::uint32_t before = LineMan().GetMemberAt(0, id, -1);
    DDSuperC* previous = DataMan().GetItem(before);
    if (previous == nullptr) return 0;
    DDBranchC* branching = AsBranching(previous);
    const int previous_kind = previous->GetKind();
    if (branching != nullptr && (previous_kind == kFlowBranch || previous_kind == kFlowScreen) &&
        branching->GetConditionCount() > 0 && branching->GetBranchData() != 0) {
      arm_owner = branching;
    }
  }

  DDBranchC* x_branching = AsBranching(x);
  if (on_main && (kind == kFlowBranch || kind == kFlowScreen)) {
    const std::uint32_t after = LineMan().GetMemberAt(0, id, 1);
    if (after == 0) return 0;
    const int after_kind = DataMan().GetItemKind(after);
    // The next item belongs to this one's first arm and goes too. Clearing the flag here keeps the
    // DeleteArm call below from taking yet another item. A sub screen group or course jump in this
    // place is left to that call, which still finds the flag set.
    if ((after_kind == kFlowScreen || after_kind == kFlowBranch) && x_branching->GetConditionCount() > 0 &&
        x_branching->GetBranchData() != 0) {
      const std::uint32_t following = LineMan().GetMemberAt(0, after, 1);
      if (!DataMan().GetItem(after)->ReturnLines().empty()) MoveReturns(after, following);
      LineMan().RemoveMember(0, after);
      DataMan().DeleteItem(after);
      x_branching->SetBranchData(0);
    }
  }

  if (x_branching != nullptr && x_branching->GetConditionCount() > 0) {
    FlowIdList destinations;
    x_branching->GetDestinations(destinations);
    // The list is a copy, because DeleteArm erases conditions. Destinations 0, 5, 7 are handled as
    // 7, 5, then kNoLine, by which DeleteArm knows the first arm.
    for (auto it = destinations.rbegin(); it != destinations.rend(); ++it) {
      DeleteArm(*it == 0 ? kNoLine : *it, id);
    }
  }

  if (kind == kFlowCourse) env_->MarkLinkedCoursesChanged();

  const std::uint32_t line = x->GetLineId();
  if (!x->ReturnLines().empty()) MoveReturns(id, LineMan().GetMemberAt(line, id, 1));
  LineMan().RemoveMember(line, id);
  DataMan().DeleteItem(id);
  // The deleted item was its predecessor's first-arm item; a flag left set would claim the item
  // that now follows.
  if (arm_owner != nullptr) arm_owner->SetBranchData(0);
  SetModified();
  return 1;
}

// Copies the other flow's items, except start and end, in passes: items and new lines first, then
// line members, the main line and the returns. The later passes translate ids through the maps,
// which must be complete by then.
int DFlwObjC::InsertFlow(bool at_start, const DFlwObjC& source) {
  const FlowShortIdList* main = LineMan().Members(0);
  std::uint32_t insert_before = 0;
  if (main != nullptr && !main->empty()) insert_before = at_start ? LineMan().GetMemberAt(0, 0, 1) : main->back();

  const DFlowDataManC& source_items = source.DataMan();
  const DFlowLineManC& source_lines = source.LineMan();
  LineIdMap item_map;
  LineIdMap line_map;

  FlowIdList source_ids;
  source_items.GetItemIds(source_ids);
  // Remapping needs a second loop over these ids, since an item can list a returning line whose
  // owner is copied after it.
  FlowIdList new_ids;
  for (std::uint32_t source_id : source_ids) {
    const DDSuperC* original = source_items.GetItem(source_id);
    const int kind = original->GetKind();
    if (kind == kFlowStart || kind == kFlowEnd) continue;
    const std::uint32_t new_id = DataMan().CreateItem(kind, 0);
    if (new_id == 0) continue;
    DDSuperC* copy = DataMan().GetItem(new_id);
    copy->Copy(*original);
    copy->id_ = new_id;  // Copy took the source's id; the new item keeps its own
    item_map.emplace_back(source_id, new_id);
    new_ids.push_back(new_id);
    if (DDBranchC* branching = AsBranching(copy)) {
      FlowIdList destinations;
      branching->GetDestinations(destinations);
      for (std::uint32_t d : destinations) {
        std::uint32_t existing = 0;
        if (d != 0 && !MapId(line_map, d, existing)) line_map.emplace_back(d, LineMan().CreateLine(new_id));
      }
      for (int c = 0; c < branching->GetConditionCount(); ++c) {
        std::uint32_t d = 0;
        branching->GetCondition(c, nullptr, nullptr, &d, nullptr);
        std::uint32_t to = 0;
        // Destination 0 is never entered in the map, so a first arm keeps 0 and continues on its
        // item's line.
        branching->SetConditionDestination(c, MapId(line_map, d, to) ? to : 0);
      }
    }
  }
  // Copy's id change is done; the item index catches up on its next use.
  for (std::uint32_t new_id : new_ids) DataMan().GetItem(new_id)->RemapIds(line_map);

  for (const auto& [source_line, new_line] : line_map) {
    const FLOW_LINE* source = source_lines.FindLine(source_line);
    if (source == nullptr) continue;
    for (std::uint32_t m : source->members) {
      std::uint32_t to = 0;
      if (MapId(item_map, m, to)) LineMan().InsertMember(new_line, to);
    }
    // The line's end (return, jump, end of course) comes along with the arm.
    if (const LINE_END_INFO* end = source->line_end.get()) {
      LineMan().SetLineEnd(new_line, &end->target, end->number, end->kind);
    }
  }

  if (const FlowShortIdList* source_main = source_lines.Members(0)) {
    for (std::uint32_t m : *source_main) {
      std::uint32_t to = 0;
      // Each item goes in before the same fixed item, which keeps the order: 8, then 9, before 2
      // gives 8, 9, 2.
      if (MapId(item_map, m, to)) LineMan().InsertMember(0, to, insert_before);
    }
  }

  for (const auto& [source_line, new_line] : line_map) {
    const std::int32_t source_return = source_lines.GetLineReturn(source_line);
    std::uint32_t to = 0;
    if (source_return > 0 && MapId(item_map, static_cast<std::uint32_t>(source_return), to)) {
      LineMan().SetLineReturn(new_line, static_cast<std::int32_t>(to));
    } else {
      // Start and end were not copied, so a return to the source's end comes here, as does a line
      // without a return item. The item at the insertion point does not list the new line yet, so
      // it is added.
      LineMan().SetLineReturn(new_line, static_cast<std::int32_t>(insert_before));
      if (DDSuperC* t = DataMan().GetItem(insert_before)) t->AddReturnLine(new_line);
    }
  }
  return 1;
}
