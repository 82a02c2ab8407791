#include "platform/gui/page_script.h"

#include <webkit2/webkit2.h>

namespace platform::gui {

bool RunPageScript(void* native_web_view, const std::string& utf8_script) {
  if (!native_web_view || !WEBKIT_IS_WEB_VIEW(native_web_view)) return false;
  WebKitWebView* view = WEBKIT_WEB_VIEW(native_web_view);
#if WEBKIT_CHECK_VERSION(2, 40, 0)
  webkit_web_view_evaluate_javascript(view, utf8_script.data(), static_cast<gssize>(utf8_script.size()), nullptr,
                                      nullptr, nullptr, nullptr, nullptr);
#else
  webkit_web_view_run_javascript(view, utf8_script.c_str(), nullptr, nullptr, nullptr);
#endif
  return true;
}

}  // namespace platform::gui
