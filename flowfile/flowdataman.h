// The flow items of one screen group, with the ids it hands out to them (1..0xFFFFFF, never 0).
// Owned by the flow file object; every change marks that object modified.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "flowfile/flowarena.h"
#include "flowfile/flowitem.h"

class DFlwObjC;

class DFlowDataManC {
 public:
  // `owner` (may be null) is marked modified on every change.
  explicit DFlowDataManC(DFlwObjC* owner) : owner_(owner) {}
  virtual ~DFlowDataManC() = default;
  DFlowDataManC(const DFlowDataManC&) = delete;
  DFlowDataManC& operator=(const DFlowDataManC&) = delete;

  // A new item of `kind` (0 start, 1 end, 2 screen, 3 branch, 5 sub screen group, 6 course jump)
  // on `line`; returns its id. Any other kind creates nothing and returns 0 (an id is used up all
  // the same).
  std::uint32_t CreateItem(int kind, std::uint32_t line);
  // The same for a reader that fills the manager after ClearAndMark: the item itself (null where
  // CreateItem gives 0), without marking the owner again, which the clear did.
  DDSuperC* CreateReadItem(int kind, std::uint32_t line) { return MakeItem(kind, line); }
  void DeleteItem(std::uint32_t item);

  // Null when absent. Inline: a read looks up every item it makes.
  DDSuperC* GetItem(std::uint32_t item) {
    RebuildIndexIfStale();
    return by_id_.Find(item);
  }
  const DDSuperC* GetItem(std::uint32_t item) const {
    RebuildIndexIfStale();
    return by_id_.Find(item);
  }
  DDBranchC* GetBranching(std::uint32_t item) { return AsBranching(GetItem(item)); }
  // 7 when absent.
  int GetItemKind(std::uint32_t item) const;
  // 0 when absent.
  std::uint32_t GetItemLine(std::uint32_t item) const;
  void SetItemLine(std::uint32_t item, std::uint32_t line);
  // "" when absent.
  std::string GetItemName(std::uint32_t item) const;
  std::string GetItemTitle(std::uint32_t item) const;

  // The first item, in creation order, whose name equals `name` without regard to case; null when
  // none.
  DDSuperC* FindItemByName(std::string_view name);
  // Empties `out` and adds every such item.
  void FindItemsByName(std::string_view name, std::vector<DDSuperC*>& out);
  // The ids in creation order.
  void GetItemIds(FlowIdList& out) const;
  int GetItemCount() const { return static_cast<int>(items_.size()); }
  // Room for `count` items in all, for a reader that knows about how many come.
  void Reserve(std::size_t count);
  // Position of the item in creation order; -1 when absent.
  int IndexOfItem(std::uint32_t item) const;

  // The bytes a reader takes its items' texts from as views (FlowText::Borrow): kept, unchanged,
  // until Clear. Keeps is true for a text that lies within the bytes last given.
  void KeepBytes(std::shared_ptr<const char> bytes, std::size_t size);
  // Inline: a read asks it for every text it takes.
  bool Keeps(std::string_view text) const {
    if (kept_data_ == nullptr) return false;
    const auto at = reinterpret_cast<std::uintptr_t>(text.data());
    const auto base = reinterpret_cast<std::uintptr_t>(kept_data_);
    return at >= base && at - base <= kept_size_ && text.size() <= kept_size_ - (at - base);
  }

  // Room for `size` bytes of a text that a reader makes for an item (FlowText::Borrow), kept with
  // the items until Clear.
  char* KeepText(std::size_t size) { return static_cast<char*>(arena_.Allocate(size, 1)); }

  void MarkModified();
  // Frees every item and the kept bytes; the next id is 1 again. ClearAndMark also marks modified.
  void Clear();
  void ClearAndMark();

 private:
  // The next id, when it is free (ids handed out in order, as a read does), without a search.
  std::uint32_t AllocateItemId() {
    const std::uint32_t id = next_item_id_;
    if (id < kFlowIdMask && index_generation_ == DDSuperC::IdChangeCount() && by_id_.Find(id + 1) == nullptr) {
      next_item_id_ = id + 1;
      return id;
    }
    return AllocateItemIdSearching();
  }
  std::uint32_t AllocateItemIdSearching();
  DDSuperC* MakeItem(int kind, std::uint32_t line);
  void RebuildIndexIfStale() const {
    if (index_generation_ != DDSuperC::IdChangeCount()) RebuildIndex();
  }
  void RebuildIndex() const;

  DFlwObjC* owner_;
  std::uint32_t next_item_id_ = 1;
  // The items live in the arena (declared first, so that it outlives them) until Clear.
  FlowArena arena_;
  // Declared before the items, so that they go after them.
  std::shared_ptr<const char> kept_bytes_;
  // The kept bytes' place, for Keeps (null when none are kept).
  const char* kept_data_ = nullptr;
  std::size_t kept_size_ = 0;
  std::vector<std::shared_ptr<const char>> older_bytes_;
  std::vector<FlowArenaPtr<DDSuperC>> items_;

  // Items by id, so that reading and writing a large screen group stay linear. An item's id changes
  // only through DDSuperC::Copy, which is counted; the index is rebuilt when the count moved. Where
  // two items share an id, the one first entered keeps the entry.
  mutable FlowIdIndex<DDSuperC*> by_id_;
  mutable std::uint64_t index_generation_ = 0;
};
