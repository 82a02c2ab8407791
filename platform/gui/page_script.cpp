#include "platform/gui/page_script.h"

#include <webkit2/webkit2.h>

#include <mutex>

#include "platform/dynlib/library.h"

namespace platform::gui {

namespace {

// The engine is not linked: the program loads it with its first web view (see the web-browser
// host), so the two functions needed here are looked up in the loaded library. The file name is
// that of the 4.0 API, which has kept it across the engine's releases.
constexpr const char kWebKitLibrary[] = "libwebkit2gtk-4.0.so.37";

struct WebKitCalls {
  GType (*viewType)() = nullptr;
#if WEBKIT_CHECK_VERSION(2, 40, 0)
  decltype(&webkit_web_view_evaluate_javascript) evaluate = nullptr;
#else
  decltype(&webkit_web_view_run_javascript) run = nullptr;
#endif
};

const WebKitCalls& Calls() {
  static WebKitCalls calls;
  static std::once_flag once;
  std::call_once(once, [] {
    static platform::dynlib::Library webkit(kWebKitLibrary);
    if (!platform::dynlib::Bind(webkit, "webkit_web_view_get_type", calls.viewType)) return;
#if WEBKIT_CHECK_VERSION(2, 40, 0)
    if (!platform::dynlib::Bind(webkit, "webkit_web_view_evaluate_javascript", calls.evaluate)) calls.viewType = nullptr;
#else
    if (!platform::dynlib::Bind(webkit, "webkit_web_view_run_javascript", calls.run)) calls.viewType = nullptr;
#endif
  });
  return calls;
}

}  // namespace

bool RunPageScript(void* native_web_view, const std::string& utf8_script) {
  if (!native_web_view) return false;
  const WebKitCalls& webkit = Calls();
  if (!webkit.viewType || !G_TYPE_CHECK_INSTANCE_TYPE(native_web_view, webkit.viewType())) return false;
  WebKitWebView* view = reinterpret_cast<WebKitWebView*>(native_web_view);
#if WEBKIT_CHECK_VERSION(2, 40, 0)
  webkit.evaluate(view, utf8_script.data(), static_cast<gssize>(utf8_script.size()), nullptr, nullptr, nullptr,
                  nullptr, nullptr);
#else
  webkit.run(view, utf8_script.c_str(), nullptr, nullptr, nullptr);
#endif
  return true;
}

}  // namespace platform::gui
