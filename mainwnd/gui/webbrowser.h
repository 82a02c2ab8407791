// The web-browser host: a child window that shows one page in a web view (WebKitGTK through
// wxWebView, made by the module libvt_webengine.so, which the first host opens) and only displays it. Every press, release, move and double click over the page
// goes to the host's parent instead, in the parent's coordinates and after a set-cursor event,
// so that the editor can select, move and size the web area as if the page were a picture; the
// page itself never sees the mouse. After each load the host takes away the body's default
// margins and applies the scroll and border look its owner chose.
//
// Its public operations are the web area's live view: create, navigate, body style, place and
// raise.
#pragma once

#include <memory>
#include <string>

#include <wx/window.h>

#include "platform/types.h"

class WebEngineViewI;
namespace platform::gui {
class PointerDiverter;
struct PointerEvent;
}  // namespace platform::gui

class WebBrowserC : public wxWindow {
 public:
  WebBrowserC();
  ~WebBrowserC() override;

  // Creates the host as a child of `parent` at `rect` (the parent's client coordinates) with
  // `style` plus clipping of its children, and the web view filling it. False without a parent or
  // when the web view cannot be made; the host is then destroyed again (the object stays, to be
  // deleted by its owner).
  bool Create(long style, const VRect& rect, wxWindow* parent, int id);
  // Starts loading `address` (CP932): a URL, or an internal path of a file, which is shown as
  // that file's URL. False for a null or empty address, one that is not CP932 or a path with no
  // file form, or before Create.
  bool Navigate(const char* address);
  // Stores the flags, and applies them at once when a page is loaded: the body's attribute
  // "scroll" becomes "yes" or "no" (with no, the page shows no scroll bars) and its border width
  // "2px" or "0px". Without a loaded page only the flags change; every load applies them.
  void SetBodyStyle(int scroll, int border);
  // On a loaded page, sets each of the body's four margins that the page does not set itself
  // to "0px".
  void ClearBodyMargins();
  // Moves and sizes the host to `rect` (the parent's client coordinates).
  void Place(const VRect& rect);
  // Brings the host above its sibling windows.
  void Raise() override;

  int GetScrollFlag() const { return scroll_; }
  int GetBorderFlag() const { return border_; }
  // Whether the last page started has finished loading.
  bool IsPageLoaded() const { return loaded_; }
  // The web view's window (a wxWebView); null before Create.
  wxWindow* GetBrowser() const { return browser_; }
  // Opens the web engine's module if that was not tried yet: empty when it is usable, otherwise
  // which file or entry point is missing, in plain words (ASCII).
  static std::string WebEngineProblem();

 private:
  void OnSize(wxSizeEvent& event);
  void OnLoaded();
  // Hands one pointer event from the web view's widget to the parent.
  void ForwardPointer(const platform::gui::PointerEvent& pointer);
  void RunOnPage(const std::string& script);

  std::unique_ptr<WebEngineViewI> engine_;
  wxWindow* browser_ = nullptr;  // the engine's window, a child: wx destroys it with the host
  std::unique_ptr<platform::gui::PointerDiverter> diverter_;
  int scroll_ = 0;
  int border_ = 0;
  bool loaded_ = false;
};
