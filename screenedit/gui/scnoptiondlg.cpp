/*
 * Builds the two-page options sheet and moves its values in and out. SetData passes the start
 * values through ScnOptionStartValues and loads the pages; each page then keeps its own current
 * values as the user works, and GetData collects them after OK. On the grid page a size lives in
 * three places, the stored number, the edit and the spin button, and every change has to bring
 * them together again. ScnOptionSheetC wraps one modal run of the sheet for the options command.
 */
#include "screenedit/gui/scnoptiondlg.h"

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/radiobut.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "core/appenv.h"
#include "core/screendefaults.h"
#include "platform/gui/wx_message_ui.h"
#include "platform/text/cp932.h"
#include "screenedit/gui/colorchoosers.h"

namespace {

using platform::text::Sjis;

wxString Text(const char* utf8) { return platform::ui::ToWx(Sjis(utf8)); }

}  // namespace

// ---- DlgScnOptGridC --------------------------------------------------------------------------------

DlgScnOptGridC::DlgScnOptGridC(wxWindow* book) : DlgSuperPageC(book, Sjis("ｸﾞﾘｯﾄﾞ")) {
  new wxStaticText(this, wxID_ANY, Text("幅："), wxPoint(12, 16));
  widthEdit_ = new wxTextCtrl(this, ID_WIDTH, "", wxPoint(70, 12), wxSize(60, -1));
  widthSpin_ = new wxSpinButton(this, ID_WIDTH_SPIN, wxPoint(132, 12), wxDefaultSize, wxSP_VERTICAL);
  new wxStaticText(this, wxID_ANY, Text("高さ："), wxPoint(12, 52));
  heightEdit_ = new wxTextCtrl(this, ID_HEIGHT, "", wxPoint(70, 48), wxSize(60, -1));
  heightSpin_ = new wxSpinButton(this, ID_HEIGHT_SPIN, wxPoint(132, 48), wxDefaultSize, wxSP_VERTICAL);
  new wxStaticText(this, wxID_ANY, Text("色："), wxPoint(12, 88));
  swatch_ = new wxWindow(this, ID_COLOR, wxPoint(70, 84), wxSize(40, 24), wxBORDER_SIMPLE);
  new wxButton(this, ID_CHANGE_COLOR, Text("色変更..."), wxPoint(120, 84));
  for (wxSpinButton* spin : {widthSpin_, heightSpin_}) spin->SetRange(kGridMinimum, kGridMaximum);

  // A typed size is taken over when the focus leaves the edit, not at each keystroke, so
  // half-typed numbers are left alone. Skip lets the native control do its own focus work.
  widthEdit_->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
    LeaveEdit(widthEdit_, widthSpin_, width_);
    e.Skip();
  });
  heightEdit_->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
    LeaveEdit(heightEdit_, heightSpin_, height_);
    e.Skip();
  });
  widthSpin_->Bind(wxEVT_SPIN, &DlgScnOptGridC::OnSpin, this);
  heightSpin_->Bind(wxEVT_SPIN, &DlgScnOptGridC::OnSpin, this);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnChangeColor(); }, ID_CHANGE_COLOR);
  // The swatch reads color_ each time it paints, so a colour change needs no more than a new
  // color_ and a Refresh.
  swatch_->Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
    wxPaintDC dc(swatch_);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(GetRValue(color_), GetGValue(color_), GetBValue(color_))));
    dc.DrawRectangle(wxPoint(0, 0), swatch_->GetClientSize());
  });
}

void DlgScnOptGridC::SetValues(int width, int height, COLORREF color) {
  width_ = width;
  height_ = height;
  color_ = color;
  widthSpin_->SetValue(width_);
  heightSpin_->SetValue(height_);
  widthEdit_->ChangeValue(std::to_string(width_));
  heightEdit_->ChangeValue(std::to_string(height_));
  swatch_->Refresh();
}

// Hands the edit's text to LeaveGridSizeEdit, which works on the stored size by reference. The
// edit is rewritten only when that call fills `shown`. The spin button is set in either case, so
// its next step starts from the stored size and not from an older position.
void DlgScnOptGridC::LeaveEdit(wxTextCtrl* edit, wxSpinButton* spin, int& stored) {
  std::optional<std::string> shown;
  LeaveGridSizeEdit(edit->GetValue().utf8_string(), stored, shown);
  if (shown) edit->ChangeValue(wxString::FromUTF8(*shown));
  spin->SetValue(stored);
}

void DlgScnOptGridC::CommitEdits() {
  LeaveEdit(widthEdit_, widthSpin_, width_);
  LeaveEdit(heightEdit_, heightSpin_, height_);
}

void DlgScnOptGridC::OnSpin(wxSpinEvent& event) {
  // Both spin buttons share this handler; the sender decides which size and which edit are
  // changed.
  const bool width = event.GetEventObject() == widthSpin_;
  int& stored = width ? width_ : height_;
  stored = LimitGridSize(event.GetPosition());
  (width ? widthEdit_ : heightEdit_)->ChangeValue(std::to_string(stored));
}

void DlgScnOptGridC::OnChangeColor() {
  DlgSelectColorC dialog(this);
  // A negative index, for a colour not found in the palette, becomes 0, so the chooser starts on
  // the first entry.
  dialog.SetColorIndex(std::max(0, ScnPropManC::FindColorIndex(color_)));
  if (dialog.ShowModal() != wxID_OK) return;
  color_ = ScnPropManC::GetColor(dialog.GetColorIndex());
  swatch_->Refresh();
}

// ---- DlgScnOptHandleC ------------------------------------------------------------------------------

DlgScnOptHandleC::DlgScnOptHandleC(wxWindow* book) : DlgSuperPageC(book, Sjis("ﾊﾝﾄﾞﾙ")) {
  const char* labels[3] = {"小(３×３)", "中(５×５)", "大(７×７)"};
  for (int i = 0; i < 3; ++i) {
    // The ids run on from ID_SMALL, giving 1415, 1416 and 1417, so the enum values must stay
    // consecutive. wxRB_GROUP on the first button starts the group that makes the three exclude
    // each other.
    radios_[i] = new wxRadioButton(this, ID_SMALL + i, Text(labels[i]), wxPoint(16, 16 + 30 * i), wxDefaultSize,
                                   i == 0 ? wxRB_GROUP : 0);
    radios_[i]->Bind(wxEVT_RADIOBUTTON, [this, i](wxCommandEvent&) {
      radio_ = i;
      size_ = HandleSizeForRadio(i);
    });
  }
}

// SetValue sends no radio event, so size_ and radio_ are set here as well as in the click handler.
// size_ keeps the given number even when it matches no radio: with 7 the middle button is checked,
// yet size() returns 7 until the user clicks one.
void DlgScnOptHandleC::SetSize(int size) {
  size_ = size;
  radio_ = HandleRadioForSize(size);
  radios_[radio_]->SetValue(true);
}

// ---- DlgScnOptionC ---------------------------------------------------------------------------------

DlgScnOptionC::DlgScnOptionC(wxWindow* parent) {
  // The book control exists only after Create, and the pages need it as their parent. LayoutDialog
  // comes last because it sizes the sheet around the pages and buttons added before it.
  Create(parent, wxID_ANY, Text("ｵﾌﾟｼｮﾝ"));
  // OK and Cancel only: the sheet has no Apply button.
  CreateButtons(wxOK | wxCANCEL);
  grid_ = new DlgScnOptGridC(GetBookCtrl());
  handle_ = new DlgScnOptHandleC(GetBookCtrl());
  GetBookCtrl()->AddPage(grid_, platform::ui::ToWx(grid_->caption()), true);
  GetBookCtrl()->AddPage(handle_, platform::ui::ToWx(handle_->caption()));
  grid_->SetMinSize(wxSize(260, 130));
  LayoutDialog();
}

DlgScnOptionC::~DlgScnOptionC() = default;

void DlgScnOptionC::SetData(int handleSize, int gridWidth, int gridHeight, COLORREF gridColor) {
  const ScnOptionValuesC values = ScnOptionStartValues(handleSize, gridWidth, gridHeight, gridColor);
  grid_->SetValues(values.gridWidth, values.gridHeight, values.gridColor);
  handle_->SetSize(values.handleSize);
}

void DlgScnOptionC::GetData(int& handleSize, int& gridWidth, int& gridHeight, COLORREF& gridColor) {
  // OK may come without the focus ever leaving an edit (the Return key).
  grid_->CommitEdits();
  handleSize = handle_->size();
  gridWidth = grid_->width();
  gridHeight = grid_->height();
  gridColor = grid_->color();
}

// ---- The command -----------------------------------------------------------------------------------

bool ScnOptionSheetC::Run(ScnOptionValuesC& values) {
  DlgScnOptionC sheet(parent_);
  sheet.SetData(values.handleSize, values.gridWidth, values.gridHeight, values.gridColor);
  // On Cancel `values` is left untouched. After OK the sheet must still exist for GetData, which
  // reads the edits once more.
  if (sheet.ShowModal() != wxID_OK) return false;
  sheet.GetData(values.handleSize, values.gridWidth, values.gridHeight, values.gridColor);
  return true;
}

bool RunScreenOptionsCommand(wxWindow* parent) {
  ScnOptionSheetC sheet(parent);
  return RunScreenOptions(GetAppEnv(), sheet);
}
