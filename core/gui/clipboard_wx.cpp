#include "core/gui/clipboard_wx.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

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
