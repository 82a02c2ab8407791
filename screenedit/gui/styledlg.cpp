/*
 * Edits a table of text styles through two modal windows. DlgStyleC works on a StyleListModelC:
 * its handlers change the model, then Refill or ShowFormat sets the controls from it. Adding and
 * changing open DlgStyleDetailC, which edits its own StrStyleInfoC and is read back only after OK.
 * The order of calls is SetStyles or SetData, then ShowModal, whose init event fills the controls,
 * then GetStyles or GetData.
 */
#include "screenedit/gui/styledlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "core/appenv.h"
#include "core/controls/gui/ctrlpanel.h"
#include "core/controls/gui/smallcontrols.h"
#include "core/gui/dlgctrl.h"
#include "core/screendefaults.h"
#include "markup/screenfiles/contentops.h"
#include "platform/gui/wx_message_ui.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"

namespace {

using platform::text::Sjis;
using platform::ui::FromWx;
using platform::ui::ToWx;

wxString Text(const char* utf8) { return ToWx(Sjis(utf8)); }

// COLORREF keeps red in the low byte, so the channels are copied one by one; the alpha of the
// wxColour is dropped. RGB(255, 0, 0) is 0x0000FF.
COLORREF ToColorRef(const wxColour& c) { return RGB(c.Red(), c.Green(), c.Blue()); }
wxColour ToWxColour(COLORREF c) { return wxColour(GetRValue(c), GetGValue(c), GetBValue(c)); }

// A colour box: the fill inside a black one-pixel outline, and for "no background" a diagonal from
// the top-right to the bottom-left corner.
void PaintColorBox(wxWindow* box, const StyleSwatchC& swatch) {
  wxPaintDC dc(box);
  const wxSize size = box->GetClientSize();
  dc.SetPen(*wxBLACK_PEN);
  dc.SetBrush(wxBrush(ToWxColour(swatch.fill)));
  dc.DrawRectangle(0, 0, size.x, size.y);
  // In a 40 by 20 box this runs from (39, 0) to (0, 19), corner pixels inside the client area.
  if (swatch.diagonal) dc.DrawLine(size.x - 1, 0, 0, size.y - 1);
}

wxWindow* MakeColorBox(wxWindow* parent, int id, wxPoint at) {
  auto* box = new wxWindow(parent, id, at, wxSize(40, 20));
  // wxBG_STYLE_PAINT turns off the separate background erase, so the paint handler must cover the
  // whole client area, as PaintColorBox does with its full-size rectangle.
  box->SetBackgroundStyle(wxBG_STYLE_PAINT);
  return box;
}

void ShowRefusal(wxWindow* dialog, const std::string& text) {
  platform::ui::CurrentMessageUi().ShowBox("Veltrin", text, platform::ui::MB_OK, dialog);
}

}  // namespace

// ---- DlgStyleC -------------------------------------------------------------------------------------

DlgStyleC::DlgStyleC(wxWindow* parent) : wxDialog(parent, wxID_ANY, Text("ｽﾀｲﾙ")) {
  new wxStaticText(this, wxID_ANY, Text("ｽﾀｲﾙ名(&S)："), wxPoint(12, 16));
  styles_ = new wxChoice(this, ID_STYLES, wxPoint(110, 12), wxSize(200, -1));
  const char* boxes[kStyleAttributeCount] = {"ﾌｫﾝﾄ(&F)", "ｻｲｽﾞ(&S)", "ｽﾀｲﾙ(&O)", "文字色(&C)", "背景色(&B)", "配置(&H)"};
  for (int i = 0; i < kStyleAttributeCount; ++i) {
    // The ids follow the attribute order: i = 0 is ID_FONT_ON (1609), i = 5 is ID_ALIGN_ON (1614).
    // The order of `boxes` must match StyleAttribute as well, since `i` is cast to it below.
    checks_[i] = new wxCheckBox(this, ID_FONT_ON + i, Text(boxes[i]), wxPoint(20, 52 + 28 * i));
    checks_[i]->Bind(wxEVT_CHECKBOX, [this, i](wxCommandEvent&) {
      model_.ToggleAttribute(static_cast<StyleAttribute>(i));
      ShowFormat();
    });
  }
  new wxStaticText(this, ID_FACE, "", wxPoint(130, 54), wxSize(180, -1));
  new wxStaticText(this, ID_SIZE, "", wxPoint(130, 82), wxSize(180, -1));
  new wxStaticText(this, ID_WORDS, "", wxPoint(130, 110), wxSize(180, -1));
  textBox_ = MakeColorBox(this, ID_TEXT_COLOR, wxPoint(130, 136));
  backBox_ = MakeColorBox(this, ID_BACK_COLOR, wxPoint(130, 164));
  new wxStaticText(this, ID_ALIGN, "", wxPoint(130, 194), wxSize(180, -1));
  new wxButton(this, ID_ADD, Text("追加(&A)..."), wxPoint(330, 12), wxSize(100, -1));
  new wxButton(this, ID_CHANGE, Text("変更(&M)..."), wxPoint(330, 46), wxSize(100, -1));
  new wxButton(this, ID_DELETE, Text("削除(&D)"), wxPoint(330, 80), wxSize(100, -1));
  new wxButton(this, ID_COPY, Text("ｺﾋﾟｰ(&E)"), wxPoint(330, 114), wxSize(100, -1));
  new wxButton(this, wxID_OK, "OK", wxPoint(330, 170), wxSize(100, -1));
  new wxButton(this, wxID_CANCEL, Text("ｷｬﾝｾﾙ"), wxPoint(330, 204), wxSize(100, -1));
  SetClientSize(450, 240);

  styles_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
    model_.Select(styles_->GetSelection());
    ShowFormat();
  });
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAdd(); }, ID_ADD);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnChange(); }, ID_CHANGE);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDelete(); }, ID_DELETE);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCopy(); }, ID_COPY);
  const COLORREF face = ToColorRef(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
  textBox_->Bind(wxEVT_PAINT, [this, face](wxPaintEvent&) {
    PaintColorBox(textBox_, TextColorSwatch(model_.selected(), face));
  });
  backBox_->Bind(wxEVT_PAINT, [this, face](wxPaintEvent&) {
    PaintColorBox(backBox_, BackColorSwatch(model_.selected(), face));
  });
  Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& event) {
    // Runs when ShowModal opens the window, so an opening starts at the first style, or at -1 with
    // an empty list.
    model_.Select(model_.count() > 0 ? 0 : -1);
    Refill();
    event.Skip();
  });
  Refill();
}

DlgStyleC::~DlgStyleC() = default;

void DlgStyleC::SetStyles(const StyleTable& styles) {
  model_.SetStyles(styles);
  Refill();
}

void DlgStyleC::GetStyles(StyleTable& styles) const { model_.GetStyles(styles); }

// Rebuilds the controls after the list or the selection changed. The names go in in model order,
// so an index in the choice is also an index in the model; the wxEVT_CHOICE handler relies on
// that.
void DlgStyleC::Refill() {
  StringList names;
  for (const auto& style : model_.styles()) names.push_back(style->GetName());
  FillComboBox(this, ID_STYLES, names, model_.selection());
  ShowFormat();
  EnableControls();
}

// Shows the selected style; the pointer given to DescribeStyle may be null when nothing is
// selected. Setting the checks from code raises no wxEVT_CHECKBOX, so the model is not toggled
// again.
void DlgStyleC::ShowFormat() {
  const StyleFormatViewC view = DescribeStyle(model_.selected());
  for (int i = 0; i < kStyleAttributeCount; ++i) checks_[i]->SetValue(view.enabled[i]);
  SetDlgItemTextStr(this, ID_FACE, view.face);
  SetDlgItemTextStr(this, ID_SIZE, view.size);
  SetDlgItemTextStr(this, ID_WORDS, view.words);
  SetDlgItemTextStr(this, ID_ALIGN, view.align);
  // The colour boxes have no value to set; repainting the dialog and its children makes them read
  // the model again.
  Refresh();
}

void DlgStyleC::EnableControls() {
  const StyleControlStatesC states = model_.states();
  for (int id : {static_cast<int>(ID_STYLES), static_cast<int>(ID_CHANGE), static_cast<int>(ID_DELETE)})
    EnableDlgItem(this, id, states.list);
  for (int id = ID_FONT_ON; id <= ID_ALIGN_ON; ++id) EnableDlgItem(this, id, states.list);
  // This range takes in the two colour boxes: ID_FACE to ID_ALIGN is 1920 to 1925, with
  // ID_TEXT_COLOR 1923 and ID_BACK_COLOR 1924 inside. Both loops rely on the ids being
  // consecutive.
  for (int id = ID_FACE; id <= ID_ALIGN; ++id) EnableDlgItem(this, id, states.list);
  EnableDlgItem(this, ID_ADD, states.add);
  EnableDlgItem(this, ID_COPY, states.copy);
}

// Edits a record prepared by NewStyle and appends it only after OK; a false from NewStyle or a
// Cancel appends nothing.
void DlgStyleC::OnAdd() {
  StrStyleInfoC style;
  if (!model_.NewStyle(style)) return;
  DlgStyleDetailC detail(this);
  detail.SetData(1, &style);
  if (detail.ShowModal() != wxID_OK) return;
  detail.GetData(style);
  model_.Append(style);
  Refill();
}

// SetData copies the selected record, so the model stays untouched while the detail window is
// open; OK puts the whole edited record in its place.
void DlgStyleC::OnChange() {
  const StrStyleInfoC* selected = model_.selected();
  if (!selected) return;
  DlgStyleDetailC detail(this);
  detail.SetData(0, selected);
  if (detail.ShowModal() != wxID_OK) return;
  StrStyleInfoC style;
  detail.GetData(style);
  model_.ReplaceSelected(style);
  Refill();
}

void DlgStyleC::OnDelete() {
  if (model_.DeleteSelected()) Refill();
}

void DlgStyleC::OnCopy() {
  if (model_.CopySelected()) Refill();
}

// ---- DlgStyleDetailC -------------------------------------------------------------------------------

DlgStyleDetailC::DlgStyleDetailC(wxWindow* parent) : wxDialog(parent, wxID_ANY, ToWx(StyleDetailTitle(1))) {
  new wxStaticText(this, wxID_ANY, Text("名前："), wxPoint(12, 16));
  name_ = new wxTextCtrl(this, ID_NAME, "", wxPoint(90, 12), wxSize(220, -1));
  new wxStaticText(this, wxID_ANY, Text("ﾌｫﾝﾄ："), wxPoint(12, 52));
  face_ = new wxChoice(this, ID_FACE, wxPoint(90, 48), wxSize(220, -1));
  new wxStaticText(this, wxID_ANY, Text("ｻｲｽﾞ："), wxPoint(12, 88));
  sizeCombo_ = new wxComboBox(this, ID_SIZE, "", wxPoint(90, 84), wxSize(80, -1));
  slider_ = new CtrlSlideBarC();
  slider_->Create(this, ID_SLIDER, VRect{180, 84, 310, 112});
  bold_ = new wxCheckBox(this, ID_BOLD, Text("太字"), wxPoint(90, 124));
  italic_ = new wxCheckBox(this, ID_ITALIC, Text("斜体"), wxPoint(160, 124));
  underline_ = new wxCheckBox(this, ID_UNDERLINE, Text("下線"), wxPoint(230, 124));
  new wxStaticText(this, wxID_ANY, Text("文字色："), wxPoint(12, 160));
  textBox_ = MakeColorBox(this, ID_TEXT_COLOR, wxPoint(90, 158));
  new wxStaticText(this, wxID_ANY, Text("背景色："), wxPoint(160, 160));
  backBox_ = MakeColorBox(this, ID_BACK_COLOR, wxPoint(230, 158));
  new wxStaticText(this, wxID_ANY, Text("配置："), wxPoint(12, 196));
  align_ = new wxChoice(this, ID_ALIGN, wxPoint(90, 192), wxSize(120, -1));
  new wxButton(this, wxID_OK, "OK", wxPoint(330, 12), wxSize(100, -1));
  new wxButton(this, wxID_CANCEL, Text("ｷｬﾝｾﾙ"), wxPoint(330, 46), wxSize(100, -1));
  SetClientSize(450, 236);

  Bind(EVT_CTRL_NOTIFY, [this](wxCommandEvent& event) {
    if (event.GetEventObject() == slider_) OnSlider();
  });
  // Without Skip the default OK handling does not run, so OK closes the window only through
  // EndModal in OnOk.
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
  textBox_->Bind(wxEVT_PAINT, [this](wxPaintEvent&) { PaintColorBox(textBox_, TextColorSwatch(&style_, 0)); });
  backBox_->Bind(wxEVT_PAINT, [this](wxPaintEvent&) { PaintColorBox(backBox_, BackColorSwatch(&style_, 0)); });
  textBox_->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) { PickColor(false); });
  backBox_->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) { PickColor(true); });
  Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& event) {
    Open();
    event.Skip();
  });
}

DlgStyleDetailC::~DlgStyleDetailC() = default;

void DlgStyleDetailC::SetData(int mode, const StrStyleInfoC* style) {
  mode_ = mode;
  if (style) style_ = *style;
}

// Fills the controls from `style_`. It runs on the init event, so SetData must come before
// ShowModal.
void DlgStyleDetailC::Open() {
  SetTitle(ToWx(StyleDetailTitle(mode_)));
  name_->ChangeValue(ToWx(style_.GetName()));

  const FontListC& fonts = GetAppEnv().GetFontList();
  StringList faces;
  for (int i = 0; i < fonts.GetCount(); ++i) faces.push_back(fonts.GetFaceName(i));
  FillComboBox(this, ID_FACE, faces, -1);
  std::string face;
  style_.GetFont(nullptr, &face);
  face_->SetSelection(FindStyleFace(fonts, face));

  std::vector<std::string> sizes;
  ScnPropManC::ListFontSizes(&sizes);
  FillComboBox(this, ID_SIZE, sizes, -1);
  std::vector<unsigned> ticks;
  ScnPropManC::GetFontSizes(&ticks);
  // The ticks go in before SetPos, so the position is set on the finished scale.
  slider_->SetScale(ticks, 80, 720, 5, 0);
  int size = 0;
  style_.GetSize(nullptr, &size);
  slider_->SetPos(size);
  ShowSize();

  int bold = 0, italic = 0, underline = 0, align = 0;
  style_.GetStyle(nullptr, &bold, &italic, &underline);
  bold_->SetValue(bold != 0);
  italic_->SetValue(italic != 0);
  underline_->SetValue(underline != 0);
  FillComboBox(this, ID_ALIGN, AlignmentChoices(), -1);
  style_.GetAlign(nullptr, &align);
  align_->SetSelection(AlignmentChoiceFor(align));
}

void DlgStyleDetailC::ShowSize() {
  int size = 0;
  style_.GetSize(nullptr, &size);
  const int index = ScnPropManC::FindFontSizeIndex(size);
  // The index may be -1 or past the list, and then the selection is skipped. It comes before
  // ChangeValue because selecting writes the entry's text into the edit field, which the exact
  // size then replaces.
  if (index >= 0 && index < static_cast<int>(sizeCombo_->GetCount())) sizeCombo_->SetSelection(index);
  // The size with its tenths: OK reads this text back, and whole points would lose them.
  sizeCombo_->ChangeValue(ToWx(StyleSizeText(size)));
}

// The slider changes `style_` at once, while a size typed in the combo box is read only in OnOk;
// moving the slider after typing replaces the typed text.
void DlgStyleDetailC::OnSlider() {
  const int size = SizeFromSlider(slider_->GetPos());
  style_.SetSize(nullptr, &size);
  ShowSize();
}

// Gathers the control values as they are and passes them to AcceptStyleDetail with `style_`. A
// result other than Ok shows its message and leaves the window open for another try. The colours
// are not gathered, since PickColor has already put them in `style_`.
void DlgStyleDetailC::OnOk() {
  StyleDetailInputC input;
  input.name = FromWx(name_->GetValue());
  const int faceIndex = face_->GetSelection();
  if (faceIndex != wxNOT_FOUND) input.face = FromWx(face_->GetString(faceIndex));
  input.sizeText = FromWx(sizeCombo_->GetValue());
  input.bold = bold_->GetValue() ? 1 : 0;
  input.italic = italic_->GetValue() ? 1 : 0;
  input.underline = underline_->GetValue() ? 1 : 0;
  // May be wxNOT_FOUND (-1) when no entry is selected; it is passed on as it is.
  input.alignChoice = align_->GetSelection();
  const StyleDetailResult result = AcceptStyleDetail(input, style_);
  if (result != StyleDetailResult::Ok) {
    ShowRefusal(this, StyleDetailMessage(result));
    return;
  }
  EndModal(wxID_OK);
}

// Changes `style_` as soon as a colour is chosen. Cancelling this window still drops the change,
// because DlgStyleC reads the record only after OK.
void DlgStyleDetailC::PickColor(bool background) {
  ContentDialogsI* dialogs = GetContentDialogs();
  if (!dialogs) return;
  wxWindow* box = background ? backBox_ : textBox_;
  const wxRect r = box->GetScreenRect();
  // Under the box: from its bottom-left corner, or ending at its bottom-right near the edge.
  COLORREF color = 0;
  bool none = false;
  if (background) style_.GetBackColor(nullptr, nullptr, &color);
  else style_.GetColor(nullptr, &color);
  // The right and bottom of a wxRect are the last pixels inside it, hence the + 1. For a 40 by 20
  // box at (100, 200) the two points are (100, 220) and (140, 220).
  if (!RunTextColorDialog(*dialogs, this, r.GetLeft(), r.GetBottom() + 1, r.GetRight() + 1, r.GetBottom() + 1,
                          background, color, none))
    return;
  if (background) {
    // `none` counts only for the background; the text colour branch ignores it.
    const int noBackground = none ? 1 : 0;
    style_.SetBackColor(nullptr, &noBackground, &color);
  } else {
    style_.SetColor(nullptr, &color);
  }
  Refresh();
}
