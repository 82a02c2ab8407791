// The application object of Veltrin: the start-up that finds the settings, checks and prepares
// the data folders and opens the main window, and the orderly exit that saves what is cached.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <wx/app.h>

#include "mainwnd/findreplace.h"
#include "mainwnd/gui/programdialogs.h"
#include "platform/gui/toolkit_start.h"
#include "platform/ui/message_ui.h"

class wxDocManager;
class MainFrameC;
class ProgramHooks;
class WxClipboardC;
class ContentDialogsC;
class MediaDialogsInstallation;

class VeltrinAppC : public wxApp {
 public:
  VeltrinAppC();
  ~VeltrinAppC() override;

  // Overrides of the start-up environment, for tests: the program folder (with a trailing
  // separator; the running program's folder when empty) and the message boxes (not owned; the wx
  // boxes when null).
  void SetProgramFolder(const std::string& folder) { programFolder_ = folder; }
  void SetMessageUiOverride(platform::ui::MessageUi* ui) { messageUiOverride_ = ui; }
  // Whether start-up opens the command line's documents (or a new flowchart without any).
  void SetOpenDocuments(bool open) { openDocuments_ = open; }

  // Starts the toolkit without its OpenGL set-up, which nothing of the program draws with.
  bool Initialize(int& argc, wxChar** argv) override;
  bool OnInit() override;
  int OnExit() override;
  int FilterEvent(wxEvent& event) override;

  // Set from the start to the end of a print or print preview; the main window neither closes
  // nor rebuilds its menus meanwhile.
  int printing = 0;

  // The main window's closing saves its placement in the profile and says here whether that
  // worked; the exit, which saves the rest, reports a failure of either once.
  void NoteWindowPlacementSaved(bool saved) { placementSaved_ = saved; }

  MainFrameC* GetMainFrame() const { return mainFrame_; }
  wxDocManager* GetDocManager() const { return docManager_.get(); }

 private:
  std::string programFolder_;
  platform::ui::MessageUi* messageUiOverride_ = nullptr;
  // The boxes installed from start-up to exit: the override or the wx boxes, each closing the
  // splash before it shows.
  std::unique_ptr<platform::ui::MessageUi> messageUi_;
  platform::ui::MessageUi* previousUi_ = nullptr;
  bool uiInstalled_ = false;
  bool openDocuments_ = true;
  bool started_ = false;
  bool placementSaved_ = true;
  std::unique_ptr<wxDocManager> docManager_;
  MainFrameC* mainFrame_ = nullptr;
  // The desktop's clipboard, through which copied drawings, texts and areas leave the program.
  std::unique_ptr<WxClipboardC> clipboard_;
  // The dialogs the views' shared commands open; declared before the hooks that hold them.
  ProgramDialogsC programDialogs_;
  // The process-wide hooks (mainwnd/program_hooks.h), installed from start-up to exit; declared
  // after the clipboard they hold, so that they go first.
  std::unique_ptr<ProgramHooks> programHooks_;
  // The find dialog and progress window on screen.
  std::unique_ptr<FindWindowsI> findWindows_;
  // The content dialogs the content operations run (markup/screenfiles/contentops.h), installed
  // beside the hooks.
  std::unique_ptr<ContentDialogsC> contentDialogs_;
  // The media object dialog and the media file chooser, installed beside the content dialogs.
  std::unique_ptr<MediaDialogsInstallation> mediaDialogs_;
  // Loads the fonts' configuration, and the fonts of the bars' pictures, while the toolkit starts
  // and the splash shows.
  std::thread fontsPrepared_;
  // GTK's OpenGL set-up left out of the toolkit's start; made before the start-up's threads and
  // let go once they have ended, so that the environment does not change while they read it.
  std::optional<platform::gui::ToolkitOpenGlOff> openGlOff_;
  // Waits for the start-up's threads (the fonts, the splash picture) and then takes the OpenGL
  // switch back.
  void EndStartThreads();
};
