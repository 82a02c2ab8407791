/*
 * Gives the course dialogs their common steps: building rows and buttons, moving text between
 * controls and CP932 strings, and closing. A reader that returns false has already told the user
 * why, so its caller only has to stop and leave the dialog open. Paths take one more conversion:
 * ShowPathIn turns the internal form into the user's, and ReadPathField goes through ReadTypedText
 * before turning it back.
 */
#include "course/gui/dialog_text.h"

#include <wx/button.h>
#include <wx/font.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/textentry.h>

#include "core/appenv.h"

#include "core/gui/choosers.h"
#include "core/gui/dlgctrl.h"
#include "platform/fs/fs.h"
#include "platform/gui/wx_message_ui.h"
#include "platform/text/cp932.h"

namespace {

using platform::text::Sjis;

void RefuseUnnamable(wxWindow* dlg) {
  platform::ui::CurrentMessageUi().ShowBox(
      Sjis("エラー"), Sjis("このプログラムでは扱えない文字が含まれています。別の名前を指定してください。"),
      platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION, dlg);
}

}  // namespace

wxTextCtrl* AddLabelledEdit(wxWindow* parent, wxFlexGridSizer* grid, int id, const char* label, long style,
                            int limit) {
  grid->Add(new wxStaticText(parent, wxID_ANY, DlgLabel(label)), 0, wxALIGN_CENTER_VERTICAL);
  auto* edit = new wxTextCtrl(parent, id, wxString(), wxDefaultPosition, wxDefaultSize, style);
  // SetMaxLength counts characters, not CP932 bytes; a limit in bytes needs LimitTypedBytes.
  if (limit > 0) edit->SetMaxLength(static_cast<unsigned long>(limit));
  grid->Add(edit, 1, wxEXPAND);
  return edit;
}

void AddOkCancelButtons(wxDialog* dlg, wxSizer* sizer) {
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  auto* ok = new wxButton(dlg, wxID_OK, DlgLabel("OK"));
  ok->SetDefault();
  buttons->Add(ok, 0, wxRIGHT, 8);
  buttons->Add(new wxButton(dlg, wxID_CANCEL, DlgLabel("ｷｬﾝｾﾙ")));
  sizer->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 8);
}

std::unique_ptr<wxFont> MakeSummaryFont() {
  FontListC& fonts = GetAppEnv().GetFontList();
  const std::string wanted = Sjis("ＭＳ ゴシック");
  const std::string face = fonts.FindFace(wanted) >= 0 ? wanted : fonts.GetDefaultFace();
  auto font = std::make_unique<wxFont>(wxFontInfo(9).FaceName(platform::ui::ToWx(face)));
  // Callers have to test for null and then leave the control's own font in place.
  if (!font->IsOk()) return nullptr;
  return font;
}

bool ReadTypedText(wxWindow* dlg, int id, std::string& text) {
  text.clear();
  wxWindow* item = dlg ? dlg->FindWindow(id) : nullptr;
  auto* entry = dynamic_cast<wxTextEntry*>(item);
  if (entry == nullptr) {
    text = GetDlgItemTextStr(dlg, id);
    return true;
  }
  const wxString value = entry->GetValue();
  text = platform::ui::FromWx(value);
  // A non-empty text that converts to nothing is the sign of characters without a CP932 form; an
  // edit left empty passes as an empty string.
  if (!value.empty() && text.empty()) {
    RefuseUnnamable(dlg);
    SetEditSelection(dlg, id, 2);
    return false;
  }
  return true;
}

void ShowPathIn(wxWindow* dlg, int id, const std::string& path) {
  SetDlgItemTextStr(dlg, id, platform::fs::ToUserPath(path));
}

bool ReadPathField(wxWindow* dlg, int id, const std::string& shown_from, std::string& path) {
  // ReadTypedText clears `path` before reading, so `shown_from` must not refer to the same string.
  if (!ReadTypedText(dlg, id, path)) return false;
  path = platform::fs::FromUserPath(path, shown_from);
  return true;
}

void ChooseFolderInto(wxWindow* dlg, int field) {
  bool unnamable = false;
  const std::string start = platform::fs::FromUserPath(GetDlgItemTextStr(dlg, field));
  const std::string chosen = BrowseForFolder(Sjis("フォルダの選択"), start, 0, nullptr, nullptr, &unnamable);
  if (unnamable) {
    RefuseUnnamable(dlg);
    return;
  }
  if (!chosen.empty()) ShowPathIn(dlg, field, chosen);
}

void EndCourseDialog(wxDialog* dlg, int code) {
  // EndModal is valid only while a modal loop runs; otherwise the code is stored and the window is
  // hidden, not destroyed.
  if (dlg->IsModal()) {
    dlg->EndModal(code);
  } else {
    dlg->SetReturnCode(code);
    dlg->Hide();
  }
}

// Cuts from the end of the text, wherever the typing took place. With a limit of 5, three two-byte
// characters make 6 bytes, so one is dropped and 4 bytes remain.
void LimitTypedBytes(wxTextCtrl* edit, std::size_t limit) {
  edit->Bind(wxEVT_TEXT, [edit, limit](wxCommandEvent& event) {
    event.Skip();
    wxString text = edit->GetValue();
    if (platform::ui::FromWx(text).size() <= limit) return;
    while (!text.empty() && platform::ui::FromWx(text).size() > limit) text.RemoveLast();
    // ChangeValue sends no text event, so this handler does not set itself off again.
    edit->ChangeValue(text);
    edit->SetInsertionPointEnd();
  });
}
