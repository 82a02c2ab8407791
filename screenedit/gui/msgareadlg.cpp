/*
 * Runs the choice of a message frame's text format around one record, font_, which is loaded in
 * the constructor and saved on OK. Opening the dialog fills the controls from font_. A new size
 * from the field, its list or the slider goes into font_ at once and redraws the sample, while
 * colour and face stay in their controls until OnOk reads them. RunMessageAreaDialog hands the
 * record to the caller after OK.
 */
#include "screenedit/gui/msgareadlg.h"

#include <wx/bmpcbox.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/stattext.h>

#include "core/appenv.h"
#include "core/appprofile.h"
#include "core/controls/gui/ctrlpanel.h"
#include "core/controls/gui/smallcontrols.h"
#include "core/gui/dlgctrl.h"
#include "core/screendefaults.h"
#include "platform/gui/wx_message_ui.h"
#include "platform/text/cp932.h"
#include "screenedit/msgarea.h"

namespace {

using platform::text::Sjis;
using platform::ui::FromWx;
using platform::ui::ToWx;

wxString Text(const char* utf8) { return ToWx(Sjis(utf8)); }

}  // namespace

DlgPropMessageC::DlgPropMessageC(wxWindow* parent)
    : DlgTextSuperC(parent, Text("メッセージ領域の作成")), font_(LoadMsgFont()) {
  new wxStaticText(this, wxID_ANY, Text("文字ｻｲｽﾞ："), wxPoint(12, 16));
  size_ = new wxComboBox(this, ID_SIZE, "", wxPoint(100, 12), wxSize(80, -1));
  slider_ = new CtrlSlideBarC();
  slider_->Create(this, ID_SLIDER, VRect{190, 12, 340, 40});
  new wxStaticText(this, wxID_ANY, Text("文字色："), wxPoint(12, 56));
  new wxBitmapComboBox(this, ID_COLOR, "", wxPoint(100, 50), wxSize(160, -1), 0, nullptr, wxCB_READONLY);
  new wxStaticText(this, wxID_ANY, Text("ﾌｫﾝﾄ："), wxPoint(12, 96));
  new wxChoice(this, ID_FACE, wxPoint(100, 92), wxSize(240, -1));
  sample_ = new CtrlPanelC();
  sample_->Create(this, VRect{12, 132, 340, 212}, ID_SAMPLE, VRect{12, 132, 340, 212});
  new wxButton(this, wxID_OK, "OK", wxPoint(360, 12), wxSize(90, -1));
  new wxButton(this, wxID_CANCEL, Text("ｷｬﾝｾﾙ"), wxPoint(360, 46), wxSize(90, -1));
  SetClientSize(470, 226);

  // A typed size takes effect only when the field loses the focus; when LeaveMsgSizeEdit returns
  // nothing, size, slider and sample stay as they are.
  size_->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
    if (const std::optional<MsgSizeChangeC> change = LeaveMsgSizeEdit(FromWx(size_->GetValue())))
      ShowChange(change->size, change->text);
    event.Skip();
  });
  size_->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& event) {
    const int index = event.GetSelection();
    if (index < 0 || index >= static_cast<int>(size_->GetCount())) return;
    const MsgSizeChangeC change = ChooseMsgSizeEntry(FromWx(size_->GetString(index)));
    ShowChange(change.size, change.text);
  });
  // This does not go through ShowChange, which would set the position of the slider the user is
  // just moving. The binding has no identifier filter, so the sender is compared instead.
  Bind(EVT_CTRL_NOTIFY, [this](wxCommandEvent& event) {
    if (event.GetEventObject() != slider_) return;
    const MsgSizeChangeC change = MsgSizeFromSlider(slider_->GetPos());
    font_.size = change.size;
    RefreshSample();
    if (change.text) size_->ChangeValue(ToWx(*change.text));
  });
  Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { RefreshSample(); }, ID_COLOR);
  Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { RefreshSample(); }, ID_FACE);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
  Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& event) {
    Open();
    event.Skip();
  });
}

DlgPropMessageC::~DlgPropMessageC() = default;

void DlgPropMessageC::Open() {
  std::vector<unsigned> ticks;
  ScnPropManC::GetFontSizes(&ticks);
  slider_->SetScale(ticks, 80, 720, 5, 0);
  slider_->SetPos(font_.size);
  std::vector<std::string> sizes;
  ScnPropManC::ListFontSizes(&sizes);
  FillComboBox(this, ID_SIZE, sizes, -1);
  // The size with its tenths: OK reads this text back, and whole points would lose them.
  size_->ChangeValue(ToWx(MsgSizeText(font_.size)));
  FillColorCombo(ID_COLOR, false);
  if (auto* colors = dynamic_cast<wxBitmapComboBox*>(FindWindow(ID_COLOR)))
    colors->SetSelection(MsgColorRow(font_.textColor));
  FillFaceCombo(ID_FACE, &font_.faceName);
  RefreshSample();
}

// The face comes from the list, since font_.faceName keeps the old one until OK; with no face
// chosen the default face is drawn.
void DlgPropMessageC::RefreshSample() {
  std::string face = GetFaceName(ID_FACE);
  if (face.empty()) face = GetAppEnv().GetFontList().GetDefaultFace();
  const std::string text = Sjis("あア亜Ａｙ１ｱｲｳAy123");
  const int size = font_.size;
  sample_->SetText(&text, &face, &size, nullptr);
  sample_->Refresh();
}

// Brings font_, field, slider and sample to one size. Without `text` the field keeps what it
// shows.
void DlgPropMessageC::ShowChange(int size, const std::optional<std::string>& text) {
  font_.size = size;
  if (text) size_->ChangeValue(ToWx(*text));
  slider_->SetPos(size);
  slider_->Refresh();
  RefreshSample();
}

void DlgPropMessageC::OnOk() {
  // The field is read once more, so its text at the moment of OK counts even without a preceding
  // loss of focus.
  font_.size = MsgSizeAtOk(FromWx(size_->GetValue()), font_.size);
  COLORREF color = 0;
  if (GetSelectedColor(ID_COLOR, color)) font_.textColor = color;
  font_.faceName = GetFaceName(ID_FACE);
  // A failed save is reported but does not keep the dialog open: the caller still gets the chosen
  // format.
  if (!SaveMsgFont(font_)) ReportProfileNotSaved();
  EndModal(wxID_OK);
}

bool RunMessageAreaDialog(wxWindow* parent, FONT_INFO& font) {
  DlgPropMessageC dialog(parent);
  if (dialog.ShowModal() != wxID_OK) return false;
  dialog.GetFontInfo(font);
  return true;
}
