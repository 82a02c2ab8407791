// The rules of the stacking-order dialog, without a window: the objects held bottom first with the
// position each started at, the list that shows them top first, the four moves of the selected
// object and the new order read after OK.
#pragma once

#include <string>
#include <vector>

#include "core/strutil.h"

// The four move buttons: "最上面へ", "上面へ", "下面へ", "最下面へ".
enum class LayerMove { kTop, kUp, kDown, kBottom };

class LayerOrderC {
 public:
  struct Item {
    int start = 0;  // the position the object started at (0 the bottom)
    std::string name;
  };

  // One item per name, bottom first, each starting at its own position; `current` is the position
  // of the current object (-1 for none).
  void SetObjectList(const StringList& names, int current);
  int GetCount() const { return static_cast<int>(items_.size()); }
  const std::vector<Item>& items() const { return items_; }

  // The list's rows, top first: row r shows the item at position count - r - 1.
  StringList RowTexts() const;
  int RowOfPosition(int position) const;
  int PositionOfRow(int row) const { return RowOfPosition(row); }
  // The row to select on opening: the current object's (-1 when there is none or it is unlisted).
  int CurrentRow() const;

  // Moves the item shown in `row`, shifting the items between its old and new place by one.
  // Returns the moved item's new row, or -1 when nothing happened (no row selected, a row outside
  // the list, or the item already where the move would put it).
  int Move(int row, LayerMove move);

  // The starting positions of the items in their present order, bottom first.
  std::vector<int> GetObjectOrder() const;

 private:
  std::vector<Item> items_;
  int current_ = -1;
};
