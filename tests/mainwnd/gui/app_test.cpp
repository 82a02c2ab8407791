// Start-up and shutdown of the application object under a display, in a fresh home folder and a
// small installation tree of its own.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

#include <cstdlib>
#include <filesystem>

#include "core/message.h"
#include "mainwnd/gui/mainframe.h"
#include "mainwnd/gui/veltrinapp.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

// Allocations that GTK and the libraries under it keep until the process ends.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libdbus-1.so\nleak:g_malloc\n";
}

namespace {

namespace fs = std::filesystem;
using vt_test::ReadFileBytes;
using vt_test::WriteFileBytes;

fs::path BuildBin() {
  const char* bin = std::getenv("VT_BIN_DIR");
  return bin ? fs::path(bin) : fs::path();
}

// A fresh home and configuration folder, and an installation tree with the built program
// folder's splash picture, the built shared settings tree and one template file per seed.
class Installation {
 public:
  Installation()
      : home_("HOME", (dir_ / "home").string()), config_("XDG_CONFIG_HOME", (dir_ / "config").string()) {
    fs::create_directories(dir_ / "home");
    fs::create_directories(dir_ / "inst" / "bin");
    fs::copy_file(BuildBin() / "splash.png", dir_ / "inst" / "bin" / "splash.png");
    fs::copy(BuildBin().parent_path() / "share", dir_ / "inst" / "share", fs::copy_options::recursive);
    WriteFileBytes(dir_ / "inst" / "system" / "mirn" / "画面TP集" / "course" / "seed.txt", "course seed");
    WriteFileBytes(dir_ / "inst" / "system" / "mirn" / "tp" / "入力型文章問題" / "seed.txt", "mirn seed");
  }

  std::string programFolder() const { return vt_test::InternalPath(dir_ / "inst" / "bin") + "\\"; }
  fs::path path(const std::string& relative) const { return dir_ / fs::u8path(relative); }

 private:
  vt_test::TempDir dir_;
  vt_test::ScopedEnv home_;
  vt_test::ScopedEnv config_;
};

// Runs one application object through start-up; the destructor shuts it down as the program
// does: the main window closes, then the exit handler runs.
class AppRun {
 public:
  AppRun(const Installation& inst, platform::ui::MessageUi* ui) : app_(new VeltrinAppC) {
    app_->SetProgramFolder(inst.programFolder());
    app_->SetMessageUiOverride(ui);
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

TEST(VeltrinApp, FirstStartSeedsSettingsAndDataFoldersAndOpensTheMainWindow) {
  Installation inst;
  platform::ui::RecordingMessageUi ui;
  {
    AppRun run(inst, &ui);
    ASSERT_TRUE(run.started());
    EXPECT_TRUE(ui.boxes().empty());

    MainFrameC* frame = run.app()->GetMainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(wxTheApp->GetTopWindow(), frame);
    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ(frame->GetTitle(), "Veltrin");
    ASSERT_NE(frame->GetMenuBar(), nullptr);
    EXPECT_NE(frame->GetMenuBar()->FindItem(WxIdOfCommand(ID_COURSE_OPEN)), nullptr);
    EXPECT_NE(frame->GetMenuBar()->FindItem(WxIdOfCommand(ID_APP_ABOUT)), nullptr);
    ASSERT_NE(frame->GetToolBar(), nullptr);
    EXPECT_EQ(frame->GetToolBar()->GetId(), WxIdOfCommand(ID_TOOLBAR_EDIT));
    ASSERT_NE(frame->GetStatusBar(), nullptr);
    EXPECT_EQ(frame->GetStatusBar()->GetFieldsCount(), 3);
    EXPECT_EQ(frame->GetStatusBar()->GetId(), WxIdOfCommand(ID_STATUS_BAR));
    ASSERT_NE(run.app()->GetDocManager(), nullptr);
    ASSERT_NE(run.app()->GetDocManager()->GetFileHistory(), nullptr);
    EXPECT_EQ(run.app()->GetDocManager()->GetFileHistory()->GetMaxFiles(), 4u);

    // The shared settings tree was copied into the user's settings folder.
    EXPECT_EQ(ReadFileBytes(inst.path("config/yelvo/vtnedit.ini")),
              ReadFileBytes(inst.path("inst/share/yelvo/vtnedit.ini")));
    // The seeded folders hold their templates; the others are only made.
    EXPECT_EQ(ReadFileBytes(inst.path("home/Veltrin/course/seed.txt")), "course seed");
    EXPECT_EQ(ReadFileBytes(inst.path("home/Veltrin/mirn/seed.txt")), "mirn seed");
    EXPECT_EQ(ReadFileBytes(inst.path("home/Veltrin/mirnbank/画面TP集/course/seed.txt")), "course seed");
    for (const char* made : {"zip", "backup", "obj", "mirnuser"}) {
      SCOPED_TRACE(made);
      EXPECT_TRUE(fs::is_directory(inst.path(std::string("home/Veltrin/") + made)));
      EXPECT_TRUE(fs::is_empty(inst.path(std::string("home/Veltrin/") + made)));
    }
  }
  // The orderly exit wrote the profile: the window flag and the editor section.
  const std::string profile = ReadFileBytes(inst.path("config/yelvo/Veltrin.ini"));
  EXPECT_NE(profile.find("[System]"), std::string::npos) << profile;
  EXPECT_NE(profile.find("Maximized=0"), std::string::npos) << profile;
  EXPECT_NE(profile.find("[Edit]"), std::string::npos) << profile;
  EXPECT_TRUE(ui.boxes().empty());
}

TEST(VeltrinApp, MissingItemPoolFolderIsReportedAndEndsStartUp) {
  Installation inst;
  const std::string missing = vt_test::InternalPath(inst.path("nowhere")) + "\\pool";
  WriteFileBytes(inst.path("config/yelvo/vtnedit.ini"),
                 "[System]\r\nItemPoolSystemPath=" + missing + "\r\nDefaultCourseDir=%USERPROFILE%\\c\r\n");
  platform::ui::RecordingMessageUi ui;
  AppRun run(inst, &ui);
  EXPECT_FALSE(run.started());
  EXPECT_EQ(run.app()->GetMainFrame(), nullptr);
  ASSERT_EQ(ui.boxes().size(), 1u);
  std::string expected;
  for (const MessageRow& row : MessageTable())
    if (row.id == "MID_FileAcc_notExist") expected = row.text;
  ASSERT_NE(expected.find("%s"), std::string::npos);
  expected.replace(expected.find("%s"), 2, missing);
  EXPECT_EQ(ui.boxes()[0].text, expected);
  // Nothing after the check ran: no data folder was made.
  EXPECT_FALSE(fs::exists(inst.path("home/c")));
}

TEST(VeltrinApp, MissingSplashPictureEndsStartUpQuietly) {
  Installation inst;
  fs::remove(inst.path("inst/bin/splash.png"));
  platform::ui::RecordingMessageUi ui;
  AppRun run(inst, &ui);
  EXPECT_FALSE(run.started());
  EXPECT_TRUE(VeltrinAppC::EndedQuietly());
  ASSERT_EQ(ui.boxes().size(), 1u);
  EXPECT_EQ(ui.boxes()[0].text,
            platform::text::Sjis("起動に必要なファイルがありません。もう一度インストールしてから起動してください。"));
  EXPECT_FALSE(fs::exists(inst.path("config/yelvo/Veltrin.ini")));
}

}  // namespace
