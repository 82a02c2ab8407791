// wx started for one GUI test, without an event loop, under the display of the test run. GTK is
// kept off the session bus (no accessibility bridge, settings in memory), so that nothing outside
// the test takes part and the test runs the same however loaded the machine is.
#pragma once

#include <wx/app.h>
#include <wx/log.h>

#include "tests/support/gtk_leaks.h"
#include "tests/support/scoped_env.h"

namespace vt_test {

// The environment of a GUI test: set before wx starts, put back after it ends. GTK opens the
// display without its OpenGL set-up, as the program starts it (platform/gui/toolkit_start.h).
class GuiTestEnvironment {
 private:
  ScopedEnv noBridge_{"NO_AT_BRIDGE", "1"};
  ScopedEnv settings_{"GSETTINGS_BACKEND", "memory"};
  ScopedEnv noOpenGl_{"GDK_GL", "disable"};
};

// Starts wx with `app` (a plain wxApp when null; wx owns it) and ends it again.
class WxSession {
 public:
  explicit WxSession(wxApp* app = nullptr) {
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    wxApp::SetInstance(app ? app : new wxApp);
    started_ = wxEntryStart(argc, argv);
    // wx's own reports (a failed script run, a missing file) go to the test's output: the
    // default target would show them in a modal box when wx ends, which nobody closes.
    if (started_) delete wxLog::SetActiveTarget(new wxLogStderr);
  }
  ~WxSession() {
    if (started_) wxEntryCleanup();
  }
  WxSession(const WxSession&) = delete;
  WxSession& operator=(const WxSession&) = delete;
  bool started() const { return started_; }

 private:
  GuiTestEnvironment environment_;
  bool started_ = false;
};

}  // namespace vt_test
