// Runs a script on the page that a web view shows, without asking for its result. Nothing calls
// back when the script ends, so the view may be destroyed while the script still runs (wxWebView's
// own asynchronous run reports to the view object, even after that object has gone).
#pragma once

#include <string>

namespace platform::gui {

// Starts `utf8_script` on the page of `native_web_view` (the engine's view object, as
// wxWebView::GetNativeBackend gives it). False when that is no web view (or no web engine is
// loaded, so that it cannot be one).
bool RunPageScript(void* native_web_view, const std::string& utf8_script);

}  // namespace platform::gui
