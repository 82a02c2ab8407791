/*
 * Owns the items of a flow and finds them by id. The item list is what counts; the id index is
 * derived from it and is rebuilt when the global count of id changes has moved on since it was
 * built. Items live in the arena, so deleting one runs its destructor while its memory stays until
 * Clear. Edits report to the owning flow through MarkModified, whereas MakeItem and Clear leave
 * that to their callers.
 */
#include "flowfile/flowdataman.h"

#include <cstdint>

#include "core/strutil.h"
#include "flowfile/flwobj.h"

void DFlowDataManC::MarkModified() {
  if (owner_ != nullptr) owner_->SetModified();
}

// When two items carry the same id, the one earlier in the list keeps the slot. The change count
// is stored last, marking the index as current until some item's id changes.
void DFlowDataManC::RebuildIndex() const {
  by_id_.clear();
  for (const auto& item : items_) {
    DDSuperC*& slot = by_id_.Slot(item->GetId());
    if (slot == nullptr) slot = item.get();
  }
  index_generation_ = DDSuperC::IdChangeCount();
}

// Hands out the id chosen last time and looks for the next free one. With 5 pending and 6 and 7
// taken, it returns 5 and stores 8. After kFlowIdMask it goes on at 1, never 0, because CreateItem
// returns 0 for failure. The bound on the tries ends the search even when every id is taken.
std::uint32_t DFlowDataManC::AllocateItemIdSearching() {
  const std::uint32_t id = next_item_id_;
  RebuildIndexIfStale();
  std::uint32_t next = id;
  for (std::uint32_t tries = 0; tries <= kFlowIdMask; ++tries) {
    next = next >= kFlowIdMask ? 1 : next + 1;
    if (by_id_.Find(next) == nullptr) break;
  }
  next_item_id_ = next;
  return id;
}

std::uint32_t DFlowDataManC::CreateItem(int kind, std::uint32_t line) {
  const DDSuperC* item = MakeItem(kind, line);
  if (item == nullptr) return 0;
  MarkModified();
  return item->GetId();
}

// The id is drawn before the kind is looked at, so an unknown kind returns null but still uses one
// up.
DDSuperC* DFlowDataManC::MakeItem(int kind, std::uint32_t line) {
  const std::uint32_t id = AllocateItemId();
  DDSuperC* item = nullptr;
  switch (kind) {
    case kFlowStart:
    case kFlowEnd:
      item = arena_.New<DDTermC>(line, id, kind);
      break;
    // Their conditions live in the arena too.
    case kFlowScreen:
      item = arena_.New<DDScreenC>(line, id, &arena_);
      break;
    case kFlowBranch:
      item = arena_.New<DDBranchC>(line, id, 1, &arena_);
      break;
    case kFlowSubFlow:
      item = arena_.New<DDOtherFlowC>(line, id);
      break;
    case kFlowCourse:
      item = arena_.New<DDCourseC>(line, id);
      break;
    default:
      return nullptr;
  }
  items_.emplace_back(item);
  // The index is current: AllocateItemId brought it up to date, and nothing since changed an id.
  DDSuperC*& slot = by_id_.Slot(id);
  // An item already holding this id keeps the entry, the same rule as in RebuildIndex.
  if (slot == nullptr) slot = item;
  return item;
}

// Removes the item only; the member list of its line is not touched here.
void DFlowDataManC::DeleteItem(std::uint32_t item) {
  const int index = IndexOfItem(item);
  if (index < 0) return;
  // The index is patched by hand below instead of being rebuilt, so it must be current first.
  RebuildIndexIfStale();
  items_.erase(items_.begin() + index);
  by_id_.Erase(item);
  // Another item may carry the same id after a copy; it takes the index entry.
  for (const auto& other : items_) {
    if (other->GetId() == item) {
      by_id_.Slot(item) = other.get();
      break;
    }
  }
  MarkModified();
}

int DFlowDataManC::GetItemKind(std::uint32_t item) const {
  const DDSuperC* p = GetItem(item);
  return p == nullptr ? kFlowNone : p->GetKind();
}

std::uint32_t DFlowDataManC::GetItemLine(std::uint32_t item) const {
  const DDSuperC* p = GetItem(item);
  return p == nullptr ? 0 : p->GetLineId();
}

// Changes only the line id stored in the item, not the member lists of the lines.
void DFlowDataManC::SetItemLine(std::uint32_t item, std::uint32_t line) {
  DDSuperC* p = GetItem(item);
  if (p == nullptr) return;
  p->SetLineId(line);
  MarkModified();
}

std::string DFlowDataManC::GetItemName(std::uint32_t item) const {
  const DDSuperC* p = GetItem(item);
  return p == nullptr ? std::string() : p->GetName();
}

std::string DFlowDataManC::GetItemTitle(std::uint32_t item) const {
  const DDSuperC* p = GetItem(item);
  return p == nullptr ? std::string() : p->GetTitle();
}

// The first match in list order wins, without regard to case.
DDSuperC* DFlowDataManC::FindItemByName(std::string_view name) {
  for (const auto& item : items_) {
    if (EqualsNoCaseMb(item->GetName(), name)) return item.get();
  }
  return nullptr;
}

// The pointers stay owned by this object and are valid only until their item is deleted or the
// model cleared.
void DFlowDataManC::FindItemsByName(std::string_view name, std::vector<DDSuperC*>& out) {
  out.clear();
  for (const auto& item : items_) {
    if (EqualsNoCaseMb(item->GetName(), name)) out.push_back(item.get());
  }
}

void DFlowDataManC::GetItemIds(FlowIdList& out) const {
  out.clear();
  out.reserve(items_.size());
  for (const auto& item : items_) out.push_back(item->GetId());
}

// Compares pointers, not ids: among items sharing an id, the position is that of the one the index
// holds.
int DFlowDataManC::IndexOfItem(std::uint32_t item) const {
  const DDSuperC* p = GetItem(item);
  if (p == nullptr) return -1;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].get() == p) return static_cast<int>(i);
  }
  return -1;
}

void DFlowDataManC::Reserve(std::size_t count) {
  items_.reserve(count);
  // Ids start at 1 and slot 0 stays unused, so 10 items need 11 slots.
  by_id_.Reserve(count + 1);
}

void DFlowDataManC::Clear() {
  // The order matters: the items' destructors run while the bytes they may view and the arena
  // memory they lie in still exist. Only then are both given back.
  items_.clear();
  kept_bytes_.reset();
  kept_data_ = nullptr;
  kept_size_ = 0;
  older_bytes_.clear();
  arena_.Release();
  by_id_.clear();
  // An empty index matches an empty list, so it counts as current without a rebuild.
  index_generation_ = DDSuperC::IdChangeCount();
  next_item_id_ = 1;
}

void DFlowDataManC::KeepBytes(std::shared_ptr<const char> bytes, std::size_t size) {
  // Null or the block already held changes nothing, not even the stored size.
  if (bytes == kept_bytes_ || bytes == nullptr) return;
  // Items may still view the bytes kept before: those stay too.
  if (kept_bytes_ != nullptr) older_bytes_.push_back(std::move(kept_bytes_));
  kept_bytes_ = std::move(bytes);
  kept_data_ = kept_bytes_.get();
  kept_size_ = size;
}

void DFlowDataManC::ClearAndMark() {
  Clear();
  MarkModified();
}
