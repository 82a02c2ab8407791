#include "core/gui/clipboard_wx.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"

bool WxClipboardC::SetData(const std::string& format, const ByteArrayC& bytes) {
  wxClipboardLocker lock(wxTheClipboard);
  if (!lock) return false;
  auto* data = new wxCustomDataObject(wxDataFormat(wxString::FromAscii(format.c_str())));
  data->SetData(static_cast<std::size_t>(bytes.GetSize()), bytes.GetData());
  return wxTheClipboard->SetData(data);
}

bool WxClipboardC::GetData(const std::string& format, ByteArrayC& bytes) {
  wxClipboardLocker lock(wxTheClipboard);
  const wxDataFormat id(wxString::FromAscii(format.c_str()));
  if (!lock || !wxTheClipboard->IsSupported(id)) return false;
  wxCustomDataObject data(id);
  if (!wxTheClipboard->GetData(data)) return false;
  bytes = ByteArrayC(static_cast<const std::uint8_t*>(data.GetData()), data.GetSize());
  return true;
}

bool WxClipboardC::SetText(const std::string& text) {
  std::string utf8;
  if (!platform::text::Cp932ToUtf8(text, utf8)) return false;
  wxClipboardLocker lock(wxTheClipboard);
  if (!lock) return false;
  return wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(utf8.data(), utf8.size())));
}

bool WxClipboardC::GetText(std::string& text) {
  wxString read;
  {
    wxClipboardLocker lock(wxTheClipboard);
    if (!lock || !wxTheClipboard->IsSupported(wxDF_UNICODETEXT)) return false;
    wxTextDataObject data;
    if (!wxTheClipboard->GetData(data)) return false;
    read = data.GetText();
  }
  const wxScopedCharBuffer utf8 = read.utf8_str();
  std::string cp932;
  if (!platform::text::Utf8ToCp932(std::string_view(utf8.data(), utf8.length()), cp932)) {
    platform::ui::CurrentMessageUi().ShowBox(
        "Veltrin", platform::text::Sjis("クリップボードの文字列にはこのプログラムで扱えない文字が含まれています。"),
        platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION, nullptr);
    return false;
  }
  text = std::move(cp932);
  return true;
}
