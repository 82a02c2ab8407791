/*
 * Builds and runs the tabbed sheet that edits one figure's properties. DoModal copies the figure's
 * values into the sheet's FigSheetValuesC, lets each page show its part, runs the dialog and hands
 * the result back through Finish. The pages share that one copy: colour choices and point list
 * edits go into it at once, while lists, check boxes and coordinate edits are read by TakeOk after
 * OK. The colour page also depends on the fill page's controls, which it reaches through the
 * sheet's FillState.
 */
#include "screenedit/gui/figpropdlg.h"

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "core/gui/dlgctrl.h"
#include "core/screendefaults.h"
#include "platform/gui/wx_message_ui.h"
#include "platform/text/cp932.h"
#include "screenedit/framerect.h"
#include "screenedit/gui/colorchoosers.h"

namespace {

using platform::text::Sjis;
using platform::ui::ToWx;

// The labels are UTF-8 literals, while ToWx is given the program's Sjis strings, so each literal
// is converted first.
wxString Text(const char* utf8) { return ToWx(Sjis(utf8)); }

// Clears the list first, so a page can be loaded again without doubling its entries. A row outside
// the list selects nothing: with three entries, 0 to 2 are selected, while -1 or 3 leaves
// GetSelection at -1. The widening comes last because it needs the entries in place.
void FillChoice(wxChoice* choice, const std::vector<std::string>& texts, int row) {
  choice->Clear();
  for (const std::string& text : texts) choice->Append(ToWx(text));
  if (row >= 0 && row < static_cast<int>(choice->GetCount())) choice->SetSelection(row);
  WidenToItsEntries(choice);
}

// Only the row number travels back from the list, so the order of these texts must match the rows
// that LineWidthRow finds and that the width lookups in TakeOk expect. The same holds for the two
// style lists below.
std::vector<std::string> Widths() {
  std::vector<std::string> texts;
  ScnPropManC::ListLineWidths(&texts);
  return texts;
}

std::vector<std::string> LineStyles() {
  std::vector<std::string> texts;
  ScnPropManC::ListLineStyleNames(&texts);
  return texts;
}

std::vector<std::string> FillStyles() {
  std::vector<std::string> texts;
  ScnPropManC::ListFillStyleNames(&texts);
  return texts;
}

void ShowNumber(wxWindow* page, int id, int value) { SetDlgItemTextStr(page, id, std::to_string(value)); }

// Takes the edit's number into `value` when it holds one; else `value` stays.
void TakeNumber(wxWindow* page, int id, int& value) {
  if (const std::optional<int> read = ReadWholeNumber(GetDlgItemTextStr(page, id))) value = *read;
}

// Unlike TakeNumber, this passes a missing number on, so that the point list itself can decide
// whether to accept the entry.
std::optional<int> ReadNumber(wxWindow* page, int id) { return ReadWholeNumber(GetDlgItemTextStr(page, id)); }

}  // namespace

// ---- FigPaletteSwatchC --------------------------------------------------------------------------------

FigPaletteSwatchC::FigPaletteSwatchC(wxWindow* parent, int id, wxPoint position, wxSize size)
    : wxWindow(parent, id, position, size, wxBORDER_SIMPLE) {
  // The palette is looked up at each paint, so the box stores only an index. The transparent pen
  // keeps DrawRectangle from adding an outline inside the window's own border.
  Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
    wxPaintDC dc(this);
    const COLORREF color = ScnPropManC::GetColor(index_);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(GetRValue(color), GetGValue(color), GetBValue(color))));
    dc.DrawRectangle(wxPoint(0, 0), GetClientSize());
  });
}

void FigPaletteSwatchC::SetIndex(int index) {
  index_ = index;
  // Nothing is drawn here; the new colour appears with the paint event this asks for.
  Refresh();
}

// The filter works on typed characters alone. With no modifier held, `a` (97) and `-` (45) are
// dropped and `5` (53) goes through. Pasted text does not arrive as character events, so whoever
// reads the edit must still cope with text that is no number.
wxTextCtrl* MakeFigDigitEdit(wxWindow* parent, int id, wxPoint position, wxSize size) {
  auto* edit = new wxTextCtrl(parent, id, "", position, size);
  edit->Bind(wxEVT_CHAR, [](wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    // Printable single-byte characters other than digits are kept out; editing keys, and the
    // full-width digits an input method gives, pass.
    if (key >= 32 && key < 127 && (key < '0' || key > '9') && !event.HasAnyModifiers()) return;
    // Skip passes the key on to the control; returning without it, as above, swallows the key.
    event.Skip();
  });
  return edit;
}

// ---- FigPageC ---------------------------------------------------------------------------------------

FigPageC::FigPageC(wxWindow* book, FigPropertySheetC& sheet, FigPageKind kind)
    : DlgSuperPageC(book, FigurePageCaption(kind)), sheet_(sheet), kind_(kind) {
  // The controls sit at fixed places: the sheet is laid out around this size.
  SetMinSize(wxSize(360, 220));
}

// Defined here because the header only forward-declares the sheet where FigPageC is declared. The
// reference is to the copy shared by all pages, not to the figure's own values.
FigSheetValuesC& FigPageC::values() { return sheet_.values(); }

// `index` changes only after OK. Callers pass a reference into the sheet's values, so the choice
// is stored at once and they only have to update their swatch.
bool FigPageC::ChooseColor(int& index) {
  DlgSelectColorC dialog(this);
  dialog.SetColorIndex(index);
  if (dialog.ShowModal() != wxID_OK) return false;
  index = dialog.GetColorIndex();
  return true;
}

// ---- Line settings ----------------------------------------------------------------------------------

DlgFigpropGenlineC::DlgFigpropGenlineC(wxWindow* book, FigPropertySheetC& sheet)
    : FigPageC(book, sheet, FigPageKind::kLine) {
  new wxStaticText(this, wxID_ANY, Text("太さ："), wxPoint(12, 16));
  width_ = new wxChoice(this, ID_WIDTH, wxPoint(80, 12), wxSize(90, -1));
  new wxStaticText(this, wxID_ANY, Text("種類："), wxPoint(12, 52));
  style_ = new wxChoice(this, ID_STYLE, wxPoint(80, 48), wxSize(150, -1));
  new wxStaticText(this, wxID_ANY, Text("色："), wxPoint(12, 88));
  color_ = new FigPaletteSwatchC(this, ID_COLOR, wxPoint(80, 84), wxSize(40, 24));
  new wxButton(this, ID_SET_COLOR, Text("色設定..."), wxPoint(130, 82));
  // The colour is already in the sheet's values after this, which is why TakeOk handles width and
  // style only. A later Cancel of the sheet drops it with the rest of the copy.
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    if (ChooseColor(values().line.color)) color_->SetIndex(values().line.color);
  }, ID_SET_COLOR);
}

void DlgFigpropGenlineC::Load() {
  FillChoice(width_, Widths(), LineWidthRow(values().line.width));
  FillChoice(style_, LineStyles(), LineStyleRow(values().line.style));
  color_->SetIndex(values().line.color);
}

void DlgFigpropGenlineC::TakeOk() {
  // This page turns its row into a width with LinePageWidthAt, whereas the line and fill page uses
  // ScnPropManC::GetLineWidthAt; the two calls are not to be swapped without checking both.
  values().line.width = LinePageWidthAt(width_->GetSelection());
  values().line.style = ScnPropManC::GetLineStyleAt(style_->GetSelection());
}

// ---- Line and fill settings ---------------------------------------------------------------------------

DlgFigpropGenfillC::DlgFigpropGenfillC(wxWindow* book, FigPropertySheetC& sheet)
    : FigPageC(book, sheet, FigPageKind::kLineFill) {
  new wxStaticText(this, wxID_ANY, Text("線"), wxPoint(12, 8));
  new wxStaticText(this, wxID_ANY, Text("太さ："), wxPoint(24, 34));
  width_ = new wxChoice(this, ID_WIDTH, wxPoint(90, 30), wxSize(90, -1));
  new wxStaticText(this, wxID_ANY, Text("種類："), wxPoint(24, 70));
  style_ = new wxChoice(this, ID_STYLE, wxPoint(90, 66), wxSize(150, -1));
  new wxStaticText(this, wxID_ANY, Text("塗りつぶし"), wxPoint(12, 108));
  new wxStaticText(this, wxID_ANY, Text("種類："), wxPoint(24, 134));
  fill_ = new wxChoice(this, ID_FILL, wxPoint(90, 130), wxSize(150, -1));
  transparent_ = new wxCheckBox(this, ID_TRANSPARENT, Text("透過"), wxPoint(90, 168));
}

void DlgFigpropGenfillC::Load() {
  const FigLineFillPageC& v = values().lineFill;
  FillChoice(width_, Widths(), LineWidthRow(v.width));
  FillChoice(style_, LineStyles(), LineStyleRow(v.style));
  FillChoice(fill_, FillStyles(), FillStyleRow(v.fillStyle));
  transparent_->SetValue(v.transparent != 0);
}

// The box gives back only 0 or 1: a loaded flag of 5 shows as ticked and is stored as 1 once the
// page has been opened and OK pressed.
void DlgFigpropGenfillC::TakeOk() {
  FigLineFillPageC& v = values().lineFill;
  v.width = ScnPropManC::GetLineWidthAt(width_->GetSelection());
  v.style = ScnPropManC::GetLineStyleAt(style_->GetSelection());
  v.fillStyle = ScnPropManC::GetFillStyleAt(fill_->GetSelection());
  v.transparent = transparent_->GetValue() ? 1 : 0;
}

// Both getters read the controls rather than the sheet's values, because those values do not
// follow this page until TakeOk. FillState needs the state before that.
int DlgFigpropGenfillC::fillRow() const { return fill_->GetSelection(); }
bool DlgFigpropGenfillC::transparentBox() const { return transparent_->GetValue(); }

// ---- Start and end point ------------------------------------------------------------------------------

DlgFigpropPossglC::DlgFigpropPossglC(wxWindow* book, FigPropertySheetC& sheet)
    : FigPageC(book, sheet, FigPageKind::kStartEnd) {
  new wxStaticText(this, wxID_ANY, Text("始点"), wxPoint(12, 8));
  new wxStaticText(this, wxID_ANY, Text("Ｘ："), wxPoint(24, 34));
  MakeFigDigitEdit(this, ID_START_X, wxPoint(60, 30));
  new wxStaticText(this, wxID_ANY, Text("Ｙ："), wxPoint(150, 34));
  MakeFigDigitEdit(this, ID_START_Y, wxPoint(186, 30));
  new wxStaticText(this, wxID_ANY, Text("終点"), wxPoint(12, 72));
  new wxStaticText(this, wxID_ANY, Text("Ｘ："), wxPoint(24, 98));
  MakeFigDigitEdit(this, ID_END_X, wxPoint(60, 94));
  new wxStaticText(this, wxID_ANY, Text("Ｙ："), wxPoint(150, 98));
  MakeFigDigitEdit(this, ID_END_Y, wxPoint(186, 94));
}

void DlgFigpropPossglC::Load() {
  const FigStartEndPageC& v = values().startEnd;
  ShowNumber(this, ID_START_X, v.start.x);
  ShowNumber(this, ID_START_Y, v.start.y);
  ShowNumber(this, ID_END_X, v.end.x);
  ShowNumber(this, ID_END_Y, v.end.y);
}

// Each coordinate is taken on its own. If the start was (10, 20) and the edits hold no number for
// X and 35 for Y, the result is (10, 35).
void DlgFigpropPossglC::TakeOk() {
  FigStartEndPageC& v = values().startEnd;
  TakeNumber(this, ID_START_X, v.start.x);
  TakeNumber(this, ID_START_Y, v.start.y);
  TakeNumber(this, ID_END_X, v.end.x);
  TakeNumber(this, ID_END_Y, v.end.y);
}

// ---- A list of points ---------------------------------------------------------------------------------

DlgFigpropPosmltC::DlgFigpropPosmltC(wxWindow* book, FigPropertySheetC& sheet)
    : FigPageC(book, sheet, FigPageKind::kPointList) {
  new wxStaticText(this, wxID_ANY, Text("Ｘ："), wxPoint(12, 16));
  MakeFigDigitEdit(this, ID_X, wxPoint(48, 12));
  new wxStaticText(this, wxID_ANY, Text("Ｙ："), wxPoint(130, 16));
  MakeFigDigitEdit(this, ID_Y, wxPoint(166, 12));
  list_ = new wxListBox(this, ID_LIST, wxPoint(12, 50), wxSize(230, 150));
  new wxButton(this, ID_ADD, Text("追加"), wxPoint(254, 50));
  new wxButton(this, ID_CHANGE, Text("変更"), wxPoint(254, 86));
  new wxButton(this, ID_REMOVE, Text("削除"), wxPoint(254, 122));

  // Selecting a row tells the list model which point Change and Remove work on; the two edits keep
  // their text. SetSelection in ShowList sends no such event, so redrawing the list does not come
  // back here.
  list_->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { values().pointList.Select(list_->GetSelection()); });
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    const std::optional<int> x = ReadNumber(this, ID_X), y = ReadNumber(this, ID_Y);
    // Add must return true only when both numbers are present, since `*x` and `*y` are read right
    // after it. A refused entry leaves the list and the edits as they are.
    if (!values().pointList.Add(x, y)) return;
    ShowList();
    ShowPoint({*x, *y});
  }, ID_ADD);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    // The rows are plain text made from the points, so an accepted change rebuilds the list box
    // instead of patching one row.
    if (values().pointList.Change(ReadNumber(this, ID_X), ReadNumber(this, ID_Y))) ShowList();
  }, ID_CHANGE);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    if (values().pointList.Remove()) ShowList();
  }, ID_REMOVE);
}

// There is no TakeOk on this page, because the buttons edit the sheet's point list directly. With
// an empty list the two edits are left alone.
void DlgFigpropPosmltC::Load() {
  const std::vector<VPoint>& points = values().pointList.points();
  if (!points.empty()) ShowPoint(points.front());
  ShowList();
}

void DlgFigpropPosmltC::ShowList() {
  const FigPointListC& list = values().pointList;
  list_->Clear();
  for (const VPoint& point : list.points()) list_->Append(ToWx(PointRowText(point)));
  // Clear has dropped the list box's selection, so it is set again from the model, where a
  // negative number means no row.
  if (list.selected() >= 0) list_->SetSelection(list.selected());
}

void DlgFigpropPosmltC::ShowPoint(VPoint point) {
  ShowNumber(this, ID_X, point.x);
  ShowNumber(this, ID_Y, point.y);
}

// ---- Handles ------------------------------------------------------------------------------------------

DlgFigpropHandleC::DlgFigpropHandleC(wxWindow* book, FigPropertySheetC& sheet)
    : FigPageC(book, sheet, FigPageKind::kHandles) {
  new wxStaticText(this, wxID_ANY, Text("ﾊﾝﾄﾞﾙ1"), wxPoint(12, 8));
  new wxStaticText(this, wxID_ANY, Text("Ｘ："), wxPoint(24, 34));
  MakeFigDigitEdit(this, ID_H1_X, wxPoint(60, 30));
  new wxStaticText(this, wxID_ANY, Text("Ｙ："), wxPoint(150, 34));
  MakeFigDigitEdit(this, ID_H1_Y, wxPoint(186, 30));
  new wxStaticText(this, wxID_ANY, Text("ﾊﾝﾄﾞﾙ2"), wxPoint(12, 72));
  new wxStaticText(this, wxID_ANY, Text("Ｘ："), wxPoint(24, 98));
  MakeFigDigitEdit(this, ID_H2_X, wxPoint(60, 94));
  new wxStaticText(this, wxID_ANY, Text("Ｙ："), wxPoint(150, 98));
  MakeFigDigitEdit(this, ID_H2_Y, wxPoint(186, 94));
}

// The control ids group both X edits before both Y edits, so each edit is named here rather than
// reached by counting up from the first.
void DlgFigpropHandleC::Load() {
  const FigHandlesPageC& v = values().handles;
  ShowNumber(this, ID_H1_X, v.handle1.x);
  ShowNumber(this, ID_H1_Y, v.handle1.y);
  ShowNumber(this, ID_H2_X, v.handle2.x);
  ShowNumber(this, ID_H2_Y, v.handle2.y);
}

void DlgFigpropHandleC::TakeOk() {
  FigHandlesPageC& v = values().handles;
  TakeNumber(this, ID_H1_X, v.handle1.x);
  TakeNumber(this, ID_H1_Y, v.handle1.y);
  TakeNumber(this, ID_H2_X, v.handle2.x);
  TakeNumber(this, ID_H2_Y, v.handle2.y);
}

// ---- Colours ------------------------------------------------------------------------------------------

DlgFigpropColorC::DlgFigpropColorC(wxWindow* book, FigPropertySheetC& sheet)
    : FigPageC(book, sheet, FigPageKind::kColors) {
  const char* labels[3] = {"線：", "塗りつぶし：", "背景色："};
  // Rows stand 40 pixels apart, at 16, 56 and 96. The ids are counted up from ID_LINE and
  // ID_SET_LINE, so each group of three must stay consecutive and in the order line, fill,
  // background.
  for (int i = 0; i < 3; ++i) {
    const int y = 16 + 40 * i;
    new wxStaticText(this, wxID_ANY, Text(labels[i]), wxPoint(12, y + 4));
    swatches_[i] = new FigPaletteSwatchC(this, ID_LINE + i, wxPoint(110, y), wxSize(40, 24));
    new wxButton(this, ID_SET_LINE + i, Text("色設定..."), wxPoint(160, y - 2));
  }
  // The member order must match the labels and swatches above, as one `i` picks all three.
  int FigColorsPageC::*members[3] = {&FigColorsPageC::line, &FigColorsPageC::fill, &FigColorsPageC::back};
  for (int i = 0; i < 3; ++i) {
    // `i` and the member pointer are captured by value, because the loop is long over when a
    // button is pressed.
    Bind(wxEVT_BUTTON, [this, i, member = members[i]](wxCommandEvent&) {
      int& index = values().colors.*member;
      if (ChooseColor(index)) swatches_[i]->SetIndex(index);
    }, ID_SET_LINE + i);
  }
}

void DlgFigpropColorC::Load() {
  const FigColorsPageC& v = values().colors;
  swatches_[0]->SetIndex(v.line);
  swatches_[1]->SetIndex(v.fill);
  swatches_[2]->SetIndex(v.back);
}

// Works out the enabling again at each showing, since the fill row or the transparent box may have
// changed on the other page meanwhile. Only the buttons are switched; the stored colours stay.
void DlgFigpropColorC::Activated() {
  const FigColorEnablingC enabling = ColorPageEnabling(sheet().FillState());
  EnableDlgItem(this, ID_SET_LINE, enabling.line);
  EnableDlgItem(this, ID_SET_FILL, enabling.fill);
  EnableDlgItem(this, ID_SET_BACK, enabling.back);
}

// ---- FigPropertySheetC ---------------------------------------------------------------------------------

FigPropertySheetC::FigPropertySheetC(wxWindow* parent, int kind, int firstPage)
    : values_(kind), firstPage_(firstPage) {
  // The book control exists only after Create, so the pages are made below it. The title comes
  // from `values_`, which the initialiser list has already set up for this kind.
  Create(parent, wxID_ANY, ToWx(values_.layout().title));
  CreateButtons(wxOK | wxCANCEL);
  wxBookCtrlBase* book = GetBookCtrl();
  for (FigPageKind kind : values_.layout().pages) {
    FigPageC* page = nullptr;
    // A new FigPageKind needs its own case, or `page` stays null and is dereferenced below.
    switch (kind) {
      case FigPageKind::kLine:
        page = new DlgFigpropGenlineC(book, *this);
        break;
      case FigPageKind::kLineFill:
        page = new DlgFigpropGenfillC(book, *this);
        break;
      case FigPageKind::kStartEnd:
        page = new DlgFigpropPossglC(book, *this);
        break;
      case FigPageKind::kPointList:
        page = new DlgFigpropPosmltC(book, *this);
        break;
      case FigPageKind::kHandles:
        page = new DlgFigpropHandleC(book, *this);
        break;
      case FigPageKind::kColors:
        page = new DlgFigpropColorC(book, *this);
        break;
    }
    // Pages are added to `pages_` and the book together, so an index means the same page in both;
    // PageShown relies on this. The pages are child windows that wx destroys, and `pages_` does
    // not own them.
    pages_.push_back(page);
    book->AddPage(page, ToWx(page->caption()));
  }
  // Bound after the pages are added, so adding them cannot mark one as opened. Book events travel
  // up through parent windows, hence the test that the event comes from this sheet's own book.
  book->Bind(wxEVT_BOOKCTRL_PAGE_CHANGED, [this](wxBookCtrlEvent& event) {
    if (event.GetEventObject() == GetBookCtrl()) PageShown(event.GetSelection());
    event.Skip();
  });
  SetClientSize(420, 320);
  LayoutDialog();
}

FigPropertySheetC::~FigPropertySheetC() = default;

// Returns null when this figure kind has no such page, so callers have to test the result.
FigPageC* FigPropertySheetC::page(FigPageKind kind) const {
  for (FigPageC* page : pages_)
    if (page->kind() == kind) return page;
  return nullptr;
}

// Describes the fill page as it stands on screen. Without one the arguments are false, -1 and
// false; with row 2 chosen and the box ticked they are true, 2 and true. The cast of a null page
// is null too, so one test covers both cases.
int FigPropertySheetC::FillState() const {
  const auto* fill = dynamic_cast<const DlgFigpropGenfillC*>(page(FigPageKind::kLineFill));
  return FigureFillState(fill != nullptr, fill != nullptr ? fill->fillRow() : -1,
                         fill != nullptr && fill->transparentBox());
}

void FigPropertySheetC::PageShown(int index) {
  // A book can report -1 when no page is selected, so the index is checked before use.
  if (index < 0 || index >= static_cast<int>(pages_.size())) return;
  pages_[index]->MarkOpened();
  pages_[index]->Activated();
}

int FigPropertySheetC::DoModal(ScnPropManC& current) {
  // The shared values must be loaded first, because each page's Load reads from them.
  values_.Load(current);
  for (FigPageC* page : pages_) page->Load();
  if (!pages_.empty()) {
    // A first page outside the range falls back to 0: with three pages, 5 opens the first one.
    const int first = firstPage_ >= 0 && firstPage_ < static_cast<int>(pages_.size()) ? firstPage_ : 0;
    // ChangeSelection sends no page-changed event, so PageShown is called by hand. Without it the
    // first page would not count as opened, and its edits would be left out after OK.
    GetBookCtrl()->ChangeSelection(first);
    PageShown(first);
  }
  // Any ending other than OK counts as Cancel, so callers see just two results.
  const int result = ShowModal() == wxID_OK ? wxID_OK : wxID_CANCEL;
  if (result == wxID_OK) {
    // Only the pages the author opened have an OK step; the others keep their loaded values.
    for (FigPageC* page : pages_)
      if (page->opened()) page->TakeOk();
  }
  // Comes after the TakeOk calls so that it sees the final values, and is told the outcome because
  // `current` may change only after OK.
  values_.Finish(result == wxID_OK, current);
  return result;
}
