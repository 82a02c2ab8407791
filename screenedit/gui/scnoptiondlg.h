// The screen editor's options sheet: a grid page (width and height from 5 to 50 with spin buttons,
// and the grid colour chosen from the palette) and a handle page (small, medium or large selection
// handles), and the command that runs it over the settings. The rules are plain code
// (screenedit/scnoption.h).
#pragma once

#include <wx/propdlg.h>

#include "screenedit/gui/dlgsuper.h"
#include "screenedit/scnoption.h"

class wxSpinButton;
class wxSpinEvent;
class wxTextCtrl;
class wxRadioButton;

class DlgScnOptGridC : public DlgSuperPageC {
 public:
  enum { ID_WIDTH = 1410, ID_HEIGHT = 1411, ID_COLOR = 1412, ID_CHANGE_COLOR = 1413, ID_WIDTH_SPIN = 1418, ID_HEIGHT_SPIN = 1419 };

  explicit DlgScnOptGridC(wxWindow* book);
  // Shows the values (sizes as given: the sheet has limited them).
  void SetValues(int width, int height, COLORREF color);
  // Takes what the size edits show now, as leaving them would.
  void CommitEdits();
  int width() const { return width_; }
  int height() const { return height_; }
  COLORREF color() const { return color_; }
  wxTextCtrl* widthEdit() const { return widthEdit_; }
  wxTextCtrl* heightEdit() const { return heightEdit_; }

 private:
  void LeaveEdit(wxTextCtrl* edit, wxSpinButton* spin, int& stored);
  void OnSpin(wxSpinEvent& event);
  void OnChangeColor();

  int width_ = 10;
  int height_ = 10;
  COLORREF color_ = 0;
  wxTextCtrl* widthEdit_ = nullptr;
  wxTextCtrl* heightEdit_ = nullptr;
  wxSpinButton* widthSpin_ = nullptr;
  wxSpinButton* heightSpin_ = nullptr;
  wxWindow* swatch_ = nullptr;
};

class DlgScnOptHandleC : public DlgSuperPageC {
 public:
  enum { ID_SMALL = 1415, ID_MEDIUM = 1416, ID_LARGE = 1417 };

  explicit DlgScnOptHandleC(wxWindow* book);
  // Checks radio 0, 1 or 2 for sizes 1, 2 and 3; radio 1 for any other size.
  void SetSize(int size);
  int size() const { return size_; }
  int checkedRadio() const { return radio_; }
  wxRadioButton* radio(int i) const { return radios_[i]; }

 private:
  int size_ = 1;
  int radio_ = 0;
  wxRadioButton* radios_[3] = {};
};

class DlgScnOptionC : public wxPropertySheetDialog {
 public:
  explicit DlgScnOptionC(wxWindow* parent);
  ~DlgScnOptionC() override;
  // Loads the pages; each grid size is limited to 5 to 50.
  void SetData(int handleSize, int gridWidth, int gridHeight, COLORREF gridColor);
  // The pages' values after OK.
  void GetData(int& handleSize, int& gridWidth, int& gridHeight, COLORREF& gridColor);
  DlgScnOptGridC* gridPage() const { return grid_; }
  DlgScnOptHandleC* handlePage() const { return handle_; }

 private:
  DlgScnOptGridC* grid_;
  DlgScnOptHandleC* handle_;
};

// The sheet the options command runs: modal over `parent`.
class ScnOptionSheetC : public ScnOptionSheetI {
 public:
  explicit ScnOptionSheetC(wxWindow* parent) : parent_(parent) {}
  bool Run(ScnOptionValuesC& values) override;

 private:
  wxWindow* parent_;
};

// The options command over the program's settings; true after OK (the view repaints).
bool RunScreenOptionsCommand(wxWindow* parent);
