// The FlexGrid wrapper's window: a wxGrid that shows a CMSFlexGrid (core/controls/flexgrid.h) and
// feeds it the window's events. The grid holds the texts, the shape and the selection; this
// window only mirrors them (fixed rows and columns as header cells that cannot be edited) and
// passes back what the user does: choosing cells, editing a text, sizing a column or row,
// scrolling, and the wheel.
#pragma once

#include <wx/grid.h>

#include "core/controls/flexgrid.h"
#include "platform/types.h"

class FlexGridWindowC : public wxGrid, public FlexGridHostI {
 public:
  FlexGridWindowC();
  ~FlexGridWindowC() override;

  // Creates the window as a child of `parent` at `rect` (the parent's client coordinates) and
  // shows the grid in it. False without a parent.
  bool Create(long style, const VRect& rect, wxWindow* parent, int id);
  // The grid shown: every operation of the wrapper.
  CMSFlexGrid& Grid() { return grid_; }

  // FlexGridHostI
  void GetCellAreaSize(int& width, int& height) override;
  void GridChanged(unsigned parts, int row, int column) override;

 private:
  void SyncShape();
  void SyncTexts();
  void SyncCell(int row, int column);
  void SyncSelection();
  void SyncScroll();
  // The scrollable rows (columns) from the fixed ones up to `first`, in pixels.
  int ScrolledPixels(bool rows, int first) const;
  // The first scrollable row (column) at the window's scroll position.
  int FirstAtScroll(bool rows) const;

  void OnWheel(wxMouseEvent& event);
  void OnScrolled(wxScrollWinEvent& event);
  void OnSelectCell(wxGridEvent& event);
  void OnRangeSelected(wxGridRangeSelectEvent& event);
  void OnCellChanging(wxGridEvent& event);
  void OnCellChanged(wxGridEvent& event);
  void OnColSize(wxGridSizeEvent& event);
  void OnRowSize(wxGridSizeEvent& event);

  CMSFlexGrid grid_;
  // Set while the window follows the grid, so that the window's own events do not echo back.
  bool following_ = false;
};
