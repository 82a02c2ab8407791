#include "platform/gui/wx_message_ui.h"

#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/window.h>

#include "platform/text/cp932.h"

namespace platform::ui {

wxString ToWx(const std::string& cp932) {
  return wxString::FromUTF8(platform::text::ToUtf8Lossy(cp932));
}

std::string FromWx(const wxString& text) {
  std::string out;
  const wxScopedCharBuffer utf8 = text.utf8_str();
  if (!platform::text::Utf8ToCp932(std::string_view(utf8.data(), utf8.length()), out)) return "";
  return out;
}

namespace {

long ButtonStyle(std::uint32_t type) {
  switch (type) {
    case MB_OKCANCEL:
    case MB_RETRYCANCEL: return wxOK | wxCANCEL;
    case MB_YESNOCANCEL: return wxYES_NO | wxCANCEL;
    case MB_YESNO: return wxYES_NO;
    case MB_ABORTRETRYIGNORE: return wxYES_NO | wxCANCEL;
    default: return wxOK;
  }
}

long IconStyle(std::uint32_t icon) {
  switch (icon) {
    case MB_ICONSTOP: return wxICON_ERROR;
    case MB_ICONQUESTION: return wxICON_QUESTION;
    case MB_ICONEXCLAMATION: return wxICON_WARNING;
    case MB_ICONINFORMATION: return wxICON_INFORMATION;
    default: return 0;
  }
}

// Maps the wx answer back to the button of the box's own type.
int Answer(std::uint32_t type, int wxAnswer) {
  switch (type) {
    case MB_RETRYCANCEL: return wxAnswer == wxID_OK ? IDRETRY : IDCANCEL;
    case MB_ABORTRETRYIGNORE:
      if (wxAnswer == wxID_YES) return IDABORT;
      if (wxAnswer == wxID_NO) return IDRETRY;
      return IDIGNORE;
    default: break;
  }
  switch (wxAnswer) {
    case wxID_OK: return IDOK;
    case wxID_YES: return IDYES;
    case wxID_NO: return IDNO;
    default: return type == MB_OK ? IDOK : IDCANCEL;
  }
}

// The window a box without an owner is shown over: the application's top window, unless that
// window closes by itself (a splash marks itself transient) or is not on the screen. A box over a
// window that goes away while the box is open would be left with a parent that no longer exists.
wxWindow* DefaultParent() {
  wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
  if (!top || top->IsBeingDeleted() || top->HasExtraStyle(wxWS_EX_TRANSIENT) || !top->IsShownOnScreen())
    return nullptr;
  return top;
}

// The buttons carry the program's own Japanese labels whatever the desktop's language, so that
// they match the Japanese texts of the boxes.
void SetJapaneseLabels(wxMessageDialog& box, std::uint32_t type) {
  const wxString ok = "OK";
  const wxString cancel = wxString::FromUTF8("キャンセル");
  const wxString yes = wxString::FromUTF8("はい");
  const wxString no = wxString::FromUTF8("いいえ");
  const wxString retry = wxString::FromUTF8("再試行");
  switch (type) {
    case MB_OKCANCEL: box.SetOKCancelLabels(ok, cancel); break;
    case MB_RETRYCANCEL: box.SetOKCancelLabels(retry, cancel); break;
    case MB_YESNOCANCEL: box.SetYesNoCancelLabels(yes, no, cancel); break;
    case MB_YESNO: box.SetYesNoLabels(yes, no); break;
    case MB_ABORTRETRYIGNORE:
      box.SetYesNoCancelLabels(wxString::FromUTF8("中止"), retry, wxString::FromUTF8("無視"));
      break;
    default: box.SetOKLabel(ok); break;
  }
}

}  // namespace

int WxMessageUi::ShowBox(const std::string& caption, const std::string& text, std::uint32_t style,
                         OwnerWindow owner) {
  wxWindow* parent = static_cast<wxWindow*>(owner);
  if (!parent) parent = DefaultParent();
  const std::uint32_t type = style & MB_TYPEMASK;
  wxMessageDialog box(parent, ToWx(text), ToWx(caption),
                      ButtonStyle(type) | IconStyle(style & MB_ICONMASK));
  SetJapaneseLabels(box, type);
  return Answer(type, box.ShowModal());
}

}  // namespace platform::ui
