/*
 * Binds menu commands on an event handler to a ScreenViewCommandsC table and gives that table the
 * dialogs and the clipboard picture it asks for. A menu event runs through a bound lambda into
 * RunCommand; the table got this binder at construction and can call back into it. The lambdas
 * share one heap cell with the binder's address, which tells them whether it still exists.
 */
#include "screenedit/gui/screenviewcmds_wx.h"

#include <utility>

#include <wx/event.h>
#include <wx/window.h>

#include "content/images/dib_draw.h"
#include "core/clipboard.h"
#include "core/commandids.h"
#include "core/gui/commandid.h"
#include "screenedit/gui/rubydlg.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/image.h"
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
        // Skip passes the event on, so that another handler can still take the command.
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

// An outer lambda may still hold the cell locked while its command destroys the binder; the null
// then stops a nested event from using the dead object.
ScreenViewCommandBinderC::~ScreenViewCommandBinderC() { *self_ = nullptr; }

bool ScreenViewCommandBinderC::RunScreenOptions() { return RunScreenOptionsCommand(owner_ ? owner_() : nullptr); }

bool ScreenViewCommandBinderC::EditRuby(const std::string& base, std::string& ruby) {
  DlgPropRubyC dialog(owner_ ? owner_() : nullptr);
  dialog.SetData(base, ruby);
  // On Cancel `ruby` keeps the caller's text.
  if (dialog.ShowModal() != wxID_OK) return false;
  ruby = dialog.GetRuby();
  return true;
}

std::unique_ptr<platform::gfx::Bitmap> ScreenViewCommandBinderC::TakeClipboardPicture() {
  // The program's clipboard hands a desktop picture over as a packed DIB.
  ByteArrayC dib;
  if (!GetProgramClipboard().GetData(kClipboardBitmapFormat, dib)) return nullptr;
  const std::unique_ptr<platform::gfx::Image> image =
      ImageFromDib({dib.GetData(), static_cast<std::size_t>(dib.GetSize())});
  if (!image) return nullptr;
  std::unique_ptr<platform::gfx::Bitmap> picture = platform::gfx::Bitmap::Create(image->width(), image->height());
  if (!picture) return nullptr;
  // Declared after the bitmap it draws into, so it is destroyed first if the drawing fails.
  platform::gfx::Dc dc(picture.get());
  if (!platform::gfx::DrawImage(dc, *image, 0, 0, image->width(), image->height(), 0, 0, image->width(),
                                image->height()))
    return nullptr;
  return picture;
}
