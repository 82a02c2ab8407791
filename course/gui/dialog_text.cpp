#include "course/gui/dialog_text.h"

#include <wx/textentry.h>

#include "core/gui/choosers.h"
#include "core/gui/dlgctrl.h"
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
  if (!value.empty() && text.empty()) {
    RefuseUnnamable(dlg);
    SetEditSelection(dlg, id, 2);
    return false;
  }
  return true;
}

void ChooseFolderInto(wxWindow* dlg, int field) {
  bool unnamable = false;
  const std::string chosen =
      BrowseForFolder(Sjis("フォルダの選択"), GetDlgItemTextStr(dlg, field), 0, nullptr, nullptr, &unnamable);
  if (unnamable) {
    RefuseUnnamable(dlg);
    return;
  }
  if (!chosen.empty()) SetDlgItemTextStr(dlg, field, chosen);
}

void EndCourseDialog(wxDialog* dlg, int code) {
  if (dlg->IsModal()) {
    dlg->EndModal(code);
  } else {
    dlg->SetReturnCode(code);
    dlg->Hide();
  }
}
