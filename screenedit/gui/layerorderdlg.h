// The stacking-order dialog ("重なり順変更"): a list of objects, top first, with buttons that
// move the selected object to the top, one up, one down or to the bottom. After OK the new order
// is read as the objects' starting positions, bottom first. The rules are plain code
// (screenedit/layerorder.h).
#pragma once

#include <string>
#include <vector>

#include "screenedit/gui/dlgsuper.h"
#include "screenedit/layerorder.h"

class wxListBox;

class LayerOrderDlgC : public DlgSuperC {
 public:
  enum { ID_LIST = 1760, ID_TOP = 1761, ID_UP = 1762, ID_DOWN = 1763, ID_BOTTOM = 1764 };

  explicit LayerOrderDlgC(wxWindow* parent);
  ~LayerOrderDlgC() override;

  // The names bottom first, the window title ("" keeps the dialog's own) and the position of the
  // current object (-1 for none), whose row is selected.
  void SetObjectList(const StringList& names, const std::string& title, int current);
  // After OK: the starting positions in the new order, bottom first (the array is emptied first).
  void GetObjectOrder(std::vector<int>& order) const { order = model_.GetObjectOrder(); }
  wxListBox* list() const { return list_; }

 private:
  void ShowList(int row);
  void OnMove(LayerMove move);

  LayerOrderC model_;
  wxListBox* list_;
};
