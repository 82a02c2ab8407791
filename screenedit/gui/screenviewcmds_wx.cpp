#include "screenedit/gui/screenviewcmds_wx.h"

#include <utility>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/event.h>
#include <wx/image.h>
#include <wx/window.h>

#include "core/commandids.h"
#include "core/gui/commandid.h"
#include "screenedit/gui/rubydlg.h"
#include "screenedit/gui/scnoptiondlg.h"

ScreenViewCommandBinderC::ScreenViewCommandBinderC(wxEvtHandler& handler, ScreenViewControllerC& controller,
                                                   std::function<wxWindow*()> owner)
    : handler_(handler), owner_(std::move(owner)), commands_(controller, this),
      self_(std::make_shared<ScreenViewCommandBinderC*>(this)) {
  std::weak_ptr<ScreenViewCommandBinderC*> weak = self_;
  auto bind = [this, &weak](int command) {
    handler_.Bind(wxEVT_MENU, [weak, command](wxCommandEvent& event) {
      const auto self = weak.lock();
      if (!self || *self == nullptr) {
        event.Skip();
        return;
      }
      (*self)->commands_.RunCommand(command);
    }, WxIdOfCommand(command));
  };
  for (int command = kCommandDelete; command <= kCommandAlignRight; ++command) {
    if (ScreenViewCommandsC::IsViewCommand(command)) bind(command);
  }
  // The context menus' paste at their point and their 削除.
  bind(kCommandPasteAtPoint);
  bind(kCommandClear);
}

ScreenViewCommandBinderC::~ScreenViewCommandBinderC() { *self_ = nullptr; }

bool ScreenViewCommandBinderC::RunScreenOptions() { return RunScreenOptionsCommand(owner_ ? owner_() : nullptr); }

bool ScreenViewCommandBinderC::EditRuby(const std::string& base, std::string& ruby) {
  DlgPropRubyC dialog(owner_ ? owner_() : nullptr);
  dialog.SetData(base, ruby);
  if (dialog.ShowModal() != wxID_OK) return false;
  ruby = dialog.GetRuby();
  return true;
}

std::unique_ptr<platform::gfx::Bitmap> ScreenViewCommandBinderC::TakeClipboardPicture() {
  wxBitmapDataObject data;
  {
    wxClipboardLocker locker;
    if (!locker || !wxTheClipboard->IsSupported(wxDF_BITMAP) || !wxTheClipboard->GetData(data)) return nullptr;
  }
  const wxImage image = data.GetBitmap().ConvertToImage();
  if (!image.IsOk() || image.GetWidth() < 1 || image.GetHeight() < 1) return nullptr;
  std::unique_ptr<platform::gfx::Bitmap> picture = platform::gfx::Bitmap::Create(image.GetWidth(), image.GetHeight());
  if (!picture) return nullptr;
  for (int y = 0; y < image.GetHeight(); ++y) {
    for (int x = 0; x < image.GetWidth(); ++x) {
      picture->SetPixel(x, y, RGB(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)));
    }
  }
  return picture;
}
