// Start-up and shutdown of the application object under a display, in a fresh home folder and a
// small installation tree of its own.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/aui/auibar.h>
#include <wx/aui/framemanager.h>
#include <wx/display.h>
#include <wx/docview.h>
#include <wx/filehistory.h>
#include <wx/menu.h>
#include <wx/listbox.h>
#include <wx/prntbase.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/statusbr.h>
#include <wx/timer.h>
#include <wx/toolbar.h>

#include <dlfcn.h>
#include <gtk/gtkunixprint.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <unistd.h>

#include "core/commandids.h"
#include "core/gui/clipboard_wx.h"
#include "core/appenv.h"
#include "core/editprofile.h"
#include "core/gui/doctypes.h"
#include "core/gui/viewbase.h"
#include "core/gui/panelicondrag.h"
#include "core/gui/plaindoc.h"
#include "tests/storage/course_fixture.h"
#include "core/clipboard.h"
#include "flow/flowbox.h"
#include "flow/flowdialogs.h"
#include "flow/gui/flowview_wx.h"
#include "flowfile/flwobj.h"
#include "flow/flowboxman.h"
#include "flowfile/flowdataman.h"
#include "flowfile/flowlineman.h"
#include "storage/materialman.h"
#include <wx/dcmemory.h>
#include <wx/docmdi.h>
#include "core/viewcommands.h"
#include "core/winmsg.h"
#include "core/message.h"
#include "platform/fs/fs.h"
#include "core/progress.h"
#include "course/course_commands.h"
#include "course/gui/projzip_dialogs.h"
#include "mainwnd/gui/coursetreepanel.h"
#include "mainwnd/gui/maincoursehost.h"
#include "course/maincoursecommands.h"
#include "mainwnd/gui/mainframe.h"
#include "mainwnd/gui/splash.h"
#include "mainwnd/gui/veltrinapp.h"
#include "mainwnd/program_hooks.h"
#include "screenedit/gui/contentdialogs.h"
#include "screenedit/gui/mediafilechooser.h"
#include "screenedit/gui/mediaobjdlg.h"
#include "screen/gui/screendoc_wx.h"
#include "screen/appletframe.h"
#include "screen/pagebackground.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/dc.h"
#include "platform/fs/fs.h"
#include "mainwnd/gui/editorbars.h"
#include "platform/gui/wx_message_ui.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "tests/course/coursetree_fixture.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wx_session.h"
#include "tests/mainwnd/gui/app_run.h"
#include "core/gui/contextmenu.h"
#include "core/contextmenus.h"
#include "course/csvexport/gui/csv_export_dialog.h"
#include "course/coursetreecommands.h"
#include "course/gui/cleanupdlg.h"
#include "mainwnd/templateeditor.h"
#include "markup/screenfiles/contentops.h"
#include "tests/support/modal_script.h"
#include "tests/support/gui_click.h"
#include "tests/support/text_fit.h"
#include "screen/scnbase.h"
#include "screen/scnframe.h"
#include "screen/scnlayout.h"
#include "screen/textframe.h"
#include "screenedit/gui/screenview_wx.h"
#include "content/richtext/docdata.h"
#include "content/richtext/gui/strediter_window.h"
#include "screenedit/screenviewctl.h"
#include "screen/scnpropdialogs.h"
#include "core/appprofile.h"
#include "wizard/gui/mirntemplatedlg.h"
// Screen printing.
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/eventfilter.h>
#include <wx/radiobut.h>
#include "content/images/metafile.h"
#include "core/gui/choosers.h"
#include "core/scnprintman.h"
#include "mainwnd/gui/scnprintdlg.h"
#include "markup/screenfiles/htmlobj.h"
#include "platform/fs/special_folders.h"
#include "platform/gui/wx_paths.h"
#include "platform/muldiv.h"

extern "C" const char* __lsan_default_suppressions() { return vt_test::kGtkLeakSuppressions; }

namespace {

namespace fs = std::filesystem;
using vt_test::ReadFileBytes;
using vt_test::WriteFileBytes;

using app_run_test::AppRun;
using app_run_test::Installation;
using app_run_test::Resources;
using app_run_test::NewCourseFromTheMainWindow;
using app_run_test::SendCommand;

// The sample course of the storage tests copied into `dir` as "Course1"; gives its folder.
fs::path CopyCourse1(const vt_test::TempDir& dir) {
  const fs::path course = dir / "Course1";
  fs::copy(fs::path(VT_SOURCE_DIR) / "tests" / "storage" / "data" / "course1", course, fs::copy_options::recursive);
  return course;
}

// Whether `frame` covers about three quarters of the work area of its display each way (within
// what the window system adds or takes for the frame's border) with its middle in the area's.
::testing::AssertionResult CoversThreeQuartersOfTheWorkArea(const wxWindow& frame) {
  const wxRect area = wxDisplay(&frame).GetClientArea();
  const wxRect got = frame.GetRect();
  const int slack = 16;
  const wxPoint middle(got.x + got.width / 2, got.y + got.height / 2);
  const wxPoint areaMiddle(area.x + area.width / 2, area.y + area.height / 2);
  if (std::abs(got.width - area.width * 3 / 4) <= slack && std::abs(got.height - area.height * 3 / 4) <= slack &&
      std::abs(middle.x - areaMiddle.x) <= slack && std::abs(middle.y - areaMiddle.y) <= slack) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "window " << got.x << "," << got.y << " " << got.width << "x" << got.height
                                       << " in work area " << area.x << "," << area.y << " " << area.width << "x"
                                       << area.height;
}

TEST(VeltrinApp, FirstStartSeedsSettingsAndDataFoldersAndOpensTheMainWindow) {
  Installation inst;
  platform::ui::RecordingMessageUi ui;
  // A course for a new flowchart, made current after start-up; it outlives the program's run.
  vt_test::CourseFixture course(false);
  {
    AppRun run(inst, &ui);
    ASSERT_TRUE(run.started());
    EXPECT_TRUE(ui.boxes().empty());

    MainFrameC* frame = run.app()->GetMainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(wxTheApp->GetTopWindow(), frame);
    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ(frame->GetTitle(), "Veltrin");
    // Without a rectangle in the profile, a main window's usual size in the middle of the display.
    EXPECT_TRUE(CoversThreeQuartersOfTheWorkArea(*frame));
    ASSERT_NE(frame->GetMenuBar(), nullptr);
    EXPECT_NE(frame->GetMenuBar()->FindItem(WxIdOfCommand(kCommandOpenCourse)), nullptr);
    EXPECT_NE(frame->GetMenuBar()->FindItem(WxIdOfCommand(kCommandAbout)), nullptr);
    ASSERT_NE(frame->GetBar(kEditBarNumber), nullptr);
    EXPECT_EQ(frame->GetBar(kEditBarNumber)->GetId(), WxIdOfCommand(kEditBarWindowId));
    ASSERT_NE(frame->GetStatusBar(), nullptr);
    EXPECT_EQ(frame->GetStatusBar()->GetFieldsCount(), 3);
    EXPECT_EQ(frame->GetStatusBar()->GetId(), WxIdOfCommand(kCommandStatusBar));
    ASSERT_NE(run.app()->GetDocManager(), nullptr);
    EXPECT_EQ(run.app()->GetDocManager()->GetFileHistory(), nullptr) << "the recent courses are the File menu's list";
    EXPECT_NE(CSplashWnd::Current(), nullptr);

    // The flowchart template comes first, then the screen template; without a file on the
    // command line a new flowchart was asked for without a question, which without a course makes
    // nothing: the main window stays open without a document. With a course, New makes one in a
    // child window that has the flowchart menu and whose view has joined the main window's list.
    wxDocManager* docs = run.app()->GetDocManager();
    ASSERT_EQ(docs->GetTemplates().GetCount(), 2u);
    auto* first = static_cast<wxDocTemplate*>(docs->GetTemplates().Item(0)->GetData());
    auto* second = static_cast<wxDocTemplate*>(docs->GetTemplates().Item(1)->GetData());
    EXPECT_EQ(DocumentTypeOf(first), kFlowchartDocType);
    EXPECT_EQ(DocumentTypeOf(second), kScreenDocType);
    EXPECT_EQ(first->GetDefaultExtension(), "flw");
    EXPECT_EQ(second->GetDefaultExtension(), "html");
    // Screens open as screen documents.
    EXPECT_EQ(second->GetDocClassInfo(), wxCLASSINFO(ScreenDocumentC));
    EXPECT_EQ(first->GetDocClassInfo(), wxCLASSINFO(FlowChartDocumentC));
    EXPECT_EQ(first->GetViewClassInfo(), wxCLASSINFO(VFlowChartC));
    EXPECT_EQ(docs->GetDocuments().GetCount(), 0u);
    EXPECT_TRUE(frame->IsShown());
    ASSERT_TRUE(GetMaterialMan().SetCourseFolder(course.Cap()));
    ASSERT_NE(docs->CreateDocument("", wxDOC_NEW), nullptr);
    ASSERT_EQ(docs->GetDocuments().GetCount(), 1u);
    wxDocument* doc = static_cast<wxDocument*>(docs->GetDocuments().GetFirst()->GetData());
    EXPECT_EQ(doc->GetDocumentTemplate(), first);
    ASSERT_EQ(frame->Hub().Views().size(), 1u);
    wxView* view = doc->GetFirstView();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->GetFrame(), nullptr);
    auto* child = dynamic_cast<wxFrame*>(view->GetFrame());
    ASSERT_NE(child, nullptr);
    ASSERT_NE(child->GetMenuBar(), nullptr);
    ASSERT_NE(child->GetMenuBar()->FindItem(WxIdOfCommand(kCommandProperties)), nullptr);
    // The menu's own text, or the screen group's properties of a flowchart with nothing selected.
    const std::string label =
        child->GetMenuBar()->FindItem(WxIdOfCommand(kCommandProperties))->GetItemLabelText().utf8_string();
    EXPECT_TRUE(label == "画面群ﾌﾟﾛﾊﾟﾃｨ" || label == "画面群のﾌﾟﾛﾊﾟﾃｨ") << label;
    // Start-up installed every process-wide hook, the GUI libraries' slots among them.
    std::vector<std::string> listed;
    for (const ProgramHookState& hook : ListProgramHooks()) {
      EXPECT_TRUE(hook.installed) << hook.name;
      listed.push_back(hook.name);
    }
    for (const char* gui_slot : {"media file chooser", "course information code panel", "document menus",
                                 "view printing flag", "print preview flag"})
      EXPECT_NE(std::find(listed.begin(), listed.end(), gui_slot), listed.end()) << gui_slot;
    // What the program copies goes to the desktop's clipboard.
    EXPECT_NE(dynamic_cast<WxClipboardC*>(&GetProgramClipboard()), nullptr);
    // The views' shared commands are installed: the start screen, the course copy and the style
    // dialog can be asked for.
    ASSERT_NE(GetViewSharedCommands(), nullptr);
    // The content dialogs are the program's own.
    EXPECT_NE(dynamic_cast<ContentDialogsC*>(GetContentDialogs()), nullptr);
    // So are the media dialogs of the picture and movie frames and the media file chooser.
    EXPECT_NE(dynamic_cast<MediaLayoutDialogsC*>(GetMediaLayoutDialogs()), nullptr);
    EXPECT_NE(dynamic_cast<MediaScreenDialogsC*>(GetScreenDialogs()), nullptr);
    // The layouts' stacking-order command reaches its dialog.
    EXPECT_NE(GetScreenDialogs()->MakeChangeLayer(), nullptr);
    // The applet frames' dialog is the program's, and the screens' page backgrounds are painted.
    EXPECT_NE(MakeAppletDialog(), nullptr);
    {
      std::unique_ptr<platform::gfx::Bitmap> canvas = platform::gfx::Bitmap::Create(8, 8);
      platform::gfx::Dc dc(canvas.get());
      EXPECT_TRUE(PaintPageBackground(dc, VRect{0, 0, 8, 8}, BACKGROUND_INFO{1, RGB(0, 128, 0), "", 0}, ""));
      EXPECT_EQ(canvas->GetPixel(4, 4), RGB(0, 128, 0));
    }
    for (const auto& [command, enabled] :
         {std::pair{kCommandEditStartScreen, true}, std::pair{kCommandCourseCopy, true},
          std::pair{kCommandStyleSettings, true}}) {
      wxUpdateUIEvent update(WxIdOfCommand(command));
      update.Enable(true);
      view->ProcessEvent(update);
      EXPECT_EQ(update.GetEnabled(), enabled) << command;
    }
    // The environment dialog is installed: its items are enabled in the view's menu and the main
    // window's own.
    for (wxEvtHandler* handler : {static_cast<wxEvtHandler*>(view), static_cast<wxEvtHandler*>(frame)}) {
      wxUpdateUIEvent update(WxIdOfCommand(kCommandEnvironment));
      update.Enable(false);
      handler->ProcessEvent(update);
      EXPECT_TRUE(update.GetEnabled());
    }
    // So is the course copy dialog, in both menus, and the compress and expand commands have
    // their dialogs.
    for (wxEvtHandler* handler : {static_cast<wxEvtHandler*>(view), static_cast<wxEvtHandler*>(frame)}) {
      wxUpdateUIEvent update(WxIdOfCommand(kCommandCourseCopy));
      update.Enable(false);
      handler->ProcessEvent(update);
      EXPECT_TRUE(update.GetEnabled());
    }
    EXPECT_EQ(GetCourseDialogFactory(), &ProgramCourseDialogFactory());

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
  EXPECT_EQ(CSplashWnd::Current(), nullptr);
  EXPECT_EQ(GetViewSharedCommands(), nullptr);
  EXPECT_EQ(GetContentDialogs(), nullptr);
  EXPECT_EQ(GetCourseDialogFactory(), nullptr);
  EXPECT_EQ(GetMediaLayoutDialogs(), nullptr);
  EXPECT_EQ(GetScreenDialogs(), nullptr);
  EXPECT_EQ(MakeAppletDialog(), nullptr);
  EXPECT_EQ(dynamic_cast<WxClipboardC*>(&GetProgramClipboard()), nullptr);
  // The exit removed every hook again.
  for (const ProgramHookState& hook : ListProgramHooks()) EXPECT_FALSE(hook.installed) << hook.name;
  // The orderly exit wrote the profile: the window flag and the editor section.
  const std::string profile = ReadFileBytes(inst.path("config/yelvo/Veltrin.ini"));
  EXPECT_NE(profile.find("[System]"), std::string::npos) << profile;
  EXPECT_NE(profile.find("Maximized=0"), std::string::npos) << profile;
  EXPECT_NE(profile.find("[Edit]"), std::string::npos) << profile;
  EXPECT_NE(profile.find("[Font]"), std::string::npos) << profile;
  EXPECT_TRUE(ui.boxes().empty());
}

TEST(VeltrinApp, AStoredWindowRectangleWinsOverTheFirstStartSize) {
  Installation inst;
  fs::create_directories(inst.path("config/yelvo"));
  fs::copy_file(inst.path("inst/share/yelvo/vtnedit.ini"), inst.path("config/yelvo/vtnedit.ini"));
  WriteFileBytes(inst.path("config/yelvo/Veltrin.ini"), "[Edit]\r\nLeft=30\r\nTop=40\r\nWidth=700\r\nHeight=500\r\n");
  platform::ui::RecordingMessageUi ui;
  {
    AppRun run(inst, &ui);
    ASSERT_TRUE(run.started());
    MainFrameC* frame = run.app()->GetMainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetSize(), wxSize(700, 500));
    EXPECT_FALSE(CoversThreeQuartersOfTheWorkArea(*frame));
  }
  // The orderly exit stores the rectangle the window had.
  const std::string profile = ReadFileBytes(inst.path("config/yelvo/Veltrin.ini"));
  EXPECT_NE(profile.find("Width=700\r\n"), std::string::npos) << profile;
  EXPECT_NE(profile.find("Height=500\r\n"), std::string::npos) << profile;
  EXPECT_TRUE(ui.boxes().empty());
}

// A stored place where nobody could reach the window: it opens at the first start's place
// instead, on the screen, and the unreachable place is not written back on exit.
TEST(VeltrinApp, AnUnreachableStoredPlaceOpensTheWindowOnTheScreenAndIsNotSavedBack) {
  struct Row {
    const char* name;
    const char* profile;  // the stored keys
    const char* gone;     // a key and value that must not come back
  };
  const Row rows[] = {
      {"left at the largest int", "[Edit]\r\nLeft=2147483647\r\nTop=40\r\nWidth=700\r\nHeight=500\r\n",
       "Left=2147483647"},
      {"width at the largest int", "[Edit]\r\nLeft=30\r\nTop=40\r\nWidth=2147483647\r\nHeight=500\r\n",
       "Width=2147483647"},
      {"far right of and below every display", "[Edit]\r\nLeft=20000\r\nTop=20000\r\nWidth=700\r\nHeight=500\r\n",
       "Left=20000"},
      {"title bar above the display, the rest on it",
       "[Edit]\r\nLeft=30\r\nTop=-400\r\nWidth=700\r\nHeight=500\r\n", "Top=-400"},
      {"no size", "[Edit]\r\nLeft=30\r\nTop=40\r\nWidth=0\r\nHeight=-5\r\n", "Height=-5"},
      // A maximized window never stores its rectangle itself: the dropped place must not survive.
      {"maximized over a place off the displays",
       "[System]\r\nMaximized=1\r\n[Edit]\r\nLeft=-20000\r\nTop=40\r\nWidth=700\r\nHeight=500\r\n",
       "Left=-20000"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Installation inst;
    fs::create_directories(inst.path("config/yelvo"));
    fs::copy_file(inst.path("inst/share/yelvo/vtnedit.ini"), inst.path("config/yelvo/vtnedit.ini"));
    WriteFileBytes(inst.path("config/yelvo/Veltrin.ini"), row.profile);
    platform::ui::RecordingMessageUi ui;
    std::vector<VRect> displays;
    {
      AppRun run(inst, &ui, /*openDocuments=*/false);
      ASSERT_TRUE(run.started());
      MainFrameC* frame = run.app()->GetMainFrame();
      ASSERT_NE(frame, nullptr);
      if (!frame->IsMaximized()) {
        EXPECT_TRUE(CoversThreeQuartersOfTheWorkArea(*frame));
      }
      // The title bar's top corner is on a display.
      EXPECT_NE(wxDisplay::GetFromPoint(frame->GetPosition()), wxNOT_FOUND);
      for (unsigned i = 0; i < wxDisplay::GetCount(); ++i) {
        const wxRect r = wxDisplay(i).GetGeometry();
        displays.push_back(VRect{r.GetLeft(), r.GetTop(), r.GetRight() + 1, r.GetBottom() + 1});
      }
    }
    const std::string profile = ReadFileBytes(inst.path("config/yelvo/Veltrin.ini"));
    EXPECT_EQ(profile.find(std::string(row.gone) + "\r\n"), std::string::npos) << profile;
    // What was written back is a place the next start takes as it is.
    const auto value = [&](const std::string& key) {
      const size_t at = profile.find("\n" + key + "=");
      return at == std::string::npos ? INT_MIN : std::atoi(profile.c_str() + at + key.size() + 2);
    };
    const int left = value("Left"), top = value("Top"), width = value("Width"), height = value("Height");
    ASSERT_NE(left, INT_MIN) << profile;
    EXPECT_TRUE(IsReachableWindowPlace(VRect{left, top, left + width, top + height}, displays))
        << left << "," << top << " " << width << "x" << height;
    EXPECT_TRUE(ui.boxes().empty());
  }
}

// The profile's sections, which the closing main window and the exit write, reach the file in
// one save each, however many keys they hold.
TEST(VeltrinApp, TheExitSavesTheProfileOnceForTheWindowAndOnceForTheRest) {
  Installation inst;
  platform::ui::RecordingMessageUi ui;
  AppRun run(inst, &ui, /*openDocuments=*/false);
  ASSERT_TRUE(run.started());
  platform::fs::testing::FailWriteStep(0);
  ASSERT_TRUE(platform::fs::SaveFileAtomically(vt_test::InternalPath(inst.path("probe.txt")), "probe"));
  const int oneSave = platform::fs::testing::WriteStepsTaken();
  platform::fs::testing::FailWriteStep(0);
  run.Stop();
  EXPECT_EQ(platform::fs::testing::WriteStepsTaken(), 2 * oneSave);
  const std::string profile = ReadFileBytes(inst.path("config/yelvo/Veltrin.ini"));
  for (const char* section : {"[ToolBarState-Bar7]", "[System]", "[Edit]", "[Font]"})
    EXPECT_NE(profile.find(section), std::string::npos) << section;
  EXPECT_EQ(profile.find("[Recent File List]"), std::string::npos) << "no document history is kept";
  EXPECT_TRUE(ui.boxes().empty());
}

// A profile that cannot be saved at the exit is told once, naming the settings folder.
TEST(VeltrinApp, AProfileThatCannotBeSavedIsToldOnceWithItsFolder) {
  struct Row {
    const char* name;
    bool needsRights;  // root is not stopped by missing write rights
    void (*refuse)(const fs::path& folder);
  };
  const Row rows[] = {
      {"the folder replaced by a file", false,
       [](const fs::path& folder) {
         fs::rename(folder, fs::path(folder.string() + ".moved"));
         WriteFileBytes(folder, "not a folder");
       }},
      {"a read-only folder", true,
       [](const fs::path& folder) { fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec); }},
  };
  std::string expected;
  for (const MessageRow& row : MessageTable())
    if (row.id == "MID_FileAcc_notExist") expected = row.text;
  ASSERT_NE(expected.find("%s"), std::string::npos);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    if (row.needsRights && geteuid() == 0) {
      std::cout << "[ SKIPPED  ] " << row.name << ": rights do not stop root; the other row covers it\n";
      continue;
    }
    Installation inst;
    platform::ui::RecordingMessageUi ui;
    AppRun run(inst, &ui, /*openDocuments=*/false);
    ASSERT_TRUE(run.started());
    const fs::path folder = inst.path("config/yelvo");
    row.refuse(folder);
    run.Stop();
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
    ASSERT_EQ(ui.boxes().size(), 1u);
    std::string text = expected;
    text.replace(text.find("%s"), 2, platform::fs::ToUserPath(vt_test::InternalPath(folder)));
    EXPECT_EQ(ui.boxes()[0].text, text);
  }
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
  expected.replace(expected.find("%s"), 2, platform::fs::ToUserPath(missing));
  EXPECT_EQ(ui.boxes()[0].text, expected);
  // Nothing after the check ran: no data folder was made.
  EXPECT_FALSE(fs::exists(inst.path("home/c")));
}

// The text of message `id` of the table with its one "%s" replaced by `param`.
std::string MessageText(const std::string& id, const std::string& param) {
  std::string text;
  for (const MessageRow& row : MessageTable())
    if (row.id == id) text = row.text;
  const size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, param);
  return text;
}

// Presses OK on each real message box `delayMs` after it shows, as a user would who reads it
// first; records what the box said, which window it was given as parent, and what the splash
// was doing when the box came up. The box itself is the toolkit's own, run in its own modal loop.
class LateBoxAnswer {
 public:
  explicit LateBoxAnswer(int delayMs) : delayMs_(delayMs) {}

  struct Seen {
    std::string text;            // UTF-8
    wxWindow* parent = nullptr;  // the parent the box was given
    bool splashExisted = false;  // a splash window existed when the box came up
    bool splashShown = false;    // and it was on the screen
    bool answered = false;       // OK was pressed by the timer
    std::chrono::milliseconds open{0};
  };
  const std::vector<Seen>& seen() const { return seen_; }

 private:
  int Enter(wxDialog* dialog) {
    auto* box = dynamic_cast<wxMessageDialog*>(dialog);
    if (!box) return wxID_NONE;
    Seen seen;
    seen.text = box->GetMessage().utf8_string();
    seen.parent = box->GetParent();
    for (wxWindow* window : wxTopLevelWindows) {
      if (dynamic_cast<CSplashWnd*>(window)) {
        seen.splashExisted = true;
        seen.splashShown = seen.splashShown || window->IsShown();
      }
    }
    seen_.push_back(seen);
    box_ = box;
    openedAt_ = std::chrono::steady_clock::now();
    // Made here: a timer needs wx running, which it was not when the hook was registered.
    timer_ = std::make_unique<Timer>(*this);
    timer_->StartOnce(delayMs_);
    return wxID_NONE;  // the box shows as usual
  }
  void Exit(wxDialog*) {
    timer_.reset();
    box_ = nullptr;
  }

  // The OK button's response sent to the toolkit's box, as a click on it sends it.
  void PressOk() {
    if (!box_ || seen_.empty()) return;
    using Respond = void (*)(void*, int);
    static const auto respond = reinterpret_cast<Respond>(dlsym(RTLD_DEFAULT, "gtk_dialog_response"));
    if (!respond || !box_->GetHandle()) return;
    constexpr int kGtkResponseOk = -5;
    seen_.back().answered = true;
    seen_.back().open =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - openedAt_);
    respond(box_->GetHandle(), kGtkResponseOk);
  }

  class Timer : public wxTimer {
   public:
    explicit Timer(LateBoxAnswer& owner) : owner_(owner) {}
    void Notify() override { owner_.PressOk(); }

   private:
    LateBoxAnswer& owner_;
  };

  int delayMs_;
  std::unique_ptr<Timer> timer_;
  wxMessageDialog* box_ = nullptr;
  std::chrono::steady_clock::time_point openedAt_;
  std::vector<Seen> seen_;
  vt_test::ModalHook hook_{[this](wxDialog* dialog) { return Enter(dialog); },
                           [this](wxDialog* dialog) { Exit(dialog); }};
};

// A start-up that ends with a message while the splash is up: the real box shows and is
// answered only after the splash's own time has run out. The splash must not be the box's parent
// (it would be destroyed under the open box, and pressing OK would then crash); it closes before
// the box shows, and start-up ends cleanly. Paths in the message are in the user's form.
TEST(VeltrinApp, AStartUpMessageOutlivesTheSplashAndStartUpEndsCleanly) {
  struct Row {
    const char* name;
    std::function<std::string(const Installation&)> breakIt;  // returns the path the message names
  };
  const Row rows[] = {
      {"settings folder cannot be created",
       [](const Installation& inst) {
         // A file where the configuration folder should be: no folder can be made inside it.
         WriteFileBytes(inst.path("config"), "not a folder");
         return vt_test::InternalPath(inst.path("config")) + "\\yelvo\\vtnedit.ini";
       }},
      {"system folder missing",
       [](const Installation& inst) {
         fs::remove_all(inst.path("inst/system"));
         return vt_test::InternalPath(inst.path("inst/system"));
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Installation inst;
    const std::string path = row.breakIt(inst);
    LateBoxAnswer answer(3500);
    {
      AppRun run(inst, /*ui=*/nullptr);
      EXPECT_FALSE(run.started());
      EXPECT_EQ(run.app()->GetMainFrame(), nullptr);
      // Whatever was left for the idle time (the splash's own deletion among it) runs now.
      run.app()->ProcessIdle();
      EXPECT_EQ(CSplashWnd::Current(), nullptr);
    }
    ASSERT_EQ(answer.seen().size(), 1u);
    const LateBoxAnswer::Seen& seen = answer.seen()[0];
    EXPECT_TRUE(seen.splashExisted) << "the splash never showed, so the case proves nothing";
    EXPECT_FALSE(seen.splashShown);
    EXPECT_EQ(dynamic_cast<CSplashWnd*>(seen.parent), nullptr);
    EXPECT_TRUE(seen.answered);
    EXPECT_GT(seen.open.count(), 3000);
    const std::string shown = platform::text::ToUtf8Lossy(
        MessageText("MID_FileAcc_notExist", platform::fs::ToUserPath(path)));
    EXPECT_EQ(seen.text, shown);
    EXPECT_EQ(seen.text.find('\\'), std::string::npos) << seen.text;
  }
}

// The wx boxes themselves never take the splash as a box's parent, even when it is the only
// window and so the application's top window; other top windows still are.
TEST(WxMessageUi, TheSplashIsNeverTheParentOfABox) {
  vt_test::WxSession session;
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(CSplashWnd::ShowSplash(nullptr, vt_test::InternalPath(Resources() / "bin")));
  CSplashWnd* splash = CSplashWnd::Current();
  ASSERT_NE(splash, nullptr);
  ASSERT_EQ(wxTheApp->GetTopWindow(), splash);
  // Every box's parent is recorded and the box answered at once with OK, without showing it.
  std::vector<wxWindow*> parents;
  vt_test::ModalHook hook([&parents](wxDialog* dialog) {
    parents.push_back(dialog->GetParent());
    return wxID_OK;
  });
  platform::ui::WxMessageUi boxes;
  EXPECT_EQ(boxes.ShowBox("Veltrin", "text", platform::ui::MB_OK, nullptr), platform::ui::IDOK);
  // An ordinary window shown as the top window is the parent.
  auto* frame = new wxFrame(nullptr, wxID_ANY, "main");
  frame->Show();
  wxTheApp->SetTopWindow(frame);
  EXPECT_EQ(boxes.ShowBox("Veltrin", "text", platform::ui::MB_OK, nullptr), platform::ui::IDOK);
  ASSERT_EQ(parents.size(), 2u);
  EXPECT_EQ(parents[0], nullptr);
  EXPECT_EQ(parents[1], frame);
  CSplashWnd::Hide();
  frame->Destroy();
}

TEST(VeltrinApp, ASettingsFolderThatCannotBeMadeIsNamedInTheUsersFormAndEndsStartUp) {
  Installation inst;
  // A file where the configuration folder should be: no folder can be made inside it.
  WriteFileBytes(inst.path("config"), "not a folder");
  platform::ui::RecordingMessageUi ui;
  AppRun run(inst, &ui);
  EXPECT_FALSE(run.started());
  EXPECT_EQ(run.app()->GetMainFrame(), nullptr);
  ASSERT_EQ(ui.boxes().size(), 1u);
  EXPECT_EQ(ui.boxes()[0].text,
            MessageText("MID_FileAcc_notExist", (inst.path("config") / "yelvo" / "vtnedit.ini").string()));
  EXPECT_EQ(CSplashWnd::Current(), nullptr);
}

TEST(VeltrinApp, MissingSplashPictureIsLeftOutSilently) {
  Installation inst;
  fs::remove(inst.path("inst/bin/splash.png"));
  platform::ui::RecordingMessageUi ui;
  AppRun run(inst, &ui);
  EXPECT_TRUE(run.started());
  EXPECT_NE(run.app()->GetMainFrame(), nullptr);
  EXPECT_EQ(CSplashWnd::Current(), nullptr);
  EXPECT_TRUE(ui.boxes().empty());
}

// The picture is found beside the program however its folder is spelled: with or without the
// final separator, and when the folder's name ends in 表, whose trail byte is 0x5C.
TEST(VeltrinApp, SplashPictureIsFoundInAFolderEndingInADoubleByteCharacter) {
  Installation inst;
  platform::ui::RecordingMessageUi ui;
  AppRun run(inst, &ui, /*openDocuments=*/false);
  ASSERT_TRUE(run.started());
  fs::create_directories(inst.path("画表"));
  fs::copy_file(Resources() / "bin" / "splash.png", inst.path("画表/splash.png"));
  for (const std::string& folder : {vt_test::InternalPath(inst.path("画表")), vt_test::InternalPath(inst.path("画表")) + "\\"}) {
    SCOPED_TRACE(folder);
    CSplashWnd::Hide();
    ASSERT_EQ(CSplashWnd::Current(), nullptr);
    CSplashWnd::ShowSplash(nullptr, folder);
    EXPECT_NE(CSplashWnd::Current(), nullptr);
  }
  CSplashWnd::Hide();
}

// The splash picture read ahead while the toolkit starts is shown only for the folder it was
// read from: a splash asked for another folder shows that folder's picture, or none.
TEST(VeltrinApp, ASplashPictureReadAheadIsShownOnlyForItsOwnFolder) {
  Installation inst;
  platform::ui::RecordingMessageUi ui;
  AppRun run(inst, &ui, /*openDocuments=*/false);
  ASSERT_TRUE(run.started());
  fs::create_directories(inst.path("with"));
  fs::create_directories(inst.path("without"));
  fs::copy_file(Resources() / "bin" / "splash.png", inst.path("with/splash.png"));
  const std::string with = vt_test::InternalPath(inst.path("with"));
  const std::string without = vt_test::InternalPath(inst.path("without"));
  const struct {
    std::string readAhead, shown;
    bool expectSplash;
  } cases[] = {{without, with, true}, {with, without, false}, {with, with, true}, {without, without, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.readAhead + " then " + c.shown);
    CSplashWnd::Hide();
    ASSERT_EQ(CSplashWnd::Current(), nullptr);
    CSplashWnd::PrepareSplashPicture(c.readAhead);
    EXPECT_EQ(CSplashWnd::ShowSplash(nullptr, c.shown), c.expectSplash);
    EXPECT_EQ(CSplashWnd::Current() != nullptr, c.expectSplash);
  }
  CSplashWnd::Hide();
  EXPECT_TRUE(ui.boxes().empty());
}

// The documents are the course's own files: the document manager keeps no history of them, the
// File menu lists none (an old list in the profile included) and none is stored at the exit.
TEST(VeltrinApp, TheFileMenuListsNoDocumentHistory) {
  Installation inst;
  vt_test::TempDir dir;
  const fs::path course = CopyCourse1(dir);
  fs::copy_file(fs::path(VT_SOURCE_DIR) / "tests" / "flowfile" / "data" / "branches.flw", course / "f0000009.flw");
  const std::string old = vt_test::InternalPath(inst.path("courses/c0000001/f0000001.flw"));
  fs::create_directories(inst.path("config/yelvo"));
  fs::copy_file(inst.path("inst/share/yelvo/vtnedit.ini"), inst.path("config/yelvo/vtnedit.ini"));
  WriteFileBytes(inst.path("config/yelvo/Veltrin.ini"), "[Recent File List]\r\nFile1=" + old + "\r\n");
  platform::ui::RecordingMessageUi ui;
  {
    AppRun run(inst, &ui, /*openDocuments=*/false);
    ASSERT_TRUE(run.started());
    wxDocManager* docs = run.app()->GetDocManager();
    EXPECT_EQ(docs->GetFileHistory(), nullptr);
    ASSERT_TRUE(GetMaterialMan().SetCourseFolder(vt_test::InternalPath(course / "course.cap")));
    ASSERT_NE(docs->CreateDocument(wxString::FromUTF8((course / "f0000009.flw").string()), wxDOC_SILENT), nullptr);
    wxMDIChildFrame* child = run.app()->GetMainFrame()->GetActiveChild();
    for (wxMenuBar* bar : {run.app()->GetMainFrame()->GetMenuBar(), child ? child->GetMenuBar() : nullptr}) {
      if (!bar) continue;
      for (int id = wxID_FILE1; id <= wxID_FILE9; ++id) EXPECT_EQ(bar->FindItem(id), nullptr) << id;
    }
    SetSaveWithoutAsking(1);
    docs->CloseDocuments(false);
    SetSaveWithoutAsking(0);
  }
  GetMaterialMan().SetCourseFolder("");
  const std::string profile = ReadFileBytes(inst.path("config/yelvo/Veltrin.ini"));
  EXPECT_EQ(profile.find("f0000009.flw"), std::string::npos) << profile;
}

TEST(VeltrinApp, RecentCoursesAreListedInTheFileMenuByTitle) {
  Installation inst;
  WriteFileBytes(inst.path("courses/c0000001/course.cap"), "[COMMON]\r\nCOURSE=Fractions\r\n");
  WriteFileBytes(inst.path("courses/c0000002/course.cap"), "[COMMON]\r\nCOURSE=Decimals\r\n");
  fs::create_directories(inst.path("config/yelvo"));
  fs::copy_file(inst.path("inst/share/yelvo/vtnedit.ini"), inst.path("config/yelvo/vtnedit.ini"));
  // The middle entry has no course any more and leaves the list.
  WriteFileBytes(inst.path("config/yelvo/Veltrin.ini"),
                 "[RecentCourse]\r\nCourse1=" + vt_test::InternalPath(inst.path("courses/c0000001")) +
                     "\r\nCourse2=" + vt_test::InternalPath(inst.path("courses/gone")) +
                     "\r\nCourse3=" + vt_test::InternalPath(inst.path("courses/c0000002")) + "\r\n");
  platform::ui::RecordingMessageUi ui;
  AppRun run(inst, &ui, /*openDocuments=*/false);
  ASSERT_TRUE(run.started());
  wxMenuBar* bar = run.app()->GetMainFrame()->GetMenuBar();
  ASSERT_NE(bar, nullptr);
  wxMenuItem* first = bar->FindItem(WxIdOfCommand(kCommandRecentCourseFirst));
  wxMenuItem* second = bar->FindItem(WxIdOfCommand(kCommandRecentCourseFirst + 1));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->GetItemLabelText(), "1 Fractions");
  EXPECT_EQ(second->GetItemLabelText(), "2 Decimals");
  EXPECT_EQ(bar->FindItem(WxIdOfCommand(kCommandRecentCourseFirst + 2)), nullptr);
}

// A view as the main window's hub sees it, recording what reaches it.
class RecordingView : public ViewTargetI {
 public:
  std::intptr_t SendMessage(unsigned message, std::uintptr_t, std::intptr_t) override {
    received.push_back(message);
    return 0;
  }
  std::string GetDocumentKey() override { return "f0000001"; }
  bool IsViewType(int kind) override { return kind == 1; }
  std::vector<unsigned> received;
};

TEST(VeltrinApp, MainWindowAnswersItsPrivateMessages) {
  Installation inst;
  platform::ui::RecordingMessageUi ui;
  AppRun run(inst, &ui, /*openDocuments=*/false);
  ASSERT_TRUE(run.started());
  MainFrameC* frame = run.app()->GetMainFrame();
  ASSERT_EQ(GetMainWindowTarget(), frame);

  const std::string text = platform::text::Sjis("編集中");
  SendToMainWindow(UM_SET_STATUS_TEXT, AsWParam(text.c_str()), 0);
  EXPECT_EQ(frame->GetStatusBar()->GetStatusText(1).utf8_string(), "編集中");
  SendToMainWindow(UM_SET_STATUS_TEXT, 0, 0);
  EXPECT_TRUE(frame->GetStatusBar()->GetStatusText(1).empty());

  SendToMainWindow(UM_SET_STATUS_POS, 12, 345);
  EXPECT_EQ(frame->GetStatusBar()->GetStatusText(2).substr(0, 13), "X:  12 Y: 345");
  SendToMainWindow(UM_SET_STATUS_POS, INT_MAX, 3);
  EXPECT_TRUE(frame->GetStatusBar()->GetStatusText(2).empty());

  EXPECT_EQ(SendToMainWindow(UM_IS_BAR_VISIBLE, kEditBarNumber, 0), 1);
  SendToMainWindow(UM_SHOW_BAR, kEditBarNumber, 0);
  EXPECT_EQ(SendToMainWindow(UM_IS_BAR_VISIBLE, kEditBarNumber, 0), 0);
  SendToMainWindow(UM_SHOW_BAR, kEditBarNumber, 1);
  EXPECT_EQ(SendToMainWindow(UM_IS_BAR_VISIBLE, kEditBarNumber, 0), 1);
  EXPECT_EQ(SendToMainWindow(UM_IS_BAR_VISIBLE, kStatusBarNumber, 0), 1);
  // The tree panel is bar 9; 0 and 10 are no bars.
  EXPECT_EQ(SendToMainWindow(UM_IS_BAR_VISIBLE, kTreePanelNumber, 0), 1);
  for (int missing : {0, 10}) EXPECT_EQ(SendToMainWindow(UM_IS_BAR_VISIBLE, missing, 0), 0) << missing;

  SendToMainWindow(UM_UPDATE_TITLE_BAR, 0, 0);
  EXPECT_EQ(frame->GetTitle(), "Veltrin");

  // A drawing colour becomes the pen default and every view hears of it.
  RecordingView view;
  SendToMainWindow(UM_REGISTER_VIEW, AsWParam<ViewTargetI>(&view), 1);
  EXPECT_TRUE(frame->Hub().IsDocumentOpen("F0000001"));
  SendToMainWindow(UM_ILLUST_COLOR_CHOSEN, 0, RGB(255, 0, 0));
  int width = 0, style = 0;
  COLORREF color = 0;
  GetAppEnv().GetEditProfile()->GetPenDefaults(&width, &style, &color);
  EXPECT_EQ(color, RGB(255, 0, 0));
  EXPECT_EQ(view.received, (std::vector<unsigned>{UM_ILLUST_DEFAULTS_CHANGED}));
  SendToMainWindow(UM_REGISTER_VIEW, AsWParam<ViewTargetI>(&view), 0);
  EXPECT_FALSE(frame->Hub().IsDocumentOpen("f0000001"));
  EXPECT_TRUE(ui.boxes().empty());
}

// The menu refresh gives the property item of the active document window the text of its view:
// a view that is neither a flowchart nor a screen view shows the plain text, enabled.
TEST(VeltrinApp, MenuRefreshSetsThePropertyItemOfTheActiveView) {
  Installation inst;
  platform::ui::RecordingMessageUi ui;
  AppRun run(inst, &ui, /*openDocuments=*/false);
  ASSERT_TRUE(run.started());
  MainFrameC* frame = run.app()->GetMainFrame();
  // The flowchart type has its own view now: a plain document and view of a template of their own.
  auto* plainTemplate = new wxDocTemplate(run.app()->GetDocManager(), "plain", "*.plain", "", "plain", "Plain",
                                          "Plain", wxCLASSINFO(PlainDocumentC), wxCLASSINFO(VViewBaseC));
  // Its child frame takes the flowchart type's menus.
  wxDocTemplate* flowTemplate = GetDocumentTemplate(kFlowchartDocType);
  SetDocumentTemplate(kFlowchartDocType, plainTemplate);
  wxDocument* doc = plainTemplate->CreateDocument("", wxDOC_NEW);
  SetDocumentTemplate(kFlowchartDocType, flowTemplate);
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(doc->OnNewDocument());
  wxView* view = doc->GetFirstView();
  ASSERT_NE(view, nullptr);
  view->Activate(true);
  auto* child = dynamic_cast<wxFrame*>(view->GetFrame());
  ASSERT_NE(child, nullptr);
  ASSERT_EQ(frame->GetActiveChild(), child);
  wxMenuItem* item = child->GetMenuBar()->FindItem(WxIdOfCommand(kCommandProperties));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->GetItemLabelText().utf8_string(), "画面群ﾌﾟﾛﾊﾟﾃｨ");
  item->Enable(false);
  SendToMainWindow(UM_SET_STATUS_TEXT, 0, 0);
  EXPECT_EQ(item->GetItemLabelText().utf8_string(), "ﾌﾟﾛﾊﾟﾃｨ");
  EXPECT_TRUE(item->IsEnabled());
}

// The menu switches of "vtnedit.ini": the run-time items appear only when their key is "ON" in
// any case; the property item's text follows the document type.
TEST(VeltrinApp, DocumentMenusFollowTheSwitchesOfTheSettings) {
  struct Row {
    const char* value;
    bool on;
  };
  for (const Row& row : {Row{"ON", true}, Row{"on", true}, Row{"OFF", false}, Row{"", false}}) {
    SCOPED_TRACE(row.value);
    Installation inst;
    fs::create_directories(inst.path("config/yelvo"));
    WriteFileBytes(inst.path("config/yelvo/vtnedit.ini"),
                   std::string("[System]\r\nPrintOfScreen=") + row.value + "\r\nCourseUpload=" + row.value +
                       "\r\nInsertOfWmfGroup=" + row.value + "\r\n");
    platform::ui::RecordingMessageUi ui;
    AppRun run(inst, &ui, /*openDocuments=*/false);
    ASSERT_TRUE(run.started());
    for (int index : {0, 1}) {
      SCOPED_TRACE(index);
      std::unique_ptr<wxMenuBar> bar(MainFrameC::BuildDocumentMenu(index));
      ASSERT_NE(bar, nullptr);
      EXPECT_EQ(bar->FindItem(WxIdOfCommand(kCommandPrintScreens)) != nullptr, row.on);
      EXPECT_EQ(bar->FindItem(WxIdOfCommand(kCommandUploadCourse)) != nullptr, row.on);
      EXPECT_EQ(bar->FindItem(WxIdOfCommand(kCommandNewMetafileGroup)) != nullptr, row.on && index == 0);
      ASSERT_NE(bar->FindItem(WxIdOfCommand(kCommandProperties)), nullptr);
      EXPECT_EQ(bar->FindItem(WxIdOfCommand(kCommandProperties))->GetItemLabelText().utf8_string(),
                index == 0 ? "画面群ﾌﾟﾛﾊﾟﾃｨ" : "学習制御");
    }
    EXPECT_EQ(MainFrameC::BuildDocumentMenu(2), nullptr);
    std::unique_ptr<wxMenuBar> plain(MainFrameC::BuildDefaultMenu());
    EXPECT_EQ(plain->FindItem(WxIdOfCommand(kCommandUploadCourse)) != nullptr, row.on);
    EXPECT_EQ(plain->FindItem(WxIdOfCommand(kCommandPrintScreens)), nullptr);
  }
}

// A fresh settings folder takes the shipped settings: screen printing and the metafile group are
// in the flowchart's menus, the upload is not. An edit of the user's "vtnedit.ini" while the
// program runs reaches the menus already made, the document's and the main window's own, without
// a restart; an edit back restores them.
TEST(VeltrinApp, ShippedSettingsOfferScreenPrintingAndMenusFollowAnEditOfTheSettings) {
  Installation inst;
  platform::ui::RecordingMessageUi ui;
  AppRun run(inst, &ui, /*openDocuments=*/false);
  ASSERT_TRUE(run.started());
  const fs::path ini = inst.path("config/yelvo/vtnedit.ini");
  ASSERT_TRUE(fs::exists(ini));
  MainFrameC* frame = run.app()->GetMainFrame();
  NewCourseFromTheMainWindow(frame, inst.path("courses"), "設定の教材");
  wxDocManager* docs = run.app()->GetDocManager();
  ASSERT_EQ(docs->GetDocuments().GetCount(), 1u);
  auto* doc = static_cast<wxDocument*>(docs->GetDocuments().GetFirst()->GetData());
  auto* child = dynamic_cast<wxFrame*>(doc->GetFirstView()->GetFrame());
  ASSERT_NE(child, nullptr);
  wxMenuBar* bar = child->GetMenuBar();
  ASSERT_NE(bar, nullptr);
  auto has = [](wxMenuBar* menus, int command) { return menus->FindItem(WxIdOfCommand(command)) != nullptr; };
  EXPECT_TRUE(has(bar, kCommandPrintScreens));
  EXPECT_TRUE(has(bar, kCommandNewMetafileGroup));
  EXPECT_FALSE(has(bar, kCommandUploadCourse));
  EXPECT_FALSE(has(frame->GetMenuBar(), kCommandUploadCourse));
  // The item stands in the Tools menu before the preview, with a separator after it.
  wxMenu* tools = nullptr;
  ASSERT_NE(bar->FindItem(WxIdOfCommand(kCommandPrintScreens), &tools), nullptr);
  ASSERT_NE(tools, nullptr);
  EXPECT_EQ(bar->FindItem(WxIdOfCommand(kCommandPrintScreens))->GetItemLabelText().utf8_string(), "画面の印刷");
  const size_t itemsWith = tools->GetMenuItemCount();

  // Waits (at most ten seconds) for the menus to show the item or not.
  auto waitFor = [&](wxMenuBar* menus, int command, bool present) {
    for (int wait = 0; wait < 1000 && has(menus, command) != present; ++wait) {
      wxTheApp->Yield(true);
      wxMilliSleep(10);
    }
    return has(menus, command) == present;
  };
  const std::string shipped = ReadFileBytes(ini);
  std::string edited = shipped;
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"PrintOfScreen=ON", "PrintOfScreen=OFF"},
                                 {"InsertOfWmfGroup=ON", "InsertOfWmfGroup=off"},
                                 {"CourseUpload=OFF", "CourseUpload=On"}}) {
    const size_t at = edited.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    edited.replace(at, from.size(), to);
  }
  WriteFileBytes(ini, edited);
  EXPECT_TRUE(waitFor(bar, kCommandPrintScreens, false));
  EXPECT_FALSE(has(bar, kCommandNewMetafileGroup));
  EXPECT_TRUE(has(bar, kCommandUploadCourse));
  EXPECT_TRUE(has(frame->GetMenuBar(), kCommandUploadCourse));
  // The item went with its separator: the Tools menu lost two entries and gained the upload's two.
  EXPECT_EQ(tools->GetMenuItemCount(), itemsWith);

  WriteFileBytes(ini, shipped);
  EXPECT_TRUE(waitFor(bar, kCommandPrintScreens, true));
  EXPECT_TRUE(has(bar, kCommandNewMetafileGroup));
  EXPECT_FALSE(has(bar, kCommandUploadCourse));
  EXPECT_FALSE(has(frame->GetMenuBar(), kCommandUploadCourse));
  EXPECT_EQ(tools->GetMenuItemCount(), itemsWith);
  // Looking at the settings again and again says nothing to the user. (The test's installation has
  // no player files beside the program, which the new course's copy reports.)
  for (const auto& box : ui.boxes()) EXPECT_EQ(box.text.find("vtnedit.ini"), std::string::npos) << box.text;
}

// The seven tool bars, in creation order: bar number, control id, floating title.
struct BarRow {
  int number;
  int controlId;
  const char* title;
};
constexpr BarRow kBarRows[] = {{1, kEditBarWindowId, "編集"},         {2, kGroupInsertBarWindowId, "画面群挿入"},
                               {3, kFrameInsertBarWindowId, "領域"},  {4, kStackingBarWindowId, "重なり順"},
                               {5, kDrawingBarWindowId, "描画"},      {6, kTextFormatBarWindowId, "文字書式"},
                               {7, kClickTextBarWindowId, "ｸﾘｯｸ文字"}};

// The commands of a bar's buttons in order, separators as 0.
std::vector<int> ToolCommands(wxToolBar* bar) {
  std::vector<int> commands;
  for (size_t i = 0; i < bar->GetToolsCount(); ++i) {
    const wxToolBarToolBase* tool = bar->GetToolByPos(static_cast<int>(i));
    commands.push_back(tool->IsSeparator() ? 0 : CommandOfWxId(tool->GetId()));
  }
  return commands;
}

std::vector<int> ToolCommands(wxAuiToolBar* bar) {
  std::vector<int> commands;
  for (size_t i = 0; i < bar->GetToolCount(); ++i) {
    const wxAuiToolBarItem* tool = bar->FindToolByIndex(static_cast<int>(i));
    commands.push_back(tool->GetKind() == wxITEM_SEPARATOR ? 0 : CommandOfWxId(tool->GetId()));
  }
  return commands;
}

// A button of a bar: its command, picture and tip; command 0 for a separator or a control.
struct BarTool {
  int command = 0;
  wxBitmap picture;
  wxString tip;
};

std::vector<BarTool> BarTools(MainFrameC* frame, int number) {
  std::vector<BarTool> tools;
  if (wxToolBar* bar = frame->GetBar(number)) {
    for (size_t i = 0; i < bar->GetToolsCount(); ++i) {
      const wxToolBarToolBase* tool = bar->GetToolByPos(static_cast<int>(i));
      // The text-format bar's combos sit in the bar as controls: they have no picture.
      if (tool->IsSeparator() || tool->IsControl()) {
        tools.push_back({});
      } else {
        tools.push_back({CommandOfWxId(tool->GetId()), tool->GetNormalBitmap(), tool->GetShortHelp()});
      }
    }
  } else if (number == 2 && frame->GetPartBar() != nullptr) {
    wxAuiToolBar* bar = frame->GetPartBar();
    for (size_t i = 0; i < bar->GetToolCount(); ++i) {
      const wxAuiToolBarItem* tool = bar->FindToolByIndex(static_cast<int>(i));
      if (tool->GetKind() == wxITEM_SEPARATOR) {
        tools.push_back({});
      } else {
        tools.push_back({CommandOfWxId(tool->GetId()), tool->GetBitmapFor(bar), tool->GetShortHelp()});
      }
    }
  }
  return tools;
}

// The mouse on a button of bar 2 as the bar's window gets it: a press in its middle, two moves
// that end `distance` pixels to the right, the release there.
void PressPartBarButton(wxAuiToolBar* bar, int command, int distance) {
  const wxRect tool = bar->GetToolRect(WxIdOfCommand(command));
  ASSERT_FALSE(tool.IsEmpty()) << command;
  auto mouse = [bar](wxEventType type, wxPoint at, bool left) {
    wxMouseEvent event(type);
    event.SetPosition(at);
    event.SetLeftDown(left);
    event.SetEventObject(bar);
    bar->GetEventHandler()->ProcessEvent(event);
  };
  const wxPoint at(tool.x + tool.width / 2 - distance / 2, tool.y + tool.height / 2);
  mouse(wxEVT_LEFT_DOWN, at, true);
  mouse(wxEVT_MOTION, at + wxPoint(distance / 2, 0), true);
  mouse(wxEVT_MOTION, at + wxPoint(distance, 0), true);
  mouse(wxEVT_LEFT_UP, at + wxPoint(distance, 0), false);
}

bool SamePixels(const wxBitmap& a, const wxBitmap& b) {
  const wxImage x = a.ConvertToImage(), y = b.ConvertToImage();
  return x.GetSize() == y.GetSize() &&
         std::equal(x.GetData(), x.GetData() + 3 * x.GetWidth() * x.GetHeight(), y.GetData());
}

TEST(VeltrinApp, ToolBarsCarryTheirButtonsAndComeBackAsTheyWereLeft) {
  Installation inst;
  platform::ui::RecordingMessageUi ui;
  {
    AppRun run(inst, &ui, false);
    ASSERT_TRUE(run.started());
    MainFrameC* frame = run.app()->GetMainFrame();
    for (const BarRow& row : kBarRows) {
      SCOPED_TRACE(row.number);
      wxControl* bar = frame->GetBarWindow(row.number);
      ASSERT_NE(bar, nullptr);
      EXPECT_EQ(bar->GetId(), WxIdOfCommand(row.controlId));
      const wxAuiPaneInfo& pane = frame->BarManager().GetPane(bar);
      ASSERT_TRUE(pane.IsOk());
      EXPECT_EQ(pane.caption.utf8_string(), row.title);
      EXPECT_TRUE(pane.IsToolbar());
      EXPECT_EQ(pane.dock_direction, wxAUI_DOCK_TOP);
      EXPECT_EQ(SendToMainWindow(UM_IS_BAR_VISIBLE, row.number, 0), 1);
      // Every button has a picture of its own and a tip.
      std::vector<wxBitmap> pictures;
      const std::vector<BarTool> tools = BarTools(frame, row.number);
      EXPECT_GT(tools.size(), 0u);
      for (const BarTool& tool : tools) {
        if (tool.command == 0) continue;
        SCOPED_TRACE(tool.command);
        ASSERT_TRUE(tool.picture.IsOk());
        EXPECT_EQ(tool.picture.GetSize(), wxSize(16, 16));
        EXPECT_FALSE(tool.tip.empty());
        for (const wxBitmap& other : pictures) EXPECT_FALSE(SamePixels(tool.picture, other));
        pictures.push_back(tool.picture);
      }
    }
    EXPECT_EQ(frame->GetBarWindow(0), nullptr);
    EXPECT_EQ(frame->GetBarWindow(8), nullptr);

    // The editor bars' buttons in their order.
    EXPECT_EQ(ToolCommands(frame->GetBar(5)),
              (std::vector<int>{kCommandDrawSelect, kCommandDrawLine, kCommandDrawPolyline, kCommandDrawRectangle,
                                kCommandDrawRoundRectangle, kCommandDrawEllipse, kCommandDrawPolygon, kCommandDrawPie,
                                kCommandDrawArc, kCommandDrawText, 0, kCommandDrawingColours}));
    EXPECT_EQ(ToolCommands(frame->GetBar(7)), (std::vector<int>{kCommandAreaAnswerText, kCommandAreaWebPage,
                                                                kCommandAreaObject, kCommandAreaVariable}));
    const std::vector<int> textForm = ToolCommands(frame->GetBar(6));
    for (int command : {kCommandTextBold, kCommandTextItalic, kCommandTextUnderline, kCommandTextVertical,
                        kCommandTextColour, kCommandTextBackColour, kCommandTextSeparator, kCommandTextRuby,
                        kCommandAlignLeft, kCommandAlignCenter, kCommandAlignRight}) {
      SCOPED_TRACE(command);
      EXPECT_EQ(std::count(textForm.begin(), textForm.end(), command), 1);
    }
    // Bars 2, 4 and 7 follow bars 1, 3 and 6 in their rows; the rows stack downwards and the
    // document area starts below them.
    auto rect = [&](int number) { return frame->GetBarWindow(number)->GetRect(); };
    for (auto [left, right] : {std::pair{1, 2}, std::pair{3, 4}, std::pair{6, 7}}) {
      SCOPED_TRACE(right);
      EXPECT_EQ(rect(right).GetTop(), rect(left).GetTop());
      EXPECT_GT(rect(right).GetLeft(), rect(left).GetRight());
    }
    EXPECT_GT(rect(3).GetTop(), rect(1).GetTop());
    EXPECT_GT(rect(5).GetTop(), rect(3).GetTop());
    EXPECT_GT(rect(6).GetTop(), rect(5).GetTop());
    EXPECT_GE(frame->GetClientWindow()->GetRect().GetTop(), rect(6).GetBottom());

    // A button sends its command to the window like a menu item.
    int heard = 0;
    frame->Bind(wxEVT_MENU, [&](wxCommandEvent&) { ++heard; }, WxIdOfCommand(kCommandBringToFront));
    frame->GetBar(4)->OnLeftClick(WxIdOfCommand(kCommandBringToFront), false);
    EXPECT_EQ(heard, 1);

    for (int hidden : {3, 6}) SendToMainWindow(UM_SHOW_BAR, hidden, 0);
    EXPECT_FALSE(frame->GetBar(3)->IsShown());
  }
  const std::string profile = ReadFileBytes(inst.path("config/yelvo/Veltrin.ini"));
  EXPECT_NE(profile.find("[ToolBarState-Bar3]"), std::string::npos) << profile;
  {
    AppRun run(inst, &ui, false);
    ASSERT_TRUE(run.started());
    for (const BarRow& row : kBarRows) {
      SCOPED_TRACE(row.number);
      const bool hidden = row.number == 3 || row.number == 6;
      EXPECT_EQ(SendToMainWindow(UM_IS_BAR_VISIBLE, row.number, 0), hidden ? 0 : 1);
      EXPECT_EQ(run.app()->GetMainFrame()->GetBarWindow(row.number)->IsShown(), !hidden);
    }
    SendToMainWindow(UM_SHOW_BAR, 3, 1);
  }
  // A bar shown again is stored as shown.
  {
    AppRun run(inst, &ui, false);
    ASSERT_TRUE(run.started());
    EXPECT_EQ(SendToMainWindow(UM_IS_BAR_VISIBLE, 3, 0), 1);
    EXPECT_EQ(SendToMainWindow(UM_IS_BAR_VISIBLE, 6, 0), 0);
  }
  EXPECT_TRUE(ui.boxes().empty());
}

// The picture of the bar button for a command, or an invalid bitmap when no bar has the command.
wxBitmap BarPicture(MainFrameC* frame, int command) {
  for (const BarRow& row : kBarRows) {
    for (const BarTool& tool : BarTools(frame, row.number))
      if (tool.command == command) return tool.picture;
  }
  return wxBitmap();
}

TEST(VeltrinApp, MenuItemsShowThePicturesOfTheirBarButtons) {
  Installation inst;
  platform::ui::RecordingMessageUi ui;
  AppRun run(inst, &ui, false);
  ASSERT_TRUE(run.started());
  MainFrameC* frame = run.app()->GetMainFrame();
  struct Row {
    int command;
    bool inDocumentMenu;  // with the picture of its button
    bool inDefaultMenu;   // only the edit bar's pictures show there
  };
  const Row rows[] = {
      {kCommandNewCourse, true, true},    {kCommandOpenCourse, true, true},      {kCommandCut, true, false},
      {kCommandNewGroup, true, false},    {kCommandNewQuestionSet, true, false}, {kCommandFlowTestRun, true, false},
      {kCommandCourseInfo, false, false}, {kCommandZoom25, false, false},        {kCommandEditBar, false, false},
  };
  std::unique_ptr<wxMenuBar> document(MainFrameC::BuildDocumentMenu(1));
  std::unique_ptr<wxMenuBar> plain(MainFrameC::BuildDefaultMenu());
  for (const Row& row : rows) {
    SCOPED_TRACE(row.command);
    wxMenuItem* item = document->FindItem(WxIdOfCommand(row.command));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetBitmap().IsOk(), row.inDocumentMenu);
    if (row.inDocumentMenu) {
      EXPECT_TRUE(SamePixels(item->GetBitmap(), BarPicture(frame, row.command)));
    }
    if (wxMenuItem* other = plain->FindItem(WxIdOfCommand(row.command)))
      EXPECT_EQ(other->GetBitmap().IsOk(), row.inDefaultMenu);
    else
      EXPECT_FALSE(row.inDefaultMenu);
  }
}

TEST(VeltrinApp, WhileAViewPrintsTheMainWindowStaysOpen) {
  Installation inst;
  platform::ui::RecordingMessageUi ui;
  // A course for a new flowchart, made current after start-up; it outlives the program's run.
  vt_test::CourseFixture course(false);
  AppRun run(inst, &ui);
  ASSERT_TRUE(run.started());
  wxDocManager* docs = run.app()->GetDocManager();
  // A new flowchart needs a course to be made in.
  ASSERT_TRUE(GetMaterialMan().SetCourseFolder(course.Cap()));
  ASSERT_NE(docs->CreateDocument("", wxDOC_NEW), nullptr);
  ASSERT_EQ(docs->GetDocuments().GetCount(), 1u);
  auto* doc = static_cast<wxDocument*>(docs->GetDocuments().GetFirst()->GetData());
  auto* view = dynamic_cast<VViewBaseC*>(doc->GetFirstView());
  ASSERT_NE(view, nullptr);
  MainFrameC* frame = run.app()->GetMainFrame();

  view->BeginPrinting(ViewPrintMetrics{});
  EXPECT_EQ(run.app()->printing, 1);
  EXPECT_FALSE(frame->Close(false));
  EXPECT_TRUE(frame->IsShown());
  view->EndPrinting();
  EXPECT_EQ(run.app()->printing, 0);
}


// The main window installs its progress window, the enable-state rules and the view activation:
// a job's messages show the window, an activated view becomes the rules' current view, and the
// commands of the main window and of the views are decided by the rules.
TEST(VeltrinApp, TheMainWindowShowsProgressAndDecidesCommandsByTheRules) {
  Installation inst;
  platform::ui::RecordingMessageUi ui;
  // A course for a new flowchart, made current after start-up; it outlives the program's run.
  vt_test::CourseFixture course(false);
  AppRun run(inst, &ui);
  ASSERT_TRUE(run.started());
  MainFrameC* frame = run.app()->GetMainFrame();

  EXPECT_EQ(frame->ProgressDisplay().GetWindow(), nullptr);
  SendToMainWindow(UM_PROGRESS_BEGIN, 10, AsLParam("copying"));
  ASSERT_NE(frame->ProgressDisplay().GetWindow(), nullptr);
  EXPECT_TRUE(frame->ProgressDisplay().GetWindow()->IsShown());
  EXPECT_EQ(&CurrentProgressWindow(), &frame->Hub().Progress());
  SendToMainWindow(UM_PROGRESS_STEP, PROGRESS_SET_PERCENT, 50);
  EXPECT_EQ(frame->Hub().Progress().Bar().pos(), 5);
  SendToMainWindow(UM_PROGRESS_END);
  EXPECT_EQ(frame->ProgressDisplay().GetWindow(), nullptr);

  wxDocManager* docs = run.app()->GetDocManager();
  // A new flowchart needs a course to be made in.
  ASSERT_TRUE(GetMaterialMan().SetCourseFolder(course.Cap()));
  ASSERT_NE(docs->CreateDocument("", wxDOC_NEW), nullptr);
  // The rules below are those of a program without an open course.
  GetMaterialMan().SetCourseFolder("");
  ASSERT_EQ(docs->GetDocuments().GetCount(), 1u);
  auto* doc = static_cast<wxDocument*>(docs->GetDocuments().GetFirst()->GetData());
  auto* view = dynamic_cast<VViewBaseC*>(doc->GetFirstView());
  ASSERT_NE(view, nullptr);
  view->Activate(true);
  SendToMainWindow(UM_VIEW_ACTIVATED);
  EXPECT_EQ(frame->Hub().CommandState().GetCurrentView(), view);

  auto enabled = [](wxEvtHandler* handler, int command) {
    wxUpdateUIEvent update(WxIdOfCommand(command));
    update.Enable(true);
    handler->ProcessEvent(update);
    return update.GetEnabled();
  };
  // No course is open: a new course may be made, the course cannot be closed, nothing found.
  EXPECT_TRUE(enabled(frame, kCommandNewCourse));
  EXPECT_FALSE(enabled(frame, kCommandCloseCourse));
  EXPECT_FALSE(enabled(frame, kCommandFind));
  EXPECT_FALSE(enabled(view, kCommandGrid));
  EXPECT_FALSE(enabled(view, kCommandTreeRename - 100)) << "no rule";  // 33700: no command has it
  EXPECT_TRUE(enabled(view, kCommandAbout));
  // The views' shared commands also follow the rules: without a course no start screen is made.
  EXPECT_FALSE(enabled(view, kCommandEditStartScreen));
}

}  // namespace

namespace {

wxTreeItemId TreeItemOf(TreeHandle handle) { return wxTreeItemId(reinterpret_cast<void*>(handle)); }

// Presses and releases the left button on the label of a tree item of the panel.
void ClickTreeItem(DlgCtrlpanelTreeC& panel, std::uint32_t node) {
  wxTreeCtrl* tree = panel.Tree();
  wxRect rect;
  ASSERT_TRUE(tree->GetBoundingRect(TreeItemOf(panel.Model().GetHandle(node)), rect, true)) << node;
  for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
    wxMouseEvent event(type);
    event.SetPosition(wxPoint(rect.x + 2, rect.y + rect.height / 2));
    event.SetEventObject(tree);
    tree->GetEventHandler()->ProcessEvent(event);
  }
  wxTheApp->ProcessPendingEvents();
}

// The file names of the open documents.
std::vector<std::string> OpenDocumentFiles(wxDocManager* docs) {
  std::vector<std::string> files;
  for (wxList::compatibility_iterator node = docs->GetDocuments().GetFirst(); node; node = node->GetNext())
    files.push_back(static_cast<wxDocument*>(node->GetData())->GetFilename().utf8_string());
  return files;
}

}  // namespace

// The course tree panel in the main window's left pane: it shows the open course, a click opens
// the document of the item (a branch its screen group; the course and a course jump nothing),
// command kCommandTreePanel and bar 9 hide and show it, its sash stops at 30 pixels and the width it ends
// with goes to the profile; a stored width below 30 reads as 30.
TEST(VeltrinApp, TheCourseTreePanelShowsTheCourseAndOpensWhatIsClicked) {
  Installation inst;
  coursetree_test::TreeCourse course(inst.path("courses/c0000001"));
  course.WriteSample();
  platform::ui::RecordingMessageUi ui;
  {
    AppRun run(inst, &ui, /*openDocuments=*/false);
    ASSERT_TRUE(run.started());
    MainFrameC* frame = run.app()->GetMainFrame();
    DlgCtrlpanelTreeC* panel = frame->TreePanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Tree()->GetCount(), 0u) << "no course yet";
    EXPECT_EQ(frame->BarManager().GetPane(panel).dock_direction, wxAUI_DOCK_LEFT);
    EXPECT_EQ(panel->GetSize().x, 150) << "the default width";

    ASSERT_TRUE(GetAppEnv().OpenCourseFolder(course.CapPath()));
    SendToMainWindow(UM_REBUILD_COURSE_TREE);
    ASSERT_GT(panel->Tree()->GetCount(), 10u);
    int shared = 0;
    SendToMainWindow(UM_IS_SCREEN_SHARED, AsWParam("d0000001"), AsLParam(&shared));
    EXPECT_EQ(shared, 1);
    panel->Tree()->ExpandAll();
    frame->SendSizeEvent();
    EXPECT_TRUE(ui.boxes().empty()) << "a screen without a learning-control file is no fault of the tree";

    wxDocManager* docs = run.app()->GetDocManager();
    const CourseTreeModelC& model = panel->Model();
    struct Row {
      const char* name;
      std::uint32_t node;
      const char* opens;  // the end of the document's path; "" for none
    };
    const Row rows[] = {
        {"the course", kTreeCourseNode, ""},
        {"a course jump", model.FindNodeByKey("C0000001", 1), ""},
        {"the start screen", model.FindNodeByKey("t0000001", 1), "t0000001/text.html"},
        {"a screen of the sub screen group", model.FindNodeByKey("d0000001", 2), "d0000001/text.html"},
        {"a branch: its screen group", model.FindNodeByKey("B0000001", 1), "f0000001.flw"},
        {"the sub screen group", model.FindNodeByKey("f0000002", 1), "f0000002.flw"},
    };
    for (const Row& row : rows) {
      SCOPED_TRACE(row.name);
      const size_t before = docs->GetDocuments().GetCount();
      ClickTreeItem(*panel, row.node);
      EXPECT_EQ(panel->Tree()->GetSelection(), TreeItemOf(model.GetHandle(row.node))) << "selected";
      const std::vector<std::string> files = OpenDocumentFiles(docs);
      if (row.opens[0] == 0) {
        EXPECT_EQ(files.size(), before);
        continue;
      }
      ASSERT_EQ(files.size(), before + 1);
      const std::string& last = files.back();
      EXPECT_EQ(last.substr(last.size() - std::string(row.opens).size()), row.opens) << last;
    }

    // Bar 9: the command and the messages hide and show the panel.
    const int shownWidth = panel->GetSize().x;
    EXPECT_EQ(SendToMainWindow(UM_IS_BAR_VISIBLE, kTreePanelNumber, 0), 1);
    wxCommandEvent toggle(wxEVT_MENU, WxIdOfCommand(kCommandTreePanel));
    frame->GetEventHandler()->ProcessEvent(toggle);
    EXPECT_EQ(SendToMainWindow(UM_IS_BAR_VISIBLE, kTreePanelNumber, 0), 0);
    EXPECT_FALSE(panel->IsShown());
    frame->GetEventHandler()->ProcessEvent(toggle);
    EXPECT_EQ(SendToMainWindow(UM_IS_BAR_VISIBLE, kTreePanelNumber, 0), 1);
    SendToMainWindow(UM_SHOW_BAR, kTreePanelNumber, 0);
    EXPECT_EQ(SendToMainWindow(UM_IS_BAR_VISIBLE, kTreePanelNumber, 0), 0);
    SendToMainWindow(UM_SHOW_BAR, kTreePanelNumber, 1);
    EXPECT_TRUE(panel->IsShown());
    EXPECT_EQ(panel->GetSize().x, shownWidth) << "shown again at its width";

    // The sash dragged to the far left leaves 30 pixels.
    const wxRect rect = panel->GetRect();
    wxEvtHandler* manager = frame->GetEventHandler();
    auto mouse = [&](wxEventType type, int x) {
      wxMouseEvent event(type);
      event.SetPosition(wxPoint(x, rect.y + rect.height / 2));
      event.SetEventObject(frame);
      if (type != wxEVT_LEFT_UP) event.SetLeftDown(true);
      manager->ProcessEvent(event);
    };
    mouse(wxEVT_LEFT_DOWN, rect.GetRight() + 2);
    mouse(wxEVT_LEFT_UP, 0);
    if (wxWindow::GetCapture() == frame) frame->ReleaseMouse();
    EXPECT_EQ(panel->GetSize().x, kCourseTreeMinWidth);
    EXPECT_EQ(panel->Width(), kCourseTreeMinWidth);
    // As the course close of the main window does: the course's documents go before the course. The
    // flowcharts' layout gave their flows titles; the question whether to save them is answered No.
    ui.SetDefaultAnswer(platform::ui::IDNO);
    EXPECT_TRUE(docs->CloseDocuments(true));
    ui.Clear();
    GetAppEnv().CloseCourse();
  }
  EXPECT_NE(ReadFileBytes(inst.path("config/yelvo/Veltrin.ini")).find("TreePanel=30\r\n"), std::string::npos);

  // A stored width below the least reads as the least.
  WriteFileBytes(inst.path("config/yelvo/Veltrin.ini"), "[WINDOWSIZE]\r\nTreePanel=10\r\n");
  {
    AppRun run(inst, &ui, /*openDocuments=*/false);
    ASSERT_TRUE(run.started());
    EXPECT_EQ(DlgCtrlpanelTreeC::StoredWidth(), kCourseTreeMinWidth);
    EXPECT_EQ(run.app()->GetMainFrame()->TreePanel()->GetSize().x, kCourseTreeMinWidth);
  }
  EXPECT_TRUE(ui.boxes().empty()) << "a screen without a learning-control file is no fault";
}

namespace {

// A flowchart-type view of the main screen group, registered with the main window as the flowchart
// view is: it counts the test-run commands that reach it and answers whether it has changes.
class RecordingFlowView : public wxEvtHandler, public ViewTargetI {
 public:
  RecordingFlowView() {
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { ++testRuns; }, WxIdOfCommand(kCommandFlowTestRun));
  }
  std::intptr_t SendMessage(unsigned message, std::uintptr_t wparam, std::intptr_t) override {
    if (message == UM_VIEW_QUERY_MODIFIED) *FromParam<int>(wparam) = modified;
    if (message == UM_VIEW_CLEAR_MODIFIED) modified = 0;
    return 0;
  }
  std::string GetDocumentKey() override { return "f0000001"; }
  bool IsViewType(int kind) override { return kind == 1; }
  int testRuns = 0;
  int modified = 0;
};

// The course commands from the menus: a new course, its close, its reopening from the recent list,
// the course information, the test run of the main screen group, and the window's close with
// unsaved changes.
TEST(VeltrinApp, TheCourseCommandsRunFromTheMenus) {
  Installation inst;
  platform::ui::RecordingMessageUi ui;
  AppRun run(inst, &ui, /*openDocuments=*/false);
  ASSERT_TRUE(run.started());
  MainFrameC* frame = run.app()->GetMainFrame();
  wxDocManager* docs = run.app()->GetDocManager();
  AppEnvManC& env = GetAppEnv();
  const fs::path courses = inst.path("courses");
  fs::create_directories(courses);
  env.WriteIniString("SYSTEM", "DefaultCourseDir", vt_test::InternalPath(courses));
  const auto menu = [frame](int command) {
    wxCommandEvent event(wxEVT_MENU, WxIdOfCommand(command));
    event.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(event);
  };
  const std::string cap = vt_test::InternalPath(courses / "c0000001" / "course.cap");

  frame->CourseHost().SetNewCourseDialog([](NEW_COURSE_INFO& info) {
    info.name = platform::text::Sjis("テスト教材");
    return true;
  });
  menu(kCommandNewCourse);
  ASSERT_TRUE(env.IsCurrentCourse(cap));
  EXPECT_EQ(docs->GetDocuments().GetCount(), 1u) << "the main screen group opens";
  EXPECT_EQ(frame->GetTitle().utf8_string(), "テスト教材 : c0000001 - Veltrin");

  menu(kCommandCloseCourse);
  EXPECT_FALSE(env.IsCurrentCourse(""));
  EXPECT_EQ(docs->GetDocuments().GetCount(), 0u);
  EXPECT_EQ(frame->GetTitle(), "Veltrin");
  EXPECT_EQ(env.GetIniString("SYSTEM", "EditCourse"), "");

  menu(kCommandRecentCourseFirst);
  ASSERT_TRUE(env.IsCurrentCourse(cap));
  EXPECT_EQ(docs->GetDocuments().GetCount(), 1u);
  EXPECT_EQ(frame->ProgressDisplay().GetWindow(), nullptr) << "the progress window went with the job";
  EXPECT_EQ(env.GetIniString("SYSTEM", "EditCourse"), vt_test::InternalPath(courses / "c0000001"));

  std::string caption;
  frame->CourseHost().SetCourseInfoDialog([&caption](const std::string& shown, const std::string&) {
    caption = shown;
    return false;
  });
  menu(kCommandCourseInfo);
  EXPECT_EQ(caption, platform::text::Sjis("教材基本情報 [") +
                         platform::fs::ToUserPath(vt_test::InternalPath(courses / "c0000001")) + "]");

  // The test run reaches the flowchart view of the main screen group once: the one the course
  // opened, listed first, which runs the course test through its own test run and hands nothing
  // back to the main window.
  RecordingFlowView flowchart;
  frame->Hub().RegisterView(&flowchart, true);
  auto* document = static_cast<wxDocument*>(docs->GetDocuments().GetFirst()->GetData());
  auto* opened = dynamic_cast<VFlowChartC*>(document->GetFirstView());
  ASSERT_NE(opened, nullptr);
  struct RecordingRun : FlowCourseTestRunI {
    std::vector<std::string> runs;
    void RunCourseTest(DFlowChartC& chart, std::uint32_t item) override {
      runs.push_back(chart.GetObjectId() + ":" + (item != 0 ? std::to_string(item) : std::string()));
    }
  } courseRun;
  FlowCourseTestRunI* previousRun = SetFlowCourseTestRun(&courseRun);
  menu(kCommandCourseTestRun);
  SetFlowCourseTestRun(previousRun);
  EXPECT_EQ(courseRun.runs, (std::vector<std::string>{opened->GetDocumentKey() + ":"}));
  EXPECT_EQ(flowchart.testRuns, 0);

  // Closing the window with unsaved changes asks first; Cancel keeps the window and the course.
  flowchart.modified = 1;
  ui.Clear();
  ui.QueueAnswer(platform::ui::IDCANCEL);
  EXPECT_FALSE(frame->Close(false));
  EXPECT_TRUE(frame->IsShown());
  EXPECT_TRUE(env.IsCurrentCourse(cap));
  ASSERT_EQ(ui.boxes().size(), 1u);
  EXPECT_EQ(ui.boxes()[0].text, platform::text::Sjis("教材に変更があります。\n変更を保存しますか？"));
  flowchart.modified = 0;
  frame->Hub().RegisterView(&flowchart, false);
}

}  // namespace

namespace {

// The course tree's and the content dialogs: each notes that it ran and changes nothing.
class NotingTreeDialogs : public CourseTreeDialogsI, public ContentDialogsI {
 public:
  bool HasDialog(CourseTreeDialogsI::Dialog) override { return true; }
  bool RunRenameDialog(const std::string&, const std::string&, std::string&) override {
    log.push_back("rename");
    return false;
  }
  bool RunFlowPropertiesDialog(FLOW_PROPERTY_VALUES&) override {
    log.push_back("flow properties");
    return false;
  }
  bool RunJumpCourseDialog(std::string&, std::string&) override {
    log.push_back("jump");
    return false;
  }
  bool RunQuestionSetWizard(const QUESTION_SET_REQUEST&) override { return false; }
  bool PickTextColor(platform::ui::OwnerWindow, int, int, int, int, bool, COLORREF&, bool&) override { return false; }
  bool EditBackground(platform::ui::OwnerWindow, BACKGROUND_INFO&, const std::string&) override {
    log.push_back("background");
    return false;
  }
  bool EditMediaPlay(platform::ui::OwnerWindow, MEDIA_PLAY_INFO&) override {
    log.push_back("sound");
    return false;
  }
  bool EditAnswerText(platform::ui::OwnerWindow, std::string&) override { return false; }
  bool EditUrl(platform::ui::OwnerWindow, UrlValues&, bool) override { return false; }
  bool EditObject(platform::ui::OwnerWindow, ObjectValues&, bool) override { return false; }
  std::vector<std::string> log;
};

// The commands of the course tree item's pop-up (menu 133).
std::vector<int> PopupCommands(const CourseTreeModelC& model, std::uint32_t node) {
  std::vector<int> commands;
  if (std::unique_ptr<wxMenu> menu = LoadContextMenu(kContextMenuCourseTree, model.ContextSubmenuFor(node)))
    for (const wxMenuItem* item : menu->GetMenuItems())
      if (!item->IsSeparator()) commands.push_back(CommandOfWxId(item->GetId()));
  return commands;
}

}  // namespace

// The main window's own table and its routing: the item commands of the tree's pop-ups reach the
// tree's operation on the selected item through the window (the panel keeps only its test run);
// the CSV export opens its dialog; a print preview hides the tree panel until it closes; the
// clean-up runs from its item and closes the view of a screen it deletes.
TEST(VeltrinApp, TheMainWindowRunsTheTreeItemAndMaintenanceCommands) {
  Installation inst;
  coursetree_test::TreeCourse course(inst.path("courses/c0000001"));
  course.WriteSample();
  // A screen no screen group uses any more.
  WriteFileBytes(inst.path("courses/c0000001/d0000099/text.html"),
                 "<html><head><title>Unused99</title></head><body></body></html>\r\n");
  course.Control("d0000099", false);
  platform::ui::RecordingMessageUi ui;
  ui.SetDefaultAnswer(platform::ui::IDNO);
  AppRun run(inst, &ui, /*openDocuments=*/false);
  ASSERT_TRUE(run.started());
  MainFrameC* frame = run.app()->GetMainFrame();
  DlgCtrlpanelTreeC* panel = frame->TreePanel();
  wxDocManager* docs = run.app()->GetDocManager();
  ASSERT_TRUE(GetAppEnv().OpenCourseFolder(course.CapPath()));
  SendToMainWindow(UM_REBUILD_COURSE_TREE);
  panel->Tree()->ExpandAll();
  NotingTreeDialogs dialogs;
  CourseTreeDialogsI* const previousDialogs = SetCourseTreeDialogs(&dialogs);
  ContentDialogsI* const previousContent = SetContentDialogs(&dialogs);
  const auto menu = [frame](int command) {
    wxCommandEvent event(wxEVT_MENU, WxIdOfCommand(command));
    event.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(event);
    wxTheApp->ProcessPendingEvents();
  };
  const auto hasDocument = [docs](const std::string& ending) {
    for (const std::string& file : OpenDocumentFiles(docs))
      if (file.size() >= ending.size() && file.compare(file.size() - ending.size(), ending.size(), ending) == 0) return true;
    return false;
  };

  struct Row {
    const char* name;
    const char* key;
    int command;
    std::vector<std::string> log;  // the dialogs that ran
    size_t boxes;                  // questions asked (answered No)
    const char* opens;             // the document it opens; "" for none
  };
  const Row rows[] = {
      {"rename the course", "Tree Root", kCommandRenameCourse, {"rename"}, 0, ""},
      {"rename a screen group", "f0000002", kCommandTreeRename, {"rename"}, 0, ""},
      {"delete a screen", "d0000004", kCommandTreeDelete, {}, 1, ""},
      {"branch conditions of a screen on a branch line", "d0000003", kCommandTreeBranchConditions, {}, 1, ""},
      {"start screen background",
       "t0000001",
       kCommandTreeStartScreenBackground,
       {"background"},
       0,
       "t0000001/text.html"},
      {"start screen sound", "t0000001", kCommandTreeStartScreenSound, {"sound"}, 0, "t0000001/text.html"},
      {"end screen background", "e0000002", kCommandTreeEndScreenBackground, {"background"}, 0, "e0000002/text.html"},
      {"end screen sound", "e0000002", kCommandTreeEndScreenSound, {"sound"}, 0, "e0000002/text.html"},
      {"edit a screen", "d0000001", kCommandTreeEdit, {}, 0, "d0000001/text.html"},
      // The opened flowchart runs its properties command: the screen group's properties.
      {"screen group properties", "f0000002", kCommandTreeProperties, {"flow properties"}, 0, "f0000002.flw"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const CourseTreeModelC& model = panel->Model();
    const std::uint32_t node = std::string(row.key) == "Tree Root" ? kTreeCourseNode : model.FindNodeByKey(row.key, 1);
    ASSERT_NE(node, 0u);
    const std::vector<int> offered = PopupCommands(model, node);
    EXPECT_NE(std::find(offered.begin(), offered.end(), row.command), offered.end()) << "on the item's pop-up";
    panel->Tree()->SelectItem(TreeItemOf(model.GetHandle(node)));
    dialogs.log.clear();
    ui.Clear();
    // The pop-up hands the chosen command to the main window, whose table runs it: the panel's own
    // handlers leave it.
    wxCommandEvent atPanel(wxEVT_MENU, WxIdOfCommand(row.command));
    EXPECT_FALSE(panel->ProcessWindowEventLocally(atPanel));
    EXPECT_TRUE(dialogs.log.empty());
    menu(row.command);
    EXPECT_EQ(dialogs.log, row.log);
    EXPECT_EQ(ui.boxes().size(), row.boxes);
    if (row.opens[0] != 0) {
      EXPECT_TRUE(hasDocument(row.opens)) << row.opens;
    }
  }
  SetCourseTreeDialogs(previousDialogs);
  SetContentDialogs(previousContent);

  // kCommandCourseCsv: the CSV export dialog.
  {
    bool csv = false;
    vt_test::ModalScript script([&csv](wxDialog* dialog) {
      csv = dynamic_cast<DlgCsvToolC*>(dialog) != nullptr;
      dialog->EndModal(wxID_CANCEL);
    });
    menu(kCommandCourseCsv);
    EXPECT_EQ(script.entered, 1);
    EXPECT_TRUE(csv);
  }

  // kCommandMirnTemplate: disabled until a template editor is registered, then it runs that editor.
  {
    struct NotingEditor : MirnTemplateEditorI {
      void RunTemplateEditor(platform::ui::OwnerWindow owner) override { owners.push_back(owner); }
      std::vector<platform::ui::OwnerWindow> owners;
    } editor;
    const auto enabled = [frame](int command) {
      wxUpdateUIEvent update(WxIdOfCommand(command));
      update.Enable(true);
      frame->GetEventHandler()->ProcessEvent(update);
      return update.GetEnabled();
    };
    MirnTemplateEditorI* const previous = SetMirnTemplateEditor(nullptr);
    EXPECT_FALSE(enabled(kCommandMirnTemplate));
    SetMirnTemplateEditor(&editor);
    EXPECT_TRUE(enabled(kCommandMirnTemplate));
    menu(kCommandMirnTemplate);
    EXPECT_EQ(editor.owners, std::vector<platform::ui::OwnerWindow>{static_cast<wxWindow*>(frame)});
    SetMirnTemplateEditor(previous);
  }

  // A print preview hides the tree panel; closing it brings the panel back.
  {
    ASSERT_TRUE(hasDocument("d0000001/text.html"));
    VViewBaseC* view = nullptr;
    for (wxList::compatibility_iterator node = docs->GetDocuments().GetFirst(); node; node = node->GetNext()) {
      auto* doc = static_cast<wxDocument*>(node->GetData());
      if (doc->GetFilename().utf8_string().find("d0000001") != std::string::npos) view = dynamic_cast<VViewBaseC*>(doc->GetFirstView());
    }
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(SendToMainWindow(UM_IS_BAR_VISIBLE, kTreePanelNumber, 0), 1);
    wxCommandEvent preview(wxEVT_MENU, WxIdOfCommand(kCommandPrintPreview));
    view->ProcessEvent(preview);
    wxPreviewFrame* previewFrame = nullptr;
    for (wxWindow* window : wxTopLevelWindows)
      if (auto* found = dynamic_cast<wxPreviewFrame*>(window)) previewFrame = found;
    ASSERT_NE(previewFrame, nullptr);
    EXPECT_EQ(SendToMainWindow(UM_IS_BAR_VISIBLE, kTreePanelNumber, 0), 0);
    EXPECT_FALSE(panel->IsShown());
    previewFrame->Close(true);
    wxTheApp->ProcessIdle();
    EXPECT_EQ(SendToMainWindow(UM_IS_BAR_VISIBLE, kTreePanelNumber, 0), 1);
    EXPECT_TRUE(panel->IsShown());
  }

  // The clean-up from its item: the unused screen is confirmed by its title, deleted, and its
  // open view closed.
  {
    ASSERT_EQ(SendToMainWindow(UM_OPEN_SCREEN, AsWParam("d0000099"), 0), 1);
    ASSERT_TRUE(hasDocument("d0000099/text.html"));
    std::vector<std::string> groupLines, screenLines;
    vt_test::ModalScript script([&](wxDialog* dialog) {
      if (auto* confirm = dynamic_cast<DlgCleanUpConfirmC*>(dialog)) {
        for (unsigned i = 0; i < confirm->groupList()->GetCount(); ++i) groupLines.push_back(confirm->groupList()->GetString(i).utf8_string());
        for (unsigned i = 0; i < confirm->screenList()->GetCount(); ++i) screenLines.push_back(confirm->screenList()->GetString(i).utf8_string());
      }
      dialog->EndModal(wxID_OK);
    });
    ui.Clear();
    ui.SetDefaultAnswer(platform::ui::IDYES);
    menu(kCommandCleanUpCourse);
    wxTheApp->ProcessIdle();
    EXPECT_EQ(script.entered, 1);
    EXPECT_TRUE(groupLines.empty());
    EXPECT_EQ(screenLines, std::vector<std::string>{"Unused99"});
    EXPECT_FALSE(fs::exists(inst.path("courses/c0000001/d0000099")));
    EXPECT_TRUE(fs::exists(inst.path("courses/c0000001/d0000001/text.html")));
    EXPECT_FALSE(hasDocument("d0000099/text.html")) << "its view closed";
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_EQ(ui.boxes().back().text, platform::text::Sjis("教材のｸﾘｰﾝｱｯﾌﾟが終了しました。"));
  }
  EXPECT_TRUE(docs->CloseDocuments(true));
  GetAppEnv().CloseCourse();
}

namespace {

// Records the messages that reach the main window and passes them on.
class RecordingMainTarget : public MessageTargetI {
 public:
  explicit RecordingMainTarget(MessageTargetI* main) : main_(main) {}
  std::vector<std::pair<unsigned, std::uintptr_t>> sent;
  std::vector<std::intptr_t> lparams;
  std::intptr_t SendMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) override {
    sent.emplace_back(message, wparam);
    lparams.push_back(lparam);
    return main_->SendMessage(message, wparam, lparam);
  }
  int Count(unsigned message) const {
    return static_cast<int>(std::count_if(sent.begin(), sent.end(), [&](const auto& m) { return m.first == message; }));
  }

 private:
  MessageTargetI* main_;
};

}  // namespace

// The flowchart view in the main window: a flow of the current course opens through the flowchart
// template in an MDI child and paints its boxes; the zoom commands lay it out again; select all and
// copy put the parts text on the clipboard; print preview draws the print list; focus tells the
// main window; the property item follows the selection. Without a course, New at start-up fails
// and the main window opens without a document.
TEST(VeltrinApp, TheFlowchartViewShowsEditsAndCopiesAFlowToTheClipboard) {
  Installation inst;
  platform::ui::RecordingMessageUi ui;
  // The course outlives the program's run.
  vt_test::TempDir dir;
  AppRun run(inst, &ui);
  ASSERT_TRUE(run.started());
  wxDocManager* docs = run.app()->GetDocManager();
  EXPECT_EQ(docs->GetDocuments().GetCount(), 0u) << "no course: New makes nothing";
  MainFrameC* frame = run.app()->GetMainFrame();
  EXPECT_TRUE(frame->IsShown());

  const fs::path course = CopyCourse1(dir);
  fs::copy_file(fs::path(VT_SOURCE_DIR) / "tests" / "flowfile" / "data" / "branches.flw", course / "f0000009.flw");
  ASSERT_TRUE(GetMaterialMan().SetCourseFolder(vt_test::InternalPath(course / "course.cap")));
  wxDocument* doc = docs->CreateDocument(wxString::FromUTF8((course / "f0000009.flw").string()), wxDOC_SILENT);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(DocumentTypeOf(doc->GetDocumentTemplate()), kFlowchartDocType);
  auto* view = dynamic_cast<VFlowChartC*>(doc->GetFirstView());
  ASSERT_NE(view, nullptr);
  EXPECT_NE(dynamic_cast<wxDocMDIChildFrame*>(view->GetFrame()), nullptr);
  FlowChartControllerC* control = view->Controller();
  ASSERT_NE(control, nullptr);
  EXPECT_GT(control->GetBoxList(0).GetCount(), 5);
  view->Activate(true);
  wxWindow* canvas = view->GetCanvas();
  ASSERT_NE(canvas, nullptr);
  canvas->SetSize(600, 500);

  // The painted picture shows the boxes where the layout put them.
  canvas->Refresh(false);
  // The window paints once the display has shown it.
  for (int wait = 0; wait < 200 && view->Controller()->GetOffscreen().width() == 0; ++wait) {
    wxTheApp->Yield(true);
    wxMilliSleep(10);
    canvas->Update();
  }
  std::vector<DOSuperC*> parts;
  control->GetBoxList(0).CollectParts(parts);
  ASSERT_FALSE(parts.empty());
  const VPoint where = parts[0]->GetCoord()->LPtoDPPoint(parts[0]->GetPosition().x, parts[0]->GetPosition().y);
  const platform::gfx::BackingSurface& painted = control->GetOffscreen();
  ASSERT_GT(painted.width(), 0);
  auto& pixels = const_cast<platform::gfx::BackingSurface&>(painted).dc();
  int inked = 0;
  for (int y = where.y; y < where.y + 30; ++y) inked += pixels.GetPixel(where.x, y) != 0xFFFFFF;
  EXPECT_GT(inked, 0) << "the first part's outline at " << where.x << "," << where.y;
  EXPECT_EQ(pixels.GetPixel(2, 2), 0xFFFFFFu) << "the margin is the window colour";

  // Zoom: the boxes are laid out again, the 300-unit margin kept.
  wxCommandEvent zoom(wxEVT_MENU, WxIdOfCommand(kCommandZoom50));
  view->ProcessEvent(zoom);
  EXPECT_EQ(control->GetZoomPercent(), 50);
  EXPECT_EQ(view->GetCoord()->GetOrigin().x, view->GetCoord()->DPtoLPLength(40) + 300);
  control->GetBoxList(0).CollectParts(parts);
  ASSERT_FALSE(parts.empty());
  const VPoint smaller = parts[0]->GetCoord()->LPtoDPPoint(parts[0]->GetPosition().x, parts[0]->GetPosition().y);
  EXPECT_LT(smaller.y, where.y);

  // Focus and selection reach the main window.
  RecordingMainTarget target(frame);
  MessageTargetI* before = SetMainWindowTarget(&target);
  wxFocusEvent focus(wxEVT_SET_FOCUS, canvas->GetId());
  focus.SetEventObject(canvas);
  canvas->GetEventHandler()->ProcessEvent(focus);
  ASSERT_EQ(target.Count(UM_VIEW_ACTIVATED), 1);
  EXPECT_EQ(target.sent.back().second, 1u);
  EXPECT_EQ(target.lparams.back(), AsLParam<ViewTargetI>(view));

  auto* child = dynamic_cast<wxFrame*>(view->GetFrame());
  ASSERT_NE(child, nullptr);
  wxMenuItem* property =
      child->GetMenuBar() ? child->GetMenuBar()->FindItem(WxIdOfCommand(kCommandProperties)) : nullptr;
  ASSERT_NE(property, nullptr);
  control->ClearSelection();
  EXPECT_EQ(property->GetItemLabelText().utf8_string(), "画面群のﾌﾟﾛﾊﾟﾃｨ");
  EXPECT_TRUE(property->IsEnabled());

  wxCommandEvent selectAll(wxEVT_MENU, WxIdOfCommand(kCommandSelectAll));
  view->ProcessEvent(selectAll);
  EXPECT_GT(target.Count(UM_UPDATE_PROPERTY_MENU), 0);
  ASSERT_TRUE(control->IsSelectingParts());
  EXPECT_EQ(control->GetSelectedBoxKind(), kBoxScreen);
  EXPECT_EQ(property->GetItemLabelText().utf8_string(), "学習制御");
  wxCommandEvent copy(wxEVT_MENU, WxIdOfCommand(kCommandCopy));
  view->ProcessEvent(copy);
  std::string text;
  ASSERT_TRUE(GetProgramClipboard().GetText(text));
  EXPECT_EQ(text, control->BuildPartsText(true));
  EXPECT_EQ(text.rfind(GetAppEnv().GetCourseTitle("") + "\r\nSubstanceCopyMode\r\n", 0), 0u);
  SetMainWindowTarget(before);

  // Print preview: the print coordinates get their own layout, which the page draws.
  ViewPrintMetrics metrics;
  metrics.hasDevice = true;
  metrics.physicalWidth = 2480;
  metrics.physicalHeight = 3508;
  metrics.dpiX = metrics.dpiY = 300;
  view->BeginPrinting(metrics);
  EXPECT_GT(control->GetBoxList(1).GetCount(), 5);
  wxBitmap page(620, 877);
  wxMemoryDC pageDc(page);
  view->OnPrint(&pageDc, nullptr);
  EXPECT_TRUE(view->LastPaintPrinted());
  EXPECT_EQ(control->GetBoxList(1).LastDrawn(), control->GetBoxList(1).GetCount());
  view->EndPrinting();

  // The layout's titles left the flow modified: it is saved without the question.
  SetSaveWithoutAsking(1);
  docs->CloseDocuments(false);
  SetSaveWithoutAsking(0);
  EXPECT_EQ(docs->GetDocuments().GetCount(), 0u);
  GetMaterialMan().SetCourseFolder("");
}

// ---- Bar 2's insert buttons as sources of the tool-panel icon drag ----------------------------------

std::vector<std::int32_t> g_bar_drags;

wxDragResult RecordBarDrag(wxWindow*, wxDataObject& data, int) {
  const auto* icon = dynamic_cast<PanelIconDataObject*>(&data);
  g_bar_drags.push_back(icon != nullptr && icon->GetValue() ? *icon->GetValue() : -1);
  return wxDragCopy;
}

TEST(VeltrinApp, TheInsertButtonsOfBar2StartTheIconDragAndStillClick) {
  Installation inst;
  platform::ui::RecordingMessageUi ui;
  AppRun run(inst, &ui, false);
  ASSERT_TRUE(run.started());
  MainFrameC* frame = run.app()->GetMainFrame();
  wxAuiToolBar* bar = frame->GetPartBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(frame->GetBar(2), nullptr) << "bar 2 is no native tool bar";
  const PanelIconDragRunner previous = SetPanelIconDragRunner(RecordBarDrag);
  std::vector<int> clicked;
  frame->Bind(wxEVT_MENU, [&](wxCommandEvent& event) {
    clicked.push_back(CommandOfWxId(event.GetId()));
  });
  auto press_and_move = [bar](int command, int distance) { PressPartBarButton(bar, command, distance); };
  constexpr int kFar = 10;  // past the bar's drag threshold, still on the button
  const struct {
    int command;
    int distance;
    std::vector<std::int32_t> drags;
    std::vector<int> clicks;
  } rows[] = {
      {kCommandNewScreen, kFar, {3}, {}},   // new screen
      {kCommandNewBranch, kFar, {4}, {}},   // branch
      {kCommandNewGroup, kFar, {5}, {}},   // new screen group
      {kCommandNewScreen, 0, {}, {kCommandNewScreen}},  // a press without a move is a click
      // The question-set screen group needs its wizard first, an existing screen its dialog: they
      // are not dragged, and a release on the button clicks it.
      {kCommandNewQuestionSet, kFar, {}, {kCommandNewQuestionSet}},
      {kCommandInsertExistingScreen, kFar, {}, {kCommandInsertExistingScreen}},
  };
  // The bar asks the window whether its buttons are enabled at every press; without a flowchart
  // the rules grey the insert buttons. Here the bar answers for them first.
  bool enabled = false;
  for (const auto& row : rows) {
    bar->Bind(wxEVT_UPDATE_UI, [&enabled](wxUpdateUIEvent& event) { event.Enable(enabled); },
              WxIdOfCommand(row.command));
  }
  // A greyed button is neither dragged nor clicked.
  bar->EnableTool(WxIdOfCommand(kCommandNewScreen), false);
  g_bar_drags.clear();
  press_and_move(kCommandNewScreen, kFar);
  press_and_move(kCommandNewScreen, 0);
  EXPECT_TRUE(g_bar_drags.empty());
  EXPECT_TRUE(clicked.empty());
  for (const auto& row : rows) {
    SCOPED_TRACE(row.command);
    SCOPED_TRACE(row.distance);
    // As with a flowchart open.
    enabled = true;
    for (const auto& other : rows) bar->EnableTool(WxIdOfCommand(other.command), true);
    g_bar_drags.clear();
    clicked.clear();
    press_and_move(row.command, row.distance);
    EXPECT_EQ(g_bar_drags, row.drags);
    EXPECT_EQ(clicked, row.clicks);
  }
  SetPanelIconDragRunner(previous);
}

// Duplicates screens under new ids ("d00000" + n becomes "d00009" + n), as the copy of a drag with
// Ctrl asks.
class RenamingPartCopier : public FlowPartCopierI {
 public:
  bool CopyWithFiles(DFlowBoxManC&, PartRowList& rows, int, int) override {
    for (PartRow& row : rows) {
      if (row.size() >= 2 && row[0].rfind("d00000", 0) == 0) row[0] = "d00009" + row[0].substr(6);
    }
    return true;
  }
};

std::vector<std::vector<int>> g_flow_menus;

bool RecordFlowMenu(wxMenu& menu, int, int) {
  std::vector<int> ids;
  for (wxMenuItem* item : menu.GetMenuItems()) {
    if (!item->IsSeparator()) ids.push_back(CommandOfWxId(item->GetId()));
  }
  g_flow_menus.push_back(ids);
  return true;
}

// The mouse on a flowchart in the main window: the icon that bar 2's screen button drags, handed to
// the flowchart's drop target over a junction, inserts a screen; a drag moves a screen to another
// junction and a Ctrl drag copies one (the drop pastes, and the paste puts its text on the
// clipboard); the right button shows the screen's pop-up of the flowchart's context menu.
TEST(VeltrinApp, ClipboardTheFlowchartTakesDroppedIconsAndMouseDragsInTheMainWindow) {
  Installation inst;
  platform::ui::RecordingMessageUi ui;
  vt_test::TempDir dir;
  AppRun run(inst, &ui);
  ASSERT_TRUE(run.started());
  // The splash's time is over: a press while it shows only closes it, and the press is the test's.
  CSplashWnd::Hide();
  MainFrameC* frame = run.app()->GetMainFrame();
  const fs::path course = CopyCourse1(dir);
  {
    // A new screen group's file with three screens put in.
    std::string text =
        ReadFileBytes((fs::path(VT_SOURCE_DIR) / "tests" / "flowfile" / "data" / "new_flow_f0000009.flw").string());
    const std::size_t end = text.find("       1\tEnd");
    ASSERT_NE(end, std::string::npos);
    text.replace(end, 13,
                 "       1\td0000031\tone\r\n       2\td0000032\ttwo\r\n       3\td0000033\tthree\r\n       4\tEnd");
    std::ofstream(course / "f0000010.flw", std::ios::binary) << text;
  }
  ASSERT_TRUE(GetMaterialMan().SetCourseFolder(vt_test::InternalPath(course / "course.cap")));
  wxDocManager* docs = run.app()->GetDocManager();
  wxDocument* doc = docs->CreateDocument(wxString::FromUTF8((course / "f0000010.flw").string()), wxDOC_SILENT);
  ASSERT_NE(doc, nullptr);
  auto* view = dynamic_cast<VFlowChartC*>(doc->GetFirstView());
  ASSERT_NE(view, nullptr);
  view->Activate(true);
  FlowChartControllerC* control = view->Controller();
  wxWindow* canvas = view->GetCanvas();
  ASSERT_NE(canvas, nullptr);
  canvas->SetSize(600, 500);
  auto& chart = dynamic_cast<FlowChartDocumentC*>(doc)->Chart();
  auto main_line = [&] {
    std::vector<std::string> names;
    FlowIdList members;
    chart.GetFlow()->LineMan().GetMembers(0, members);
    for (std::uint32_t id : members) names.push_back(chart.GetFlow()->DataMan().GetItemName(id));
    return names;
  };
  auto at_item = [&](int position) {
    DOSuperC* box = control->GetBoxList(0).FindByItem(chart.GetFlow()->LineMan().GetMemberByPosition(0, position));
    EXPECT_NE(box, nullptr);
    if (box == nullptr) return wxPoint(-100, -100);
    const VPoint p = box->GetCoord()->LPtoDPPoint(box->GetPosition().x, box->GetPosition().y + 75);
    return wxPoint(p.x, p.y);
  };
  auto at_junction = [&](int index) {
    DONodeC* junction = chart.GetBoxManager(0)->GetJunction(0, index);
    EXPECT_NE(junction, nullptr);
    if (junction == nullptr) return wxPoint(-100, -100);
    const VPoint p = junction->GetCoord()->LPtoDPPoint(junction->GetPosition().x, junction->GetPosition().y + 20);
    return wxPoint(p.x, p.y);
  };
  auto mouse = [canvas](wxEventType type, wxPoint at, bool control_key, bool left) {
    wxMouseEvent event(type);
    event.SetPosition(at);
    event.SetControlDown(control_key);
    event.SetLeftDown(left);
    event.SetEventObject(canvas);
    canvas->GetEventHandler()->ProcessEvent(event);
  };
  auto drag = [&](wxPoint from, wxPoint to, bool control_key) {
    mouse(wxEVT_LEFT_DOWN, from, control_key, true);
    mouse(wxEVT_LEFT_UP, from, control_key, false);
    mouse(wxEVT_LEFT_DOWN, from, control_key, true);
    mouse(wxEVT_MOTION, wxPoint(to.x, to.y - 30), control_key, true);
    mouse(wxEVT_MOTION, to, control_key, true);
    mouse(wxEVT_LEFT_UP, to, control_key, false);
  };
  ASSERT_EQ(main_line(), (std::vector<std::string>{"", "d0000031", "d0000032", "d0000033", ""}));

  // Bar 2's screen button starts the drag of an icon carrying 3...
  const PanelIconDragRunner previous = SetPanelIconDragRunner(RecordBarDrag);
  g_bar_drags.clear();
  wxAuiToolBar* bar = frame->GetPartBar();
  ASSERT_NE(bar, nullptr);
  // The rules enable the button for a flowchart of an opened course; the bar asks them at the press.
  bar->Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& event) { event.Enable(true); }, WxIdOfCommand(kCommandNewScreen));
  bar->EnableTool(WxIdOfCommand(kCommandNewScreen), true);
  PressPartBarButton(bar, kCommandNewScreen, 10);
  SetPanelIconDragRunner(previous);
  ASSERT_EQ(g_bar_drags, (std::vector<std::int32_t>{3}));
  // ...which, dropped over the junction below the first screen, inserts a screen there.
  auto* target = dynamic_cast<PanelIconDropTarget*>(canvas->GetDropTarget());
  ASSERT_NE(target, nullptr);
  const wxPoint below_first = at_junction(1);
  EXPECT_EQ(target->OnDragOver(below_first.x, below_first.y, wxDragCopy), wxDragCopy);
  EXPECT_TRUE(target->OnDrop(below_first.x, below_first.y));
  const auto bytes = EncodePanelIconData(g_bar_drags[0]);
  target->GetDataObject()->SetData(PanelIconFormat(), bytes.size(), bytes.data());
  EXPECT_EQ(target->DeliverData(below_first.x, below_first.y, wxDragCopy), wxDragCopy);
  std::vector<std::string> names = main_line();
  ASSERT_EQ(names.size(), 6u);
  EXPECT_EQ(chart.GetFlow()->DataMan().GetItemKind(chart.GetFlow()->LineMan().GetMemberByPosition(0, 2)), kFlowScreen);
  const std::string inserted = names[2];

  // A drag moves the first screen below the last one; with Ctrl the second screen is copied there.
  drag(at_item(1), at_junction(4), false);
  EXPECT_EQ(main_line(), (std::vector<std::string>{"", inserted, "d0000032", "d0000033", "d0000031", ""}));
  RenamingPartCopier copier;
  FlowPartCopierI* previous_copier = DFlowChartC::SetPartCopier(&copier);
  drag(at_item(2), at_junction(4), true);
  DFlowChartC::SetPartCopier(previous_copier);
  EXPECT_EQ(main_line(),
            (std::vector<std::string>{"", inserted, "d0000032", "d0000033", "d0000031", "d0000932", ""}));
  EXPECT_FALSE(canvas->HasCapture());

  // The right button on a screen shows the screen's pop-up.
  const VFlowChartC::MenuTracker previous_tracker = VFlowChartC::SetMenuTracker(RecordFlowMenu);
  g_flow_menus.clear();
  for (wxEventType type : {wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP}) mouse(type, at_item(3), false, false);
  VFlowChartC::SetMenuTracker(previous_tracker);
  ASSERT_EQ(g_flow_menus.size(), 1u);
  std::unique_ptr<wxMenu> screen_menu = LoadContextMenu(kContextMenuFlowchart, 1);
  ASSERT_NE(screen_menu, nullptr);
  std::vector<int> expected;
  for (wxMenuItem* item : screen_menu->GetMenuItems()) {
    if (!item->IsSeparator()) expected.push_back(CommandOfWxId(item->GetId()));
  }
  EXPECT_EQ(g_flow_menus[0], expected);

  chart.GetFlow()->ClearModified();
  SetSaveWithoutAsking(1);
  docs->CloseDocuments(false);
  SetSaveWithoutAsking(0);
  GetMaterialMan().SetCourseFolder("");
}

namespace {

// The main window as the flowchart commands reach it, with the messages that would open dialogs
// or delete objects kept back and recorded.
class CommandMainTarget : public MessageTargetI {
 public:
  explicit CommandMainTarget(MessageTargetI* main) : main_(main) {}
  std::vector<unsigned> kept;
  std::intptr_t SendMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) override {
    if (message == UM_DELETE_OBJECT || message == UM_SHOW_FLOW_PROPERTIES || message == UM_SAVE_ALL) {
      kept.push_back(message);
      return 0;
    }
    return main_->SendMessage(message, wparam, lparam);
  }

 private:
  MessageTargetI* main_;
};

// The commands of a pop-up of the flowchart's context menu, separators left out.
std::vector<int> PopUpCommands(int index) {
  std::vector<int> commands;
  for (const ContextMenuItem& item : ContextSubmenuOf(kContextMenuFlowchart, index)->items)
    if (item.command != 0) commands.push_back(item.command);
  return commands;
}

}  // namespace

// The flowchart view's editing commands reach the view from the flowchart's menu bar, from the
// buttons of bar 2 and from the pop-ups of its context menu (through the main window, as a chosen
// pop-up item does); a new screen given at the selected junction is drawn with its box.
TEST(VeltrinApp, FlowchartCommandsReachTheViewFromTheMenuBarBarTwoAndThePopUps) {
  Installation inst;
  platform::ui::RecordingMessageUi ui;
  vt_test::TempDir dir;
  AppRun run(inst, &ui);
  ASSERT_TRUE(run.started());
  // The splash's time is over: a press while it shows only closes it, and the press is the test's.
  CSplashWnd::Hide();
  wxDocManager* docs = run.app()->GetDocManager();
  MainFrameC* frame = run.app()->GetMainFrame();
  const fs::path course = CopyCourse1(dir);
  fs::copy_file(fs::path(VT_SOURCE_DIR) / "tests" / "flowfile" / "data" / "branches.flw", course / "f0000009.flw");
  ASSERT_TRUE(GetMaterialMan().SetCourseFolder(vt_test::InternalPath(course / "course.cap")));
  wxDocument* doc = docs->CreateDocument(wxString::FromUTF8((course / "f0000009.flw").string()), wxDOC_SILENT);
  ASSERT_NE(doc, nullptr);
  auto* view = dynamic_cast<VFlowChartC*>(doc->GetFirstView());
  ASSERT_NE(view, nullptr);
  view->Activate(true);
  auto* child = dynamic_cast<wxFrame*>(view->GetFrame());
  ASSERT_NE(child, nullptr);
  FlowChartControllerC* control = view->Controller();
  ASSERT_NE(control, nullptr);
  CommandMainTarget target(frame);
  MessageTargetI* before = SetMainWindowTarget(&target);
  // Only the way of each command is looked at here: the dialogs some of them open (the pick lists,
  // the name dialog) are taken out for the test, so that each command ends without one.
  FlowCommandDialogsI* command_dialogs = SetFlowCommandDialogs(nullptr);
  FlowDialogsI* flow_dialogs = SetFlowDialogs(nullptr);

  // Every command the view takes is heard on its way in.
  std::vector<int> heard;
  const std::pair<int, int> ranges[] = {{kCommandDelete, kCommandDelete},
                                        {kCommandInsertExistingGroup, kCommandLineEndCourse},
                                        {kCommandLineEndProperties, kCommandLineEndRemove},
                                        {kCommandStartScreenBackground, kCommandDeleteEndScreen},
                                        {kCommandProperties, kCommandProperties},
                                        {kCommandNewGroup, kCommandNewMetafileGroup}};
  for (auto [first, last] : ranges) {
    view->Bind(wxEVT_MENU, [&heard](wxCommandEvent& event) {
      heard.push_back(CommandOfWxId(event.GetId()));
      event.Skip();
    }, WxIdOfCommand(first), WxIdOfCommand(last));
  }
  auto reaches = [&](int command, auto send) {
    heard.clear();
    control->ClearSelection();
    control->CancelInsertWait();
    send(command);
    return heard == std::vector<int>{command};
  };

  // The menu bar of the flowchart's child window.
  wxMenuBar* bar = child->GetMenuBar();
  ASSERT_NE(bar, nullptr);
  for (int command :
       {kCommandDelete, kCommandInsertExistingGroup, kCommandInsertExistingScreen, kCommandEditPart, kCommandRenamePart,
        kCommandJoinArm, kCommandBranchConditions, kCommandLineEndReturn, kCommandLineEndJump, kCommandLineEndCourse}) {
    SCOPED_TRACE(command);
    ASSERT_NE(bar->FindItem(WxIdOfCommand(command)), nullptr);
    EXPECT_TRUE(reaches(command, [&](int c) {
      wxCommandEvent event(wxEVT_MENU, WxIdOfCommand(c));
      event.SetEventObject(child);
      child->GetEventHandler()->ProcessEvent(event);
    }));
  }
  EXPECT_EQ(bar->FindItem(WxIdOfCommand(kCommandGroupReturnValue)), nullptr);
  EXPECT_EQ(bar->FindItem(WxIdOfCommand(kCommandInsertCourseJump)), nullptr);

  // Bar 2, with the buttons of the commands that have no menu item.
  wxAuiToolBar* part_bar = frame->GetPartBar();
  ASSERT_NE(part_bar, nullptr);
  const std::vector<int> buttons = ToolCommands(part_bar);
  EXPECT_EQ(buttons, (std::vector<int>{kCommandNewGroup, kCommandNewScreen, kCommandNewBranch, kCommandNewQuestionSet,
                                       0, kCommandInsertExistingGroup, kCommandInsertExistingScreen,
                                       kCommandGroupReturnValue, kCommandInsertCourseJump}));
  for (int command : buttons) {
    if (command == 0) continue;
    SCOPED_TRACE(command);
    EXPECT_TRUE(reaches(command, [&](int c) {
      // The click as the bar's window gets it, on the button as the open flowchart enables it.
      part_bar->EnableTool(WxIdOfCommand(c), true);
      PressPartBarButton(part_bar, c, 0);
    }));
  }

  // The pop-ups: what each offers, and each item chosen reaches the view through the main window.
  const int cut = kCommandCut, copy = kCommandCopy, paste = kCommandPaste, properties = kCommandProperties,
            control_item = kCommandLearningControl;
  const std::vector<int> insert{kCommandNewGroup,       kCommandNewScreen,           kCommandNewBranch,
                                kCommandNewQuestionSet, kCommandInsertExistingGroup, kCommandInsertExistingScreen};
  std::vector<int> junction = insert;
  junction.push_back(paste);
  std::vector<int> arm = junction;
  arm.insert(arm.end(), {kCommandJoinArm, kCommandLineEndReturn, kCommandLineEndJump, kCommandLineEndCourse});
  const std::vector<int> line_end{kCommandLineEndProperties, kCommandLineEndRemove, kCommandJoinArm,
                                  kCommandLineEndReturn,     kCommandLineEndJump,   kCommandLineEndCourse};
  const std::vector<std::vector<int>> popups = {
      {kCommandEditPart, kCommandRenamePart, cut, copy, kCommandDelete, properties},
      {kCommandEditPart, kCommandRenamePart, kCommandBranchConditions, cut, copy, kCommandDelete, control_item,
       properties},
      {kCommandEditPart, kCommandRenamePart, kCommandBranchConditions, cut, copy, kCommandDelete, control_item,
       properties},
      {kCommandEditPart, kCommandRenamePart, kCommandBranchConditions, cut, copy, kCommandDelete, properties},
      junction,
      arm,
      {paste},
      {kCommandOpenStartScreen, kCommandStartScreenBackground, kCommandStartScreenSound, kCommandDeleteStartScreen},
      {kCommandOpenEndScreen, kCommandEndScreenBackground, kCommandEndScreenSound, kCommandDeleteEndScreen},
      {kCommandEditPart, kCommandRenamePart, cut, copy, kCommandDelete, properties},
      line_end,
      line_end,
  };
  ASSERT_EQ(ContextMenuOf(kContextMenuFlowchart)->size(), popups.size());
  for (std::size_t index = 0; index < popups.size(); ++index) {
    SCOPED_TRACE(index);
    EXPECT_EQ(PopUpCommands(static_cast<int>(index)), popups[index]);
    for (int command : popups[index]) {
      // The editing commands of the view itself; the others have tests of their own.
      if (command == cut || command == copy || command == paste || command == control_item ||
          command == kCommandOpenStartScreen || command == kCommandOpenEndScreen) {
        continue;
      }
      SCOPED_TRACE(command);
      EXPECT_TRUE(reaches(command, [&](int c) {
        wxCommandEvent event(wxEVT_MENU, WxIdOfCommand(c));
        event.SetEventObject(frame);
        frame->GetEventHandler()->ProcessEvent(event);
      }));
    }
  }
  EXPECT_TRUE(std::all_of(target.kept.begin(), target.kept.end(), [](unsigned m) {
    return m == UM_DELETE_OBJECT || m == UM_SHOW_FLOW_PROPERTIES || m == UM_SAVE_ALL;
  }));

  // A new screen at the selected junction: inserted after the start screen and drawn with its box.
  auto* chart = dynamic_cast<FlowChartDocumentC*>(doc);
  ASSERT_NE(chart, nullptr);
  DFlowBoxManC* boxes = chart->Chart().GetBoxManager(0);
  ASSERT_NE(boxes, nullptr);
  DONodeC* first = boxes->GetJunction(0, 0);
  ASSERT_NE(first, nullptr);
  DFlowLineManC* lines = nullptr;
  DFlowDataManC* items = nullptr;
  ASSERT_TRUE(chart->Chart().GetManagers(&lines, &items));
  const int count = lines->GetMemberCount(0);
  control->ClearSelection();
  control->SelectBox(true, -1, first);
  wxCommandEvent insertScreen(wxEVT_MENU, WxIdOfCommand(kCommandNewScreen));
  insertScreen.SetEventObject(child);
  child->GetEventHandler()->ProcessEvent(insertScreen);
  ASSERT_EQ(lines->GetMemberCount(0), count + 1);
  const std::uint32_t made = lines->GetMemberByPosition(0, 1);
  EXPECT_EQ(items->GetItemKind(made), kFlowScreen);
  DOSuperC* box = control->GetBoxList(0).FindByItem(made);
  ASSERT_NE(box, nullptr);
  wxWindow* canvas = view->GetCanvas();
  ASSERT_NE(canvas, nullptr);
  canvas->SetSize(600, 500);
  canvas->Refresh(false);
  for (int wait = 0; wait < 200 && control->GetOffscreen().width() == 0; ++wait) {
    wxTheApp->Yield(true);
    wxMilliSleep(10);
    canvas->Update();
  }
  canvas->Refresh(false);
  canvas->Update();
  wxTheApp->Yield(true);
  box = control->GetBoxList(0).FindByItem(made);
  ASSERT_NE(box, nullptr);
  const VPoint where = box->GetCoord()->LPtoDPPoint(box->GetPosition().x, box->GetPosition().y);
  ASSERT_TRUE(control->Paint(600, 500));
  auto& pixels = const_cast<platform::gfx::BackingSurface&>(control->GetOffscreen()).dc();
  int inked = 0;
  for (int y = where.y; y < where.y + 30; ++y) inked += pixels.GetPixel(where.x, y) != 0xFFFFFF;
  EXPECT_GT(inked, 0) << "the new screen's outline at " << where.x << "," << where.y;
  EXPECT_TRUE(control->CanUndo());
  // After the course clean-up the steps cannot be taken back.
  view->SendMessage(UM_VIEW_AFTER_CLEANUP, 0, 0);
  EXPECT_FALSE(control->CanUndo());

  SetFlowDialogs(flow_dialogs);
  SetFlowCommandDialogs(command_dialogs);
  SetMainWindowTarget(before);
  SetSaveWithoutAsking(1);
  docs->CloseDocuments(false);
  SetSaveWithoutAsking(0);
  GetMaterialMan().SetCourseFolder("");
}

namespace {

// The screen's learning-control dialog as a script: it records what it was given and gives back
// a new title. The sheet of a screen with answers is cancelled and counted.
class TitlingPropertyDialogs : public ScreenPropertyDialogsI {
 public:
  TitlingPropertyDialogs() : previous_(SetScreenPropertyDialogs(this)) {}
  ~TitlingPropertyDialogs() override { SetScreenPropertyDialogs(previous_); }
  TitlingPropertyDialogs(const TitlingPropertyDialogs&) = delete;
  TitlingPropertyDialogs& operator=(const TitlingPropertyDialogs&) = delete;

  std::string new_title;
  std::vector<std::string> given;  // the screen ids the dialogs were opened for
  int sheets = 0;

  std::unique_ptr<DlgPropScnExplainC> MakeExplainDialog() override { return std::make_unique<Explain>(*this); }
  std::unique_ptr<DlgAnsformC> MakeAnsformSheet() override {
    ++sheets;
    return nullptr;
  }

 private:
  class Explain : public DlgPropScnExplainC {
   public:
    explicit Explain(TitlingPropertyDialogs& owner) : owner_(owner) {}
    void SetData(const SCN_EXPLAIN_DATA& data) override {
      data_ = data;
      owner_.given.push_back(data.screenId);
    }
    int DoModal(platform::ui::OwnerWindow) override {
      data_.title = owner_.new_title;
      return platform::ui::IDOK;
    }
    void GetData(SCN_EXPLAIN_DATA& data) const override { data = data_; }

   private:
    TitlingPropertyDialogs& owner_;
    SCN_EXPLAIN_DATA data_;
  };

  ScreenPropertyDialogsI* previous_;
};

// A flowchart open in the running main window, a new screen given at its first junction (a page
// and a learning-control file without answers) and the middle of that screen's box on the canvas.
struct FlowchartWithNewScreen {
  FlowChartControllerC* control = nullptr;
  wxWindow* canvas = nullptr;
  std::string screen;
  fs::path page;
  VPoint middle;
};

// Opens f0000009.flw of `course`, the open course, and gives the screen.
void OpenFlowchartAndGiveAScreen(wxDocManager* docs, const fs::path& course, FlowchartWithNewScreen& given) {
  // The tests press in this flowchart; a first press would only take the start-up picture away.
  CSplashWnd::Hide();
  wxDocument* doc = docs->CreateDocument(wxString::FromUTF8((course / "f0000009.flw").string()), wxDOC_SILENT);
  ASSERT_NE(doc, nullptr);
  auto* view = dynamic_cast<VFlowChartC*>(doc->GetFirstView());
  auto* chart = dynamic_cast<FlowChartDocumentC*>(doc);
  ASSERT_NE(view, nullptr);
  ASSERT_NE(chart, nullptr);
  view->Activate(true);
  FlowChartControllerC* control = view->Controller();
  ASSERT_NE(control, nullptr);
  wxWindow* canvas = view->GetCanvas();
  ASSERT_NE(canvas, nullptr);
  canvas->SetSize(600, 500);

  // A new screen given at the first junction: a page and a learning-control file without answers.
  DFlowBoxManC* boxes = chart->Chart().GetBoxManager(0);
  ASSERT_NE(boxes, nullptr);
  DFlowLineManC* lines = nullptr;
  DFlowDataManC* items = nullptr;
  ASSERT_TRUE(chart->Chart().GetManagers(&lines, &items));
  control->ClearSelection();
  control->SelectBox(true, -1, boxes->GetJunction(0, 0));
  auto* child = dynamic_cast<wxFrame*>(view->GetFrame());
  ASSERT_NE(child, nullptr);
  wxCommandEvent insertScreen(wxEVT_MENU, WxIdOfCommand(kCommandNewScreen));
  insertScreen.SetEventObject(child);
  child->GetEventHandler()->ProcessEvent(insertScreen);
  const std::uint32_t made = lines->GetMemberByPosition(0, 1);
  ASSERT_EQ(items->GetItemKind(made), kFlowScreen);
  const std::string screen = items->GetItemName(made);
  const fs::path page = course / fs::u8path(screen) / "text.html";
  ASSERT_TRUE(fs::exists(page)) << screen;
  control->ClearSelection();
  DOSuperC* box = control->GetBoxList(0).FindByItem(made);
  ASSERT_NE(box, nullptr);
  const VRect bound = box->GetBoundRect();
  const VPoint middle =
      box->GetCoord()->LPtoDPPoint((bound.left + bound.right) / 2, (bound.top + bound.bottom) / 2);
  given.control = control;
  given.canvas = canvas;
  given.screen = screen;
  given.page = page;
  given.middle = middle;
}

}  // namespace

// A screen box clicked in the flowchart and the main window's property command: the screen
// properties editor installed at start-up opens the screen's learning-control dialog, and what the
// dialog gives back is saved into the screen's page.
TEST(VeltrinApp, TheScreenBoxPropertiesOfAFlowchartOpenTheScreensLearningControl) {
  Installation inst;
  platform::ui::RecordingMessageUi ui;
  vt_test::TempDir dir;
  AppRun run(inst, &ui);
  ASSERT_TRUE(run.started());
  // The splash's time is over: a press while it shows only closes it, and the press is the test's.
  CSplashWnd::Hide();
  wxDocManager* docs = run.app()->GetDocManager();
  MainFrameC* frame = run.app()->GetMainFrame();
  const fs::path course = CopyCourse1(dir);
  fs::copy_file(fs::path(VT_SOURCE_DIR) / "tests" / "flowfile" / "data" / "branches.flw", course / "f0000009.flw");
  ASSERT_TRUE(GetMaterialMan().SetCourseFolder(vt_test::InternalPath(course / "course.cap")));
  FlowchartWithNewScreen given;
  ASSERT_NO_FATAL_FAILURE(OpenFlowchartAndGiveAScreen(docs, course, given));
  FlowChartControllerC* control = given.control;
  wxWindow* canvas = given.canvas;
  const std::string& screen = given.screen;
  const fs::path& page = given.page;
  const VPoint middle = given.middle;

  TitlingPropertyDialogs dialogs;
  dialogs.new_title = platform::text::Sjis("題を変えた画面");
  ASSERT_EQ(ReadFileBytes(page).find(dialogs.new_title), std::string::npos);
  const std::size_t boxes_before = ui.boxes().size();
  vt_test::ClickAt(canvas, wxPoint(middle.x, middle.y));
  ASSERT_TRUE(control->IsSelectingParts()) << "the click at " << middle.x << "," << middle.y << " selects the box";
  EXPECT_EQ(control->GetSelectedBoxKind(), kBoxScreen);

  wxCommandEvent properties(wxEVT_MENU, WxIdOfCommand(kCommandProperties));
  properties.SetEventObject(frame);
  CommandMainTarget target(frame);
  MessageTargetI* before = SetMainWindowTarget(&target);
  frame->GetEventHandler()->ProcessEvent(properties);
  SetMainWindowTarget(before);
  EXPECT_TRUE(target.kept.empty()) << "the screen's properties, not its screen group's";
  EXPECT_EQ(dialogs.sheets, 0) << "the screen has no answers: its learning-control dialog opens";
  EXPECT_EQ(dialogs.given, std::vector<std::string>{screen});
  EXPECT_NE(ReadFileBytes(page).find(dialogs.new_title), std::string::npos)
      << "the title the dialog gave back is saved into the page";
  EXPECT_EQ(ui.boxes().size(), boxes_before) << "no message on the way";

  SetSaveWithoutAsking(1);
  docs->CloseDocuments(false);
  SetSaveWithoutAsking(0);
  GetMaterialMan().SetCourseFolder("");
}

// ---- The child frames of the editing views and the page background painter ----------------------

#include "core/gui/childframe.h"
#include "core/scnprintman.h"

namespace {

// Lets the window system run until `done` holds, for at most two seconds.
template <typename Done>
void SettleUntil(Done done) {
  for (int wait = 0; wait < 200 && !done(); ++wait) {
    wxTheApp->Yield(true);
    wxMilliSleep(10);
  }
}

wxDocument* OpenInApp(wxDocManager* docs, const fs::path& file) {
  return docs->CreateDocument(wxString::FromUTF8(file.string()), wxDOC_SILENT);
}

}  // namespace

// In the running main window: a flowchart and a screen open in the program's child frame; bringing
// either to the front tells the main window to follow with its property item; the screen of a
// course whose SCREEN is "640x480" opens with a client area for that page; a screen opened while the
// print manager prints never shows.
TEST(VeltrinApp, ChildFramesTellTheirActivationAndAPrintedScreenNeverShows) {
  Installation inst;
  platform::ui::RecordingMessageUi ui;
  vt_test::TempDir dir;
  AppRun run(inst, &ui, /*openDocuments=*/false);
  ASSERT_TRUE(run.started());
  wxDocManager* docs = run.app()->GetDocManager();
  MainFrameC* frame = run.app()->GetMainFrame();
  const fs::path course = CopyCourse1(dir);
  fs::copy_file(fs::path(VT_SOURCE_DIR) / "tests" / "flowfile" / "data" / "branches.flw", course / "f0000009.flw");
  ASSERT_TRUE(GetMaterialMan().SetCourseFolder(vt_test::InternalPath(course / "course.cap")));
  ASSERT_EQ(GetAppEnv().GetCapString("COMMON", "SCREEN", ""), "640x480");

  wxDocument* flow = OpenInApp(docs, course / "f0000009.flw");
  ASSERT_NE(flow, nullptr);
  auto* flowFrame = dynamic_cast<ChildFrameC*>(flow->GetFirstView()->GetFrame());
  ASSERT_NE(flowFrame, nullptr);
  EXPECT_EQ(flowFrame->kind(), ChildFrameC::Kind::kFlowchart);

  wxDocument* screen = OpenInApp(docs, course / "d0000001" / "text.html");
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(DocumentTypeOf(screen->GetDocumentTemplate()), kScreenDocType);
  auto* screenFrame = dynamic_cast<ChildFrameC*>(screen->GetFirstView()->GetFrame());
  ASSERT_NE(screenFrame, nullptr);
  EXPECT_EQ(screenFrame->kind(), ChildFrameC::Kind::kScreen);
  // The page plus the view's margins, as the frame opens (this platform's main window then lays its
  // children out as tabs of its own size).
  EXPECT_EQ(screenFrame->GetClientSize(), wxSize(650, 416));
  EXPECT_TRUE(screenFrame->wxWindowBase::IsShown());

  // Switching between the two windows tells the main window each time.
  RecordingMainTarget target(frame);
  MessageTargetI* before = SetMainWindowTarget(&target);
  for (ChildFrameC* child : {flowFrame, screenFrame, flowFrame}) {
    SCOPED_TRACE(child == flowFrame ? "flowchart" : "screen");
    const int sent = target.Count(UM_UPDATE_PROPERTY_MENU);
    child->Activate();
    SettleUntil([&] { return target.Count(UM_UPDATE_PROPERTY_MENU) > sent; });
    EXPECT_EQ(frame->GetActiveChild(), child);
    EXPECT_EQ(target.Count(UM_UPDATE_PROPERTY_MENU), sent + 1);
  }
  SetMainWindowTarget(before);

  // A screen opened for a print run stays out of sight, even when brought to the front.
  GetScnPrintMan().printing = true;
  wxDocument* printed = OpenInApp(docs, course / "t0000001" / "text.html");
  GetScnPrintMan().printing = false;
  ASSERT_NE(printed, nullptr);
  auto* printedFrame = dynamic_cast<ChildFrameC*>(printed->GetFirstView()->GetFrame());
  ASSERT_NE(printedFrame, nullptr);
  EXPECT_TRUE(printedFrame->IsForPrintOnly());
  printedFrame->Activate();
  printed->GetFirstView()->Activate(true);
  SettleUntil([] { return false; });
  EXPECT_FALSE(printedFrame->wxWindowBase::IsShown());
  EXPECT_FALSE(printedFrame->IsShown());
  EXPECT_NE(frame->GetActiveChild(), printedFrame);
  EXPECT_FALSE(screenFrame->IsForPrintOnly()) << "the screen opened before is no print run's";

  SetSaveWithoutAsking(1);
  docs->CloseDocuments(false);
  SetSaveWithoutAsking(0);
  GetMaterialMan().SetCourseFolder("");
}

// The page background painter that start-up installs paints a page's "../" picture from the
// screen's folder, wherever the working folder is.
TEST(VeltrinApp, PageBackgroundPicturesComeFromTheScreensFolderNotTheWorkingFolder) {
  Installation inst;
  platform::ui::RecordingMessageUi ui;
  vt_test::TempDir dir;
  AppRun run(inst, &ui, /*openDocuments=*/false);
  ASSERT_TRUE(run.started());
  // Red in the course, blue in a second course below the working folder: a "../" path taken from
  // the working folder would paint blue.
  const auto tile = [](const fs::path& file, unsigned char r, unsigned char g, unsigned char b) {
    fs::create_directories(file.parent_path());
    wxImage image(16, 16);
    image.SetRGB(wxRect(0, 0, 16, 16), r, g, b);
    return image.SaveFile(wxString::FromUTF8(file.string()), wxBITMAP_TYPE_BMP);
  };
  ASSERT_TRUE(tile(dir / "Course1" / "common" / "tile.bmp", 255, 0, 0));
  ASSERT_TRUE(tile(dir / "Other" / "common" / "tile.bmp", 0, 0, 255));
  fs::create_directories(dir / "Course1" / "d0000001");
  fs::create_directories(dir / "Other" / "d0000001");
  const fs::path working = fs::current_path();
  fs::current_path(dir / "Other" / "d0000001");

  std::unique_ptr<platform::gfx::Bitmap> page = platform::gfx::Bitmap::Create(40, 40);
  ASSERT_NE(page, nullptr);
  page->Fill(RGB(1, 2, 3));
  const BACKGROUND_INFO background{2, 0, "../common/tile.bmp", 3};
  const struct {
    const char* name;
    std::string folder;
    bool paints;
  } rows[] = {
      {"the screen's folder", vt_test::InternalPath(dir / "Course1" / "d0000001") + "\\", true},
      {"the screen's folder without its separator", vt_test::InternalPath(dir / "Course1" / "d0000001"), true},
      {"no screen folder", "", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    page->Fill(RGB(1, 2, 3));
    platform::gfx::Dc dc(page.get());
    EXPECT_EQ(PaintPageBackground(dc, VRect{0, 0, 40, 40}, background, row.folder), row.paints);
    EXPECT_EQ(page->GetPixel(5, 5), row.paints ? RGB(255, 0, 0) : RGB(1, 2, 3));
    EXPECT_EQ(page->GetPixel(39, 39), row.paints ? RGB(255, 0, 0) : RGB(1, 2, 3)) << "repeated both ways";
  }
  fs::current_path(working);
}

// ---- The screen view ------------------------------------------------------------------------------------

namespace screen_view_test {

// A mouse event of `type` at a client point of the screen view's drawing area, with the left button
// held while `left`.
void SendMouse(wxWindow* canvas, wxEventType type, wxPoint at, bool left) {
  wxMouseEvent event(type);
  event.SetPosition(at);
  event.SetLeftDown(left);
  event.SetEventObject(canvas);
  canvas->GetEventHandler()->ProcessEvent(event);
}

// Lets the window paint and the posted messages run.
void Settle(wxWindow* canvas) {
  for (int i = 0; i < 20; ++i) {
    wxTheApp->Yield(true);
    DrainPostedMessages();
    if (canvas != nullptr) canvas->Update();
    wxMilliSleep(5);
  }
}

// Draws the screen view's canvas at 720 x 560 and waits until its backing picture is there.
void DrawCanvas(ScreenViewControllerC* control, wxWindow* canvas) {
  canvas->SetSize(720, 560);
  control->InvalidateView(true);
  canvas->Refresh(false);
  for (int wait = 0; wait < 200 && control->GetBacking().width() == 0; ++wait) Settle(canvas);
  ASSERT_GT(control->GetBacking().width(), 0);
}

// The first screen of a copy of the fixture course "course1", opened in its view in the running
// program and drawn. Use with ASSERT_NO_FATAL_FAILURE.
struct FixtureScreen {
  fs::path course;
  wxDocument* doc = nullptr;
  VScreenViewC* view = nullptr;
  wxFrame* child = nullptr;
  ScreenViewControllerC* control = nullptr;
  wxWindow* canvas = nullptr;

  void Open(AppRun& run, const fs::path& dir) {
    course = dir / "Course1";
    fs::copy(fs::path(VT_SOURCE_DIR) / "tests" / "storage" / "data" / "course1", course, fs::copy_options::recursive);
    ASSERT_TRUE(GetMaterialMan().SetCourseFolder(vt_test::InternalPath(course / "course.cap")));
    doc = run.app()->GetDocManager()->CreateDocument(wxString::FromUTF8((course / "d0000001" / "text.html").string()),
                                                     wxDOC_SILENT);
    ASSERT_NE(doc, nullptr);
    view = dynamic_cast<VScreenViewC*>(doc->GetFirstView());
    ASSERT_NE(view, nullptr);
    view->Activate(true);
    child = dynamic_cast<wxFrame*>(view->GetFrame());
    ASSERT_NE(child, nullptr);
    control = view->Controller();
    ASSERT_NE(control, nullptr);
    ASSERT_NE(control->GetPageLayout(), nullptr);
    canvas = view->GetCanvas();
    ASSERT_NE(canvas, nullptr);
    ASSERT_NO_FATAL_FAILURE(DrawCanvas(control, canvas));
  }
};

}  // namespace screen_view_test

TEST(VeltrinApp, AScreenOpenedFromTheFlowchartDrawsItsFramesAndIsEditedWithTheMouse) {
  using namespace screen_view_test;
  Installation inst;
  platform::ui::RecordingMessageUi ui;
  vt_test::TempDir dir;
  AppRun run(inst, &ui);
  ASSERT_TRUE(run.started());
  // The splash's time is over: a press while it shows only closes it, and the press is the test's.
  CSplashWnd::Hide();
  wxDocManager* docs = run.app()->GetDocManager();
  const fs::path course = CopyCourse1(dir);
  fs::copy_file(fs::path(VT_SOURCE_DIR) / "tests" / "flowfile" / "data" / "branches.flw", course / "f0000009.flw");
  ASSERT_TRUE(GetMaterialMan().SetCourseFolder(vt_test::InternalPath(course / "course.cap")));
  // The grid on, 16 pixels wide, for the frames to snap to.
  EditProfileC* profile = GetAppEnv().GetEditProfile();
  ASSERT_NE(profile, nullptr);
  bool grid = false, bar1 = false, bar2 = false, bar3 = false, bar4 = false;
  int grid_x = 0, grid_y = 0;
  COLORREF grid_colour = 0;
  profile->GetBarFlags(&grid, &bar1, &bar2, &bar3, &bar4);
  profile->GetGrid(&grid_x, &grid_y, &grid_colour);
  profile->SetBarFlags(true, bar1, bar2, bar3, bar4);
  profile->SetGrid(16, 16, RGB(0, 0, 0));

  // The screen box of the flowchart, double-clicked.
  wxDocument* flow = docs->CreateDocument(wxString::FromUTF8((course / "f0000009.flw").string()), wxDOC_SILENT);
  ASSERT_NE(flow, nullptr);
  auto* flowView = dynamic_cast<VFlowChartC*>(flow->GetFirstView());
  ASSERT_NE(flowView, nullptr);
  flowView->Activate(true);
  FlowChartControllerC* chart = flowView->Controller();
  wxWindow* flowCanvas = flowView->GetCanvas();
  ASSERT_NE(flowCanvas, nullptr);
  flowCanvas->SetSize(600, 500);
  auto* chartDoc = dynamic_cast<FlowChartDocumentC*>(flow);
  DFlowLineManC* lines = nullptr;
  DFlowDataManC* items = nullptr;
  ASSERT_TRUE(chartDoc->Chart().GetManagers(&lines, &items));
  DOSuperC* box = nullptr;
  for (DOSuperC* candidate : chart->GetBoxList(0).Boxes()) {
    if (candidate->GetItemId() != 0 && items->GetItemName(candidate->GetItemId()) == "d0000001") box = candidate;
  }
  ASSERT_NE(box, nullptr);
  const VRect bound = box->GetBoundRect();
  const VPoint middle = box->GetCoord()->LPtoDPPoint((bound.left + bound.right) / 2, (bound.top + bound.bottom) / 2);
  const wxPoint at(middle.x, middle.y);
  SendMouse(flowCanvas, wxEVT_LEFT_DOWN, at, true);
  SendMouse(flowCanvas, wxEVT_LEFT_UP, at, false);
  SendMouse(flowCanvas, wxEVT_LEFT_DCLICK, at, true);
  SendMouse(flowCanvas, wxEVT_LEFT_UP, at, false);
  Settle(nullptr);

  VScreenViewC* view = nullptr;
  for (wxObject* object : docs->GetDocuments()) {
    auto* doc = dynamic_cast<wxDocument*>(object);
    if (doc != nullptr && doc->GetFilename().utf8_string().find("d0000001") != std::string::npos) {
      view = dynamic_cast<VScreenViewC*>(doc->GetFirstView());
    }
  }
  ASSERT_NE(view, nullptr) << "the double click opens the screen in the screen view";
  ScreenViewControllerC* control = view->Controller();
  ASSERT_NE(control, nullptr);
  ASSERT_NE(control->GetPageObject(), nullptr);
  wxWindow* canvas = view->GetCanvas();
  ASSERT_NE(canvas, nullptr);
  view->Activate(true);
  ASSERT_NO_FATAL_FAILURE(DrawCanvas(control, canvas));
  VCoordC* coord = view->GetCoord();
  ASSERT_NE(coord, nullptr);
  auto pixel = [&](VPoint logical) {
    const VPoint device = coord->LPtoDPPoint(logical.x, logical.y);
    return control->GetBacking().dc().GetPixel(device.x, device.y);
  };
  // The grid dots on the white page.
  EXPECT_NE(pixel({160, 160}), RGB(255, 255, 255)) << "a grid point";
  EXPECT_EQ(pixel({168, 168}), RGB(255, 255, 255)) << "between grid points";

  // The page layout's text insert waits for a rectangle dragged on the page.
  DScnLayoutC* page = control->GetPageLayout();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->InsertTextFrame(control));
  EXPECT_EQ(control->GetSubMode(), 1);
  // The press and release go straight to the view's controller: the pointer of the test display
  // is no part of what is tested here.
  const VPoint from = coord->LPtoDPPoint(64, 64);
  const VPoint to = coord->LPtoDPPoint(256, 160);
  control->OnLButtonDown(0, from);
  control->OnMouseMove(0, to);
  control->OnLButtonUp(0, to);
  Settle(canvas);
  std::vector<DScnFrameC*> frames;
  control->GetScreen()->CollectFrames(frames);
  ASSERT_EQ(frames.size(), 1u);
  DScnFrameC* text = frames[0];
  EXPECT_EQ(text->GetKind(), kFrameText);
  EXPECT_EQ(text->GetRect().left, 64);
  EXPECT_EQ(text->GetRect().top, 64);
  EXPECT_EQ(control->GetSubMode(), -1);

  // The new frame's editor opens and takes what is typed.
  ASSERT_NE(view->GetEditorWindow(), nullptr) << "the new text frame is being edited";
  for (char c : std::string("abc")) {
    wxKeyEvent key(wxEVT_CHAR);
    key.m_keyCode = c;
    key.m_uniChar = c;
    key.SetEventObject(view->GetEditorWindow());
    view->GetEditorWindow()->GetEventHandler()->ProcessEvent(key);
  }
  EXPECT_TRUE(control->IsModified());
  // A click beside the frame ends the editing: the frame keeps the text.
  const VPoint away = coord->LPtoDPPoint(400, 300);
  SendMouse(canvas, wxEVT_LEFT_DOWN, wxPoint(away.x, away.y), true);
  SendMouse(canvas, wxEVT_LEFT_UP, wxPoint(away.x, away.y), false);
  Settle(canvas);
  EXPECT_FALSE(control->IsEditingText());
  auto* textFrame = dynamic_cast<DScnFrameTextC*>(text);
  ASSERT_NE(textFrame, nullptr);
  std::string plain;
  textFrame->GetDocument()->GetPlainText(plain, true);
  EXPECT_EQ(plain.substr(0, 3), "abc");

  // The frame is drawn with its outline.
  control->InvalidateView(true);
  canvas->Refresh(false);
  Settle(canvas);
  const VRect r = text->GetRect();
  // The outline runs one pixel outside the frame's device rectangle.
  const VRect device = coord->LPtoDPRect(r);
  platform::gfx::Dc& picture = control->GetBacking().dc();
  int inked = 0;
  for (int x = device.left; x < device.right; ++x) inked += picture.GetPixel(x, device.top - 1) != RGB(255, 255, 255);
  EXPECT_GT(inked, device.Width() / 2) << "the frame's outline along its top";
  EXPECT_EQ(picture.GetPixel(device.left + 40, device.bottom - 2), RGB(255, 255, 255)) << "inside the frame";

  // The frame is selected and dragged; its corner lands on the grid.
  const VPoint inside = coord->LPtoDPPoint(r.left + 20, r.top + 20);
  SendMouse(canvas, wxEVT_LEFT_DOWN, wxPoint(inside.x, inside.y), true);
  SendMouse(canvas, wxEVT_LEFT_UP, wxPoint(inside.x, inside.y), false);
  EXPECT_TRUE(control->IsSelectedFrameKind(kFrameText));
  SendMouse(canvas, wxEVT_LEFT_DOWN, wxPoint(inside.x, inside.y), true);
  SendMouse(canvas, wxEVT_MOTION, wxPoint(inside.x + 21, inside.y + 13), true);
  SendMouse(canvas, wxEVT_LEFT_UP, wxPoint(inside.x + 21, inside.y + 13), false);
  Settle(canvas);
  EXPECT_NE(text->GetRect().left, 64) << "the frame moved";
  EXPECT_EQ(text->GetRect().left % 16, 0);
  EXPECT_EQ(text->GetRect().top % 16, 0);
  EXPECT_TRUE(control->CanUndo());

  profile->SetBarFlags(grid, bar1, bar2, bar3, bar4);
  profile->SetGrid(grid_x, grid_y, grid_colour);
  SetSaveWithoutAsking(1);
  docs->CloseDocuments(false);
  SetSaveWithoutAsking(0);
  GetMaterialMan().SetCourseFolder("");
}

// The main window's item "Mirnテンプレートの編集" opens the question-set template editor on the work
// folder of the settings: a typed letter opens the edit box, Escape keeps the cell, Enter stores
// it; a paste through the desktop's clipboard, an inserted answer column and "保存して閉じる" write
// both files; the window's size goes into [WINDOWSIZE].
TEST(VeltrinApp, TheTemplateEditorOfTheMainWindowEditsAndSavesThroughTheClipboard) {
  Installation inst;
  platform::ui::RecordingMessageUi ui;
  AppRun run(inst, &ui, /*openDocuments=*/false);
  ASSERT_TRUE(run.started());
  MainFrameC* frame = run.app()->GetMainFrame();
  ASSERT_NE(frame, nullptr);
  std::string native;
  ASSERT_TRUE(platform::fs::ToNative(GetAppEnv().GetIniString("SYSTEM", "DefaultMirnDir"), native));
  const fs::path work = fs::path(native);
  ASSERT_TRUE(fs::is_directory(work)) << native;
  const auto S = [](const char* utf8) { return platform::text::Sjis(utf8); };
  const std::string header = S("id\t画面名\t目標Ａ\t目標Ｂ\t配点\t属性\t最大試行回数\t回答待ち時間\t画面\t問題\t正答");
  std::string categories;
  for (const char* n : {"１", "２", "３", "４", "５", "６", "７", "８", "９", "１０", "１１", "１２", "１３", "１４", "１５", "１６"})
    categories += S("\t応答カテゴリー") + S(n);
  WriteFileBytes(work / fs::u8path("目標テンプレート.txt"), S("教材名\t算数\r\n"));
  WriteFileBytes(work / fs::u8path("問題テンプレート.txt"),
                 header + categories + S("\t最終メッセージ\r\n1\t問1\t\t\t\t\t\t\tq.html\t1+1\t2\r\n"));
  WriteFileBytes(work / "q.html", "<html></html>");
  // The splash takes the first key press for itself.
  CSplashWnd::Hide();

  wxSize shown_size;
  vt_test::ModalSteps steps;
  steps.Then([&](wxDialog* dialog) {
    auto* editor = dynamic_cast<DlgWizMirnEditTemplateC*>(dialog);
    ASSERT_NE(editor, nullptr) << dialog->GetClassInfo()->GetClassName();
    auto endOnFailure = [dialog] { dialog->EndModal(wxID_CANCEL); };
    MirnTemplateSheet& sheet = editor->Sheet();
    FlexGridWindowC* goal = editor->GridWindow(MirnTemplateSheet::kGoalSheet);
    if (!goal->IsShown()) return endOnFailure();
    const auto send = [](wxWindow* window, wxEventType type, int code, bool ctrl = false) {
      wxKeyEvent key(type);
      key.m_keyCode = code;
      key.m_uniChar = static_cast<wxChar>(code);
      key.SetControlDown(ctrl);
      key.SetEventObject(window);
      window->GetEventHandler()->ProcessEvent(key);
    };
    goal->Grid().SetRow(6);
    goal->Grid().SetCol(1);
    send(goal, wxEVT_CHAR, 'x');
    EXPECT_TRUE(editor->EditBox()->IsShown());
    EXPECT_EQ(editor->EditBox()->GetValue(), "x");
    send(editor->EditBox(), wxEVT_KEY_DOWN, WXK_ESCAPE);
    EXPECT_FALSE(editor->EditBox()->IsShown());
    EXPECT_EQ(goal->Grid().GetTextMatrix(6, 1), S("算数")) << "Escape leaves the cell";
    EXPECT_FALSE(sheet.modified());
    goal->Grid().SetRow(13);
    send(goal, wxEVT_CHAR, 'y');
    send(editor->EditBox(), wxEVT_KEY_DOWN, WXK_RETURN);
    EXPECT_EQ(goal->Grid().GetTextMatrix(13, 1), "y") << "Enter stores the text";
    EXPECT_EQ(goal->GetCellValue(13, 1), "y") << "the window shows it";

    auto* tabs = dynamic_cast<wxNotebook*>(dialog->FindWindow(DlgWizMirnEditTemplateC::kIdTabs));
    ASSERT_NE(tabs, nullptr);
    tabs->SetSelection(1);
    FlexGridWindowC* question = editor->GridWindow(MirnTemplateSheet::kQuestionSheet);
    EXPECT_TRUE(question->IsShown());
    EXPECT_FALSE(goal->IsShown());
    ASSERT_TRUE(GetProgramClipboard().SetText("a\tb\r\nc\td"));
    question->Grid().SetRow(2);
    question->Grid().SetCol(1);
    send(question, wxEVT_KEY_DOWN, 'V', true);
    EXPECT_EQ(question->Grid().GetTextMatrix(3, 2), "d");
    EXPECT_EQ(question->GetCellValue(2, 1), "a");

    // The header of "正答" offers the insertion of an answer column.
    int x = 0;
    for (int c = 0; c < 10; ++c) x += question->Grid().GetColWidth(c) / CMSFlexGrid::kTwipsPerPixel;
    const std::vector<MirnMenuItem> items = sheet.ContextMenuAt(x + 5, 5);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].text, S("正答を挿入"));
    sheet.RunMenuCommand(items[0].id);
    EXPECT_EQ(question->GetCellValue(0, 11), wxString::FromUTF8("正答２"));
    question->Grid().SetTextMatrix(1, 11, "4");

    shown_size = dialog->GetSize();
    wxWindow* save = dialog->FindWindow(DlgWizMirnEditTemplateC::kIdSaveClose);
    ASSERT_NE(save, nullptr);
    wxCommandEvent click(wxEVT_BUTTON, DlgWizMirnEditTemplateC::kIdSaveClose);
    click.SetEventObject(save);
    save->GetEventHandler()->ProcessEvent(click);
  });
  wxCommandEvent item(wxEVT_MENU, WxIdOfCommand(kCommandMirnTemplate));
  item.SetEventObject(frame);
  frame->GetEventHandler()->ProcessEvent(item);
  EXPECT_TRUE(steps.done());
  EXPECT_TRUE(ui.boxes().empty()) << ui.boxes().size();

  EXPECT_EQ(ReadFileBytes(work / fs::u8path("目標テンプレート.txt")), S("教材名\t算数\r\n概要\ty\r\n"));
  EXPECT_EQ(ReadFileBytes(work / fs::u8path("問題テンプレート.txt")),
            header + S("\t正答２") + categories +
                S("\t最終メッセージ\r\n1\t問1\t\t\t\t\t\t\tq.html\t1+1\t2\t4\r\n2\ta\tb\r\n3\tc\td\r\n"));
  EXPECT_EQ(GetProfileInt("WINDOWSIZE", "MirnTemplateX", 0), shown_size.x);
  EXPECT_EQ(GetProfileInt("WINDOWSIZE", "MirnTemplateY", 0), shown_size.y);
  EXPECT_EQ(GetProfileInt("WINDOWSIZE", "MirnTemplateMAX", -1), 0);
}

// ---- The screen learning-control dialog, for real ------------------------------------------------

#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

#include "learning/gui/learningdialogs.h"
#include "learning/gui/lecturedlgs.h"
#include "learning/gui/scnexplaindlg.h"
#include "markup/screenfiles/scnobj.h"
#include "tests/learning/guideline_fixture.h"

namespace {

// Chooses row `index` of list `id` of a dialog as a click would.
void ChooseListRow(wxDialog* dialog, int id, int index) {
  auto* list = wxDynamicCast(dialog->FindWindow(id), wxListBox);
  ASSERT_NE(list, nullptr) << id;
  ASSERT_LT(index, static_cast<int>(list->GetCount())) << id;
  list->SetSelection(index);
  wxCommandEvent event(wxEVT_LISTBOX, id);
  event.SetInt(index);
  event.SetEventObject(list);
  list->GetEventHandler()->ProcessEvent(event);
}

}  // namespace

// A new screen of a flowchart, its box clicked and the main window's property command: the
// program's own "学習制御" opens; a code is chosen through the guideline dialogs, the name changed,
// the teacher called, OK; the screen's files then hold the code, the kind byte and the new title.
TEST(VeltrinApp, TheScreenPropertiesRunTheRealLearningControlDialog) {
  Installation inst;
  platform::ui::RecordingMessageUi ui;
  vt_test::TempDir dir;
  AppRun run(inst, &ui);
  ASSERT_TRUE(run.started());
  // The splash's time is over: a press while it shows only closes it, and the press is the test's.
  CSplashWnd::Hide();
  ASSERT_NE(GetLearningDialogs(), nullptr) << "start-up installed the learning dialogs";
  ASSERT_EQ(GetScreenPropertyDialogs(), GetLearningDialogs());
  wxDocManager* docs = run.app()->GetDocManager();
  MainFrameC* frame = run.app()->GetMainFrame();
  const fs::path course = CopyCourse1(dir);
  fs::copy_file(fs::path(VT_SOURCE_DIR) / "tests" / "flowfile" / "data" / "branches.flw", course / "f0000009.flw");
  const fs::path guideline = dir / "guideline";
  vt_test::WriteGuidelineFiles(guideline, "jp");
  ASSERT_TRUE(GetAppEnv().WriteIniString("SYSTEM", "GuidancePath", vt_test::InternalPath(guideline)));
  GetAppEnv().FreeGuidance();
  ASSERT_TRUE(GetMaterialMan().SetCourseFolder(vt_test::InternalPath(course / "course.cap")));
  FlowchartWithNewScreen given;
  ASSERT_NO_FATAL_FAILURE(OpenFlowchartAndGiveAScreen(docs, course, given));
  FlowChartControllerC* control = given.control;
  wxWindow* canvas = given.canvas;
  const std::string& screen = given.screen;
  const fs::path& page = given.page;
  const VPoint middle = given.middle;
  vt_test::ClickAt(canvas, wxPoint(middle.x, middle.y));
  ASSERT_TRUE(control->IsSelectingParts()) << "the click at " << middle.x << "," << middle.y << " selects the box";

  // Whatever the screen may inherit, the author chooses anew: No to the question.
  ui.Clear();
  ui.QueueAnswer(platform::ui::IDNO);
  vt_test::ModalSteps steps;
  steps.Then([&](wxDialog* d) {
    EXPECT_EQ(d->GetTitle().utf8_string(), "学習制御");
    vt_test::Click(d, DlgPropScnExplainWxC::ID_GUIDELINE);
    EXPECT_EQ(d->FindWindow(DlgPropScnExplainWxC::ID_CODE)->GetLabel().utf8_string(), "jp100203040506");
    auto* name = wxDynamicCast(d->FindWindow(DlgPropScnExplainWxC::ID_NAME), wxTextCtrl);
    ASSERT_NE(name, nullptr);
    name->SetValue(wxString::FromUTF8("たし算の練習"));
    auto* teacher = wxDynamicCast(d->FindWindow(DlgPropScnExplainWxC::ID_CALL_TEACHER), wxCheckBox);
    ASSERT_NE(teacher, nullptr);
    teacher->SetValue(true);
    vt_test::Click(d, wxID_OK);
  });
  steps.Then([](wxDialog* d) {  // the school chooser: no school remembered yet
    EXPECT_EQ(d->GetTitle().utf8_string(), "学校種選択");
    ChooseListRow(d, DlgLectureSlctSchoolC::ID_LIST, 0);
    vt_test::Click(d, wxID_OK);
  });
  steps.Then([](wxDialog* d) {
    ChooseListRow(d, DlgLectureOrgC::ID_SUBJECTS, 0);
    ChooseListRow(d, DlgLectureOrgC::ID_FIELDS, 0);
    EXPECT_EQ(d->GetTitle().utf8_string(), "目標選択(小学校/算数/第3学年)");
    vt_test::Click(d, wxID_OK);
  });
  steps.Then([](wxDialog* d) {
    EXPECT_EQ(d->GetTitle().utf8_string(), "ｺｰﾄﾞ設定");
    ChooseListRow(d, DlgLectureCodeC::ID_LEVEL1, 0);
    ChooseListRow(d, DlgLectureCodeC::ID_LEVEL2, 0);
    ChooseListRow(d, DlgLectureCodeC::ID_LEVEL3, 0);
    vt_test::Click(d, wxID_OK);
  });
  // A screen that calls the teacher gets its password frame, whose text format is asked.
  steps.Then([](wxDialog* d) {
    EXPECT_EQ(d->GetTitle().utf8_string(), "メッセージ領域の作成");
    vt_test::Click(d, wxID_OK);
  });

  wxCommandEvent properties(wxEVT_MENU, WxIdOfCommand(kCommandProperties));
  properties.SetEventObject(frame);
  CommandMainTarget target(frame);
  MessageTargetI* before = SetMainWindowTarget(&target);
  frame->GetEventHandler()->ProcessEvent(properties);
  SetMainWindowTarget(before);
  EXPECT_TRUE(steps.done()) << "the learning-control dialog and the guideline dialogs ran";
  // The copied course lacks some screens' files (D0000002's learning-control file, d0000003's
  // page), which are reported when first read: a layout no longer reads every screen's files
  // before the command, so those reports may come now. The first question is the dialog's.
  const std::string cannotOpen = platform::text::Sjis("が開けませんでした");
  std::vector<std::string> asked;
  for (const auto& box : ui.boxes())
    if (box.text.find(cannotOpen) == std::string::npos) asked.push_back(box.text);
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.front(), platform::text::Sjis("目標コードを継承しますか？"));
  EXPECT_LE(ui.boxes().size(), asked.size() + 2) << "each missing file is reported once at most";

  // The screen was saved: the header holds the code and the kind byte of a call for the teacher,
  // the page the new title.
  DScnObjC control_file;
  control_file.SetFullPath(vt_test::InternalPath(course / fs::u8path(screen) / "frame.scn"));
  ASSERT_TRUE(control_file.Load());
  SCN_HEAD_INFO head;
  control_file.GetHeadInfo(head);
  EXPECT_EQ(head.code, "jp100203040506");
  EXPECT_EQ(head.status, '2');
  EXPECT_NE(ReadFileBytes(page).find(platform::text::Sjis("たし算の練習")), std::string::npos);
  EXPECT_EQ(GetAppEnv().GetIniString("CODE", "SCHOOL"), "1") << "the choice is remembered";

  SetSaveWithoutAsking(1);
  docs->CloseDocuments(false);
  SetSaveWithoutAsking(0);
  GetMaterialMan().SetCourseFolder("");
}

// ---- The test run of a course ------------------------------------------------------------------

#include <wx/checkbox.h>
#include <wx/stattext.h>

#include "core/appprofile.h"
#include "course/testrunserver.h"
#include "flow/gui/coursedebug_dialog.h"
#include "tests/support/http_get.h"

namespace {

// The player's pages in the user's program overlay, which is read before the program folder (the
// test program's own folder, which holds none).
void InstallPlayerFiles(const Installation& inst) {
  const fs::path overlay = inst.path("config/yelvo/bin");
  fs::create_directories(overlay);
  for (const auto& entry : fs::directory_iterator(Resources() / "player"))
    fs::copy_file(entry.path(), overlay / entry.path().filename(), fs::copy_options::overwrite_existing);
}

// The text of a static label of a dialog, as UTF-8.
std::string LabelOf(wxDialog* dialog, int id) {
  wxWindow* window = dialog->FindWindow(id);
  return window != nullptr ? window->GetLabel().utf8_string() : std::string("<missing>");
}

}  // namespace

// A course made from the menu, two screens inserted into its flowchart and the one further down
// chosen: the flowchart's menu item runs the test through the run installed at start-up, its
// options dialog and the course's page server, and the browser (a recording opener) is handed an
// address on 127.0.0.1 that serves the course's "debug.html", which starts the player at that
// screen with the chosen options. A browser that cannot start is reported with the address.
// Closing the course stops the server and deletes the pages.
TEST(VeltrinApp, TheFlowchartsTestRunHandsTheBrowserTheServedCourse) {
  Installation inst;
  InstallPlayerFiles(inst);
  platform::ui::RecordingMessageUi ui;
  AppRun run(inst, &ui, /*openDocuments=*/false);
  ASSERT_TRUE(run.started());
  MainFrameC* frame = run.app()->GetMainFrame();
  wxDocManager* docs = run.app()->GetDocManager();
  AppEnvManC& env = GetAppEnv();
  const fs::path courses = inst.path("courses");
  const fs::path course = NewCourseFromTheMainWindow(frame, courses, "動作確認の教材");
  ASSERT_TRUE(env.IsCurrentCourse(vt_test::InternalPath(course / "course.cap")));
  EXPECT_FALSE(GetTestRunServer().IsRunning()) << "no server before the first test run";

  ASSERT_EQ(docs->GetDocuments().GetCount(), 1u);
  wxDocument* doc = static_cast<wxDocument*>(docs->GetDocuments().GetFirst()->GetData());
  auto* view = dynamic_cast<VFlowChartC*>(doc->GetFirstView());
  auto* chart = dynamic_cast<FlowChartDocumentC*>(doc);
  ASSERT_NE(view, nullptr);
  ASSERT_NE(chart, nullptr);
  view->Activate(true);
  FlowChartControllerC* control = view->Controller();
  ASSERT_NE(control, nullptr);
  wxWindow* canvas = view->GetCanvas();
  ASSERT_NE(canvas, nullptr);
  canvas->SetSize(600, 500);
  auto* child = dynamic_cast<wxFrame*>(view->GetFrame());
  ASSERT_NE(child, nullptr);
  ASSERT_NE(child->GetMenuBar()->FindItem(WxIdOfCommand(kCommandFlowTestRun)), nullptr);

  // Two screens at the first junction: the one made first ends at main-line position 2.
  DFlowLineManC* lines = nullptr;
  DFlowDataManC* items = nullptr;
  ASSERT_TRUE(chart->Chart().GetManagers(&lines, &items));
  std::uint32_t first = 0;
  for (int n = 0; n < 2; ++n) {
    control->ClearSelection();
    control->SelectBox(true, -1, chart->Chart().GetBoxManager(0)->GetJunction(0, 0));
    SendCommand(child, kCommandNewScreen);
    if (n == 0) first = lines->GetMemberByPosition(0, 1);
  }
  ASSERT_EQ(lines->GetMemberByPosition(0, 2), first);
  const std::string screen = items->GetItemName(first);
  control->ClearSelection();
  DOSuperC* box = control->GetBoxList(0).FindByItem(first);
  ASSERT_NE(box, nullptr);
  // Chosen as a click chooses it: selected, and the box chosen last.
  control->SelectBox(true, -1, box);
  control->SetCurrentBox(box);

  std::vector<std::string> opened;
  bool browserStarts = true;
  DFlowChartC::PageOpener previousOpener = DFlowChartC::SetPageOpener([&](const std::string& address) {
    opened.push_back(address);
    return browserStarts;
  });
  EXPECT_TRUE(previousOpener) << "the program installs the browser's opener at start-up";
  std::vector<std::string> shown;
  vt_test::ModalSteps steps;
  steps.Then([&](wxDialog* dialog) {
    EXPECT_NE(dynamic_cast<CCourseDebug*>(dialog), nullptr);
    EXPECT_EQ(dialog->GetTitle().utf8_string(), "動作確認");
    shown.push_back(LabelOf(dialog, CCourseDebug::kGroupLabelId) + " | " + LabelOf(dialog, CCourseDebug::kScreenLabelId));
    auto* timer = dynamic_cast<wxCheckBox*>(dialog->FindWindow(CCourseDebug::kTimerId));
    auto* title = dynamic_cast<wxCheckBox*>(dialog->FindWindow(CCourseDebug::kTitleId));
    auto* restart = dynamic_cast<wxCheckBox*>(dialog->FindWindow(CCourseDebug::kRestartId));
    if (timer == nullptr || title == nullptr || restart == nullptr) {
      ADD_FAILURE() << "the options' check boxes";
      dialog->EndModal(wxID_CANCEL);
      return;
    }
    // A fresh profile: time control and the start screen on, restart off.
    EXPECT_TRUE(timer->GetValue());
    EXPECT_TRUE(title->GetValue());
    EXPECT_FALSE(restart->GetValue());
    timer->SetValue(false);
    dialog->EndModal(wxID_OK);
  });
  const std::size_t boxesBefore = ui.boxes().size();
  SendCommand(child, kCommandFlowTestRun);
  EXPECT_TRUE(steps.done());
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "(f0000001)：" + platform::text::ToUtf8Lossy(chart->Chart().GetDocName()) + " | (" + screen + ")：" +
                          platform::text::ToUtf8Lossy(items->GetItemTitle(first)));
  EXPECT_EQ(GetProfileString("DEBUG", "Timer", ""), "FALSE");
  ASSERT_EQ(opened.size(), 1u);
  const std::string address = opened[0];
  EXPECT_TRUE(GetTestRunServer().IsRunning()) << "the first test run starts the server";
  EXPECT_EQ(GetTestRunServer().GetCourseFolder(), vt_test::InternalPath(course) + "\\");
  EXPECT_EQ(address.rfind("http://127.0.0.1:", 0), 0u) << address;
  const std::string tail = "/c0000001/debug.html";
  ASSERT_GT(address.size(), tail.size());
  EXPECT_EQ(address.substr(address.size() - tail.size()), tail);
  const vt_test::HttpReply page = vt_test::HttpGet(address);
  EXPECT_EQ(page.status, 200);
  EXPECT_EQ(page.body, ReadFileBytes(course / "debug.html"));
  EXPECT_NE(page.body.find("VALUE=\"f0000001 2\""), std::string::npos) << page.body;
  EXPECT_NE(page.body.find("NAME=\"Time control\""), std::string::npos) << page.body;
  EXPECT_EQ(vt_test::HttpGet(address.substr(0, address.size() - tail.size()) + "/c0000001/sst41.html").status, 200);
  for (std::size_t i = boxesBefore; i < ui.boxes().size(); ++i)
    EXPECT_EQ(ui.boxes()[i].text.find("debug.html"), std::string::npos) << ui.boxes()[i].text;

  // A browser that cannot start: the author is told the address.
  browserStarts = false;
  steps.Then([](wxDialog* dialog) { dialog->EndModal(wxID_OK); });
  const std::size_t boxesThen = ui.boxes().size();
  SendCommand(child, kCommandFlowTestRun);
  ASSERT_EQ(opened.size(), 2u);
  ASSERT_GT(ui.boxes().size(), boxesThen);
  EXPECT_NE(ui.boxes().back().text.find(opened[1]), std::string::npos) << ui.boxes().back().text;
  DFlowChartC::SetPageOpener(std::move(previousOpener));

  // The course closes: the server stops and the pages go.
  ui.QueueAnswer(platform::ui::IDNO);  // the changes of the course need not be kept
  SendCommand(frame, kCommandCloseCourse);
  EXPECT_FALSE(env.IsCurrentCourse(""));
  EXPECT_FALSE(GetTestRunServer().IsRunning());
  EXPECT_FALSE(vt_test::HttpGet(address).connected);
  EXPECT_FALSE(fs::exists(course / "debug.html"));
  EXPECT_FALSE(fs::exists(course / "sst41.html"));
}

// ---- The screen view's clipboard ------------------------------------------------------------------------

#include "screenedit/screenviewclip.h"

namespace screen_clipboard_test {

// The screen view of an open screen whose page's file name holds `id`; null when none is open.
VScreenViewC* OpenScreenView(wxDocManager* docs, const std::string& id) {
  for (wxObject* object : docs->GetDocuments()) {
    auto* doc = dynamic_cast<wxDocument*>(object);
    if (doc != nullptr && doc->GetFilename().utf8_string().find(id) != std::string::npos) {
      return dynamic_cast<VScreenViewC*>(doc->GetFirstView());
    }
  }
  return nullptr;
}

// Opens the screen from the main window, gives its drawing area a size and waits for its first
// paint.
VScreenViewC* ShowScreen(wxDocManager* docs, const std::string& id) {
  if (SendToMainWindow(UM_OPEN_SCREEN, AsWParam(id.c_str()), 0) != 1) return nullptr;
  VScreenViewC* view = OpenScreenView(docs, id);
  if (view == nullptr || view->Controller() == nullptr || view->GetCanvas() == nullptr) return nullptr;
  view->Activate(true);
  view->GetCanvas()->SetSize(720, 560);
  view->Controller()->InvalidateView(true);
  view->GetCanvas()->Refresh(false);
  for (int wait = 0; wait < 200 && view->Controller()->GetBacking().width() == 0; ++wait) {
    screen_view_test::Settle(view->GetCanvas());
  }
  return view;
}

// Runs an item of the screen window's own menu bar, as a click on it does; false when the bar
// has no such item or it is disabled.
bool RunMenuItem(VScreenViewC* view, int command) {
  auto* child = dynamic_cast<wxFrame*>(view->GetFrame());
  wxMenuBar* bar = child != nullptr ? child->GetMenuBar() : nullptr;
  wxMenuItem* item = bar != nullptr ? bar->FindItem(WxIdOfCommand(command)) : nullptr;
  if (item == nullptr) return false;
  child->UpdateWindowUI(wxUPDATE_UI_RECURSE);
  if (!item->IsEnabled()) return false;
  wxCommandEvent event(wxEVT_MENU, WxIdOfCommand(command));
  event.SetEventObject(child);
  child->GetEventHandler()->ProcessEvent(event);
  screen_view_test::Settle(view->GetCanvas());
  return true;
}

void Click(VScreenViewC* view, VPoint logical) {
  const VPoint at = view->GetCoord()->LPtoDPPoint(logical.x, logical.y);
  screen_view_test::SendMouse(view->GetCanvas(), wxEVT_LEFT_DOWN, wxPoint(at.x, at.y), true);
  screen_view_test::SendMouse(view->GetCanvas(), wxEVT_LEFT_UP, wxPoint(at.x, at.y), false);
  screen_view_test::Settle(view->GetCanvas());
}

std::vector<DScnFrameC*> FramesOf(VScreenViewC* view) {
  std::vector<DScnFrameC*> frames;
  view->Controller()->GetScreen()->CollectFrames(frames);
  return frames;
}

std::string PlainTextOf(DScnFrameC* frame) {
  auto* text = dynamic_cast<DScnFrameTextC*>(frame);
  std::string plain;
  if (text != nullptr && text->GetDocument() != nullptr) text->GetDocument()->GetPlainText(plain, true);
  return plain;
}

}  // namespace screen_clipboard_test

// A screen opened from the main window puts its folder into the status bar as Linux writes it (no
// drive, "/" separators), whole: each pane of the bar is wide enough for its text beside the bar's
// margins and, in the last pane, the size grip, for the folder of a course deep in folders with
// long names and for the widest pointer place with the grid.
TEST(VeltrinApp, TheStatusBarShowsTheScreensFolderAsLinuxWritesItAndEveryPaneWhole) {
  using screen_clipboard_test::ShowScreen;
  Installation inst;
  platform::ui::RecordingMessageUi ui;
  vt_test::TempDir dir;
  AppRun run(inst, &ui);
  ASSERT_TRUE(run.started());
  wxDocManager* docs = run.app()->GetDocManager();
  MainFrameC* frame = run.app()->GetMainFrame();
  const fs::path course = dir / fs::u8path("教材の置き場所") / fs::u8path("三年生の算数と理科の教材") / "Course1";
  fs::create_directories(course.parent_path());
  fs::copy(fs::path(VT_SOURCE_DIR) / "tests" / "storage" / "data" / "course1", course, fs::copy_options::recursive);
  ASSERT_TRUE(GetMaterialMan().SetCourseFolder(vt_test::InternalPath(course / "course.cap")));
  VScreenViewC* view = ShowScreen(docs, "d0000001");
  ASSERT_NE(view, nullptr);
  // The pointer moves over the page.
  view->GetCanvas()->SetFocus();
  wxMouseEvent move(wxEVT_MOTION);
  move.SetPosition(wxPoint(200, 150));
  move.SetEventObject(view->GetCanvas());
  view->GetCanvas()->GetEventHandler()->ProcessEvent(move);
  wxTheApp->ProcessIdle();
  wxStatusBar* status = frame->GetStatusBar();
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->GetStatusText(1).utf8_string(), (course / "d0000001").string());
  wxClientDC dc(status);
  dc.SetFont(status->GetFont());
  const int grip = status->GetSize().GetHeight();
  const auto room = [&](int pane) {
    wxRect field;
    EXPECT_TRUE(status->GetFieldRect(pane, field));
    return field.width - 2 * 2 - (pane == status->GetFieldsCount() - 1 ? grip : 0);
  };
  for (int pane = 1; pane < status->GetFieldsCount(); ++pane) {
    SCOPED_TRACE(pane);
    const wxString text = status->GetStatusText(pane);
    EXPECT_LE(dc.GetTextExtent(text).GetWidth(), room(pane)) << text.utf8_string();
  }
  EXPECT_LE(dc.GetTextExtent("X:9999 Y:9999 G:99x99").GetWidth(), room(2)) << "the widest place";
  SetSaveWithoutAsking(1);
  docs->CloseDocuments(false);
  SetSaveWithoutAsking(0);
  GetMaterialMan().SetCourseFolder("");
}

TEST(VeltrinApp, ClipboardScreenFramesGoFromScreenToScreenThroughTheEditMenu) {
  using namespace screen_clipboard_test;
  using screen_view_test::SendMouse;
  using screen_view_test::Settle;
  Installation inst;
  platform::ui::RecordingMessageUi ui;
  vt_test::TempDir dir;
  AppRun run(inst, &ui);
  ASSERT_TRUE(run.started());
  ASSERT_NE(GetInstalledProgramClipboard(), nullptr) << "the desktop's clipboard serves the program";
  wxDocManager* docs = run.app()->GetDocManager();
  const fs::path course = CopyCourse1(dir);
  fs::create_directory(course / "d0000005");
  for (const char* file : {"text.html", "frame.scn"}) fs::copy_file(course / "d0000001" / file, course / "d0000005" / file);
  ASSERT_TRUE(GetMaterialMan().SetCourseFolder(vt_test::InternalPath(course / "course.cap")));

  // A text frame on the first screen, dragged out and typed into.
  VScreenViewC* source = ShowScreen(docs, "d0000001");
  ASSERT_NE(source, nullptr);
  ScreenViewControllerC* control = source->Controller();
  Click(source, {500, 400});  // the drawing area takes the focus
  ASSERT_TRUE(control->GetPageLayout()->InsertTextFrame(control));
  const VPoint from = source->GetCoord()->LPtoDPPoint(64, 64);
  const VPoint to = source->GetCoord()->LPtoDPPoint(256, 160);
  SendMouse(source->GetCanvas(), wxEVT_LEFT_DOWN, wxPoint(from.x, from.y), true);
  SendMouse(source->GetCanvas(), wxEVT_MOTION, wxPoint((from.x + to.x) / 2, (from.y + to.y) / 2), true);
  SendMouse(source->GetCanvas(), wxEVT_MOTION, wxPoint(to.x, to.y), true);
  SendMouse(source->GetCanvas(), wxEVT_LEFT_UP, wxPoint(to.x, to.y), false);
  Settle(source->GetCanvas());
  ASSERT_EQ(FramesOf(source).size(), 1u) << "sub-mode " << control->GetSubMode();
  ASSERT_NE(source->GetEditorWindow(), nullptr);
  for (char c : std::string("abc")) {
    wxKeyEvent key(wxEVT_CHAR);
    key.m_keyCode = c;
    key.m_uniChar = c;
    key.SetEventObject(source->GetEditorWindow());
    source->GetEditorWindow()->GetEventHandler()->ProcessEvent(key);
  }
  Click(source, {500, 400});
  ASSERT_EQ(FramesOf(source).size(), 1u);
  const VRect original = FramesOf(source)[0]->GetRect();

  // Selected and copied through the window's Edit menu: the desktop's clipboard holds the frames.
  Click(source, {original.left + 20, original.top + 20});
  ASSERT_TRUE(control->IsSelectedFrameKind(kFrameText));
  ASSERT_TRUE(RunMenuItem(source, kCommandCopy));
  EXPECT_TRUE(GetProgramClipboard().IsOffered(kScreenFrameClipboardFormat));
  EXPECT_EQ(FramesOf(source).size(), 1u);

  // Pasted into the second screen: the frame and its text, its corner at 16, 16.
  VScreenViewC* target = ShowScreen(docs, "d0000005");
  ASSERT_NE(target, nullptr);
  ASSERT_NE(target, source);
  ASSERT_TRUE(FramesOf(target).empty());
  ASSERT_TRUE(RunMenuItem(target, kCommandPaste));
  std::vector<DScnFrameC*> pasted = FramesOf(target);
  ASSERT_EQ(pasted.size(), 1u);
  EXPECT_EQ(pasted[0]->GetKind(), kFrameText);
  EXPECT_EQ(pasted[0]->GetRect().left, 16);
  EXPECT_EQ(pasted[0]->GetRect().top, 16);
  EXPECT_EQ(pasted[0]->GetRect().Width(), original.Width());
  EXPECT_EQ(PlainTextOf(pasted[0]).substr(0, 3), "abc");
  EXPECT_FALSE(target->Controller()->IsPastePending());

  // Cut within the second screen, then pasted back one step further on.
  Click(target, {500, 400});
  Click(target, {36, 36});
  ASSERT_TRUE(target->Controller()->IsSelectedFrameKind(kFrameText));
  ASSERT_TRUE(RunMenuItem(target, kCommandCut));
  EXPECT_TRUE(FramesOf(target).empty());
  EXPECT_TRUE(target->Controller()->CanUndo()) << "the cut is one undo step";
  ASSERT_TRUE(RunMenuItem(target, kCommandPaste));
  pasted = FramesOf(target);
  ASSERT_EQ(pasted.size(), 1u);
  EXPECT_EQ(pasted[0]->GetRect().left, 32);
  EXPECT_EQ(pasted[0]->GetRect().top, 32);
  EXPECT_EQ(PlainTextOf(pasted[0]).substr(0, 3), "abc");

  // Frames offered by another program: a picture record naming a file outside the course. The Edit
  // menu's paste asks before the file is copied; No pastes nothing and copies nothing, Yes copies
  // the file into the screen's folder and places the picture.
  {
    const fs::path outside = dir / "elsewhere" / "photo.png";
    fs::create_directories(outside.parent_path());
    fs::copy_file(course / "d0000001" / "obj00001.png", outside);
    const std::string file = vt_test::InternalPath(outside);
    auto be32 = [](std::uint32_t v) {
      return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                         static_cast<char>(v)};
    };
    const std::string base = be32(40) + be32(30) + std::string(1, '\0') + be32(0xFFFFFF) + be32(0);
    const std::string body = be32(40) + be32(30) + be32(0) + file + std::string(1, '\0') + std::string(1, '\0') + be32(0);
    const std::string record = be32(static_cast<std::uint32_t>(8 + base.size() + body.size())) + be32(3) + base + body;
    const ByteArrayC stream = WriteFrameStream({FrameStreamEntry{ByteArrayC(record), 0, 0}});
    const std::size_t frames_before = FramesOf(target).size();
    for (int answer : {platform::ui::IDNO, platform::ui::IDYES}) {
      SCOPED_TRACE(answer == platform::ui::IDNO ? "declined" : "taken");
      target->Controller()->EndTextEdit();
      target->Controller()->DeselectAll();
      ASSERT_TRUE(GetProgramClipboard().SetData(kScreenFrameClipboardFormat, stream));
      ui.Clear();
      ui.QueueAnswer(answer);
      ASSERT_TRUE(RunMenuItem(target, kCommandPaste));
      std::vector<std::string> questions;
      for (const auto& box : ui.boxes()) {
        if ((box.style & platform::ui::MB_TYPEMASK) == platform::ui::MB_YESNO) questions.push_back(box.text);
      }
      ASSERT_EQ(questions.size(), 1u) << "one question before the copy; boxes: " << ui.boxes().size()
                                      << (ui.boxes().empty() ? std::string() : " " + ui.boxes()[0].text);
      EXPECT_NE(questions[0].find(platform::fs::ToUserPath(file)), std::string::npos) << questions[0];
      const bool taken = answer == platform::ui::IDYES;
      EXPECT_EQ(fs::exists(course / "d0000005" / "photo.png"), taken);
      EXPECT_EQ(FramesOf(target).size(), frames_before + (taken ? 1u : 0u));
      EXPECT_FALSE(target->Controller()->IsPastePending());
    }
    EXPECT_EQ(vt_test::ReadFileBytes(course / "d0000005" / "photo.png"), vt_test::ReadFileBytes(outside));
    ui.Clear();
  }

  // Text and bitmaps finish in the view's insert commands: the paste leaves the pending kind and
  // queues the command.
  Click(target, {500, 400});
  struct Row {
    const char* name;
    std::vector<ClipboardItem> offer;
    int command;
  };
  std::string dib(40, '\0');
  dib[0] = 40;
  dib[4] = dib[8] = 1;
  dib[12] = 1;
  dib[14] = 24;
  dib += std::string(4, '\x7F');
  const Row rows[] = {
      {"text", {{kClipboardTextFormat, ByteArrayC(std::string("xyz"))}}, kCommandInsertTextFrame},
      {"bitmap", {{kClipboardBitmapFormat, ByteArrayC(dib)}}, kCommandInsertPictureFrame},
  };
  std::vector<int> heard;
  for (int command : {kCommandInsertTextFrame, kCommandInsertPictureFrame}) {
    target->Bind(wxEVT_MENU, [&heard](wxCommandEvent& event) {
      heard.push_back(CommandOfWxId(event.GetId()));
      event.Skip();
    }, WxIdOfCommand(command));
  }
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The text row's insert command places the text in a new frame with its editor open; a paste
    // then goes to that editor, so each row starts with the frames deselected.
    target->Controller()->EndTextEdit();
    target->Controller()->DeselectAll();
    ASSERT_TRUE(GetProgramClipboard().SetDataSet(row.offer));
    heard.clear();
    auto* child = dynamic_cast<wxFrame*>(target->GetFrame());
    ASSERT_NE(child, nullptr);
    wxCommandEvent paste(wxEVT_MENU, WxIdOfCommand(kCommandPaste));
    paste.SetEventObject(child);
    child->GetEventHandler()->ProcessEvent(paste);
    EXPECT_TRUE(target->Controller()->IsPastePending());
    EXPECT_TRUE(IsMessageWaiting(target->Controller(), kViewPostedCommandMessage,
                                 static_cast<std::uintptr_t>(row.command)));
    Settle(target->GetCanvas());
    EXPECT_EQ(heard, std::vector<int>{row.command}) << "the view gives itself the insert command";
  }

  SetSaveWithoutAsking(1);
  docs->CloseDocuments(false);
  SetSaveWithoutAsking(0);
  GetMaterialMan().SetCourseFolder("");
}

// ---- The branch-condition dialog of a flowchart's branch ------------------------------------------

#include <wx/combobox.h>

#include "core/controls/gui/spsheet_window.h"
#include "flow/flowdialogs.h"
#include "learning/gui/condeditdlg.h"
#include "learning/gui/condpickerdlg.h"

namespace {

// Types `text` into cell (column, row) of a condition dialog's grid and commits it; the grid's
// new-entry line is row -1.
void TypeIntoGrid(DlgEditConditionWxC* dialog, int column, int row, const std::string& text) {
  CtrlSpSheetC& grid = dialog->Grid()->grid();
  grid.BeginEdit(column, row < 0 ? grid.rows() - 1 : row);
  auto* editor = wxDynamicCast(dialog->Grid()->editorWindow(), wxTextCtrl);
  ASSERT_NE(editor, nullptr);
  editor->SetValue(platform::ui::ToWx(text));
  grid.EndEdit();
}

std::string BranchConditions(const DDBranchC& branch) {
  std::string text;
  for (const BRANCH_CONDITION& c : branch.Conditions()) text += "[" + c.expression + "|" + c.explanation + "]";
  return text;
}

}  // namespace

// The branch of a fixture flowchart clicked, "分岐条件の追加/削除..." chosen from the Edit menu: the
// program's own dialog opens on the branch's conditions; the empty cells are filled in, a condition
// typed, one picked with "条件参照", moved up, copied, the copy deleted, the name changed, OK. The
// saved flow file holds them, and one undo in the flowchart takes the whole edit back.
TEST(VeltrinApp, TheBranchConditionsOfAFlowchartAreEditedInTheProgramsDialog) {
  Installation inst;
  platform::ui::RecordingMessageUi ui;
  vt_test::TempDir dir;
  AppRun run(inst, &ui);
  ASSERT_TRUE(run.started());
  // The splash's time is over: a press while it shows only closes it, and the press is the test's.
  CSplashWnd::Hide();
  ASSERT_NE(GetFlowDialogs(), nullptr);
  ASSERT_EQ(GetFlowDialogs(), static_cast<FlowDialogsI*>(GetLearningDialogs()));
  wxDocManager* docs = run.app()->GetDocManager();
  MainFrameC* frame = run.app()->GetMainFrame();
  const fs::path course = CopyCourse1(dir);
  fs::copy_file(fs::path(VT_SOURCE_DIR) / "tests" / "flowfile" / "data" / "branches.flw", course / "f0000009.flw");
  ASSERT_TRUE(GetMaterialMan().SetCourseFolder(vt_test::InternalPath(course / "course.cap")));
  wxDocument* doc = docs->CreateDocument(wxString::FromUTF8((course / "f0000009.flw").string()), wxDOC_SILENT);
  ASSERT_NE(doc, nullptr);
  auto* view = dynamic_cast<VFlowChartC*>(doc->GetFirstView());
  auto* chart = dynamic_cast<FlowChartDocumentC*>(doc);
  ASSERT_NE(view, nullptr);
  ASSERT_NE(chart, nullptr);
  view->Activate(true);
  FlowChartControllerC* control = view->Controller();
  ASSERT_NE(control, nullptr);
  wxWindow* canvas = view->GetCanvas();
  canvas->SetSize(600, 500);
  auto* child = dynamic_cast<wxFrame*>(view->GetFrame());
  ASSERT_NE(child, nullptr);
  DFlowLineManC* lines = nullptr;
  DFlowDataManC* items = nullptr;
  ASSERT_TRUE(chart->Chart().GetManagers(&lines, &items));
  std::uint32_t branch_id = 0;
  for (int position = 0; position < lines->GetMemberCount(0); ++position) {
    const std::uint32_t id = lines->GetMemberByPosition(0, position);
    if (items->GetItemKind(id) == kFlowBranch) branch_id = id;
  }
  ASSERT_NE(branch_id, 0u);
  const std::string before = BranchConditions(*items->GetBranching(branch_id));

  // The branch's box clicked.
  control->ClearSelection();
  DOSuperC* box = control->GetBoxList(0).FindByItem(branch_id);
  ASSERT_NE(box, nullptr);
  // A point inside the branch's diamond.
  const VRect bound = box->GetBoundRect();
  long sum_x = 0, sum_y = 0, hits = 0;
  for (int y = bound.top; y < bound.bottom; ++y)
    for (int x = bound.left; x < bound.right; ++x)
      if (box->HitTest(x, y)) sum_x += x, sum_y += y, ++hits;
  ASSERT_GT(hits, 0);
  const VPoint inside{static_cast<int>(sum_x / hits), static_cast<int>(sum_y / hits)};
  const VPoint at = box->GetCoord()->LPtoDPPoint(inside.x, inside.y);
  vt_test::ClickAt(canvas, wxPoint(at.x, at.y));
  ASSERT_EQ(control->GetSelectedBoxKind(), kBoxBranch) << "the click at " << at.x << "," << at.y;

  vt_test::ModalSteps steps;
  steps.Then([&](wxDialog* d) {
    auto* dialog = dynamic_cast<DlgEditConditionWxC*>(d);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(d->GetTitle().utf8_string(), "分岐条件の追加/削除");
    auto* name = wxDynamicCast(d->FindWindow(DlgEditConditionWxC::ID_NAME), wxTextCtrl);
    ASSERT_NE(name, nullptr);
    name->SetValue(wxString::FromUTF8("点数で分ける"));
    // The fixture's conditions with an empty cell get it filled in, as OK would ask.
    for (int row = 0; row < dialog->Table().Count(); ++row) {
      const CONDITION_ROW& r = dialog->Table().Rows()[static_cast<std::size_t>(row)];
      if (r.expression.empty()) TypeIntoGrid(dialog, 0, row, "I02=" + std::to_string(row));
      if (r.explanation.empty() || r.explanation == " ") TypeIntoGrid(dialog, 1, row, "row" + std::to_string(row));
    }
    const int loaded = dialog->Table().Count();
    TypeIntoGrid(dialog, 0, -1, "SCR >= 80");
    vt_test::Click(d, DlgEditConditionWxC::ID_PICK);  // the picker's step follows
    ASSERT_GE(dialog->Table().Count(), loaded + 2);
    const int picked = dialog->Table().Count() - 2;  // before the otherwise row
    EXPECT_EQ(dialog->Table().Rows()[static_cast<std::size_t>(picked)].expression, "I01<3");
    dialog->Grid()->grid().ClearSelection();
    dialog->Grid()->grid().SelectCell(0, picked);
    vt_test::Click(d, DlgEditConditionWxC::ID_UP);
    EXPECT_EQ(dialog->Table().Rows()[static_cast<std::size_t>(picked - 1)].expression, "I01<3");
    vt_test::Click(d, DlgEditConditionWxC::ID_COPY);
    EXPECT_EQ(dialog->Table().Rows()[static_cast<std::size_t>(picked)].expression, "I01<3_1");
    ui.QueueAnswer(platform::ui::IDYES);
    vt_test::Click(d, DlgEditConditionWxC::ID_DELETE);
    EXPECT_EQ(dialog->Table().Rows()[static_cast<std::size_t>(picked)].expression, "SCR >= 80");
    vt_test::Click(d, wxID_OK);
  });
  steps.Then([](wxDialog* d) {
    EXPECT_EQ(d->GetTitle().utf8_string(), "条件設定");
    auto* left = wxDynamicCast(d->FindWindow(DlgSlctCondAloneC::ID_LEFT), wxComboBox);
    auto* right = wxDynamicCast(d->FindWindow(DlgSlctCondAloneC::ID_RIGHT), wxComboBox);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    left->SetValue("I01");
    right->SetValue("3");
    vt_test::Click(d, wxID_OK);
  });

  // From the Edit menu of the flowchart's window.
  wxMenuBar* bar = child->GetMenuBar();
  ASSERT_NE(bar, nullptr);
  wxMenu* owner = nullptr;
  ASSERT_NE(bar->FindItem(WxIdOfCommand(kCommandBranchConditions), &owner), nullptr);
  int edit_menu = -1;
  for (std::size_t i = 0; i < bar->GetMenuCount(); ++i)
    if (bar->GetMenu(i) == owner) edit_menu = static_cast<int>(i);
  ASSERT_GE(edit_menu, 0);
  EXPECT_EQ(bar->GetMenuLabelText(static_cast<std::size_t>(edit_menu)).utf8_string(), "編集");
  CommandMainTarget target(frame);
  MessageTargetI* previous = SetMainWindowTarget(&target);
  wxCommandEvent command(wxEVT_MENU, WxIdOfCommand(kCommandBranchConditions));
  command.SetEventObject(child);
  child->GetEventHandler()->ProcessEvent(command);
  SetMainWindowTarget(previous);
  ASSERT_TRUE(steps.done()) << "the condition dialog and its picker ran";

  const DDBranchC* branch = items->GetBranching(branch_id);
  ASSERT_NE(branch, nullptr);
  const std::string after = BranchConditions(*branch);
  EXPECT_NE(after.find("[I01<3|I01<3][SCR>=80|SCR" + platform::text::Sjis("　") + ">=" + platform::text::Sjis("　") +
                       "80]"),
            std::string::npos)
      << after;
  EXPECT_EQ(branch->GetTitle(), platform::text::Sjis("点数で分ける"));
  ASSERT_TRUE(doc->Save());
  const std::string saved = ReadFileBytes(course / "f0000009.flw");
  EXPECT_NE(saved.find("I01<3"), std::string::npos);
  EXPECT_NE(saved.find("SCR>=80"), std::string::npos);
  EXPECT_EQ(saved.find("I01<3_1"), std::string::npos) << "the deleted copy is not saved";
  EXPECT_NE(saved.find(platform::text::Sjis("点数で分ける")), std::string::npos);

  // One undo takes the whole edit back.
  ASSERT_TRUE(control->CanUndo());
  ASSERT_TRUE(control->OnEditUndo());
  EXPECT_EQ(BranchConditions(*items->GetBranching(branch_id)), before);
  ASSERT_TRUE(control->OnEditRedo());
  EXPECT_EQ(BranchConditions(*items->GetBranching(branch_id)), after);

  SetSaveWithoutAsking(1);
  docs->CloseDocuments(false);
  SetSaveWithoutAsking(0);
  GetMaterialMan().SetCourseFolder("");
}

// ---- The question-set wizard ------------------------------------------------------------------------

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/radiobut.h>

#include "platform/fs/special_folders.h"
#include "storage/filemanager.h"
#include "wizard/gui/mirnwizarddlg.h"

namespace {

// The program folder's files the question-set generators copy, put where the program looks first
// (the per-user overlay), from the build's program folder.
void InstallGeneratorFiles() {
  const char* bin = std::getenv("VT_BIN_DIR");
  ASSERT_NE(bin, nullptr) << "VT_BIN_DIR is not set (ctest sets it)";
  std::string overlay;
  ASSERT_TRUE(platform::fs::ToNative(platform::fs::ProgramOverlayFolder(), overlay));
  fs::create_directories(overlay);
  for (const char* name : {"frame.scn", "mirnrty.html", "mirnrty.scn", "評価目標画面.html", "評価応答画面.html"})
    fs::copy_file(fs::path(bin) / fs::u8path(name), fs::path(overlay) / fs::u8path(name),
                  fs::copy_options::overwrite_existing);
}

int CountOf(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

}  // namespace

// The flowchart's "Mirn画面群" in the running main window: the wizard opens over the template
// folder of the settings, OK generates the screen group from the fixture template set, and the
// flowchart and the course tree show it; a cancelled wizard leaves neither an item nor a file.
TEST(VeltrinApp, TheFlowchartsQuestionSetRunsTheWizardOverTheTemplateFolder) {
  Installation inst;
  ASSERT_NO_FATAL_FAILURE(InstallGeneratorFiles());
  platform::ui::RecordingMessageUi ui;
  vt_test::TempDir dir;
  AppRun run(inst, &ui, /*openDocuments=*/false);
  ASSERT_TRUE(run.started());
  // Start-up installed the wizard's window and the screens' template save dialog.
  EXPECT_TRUE(HasMirnWizardWindow());
  ASSERT_NE(GetScreenDialogs(), nullptr);
  EXPECT_NE(dynamic_cast<WxMirnTemplateTextC*>(GetScreenDialogs()->MakeTemplateSave().get()), nullptr);
  wxDocManager* docs = run.app()->GetDocManager();
  MainFrameC* frame = run.app()->GetMainFrame();
  AppEnvManC& env = GetAppEnv();
  fs::copy(fs::path(VT_SOURCE_DIR) / "tests" / "wizard" / "data" / "mirnset", dir / "mirn", fs::copy_options::recursive);
  env.WriteIniString("SYSTEM", "DefaultMirnDir", vt_test::InternalPath(dir / "mirn"));
  // A new course from the main window: its main screen group opens in a flowchart.
  const fs::path courses = dir / "courses";
  const fs::path course = NewCourseFromTheMainWindow(frame, courses, "問題集の教材");
  ASSERT_TRUE(env.IsCurrentCourse(vt_test::InternalPath(course / "course.cap")));
  ASSERT_EQ(docs->GetDocuments().GetCount(), 1u);
  wxDocument* doc = static_cast<wxDocument*>(docs->GetDocuments().GetFirst()->GetData());
  auto* view = dynamic_cast<VFlowChartC*>(doc->GetFirstView());
  auto* chart = dynamic_cast<FlowChartDocumentC*>(doc);
  ASSERT_NE(view, nullptr);
  ASSERT_NE(chart, nullptr);
  view->Activate(true);
  FlowChartControllerC* control = view->Controller();
  ASSERT_NE(control, nullptr);
  auto* child = dynamic_cast<wxFrame*>(view->GetFrame());
  ASSERT_NE(child, nullptr);
  DFlowLineManC* lines = nullptr;
  DFlowDataManC* items = nullptr;
  ASSERT_TRUE(chart->Chart().GetManagers(&lines, &items));
  const auto insertQuestionSet = [&] {
    control->ClearSelection();
    control->SelectBox(true, -1, chart->Chart().GetBoxManager(0)->GetJunction(0, 0));
    wxCommandEvent event(wxEVT_MENU, WxIdOfCommand(kCommandNewQuestionSet));
    event.SetEventObject(child);
    child->GetEventHandler()->ProcessEvent(event);
  };
  const int members = lines->GetMemberCount(0);
  const auto flowFiles = [&] {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(course))
      if (entry.path().extension() == ".flw") names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  };
  const std::vector<std::string> filesBefore = flowFiles();

  // Cancelled: the new item and its new flow file go again.
  vt_test::ModalSteps steps;
  steps.Then([](wxDialog* dialog) {
    EXPECT_NE(dynamic_cast<DlgWizMirnC*>(dialog), nullptr);
    dialog->EndModal(wxID_CANCEL);
  });
  insertQuestionSet();
  EXPECT_TRUE(steps.done());
  EXPECT_EQ(lines->GetMemberCount(0), members);
  EXPECT_EQ(flowFiles(), filesBefore) << "no flow file is left behind";

  // OK: the dialog opens as the author first sees it and generates the screen group.
  std::string seen;
  steps.Then([&](wxDialog* dialog) {
    auto* wizard = dynamic_cast<DlgWizMirnC*>(dialog);
    if (wizard == nullptr) {
      ADD_FAILURE() << "the wizard";
      dialog->EndModal(wxID_CANCEL);
      return;
    }
    seen = dialog->GetTitle().utf8_string();
    auto checked = [dialog](int id) {
      wxWindow* window = dialog->FindWindow(id);
      if (auto* box = dynamic_cast<wxCheckBox*>(window)) return box->GetValue();
      if (auto* radio = dynamic_cast<wxRadioButton*>(window)) return radio->GetValue();
      ADD_FAILURE() << "control " << id;
      return false;
    };
    EXPECT_FALSE(checked(MirnWizardForm::kIdTitle));
    EXPECT_TRUE(checked(MirnWizardForm::kIdEvaluation));
    EXPECT_TRUE(checked(MirnWizardForm::kIdRetry));
    EXPECT_TRUE(checked(MirnWizardForm::kIdWrong));
    EXPECT_TRUE(dialog->FindWindow(MirnWizardForm::kIdEdit)->IsEnabled());
    // Retry off closes its options.
    auto* retry = dynamic_cast<wxCheckBox*>(dialog->FindWindow(MirnWizardForm::kIdRetry));
    retry->SetValue(false);
    wxCommandEvent toggled(wxEVT_CHECKBOX, MirnWizardForm::kIdRetry);
    toggled.SetEventObject(retry);
    retry->GetEventHandler()->ProcessEvent(toggled);
    EXPECT_FALSE(dialog->FindWindow(MirnWizardForm::kIdWrong)->IsEnabled());
    EXPECT_FALSE(dialog->FindWindow(MirnWizardForm::kIdNoRetryAfterCorrection)->IsEnabled());
    vt_test::Click(dialog, wxID_OK);
  });
  const std::size_t boxesBefore = ui.boxes().size();
  insertQuestionSet();
  EXPECT_TRUE(steps.done());
  EXPECT_EQ(seen, "MIRN");
  for (std::size_t i = boxesBefore; i < ui.boxes().size(); ++i)
    ADD_FAILURE() << "box: " << platform::text::ToUtf8Lossy(ui.boxes()[i].text);
  ASSERT_EQ(lines->GetMemberCount(0), members + 1);
  const std::uint32_t made = lines->GetMemberByPosition(0, 1);
  ASSERT_EQ(items->GetItemKind(made), kFlowSubFlow);
  const std::string group = items->GetItemName(made);
  // The flowchart's box carries the generated screen group's title.
  const std::shared_ptr<DFlwObjC> madeFlow = GetFileManager().GetAs<DFlwObjC>(kFileKindFlow, group);
  ASSERT_NE(madeFlow, nullptr);
  EXPECT_EQ(madeFlow->GetMethod(), 3);
  EXPECT_EQ(platform::text::ToUtf8Lossy(madeFlow->GetTitle()), "さんすう");
  EXPECT_EQ(items->GetItemTitle(made), madeFlow->GetTitle());
  EXPECT_NE(control->GetBoxList(0).FindByItem(made), nullptr);
  // The generated flow file holds a row per question screen, and its screens exist.
  const std::string generated = ReadFileBytes(course / (group + ".flw"));
  EXPECT_GE(CountOf(generated, "\td0"), 3) << generated;
  EXPECT_TRUE(fs::exists(course / "mirntemplate" / group));
  EXPECT_EQ(GetAppEnv().GetIniString("System", "MirnType"), "0");

  // The course tree shows the generated screen group once the main window has rebuilt it.
  DlgCtrlpanelTreeC* panel = frame->TreePanel();
  ASSERT_NE(panel, nullptr);
  SettleUntil([&] { return panel->Model().FindNodeByKey(group, 1) != 0; });
  EXPECT_NE(panel->Model().FindNodeByKey(group, 1), 0u) << group;

  ui.QueueAnswer(platform::ui::IDNO);  // the changes of the course need not be kept
  wxCommandEvent closeCourse(wxEVT_MENU, WxIdOfCommand(kCommandCloseCourse));
  closeCourse.SetEventObject(frame);
  frame->GetEventHandler()->ProcessEvent(closeCourse);
}

namespace {

// Every wxChoice below `window`, in creation order.
void CollectChoices(wxWindow* window, std::vector<wxChoice*>& found) {
  for (wxWindow* child : window->GetChildren()) {
    if (auto* choice = dynamic_cast<wxChoice*>(child)) found.push_back(choice);
    CollectChoices(child, found);
  }
}

// Chooses entry `index` of a list as the author does: the selection and its notification.
void ChooseEntry(wxChoice* choice, int index) {
  choice->SetSelection(index);
  wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
  event.SetEventObject(choice);
  event.SetInt(index);
  choice->GetEventHandler()->ProcessEvent(event);
}

}  // namespace

// The screens' template save dialog as start-up installs it: the three frame lists under the
// desktop's file dialog; a refused combination is told and the dialog opens again with the same
// name and choices, and an accepted one hands back the path and the choices.
#include "tests/support/stderr_capture.h"

TEST(VeltrinApp, TheScreenTemplateSaveDialogRefusesAFrameTakenTwiceAndOpensAgain) {
  Installation inst;
  platform::ui::RecordingMessageUi ui;
  vt_test::TempDir dir;
  AppRun run(inst, &ui, /*openDocuments=*/false);
  ASSERT_TRUE(run.started());
  ASSERT_NE(GetScreenDialogs(), nullptr);
  // The dialog opens again right after its name was set: the toolkit prints nothing.
  vt_test::StderrCapture captured;
  ASSERT_TRUE(captured.capturing());
  std::unique_ptr<DlgMirnTemplateTextC> save = GetScreenDialogs()->MakeTemplateSave();
  ASSERT_NE(save, nullptr);
  const std::string folder = vt_test::InternalPath(dir.path()) + "\\";
  save->SetData(platform::text::Sjis("選択肢型|*.html; *.htm|○×orアンケート型|*.html|このまま使用|*.html; *.htm||"),
                "html", platform::text::Sjis("画面"), platform::text::Sjis("画面テンプレートとして保存"), folder);
  save->SetFrameLists({"A", "B"}, {"p.gif"}, {});
  const fs::path target = dir.path() / "t1.html";

  vt_test::ModalSteps steps;
  std::vector<std::string> lists;
  steps.Then([&](wxDialog* dialog) {
    std::vector<wxChoice*> choices;
    CollectChoices(dialog, choices);
    if (choices.size() < 3) {
      ADD_FAILURE() << "the three frame lists, found " << choices.size();
      dialog->EndModal(wxID_CANCEL);
      return;
    }
    // The last three lists are the panel's: title, number, question.
    wxChoice* title = choices[choices.size() - 3];
    wxChoice* number = choices[choices.size() - 2];
    wxChoice* question = choices[choices.size() - 1];
    for (wxChoice* list : {title, number, question}) lists.push_back(list->GetString(list->GetCount() - 1).utf8_string());
    ChooseEntry(number, 1);
    ChooseEntry(question, 1);
    static_cast<wxFileDialog*>(dialog)->SetPath(wxString::FromUTF8(target.string()));
    vt_test::Click(dialog, wxID_OK);
  });
  int number_again = -1;
  steps.Then([&](wxDialog* dialog) {
    std::vector<wxChoice*> choices;
    CollectChoices(dialog, choices);
    if (choices.size() < 3) {
      dialog->EndModal(wxID_CANCEL);
      return;
    }
    number_again = choices[choices.size() - 2]->GetSelection();
    ChooseEntry(choices[choices.size() - 1], 2);
    vt_test::Click(dialog, wxID_OK);
  });
  const int result = save->DoModal(nullptr);
  EXPECT_TRUE(steps.done());
  // The closed file dialogs go a moment later.
  auto file_dialogs_left = [] {
    int left = 0;
    for (wxWindow* window : wxTopLevelWindows) left += dynamic_cast<wxFileDialog*>(window) != nullptr;
    return left;
  };
  SettleUntil([&] { return file_dialogs_left() == 0; });
  EXPECT_EQ(file_dialogs_left(), 0);
  EXPECT_EQ(captured.ToolkitWarnings(), std::vector<std::string>{});
  EXPECT_EQ(lists, (std::vector<std::string>{"画像枠　１　p.gif", "文字枠　２　B", "画像枠　１　p.gif"}));
  ASSERT_EQ(ui.boxes().size(), 1u);
  EXPECT_EQ(ui.boxes()[0].caption, "Veltrin");
  EXPECT_EQ(platform::text::ToUtf8Lossy(ui.boxes()[0].text), "「問題番号」と「問題」に同じ文字枠を選択する事はできません");
  EXPECT_EQ(number_again, 1) << "the choices stay when the dialog opens again";
  EXPECT_EQ(result, platform::ui::IDOK);
  EXPECT_EQ(save->GetPathName(), vt_test::InternalPath(target));
  const DlgMirnTemplateTextC::Choices chosen = save->GetChoices();
  EXPECT_EQ(chosen.number_frame, 1);
  EXPECT_EQ(chosen.item_frame, 2);
  EXPECT_EQ(chosen.title_frame, 0);
  EXPECT_EQ(chosen.number_text, "%d");
  EXPECT_EQ(chosen.item_text, "%s");
  EXPECT_EQ(save->GetMode(), 1);
}

// ---- Find and replace from the Edit menu ---------------------------------------------------------

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/evtloop.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "mainwnd/gui/finddlg.h"

namespace find_test {

// Course c0000001, main screen group f0000001 "Main": screens d0000001 "Apple one", d0000002
// "Banana", d0000003 "Apple two", then `extra` screens "Filler <n>" and last d0000009 "Omega".
void WriteFindCourse(coursetree_test::TreeCourse& course, int extra) {
  course.Cap("f0000001.flw", "Fruit");
  course.Flow("f0000001", "Main", [extra](flow_test::FlowBuilder& b) {
    b.Add(kFlowScreen, "d0000001", "Apple one");
    b.Add(kFlowScreen, "d0000002", "Banana");
    b.Add(kFlowScreen, "d0000003", "Apple two");
    for (int i = 0; i < extra; ++i)
      b.Add(kFlowScreen, coursetree_test::NumberedId('d', 100 + i), "Filler " + std::to_string(i));
    b.Add(kFlowScreen, "d0000009", "Omega");
  });
  for (const char* page : {"t0000001", "e0000001", "d0000001", "d0000002", "d0000003", "d0000009"}) course.Page(page);
  for (const char* screen : {"d0000001", "d0000002", "d0000003", "d0000009"}) course.Control(screen, false);
}

// The text, targets and button of the find dialog, then its Cancel once the search has run.
void SearchInDialog(wxDialog* dialog, const char* title, const char* text, const char* replacement, int button) {
  EXPECT_EQ(dialog->GetTitle().utf8_string(), title);
  auto* search = wxDynamicCast(dialog->FindWindow(DlgFind::ID_SEARCH_TEXT), wxTextCtrl);
  ASSERT_NE(search, nullptr);
  search->SetValue(wxString::FromUTF8(text));
  EXPECT_TRUE(dialog->FindWindow(DlgFind::ID_FIND_NEXT)->IsEnabled());
  if (replacement) {
    auto* replace = wxDynamicCast(dialog->FindWindow(DlgFind::ID_REPLACE_TEXT), wxTextCtrl);
    ASSERT_NE(replace, nullptr);
    replace->SetValue(wxString::FromUTF8(replacement));
  } else {
    EXPECT_EQ(dialog->FindWindow(DlgFind::ID_REPLACE_TEXT), nullptr) << "find shows no replacement";
  }
  vt_test::Click(dialog, button);
  if (dialog->IsModal()) vt_test::Click(dialog, wxID_CANCEL);
}

// The find dialog's script: each find dialog that opens takes the next step; the progress window
// runs by itself. A find dialog without a step is a failure and is cancelled.
class FindDialogSteps {
 public:
  FindDialogSteps& Then(std::function<void(wxDialog*)> step) {
    steps_.push_back(std::move(step));
    return *this;
  }
  bool done() const { return steps_.empty(); }

 private:
  int Enter(wxDialog* dialog) {
    if (!dynamic_cast<DlgFind*>(dialog)) return wxID_NONE;
    dialog->CallAfter([this, dialog] {
      if (steps_.empty()) {
        ADD_FAILURE() << "a find dialog nobody expected";
        dialog->EndModal(wxID_CANCEL);
        return;
      }
      auto step = std::move(steps_.front());
      steps_.pop_front();
      step(dialog);
      if (dialog->IsModal()) {
        ADD_FAILURE() << "the step left its dialog open";
        dialog->EndModal(wxID_CANCEL);
      }
    });
    return wxID_NONE;
  }
  std::deque<std::function<void(wxDialog*)>> steps_;
  vt_test::ModalHook hook_{[this](wxDialog* dialog) { return Enter(dialog); }};
};

// Windows on screen that press the progress window's Cancel as the search starts.
class CancellingWindows : public FindWindowsI {
 public:
  explicit CancellingWindows(FindWindowsI& real) : real_(real) {}
  int RunFindDialog(FindReplaceC& find) override { return real_.RunFindDialog(find); }
  int RunProgress(FIND_REQUEST& request, const std::function<void()>& step) override {
    return real_.RunProgress(request, [&request, &step, this] {
      for (wxWindow* window : wxTopLevelWindows) {
        auto* progress = dynamic_cast<DlgFindProcessing*>(window);
        if (!progress || !progress->IsModal()) continue;
        vt_test::Click(progress, wxID_CANCEL);
        buttonDisabled = !progress->FindWindow(wxID_CANCEL)->IsEnabled();
        pressed = true;
      }
      step();
      cancelled = request.cancel != 0;
    });
  }
  bool pressed = false;
  bool buttonDisabled = false;
  bool cancelled = false;

 private:
  FindWindowsI& real_;
};

}  // namespace find_test

// Find, find next and replace from the Edit menu of a document window: the first hit is a screen's
// name (the screen opens and its item is selected), F3 finds the next without the dialog, replace
// all renames both screens in the saved pages, and a miss is told after the wrap-around question.
TEST(VeltrinApp, FindAndReplaceRunFromTheEditMenu) {
  Installation inst;
  coursetree_test::TreeCourse course(inst.path("courses/c0000001"));
  find_test::WriteFindCourse(course, 0);
  platform::ui::RecordingMessageUi ui;
  AppRun run(inst, &ui, /*openDocuments=*/false);
  ASSERT_TRUE(run.started());
  // The walk through the dialogs prints nothing from the toolkit.
  vt_test::StderrCapture captured;
  ASSERT_TRUE(captured.capturing());
  MainFrameC* frame = run.app()->GetMainFrame();
  wxDocManager* docs = run.app()->GetDocManager();
  DlgCtrlpanelTreeC* panel = frame->TreePanel();
  ASSERT_TRUE(GetAppEnv().OpenCourseFolder(course.CapPath()));
  SendToMainWindow(UM_REBUILD_COURSE_TREE);
  const CourseTreeModelC& model = panel->Model();
  SendToMainWindow(UM_OPEN_SCREEN, AsWParam("f0000001"));
  ASSERT_EQ(docs->GetDocuments().GetCount(), 1u) << "the flowchart gives the window its Edit menu";
  wxMDIChildFrame* child = frame->GetActiveChild();
  ASSERT_NE(child, nullptr);
  wxMenuBar* bar = child->GetMenuBar();
  ASSERT_NE(bar, nullptr);
  wxMenu* edit = nullptr;
  for (int command : {kCommandFind, kCommandReplace, kCommandFindNext}) {
    wxMenu* holder = nullptr;
    ASSERT_NE(bar->FindItem(WxIdOfCommand(command), &holder), nullptr) << command;
    EXPECT_EQ(holder, bar->GetMenu(bar->FindMenu(wxString::FromUTF8("編集(&E)"))));
    edit = holder;
  }
  EXPECT_EQ(bar->FindItem(WxIdOfCommand(kCommandFindNext))->GetItemLabelText().utf8_string(), "次を検索");
  EXPECT_EQ(bar->FindItem(WxIdOfCommand(kCommandFindNext))->GetItemLabel().utf8_string(), "次を検索\tF3");
  ASSERT_NE(edit, nullptr);
  const auto menu = [frame](int command) {
    wxUpdateUIEvent update(WxIdOfCommand(command));
    update.Enable(false);
    frame->GetEventHandler()->ProcessEvent(update);
    EXPECT_TRUE(update.GetEnabled()) << "a course is open: " << command;
    wxCommandEvent event(wxEVT_MENU, WxIdOfCommand(command));
    event.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(event);
  };
  const auto selectedKey = [&] { return model.GetKey(model.SelectedNode()); };

  // Find: the first screen whose name holds the text; its screen opens.
  ui.Clear();
  {
    find_test::FindDialogSteps steps;
    steps.Then([](wxDialog* d) { find_test::SearchInDialog(d, "検索", "apple", nullptr, DlgFind::ID_FIND_NEXT); });
    menu(kCommandFind);
    EXPECT_TRUE(steps.done());
  }
  EXPECT_EQ(selectedKey(), "d0000001");
  const std::vector<std::string> files = OpenDocumentFiles(docs);
  ASSERT_EQ(files.size(), 2u);
  EXPECT_NE(files.back().find("d0000001"), std::string::npos) << files.back();
  EXPECT_TRUE(ui.boxes().empty());

  // F3 goes on without the dialog (no dialog is expected).
  {
    find_test::FindDialogSteps none;
    menu(kCommandFindNext);
  }
  EXPECT_EQ(selectedKey(), "d0000003");

  // Replace all: both screens are renamed and their pages saved with the new titles.
  {
    find_test::FindDialogSteps steps;
    steps.Then([](wxDialog* d) { find_test::SearchInDialog(d, "置換", "Apple", "Pear", DlgFind::ID_REPLACE_ALL); });
    menu(kCommandReplace);
    EXPECT_TRUE(steps.done());
  }
  EXPECT_TRUE(ui.boxes().empty()) << "replace all that replaced tells nothing";
  for (const char* screen : {"d0000001", "d0000003"}) {
    const std::string page = ReadFileBytes(course.folder() / screen / "text.html");
    EXPECT_NE(page.find("<title>Pear"), std::string::npos) << page;
    EXPECT_EQ(page.find("Apple"), std::string::npos) << page;
  }
  EXPECT_EQ(ReadFileBytes(course.folder() / "d0000002" / "text.html").find("Pear"), std::string::npos);
  EXPECT_EQ(model.FindItem(model.FindNodeByKey("d0000003", 1))->label, "Pear two");

  // A miss: the question to go on from the top, then the message; the dialog keeps its text.
  ui.QueueAnswer(platform::ui::IDYES);
  {
    find_test::FindDialogSteps steps;
    steps.Then([](wxDialog* d) { find_test::SearchInDialog(d, "検索", "Apple", nullptr, DlgFind::ID_FIND_NEXT); });
    menu(kCommandFind);
    EXPECT_TRUE(steps.done());
  }
  ASSERT_EQ(ui.boxes().size(), 2u);
  EXPECT_EQ(ui.boxes()[0].text, platform::text::Sjis("最後まで検索を行いました。最初から検索を行いますか？"));
  EXPECT_EQ(ui.boxes()[1].text, platform::text::Sjis("\"Apple\"が見つかりません。"));
  EXPECT_EQ(frame->Find().Values().searchText, "Apple");

  ui.SetDefaultAnswer(platform::ui::IDNO);
  docs->CloseDocuments(true);
  GetAppEnv().CloseCourse();
  EXPECT_EQ(captured.ToolkitWarnings(), std::vector<std::string>{});
}

// A search over 2,000 screens is cancelled with the progress window's button as it starts: the
// button only asks the search to stop, the search ends at its next item, the window goes, nothing
// is told, and the next search runs to its hit.
TEST(VeltrinApp, FindOverALargeCourseIsCancelledFromItsProgressWindow) {
  Installation inst;
  coursetree_test::TreeCourse course(inst.path("courses/c0000001"));
  find_test::WriteFindCourse(course, 2000);
  platform::ui::RecordingMessageUi ui;
  AppRun run(inst, &ui, /*openDocuments=*/false);
  ASSERT_TRUE(run.started());
  // The search and its progress window print nothing from the toolkit.
  vt_test::StderrCapture captured;
  ASSERT_TRUE(captured.capturing());
  MainFrameC* frame = run.app()->GetMainFrame();
  DlgCtrlpanelTreeC* panel = frame->TreePanel();
  ASSERT_TRUE(GetAppEnv().OpenCourseFolder(course.CapPath()));
  SendToMainWindow(UM_REBUILD_COURSE_TREE);
  const std::uint32_t selectedBefore = panel->Model().SelectedNode();
  FindWindowsI* real = SetFindWindowsOnScreen(nullptr);
  ASSERT_NE(real, nullptr);
  find_test::CancellingWindows cancelling(*real);
  SetFindWindowsOnScreen(&cancelling);
  {
    find_test::FindDialogSteps steps;
    steps.Then([](wxDialog* d) {
      auto* search = wxDynamicCast(d->FindWindow(DlgFind::ID_SEARCH_TEXT), wxTextCtrl);
      search->SetValue("Omega");
      vt_test::Click(d, DlgFind::ID_FIND_NEXT);
      if (d->IsModal()) vt_test::Click(d, wxID_CANCEL);
    });
    SendToMainWindow(UM_FIND_NEXT, 0, 0);
    EXPECT_TRUE(steps.done());
  }
  SetFindWindowsOnScreen(real);
  EXPECT_TRUE(cancelling.pressed);
  EXPECT_TRUE(cancelling.buttonDisabled) << "Cancel is pressed once";
  EXPECT_TRUE(cancelling.cancelled);
  EXPECT_EQ(panel->Model().SelectedNode(), selectedBefore) << "the search stopped before its hit";
  EXPECT_TRUE(ui.boxes().empty()) << "a cancelled search tells nothing";
  for (wxWindow* window : wxTopLevelWindows) EXPECT_EQ(dynamic_cast<DlgFindProcessing*>(window), nullptr);

  // The next search starts normally and finds the last screen.
  EXPECT_FALSE(frame->Find().IsBusy());
  wxCommandEvent next(wxEVT_MENU, WxIdOfCommand(kCommandFindNext));
  frame->GetEventHandler()->ProcessEvent(next);
  EXPECT_EQ(panel->Model().GetKey(panel->Model().SelectedNode()), "d0000009");
  EXPECT_TRUE(ui.boxes().empty());
  // Closing the screen the search opened, before it has been painted, prints nothing either.
  ui.SetDefaultAnswer(platform::ui::IDNO);
  run.app()->GetDocManager()->CloseDocuments(true);
  GetAppEnv().CloseCourse();
  EXPECT_EQ(captured.ToolkitWarnings(), std::vector<std::string>{});
}

// ---- The screen view's commands from the running main window ------------------------------------------


// In the running main window, on a screen of the fixture course: the frame insert bar's text button
// waits for a dragged rectangle on the page and makes a text frame there; the text-format bar's
// bold button makes the selected text frame bold in one undo step; the stacking bar's buttons
// reorder two frames; the screen menu's new background item opens the background dialog, and its
// click-area, sound and option items are there to be chosen.
TEST(VeltrinApp, TheScreenViewsCommandsRunFromTheMainWindowsBarsAndMenus) {
  using namespace screen_view_test;
  Installation inst;
  platform::ui::RecordingMessageUi ui;
  vt_test::TempDir dir;
  AppRun run(inst, &ui);
  ASSERT_TRUE(run.started());
  wxDocManager* docs = run.app()->GetDocManager();
  MainFrameC* frame = run.app()->GetMainFrame();
  FixtureScreen screen;
  ASSERT_NO_FATAL_FAILURE(screen.Open(run, dir.path()));
  VScreenViewC* view = screen.view;
  wxFrame* child = screen.child;
  ScreenViewControllerC* control = screen.control;
  wxWindow* canvas = screen.canvas;
  VCoordC* coord = view->GetCoord();
  ASSERT_NE(coord, nullptr);
  std::vector<DScnFrameC*> before;
  control->GetScreen()->CollectFrames(before);

  // Bar 3's text button, then a rectangle dragged on the page.
  frame->GetBar(3)->OnLeftClick(WxIdOfCommand(kCommandInsertTextFrame), false);
  ASSERT_NE(control->GetInsertHint(), nullptr) << "the text insert waits for its rectangle";
  EXPECT_EQ(control->GetInsertHint()->kind, kFrameText);
  auto click = [&](VPoint logical) {
    const VPoint at = coord->LPtoDPPoint(logical.x, logical.y);
    control->OnLButtonDown(0, at);
    control->OnLButtonUp(0, at);
    Settle(canvas);
  };
  // The press and release go straight to the view's controller: the pointer of the test display
  // is no part of what is tested here.
  const VPoint from = coord->LPtoDPPoint(64, 64);
  const VPoint to = coord->LPtoDPPoint(256, 160);
  control->OnLButtonDown(0, from);
  control->OnMouseMove(0, to);
  control->OnLButtonUp(0, to);
  Settle(canvas);
  std::vector<DScnFrameC*> frames;
  control->GetScreen()->CollectFrames(frames);
  ASSERT_EQ(frames.size(), before.size() + 1) << "sub-mode " << control->GetSubMode();
  DScnFrameC* text = frames.back();
  EXPECT_EQ(text->GetKind(), kFrameText);
  for (char c : std::string("abc")) {
    ASSERT_NE(view->GetEditorWindow(), nullptr);
    wxKeyEvent key(wxEVT_CHAR);
    key.m_keyCode = c;
    key.m_uniChar = c;
    key.SetEventObject(view->GetEditorWindow());
    view->GetEditorWindow()->GetEventHandler()->ProcessEvent(key);
  }
  click({700, 500});
  ASSERT_FALSE(control->IsEditingText());

  // Bar 6's bold button on the selected text frame.
  click({text->GetRect().left + 10, text->GetRect().top + 10});
  ASSERT_TRUE(control->IsSelectedFrameKind(kFrameText));
  FONT_INFO format;
  text->GetLayout()->GetFontInfo(format);
  ASSERT_EQ(format.bold, 0);
  frame->GetBar(6)->OnLeftClick(WxIdOfCommand(kCommandTextBold), false);
  text->GetLayout()->GetFontInfo(format);
  EXPECT_EQ(format.bold, 1) << "the frame's text is bold";
  EXPECT_TRUE(control->GetSelectedTextStyle(0));

  // Bar 4's buttons: the text frame goes to the back and comes to the front again.
  frame->GetBar(4)->OnLeftClick(WxIdOfCommand(kCommandSendToBack), false);
  frames.clear();
  control->GetScreen()->CollectFrames(frames);
  EXPECT_EQ(frames.front(), text);
  frame->GetBar(4)->OnLeftClick(WxIdOfCommand(kCommandBringToFront), false);
  frames.clear();
  control->GetScreen()->CollectFrames(frames);
  EXPECT_EQ(frames.back(), text);

  // The screen menu's items, and its background item opens the background dialog.
  wxMenuBar* bar = child->GetMenuBar();
  ASSERT_NE(bar, nullptr);
  for (int command : {kCommandScreenBackground, kCommandScreenSound, kCommandClickAreas, kCommandScreenOptions}) {
    SCOPED_TRACE(command);
    EXPECT_NE(bar->FindItem(WxIdOfCommand(command)), nullptr);
  }
  click({700, 500});
  std::string title;
  vt_test::ModalSteps steps;
  steps.Then([&](wxDialog* d) {
    title = d->GetTitle().utf8_string();
    d->EndModal(wxID_CANCEL);
  });
  SendCommand(child, kCommandScreenBackground);
  EXPECT_TRUE(steps.done());
  EXPECT_EQ(title, "背景の設定") << "the background dialog opened";

  SetSaveWithoutAsking(1);
  docs->CloseDocuments(false);
  SetSaveWithoutAsking(0);
  GetMaterialMan().SetCourseFolder("");
}


// ---- What a new user meets first: keys, enable states, message boxes, quitting ---------------------

#include <gtk/gtk.h>

namespace {

// Presses and releases a key with `modifiers` held, delivered to the top window of `window` the way
// the window system delivers a key: the focused widget first, then the window's menu keys.
void PressKey(wxWindow* window, guint keyval, guint modifiers) {
  GtkWidget* top = gtk_widget_get_toplevel(static_cast<GtkWidget*>(window->GetHandle()));
  GdkWindow* native = gtk_widget_get_window(top);
  ASSERT_NE(native, nullptr);
  GdkDisplay* display = gdk_window_get_display(native);
  GdkKeymapKey* keys = nullptr;
  gint count = 0;
  ASSERT_TRUE(gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyval, &keys, &count));
  ASSERT_GT(count, 0);
  for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
    GdkEvent* event = gdk_event_new(type);
    event->key.window = GDK_WINDOW(g_object_ref(native));
    event->key.send_event = TRUE;
    event->key.time = GDK_CURRENT_TIME;
    event->key.state = modifiers;
    event->key.keyval = keyval;
    event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
    event->key.group = static_cast<guint8>(keys[0].group);
    gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(display)));
    gtk_main_do_event(event);
    gdk_event_free(event);
  }
  g_free(keys);
  // The menus' states follow in idle time, as after a real press.
  wxTheApp->ProcessIdle();
}

}  // namespace

// Undo, redo and save by their keys while the flowchart has the focus, as from the menu.
TEST(VeltrinApp, TheEditingKeysWorkInTheFlowchart) {
  Installation inst;
  platform::ui::RecordingMessageUi ui;
  vt_test::TempDir dir;
  AppRun run(inst, &ui);
  ASSERT_TRUE(run.started());
  // The splash's time is over: a press while it shows only closes it, and the press is the test's.
  CSplashWnd::Hide();
  wxDocManager* docs = run.app()->GetDocManager();
  const fs::path course = CopyCourse1(dir);
  fs::copy_file(fs::path(VT_SOURCE_DIR) / "tests" / "flowfile" / "data" / "branches.flw", course / "f0000009.flw");
  ASSERT_TRUE(GetMaterialMan().SetCourseFolder(vt_test::InternalPath(course / "course.cap")));
  FlowchartWithNewScreen given;
  ASSERT_NO_FATAL_FAILURE(OpenFlowchartAndGiveAScreen(docs, course, given));
  auto* chart = dynamic_cast<FlowChartDocumentC*>(docs->GetCurrentDocument());
  ASSERT_NE(chart, nullptr);
  given.canvas->SetFocus();
  wxTheApp->ProcessIdle();
  const std::string saved = ReadFileBytes(course / "f0000009.flw");
  ASSERT_TRUE(given.control->CanUndo());
  ASSERT_FALSE(given.control->CanRedo());

  ASSERT_NO_FATAL_FAILURE(PressKey(given.canvas, GDK_KEY_z, GDK_CONTROL_MASK));
  EXPECT_FALSE(given.control->CanUndo()) << "Ctrl+Z takes the new screen back";
  EXPECT_TRUE(given.control->CanRedo());
  ASSERT_NO_FATAL_FAILURE(PressKey(given.canvas, GDK_KEY_y, GDK_CONTROL_MASK));
  EXPECT_TRUE(given.control->CanUndo()) << "Ctrl+Y puts it in again";
  EXPECT_FALSE(given.control->CanRedo());
  ASSERT_NE(chart->Chart().GetModifiedRaw(), 0);
  ASSERT_NO_FATAL_FAILURE(PressKey(given.canvas, GDK_KEY_s, GDK_CONTROL_MASK));
  EXPECT_EQ(chart->Chart().GetModifiedRaw(), 0) << "Ctrl+S saves";
  EXPECT_NE(ReadFileBytes(course / "f0000009.flw"), saved);

  SetSaveWithoutAsking(1);
  docs->CloseDocuments(false);
  SetSaveWithoutAsking(0);
  GetMaterialMan().SetCourseFolder("");
}

// In the running main window, a new text frame's in-place editor gets "abc", and the "b", selected
// with the keys, a size and a face chosen in the text-format bar: moving the caret with the arrow
// and End keys pressed in the editor, the bar shows the format at the caret each time (the editor
// reports it through the program's text-format sink).
TEST(VeltrinApp, TheTextFormatBarFollowsTheCaretInTheEditor) {
  using namespace screen_view_test;
  Installation inst;
  platform::ui::RecordingMessageUi ui;
  vt_test::TempDir dir;
  AppRun run(inst, &ui);
  ASSERT_TRUE(run.started());
  wxDocManager* docs = run.app()->GetDocManager();
  MainFrameC* frame = run.app()->GetMainFrame();
  TBarTextFormC* bar = frame->TextFormBar();
  ASSERT_NE(bar, nullptr);
  FixtureScreen screen;
  ASSERT_NO_FATAL_FAILURE(screen.Open(run, dir.path()));
  ScreenViewControllerC* control = screen.control;
  VCoordC* coord = screen.view->GetCoord();
  ASSERT_NE(coord, nullptr);
  frame->GetBar(3)->OnLeftClick(WxIdOfCommand(kCommandInsertTextFrame), false);
  const VPoint from = coord->LPtoDPPoint(64, 64);
  const VPoint to = coord->LPtoDPPoint(256, 160);
  control->OnLButtonDown(0, from);
  control->OnMouseMove(0, to);
  control->OnLButtonUp(0, to);
  Settle(screen.canvas);
  wxWindow* editor = screen.view->GetEditorWindow();
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(control->IsEditingText());
  editor->SetFocus();
  const auto type = [&](char c) {
    wxKeyEvent key(wxEVT_CHAR);
    key.m_keyCode = c;
    key.m_uniChar = c;
    key.SetEventObject(editor);
    editor->GetEventHandler()->ProcessEvent(key);
    Settle(screen.canvas);
  };
  // A key of the editor's own (Home, End) pressed in its window.
  const auto press = [&](int code, bool shift = false) {
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = code;
    key.m_shiftDown = shift;
    key.SetEventObject(editor);
    editor->GetEventHandler()->ProcessEvent(key);
    Settle(screen.canvas);
  };
  const auto shownSize = [&] { return bar->sizeCombo()->GetValue().Strip(wxString::both).utf8_string(); };
  const auto shownFace = [&] { return platform::ui::FromWx(bar->faceCombo()->GetValue().Strip(wxString::both)); };
  const auto choose = [&](wxComboBox* combo, int row) {
    ASSERT_GE(row, 0);
    combo->SetSelection(row);
    wxCommandEvent event(wxEVT_COMBOBOX, combo->GetId());
    event.SetEventObject(combo);
    event.SetInt(row);
    combo->HandleWindowEvent(event);
    Settle(screen.canvas);
  };
  for (char c : std::string("abc")) type(c);
  const std::string startSize = shownSize();
  const std::string startFace = shownFace();
  ASSERT_FALSE(startSize.empty());
  int sizeRow = -1, faceRow = -1;
  for (unsigned row = 0; row < bar->sizeCombo()->GetCount(); ++row)
    if (bar->sizeCombo()->GetString(row).Strip(wxString::both) == "20") sizeRow = static_cast<int>(row);
  for (unsigned row = 0; row < bar->faceCombo()->GetCount() && faceRow < 0; ++row)
    if (platform::ui::FromWx(bar->faceCombo()->GetString(row).Strip(wxString::both)) != startFace)
      faceRow = static_cast<int>(row);
  ASSERT_NE(startSize, "20");
  // The "b" selected, then given the size and the face.
  press(WXK_LEFT);
  press(WXK_LEFT, true);
  ASSERT_NO_FATAL_FAILURE(choose(bar->sizeCombo(), sizeRow));
  ASSERT_NO_FATAL_FAILURE(choose(bar->faceCombo(), faceRow));
  const std::string chosenFace = shownFace();
  ASSERT_NE(chosenFace, startFace);

  // The caret moved over the text: the bar shows the chosen format before the "b" and the start's
  // elsewhere (a face the fonts lack leaves the face box as it was, so the face is read where the
  // chosen one stands).
  const struct {
    int key;
    const char* where;
    bool chosen;
  } moves[] = {{WXK_RIGHT, "before the \"c\"", false},
               {WXK_LEFT, "before the \"b\"", true},
               {WXK_LEFT, "at the start", false},
               {WXK_RIGHT, "before the \"b\" again", true},
               {WXK_END, "at the end", false}};
  for (const auto& move : moves) {
    SCOPED_TRACE(move.where);
    press(move.key);
    EXPECT_EQ(shownSize(), move.chosen ? "20" : startSize);
    if (move.chosen) {
      EXPECT_EQ(shownFace(), chosenFace);
    }
  }

  SetSaveWithoutAsking(1);
  docs->CloseDocuments(false);
  SetSaveWithoutAsking(0);
  GetMaterialMan().SetCourseFolder("");
}

namespace {

// Whether the command is enabled for the menus and bars of `window`, asked the way they ask.
bool EnabledIn(wxWindow* window, int command) {
  wxUpdateUIEvent event(WxIdOfCommand(command));
  event.SetEventObject(window);
  window->GetEventHandler()->ProcessEvent(event);
  return !event.GetSetEnabled() || event.GetEnabled();
}

}  // namespace

// Without a course the editing and course commands are off, on the bars as in the menus; a new
// course's flowchart offers its insert commands at once.
TEST(VeltrinApp, CommandsAreOfferedOnlyWhereTheyWork) {
  Installation inst;
  platform::ui::RecordingMessageUi ui;
  AppRun run(inst, &ui, /*openDocuments=*/false);
  ASSERT_TRUE(run.started());
  MainFrameC* frame = run.app()->GetMainFrame();
  wxDocManager* docs = run.app()->GetDocManager();
  AppEnvManC& env = GetAppEnv();
  const fs::path courses = inst.path("courses");
  fs::create_directories(courses);
  env.WriteIniString("SYSTEM", "DefaultCourseDir", vt_test::InternalPath(courses));
  wxTheApp->ProcessIdle();

  wxToolBar* edit = frame->GetBar(kEditBarNumber);
  ASSERT_NE(edit, nullptr);
  for (int command : {kCommandUndo, kCommandRedo, kCommandCut, kCommandCopy, kCommandPaste, kCommandSaveAll}) {
    SCOPED_TRACE(command);
    if (edit->FindById(WxIdOfCommand(command))) {
      EXPECT_FALSE(edit->GetToolEnabled(WxIdOfCommand(command)));
    }
    EXPECT_FALSE(EnabledIn(frame, command));
  }
  EXPECT_FALSE(EnabledIn(frame, kCommandCourseCsv)) << "no course to take the information from";

  frame->CourseHost().SetNewCourseDialog([](NEW_COURSE_INFO& info) {
    info.name = platform::text::Sjis("テスト教材");
    return true;
  });
  wxCommandEvent newCourse(wxEVT_MENU, WxIdOfCommand(kCommandNewCourse));
  newCourse.SetEventObject(frame);
  frame->GetEventHandler()->ProcessEvent(newCourse);
  ASSERT_EQ(docs->GetDocuments().GetCount(), 1u);
  // Nothing clicked yet: the flowchart of the new course is the window the commands work on.
  for (int command : {kCommandNewGroup, kCommandNewScreen, kCommandNewBranch, kCommandEditEndScreen, kCommandCourseCsv}) {
    SCOPED_TRACE(command);
    EXPECT_TRUE(EnabledIn(frame, command));
  }

  ui.QueueAnswer(platform::ui::IDNO);
  wxCommandEvent close(wxEVT_MENU, WxIdOfCommand(kCommandCloseCourse));
  close.SetEventObject(frame);
  frame->GetEventHandler()->ProcessEvent(close);
}

// Quitting with a changed flowchart asks once whether to keep the course's changes; No closes the
// window and keeps the flow file as it was.
TEST(VeltrinApp, QuittingWithAChangeAsksOnce) {
  Installation inst;
  platform::ui::RecordingMessageUi ui;
  AppRun run(inst, &ui, /*openDocuments=*/false);
  ASSERT_TRUE(run.started());
  MainFrameC* frame = run.app()->GetMainFrame();
  wxDocManager* docs = run.app()->GetDocManager();
  const fs::path courses = inst.path("courses");
  NewCourseFromTheMainWindow(frame, courses, "テスト教材");
  ASSERT_EQ(docs->GetDocuments().GetCount(), 1u);
  auto* flow = dynamic_cast<FlowChartDocumentC*>(static_cast<wxDocument*>(docs->GetDocuments().GetFirst()->GetData()));
  ASSERT_NE(flow, nullptr);
  const fs::path file = courses / "c0000001" / fs::u8path(flow->Chart().GetObjectId() + ".flw");
  ASSERT_TRUE(fs::exists(file));
  const std::string before = ReadFileBytes(file);
  flow->Chart().SetDocModified();
  ASSERT_NE(flow->Chart().GetModifiedRaw(), 0);

  ui.Clear();
  ui.QueueAnswer(platform::ui::IDNO);
  ui.QueueAnswer(platform::ui::IDCANCEL);  // a second question would keep the window open
  EXPECT_TRUE(frame->Close(false));
  ASSERT_EQ(ui.boxes().size(), 1u);
  EXPECT_EQ(ui.boxes()[0].text, platform::text::Sjis("教材に変更があります。\n変更を保存しますか？"));
  EXPECT_EQ(docs->GetDocuments().GetCount(), 0u);
  EXPECT_EQ(ReadFileBytes(file), before);
}

namespace {

// The buttons of every GTK widget under `widget`, in the order they are packed.
void CollectButtons(GtkWidget* widget, std::vector<GtkButton*>& buttons) {
  if (GTK_IS_BUTTON(widget)) buttons.push_back(GTK_BUTTON(widget));
  if (!GTK_IS_CONTAINER(widget)) return;
  GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
  for (GList* child = children; child; child = child->next) CollectButtons(GTK_WIDGET(child->data), buttons);
  g_list_free(children);
}

// A button's label as the user reads it (without the mnemonic's underscore).
std::string ButtonText(GtkButton* button) {
  const char* label = gtk_button_get_label(button);
  std::string text = label ? label : "";
  text.erase(std::remove(text.begin(), text.end(), '_'), text.end());
  return text;
}

}  // namespace

// The program's message boxes have Japanese buttons whatever the desktop's language: each box's
// buttons, as the window system shows them, and the answer of the button clicked.
TEST(WxMessageUi, TheButtonsCarryTheProgramsJapaneseLabels) {
  vt_test::ScopedEnv language("LANGUAGE", "C");
  vt_test::WxSession session;
  ASSERT_TRUE(session.started());
  struct Row {
    std::uint32_t style;
    std::vector<std::string> labels;
    std::string click;
    int answer;
  };
  const Row rows[] = {
      {platform::ui::MB_OK, {"OK"}, "OK", platform::ui::IDOK},
      {platform::ui::MB_OKCANCEL, {"キャンセル", "OK"}, "キャンセル", platform::ui::IDCANCEL},
      {platform::ui::MB_YESNO, {"いいえ", "はい"}, "いいえ", platform::ui::IDNO},
      {platform::ui::MB_YESNOCANCEL | platform::ui::MB_ICONQUESTION, {"いいえ", "キャンセル", "はい"}, "はい",
       platform::ui::IDYES},
      {platform::ui::MB_RETRYCANCEL, {"キャンセル", "再試行"}, "再試行", platform::ui::IDRETRY},
  };
  platform::ui::WxMessageUi boxes;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.click);
    std::vector<std::string> shown;
    bool clicked = false;
    vt_test::ModalHook hook([&](wxDialog*) {
      wxTheApp->CallAfter([&] {
        GList* tops = gtk_window_list_toplevels();
        for (GList* top = tops; top; top = top->next) {
          if (!GTK_IS_MESSAGE_DIALOG(top->data) || !gtk_widget_get_visible(GTK_WIDGET(top->data))) continue;
          std::vector<GtkButton*> buttons;
          CollectButtons(GTK_WIDGET(top->data), buttons);
          for (GtkButton* button : buttons) shown.push_back(ButtonText(button));
          for (GtkButton* button : buttons)
            if (!clicked && ButtonText(button) == row.click) {
              clicked = true;
              gtk_button_clicked(button);
            }
          if (!clicked) gtk_dialog_response(GTK_DIALOG(top->data), GTK_RESPONSE_DELETE_EVENT);
        }
        g_list_free(tops);
      });
      return wxID_NONE;
    });
    const int answer = boxes.ShowBox("Veltrin", platform::text::Sjis("変更を保存しますか？"), row.style, nullptr);
    std::vector<std::string> expected = row.labels;
    std::sort(shown.begin(), shown.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(clicked);
    EXPECT_EQ(answer, row.answer);
  }
}

// ---- Screen printing from the main window -----------------------------------------------------

namespace {

// The folder chooser of the run: records what it was asked and gives a folder.
class PrintFolderChoice : public ChooserRunnerI {
 public:
  bool RunFile(const FileChooserRequest&, wxString*) override { return false; }
  bool RunFolder(const FolderChooserRequest& request, wxString* chosen, int*) override {
    titles.push_back(request.title.utf8_string());
    starts.push_back(request.start);
    *chosen = folder;
    return true;
  }
  wxString folder;
  std::vector<std::string> titles;
  std::vector<wxString> starts;
};

// Presses "中止" of the progress window as soon as it shows.
class AbortWhenProgressShows : public wxEventFilter {
 public:
  AbortWhenProgressShows() { wxEvtHandler::AddFilter(this); }
  ~AbortWhenProgressShows() override { wxEvtHandler::RemoveFilter(this); }
  int FilterEvent(wxEvent& event) override {
    auto* dialog = dynamic_cast<wxDialog*>(event.GetEventObject());
    if (event.GetEventType() == wxEVT_INIT_DIALOG && dialog && dialog->GetTitle().utf8_string() == "進捗経過...") {
      wxCommandEvent click(wxEVT_BUTTON, DlgProgressAbortC::kAbortId);
      click.SetEventObject(dialog);
      wxPostEvent(dialog, click);
      ++pressed;
    }
    return Event_Skip;
  }
  int pressed = 0;
};

// A failed check of wx is a failure of the test; the toolkit's own box would wait for a click.
void FailOnWxAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg) {
  ADD_FAILURE() << "wx check failed: " << cond.utf8_string() << " (" << msg.utf8_string() << ") in "
                << func.utf8_string() << " at " << file.utf8_string() << ":" << line;
}

// Routes wx's failed checks into failures of the running test while it lives.
class FailOnWxAsserts {
 public:
  FailOnWxAsserts() : previous_(wxSetAssertHandler(FailOnWxAssert)) {}
  ~FailOnWxAsserts() { wxSetAssertHandler(previous_); }
  FailOnWxAsserts(const FailOnWxAsserts&) = delete;
  FailOnWxAsserts& operator=(const FailOnWxAsserts&) = delete;

 private:
  wxAssertHandler_t previous_;
};

bool ScreenIsOpen(const std::string& id) {
  ViewTargetI* view = nullptr;
  SendToMainWindow(UM_FIND_VIEW, AsWParam(id.c_str()), AsLParam(&view));
  return view != nullptr;
}

}  // namespace

// With the item switched on, a course of two screens, one of them open: "画面の印刷" of the main
// window opens the options dialog, which without a printer destination offers only the files; OK
// asks for a folder starting in the pictures folder and the run writes one metafile a page into
// the folder named after the course, read back here through the metafile code. The screen opened
// only for the pictures is closed afterwards, the open one stays. A second run stopped with "中止"
// as the progress window shows writes nothing and reports no failure.
TEST(VeltrinApp, ScreenPrintingFromTheMainWindowWritesMetafilePages) {
  // A failed check of wx fails the test instead of opening a box nobody closes.
  FailOnWxAsserts failOnAsserts;
  Installation inst;
  fs::create_directories(inst.path("config/yelvo"));
  WriteFileBytes(inst.path("config/yelvo/vtnedit.ini"), "[System]\r\nPrintOfScreen=ON\r\n");
  platform::ui::RecordingMessageUi ui;
  AppRun run(inst, &ui, /*openDocuments=*/false);
  ASSERT_TRUE(run.started());
  MainFrameC* frame = run.app()->GetMainFrame();
  wxDocManager* docs = run.app()->GetDocManager();
  const fs::path courses = inst.path("courses");
  NewCourseFromTheMainWindow(frame, courses, "印刷の教材");
  ASSERT_EQ(docs->GetDocuments().GetCount(), 1u);
  wxDocument* doc = static_cast<wxDocument*>(docs->GetDocuments().GetFirst()->GetData());
  auto* view = dynamic_cast<VFlowChartC*>(doc->GetFirstView());
  auto* chart = dynamic_cast<FlowChartDocumentC*>(doc);
  ASSERT_NE(view, nullptr);
  ASSERT_NE(chart, nullptr);
  view->Activate(true);
  FlowChartControllerC* control = view->Controller();
  ASSERT_NE(control, nullptr);
  auto* child = dynamic_cast<wxFrame*>(view->GetFrame());
  ASSERT_NE(child, nullptr);
  ASSERT_NE(child->GetMenuBar()->FindItem(WxIdOfCommand(kCommandPrintScreens)), nullptr);
  DFlowLineManC* lines = nullptr;
  DFlowDataManC* items = nullptr;
  ASSERT_TRUE(chart->Chart().GetManagers(&lines, &items));
  for (int n = 0; n < 2; ++n) {
    control->ClearSelection();
    control->SelectBox(true, -1, chart->Chart().GetBoxManager(0)->GetJunction(0, 0));
    SendCommand(child, kCommandNewScreen);
  }
  const std::string first = items->GetItemName(lines->GetMemberByPosition(0, 1));
  const std::string second = items->GetItemName(lines->GetMemberByPosition(0, 2));
  ASSERT_EQ(first.size(), 8u);
  ASSERT_EQ(second.size(), 8u);
  // Whichever screens the insertions left open stay open; the others are opened only for the
  // pictures and closed again.
  const bool firstOpen = ScreenIsOpen(first), secondOpen = ScreenIsOpen(second);
  control->ClearSelection();

  vt_test::TempDir out;
  PrintFolderChoice folders;
  folders.folder = out.path().string();
  ChooserRunnerI* previousRunner = SetChooserRunner(&folders);
  std::string dialogState;
  vt_test::ModalSteps steps;
  steps.Then([&](wxDialog* dialog) {
    EXPECT_EQ(dialog->GetTitle().utf8_string(), "画面の印刷");
    auto* files = dynamic_cast<wxCheckBox*>(dialog->FindWindow(kScnPrintToFiles));
    auto* group = dynamic_cast<wxRadioButton*>(dialog->FindWindow(kScnPrintRangeGroup));
    auto* current = dynamic_cast<wxRadioButton*>(dialog->FindWindow(kScnPrintRangeCurrent));
    if (files == nullptr || group == nullptr || current == nullptr) {
      ADD_FAILURE() << "the dialog's controls";
      dialog->EndModal(wxID_CANCEL);
      return;
    }
    // No printer here: the files are the only output.
    dialogState = std::string(files->GetValue() ? "files" : "printer") + (files->IsEnabled() ? " open" : " fixed");
    // The whole screen group of the flowchart.
    group->SetValue(true);
    wxCommandEvent choose(wxEVT_RADIOBUTTON, kScnPrintRangeGroup);
    choose.SetEventObject(group);
    group->GetEventHandler()->ProcessEvent(choose);
    EXPECT_EQ(dialog->FindWindow(wxID_OK)->GetLabel().utf8_string(), "ﾌｧｲﾙ保存");
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    ok.SetEventObject(dialog->FindWindow(wxID_OK));
    dialog->GetEventHandler()->ProcessEvent(ok);
  });
  const std::size_t boxesBefore = ui.boxes().size();
  SendCommand(child, kCommandPrintScreens);
  EXPECT_TRUE(steps.done());
  EXPECT_EQ(dialogState, "files fixed");
  ASSERT_EQ(folders.titles.size(), 1u);
  EXPECT_EQ(folders.titles[0], "EMFファイル保存先フォルダの選択");
  EXPECT_EQ(vt_test::InternalPath(fs::path(folders.starts[0].utf8_string())),
            platform::fs::UserPicturesFolder());
  EXPECT_EQ(ui.boxes().size(), boxesBefore) << ui.boxes().back().text;
  const fs::path pages = out.path() / fs::u8path("印刷の教材");
  int w = 0, h = 0;
  FilePageSize(SplitPrintSizes("")[0], false, w, h);
  for (const auto& [name, id] : {std::pair{"p0001.emf", first}, std::pair{"p0002.emf", second}}) {
    SCOPED_TRACE(name);
    const std::string bytes = ReadFileBytes(pages / name);
    const std::span<const std::uint8_t> span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    int hmWidth = 0, hmHeight = 0;
    ASSERT_TRUE(MetafileFrameSize(span, hmWidth, hmHeight));
    EXPECT_EQ(hmWidth, MulDiv(w, 2540, 96));
    EXPECT_EQ(hmHeight, MulDiv(h, 2540, 96));
    std::string svg;
    ASSERT_TRUE(MetafileToSvg(span, svg));
    EXPECT_NE(svg.find("画面コード：" + id), std::string::npos);
  }
  EXPECT_FALSE(fs::exists(pages / "p0003.emf"));
  // The posted closes run with the main loop: the screen opened for printing goes, the other stays.
  wxTheApp->ProcessPendingEvents();
  EXPECT_EQ(ScreenIsOpen(first), firstOpen);
  EXPECT_EQ(ScreenIsOpen(second), secondOpen);

  // Again, stopped as the progress window shows: nothing is written and no failure is reported.
  fs::remove_all(pages);
  {
    AbortWhenProgressShows abort;
    steps.Then([](wxDialog* dialog) {
      wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
      ok.SetEventObject(dialog->FindWindow(wxID_OK));
      dialog->GetEventHandler()->ProcessEvent(ok);
    });
    SendCommand(child, kCommandPrintScreens);
    EXPECT_TRUE(steps.done());
    EXPECT_EQ(abort.pressed, 1);
  }
  EXPECT_EQ(ui.boxes().size(), boxesBefore);
  EXPECT_FALSE(fs::exists(pages / "p0001.emf"));
  EXPECT_FALSE(GetScnPrintMan().printing);
  SetChooserRunner(previousRunner);
  ui.QueueAnswer(platform::ui::IDNO);
  SendCommand(frame, kCommandCloseCourse);
}

// ---- Document window titles --------------------------------------------------------------------------

namespace {

// The flowchart's name dialog, answered with the next name of a list.
class NamingFlowDialogs : public FlowDialogsI {
 public:
  std::unique_ptr<DlgInputNameC> MakeInputName() override {
    struct Dialog : DlgInputNameC {
      explicit Dialog(std::string answer) : name(std::move(answer)) {}
      void SetData(const std::string& preset) override { shown = preset; }
      int DoModal(platform::ui::OwnerWindow) override { return platform::ui::IDOK; }
      std::string GetData() const override { return name; }
      std::string name, shown;
    };
    return std::make_unique<Dialog>(next);
  }
  std::string next;
};

// The caption of the window that shows the open document whose file ends in `ending`, "" when none.
std::string DocumentWindowTitle(wxDocManager* docs, const std::string& ending) {
  for (wxList::compatibility_iterator node = docs->GetDocuments().GetFirst(); node; node = node->GetNext()) {
    auto* doc = static_cast<wxDocument*>(node->GetData());
    const std::string file = platform::ui::InternalPathOf(doc->GetFilename());
    if (file.size() < ending.size() || file.compare(file.size() - ending.size(), ending.size(), ending) != 0) continue;
    wxView* view = doc->GetFirstView();
    if (view == nullptr || view->GetFrame() == nullptr) return "";
    return view->GetFrame()->GetLabel().utf8_string();
  }
  return "";
}

}  // namespace

// A document's window is titled with its name, " : " and its id: the new course's screen group
// carries its id as its name until it is renamed, and a rename started from the course tree
// retitles the open flowchart's window and the tree item.
TEST(VeltrinApp, ADocumentWindowIsTitledWithItsNameAndId) {
  Installation inst;
  platform::ui::RecordingMessageUi ui;
  ui.SetDefaultAnswer(platform::ui::IDNO);
  AppRun run(inst, &ui, /*openDocuments=*/false);
  ASSERT_TRUE(run.started());
  MainFrameC* frame = run.app()->GetMainFrame();
  wxDocManager* docs = run.app()->GetDocManager();
  NewCourseFromTheMainWindow(frame, inst.path("courses"), "テスト教材");
  wxTheApp->ProcessPendingEvents();
  ASSERT_EQ(docs->GetDocuments().GetCount(), 1u);
  DlgCtrlpanelTreeC* panel = frame->TreePanel();
  NamingFlowDialogs dialogs;
  FlowDialogsI* const previous = SetFlowDialogs(&dialogs);

  struct Row {
    const char* name;
    const char* rename_to;  // nullptr: as the course is made
    const char* title;
  };
  const Row rows[] = {
      {"a new screen group", nullptr, "f0000001 : f0000001"},
      {"renamed from the course tree", "さんすう", "さんすう : f0000001"},
      {"renamed again", "こくご", "こくご : f0000001"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::uint32_t node = panel->Model().FindNodeByKey("f0000001", 1);
    ASSERT_NE(node, 0u);
    if (row.rename_to != nullptr) {
      dialogs.next = platform::text::Sjis(row.rename_to);
      panel->Tree()->SelectItem(TreeItemOf(panel->Model().GetHandle(node)));
      SendCommand(frame, kCommandTreeRename);
      wxTheApp->ProcessPendingEvents();
    }
    EXPECT_EQ(DocumentWindowTitle(docs, "f0000001.flw"), row.title);
    if (row.rename_to != nullptr) {
      EXPECT_EQ(panel->Tree()->GetItemText(TreeItemOf(panel->Model().GetHandle(node))).utf8_string(), row.rename_to);
    }
  }
  SetFlowDialogs(previous);
  SendCommand(frame, kCommandCloseCourse);
}

// ---- Find and replace in the texts of screens ---------------------------------------------------------

namespace find_text_test {

// A page with one text frame per text, one under the other.
std::string PageWithTextFrames(const std::vector<std::string>& texts) {
  std::string body;
  int top = 10;
  for (std::size_t i = 0; i < texts.size(); ++i, top += 60) {
    body += "<DIV ID=\"Frame" + std::to_string(i + 1) + "\" style=\"position:absolute; left:10px; top:" +
            std::to_string(top) + "px; width:300px; height:40px\">" + texts[i] + "</DIV>\r\n";
  }
  return "<HTML>\r\n<HEAD>\r\n<TITLE>t</TITLE>\r\n</HEAD>\r\n<BODY>\r\n" + body + "</BODY>\r\n</HTML>\r\n";
}

// The text selected in the open text editor of the screen `id`; "" when it has none open.
std::string SelectedTextOf(wxDocManager* docs, const std::string& id) {
  VScreenViewC* view = screen_clipboard_test::OpenScreenView(docs, id);
  ScreenViewControllerC* control = view != nullptr ? view->Controller() : nullptr;
  CtrlStrEditorC* editor = control != nullptr ? control->GetTextEditor() : nullptr;
  std::string text;
  if (editor != nullptr && control->GetEditedLayout() != nullptr) editor->document().GetSelectedText(text);
  return text;
}

int Count(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

}  // namespace find_text_test

// From the Edit menu, over screens that are not open: find stops at the text frame of a closed
// screen, which opens with the hit selected in its text editor; replace all then changes every
// frame text, the one being edited included, and the message file of a screen with answers, and
// the saved pages and kr.msg hold the replacements.
TEST(VeltrinApp, FindAndReplaceReachTheTextFramesAndMessagesOfClosedScreens) {
  using find_text_test::Count;
  Installation inst;
  coursetree_test::TreeCourse course(inst.path("courses/c0000001"));
  course.Cap("f0000001.flw", "Orchard");
  course.Flow("f0000001", "Main", [](flow_test::FlowBuilder& b) {
    b.Add(kFlowScreen, "d0000001", "Alpha");
    b.Add(kFlowScreen, "d0000002", "Beta");
    b.Add(kFlowScreen, "d0000003", "Gamma");
  });
  for (const char* page : {"t0000001", "e0000001"}) course.Page(page);
  const fs::path folder = course.folder();
  WriteFileBytes(folder / "d0000001" / "text.html", find_text_test::PageWithTextFrames({"Nothing to see"}));
  WriteFileBytes(folder / "d0000002" / "text.html",
                 find_text_test::PageWithTextFrames({"Only apples", "A Cherry pie, a cherry tart"}));
  WriteFileBytes(folder / "d0000003" / "text.html", find_text_test::PageWithTextFrames({"Cherry jam"}));
  course.Control("d0000001", false);
  course.Control("d0000002", false);
  course.Control("d0000003", true);
  WriteFileBytes(folder / "d0000003" / "kr.msg", "1,Well done\r\n2,Cherry is the answer\r\n");

  platform::ui::RecordingMessageUi ui;
  AppRun run(inst, &ui, /*openDocuments=*/false);
  ASSERT_TRUE(run.started());
  // Finding, replacing and saving print nothing from the toolkit.
  vt_test::StderrCapture captured;
  ASSERT_TRUE(captured.capturing());
  MainFrameC* frame = run.app()->GetMainFrame();
  wxDocManager* docs = run.app()->GetDocManager();
  const CourseTreeModelC& model = frame->TreePanel()->Model();
  ASSERT_TRUE(GetAppEnv().OpenCourseFolder(course.CapPath()));
  SendToMainWindow(UM_REBUILD_COURSE_TREE);
  SendToMainWindow(UM_OPEN_SCREEN, AsWParam("f0000001"));
  ASSERT_EQ(docs->GetDocuments().GetCount(), 1u) << "the flowchart gives the window its Edit menu";
  const auto menu = [frame](int command) {
    wxUpdateUIEvent update(WxIdOfCommand(command));
    update.Enable(false);
    frame->GetEventHandler()->ProcessEvent(update);
    EXPECT_TRUE(update.GetEnabled()) << command;
    SendCommand(frame, command);
  };

  // Find: the second frame of "Beta" holds the text; the screen opens with the hit selected.
  ui.Clear();
  {
    find_test::FindDialogSteps steps;
    steps.Then([](wxDialog* d) { find_test::SearchInDialog(d, "検索", "cherry", nullptr, DlgFind::ID_FIND_NEXT); });
    menu(kCommandFind);
    EXPECT_TRUE(steps.done());
  }
  EXPECT_TRUE(ui.boxes().empty());
  EXPECT_EQ(model.GetKey(model.SelectedNode()), "d0000002");
  ASSERT_NE(screen_clipboard_test::OpenScreenView(docs, "d0000002"), nullptr) << "the screen with the hit opens";
  EXPECT_EQ(find_text_test::SelectedTextOf(docs, "d0000002"), "Cherry");
  EXPECT_EQ(screen_clipboard_test::OpenScreenView(docs, "d0000003"), nullptr) << "the search stopped at its hit";

  // F3: the second hit in the same frame is selected next.
  menu(kCommandFindNext);
  EXPECT_EQ(model.GetKey(model.SelectedNode()), "d0000002");
  EXPECT_EQ(find_text_test::SelectedTextOf(docs, "d0000002"), "cherry");

  // Replace all, then save: every frame text and the message file hold the replacement.
  {
    find_test::FindDialogSteps steps;
    steps.Then([](wxDialog* d) { find_test::SearchInDialog(d, "置換", "Cherry", "Plum", DlgFind::ID_REPLACE_ALL); });
    menu(kCommandReplace);
    EXPECT_TRUE(steps.done());
  }
  EXPECT_TRUE(ui.boxes().empty()) << "replace all that replaced tells nothing";
  menu(kCommandSaveAll);
  screen_view_test::Settle(nullptr);
  const std::string beta = ReadFileBytes(folder / "d0000002" / "text.html");
  EXPECT_EQ(Count(beta, "Plum"), 2) << beta;
  EXPECT_EQ(Count(beta, "herry"), 0) << beta;
  EXPECT_EQ(Count(beta, "apples"), 1) << "the frame without the text is kept: " << beta;
  const std::string gamma = ReadFileBytes(folder / "d0000003" / "text.html");
  EXPECT_EQ(Count(gamma, "Plum"), 1) << gamma;
  EXPECT_EQ(Count(gamma, "jam"), 1) << gamma;
  EXPECT_EQ(Count(gamma, "Cherry"), 0) << gamma;
  const std::string messages = ReadFileBytes(folder / "d0000003" / "kr.msg");
  EXPECT_NE(messages.find("Plum is the answer"), std::string::npos) << messages;
  EXPECT_NE(messages.find("Well done"), std::string::npos) << messages;
  EXPECT_EQ(messages.find("Cherry"), std::string::npos) << messages;
  EXPECT_EQ(ReadFileBytes(folder / "d0000001" / "text.html"), find_text_test::PageWithTextFrames({"Nothing to see"}))
      << "a screen without the text is neither opened nor saved";

  ui.SetDefaultAnswer(platform::ui::IDNO);
  docs->CloseDocuments(true);
  GetAppEnv().CloseCourse();
  EXPECT_EQ(captured.ToolkitWarnings(), std::vector<std::string>{});
}

// ---- The answer-area property sheet --------------------------------------------------------------

#include <wx/radiobut.h>

#include "core/controls/gui/spsheet_window.h"
#include "core/pendingrequests.h"
#include "learning/ansforminfo.h"
#include "learning/gui/ansforminfodlg.h"
#include "learning/gui/ansformlearndlg.h"
#include "learning/gui/ansformsheetdlg.h"
#include "learning/gui/findlearndlg.h"
#include "markup/screenfiles/krmobj.h"

namespace ansform_sheet_test {

// Turns screen `id` of `course` into one with answers: a page with a radio column, a combo box and
// a one-line input (in that order) as the program writes them, and a learning-control file with
// their three columns.
void MakeAnswerScreen(const fs::path& course, const std::string& id) {
  WriteFileBytes(course / id / "text.html",
                 "<HTML>\r\n<HEAD>\r\n<TITLE>t</TITLE>\r\n</HEAD>\r\n<BODY>\r\n<FORM NAME=\"answercolumn\">\r\n"
                 "<DIV style=\"position:absolute; left:10px; top:40px; width:200px\"><INPUT TYPE=\"radio\" NAME=\"m_1_1\" "
                 "VALUE=\"ringo\">ringo<BR><INPUT TYPE=\"radio\" NAME=\"m_1_1\" VALUE=\"mikan\">mikan</DIV>\r\n"
                 "<DIV style=\"position:absolute; left:10px; top:120px\"><SELECT NAME=\"m_3_2\" SIZE=\"1\">"
                 "<OPTION VALUE=\"a\">a</OPTION><OPTION VALUE=\"b\">b</OPTION></SELECT></DIV>\r\n"
                 "<DIV style=\"position:absolute; left:10px; top:160px\"><INPUT TYPE=\"text\" NAME=\"m_5_3\" "
                 "SIZE=\"10\"></DIV>\r\n</FORM>\r\n</BODY>\r\n</HTML>\r\n");
  DScnObjC control;
  control.SetFullPath(vt_test::InternalPath(course / id / "frame.scn"));
  if (fs::exists(course / id / "frame.scn")) {
    ASSERT_TRUE(control.Load());
  }
  FDScnAnssC columns;
  for (int kind : {0, 2, 5}) {
    FDScnAnswerC column;
    column.FormatPtr()->form_code = AnswerKindToCode(kind);
    columns.AddCopy(&column);
  }
  control.SetAnswers(&columns, nullptr);
  std::string bytes;
  ASSERT_TRUE(control.BuildBytes(bytes));
  WriteFileBytes(course / id / "frame.scn", bytes);
}

// The screen's learning-control file as saved.
void LoadControl(const fs::path& course, const std::string& id, DScnObjC& control) {
  control.SetFullPath(vt_test::InternalPath(course / id / "frame.scn"));
  ASSERT_TRUE(control.Load());
}

void ChooseKind(wxWindow* page, int id) {
  auto* radio = wxDynamicCast(page->FindWindow(id), wxRadioButton);
  ASSERT_NE(radio, nullptr) << id;
  radio->SetValue(true);
  wxCommandEvent event(wxEVT_RADIOBUTTON, id);
  event.SetInt(1);
  event.SetEventObject(radio);
  radio->GetEventHandler()->ProcessEvent(event);
}

void TypeIntoCell(SpSheetWindow* window, int column, int row, const std::string& text) {
  window->grid().BeginEdit(column, row);
  auto* editor = wxDynamicCast(window->editorWindow(), wxTextCtrl);
  ASSERT_NE(editor, nullptr);
  editor->SetValue(platform::ui::ToWx(text));
  ASSERT_TRUE(window->grid().EndEdit());
}

// A key pressed at the sheet, as its character hook sees it; `repeat` for the repeats of a held key.
class SheetKey : public wxKeyEvent {
 public:
  SheetKey(int key, bool control, bool repeat) : wxKeyEvent(wxEVT_CHAR_HOOK) {
    m_keyCode = key;
    SetControlDown(control);
    m_isRepeat = repeat;
  }
};

void PressKey(wxWindow* sheet, int key, bool control, bool repeat) {
  SheetKey event(key, control, repeat);
  event.SetEventObject(sheet);
  sheet->GetEventHandler()->ProcessEvent(event);
}

// Counts the learning-control find dialogs that open.
class FindLearnCounter {
 public:
  int opened = 0;

 private:
  vt_test::ModalHook hook_{[this](wxDialog* dialog) {
    if (dynamic_cast<DlgFindLearn*>(dialog) != nullptr) ++opened;
    return wxID_NONE;
  }};
};

}  // namespace ansform_sheet_test

// A flowchart's screen with three answer columns, its box clicked and the property command: the
// program's sheet opens with tabs "1" to "3" and "応答処理"; a kind changed, an expected answer
// typed, a decision row picked, OK; the saved frame.scn and page hold them. Ctrl+F held down in
// the sheet opens one find dialog.
TEST(VeltrinApp, TheAnswerAreaSheetOpensFromTheFlowchartAndSavesItsEdits) {
  using namespace ansform_sheet_test;
  Installation inst;
  platform::ui::RecordingMessageUi ui;
  vt_test::TempDir dir;
  AppRun run(inst, &ui);
  ASSERT_TRUE(run.started());
  // The walk through the dialogs prints nothing from the toolkit.
  vt_test::StderrCapture captured;
  ASSERT_TRUE(captured.capturing());
  ASSERT_EQ(GetScreenPropertyDialogs(), GetLearningDialogs());
  wxDocManager* docs = run.app()->GetDocManager();
  MainFrameC* frame = run.app()->GetMainFrame();
  const fs::path course = CopyCourse1(dir);
  fs::copy_file(fs::path(VT_SOURCE_DIR) / "tests" / "flowfile" / "data" / "branches.flw", course / "f0000009.flw");
  ASSERT_TRUE(GetMaterialMan().SetCourseFolder(vt_test::InternalPath(course / "course.cap")));
  FlowchartWithNewScreen given;
  ASSERT_NO_FATAL_FAILURE(OpenFlowchartAndGiveAScreen(docs, course, given));
  const std::string screen = given.screen;
  ASSERT_TRUE(GetFileManager().CloseId(screen));
  ASSERT_NO_FATAL_FAILURE(MakeAnswerScreen(course, screen));
  DScnObjC before;
  ASSERT_NO_FATAL_FAILURE(LoadControl(course, screen, before));
  std::vector<DECISION_INFO> decisionsBefore;
  before.GetControlList(decisionsBefore);

  const auto openProperties = [&] {
    vt_test::ClickAt(given.canvas, wxPoint(given.middle.x, given.middle.y));
    ASSERT_TRUE(given.control->IsSelectingParts());
    wxCommandEvent properties(wxEVT_MENU, WxIdOfCommand(kCommandProperties));
    properties.SetEventObject(frame);
    CommandMainTarget target(frame);
    MessageTargetI* previous = SetMainWindowTarget(&target);
    frame->GetEventHandler()->ProcessEvent(properties);
    SetMainWindowTarget(previous);
  };

  FindLearnCounter finds;
  int decisionsShown = -1;
  {
    vt_test::ModalSteps steps;
    steps.Then([&](wxDialog* d) {
      auto* sheet = dynamic_cast<AnsformSheetWxC*>(d);
      ASSERT_NE(sheet, nullptr) << "the program's answer-area sheet";
      EXPECT_EQ(d->GetTitle().utf8_string(), "学習制御");
      std::vector<std::string> tabs;
      for (std::size_t i = 0; i < sheet->Book()->GetPageCount(); ++i)
        tabs.push_back(sheet->Book()->GetPageText(i).utf8_string());
      EXPECT_EQ(tabs, (std::vector<std::string>{"1", "2", "3", "応答処理"}));
      ASSERT_EQ(sheet->InfoPageCount(), 3);
      EXPECT_TRUE(sheet->InfoPage(0)->IsStarted()) << "the first page shows";
      EXPECT_FALSE(sheet->InfoPage(1)->IsStarted()) << "the others start when chosen";

      // The combo box of column 2 becomes a list box.
      sheet->Book()->SetSelection(1);
      ASSERT_TRUE(sheet->InfoPage(1)->IsStarted());
      ChooseKind(sheet->InfoPage(1), AnswerKindRadioId(3));
      // An expected answer for column 1.
      sheet->Book()->SetSelection(0);
      TypeIntoCell(sheet->InfoPage(0)->ExpectedGrid(), kExpContent, 0, "ringo");
      // A decision row through the condition picker.
      sheet->Book()->SetSelection(3);
      ASSERT_TRUE(sheet->ResponsePage()->Started());
      vt_test::Click(sheet->ResponsePage(), DlgAnsformLearnC::ID_CONDITION);
      decisionsShown = sheet->ResponsePage()->Model().DecisionCount();

      // Ctrl+F held down: one find dialog, however often the key repeats.
      PressKey(d, 'F', true, false);
      for (int i = 0; i < 3; ++i) PressKey(d, 'F', true, true);
      vt_test::Click(d, wxID_OK);
    });
    steps.Then([](wxDialog* d) { vt_test::Click(d, wxID_OK); });  // the condition picker
    steps.Then([](wxDialog* d) {                                   // Ctrl+F's find dialog
      EXPECT_EQ(d->GetTitle().utf8_string(), "学習制御の検索");
      vt_test::Click(d, wxID_CANCEL);
      if (d->IsModal()) d->EndModal(wxID_CANCEL);
    });
    openProperties();
    EXPECT_TRUE(steps.done());
  }
  EXPECT_EQ(finds.opened, 1) << "a held Ctrl+F opens one find dialog";
  EXPECT_EQ(decisionsShown, static_cast<int>(decisionsBefore.size()) + 1);

  DScnObjC saved;
  ASSERT_NO_FATAL_FAILURE(LoadControl(course, screen, saved));
  FDScnAnssC columns;
  std::unique_ptr<FDScnAnswerC> click;
  saved.GetAnswers(columns, click);
  ASSERT_EQ(columns.GetCount(), 3);
  EXPECT_EQ(columns.GetAt(1)->FormatPtr()->form_code, AnswerKindToCode(3)) << "the kind changed";
  EXPANS_ITEM item;
  ASSERT_TRUE(columns.GetAt(0)->GetExpectedList()->GetAt(0, &item));
  EXPECT_EQ(item.text1, "ringo");
  std::vector<DECISION_INFO> decisions;
  saved.GetControlList(decisions);
  EXPECT_EQ(decisions.size(), decisionsBefore.size() + 1) << "the decision row";
  const std::string page = ReadFileBytes(course / fs::u8path(screen) / "text.html");
  EXPECT_NE(page.find("m_4_2"), std::string::npos) << "the page writes column 2 as a list box: " << page;

  SetSaveWithoutAsking(1);
  docs->CloseDocuments(false);
  SetSaveWithoutAsking(0);
  GetMaterialMan().SetCourseFolder("");
  EXPECT_EQ(captured.ToolkitWarnings(), std::vector<std::string>{});
}

// The Edit menu's replace over a course whose two screens with answers hold the text only in their
// messages: the main find dialog opens the first screen's sheet, which searches at once and opens
// its own replace dialog; everything is replaced there, the next search finds nothing more in
// the screen and asks whether to go on; Yes closes the sheet with OK and the main find dialog goes
// on to the second screen, and so on to the end. Both screens' message files hold the replacement.
TEST(VeltrinApp, ACourseWideSearchGoesThroughTheSheetsOfScreensInTurn) {
  using namespace ansform_sheet_test;
  Installation inst;
  coursetree_test::TreeCourse course(inst.path("courses/c0000001"));
  course.Cap("f0000001.flw", "Orchard");
  course.Flow("f0000001", "Main", [](flow_test::FlowBuilder& b) {
    b.Add(kFlowScreen, "d0000001", "Alpha");
    b.Add(kFlowScreen, "d0000002", "Beta");
  });
  for (const char* page : {"t0000001", "e0000001", "d0000001", "d0000002"}) course.Page(page);
  course.Control("d0000001", false);
  course.Control("d0000002", false);
  const fs::path folder = course.folder();
  for (const char* screen : {"d0000001", "d0000002"}) {
    course.Control(screen, true);
    ASSERT_NO_FATAL_FAILURE(MakeAnswerScreen(folder, screen));
  }
  WriteFileBytes(folder / "d0000001" / "kr.msg", "1,Cherry pie\r\n2,Well done\r\n");
  WriteFileBytes(folder / "d0000002" / "kr.msg", "1,A cherry tart\r\n2,Cherry jam\r\n");

  platform::ui::RecordingMessageUi ui;
  ui.SetDefaultAnswer(platform::ui::IDYES);
  AppRun run(inst, &ui, /*openDocuments=*/false);
  ASSERT_TRUE(run.started());
  // The walk through the dialogs prints nothing from the toolkit.
  vt_test::StderrCapture captured;
  ASSERT_TRUE(captured.capturing());
  MainFrameC* frame = run.app()->GetMainFrame();
  wxDocManager* docs = run.app()->GetDocManager();
  ASSERT_TRUE(GetAppEnv().OpenCourseFolder(course.CapPath()));
  SendToMainWindow(UM_REBUILD_COURSE_TREE);
  SendToMainWindow(UM_OPEN_SCREEN, AsWParam("f0000001"));
  ASSERT_EQ(docs->GetDocuments().GetCount(), 1u);

  // The main find dialog: the first one is filled in; the later ones search by themselves and
  // the last, which ends without a hit, is closed once it has said so.
  int mainOpened = 0;
  int mainClosed = 0;
  std::vector<std::string> sheetsSearched;
  int learnOpened = 0;
  const std::string notFound = platform::text::Sjis("見つかりません");
  const auto told = [&](const std::string& part) {
    int count = 0;
    for (const auto& box : ui.boxes()) count += box.text.find(part) != std::string::npos;
    return count;
  };
  // The later main find dialogs, each with the misses told before it opened: one ends once it has
  // told of a miss itself. A timer looks, so that the dialogs' own searches run undisturbed.
  std::map<wxDialog*, int> waiting;
  wxTimer poll;
  poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    for (auto it = waiting.begin(); it != waiting.end();) {
      if (it->first->IsModal() && told(notFound) > it->second) {
        it->first->EndModal(wxID_CANCEL);
        it = waiting.erase(it);
      } else {
        ++it;
      }
    }
  });
  poll.Start(20);
  vt_test::ModalHook hook(
      [&](wxDialog* d) {
        if (dynamic_cast<DlgFind*>(d) != nullptr) {
          if (++mainOpened == 1) {
            d->CallAfter([d] { find_test::SearchInDialog(d, "置換", "Cherry", "Plum", DlgFind::ID_REPLACE_NEXT); });
          } else {
            waiting[d] = told(notFound);
          }
        } else if (auto* sheet = dynamic_cast<AnsformSheetWxC*>(d)) {
          sheetsSearched.push_back(sheet->FindParams().searchText);
        } else if (dynamic_cast<DlgFindLearn*>(d) != nullptr) {
          ++learnOpened;
          d->CallAfter([d] {
            EXPECT_TRUE(d->FindWindow(DlgFindLearn::ID_REPLACE_ALL)->IsShown()) << "opened for replacing";
            vt_test::Click(d, DlgFindLearn::ID_REPLACE_ALL);
            ASSERT_TRUE(d->IsModal());
            vt_test::Click(d, DlgFindLearn::ID_FIND_NEXT);
            if (d->IsModal()) {
              ADD_FAILURE() << "the search of the screen did not end with the go-on question";
              d->EndModal(wxID_CANCEL);
            }
          });
        }
        return wxID_NONE;
      },
      [&](wxDialog* d) {
        if (dynamic_cast<DlgFind*>(d) != nullptr) {
          ++mainClosed;
          waiting.erase(d);
        }
      });

  wxUpdateUIEvent update(WxIdOfCommand(kCommandReplace));
  update.Enable(false);
  frame->GetEventHandler()->ProcessEvent(update);
  ASSERT_TRUE(update.GetEnabled());
  SendCommand(frame, kCommandReplace);
  SettleUntil([&] { return mainClosed >= 3 && mainClosed == mainOpened; });
  poll.Stop();

  EXPECT_EQ(sheetsSearched, (std::vector<std::string>{"Cherry", "Cherry"})) << "both sheets, in course-search mode";
  EXPECT_EQ(learnOpened, 2);
  EXPECT_EQ(told(platform::text::Sjis("次の画面の検索処理を行いますか？")), 2);
  EXPECT_EQ(mainOpened, 3) << "the main dialog went on after each sheet";

  SendCommand(frame, kCommandSaveAll);
  screen_view_test::Settle(nullptr);
  const std::string first = ReadFileBytes(folder / "d0000001" / "kr.msg");
  const std::string second = ReadFileBytes(folder / "d0000002" / "kr.msg");
  EXPECT_NE(first.find("Plum pie"), std::string::npos) << first;
  EXPECT_NE(first.find("Well done"), std::string::npos) << first;
  EXPECT_NE(second.find("Plum jam"), std::string::npos) << second;
  EXPECT_NE(second.find("A Plum tart"), std::string::npos) << "without matching the case: " << second;
  EXPECT_EQ(first.find("Cherry"), std::string::npos) << first;
  EXPECT_EQ(second.find("Cherry"), std::string::npos) << second;


  // The open screen's properties: "分岐" asks, closes the sheet with OK and sends the author to
  // the flowchart, which takes up the screen's branch conditions.
  ui.Clear();
  std::vector<std::string> afterSheet;
  {
    vt_test::ModalHook branch([&](wxDialog* d) {
      if (auto* sheet = dynamic_cast<AnsformSheetWxC*>(d)) {
        d->CallAfter([sheet] {
          sheet->Book()->SetSelection(static_cast<std::size_t>(sheet->InfoPageCount()));
          vt_test::Click(sheet->ResponsePage(), DlgAnsformLearnC::ID_BRANCH);
          if (sheet->IsModal()) {
            ADD_FAILURE() << "the sheet stayed open";
            sheet->EndModal(wxID_CANCEL);
          }
        });
      } else {
        afterSheet.push_back(d->GetTitle().utf8_string());
        d->CallAfter([d] {
          if (d->IsModal()) d->EndModal(wxID_CANCEL);
        });
      }
      return wxID_NONE;
    });
    SendToMainWindow(UM_OPEN_SCREEN, AsWParam("d0000001"));
    SendCommand(frame, kCommandProperties);
    SettleUntil([&] { return !afterSheet.empty(); });
  }
  ASSERT_FALSE(ui.boxes().empty());
  EXPECT_EQ(ui.boxes().front().text, platform::text::Sjis("現在編集中の設定を確定させます。\nよろしいですか？"));
  std::size_t pending = 0;
  if (PendingRequestsI* requests = GetPendingRequests()) {
    pending = requests->TakePendingRequests("f0000001").size();
    requests->DropPendingRequests("f0000001");
  }
  EXPECT_EQ(afterSheet.size() + pending, 1u) << "the flowchart took up the branch (or holds the request)";

  ui.SetDefaultAnswer(platform::ui::IDNO);
  docs->CloseDocuments(true);
  GetAppEnv().CloseCourse();
  EXPECT_EQ(captured.ToolkitWarnings(), std::vector<std::string>{});
}

// ---- The goals and response categories sheet of the course information sheet ----------------------

#include <wx/choice.h>
#include <wx/combobox.h>

#include "core/controls/gui/spsheet_window.h"
#include "core/inifile.h"
#include "core/pathutil.h"
#include "course/gui/courseinfo_dialog.h"
#include "learning/gui/flowsheetdlg.h"
#include "storage/fileacc.h"
#include "storage/filemanager.h"

namespace goals_sheet_test {

// Opens the drop-down of a goal cell, chooses `utf8` in it and commits it; gives what it offered.
std::vector<std::string> ChooseInCell(DlgPropFlowGoalPageC* page, int column, int row, const char* utf8) {
  std::vector<std::string> offered;
  CtrlSpSheetC& grid = page->Grid()->grid();
  grid.BeginEdit(column, row);
  auto* combo = wxDynamicCast(page->Grid()->editorWindow(), wxComboBox);
  if (combo == nullptr || !grid.editing()) return offered;
  for (unsigned i = 0; i < combo->GetCount(); ++i) offered.push_back(combo->GetString(i).utf8_string());
  combo->SetValue(wxString::FromUTF8(utf8));
  grid.EndEdit();
  return offered;
}

}  // namespace goals_sheet_test

// A course made from the menu: its course information sheet's goals button opens the goals sheet
// installed at start-up, which offers the goal database shipped in the program folder; a goal
// chosen through the drop-downs and a category inserted (confirmed with "変更する") come back to
// the course's main screen group, the renumbering is offered, and the installed guideline folder
// with the course's date is offered, chosen and recorded in the settings.
TEST(VeltrinApp, TheCourseInformationSheetOpensTheGoalsSheet) {
  Installation inst;
  platform::ui::RecordingMessageUi ui;
  // The program folder's data files are read from the user's overlay first: the test program's own
  // folder holds none.
  fs::create_directories(inst.path("config/yelvo/bin"));
  fs::copy_file(Resources() / "bin" / "GoalDB.dat", inst.path("config/yelvo/bin/GoalDB.dat"));
  // The installed guideline, as a new course records its date, in a folder the sheet offers.
  const fs::path guideline = inst.path("inst/system/courseofyelvo20020401");
  fs::copy(inst.path("inst/system/guidance/20020401"), guideline);
  AppRun run(inst, &ui);
  ASSERT_TRUE(run.started());
  ASSERT_NE(GetCourseInfoDesignDialogs(), nullptr) << "start-up installed the goals sheet";
  MainFrameC* frame = run.app()->GetMainFrame();
  wxDocManager* docs = run.app()->GetDocManager();
  const fs::path course = NewCourseFromTheMainWindow(frame, inst.path("courses"), "目標の教材");
  const std::string cap = vt_test::InternalPath(course / "course.cap");
  ASSERT_TRUE(GetAppEnv().IsCurrentCourse(cap));

  vt_test::ModalSteps steps;
  steps.Then([](wxDialog* d) {  // the course information sheet
    vt_test::Click(d, DlgCourseInfoBasicC::ID_GOALS, vt_test::ClickRoute::kThroughButton);
    vt_test::Click(d, wxID_OK, vt_test::ClickRoute::kThroughButton);
  });
  steps.Then([](wxDialog* d) {  // the goals sheet
    EXPECT_EQ(d->GetTitle().utf8_string(), "目標・応答ｶﾃｺﾞﾘｰ・指導要領");
    auto* sheet = dynamic_cast<DlgPropFlowSheetC*>(d);
    ASSERT_NE(sheet, nullptr);
    d->SetSize(wxSize(100, 100));
    EXPECT_GE(d->GetSize().x, DlgPropFlowSheetC::kMinWidth);
    EXPECT_GE(d->GetSize().y, DlgPropFlowSheetC::kMinHeight);
    DlgPropFlowGoalPageC* goals = sheet->GoalPage();
    const std::string content = platform::text::Sjis("分数の意味");
    goals->Grid()->grid().SetCell(1, 0, &content, nullptr, nullptr);
    EXPECT_EQ(goals_sheet_test::ChooseInCell(goals, 2, 0, "概念"),
              (std::vector<std::string>{"概念", "手続き", "原理", "事実"}));
    EXPECT_FALSE(goals_sheet_test::ChooseInCell(goals, 3, 0, "理解").empty());
    EXPECT_FALSE(goals_sheet_test::ChooseInCell(goals, 4, 0, "説明する").empty());
    FlowSheetPageC* categories = sheet->CategoryPage();
    const std::string answer = platform::text::Sjis("正答");
    categories->Grid()->grid().SetCell(1, 0, &answer, nullptr, nullptr);
    categories->Grid()->grid().SelectCell(1, 0);
    vt_test::Click(categories, FlowSheetPageC::ID_INSERT_ROW);
    auto* dates = wxDynamicCast(d->FindWindow(DlgPropFlowSheetC::ID_GUIDELINES), wxChoice);
    ASSERT_NE(dates, nullptr);
    EXPECT_TRUE(dates->IsShown());
    EXPECT_EQ(dates->GetStringSelection().utf8_string(), "2002/04/01");
    vt_test::Click(d, wxID_OK);
  });
  steps.Then([](wxDialog* d) {  // the confirmation of the changed categories
    EXPECT_EQ(d->FindWindow(wxID_OK)->GetLabel().utf8_string(), "変更する");
    EXPECT_EQ(d->FindWindow(wxID_CANCEL)->GetLabel().utf8_string(), "やめる");
    vt_test::Click(d, wxID_OK);
  });
  ASSERT_TRUE(GetAppEnv().WriteIniString("SYSTEM", "GuidancePath", "elsewhere"));
  ui.Clear();
  ui.QueueAnswer(platform::ui::IDNO);
  SendCommand(frame, kCommandCourseInfo);
  EXPECT_TRUE(steps.done()) << "the course information, goals and confirmation dialogs ran";
  ASSERT_EQ(ui.boxes().size(), 1u) << "the renumbering of the moved category is offered";
  EXPECT_NE(ui.boxes()[0].text.find(platform::text::Sjis("目標、応答カテゴリーの情報")), std::string::npos);

  const std::string main = GetIniString("COMMON", "MAIN", "", cap);
  const std::shared_ptr<DFlwObjC> flow =
      GetFileManager().GetAs<DFlwObjC>(kFileKindFlow, GetPathFileName(main, false));
  ASSERT_NE(flow, nullptr);
  GoalList stored_goals;
  StringList stored_categories;
  flow->GetGoals(stored_goals, stored_categories);
  ASSERT_FALSE(stored_goals.empty());
  EXPECT_EQ(stored_goals[0].text, platform::text::Sjis("分数の意味"));
  EXPECT_EQ(stored_goals[0].bracket2, platform::text::Sjis("理解"));
  EXPECT_EQ(stored_goals[0].prefix, "c3") << "the code of the shipped database's chain";
  ASSERT_GE(stored_categories.size(), 2u);
  EXPECT_EQ(stored_categories[0], "");
  EXPECT_EQ(stored_categories[1], platform::text::Sjis("正答"));
  EXPECT_EQ(GetIniString("COMMON", "GUIDANCE", "", cap), "2002/04/01");
  EXPECT_EQ(GetAppEnv().GetIniString("SYSTEM", "GuidancePath"), vt_test::InternalPath(guideline));

  SetSaveWithoutAsking(1);
  docs->CloseDocuments(false);
  SetSaveWithoutAsking(0);
  GetAppEnv().CloseCourse();
}

// ---- The screen-group and course-jump property dialogs from the course tree ------------------------

#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>

#include "core/gui/dlgctrl.h"
#include "course/gui/selectproj_dialog.h"
#include "learning/gui/flowpropsdlg.h"
#include "learning/gui/jumpcoursedlg.h"
#include "storage/filemanager.h"

namespace property_dialogs_test {

using vt_test::ChooseItem;

void Toggle(wxDialog* dialog, int id, bool on) {
  wxWindow* item = dialog->FindWindow(id);
  ASSERT_NE(item, nullptr) << id;
  wxEventType type = wxEVT_CHECKBOX;
  if (auto* radio = dynamic_cast<wxRadioButton*>(item)) {
    radio->SetValue(on);
    type = wxEVT_RADIOBUTTON;
  } else if (auto* box = dynamic_cast<wxCheckBox*>(item)) {
    box->SetValue(on);
  }
  wxCommandEvent event(type, id);
  event.SetInt(on ? 1 : 0);
  event.SetEventObject(item);
  item->GetEventHandler()->ProcessEvent(event);
}

void TypeInto(wxDialog* dialog, int id, const std::string& utf8) {
  auto* edit = wxDynamicCast(dialog->FindWindow(id), wxTextCtrl);
  ASSERT_NE(edit, nullptr) << id;
  edit->SetValue(wxString::FromUTF8(utf8));
}

}  // namespace property_dialogs_test

// On the sample course: the tree's properties of the sub screen group open the program's
// "画面群ﾌﾟﾛﾊﾟﾃｨ - <group>" through its flowchart, and of the course jump "他の教材へジャンプ", whose course
// chooser takes the course beside; after OK the flow object holds the new values and, once saved,
// course.cap the jump's entry.
TEST(VeltrinApp, TheCourseTreeOpensTheScreenGroupAndCourseJumpPropertyDialogs) {
  using namespace property_dialogs_test;
  Installation inst;
  coursetree_test::TreeCourse course(inst.path("courses/c0000001"));
  course.WriteSample();
  WriteFileBytes(inst.path("courses/c0000001/course.cap"),
                 "[COMMON]\r\nVER=2.4\r\nCOURSE=Sample\r\nMAIN=f0000001.flw\r\n[succeed]\r\nITEMCOUNT=1\r\n"
                 "C0000001=:all\r\n");
  WriteFileBytes(inst.path("courses/c0000002/course.cap"),
                 "[COMMON]\r\nVER=2.4\r\nCOURSE=" + platform::text::Sjis("隣の教材") + "\r\nMAIN=f0000001.flw\r\n");
  platform::ui::RecordingMessageUi ui;
  ui.SetDefaultAnswer(platform::ui::IDNO);
  AppRun run(inst, &ui, /*openDocuments=*/false);
  ASSERT_TRUE(run.started());
  ASSERT_EQ(GetCourseTreeDialogs(), GetLearningDialogs()) << "start-up installed the learning dialogs";
  MainFrameC* frame = run.app()->GetMainFrame();
  DlgCtrlpanelTreeC* panel = frame->TreePanel();
  ASSERT_TRUE(GetAppEnv().OpenCourseFolder(course.CapPath()));
  SendToMainWindow(UM_REBUILD_COURSE_TREE);
  panel->Tree()->ExpandAll();
  const auto properties = [&](const char* key) {
    const CourseTreeModelC& model = panel->Model();
    const std::uint32_t node = model.FindNodeByKey(key, 1);
    ASSERT_NE(node, 0u) << key;
    panel->Tree()->SelectItem(TreeItemOf(model.GetHandle(node)));
    wxCommandEvent event(wxEVT_MENU, WxIdOfCommand(kCommandTreeProperties));
    event.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(event);
    wxTheApp->ProcessPendingEvents();
  };

  // The sub screen group: renamed, a game, random presentation of 1 question, entry and exit.
  {
    vt_test::ModalSteps steps;
    steps.Then([](wxDialog* d) {
      EXPECT_EQ(d->GetTitle().utf8_string(), "画面群ﾌﾟﾛﾊﾟﾃｨ - Sub");
      EXPECT_EQ(GetDlgItemTextStr(d, DlgPropFlowWxC::ID_NAME), "Sub");
      EXPECT_EQ(GetDlgItemTextStr(d, DlgPropFlowWxC::ID_COUNT), "/ 1") << "one plain screen on its main line";
      TypeInto(d, DlgPropFlowWxC::ID_NAME, "Sub group");
      ChooseItem(d, DlgPropFlowWxC::ID_STRATEGY, "ゲーム・シミュレーション");
      Toggle(d, DlgPropFlowWxC::ID_RANDOM, true);
      Toggle(d, DlgPropFlowWxC::ID_SOME, true);
      TypeInto(d, DlgPropFlowWxC::ID_ENTRY, "A(I01=1)");
      TypeInto(d, DlgPropFlowWxC::ID_EXIT, "A(I02=2)");
      vt_test::Click(d, wxID_OK);
    });
    properties("f0000002");
    EXPECT_TRUE(steps.done()) << "the screen group's dialog ran";
    auto flow = GetFileManager().GetAs<DFlwObjC>(1, "f0000002");
    ASSERT_TRUE(flow);
    EXPECT_EQ(flow->GetTitle(), platform::text::Sjis("Sub　group"));
    EXPECT_EQ(flow->GetMethod(), 4) << "the game, stored by its number in the full list";
    EXPECT_EQ(flow->GetEntryText(), "A(I01=1)");
    EXPECT_EQ(flow->GetExitText(), "A(I02=2)");
    EXPECT_EQ(flow->GetRepetitionMode(), 1);
    EXPECT_EQ(flow->GetRepetitionCount(), 1);
    EXPECT_TRUE(flow->IsModified());
  }

  // The course jump: the chooser opens beside the course and takes c0000002; G03 to G07 go into
  // the same I numbers.
  {
    vt_test::ModalSteps steps;
    steps.Then([](wxDialog* d) {
      EXPECT_EQ(d->GetTitle().utf8_string(), "他の教材へジャンプ");
      EXPECT_TRUE(IsDlgItemChecked(d, DlgPropJumpCourseWxC::ID_ALL));
      vt_test::Click(d, DlgPropJumpCourseWxC::ID_CHOOSE);
      EXPECT_EQ(GetDlgItemTextStr(d, DlgPropJumpCourseWxC::ID_TITLE), platform::text::Sjis("隣の教材"));
      Toggle(d, DlgPropJumpCourseWxC::ID_PARTIAL, true);
      ChooseItem(d, DlgPropJumpCourseWxC::ID_SOURCE, "G03");
      ChooseItem(d, DlgPropJumpCourseWxC::ID_RANGE_END, "G07");
      ChooseItem(d, DlgPropJumpCourseWxC::ID_TARGET, "Ixxの同じ番号へ");
      vt_test::Click(d, DlgPropJumpCourseWxC::ID_ADD);
      vt_test::Click(d, wxID_OK);
    });
    steps.Then([](wxDialog* d) {
      auto* chooser = dynamic_cast<DlgSelectProjC*>(d);
      ASSERT_NE(chooser, nullptr) << "the course chooser";
      auto* list = dynamic_cast<wxListCtrl*>(d->FindWindow(DlgSelectProjC::ID_LIST));
      ASSERT_NE(list, nullptr);
      int row = -1;
      const auto& entries = chooser->rules().entries();
      for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].name == "c0000002") row = static_cast<int>(i);
      ASSERT_GE(row, 0) << "the chooser starts beside the course";
      vt_test::DoubleClickRow(list, row);
      if (d->IsModal()) d->EndModal(wxID_CANCEL);
    });
    ui.Clear();
    properties("C0000001");
    EXPECT_TRUE(steps.done()) << "the jump dialog and the chooser ran";
    for (const auto& box : ui.boxes()) ADD_FAILURE() << "a message: " << platform::text::ToUtf8Lossy(box.text);
    std::string target, inherit;
    GetAppEnv().GetSucceedValues("C0000001", &target, &inherit);
    EXPECT_EQ(target, "c0000002");
    EXPECT_EQ(inherit, "G0307=I03");
    SendToMainWindow(UM_SAVE_ALL);
    EXPECT_NE(ReadFileBytes(inst.path("courses/c0000001/course.cap")).find("C0000001=c0000002:G0307=I03"),
              std::string::npos)
        << ReadFileBytes(inst.path("courses/c0000001/course.cap"));
  }

  // The main flowchart's properties command on a sub screen group's box and on the jump's box opens
  // the same dialogs.
  {
    wxDocManager* docs = run.app()->GetDocManager();
    wxDocument* doc =
        docs->CreateDocument(wxString::FromUTF8(inst.path("courses/c0000001/f0000001.flw").string()), wxDOC_SILENT);
    ASSERT_NE(doc, nullptr);
    auto* view = dynamic_cast<VFlowChartC*>(doc->GetFirstView());
    auto* chart = dynamic_cast<FlowChartDocumentC*>(doc);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(chart, nullptr);
    view->Activate(true);
    FlowChartControllerC* control = view->Controller();
    ASSERT_NE(control, nullptr);
    wxWindow* canvas = view->GetCanvas();
    canvas->SetSize(600, 500);
    DFlowLineManC* lines = nullptr;
    DFlowDataManC* items = nullptr;
    ASSERT_TRUE(chart->Chart().GetManagers(&lines, &items));
    struct Row {
      int kind;
      int box;
      const char* title;
    };
    for (const Row& row : {Row{kFlowSubFlow, kBoxSubFlow, "画面群ﾌﾟﾛﾊﾟﾃｨ - Sub　group"}, Row{kFlowCourse, kBoxCourse, "他の教材へジャンプ"}}) {
      SCOPED_TRACE(row.title);
      std::uint32_t item = 0;
      for (int position = 0; position < lines->GetMemberCount(0); ++position) {
        const std::uint32_t id = lines->GetMemberByPosition(0, position);
        if (item == 0 && items->GetItemKind(id) == row.kind) item = id;
      }
      ASSERT_NE(item, 0u);
      control->ClearSelection();
      DOSuperC* box = control->GetBoxList(0).FindByItem(item);
      ASSERT_NE(box, nullptr);
      const VRect bound = box->GetBoundRect();
      long sumX = 0, sumY = 0, hits = 0;
      for (int y = bound.top; y < bound.bottom; ++y)
        for (int x = bound.left; x < bound.right; ++x)
          if (box->HitTest(x, y)) sumX += x, sumY += y, ++hits;
      ASSERT_GT(hits, 0);
      const VPoint at = box->GetCoord()->LPtoDPPoint(static_cast<int>(sumX / hits), static_cast<int>(sumY / hits));
      vt_test::ClickAt(canvas, wxPoint(at.x, at.y));
      ASSERT_EQ(control->GetSelectedBoxKind(), row.box);
      vt_test::ModalSteps steps;
      steps.Then([&row](wxDialog* d) {
        EXPECT_EQ(d->GetTitle().utf8_string(), row.title);
        vt_test::Click(d, wxID_CANCEL);
      });
      wxCommandEvent event(wxEVT_MENU, WxIdOfCommand(kCommandProperties));
      event.SetEventObject(frame);
      frame->GetEventHandler()->ProcessEvent(event);
      EXPECT_TRUE(steps.done()) << "the dialog opened from the flowchart";
    }
  }
  SetSaveWithoutAsking(1);
  run.app()->GetDocManager()->CloseDocuments(false);
  SetSaveWithoutAsking(0);
}


// ---- The answer-area wizard of the screen view's insert command ------------------------------------

#include <wx/combobox.h>
#include <wx/radiobut.h>

#include "content/richtext/gui/strediter_window.h"
#include "learning/gui/answerwizarddlg.h"
#include "screen/answerframe.h"

// Bar 3's answer button runs the wizard over the screen: a sentence with two masks typed into
// input masks, the format confirmed, the frame dragged out; the saved screen has one answer column
// per mask and the profile the chosen size.
TEST(VeltrinApp, TheAnswerInsertOfTheScreenViewRunsTheWizard) {
  using namespace screen_clipboard_test;
  using screen_view_test::Settle;
  Installation inst;
  platform::ui::RecordingMessageUi ui;
  vt_test::TempDir dir;
  AppRun run(inst, &ui);
  ASSERT_TRUE(run.started());
  wxDocManager* docs = run.app()->GetDocManager();
  MainFrameC* frame = run.app()->GetMainFrame();
  const fs::path course = CopyCourse1(dir);
  // The screen starts without answer columns, as its page has no answer frames.
  {
    DScnObjC control_file;
    control_file.SetFullPath(vt_test::InternalPath(course / "d0000001" / "frame.scn"));
    ASSERT_TRUE(control_file.Load());
    FDScnAnssC none;
    control_file.SetAnswers(&none, nullptr);
    ASSERT_TRUE(control_file.Save());
  }
  ASSERT_TRUE(GetMaterialMan().SetCourseFolder(vt_test::InternalPath(course / "course.cap")));
  VScreenViewC* view = ShowScreen(docs, "d0000001");
  ASSERT_NE(view, nullptr);
  ScreenViewControllerC* control = view->Controller();
  VCoordC* coord = view->GetCoord();
  ASSERT_NE(coord, nullptr);
  auto columns = [&course] {
    DScnObjC control_file;
    control_file.SetFullPath(vt_test::InternalPath(course / "d0000001" / "frame.scn"));
    FDScnAnssC list;
    std::unique_ptr<FDScnAnswerC> click;
    if (control_file.Load()) control_file.GetAnswers(list, click);
    std::vector<std::string> described;
    for (int i = 0; i < list.GetCount(); ++i) {
      std::string column;
      const FDScnExpAnssC* expected = list.GetAt(i)->GetExpectedList();
      for (int j = 0; expected != nullptr && j < expected->GetCount(); ++j) {
        EXPANS_ITEM item;
        expected->GetAt(j, &item);
        column += std::string(1, item.flag1) + ":" + item.text1 + " ";
      }
      described.push_back(column);
    }
    return described;
  };
  const std::vector<std::string> before = columns();

  vt_test::ModalSteps steps;
  steps
      .Then([](wxDialog* d) {
        EXPECT_EQ(d->GetTitle().utf8_string(), "回答領域設定");
        auto* masks = wxDynamicCast(d->FindWindow(1332), wxRadioButton);
        ASSERT_NE(masks, nullptr);
        masks->SetValue(true);
        wxCommandEvent pick(wxEVT_RADIOBUTTON, 1332);
        pick.SetEventObject(masks);
        masks->GetEventHandler()->ProcessEvent(pick);
        vt_test::Click(d, kIdAnswerNext);
      })
      .Then([](wxDialog* d) {
        auto* size = wxDynamicCast(d->FindWindow(kIdFontSize), wxComboBox);
        ASSERT_NE(size, nullptr);
        // The stored half point shows whole in the size box, as every text of the page does.
        EXPECT_EQ(size->GetValue(), "10.5");
        EXPECT_TRUE(vt_test::ShowsItsTextsWhole(d));
        size->SetValue("12.5");
        vt_test::Click(d, kIdAnswerNext);
      })
      .Then([](wxDialog* d) {
        auto* page = dynamic_cast<DlgWizInsansInpDocWxC*>(d);
        ASSERT_NE(page, nullptr);
        page->editor()->InsertCommittedText(wxString::FromUTF8("The cat sat"));
        for (auto [from, to] : {std::pair{4, 7}, std::pair{8, 11}}) {
          page->editor()->editor().document().SetCaretAndAnchor(to, from);
          page->UpdateControls();
          vt_test::Click(d, kIdMaskButton);
        }
        vt_test::Click(d, kIdAnswerNext);
      });
  WriteProfileString("AnsFont", "FontSize", "10.5");
  frame->GetBar(3)->OnLeftClick(WxIdOfCommand(kCommandInsertAnswerFrame), false);
  EXPECT_TRUE(steps.done());
  ASSERT_NE(control->GetInsertHint(), nullptr) << "the wizard finished and the frame waits for its place";
  EXPECT_EQ(control->GetInsertHint()->kind, kFrameAnswer);
  EXPECT_EQ(GetProfileString("AnsFont", "FontSize", ""), "12.5") << "the half point is kept";

  std::vector<DScnFrameC*> frames_before;
  control->GetScreen()->CollectFrames(frames_before);
  const VPoint from = coord->LPtoDPPoint(40, 300);
  const VPoint to = coord->LPtoDPPoint(400, 360);
  control->OnLButtonDown(0, from);
  control->OnMouseMove(0, to);
  control->OnLButtonUp(0, to);
  Settle(view->GetCanvas());
  std::vector<DScnFrameC*> frames_after;
  control->GetScreen()->CollectFrames(frames_after);
  ASSERT_EQ(frames_after.size(), frames_before.size() + 1) << "sub-mode " << control->GetSubMode();
  EXPECT_EQ(frames_after.back()->GetKind(), kFrameAnswer);
  auto* made = dynamic_cast<DScnFrameAnswerC*>(frames_after.back());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetAnswerType(), kAnswerMaskInput);
  EXPECT_EQ(made->GetInputCount(), 2) << "one input per mask";

  ASSERT_TRUE(view->GetDocument()->Save());
  std::vector<std::string> expected = before;
  expected.push_back("C:cat Z: ");
  expected.push_back("C:sat Z: ");
  EXPECT_EQ(columns(), expected);
  SetSaveWithoutAsking(1);
  docs->CloseDocuments(false);
  SetSaveWithoutAsking(0);
  GetMaterialMan().SetCourseFolder("");
}

// ---- What a new user meets first: the window's place, the print preview, the splash, the tools --------

namespace first_minutes_test {

// The work area of the first display, read in a run of its own: the places below are written
// into the profile before the program that reads them starts.
wxRect FirstWorkArea() {
  Installation inst;
  platform::ui::RecordingMessageUi ui;
  AppRun run(inst, &ui, /*openDocuments=*/false);
  return run.started() ? wxDisplay(0u).GetClientArea() : wxRect();
}

// Runs the menu item of `frame`'s own menu bar as a click on it does; false when the bar has no
// such item or it is disabled.
bool RunMenuItemOf(wxFrame* frame, int command) {
  wxMenuBar* bar = frame != nullptr ? frame->GetMenuBar() : nullptr;
  wxMenuItem* item = bar != nullptr ? bar->FindItem(WxIdOfCommand(command)) : nullptr;
  if (item == nullptr) return false;
  frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
  if (!item->IsEnabled()) return false;
  SendCommand(frame, command);
  wxTheApp->ProcessIdle();
  return true;
}

// The number of pixels in which two pictures of one size differ.
int InkBetween(const wxImage& one, const wxImage& other) {
  int ink = 0;
  for (int y = 0; y < one.GetHeight(); ++y) {
    for (int x = 0; x < one.GetWidth(); ++x) {
      if (one.GetRed(x, y) != other.GetRed(x, y) || one.GetGreen(x, y) != other.GetGreen(x, y) ||
          one.GetBlue(x, y) != other.GetBlue(x, y)) {
        ++ink;
      }
    }
  }
  return ink;
}

}  // namespace first_minutes_test

// Seeds the user's settings as a quit with the main window at `place` leaves them.
static void StoreMainWindowPlace(Installation& inst, const wxRect& place) {
  fs::create_directories(inst.path("config/yelvo"));
  fs::copy_file(inst.path("inst/share/yelvo/vtnedit.ini"), inst.path("config/yelvo/vtnedit.ini"));
  WriteFileBytes(inst.path("config/yelvo/Veltrin.ini"),
                 "[Edit]\r\nLeft=" + std::to_string(place.x) + "\r\nTop=" + std::to_string(place.y) +
                     "\r\nWidth=" + std::to_string(place.width) + "\r\nHeight=" + std::to_string(place.height) +
                     "\r\n");
}

// The main window opens where it was left, kept inside the work area of its display: moved in
// where an edge was off it, made smaller where it was larger; the exit stores the place it took.
TEST(VeltrinApp, TheStoredWindowPlaceComesBackInsideTheWorkArea) {
  using first_minutes_test::FirstWorkArea;
  const wxRect area = FirstWorkArea();
  ASSERT_GT(area.width, 700);
  ASSERT_GT(area.height, 500);
  struct Row {
    const char* name;
    wxRect stored;
    wxRect expected;
  };
  const int right = area.GetRight() + 1, bottom = area.GetBottom() + 1;
  const Row rows[] = {
      {"inside: as stored", {area.x + 30, area.y + 40, 600, 400}, {area.x + 30, area.y + 40, 600, 400}},
      {"off the right and the bottom", {right - 200, bottom - 100, 600, 400}, {right - 600, bottom - 400, 600, 400}},
      {"off the left", {area.x - 300, area.y + 50, 600, 400}, {area.x, area.y + 50, 600, 400}},
      {"larger than the work area", {area.x + 10, area.y + 10, area.width + 200, area.height + 100}, area},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Installation inst;
    StoreMainWindowPlace(inst, row.stored);
    platform::ui::RecordingMessageUi ui;
    {
      AppRun run(inst, &ui, /*openDocuments=*/false);
      ASSERT_TRUE(run.started());
      MainFrameC* frame = run.app()->GetMainFrame();
      ASSERT_NE(frame, nullptr);
      wxTheApp->ProcessIdle();
      EXPECT_EQ(frame->GetRect(), row.expected);
    }
    const std::string profile = ReadFileBytes(inst.path("config/yelvo/Veltrin.ini"));
    for (const std::string& key :
         {"Left=" + std::to_string(row.expected.x), "Top=" + std::to_string(row.expected.y),
          "Width=" + std::to_string(row.expected.width), "Height=" + std::to_string(row.expected.height)}) {
      EXPECT_NE(profile.find("\n" + key + "\r\n"), std::string::npos) << key << "\n" << profile;
    }
    EXPECT_TRUE(ui.boxes().empty());
  }
}

// The print preview from the flowchart's File menu draws the chart on its page at every zoom, as
// the printer would print it, and its window lies wholly on the work area.
void ExpectThePrintPreviewToShowTheFlowchart() {
  using first_minutes_test::InkBetween;
  Installation inst;
  platform::ui::RecordingMessageUi ui;
  vt_test::TempDir dir;
  AppRun run(inst, &ui);
  ASSERT_TRUE(run.started());
  wxDocManager* docs = run.app()->GetDocManager();
  MainFrameC* frame = run.app()->GetMainFrame();
  const fs::path course = CopyCourse1(dir);
  fs::copy_file(fs::path(VT_SOURCE_DIR) / "tests" / "flowfile" / "data" / "branches.flw", course / "f0000009.flw");
  ASSERT_TRUE(GetMaterialMan().SetCourseFolder(vt_test::InternalPath(course / "course.cap")));
  FlowchartWithNewScreen given;
  ASSERT_NO_FATAL_FAILURE(OpenFlowchartAndGiveAScreen(docs, course, given));
  auto* chart = dynamic_cast<FlowChartDocumentC*>(docs->GetCurrentDocument());
  ASSERT_NE(chart, nullptr);
  auto* child = dynamic_cast<wxFrame*>(chart->GetFirstView()->GetFrame());
  ASSERT_NE(child, nullptr);

  ASSERT_TRUE(first_minutes_test::RunMenuItemOf(child, kCommandPrintPreview));
  wxPreviewFrame* previewFrame = nullptr;
  for (wxWindow* window : wxTopLevelWindows)
    if (auto* found = dynamic_cast<wxPreviewFrame*>(window)) previewFrame = found;
  ASSERT_NE(previewFrame, nullptr);
  wxTheApp->ProcessIdle();
  const wxRect area = wxDisplay(frame).GetClientArea();
  EXPECT_TRUE(area.Contains(previewFrame->GetRect()))
      << previewFrame->GetRect().x << "," << previewFrame->GetRect().y << " " << previewFrame->GetRect().width << "x"
      << previewFrame->GetRect().height << " in " << area.x << "," << area.y << " " << area.width << "x" << area.height;

  ASSERT_NE(previewFrame->GetControlBar(), nullptr);
  wxPrintPreviewBase* preview = previewFrame->GetControlBar()->GetPrintPreview();
  ASSERT_NE(preview, nullptr);
  wxPreviewCanvas* canvas = preview->GetCanvas();
  ASSERT_NE(canvas, nullptr);
  int previous = 0;
  for (int zoom : {10, 35, 75, 100, 150}) {
    SCOPED_TRACE(zoom);
    preview->SetZoom(zoom);
    preview->UpdatePageRendering();
    // The canvas paints the rendered page over the blank one; here both into pictures of their own,
    // whose difference is what the page shows.
    const wxSize size = canvas->GetVirtualSize();
    ASSERT_GT(size.x, 0);
    ASSERT_GT(size.y, 0);
    wxBitmap blank(size, 24), painted(size, 24);
    for (wxBitmap* picture : {&blank, &painted}) {
      wxMemoryDC dc(*picture);
      dc.SetBackground(*wxLIGHT_GREY_BRUSH);
      dc.Clear();
      if (picture == &blank)
        preview->DrawBlankPage(canvas, dc);
      else
        ASSERT_TRUE(preview->PaintPage(canvas, dc));
    }
    const int ink = InkBetween(blank.ConvertToImage(), painted.ConvertToImage());
    EXPECT_GT(ink, 20) << "the chart's boxes and lines on the page";
    EXPECT_GT(ink, previous) << "a larger page shows more of them";
    previous = ink;
  }
  previewFrame->Close(true);
  wxTheApp->ProcessIdle();

  SetSaveWithoutAsking(1);
  docs->CloseDocuments(false);
  SetSaveWithoutAsking(0);
  GetMaterialMan().SetCourseFolder("");
}

TEST(VeltrinApp, ThePrintPreviewShowsTheFlowchartOnItsPageAtEveryZoom) { ExpectThePrintPreviewToShowTheFlowchart(); }

// The start and end screens belong to a flowchart's screen group: while a screen's window is the
// active one, Tools > 終了画面 and 開始画面 are off and make nothing; back in the flowchart they
// open (and make) the group's screens.
TEST(VeltrinApp, TheEndScreenCommandIsOffOverAScreensWindow) {
  Installation inst;
  platform::ui::RecordingMessageUi ui;
  vt_test::TempDir dir;
  AppRun run(inst, &ui);
  ASSERT_TRUE(run.started());
  wxDocManager* docs = run.app()->GetDocManager();
  MainFrameC* frame = run.app()->GetMainFrame();
  const fs::path course = CopyCourse1(dir);
  fs::copy_file(fs::path(VT_SOURCE_DIR) / "tests" / "flowfile" / "data" / "branches.flw", course / "f0000009.flw");
  ASSERT_TRUE(GetMaterialMan().SetCourseFolder(vt_test::InternalPath(course / "course.cap")));
  FlowchartWithNewScreen given;
  ASSERT_NO_FATAL_FAILURE(OpenFlowchartAndGiveAScreen(docs, course, given));
  auto* chart = dynamic_cast<FlowChartDocumentC*>(docs->GetCurrentDocument());
  ASSERT_NE(chart, nullptr);
  auto* flowFrame = dynamic_cast<wxMDIChildFrame*>(chart->GetFirstView()->GetFrame());
  ASSERT_NE(flowFrame, nullptr);
  ASSERT_FALSE(fs::exists(course / "e0000009"));

  VScreenViewC* screen = screen_clipboard_test::ShowScreen(docs, given.screen);
  ASSERT_NE(screen, nullptr);
  wxTheApp->ProcessIdle();
  auto* screenFrame = dynamic_cast<wxMDIChildFrame*>(screen->GetFrame());
  ASSERT_NE(screenFrame, nullptr);
  screenFrame->Activate();
  SettleUntil([&] { return frame->GetActiveChild() == screenFrame; });
  ASSERT_EQ(frame->GetActiveChild(), screenFrame);
  const size_t documents = docs->GetDocuments().GetCount();
  for (int command : {kCommandEditEndScreen, kCommandEditStartScreen}) {
    SCOPED_TRACE(command);
    EXPECT_FALSE(first_minutes_test::RunMenuItemOf(screenFrame, command)) << "off in the screen's menu";
    EXPECT_FALSE(EnabledIn(frame, command)) << "off for the main window's bars and menus";
  }
  EXPECT_FALSE(fs::exists(course / "e0000009"));
  EXPECT_EQ(docs->GetDocuments().GetCount(), documents);

  flowFrame->Activate();
  SettleUntil([&] { return frame->GetActiveChild() == flowFrame; });
  ASSERT_EQ(frame->GetActiveChild(), flowFrame);
  EXPECT_TRUE(EnabledIn(frame, kCommandEditEndScreen));
  ASSERT_TRUE(first_minutes_test::RunMenuItemOf(flowFrame, kCommandEditEndScreen));
  EXPECT_TRUE(fs::exists(course / "e0000009" / "text.html")) << "the end screen was made";
  EXPECT_EQ(docs->GetDocuments().GetCount(), documents + 1) << "and opened";

  SetSaveWithoutAsking(1);
  docs->CloseDocuments(false);
  SetSaveWithoutAsking(0);
  GetMaterialMan().SetCourseFolder("");
}

// The place of `window`'s top X window in the stacking order of the display's top windows, lowest
// first; -1 when it is not found.
int StackingPlace(wxWindow* window) {
  // The X calls are looked up as the program runs them: their headers' macros would clash here.
  using XWindow = unsigned long;
  using QueryTree = int (*)(void*, XWindow, XWindow*, XWindow*, XWindow**, unsigned*);
  using Free = int (*)(void*);
  using XidOf = XWindow (*)(GdkWindow*);
  using XDisplayOf = void* (*)(GdkDisplay*);
  static const auto queryTree = reinterpret_cast<QueryTree>(dlsym(RTLD_DEFAULT, "XQueryTree"));
  static const auto xFree = reinterpret_cast<Free>(dlsym(RTLD_DEFAULT, "XFree"));
  static const auto xidOf = reinterpret_cast<XidOf>(dlsym(RTLD_DEFAULT, "gdk_x11_window_get_xid"));
  static const auto xDisplayOf = reinterpret_cast<XDisplayOf>(dlsym(RTLD_DEFAULT, "gdk_x11_display_get_xdisplay"));
  GdkWindow* native = gtk_widget_get_window(static_cast<GtkWidget*>(window->GetHandle()));
  if (!queryTree || !xFree || !xidOf || !xDisplayOf || native == nullptr) return -1;
  void* display = xDisplayOf(gdk_window_get_display(native));
  XWindow root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  // A window manager may have put the window into a frame of its own: the frame is what stacks.
  XWindow top = xidOf(native);
  for (;;) {
    if (!queryTree(display, top, &root, &parent, &children, &count)) return -1;
    if (children != nullptr) xFree(children);
    if (parent == root || parent == 0) break;
    top = parent;
  }
  if (!queryTree(display, root, &root, &parent, &children, &count)) return -1;
  int place = -1;
  for (unsigned i = 0; i < count; ++i)
    if (children[i] == top) place = static_cast<int>(i);
  if (children != nullptr) xFree(children);
  return place;
}

// A start as the program makes it: once the window system has run a little, the splash is on the
// display at the picture's size, above the main window that opened meanwhile.
void ExpectTheSplashOnTheDisplayAtStartUp() {
  Installation inst;
  GError* error = nullptr;
  GdkPixbuf* picture = gdk_pixbuf_new_from_file(inst.path("inst/bin/splash.png").c_str(), &error);
  ASSERT_NE(picture, nullptr) << (error != nullptr ? error->message : "");
  const wxSize pictureSize(gdk_pixbuf_get_width(picture), gdk_pixbuf_get_height(picture));
  g_object_unref(picture);
  platform::ui::RecordingMessageUi ui;
  AppRun run(inst, &ui, /*openDocuments=*/false);
  ASSERT_TRUE(run.started());
  MainFrameC* frame = run.app()->GetMainFrame();
  ASSERT_NE(frame, nullptr);
  // The main loop's first moments: the windows are mapped and laid out.
  for (int i = 0; i < 30; ++i) {
    wxTheApp->Yield(true);
    wxMilliSleep(10);
  }
  CSplashWnd* splash = CSplashWnd::Current();
  ASSERT_NE(splash, nullptr) << "the splash is still up";
  EXPECT_TRUE(splash->IsShownOnScreen());
  const wxRect at = splash->GetScreenRect();
  EXPECT_EQ(at.GetSize(), pictureSize);
  EXPECT_EQ(splash->GetClientSize(), pictureSize);
  const wxRect area = wxDisplay(frame).GetGeometry();
  EXPECT_TRUE(area.Contains(at)) << at.x << "," << at.y << " " << at.width << "x" << at.height;
  // Both are centred on the display, so the splash would be hidden below the main window.
  EXPECT_TRUE(at.Intersects(frame->GetScreenRect()));
  const int splashPlace = StackingPlace(splash), framePlace = StackingPlace(frame);
  ASSERT_GE(splashPlace, 0);
  ASSERT_GE(framePlace, 0);
  EXPECT_GT(splashPlace, framePlace) << "the splash is above the main window";
}

TEST(VeltrinApp, TheSplashIsOnTheDisplayAtStartUp) { ExpectTheSplashOnTheDisplayAtStartUp(); }

// ---- The flowchart's editing dialogs, the rename dialog and the usage sheet ---------------------------

#include <wx/listbox.h>

#include "learning/gui/flowdlgs.h"
#include "learning/gui/varusagedlg.h"

namespace flow_dialogs_test {

// The open document's flowchart view whose file ends in `ending`; null when none.
VFlowChartC* FlowViewOf(wxDocManager* docs, const std::string& ending) {
  for (wxList::compatibility_iterator node = docs->GetDocuments().GetFirst(); node; node = node->GetNext()) {
    auto* doc = static_cast<wxDocument*>(node->GetData());
    const std::string file = platform::ui::InternalPathOf(doc->GetFilename());
    if (file.size() < ending.size() || file.compare(file.size() - ending.size(), ending.size(), ending) != 0) continue;
    return dynamic_cast<VFlowChartC*>(doc->GetFirstView());
  }
  return nullptr;
}

// The number of open documents whose file ends in `ending`.
int DocumentsEndingIn(wxDocManager* docs, const std::string& ending) {
  int count = 0;
  for (wxList::compatibility_iterator node = docs->GetDocuments().GetFirst(); node; node = node->GetNext()) {
    const std::string file = platform::ui::InternalPathOf(static_cast<wxDocument*>(node->GetData())->GetFilename());
    if (file.size() >= ending.size() && file.compare(file.size() - ending.size(), ending.size(), ending) == 0) ++count;
  }
  return count;
}

// Chooses the row of list `id` that reads `line` (UTF-8), as a click would.
void ChooseLine(wxDialog* dialog, int id, const std::string& line) {
  auto* list = wxDynamicCast(dialog->FindWindow(id), wxListBox);
  ASSERT_NE(list, nullptr);
  const int row = list->FindString(wxString::FromUTF8(line), true);
  ASSERT_NE(row, wxNOT_FOUND) << line;
  list->SetSelection(row);
  wxCommandEvent event(wxEVT_LISTBOX, id);
  event.SetInt(row);
  event.SetEventObject(list);
  list->GetEventHandler()->ProcessEvent(event);
}

// The ids on the main line of a flowchart, in order.
std::vector<std::string> MainLineNames(DFlowLineManC* lines, DFlowDataManC* items) {
  std::vector<std::string> names;
  for (int position = 0; position < lines->GetMemberCount(0); ++position)
    names.push_back(items->GetItemName(lines->GetMemberByPosition(0, position)));
  return names;
}

}  // namespace flow_dialogs_test

// On a course whose main screen group calls a sub screen group with a branch, the flowchart's
// commands run from the main window's menus open the program's own dialogs, and what is chosen in
// them reaches the flow: an existing screen group and an existing screen inserted, a part opened by
// its code, a screen group renamed, the main screen group's return value, and the evaluation-variable
// notes saved into the main flow file; the course tree's renames use the program's name dialog.
TEST(VeltrinApp, TheFlowchartsEditingDialogsRunFromTheMainWindowsMenus) {
  using namespace flow_dialogs_test;
  using platform::text::Sjis;
  Installation inst;
  coursetree_test::TreeCourse course(inst.path("courses/c0000001"));
  course.Cap("f0000001.flw", "Orchard");
  course.Flow("f0000001", "Main", [](flow_test::FlowBuilder& b) {
    b.Add(kFlowScreen, "d0000001", "Alpha");
    b.Add(kFlowSubFlow, "f0000005", "Sub");
  });
  course.Flow("f0000005", "Sub", [](flow_test::FlowBuilder& b) {
    b.Add(kFlowBranch, "B0000001", "Split");
  });
  course.Flow("f0000006", "Extra", [](flow_test::FlowBuilder&) {});
  for (const char* page : {"t0000001", "e0000001", "d0000001", "d0000007"}) course.Page(page);
  course.Control("d0000001", false);
  course.Control("d0000007", false);
  const fs::path folder = course.folder();

  platform::ui::RecordingMessageUi ui;
  AppRun run(inst, &ui, /*openDocuments=*/false);
  ASSERT_TRUE(run.started());
  ASSERT_NE(dynamic_cast<FlowCommandDialogsC*>(GetFlowCommandDialogs()), nullptr);
  MainFrameC* frame = run.app()->GetMainFrame();
  wxDocManager* docs = run.app()->GetDocManager();
  ASSERT_TRUE(GetAppEnv().OpenCourseFolder(course.CapPath()));
  SendToMainWindow(UM_REBUILD_COURSE_TREE);
  SendToMainWindow(UM_OPEN_SCREEN, AsWParam("f0000001"));
  VFlowChartC* view = FlowViewOf(docs, "f0000001.flw");
  ASSERT_NE(view, nullptr);
  view->Activate(true);
  FlowChartControllerC* control = view->Controller();
  ASSERT_NE(control, nullptr);
  auto* chart = dynamic_cast<FlowChartDocumentC*>(view->GetDocument());
  ASSERT_NE(chart, nullptr);
  DFlowLineManC* lines = nullptr;
  DFlowDataManC* items = nullptr;
  ASSERT_TRUE(chart->Chart().GetManagers(&lines, &items));
  const auto menu = [frame](int command) {
    wxUpdateUIEvent update(WxIdOfCommand(command));
    update.Enable(false);
    frame->GetEventHandler()->ProcessEvent(update);
    EXPECT_TRUE(update.GetEnabled()) << command;
    SendCommand(frame, command);
  };
  const auto atFirstJunction = [&] {
    control->ClearSelection();
    control->SelectBox(true, -1, chart->Chart().GetBoxManager(0)->GetJunction(0, 0));
  };

  // "既存画面群の追加": the screen group picked from the course's list comes in.
  vt_test::ModalSteps steps;
  steps.Then([](wxDialog* d) {
    EXPECT_NE(dynamic_cast<DlgItempoolTmpWxC*>(d), nullptr);
    EXPECT_EQ(d->GetTitle().utf8_string(), "既存他画面群選択");
    auto* list = wxDynamicCast(d->FindWindow(DlgItempoolTmpWxC::ID_LIST), wxListBox);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->FindString("f0000001：Main"), wxNOT_FOUND) << "the flowchart's own screen group";
    ChooseLine(d, DlgItempoolTmpWxC::ID_LIST, "f0000006：Extra");
    vt_test::Click(d, wxID_OK);
  });
  atFirstJunction();
  menu(kCommandInsertExistingGroup);
  EXPECT_TRUE(steps.done());
  std::vector<std::string> names = MainLineNames(lines, items);
  EXPECT_NE(std::find(names.begin(), names.end(), "f0000006"), names.end());

  // "既存画面の追加": a screen of the course.
  steps.Then([](wxDialog* d) {
    EXPECT_EQ(d->GetTitle().utf8_string(), "既存画面選択");
    ChooseLine(d, DlgItempoolTmpWxC::ID_LIST, "d0000007：t");
    vt_test::Click(d, wxID_OK);
  });
  atFirstJunction();
  menu(kCommandInsertExistingScreen);
  EXPECT_TRUE(steps.done());
  names = MainLineNames(lines, items);
  EXPECT_NE(std::find(names.begin(), names.end(), "d0000007"), names.end());

  // "ﾊﾟｰﾂ名前変更...": the screen group's box gets the name typed, blanks widened.
  const std::uint32_t extra = items->FindItemByName("f0000006") != nullptr ? items->FindItemByName("f0000006")->GetId() : 0;
  ASSERT_NE(extra, 0u);
  steps.Then([](wxDialog* d) {
    EXPECT_EQ(d->GetTitle().utf8_string(), "名前の変更");
    auto* edit = wxDynamicCast(d->FindWindow(DlgInputNameWxC::ID_NAME), wxTextCtrl);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetValue().utf8_string(), "Extra");
    edit->SetValue(wxString::FromUTF8("New Sub"));
    vt_test::Click(d, wxID_OK);
  });
  DOSuperC* box = control->GetBoxList(0).FindByItem(extra);
  ASSERT_NE(box, nullptr);
  control->ClearSelection();
  control->SelectBox(true, -1, box);
  control->SetCurrentBox(box);
  menu(kCommandRenamePart);
  EXPECT_TRUE(steps.done());
  EXPECT_EQ(items->GetItemTitle(extra), Sjis("New　Sub"));
  auto renamed = GetFileManager().GetAs<DFlwObjC>(kFileKindFlow, "f0000006");
  ASSERT_NE(renamed, nullptr);
  EXPECT_EQ(renamed->GetTitle(), Sjis("New　Sub"));

  // "画面群の戻り値" with no screen-group box: the flowchart's own screen group.
  steps.Then([](wxDialog* d) {
    EXPECT_EQ(d->GetTitle().utf8_string(), "返り値の変更");
    EXPECT_EQ(d->FindWindow(DlgEditFlowRetWxC::ID_NAME)->GetLabel().utf8_string(), "Main");
    wxDynamicCast(d->FindWindow(DlgEditFlowRetWxC::ID_EXIT), wxTextCtrl)->SetValue(wxString::FromUTF8("A(I01=1)"));
    vt_test::Click(d, wxID_OK);
  });
  control->ClearSelection();
  control->SetCurrentBox(nullptr);
  menu(kCommandGroupReturnValue);
  EXPECT_TRUE(steps.done());
  auto main = GetFileManager().GetAs<DFlwObjC>(kFileKindFlow, "f0000001");
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->GetExitText(), "A(I01=1)");

  // "ﾊﾟｰﾂの編集" with no box current: a code that escapes the course is refused, a short code opens
  // its screen.
  steps.Then([&ui](wxDialog* d) {
    EXPECT_EQ(d->GetTitle().utf8_string(), "パーツの編集");
    auto* edit = wxDynamicCast(d->FindWindow(DlgInputPartsNameWxC::ID_CODE), wxTextCtrl);
    ASSERT_NE(edit, nullptr);
    const std::size_t before = ui.boxes().size();
    edit->SetValue(wxString::FromUTF8("d1/../.."));
    vt_test::Click(d, wxID_OK);
    ASSERT_EQ(ui.boxes().size(), before + 1);
    EXPECT_EQ(ui.boxes().back().text, Sjis("有効な画面、画面群コードではありません。"));
    edit->SetValue(wxString::FromUTF8("d7"));
    vt_test::Click(d, wxID_OK);
  });
  control->ClearSelection();
  control->SetCurrentBox(nullptr);
  menu(kCommandEditPart);
  EXPECT_TRUE(steps.done());
  EXPECT_EQ(DocumentsEndingIn(docs, "d0000007\\text.html"), 1) << "the screen opened";

  // "評価変数の使用目的": the sheet's notes are saved into the main flow file.
  steps.Then([](wxDialog* d) {
    auto* sheet = dynamic_cast<DlgEditSstUsageWxC*>(d);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(d->GetTitle().utf8_string(), "Orchard : 評価変数の使用目的");
    ASSERT_NE(sheet->Grid(0), nullptr);
    const std::string note = "count of tries";
    sheet->Grid(0)->grid().SetCell(1, 1, &note, nullptr, nullptr);
    vt_test::Click(d, wxID_OK);
  });
  menu(kCommandVariableUsage);
  EXPECT_TRUE(steps.done());
  DataUnitList notes;
  main->GetVariablePurposes(notes);
  EXPECT_EQ(notes, (DataUnitList{{"I01", ""}, {"I02", "count of tries"}}));
  EXPECT_TRUE(main->IsModified());
  menu(kCommandSaveAll);
  const std::string saved = ReadFileBytes(folder / "f0000001.flw");
  EXPECT_NE(saved.find("count of tries"), std::string::npos) << saved;

  // The course tree's renames: a screen that is not open, then the course with the tree's caption.
  DlgCtrlpanelTreeC* panel = frame->TreePanel();
  const std::uint32_t screenNode = panel->Model().FindNodeByKey("d0000001", 1);
  ASSERT_NE(screenNode, 0u);
  steps.Then([](wxDialog* d) {
    EXPECT_EQ(d->GetTitle().utf8_string(), "名前の変更");
    EXPECT_EQ(d->FindWindow(DlgInputNameWxC::ID_LABEL)->GetLabel().utf8_string(), "名前");
    wxDynamicCast(d->FindWindow(DlgInputNameWxC::ID_NAME), wxTextCtrl)->SetValue(wxString::FromUTF8("Intro page"));
    vt_test::Click(d, wxID_OK);
  });
  ui.QueueAnswer(platform::ui::IDOK);  // renaming a screen saves it
  panel->Tree()->SelectItem(TreeItemOf(panel->Model().GetHandle(screenNode)));
  SendCommand(frame, kCommandTreeRename);
  wxTheApp->ProcessPendingEvents();
  EXPECT_TRUE(steps.done());
  EXPECT_EQ(panel->Tree()->GetItemText(TreeItemOf(panel->Model().GetHandle(screenNode))).utf8_string(),
            "Intro　page");
  // An open screen renames itself through the screens' rename dialog; its window is retitled.
  SendToMainWindow(UM_REBUILD_COURSE_TREE);
  const std::uint32_t openNode = panel->Model().FindNodeByKey("d0000007", 1);
  ASSERT_NE(openNode, 0u);
  steps.Then([](wxDialog* d) {
    EXPECT_NE(dynamic_cast<DlgInputNameWxC*>(d), nullptr);
    wxDynamicCast(d->FindWindow(DlgInputNameWxC::ID_NAME), wxTextCtrl)->SetValue(wxString::FromUTF8("Seven"));
    vt_test::Click(d, wxID_OK);
  });
  ui.QueueAnswer(platform::ui::IDOK);  // renaming a screen saves it
  panel->Tree()->SelectItem(TreeItemOf(panel->Model().GetHandle(openNode)));
  SendCommand(frame, kCommandTreeRename);
  wxTheApp->ProcessPendingEvents();
  EXPECT_TRUE(steps.done());
  EXPECT_EQ(DocumentWindowTitle(docs, "d0000007\\text.html"), "Seven : d0000007");
  steps.Then([](wxDialog* d) {
    EXPECT_EQ(d->GetTitle().utf8_string(), "教材名の変更");
    EXPECT_EQ(d->FindWindow(DlgInputNameWxC::ID_LABEL)->GetLabel().utf8_string(), "教材名");
    auto* edit = wxDynamicCast(d->FindWindow(DlgInputNameWxC::ID_NAME), wxTextCtrl);
    EXPECT_EQ(edit->GetValue().utf8_string(), "Orchard");
    edit->SetValue(wxString::FromUTF8("Grove"));
    vt_test::Click(d, wxID_OK);
  });
  panel->Tree()->SelectItem(TreeItemOf(panel->Model().GetHandle(kTreeCourseNode)));
  SendCommand(frame, kCommandRenameCourse);
  wxTheApp->ProcessPendingEvents();
  EXPECT_TRUE(steps.done());
  EXPECT_EQ(GetAppEnv().GetCourseTitle(""), "Grove");

  ui.SetDefaultAnswer(platform::ui::IDNO);
  docs->CloseDocuments(true);
  GetAppEnv().CloseCourse();
}

// ---- What a new user meets: native paths, whole texts, a quiet standard error ----

#include "course/gui/environment_dialog.h"
#include "course/gui/newcourse_dialog.h"
#include "tests/support/command_output.h"
#include "tests/support/stderr_capture.h"
#include "tests/support/text_fit.h"

namespace {

// The text of the edit `id` of `dialog`, as UTF-8.
std::string FieldText(wxDialog* dialog, int id) {
  auto* entry = dynamic_cast<wxTextEntry*>(dialog->FindWindow(id));
  return entry ? entry->GetValue().utf8_string() : std::string("(no edit)");
}

// Every dialog the menus open: its texts are checked and it is cancelled. Records the titles seen.
class DialogWalk {
 public:
  std::vector<std::string> titles;

 private:
  vt_test::ModalScript script_{[this](wxDialog* dialog) {
    titles.push_back(dialog->GetTitle().utf8_string());
    EXPECT_TRUE(vt_test::ShowsItsTextsWhole(dialog));
    dialog->EndModal(wxID_CANCEL);
  }};
};

TEST(VeltrinApp, TheDialogsOfTheMenusShowNativePathsTheirTextsWholeAndNoToolkitWarning) {
  Installation inst;
  vt_test::StderrCapture captured;
  ASSERT_TRUE(captured.capturing());
  {
    platform::ui::RecordingMessageUi ui;
    ui.SetDefaultAnswer(platform::ui::IDNO);
    AppRun run(inst, &ui, /*openDocuments=*/false);
    ASSERT_TRUE(run.started());
    MainFrameC* frame = run.app()->GetMainFrame();
    run.app()->ProcessIdle();
    const fs::path courses = inst.path("courses");
    fs::create_directories(courses);
    // A folder stored with a drive letter, as settings written elsewhere have it: the user sees
    // the folder the program uses.
    GetAppEnv().WriteIniString("SYSTEM", "DefaultCourseDir", "C:" + vt_test::InternalPath(courses));
    {
      vt_test::ModalSteps steps;
      steps.Then([&](wxDialog* dialog) {
        EXPECT_EQ(FieldText(dialog, DlgCreateCourseC::ID_DIRECTORY), courses.string());
        EXPECT_TRUE(vt_test::ShowsItsTextsWhole(dialog));
        dialog->EndModal(wxID_CANCEL);
      });
      SendCommand(frame, kCommandNewCourse);
      EXPECT_TRUE(steps.done());
    }
    NewCourseFromTheMainWindow(frame, courses, "表示の確認");
    ASSERT_TRUE(GetAppEnv().IsCurrentCourse(vt_test::InternalPath(courses / "c0000001" / "course.cap")));
    GetAppEnv().WriteIniString("SYSTEM", "DefaultCourseDir", "C:" + vt_test::InternalPath(courses));
    {
      vt_test::ModalSteps steps;
      steps.Then([&](wxDialog* dialog) {
        EXPECT_EQ(FieldText(dialog, DlgEnvironmentC::ID_COURSE_DIR), courses.string());
        EXPECT_TRUE(vt_test::ShowsItsTextsWhole(dialog));
        dialog->EndModal(wxID_CANCEL);
      });
      SendCommand(frame, kCommandEnvironment);
      EXPECT_TRUE(steps.done());
    }
    {
      DialogWalk walk;
      for (int command : {kCommandCourseInfo, kCommandCourseCopy, kCommandCompressCourse, kCommandExpandCourse,
                          kCommandCourseCsv, kCommandStyleSettings, kCommandFind, kCommandReplace,
                          kCommandVariableUsage, kCommandOpenCourse, kCommandAbout}) {
        SCOPED_TRACE(command);
        SendCommand(frame, command);
        run.app()->ProcessIdle();
      }
      for (const std::string& title : walk.titles) std::cout << "dialog: " << title << "\n";
      EXPECT_GE(walk.titles.size(), 8u);
      EXPECT_NE(std::find(walk.titles.begin(), walk.titles.end(), "表示の確認 : 評価変数の使用目的"), walk.titles.end())
          << "the usage sheet was walked";
    }
    GetAppEnv().CloseCourse();
  }
  EXPECT_EQ(captured.ToolkitWarnings(), std::vector<std::string>{});
}

}  // namespace

// ---- Question sets from a screen group's property dialog and from a saved screen template ---------

namespace question_set_routes_test {

// The fixture course: the main screen group "Main" holds the screen d0000001 "Intro" and the screen
// group f0000002 "Quiz", which has nothing between its start and its end; d0000002 "Question" is a
// screen with two text frames and an answer frame of two radio buttons, not yet in any group.
void WriteCourse(coursetree_test::TreeCourse& course) {
  course.Cap("f0000001.flw", "Sample");
  course.Flow("f0000001", "Main", [](flow_test::FlowBuilder& b) {
    b.Add(kFlowScreen, "d0000001", "Intro");
    b.Add(kFlowSubFlow, "f0000002", "Quiz");
  });
  course.Flow("f0000002", "Quiz", [](flow_test::FlowBuilder&) {});
  for (const char* page : {"t0000001", "d0000001"}) course.Page(page);
  course.Control("d0000001", false);
  WriteFileBytes(course.folder() / "d0000002" / "text.html",
                 "<HTML>\r\n<HEAD>\r\n<TITLE>Question</TITLE>\r\n</HEAD>\r\n<BODY>\r\n"
                 "<DIV ID=\"Frame1\" style=\"position:absolute; left:10px; top:10px\">Unnumbered</DIV>\r\n"
                 "<DIV ID=\"Frame2\" style=\"position:absolute; left:10px; top:60px\">Question text</DIV>\r\n"
                 "<FORM NAME=\"answercolumn\">\r\n"
                 "<DIV ID=\"ans1\" style=\"position:absolute; left:10px; top:120px\"><SPAN>"
                 "<INPUT TYPE=\"radio\" NAME=\"q1\" VALUE=\"a\">Choice A<BR>"
                 "<INPUT TYPE=\"radio\" NAME=\"q1\" VALUE=\"b\">Choice B<BR></SPAN></DIV>\r\n"
                 "</FORM>\r\n</BODY>\r\n</HTML>\r\n");
  course.Control("d0000002", true);
}

// The fixture template set, copied to `folder` and named the template folder of the settings.
void UseTemplateFolder(const fs::path& folder) {
  fs::copy(fs::path(VT_SOURCE_DIR) / "tests" / "wizard" / "data" / "mirnset", folder, fs::copy_options::recursive);
  GetAppEnv().WriteIniString("SYSTEM", "DefaultMirnDir", vt_test::InternalPath(folder));
}

// The course open in the running main window with its tree expanded.
void OpenCourse(MainFrameC* frame, const coursetree_test::TreeCourse& course) {
  ASSERT_TRUE(GetAppEnv().OpenCourseFolder(course.CapPath()));
  SendToMainWindow(UM_REBUILD_COURSE_TREE);
  frame->TreePanel()->Tree()->ExpandAll();
}

// The tree's properties command on the item of `key`, the dialogs that follow run by `steps`.
void ShowProperties(MainFrameC* frame, const std::string& key) {
  const CourseTreeModelC& model = frame->TreePanel()->Model();
  const std::uint32_t node = model.FindNodeByKey(key, 1);
  ASSERT_NE(node, 0u) << key;
  frame->TreePanel()->Tree()->SelectItem(TreeItemOf(model.GetHandle(node)));
  wxCommandEvent event(wxEVT_MENU, WxIdOfCommand(kCommandTreeProperties));
  event.SetEventObject(frame);
  frame->GetEventHandler()->ProcessEvent(event);
  wxTheApp->ProcessPendingEvents();
}

// The screen group's dialog: the strategy list offers "ＭＩＲＮ" to the empty screen group and
// takes it; OK. The wizard then opens and is confirmed with its first settings.
void ChooseQuestionSetAndConfirm(vt_test::ModalSteps& steps, bool& offered) {
  steps.Then([&offered](wxDialog* d) {
    auto* strategies = wxDynamicCast(d->FindWindow(DlgPropFlowWxC::ID_STRATEGY), wxChoice);
    if (strategies == nullptr) {
      ADD_FAILURE() << "the screen group's property dialog, got " << d->GetTitle().utf8_string();
      d->EndModal(wxID_CANCEL);
      return;
    }
    offered = strategies->FindString(wxString::FromUTF8("ＭＩＲＮ"), true) != wxNOT_FOUND;
    property_dialogs_test::ChooseItem(d, DlgPropFlowWxC::ID_STRATEGY, "ＭＩＲＮ");
    vt_test::Click(d, wxID_OK);
  });
  steps.Then([](wxDialog* d) {
    if (dynamic_cast<DlgWizMirnC*>(d) == nullptr) {
      ADD_FAILURE() << "the question-set wizard, got " << d->GetTitle().utf8_string();
      d->EndModal(wxID_CANCEL);
      return;
    }
    vt_test::Click(d, wxID_OK);
  });
}

// Fails for every message box shown but the wizard's note on the variables its retry uses.
void ExpectNoOtherBoxes(const platform::ui::RecordingMessageUi& ui) {
  const std::string note = platform::text::Sjis("指定された再トライ制御のため");
  for (const auto& box : ui.boxes())
    if (box.text.rfind(note, 0) != 0) ADD_FAILURE() << "a message: " << platform::text::ToUtf8Lossy(box.text);
}

// The screens of the main line of a flow, in order.
std::vector<std::string> ScreensOf(const DFlwObjC& flow) {
  std::vector<std::string> screens;
  DFlowLineManC& lines = flow.LineMan();
  for (int position = 0; position < lines.GetMemberCount(0); ++position) {
    const std::uint32_t item = lines.GetMemberByPosition(0, position);
    if (flow.DataMan().GetItemKind(item) == kFlowScreen) screens.push_back(flow.DataMan().GetItemName(item));
  }
  return screens;
}

}  // namespace question_set_routes_test

// On a fixture course in the running main window: the tree's properties of an empty screen group,
// its strategy changed to "ＭＩＲＮ", run the question-set wizard over the fixture template set; OK
// generates the screen group, the course tree shows its screens under it, and the saved flow file
// holds the generated rows.
TEST(VeltrinApp, AScreenGroupsStrategyChangedToTheQuestionSetRunsTheWizard) {
  using namespace question_set_routes_test;
  Installation inst;
  ASSERT_NO_FATAL_FAILURE(InstallGeneratorFiles());
  coursetree_test::TreeCourse course(inst.path("courses/c0000001"));
  WriteCourse(course);
  platform::ui::RecordingMessageUi ui;
  ui.SetDefaultAnswer(platform::ui::IDNO);
  vt_test::TempDir dir;
  AppRun run(inst, &ui, /*openDocuments=*/false);
  ASSERT_TRUE(run.started());
  MainFrameC* frame = run.app()->GetMainFrame();
  UseTemplateFolder(dir / "mirn");
  ASSERT_NO_FATAL_FAILURE(OpenCourse(frame, course));

  vt_test::ModalSteps steps;
  bool offered = false;
  ChooseQuestionSetAndConfirm(steps, offered);
  ShowProperties(frame, "f0000002");
  EXPECT_TRUE(steps.done()) << "the property dialog and then the wizard ran";
  EXPECT_TRUE(offered) << "an empty screen group may become a question set";
  ExpectNoOtherBoxes(ui);

  const std::shared_ptr<DFlwObjC> flow = GetFileManager().GetAs<DFlwObjC>(kFileKindFlow, "f0000002");
  ASSERT_NE(flow, nullptr);
  EXPECT_EQ(flow->GetMethod(), 3);
  EXPECT_EQ(platform::text::ToUtf8Lossy(flow->GetTitle()), "さんすう") << "the goal template's course name";
  const std::vector<std::string> screens = ScreensOf(*flow);
  ASSERT_GE(screens.size(), 3u) << "a screen per question";
  for (const std::string& screen : screens) EXPECT_TRUE(fs::exists(course.folder() / screen / "text.html")) << screen;

  // The tree, rebuilt by the main window, shows the generated screens under the renamed group.
  DlgCtrlpanelTreeC* panel = frame->TreePanel();
  SettleUntil([&] { return panel->Model().FindNodeByKey(screens.front(), 1) != 0; });
  const std::uint32_t group = panel->Model().FindNodeByKey("f0000002", 1);
  ASSERT_NE(group, 0u);
  EXPECT_EQ(platform::text::ToUtf8Lossy(panel->Model().FindItem(group)->label), "さんすう");
  for (const std::string& screen : screens) EXPECT_NE(panel->Model().FindNodeByKey(screen, 1), 0u) << screen;

  // Saved, the flow file holds the generated rows and the question-set strategy.
  SendToMainWindow(UM_SAVE_ALL);
  const std::string saved = ReadFileBytes(course.folder() / "f0000002.flw");
  for (const std::string& screen : screens) EXPECT_NE(saved.find(screen), std::string::npos) << screen << "\n" << saved;
  EXPECT_GE(CountOf(saved, "\td0"), 3);
  DFlwObjC reread;
  reread.LoadFromText(saved);
  EXPECT_EQ(reread.GetMethod(), 3);
  EXPECT_EQ(ScreensOf(reread), screens);
  SetSaveWithoutAsking(1);
  run.app()->GetDocManager()->CloseDocuments(false);
  SetSaveWithoutAsking(0);
}

// On the fixture course in the running main window: the screen menu's "画面テンプレートとして保存"
// on a screen with two text frames and a choice answer opens the template save dialog in the
// template folder; the second text frame chosen as the question, the template is written there.
// A question template naming it, the wizard run from a screen group's properties generates the
// question screens from it: each page carries its question in that frame and keeps the rest.
TEST(VeltrinApp, AScreenSavedAsATemplateFromTheMenuGeneratesTheQuestionSet) {
  using namespace question_set_routes_test;
  Installation inst;
  ASSERT_NO_FATAL_FAILURE(InstallGeneratorFiles());
  coursetree_test::TreeCourse course(inst.path("courses/c0000001"));
  WriteCourse(course);
  platform::ui::RecordingMessageUi ui;
  ui.SetDefaultAnswer(platform::ui::IDNO);
  vt_test::TempDir dir;
  AppRun run(inst, &ui, /*openDocuments=*/false);
  ASSERT_TRUE(run.started());
  MainFrameC* frame = run.app()->GetMainFrame();
  const fs::path templates = dir / "mirn";
  UseTemplateFolder(templates);
  ASSERT_NO_FATAL_FAILURE(OpenCourse(frame, course));

  // The screen open in its view; the menu offers the command.
  wxDocument* doc = run.app()->GetDocManager()->CreateDocument(
      wxString::FromUTF8((course.folder() / "d0000002" / "text.html").string()), wxDOC_SILENT);
  ASSERT_NE(doc, nullptr);
  auto* view = dynamic_cast<VScreenViewC*>(doc->GetFirstView());
  ASSERT_NE(view, nullptr);
  view->Activate(true);
  auto* child = dynamic_cast<wxFrame*>(view->GetFrame());
  ASSERT_NE(child, nullptr);
  wxMenuItem* item = child->GetMenuBar()->FindItem(WxIdOfCommand(kCommandSaveAsScreenTemplate));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->GetItemLabelText().utf8_string(), "画面テンプレートとして保存");
  EXPECT_TRUE(EnabledIn(frame, kCommandSaveAsScreenTemplate));

  vt_test::ModalSteps steps;
  std::vector<std::string> questions;
  std::string title, folder;
  steps.Then([&](wxDialog* dialog) {
    auto* save = dynamic_cast<wxFileDialog*>(dialog);
    std::vector<wxChoice*> choices;
    CollectChoices(dialog, choices);
    if (save == nullptr || choices.size() < 3) {
      ADD_FAILURE() << "the template save dialog with its three frame lists";
      dialog->EndModal(wxID_CANCEL);
      return;
    }
    title = save->GetMessage().utf8_string();
    folder = save->GetDirectory().utf8_string();
    wxChoice* question = choices[choices.size() - 1];
    for (unsigned i = 0; i < question->GetCount(); ++i) questions.push_back(question->GetString(i).utf8_string());
    const int entry = question->FindString(wxString::FromUTF8("文字枠　２　Question text"), true);
    if (entry != wxNOT_FOUND) ChooseEntry(question, entry);
    save->SetPath(wxString::FromUTF8((templates / "mine.html").string()));
    // As a user would: the chooser has shown the folder and the typed name before OK.
    for (int turn = 0; turn < 30; ++turn) {
      wxTheApp->Yield(true);
      wxMilliSleep(5);
    }
    vt_test::Click(dialog, wxID_OK);
  });
  vt_test::StderrCapture captured;
  ASSERT_TRUE(captured.capturing());
  wxCommandEvent command(wxEVT_MENU, WxIdOfCommand(kCommandSaveAsScreenTemplate));
  command.SetEventObject(frame);
  frame->GetEventHandler()->ProcessEvent(command);
  EXPECT_TRUE(steps.done()) << "the menu item opened the save dialog";
  EXPECT_EQ(title, "画面テンプレートとして保存");
  EXPECT_EQ(fs::path(folder), templates) << "the template folder of the settings";
  ASSERT_GE(questions.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(questions.begin(), questions.begin() + 3),
            (std::vector<std::string>{"なし", "文字枠　１　Unnumbered", "文字枠　２　Question text"}));
  ExpectNoOtherBoxes(ui);
  ui.Clear();
  const std::string written = ReadFileBytes(templates / "mine.html");
  // The page writer keeps a blank of a text frame as "&nbsp;".
  EXPECT_NE(written.find("TolvexMIRN=\"ITEM%s\">Question&nbsp;text"), std::string::npos) << written;
  EXPECT_NE(written.find("<SPAN TolvexMIRN=\"SELECT=radio-t\"><INPUT TYPE=\"radio\""), std::string::npos) << written;
  EXPECT_EQ(ReadFileBytes(course.folder() / "d0000002" / "text.html").find("TolvexMIRN"), std::string::npos)
      << "the screen itself is unchanged";

  // A question template of two choice questions on the new screen template.
  WriteFileBytes(templates / fs::u8path("問題テンプレート.txt"),
                 platform::text::Sjis("id\t画面\t問題\t画面名\t回答待ち時間\t選択肢１\t選択肢２\t正答\r\n"
                                      "1\tmine.html\t3+4は？\t問題1\t\tseven\teight\t1\r\n"
                                      "2\t\t9-5は？\t問題2\t\tfour\tfive\t1\r\n"));
  bool offered = false;
  ChooseQuestionSetAndConfirm(steps, offered);
  ShowProperties(frame, "f0000002");
  EXPECT_TRUE(steps.done()) << "the property dialog and then the wizard ran";
  ExpectNoOtherBoxes(ui);

  const std::shared_ptr<DFlwObjC> flow = GetFileManager().GetAs<DFlwObjC>(kFileKindFlow, "f0000002");
  ASSERT_NE(flow, nullptr);
  EXPECT_EQ(flow->GetMethod(), 3);
  // Each question's page is the template with the question in the chosen frame.
  struct Row {
    const char* question;
    const char* choices[2];
  };
  for (const Row& row : {Row{"3+4は？", {"seven", "eight"}}, Row{"9-5は？", {"four", "five"}}}) {
    SCOPED_TRACE(row.question);
    const std::string question = platform::text::Sjis(row.question);
    int pages = 0;
    for (const std::string& screen : ScreensOf(*flow)) {
      const std::string page = ReadFileBytes(course.folder() / screen / "text.html");
      if (page.find(question) == std::string::npos) continue;
      ++pages;
      EXPECT_NE(page.find("Unnumbered"), std::string::npos) << page;
      EXPECT_EQ(page.find("Question&nbsp;text"), std::string::npos) << "the template's own question is replaced\n" << page;
      for (const char* choice : row.choices) EXPECT_NE(page.find(choice), std::string::npos) << choice << "\n" << page;
      EXPECT_EQ(page.find("Choice&nbsp;A"), std::string::npos) << "the template's choices are replaced\n" << page;
    }
    EXPECT_EQ(pages, 1);
  }
  SetSaveWithoutAsking(1);
  run.app()->GetDocManager()->CloseDocuments(false);
  SetSaveWithoutAsking(0);
  EXPECT_EQ(captured.ToolkitWarnings(), std::vector<std::string>{});
}

// The flowchart of the empty screen group open in the running main window: its own properties
// command, the strategy changed to "ＭＩＲＮ" and the wizard confirmed, the open flowchart shows the
// generated screens at once.
TEST(VeltrinApp, TheOpenFlowchartOfAScreenGroupTurnedIntoAQuestionSetShowsTheGeneratedScreens) {
  using namespace question_set_routes_test;
  Installation inst;
  ASSERT_NO_FATAL_FAILURE(InstallGeneratorFiles());
  coursetree_test::TreeCourse course(inst.path("courses/c0000001"));
  WriteCourse(course);
  platform::ui::RecordingMessageUi ui;
  ui.SetDefaultAnswer(platform::ui::IDNO);
  vt_test::TempDir dir;
  AppRun run(inst, &ui, /*openDocuments=*/false);
  ASSERT_TRUE(run.started());
  MainFrameC* frame = run.app()->GetMainFrame();
  UseTemplateFolder(dir / "mirn");
  ASSERT_NO_FATAL_FAILURE(OpenCourse(frame, course));
  wxDocument* doc = run.app()->GetDocManager()->CreateDocument(
      wxString::FromUTF8((course.folder() / "f0000002.flw").string()), wxDOC_SILENT);
  ASSERT_NE(doc, nullptr);
  auto* view = dynamic_cast<VFlowChartC*>(doc->GetFirstView());
  auto* chart = dynamic_cast<FlowChartDocumentC*>(doc);
  ASSERT_NE(view, nullptr);
  ASSERT_NE(chart, nullptr);
  view->Activate(true);
  FlowChartControllerC* control = view->Controller();
  ASSERT_NE(control, nullptr);
  control->ClearSelection();
  // The shared menu shows the screens' template command here too, but a flowchart has no screen.
  EXPECT_FALSE(EnabledIn(frame, kCommandSaveAsScreenTemplate));

  vt_test::ModalSteps steps;
  bool offered = false;
  ChooseQuestionSetAndConfirm(steps, offered);
  wxCommandEvent properties(wxEVT_MENU, WxIdOfCommand(kCommandProperties));
  properties.SetEventObject(frame);
  frame->GetEventHandler()->ProcessEvent(properties);
  EXPECT_TRUE(steps.done()) << "the flowchart's properties opened the dialog and then the wizard";
  ExpectNoOtherBoxes(ui);

  DFlowLineManC* lines = nullptr;
  DFlowDataManC* items = nullptr;
  ASSERT_TRUE(chart->Chart().GetManagers(&lines, &items));
  int screens = 0;
  for (int position = 0; position < lines->GetMemberCount(0); ++position) {
    const std::uint32_t item = lines->GetMemberByPosition(0, position);
    if (items->GetItemKind(item) != kFlowScreen) continue;
    ++screens;
    EXPECT_NE(control->GetBoxList(0).FindByItem(item), nullptr) << items->GetItemName(item);
  }
  EXPECT_GE(screens, 3) << "a screen per question";
  SetSaveWithoutAsking(1);
  run.app()->GetDocManager()->CloseDocuments(false);
  SetSaveWithoutAsking(0);
}

// ---- Screen printing on the print system's file destination ------------------------------------

namespace {

// Answers the toolkit's print dialog as a user picking "print to file" into `uri` as PDF: it waits
// for the dialog and for that destination to be selected, then presses the dialog's print button.
// The wait is bounded; a dialog that never gets there is cancelled and `answered` stays false.
class PrintToFileAnswer {
 public:
  explicit PrintToFileAnswer(std::string uri) : uri_(std::move(uri)) { source_ = g_timeout_add(50, &Poll, this); }
  ~PrintToFileAnswer() {
    if (source_ != 0) g_source_remove(source_);
  }
  PrintToFileAnswer(const PrintToFileAnswer&) = delete;
  PrintToFileAnswer& operator=(const PrintToFileAnswer&) = delete;
  bool answered = false;
  std::string title;

 private:
  static gboolean Poll(gpointer data) {
    auto* self = static_cast<PrintToFileAnswer*>(data);
    const std::string fileDestination = g_dgettext("gtk30", "Print to File");
    GtkPrintUnixDialog* dialog = nullptr;
    GList* tops = gtk_window_list_toplevels();
    for (GList* top = tops; top; top = top->next)
      if (GTK_IS_PRINT_UNIX_DIALOG(top->data) && gtk_widget_get_visible(GTK_WIDGET(top->data)))
        dialog = GTK_PRINT_UNIX_DIALOG(top->data);
    g_list_free(tops);
    if (dialog != nullptr && self->title.empty()) {
      self->title = gtk_window_get_title(GTK_WINDOW(dialog));
      GtkPrintSettings* settings = gtk_print_settings_new();
      gtk_print_settings_set_printer(settings, fileDestination.c_str());
      gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, self->uri_.c_str());
      gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
      gtk_print_unix_dialog_set_settings(dialog, settings);
      g_object_unref(settings);
    } else if (dialog != nullptr) {
      GtkPrinter* printer = gtk_print_unix_dialog_get_selected_printer(dialog);
      if (printer != nullptr && gtk_printer_get_name(printer) == fileDestination) {
        self->answered = true;
        self->source_ = 0;
        gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
        return G_SOURCE_REMOVE;
      }
    }
    // About twenty seconds for the dialog and its destinations to come up.
    if (++self->polls_ > 400) {
      if (dialog != nullptr) gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
      self->source_ = 0;
      return G_SOURCE_REMOVE;
    }
    return G_SOURCE_CONTINUE;
  }

  std::string uri_;
  guint source_ = 0;
  int polls_ = 0;
};

}  // namespace

// Without a printer the options dialog offers only the files; "ﾌﾟﾘﾝﾀの設定" runs the toolkit's
// print dialog, where "print to file" with a PDF file is chosen. The printer output is then open,
// and the run prints every planned page into that file without asking again: one page a screen,
// each with its header and caption, read back with poppler's tools.
TEST(VeltrinApp, ScreenPrintingOnThePrintToFileDestinationWritesAPdf) {
  FailOnWxAsserts failOnAsserts;
  Installation inst;
  fs::create_directories(inst.path("config/yelvo"));
  WriteFileBytes(inst.path("config/yelvo/vtnedit.ini"), "[System]\r\nPrintOfScreen=ON\r\n");
  platform::ui::RecordingMessageUi ui;
  AppRun run(inst, &ui, /*openDocuments=*/false);
  ASSERT_TRUE(run.started());
  MainFrameC* frame = run.app()->GetMainFrame();
  wxDocManager* docs = run.app()->GetDocManager();
  NewCourseFromTheMainWindow(frame, inst.path("courses"), "印刷の教材");
  ASSERT_EQ(docs->GetDocuments().GetCount(), 1u);
  wxDocument* doc = static_cast<wxDocument*>(docs->GetDocuments().GetFirst()->GetData());
  auto* view = dynamic_cast<VFlowChartC*>(doc->GetFirstView());
  auto* chart = dynamic_cast<FlowChartDocumentC*>(doc);
  ASSERT_NE(view, nullptr);
  ASSERT_NE(chart, nullptr);
  view->Activate(true);
  FlowChartControllerC* control = view->Controller();
  ASSERT_NE(control, nullptr);
  auto* child = dynamic_cast<wxFrame*>(view->GetFrame());
  ASSERT_NE(child, nullptr);
  DFlowLineManC* lines = nullptr;
  DFlowDataManC* items = nullptr;
  ASSERT_TRUE(chart->Chart().GetManagers(&lines, &items));
  for (int n = 0; n < 2; ++n) {
    control->ClearSelection();
    control->SelectBox(true, -1, chart->Chart().GetBoxManager(0)->GetJunction(0, 0));
    SendCommand(child, kCommandNewScreen);
  }
  const std::string first = items->GetItemName(lines->GetMemberByPosition(0, 1));
  const std::string second = items->GetItemName(lines->GetMemberByPosition(0, 2));
  ASSERT_EQ(first.size(), 8u);
  ASSERT_EQ(second.size(), 8u);
  control->ClearSelection();
  view->Activate(true);

  vt_test::TempDir out;
  const fs::path pdf = out.path() / "screens.pdf";
  gchar* uri = g_filename_to_uri(pdf.c_str(), nullptr, nullptr);
  ASSERT_NE(uri, nullptr);
  const std::string pdfUri = uri;
  g_free(uri);
  std::string before, after, printerShown, dialogTitle, okLabel;
  bool answered = false;
  vt_test::ModalSteps steps;
  steps.Then([&](wxDialog* dialog) {
    auto* files = dynamic_cast<wxCheckBox*>(dialog->FindWindow(kScnPrintToFiles));
    auto* group = dynamic_cast<wxRadioButton*>(dialog->FindWindow(kScnPrintRangeGroup));
    auto* printer = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(kScnPrintPrinterName));
    if (files == nullptr || group == nullptr || printer == nullptr) {
      ADD_FAILURE() << "the dialog's controls";
      dialog->EndModal(wxID_CANCEL);
      return;
    }
    const auto state = [files] {
      return std::string(files->GetValue() ? "files" : "printer") + (files->IsEnabled() ? " open" : " fixed");
    };
    before = state();
    {
      PrintToFileAnswer answer(pdfUri);
      wxCommandEvent setup(wxEVT_BUTTON, kScnPrintPrinterSetup);
      setup.SetEventObject(dialog->FindWindow(kScnPrintPrinterSetup));
      dialog->GetEventHandler()->ProcessEvent(setup);
      answered = answer.answered;
      dialogTitle = answer.title;
    }
    printerShown = printer->GetValue().utf8_string();
    after = state();
    files->SetValue(false);
    wxCommandEvent untick(wxEVT_CHECKBOX, kScnPrintToFiles);
    untick.SetEventObject(files);
    files->GetEventHandler()->ProcessEvent(untick);
    okLabel = dialog->FindWindow(wxID_OK)->GetLabel().utf8_string();
    group->SetValue(true);
    wxCommandEvent choose(wxEVT_RADIOBUTTON, kScnPrintRangeGroup);
    choose.SetEventObject(group);
    group->GetEventHandler()->ProcessEvent(choose);
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    ok.SetEventObject(dialog->FindWindow(wxID_OK));
    dialog->GetEventHandler()->ProcessEvent(ok);
    if (dialog->IsModal()) dialog->EndModal(wxID_CANCEL);
  });
  const std::size_t boxesBefore = ui.boxes().size();
  SendCommand(child, kCommandPrintScreens);
  EXPECT_TRUE(steps.done());
  EXPECT_EQ(before, "files fixed");
  ASSERT_TRUE(answered) << "the print dialog with its file destination";
  EXPECT_EQ(dialogTitle, "ﾌﾟﾘﾝﾀの設定");
  EXPECT_EQ(printerShown, g_dgettext("gtk30", "Print to File"));
  EXPECT_EQ(after, "files open");
  EXPECT_EQ(okLabel, "印刷する");
  EXPECT_EQ(ui.boxes().size(), boxesBefore) << ui.boxes().back().text;
  ASSERT_TRUE(fs::exists(pdf));
  const std::string info = vt_test::CommandOutput("pdfinfo '" + pdf.string() + "'");
  EXPECT_NE(info.find("Pages:           2\n"), std::string::npos) << info;
  const std::string text = vt_test::CommandOutput("pdftotext -enc UTF-8 '" + pdf.string() + "' -");
  for (const std::string& id : {first, second}) {
    SCOPED_TRACE(id);
    EXPECT_NE(text.find("画面コード：" + id), std::string::npos) << text;
  }
  EXPECT_FALSE(GetScnPrintMan().printing);
  ui.QueueAnswer(platform::ui::IDNO);
  SendCommand(frame, kCommandCloseCourse);
}

// ---- The screen view's clipboard, delete, ruby and print preview from the running main window -----------

#include "content/richtext/strediter.h"
#include "content/richtext/textarea.h"
#include "screenedit/gui/rubydlg.h"

namespace screen_paste_test {

// A packed DIB of a `size` x `size` picture in one colour, 24 bits a pixel.
ByteArrayC SolidDib(int size, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  std::vector<std::uint8_t> dib(40, 0);
  const auto put32 = [&dib](std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) dib[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
  };
  put32(0, 40);
  put32(4, static_cast<std::uint32_t>(size));
  put32(8, static_cast<std::uint32_t>(size));
  dib[12] = 1;
  dib[14] = 24;
  const std::size_t row = (static_cast<std::size_t>(size) * 3 + 3) / 4 * 4;
  put32(20, static_cast<std::uint32_t>(row * size));
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      dib.push_back(blue);
      dib.push_back(green);
      dib.push_back(red);
    }
    dib.resize(40 + row * (y + 1), 0);
  }
  return ByteArrayC(dib.data(), dib.size());
}

// The pixels of the print preview's first page: the preview opened from the view, its printout
// drawing the first page at the preview's scale, the preview closed again.
struct PreviewCount {
  bool shown = false;
  int dark = 0;  // pixels of black text
};
PreviewCount CountPreviewPixels(wxView* view) {
  PreviewCount count;
  wxCommandEvent preview(wxEVT_MENU, WxIdOfCommand(kCommandPrintPreview));
  view->ProcessEvent(preview);
  wxPreviewFrame* frame = nullptr;
  for (wxWindow* window : wxTopLevelWindows)
    if (auto* found = dynamic_cast<wxPreviewFrame*>(window)) frame = found;
  if (frame == nullptr || frame->GetControlBar() == nullptr) return count;
  wxPrintPreviewBase* print = frame->GetControlBar()->GetPrintPreview();
  wxPrintout* printout = print != nullptr && print->IsOk() ? print->GetPrintout() : nullptr;
  int pageWidth = 0, pageHeight = 0;
  if (printout != nullptr) printout->GetPageSizePixels(&pageWidth, &pageHeight);
  if (pageWidth > 0 && pageHeight > 0) {
    // The preview's printout draws its page into a bitmap 800 pixels wide, scaled down from the
    // printer's pixels as the preview window scales it.
    const double scale = 800.0 / pageWidth;
    wxBitmap page(800, static_cast<int>(pageHeight * scale) + 1);
    {
      wxMemoryDC dc(page);
      dc.SetBackground(*wxWHITE_BRUSH);
      dc.Clear();
      dc.SetUserScale(scale, scale);
      printout->SetDC(&dc);
      printout->OnBeginPrinting();
      count.shown = printout->OnPrintPage(1);
      printout->OnEndPrinting();
      printout->SetDC(nullptr);
    }
    const wxImage image = page.ConvertToImage();
    for (int y = 0; y < image.GetHeight(); ++y) {
      for (int x = 0; x < image.GetWidth(); ++x) {
        const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
        if (r < 80 && g < 80 && b < 80) ++count.dark;
      }
    }
  }
  frame->Close(true);
  wxTheApp->ProcessIdle();
  return count;
}

}  // namespace screen_paste_test

// In the running main window, on a screen of the fixture course: a text on the desktop clipboard,
// pasted from the Edit menu, becomes a text frame at the first paste place with its editor open on
// the text; a picture pasted the same way becomes a picture frame at the next place; bar 6's ruby
// button puts a ruby over the editor's selection through the ruby dialog; the print preview of the
// screen shows the text frame's pixels, which the empty screen's preview did not; Delete
// asks its question, keeps the frame on No and deletes it on Yes.
TEST(VeltrinApp, TheScreenViewPastesFromTheDesktopClipboardPutsARubyPreviewsAndDeletes) {
  using namespace screen_view_test;
  using namespace screen_paste_test;
  // A failed check of wx fails the test instead of opening a box nobody closes.
  FailOnWxAsserts fail_on_wx_asserts;
  Installation inst;
  platform::ui::RecordingMessageUi ui;
  vt_test::TempDir dir;
  AppRun run(inst, &ui);
  ASSERT_TRUE(run.started());
  wxDocManager* docs = run.app()->GetDocManager();
  MainFrameC* frame = run.app()->GetMainFrame();
  FixtureScreen screen;
  ASSERT_NO_FATAL_FAILURE(screen.Open(run, dir.path()));
  VScreenViewC* view = screen.view;
  wxFrame* child = screen.child;
  ScreenViewControllerC* control = screen.control;
  wxWindow* canvas = screen.canvas;
  VCoordC* coord = view->GetCoord();
  ASSERT_NE(coord, nullptr);
  const auto click = [&](VPoint logical) {
    const VPoint at = coord->LPtoDPPoint(logical.x, logical.y);
    control->OnLButtonDown(0, at);
    control->OnLButtonUp(0, at);
    Settle(canvas);
  };
  const auto frames = [&] {
    std::vector<DScnFrameC*> out;
    control->GetScreen()->CollectFrames(out);
    return out;
  };
  ASSERT_TRUE(frames().empty());
  // The paste places are checked without the grid, to which a picture's place snaps.
  bool grid = false, a = false, b = false, c = false, d = false;
  GetAppEnv().GetEditProfile()->GetBarFlags(&grid, &a, &b, &c, &d);
  GetAppEnv().GetEditProfile()->SetBarFlags(false, a, b, c, d);

  const PreviewCount empty = CountPreviewPixels(view);
  ASSERT_TRUE(empty.shown);

  // A text from the desktop clipboard.
  ASSERT_TRUE(GetProgramClipboard().SetText("pasted text"));
  SendCommand(child, kCommandPaste);
  Settle(canvas);
  ASSERT_EQ(frames().size(), 1u) << "the posted insert made the frame";
  DScnFrameC* text = frames().back();
  EXPECT_EQ(text->GetKind(), kFrameText);
  EXPECT_EQ(text->GetRect().left, 16);
  EXPECT_EQ(text->GetRect().top, 16);
  ASSERT_TRUE(control->IsEditingText()) << "its editor is open on the pasted text";
  CtrlStrEditorC* editor = control->GetTextEditor();
  ASSERT_NE(editor, nullptr);
  std::string plain;
  editor->document().GetPlainText(plain, true);
  EXPECT_EQ(plain.substr(0, 11), "pasted text");

  // Bar 6's ruby over "ste" of the open editor, through the ruby dialog.
  editor->document().SetCaretAndAnchor(5, 2);
  std::string base;
  vt_test::ModalSteps ruby;
  ruby.Then([&](wxDialog* d) {
    ASSERT_NE(dynamic_cast<DlgPropRubyC*>(d), nullptr);
    if (auto* label = d->FindWindow(DlgPropRubyC::ID_BASE)) base = label->GetLabel().utf8_string();
    auto* field = wxDynamicCast(d->FindWindow(DlgPropRubyC::ID_RUBY), wxTextCtrl);
    ASSERT_NE(field, nullptr);
    field->SetValue(wxString::FromUTF8("すて"));
    vt_test::Click(d, wxID_OK);
  });
  frame->GetBar(6)->OnLeftClick(WxIdOfCommand(kCommandTextRuby), false);
  EXPECT_TRUE(ruby.done());
  EXPECT_NE(base.find("ste"), std::string::npos) << base;
  std::vector<int> areas;
  editor->document().GetTextAreaIds(areas);
  ASSERT_EQ(areas.size(), 1u) << "the selection became a ruby area";
  auto* data = dynamic_cast<TXAreaDataC*>(editor->FindTextArea(areas[0]));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->GetKind(), TXAreaDataC::kRuby);
  EXPECT_EQ(data->GetRuby(), platform::text::Sjis("すて"));
  click({700, 500});
  ASSERT_FALSE(control->IsEditingText());

  // A picture from the desktop clipboard.
  ASSERT_TRUE(GetProgramClipboard().SetDataSet({{kClipboardBitmapFormat, SolidDib(64, 255, 0, 0)}}));
  SendCommand(child, kCommandPaste);
  Settle(canvas);
  ASSERT_EQ(frames().size(), 2u);
  DScnFrameC* picture = frames().back();
  EXPECT_EQ(picture->GetKind(), kFramePicture);
  EXPECT_EQ(picture->GetRect().left, 32) << "the next paste place";
  EXPECT_EQ(picture->GetRect().top, 32);
  EXPECT_GT(picture->GetRect().Width(), 0);

  // The print preview shows the frames.
  click({700, 500});
  const PreviewCount filled = CountPreviewPixels(view);
  ASSERT_TRUE(filled.shown);
  EXPECT_GT(filled.dark, empty.dark) << "the text is on the page";

  // Delete with its question: No keeps the picture, Yes deletes it.
  click({picture->GetRect().left + 20, picture->GetRect().top + 50});
  ASSERT_TRUE(control->IsSelectedFrameKind(kFramePicture));
  for (int answer : {platform::ui::IDNO, platform::ui::IDYES}) {
    SCOPED_TRACE(answer);
    ui.Clear();
    ui.QueueAnswer(answer);
    SendCommand(child, kCommandDelete);
    Settle(canvas);
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].text, platform::text::Sjis("削除してもよろしいですか？"));
    EXPECT_EQ(frames().size(), answer == platform::ui::IDYES ? 1u : 2u);
  }
  EXPECT_EQ(frames().front(), text);

  SetSaveWithoutAsking(1);
  docs->CloseDocuments(false);
  SetSaveWithoutAsking(0);
  GetMaterialMan().SetCourseFolder("");
  GetAppEnv().GetEditProfile()->SetBarFlags(grid, a, b, c, d);
}

// ---- The screen's printed page: its pictures, the page set-up's margins; find into mask answers ------

namespace screen_print_test {

// The print preview's first page as the preview window draws it, 800 pixels wide, with the view's
// print coordinates as the preview set them up; `scale` gets the preview's pixels per printer
// pixel. An empty image when the preview did not open.
wxImage PreviewPage(VScreenViewC* view, double& scale, VPoint& origin, int& dpiX, int& dpiY) {
  wxImage image;
  wxCommandEvent preview(wxEVT_MENU, WxIdOfCommand(kCommandPrintPreview));
  view->ProcessEvent(preview);
  wxPreviewFrame* frame = nullptr;
  for (wxWindow* window : wxTopLevelWindows)
    if (auto* found = dynamic_cast<wxPreviewFrame*>(window)) frame = found;
  if (frame == nullptr || frame->GetControlBar() == nullptr) return image;
  wxPrintPreviewBase* print = frame->GetControlBar()->GetPrintPreview();
  wxPrintout* printout = print != nullptr && print->IsOk() ? print->GetPrintout() : nullptr;
  int pageWidth = 0, pageHeight = 0;
  if (printout != nullptr) printout->GetPageSizePixels(&pageWidth, &pageHeight);
  if (pageWidth > 0 && pageHeight > 0) {
    scale = 800.0 / pageWidth;
    bool drawn = false;
    wxBitmap page(800, static_cast<int>(pageHeight * scale) + 1);
    {
      wxMemoryDC dc(page);
      dc.SetBackground(*wxWHITE_BRUSH);
      dc.Clear();
      dc.SetUserScale(scale, scale);
      printout->SetDC(&dc);
      printout->OnBeginPrinting();
      if (VCoordC* printer = view->GetPrintCoord()) {
        origin = printer->GetOrigin();
        dpiX = printer->GetResolutionX();
        dpiY = printer->GetResolutionY();
      }
      drawn = printout->OnPrintPage(1);
      printout->OnEndPrinting();
      printout->SetDC(nullptr);
    }
    if (drawn) image = page.ConvertToImage();
  }
  frame->Close(true);
  wxTheApp->ProcessIdle();
  return image;
}

}  // namespace screen_print_test

// A picture pasted onto a screen of the fixture course shows in the screen's print preview at the
// size the printer prints it, and the page sits inside the page set-up's margins: nothing is
// drawn left of or above them.
TEST(VeltrinApp, APictureFromTheClipboardShowsInTheScreensPrintPreviewInsideTheMargins) {
  using namespace screen_view_test;
  using namespace screen_paste_test;
  using namespace screen_print_test;
  FailOnWxAsserts fail_on_wx_asserts;
  Installation inst;
  platform::ui::RecordingMessageUi ui;
  vt_test::TempDir dir;
  AppRun run(inst, &ui);
  ASSERT_TRUE(run.started());
  wxDocManager* docs = run.app()->GetDocManager();
  FixtureScreen screen;
  ASSERT_NO_FATAL_FAILURE(screen.Open(run, dir.path()));
  VScreenViewC* view = screen.view;
  wxFrame* child = screen.child;
  ScreenViewControllerC* control = screen.control;
  wxWindow* canvas = screen.canvas;
  std::vector<DScnFrameC*> frames;
  control->GetScreen()->CollectFrames(frames);
  ASSERT_TRUE(frames.empty());

  ASSERT_TRUE(GetProgramClipboard().SetDataSet({{kClipboardBitmapFormat, SolidDib(64, 255, 0, 0)}}));
  SendCommand(child, kCommandPaste);
  Settle(canvas);
  control->GetScreen()->CollectFrames(frames);
  ASSERT_EQ(frames.size(), 1u);
  ASSERT_EQ(frames.back()->GetKind(), kFramePicture);
  const VRect placed = frames.back()->GetRect();
  // Away from the picture: the selection's marks are not printed anyway.
  const VPoint away = view->GetCoord()->LPtoDPPoint(700, 500);
  control->OnLButtonDown(0, away);
  control->OnLButtonUp(0, away);
  Settle(canvas);

  double scale = 0;
  VPoint origin{-1, -1};
  int dpiX = 0, dpiY = 0;
  const wxImage page = PreviewPage(view, scale, origin, dpiX, dpiY);
  ASSERT_TRUE(page.IsOk()) << "the preview drew its page";
  ASSERT_GT(dpiX, 0);
  ASSERT_GT(dpiY, 0);
  int top = 0, bottom = 0, left = 0, right = 0;
  GetAppEnv().GetPrintMargins(&top, &bottom, &left, &right);
  EXPECT_GT(origin.x, 0) << "the print coordinates hold the left margin";
  EXPECT_GT(origin.y, 0) << "and the top one";
  // The margins on the preview's page, and the picture's box there.
  const double toPageX = dpiX * scale / 254.0, toPageY = dpiY * scale / 254.0;
  const int marginX = static_cast<int>(origin.x * toPageX), marginY = static_cast<int>(origin.y * toPageY);
  const double screenX = dpiX * scale / view->GetCoord()->GetResolutionX();
  const double screenY = dpiY * scale / view->GetCoord()->GetResolutionY();
  const VRect box{marginX + static_cast<int>(placed.left * screenX), marginY + static_cast<int>(placed.top * screenY),
                  marginX + static_cast<int>(placed.right * screenX), marginY + static_cast<int>(placed.bottom * screenY)};
  ASSERT_GT(box.Width(), 4) << "the picture is large enough on the preview's page to be seen";
  int red = 0, redOutside = 0;
  int firstX = -1, firstY = -1;
  for (int y = 0; y < page.GetHeight(); ++y) {
    for (int x = 0; x < page.GetWidth(); ++x) {
      const int r = page.GetRed(x, y), g = page.GetGreen(x, y), b = page.GetBlue(x, y);
      if (r == 255 && g == 255 && b == 255) continue;
      if (firstX < 0 || x < firstX) firstX = x;
      if (firstY < 0) firstY = y;
      if (r > 200 && g < 60 && b < 60) {
        const bool inside = x >= box.left - 1 && x <= box.right && y >= box.top - 1 && y <= box.bottom;
        ++(inside ? red : redOutside);
      }
    }
  }
  EXPECT_GE(red, (box.Width() - 2) * (box.Height() - 2)) << "the picture fills its box on the page";
  EXPECT_EQ(redOutside, 0) << "and nothing of it lies elsewhere";
  EXPECT_GE(firstX, marginX - 1) << "nothing is drawn left of the margin";
  EXPECT_GE(firstY, marginY - 1) << "nothing is drawn above the margin";

  SetSaveWithoutAsking(1);
  docs->CloseDocuments(false);
  SetSaveWithoutAsking(0);
  GetMaterialMan().SetCourseFolder("");
}

#include "content/richtext/docdata.h"
#include "content/richtext/docparts.h"
#include "content/richtext/textarea.h"
#include "formats/framescn.h"
#include "screen/answerframe.h"

namespace mask_find_test {

// A blank (a mask area) around `text` holding these strings.
void AppendBlank(DocDataC& doc, const std::string& text, const StringList& strings) {
  auto area = std::make_unique<TXAreaDataC>(TXAreaDataC::kMask);
  area->SetChoices(strings);
  const int id = doc.AddTextArea(std::move(area));
  doc.AppendPart(std::make_unique<DocPartsAreaC>(true, id));
  doc.AppendText(text);
  doc.AppendPart(std::make_unique<DocPartsAreaC>(false, 0));
}

// A mask answer of `kind` on the open screen at `rect`, its two blanks holding these strings.
DScnFrameAnswerC* PlaceMask(ScreenViewControllerC* control, int kind, VRect rect, const StringList& first,
                            const StringList& second) {
  DScnBaseC* screen = control->GetScreen();
  if (screen == nullptr || screen->GetPageObject() == nullptr || screen->GetRoot() == nullptr) return nullptr;
  FRAME_HINT_ANSWER hint;
  hint.answerKind = kind;
  hint.coordinates = screen->GetCoordinates();
  hint.element = screen->GetPageObject()->MakeForm(kPageFormAnswer);
  auto* frame = dynamic_cast<DScnFrameAnswerC*>(screen->GetRoot()->CreateChildFrame(control, &hint));
  if (frame == nullptr || frame->GetDocument() == nullptr) return nullptr;
  frame->SetRect(control, rect.left, rect.top, rect.right, rect.bottom);
  AppendBlank(*frame->GetDocument(), "first", first);
  AppendBlank(*frame->GetDocument(), "second", second);
  frame->MarkScreenModified();
  return frame;
}

}  // namespace mask_find_test

// The Edit menu's find over a course whose screen holds a choice mask (its blanks offer
// candidates) and an input mask (its blank expects answers): a word only a choice blank's
// candidate holds is found through the learning control, the closed screen opens and its
// answer-area sheet opens on the hit; replace all then changes the choice blank in the saved page
// and leaves the input blank's expected answer as it was.
TEST(VeltrinApp, FindFromTheEditMenuReachesAMaskAnswersBlankAndReplacesOnlyChoiceBlanks) {
  using find_text_test::Count;
  Installation inst;
  coursetree_test::TreeCourse course(inst.path("courses/c0000001"));
  course.Cap("f0000001.flw", "Orchard");
  course.Flow("f0000001", "Main", [](flow_test::FlowBuilder& b) {
    b.Add(kFlowScreen, "d0000001", "Alpha");
    b.Add(kFlowScreen, "d0000002", "Beta");
  });
  for (const char* page : {"t0000001", "e0000001", "d0000001", "d0000002"}) course.Page(page);
  course.Control("d0000001", false);
  course.Control("d0000002", false);
  const fs::path folder = course.folder();

  platform::ui::RecordingMessageUi ui;
  ui.SetDefaultAnswer(platform::ui::IDNO);
  AppRun run(inst, &ui, /*openDocuments=*/false);
  ASSERT_TRUE(run.started());
  // The walk through the dialogs prints nothing from the toolkit.
  vt_test::StderrCapture captured;
  ASSERT_TRUE(captured.capturing());
  MainFrameC* frame = run.app()->GetMainFrame();
  wxDocManager* docs = run.app()->GetDocManager();
  ASSERT_TRUE(GetAppEnv().OpenCourseFolder(course.CapPath()));
  SendToMainWindow(UM_REBUILD_COURSE_TREE);

  // The fixture screen: two choice-mask columns and two input-mask columns, and their frames.
  {
    VScreenViewC* view = screen_clipboard_test::ShowScreen(docs, "d0000002");
    ASSERT_NE(view, nullptr);
    ScreenViewControllerC* control = view->Controller();
    auto columns = GetFileManager().GetAs<DScnObjC>(kFileKindControl, "d0000002");
    ASSERT_NE(columns, nullptr);
    FDScnAnssC list;
    for (int kind : {kAnswerMaskChoice, kAnswerMaskChoice, kAnswerMaskInput, kAnswerMaskInput}) {
      FDScnAnswerC column;
      column.FormatPtr()->form_code = AnswerKindToFileCode(kind);
      if (list.GetCount() == 3) {
        // The input blank's expected answer, as the answer wizard records it.
        EXPANS_ITEM expected;
        expected.flag1 = 'C';
        expected.text1 = "pear tree";
        column.GetExpectedList()->InsertAt(-1, &expected);
      }
      list.AddCopy(&column);
    }
    columns->SetAnswers(&list, nullptr);
    columns->SetModified();
    DScnFrameAnswerC* choice = mask_find_test::PlaceMask(control, kAnswerMaskChoice, {10, 10, 310, 60},
                                                         {"apple", "cherry"}, {"banana", "green pear"});
    DScnFrameAnswerC* input =
        mask_find_test::PlaceMask(control, kAnswerMaskInput, {10, 100, 310, 160}, {"kiwi"}, {"pear tree"});
    ASSERT_NE(choice, nullptr);
    ASSERT_NE(input, nullptr);
    ASSERT_EQ(choice->GetAnswerType(), kAnswerMaskChoice);
    ASSERT_EQ(input->GetAnswerType(), kAnswerMaskInput);
    ASSERT_TRUE(view->GetDocument()->Save());
    ASSERT_TRUE(docs->CloseDocument(view->GetDocument(), true));
  }
  ASSERT_EQ(screen_clipboard_test::OpenScreenView(docs, "d0000002"), nullptr) << "the screen is closed";
  const auto saved = [&folder] {
    return ReadFileBytes(folder / "d0000002" / "text.html") + ReadFileBytes(folder / "d0000002" / "frame.scn");
  };
  const std::string before = saved();
  ASSERT_EQ(Count(before, "green pear"), 1) << "the choice blank's candidate is saved: " << before;
  const int expectedBefore = Count(before, "pear tree");
  ASSERT_GE(expectedBefore, 1) << "the input blank's expected answer is saved: " << before;

  SendToMainWindow(UM_OPEN_SCREEN, AsWParam("f0000001"));
  ASSERT_EQ(docs->GetDocuments().GetCount(), 1u) << "the flowchart gives the window its Edit menu";
  const auto menu = [frame](int command) {
    wxUpdateUIEvent update(WxIdOfCommand(command));
    update.Enable(false);
    frame->GetEventHandler()->ProcessEvent(update);
    EXPECT_TRUE(update.GetEnabled()) << command;
    SendCommand(frame, command);
  };
  // The answer-area sheet and the learning-control find dialog it may open are recorded and
  // closed.
  std::vector<std::string> sheets;
  std::vector<std::string> sheetScreens;
  vt_test::ModalHook others([&](wxDialog* d) {
    if (auto* sheet = dynamic_cast<AnsformSheetWxC*>(d)) {
      sheets.push_back(sheet->FindParams().searchText);
      std::string key;
      ViewTargetI* active = nullptr;
      SendToMainWindow(UM_GET_ACTIVE_VIEW, AsWParam(&key), AsLParam(&active));
      sheetScreens.push_back(key);
    }
    if (dynamic_cast<DlgFind*>(d) == nullptr) {
      d->CallAfter([d] {
        if (d->IsModal()) d->EndModal(wxID_CANCEL);
      });
    }
    return wxID_NONE;
  });

  // Find: only the choice blank's candidate holds "cherry".
  {
    find_test::FindDialogSteps steps;
    steps.Then([](wxDialog* d) { find_test::SearchInDialog(d, "検索", "cherry", nullptr, DlgFind::ID_FIND_NEXT); });
    menu(kCommandFind);
    EXPECT_TRUE(steps.done());
    SettleUntil([&] { return !sheets.empty(); });
  }
  EXPECT_NE(screen_clipboard_test::OpenScreenView(docs, "d0000002"), nullptr) << "the screen with the hit opened";
  ASSERT_EQ(sheets.size(), 1u) << "the answer-area sheet opened on the hit";
  EXPECT_EQ(sheets[0], "cherry");
  EXPECT_EQ(sheetScreens[0], "d0000002");

  // Replace all "pear": the choice blank's candidate changes, the input blank's expected answer
  // stays.
  sheets.clear();
  {
    find_test::FindDialogSteps steps;
    steps.Then([](wxDialog* d) { find_test::SearchInDialog(d, "置換", "pear", "plum", DlgFind::ID_REPLACE_ALL); });
    menu(kCommandReplace);
    EXPECT_TRUE(steps.done());
  }
  menu(kCommandSaveAll);
  screen_view_test::Settle(nullptr);
  const std::string after = saved();
  EXPECT_EQ(Count(after, "green plum"), 1) << after;
  EXPECT_EQ(Count(after, "green pear"), 0) << after;
  EXPECT_EQ(Count(after, "pear tree"), expectedBefore) << "the expected answer stays: " << after;
  EXPECT_EQ(Count(after, "plum tree"), 0) << after;
  EXPECT_EQ(Count(after, "cherry"), Count(before, "cherry")) << "what did not match stays";

  ui.SetDefaultAnswer(platform::ui::IDNO);
  docs->CloseDocuments(true);
  GetAppEnv().CloseCourse();
  EXPECT_EQ(captured.ToolkitWarnings(), std::vector<std::string>{});
}

// ---- Line ends that return to the parent screen group, from the menus and the line end's pop-up ----

#include <wx/choice.h>

namespace line_end_return_test {

// The pop-up the flowchart showed last: each item's command and whether it could be chosen.
std::vector<std::pair<int, bool>> g_shown_items;

bool RecordShownMenu(wxMenu& menu, int, int) {
  g_shown_items.clear();
  for (wxMenuItem* item : menu.GetMenuItems())
    if (!item->IsSeparator()) g_shown_items.emplace_back(CommandOfWxId(item->GetId()), item->IsEnabled());
  return true;
}

// Every line end of a flow as "kind target number", in line order.
std::vector<std::string> LineEnds(const DFlowLineManC& lines) {
  std::vector<std::string> ends;
  for (int i = 0; i < lines.GetLineCount(); ++i) {
    std::string target;
    std::int32_t number = 0;
    std::uint16_t kind = 0;
    if (lines.GetLineEnd(lines.GetLineIdAt(i), &target, &number, &kind) && kind != kLineEndNone)
      ends.push_back(std::to_string(kind) + " " + target + " " + std::to_string(number));
  }
  return ends;
}

// The device point of the canvas where the line-end box `box` is hit; (-1, -1) when none is.
wxPoint LineEndPoint(FlowChartControllerC* control, DOSuperC* box) {
  const VPoint origin = box->GetCoord()->LPtoDPPoint(box->GetPosition().x, box->GetPosition().y);
  for (int dy = -40; dy <= 40; dy += 2)
    for (int dx = -40; dx <= 40; dx += 2)
      if (control->GetBoxList(0).FindLineEndAt({origin.x + dx, origin.y + dy}) == box)
        return {origin.x + dx, origin.y + dy};
  return {-1, -1};
}

}  // namespace line_end_return_test

// On a course whose main screen group calls a sub screen group with a branch, the sub screen
// group's flowchart sets the end of the branch's empty arm to "back to the parent" from the main
// window's menu: the program's dialog lists the parent's call positions and the chosen one becomes
// the line end; the line end's pop-up offers its properties, which reopen the dialog on that
// position, and the new choice replaces it; after saving, the flow file holds the return.
TEST(VeltrinApp, ALineEndReturnsToTheParentThroughTheDialogFromTheMenuAndThePopUp) {
  using namespace flow_dialogs_test;
  using namespace line_end_return_test;
  using platform::text::Sjis;
  Installation inst;
  coursetree_test::TreeCourse course(inst.path("courses/c0000001"));
  course.Cap("f0000001.flw", "Orchard");
  course.Flow("f0000001", "Main", [](flow_test::FlowBuilder& b) {
    b.Add(kFlowScreen, "d0000001", "Alpha");
    b.Add(kFlowSubFlow, "f0000005", "Sub");
    b.Add(kFlowScreen, "d0000002", "Beta");
  });
  std::uint32_t arm = 0;
  course.Flow("f0000005", "Sub", [&arm](flow_test::FlowBuilder& b) {
    const std::uint32_t split = b.Add(kFlowBranch, "B0000001", "Split");
    b.FirstArm(split, "Q01=1", false);
    arm = b.Arm(split, "Other", 0);
  });
  for (const char* page : {"t0000001", "e0000001", "d0000001", "d0000002"}) course.Page(page);
  course.Control("d0000001", false);
  course.Control("d0000002", false);
  const fs::path folder = course.folder();

  platform::ui::RecordingMessageUi ui;
  AppRun run(inst, &ui, /*openDocuments=*/false);
  ASSERT_TRUE(run.started());
  MainFrameC* frame = run.app()->GetMainFrame();
  wxDocManager* docs = run.app()->GetDocManager();
  ASSERT_TRUE(GetAppEnv().OpenCourseFolder(course.CapPath()));
  SendToMainWindow(UM_REBUILD_COURSE_TREE);
  SendToMainWindow(UM_OPEN_SCREEN, AsWParam("f0000005"));
  VFlowChartC* view = FlowViewOf(docs, "f0000005.flw");
  ASSERT_NE(view, nullptr);
  view->Activate(true);
  FlowChartControllerC* control = view->Controller();
  ASSERT_NE(control, nullptr);
  wxWindow* canvas = view->GetCanvas();
  ASSERT_NE(canvas, nullptr);
  canvas->SetSize(600, 500);
  auto* chart = dynamic_cast<FlowChartDocumentC*>(view->GetDocument());
  ASSERT_NE(chart, nullptr);
  DFlowLineManC* lines = nullptr;
  ASSERT_TRUE(chart->Chart().GetManagers(&lines, nullptr));
  ASSERT_TRUE(lines->HasLine(arm));
  EXPECT_EQ(LineEnds(*lines), std::vector<std::string>{});
  // The user's first click would only take the start-up picture away.
  CSplashWnd::Hide();
  auto parent = GetFileManager().GetAs<DFlwObjC>(kFileKindFlow, "f0000001");
  ASSERT_NE(parent, nullptr);
  StringList positions;
  parent->ListCallPositions(positions);
  ASSERT_GE(positions.size(), 4u);
  EXPECT_EQ(positions[2], Sjis("2：f0000005：Sub"));
  const auto menu = [frame](int command) {
    wxUpdateUIEvent update(WxIdOfCommand(command));
    update.Enable(false);
    frame->GetEventHandler()->ProcessEvent(update);
    EXPECT_TRUE(update.GetEnabled()) << command;
    SendCommand(frame, command);
  };
  // The dialog shows the parent and its positions, starts on `start` and is answered with `choose`.
  const auto answer = [&positions](int start, int choose) {
    return [&positions, start, choose](wxDialog* d) {
      EXPECT_NE(dynamic_cast<DlgRetParentFlwInfoWxC*>(d), nullptr);
      EXPECT_EQ(d->GetTitle().utf8_string(), "親画面群に戻る");
      EXPECT_EQ(d->FindWindow(DlgRetParentFlwInfoWxC::ID_LABEL)->GetLabel().utf8_string(), "f0000001：Main");
      auto* choice = wxDynamicCast(d->FindWindow(DlgRetParentFlwInfoWxC::ID_POSITIONS), wxChoice);
      ASSERT_NE(choice, nullptr);
      ASSERT_EQ(choice->GetCount(), positions.size());
      for (std::size_t i = 0; i < positions.size(); ++i)
        EXPECT_EQ(platform::ui::FromWx(choice->GetString(static_cast<unsigned>(i))), positions[i]) << i;
      EXPECT_EQ(choice->GetSelection(), start);
      choice->SetSelection(choose);
      vt_test::Click(d, wxID_OK);
    };
  };

  // "親画面群へ戻る" from the menu on the empty arm's junction.
  vt_test::ModalSteps steps;
  steps.Then(answer(0, 2));
  control->ClearSelection();
  control->SelectBox(true, -1, chart->Chart().GetBoxManager(0)->GetJunction(arm, 0));
  menu(kCommandLineEndReturn);
  EXPECT_TRUE(steps.done());
  EXPECT_EQ(LineEnds(*lines), std::vector<std::string>{"1  2"});
  EXPECT_TRUE(ui.boxes().empty()) << ui.boxes().front().text;

  // The right button on the arm's new return box shows the line end's pop-up with its properties...
  DOSuperC* returnBox = nullptr;
  for (DOSuperC* box : control->GetBoxList(0).Boxes())
    if (box->GetKind() == kBoxReturn) returnBox = box;
  ASSERT_NE(returnBox, nullptr) << "the arm ends in a return box";
  const wxPoint at = LineEndPoint(control, returnBox);
  ASSERT_NE(at, wxPoint(-1, -1));
  control->ClearSelection();
  const VFlowChartC::MenuTracker previous = VFlowChartC::SetMenuTracker(RecordShownMenu);
  g_shown_items.clear();
  for (wxEventType type : {wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP}) {
    wxMouseEvent event(type);
    event.SetPosition(at);
    event.SetEventObject(canvas);
    canvas->GetEventHandler()->ProcessEvent(event);
  }
  VFlowChartC::SetMenuTracker(previous);
  ASSERT_FALSE(g_shown_items.empty()) << "a pop-up was shown";
  EXPECT_EQ(g_shown_items.front(), std::make_pair(kCommandLineEndProperties, true));
  // ...which, chosen, reopens the dialog on the position set, and the new choice replaces it.
  steps.Then(answer(2, 3));
  SendCommand(frame, kCommandLineEndProperties);
  EXPECT_TRUE(steps.done());
  EXPECT_EQ(LineEnds(*lines), std::vector<std::string>{"1  3"});
  // Cancelled, the line end stays.
  steps.Then([](wxDialog* d) { vt_test::Click(d, wxID_CANCEL); });
  control->ClearSelection();
  control->SelectBox(true, -1, chart->Chart().GetBoxManager(0)->GetJunction(arm, 0));
  menu(kCommandLineEndReturn);
  EXPECT_TRUE(steps.done());
  EXPECT_EQ(LineEnds(*lines), std::vector<std::string>{"1  3"});

  // Saved, the flow file holds the return.
  menu(kCommandSaveAll);
  DFlwObjC saved;
  flow_test::FakeCourseEnv quiet;
  saved.SetCourseEnv(&quiet);
  saved.LoadFromText(ReadFileBytes(folder / "f0000005.flw"));
  EXPECT_EQ(LineEnds(saved.LineMan()), std::vector<std::string>{"1  3"});

  ui.SetDefaultAnswer(platform::ui::IDNO);
  docs->CloseDocuments(true);
  GetAppEnv().CloseCourse();
}

namespace line_end_return_test {

// Opens, in the course chooser on screen, the row named `name` as a double click does: a plain
// folder is entered, a course is chosen.
void OpenChooserRow(wxDialog* d, const std::string& name) {
  auto* chooser = dynamic_cast<DlgSelectProjC*>(d);
  ASSERT_NE(chooser, nullptr) << "the course chooser";
  auto* list = dynamic_cast<wxListCtrl*>(d->FindWindow(DlgSelectProjC::ID_LIST));
  ASSERT_NE(list, nullptr);
  int row = -1;
  const auto& entries = chooser->rules().entries();
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i].name == name) row = static_cast<int>(i);
  ASSERT_GE(row, 0) << name << " is listed";
  vt_test::DoubleClickRow(list, row);
}

}  // namespace line_end_return_test

// Another course reached through the course chooser on screen: "他教材へのジャンプ" from the main
// window's bar inserts a jump to the course chosen beside this one, and "他の教材" of the pick list of
// "既存画面群の追加" enters a folder in the chooser, takes the course there, lists its screen groups
// and copies the one picked into this course.
TEST(VeltrinApp, OtherCoursesAreChosenThroughTheCourseChooserOnScreen) {
  using namespace flow_dialogs_test;
  using namespace line_end_return_test;
  using platform::text::Sjis;
  Installation inst;
  const fs::path courses = inst.path("courses");
  // Courses of the present format.
  const auto cap = [](const coursetree_test::TreeCourse& c, const std::string& title) {
    WriteFileBytes(c.folder() / "course.cap", "[COMMON]\r\nVER=2.4\r\nCOURSE=" + title + "\r\nMAIN=f0000001.flw\r\n");
  };
  coursetree_test::TreeCourse course(courses / "c0000001");
  cap(course, "Orchard");
  course.Flow("f0000001", "Main", [](flow_test::FlowBuilder& b) { b.Add(kFlowScreen, "d0000001", "Alpha"); });
  for (const char* page : {"t0000001", "e0000001", "d0000001"}) course.Page(page);
  course.Control("d0000001", false);
  coursetree_test::TreeCourse next(courses / "c0000002");
  cap(next, "Neighbour");
  next.Flow("f0000001", "NMain", [](flow_test::FlowBuilder&) {});
  coursetree_test::TreeCourse far(courses / "other" / "c0000003");
  cap(far, "Far course");
  far.Flow("f0000001", "FMain", [](flow_test::FlowBuilder& b) { b.Add(kFlowSubFlow, "f0000002", "Far group"); });
  far.Flow("f0000002", "Far group", [](flow_test::FlowBuilder& b) { b.Add(kFlowScreen, "d0000004", "Far page"); });
  far.Page("d0000004");
  far.Control("d0000004", false);

  platform::ui::RecordingMessageUi ui;
  AppRun run(inst, &ui, /*openDocuments=*/false);
  ASSERT_TRUE(run.started());
  MainFrameC* frame = run.app()->GetMainFrame();
  wxDocManager* docs = run.app()->GetDocManager();
  ASSERT_TRUE(GetAppEnv().OpenCourseFolder(course.CapPath()));
  GetAppEnv().WriteIniString("SYSTEM", "DefaultCourseDir", vt_test::InternalPath(courses));
  // The user's first click would only take the start-up picture away.
  CSplashWnd::Hide();
  SendToMainWindow(UM_REBUILD_COURSE_TREE);
  SendToMainWindow(UM_OPEN_SCREEN, AsWParam("f0000001"));
  VFlowChartC* view = FlowViewOf(docs, "f0000001.flw");
  ASSERT_NE(view, nullptr);
  view->Activate(true);
  FlowChartControllerC* control = view->Controller();
  ASSERT_NE(control, nullptr);
  auto* chart = dynamic_cast<FlowChartDocumentC*>(view->GetDocument());
  ASSERT_NE(chart, nullptr);
  DFlowLineManC* lines = nullptr;
  DFlowDataManC* items = nullptr;
  ASSERT_TRUE(chart->Chart().GetManagers(&lines, &items));
  const auto atFirstJunction = [&] {
    control->ClearSelection();
    control->SelectBox(true, -1, chart->Chart().GetBoxManager(0)->GetJunction(0, 0));
  };
  // The main line's items of `kind` as "name title".
  const auto onMainLine = [&](int kind) {
    std::vector<std::string> found;
    for (const std::string& name : MainLineNames(lines, items)) {
      const DDSuperC* item = items->FindItemByName(name);
      if (item != nullptr && item->GetKind() == kind) found.push_back(name + " " + item->GetTitle());
    }
    return found;
  };

  // "他教材へのジャンプ" from bar 2: the chooser opens beside this course and takes c0000002.
  vt_test::ModalSteps steps;
  steps.Then([](wxDialog* d) {
    OpenChooserRow(d, "c0000002");
    EXPECT_FALSE(d->IsModal()) << "a course row ends the chooser";
    if (d->IsModal()) d->EndModal(wxID_CANCEL);
  });
  atFirstJunction();
  wxAuiToolBar* part_bar = frame->GetPartBar();
  ASSERT_NE(part_bar, nullptr);
  wxUpdateUIEvent update(WxIdOfCommand(kCommandInsertCourseJump));
  update.Enable(false);
  frame->GetEventHandler()->ProcessEvent(update);
  EXPECT_TRUE(update.GetEnabled());
  part_bar->EnableTool(WxIdOfCommand(kCommandInsertCourseJump), true);
  PressPartBarButton(part_bar, kCommandInsertCourseJump, 0);
  wxTheApp->ProcessPendingEvents();
  EXPECT_TRUE(steps.done());
  for (const auto& box : ui.boxes()) ADD_FAILURE() << "a message: " << platform::text::ToUtf8Lossy(box.text);
  const std::vector<std::string> jumps = onMainLine(kFlowCourse);
  ASSERT_EQ(jumps.size(), 1u);
  EXPECT_EQ(jumps[0].substr(9), "Neighbour");
  std::string target;
  GetAppEnv().GetSucceedValues(jumps[0].substr(0, 8), &target, nullptr);
  EXPECT_EQ(target, "c0000002");

  // "既存画面群の追加", "他の教材": the chooser enters "other" and takes c0000003 there; its screen
  // groups are listed and the one picked is copied in under a new id.
  steps.Then([](wxDialog* d) {
    EXPECT_NE(dynamic_cast<DlgItempoolTmpWxC*>(d), nullptr);
    vt_test::Click(d, DlgItempoolTmpWxC::ID_OTHER);
    EXPECT_EQ(d->GetTitle().utf8_string(), "他教材：Far course");
    ChooseLine(d, DlgItempoolTmpWxC::ID_LIST, "f0000002：Far group");
    vt_test::Click(d, wxID_OK);
  });
  steps.Then([](wxDialog* d) {
    OpenChooserRow(d, "other");
    ASSERT_TRUE(d->IsModal()) << "a plain folder is entered";
    OpenChooserRow(d, "c0000003");
    if (d->IsModal()) d->EndModal(wxID_CANCEL);
  });
  atFirstJunction();
  SendCommand(frame, kCommandInsertExistingGroup);
  wxTheApp->ProcessPendingEvents();
  EXPECT_TRUE(steps.done());
  for (const auto& box : ui.boxes()) ADD_FAILURE() << "a message: " << platform::text::ToUtf8Lossy(box.text);
  const std::vector<std::string> groups = onMainLine(kFlowSubFlow);
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0].substr(9), "Far group");
  const std::string copied = groups[0].substr(0, 8);
  EXPECT_EQ(copied[0], 'f');
  EXPECT_TRUE(fs::exists(course.folder() / (copied + ".flw"))) << copied << " copied into the course";

  ui.SetDefaultAnswer(platform::ui::IDNO);
  docs->CloseDocuments(true);
  GetAppEnv().CloseCourse();
}

// ---- What a new user meets: whole titles, the course tree's first width ----------------------------

#include <gtk/gtk.h>

namespace first_look_test {

// Lets the window system lay out and draw what changed (bounded; asserts nothing).
void Settle() {
  for (int turn = 0; turn < 30; ++turn) {
    wxTheApp->ProcessIdle();
    wxTheApp->Yield(true);
    wxMilliSleep(5);
  }
}

// A course "c0000001" in `courses` whose main screen group holds one screen titled `screen`.
coursetree_test::TreeCourse CourseWithScreen(const fs::path& courses, const std::string& title,
                                             const std::string& screen) {
  coursetree_test::TreeCourse course(courses / "c0000001");
  course.Cap("f0000001.flw", title);
  course.Flow("f0000001", "Main", [&](flow_test::FlowBuilder& b) { b.Add(kFlowScreen, "d0000001", screen); });
  for (const char* page : {"t0000001", "d0000001"}) course.Page(page);
  course.Control("d0000001", false);
  return course;
}

// The course open in the running main window, its tree expanded and laid out.
void OpenAndExpand(MainFrameC* frame, const coursetree_test::TreeCourse& course) {
  ASSERT_TRUE(GetAppEnv().OpenCourseFolder(course.CapPath()));
  SendToMainWindow(UM_REBUILD_COURSE_TREE);
  frame->TreePanel()->Tree()->ExpandAll();
  Settle();
}

// Success when every item of the tree shows its whole label inside the tree's client area.
::testing::AssertionResult ItemsShowWhole(wxTreeCtrl* tree) {
  std::vector<wxTreeItemId> items{tree->GetRootItem()};
  auto failure = ::testing::AssertionFailure();
  bool cut = false;
  while (!items.empty()) {
    const wxTreeItemId item = items.back();
    items.pop_back();
    if (!item.IsOk()) continue;
    wxRect rect;
    if (tree->GetBoundingRect(item, rect, true) && rect.GetRight() >= tree->GetClientSize().GetWidth()) {
      cut = true;
      failure << "\n  \"" << tree->GetItemText(item).utf8_string() << "\" ends at " << rect.GetRight() + 1
              << " px, the tree shows " << tree->GetClientSize().GetWidth();
    }
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk(); child = tree->GetNextChild(item, cookie))
      items.push_back(child);
  }
  return cut ? failure : ::testing::AssertionSuccess();
}

}  // namespace first_look_test

// With no width stored, the course tree opens at its first width and widens to show its items whole,
// never beyond a third of the main window; nothing is stored then, so the next start fits anew. A
// width the author set is stored with the window's place and comes back at the next start, where
// the items do not widen it. Resizing the pane makes the toolkit print nothing.
TEST(VeltrinApp, TheCourseTreeFitsItsItemsUpToAThirdOfTheWindowAndKeepsTheAuthorsWidth) {
  using namespace first_look_test;
  struct Row {
    const char* name;
    const char* screen;  // the screen's title in the tree
    bool third;          // the items need more than a third of the window
  };
  const Row rows[] = {
      {"short names: the first width", "Intro", false},
      {"a longer name: as wide as it", "An introduction to fractions", false},
      {"a name longer than a third of the window: a third",
       "An introduction to fractions, decimals and percentages with many worked examples for the class", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Installation inst;
    const coursetree_test::TreeCourse course = CourseWithScreen(inst.path("courses"), "Fit", row.screen);
    vt_test::StderrCapture captured;
    ASSERT_TRUE(captured.capturing());
    platform::ui::RecordingMessageUi ui;
    ui.SetDefaultAnswer(platform::ui::IDNO);
    {
      AppRun run(inst, &ui, /*openDocuments=*/false);
      ASSERT_TRUE(run.started());
      MainFrameC* frame = run.app()->GetMainFrame();
      DlgCtrlpanelTreeC* panel = frame->TreePanel();
      Settle();
      EXPECT_EQ(panel->GetSize().x, 150) << "the first width";
      ASSERT_NO_FATAL_FAILURE(OpenAndExpand(frame, course));
      const int third = frame->GetClientSize().x / 3;
      const int fitting = panel->FittingWidth();
      ASSERT_GT(fitting, 0);
      if (row.third) {
        ASSERT_GT(fitting, third);
        EXPECT_EQ(panel->GetSize().x, third);
      } else {
        ASSERT_LE(fitting, third);
        EXPECT_EQ(panel->GetSize().x, std::max(150, fitting));
        EXPECT_TRUE(ItemsShowWhole(panel->Tree()));
      }
      EXPECT_FALSE(panel->IsWidthSetByAuthor());
      GetAppEnv().CloseCourse();
    }
    EXPECT_EQ(ReadFileBytes(inst.path("config/yelvo/Veltrin.ini")).find("TreePanel="), std::string::npos)
        << "a width the panel took by itself is not stored";
    EXPECT_EQ(captured.ToolkitWarnings(), std::vector<std::string>{});
    EXPECT_TRUE(ui.boxes().empty());
  }

  // A width the author set, stored with the window's place: the panel opens at it, the items do not
  // widen it, and it is written back.
  Installation inst;
  const coursetree_test::TreeCourse course = CourseWithScreen(inst.path("courses"), "Fit", rows[2].screen);
  fs::create_directories(inst.path("config/yelvo"));
  fs::copy_file(inst.path("inst/share/yelvo/vtnedit.ini"), inst.path("config/yelvo/vtnedit.ini"));
  WriteFileBytes(inst.path("config/yelvo/Veltrin.ini"), "[WINDOWSIZE]\r\nTreePanel=200\r\n");
  platform::ui::RecordingMessageUi ui;
  ui.SetDefaultAnswer(platform::ui::IDNO);
  {
    AppRun run(inst, &ui, /*openDocuments=*/false);
    ASSERT_TRUE(run.started());
    MainFrameC* frame = run.app()->GetMainFrame();
    Settle();
    EXPECT_EQ(frame->TreePanel()->GetSize().x, 200) << "the author's width at the start";
    EXPECT_TRUE(frame->TreePanel()->IsWidthSetByAuthor());
    ASSERT_NO_FATAL_FAILURE(OpenAndExpand(frame, course));
    EXPECT_GT(frame->TreePanel()->FittingWidth(), 200);
    EXPECT_EQ(frame->TreePanel()->GetSize().x, 200) << "the items do not widen the author's width";
    GetAppEnv().CloseCourse();
  }
  EXPECT_NE(ReadFileBytes(inst.path("config/yelvo/Veltrin.ini")).find("TreePanel=200\r\n"), std::string::npos);
  EXPECT_TRUE(ui.boxes().empty());
}

namespace first_look_test {

// The title the window system holds for `window`'s native window (_NET_WM_NAME, what a window
// manager draws in the title bar); "" when it has none.
std::string NativeTitle(wxWindow* window) {
  // The X calls are looked up as the program runs them: their headers' macros would clash here.
  using XWindow = unsigned long;
  using InternAtom = unsigned long (*)(void*, const char*, int);
  using GetProperty = int (*)(void*, XWindow, unsigned long, long, long, int, unsigned long, unsigned long*, int*,
                              unsigned long*, unsigned long*, unsigned char**);
  using Free = int (*)(void*);
  using XidOf = XWindow (*)(GdkWindow*);
  using XDisplayOf = void* (*)(GdkDisplay*);
  static const auto intern = reinterpret_cast<InternAtom>(dlsym(RTLD_DEFAULT, "XInternAtom"));
  static const auto get = reinterpret_cast<GetProperty>(dlsym(RTLD_DEFAULT, "XGetWindowProperty"));
  static const auto xFree = reinterpret_cast<Free>(dlsym(RTLD_DEFAULT, "XFree"));
  static const auto xidOf = reinterpret_cast<XidOf>(dlsym(RTLD_DEFAULT, "gdk_x11_window_get_xid"));
  static const auto xDisplayOf = reinterpret_cast<XDisplayOf>(dlsym(RTLD_DEFAULT, "gdk_x11_display_get_xdisplay"));
  GdkWindow* native = gtk_widget_get_window(static_cast<GtkWidget*>(window->GetHandle()));
  if (!intern || !get || !xFree || !xidOf || !xDisplayOf || native == nullptr) return "";
  gdk_display_sync(gdk_window_get_display(native));
  void* display = xDisplayOf(gdk_window_get_display(native));
  unsigned long type = 0, items = 0, after = 0;
  int format = 0;
  unsigned char* data = nullptr;
  std::string title;
  if (get(display, xidOf(native), intern(display, "_NET_WM_NAME", 0), 0, 4096, 0, intern(display, "UTF8_STRING", 0),
          &type, &format, &items, &after, &data) == 0 && data != nullptr && format == 8)
    title.assign(reinterpret_cast<const char*>(data), items);
  if (data != nullptr) xFree(data);
  return title;
}

// The main window's title names the course and its folder whole, for the window system as for wx,
// and each document window's title ("name : id") shows whole on its tab: the tab's label has room
// for its text and is not shortened.
void ExpectTitlesWhole() {
  Installation inst;
  const std::string title = "分数と小数のはじめての教材";
  const coursetree_test::TreeCourse course =
      CourseWithScreen(inst.path("courses"), title, "An introduction to fractions");
  // The screen's window takes its name from its page.
  WriteFileBytes(course.folder() / "d0000001" / "text.html",
                 "<html><head><title>An introduction to fractions</title></head><body></body></html>\r\n");
  vt_test::StderrCapture captured;
  ASSERT_TRUE(captured.capturing());
  platform::ui::RecordingMessageUi ui;
  ui.SetDefaultAnswer(platform::ui::IDNO);
  {
    AppRun run(inst, &ui, /*openDocuments=*/false);
    ASSERT_TRUE(run.started());
    MainFrameC* frame = run.app()->GetMainFrame();
    wxDocManager* docs = run.app()->GetDocManager();
    Settle();
    ASSERT_NO_FATAL_FAILURE(OpenAndExpand(frame, course));
    SendToMainWindow(UM_UPDATE_TITLE_BAR);
    EXPECT_EQ(frame->GetTitle().utf8_string(), title + " : c0000001 - Veltrin");
    EXPECT_LE(vt_test::WidestLine(frame, frame->GetTitle()), frame->GetSize().x) << "the title fits the window";
    Settle();
    EXPECT_EQ(NativeTitle(frame), frame->GetTitle().utf8_string()) << "the window system holds the whole title";
    for (const char* file : {"f0000001.flw", "d0000001/text.html"})
      ASSERT_NE(docs->CreateDocument(wxString::FromUTF8((course.folder() / file).string()), wxDOC_SILENT), nullptr)
          << file;
    Settle();
    EXPECT_EQ(DocumentWindowTitle(docs, "f0000001.flw"), "Main : f0000001");
    EXPECT_EQ(DocumentWindowTitle(docs, "d0000001\\text.html"), "An introduction to fractions : d0000001");
    // The documents' windows are the pages of the main window's notebook; each tab is labelled
    // with its window's title, whole.
    auto* notebook = static_cast<GtkWidget*>(frame->GetClientWindow()->GetHandle());
    ASSERT_TRUE(GTK_IS_NOTEBOOK(notebook));
    std::vector<std::string> tabs;
    for (int page = 0; page < gtk_notebook_get_n_pages(GTK_NOTEBOOK(notebook)); ++page) {
      GtkWidget* label = gtk_notebook_get_tab_label(GTK_NOTEBOOK(notebook), gtk_notebook_get_nth_page(GTK_NOTEBOOK(notebook), page));
      // A tab with its close button holds the title's label and the button in a box.
      if (GTK_IS_BOX(label)) {
        GList* children = gtk_container_get_children(GTK_CONTAINER(label));
        label = children != nullptr ? GTK_WIDGET(children->data) : nullptr;
        g_list_free(children);
      }
      ASSERT_TRUE(label != nullptr && GTK_IS_LABEL(label));
      const std::string text = gtk_label_get_text(GTK_LABEL(label));
      SCOPED_TRACE(text);
      tabs.push_back(text);
      EXPECT_EQ(gtk_label_get_ellipsize(GTK_LABEL(label)), PANGO_ELLIPSIZE_NONE);
      int need = 0, height = 0;
      pango_layout_get_pixel_size(gtk_label_get_layout(GTK_LABEL(label)), &need, &height);
      GtkAllocation given;
      gtk_widget_get_allocation(label, &given);
      EXPECT_GE(given.width, need) << "the tab has room for its title";
    }
    std::sort(tabs.begin(), tabs.end());
    EXPECT_EQ(tabs, (std::vector<std::string>{"An introduction to fractions : d0000001", "Main : f0000001"}));
    EXPECT_EQ(NativeTitle(frame), frame->GetTitle().utf8_string()) << "with the documents open";
    EXPECT_LE(vt_test::WidestLine(frame, frame->GetTitle()), frame->GetSize().x);
    SetSaveWithoutAsking(1);
    docs->CloseDocuments(false);
    SetSaveWithoutAsking(0);
    GetAppEnv().CloseCourse();
  }
  EXPECT_EQ(captured.ToolkitWarnings(), std::vector<std::string>{});
  EXPECT_TRUE(ui.boxes().empty());
}

}  // namespace first_look_test

TEST(VeltrinApp, TheMainWindowAndTheDocumentWindowsShowTheirTitlesWhole) { first_look_test::ExpectTitlesWhole(); }

// ---- Under a window manager: where the main window opens, its title -----------------------------------
// These start openbox on the display, which would move every other test's windows: CTest runs them
// on a display of their own (their names carry "UnderAWindowManager").

#include "mainwnd/firstplacement.h"
#include "tests/support/window_manager.h"

namespace window_manager_test {

// Where `window`'s frame is on the screen as the window manager drew it, its border included.
wxRect FrameOnScreen(wxWindow* window) {
  GdkWindow* native = gtk_widget_get_window(static_cast<GtkWidget*>(window->GetHandle()));
  if (native == nullptr) return wxRect();
  GdkRectangle frame{};
  gdk_window_get_frame_extents(native, &frame);
  return wxRect(frame.x, frame.y, frame.width, frame.height);
}

std::string Describe(const wxRect& r) {
  return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" + std::to_string(r.height);
}

// Every size the main window takes while the object lives, as its size events tell it.
class MainWindowSizes : public wxEventFilter {
 public:
  MainWindowSizes() { wxEvtHandler::AddFilter(this); }
  ~MainWindowSizes() override { wxEvtHandler::RemoveFilter(this); }
  int FilterEvent(wxEvent& event) override {
    if (event.GetEventType() == wxEVT_SIZE && dynamic_cast<MainFrameC*>(event.GetEventObject()) != nullptr)
      sizes.push_back(static_cast<wxSizeEvent&>(event).GetSize());
    return Event_Skip;
  }
  std::vector<wxSize> sizes;
};

}  // namespace window_manager_test

// Under a window manager, the main window opens where it was left (its frame's outer corner at the
// stored place, at the stored size), moved inside the work area where an edge was off it; a place
// outside every display gives the first place, centred. The exit stores the place it took, the window
// manager printed nothing and the toolkit printed no warning. $VT_FIRST_WINDOW_ROW, when set, names
// the row to run first, which then opens the program's first window (the one wx shows late).
TEST(VeltrinApp, UnderAWindowManagerTheStoredWindowPlaceComesBack) {
  using window_manager_test::Describe;
  using window_manager_test::FrameOnScreen;
  vt_test::WindowManager wm;
  ASSERT_TRUE(wm.running()) << wm.error();
  const wxRect area = first_minutes_test::FirstWorkArea();
  ASSERT_GT(area.width, 700);
  ASSERT_GT(area.height, 500);
  const VRect first = FirstMainWindowRect(VRect{area.x, area.y, area.GetRight() + 1, area.GetBottom() + 1});
  struct Row {
    const char* name;
    wxRect stored;
    wxRect expected;
  };
  const int right = area.GetRight() + 1, bottom = area.GetBottom() + 1;
  // The first row first: a program's first window is the one wx shows late, after asking the
  // window manager for its border.
  std::vector<Row> rows = {
      {"inside: as stored", {area.x + 30, area.y + 40, 700, 500}, {area.x + 30, area.y + 40, 700, 500}},
      {"off the right and the bottom", {right - 200, bottom - 100, 700, 500}, {right - 700, bottom - 500, 700, 500}},
      {"outside every display: the first place", {-5000, -5000, 700, 500},
       {first.left, first.top, first.Width(), first.Height()}},
      // Small, yet wider than the menu bar: the size is kept exactly, never the window's least.
      {"small: as stored", {area.x + 30, area.y + 40, 480, 360}, {area.x + 30, area.y + 40, 480, 360}},
  };
  if (const char* firstRow = std::getenv("VT_FIRST_WINDOW_ROW")) {
    const auto named = std::find_if(rows.begin(), rows.end(), [&](const Row& row) { return row.name == std::string(firstRow); });
    ASSERT_NE(named, rows.end()) << "no row " << firstRow;
    std::rotate(rows.begin(), named, named + 1);
  }
  // GTK prints nothing while the windows open at these sizes and close again.
  vt_test::StderrCapture captured;
  ASSERT_TRUE(captured.capturing());
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Installation inst;
    StoreMainWindowPlace(inst, row.stored);
    platform::ui::RecordingMessageUi ui;
    {
      window_manager_test::MainWindowSizes sizes;
      AppRun run(inst, &ui, /*openDocuments=*/false);
      ASSERT_TRUE(run.started());
      MainFrameC* frame = run.app()->GetMainFrame();
      ASSERT_NE(frame, nullptr);
      // The window manager frames and places the window, and may move it once more.
      // A loaded machine gets up to ten seconds for that.
      const auto placed = [&] { return frame->IsShownOnScreen() && FrameOnScreen(frame) == row.expected; };
      for (int round = 0; round < 5 && !placed(); ++round) SettleUntil(placed);
      for (int turn = 0; turn < 20; ++turn) {
        wxTheApp->Yield(true);
        wxMilliSleep(5);
      }
      EXPECT_EQ(Describe(FrameOnScreen(frame)), Describe(row.expected)) << "on the screen";
      EXPECT_EQ(Describe(frame->GetRect()), Describe(row.expected)) << "as wx reports it";
      const wxPoint client = frame->ClientToScreen(wxPoint(0, 0));
      EXPECT_TRUE(row.expected.Contains(client)) << "the client area lies inside the frame";
      ASSERT_NE(frame->GetMenuBar(), nullptr);
      GtkWidget* menus = static_cast<GtkWidget*>(frame->GetMenuBar()->GetHandle());
      int least = 0;
      gtk_widget_get_preferred_width(menus, &least, nullptr);
      EXPECT_TRUE(gtk_widget_get_visible(menus)) << "the menu bar shows";
      EXPECT_GE(gtk_widget_get_allocated_width(menus), least) << "the menu bar has its width";
      // On its way there the window never shrank below its size (GTK's least size for it, say).
      for (const wxSize& size : sizes.sizes)
        EXPECT_TRUE(size.x >= row.expected.width && size.y >= row.expected.height)
            << "the window passed through " << size.x << "x" << size.y;
    }
    const std::string profile = ReadFileBytes(inst.path("config/yelvo/Veltrin.ini"));
    for (const std::string& key :
         {"Left=" + std::to_string(row.expected.x), "Top=" + std::to_string(row.expected.y),
          "Width=" + std::to_string(row.expected.width), "Height=" + std::to_string(row.expected.height)}) {
      EXPECT_NE(profile.find("\n" + key + "\r\n"), std::string::npos) << key << "\n" << profile;
    }
    EXPECT_TRUE(ui.boxes().empty());
  }
  EXPECT_EQ(captured.ToolkitWarnings(), std::vector<std::string>{});
  wm.Stop();
  EXPECT_EQ(wm.Log(), "") << "the window manager printed nothing";
}

// ---- The program itself started again and again under the window manager ------------------------

#include "tests/support/x_windows.h"

namespace restart_test {

// The program of the build, started as a user starts it: its own process with a home and settings
// folder of the test's, the toolkit's output in a file.
class ProgramRun {
 public:
  ProgramRun(const fs::path& home, const fs::path& log) {
    const char* bin = std::getenv("VT_BIN_DIR");
    if (bin == nullptr) return;
    const std::string program = (fs::path(bin) / "veltrin").string();
    pid_ = fork();
    if (pid_ == 0) {
      const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
      if (out >= 0) {
        dup2(out, 1);
        dup2(out, 2);
        close(out);
      }
      setenv("HOME", (home / "home").c_str(), 1);
      setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
      // What the toolkit leaves allocated at exit is not this test's business.
      setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
      execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~ProgramRun() {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  pid_t pid() const { return pid_; }
  // Waits (a bounded poll) for the program to end; its exit status, -1 when it did not end.
  int WaitForTheEnd() {
    for (int turn = 0; turn < 3000 && pid_ > 0 && !ended_; ++turn) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        ended_ = true;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      } else {
        usleep(10 * 1000);
      }
    }
    return ended_ ? status_ : -1;
  }

 private:
  pid_t pid_ = -1;
  bool ended_ = false;
  int status_ = -1;
};

// The main window's place as the exit stored it in the profile: "Left,Top WidthxHeight".
std::string StoredPlace(const fs::path& home) {
  const std::string profile = ReadFileBytes(home / "config" / "yelvo" / "Veltrin.ini");
  const auto value = [&](const std::string& key) {
    const std::size_t at = profile.find("\n" + key + "=");
    if (at == std::string::npos) return std::string("?");
    const std::size_t from = at + key.size() + 2;
    return profile.substr(from, profile.find_first_of("\r\n", from) - from);
  };
  return value("Left") + "," + value("Top") + " " + value("Width") + "x" + value("Height");
}

}  // namespace restart_test

// Under a window manager, the program started, closed from its frame and started again keeps its
// main window exactly where it was: the first start stores a place, and each of three restarts
// opens the frame at that place and stores the same place again (no border counted in on one of
// the two ways). Each start is a process of its own, so its main window is its first window.
TEST(VeltrinApp, UnderAWindowManagerTheWindowKeepsItsPlaceOverThreeRestarts) {
  using restart_test::ProgramRun;
  using restart_test::StoredPlace;
  vt_test::WindowManager wm;
  ASSERT_TRUE(wm.running()) << wm.error();
  ASSERT_NE(std::getenv("VT_BIN_DIR"), nullptr) << "VT_BIN_DIR is not set (ctest sets it)";
  vt_test::TempDir folder;
  const fs::path home = folder.path();
  fs::create_directories(home / "home");
  fs::create_directories(home / "config");
  const fs::path log = home / "program.log";
  vt_test::XWindows x;
  ASSERT_TRUE(x.connected());
  std::string stored;
  for (int start = 0; start < 4; ++start) {
    SCOPED_TRACE(start == 0 ? std::string("the first start") : "restart " + std::to_string(start));
    ProgramRun run(home, log);
    ASSERT_GT(run.pid(), 0);
    // The window manager frames the main window and places it; a loaded machine gets a while.
    unsigned long window = 0;
    vt_test::XFrameRect frame;
    std::string seen;
    for (int turn = 0; turn < 3000; ++turn) {
      if (window == 0) window = x.WindowOf(run.pid(), "Veltrin");
      if (window != 0 && x.FrameOf(window, &frame)) {
        seen = frame.Describe();
        if (start == 0 || seen == stored) break;
      }
      usleep(10 * 1000);
    }
    ASSERT_NE(window, 0u) << "the main window did not show;\n" << ReadFileBytes(log);
    // The place settles: the window manager may move the window once more after mapping it.
    usleep(300 * 1000);
    ASSERT_TRUE(x.FrameOf(window, &frame));
    if (start > 0) {
      EXPECT_EQ(frame.Describe(), stored) << "the frame opens where the last run left it";
    }
    x.AskToClose(window);
    ASSERT_EQ(run.WaitForTheEnd(), 0) << ReadFileBytes(log);
    const std::string now = StoredPlace(home);
    std::cout << "start " << start << ": frame " << frame.Describe() << " stored " << now << "\n";
    EXPECT_EQ(now, frame.Describe()) << "the exit stores where the frame is";
    if (start > 0) {
      EXPECT_EQ(now, stored) << "the stored place stays";
    }
    stored = now;
    if (start == 0) {
      // A place of the user's own: the window moved by hand to 100,60 before the exit.
      std::string profile = ReadFileBytes(home / "config" / "yelvo" / "Veltrin.ini");
      for (const auto& [key, value] : {std::pair<std::string, int>{"Left", 100}, {"Top", 60}}) {
        const std::size_t at = profile.find("\n" + key + "=");
        ASSERT_NE(at, std::string::npos) << profile;
        const std::size_t from = at + key.size() + 2;
        profile.replace(from, profile.find_first_of("\r\n", from) - from, std::to_string(value));
      }
      WriteFileBytes(home / "config" / "yelvo" / "Veltrin.ini", profile);
      stored = StoredPlace(home);
    }
  }
  const std::string output = ReadFileBytes(log);
  for (const char* mark : {"Gtk-CRITICAL", "Gtk-WARNING", "Gdk-CRITICAL", "Gdk-WARNING"})
    EXPECT_EQ(output.find(mark), std::string::npos) << output;
  wm.Stop();
  EXPECT_EQ(wm.Log(), "") << "the window manager printed nothing";
}

// Under a window manager, the main window's title reaches the window system whole and fits the
// window's width, and the document windows' tabs show their titles whole.
TEST(VeltrinApp, UnderAWindowManagerTheTitlesShowWhole) {
  vt_test::WindowManager wm;
  ASSERT_TRUE(wm.running()) << wm.error();
  first_look_test::ExpectTitlesWhole();
  wm.Stop();
  EXPECT_EQ(wm.Log(), "");
}

// Under a window manager, which stacks and places the windows itself: the splash is on the display
// above the main window, and the print preview's window lies wholly on the work area.
TEST(VeltrinApp, UnderAWindowManagerTheSplashAndThePreviewAreOnTheDisplay) {
  vt_test::WindowManager wm;
  ASSERT_TRUE(wm.running()) << wm.error();
  {
    SCOPED_TRACE("the splash");
    ExpectTheSplashOnTheDisplayAtStartUp();
  }
  {
    SCOPED_TRACE("the print preview");
    ExpectThePrintPreviewToShowTheFlowchart();
  }
  wm.Stop();
  EXPECT_EQ(wm.Log(), "");
}

// ---- The message, password and applet inserts of the screen view ---------------------------------------

#include "core/gui/choosers.h"
#include "screen/appletframe.h"
#include "screenedit/gui/appletdlg.h"
#include "screenedit/gui/msgareadlg.h"

namespace insert_dialogs_test {

// The file chooser answering with one path (native), or cancelling while it is empty; it keeps
// what it was asked.
class OneFileChooser : public ChooserRunnerI {
 public:
  OneFileChooser() : previous_(SetChooserRunner(this)) {}
  ~OneFileChooser() override { SetChooserRunner(previous_); }
  bool RunFile(const FileChooserRequest& request, wxString* chosen) override {
    asked.push_back(request);
    *chosen = answer;
    return !answer.empty();
  }
  bool RunFolder(const FolderChooserRequest&, wxString*, int*) override { return false; }

  wxString answer;
  std::vector<FileChooserRequest> asked;

 private:
  ChooserRunnerI* previous_;
};

}  // namespace insert_dialogs_test

// From the frame-insert bar: the password insert runs the message-area dialog (cancelled, nothing is
// inserted; confirmed, a password frame is); on an answer screen the message insert runs the same
// dialog and its frame is dragged out; the applet insert runs the file chooser with the applet
// filter in wx's form (cancelled, nothing waits for a place), and the chosen class file's frame is
// dragged out through the applet dialog.
TEST(VeltrinApp, TheMessagePasswordAndAppletInsertsRunTheirDialogs) {
  using namespace screen_view_test;
  using insert_dialogs_test::OneFileChooser;
  Installation inst;
  platform::ui::RecordingMessageUi ui;
  vt_test::TempDir dir;
  AppRun run(inst, &ui);
  ASSERT_TRUE(run.started());
  wxDocManager* docs = run.app()->GetDocManager();
  const fs::path course = CopyCourse1(dir);
  ASSERT_TRUE(GetMaterialMan().SetCourseFolder(vt_test::InternalPath(course / "course.cap")));
  VScreenViewC* view = screen_clipboard_test::ShowScreen(docs, "d0000001");
  ASSERT_NE(view, nullptr);
  MainFrameC* frame = run.app()->GetMainFrame();
  // The frame-insert bar's buttons.
  const auto press = [frame](int command) { frame->GetBar(3)->OnLeftClick(WxIdOfCommand(command), false); };
  ScreenViewControllerC* control = view->Controller();
  VCoordC* coord = view->GetCoord();
  ASSERT_NE(coord, nullptr);
  wxWindow* canvas = view->GetCanvas();
  const auto count = [&](int kind) {
    std::vector<DScnFrameC*> frames;
    control->GetScreen()->CollectFrames(frames);
    return static_cast<int>(std::count_if(frames.begin(), frames.end(),
                                          [kind](DScnFrameC* f) { return f->GetKind() == kind; }));
  };
  const auto drag = [&](VPoint from, VPoint to) {
    const VPoint a = coord->LPtoDPPoint(from.x, from.y);
    const VPoint b = coord->LPtoDPPoint(to.x, to.y);
    control->OnLButtonDown(0, a);
    control->OnMouseMove(0, b);
    control->OnLButtonUp(0, b);
    Settle(canvas);
  };
  const auto answer_message_area = [](int button) {
    return [button](wxDialog* d) {
      EXPECT_NE(dynamic_cast<DlgPropMessageC*>(d), nullptr) << d->GetTitle().utf8_string();
      vt_test::Click(d, button);
    };
  };

  // The password frame of a screen without answers.
  for (int button : {wxID_CANCEL, wxID_OK}) {
    SCOPED_TRACE(button == wxID_OK ? "password OK" : "password cancelled");
    vt_test::ModalSteps steps;
    steps.Then(answer_message_area(button));
    press(kCommandInsertPasswordFrame);
    Settle(canvas);
    EXPECT_TRUE(steps.done());
    EXPECT_EQ(count(kFramePassword), button == wxID_OK ? 1 : 0);
  }

  // A mask answer makes it an answer screen, which takes a message frame.
  ASSERT_NE(mask_find_test::PlaceMask(control, kAnswerMaskChoice, VRect{40, 300, 400, 360}, {"a"}, {"b"}), nullptr);
  for (int button : {wxID_CANCEL, wxID_OK}) {
    SCOPED_TRACE(button == wxID_OK ? "message OK" : "message cancelled");
    vt_test::ModalSteps steps;
    steps.Then(answer_message_area(button));
    press(kCommandInsertMessageFrame);
    EXPECT_TRUE(steps.done());
    if (button == wxID_CANCEL) {
      EXPECT_EQ(control->GetInsertHint(), nullptr);
      continue;
    }
    ASSERT_NE(control->GetInsertHint(), nullptr);
    EXPECT_EQ(control->GetInsertHint()->kind, kFrameMessage);
    drag(VPoint{40, 40}, VPoint{300, 120});
    EXPECT_EQ(count(kFrameMessage), 1);
  }

  // The applet's class file, chosen through the program's file chooser.
  const fs::path classes = dir / "classes";
  fs::create_directories(classes);
  vt_test::WriteFileBytes(classes / "Clock.class", std::string("\xCA\xFE\xBA\xBE\0\0\0\x32", 8));
  OneFileChooser chooser;
  {
    press(kCommandInsertAppletFrame);
    ASSERT_EQ(chooser.asked.size(), 1u);
    EXPECT_TRUE(chooser.asked[0].open);
    EXPECT_NE(chooser.asked[0].wildcard.utf8_string().find("|*.class|"), std::string::npos)
        << chooser.asked[0].wildcard.utf8_string();
    EXPECT_EQ(chooser.asked[0].wildcard.utf8_string().find("||"), std::string::npos) << "wx's form";
    EXPECT_EQ(control->GetInsertHint(), nullptr) << "a cancelled chooser inserts nothing";
  }
  chooser.answer = wxString::FromUTF8((classes / "Clock.class").string());
  press(kCommandInsertAppletFrame);
  ASSERT_EQ(chooser.asked.size(), 2u);
  ASSERT_NE(control->GetInsertHint(), nullptr);
  EXPECT_EQ(control->GetInsertHint()->kind, kFrameApplet);
  vt_test::ModalSteps steps;
  steps.Then([](wxDialog* d) {
    EXPECT_NE(dynamic_cast<AppletDialogC*>(d), nullptr) << d->GetTitle().utf8_string();
    vt_test::Click(d, wxID_OK);
    if (d->IsModal()) {
      ADD_FAILURE() << "the applet dialog refused its OK";
      vt_test::Click(d, wxID_CANCEL);
    }
  });
  drag(VPoint{420, 40}, VPoint{600, 200});
  EXPECT_TRUE(steps.done());
  EXPECT_EQ(count(kFrameApplet), 1);
  std::vector<DScnFrameC*> frames;
  control->GetScreen()->CollectFrames(frames);
  for (DScnFrameC* f : frames) {
    if (auto* applet = dynamic_cast<DScnFrameAppletC*>(f)) {
      EXPECT_EQ(applet->GetApplet().code, "Clock.class");
    }
  }
  EXPECT_TRUE(fs::exists(course / "common" / "Clock.class")) << "the class file is in the course";

  SetSaveWithoutAsking(1);
  docs->CloseDocuments(false);
  SetSaveWithoutAsking(0);
  GetMaterialMan().SetCourseFolder("");
}

// ---- The new-course dialog under a window manager: no toolkit warning -----------------------------

// Under a window manager, which sizes the dialog's frame itself, the new-course dialog opens from the
// main window's menu and lays out its buttons (the folder button among them) without a toolkit
// warning or critical. (What the start itself prints is not looked at here.)
TEST(VeltrinApp, UnderAWindowManagerTheNewCourseDialogOpensWithNoToolkitWarning) {
  vt_test::WindowManager wm;
  ASSERT_TRUE(wm.running()) << wm.error();
  Installation inst;
  std::vector<std::string> warnings;
  {
    platform::ui::RecordingMessageUi ui;
    ui.SetDefaultAnswer(platform::ui::IDNO);
    AppRun run(inst, &ui, /*openDocuments=*/false);
    ASSERT_TRUE(run.started());
    MainFrameC* frame = run.app()->GetMainFrame();
    first_look_test::Settle();
    vt_test::StderrCapture captured;
    ASSERT_TRUE(captured.capturing());
    vt_test::ModalSteps steps;
    bool shown = false;
    steps.Then([&](wxDialog* dialog) {
      // The window manager maps and frames the dialog before it is looked at.
      SettleUntil([&] { return dialog->IsShownOnScreen(); });
      first_look_test::Settle();
      shown = dialog->IsShownOnScreen();
      EXPECT_NE(dialog->FindWindow(DlgCreateCourseC::ID_BROWSE), nullptr) << "the folder button";
      EXPECT_TRUE(vt_test::ShowsItsTextsWhole(dialog));
      dialog->EndModal(wxID_CANCEL);
    });
    SendCommand(frame, kCommandNewCourse);
    EXPECT_TRUE(steps.done());
    EXPECT_TRUE(shown);
    first_look_test::Settle();
    warnings = captured.ToolkitWarnings();
  }
  EXPECT_EQ(warnings, std::vector<std::string>{});
  wm.Stop();
  EXPECT_EQ(wm.Log(), "");
}

// ---- Editing a branch condition in place, with the mouse and the keys ------------------------------

#include "tests/support/gtk_pointer.h"
#include "tests/mainwnd/gui/screen_pointer.h"

namespace {

// Presses each character of `text` (letters, digits, '>' and '=') as keys.
void TypeKeys(wxWindow* window, const std::string& text) {
  for (char c : text) {
    guint keyval = gdk_unicode_to_keyval(static_cast<guint32>(static_cast<unsigned char>(c)));
    const guint shift = c == '>' ? GDK_SHIFT_MASK : 0;
    ASSERT_NO_FATAL_FAILURE(PressKey(window, keyval, shift));
  }
}

// Double-clicks the middle of cell (column, row) of a grid, as the toolkit delivers it: press,
// release, the double click and its release.
void DoubleClickCell(SpSheetWindow* window, int column, int row) {
  const VRect r = window->grid().CellRect(column, row);
  const int x = (r.left + r.right) / 2;
  const int y = (r.top + r.bottom) / 2;
  void* widget = window->GetHandle();
  for (vt_test::GtkPointerKind kind : {vt_test::GtkPointerKind::kPress, vt_test::GtkPointerKind::kRelease,
                                       vt_test::GtkPointerKind::kDoubleClick, vt_test::GtkPointerKind::kRelease})
    vt_test::SendGtkPointer(widget, kind, 1, x, y);
  wxTheApp->ProcessIdle();
}

}  // namespace

// A branch's existing conditions changed in the program's dialog, reached from the flowchart's
// Edit menu, as a teacher changes them: a double click on a condition's explanation, F2 on its
// condition, and a character typed at the next row's explanation each open the cell's editor;
// the keys typed there and Enter store the cell; OK and a save put the new texts into the flow file.
TEST(VeltrinApp, AnExistingBranchConditionIsChangedInPlaceWithTheMouseAndTheKeys) {
  Installation inst;
  platform::ui::RecordingMessageUi ui;
  vt_test::TempDir dir;
  AppRun run(inst, &ui);
  ASSERT_TRUE(run.started());
  // The splash's time is over: a press while it shows only closes it, and the press is the test's.
  CSplashWnd::Hide();
  wxDocManager* docs = run.app()->GetDocManager();
  MainFrameC* frame = run.app()->GetMainFrame();
  const fs::path course = CopyCourse1(dir);
  fs::copy_file(fs::path(VT_SOURCE_DIR) / "tests" / "flowfile" / "data" / "branches.flw", course / "f0000009.flw");
  ASSERT_TRUE(GetMaterialMan().SetCourseFolder(vt_test::InternalPath(course / "course.cap")));
  wxDocument* doc = docs->CreateDocument(wxString::FromUTF8((course / "f0000009.flw").string()), wxDOC_SILENT);
  ASSERT_NE(doc, nullptr);
  auto* view = dynamic_cast<VFlowChartC*>(doc->GetFirstView());
  auto* chart = dynamic_cast<FlowChartDocumentC*>(doc);
  ASSERT_NE(view, nullptr);
  ASSERT_NE(chart, nullptr);
  view->Activate(true);
  FlowChartControllerC* control = view->Controller();
  ASSERT_NE(control, nullptr);
  wxWindow* canvas = view->GetCanvas();
  canvas->SetSize(600, 500);
  auto* child = dynamic_cast<wxFrame*>(view->GetFrame());
  ASSERT_NE(child, nullptr);
  DFlowLineManC* lines = nullptr;
  DFlowDataManC* items = nullptr;
  ASSERT_TRUE(chart->Chart().GetManagers(&lines, &items));
  std::uint32_t branch_id = 0;
  for (int position = 0; position < lines->GetMemberCount(0); ++position) {
    const std::uint32_t id = lines->GetMemberByPosition(0, position);
    if (items->GetItemKind(id) == kFlowBranch) branch_id = id;
  }
  ASSERT_NE(branch_id, 0u);
  control->ClearSelection();
  DOSuperC* box = control->GetBoxList(0).FindByItem(branch_id);
  ASSERT_NE(box, nullptr);
  const VRect bound = box->GetBoundRect();
  long sum_x = 0, sum_y = 0, hits = 0;
  for (int y = bound.top; y < bound.bottom; ++y)
    for (int x = bound.left; x < bound.right; ++x)
      if (box->HitTest(x, y)) sum_x += x, sum_y += y, ++hits;
  ASSERT_GT(hits, 0);
  const VPoint at = box->GetCoord()->LPtoDPPoint(static_cast<int>(sum_x / hits), static_cast<int>(sum_y / hits));
  vt_test::ClickAt(canvas, wxPoint(at.x, at.y));
  ASSERT_EQ(control->GetSelectedBoxKind(), kBoxBranch);

  vt_test::ModalSteps steps;
  steps.Then([&](wxDialog* d) {
    auto* dialog = dynamic_cast<DlgEditConditionWxC*>(d);
    ASSERT_NE(dialog, nullptr);
    ASSERT_GE(dialog->Table().Count(), 2);
    // The fixture's empty cells filled in first, as OK would ask.
    for (int row = 0; row < dialog->Table().Count(); ++row) {
      const CONDITION_ROW& r = dialog->Table().Rows()[static_cast<std::size_t>(row)];
      if (r.expression.empty()) TypeIntoGrid(dialog, 0, row, "I02=" + std::to_string(row));
      if (r.explanation.empty() || r.explanation == " ") TypeIntoGrid(dialog, 1, row, "row" + std::to_string(row));
    }
    SpSheetWindow* grid = dialog->Grid();
    wxTheApp->ProcessIdle();

    // A double click on row 0's explanation opens its editor; Ctrl+A and the keys replace it.
    DoubleClickCell(grid, 1, 0);
    ASSERT_NE(grid->editorWindow(), nullptr) << "the double click opened no editor";
    EXPECT_EQ(grid->grid().editColumn(), 1);
    EXPECT_EQ(grid->grid().editRow(), 0);
    ASSERT_NO_FATAL_FAILURE(PressKey(grid, GDK_KEY_a, GDK_CONTROL_MASK));
    ASSERT_NO_FATAL_FAILURE(TypeKeys(grid, "pass"));
    ASSERT_NO_FATAL_FAILURE(PressKey(grid, GDK_KEY_Return, 0));
    EXPECT_EQ(dialog->Table().Rows()[0].explanation, "pass");

    // F2 on row 0's condition.
    grid->grid().ClearSelection();
    grid->grid().SelectCell(0, 0);
    grid->SetFocus();
    ASSERT_NO_FATAL_FAILURE(PressKey(grid, GDK_KEY_F2, 0));
    ASSERT_NE(grid->editorWindow(), nullptr) << "F2 opened no editor";
    EXPECT_EQ(grid->grid().editColumn(), 0);
    ASSERT_NO_FATAL_FAILURE(PressKey(grid, GDK_KEY_a, GDK_CONTROL_MASK));
    ASSERT_NO_FATAL_FAILURE(TypeKeys(grid, "SCR>50"));
    ASSERT_NO_FATAL_FAILURE(PressKey(grid, GDK_KEY_Return, 0));
    EXPECT_EQ(dialog->Table().Rows()[0].expression, "SCR>50");

    // A character typed at row 1's explanation starts its editor with that character.
    grid->grid().CloseEditor();
    grid->grid().ClearSelection();
    grid->grid().SelectCell(1, 1);
    grid->SetFocus();
    ASSERT_NO_FATAL_FAILURE(TypeKeys(grid, "low"));
    ASSERT_NE(grid->editorWindow(), nullptr) << "typing opened no editor";
    ASSERT_NO_FATAL_FAILURE(PressKey(grid, GDK_KEY_Return, 0));
    EXPECT_EQ(dialog->Table().Rows()[1].explanation, "low");
    vt_test::Click(d, wxID_OK);
  });
  wxMenuBar* bar = child->GetMenuBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(bar->FindItem(WxIdOfCommand(kCommandBranchConditions)), nullptr);
  CommandMainTarget target(frame);
  MessageTargetI* previous = SetMainWindowTarget(&target);
  wxCommandEvent command(wxEVT_MENU, WxIdOfCommand(kCommandBranchConditions));
  command.SetEventObject(child);
  child->GetEventHandler()->ProcessEvent(command);
  SetMainWindowTarget(previous);
  ASSERT_TRUE(steps.done());

  const std::string after = BranchConditions(*items->GetBranching(branch_id));
  EXPECT_EQ(after.rfind("[SCR>50|pass][", 0), 0u) << after;
  EXPECT_NE(after.find("|low]"), std::string::npos) << after;
  ASSERT_TRUE(doc->Save());
  const std::string saved = ReadFileBytes(course / "f0000009.flw");
  EXPECT_NE(saved.find("SCR>50"), std::string::npos);
  EXPECT_NE(saved.find("pass"), std::string::npos);
  EXPECT_NE(saved.find("low"), std::string::npos);

  SetSaveWithoutAsking(1);
  docs->CloseDocuments(false);
  SetSaveWithoutAsking(0);
  GetMaterialMan().SetCourseFolder("");
}

// ---- The condition picker sees the sheet's categories as they stand ---------------------------------

#include "core/controls/gui/smallcontrols.h"

namespace {

// A left click on row `index` of a list box, pressed and released on the rows' own window of its
// tree view as the window system delivers them there.
void ClickListRow(wxListBox* list, int index) {
  ASSERT_NE(list, nullptr);
  GtkWidget* tree = gtk_bin_get_child(GTK_BIN(list->GetHandle()));
  ASSERT_TRUE(tree != nullptr && GTK_IS_TREE_VIEW(tree));
  GtkTreePath* path = gtk_tree_path_new_from_indices(index, -1);
  GdkRectangle cell{};
  gtk_tree_view_get_cell_area(GTK_TREE_VIEW(tree), path, nullptr, &cell);
  gtk_tree_path_free(path);
  GdkWindow* rows = gtk_tree_view_get_bin_window(GTK_TREE_VIEW(tree));
  ASSERT_NE(rows, nullptr);
  ASSERT_GT(cell.height, 0) << "row " << index << " is not shown";
  const int x = 10, y = cell.y + cell.height / 2;
  static unsigned time = 5000;
  for (vt_test::GtkPointerKind kind : {vt_test::GtkPointerKind::kPress, vt_test::GtkPointerKind::kRelease}) {
    time += 20;
    ASSERT_TRUE(vt_test::SendGtkPointerToWindow(rows, kind, 1, x, y, time));
  }
  wxTheApp->ProcessIdle();
}

}  // namespace

// An expected answer typed on the first answer page (a double click on the new line's content,
// the keys, Enter; then its category "A" the same way), and at once, in the same sheet, the
// response page's "条件" button: the picker's first page offers category A with that answer. The
// page's preview is the framed text, sunken on white in the dialog's font, and shows the sheet's
// expression: any answer in each of the three columns, then, after a click on A's entry, A in the
// first.
TEST(VeltrinApp, TheConditionPickerOffersACategoryTypedMomentsBeforeInTheSameSheet) {
  using namespace ansform_sheet_test;
  Installation inst;
  platform::ui::RecordingMessageUi ui;
  vt_test::TempDir dir;
  AppRun run(inst, &ui);
  ASSERT_TRUE(run.started());
  wxDocManager* docs = run.app()->GetDocManager();
  MainFrameC* frame = run.app()->GetMainFrame();
  const fs::path course = CopyCourse1(dir);
  fs::copy_file(fs::path(VT_SOURCE_DIR) / "tests" / "flowfile" / "data" / "branches.flw", course / "f0000009.flw");
  ASSERT_TRUE(GetMaterialMan().SetCourseFolder(vt_test::InternalPath(course / "course.cap")));
  FlowchartWithNewScreen given;
  ASSERT_NO_FATAL_FAILURE(OpenFlowchartAndGiveAScreen(docs, course, given));
  ASSERT_TRUE(GetFileManager().CloseId(given.screen));
  ASSERT_NO_FATAL_FAILURE(MakeAnswerScreen(course, given.screen));

  std::vector<std::string> offered;
  vt_test::ModalSteps steps;
  steps.Then([&](wxDialog* d) {
    auto* sheet = dynamic_cast<AnsformSheetWxC*>(d);
    ASSERT_NE(sheet, nullptr);
    SpSheetWindow* grid = sheet->InfoPage(0)->ExpectedGrid();
    wxTheApp->ProcessIdle();
    const int row = grid->grid().rows() - 1;  // the new-entry line
    DoubleClickCell(grid, kExpContent, row);
    ASSERT_NE(grid->editorWindow(), nullptr);
    ASSERT_NO_FATAL_FAILURE(TypeKeys(grid, "mikan"));
    ASSERT_NO_FATAL_FAILURE(PressKey(grid, GDK_KEY_Return, 0));
    DoubleClickCell(grid, kExpCategory, row);
    ASSERT_NE(grid->editorWindow(), nullptr);
    ASSERT_NO_FATAL_FAILURE(PressKey(grid, GDK_KEY_a, GDK_CONTROL_MASK));
    ASSERT_NO_FATAL_FAILURE(TypeKeys(grid, "A"));
    ASSERT_NO_FATAL_FAILURE(PressKey(grid, GDK_KEY_Return, 0));
    sheet->Book()->SetSelection(sheet->Book()->GetPageCount() - 1);
    ASSERT_TRUE(sheet->ResponsePage()->Started());
    vt_test::Click(sheet->ResponsePage(), DlgAnsformLearnC::ID_CONDITION);
    vt_test::Click(d, wxID_CANCEL);
  });
  std::string shownFirst, shownAfterA;
  steps.Then([&](wxDialog* d) {  // the condition picker, on its first page
    auto* list = wxDynamicCast(d->FindWindow(DlgSlctCondSheetC::ID_PATTERN_LIST), wxListBox);
    ASSERT_NE(list, nullptr);
    for (unsigned i = 0; i < list->GetCount(); ++i) offered.push_back(list->GetString(i).utf8_string());
    auto* preview = dynamic_cast<CtrlTextC*>(list->GetParent()->FindWindow(DlgSlctCondSheetC::ID_PREVIEW));
    ASSERT_NE(preview, nullptr) << "the page's preview is the framed text";
    EXPECT_EQ(preview->frameStyle(), CtrlTextC::kSunken);
    EXPECT_TRUE(preview->fill());
    EXPECT_EQ(preview->fillColour(), RGB(255, 255, 255));
    EXPECT_TRUE(preview->GetFont() == d->GetFont()) << "in the dialog's font";
    EXPECT_GT(preview->GetSize().y, preview->GetCharHeight()) << "a line of text high and more";
    EXPECT_TRUE(preview->IsShownOnScreen());
    shownFirst = preview->GetLabel().utf8_string();
    for (unsigned i = 0; i < list->GetCount(); ++i) {
      if (list->GetString(i).utf8_string().rfind("A   ", 0) == 0) {
        ASSERT_NO_FATAL_FAILURE(ClickListRow(list, static_cast<int>(i)));
        break;
      }
    }
    shownAfterA = preview->GetLabel().utf8_string();
    vt_test::Click(d, wxID_CANCEL);
  });
  vt_test::ClickAt(given.canvas, wxPoint(given.middle.x, given.middle.y));
  ASSERT_TRUE(given.control->IsSelectingParts());
  wxCommandEvent properties(wxEVT_MENU, WxIdOfCommand(kCommandProperties));
  properties.SetEventObject(frame);
  CommandMainTarget target(frame);
  MessageTargetI* previous = SetMainWindowTarget(&target);
  frame->GetEventHandler()->ProcessEvent(properties);
  SetMainWindowTarget(previous);
  EXPECT_TRUE(steps.done());
  const bool offersA = std::any_of(offered.begin(), offered.end(), [](const std::string& item) {
    return item.rfind("A   ", 0) == 0 && item.find("mikan") != std::string::npos;
  });
  EXPECT_TRUE(offersA) << "offered: " << ::testing::PrintToString(offered);
  EXPECT_EQ(shownFirst, "???");
  EXPECT_EQ(shownAfterA, "A??");

  SetSaveWithoutAsking(1);
  docs->CloseDocuments(false);
  SetSaveWithoutAsking(0);
  GetMaterialMan().SetCourseFolder("");
}

// ---- The screen view's clipboard, undo and key handling, driven by keys and the pointer ---------------

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/image.h>

#include "screen/framehints.h"
#include "screen/scnundo.h"
#include "tests/support/avi_fixture.h"
#include "tests/support/gtk_pointer.h"

namespace screen_keys_test {

// A press and release of the left button at a logical point of the screen view, sent into the
// drawing area's native widget as the window system sends them.
void PointerClick(VScreenViewC* view, VPoint logical) {
  const VPoint at = view->GetCoord()->LPtoDPPoint(logical.x, logical.y);
  void* widget = view->GetCanvas()->GetHandle();
  // (The view lets the toolkit's own handling of the press go on: nothing reports it taken.)
  vt_test::SendGtkPointer(widget, vt_test::GtkPointerKind::kPress, 1, at.x, at.y);
  vt_test::SendGtkPointer(widget, vt_test::GtkPointerKind::kRelease, 1, at.x, at.y);
  screen_view_test::Settle(view->GetCanvas());
}

// A drag with the left button from one logical point to another, in four moves.
void PointerDrag(VScreenViewC* view, VPoint from, VPoint to) {
  const VPoint a = view->GetCoord()->LPtoDPPoint(from.x, from.y);
  const VPoint b = view->GetCoord()->LPtoDPPoint(to.x, to.y);
  void* widget = view->GetCanvas()->GetHandle();
  vt_test::SendGtkPointer(widget, vt_test::GtkPointerKind::kPress, 1, a.x, a.y);
  for (int step = 1; step <= 4; ++step) {
    vt_test::SendGtkPointer(widget, vt_test::GtkPointerKind::kMove, 1, a.x + (b.x - a.x) * step / 4,
                            a.y + (b.y - a.y) * step / 4);
    screen_view_test::Settle(nullptr);
  }
  vt_test::SendGtkPointer(widget, vt_test::GtkPointerKind::kRelease, 1, b.x, b.y);
  screen_view_test::Settle(view->GetCanvas());
}

// A key event as the window system delivers it to the top window of `window`, the focused widget
// first. Each carries a later time than the one before, as real ones do: with equal times only the
// first release of each key reached the view.
void SendKeyEvent(wxWindow* window, GdkEventType type, guint keyval, guint modifiers) {
  static guint32 time = 1000;
  time += 20;
  GtkWidget* top = gtk_widget_get_toplevel(static_cast<GtkWidget*>(window->GetHandle()));
  GdkWindow* native = gtk_widget_get_window(top);
  ASSERT_NE(native, nullptr);
  GdkDisplay* display = gdk_window_get_display(native);
  GdkKeymapKey* keys = nullptr;
  gint count = 0;
  ASSERT_TRUE(gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyval, &keys, &count));
  ASSERT_GT(count, 0);
  GdkEvent* event = gdk_event_new(type);
  event->key.window = GDK_WINDOW(g_object_ref(native));
  event->key.send_event = TRUE;
  event->key.time = time;
  event->key.state = modifiers;
  event->key.keyval = keyval;
  event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
  event->key.group = static_cast<guint8>(keys[0].group);
  gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(display)));
  gtk_main_do_event(event);
  gdk_event_free(event);
  g_free(keys);
  wxTheApp->ProcessIdle();
}

// A key pressed and released in the running program, then its consequences let run.
void Key(VScreenViewC* view, guint keyval, guint modifiers = 0) {
  SendKeyEvent(view->GetCanvas(), GDK_KEY_PRESS, keyval, modifiers);
  SendKeyEvent(view->GetCanvas(), GDK_KEY_RELEASE, keyval, modifiers);
  screen_view_test::Settle(view->GetCanvas());
}

VPoint Middle(const VRect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// A frame made from a creation hint on the view's screen at a rectangle, as a file of the course
// would hold it: no dialog, no follow-up.
DScnFrameC* MakeFrame(VScreenViewC* view, FRAME_HINT_BASE& hint, VRect rect) {
  DScnBaseC* screen = view->Controller()->GetScreen();
  hint.coordinates = screen->GetCoordinates();
  hint.element = screen->GetPageObject()->MakeForm(hint.kind == kFrameMessage ? kPageFormMessage : kPageFormAnswer);
  DScnFrameC* frame = screen->GetRoot()->CreateChildFrame(view->Controller(), &hint);
  if (frame == nullptr) return nullptr;
  hint.KeepElement();
  frame->SetRect(view->Controller(), rect.left, rect.top, rect.right, rect.bottom);
  view->Controller()->InvalidateView(true);
  return frame;
}

int CountOfKind(VScreenViewC* view, int kind) {
  int n = 0;
  for (DScnFrameC* frame : screen_clipboard_test::FramesOf(view)) n += frame->GetKind() == kind;
  return n;
}

int Steps(VScreenViewC* view) {
  DScnUndoRedoC* undo = view->Controller()->GetScreen()->GetUndoRedo();
  return undo != nullptr ? undo->GetStepCount() : -1;
}

// Writes a PNG of 24 x 16 pixels in two colours: as 8-bit palette colour or as 24-bit RGB.
bool WriteTwoColourPng(const fs::path& file, bool palette) {
  wxImage image(24, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 24; ++x) image.SetRGB(x, y, x < 12 ? 255 : 0, 0, x < 12 ? 0 : 255);
  if (palette) image.SetOption(wxIMAGE_OPTION_PNG_FORMAT, wxPNG_TYPE_PALETTE);
  if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
  return image.SaveFile(wxString::FromUTF8(file.string()), wxBITMAP_TYPE_PNG);
}

}  // namespace screen_keys_test

// Every frame kind that can go through the clipboard, on a screen of the running program: the frame
// clicked, Ctrl+C offers it (a picture beside it as a bitmap, from an 8-bit palette PNG and from a
// 24-bit one), Ctrl+X takes it away in one undo step, Ctrl+V brings it back in one more, Ctrl+Z
// twice and Ctrl+Y twice walk those steps; the screen saved with Ctrl+S and opened again holds the
// pasted frames.
TEST(VeltrinApp, ClipboardKeysCopyCutAndPasteEveryFrameKindInOneUndoStepEach) {
  using namespace screen_clipboard_test;
  using namespace screen_keys_test;
  FailOnWxAsserts fail_on_wx_asserts;
  Installation inst;
  platform::ui::RecordingMessageUi ui;
  vt_test::TempDir dir;
  AppRun run(inst, &ui);
  ASSERT_TRUE(run.started());
  wxDocManager* docs = run.app()->GetDocManager();
  const fs::path course = CopyCourse1(dir);
  ASSERT_TRUE(WriteTwoColourPng(course / "d0000001" / "palette.png", true));
  ASSERT_TRUE(WriteTwoColourPng(course / "d0000001" / "rgb.png", false));
  vt_test::WriteFileBytes(course / "d0000001" / "clip.avi", vt_test::SmallAvi(8, 6));
  ASSERT_TRUE(GetMaterialMan().SetCourseFolder(vt_test::InternalPath(course / "course.cap")));
  CSplashWnd::Hide();
  VScreenViewC* view = ShowScreen(docs, "d0000001");
  ASSERT_NE(view, nullptr);
  ScreenViewControllerC* control = view->Controller();
  DScnLayoutC* page = control->GetPageLayout();
  ASSERT_NE(page, nullptr);
  const std::string folder = vt_test::InternalPath(course / "d0000001") + "\\";
  // An answer column for the answer frames, and an answer frame beside which a message is pasted.
  {
    FDScnAnssC columns;
    FDScnAnswerC column;
    column.FormatPtr()->form_code = AnswerKindToFileCode(5);
    EXPANS_ITEM expected;
    expected.text1 = "yes";
    column.AddExpected(expected);
    columns.AddCopy(&column);
    ASSERT_NE(control->GetScreen()->GetCtrlObject(), nullptr);
    control->GetScreen()->GetCtrlObject()->SetAnswers(&columns, nullptr);
  }
  const auto answer_hint = [] {
    auto hint = std::make_unique<FRAME_HINT_ANSWER>();
    hint->answerKind = 5;
    hint->rows = 1;
    hint->columns = 12;
    hint->initialText = "type";
    return hint;
  };
  ASSERT_NE(MakeFrame(view, *answer_hint(), {540, 420, 620, 450}), nullptr);

  struct Row {
    const char* name;
    std::function<std::unique_ptr<FRAME_HINT_BASE>()> hint;
    bool picture;
  };
  const Row rows[] = {
      {"text",
       [] {
         auto hint = std::make_unique<FRAME_HINT_TEXT>();
         hint->text = "abc";
         return hint;
       },
       false},
      {"drawing", [] { return std::make_unique<FRAME_HINT_ILLUST>(); }, false},
      {"answer", answer_hint, false},
      {"picture from an 8-bit palette PNG",
       [&folder] {
         auto hint = std::make_unique<FRAME_HINT_PIC>();
         hint->file = folder + "palette.png";
         return hint;
       },
       true},
      {"picture from a 24-bit PNG",
       [&folder] {
         auto hint = std::make_unique<FRAME_HINT_PIC>();
         hint->file = folder + "rgb.png";
         return hint;
       },
       true},
      {"movie",
       [&folder] {
         auto hint = std::make_unique<FRAME_HINT_MOVIE>();
         hint->file = folder + "clip.avi";
         return hint;
       },
       false},
      {"message", [] { return std::make_unique<FRAME_HINT_MESS>(); }, false},
      {"applet",
       [] {
         auto hint = std::make_unique<FRAME_HINT_APPLET>();
         hint->applet.code = "A.class";
         return hint;
       },
       false},
  };
  std::map<int, int> kept;  // frames of each kind that stay on the screen
  int index = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row's frame stands apart, right of where the pastes land.
    const int left = 330 + (index % 3) * 100, top = 40 + (index / 3) * 100;
    ++index;
    std::unique_ptr<FRAME_HINT_BASE> hint = row.hint();
    const int kind = hint->kind;
    DScnFrameC* made = MakeFrame(view, *hint, {left, top, left + 80, top + 50});
    ASSERT_NE(made, nullptr);
    const VRect rect = made->GetRect();
    const int before = CountOfKind(view, kind);
    PointerClick(view, {630, 470});  // nothing selected
    PointerClick(view, Middle(rect));
    ASSERT_TRUE(control->IsSelectedFrameKind(kind));
    ASSERT_TRUE(GetProgramClipboard().SetText("old"));
    const int steps = Steps(view);

    Key(view, GDK_KEY_c, GDK_CONTROL_MASK);
    EXPECT_TRUE(GetProgramClipboard().IsOffered(kScreenFrameClipboardFormat)) << "Ctrl+C copied the frame";
    EXPECT_EQ(GetProgramClipboard().IsOffered(kClipboardBitmapFormat), row.picture);
    EXPECT_FALSE(GetProgramClipboard().IsOffered(kClipboardTextFormat));
    EXPECT_EQ(Steps(view), steps) << "a copy changes nothing";

    Key(view, GDK_KEY_x, GDK_CONTROL_MASK);
    EXPECT_EQ(CountOfKind(view, kind), before - 1) << "Ctrl+X took the frame";
    EXPECT_EQ(Steps(view), steps + 1);
    Key(view, GDK_KEY_v, GDK_CONTROL_MASK);
    EXPECT_EQ(CountOfKind(view, kind), before) << "Ctrl+V brought it back";
    EXPECT_EQ(Steps(view), steps + 2);
    // A pasted text or drawing frame opens for editing, where Ctrl+Z is off: a click beside it ends
    // that without a step.
    PointerClick(view, {630, 470});
    EXPECT_EQ(Steps(view), steps + 2);

    Key(view, GDK_KEY_z, GDK_CONTROL_MASK);
    EXPECT_EQ(CountOfKind(view, kind), before - 1) << "Ctrl+Z took the paste back";
    Key(view, GDK_KEY_z, GDK_CONTROL_MASK);
    EXPECT_EQ(CountOfKind(view, kind), before) << "Ctrl+Z took the cut back";
    Key(view, GDK_KEY_y, GDK_CONTROL_MASK);
    EXPECT_EQ(CountOfKind(view, kind), before - 1) << "Ctrl+Y cut again";
    Key(view, GDK_KEY_y, GDK_CONTROL_MASK);
    EXPECT_EQ(CountOfKind(view, kind), before) << "Ctrl+Y pasted again";
    EXPECT_EQ(Steps(view), steps + 2);
    // (The answer frames made here share one answer column, which the cut took with it: the page
    // read again keeps only the pasted one's.)
    if (kind != kFrameAnswer) kept[kind] = before;
  }
  EXPECT_TRUE(ui.boxes().empty()) << ui.boxes().front().text;

  // Saved and opened again: the pasted frames are in the page.
  PointerClick(view, {630, 470});
  Key(view, GDK_KEY_s, GDK_CONTROL_MASK);
  ASSERT_FALSE(control->IsModified()) << "Ctrl+S saved the screen";
  SetSaveWithoutAsking(1);
  docs->CloseDocuments(false);
  SetSaveWithoutAsking(0);
  VScreenViewC* again = ShowScreen(docs, "d0000001");
  ASSERT_NE(again, nullptr);
  for (const auto& [kind, count] : kept) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(CountOfKind(again, kind), count);
  }

  SetSaveWithoutAsking(1);
  docs->CloseDocuments(false);
  SetSaveWithoutAsking(0);
  GetMaterialMan().SetCourseFolder("");
}

namespace screen_keys_test {

// The desktop clipboard's plain text as UTF-8; "" when it offers none.
std::string DesktopText() {
  wxClipboardLocker lock(wxTheClipboard);
  if (!lock || !wxTheClipboard->IsSupported(wxDF_UNICODETEXT)) return "";
  wxTextDataObject data;
  if (!wxTheClipboard->GetData(data)) return "";
  return data.GetText().utf8_string();
}

// Puts plain text on the desktop clipboard as any other program does, in no format of ours.
bool OfferDesktopText(const char* utf8) {
  wxClipboardLocker lock(wxTheClipboard);
  return !!lock && wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(utf8)));
}

// A text frame dragged out with the text insert of bar 3, its editor open with the focus.
DScnFrameC* DragOutTextFrame(MainFrameC* frame, VScreenViewC* view) {
  PointerClick(view, {600, 450});  // the drawing area takes the keyboard
  frame->GetBar(3)->OnLeftClick(WxIdOfCommand(kCommandInsertTextFrame), false);
  PointerDrag(view, {64, 64}, {256, 160});
  const std::vector<DScnFrameC*> frames = screen_clipboard_test::FramesOf(view);
  return frames.empty() ? nullptr : frames.back();
}

void RunMaskedWordsAnswerWizard(MainFrameC* frame) {
  vt_test::ModalSteps steps;
  steps
      .Then([](wxDialog* d) {
        auto* masks = wxDynamicCast(d->FindWindow(1332), wxRadioButton);
        ASSERT_NE(masks, nullptr);
        masks->SetValue(true);
        wxCommandEvent pick(wxEVT_RADIOBUTTON, 1332);
        pick.SetEventObject(masks);
        masks->GetEventHandler()->ProcessEvent(pick);
        vt_test::Click(d, kIdAnswerNext);
      })
      .Then([](wxDialog* d) { vt_test::Click(d, kIdAnswerNext); })
      .Then([](wxDialog* d) {
        auto* page = dynamic_cast<DlgWizInsansInpDocWxC*>(d);
        ASSERT_NE(page, nullptr);
        page->editor()->InsertCommittedText(wxString::FromUTF8("The cat sat"));
        page->editor()->editor().document().SetCaretAndAnchor(7, 4);
        page->UpdateControls();
        vt_test::Click(d, kIdMaskButton);
        vt_test::Click(d, kIdAnswerNext);
      });
  frame->GetBar(3)->OnLeftClick(WxIdOfCommand(kCommandInsertAnswerFrame), false);
  ASSERT_TRUE(steps.done());
}

}  // namespace screen_keys_test

// In a text frame's editor, every clipboard key of a GTK text field works on the desktop's
// clipboard: "abcdef" typed, "cd" selected with Shift+Left, and text of another program on the
// clipboard; copy keys leave the text and put "cd" there, cut keys take "cd" out, paste keys put the
// other program's text (Japanese included) in place of the selection.
TEST(VeltrinApp, ClipboardKeysOfATextFieldWorkInTheTextEditorOfAFrame) {
  using namespace screen_keys_test;
  FailOnWxAsserts fail_on_wx_asserts;
  Installation inst;
  platform::ui::RecordingMessageUi ui;
  vt_test::TempDir dir;
  AppRun run(inst, &ui);
  ASSERT_TRUE(run.started());
  wxDocManager* docs = run.app()->GetDocManager();
  const fs::path course = CopyCourse1(dir);
  ASSERT_TRUE(GetMaterialMan().SetCourseFolder(vt_test::InternalPath(course / "course.cap")));
  CSplashWnd::Hide();
  VScreenViewC* view = screen_clipboard_test::ShowScreen(docs, "d0000001");
  ASSERT_NE(view, nullptr);
  ScreenViewControllerC* control = view->Controller();
  DScnFrameC* text = DragOutTextFrame(run.app()->GetMainFrame(), view);
  ASSERT_NE(text, nullptr);
  ASSERT_TRUE(control->IsEditingText());
  CtrlStrEditorC* editor = control->GetTextEditor();
  ASSERT_NE(editor, nullptr);
  const auto shown = [&] {
    std::string plain;
    editor->document().GetPlainText(plain, true);
    while (!plain.empty() && (plain.back() == '\n' || plain.back() == '\r' || plain.back() == '\0')) plain.pop_back();
    return platform::text::ToUtf8Lossy(plain);
  };

  const struct {
    const char* name;
    guint key;
    guint modifiers;
    const char* text;       // in the editor afterwards
    const char* clipboard;  // on the desktop's clipboard afterwards
  } rows[] = {
      {"Ctrl+C", GDK_KEY_c, GDK_CONTROL_MASK, "abcdef", "cd"},
      {"Ctrl+Insert", GDK_KEY_Insert, GDK_CONTROL_MASK, "abcdef", "cd"},
      {"Ctrl+X", GDK_KEY_x, GDK_CONTROL_MASK, "abef", "cd"},
      {"Shift+Delete", GDK_KEY_Delete, GDK_SHIFT_MASK, "abef", "cd"},
      {"Ctrl+V", GDK_KEY_v, GDK_CONTROL_MASK, "ab教材 XYef", "教材 XY"},
      {"Shift+Insert", GDK_KEY_Insert, GDK_SHIFT_MASK, "ab教材 XYef", "教材 XY"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(control->IsEditingText());
    // Everything replaced by "abcdef", then "cd" selected from its end.
    Key(view, GDK_KEY_a, GDK_CONTROL_MASK);
    for (guint c : {GDK_KEY_a, GDK_KEY_b, GDK_KEY_c, GDK_KEY_d, GDK_KEY_e, GDK_KEY_f}) Key(view, c);
    ASSERT_EQ(shown(), "abcdef");
    Key(view, GDK_KEY_Left);
    Key(view, GDK_KEY_Left);
    Key(view, GDK_KEY_Left, GDK_SHIFT_MASK);
    Key(view, GDK_KEY_Left, GDK_SHIFT_MASK);
    ASSERT_TRUE(OfferDesktopText("教材 XY"));

    Key(view, row.key, row.modifiers);
    EXPECT_EQ(shown(), row.text);
    EXPECT_EQ(DesktopText(), row.clipboard);
  }
  EXPECT_TRUE(ui.boxes().empty());

  SetSaveWithoutAsking(1);
  docs->CloseDocuments(false);
  SetSaveWithoutAsking(0);
  GetMaterialMan().SetCourseFolder("");
}

// The answer-area wizard started from bar 3's button in the running main window, then a rectangle
// dragged on the page with the pointer as the window system delivers it: the rectangle shows while it
// is dragged, and the new answer frame stands in it at the release, no further click needed.
TEST(VeltrinApp, TheAnswerFrameOfTheWizardTakesTheRectangleDraggedWithThePointer) {
  using namespace screen_keys_test;
  FailOnWxAsserts fail_on_wx_asserts;
  Installation inst;
  platform::ui::RecordingMessageUi ui;
  vt_test::TempDir dir;
  AppRun run(inst, &ui);
  ASSERT_TRUE(run.started());
  wxDocManager* docs = run.app()->GetDocManager();
  MainFrameC* frame = run.app()->GetMainFrame();
  const fs::path course = CopyCourse1(dir);
  ASSERT_TRUE(GetMaterialMan().SetCourseFolder(vt_test::InternalPath(course / "course.cap")));
  // The user's first press would only take the start-up picture away.
  CSplashWnd::Hide();
  VScreenViewC* view = screen_clipboard_test::ShowScreen(docs, "d0000001");
  ASSERT_NE(view, nullptr);
  ScreenViewControllerC* control = view->Controller();
  PointerClick(view, {600, 450});

  ASSERT_NO_FATAL_FAILURE(RunMaskedWordsAnswerWizard(frame));
  ASSERT_NE(control->GetInsertHint(), nullptr) << "the frame waits for its rectangle";
  const std::size_t before = screen_clipboard_test::FramesOf(view).size();

  // Press, four moves and the release, as the pointer delivers them.
  const VRect wanted{40, 300, 400, 360};
  PointerDrag(view, {wanted.left, wanted.top}, {wanted.right, wanted.bottom});
  const std::vector<DScnFrameC*> after = screen_clipboard_test::FramesOf(view);
  ASSERT_EQ(after.size(), before + 1) << "the release made the frame";
  EXPECT_EQ(after.back()->GetKind(), kFrameAnswer);
  const VRect made = after.back()->GetRect();
  EXPECT_EQ(made.left, wanted.left);
  EXPECT_EQ(made.top, wanted.top);
  EXPECT_EQ(made.right, wanted.right);
  // (The masked sentence's frame takes the height of its lines inside the rectangle.)
  EXPECT_GT(made.bottom, wanted.top);
  EXPECT_LE(made.bottom, wanted.bottom);
  EXPECT_EQ(control->GetInsertHint(), nullptr) << "nothing waits for another click";
  EXPECT_TRUE(ui.boxes().empty());

  SetSaveWithoutAsking(1);
  docs->CloseDocuments(false);
  SetSaveWithoutAsking(0);
  GetMaterialMan().SetCourseFolder("");
}

namespace screen_keys_test {

// Only the press of a key, its release going to another window (a question box that opened).
void PressOnly(VScreenViewC* view, guint keyval) {
  SendKeyEvent(view->GetCanvas(), GDK_KEY_PRESS, keyval, 0);
  screen_view_test::Settle(view->GetCanvas());
}

}  // namespace screen_keys_test

// Under a window manager, as a teacher works: a text frame dragged out and typed into, a click
// beside it and one on it; ten presses of Right move it ten pixels, each press one undo step, and a
// drag moves it again. Delete answered No keeps it and the arrow keys still move it; an arrow key
// whose release went elsewhere, then Delete answered Yes: Ctrl+Z brings the frame back with its
// text, and Ctrl+Z again takes back the move of that key alone.
TEST(VeltrinApp, UnderAWindowManagerTheArrowKeysAndTheMouseMoveASelectedTextFrame) {
  using namespace screen_keys_test;
  vt_test::WindowManager wm;
  ASSERT_TRUE(wm.running()) << wm.error();
  FailOnWxAsserts fail_on_wx_asserts;
  Installation inst;
  platform::ui::RecordingMessageUi ui;
  vt_test::TempDir dir;
  AppRun run(inst, &ui);
  ASSERT_TRUE(run.started());
  wxDocManager* docs = run.app()->GetDocManager();
  const fs::path course = CopyCourse1(dir);
  ASSERT_TRUE(GetMaterialMan().SetCourseFolder(vt_test::InternalPath(course / "course.cap")));
  CSplashWnd::Hide();
  // The frames move by whole pixels, not to the grid.
  bool grid = false, b1 = false, b2 = false, b3 = false, b4 = false;
  GetAppEnv().GetEditProfile()->GetBarFlags(&grid, &b1, &b2, &b3, &b4);
  GetAppEnv().GetEditProfile()->SetBarFlags(false, b1, b2, b3, b4);
  MainFrameC* frame = run.app()->GetMainFrame();
  frame->Raise();
  SettleUntil([&] { return frame->IsActive(); });
  VScreenViewC* view = screen_clipboard_test::ShowScreen(docs, "d0000001");
  ASSERT_NE(view, nullptr);
  ScreenViewControllerC* control = view->Controller();
  DScnFrameC* text = DragOutTextFrame(frame, view);
  ASSERT_NE(text, nullptr);
  ASSERT_TRUE(control->IsEditingText());
  for (guint c : {GDK_KEY_a, GDK_KEY_b, GDK_KEY_c}) Key(view, c);
  PointerClick(view, {600, 450});
  ASSERT_FALSE(control->IsEditingText());
  EXPECT_EQ(wxWindow::FindFocus(), view->GetCanvas()) << "the drawing area keeps the keyboard";
  const VRect start = text->GetRect();
  PointerClick(view, Middle(start));
  ASSERT_TRUE(control->IsSelectedFrameKind(kFrameText));

  const int steps = Steps(view);
  for (int i = 0; i < 10; ++i) Key(view, GDK_KEY_Right);
  EXPECT_EQ(text->GetRect().left, start.left + 10) << "ten presses of Right";
  EXPECT_EQ(text->GetRect().top, start.top);
  EXPECT_EQ(Steps(view), steps + 10) << "one step a press";
  PointerDrag(view, Middle(text->GetRect()), {Middle(text->GetRect()).x + 40, Middle(text->GetRect()).y + 24});
  EXPECT_EQ(text->GetRect().left, start.left + 50) << "the drag";
  EXPECT_EQ(text->GetRect().top, start.top + 24);
  EXPECT_EQ(Steps(view), steps + 11);

  ui.QueueAnswer(platform::ui::IDNO);
  Key(view, GDK_KEY_Delete);
  ASSERT_EQ(ui.boxes().size(), 1u) << "Delete asked";
  ASSERT_EQ(screen_clipboard_test::FramesOf(view).size(), 1u);
  for (int i = 0; i < 3; ++i) Key(view, GDK_KEY_Down);
  EXPECT_EQ(text->GetRect().top, start.top + 27) << "the arrow keys still move it";
  EXPECT_EQ(Steps(view), steps + 14);

  // Right goes down; its release goes to the question box that Delete opens.
  PressOnly(view, GDK_KEY_Right);
  EXPECT_EQ(text->GetRect().left, start.left + 51);
  ui.QueueAnswer(platform::ui::IDYES);
  Key(view, GDK_KEY_Delete);
  ASSERT_EQ(ui.boxes().size(), 2u);
  ASSERT_TRUE(screen_clipboard_test::FramesOf(view).empty()) << "Yes deleted the frame";
  EXPECT_EQ(Steps(view), steps + 16) << "the move and the delete, one step each";
  Key(view, GDK_KEY_z, GDK_CONTROL_MASK);
  std::vector<DScnFrameC*> frames = screen_clipboard_test::FramesOf(view);
  ASSERT_EQ(frames.size(), 1u) << "Ctrl+Z brought the frame back";
  EXPECT_EQ(frames[0]->GetKind(), kFrameText);
  EXPECT_EQ(screen_clipboard_test::PlainTextOf(frames[0]).substr(0, 3), "abc");
  EXPECT_EQ(frames[0]->GetRect().left, start.left + 51);
  Key(view, GDK_KEY_z, GDK_CONTROL_MASK);
  frames = screen_clipboard_test::FramesOf(view);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0]->GetRect().left, start.left + 50) << "the next Ctrl+Z took that one move back";
  EXPECT_EQ(frames[0]->GetRect().top, start.top + 27);

  GetAppEnv().GetEditProfile()->SetBarFlags(grid, b1, b2, b3, b4);
  SetSaveWithoutAsking(1);
  docs->CloseDocuments(false);
  SetSaveWithoutAsking(0);
  GetMaterialMan().SetCourseFolder("");
  wm.Stop();
}

// ---- Menu keys and document windows ------------------------------------------------------------

#include <set>

#include "mainwnd/menukeys.h"

namespace menu_key_test {

// A key as the menus write it ("Ctrl+F4", "F3"), as GTK names it.
struct GtkKey {
  guint keyval = 0;
  guint modifiers = 0;
};

GtkKey KeyOf(std::string text) {
  GtkKey key;
  if (text.rfind("Ctrl+", 0) == 0) {
    key.modifiers |= GDK_CONTROL_MASK;
    text = text.substr(5);
  }
  if (text.size() == 1) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
  key.keyval = gdk_keyval_from_name(text.c_str());
  return key;
}

// Takes every menu command on its way before anything runs it: what a key reached, and nothing
// more happens.
class MenuCommandCatcher : public wxEventFilter {
 public:
  MenuCommandCatcher() { wxEvtHandler::AddFilter(this); }
  ~MenuCommandCatcher() override { wxEvtHandler::RemoveFilter(this); }
  int FilterEvent(wxEvent& event) override {
    if (event.GetEventType() != wxEVT_MENU) return Event_Skip;
    caught.push_back(CommandOfWxId(event.GetId()));
    return Event_Processed;
  }
  std::vector<int> caught;
};

void CollectKeyedItems(wxMenu* menu, std::vector<wxMenuItem*>& items) {
  for (wxMenuItem* item : menu->GetMenuItems()) {
    if (item->GetSubMenu()) CollectKeyedItems(item->GetSubMenu(), items);
    else if (!item->IsSeparator() && MenuKeyOfCommand(CommandOfWxId(item->GetId())) != nullptr) items.push_back(item);
  }
}

// Every item of `bar` whose command has a key in the key table.
std::vector<wxMenuItem*> KeyedItems(wxMenuBar* bar) {
  std::vector<wxMenuItem*> items;
  for (size_t i = 0; i < bar->GetMenuCount(); ++i) CollectKeyedItems(bar->GetMenu(i), items);
  return items;
}

// Every keyed item of the bar shown by `frame` shows its key after its text, and its key, pressed
// with the focus in `focus`, brings its command when the item is enabled and nothing when it is
// not. Gives the commands that came.
std::set<int> PressEveryKey(wxFrame* frame, wxWindow* focus, const std::string& where) {
  std::set<int> came;
  wxMenuBar* bar = frame->GetMenuBar();
  if (bar == nullptr) {
    ADD_FAILURE() << where << ": no menu bar";
    return came;
  }
  focus->SetFocus();
  wxTheApp->ProcessIdle();
  for (wxMenuItem* item : KeyedItems(bar)) {
    const int command = CommandOfWxId(item->GetId());
    const std::string key = MenuKeyOfCommand(command);
    SCOPED_TRACE(where + ": " + item->GetItemLabelText().utf8_string() + " " + key);
    EXPECT_EQ(item->GetItemLabel().AfterFirst('\t').utf8_string(), key) << "the item shows its key";
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    const bool enabled = item->IsEnabled();
    MenuCommandCatcher catcher;
    const GtkKey gtk = KeyOf(key);
    EXPECT_NE(gtk.keyval, 0u);
    PressKey(focus, gtk.keyval, gtk.modifiers);
    const auto count = std::count(catcher.caught.begin(), catcher.caught.end(), command);
    if (enabled) {
      EXPECT_GE(count, 1) << "an enabled item's key brings its command";
      if (count > 0) came.insert(command);
    } else {
      EXPECT_EQ(count, 0) << "a disabled item's key does nothing";
    }
  }
  return came;
}

std::set<int> CommandsOf(const std::vector<wxMenuItem*>& items) {
  std::set<int> commands;
  for (wxMenuItem* item : items) commands.insert(CommandOfWxId(item->GetId()));
  return commands;
}

// The course of the editing-keys test: the sample course with the branches flowchart.
fs::path CopySampleCourse(const vt_test::TempDir& dir) {
  const fs::path course = CopyCourse1(dir);
  fs::copy_file(fs::path(VT_SOURCE_DIR) / "tests" / "flowfile" / "data" / "branches.flw", course / "f0000009.flw");
  return course;
}

}  // namespace menu_key_test

// The key table over every menu: in the window without documents, in the flowchart (once with
// something to undo, once with something to redo) and in a screen, every item whose command has
// a key shows it, and pressing it brings the command exactly when the item is enabled. Between
// them the flowchart's two states bring every keyed command of its menus, the screen every one
// but print (flowchart only) and undo and redo (nothing to take back).
TEST(VeltrinApp, ClipboardEveryMenuKeyBringsItsCommandInEveryMenu) {
  using namespace menu_key_test;
  Installation inst;
  platform::ui::RecordingMessageUi ui;
  vt_test::TempDir dir;
  AppRun run(inst, &ui);
  ASSERT_TRUE(run.started());
  // The splash's time is over: a press while it shows only closes it, and the press is the test's.
  CSplashWnd::Hide();
  MainFrameC* frame = run.app()->GetMainFrame();
  wxDocManager* docs = run.app()->GetDocManager();
  PressEveryKey(frame, frame, "no document");

  const fs::path course = CopySampleCourse(dir);
  ASSERT_TRUE(GetMaterialMan().SetCourseFolder(vt_test::InternalPath(course / "course.cap")));
  FlowchartWithNewScreen given;
  ASSERT_NO_FATAL_FAILURE(OpenFlowchartAndGiveAScreen(docs, course, given));
  auto* flowFrame = dynamic_cast<wxFrame*>(frame->GetActiveChild());
  ASSERT_NE(flowFrame, nullptr);
  const std::set<int> flowKeyed = CommandsOf(KeyedItems(flowFrame->GetMenuBar()));
  for (int command : {kCommandFind, kCommandReplace, kCommandFindNext, kCommandCloseWindow, kCommandUndo})
    EXPECT_EQ(flowKeyed.count(command), 1u) << "the flowchart's menus hold " << command;
  std::set<int> came = PressEveryKey(flowFrame, given.canvas, "flowchart, undo");
  ASSERT_TRUE(given.control->CanUndo());
  ASSERT_NO_FATAL_FAILURE(PressKey(given.canvas, GDK_KEY_z, GDK_CONTROL_MASK));
  ASSERT_TRUE(given.control->CanRedo()) << "the real undo ran";
  const std::set<int> redo = PressEveryKey(flowFrame, given.canvas, "flowchart, redo");
  came.insert(redo.begin(), redo.end());
  EXPECT_EQ(came, flowKeyed) << "every keyed command of the flowchart's menus came by its key";

  VScreenViewC* screen = screen_clipboard_test::ShowScreen(docs, "d0000001");
  ASSERT_NE(screen, nullptr);
  auto* screenFrame = dynamic_cast<wxFrame*>(screen->GetFrame());
  ASSERT_NE(screenFrame, nullptr);
  std::set<int> screenKeyed = CommandsOf(KeyedItems(screenFrame->GetMenuBar()));
  const std::set<int> screenCame = PressEveryKey(screenFrame, screen->GetCanvas(), "screen");
  for (int command : {kCommandPrint, kCommandUndo, kCommandRedo}) screenKeyed.erase(command);
  EXPECT_EQ(screenCame, screenKeyed);

  SetSaveWithoutAsking(1);
  docs->CloseDocuments(false);
  SetSaveWithoutAsking(0);
  GetMaterialMan().SetCourseFolder("");
}

// Replace all from Ctrl+H in the flowchart over a text that only a closed screen's frame holds:
// the text is replaced, nothing is told (no "not found" after replacing), and Ctrl+S saves the page
// with the replacement. Ctrl+F then finds the new text.
TEST(VeltrinApp, ReplaceAllFromItsKeyReplacesInTheFramesAndTellsNothing) {
  using find_text_test::Count;
  Installation inst;
  coursetree_test::TreeCourse course(inst.path("courses/c0000001"));
  course.Cap("f0000001.flw", "Orchard");
  course.Flow("f0000001", "Main", [](flow_test::FlowBuilder& b) {
    b.Add(kFlowScreen, "d0000001", "Alpha");
    b.Add(kFlowScreen, "d0000002", "Beta");
  });
  for (const char* page : {"t0000001", "e0000001"}) course.Page(page);
  const fs::path folder = course.folder();
  WriteFileBytes(folder / "d0000001" / "text.html", find_text_test::PageWithTextFrames({"Nothing to see"}));
  WriteFileBytes(folder / "d0000002" / "text.html", find_text_test::PageWithTextFrames({"An apple, two apples"}));
  course.Control("d0000001", false);
  course.Control("d0000002", false);

  platform::ui::RecordingMessageUi ui;
  AppRun run(inst, &ui, /*openDocuments=*/false);
  ASSERT_TRUE(run.started());
  // The user's first key or click would only take the start-up picture away.
  CSplashWnd::Hide();
  wxDocManager* docs = run.app()->GetDocManager();
  ASSERT_TRUE(GetAppEnv().OpenCourseFolder(course.CapPath()));
  SendToMainWindow(UM_REBUILD_COURSE_TREE);
  SendToMainWindow(UM_OPEN_SCREEN, AsWParam("f0000001"));
  VFlowChartC* flow = flow_dialogs_test::FlowViewOf(docs, "f0000001.flw");
  ASSERT_NE(flow, nullptr);
  flow->Activate(true);
  wxWindow* canvas = flow->GetCanvas();
  canvas->SetSize(600, 500);
  canvas->SetFocus();
  // The document window's menus take over the main window's keys once the loop has run.
  screen_view_test::Settle(canvas);

  ui.Clear();
  {
    find_test::FindDialogSteps steps;
    steps.Then([](wxDialog* d) { find_test::SearchInDialog(d, "置換", "apple", "pear", DlgFind::ID_REPLACE_ALL); });
    ASSERT_NO_FATAL_FAILURE(PressKey(canvas, GDK_KEY_h, GDK_CONTROL_MASK));
    EXPECT_TRUE(steps.done()) << "Ctrl+H opens the replace dialog";
  }
  for (const auto& box : ui.boxes()) ADD_FAILURE() << "told: " << box.text;
  VScreenViewC* beta = screen_clipboard_test::OpenScreenView(docs, "d0000002");
  ASSERT_NE(beta, nullptr) << "the screen with the text opened";
  wxWindow* betaCanvas = beta->GetCanvas();
  betaCanvas->SetFocus();
  screen_view_test::Settle(betaCanvas);
  ASSERT_NO_FATAL_FAILURE(PressKey(betaCanvas, GDK_KEY_s, GDK_CONTROL_MASK));
  screen_view_test::Settle(nullptr);
  const std::string page = ReadFileBytes(folder / "d0000002" / "text.html");
  EXPECT_EQ(Count(page, "pear"), 2) << page;
  EXPECT_EQ(Count(page, "apple"), 0) << page;

  // Ctrl+F: the find dialog, which finds the new text.
  ui.Clear();
  {
    find_test::FindDialogSteps steps;
    steps.Then([](wxDialog* d) { find_test::SearchInDialog(d, "検索", "pear", nullptr, DlgFind::ID_FIND_NEXT); });
    ASSERT_NO_FATAL_FAILURE(PressKey(betaCanvas, GDK_KEY_f, GDK_CONTROL_MASK));
    EXPECT_TRUE(steps.done()) << "Ctrl+F opens the find dialog";
  }
  for (const auto& box : ui.boxes()) ADD_FAILURE() << "told: " << box.text;

  ui.SetDefaultAnswer(platform::ui::IDNO);
  docs->CloseDocuments(true);
  GetAppEnv().CloseCourse();
}
namespace close_window_test {

// The close button on the notebook tab of a document window; null when the tab has none.
GtkWidget* TabCloseButton(wxWindow* child) {
  auto* page = static_cast<GtkWidget*>(child->GetHandle());
  GtkWidget* notebook = page ? gtk_widget_get_parent(page) : nullptr;
  if (!notebook || !GTK_IS_NOTEBOOK(notebook)) return nullptr;
  GtkWidget* tab = gtk_notebook_get_tab_label(GTK_NOTEBOOK(notebook), page);
  if (!tab || !GTK_IS_CONTAINER(tab)) return nullptr;
  GList* children = gtk_container_get_children(GTK_CONTAINER(tab));
  GtkWidget* found = nullptr;
  for (GList* at = children; at && !found; at = at->next)
    if (GTK_IS_BUTTON(at->data)) found = GTK_WIDGET(at->data);
  g_list_free(children);
  return found;
}

// The title on the tab of a document window.
std::string TabTitle(wxWindow* child) {
  auto* page = static_cast<GtkWidget*>(child->GetHandle());
  GtkWidget* notebook = page ? gtk_widget_get_parent(page) : nullptr;
  if (!notebook || !GTK_IS_NOTEBOOK(notebook)) return "";
  GtkWidget* tab = gtk_notebook_get_tab_label(GTK_NOTEBOOK(notebook), page);
  if (!tab || !GTK_IS_CONTAINER(tab)) return "";
  GList* children = gtk_container_get_children(GTK_CONTAINER(tab));
  std::string title;
  for (GList* at = children; at; at = at->next)
    if (GTK_IS_LABEL(at->data)) title = gtk_label_get_text(GTK_LABEL(at->data));
  g_list_free(children);
  return title;
}

// A left click on a button's middle as the window system delivers it to the button's own input
// window: the pointer comes in, the button goes down and up.
void ClickButton(GtkWidget* button) {
  GdkWindow* window = gtk_button_get_event_window(GTK_BUTTON(button));
  ASSERT_NE(window, nullptr);
  const int x = gdk_window_get_width(window) / 2, y = gdk_window_get_height(window) / 2;
  GdkDisplay* display = gdk_window_get_display(window);
  GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
  int rootX = 0, rootY = 0;
  gdk_window_get_root_coords(window, x, y, &rootX, &rootY);
  for (GdkEventType type : {GDK_ENTER_NOTIFY, GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
    GdkEvent* event = gdk_event_new(type);
    if (type == GDK_ENTER_NOTIFY) {
      event->crossing.window = GDK_WINDOW(g_object_ref(window));
      event->crossing.send_event = TRUE;
      event->crossing.time = GDK_CURRENT_TIME;
      event->crossing.x = x;
      event->crossing.y = y;
      event->crossing.x_root = rootX;
      event->crossing.y_root = rootY;
      event->crossing.mode = GDK_CROSSING_NORMAL;
      event->crossing.detail = GDK_NOTIFY_ANCESTOR;
    } else {
      event->button.window = GDK_WINDOW(g_object_ref(window));
      event->button.send_event = TRUE;
      event->button.time = GDK_CURRENT_TIME;
      event->button.x = x;
      event->button.y = y;
      event->button.x_root = rootX;
      event->button.y_root = rootY;
      event->button.button = 1;
      event->button.state = type == GDK_BUTTON_RELEASE ? GDK_BUTTON1_MASK : 0;
    }
    gdk_event_set_device(event, pointer);
    gtk_main_do_event(event);
    gdk_event_free(event);
  }
  wxTheApp->ProcessIdle();
}

}  // namespace close_window_test

// One document window closes by Ctrl+F4 and by the close button on its tab; the Window menu offers
// "閉じる" with its key before "すべて閉じる". A changed flowchart asks first: Cancel keeps it
// open, No closes it unsaved. The other windows stay open each time.
TEST(VeltrinApp, OneDocumentWindowClosesByItsKeyAndItsTab) {
  using namespace close_window_test;
  Installation inst;
  platform::ui::RecordingMessageUi ui;
  vt_test::TempDir dir;
  AppRun run(inst, &ui);
  ASSERT_TRUE(run.started());
  // The splash's time is over: a press while it shows only closes it, and the press is the test's.
  CSplashWnd::Hide();
  wxDocManager* docs = run.app()->GetDocManager();
  const fs::path course = menu_key_test::CopySampleCourse(dir);
  ASSERT_TRUE(GetMaterialMan().SetCourseFolder(vt_test::InternalPath(course / "course.cap")));
  FlowchartWithNewScreen given;
  ASSERT_NO_FATAL_FAILURE(OpenFlowchartAndGiveAScreen(docs, course, given));
  const std::string flowSaved = ReadFileBytes(course / "f0000009.flw");

  VScreenViewC* screen = screen_clipboard_test::ShowScreen(docs, "d0000001");
  ASSERT_NE(screen, nullptr);
  auto* screenFrame = dynamic_cast<wxFrame*>(screen->GetFrame());
  ASSERT_NE(screenFrame, nullptr);
  wxMenuBar* bar = screenFrame->GetMenuBar();
  wxMenu* window = bar->GetMenu(bar->FindMenu(wxString::FromUTF8("ｳｨﾝﾄﾞｳ(&W)")));
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(window->GetMenuItemCount(), 2u);
  EXPECT_EQ(window->FindItemByPosition(0)->GetItemLabel().utf8_string(), "閉じる(&C)\tCtrl+F4");
  EXPECT_EQ(window->FindItemByPosition(1)->GetItemLabel().utf8_string(), "すべて閉じる");

  // Ctrl+F4 in the screen: the screen's window goes, the flowchart's stays.
  screen->GetCanvas()->SetFocus();
  wxTheApp->ProcessIdle();
  ASSERT_NO_FATAL_FAILURE(PressKey(screen->GetCanvas(), GDK_KEY_F4, GDK_CONTROL_MASK));
  wxTheApp->ProcessIdle();
  EXPECT_EQ(screen_clipboard_test::OpenScreenView(docs, "d0000001"), nullptr) << "Ctrl+F4 closed the screen";
  EXPECT_EQ(flow_dialogs_test::DocumentsEndingIn(docs, "f0000009.flw"), 1);

  // The tab's button: the screen again, its tab titled as the window, closed by the button.
  screen = screen_clipboard_test::ShowScreen(docs, "d0000001");
  ASSERT_NE(screen, nullptr);
  wxTheApp->ProcessIdle();
  screen_view_test::Settle(screen->GetCanvas());
  GtkWidget* button = TabCloseButton(screen->GetFrame());
  ASSERT_NE(button, nullptr) << "the tab has a close button";
  EXPECT_EQ(TabTitle(screen->GetFrame()), dynamic_cast<wxFrame*>(screen->GetFrame())->GetTitle().utf8_string());
  int clicks = 0;
  g_signal_connect(button, "clicked", G_CALLBACK(+[](GtkButton*, gpointer count) { ++*static_cast<int*>(count); }),
                   &clicks);
  ASSERT_NO_FATAL_FAILURE(ClickButton(button));
  screen_view_test::Settle(nullptr);
  EXPECT_EQ(clicks, 1) << "the click reached the button";
  EXPECT_EQ(screen_clipboard_test::OpenScreenView(docs, "d0000001"), nullptr) << "the tab's button closed the screen";
  EXPECT_EQ(flow_dialogs_test::DocumentsEndingIn(docs, "f0000009.flw"), 1);

  // The changed flowchart by its key: Cancel keeps it, No closes it without saving.
  VFlowChartC* flow = flow_dialogs_test::FlowViewOf(docs, "f0000009.flw");
  ASSERT_NE(flow, nullptr);
  flow->Activate(true);
  flow->GetCanvas()->SetFocus();
  wxTheApp->ProcessIdle();
  ui.Clear();
  ui.QueueAnswer(platform::ui::IDCANCEL);
  ASSERT_NO_FATAL_FAILURE(PressKey(flow->GetCanvas(), GDK_KEY_F4, GDK_CONTROL_MASK));
  EXPECT_EQ(ui.boxes().size(), 1u) << "the save question";
  EXPECT_EQ(flow_dialogs_test::DocumentsEndingIn(docs, "f0000009.flw"), 1) << "Cancel keeps the window";
  ui.QueueAnswer(platform::ui::IDNO);
  ASSERT_NO_FATAL_FAILURE(PressKey(flow->GetCanvas(), GDK_KEY_F4, GDK_CONTROL_MASK));
  wxTheApp->ProcessIdle();
  EXPECT_EQ(flow_dialogs_test::DocumentsEndingIn(docs, "f0000009.flw"), 0) << "No closes it";
  EXPECT_EQ(ReadFileBytes(course / "f0000009.flw"), flowSaved) << "unsaved";
  EXPECT_FALSE(fs::exists(given.page.parent_path())) << "the screen the dropped edits made went with them";
  EXPECT_EQ(docs->GetDocuments().GetCount(), 0u);

  SetSaveWithoutAsking(1);
  docs->CloseDocuments(false);
  SetSaveWithoutAsking(0);
  GetMaterialMan().SetCourseFolder("");
}

// ---- Flowchart inserts, the course tree and discarded screens -----------------------------------

namespace flow_insert_test {

// Course c0000001, main screen group f0000001 "Main": screens d0000001 "One" to d0000004 "Four"
// with an untitled branch B0000001 between "Two" and "Three".
void WriteInsertCourse(coursetree_test::TreeCourse& course) {
  course.Cap("f0000001.flw", "Inserts");
  course.Flow("f0000001", "Main", [](flow_test::FlowBuilder& b) {
    b.Add(kFlowScreen, "d0000001", "One");
    b.Add(kFlowScreen, "d0000002", "Two");
    b.Add(kFlowBranch, "B0000001", "");
    b.Add(kFlowScreen, "d0000003", "Three");
    b.Add(kFlowScreen, "d0000004", "Four");
  });
  for (const char* page : {"t0000001", "e0000001", "d0000001", "d0000002", "d0000003", "d0000004"}) course.Page(page);
  for (const char* screen : {"d0000001", "d0000002", "d0000003", "d0000004"}) course.Control(screen, false);
}

// The client point of the middle of `box` on the canvas as it is scrolled now.
wxPoint MiddleOf(DOSuperC* box) {
  const VRect bound = box->GetBoundRect();
  const VPoint at = box->GetCoord()->LPtoDPPoint((bound.left + bound.right) / 2, (bound.top + bound.bottom) / 2);
  return {at.x, at.y};
}

// A point inside a part's box left of its middle, where no line runs behind it.
wxPoint InsideOf(DOSuperC* box) {
  const VRect bound = box->GetBoundRect();
  const VPoint at = box->GetCoord()->LPtoDPPoint(bound.left + (bound.right - bound.left) / 4, (bound.top + bound.bottom) / 2);
  return {at.x, at.y};
}

// Scrolls the canvas with the mouse wheel until `box`'s middle is inside it (at most 40 turns).
void WheelIntoView(wxWindow* canvas, DOSuperC* box) {
  const wxSize size = canvas->GetClientSize();
  for (int turn = 0; turn < 40; ++turn) {
    const wxPoint at = MiddleOf(box);
    if (at.y >= 20 && at.y < size.y - 20) return;
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.SetPosition({size.x / 2, size.y / 2});
    wheel.m_wheelRotation = at.y < 20 ? 120 : -120;
    wheel.m_wheelDelta = 120;
    wheel.m_linesPerAction = 3;
    wheel.SetEventObject(canvas);
    canvas->GetEventHandler()->ProcessEvent(wheel);
    wxTheApp->ProcessIdle();
  }
}

// The main-line members' object ids in order (start and end left out).
std::vector<std::string> MainLine(DFlowLineManC* lines, DFlowDataManC* items) {
  std::vector<std::string> ids;
  for (int i = 0; i < lines->GetMemberCount(0); ++i) {
    const std::uint32_t member = lines->GetMemberByPosition(0, i);
    const int kind = items->GetItemKind(member);
    if (kind != kFlowStart && kind != kFlowEnd) ids.push_back(items->GetItemName(member));
  }
  return ids;
}

// The keys of the main screen group's children in the course tree, in order.
std::vector<std::string> TreeLine(const CourseTreeModelC& model) {
  std::vector<std::string> keys;
  const TREE_NODE* main = model.FindNode(kTreeMainGroupNode);
  if (main == nullptr) return keys;
  for (std::uint32_t child : main->children) {
    const TREE_ITEM* item = model.FindItem(child);
    if (item && item->key.size() > 1 && item->key[0] != 't' && item->key[0] != 'e') keys.push_back(item->key);
  }
  return keys;
}

// Types `text` (UTF-8) into the first text field of `dialog` and presses OK.
void AnswerWithName(wxDialog* dialog, const std::string& text) {
  wxTextCtrl* field = nullptr;
  for (wxWindow* child : dialog->GetChildren())
    if (!field) field = dynamic_cast<wxTextCtrl*>(child);
  ASSERT_NE(field, nullptr);
  field->SetValue(wxString::FromUTF8(text));
  vt_test::Click(dialog, wxID_OK);
}

}  // namespace flow_insert_test

// In the running main window, with a screen box selected and the flowchart scrolled, "画面" from
// the Insert menu waits for a click, and a click on each line of the main line (a table of the
// lines, scrolled into view with the wheel) inserts the new screen on that line, not beside the
// selected box; the course tree follows each insert at once, shows the untitled branch as "分岐",
// follows a rename of it and a paste by Ctrl+C and Ctrl+V.
TEST(VeltrinApp, ClipboardAFlowchartInsertGoesOnTheLineClickedAndTheTreeFollowsEveryEdit) {
  using namespace flow_insert_test;
  Installation inst;
  coursetree_test::TreeCourse course(inst.path("courses/c0000001"));
  WriteInsertCourse(course);
  platform::ui::RecordingMessageUi ui;
  AppRun run(inst, &ui, /*openDocuments=*/false);
  ASSERT_TRUE(run.started());
  // The user's first key or click would only take the start-up picture away.
  CSplashWnd::Hide();
  MainFrameC* frame = run.app()->GetMainFrame();
  wxDocManager* docs = run.app()->GetDocManager();
  const CourseTreeModelC& model = frame->TreePanel()->Model();
  ASSERT_TRUE(GetAppEnv().OpenCourseFolder(course.CapPath()));
  SendToMainWindow(UM_REBUILD_COURSE_TREE);
  const std::uint32_t branchNode = model.FindNodeByKey("B0000001", 1);
  ASSERT_NE(branchNode, 0u);
  EXPECT_EQ(model.FindItem(branchNode)->label, platform::text::Sjis("分岐")) << "an untitled branch";

  SendToMainWindow(UM_OPEN_SCREEN, AsWParam("f0000001"));
  VFlowChartC* view = flow_dialogs_test::FlowViewOf(docs, "f0000001.flw");
  ASSERT_NE(view, nullptr);
  view->Activate(true);
  auto* chart = dynamic_cast<FlowChartDocumentC*>(view->GetDocument());
  ASSERT_NE(chart, nullptr);
  FlowChartControllerC* control = view->Controller();
  wxWindow* canvas = view->GetCanvas();
  auto* child = dynamic_cast<wxFrame*>(view->GetFrame());
  ASSERT_NE(child, nullptr);
  canvas->SetSize(500, 300);
  canvas->SetFocus();
  screen_view_test::Settle(canvas);
  DFlowBoxManC* boxes = chart->Chart().GetBoxManager(0);
  DFlowLineManC* lines = nullptr;
  DFlowDataManC* items = nullptr;
  ASSERT_TRUE(chart->Chart().GetManagers(&lines, &items));

  // Each row: the junction after the n-th main-line member (the start screen is member 0).
  for (int after : {4, 1, 5, 2, 3}) {
    const std::vector<std::string> before = MainLine(lines, items);
    SCOPED_TRACE("the line after member " + std::to_string(after));
    // The screen "One" selected by a click on its box.
    DOSuperC* one = control->GetBoxList(0).FindByItem(items->FindItemByName("d0000001")->GetId());
    ASSERT_NE(one, nullptr);
    WheelIntoView(canvas, one);
    screen_view_test::Settle(canvas);
    vt_test::ClickAt(canvas, InsideOf(one));
    ASSERT_EQ(control->GetSelection().size(), 1u) << InsideOf(one).x << "," << InsideOf(one).y;
    SendCommand(child, kCommandNewScreen);
    EXPECT_EQ(MainLine(lines, items), before) << "the insert waits for a line";
    DONodeC* junction = boxes->GetJunction(0, after);
    ASSERT_NE(junction, nullptr);
    WheelIntoView(canvas, junction);
    vt_test::ClickAt(canvas, MiddleOf(junction));
    const std::vector<std::string> now = MainLine(lines, items);
    ASSERT_EQ(now.size(), before.size() + 1);
    std::vector<std::string> expected = before;
    expected.insert(expected.begin() + (after), now[static_cast<std::size_t>(after)]);
    EXPECT_EQ(now, expected) << "the new screen stands on the line clicked";
    EXPECT_EQ(TreeLine(model), now) << "the tree shows it at once";
  }

  // The untitled branch renamed from the Edit menu: the tree shows the new name.
  {
    DOSuperC* branch = control->GetBoxList(0).FindByItem(items->FindItemByName("B0000001")->GetId());
    ASSERT_NE(branch, nullptr);
    WheelIntoView(canvas, branch);
    vt_test::ClickAt(canvas, InsideOf(branch));
    vt_test::ModalSteps steps;
    steps.Then([](wxDialog* d) { AnswerWithName(d, "Quiz"); });
    SendCommand(child, kCommandRenamePart);
    EXPECT_TRUE(steps.done());
    EXPECT_EQ(model.FindItem(model.FindNodeByKey("B0000001", 1))->label, "Quiz");
  }

  // "Four" copied with Ctrl+C and pasted with Ctrl+V on the first line: the paste is a copy of the
  // screen under a new id, with its own folder, and the tree shows it.
  {
    const std::vector<std::string> before = MainLine(lines, items);
    DOSuperC* four = control->GetBoxList(0).FindByItem(items->FindItemByName("d0000004")->GetId());
    WheelIntoView(canvas, four);
    vt_test::ClickAt(canvas, InsideOf(four));
    ASSERT_EQ(control->GetSelection().size(), 1u);
    ASSERT_NO_FATAL_FAILURE(PressKey(canvas, GDK_KEY_c, GDK_CONTROL_MASK));
    DONodeC* first = boxes->GetJunction(0, 0);
    WheelIntoView(canvas, first);
    vt_test::ClickAt(canvas, MiddleOf(first));
    ASSERT_EQ(control->GetSelection().size(), 1u);
    ASSERT_NO_FATAL_FAILURE(PressKey(canvas, GDK_KEY_v, GDK_CONTROL_MASK));
    const std::vector<std::string> now = MainLine(lines, items);
    ASSERT_EQ(now.size(), before.size() + 1) << "pasted";
    EXPECT_EQ(std::find(before.begin(), before.end(), now.front()), before.end()) << now.front();
    EXPECT_TRUE(fs::exists(course.folder() / now.front() / "text.html")) << "the copy has its own page";
    EXPECT_EQ(TreeLine(model), now) << "the tree shows the paste";
    for (const auto& box : ui.boxes()) ADD_FAILURE() << "told: " << box.text;
  }

  ui.SetDefaultAnswer(platform::ui::IDNO);
  docs->CloseDocuments(true);
  GetAppEnv().CloseCourse();
}
// The course-jump insert without a junction chosen tells where it goes instead of doing nothing,
// and opens no chooser. A screen inserted and saved stays; one inserted after that save and
// dropped by closing the course without saving leaves no folder behind.
TEST(VeltrinApp, ACourseJumpWithoutATargetTellsWhyAndADiscardedInsertLeavesNoFolder) {
  using namespace flow_insert_test;
  Installation inst;
  coursetree_test::TreeCourse course(inst.path("courses/c0000001"));
  WriteInsertCourse(course);
  platform::ui::RecordingMessageUi ui;
  AppRun run(inst, &ui, /*openDocuments=*/false);
  ASSERT_TRUE(run.started());
  MainFrameC* frame = run.app()->GetMainFrame();
  wxDocManager* docs = run.app()->GetDocManager();
  ASSERT_TRUE(GetAppEnv().OpenCourseFolder(course.CapPath()));
  SendToMainWindow(UM_REBUILD_COURSE_TREE);
  SendToMainWindow(UM_OPEN_SCREEN, AsWParam("f0000001"));
  VFlowChartC* view = flow_dialogs_test::FlowViewOf(docs, "f0000001.flw");
  ASSERT_NE(view, nullptr);
  view->Activate(true);
  auto* chart = dynamic_cast<FlowChartDocumentC*>(view->GetDocument());
  FlowChartControllerC* control = view->Controller();
  wxWindow* canvas = view->GetCanvas();
  auto* child = dynamic_cast<wxFrame*>(view->GetFrame());
  ASSERT_NE(child, nullptr);
  canvas->SetSize(500, 900);
  wxTheApp->ProcessIdle();
  DFlowBoxManC* boxes = chart->Chart().GetBoxManager(0);
  DFlowLineManC* lines = nullptr;
  DFlowDataManC* items = nullptr;
  ASSERT_TRUE(chart->Chart().GetManagers(&lines, &items));

  // The jump with nothing selected: the message, no chooser.
  control->ClearSelection();
  ui.Clear();
  {
    vt_test::ModalSteps none;
    SendCommand(child, kCommandInsertCourseJump);
  }
  ASSERT_EQ(ui.boxes().size(), 1u);
  EXPECT_EQ(ui.boxes()[0].text, platform::text::Sjis("ボックス挿入先ノードを選択してください"));

  // A screen inserted at the first line and saved with Ctrl+S, then another one not saved.
  const auto insertAtFirstLine = [&] {
    vt_test::ClickAt(canvas, MiddleOf(boxes->GetJunction(0, 0)));
    SendCommand(child, kCommandNewScreen);
    return MainLine(lines, items).front();
  };
  const std::string saved = insertAtFirstLine();
  canvas->SetFocus();
  wxTheApp->ProcessIdle();
  ASSERT_NO_FATAL_FAILURE(PressKey(canvas, GDK_KEY_s, GDK_CONTROL_MASK));
  const std::string dropped = insertAtFirstLine();
  ASSERT_NE(saved, dropped);
  ASSERT_TRUE(fs::exists(course.folder() / saved / "text.html"));
  ASSERT_TRUE(fs::exists(course.folder() / dropped / "text.html"));
  const std::string flowOnDisk = ReadFileBytes(course.folder() / "f0000001.flw");

  // The course closed from the File menu, "No" to saving.
  ui.Clear();
  ui.SetDefaultAnswer(platform::ui::IDNO);
  SendCommand(frame, kCommandCloseCourse);
  EXPECT_EQ(docs->GetDocuments().GetCount(), 0u);
  EXPECT_FALSE(fs::exists(course.folder() / dropped)) << "the discarded screen's folder is gone";
  EXPECT_TRUE(fs::exists(course.folder() / saved / "text.html")) << "the saved one stays";
  EXPECT_EQ(ReadFileBytes(course.folder() / "f0000001.flw"), flowOnDisk);
}
