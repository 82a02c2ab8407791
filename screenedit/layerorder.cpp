/*
 * Keeps a stack of named objects bottom first and lets a list show and reorder it top first.
 * SetObjectList numbers the items by starting position, Move rearranges them by row, and
 * GetObjectOrder reads those numbers back as the new order.
 */
#include "screenedit/layerorder.h"

#include <algorithm>

void LayerOrderC::SetObjectList(const StringList& names, int current) {
  items_.clear();
  for (const std::string& name : names) items_.push_back({static_cast<int>(items_.size()), name});
  current_ = current;
}

StringList LayerOrderC::RowTexts() const {
  StringList rows;
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) rows.push_back(it->name);
  return rows;
}

int LayerOrderC::RowOfPosition(int position) const {
  const int count = GetCount();
  // The mapping is its own inverse, so PositionOfRow can call it too: with 4 items, position 3 is
  // row 0 and row 3 is position 0.
  return position >= 0 && position < count ? count - position - 1 : -1;
}

int LayerOrderC::CurrentRow() const { return RowOfPosition(current_); }

int LayerOrderC::Move(int row, LayerMove move) {
  const int n = GetCount();
  const int from = PositionOfRow(row);
  if (from < 0) return -1;
  int to = from;
  switch (move) {
    case LayerMove::kTop:
      to = n - 1;
      break;
    case LayerMove::kUp:
      to = std::min(from + 1, n - 1);
      break;
    case LayerMove::kDown:
      to = std::max(from - 1, 0);
      break;
    case LayerMove::kBottom:
      to = 0;
      break;
  }
  if (to == from) return -1;
  Item moved = std::move(items_[from]);
  items_.erase(items_.begin() + from);
  // `to` is the final index in both directions: moving A from 0 to 2 in A B C leaves B C, then
  // gives B C A.
  items_.insert(items_.begin() + to, std::move(moved));
  return RowOfPosition(to);
}

std::vector<int> LayerOrderC::GetObjectOrder() const {
  std::vector<int> order;
  for (const Item& item : items_) order.push_back(item.start);
  return order;
}
