#include "mainwnd/gui/webarealive.h"

#include <wx/weakref.h>

#include "mainwnd/gui/webbrowser.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "screenedit/gui/screenview_wx.h"

namespace {

class WebBrowserLiveView : public WebAreaLiveViewI {
 public:
  explicit WebBrowserLiveView(WebBrowserC* browser) : browser_(browser) {}
  // The window goes with the frame that showed it (unless wx destroyed it with its parent).
  ~WebBrowserLiveView() override {
    if (browser_) browser_->Destroy();
  }
  WebBrowserLiveView(const WebBrowserLiveView&) = delete;
  WebBrowserLiveView& operator=(const WebBrowserLiveView&) = delete;

  bool Navigate(const std::string& address) override { return browser_ && browser_->Navigate(address.c_str()); }
  void SetBodyStyle(int scroll, int border) override {
    if (browser_) browser_->SetBodyStyle(scroll, border);
  }
  void ClearBodyMargins() override {
    if (browser_) browser_->ClearBodyMargins();
  }
  void RaiseToTop() override {
    if (browser_) browser_->Raise();
  }
  void Place(const VRect& rect) override {
    if (browser_) browser_->Place(rect);
  }

 private:
  wxWeakRef<WebBrowserC> browser_;
};

}  // namespace

std::unique_ptr<WebAreaLiveViewI> MakeWebBrowserLiveView(VScreenC* view, int child_id) {
  wxWindow* canvas = ScreenViewCanvasOf(view);
  if (canvas == nullptr) return nullptr;
  // The web engine is opened with the first web area shown; without it the areas are edited
  // without their pages, which the author is told once, not for every area of every screen.
  if (const std::string problem = WebBrowserC::WebEngineProblem(); !problem.empty()) {
    static bool told = false;
    if (!told) {
      told = true;
      platform::ui::CurrentMessageUi().ShowBox(
          "Veltrin",
          platform::text::Sjis("Webページを表示する部品を開けないため、Web領域はページを表示せずに編集します。\n") + problem,
          platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION, nullptr);
    }
    return nullptr;
  }
  auto* browser = new WebBrowserC();
  // A host that fails after its window was made destroys itself: only what is left is deleted.
  wxWeakRef<WebBrowserC> made(browser);
  if (!browser->Create(0, VRect{0, 0, 0, 0}, canvas, child_id)) {
    if (made) delete made.get();
    return nullptr;
  }
  return std::make_unique<WebBrowserLiveView>(browser);
}
