// The bases of the program's own dialogs: DlgSuperC, a dialog that can open at its caller's point
// kept on the display that holds the point; DlgTextSuperC, a DlgSuperC with the text-format
// dialogs' colour combos (swatches and names), face combo and fraction combos; DlgSuperPageC, a
// page of a property sheet. The rules they apply are plain code (screenedit/dlgbase.h).
#pragma once

#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/panel.h>

#include "screenedit/dlgbase.h"

class wxBitmapComboBox;

class DlgSuperC : public wxDialog {
 public:
  // A dialog of `parent` (the anchor) with placement mode 0; `style` as wxDialog takes it.
  DlgSuperC(wxWindow* parent, const wxString& title, long style = wxDEFAULT_DIALOG_STYLE);
  ~DlgSuperC() override;

  // Opens the dialog at (x, y), or right-aligned to (x2, y2) when it would pass the right edge.
  void SetPlacePoint(int x, int y, int x2, int y2) { placement_.SetPlacePoint(x, y, x2, y2); }
  const DialogPlacementC& placement() const { return placement_; }
  // Moves the dialog by its placement; nothing in mode 0.
  void PlaceWindow();
  wxWindow* anchor() const { return anchor_; }

 private:
  wxWindow* anchor_;
  DialogPlacementC placement_;
};

class DlgTextSuperC : public DlgSuperC {
 public:
  using DlgSuperC::DlgSuperC;

  // One swatch per colour row of `size` (the "なし" row only when asked), appended to `bitmaps`.
  static void BuildColorBitmaps(VSize size, bool withNone, std::vector<wxBitmap>& bitmaps);
  // The swatch size for the colour combo `id`: 24 wide, its client height less 8 high; 10 high
  // without the control.
  VSize GetSwatchSize(int id) const;
  // Fills the colour combo `id` with the swatches and the colour names.
  void FillColorCombo(int id, bool withNone);
  // Selects the row of the colour, or "なし" when `none`.
  void SelectColor(int id, bool none, COLORREF color);
  // The selected row's colour; false for no valid row and for "なし" (which still gives white).
  bool GetSelectedColor(int id, COLORREF& color) const;
  // The fraction combos and their selections (0 for a missing control).
  void FillFractionCombo(int id);
  void SetComboSelection(int id, int index);
  int GetComboSelection(int id) const;
  // The faces of the installed-font list, selecting `face` (nothing for an unknown face or null).
  void FillFaceCombo(int id, const std::string* face);
  // The selected face; "" when nothing is selected.
  std::string GetFaceName(int id) const;
};

class DlgSuperPageC : public wxPanel {
 public:
  // A page of `sheet`'s book with the caption (CP932).
  DlgSuperPageC(wxWindow* book, const std::string& caption);
  ~DlgSuperPageC() override;
  const std::string& caption() const { return caption_; }

 private:
  std::string caption_;
};
