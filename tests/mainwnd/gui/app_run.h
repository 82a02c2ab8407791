// The running program for GUI tests of the main window: an installation tree of its own in a fresh
// home and settings folder, and the application object taken through start-up and shut down as
// the program does. The main window's tests share them.
#pragma once

#include <wx/app.h>
#include <wx/event.h>
#include <wx/init.h>

#include <filesystem>
#include <string>

#include "core/appenv.h"
#include "core/commandids.h"
#include "core/gui/commandid.h"
#include "mainwnd/gui/maincoursehost.h"
#include "mainwnd/gui/mainframe.h"
#include "mainwnd/gui/veltrinapp.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wx_session.h"

namespace app_run_test {

namespace fs = std::filesystem;
using vt_test::ReadFileBytes;
using vt_test::WriteFileBytes;

// The installation data in the source tree: they never change while tests run, unlike the build
// tree, which a build running beside the tests may be rewriting.
inline fs::path Resources() { return fs::path(VT_SOURCE_DIR) / "resources"; }

// A fresh home and configuration folder, and an installation tree with the splash picture, the
// shared settings tree and one template file per seed.
class Installation {
 public:
  Installation()
      : home_("HOME", (dir_ / "home").string()),
        config_("XDG_CONFIG_HOME", (dir_ / "config").string()) {
    fs::create_directories(dir_ / "home");
    fs::create_directories(dir_ / "inst" / "bin");
    fs::copy_file(Resources() / "bin" / "splash.png", dir_ / "inst" / "bin" / "splash.png");
    fs::copy(Resources() / "system", dir_ / "inst" / "system", fs::copy_options::recursive);
    // The shared settings name this installation's system folder, as the build and the install
    // write them.
    std::string ini = ReadFileBytes(Resources() / "share" / "yelvo" / "vtnedit.ini.in");
    const std::string system = vt_test::InternalPath(dir_ / "inst" / "system");
    for (size_t at; (at = ini.find("@VT_SYSTEM_FOLDER@")) != std::string::npos;) ini.replace(at, 18, system);
    WriteFileBytes(dir_ / "inst" / "share" / "yelvo" / "vtnedit.ini", ini);
    WriteFileBytes(dir_ / "inst" / "system" / "mirn" / "画面TP集" / "course" / "seed.txt", "course seed");
    WriteFileBytes(dir_ / "inst" / "system" / "mirn" / "tp" / "入力型文章問題" / "seed.txt", "mirn seed");
  }

  std::string programFolder() const { return vt_test::InternalPath(dir_ / "inst" / "bin") + "\\"; }
  fs::path path(const std::string& relative) const { return dir_ / fs::u8path(relative); }

 private:
  vt_test::TempDir dir_;
  vt_test::ScopedEnv home_;
  vt_test::ScopedEnv config_;
  vt_test::GuiTestEnvironment gui_;
};

// Runs one application object through start-up; the destructor shuts it down as the program
// does: the main window closes, then the exit handler runs.
class AppRun {
 public:
  AppRun(const Installation& inst, platform::ui::MessageUi* ui, bool openDocuments = true) : app_(new VeltrinAppC) {
    app_->SetProgramFolder(inst.programFolder());
    app_->SetMessageUiOverride(ui);
    app_->SetOpenDocuments(openDocuments);
    wxApp::SetInstance(app_);
    static char name[] = "veltrin";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    entered_ = wxEntryStart(argc, argv);
    started_ = entered_ && app_->CallOnInit();
  }
  ~AppRun() { Stop(); }

  void Stop() {
    if (!entered_) return;
    if (started_ && app_->GetMainFrame()) {
      app_->GetMainFrame()->Close(true);
      app_->ProcessIdle();
    }
    app_->OnExit();
    wxEntryCleanup();
    entered_ = false;
  }

  bool started() const { return started_; }
  VeltrinAppC* app() const { return app_; }

 private:
  VeltrinAppC* app_;
  bool entered_ = false;
  bool started_ = false;
};

// Sends a command to a window as its menu item or bar button would.
inline void SendCommand(wxWindow* window, int command) {
  wxCommandEvent event(wxEVT_MENU, WxIdOfCommand(command));
  event.SetEventObject(window);
  window->GetEventHandler()->ProcessEvent(event);
}

// A new course named `name` made in `courses` through the main window's "新規作成", the new-course
// dialog answered with the name; gives the course's folder (the first course there is
// "c0000001"). Its main screen group opens in a flowchart.
inline fs::path NewCourseFromTheMainWindow(MainFrameC* frame, const fs::path& courses, const char* name) {
  fs::create_directories(courses);
  GetAppEnv().WriteIniString("SYSTEM", "DefaultCourseDir", vt_test::InternalPath(courses));
  const std::string sjis = platform::text::Sjis(name);
  frame->CourseHost().SetNewCourseDialog([sjis](NEW_COURSE_INFO& info) {
    info.name = sjis;
    return true;
  });
  SendCommand(frame, kCommandNewCourse);
  return courses / "c0000001";
}

}  // namespace app_run_test
