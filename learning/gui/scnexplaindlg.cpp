/*
 * Edits the learning settings of one screen on a working copy, data_, which the caller reads back
 * with GetData after OK. The code lives apart in common_ until OnOk copies it over. Background,
 * sound and the loop flag are written to data_ as soon as they are changed, while the name, free
 * text, times, attribute and other check boxes are read from their controls only at OK.
 * ScnExplainDialogC at the end wraps the dialog for callers that know only an owner window and a
 * result code.
 */
#include "learning/gui/scnexplaindlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "core/gui/dlgctrl.h"
#include "core/pathutil.h"
#include "course/gui/dialog_text.h"
#include "learning/scnexplain.h"
#include "markup/screenfiles/contentops.h"
#include "platform/fs/fs.h"
#include "platform/gui/wx_message_ui.h"
#include "platform/gui/wx_paint_dc.h"
#include "platform/text/cp932.h"
#include "screen/pagebackground.h"

namespace {

using platform::ui::ToWx;

// Adds a one-line box to the row; a limit of 0 leaves the typed length unrestricted.
wxTextCtrl* AddEdit(wxWindow* parent, wxSizer* sizer, int id, int width, std::size_t limit, long style = 0) {
  auto* edit = new wxTextCtrl(parent, id, wxString(), wxDefaultPosition, wxSize(width, -1), style);
  if (limit > 0) LimitTypedBytes(edit, limit);
  sizer->Add(edit, 0, wxALIGN_CENTER_VERTICAL);
  return edit;
}

}  // namespace

DlgPropScnExplainWxC::DlgPropScnExplainWxC(wxWindow* parent, const SCN_EXPLAIN_DATA& data)
    : wxDialog(parent, wxID_ANY, DlgLabel("学習制御")), data_(data) {
  common_.SetCode(data.code);
  // Worked out once from the screen id, then used for the place line, the guidance memo and the
  // background sample.
  folder_ = ScreenFolderOf(data.screenId);

  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* name_row = new wxBoxSizer(wxHORIZONTAL);
  name_row->Add(new wxStaticText(this, wxID_ANY, DlgLabel("名前：")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
  auto* name = new wxTextCtrl(this, ID_NAME, ToWx(data.title), wxDefaultPosition, wxSize(300, -1));
  LimitTypedBytes(name, 57);
  name_row->Add(name, 1, wxALIGN_CENTER_VERTICAL);
  top->Add(name_row, 0, wxEXPAND | wxALL, 8);
  auto* place = new wxStaticText(this, ID_PLACE, wxString(), wxDefaultPosition, wxSize(340, -1), wxST_NO_AUTORESIZE);
  top->Add(place, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);

  auto* code_row = new wxBoxSizer(wxHORIZONTAL);
  code_row->Add(new wxButton(this, ID_GUIDELINE, DlgLabel("指導要領")), 0, wxRIGHT, 4);
  // This label stands only until RefreshCode runs below, which replaces it with the real code or
  // "未設定".
  code_button_ = new wxButton(this, ID_CODE, DlgLabel("jp000000000000"), wxDefaultPosition, wxSize(160, -1));
  code_row->Add(code_button_, 1);
  top->Add(code_row, 0, wxEXPAND | wxALL, 8);

  auto* resume_row = new wxBoxSizer(wxHORIZONTAL);
  resume_row->Add(new wxCheckBox(this, ID_NO_RESUME, DlgLabel("再開禁止")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 16);
  resume_row->Add(new wxStaticText(this, wxID_ANY, DlgLabel("属性")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
  AddEdit(this, resume_row, ID_ATTRIBUTE, 30, 1);
  top->Add(resume_row, 0, wxLEFT | wxRIGHT, 8);

  auto* teacher_row = new wxBoxSizer(wxHORIZONTAL);
  teacher_row->Add(new wxCheckBox(this, ID_CALL_TEACHER, DlgLabel("先生をよびなさい")), 0,
                   wxALIGN_CENTER_VERTICAL | wxRIGHT, 16);
  teacher_row->Add(new wxButton(this, ID_MEMO, DlgLabel("指導メモ")));
  top->Add(teacher_row, 0, wxALL, 8);

  auto* next = new wxStaticBoxSizer(wxHORIZONTAL, this, DlgLabel("次画面へ"));
  next->Add(new wxStaticText(next->GetStaticBox(), wxID_ANY, DlgLabel("禁止時間")), 0,
            wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
  AddEdit(next->GetStaticBox(), next, ID_BLOCK_TIME, 60, 4);
  next->AddSpacer(16);
  next->Add(new wxStaticText(next->GetStaticBox(), wxID_ANY, DlgLabel("待ち時間")), 0,
            wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
  AddEdit(next->GetStaticBox(), next, ID_WAIT_TIME, 60, 4);
  top->Add(next, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);

  top->Add(new wxStaticText(this, wxID_ANY, DlgLabel("自由記述欄")), 0, wxLEFT | wxRIGHT | wxTOP, 8);
  top->Add(new wxTextCtrl(this, ID_FREE_TEXT, ToWx(data.freeText), wxDefaultPosition, wxSize(-1, 60),
                          wxTE_MULTILINE),
           1, wxEXPAND | wxLEFT | wxRIGHT, 8);

  auto* media_row = new wxBoxSizer(wxHORIZONTAL);
  media_row->Add(new wxButton(this, ID_BACKGROUND, DlgLabel("背景")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
  auto* sample = new wxPanel(this, ID_SAMPLE, wxDefaultPosition, wxSize(48, 32), wxBORDER_SUNKEN);
  media_row->Add(sample, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 16);
  media_row->Add(new wxButton(this, ID_SOUND, DlgLabel("背景音")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
  media_row->Add(new wxCheckBox(this, ID_LOOP, DlgLabel("連続再生")), 0, wxALIGN_CENTER_VERTICAL);
  top->Add(media_row, 0, wxALL, 8);
  AddOkCancelButtons(this, top);
  SetSizerAndFit(top);

  // Start-up: the place, the code, the check boxes and the boxes from the values given.
  wxClientDC dc(place);
  dc.SetFont(place->GetFont());
  // Measures each candidate in the form the user will see, so the shortened path fits the label
  // after its conversion as well.
  const TextExtentFn extent = [&dc](const std::string& text) {
    return dc.GetTextExtent(ToWx(platform::fs::ToUserPath(text))).GetWidth();
  };
  const int width = place->GetClientSize().GetWidth();
  // The path is shortened first and converted afterwards, in step with the measuring function. A
  // client width of 0 falls back to 340, the width the label was created with.
  place->SetLabel(ToWx(platform::fs::ToUserPath(CompactPathToWidth(extent, folder_, width > 0 ? width : 340))));
  RefreshCode();
  SetItemCheck(this, ID_NO_RESUME, data.resumeForbidden != 0);
  SetItemCheck(this, ID_CALL_TEACHER, data.callTeacher != 0);
  // Setting the check box from code sends no event, so the memo button needs its first state here;
  // the check box handler below keeps the two in step afterwards.
  EnableDlgItem(this, ID_MEMO, data.callTeacher != 0);
  SetDlgItemTextStr(this, ID_ATTRIBUTE, AttributeBoxText(data.attribute));
  SetDlgItemTextStr(this, ID_BLOCK_TIME, std::to_string(data.blockTime));
  SetDlgItemTextStr(this, ID_WAIT_TIME, std::to_string(data.waitTime));
  // The box means the opposite of the field: play_once 0 ticks it, and any other value clears it.
  SetItemCheck(this, ID_LOOP, data.sound.play_once == 0);
  ApplySoundRule();
  // Without the program's content dialogs there is nothing to choose a background or sound with.
  EnableDlgItem(this, ID_BACKGROUND, GetContentDialogs() != nullptr);
  EnableDlgItem(this, ID_SOUND, GetContentDialogs() != nullptr);

  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnGuideline(); }, ID_GUIDELINE);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCodeDisplay(); }, ID_CODE);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnMemo(); }, ID_MEMO);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBackground(); }, ID_BACKGROUND);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSound(); }, ID_SOUND);
  Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { EnableDlgItem(this, ID_MEMO, GetItemCheck(this, ID_CALL_TEACHER)); },
       ID_CALL_TEACHER);
  // Stored at once, so that OnSound hands the current loop choice to the sound dialog. OnOk does
  // not read this box again.
  Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { data_.sound.play_once = GetItemCheck(this, ID_LOOP) ? 0 : 1; },
       ID_LOOP);
  sample->Bind(wxEVT_PAINT, [this](wxPaintEvent&) { PaintSample(); });
}

// A screen id already in the caller's record survives the copy: with "A" there and "B" in data_
// the result holds "A", and with an empty id it holds "B".
void DlgPropScnExplainWxC::GetData(SCN_EXPLAIN_DATA& data) const {
  const std::string id = data.screenId.empty() ? data_.screenId : data.screenId;
  data = data_;
  data.screenId = id;
}

// Returns the name as typed so far, which may differ from data_.title until OK.
std::string DlgPropScnExplainWxC::NameText() const {
  return GetDlgItemTextStr(const_cast<DlgPropScnExplainWxC*>(this), ID_NAME);
}

void DlgPropScnExplainWxC::OnOk() {
  std::string name, free_text;
  // A text the program cannot keep is refused with a message and the dialog stays open.
  if (!ReadTypedText(this, ID_NAME, name) || !ReadTypedText(this, ID_FREE_TEXT, free_text)) return;
  data_.title = name;
  data_.resumeForbidden = GetItemCheck(this, ID_NO_RESUME) ? 1 : 0;
  data_.callTeacher = GetItemCheck(this, ID_CALL_TEACHER) ? 1 : 0;
  data_.attribute = ReadAttributeBox(GetDlgItemTextStr(this, ID_ATTRIBUTE));
  data_.blockTime = ReadTimeBox(GetDlgItemTextStr(this, ID_BLOCK_TIME));
  data_.waitTime = ReadTimeBox(GetDlgItemTextStr(this, ID_WAIT_TIME));
  data_.freeText = free_text;
  // Until this line a code chosen with the buttons exists only in common_, so cancelling drops it.
  data_.code = common_.GetCode();
  EndModal(wxID_OK);
}

void DlgPropScnExplainWxC::RefreshCode() {
  const std::string& code = common_.GetCode();
  code_button_->SetLabel(DlgPropScnCommonC::CheckCode(code) ? ToWx(code) : DlgLabel("未設定"));
}

void DlgPropScnExplainWxC::OnGuideline() {
  // The call works on common_ directly and gets the name as it now stands in the box. The button
  // is relabelled only when it reports true.
  if (RunCodeButton(common_, data_.screenId, NameText(), static_cast<wxWindow*>(this))) RefreshCode();
}

void DlgPropScnExplainWxC::OnCodeDisplay() {
  if (RunCodeDisplayButton(common_, data_.screenId, NameText(), static_cast<wxWindow*>(this))) RefreshCode();
}

void DlgPropScnExplainWxC::OnMemo() { OpenGuidanceMemo(folder_); }

void DlgPropScnExplainWxC::OnBackground() {
  ContentDialogsI* dialogs = GetContentDialogs();
  if (dialogs == nullptr) return;
  // data_.background is handed over for editing in place; on true the window is repainted so that
  // the sample shows the new background.
  if (EditScreenBackground(*dialogs, static_cast<wxWindow*>(this), data_.screenId, data_.background, true, true)) Refresh();
}

void DlgPropScnExplainWxC::OnSound() {
  ContentDialogsI* dialogs = GetContentDialogs();
  if (dialogs == nullptr) return;
  // The sound dialog edits a copy, so cancelling it leaves data_.sound alone.
  MEDIA_PLAY_INFO sound = data_.sound;
  if (!dialogs->EditMediaPlay(static_cast<wxWindow*>(this), sound)) return;
  data_.sound = sound;
  // The sound dialog may have changed play_once or the sound itself, so both the tick and the
  // enabled state of the loop box are brought up to date.
  SetItemCheck(this, ID_LOOP, data_.sound.play_once == 0);
  ApplySoundRule();
}

// Changes only whether the box can be used; its tick and play_once keep their values even while it
// is disabled.
void DlgPropScnExplainWxC::ApplySoundRule() { EnableDlgItem(this, ID_LOOP, CanLoopSound(data_.sound)); }

void DlgPropScnExplainWxC::PaintSample() {
  wxWindow* sample = FindWindow(ID_SAMPLE);
  // Has to be created before the early returns: Windows keeps sending paint messages for a window
  // whose paint event is handled without a wxPaintDC.
  wxPaintDC paint(sample);
  std::unique_ptr<platform::gfx::Dc> dc = platform::gfx::WindowPaintDc(paint);
  if (!dc) return;
  const wxSize size = sample->GetClientSize();
  // A margin of 2 pixels is kept on each side, so a side of 4 or less leaves nothing to paint. A
  // client area of 44 by 28 gives the rectangle 2, 2, 42, 26.
  if (size.GetWidth() <= 4 || size.GetHeight() <= 4) return;
  PaintPageBackground(*dc, VRect{2, 2, size.GetWidth() - 2, size.GetHeight() - 2}, data_.background, folder_);
}

// The dialog works on its own copy of data_, and its wx result is translated to the platform's
// IDOK or IDCANCEL. Anything but wxID_OK counts as cancel.
int ScnExplainDialogC::DoModal(platform::ui::OwnerWindow owner) {
  DlgPropScnExplainWxC dialog(static_cast<wxWindow*>(owner), data_);
  const int result = dialog.ShowModal();
  // The background stored by "背景" stays in the page whatever the answer; the values only after OK.
  if (result != wxID_OK) return platform::ui::IDCANCEL;
  dialog.GetData(data_);
  return platform::ui::IDOK;
}
