// The Java-applet area dialog ("JavaApplet回答領域設定", or "JavaAppletの領域設定" for an applet
// frame): main class, archive, position and size, the PARAM grid, and the grids of the evaluation
// variables that give the applet its initial values and that receive its values; for an applet
// frame also whether it runs before the page shows. Its rules are plain code
// (screenedit/appletedit.h). MakeAppletWindowDialog gives it behind the layouts' interface.
#pragma once

#include <memory>
#include <string>

#include <wx/dialog.h>

#include "core/controls/spsheet.h"
#include "screen/appletframe.h"
#include "screenedit/appletedit.h"

class SpSheetWindow;

class AppletDialogC : public wxDialog, private SpSheetOwnerI {
 public:
  enum {
    ID_MAIN_CLASS = 1800,
    ID_ARCHIVE_BOX = 1617,
    ID_ARCHIVE = 1801,
    ID_BROWSE = 1521,
    ID_LEFT = 1820,
    ID_TOP = 1821,
    ID_WIDTH = 1822,
    ID_HEIGHT = 1823,
    ID_PARAM_GRID = 1150,
    ID_PARAM_INSERT = 1373,
    ID_PARAM_DELETE = 1370,
    ID_INPUT_BOX = 1618,
    ID_OUTPUT_BOX = 1619,
    ID_RUN_BEFORE = 2039,
    ID_INPUT_GRID = 1151,
    ID_INPUT_INSERT = 1374,
    ID_INPUT_DELETE = 1371,
    ID_OUTPUT_GRID = 1152,
    ID_OUTPUT_INSERT = 1375,
    ID_OUTPUT_DELETE = 1372,
  };
  // The grids' row height and how long their buttons' tips stay.
  static constexpr int kRowHeight = 21;
  static constexpr int kTipMilliseconds = 20000;

  explicit AppletDialogC(wxWindow* parent);
  ~AppletDialogC() override;

  // The record and the run-before-display option (-1 for an applet answer area, 0 or 1 for a frame).
  void SetAppletData(const APPLET_INFO& applet, int run_before_display);
  // After OK: the record, and 1 when "表示前実行" was ticked, else 0.
  void GetAppletData(APPLET_INFO& applet, int& run_before_display) const {
    applet = applet_;
    run_before_display = option_;
  }

  // Fills the controls (run when the dialog opens; tests call it on a dialog shown without a loop).
  void Open();
  // Shows a chosen file in the main class and archive fields.
  void ApplyArchive(const std::string& path);
  // The buttons' work: a new row after the selection in the grid `grid_id`, and deleting the
  // selected row.
  void InsertRow(int grid_id);
  void DeleteRow(int grid_id);
  // OK: true when the record was taken (the dialog may close).
  bool Accept();
  SpSheetWindow* grid_window(int grid_id) const;
  // The controls as OK reads them.
  AppletFormC ReadForm() const;

 private:
  int OnSpSheetNotify(CtrlSpSheetC& grid, SPSHEET_NOTIFY& notify) override;
  void UpdateControls();
  void Browse();
  void Renumber(SpSheetWindow* window);
  void DefineGrid(SpSheetWindow* window, bool variables, const StringList& titles);
  void FillVariableGrid(SpSheetWindow* window, const StringList& names);

  APPLET_INFO applet_;
  int option_ = -1;
  std::string classPath_;
  SpSheetWindow* params_ = nullptr;
  SpSheetWindow* inputs_ = nullptr;
  SpSheetWindow* outputs_ = nullptr;
  bool opened_ = false;
};

// The dialog behind the layouts' interface, owned by the wx main window while it runs.
std::unique_ptr<DlgPropJAppletC> MakeAppletWindowDialog();
