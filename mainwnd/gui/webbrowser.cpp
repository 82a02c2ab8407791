#include "mainwnd/gui/webbrowser.h"

#include <wx/filename.h>
#include <wx/time.h>

#include <mutex>

#include "mainwnd/gui/webengine.h"
#include "platform/dynlib/library.h"
#include "platform/fs/fs.h"
#include "platform/gui/page_script.h"
#include "platform/gui/pointer_diverter.h"
#include "platform/text/cp932.h"

namespace {

// The engine's own margin of a page body that sets none.
constexpr const char kEngineBodyMargin[] = "8px";

// The module's entry point, looked up once; null with the reason when it cannot be opened.
struct WebEngineModule {
  MakeWebEngineViewFunction make = nullptr;
  std::string problem;
};

const WebEngineModule& LoadedWebEngine() {
  static WebEngineModule module;
  static std::once_flag once;
  std::call_once(once, [] {
    // By its full path: a search by name would depend on who calls the loader (a sanitizer's
    // interceptor has no search path of the program's).
    static platform::dynlib::Library library(platform::dynlib::BesideProgram(kWebEngineModule));
    if (!platform::dynlib::Bind(library, kMakeWebEngineView, module.make)) module.problem = library.Problem();
  });
  return module;
}

}  // namespace

std::string WebBrowserC::WebEngineProblem() { return LoadedWebEngine().problem; }

WebBrowserC::WebBrowserC() = default;

WebBrowserC::~WebBrowserC() {
  // The handlers on the web view's widget point at this object: take them off first.
  diverter_.reset();
}

bool WebBrowserC::Create(long style, const VRect& rect, wxWindow* parent, int id) {
  if (!parent || browser_) return false;
  if (!wxWindow::Create(parent, id, wxPoint(rect.left, rect.top), wxSize(rect.Width(), rect.Height()),
                        style | wxCLIP_CHILDREN))
    return false;
  if (const WebEngineModule& module = LoadedWebEngine(); module.make) {
    WebEngineEvents events;
    events.navigating = [this] { loaded_ = false; };
    events.loaded = [this] { OnLoaded(); };
    engine_.reset(module.make(this, events));
  }
  browser_ = engine_ ? engine_->Window() : nullptr;
  if (!browser_) {
    engine_.reset();
    Destroy();
    return false;
  }
  diverter_ = std::make_unique<platform::gui::PointerDiverter>(
      engine_->NativeBackend(), [this](const platform::gui::PointerEvent& pointer) { ForwardPointer(pointer); });
  Bind(wxEVT_SIZE, &WebBrowserC::OnSize, this);
  return true;
}

bool WebBrowserC::Navigate(const char* address) {
  if (!address || !*address || !browser_) return false;
  std::string utf8;
  if (!platform::text::Cp932ToUtf8(address, utf8)) return false;
  wxString url = wxString::FromUTF8(utf8);
  if (utf8.find("://") == std::string::npos && url.Lower().compare(0, 6, "about:") != 0) {
    std::string native;
    if (!platform::fs::ToNative(address, native)) return false;
    url = wxFileName::FileNameToURL(wxFileName(wxString::FromUTF8(native)));
  }
  loaded_ = false;
  engine_->LoadURL(url);
  return true;
}

void WebBrowserC::SetBodyStyle(int scroll, int border) {
  scroll_ = scroll;
  border_ = border;
  if (!loaded_) return;
  std::string script = "(function(){var b=document.body;if(!b)return;";
  script += scroll ? "b.setAttribute('scroll','yes');document.documentElement.style.overflow='';"
                   : "b.setAttribute('scroll','no');document.documentElement.style.overflow='hidden';";
  script += border ? "b.style.borderWidth='2px';" : "b.style.borderWidth='0px';";
  script += "})();";
  RunOnPage(script);
}

void WebBrowserC::ClearBodyMargins() {
  if (!loaded_) return;
  // A side counts as the page's own when the body's inline style gives it, when one of the old
  // margin attributes does, or when the page's style sheets make it differ from the engine's own
  // margin; every other side becomes 0px.
  std::string script =
      "(function(){var b=document.body;if(!b)return;var c=window.getComputedStyle(b);"
      "var sides=[['marginTop','margin-top',['topmargin','marginheight']],"
      "['marginRight','margin-right',['rightmargin','marginwidth']],"
      "['marginBottom','margin-bottom',['bottommargin','marginheight']],"
      "['marginLeft','margin-left',['leftmargin','marginwidth']]];"
      "sides.forEach(function(s){if(b.style[s[0]])return;"
      "if(s[2].some(function(a){return b.hasAttribute(a);}))return;"
      "if(c.getPropertyValue(s[1])!=='";
  script += kEngineBodyMargin;
  script += "')return;b.style[s[0]]='0px';});})();";
  RunOnPage(script);
}

void WebBrowserC::Place(const VRect& rect) {
  SetSize(rect.left, rect.top, rect.Width(), rect.Height());
}

void WebBrowserC::Raise() { wxWindow::Raise(); }

void WebBrowserC::RunOnPage(const std::string& script) {
  // Not wxWebView::RunScriptAsync: its result reaches the view object even after the host and
  // the view have been destroyed.
  if (engine_) platform::gui::RunPageScript(engine_->NativeBackend(), script);
}

void WebBrowserC::OnSize(wxSizeEvent& event) {
  if (browser_) browser_->SetSize(GetClientSize());
  event.Skip();
}

void WebBrowserC::OnLoaded() {
  loaded_ = true;
  ClearBodyMargins();
  SetBodyStyle(scroll_, border_);
}

void WebBrowserC::ForwardPointer(const platform::gui::PointerEvent& pointer) {
  wxWindow* parent = GetParent();
  if (!parent) return;
  // The web view fills the host from its top left corner, so the widget's coordinates are the
  // host's client coordinates.
  const wxPoint at = parent->ScreenToClient(ClientToScreen(wxPoint(pointer.x, pointer.y)));

  wxSetCursorEvent cursor(at.x, at.y);
  cursor.SetEventObject(parent);
  cursor.SetId(parent->GetId());
  parent->GetEventHandler()->ProcessEvent(cursor);
  if (cursor.HasCursor()) browser_->SetCursor(cursor.GetCursor());

  wxEventType type = wxEVT_MOTION;
  if (pointer.kind != platform::gui::PointerEvent::kMove) {
    static const wxEventType kTypes[3][3] = {
        {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK},
        {wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_UP, wxEVT_MIDDLE_DCLICK},
        {wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP, wxEVT_RIGHT_DCLICK},
    };
    const int which = pointer.kind == platform::gui::PointerEvent::kPress     ? 0
                      : pointer.kind == platform::gui::PointerEvent::kRelease ? 1
                                                                              : 2;
    type = kTypes[pointer.button - 1][which];
  }
  wxMouseEvent mouse(type);
  mouse.m_x = at.x;
  mouse.m_y = at.y;
  mouse.m_leftDown = pointer.left_down;
  mouse.m_middleDown = pointer.middle_down;
  mouse.m_rightDown = pointer.right_down;
  mouse.SetShiftDown(pointer.shift);
  mouse.SetControlDown(pointer.control);
  mouse.SetAltDown(pointer.alt);
  if (type == wxEVT_LEFT_DCLICK || type == wxEVT_MIDDLE_DCLICK || type == wxEVT_RIGHT_DCLICK) mouse.m_clickCount = 2;
  else if (pointer.kind != platform::gui::PointerEvent::kMove) mouse.m_clickCount = 1;
  mouse.SetEventObject(parent);
  mouse.SetId(parent->GetId());
  mouse.SetTimestamp(static_cast<long>(wxGetLocalTimeMillis().GetValue()));
  parent->GetEventHandler()->ProcessEvent(mouse);
}
