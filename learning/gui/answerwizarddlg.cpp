/*
 * Shows the steps of the answer-area wizard as modal dialogs. Each Show method of
 * WxAnswerWizardPagesC builds one page from the caller's value, runs it and writes the value back
 * only when the page ended with the next button; the button ids double as the step's result. The
 * masked-sentence page edits a copy of the document in an embedded editor and opens the candidate
 * editor for the choices of a mask. InstallAnswerWizardPages registers a maker that creates these
 * pages for a view, and RemoveAnswerWizardPages takes it out again.
 */
#include "learning/gui/answerwizarddlg.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <wx/bmpcbox.h>
#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/combobox.h>
#include <wx/app.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include "content/richtext/gui/strediter_window.h"
#include "content/richtext/textarea.h"
#include "core/commandids.h"
#include "core/gui/dlgctrl.h"
#include "core/controls/gui/spsheet_window.h"
#include "core/fontlist.h"
#include "core/screendefaults.h"
#include "course/gui/dialog_text.h"
#include "platform/gfx/font.h"
#include "platform/gui/wx_message_ui.h"
#include "platform/text/cp932.h"
#include "screen/scnview.h"
#include "screenedit/gui/dlgsuper.h"

namespace {

using platform::text::Sjis;
using platform::ui::FromWx;
using platform::ui::ToWx;

constexpr char kCaption[] = "回答領域設定";
constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kRed = 0x0000FF;  // RGB(255, 0, 0) as the grid stores colours

// The button row of a page: "戻る" (when asked), "次へ" (or the given label) and "ｷｬﾝｾﾙ", each ending
// the page with its id; closing the window counts as "ｷｬﾝｾﾙ".
wxSizer* PageButtons(wxDialog* page, bool back, const char* next = "次へ") {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->AddStretchSpacer();
  if (back) row->Add(new wxButton(page, kIdAnswerBack, DlgLabel("戻る")), 0, wxRIGHT, 4);
  // The next button gets no handler here: each page binds its own, since some must check or
  // collect their input before they end.
  auto* next_button = new wxButton(page, kIdAnswerNext, DlgLabel(next));
  next_button->SetDefault();
  row->Add(next_button, 0, wxRIGHT, 4);
  row->Add(new wxButton(page, kIdAnswerCancel, DlgLabel("ｷｬﾝｾﾙ")));
  page->Bind(wxEVT_BUTTON, [page](wxCommandEvent&) { page->EndModal(kIdAnswerBack); }, kIdAnswerBack);
  page->Bind(wxEVT_BUTTON, [page](wxCommandEvent&) { page->EndModal(kIdAnswerCancel); }, kIdAnswerCancel);
  // Without this and the escape id below, the title bar's close button and the Escape key would
  // not end the page with kIdAnswerCancel, which is not the standard wxID_CANCEL.
  page->Bind(wxEVT_CLOSE_WINDOW, [page](wxCloseEvent&) { page->EndModal(kIdAnswerCancel); });
  page->SetEscapeId(kIdAnswerCancel);
  return row;
}

// ---- Kind ---------------------------------------------------------------------------------------

class KindPage : public wxDialog {
 public:
  // kind_ starts as the given kind, so pressing next without touching a button returns it
  // unchanged.
  KindPage(wxWindow* parent, int kind) : wxDialog(parent, wxID_ANY, DlgLabel(kCaption)), kind_(kind) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY, DlgLabel("回答形式を選んでください")), 0, wxALL, 8);
    const int selected = RadioIndexOfKind(kind);
    bool first = true;
    int index = 0;
    for (const KindRadio& radio : AnswerKindRadios()) {
      // Only the first button carries wxRB_GROUP; the ones after it join its group, which makes
      // them exclude each other.
      auto* button = new wxRadioButton(this, radio.id, DlgLabel(radio.label), wxDefaultPosition, wxDefaultSize,
                                       first ? wxRB_GROUP : 0);
      button->SetValue(index == selected);
      top->Add(button, 0, wxLEFT | wxRIGHT | wxTOP, 6);
      // The kind is copied into the handler, which runs long after the loop variable is gone.
      Bind(wxEVT_RADIOBUTTON, [this, k = radio.kind](wxCommandEvent&) { kind_ = k; }, radio.id);
      first = false;
      ++index;
    }
    top->Add(PageButtons(this, false), 0, wxEXPAND | wxALL, 8);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(kIdAnswerNext); }, kIdAnswerNext);
    SetSizerAndFit(top);
  }
  int kind() const { return kind_; }

 private:
  int kind_;
};

// ---- Candidates ---------------------------------------------------------------------------------

class CandidatesPage : public wxDialog, private SpSheetOwnerI {
 public:
  CandidatesPage(wxWindow* parent, const StringList& candidates)
      : wxDialog(parent, wxID_ANY, DlgLabel(kCaption)), candidates_(candidates) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY, DlgLabel("選択肢を設定してください")), 0, wxALL, 8);
    grid_ = new SpSheetWindow(this);
    CtrlSpSheetC& grid = grid_->grid();
    grid.showHeader = false;
    grid.rowSelect = false;
    grid.newEntryRow = true;
    grid.gridLines = true;
    grid_->Create(this, kIdCandidateGrid, wxRect(0, 0, 260, 180));
    grid_->SetMinSize(wxSize(260, 180));
    top->Add(grid_, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);
    // Has to come before the Bind calls below. wxWidgets tries the handler bound last first, so
    // Leave runs for the back button instead of the plain EndModal bound in PageButtons.
    top->Add(PageButtons(this, true), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(top);
    // The back button keeps the rows too.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Leave(kIdAnswerBack); }, kIdAnswerBack);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Leave(kIdAnswerNext); }, kIdAnswerNext);

    // The single column takes the whole client width, known once the layout is done. The lower
    // bound of 1 keeps a zero or negative width from reaching the unsigned value.
    const std::vector<unsigned> widths = {static_cast<unsigned>(std::max(grid_->GetClientSize().x, 1))};
    grid.DefineSheet(FontListC::Instance().GetDefaultFace(), nullptr, 18, &widths, 2, false, nullptr, false);
    for (std::size_t i = 0; i < candidates_.size(); ++i) {
      grid.InsertRow(static_cast<int>(i));
      grid.SetCell(0, static_cast<int>(i), &candidates_[i], nullptr, nullptr);
    }
    // Goes in after the candidates so that it is the last row, which is where RowCount looks for
    // it.
    grid.AddNewEntryRow(false);
    UpdateNext();
  }
  const StringList& candidates() const { return candidates_; }

 private:
  // Counts the candidates without the trailing entry row: three candidates and the entry row make
  // rows() 4 and the result 3.
  int RowCount() {
    CtrlSpSheetC& grid = grid_->grid();
    int rows = grid.rows();
    if (rows > 0 && grid.IsNewEntryRow(rows - 1)) --rows;
    return rows;
  }
  void UpdateNext() { FindWindow(kIdAnswerNext)->Enable(RowCount() > 0); }
  // Rebuilds candidates_ from the grid, which holds the author's edits until then. An open cell
  // edit is ended first so that the rows are not read in the middle of it.
  void Leave(int result) {
    CtrlSpSheetC& grid = grid_->grid();
    grid.EndEdit();
    candidates_.clear();
    for (int row = 0; row < RowCount(); ++row) {
      std::string text;
      grid.GetCell(0, row, &text, nullptr, nullptr);
      candidates_.push_back(text);
    }
    // The disabled button normally prevents this, but ending the edit may change the rows, so the
    // count is tested again on the values just read.
    if (result == kIdAnswerNext && candidates_.empty()) return;
    EndModal(result);
  }
  // The grid sends these codes while it is still handling the change, so the rows are counted
  // later, from the event queue.
  int OnSpSheetNotify(CtrlSpSheetC&, SPSHEET_NOTIFY& notify) override {
    if (notify.code == SPSHEET_NOTIFY::kNewRowStored || notify.code == SPSHEET_NOTIFY::kRowDeleted) {
      CallAfter([this] { UpdateNext(); });
    }
    return 0;
  }

  StringList candidates_;
  SpSheetWindow* grid_ = nullptr;
};

// ---- Width and height ---------------------------------------------------------------------------

class NumberPage : public wxDialog {
 public:
  NumberPage(wxWindow* parent, const char* label, const char* unit, int value)
      : wxDialog(parent, wxID_ANY, DlgLabel(kCaption)), value_(value) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY, DlgLabel(label)), 0, wxALL, 8);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // The validator keeps out characters that are not digits as they are typed; an empty box, zero
    // and too large a number are left to the next handler.
    auto* edit = new wxTextCtrl(this, kIdAnswerNumber, wxString::Format("%d", value), wxDefaultPosition,
                                wxSize(80, -1), 0, wxTextValidator(wxFILTER_DIGITS));
    row->Add(edit, 0, wxRIGHT, 4);
    row->Add(new wxStaticText(this, wxID_ANY, DlgLabel(unit)), 0, wxALIGN_CENTER_VERTICAL);
    top->Add(row, 0, wxLEFT | wxRIGHT, 8);
    top->Add(PageButtons(this, true), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(top);
    Bind(wxEVT_BUTTON, [this, edit](wxCommandEvent&) {
      long number = 0;
      // Only a whole number above 0 is taken; anything else keeps the page open.
      if (!edit->GetValue().ToLong(&number) || number <= 0 || number > 0x7FFFFFFF) return;
      // The cast cannot overflow, because the test above stops at the largest int: 2147483647 is
      // taken, 2147483648 keeps the page open.
      value_ = static_cast<int>(number);
      EndModal(kIdAnswerNext);
    }, kIdAnswerNext);
  }
  int value() const { return value_; }

 private:
  int value_;
};

// ---- Format -------------------------------------------------------------------------------------

class FormatPage : public DlgTextSuperC {
 public:
  // Edits its own copy of the font, with the size held in tenths of a point: 105 stands for 10.5
  // points. The size box, the slider and the sample are three views of that one number. The
  // handlers are bound only after the controls have been filled from the font.
  FormatPage(wxWindow* parent, const FONT_INFO& font) : DlgTextSuperC(parent, DlgLabel(kCaption)), font_(font) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY, DlgLabel("領域内の文字書式を指定してください")), 0, wxALL, 8);
    auto* grid = new wxFlexGridSizer(3, 4, 6);
    std::vector<std::string> size_texts;
    ScnPropManC::ListFontSizes(&size_texts);
    wxArrayString sizes;
    for (const std::string& text : size_texts) sizes.Add(ToWx(text));
    size_ = new wxComboBox(this, kIdFontSize, wxString(), wxDefaultPosition, wxDefaultSize, sizes);
    // The box is as wide as its widest size, a half point ("10.5") among them: a narrower one
    // scrolls the text and shows its end only.
    WidenToItsEntries(size_);
    // The slider covers 8 to 72 points. A size beyond that stays in font_ while the slider rests
    // at its nearer end: 1000 shows as 720 but is still 100 points.
    slider_ = new wxSlider(this, kIdFontSlider, std::clamp(font_.size, 80, 720), 80, 720, wxDefaultPosition,
                           wxSize(140, -1));
    // One arrow-key step is half a point.
    slider_->SetLineSize(5);
    grid->Add(new wxStaticText(this, wxID_ANY, DlgLabel("文字ｻｲｽﾞ")), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(size_);
    grid->Add(slider_);
    color_ = new wxBitmapComboBox(this, kIdFontColor, wxString(), wxDefaultPosition, wxSize(150, -1), 0, nullptr,
                                  wxCB_READONLY);
    grid->Add(new wxStaticText(this, wxID_ANY, DlgLabel("文字色")), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(color_);
    grid->AddSpacer(0);
    face_ = new wxComboBox(this, kIdFontFace, wxString(), wxDefaultPosition, wxSize(180, -1), 0, nullptr,
                           wxCB_READONLY);
    grid->Add(new wxStaticText(this, wxID_ANY, DlgLabel("ﾌｫﾝﾄ")), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(face_);
    grid->AddSpacer(0);
    top->Add(grid, 0, wxLEFT | wxRIGHT, 8);
    sample_ = new wxStaticText(this, kIdFontSample, DlgLabel("あア亜Ａｙ１ｱｲｳAy123"), wxDefaultPosition,
                               wxSize(320, 60), wxST_NO_AUTORESIZE);
    top->Add(sample_, 0, wxALL, 8);
    top->Add(PageButtons(this, true), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(top);

    FillColorCombo(kIdFontColor, false);
    SelectColor(kIdFontColor, false, font_.textColor);
    // Shows the first colour when the font's own is not in the list. SetSelection sends no event,
    // so font_ keeps its colour until the author picks one.
    if (color_->GetSelection() < 0 && color_->GetCount() > 0) color_->SetSelection(0);
    FillFaceCombo(kIdFontFace, &font_.faceName);
    WidenToItsEntries(face_);
    if (face_->GetSelection() < 0 && face_->GetCount() > 0) face_->SetSelection(0);
    ShowSize(true);
    RefreshSample();

    size_->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) {
      const unsigned size = ScnPropManC::GetFontSizeAt(size_->GetSelection());
      // A size of 0 is ignored and the former size stays.
      if (size > 0) font_.size = static_cast<int>(size);
      slider_->SetValue(std::clamp(font_.size, 80, 720));
      RefreshSample();
    });
    size_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
      int tenths = 0;
      // Typed text counts as soon as it reads as a number above 0 with one decimal: "10.5" gives
      // 105. Anything else leaves the last good size in force. The box itself is not rewritten
      // here, which would disturb the typing.
      if (ParseFixedPoint(FromWx(size_->GetValue()), tenths, 1) && tenths > 0) {
        font_.size = tenths;
        slider_->SetValue(std::clamp(font_.size, 80, 720));
        RefreshSample();
      }
    });
    slider_->Bind(wxEVT_SLIDER, [this](wxCommandEvent&) {
      font_.size = std::max(slider_->GetValue(), 1);
      // Only the text follows the slider; no list entry is selected for the sizes passed on the
      // way.
      ShowSize(false);
      RefreshSample();
    });
    color_->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) {
      COLORREF colour = 0;
      if (GetSelectedColor(kIdFontColor, colour)) font_.textColor = colour;
      RefreshSample();
    });
    face_->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) {
      const std::string face = GetFaceName(kIdFontFace);
      // An empty name means that no face is selected, and the font keeps the one it has.
      if (!face.empty()) font_.faceName = face;
      RefreshSample();
    });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(kIdAnswerNext); }, kIdAnswerNext);
  }
  const FONT_INFO& font() const { return font_; }

 private:
  // The size in the combo: its list entry selected, the text in points (a half point kept).
  void ShowSize(bool select) {
    const int index = ScnPropManC::FindFontSizeIndex(font_.size);
    if (select && index >= 0) size_->SetSelection(index);
    // A whole size drops the decimal: 120 becomes "12" and 105 becomes "10.5".
    const wxString text = font_.size % 10 == 0 ? wxString::Format("%d", font_.size / 10)
                                               : wxString::Format("%d.%d", font_.size / 10, font_.size % 10);
    // ChangeValue sends no text event. SetValue would start the typing handler, which would set
    // the slider and the sample a second time.
    size_->ChangeValue(text);
  }
  // Chooses the sample text by whether the face is in the font list and has the Japanese character
  // set, then draws it in the current size and colour.
  void RefreshSample() {
    FontListC& fonts = FontListC::Instance();
    const int index = fonts.FindFace(font_.faceName);
    const FontListC::FontRecord* record = index >= 0 ? fonts.GetLogFont(index) : nullptr;
    const bool japanese = record != nullptr && record->log_font.charset == platform::gfx::SHIFTJIS_CHARSET;
    sample_->SetLabel(ToWx(AnswerFontSample(record != nullptr, japanese)));
    // Tenths become points here, with 1 point as the least, since a font size must be above zero.
    wxFont font(wxFontInfo(std::max(font_.size, 10) / 10.0).FaceName(ToWx(font_.faceName)));
    sample_->SetFont(font);
    // The colour value holds red in its lowest byte, so 0x0000FF gives red 255, green 0 and blue
    // 0.
    sample_->SetForegroundColour(wxColour(font_.textColor & 0xFF, (font_.textColor >> 8) & 0xFF,
                                          (font_.textColor >> 16) & 0xFF));
    sample_->Refresh();
  }

  FONT_INFO font_;
  wxComboBox* size_ = nullptr;
  wxSlider* slider_ = nullptr;
  wxBitmapComboBox* color_ = nullptr;
  wxComboBox* face_ = nullptr;
  wxStaticText* sample_ = nullptr;
};

}  // namespace

// ---- Candidate editor ---------------------------------------------------------------------------

class DlgEditCandidWxC::Grid : public SpSheetOwnerI {
 public:
  // The dialog owns this object through owner_, so the reference back to it stays valid.
  explicit Grid(DlgEditCandidWxC& dialog) : dialog_(dialog) {}
  // Carries the grid's edits into list_, which decides whether they are allowed. When it refuses,
  // the answer goes back through notify.result, if the grid supplied one: 2 for a new or changed
  // text, 0 for a deletion.
  int OnSpSheetNotify(CtrlSpSheetC& grid, SPSHEET_NOTIFY& notify) override {
    std::string text;
    switch (notify.code) {
      case SPSHEET_NOTIFY::kNewRowStored:
        grid.GetCell(0, notify.row, &text, nullptr, nullptr);
        if (!dialog_.list_.Append(text)) {
          if (notify.result != nullptr) *notify.result = 2;
          return 0;
        }
        // Refill deletes every row, so it must wait until the grid has finished with the row it is
        // reporting. The appended choice is then selected: with four rows that is index 3.
        dialog_.CallAfter([this] { dialog_.Refill(static_cast<int>(dialog_.list_.rows().size()) - 1); });
        return 0;
      case SPSHEET_NOTIFY::kDeletingRow:
        if (!dialog_.list_.Delete(notify.row)) {
          if (notify.result != nullptr) *notify.result = 0;
        }
        return 0;
      case SPSHEET_NOTIFY::kCellChanged:
        grid.GetCell(0, notify.row, &text, nullptr, nullptr);
        // Needs no refill when accepted, since the grid already shows the text.
        if (!dialog_.list_.Edit(notify.row, text) && notify.result != nullptr) *notify.result = 2;
        return 0;
      default:
        return 0;
    }
  }
  SpSheetWindow* window = nullptr;

 private:
  DlgEditCandidWxC& dialog_;
};

// Loads the choices into list_, which stays the model behind the grid: the buttons change list_
// and then redraw the grid from it, while typing in the grid reaches list_ through Grid. The
// caller reads the outcome after the dialog ended with OK.
DlgEditCandidWxC::DlgEditCandidWxC(wxWindow* parent, const StringList& candidates, const std::string& correct)
    : wxDialog(parent, wxID_ANY, DlgLabel("選択肢設定")), owner_(std::make_unique<Grid>(*this)) {
  list_.Load(candidates, correct);
  auto* top = new wxBoxSizer(wxHORIZONTAL);
  owner_->window = new SpSheetWindow(owner_.get());
  CtrlSpSheetC& grid = owner_->window->grid();
  grid.showHeader = false;
  grid.rowSelect = false;
  grid.newEntryRow = true;
  grid.gridLines = true;
  owner_->window->Create(this, kIdEditCandidGrid, wxRect(0, 0, 240, 200));
  owner_->window->SetMinSize(wxSize(240, 200));
  top->Add(owner_->window, 1, wxEXPAND | wxALL, 8);
  auto* side = new wxBoxSizer(wxVERTICAL);
  side->Add(new wxButton(this, kIdEditCandidCopy, DlgLabel("複写")), 0, wxBOTTOM, 4);
  side->Add(new wxButton(this, kIdEditCandidDelete, DlgLabel("削除")), 0, wxBOTTOM, 4);
  side->Add(new wxButton(this, kIdEditCandidUp, DlgLabel("↑")), 0, wxBOTTOM, 4);
  side->Add(new wxButton(this, kIdEditCandidDown, DlgLabel("↓")), 0, wxBOTTOM, 12);
  side->AddStretchSpacer();
  side->Add(new wxButton(this, kIdAnswerNext, "OK"), 0, wxBOTTOM, 4);
  side->Add(new wxButton(this, kIdAnswerCancel, DlgLabel("ｷｬﾝｾﾙ")));
  top->Add(side, 0, wxEXPAND | wxTOP | wxRIGHT | wxBOTTOM, 8);
  SetSizerAndFit(top);
  const std::vector<unsigned> widths = {static_cast<unsigned>(std::max(owner_->window->GetClientSize().x, 1))};
  grid.DefineSheet(FontListC::Instance().GetDefaultFace(), nullptr, 19, &widths, 2, false, nullptr, false);
  Refill(-1);

  // Wraps each button's action. The cell edit is ended first, since that can notify Grid and
  // change list_; only then is the selected row read, and it is -1 when no choice is selected.
  auto act = [this](auto action) {
    return [this, action](wxCommandEvent&) {
      owner_->window->grid().EndEdit();
      action(SelectedRow());
    };
  };
  // Duplicate returns the row to select afterwards; a negative one leaves nothing selected.
  Bind(wxEVT_BUTTON, act([this](int row) { Refill(list_.Duplicate(row)); }), kIdEditCandidCopy);
  Bind(wxEVT_BUTTON, act([this](int row) {
         // Keeps the selection at the same place, or on the new last row: deleting row 3 of four
         // selects row 2. When the only row goes the result is -1 and nothing is selected.
         if (list_.Delete(row)) Refill(std::min(row, static_cast<int>(list_.rows().size()) - 1));
       }),
       kIdEditCandidDelete);
  Bind(wxEVT_BUTTON, act([this](int row) {
         // The selection follows the moved choice, so repeated presses carry the same one further
         // up.
         if (list_.MoveUp(row)) Refill(row - 1);
       }),
       kIdEditCandidUp);
  Bind(wxEVT_BUTTON, act([this](int row) {
         if (list_.MoveDown(row)) Refill(row + 1);
       }),
       kIdEditCandidDown);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    // Ending the edit lets a text still being typed reach list_ before the dialog closes; Cancel
    // skips this because its list is not used.
    owner_->window->grid().EndEdit();
    EndModal(kIdAnswerNext);
  }, kIdAnswerNext);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(kIdAnswerCancel); }, kIdAnswerCancel);
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { EndModal(kIdAnswerCancel); });
  SetEscapeId(kIdAnswerCancel);
}

DlgEditCandidWxC::~DlgEditCandidWxC() = default;

int DlgEditCandidWxC::SelectedRow() const {
  int column = -1;
  int row = -1;
  owner_->window->grid().GetFirstSelectedCell(column, row);
  // The entry row lies just past the list: with three choices it is row 3, which has no
  // counterpart in list_ and so counts as no selection.
  if (row >= static_cast<int>(list_.rows().size())) return -1;
  return row;
}

// Rebuilds the grid from list_. The choices go in first, the entry row after them, and the
// selection last, because the rows it refers to must exist. A negative select leaves nothing
// selected.
void DlgEditCandidWxC::Refill(int select) {
  CtrlSpSheetC& grid = owner_->window->grid();
  grid.DeleteAllRows();
  const auto& rows = list_.rows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int row = static_cast<int>(i);
    grid.InsertRow(row);
    // The row that list_ marks as the correct answer is drawn in red.
    const COLORREF colour = rows[i].correct ? kRed : kBlack;
    grid.SetCell(0, row, &rows[i].text, &colour, nullptr);
  }
  grid.AddNewEntryRow(false);
  grid.ClearSelection();
  if (select >= 0) grid.SelectCell(0, select);
  owner_->window->Refresh();
}

// ---- Masked sentence ----------------------------------------------------------------------------

DlgWizInsansInpDocWxC::DlgWizInsansInpDocWxC(wxWindow* parent, bool wizard, bool choice_masks,
                                             const DocDataC& document)
    : wxDialog(parent, wxID_ANY, DlgLabel(kCaption),  wxDefaultPosition, wxDefaultSize,
               wizard ? wxDEFAULT_DIALOG_STYLE : wxCAPTION),
      wizard_(wizard),
      choice_masks_(choice_masks) {
  // The page works on a copy, so the caller's document is unchanged until GetData is called.
  document_.CopyFrom(document);
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(new wxStaticText(this, wxID_ANY, DlgLabel("正答の文章を入力し、[マスク設定]でマスク箇所を指定してください。")), 0,
           wxALL, 8);
  constexpr int kEditorWidth = 420;
  constexpr int kEditorHeight = 160;
  // Stands in for the editor while the sizers are laid out; the editor is then created over the
  // rectangle it was given.
  auto* place = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxSize(kEditorWidth, kEditorHeight));
  top->Add(place, 0, wxLEFT | wxRIGHT, 8);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(new wxStaticText(this, wxID_ANY, DlgLabel("行間")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
  wxArrayString gaps;
  // The order matters: the index of an entry is the line-gap value itself, so index 2 is "1/2".
  // OnLineGap passes the index on without conversion.
  for (const char* gap : {" 0", "1/4", "1/2", "3/4", " 1"}) gaps.Add(gap);
  auto* gap = new wxComboBox(this, kIdLineGap, wxString(), wxDefaultPosition, wxSize(70, -1), gaps, wxCB_READONLY);
  WidenToItsEntries(gap);
  row->Add(gap, 0, wxRIGHT, 12);
  row->Add(new wxButton(this, kIdMaskButton, DlgLabel("マスク設定")), 0, wxRIGHT, 4);
  row->Add(new wxButton(this, kIdMaskCandidates, DlgLabel("選択肢設定")), 0, wxRIGHT, 12);
  row->Add(new wxStaticText(this, kIdMaskSizeLabel, DlgLabel("回答欄SIZE：")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
  row->Add(new wxTextCtrl(this, kIdMaskSize, wxString(), wxDefaultPosition, wxSize(50, -1), 0,
                          wxTextValidator(wxFILTER_DIGITS)),
           0, wxRIGHT, 4);
  row->Add(new wxStaticText(this, kIdMaskSizeNote, DlgLabel("(全角1文字はSIZE=2)")), 0, wxALIGN_CENTER_VERTICAL);
  top->Add(row, 0, wxALL, 8);
  top->Add(PageButtons(this, wizard, wizard ? "次へ" : "OK"), 0, wxEXPAND | wxALL, 8);
  SetSizerAndFit(top);

  // The editor over the placeholder's rectangle.
  const wxRect rect = place->GetRect();
  place->Destroy();
  editor_ = new StrEditorWindow();
  editor_->editor().SetDocument(0, CtrlStrEditorC::kBoxed, document_, rect.width, rect.height);
  editor_->Create(this, kIdMaskEditor, rect);
  // A gap beyond the list shows the nearest entry, so 7 appears as " 1"; the document is not
  // changed by this.
  gap->SetSelection(std::clamp(editor_->editor().document().GetLineGap(), 0, 4));

  FindWindow(kIdMaskButton)->Disable();
  // The two modes share one row of controls: masks with choices use the candidate button, the
  // others the size box with its two labels.
  FindWindow(kIdMaskCandidates)->Show(choice_masks_);
  for (int id : {kIdMaskSize, kIdMaskSizeLabel, kIdMaskSizeNote}) FindWindow(id)->Show(!choice_masks_);

  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnMaskButton(); }, kIdMaskButton);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCandidates(CurrentMask()); }, kIdMaskCandidates);
  Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnLineGap(); }, kIdLineGap);
  Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnSizeEdit(); }, kIdMaskSize);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnNext(); }, kIdAnswerNext);
  // Every action in the editor may change the selection: the buttons follow once it is handled.
  auto follow_key = [this](wxKeyEvent& event) {
    event.Skip();
    CallAfter([this] { UpdateControls(); });
  };
  auto follow_mouse = [this](wxMouseEvent& event) {
    event.Skip();
    CallAfter([this] { UpdateControls(); });
  };
  editor_->Bind(wxEVT_KEY_UP, follow_key);
  editor_->Bind(wxEVT_CHAR, follow_key);
  editor_->Bind(wxEVT_LEFT_DOWN, follow_mouse);
  editor_->Bind(wxEVT_LEFT_UP, follow_mouse);
  editor_->Bind(wxEVT_MOTION, [this](wxMouseEvent& event) {
    event.Skip();
    // A plain mouse move changes no selection, so only a drag with the left button held queues an
    // update.
    if (event.LeftIsDown()) CallAfter([this] { UpdateControls(); });
  });
  Bind(EVT_STR_EDITOR_AREA_DCLICK, [this](StrEditorAreaEvent& event) {
    // Opens the choices of the area that was double-clicked, whose id comes with the event,
    // without asking CurrentMask.
    if (choice_masks_) OnCandidates(event.GetInt());
  });
  Bind(EVT_STR_EDITOR_CONTEXT_MENU, [this](StrEditorAreaEvent& event) { OnContextMenu(event.GetPoint()); });
  UpdateControls();
  FocusEditor();
}

DlgWizInsansInpDocWxC::~DlgWizInsansInpDocWxC() = default;

void DlgWizInsansInpDocWxC::GetData(DocDataC& document) const {
  // The target keeps its own coordinate object: the pointer is taken before CopyFrom and set again
  // afterwards, whatever the copy does to it.
  VCoordC* coord = document.GetCoord();
  document.CopyFrom(document_);
  document.SetCoord(coord);
}

void DlgWizInsansInpDocWxC::FocusEditor() { static_cast<wxWindow*>(editor_)->SetFocus(); }

// Returns 0 when the cursor or selection is in no mask; the callers test for that value.
int DlgWizInsansInpDocWxC::CurrentMask() const {
  return editor_->editor().GetCurrentTextAreaId(TXAreaDataC::kMask);
}

// Works out every control's state from the editor alone, so it can be called at any time and any
// number of times, and the queued calls of a drag do no harm.
void DlgWizInsansInpDocWxC::UpdateControls() {
  const int mask = CurrentMask();
  const DocDataC& document = editor_->editor().document();
  if (choice_masks_) FindWindow(kIdMaskCandidates)->Enable(mask != 0);
  auto* button = FindWindow(kIdMaskButton);
  const wxString label = ToWx(MaskButtonLabel(mask != 0));
  // The label is set only when it differs, because this runs on every key and drag and a needless
  // change would repaint the button.
  if (button->GetLabel() != label) button->SetLabel(label);
  button->Enable(document.HasSelection());
  if (!choice_masks_) {
    // Stays null outside a mask and when the mask has no attribute; the size controls are hidden
    // in both cases.
    const TXAreaDataC* data = mask != 0 ? MaskAttributeOf(document, mask) : nullptr;
    if (data != nullptr) {
      auto* size = static_cast<wxTextCtrl*>(FindWindow(kIdMaskSize));
      // ChangeValue sends no text event. With SetValue, merely moving into a mask would run
      // OnSizeEdit and write the shown size back to it.
      size->ChangeValue(wxString::Format("%d", ShownMaskSize(*data)));
    }
    for (int id : {kIdMaskSize, kIdMaskSizeLabel, kIdMaskSizeNote}) FindWindow(id)->Show(data != nullptr);
  }
  const wxString next = DlgLabel(wizard_ ? "次へ" : "OK");
  auto* ok = FindWindow(kIdAnswerNext);
  if (ok->GetLabel() != next) ok->SetLabel(next);
  ok->Enable(CanConfirmMaskedText(document));
  Layout();
}

// One button both sets and removes a mask, depending on whether CurrentMask finds one. The editor
// is marked modified and redrawn only when ToggleMask reports a change, but the focus goes back to
// it either way.
void DlgWizInsansInpDocWxC::OnMaskButton() {
  CtrlStrEditorC& editor = editor_->editor();
  if (ToggleMask(editor.document(), CurrentMask(), choice_masks_)) {
    editor.MarkModified();
    editor.UpdateCaret(false);
    editor.Redraw(true);
  }
  UpdateControls();
  FocusEditor();
}

void DlgWizInsansInpDocWxC::OnCandidates(int mask_id) {
  CtrlStrEditorC& editor = editor_->editor();
  // Mask id 0 and a mask without an attribute open no dialog; only the focus returns to the
  // editor.
  TXAreaDataC* data = mask_id != 0 ? MaskAttributeOf(editor.document(), mask_id) : nullptr;
  if (data != nullptr) {
    std::string correct;
    // The text now under the mask is passed as the correct answer, so the candidate editor can
    // tell it from the other choices.
    editor.GetTextAreaText(correct, mask_id);
    DlgEditCandidWxC candidates(this, data->GetChoices(), correct);
    if (candidates.ShowModal() == kIdAnswerNext) {
      // Written straight into the attribute held by the editor's document, and only after OK; a
      // cancelled dialog leaves the old choices.
      data->SetChoices(candidates.GetData());
      editor.MarkModified();
    }
  }
  FocusEditor();
}

void DlgWizInsansInpDocWxC::OnLineGap() {
  const int choice = static_cast<wxComboBox*>(FindWindow(kIdLineGap))->GetSelection();
  // GetSelection gives -1 when nothing is chosen, which must not reach the document.
  if (choice >= 0 && choice <= 4) {
    CtrlStrEditorC& editor = editor_->editor();
    if (editor.document().GetLineGap() != choice) {
      editor.SetLineGap(choice);
      editor.Redraw(true);
    }
  }
  FocusEditor();
}

// Stores the size at each keystroke, without a confirming step. Text is ignored when the masks
// hold choices, when nothing is selected and when the selection is in no mask.
void DlgWizInsansInpDocWxC::OnSizeEdit() {
  if (choice_masks_) return;
  CtrlStrEditorC& editor = editor_->editor();
  if (!editor.document().HasSelection()) return;
  const int mask = CurrentMask();
  if (mask != 0) SetMaskSize(editor.document(), mask, FromWx(static_cast<wxTextCtrl*>(FindWindow(kIdMaskSize))->GetValue()));
}

// ConfirmMaskedText can refuse, and the page then stays open. Until this point document_ holds the
// text the page opened with; GetData returns the edited one only because it is fetched from the
// editor here, before the page ends.
void DlgWizInsansInpDocWxC::OnNext() {
  CtrlStrEditorC& editor = editor_->editor();
  if (!ConfirmMaskedText(editor.document(), choice_masks_)) return;
  editor.GetDocument(document_);
  EndModal(kIdAnswerNext);
}

void DlgWizInsansInpDocWxC::OnContextMenu(wxPoint screen) {
  CtrlStrEditorC& editor = editor_->editor();
  wxMenu menu;
  menu.Append(kCommandCopy, DlgLabel("コピー(&C)"))->Enable(editor.document().HasSelection());
  bool can_paste = false;
  // When the clipboard cannot be opened, paste stays disabled. Each successful Open needs its
  // Close, or other programs could not use the clipboard.
  if (wxTheClipboard->Open()) {
    can_paste = wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT) ||
                wxTheClipboard->IsSupported(wxDataFormat(kDocTextClipboardFormat));
    wxTheClipboard->Close();
  }
  menu.Append(kCommandPaste, DlgLabel("貼り付け(&P)"))->Enable(can_paste);
  // The event gives screen coordinates, while the menu wants them relative to this window.
  // Dismissing the menu returns wxID_NONE, which matches neither command.
  const int chosen = GetPopupMenuSelectionFromUser(menu, ScreenToClient(screen));
  if (chosen == kCommandCopy) editor.Copy();
  if (chosen == kCommandPaste) editor.Paste();
  UpdateControls();
}

// ---- The pages ----------------------------------------------------------------------------------

int WxAnswerWizardPagesC::ShowKind(int& kind) {
  KindPage page(parent_, kind);
  const int result = page.ShowModal();
  // kNext is compared with the id given to EndModal, so it must stay equal to kIdAnswerNext;
  // otherwise no step would hand its value back.
  if (result == kNext) kind = page.kind();
  return result;
}

int WxAnswerWizardPagesC::ShowCandidates(StringList& candidates) {
  CandidatesPage page(parent_, candidates);
  const int result = page.ShowModal();
  if (result == kNext) candidates = page.candidates();
  return result;
}

int WxAnswerWizardPagesC::ShowWidth(int& width) {
  // Width and height share one page class and differ only in their texts, so both accept the same
  // range of whole numbers above 0.
  NumberPage page(parent_, "回答領域の幅を指定してください", "文字分", width);
  const int result = page.ShowModal();
  if (result == kNext) width = page.value();
  return result;
}

int WxAnswerWizardPagesC::ShowHeight(int& height) {
  NumberPage page(parent_, "回答領域の高さを指定してください", "行分", height);
  const int result = page.ShowModal();
  if (result == kNext) height = page.value();
  return result;
}

int WxAnswerWizardPagesC::ShowFormat(FONT_INFO& font) {
  FormatPage page(parent_, font);
  const int result = page.ShowModal();
  if (result == kNext) font = page.font();
  return result;
}

// With wizard set the page has a back button and a next button; without it the same page stands
// alone with OK, which still ends it with kNext.
int WxAnswerWizardPagesC::ShowMaskedText(bool wizard, bool choice_masks, DocDataC& document) {
  DlgWizInsansInpDocWxC page(parent_, wizard, choice_masks, document);
  const int result = page.ShowModal();
  if (result == kNext) page.GetData(document);
  return result;
}

namespace {

// Lets RemoveAnswerWizardPages do nothing when no installation came before it or it has already
// run.
bool g_pages_installed = false;

// A named type instead of a lambda, so that RemoveAnswerWizardPages can recognise this maker
// inside the stored function object.
struct InstalledPagesMaker {
  std::unique_ptr<AnswerWizardPagesI> operator()(VScreenC* view) const {
    wxWindow* parent = view != nullptr ? static_cast<wxWindow*>(view->GetOwnerWindow()) : nullptr;
    // Without a view, or with one that has no window, the pages open over the application's top
    // window; the parent is null only when there is none either.
    if (parent == nullptr) parent = wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr;
    return std::make_unique<WxAnswerWizardPagesC>(parent);
  }
};

}  // namespace

void InstallAnswerWizardPages() {
  SetAnswerWizardPagesMaker(InstalledPagesMaker{});
  g_pages_installed = true;
}

// Removes the maker only if it is still the one installed here. The current maker is swapped out
// for an empty one, and target() returns null when it holds another type; in that case somebody
// else has set it since and it is put back.
void RemoveAnswerWizardPages() {
  if (!g_pages_installed) return;
  AnswerWizardPagesMaker maker = SetAnswerWizardPagesMaker({});
  if (maker && maker.target<InstalledPagesMaker>() == nullptr) SetAnswerWizardPagesMaker(std::move(maker));
  g_pages_installed = false;
}
