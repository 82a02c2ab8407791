// The web view of the web-browser host, kept in a module of its own (libvt_webengine.so in the
// program's folder) that the host opens the first time a page is shown: the module brings wxWebView and
// WebKitGTK, whose loading would otherwise cost every start of the program. This header is the
// whole contract between the two sides; the module includes nothing else of ours.
#pragma once

#include <functional>

class wxString;
class wxWindow;

// One web view made by the module. The view is a child window of the host and is destroyed with
// it; deleting this object leaves the window alone.
class WebEngineViewI {
 public:
  virtual ~WebEngineViewI() = default;
  // The web view's window.
  virtual wxWindow* Window() = 0;
  // Starts loading `url`.
  virtual void LoadURL(const wxString& url) = 0;
  // The engine's own view object (a WebKitWebView), for running scripts on the page.
  virtual void* NativeBackend() = 0;
};

// What the view tells its host: a page started loading, or finished.
struct WebEngineEvents {
  std::function<void()> navigating;
  std::function<void()> loaded;
};

// The module's one entry point, looked up by the name below: makes a web view filling `parent`;
// null when the engine cannot make one.
using MakeWebEngineViewFunction = WebEngineViewI* (*)(wxWindow* parent, const WebEngineEvents& events);
inline constexpr const char kWebEngineModule[] = "libvt_webengine.so";
inline constexpr const char kMakeWebEngineView[] = "VtMakeWebEngineView";
