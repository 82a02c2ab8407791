// The tag details dialog ("詳細設定"): the attributes of a media object's page element in a
// two-column grid (name, value), a Reset button back to the generated element, and optionally the
// element's left and top in signed-number edits. The media object dialog and the click-area object
// dialog open it; both hand their lists as name/value records. Its rules are plain code
// (screenedit/tagdetails.h).
#pragma once

#include <string>

#include <wx/dialog.h>

#include "core/byterecords.h"
#include "core/controls/spsheet.h"
#include "screenedit/tagdetails.h"

class SpSheetWindow;

class DlgEditHtmlTagC : public wxDialog, private SpSheetOwnerI {
 public:
  enum {
    ID_TAG_NAME = 1920,
    ID_COORDS = 2050,
    ID_LEFT_LABEL = 2051,
    ID_LEFT = 2043,
    ID_TOP_LABEL = 2052,
    ID_TOP = 1801,
    ID_GRID = 1807,
    ID_RESET = 1535,
  };

  // With `show_coordinates` the left and top edits show.
  DlgEditHtmlTagC(wxWindow* parent, bool show_coordinates);
  ~DlgEditHtmlTagC() override;

  void SetData(const std::string& custom_name, const DataUnitList& custom, const std::string& generated_name,
               const DataUnitList& generated, int left, int top) {
    details_.SetData(custom_name, custom, generated_name, generated, left, top);
  }
  // After OK.
  void GetData(std::string& custom_name, DataUnitList& custom) const { details_.GetData(custom_name, custom); }
  void GetData(std::string& custom_name, DataUnitList& custom, int& left, int& top) const {
    details_.GetData(custom_name, custom, left, top);
  }

  // Fills the controls (run when the dialog opens; tests call it on a dialog shown without a loop).
  void Open();
  // The grid's data rows (the new-entry row left out) as pairs.
  DataUnitList ReadGrid() const;
  // Reset and OK, as their buttons run them.
  void Reset();
  void Accept();
  SpSheetWindow* grid_window() const { return grid_; }

 private:
  int OnSpSheetNotify(CtrlSpSheetC& grid, SPSHEET_NOTIFY& notify) override { return 0; }
  void FillGrid();

  TagDetailsC details_;
  bool showCoordinates_;
  SpSheetWindow* grid_ = nullptr;
  bool opened_ = false;
};
