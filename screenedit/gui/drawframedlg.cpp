/*
 * Runs two property dialogs, one for a background colour, transparency and rectangle, the other
 * for a text and its format. The constructors build the controls, SetData stores the caller's
 * values in members, and Open writes the members into the controls, both from SetData and again
 * when the dialog is initialised. Some choices, such as a colour or a font, change the members at
 * once, while the remaining controls are read in OnOk just before the dialog ends. The members are
 * therefore a result only after ShowModal has answered wxID_OK.
 */
#include "screenedit/gui/drawframedlg.h"

#include <cmath>

#include <wx/bmpcbox.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/fontdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "core/appenv.h"
#include "core/controls/gui/smallcontrols.h"
#include "core/fontlist.h"
#include "core/gui/dlgctrl.h"
#include "core/strutil.h"
#include "platform/gui/wx_message_ui.h"
#include "platform/text/cp932.h"
#include "screenedit/framerect.h"
#include "screenedit/gui/colorchoosers.h"
#include "screenedit/gui/figpropdlg.h"

namespace {

using platform::text::Sjis;
using platform::ui::FromWx;
using platform::ui::ToWx;

// The literals are UTF-8 while ToWx takes the program's CP932 strings, hence the step through
// Sjis.
wxString Text(const char* utf8) { return ToWx(Sjis(utf8)); }

// No pointer is kept; Open and OnOk reach the edit by its id.
void AddSignedEdit(wxWindow* parent, int id, const VRect& rect) {
  auto* edit = new CtrSignedlNumberEditC();
  edit->Create(parent, id, rect);
}

// The program's texts end their lines with CR LF; the edit shows them with LF.
std::string ToEditLines(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // A CR and the LF after it become one LF, so "a\r\nb" shows as two lines and not three. A lone
    // CR also becomes an LF, and a lone LF passes through.
    if (text[i] == '\r') {
      out += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Puts a CR before every LF, so the input must have bare LF line ends; a CR LF pair would come out
// with two CRs. A lone CR or LF in the original text returns from the edit as CR LF.
std::string FromEditLines(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

wxColour ToColour(COLORREF c) { return wxColour(GetRValue(c), GetGValue(c), GetBValue(c)); }

}  // namespace

// ---- IllustPropDlgC -----------------------------------------------------------------------------------

IllustPropDlgC::IllustPropDlgC(wxWindow* parent) : DlgSuperC(parent, Text("描画ﾌﾟﾛﾊﾟﾃｨ")) {
  new wxStaticText(this, wxID_ANY, Text("背景色："), wxPoint(12, 16));
  swatch_ = new FigPaletteSwatchC(this, ID_COLOR, wxPoint(90, 12), wxSize(40, 24));
  new wxButton(this, ID_CHANGE_COLOR, Text("色変更..."), wxPoint(140, 10));
  new wxCheckBox(this, ID_TRANSPARENT, Text("透過"), wxPoint(260, 14));
  const char* labels[4] = {"左：", "上：", "幅：", "高："};
  const int ids[4] = {ID_LEFT, ID_TOP, ID_WIDTH, ID_HEIGHT};
  // Two columns and two rows: i = 3 (the height) gives x = 172 and y = 92, with its edit from x
  // 212 to 312.
  for (int i = 0; i < 4; ++i) {
    const int x = 12 + (i % 2) * 160, y = 56 + (i / 2) * 36;
    new wxStaticText(this, wxID_ANY, Text(labels[i]), wxPoint(x, y + 4));
    AddSignedEdit(this, ids[i], VRect{x + 40, y, x + 140, y + 28});
  }
  new wxButton(this, wxID_OK, "OK", wxPoint(340, 12), wxSize(90, -1));
  new wxButton(this, wxID_CANCEL, Text("ｷｬﾝｾﾙ"), wxPoint(340, 46), wxSize(90, -1));
  SetClientSize(450, 140);

  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    DlgSelectColorC dialog(this);
    // SetColorIndex ignores an index outside 0 to 50, and the chooser then opens on its own
    // default.
    dialog.SetColorIndex(colorIndex_);
    if (dialog.ShowModal() != wxID_OK) return;
    colorIndex_ = dialog.GetColorIndex();
    swatch_->SetIndex(colorIndex_);
  }, ID_CHANGE_COLOR);
  Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
    // The member is toggled and the box then set from it, so the two cannot drift apart. A value
    // other than 1 shows as unchecked, and a click turns it into 1.
    transparent_ = transparent_ == 1 ? 0 : 1;
    ShowTransparency();
  }, ID_TRANSPARENT);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
  Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& event) {
    Open();
    // Skip lets wxDialog's own initialisation run as well.
    event.Skip();
  });
}

IllustPropDlgC::~IllustPropDlgC() = default;

void IllustPropDlgC::SetData(int colorIndex, int transparent, int left, int top, int right, int bottom) {
  colorIndex_ = colorIndex;
  transparent_ = transparent;
  rect_ = {left, top, right, bottom};
  Open();
}

// The colour index and the transparency change while the dialog is open, so after a cancel these
// values may differ from those given to SetData.
void IllustPropDlgC::GetData(int& colorIndex, int& transparent, VRect& rect) const {
  colorIndex = colorIndex_;
  transparent = transparent_;
  rect = rect_;
}

// The record holds edges but the author edits a position and a size; RectToFields converts here
// and RectFromFields converts back in OnOk.
void IllustPropDlgC::Open() {
  swatch_->SetIndex(colorIndex_);
  ShowTransparency();
  const RectFieldsC fields = RectToFields(rect_);
  SetDlgItemTextStr(this, ID_LEFT, std::to_string(fields.left));
  SetDlgItemTextStr(this, ID_TOP, std::to_string(fields.top));
  SetDlgItemTextStr(this, ID_WIDTH, std::to_string(fields.width));
  SetDlgItemTextStr(this, ID_HEIGHT, std::to_string(fields.height));
}

void IllustPropDlgC::ShowTransparency() {
  const bool enabled = IllustBackgroundEnabled(transparent_);
  EnableDlgItem(this, ID_COLOR, enabled);
  EnableDlgItem(this, ID_CHANGE_COLOR, enabled);
  SetDlgItemCheck(this, ID_TRANSPARENT, transparent_ == 1);
}

void IllustPropDlgC::OnOk() {
  RectFieldsC fields;
  fields.left = ReadSignedNumber(GetDlgItemTextStr(this, ID_LEFT));
  fields.top = ReadSignedNumber(GetDlgItemTextStr(this, ID_TOP));
  fields.width = ReadSignedNumber(GetDlgItemTextStr(this, ID_WIDTH));
  fields.height = ReadSignedNumber(GetDlgItemTextStr(this, ID_HEIGHT));
  rect_ = RectFromFields(fields);
  // Reading the box again reduces the flag to 0 or 1, whatever value SetData brought in.
  transparent_ = IsDlgItemChecked(this, ID_TRANSPARENT) ? 1 : 0;
  // The handler for wxID_OK does not skip its event, so wxDialog's default handling does not run
  // and the dialog has to be ended here.
  EndModal(wxID_OK);
}

// ---- The font dialog ----------------------------------------------------------------------------------

FontDialogRunner WxFontDialogRunner() {
  return [](wxWindow* parent, const FontDialogStartC& start, FontDialogChoiceC& choice) {
    wxFontData data;
    // Sizes travel in tenths of a point: 105 opens the dialog at 10.5 points, and a chosen 10.5
    // goes back as 105.
    wxFontInfo info(start.pointTenths / 10.0);
    // Only a weight of exactly 700 starts as bold; other weights start as normal.
    info.FaceName(ToWx(start.face)).Bold(start.weight == 700).Italic(start.italic).Underlined(start.underline);
    data.SetInitialFont(wxFont(info));
    data.EnableEffects(false);
    wxFontDialog dialog(parent, data);
    if (dialog.ShowModal() != wxID_OK) return false;
    const wxFont font = dialog.GetFontData().GetChosenFont();
    // An invalid font counts as a cancel, so choice is filled only when the runner returns true.
    if (!font.IsOk()) return false;
    choice.face = FromWx(font.GetFaceName());
    // Rounding rather than truncating keeps a product just below a whole number from losing a
    // tenth.
    choice.pointTenths = static_cast<int>(std::lround(font.GetFractionalPointSize() * 10));
    choice.weight = font.GetNumericWeight();
    choice.italic = font.GetStyle() == wxFONTSTYLE_ITALIC;
    choice.underline = font.GetUnderlined();
    return true;
  };
}

// ---- DrawTextDlgC -------------------------------------------------------------------------------------

DrawTextDlgC::DrawTextDlgC(wxWindow* parent)
    : DlgTextSuperC(parent, Text("文字入力")), fontDialog_(WxFontDialogRunner()) {
  // On Windows a plain edit ignores text styles; ApplyFormat needs the rich edit to show the font
  // and colour.
  text_ = new wxTextCtrl(this, ID_TEXT, "", wxPoint(12, 12), wxSize(420, 150), wxTE_MULTILINE | wxTE_RICH2);
  new wxStaticText(this, wxID_ANY, Text("文字色："), wxPoint(12, 178));
  new wxBitmapComboBox(this, ID_TEXT_COLOR, "", wxPoint(90, 172), wxSize(150, -1), 0, nullptr, wxCB_READONLY);
  new wxStaticText(this, wxID_ANY, Text("背景色："), wxPoint(12, 216));
  new wxBitmapComboBox(this, ID_BACK_COLOR, "", wxPoint(90, 210), wxSize(150, -1), 0, nullptr, wxCB_READONLY);
  new wxStaticText(this, wxID_ANY, Text("行間："), wxPoint(260, 178));
  new wxBitmapComboBox(this, ID_LINE_SPACING, "", wxPoint(330, 172), wxSize(100, -1), 0, nullptr, wxCB_READONLY);
  new wxStaticText(this, wxID_ANY, Text("文字間："), wxPoint(260, 216));
  new wxBitmapComboBox(this, ID_CHAR_SPACING, "", wxPoint(330, 210), wxSize(100, -1), 0, nullptr, wxCB_READONLY);
  new wxCheckBox(this, ID_VERTICAL, Text("縦書き"), wxPoint(12, 254));
  new wxCheckBox(this, ID_SHOW_VARIABLE, Text("評価変数表示"), wxPoint(110, 254));
  new wxCheckBox(this, ID_STRIKE, Text("取り消し線"), wxPoint(240, 254));
  // The underline flag travels through a box the author does not see: only this box sets it.
  auto* underline = new wxCheckBox(this, ID_UNDERLINE, Text("下線"), wxPoint(350, 254));
  underline->Hide();
  new wxButton(this, ID_FONT, Text("ﾌｫﾝﾄ"), wxPoint(450, 84), wxSize(90, -1));
  auto* details = new wxButton(this, ID_DETAILS, Text("詳細"), wxPoint(450, 118), wxSize(90, -1));
  // The text's corner passes through unchanged.
  details->Disable();
  new wxButton(this, wxID_OK, "OK", wxPoint(450, 12), wxSize(90, -1));
  new wxButton(this, wxID_CANCEL, Text("ｷｬﾝｾﾙ"), wxPoint(450, 46), wxSize(90, -1));
  SetClientSize(560, 290);

  Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) {
    COLORREF color = 0;
    // Without a valid row the record and the shown text keep their colour.
    if (!GetSelectedColor(ID_TEXT_COLOR, color)) return;
    record_.font.textColor = color;
    ApplyFormat();
  }, ID_TEXT_COLOR);
  Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
    record_.font.underline = IsDlgItemChecked(this, ID_UNDERLINE) ? 1 : 0;
  }, ID_UNDERLINE);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ChooseFont(); }, ID_FONT);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
  Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& event) {
    Open();
    event.Skip();
  });
}

DrawTextDlgC::~DrawTextDlgC() = default;

void DrawTextDlgC::SetData(const DrawTextRecordC* record) {
  if (record == nullptr) return;
  // The dialog works on its own copy, so the caller's record is not changed by edits here. A null
  // record leaves the dialog as it was.
  record_ = *record;
  Open();
}

void DrawTextDlgC::Open() {
  const FONT_INFO& font = record_.font;
  // The index lookup alone does not tell an exact match, so the colour of the row it finds is
  // compared with the colour asked for.
  auto inTable = [](COLORREF color) { return TextColorRow(FindTextColorIndex(color)).color == color; };
  FillColorCombo(ID_TEXT_COLOR, false);
  // A colour outside the table leaves the text colour without a selection.
  if (inTable(font.textColor)) {
    SelectColor(ID_TEXT_COLOR, false, font.textColor);
  } else if (auto* combo = dynamic_cast<wxBitmapComboBox*>(FindWindow(ID_TEXT_COLOR))) {
    combo->SetSelection(wxNOT_FOUND);
  }
  FillColorCombo(ID_BACK_COLOR, true);
  // A background that is not filled, or whose colour is not in the table, shows as "なし".
  SelectColor(ID_BACK_COLOR, font.backFill == 0 || !inTable(font.backColor), font.backColor);
  // Each combo is filled before its row is selected, because filling clears the list and with it
  // the selection.
  FillFractionCombo(ID_CHAR_SPACING);
  SetComboSelection(ID_CHAR_SPACING, record_.charSpacing);
  FillFractionCombo(ID_LINE_SPACING);
  SetComboSelection(ID_LINE_SPACING, record_.lineSpacing);
  SetDlgItemCheck(this, ID_VERTICAL, font.vertical != 0);
  SetDlgItemCheck(this, ID_UNDERLINE, font.underline != 0);
  SetDlgItemCheck(this, ID_STRIKE, false);
  SetDlgItemCheck(this, ID_SHOW_VARIABLE, false);
  // ChangeValue, unlike SetValue, sends no text event.
  text_->ChangeValue(ToWx(ToEditLines(record_.text)));
  // This has to follow the text, since the style is applied up to the last position of what the
  // edit holds.
  ApplyFormat();
  text_->SetFocus();
}

void DrawTextDlgC::ApplyFormat() {
  const FONT_INFO& font = record_.font;
  // The record's size is in tenths of a point, so 120 shows as 12 points.
  wxFontInfo info(font.size / 10.0);
  info.FaceName(ToWx(font.faceName)).Bold(font.bold != 0).Italic(font.italic != 0);
  wxTextAttr attr;
  attr.SetFont(wxFont(info));
  attr.SetTextColour(ToColour(font.textColor));
  text_->SetDefaultStyle(attr);
  // The default format covers the text already there, as the edit's own default format does.
  text_->SetStyle(0, text_->GetLastPosition(), attr);
}

void DrawTextDlgC::ChooseFont() {
  // A list set in fonts_ takes the place of the program's own font list.
  const FontListC& fonts = fonts_ != nullptr ? *fonts_ : GetAppEnv().GetFontList();
  const int index = FontDialogFaceIndex(fonts, record_.font.faceName);
  // With no usable face index or no runner the button does nothing.
  if (index < 0 || !fontDialog_) return;
  const char* face = fonts.GetFaceName(index);
  const FontDialogStartC start =
      FontDialogStart(face != nullptr ? face : "", record_.font, PointTenthsToPixels(record_.font.size));
  FontDialogChoiceC choice;
  if (!fontDialog_(this, start, choice)) return;
  // The choice goes into the record at once and not at OK, so a second opening of the font dialog
  // starts from it.
  TakeFontDialogChoice(choice, record_.font);
  ApplyFormat();
}

void DrawTextDlgC::OnOk() {
  DrawTextControlsC controls;
  controls.vertical = IsDlgItemChecked(this, ID_VERTICAL);
  controls.underline = IsDlgItemChecked(this, ID_UNDERLINE);
  controls.charSpacingRow = GetComboSelection(ID_CHAR_SPACING);
  controls.lineSpacingRow = GetComboSelection(ID_LINE_SPACING);
  // The rows are passed on as they are. A text colour outside the table was left unselected by
  // Open, so its row arrives here as -1, and TakeDrawTextControls gets the record along with it.
  controls.textColorRow = GetComboSelection(ID_TEXT_COLOR);
  controls.backColorRow = GetComboSelection(ID_BACK_COLOR);
  // The edit gives its lines with LF; the record's text needs CR LF again.
  controls.text = FromEditLines(FromWx(text_->GetValue()));
  TakeDrawTextControls(controls, record_);
  EndModal(wxID_OK);
}
