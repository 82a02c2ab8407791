// The screen document in wx's document/view frame: opened through a document template with the
// bare view base, titled, reached by the view base's requests and commands (the preview command
// among them), closed with the screen's own question; and the layouts' context menus as wx menus.
#include <gtest/gtest.h>

#include <wx/frame.h>

#include "content/drawing/illustcore.h"
#include "core/clipboard.h"
#include "core/commandids.h"
#include "core/contextmenus.h"
#include "core/gui/commandid.h"
#include "core/gui/doctypes.h"
#include "core/gui/viewbase.h"
#include "platform/gui/wx_message_ui.h"
#include "platform/gui/wx_paths.h"
#include "screen/gui/screendoc_wx.h"
#include "tests/screen/screen_support.h"
#include "tests/screen/screendoc_support.h"
#include "tests/storage/course_access_environment.h"
#include "tests/support/gtk_leaks.h"
#include "tests/support/wx_session.h"

// LeakSanitizer looks this function up by its exact name at run time. It needs C linkage and must
// stay outside the unnamed namespace, where it would have internal linkage and not be found.
extern "C" const char* __lsan_default_suppressions() { return vt_test::kGtkLeakSuppressions; }

namespace {

// The course access the program's start-up installs.
const auto* const kCourseAccess = ::testing::AddGlobalTestEnvironment(new vt_test::CourseAccessEnvironment);

using namespace platform::ui;
using screen_test::RecordingMainWindow;
using screen_test::ScreenTree;
using screen_test::StandInKinds;
using screen_test::TempCourse;

class ScreenGuiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed assertion here skips the test body, but gtest still runs TearDown, which is why
    // top_ starts as null and is checked there.
    ASSERT_TRUE(wx_.started());
    top_ = new wxFrame(nullptr, wxID_ANY, "top", wxDefaultPosition, wxSize(400, 300));
    wxTheApp->SetTopWindow(top_);
  }
  void TearDown() override {
    if (top_) top_->Destroy();
    // Destroy only schedules a top-level window for deletion, and idle processing carries it out.
    // This has to happen while wx_ is still alive, which holds because members are destroyed after
    // TearDown.
    if (wxTheApp) wxTheApp->ProcessIdle();
  }

  vt_test::WxSession wx_;
  wxFrame* top_ = nullptr;
};

// The command ids of a menu's items, separators as 0.
std::vector<int> CommandsOf(wxMenu& menu) {
  std::vector<int> commands;
  for (size_t i = 0; i < menu.GetMenuItemCount(); ++i) {
    const wxMenuItem* item = menu.FindItemByPosition(i);
    // Ids are translated back to the program's command numbers, so that the result can be compared
    // directly with the menu table.
    commands.push_back(item->IsSeparator() ? 0 : CommandOfWxId(item->GetId()));
  }
  return commands;
}

// Reads the expected commands from the table in order. The kind and index must name an existing
// submenu, since the result is dereferenced at once.
std::vector<int> TableCommands(int kind, int index) {
  std::vector<int> commands;
  for (const ContextMenuItem& item : ContextSubmenuOf(kind, index)->items) commands.push_back(item.command);
  return commands;
}

TEST_F(ScreenGuiTest, AKindsMenuAndTheDrawingMenuWithoutPasteWhileNoShapesAreOnTheClipboard) {
  WxLayoutMenusC menus;
  std::vector<std::vector<int>> shown;
  // The tracker takes the place of the popup, so no user has to choose an item. It copies the
  // commands during the call and does not keep the menu.
  menus.SetTracker([&shown](wxMenu& menu, int x, int y) {
    EXPECT_EQ(x, 15);
    EXPECT_EQ(y, 25);
    shown.push_back(CommandsOf(menu));
    return true;
  });
  LayoutMenusI* previous = SetLayoutMenus(&menus);
  StandInKinds kinds;
  ScreenTree tree;
  DScnLayoutC* picture = tree.Add(kFramePicture)->GetLayout();
  EXPECT_TRUE(picture->ShowContextMenu(&tree.view, 15, 25));
  MemoryClipboardC clipboard;
  SetProgramClipboard(&clipboard);
  EXPECT_TRUE(picture->ShowDrawingContextMenu(15, 25));
  // An empty byte array is enough to bring the paste command back: the menu depends on the format
  // being present, not on its contents.
  clipboard.SetData(kIllustClipboardFormat, ByteArrayC());
  EXPECT_TRUE(picture->ShowDrawingContextMenu(15, 25));
  // The clipboard and the menus are local objects known to the program by pointer, so both are
  // unhooked before they go out of scope.
  SetProgramClipboard(nullptr);
  SetLayoutMenus(previous);

  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0], TableCommands(kContextMenuScreenFrames, 3)) << "the picture's submenu";
  std::vector<int> without_paste = TableCommands(kContextMenuDrawing, 0);
  std::erase(without_paste, kCommandPasteAtPoint);
  // std::erase removes every match, so the sizes are compared to prove that exactly one entry, the
  // paste command, was taken out.
  ASSERT_EQ(without_paste.size() + 1, TableCommands(kContextMenuDrawing, 0).size());
  EXPECT_EQ(shown[1], without_paste);
  EXPECT_EQ(shown[2], TableCommands(kContextMenuDrawing, 0));
}

TEST_F(ScreenGuiTest, InstallMakesTheScreenTypeUseTheScreenDocument) {
  // The class found here is put back at the end, because the registration is shared by the whole
  // process and would otherwise carry over into other tests.
  wxClassInfo* before = GetDocumentClass(kScreenDocType);
  InstallScreenGui();
  EXPECT_EQ(GetDocumentClass(kScreenDocType), wxCLASSINFO(ScreenDocumentC));
  EXPECT_EQ(GetViewClass(kScreenDocType), wxCLASSINFO(VViewBaseC));
  EXPECT_NE(dynamic_cast<WxLayoutMenusC*>(GetLayoutMenus()), nullptr);
  RemoveScreenGui();
  EXPECT_EQ(GetLayoutMenus(), nullptr);
  SetDocumentClasses(kScreenDocType, before, nullptr);
}

TEST_F(ScreenGuiTest, TheDocumentOpensTitlesPreviewsAndClosesThroughTheFrame) {
  TempCourse course;
  course.WriteScreen("d0000001", screen_test::TitledPage("Lesson"), screen_test::kNewScreenScnHex);
  RecordingMainWindow main;
  std::vector<std::string> opened;
  // The opener records the path and launches nothing. It captures a local vector by reference, so
  // the previous opener must be restored before the test returns.
  const DScreenC::PageOpener previous_opener = DScreenC::SetPageOpener([&opened](const std::string& path) {
    opened.push_back(path);
    return true;
  });
  auto* manager = new wxDocManager;
  // The template registers itself with the manager, which owns it from then on and deletes it in
  // its destructor. That is why the pointer is not kept.
  new wxDocTemplate(manager, "screen", "*.html", "", "html", "Screen", "Screen", wxCLASSINFO(ScreenDocumentC),
                    wxCLASSINFO(VViewBaseC));
  // wxDOC_SILENT avoids the file dialog, and the template is chosen by matching the path against
  // "*.html".
  wxDocument* created = manager->CreateDocument(WxPathOf(course.Folder() + "d0000001\\text.html"), wxDOC_SILENT);
  auto* doc = dynamic_cast<ScreenDocumentC*>(created);
  ASSERT_NE(doc, nullptr);
  auto* view = dynamic_cast<VViewBaseC*>(doc->GetFirstView());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(doc->GetTitle(), ToWx("Lesson : d0000001"));
  ASSERT_NE(view->GetFrame(), nullptr);
  EXPECT_EQ(view->GetFrame()->GetLabel(), ToWx("Lesson : d0000001"));
  EXPECT_EQ(view->GetViewDocument(), doc) << "the view base finds the document's operations";
  EXPECT_EQ(doc->GetDocumentKey(), "d0000001");
  EXPECT_EQ(doc->GetContentExtent(), (VRect{0, 0, 800, 620}));
  EXPECT_NE(doc->Screen().GetScreen()->GetPageObject(), nullptr);

  // The view's messages reach the screen: the modified mark by key.
  EXPECT_FALSE(doc->IsModified());
  // The key is sent as D0000001 while the document's key is d0000001, so the match must ignore
  // case. The mark has to reach both the document and the course's page object.
  view->SendMessage(UM_VIEW_SET_MODIFIED, AsWParam("D0000001"), 0);
  EXPECT_TRUE(doc->IsModified());
  EXPECT_TRUE(course.Page("d0000001")->IsModified());

  // Command kCommandPreviewScreen previews: the course is saved, then the page opened.
  main.received.clear();
  wxCommandEvent preview(wxEVT_MENU, WxIdOfCommand(kCommandPreviewScreen));
  view->ProcessEvent(preview);
  ASSERT_EQ(main.received.size(), 1u);
  EXPECT_EQ(main.received[0].message, UM_SAVE_PROJECT);
  EXPECT_EQ(opened, std::vector<std::string>{course.Folder() + "d0000001\\text.html"});

  // Closing asks the screen's question: Cancel keeps it open and modified, Yes saves and closes.
  course.ui.QueueAnswer(IDCANCEL);
  EXPECT_FALSE(manager->CloseDocument(doc));
  EXPECT_TRUE(doc->IsModified());
  ASSERT_EQ(course.ui.boxes().size(), 1u);
  course.ui.QueueAnswer(IDYES);
  EXPECT_TRUE(manager->CloseDocument(doc));
  // The boxes are not cleared between the two attempts, so two in total means one question per
  // attempt.
  EXPECT_EQ(course.ui.boxes().size(), 2u) << "wx asked nothing of its own";
  EXPECT_NE(vt_test::ReadFileBytes(course.NativeFolder() / "d0000001" / "text.html").find("frameInit()"),
            std::string::npos);
  // The closed document must have left the manager, so deleting the manager below has only the
  // template to release.
  EXPECT_EQ(manager->GetDocuments().GetCount(), 0u);

  delete manager;
  DScreenC::SetPageOpener(previous_opener);
}

}  // namespace
