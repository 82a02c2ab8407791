/*
 * Keeps an ordered array of lines, each holding an ordered list of item ids, and answers position
 * questions about them. Creation allocates an id, picks a place in the array and updates two
 * indexes, one from id to line and one from owner to line count; deletion undoes this, so array,
 * indexes and tail_run_ must change together. Lookups by id use the index, while array positions
 * are found by scanning because inserts and erases shift them. Content edits mark the owning
 * object modified, whereas the marked sets and per-line values are scratch and do not.
 */
#include "flowfile/flowlineman.h"

#include <algorithm>

#include "flowfile/flwobj.h"

void DFlowLineManC::MarkModified() {
  if (owner_ != nullptr) owner_->SetModified();
}

// The id returned was reserved by the previous allocation; the search only picks the one to
// reserve next. It steps over ids in use, so with id 7 returned and 8 and 9 taken, 10 is stored.
std::uint32_t DFlowLineManC::AllocateLineIdSearching() {
  const std::uint32_t id = next_line_id_;
  std::uint32_t next = id;
  for (std::uint32_t tries = 0; tries <= kFlowIdMask; ++tries) {
    next = (next + 1) & kFlowIdMask;
    if (by_id_.Find(next) == nullptr) break;
  }
  next_line_id_ = next;
  return id;
}

std::uint32_t DFlowLineManC::CreateLine(std::uint32_t owner_item) {
  const std::uint32_t id = MakeLine(owner_item)->id;
  MarkModified();
  return id;
}

// Marks nothing itself, so CreateLine adds that while CreateReadLine leaves it out. The returned
// pointer stays good when the array grows or shifts, because the array moves only the owning
// pointers.
FLOW_LINE* DFlowLineManC::MakeLine(std::uint32_t owner_item) {
  FlowArenaPtr<FLOW_LINE> line(arena_.New<FLOW_LINE>());
  line->id = AllocateLineId();
  line->owner = owner_item;
  FLOW_LINE* raw = line.get();

  // The new line goes before the last line of another owner that follows the first line of the
  // same owner; without such a line it is appended.
  const int count = GetLineCount();
  int position = count;
  // The reference is held until the increment at the end, so owner_counts_ must not be touched in
  // between.
  int& owner_count = owner_counts_.Slot(owner_item);
  const int same_owner = owner_count;
  if (same_owner > 0 && count > 0) {
    if (lines_.back()->owner != owner_item) {
      // With owners 0, 5, 7, 7 a new line of 5 goes to index 3, giving 0, 5, 7, 5, 7.
      position = count - 1;
    } else if (same_owner > tail_run_) {
      // The array ends in a run of this owner, but more of its lines stand earlier, so the place
      // is just before the line preceding that run. Owners 5, 7, 5, 5 have a run of 2, so the new
      // line goes to index 4 - 1 - 2 = 1.
      position = count - 1 - tail_run_;
    }
  }
  if (position == count) {
    tail_run_ = (count > 0 && lines_.back()->owner == owner_item) ? tail_run_ + 1 : 1;
    lines_.push_back(std::move(line));
  } else {
    // Inserting right before the last line puts another owner next to it, which cuts the run to 1.
    // An insert further forward leaves the run as it was.
    if (position == count - 1) tail_run_ = 1;
    lines_.insert(lines_.begin() + position, std::move(line));
  }
  by_id_.Slot(raw->id) = raw;
  ++owner_count;
  return raw;
}

// Needed after an erase, which can join two runs: owners 5, 7, 5 have a run of 1, and without the
// 7 it becomes 2.
void DFlowLineManC::RecountTail() {
  tail_run_ = 0;
  if (lines_.empty()) return;
  const std::uint32_t owner = lines_.back()->owner;
  for (auto it = lines_.rbegin(); it != lines_.rend() && (*it)->owner == owner; ++it) ++tail_run_;
}

void DFlowLineManC::DeleteLine(std::uint32_t line) {
  const int index = IndexOfLine(line);
  if (index < 0) return;
  const std::uint32_t owner = lines_[static_cast<std::size_t>(index)]->owner;
  if (--owner_counts_.Slot(owner) <= 0) owner_counts_.Erase(owner);
  by_id_.Erase(line);
  lines_.erase(lines_.begin() + index);
  RecountTail();
  std::erase(marked_, line);
  std::erase(marked_second_, line);
  // Values are matched to lines by array index, so the same index is dropped here to keep later
  // lines on their own values.
  if (index < static_cast<int>(values_.size())) values_.erase(values_.begin() + index);
  MarkModified();
}

int DFlowLineManC::IndexOfLine(std::uint32_t line) const {
  if (by_id_.Find(line) == nullptr) return -1;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i]->id == line) return static_cast<int>(i);
  }
  return -1;
}

int DFlowLineManC::GetMemberCount(std::uint32_t line) const {
  const FLOW_LINE* l = FindLine(line);
  return l == nullptr ? 0 : static_cast<int>(l->members.size());
}

void DFlowLineManC::InsertMember(std::uint32_t line, std::uint32_t item, std::uint32_t before) {
  FLOW_LINE* l = FindLine(line);
  if (l == nullptr) return;
  if (before == 0) {
    l->members.push_back(item);
  } else {
    auto it = std::find(l->members.begin(), l->members.end(), before);
    if (it != l->members.end()) l->members.InsertAt(static_cast<std::size_t>(it - l->members.begin()), item);
  }
  MarkModified();
}

// Removes the first occurrence only. An item that is not on the line leaves the members alone, yet
// the owner is still marked; a missing line returns before that.
void DFlowLineManC::RemoveMember(std::uint32_t line, std::uint32_t item) {
  FLOW_LINE* l = FindLine(line);
  if (l == nullptr) return;
  auto it = std::find(l->members.begin(), l->members.end(), item);
  if (it != l->members.end()) l->members.EraseAt(static_cast<std::size_t>(it - l->members.begin()));
  MarkModified();
}

void DFlowLineManC::RemoveMemberAt(std::uint32_t line, int position) {
  FLOW_LINE* l = FindLine(line);
  if (l == nullptr) return;
  if (position >= 0 && position < static_cast<int>(l->members.size())) {
    l->members.EraseAt(static_cast<std::size_t>(position));
  }
  MarkModified();
}

std::uint32_t DFlowLineManC::GetMemberAt(std::uint32_t line, std::uint32_t from, int offset) const {
  const FLOW_LINE* l = FindLine(line);
  if (l == nullptr) return 0;
  // The wide type keeps position plus any int offset from overflowing. On members 11, 12, 13, from
  // 12 with offset 1 gives 13, and offset -2 gives position -1, hence 0.
  long long position = 0;
  if (from != 0) {
    auto it = std::find(l->members.begin(), l->members.end(), from);
    if (it == l->members.end()) return 0;
    position = it - l->members.begin();
  }
  position += offset;
  if (position < 0 || position >= static_cast<long long>(l->members.size())) return 0;
  return l->members[static_cast<std::size_t>(position)];
}

void DFlowLineManC::GetMembers(std::uint32_t line, FlowIdList& out) const {
  out.clear();
  if (const FLOW_LINE* l = FindLine(line)) out.assign(l->members.begin(), l->members.end());
}

std::uint32_t DFlowLineManC::GetMemberByPosition(int line_index, int position) const {
  if (line_index < 0 || line_index >= GetLineCount()) return 0;
  const FlowShortIdList& members = lines_[static_cast<std::size_t>(line_index)]->members;
  if (position < 0 || position >= static_cast<int>(members.size())) return 0;
  return members[static_cast<std::size_t>(position)];
}

int DFlowLineManC::IndexOfMember(std::uint32_t line, std::uint32_t item) const {
  const FLOW_LINE* l = FindLine(line);
  if (l == nullptr) return -1;
  auto it = std::find(l->members.begin(), l->members.end(), item);
  return it == l->members.end() ? -1 : static_cast<int>(it - l->members.begin());
}

std::uint32_t DFlowLineManC::FindLineOfItem(std::uint32_t item) const {
  for (const auto& l : lines_) {
    if (std::find(l->members.begin(), l->members.end(), item) != l->members.end()) return l->id;
  }
  return kNoLine;
}

// The order of a and b does not matter: on 11, 12, 13, 14 both (11, 14) and (14, 11) give 12, 13
// in line order. Neighbours return 1 with an empty list, so test the result, not the list.
int DFlowLineManC::GetItemsBetween(std::uint32_t a, std::uint32_t b, FlowIdList& out) const {
  out.clear();
  const std::uint32_t line = FindLineOfItem(a);
  if (line == kNoLine) return 0;
  const int pa = IndexOfMember(line, a);
  const int pb = IndexOfMember(line, b);
  if (pa < 0 || pb < 0) return 0;
  const FlowShortIdList& members = FindLine(line)->members;
  for (int i = std::min(pa, pb) + 1; i < std::max(pa, pb); ++i) out.push_back(members[static_cast<std::size_t>(i)]);
  return 1;
}

int DFlowLineManC::IsForwardLine(std::uint32_t line) const {
  const FLOW_LINE* l = FindLine(line);
  // Return items of 0 and -1 are not item ids and must be turned away before the cast to unsigned
  // below.
  if (l == nullptr || l->owner == 0 || l->return_item <= 0) return 1;
  const std::uint32_t owner = l->owner;
  const auto ret = static_cast<std::uint32_t>(l->return_item);
  const std::uint32_t owner_line = FindLineOfItem(owner);
  const std::uint32_t return_line = FindLineOfItem(ret);
  if (owner_line == kNoLine || return_line == kNoLine || owner_line != return_line) return 1;
  return IndexOfMember(owner_line, owner) < IndexOfMember(owner_line, ret) ? 1 : 0;
}

// The check keeps each line in the list once, and the list keeps marking order.
void DFlowLineManC::MarkLine(std::uint32_t line) {
  if (!IsLineMarked(line)) marked_.push_back(line);
}

bool DFlowLineManC::IsLineMarked(std::uint32_t line) const {
  return std::find(marked_.begin(), marked_.end(), line) != marked_.end();
}

void DFlowLineManC::MarkLineSecond(std::uint32_t line) {
  if (!IsLineMarkedSecond(line)) marked_second_.push_back(line);
}

bool DFlowLineManC::IsLineMarkedSecond(std::uint32_t line) const {
  return std::find(marked_second_.begin(), marked_second_.end(), line) != marked_second_.end();
}

// Values have room only after ResetLineValues or SetLineValues has sized them; until then this
// returns -1 and stores nothing.
int DFlowLineManC::SetLineValue(std::uint32_t line, std::int32_t value) {
  const int index = IndexOfLine(line);
  if (index < 0 || index >= static_cast<int>(values_.size())) return -1;
  values_[static_cast<std::size_t>(index)] = value;
  return index;
}

std::int32_t DFlowLineManC::GetLineValue(std::uint32_t line) const {
  const int index = IndexOfLine(line);
  if (index < 0 || index >= static_cast<int>(values_.size())) return 0;
  return values_[static_cast<std::size_t>(index)];
}

// The defaults -1 and 0xFFFF mean "leave as it is", so neither can be stored through this call.
// Passing only a number keeps the target and kind set earlier.
int DFlowLineManC::SetLineEnd(std::uint32_t line, const std::string* target, std::int32_t number,
                              std::uint16_t kind) {
  FLOW_LINE* l = FindLine(line);
  if (l == nullptr) return 0;
  if (!l->line_end) l->line_end = std::make_unique<LINE_END_INFO>();
  if (target != nullptr) l->line_end->target = RowSafeText(*target);
  if (number != -1) l->line_end->number = number;
  if (kind != 0xFFFF) l->line_end->kind = kind;
  MarkModified();
  return 1;
}

// A missing line and a line without an end fill the outputs alike; only the return value tells
// them apart.
bool DFlowLineManC::GetLineEnd(std::uint32_t line, std::string* target, std::int32_t* number,
                               std::uint16_t* kind) const {
  const FLOW_LINE* l = FindLine(line);
  const LINE_END_INFO none;
  const LINE_END_INFO& end = (l != nullptr && l->line_end) ? *l->line_end : none;
  if (target != nullptr) *target = end.target;
  if (number != nullptr) *number = end.number;
  if (kind != nullptr) *kind = end.kind;
  return l != nullptr;
}

void DFlowLineManC::Reserve(std::size_t count) {
  lines_.reserve(count);
  by_id_.Reserve(count);
  // Owners are items, of which there are about as many as lines.
  owner_counts_.Reserve(count);
}

void DFlowLineManC::Clear() {
  // The lines must be destroyed before the arena gives up the memory they live in.
  lines_.clear();
  arena_.Release();
  by_id_.clear();
  owner_counts_.clear();
  tail_run_ = 0;
  marked_.clear();
  marked_second_.clear();
  values_.clear();
  next_line_id_ = 0;
}

void DFlowLineManC::ClearAndMark() {
  Clear();
  MarkModified();
}
