#include "core/gui/clipboard_wx.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <wx/bitmap.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include "core/dibmasks.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"

namespace {

std::uint32_t Le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void PutLe32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A packed DIB as a bitmap: the file header a ".bmp" file puts before it is made up, and wx's
// BMP reader, which checks what it reads, does the rest; colour-mask DIBs, which that reader
// refuses, are read here. False for a block that is no DIB.
bool BitmapOfDib(const ByteArrayC& dib, wxBitmap& bitmap) {
  const std::int64_t size = dib.GetSize();
  if (size < 12) return false;
  const std::uint8_t* p = dib.GetData();
  const std::uint32_t header = Le32(p);
  if (header != 12 && (header < 40 || header > static_cast<std::uint64_t>(size))) return false;
  std::uint64_t table = 0;
  if (header == 12) {
    const unsigned bits = static_cast<unsigned>(p[10]) | static_cast<unsigned>(p[11]) << 8;
    table = bits <= 8 ? (std::uint64_t{1} << bits) * 3 : 0;
  } else {
    const unsigned bits = static_cast<unsigned>(p[14]) | static_cast<unsigned>(p[15]) << 8;
    const std::uint32_t compression = Le32(p + 16);
    if (compression == 3 && (bits == 16 || bits == 32)) {
      int width = 0, height = 0;
      std::vector<std::uint8_t> rgb;
      if (!RgbOfMaskedDib(std::span(p, static_cast<std::size_t>(size)), width, height, rgb)) return false;
      wxImage image(width, height, false);
      if (!image.IsOk()) return false;
      std::copy(rgb.begin(), rgb.end(), image.GetData());
      bitmap = wxBitmap(image);
      return bitmap.IsOk();
    }
    const std::uint32_t used = Le32(p + 32);
    table = used != 0 ? std::uint64_t{used} * 4 : (bits <= 8 ? (std::uint64_t{1} << bits) * 4 : 0);
    if (header == 40 && compression == 3) table += 12;  // the three colour masks
  }
  const std::uint64_t offset = 14 + header + table;
  if (offset > 14 + static_cast<std::uint64_t>(size)) return false;
  std::vector<std::uint8_t> file{'B', 'M'};
  PutLe32(file, static_cast<std::uint32_t>(14 + size));
  PutLe32(file, 0);
  PutLe32(file, static_cast<std::uint32_t>(offset));
  file.insert(file.end(), p, p + size);
  wxLogNull quiet;  // a damaged DIB is refused here, not reported by wx
  wxMemoryInputStream in(file.data(), file.size());
  wxImage image;
  if (!image.LoadFile(in, wxBITMAP_TYPE_BMP) || !image.IsOk()) return false;
  bitmap = wxBitmap(image);
  return bitmap.IsOk();
}

// The bitmap as a packed DIB: wx's BMP writer without the file header.
bool DibOfBitmap(const wxBitmap& bitmap, ByteArrayC& dib) {
  if (!bitmap.IsOk()) return false;
  const wxImage image = bitmap.ConvertToImage();
  wxMemoryOutputStream out;
  if (!image.IsOk() || !image.SaveFile(out, wxBITMAP_TYPE_BMP)) return false;
  const std::size_t size = out.GetSize();
  if (size <= 14) return false;
  std::vector<std::uint8_t> file(size);
  out.CopyTo(file.data(), size);
  dib = ByteArrayC(file.data() + 14, size - 14);
  return true;
}

// The desktop carries bitmaps as PNG images: wx needs its PNG handler for them.
void NeedPngHandler() {
  if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
}

}  // namespace

bool WxClipboardC::SetDataSet(const std::vector<ClipboardItem>& items) {
  NeedPngHandler();
  auto offer = std::make_unique<wxDataObjectComposite>();
  // An item that cannot go out in its desktop form (a picture wx cannot take, text without a
  // UTF-8 form) is left out: the rest of the offer, the frames' own format above all, still goes,
  // or the next paste would insert whatever the clipboard held before.
  std::size_t offered = 0;
  for (const ClipboardItem& item : items) {
    if (item.first == kClipboardTextFormat) {
      std::string utf8;
      const std::string text(reinterpret_cast<const char*>(item.second.GetData()),
                             static_cast<std::size_t>(item.second.GetSize()));
      if (!platform::text::Cp932ToUtf8(text, utf8)) continue;
      offer->Add(new wxTextDataObject(wxString::FromUTF8(utf8.data(), utf8.size())));
    } else if (item.first == kClipboardBitmapFormat) {
      wxBitmap bitmap;
      if (!BitmapOfDib(item.second, bitmap)) continue;
      offer->Add(new wxBitmapDataObject(bitmap));
    } else {
      auto* data = new wxCustomDataObject(wxDataFormat(wxString::FromAscii(item.first.c_str())));
      data->SetData(static_cast<std::size_t>(item.second.GetSize()), item.second.GetData());
      offer->Add(data);
    }
    ++offered;
  }
  if (offered == 0) return false;
  wxClipboardLocker lock(wxTheClipboard);
  if (!lock) return false;
  return wxTheClipboard->SetData(offer.release());
}

bool WxClipboardC::IsOffered(const std::string& format) {
  wxClipboardLocker lock(wxTheClipboard);
  if (!lock) return false;
  if (format == kClipboardTextFormat) {
    return wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT);
  }
  if (format == kClipboardBitmapFormat) return wxTheClipboard->IsSupported(wxDF_BITMAP);
  return wxTheClipboard->IsSupported(wxDataFormat(wxString::FromAscii(format.c_str())));
}

bool WxClipboardC::SetData(const std::string& format, const ByteArrayC& bytes) {
  wxClipboardLocker lock(wxTheClipboard);
  if (!lock) return false;
  auto* data = new wxCustomDataObject(wxDataFormat(wxString::FromAscii(format.c_str())));
  data->SetData(static_cast<std::size_t>(bytes.GetSize()), bytes.GetData());
  return wxTheClipboard->SetData(data);
}

bool WxClipboardC::GetData(const std::string& format, ByteArrayC& bytes) {
  wxClipboardLocker lock(wxTheClipboard);
  if (format == kClipboardBitmapFormat) {
    NeedPngHandler();
    if (!lock || !wxTheClipboard->IsSupported(wxDF_BITMAP)) return false;
    wxBitmapDataObject data;
    return wxTheClipboard->GetData(data) && DibOfBitmap(data.GetBitmap(), bytes);
  }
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
