#include "flowfile/flowdataman.h"

#include "core/strutil.h"
#include "flowfile/flwobj.h"

void DFlowDataManC::MarkModified() {
  if (owner_ != nullptr) owner_->SetModified();
}

void DFlowDataManC::RebuildIndexIfStale() const {
  if (index_generation_ == DDSuperC::IdChangeCount()) return;
  by_id_.clear();
  for (const auto& item : items_) by_id_.emplace(item->GetId(), item.get());
  index_generation_ = DDSuperC::IdChangeCount();
}

bool DFlowDataManC::IdInUse(std::uint32_t id) const {
  RebuildIndexIfStale();
  return by_id_.find(id) != by_id_.end();
}

std::uint32_t DFlowDataManC::AllocateItemId() {
  const std::uint32_t id = next_item_id_;
  for (std::uint32_t tries = 0; tries < 0x1000000; ++tries) {
    ++next_item_id_;
    if (next_item_id_ > kFlowIdMask) next_item_id_ = 1;
    if (!IdInUse(next_item_id_)) break;
  }
  return id;
}

std::uint32_t DFlowDataManC::CreateItem(int kind, std::uint32_t line) {
  const std::uint32_t id = AllocateItemId();
  std::unique_ptr<DDSuperC> item;
  switch (kind) {
    case kFlowStart:
    case kFlowEnd:
      item = std::make_unique<DDTermC>(line, id, kind);
      break;
    case kFlowScreen:
      item = std::make_unique<DDScreenC>(line, id);
      break;
    case kFlowBranch:
      item = std::make_unique<DDBranchC>(line, id, 1);
      break;
    case kFlowSubFlow:
      item = std::make_unique<DDOtherFlowC>(line, id);
      break;
    case kFlowCourse:
      item = std::make_unique<DDCourseC>(line, id);
      break;
    default:
      return 0;
  }
  RebuildIndexIfStale();
  by_id_.emplace(id, item.get());
  items_.push_back(std::move(item));
  MarkModified();
  return id;
}

void DFlowDataManC::DeleteItem(std::uint32_t item) {
  const int index = IndexOfItem(item);
  if (index < 0) return;
  RebuildIndexIfStale();
  items_.erase(items_.begin() + index);
  by_id_.erase(item);
  // Another item may carry the same id after a copy; it takes the index entry.
  for (const auto& other : items_) {
    if (other->GetId() == item) {
      by_id_.emplace(item, other.get());
      break;
    }
  }
  MarkModified();
}

DDSuperC* DFlowDataManC::GetItem(std::uint32_t item) {
  RebuildIndexIfStale();
  auto it = by_id_.find(item);
  return it == by_id_.end() ? nullptr : it->second;
}

const DDSuperC* DFlowDataManC::GetItem(std::uint32_t item) const {
  RebuildIndexIfStale();
  auto it = by_id_.find(item);
  return it == by_id_.end() ? nullptr : it->second;
}

int DFlowDataManC::GetItemKind(std::uint32_t item) const {
  const DDSuperC* p = GetItem(item);
  return p == nullptr ? kFlowNone : p->GetKind();
}

std::uint32_t DFlowDataManC::GetItemLine(std::uint32_t item) const {
  const DDSuperC* p = GetItem(item);
  return p == nullptr ? 0 : p->GetLineId();
}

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

DDSuperC* DFlowDataManC::FindItemByName(std::string_view name) {
  for (const auto& item : items_) {
    if (EqualsNoCaseMb(item->GetName(), name)) return item.get();
  }
  return nullptr;
}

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

int DFlowDataManC::IndexOfItem(std::uint32_t item) const {
  const DDSuperC* p = GetItem(item);
  if (p == nullptr) return -1;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].get() == p) return static_cast<int>(i);
  }
  return -1;
}

void DFlowDataManC::Clear() {
  items_.clear();
  by_id_.clear();
  index_generation_ = DDSuperC::IdChangeCount();
  next_item_id_ = 1;
}

void DFlowDataManC::ClearAndMark() {
  Clear();
  MarkModified();
}
