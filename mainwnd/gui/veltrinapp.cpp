#include "mainwnd/gui/veltrinapp.h"

#include <wx/docview.h>
#include <wx/gdicmn.h>

#include "core/commandids.h"
#include "core/gui/choosers.h"
#include "core/gui/clipboard_wx.h"
#include "core/gui/commandupdate.h"
#include "core/appenv.h"
#include "core/appprofile.h"
#include "core/message.h"
#include "core/pendingrequests.h"
#include "core/gui/doctypes.h"
#include "core/gui/viewbase.h"
#include "core/inifile.h"
#include "core/startup.h"
#include "mainwnd/gui/finddlg.h"
#include "mainwnd/gui/mainframe.h"
#include "mainwnd/gui/splash.h"
#include "mainwnd/gui/toolbars.h"
#include "mainwnd/program_hooks.h"
#include "core/viewcommands.h"
#include "course/sharedcommands.h"
#include "screen/gui/screendoc_wx.h"
#include "flow/gui/flowview_wx.h"
#include "platform/fs/fs.h"
#include "platform/fs/special_folders.h"
#include "platform/gfx/font_prepare.h"
#include "platform/gui/toolkit_start.h"
#include "platform/gui/wx_message_ui.h"
#include "platform/gui/wx_paths.h"
#include "platform/gui/wx_window_place.h"
#include "course/course_commands.h"
#include "course/gui/courseinfo_dialog.h"
#include "course/gui/projzip_dialogs.h"
#include "screenedit/gui/areadialogs.h"
#include "flow/branchcheck.h"
#include "screenedit/gui/contentdialogs.h"
#include "screenedit/gui/figdialogs.h"
#include "screenedit/gui/insertdialogs.h"
#include "screenedit/gui/mediainstall.h"
#include "screenedit/gui/screenview_wx.h"
#include "mainwnd/gui/webarealive.h"
#include "storage/filemanager.h"
#include "learning/gui/learningdialogs.h"
#include "learning/gui/answerwizarddlg.h"
#include "wizard/gui/mirntemplatedlg.h"
#include "wizard/gui/mirnwizarddlg.h"

namespace {

// The document types: description, file pattern, extension and type name.
struct TemplateText {
  const char* description;
  const char* filter;
  const char* extension;
  const char* typeName;
};
const TemplateText kTemplates[kDocTypeCount] = {
    {"展開ﾌｧｲﾙ(*.flw)", "*.flw", "flw", "NewVeltrinDocument(Flowchart)"},
    {"提示画面ﾌｧｲﾙ(*.html)", "*.html", "html", "NewVeltrinDocument(Screen)"},
};

// The document manager of the program. It keeps no file history: the documents are the course's
// own files, opened from the course tree, and the recent courses are the list the File menu shows.
// Only the flowchart type has a new-file name, so New makes a flowchart without asking for the type.
class VeltrinDocManager : public wxDocManager {
 public:
  // Not initialised by the base: its file history would be made before this class exists.
  VeltrinDocManager() : wxDocManager(0, false) {}
  wxFileHistory* OnCreateFileHistory() override { return nullptr; }
  wxDocTemplate* SelectDocumentType(wxDocTemplate** templates, int count, bool sort) override {
    for (int i = 0; i < count; ++i)
      if (DocumentTypeOf(templates[i]) == kFlowchartDocType) return templates[i];
    return nullptr;
  }
};

// The program's message boxes: the splash closes before any box shows, so that no box stands
// behind the topmost splash or opens while the splash's time runs out.
class SplashClosingMessageUi : public platform::ui::MessageUi {
 public:
  // `boxes` (not owned) shows the boxes; the wx boxes when null.
  explicit SplashClosingMessageUi(platform::ui::MessageUi* boxes) : boxes_(boxes) {
    if (!boxes_) {
      wxBoxes_ = std::make_unique<platform::ui::WxMessageUi>();
      boxes_ = wxBoxes_.get();
    }
  }
  int ShowBox(const std::string& caption, const std::string& text, std::uint32_t style,
              platform::ui::OwnerWindow owner) override {
    CSplashWnd::Hide();
    return boxes_->ShowBox(caption, text, style, owner);
  }

 private:
  std::unique_ptr<platform::ui::MessageUi> wxBoxes_;
  platform::ui::MessageUi* boxes_;
};

}  // namespace

VeltrinAppC::VeltrinAppC() {
  // The commands that reach the application are decided by the enable-state rules: the whole
  // range of the program's commands, and new and open.
  BindCommandStateRange(*this, kFirstRuledCommand, kLastRuledCommand);
  BindCommandStateList(*this, {kCommandFileNew, kCommandFileOpen});
}
VeltrinAppC::~VeltrinAppC() {
  EndStartThreads();
  // An application that ends without its exit leaves no dialogs installed that are gone.
  if (contentDialogs_ && GetContentDialogs() == contentDialogs_.get()) SetContentDialogs(nullptr);
}

void VeltrinAppC::EndStartThreads() {
  if (fontsPrepared_.joinable()) fontsPrepared_.join();
  CSplashWnd::ForgetPreparedPicture();
  openGlOff_.reset();
}

bool VeltrinAppC::Initialize(int& argc, wxChar** argv) {
  // Before any thread starts: the threads below read the environment, and the toolkit's start
  // would write it.
  if (!openGlOff_ && !fontsPrepared_.joinable()) {
    platform::gui::NameFileNameEncodingBeforeStart();
    openGlOff_.emplace();
  }
  // The fonts' configuration takes as long to load as the toolkit to start, and nothing before
  // the main window's bars measures a text: the two go side by side. The fonts of the bars'
  // drawn pictures are matched and opened there too, in a font map the main window then takes.
  if (!fontsPrepared_.joinable())
    fontsPrepared_ = platform::gfx::PrepareFontsInBackground(ToolPictureFontSamples());
  // The splash picture is decoded meanwhile too; the splash shows once the settings are found.
  if (programFolder_.empty()) programFolder_ = platform::fs::GetProgramFolder();
  CSplashWnd::PrepareSplashPicture(programFolder_);
  return wxApp::Initialize(argc, argv);
}

bool VeltrinAppC::OnInit() {
  // However the start ends, its threads have ended by then (the bars waited for the fonts) and
  // programs started later do not inherit the OpenGL switch.
  struct EndThreads {
    VeltrinAppC* app;
    ~EndThreads() { app->EndStartThreads(); }
  } endThreads{this};
  // The command line has no switches of the program's own, and wx's own are not offered.
  SetAppName("Veltrin");
  if (programFolder_.empty()) programFolder_ = platform::fs::GetProgramFolder();

  messageUi_ = std::make_unique<SplashClosingMessageUi>(messageUiOverride_);
  previousUi_ = platform::ui::SetMessageUi(messageUi_.get());
  uiInstalled_ = true;

  // A splash that cannot be shown is left out; the program starts without it.
  const SettingsLocation location =
      LocateSettings(programFolder_, [&] { CSplashWnd::ShowSplash(nullptr, programFolder_); });
  if (location.profilePath.empty()) {
    // Without a settings folder every setting would be read from wherever the program was
    // started; say which file is missing and end instead.
    std::string appData = platform::fs::UserAppDataFolder();
    std::string expected = appData.empty() ? std::string("yelvo\\vtnedit.ini") : appData + "\\yelvo\\vtnedit.ini";
    expected = platform::fs::ToUserPath(expected);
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
  docManager_ = std::make_unique<VeltrinDocManager>();
  docManager_->Initialize();
  PrepareDataFolders(env, programFolder_);
  UpgradePlayerFiles(InstallationRoot(programFolder_) + "conv\\");
  // Every process-wide hook, the desktop's clipboard among them, before the first window can use one.
  clipboard_ = std::make_unique<WxClipboardC>();
  // The screen view's message-area and applet file dialogs go in first: the answer-area wizard's
  // dialogs that the hooks install pass those two inserts on to them.
  InstallFrameInsertDialogs();
  // The slots of the GUI libraries, which the hooks' list cannot see by itself.
  SetGuiHookProbes({
      {"media file chooser", &HasMediaFileChooser},
      {"course information code panel", &HasLectureInfoPanelFactory},
      {"document menus", &HasDocumentMenuFactory},
      {"view printing flag", &HasViewPrintingHook},
      {"print preview flag", &HasViewPreviewHook},
  });
  // The display's vertical resolution, at which pictures from memory and font sizes are measured.
  const int desktopDpiY = wxGetDisplayPPI().y > 0 ? wxGetDisplayPPI().y : 96;
  programHooks_ =
      InstallProgramHooks(clipboard_.get(), &PaintBackgroundWithDisplaySize, &MakeWebBrowserLiveView, desktopDpiY);
  // The window of the question-set template editor that the hooks' editor runs.
  SetMirnTemplateWindow(&RunMirnTemplateEditorDialog);
  // The question-set wizard's window that the hooks' wizard runs, and the screen-template save
  // dialog of the screens' "画面テンプレートとして保存".
  SetMirnWizardWindow(&RunMirnWizardDialog);
  SetTemplateSaveMaker([]() -> std::unique_ptr<DlgMirnTemplateTextC> { return std::make_unique<WxMirnTemplateTextC>(); });
  // The find dialog and its progress window on screen.
  findWindows_ = std::make_unique<WxFindWindowsC>();
  SetFindWindowsOnScreen(findWindows_.get());
  contentDialogs_ = std::make_unique<ContentDialogsC>();
  SetContentDialogs(contentDialogs_.get());
  // The drawing, coordinate and position dialogs that the screen layouts run.
  InstallFigureDialogs();
  // The applet and web-area dialogs, and the painter of the screens' page backgrounds.
  InstallAreaDialogs();
  mediaDialogs_ = std::make_unique<MediaDialogsInstallation>();
  // The learning design dialogs: the screens' learning control, the curriculum-code choice and the
  // code panel of the course information sheet.
  InstallLearningDialogs();
  // The answer-area wizard's pages, which the screen view's answer insert and mask editing show.
  InstallAnswerWizardPages();
  // The dialogs of the views' shared commands: their menu items are enabled from now on.
  if (auto* shared = dynamic_cast<SharedCommandsC*>(GetViewSharedCommands())) shared->SetDialogs(&programDialogs_);
  // The compress and expand commands' dialogs.
  SetCourseDialogFactory(&ProgramCourseDialogFactory());
  started_ = true;

  // The bars' pictures are drawn in the fonts prepared meanwhile, when they are ready: waiting
  // for a thread that a busy machine held back would cost more than drawing them here.
  platform::gfx::AdoptPreparedToolkitFonts();
  mainFrame_ = new MainFrameC(docManager_.get());
  SetPendingRequests(&mainFrame_->Hub());
  // The flow files answer the screen property editing whether a screen's flow item branches.
  static FlowBranchCheckC branchCheck;
  SetScreenBranchCheck(&branchCheck);
  SetTopWindow(mainFrame_);
  if (GetProfileInt("System", "Maximized", 0) != 0) mainFrame_->Maximize(true);

  // The screen type's document class, before its template is made (the frame kinds its pages are
  // built from came with the hooks).
  InstallScreenGui();
  // The screen type's view: the screen editor's view over its window-free controller.
  InstallScreenView();
  // The flowchart type's document and view classes.
  InstallFlowchartGui();
  // The flowchart type first: it is the first template of the manager.
  for (int type = 0; type < kDocTypeCount; ++type) {
    const TemplateText& t = kTemplates[type];
    auto* docTemplate = new wxDocTemplate(docManager_.get(), wxString::FromUTF8(t.description), t.filter,
                                          wxString(), t.extension, t.typeName, t.typeName,
                                          GetDocumentClass(type), GetViewClass(type));
    SetDocumentTemplate(type, docTemplate);
  }
  SetDocumentMenuFactory([](int index) { return MainFrameC::BuildDocumentMenu(index); });
  // A view that prints or previews raises the flag that keeps the main window open meanwhile.
  SetViewPrintingHook([](int printing) {
    if (auto* app = dynamic_cast<VeltrinAppC*>(wxTheApp)) app->printing = printing;
  });

  // The command line names documents to open; without one a new flowchart is made.
  if (openDocuments_) {
    if (argc > 1) {
      for (int i = 1; i < argc; ++i)
        if (!docManager_->CreateDocument(argv[i], wxDOC_SILENT)) return false;
    } else if (env.IsCurrentCourse("")) {
      docManager_->CreateDocument(wxString(), wxDOC_NEW);
    }
    // Without an open course (as always at start) a new flowchart has no screen group to be made
    // in: the main window opens without a document, and the flowchart's window and menus are not
    // made only to be taken down again.
  }

  // Under a window manager the window is laid out at its stored size from the start.
  platform::ui::LayOutAtItsOwnSizeFirst(mainFrame_);
  mainFrame_->Show(true);
  if (CSplashWnd* splash = CSplashWnd::Current()) splash->Raise();
  return true;
}

int VeltrinAppC::OnExit() {
  EndStartThreads();
  CSplashWnd::Hide();
  SetPendingRequests(nullptr);
  SetScreenBranchCheck(nullptr);
  if (started_) {
    // Saved here, while the application still exists: a failed save is reported, not lost.
    GetFileManager().SaveAndCloseAll();
    // The profile's sections reach the file in one save; a failure of it, or of the main
    // window's save before, is told once, with the folder that refused it.
    bool profileSaved = placementSaved_;
    {
      IniWriteBatch batch;
      profileSaved = GetAppEnv().SaveProfileSections() && profileSaved;
      profileSaved = batch.Commit() && profileSaved;
    }
    if (!profileSaved) ReportProfileNotSaved();
    started_ = false;
  }
  SetDocumentMenuFactory(nullptr);
  SetViewPrintingHook(nullptr);
  RemoveScreenGui();
  RemoveFlowchartGui();
  RemoveFigureDialogs();
  RemoveAreaDialogs();
  RemoveLearningDialogs();
  RemoveAnswerWizardPages();
  // After the save above, which still needed the file kinds and the markup services.
  programHooks_.reset();
  RemoveFrameInsertDialogs();
  SetMirnTemplateWindow(nullptr);
  SetMirnWizardWindow(nullptr);
  SetTemplateSaveMaker({});
  if (FindWindowsI* onScreen = SetFindWindowsOnScreen(nullptr); onScreen != findWindows_.get())
    SetFindWindowsOnScreen(onScreen);
  findWindows_.reset();
  if (contentDialogs_ && GetContentDialogs() == contentDialogs_.get()) SetContentDialogs(nullptr);
  contentDialogs_.reset();
  if (GetCourseDialogFactory() == &ProgramCourseDialogFactory()) SetCourseDialogFactory(nullptr);
  mediaDialogs_.reset();
  for (int type = 0; type < kDocTypeCount; ++type) SetDocumentTemplate(type, nullptr);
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
