// The web-browser host's web view (see mainwnd/gui/webengine.h), built as the module
// libvt_webengine.so: the only code of the program that links wxWebView and, through it,
// WebKitGTK.
#include <wx/webview.h>

#include "mainwnd/gui/webengine.h"

namespace {

class WxWebEngineView : public WebEngineViewI {
 public:
  explicit WxWebEngineView(wxWebView* view) : view_(view) {}
  wxWindow* Window() override { return view_; }
  void LoadURL(const wxString& url) override { view_->LoadURL(url); }
  void* NativeBackend() override { return view_->GetNativeBackend(); }

 private:
  wxWebView* view_;  // a child window of the host: wx destroys it
};

}  // namespace

extern "C" __attribute__((visibility("default"))) WebEngineViewI* VtMakeWebEngineView(wxWindow* parent,
                                                                                     const WebEngineEvents& events) {
  if (!parent || !wxWebView::IsBackendAvailable(wxWebViewBackendDefault)) return nullptr;
  // The host has one child: the web view needs no identifier of its own (and wx takes none above
  // 32767).
  wxWebView* view = wxWebView::New(parent, wxID_ANY, wxWebViewDefaultURLStr, wxPoint(0, 0), parent->GetClientSize());
  if (!view) return nullptr;
  view->Bind(wxEVT_WEBVIEW_NAVIGATING, [navigating = events.navigating](wxWebViewEvent& event) {
    if (navigating) navigating();
    event.Skip();
  });
  view->Bind(wxEVT_WEBVIEW_LOADED, [loaded = events.loaded](wxWebViewEvent& event) {
    if (loaded) loaded();
    event.Skip();
  });
  return new WxWebEngineView(view);
}
