// The figure property sheet: a property sheet whose pages are chosen by the figure kind (line
// settings, line and fill settings, start and end point, a list of points, two handles, colours,
// always in that order), titled with the kind's name. It loads its pages from the current figure
// values, and stores what they hold back into them only when it ends with OK; after Cancel the
// current figure values stay exactly as they were loaded. A page the author never opened stores
// its loaded values unchanged. The rules are plain code (screenedit/figprop.h).
#pragma once

#include <string>
#include <vector>

#include <wx/propdlg.h>

#include "screenedit/figprop.h"
#include "screenedit/gui/dlgsuper.h"

class FigPropertySheetC;
class ScnPropManC;
class wxCheckBox;
class wxChoice;
class wxListBox;
class wxTextCtrl;

// A box painted with a palette colour of the screen property defaults.
class FigPaletteSwatchC : public wxWindow {
 public:
  FigPaletteSwatchC(wxWindow* parent, int id, wxPoint position, wxSize size);
  void SetIndex(int index);
  int index() const { return index_; }

 private:
  int index_ = 0;
};

// An edit that lets only digits in (and the editing keys through).
wxTextCtrl* MakeFigDigitEdit(wxWindow* parent, int id, wxPoint position, wxSize size = wxSize(70, -1));

// What the pages share: the sheet's values they show and edit, and whether the author opened them.
class FigPageC : public DlgSuperPageC {
 public:
  FigPageC(wxWindow* book, FigPropertySheetC& sheet, FigPageKind kind);
  FigPageKind kind() const { return kind_; }
  // Shows the sheet's values of this page.
  virtual void Load() = 0;
  // OK of the page: what its controls hold goes into the sheet's values. Pages without an OK
  // step keep their values up to date themselves.
  virtual void TakeOk() {}
  // The page has become the shown one.
  virtual void Activated() {}
  bool opened() const { return opened_; }
  void MarkOpened() { opened_ = true; }

 protected:
  FigSheetValuesC& values();
  FigPropertySheetC& sheet() { return sheet_; }
  // Runs the palette colour dialog on `index`; true with the new index after OK.
  bool ChooseColor(int& index);

 private:
  FigPropertySheetC& sheet_;
  FigPageKind kind_;
  bool opened_ = false;
};

// Line settings (214 "一般"): width, line style, line colour.
class DlgFigpropGenlineC : public FigPageC {
 public:
  enum { ID_WIDTH = 1160, ID_STYLE = 1161, ID_COLOR = 1162, ID_SET_COLOR = 1163 };
  DlgFigpropGenlineC(wxWindow* book, FigPropertySheetC& sheet);
  void Load() override;
  void TakeOk() override;

 private:
  wxChoice* width_;
  wxChoice* style_;
  FigPaletteSwatchC* color_;
};

// Line and fill settings (217 "一般"): width, line style, fill style, "透過".
class DlgFigpropGenfillC : public FigPageC {
 public:
  enum { ID_WIDTH = 1170, ID_STYLE = 1171, ID_FILL = 1172, ID_TRANSPARENT = 1173 };
  DlgFigpropGenfillC(wxWindow* book, FigPropertySheetC& sheet);
  void Load() override;
  void TakeOk() override;
  // The fill list's row and the transparent box as they stand now.
  int fillRow() const;
  bool transparentBox() const;

 private:
  wxChoice* width_;
  wxChoice* style_;
  wxChoice* fill_;
  wxCheckBox* transparent_;
};

// Start and end point (215 "座標").
class DlgFigpropPossglC : public FigPageC {
 public:
  enum { ID_START_X = 1180, ID_START_Y = 1181, ID_END_X = 1182, ID_END_Y = 1183 };
  DlgFigpropPossglC(wxWindow* book, FigPropertySheetC& sheet);
  void Load() override;
  void TakeOk() override;
};

// A list of points (216 "座標"): the page edits its own copy of the list.
class DlgFigpropPosmltC : public FigPageC {
 public:
  enum { ID_X = 1190, ID_Y = 1191, ID_LIST = 1192, ID_ADD = 1193, ID_CHANGE = 1194, ID_REMOVE = 1195 };
  DlgFigpropPosmltC(wxWindow* book, FigPropertySheetC& sheet);
  void Load() override;

 private:
  void ShowList();
  void ShowPoint(VPoint point);

  wxListBox* list_;
};

// Two handles (219 "拡張").
class DlgFigpropHandleC : public FigPageC {
 public:
  enum { ID_H1_X = 1210, ID_H2_X = 1211, ID_H1_Y = 1212, ID_H2_Y = 1213 };
  DlgFigpropHandleC(wxWindow* book, FigPropertySheetC& sheet);
  void Load() override;
  void TakeOk() override;
};

// Colours (218 "配色"): line, fill and background colour; asks the sheet for the fill state each
// time it is shown.
class DlgFigpropColorC : public FigPageC {
 public:
  enum {
    ID_LINE = 1200, ID_FILL = 1201, ID_BACK = 1202,
    ID_SET_LINE = 1203, ID_SET_FILL = 1204, ID_SET_BACK = 1205
  };
  DlgFigpropColorC(wxWindow* book, FigPropertySheetC& sheet);
  void Load() override;
  void Activated() override;

 private:
  FigPaletteSwatchC* swatches_[3];
};

class FigPropertySheetC : public wxPropertySheetDialog {
 public:
  // The sheet of figure `kind` over `parent`, without an apply button; `firstPage` is shown first.
  // The title is the kind's name (empty, and no page, for a kind outside the table).
  FigPropertySheetC(wxWindow* parent, int kind, int firstPage = 0);
  ~FigPropertySheetC() override;

  // Loads the pages from `current`, runs the sheet, and after OK stores the pages' values into
  // `current`; after Cancel `current` is left untouched. wxID_OK or wxID_CANCEL.
  int DoModal(ScnPropManC& current);

  // The fill state the colour page asks for (see FigureFillState).
  int FillState() const;

  FigSheetValuesC& values() { return values_; }
  const std::vector<FigPageC*>& pages() const { return pages_; }
  FigPageC* page(FigPageKind kind) const;

 private:
  void PageShown(int index);

  FigSheetValuesC values_;
  std::vector<FigPageC*> pages_;
  int firstPage_;
};
