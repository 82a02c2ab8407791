#include "mainwnd/gui/veltrinapp.h"

#include <wx/docview.h>

#include "core/appenv.h"
#include "core/appprofile.h"
#include "core/message.h"
#include "core/startup.h"
#include "mainwnd/gui/mainframe.h"
#include "mainwnd/gui/splash.h"
#include "markup/filekinds.h"
#include "platform/fs/special_folders.h"
#include "platform/gui/wx_message_ui.h"
#include "storage/filemanager.h"

namespace {
constexpr int kRecentFiles = 4;
bool g_endedQuietly = false;

// The document manager with the short recent-file list of the program.
class VeltrinDocManager : public wxDocManager {
 public:
  // Not initialised by the base: its file history would be made before this class exists.
  VeltrinDocManager() : wxDocManager(0, false) {}
  wxFileHistory* OnCreateFileHistory() override { return new wxFileHistory(kRecentFiles); }
};
}  // namespace

bool VeltrinAppC::EndedQuietly() { return g_endedQuietly; }

VeltrinAppC::VeltrinAppC() = default;
VeltrinAppC::~VeltrinAppC() = default;

bool VeltrinAppC::OnInit() {
  // The command line has no switches of the program's own, and wx's own are not offered.
  SetAppName("Veltrin");
  if (programFolder_.empty()) programFolder_ = platform::fs::GetProgramFolder();

  if (!messageUiOverride_) wxUi_ = std::make_unique<platform::ui::WxMessageUi>();
  previousUi_ = platform::ui::SetMessageUi(messageUiOverride_ ? messageUiOverride_ : wxUi_.get());
  uiInstalled_ = true;

  CSplashWnd::SetEnabled(splashAllowed_);
  bool splashMissing = false;
  const SettingsLocation location = LocateSettings(programFolder_, [&] {
    if (!CSplashWnd::ShowSplash(nullptr, programFolder_)) splashMissing = true;
  });
  if (splashMissing) {
    g_endedQuietly = true;
    return false;
  }
  if (location.profilePath.empty()) {
    // Without a settings folder every setting would be read from wherever the program was
    // started; say which file is missing and end instead.
    std::string appData = platform::fs::UserAppDataFolder();
    std::string expected = appData.empty() ? std::string("yelvo\\vtnedit.ini") : appData + "\\yelvo\\vtnedit.ini";
    ShowMessage("MID_FileAcc_notExist", &expected);
    CSplashWnd::Hide();
    return false;
  }
  SetProfilePath(location.profilePath);

  AppEnvManC& env = GetAppEnv();
  if (!CheckSystemFolders(env)) {
    CSplashWnd::Hide();
    return false;
  }
  env.GetEditProfile()->Load();
  env.GetScnPropMan()->LoadFromProfile(env.GetEditProfile(), env.GetCommForm());
  PrepareDataFolders(env, programFolder_);
  RegisterScreenFileKinds(GetFileManager());
  started_ = true;

  docManager_ = std::make_unique<VeltrinDocManager>();
  docManager_->Initialize();

  mainFrame_ = new MainFrameC(docManager_.get());
  SetTopWindow(mainFrame_);
  if (GetProfileInt("System", "Maximized", 0) != 0) mainFrame_->Maximize(true);
  mainFrame_->Show(true);
  if (CSplashWnd* splash = CSplashWnd::Current()) splash->Raise();
  return true;
}

int VeltrinAppC::OnExit() {
  CSplashWnd::Hide();
  if (started_) {
    // Saved here, while the application still exists: a failed save is reported, not lost.
    GetFileManager().SaveAndCloseAll();
    GetAppEnv().SaveProfileSections();
    started_ = false;
  }
  docManager_.reset();
  if (uiInstalled_) {
    platform::ui::SetMessageUi(previousUi_);
    uiInstalled_ = false;
  }
  return wxApp::OnExit();
}

int VeltrinAppC::FilterEvent(wxEvent& event) {
  if (CSplashWnd::FilterInput(event)) return Event_Processed;
  return Event_Skip;
}
