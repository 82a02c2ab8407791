// The screen view's command table in the window: binds every command of the window-free table
// (screenedit/screenviewcmds.h) on the view, so that the menus, the tool bars and the context menus
// reach it, and gives the table the dialogs that need a window.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "screenedit/screenviewcmds.h"

class ScreenViewControllerC;
class wxEvtHandler;
class wxWindow;

class ScreenViewCommandBinderC : public ScreenCommandDialogsI {
 public:
  // Binds the commands on `handler` (the view); `owner` gives the window the dialogs belong to. The
  // binder must outlive neither the handler nor the controller.
  ScreenViewCommandBinderC(wxEvtHandler& handler, ScreenViewControllerC& controller,
                           std::function<wxWindow*()> owner);
  ~ScreenViewCommandBinderC() override;
  ScreenViewCommandBinderC(const ScreenViewCommandBinderC&) = delete;
  ScreenViewCommandBinderC& operator=(const ScreenViewCommandBinderC&) = delete;

  ScreenViewCommandsC& Commands() { return commands_; }

  // ScreenCommandDialogsI
  bool RunScreenOptions() override;
  bool EditRuby(const std::string& base, std::string& ruby) override;
  std::unique_ptr<platform::gfx::Bitmap> TakeClipboardPicture() override;

 private:
  wxEvtHandler& handler_;
  std::function<wxWindow*()> owner_;
  ScreenViewCommandsC commands_;
  // Cleared when the binder goes, so that a handler left bound does nothing.
  std::shared_ptr<ScreenViewCommandBinderC*> self_;
};
