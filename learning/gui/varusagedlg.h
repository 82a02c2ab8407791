// The evaluation-variable usage sheet "評価変数の使用目的": one tab per variable letter ("I01-56",
// "U01-40", "D01-08", "F01-16"), each a two-column grid of variable names and usage texts. A tab
// gets its grid when it is first shown, so a tab never shown keeps its records exactly. The
// splitting and collecting of the records is learning/varusage.h; this window only shows the rows
// and reads them back after OK.
#pragma once

#include <string>
#include <vector>

#include <wx/dialog.h>

#include "core/byterecords.h"
#include "core/controls/spsheet.h"
#include "learning/varusage.h"

class wxNotebook;
class SpSheetWindow;

class DlgEditSstUsageWxC : public wxDialog, private SpSheetOwnerI {
 public:
  enum { ID_TABS = 1200, ID_GRID = 1807 };
  DlgEditSstUsageWxC(wxWindow* parent, const DataUnitList& usage, const std::string& caption);

  // After OK: the records of every tab, then those no tab shows.
  DataUnitList GetUsageList() const { return sheet_.Collect(); }

  wxNotebook* Tabs() const { return tabs_; }
  // The grid of tab `page`; null while the tab was never shown.
  SpSheetWindow* Grid(int page) const { return grids_[static_cast<std::size_t>(page)]; }
  // Shows tab `page`'s grid when it has none yet (as a tab change does).
  void OpenPage(int page);

 private:
  int OnSpSheetNotify(CtrlSpSheetC& grid, SPSHEET_NOTIFY& notify) override { return 0; }
  void OnOk();

  VariableUsageSheet sheet_;
  wxNotebook* tabs_ = nullptr;
  std::vector<SpSheetWindow*> grids_;
};

// Runs the sheet over `parent` on a copy of `usage`; true after OK with `usage` the sheet's records.
bool RunVariableUsageSheet(wxWindow* parent, DataUnitList& usage, const std::string& caption);
