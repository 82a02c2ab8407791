// Every dialog the menus of the running main window open, walked as a user opens them: with no
// document, with a course's flowchart and with a screen in front, each menu item is activated on
// its own toolkit widget as a click activates it. Each dialog that shows (nested ones too) and each
// window that opens must show its texts whole and make the toolkit log no warning.
#include <gtest/gtest.h>

#include <gtk/gtk.h>
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/display.h>
#include <wx/sizer.h>
#include <wx/dirdlg.h>
#include <wx/docmdi.h>
#include <wx/docview.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/prntbase.h>
#include <wx/toolbar.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "core/appenv.h"
#include "core/commandids.h"
#include "core/gui/commandid.h"
#include "core/viewmsg.h"
#include "flow/flowbox.h"
#include "flow/flowboxman.h"
#include "flow/flowchart.h"
#include "flow/gui/flowview_wx.h"
#include "flowfile/flowdataman.h"
#include "flowfile/flowlineman.h"
#include "learning/gui/flowpropsdlg.h"
#include "mainwnd/gui/maincoursehost.h"
#include "mainwnd/gui/mainframe.h"
#include "markup/screenfiles/charstyle.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "tests/mainwnd/gui/app_run.h"
#include "tests/support/gui_click.h"
#include "tests/support/modal_script.h"
#include "tests/support/stderr_capture.h"
#include "tests/support/text_fit.h"
#include "tests/support/window_manager.h"

namespace {

namespace fs = std::filesystem;
using app_run_test::AppRun;
using app_run_test::Installation;

// Commands the walk does not run: they end the program or close what the walk stands on, hand the
// course to the browser or a printer, or open another course.
bool LeftOut(int command) {
  static const std::set<int> left = {
      kCommandExit,          kCommandCloseCourse,   kCommandCloseWindow,   kCommandCloseAll,
      kCommandFlowTestRun,   kCommandCourseTestRun, kCommandTreeTestRun,   kCommandUploadCourse,
      kCommandPrintDirect,   kCommandPrint,         kCommandPrintScreens,  kCommandHelpTopics,
      kCommandFileNew,       kCommandNewCourse,     kCommandOpenCourse,    kCommandExpandCourse,
  };
  if (command >= kCommandRecentCourseFirst && command <= kCommandRecentCourseLast) return true;
  return left.count(command) != 0;
}

struct MenuEntry {
  std::string path;
  wxMenuItem* item;
};

// The items of `menu` and its submenus, named by their path of labels.
void CollectItems(wxMenu* menu, const std::string& prefix, std::vector<MenuEntry>& items) {
  for (wxMenuItem* item : menu->GetMenuItems()) {
    if (item->IsSeparator()) continue;
    const std::string path = prefix + " > " + wxMenuItem::GetLabelText(item->GetItemLabel()).utf8_string();
    if (item->IsSubMenu()) {
      CollectItems(item->GetSubMenu(), path, items);
    } else {
      items.push_back({path, item});
    }
  }
}

std::vector<MenuEntry> ItemsOf(wxMenuBar* bar) {
  std::vector<MenuEntry> items;
  for (size_t i = 0; bar != nullptr && i < bar->GetMenuCount(); ++i)
    CollectItems(bar->GetMenu(i), wxMenuItem::GetLabelText(bar->GetMenuLabel(i)).utf8_string(), items);
  return items;
}

// What the walk saw: the dialogs and windows by title, with what was wrong in each.
struct WalkLog {
  std::vector<std::string> shown;
  std::vector<std::string> faults;
};

// The buttons below `window` that open another dialog: their label ends in an ellipsis or names
// details, settings, a condition, or what the learning control's buttons edit (the teaching memo,
// the guideline, the background and its sound, another course's screens). A button that chooses
// a file or folder ("参照") opens the desktop's chooser, one that deletes changes what the walk
// stands on: neither is pressed.
bool OpensADialog(wxButton* button) {
  static const std::set<int> closers = {wxID_OK, wxID_CANCEL, wxID_CLOSE, wxID_YES, wxID_NO, wxID_APPLY, wxID_HELP};
  if (closers.count(button->GetId()) != 0) return false;
  const wxString label = wxControl::RemoveMnemonics(button->GetLabel()).Trim();
  for (const char* never : {"参照", "削除", "ｸﾘｱ", "クリア", "ﾌｧｲﾙ", "ファイル", "開く", "保存"})
    if (label.Contains(wxString::FromUTF8(never))) return false;
  if (label.EndsWith("...") || label.EndsWith(wxString::FromUTF8("…"))) return true;
  for (const char* opener : {"詳細", "設定", "条件", "指導メモ", "指導要領", "背景", "他の教材"})
    if (label.Contains(wxString::FromUTF8(opener))) return true;
  return false;
}

void CollectOpeners(wxWindow* window, std::vector<wxButton*>& openers) {
  for (wxWindow* child : window->GetChildren()) {
    if (child->IsTopLevel()) continue;
    if (auto* button = dynamic_cast<wxButton*>(child); button != nullptr && OpensADialog(button))
      openers.push_back(button);
    CollectOpeners(child, openers);
  }
}

// The first tabbed book below `window`, or null.
wxBookCtrlBase* BookOf(wxWindow* window) {
  for (wxWindow* child : window->GetChildren()) {
    if (child->IsTopLevel()) continue;
    if (auto* book = dynamic_cast<wxBookCtrlBase*>(child)) return book;
    if (wxBookCtrlBase* inner = BookOf(child)) return inner;
  }
  return nullptr;
}

// Checks and cancels every dialog that shows, nested ones included: a file or folder chooser is
// cancelled unlooked at (the desktop's own), any other is checked once its start-up is over.
class DialogChecker {
 public:
  explicit DialogChecker(WalkLog& log) : log_(log) {}
  std::string current;
  // Each page of a dialog's tabs is shown in turn and checked with the buttons on it.
  bool walkPages = false;

 private:
  int Enter(wxDialog* dialog) {
    if (dialog == last_) return wxID_NONE;  // the file dialog reports its start twice
    last_ = dialog;
    dialog->CallAfter([this, dialog] { dialog->CallAfter([this, dialog] { Check(dialog); }); });
    return wxID_NONE;
  }
  void Check(wxDialog* dialog) {
    if (!dialog->IsModal()) return;
    const std::string title = dialog->GetTitle().utf8_string();
    if (dynamic_cast<wxFileDialog*>(dialog) == nullptr && dynamic_cast<wxDirDialog*>(dialog) == nullptr) {
      wxBookCtrlBase* book = walkPages ? BookOf(dialog) : nullptr;
      for (size_t page = 0; page < (book != nullptr ? book->GetPageCount() : 1) && dialog->IsModal(); ++page) {
        std::string shown = title;
        if (book != nullptr) {
          book->SetSelection(page);
          wxTheApp->ProcessIdle();
          shown += " [" + book->GetPageText(page).utf8_string() + "]";
        }
        log_.shown.push_back(current + " => " + shown);
        const ::testing::AssertionResult whole = vt_test::ShowsItsTextsWhole(dialog);
        if (!whole) log_.faults.push_back(current + " => " + shown + ": " + whole.message());
        PressOpeners(dialog, shown);
      }
    }
    if (dialog->IsModal()) dialog->EndModal(wxID_CANCEL);
  }
  // Presses each button of `dialog` that opens another dialog, as a click does: the dialog it
  // opens is checked (and its own such buttons pressed) and cancelled by this checker in turn.
  void PressOpeners(wxDialog* dialog, const std::string& title) {
    if (depth_ >= 3) return;
    std::vector<wxButton*> openers;
    CollectOpeners(dialog, openers);
    const std::string outer = current;
    ++depth_;
    for (wxButton* button : openers) {
      if (!dialog->IsModal()) break;
      if (!button->IsShownOnScreen() || !button->IsEnabled()) continue;
      current = outer + " => " + title + " > " + wxControl::RemoveMnemonics(button->GetLabel()).utf8_string();
      vt_test::Click(dialog, button->GetId(), vt_test::ClickRoute::kThroughButton);
      wxTheApp->ProcessIdle();
    }
    --depth_;
    current = outer;
  }

  int depth_ = 0;
  void Exit(wxDialog* dialog) {
    if (dialog == last_) last_ = nullptr;
  }

  WalkLog& log_;
  wxDialog* last_ = nullptr;
  vt_test::ModalHook hook_{[this](wxDialog* dialog) { return Enter(dialog); },
                           [this](wxDialog* dialog) { Exit(dialog); }};
};

std::vector<wxDocument*> OpenDocuments(wxDocManager* docs) {
  std::vector<wxDocument*> open;
  for (wxObject* object : docs->GetDocuments())
    if (auto* doc = dynamic_cast<wxDocument*>(object)) open.push_back(doc);
  return open;
}

// Activates every enabled item of `frame`'s menu bar on its toolkit widget; checks each dialog it
// opens, each top-level window it leaves open (then closed), and the toolkit's warnings meanwhile.
void WalkMenus(wxDocManager* docs, wxFrame* frame, const std::string& state, WalkLog& log) {
  DialogChecker checker(log);
  wxView* walked = docs->GetCurrentView();
  std::vector<std::string> paths;
  for (const MenuEntry& entry : ItemsOf(frame->GetMenuBar())) paths.push_back(entry.path);
  for (const std::string& path : paths) {
    // The menus are built anew as the program's state changes: each item is looked up afresh.
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    const std::vector<MenuEntry> now = ItemsOf(frame->GetMenuBar());
    const auto found = std::find_if(now.begin(), now.end(), [&](const MenuEntry& e) { return e.path == path; });
    if (found == now.end()) continue;
    const MenuEntry& entry = *found;
    wxMenuItem* item = entry.item;
    const int command = CommandOfWxId(item->GetId());
    if (LeftOut(command) || item->IsCheckable()) continue;
    if (item->GetId() == wxID_EXIT || item->GetId() == wxID_CLOSE || item->GetId() == wxID_CLOSE_ALL) continue;
    if (!item->IsEnabled() || item->GetMenuItem() == nullptr) continue;
    const std::string where = state + ": " + entry.path;
    checker.current = where;
    std::vector<wxWindow*> before(wxTopLevelWindows.begin(), wxTopLevelWindows.end());
    const std::vector<wxDocument*> documents = OpenDocuments(docs);
    vt_test::StderrCapture captured;
    gtk_menu_item_activate(GTK_MENU_ITEM(item->GetMenuItem()));
    wxTheApp->ProcessIdle();
    for (wxWindow* window : std::vector<wxWindow*>(wxTopLevelWindows.begin(), wxTopLevelWindows.end())) {
      if (std::find(before.begin(), before.end(), window) != before.end() || !window->IsShown()) continue;
      auto* top = dynamic_cast<wxTopLevelWindow*>(window);
      if (top == nullptr || (dynamic_cast<wxDialog*>(window) != nullptr && static_cast<wxDialog*>(window)->IsModal()))
        continue;
      log.shown.push_back(where + " => window " + top->GetTitle().utf8_string());
      const ::testing::AssertionResult whole = vt_test::ShowsItsTextsWhole(top);
      if (!whole) log.faults.push_back(where + ": " + whole.message());
      // A window fits the work area of the smallest desktop (800 x 600): what it must show at
      // least is no larger, so that the toolkit never has to give a part less than it needs.
      if (top->GetSizer() != nullptr) {
        const wxSize least = top->GetSizer()->CalcMin();
        if (least.x > 800 || least.y > 600)
          log.faults.push_back(where + ": needs at least " + std::to_string(least.x) + "x" + std::to_string(least.y));
      }
      top->Close(true);
      wxTheApp->ProcessIdle();
    }
    // A document an item opened (a start screen, a new window) is looked at and closed again, and
    // the walk's own window is brought back to the front.
    for (wxDocument* doc : OpenDocuments(docs)) {
      if (std::find(documents.begin(), documents.end(), doc) != documents.end()) continue;
      log.shown.push_back(where + " => document " + doc->GetUserReadableName().utf8_string());
      SetSaveWithoutAsking(1);
      doc->DeleteAllViews();
      SetSaveWithoutAsking(0);
      wxTheApp->ProcessIdle();
    }
    if (walked != nullptr) walked->Activate(true);
    wxTheApp->ProcessIdle();
    for (const std::string& warning : captured.ToolkitWarnings()) log.faults.push_back(where + ": " + warning);
  }
}

// Presses the tool of `command` on the main window's bars through its toolkit widget, as a click
// does, with each dialog it opens checked and cancelled; false when no shown bar has it enabled.
bool PressTool(MainFrameC* main, int command, const std::string& where, WalkLog& log) {
  main->UpdateWindowUI(wxUPDATE_UI_RECURSE);
  for (int number = 0; number <= 8; ++number) {
    wxToolBar* bar = main->GetBar(number);
    if (bar == nullptr || !bar->IsShownOnScreen()) continue;
    const int pos = bar->GetToolPos(WxIdOfCommand(command));
    if (pos == wxNOT_FOUND || !bar->GetToolEnabled(WxIdOfCommand(command))) continue;
    GtkToolbar* native = nullptr;
    std::vector<GtkWidget*> widgets = {static_cast<GtkWidget*>(bar->GetHandle())};
    while (native == nullptr && !widgets.empty()) {
      GtkWidget* widget = widgets.back();
      widgets.pop_back();
      if (GTK_IS_TOOLBAR(widget)) {
        native = GTK_TOOLBAR(widget);
      } else if (GTK_IS_CONTAINER(widget)) {
        GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
        for (GList* child = children; child != nullptr; child = child->next) widgets.push_back(GTK_WIDGET(child->data));
        g_list_free(children);
      }
    }
    GtkToolItem* item = native != nullptr ? gtk_toolbar_get_nth_item(native, pos) : nullptr;
    if (item == nullptr || !GTK_IS_TOOL_BUTTON(item)) continue;
    DialogChecker checker(log);
    checker.current = where;
    vt_test::StderrCapture captured;
    g_signal_emit_by_name(item, "clicked");
    wxTheApp->ProcessIdle();
    for (const std::string& warning : captured.ToolkitWarnings()) log.faults.push_back(where + ": " + warning);
    return true;
  }
  return false;
}

// Activates the item of `command` in `frame`'s menu bar on its toolkit widget, as a click does;
// false when the bar has no such item or it is disabled.
bool ActivateMenuItem(wxFrame* frame, int command) {
  frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
  wxMenuBar* bar = frame->GetMenuBar();
  wxMenuItem* item = bar != nullptr ? bar->FindItem(WxIdOfCommand(command)) : nullptr;
  if (item == nullptr || !item->IsEnabled() || item->GetMenuItem() == nullptr) return false;
  gtk_menu_item_activate(GTK_MENU_ITEM(item->GetMenuItem()));
  wxTheApp->ProcessIdle();
  return true;
}

// The frame of the active document, or null.
wxFrame* ActiveDocumentFrame(wxDocManager* docs) {
  wxView* view = docs->GetCurrentView();
  return view != nullptr ? dynamic_cast<wxFrame*>(view->GetFrame()) : nullptr;
}

TEST(VeltrinApp, UnderAWindowManagerEveryDialogOfTheMenusShowsItsTextsWholeWithoutAToolkitWarning) {
  // The desktop's window manager frames and places each window, as a user sees them.
  vt_test::WindowManager wm;
  ASSERT_TRUE(wm.running()) << wm.error();
  Installation inst;
  platform::ui::RecordingMessageUi ui;
  ui.SetDefaultAnswer(platform::ui::IDNO);
  AppRun run(inst, &ui, /*openDocuments=*/false);
  ASSERT_TRUE(run.started());
  MainFrameC* frame = run.app()->GetMainFrame();
  wxDocManager* docs = run.app()->GetDocManager();
  run.app()->ProcessIdle();
  WalkLog log;
  WalkMenus(docs, frame, "no document", log);

  const fs::path course = app_run_test::NewCourseFromTheMainWindow(frame, inst.path("courses"), "歩く教材");
  run.app()->ProcessIdle();
  wxFrame* chart = ActiveDocumentFrame(docs);
  ASSERT_NE(chart, nullptr) << "the new course's flowchart";
  // A style with a long name, so that the style dialog's list has an entry to show whole.
  {
    StyleTable styles;
    styles.push_back(std::make_unique<StrStyleInfoC>());
    styles.back()->SetName(platform::text::Sjis("章の見出し（大きな文字・太字・中央揃え）"));
    ASSERT_TRUE(SaveStyleTable(styles));
  }
  WalkMenus(docs, chart, "flowchart", log);

  // A screen given at the chart's first junction and opened in its screen view.
  auto* chartView = dynamic_cast<VFlowChartC*>(docs->GetCurrentView());
  ASSERT_NE(chartView, nullptr);
  chartView->Activate(true);
  auto* chartDoc = dynamic_cast<FlowChartDocumentC*>(chartView->GetDocument());
  ASSERT_NE(chartDoc, nullptr);
  DFlowBoxManC* boxes = chartDoc->Chart().GetBoxManager(0);
  ASSERT_NE(boxes, nullptr);
  chartView->Controller()->ClearSelection();
  chartView->Controller()->SelectBox(true, -1, boxes->GetJunction(0, 0));
  app_run_test::SendCommand(chart, kCommandNewScreen);
  DFlowLineManC* lines = nullptr;
  DFlowDataManC* items = nullptr;
  ASSERT_TRUE(chartDoc->Chart().GetManagers(&lines, &items));
  const std::string screen = items->GetItemName(lines->GetMemberByPosition(0, 1));
  const fs::path page = course / fs::u8path(screen) / "text.html";
  ASSERT_TRUE(fs::exists(page)) << screen;
  ASSERT_NE(docs->CreateDocument(wxString::FromUTF8(page.string()), wxDOC_SILENT), nullptr);
  run.app()->ProcessIdle();
  wxFrame* screenFrame = ActiveDocumentFrame(docs);
  ASSERT_NE(screenFrame, nullptr);
  ASSERT_NE(screenFrame, chart);
  WalkMenus(docs, screenFrame, "screen", log);
  // The message area's dialog opens from the frame bar only: on a screen that takes no answer
  // it is the password frame's.
  EXPECT_TRUE(PressTool(frame, kCommandInsertPasswordFrame, "screen: tool ﾊﾟｽﾜｰﾄﾞ", log));

  for (const std::string& shown : log.shown) std::cout << "walked: " << shown << "\n";
  for (const std::string& fault : log.faults) ADD_FAILURE() << fault;
  // The walk reached what each state offers: a few of them by name, and all by number (57 when
  // this was written; a menu item that stops opening its dialog lowers it).
  EXPECT_GE(log.shown.size(), 57u);
  for (const char* reached : {"no document: ﾌｧｲﾙ > 環境設定/ﾕｰｻﾞ設定... => 環境設定",
                              "flowchart: ﾌｧｲﾙ > 印刷ﾌﾟﾚﾋﾞｭｰ => window Print Preview",
                              "flowchart: 編集 > 画面群のﾌﾟﾛﾊﾟﾃｨ => 画面群ﾌﾟﾛﾊﾟﾃｨ - f0000001",
                              "flowchart: 挿入 > WMFﾌｧｲﾙ群 => WMFファイル群選択",
                              "flowchart: ﾂｰﾙ > 開始画面 => document 「f0000001」の開始 : t0000001",
                              "screen: 編集 > 学習制御 => 学習制御", "screen: 編集 > ｵﾌﾟｼｮﾝ => ｵﾌﾟｼｮﾝ",
                              "flowchart: ﾂｰﾙ > ｽﾀｲﾙ設定... => ｽﾀｲﾙ",
                              "flowchart: ﾂｰﾙ > ｽﾀｲﾙ設定... => ｽﾀｲﾙ > 追加(A)... => 新しいｽﾀｲﾙの作成",
                              "flowchart: ﾂｰﾙ > ｽﾀｲﾙ設定... => ｽﾀｲﾙ > 変更(M)... => ｽﾀｲﾙの編集",
                              "flowchart: 挿入 > 既存画面 => 既存画面選択 > 他の教材 => 教材の選択",
                              "screen: 編集 > 学習制御 => 学習制御 > 背景音 => 背景音の設定",
                              "screen: tool ﾊﾟｽﾜｰﾄﾞ => メッセージ領域の作成"}) {
    EXPECT_NE(std::find(log.shown.begin(), log.shown.end(), reached), log.shown.end()) << reached;
  }
  SetSaveWithoutAsking(1);
  docs->CloseDocuments(false);
  SetSaveWithoutAsking(0);
  GetAppEnv().CloseCourse();
  run.Stop();
  wm.Stop();
  EXPECT_EQ(wm.Log(), "");
}

}  // namespace

namespace {

// The screen group's property dialog of a group with two screens, opened three times from the
// flowchart's Edit menu: random presentation and the back button are offered every time, after an
// OK as after a cancel, and the strategy list holds the strategies.
TEST(VeltrinApp, TheScreenGroupDialogOffersRandomPresentationAtEveryOpen) {
  Installation inst;
  platform::ui::RecordingMessageUi ui;
  ui.SetDefaultAnswer(platform::ui::IDNO);
  AppRun run(inst, &ui, /*openDocuments=*/false);
  ASSERT_TRUE(run.started());
  MainFrameC* frame = run.app()->GetMainFrame();
  wxDocManager* docs = run.app()->GetDocManager();
  app_run_test::NewCourseFromTheMainWindow(frame, inst.path("courses"), "二度開く");
  run.app()->ProcessIdle();
  wxFrame* chart = ActiveDocumentFrame(docs);
  ASSERT_NE(chart, nullptr);
  // Two screens in the group.
  auto* chartView = dynamic_cast<VFlowChartC*>(docs->GetCurrentView());
  ASSERT_NE(chartView, nullptr);
  auto* chartDoc = dynamic_cast<FlowChartDocumentC*>(chartView->GetDocument());
  ASSERT_NE(chartDoc, nullptr);
  for (int screen = 0; screen < 2; ++screen) {
    chartView->Controller()->ClearSelection();
    chartView->Controller()->SelectBox(true, -1, chartDoc->Chart().GetBoxManager(0)->GetJunction(0, 0));
    ASSERT_TRUE(ActivateMenuItem(chart, kCommandNewScreen));
  }
  chartView->Controller()->ClearSelection();
  struct Open {
    const char* name;
    int close;
  };
  for (const Open open : {Open{"first, OK", wxID_OK}, Open{"second, cancel", wxID_CANCEL}, Open{"third", wxID_CANCEL}}) {
    SCOPED_TRACE(open.name);
    vt_test::ModalSteps steps;
    steps.Then([&](wxDialog* dialog) {
      wxWindow* random = dialog->FindWindow(DlgPropFlowWxC::ID_RANDOM);
      wxWindow* back = dialog->FindWindow(DlgPropFlowWxC::ID_BACK);
      ASSERT_NE(random, nullptr);
      ASSERT_NE(back, nullptr);
      // The strategy list holds the strategies, the first ("その他") shown empty, "ＭＩＲＮ" left out
      // for a group that has screens.
      auto* strategies = wxDynamicCast(dialog->FindWindow(DlgPropFlowWxC::ID_STRATEGY), wxChoice);
      ASSERT_NE(strategies, nullptr);
      std::vector<std::string> listed;
      for (unsigned i = 0; i < strategies->GetCount(); ++i) listed.push_back(strategies->GetString(i).utf8_string());
      EXPECT_EQ(listed, (std::vector<std::string>{"", "個別教授（ﾁｭｰﾄﾘｱﾙ）", "練習・演習（ﾄﾞﾘﾙ）", "ゲーム・シミュレーション",
                                                  "問合せ"}));
      EXPECT_TRUE(random->IsEnabled()) << "ランダム提示";
      EXPECT_TRUE(back->IsEnabled()) << "『戻る』ボタン";
      if (open.close == wxID_OK)
        vt_test::Click(dialog, wxID_OK, vt_test::ClickRoute::kThroughButton);
      else
        dialog->EndModal(wxID_CANCEL);
      if (dialog->IsModal()) dialog->EndModal(wxID_CANCEL);
    });
    ASSERT_TRUE(ActivateMenuItem(chart, kCommandProperties));
    EXPECT_TRUE(steps.done());
  }
  SetSaveWithoutAsking(1);
  docs->CloseDocuments(false);
  SetSaveWithoutAsking(0);
  GetAppEnv().CloseCourse();
}

}  // namespace

#include "content/richtext/gui/strediter_window.h"
#include "learning/gui/answerwizarddlg.h"
#include "screen/framehints.h"
#include "screen/scnbase.h"
#include "screen/scnframe.h"
#include "screenedit/gui/screenview_wx.h"
#include "screenedit/screenviewctl.h"
#include "tests/mainwnd/gui/screen_pointer.h"
#include "tests/support/gtk_pointer.h"

namespace {

int FramesOfKind(VScreenViewC* view, int kind) {
  std::vector<DScnFrameC*> frames;
  view->Controller()->GetScreen()->CollectFrames(frames);
  return static_cast<int>(std::count_if(frames.begin(), frames.end(), [kind](DScnFrameC* f) { return f->GetKind() == kind; }));
}

// A double click of the left button at a logical point of the screen view, as the window system
// delivers it: press, release, press, the double press, release.
void PointerDoubleClick(VScreenViewC* view, VPoint logical) {
  const VPoint at = view->GetCoord()->LPtoDPPoint(logical.x, logical.y);
  void* widget = view->GetCanvas()->GetHandle();
  using vt_test::GtkPointerKind;
  for (GtkPointerKind kind : {GtkPointerKind::kPress, GtkPointerKind::kRelease, GtkPointerKind::kPress,
                              GtkPointerKind::kDoubleClick, GtkPointerKind::kRelease})
    vt_test::SendGtkPointer(widget, kind, 1, at.x, at.y);
  wxTheApp->ProcessIdle();
}

// Presses the tool of `command` on the main window's bars, or else runs its item of `menus`, as a
// click does; false when neither offers it enabled.
bool PressToolOrItem(MainFrameC* main, wxFrame* menus, int command, const std::string& where, WalkLog& log) {
  return PressTool(main, command, where, log) || ActivateMenuItem(menus, command);
}

}  // namespace

// The dialogs the menus do not open on their own, reached in a screen of the running main window
// as a user reaches them: a rectangle drawn with the pointer in a drawing frame and double-clicked
// opens the figure's property sheet; an answer frame made with the answer-area wizard and dragged
// out gives the screen answers, so that Edit > 学習制御 opens the answer-area sheet, whose condition
// buttons open the condition picker. Every page of each sheet shows its texts whole, and the
// toolkit logs no warning meanwhile.
TEST(VeltrinApp, UnderAWindowManagerTheFigureAndAnswerAreaSheetsShowTheirTextsWholeWithoutAToolkitWarning) {
  vt_test::WindowManager wm;
  ASSERT_TRUE(wm.running()) << wm.error();
  Installation inst;
  platform::ui::RecordingMessageUi ui;
  ui.SetDefaultAnswer(platform::ui::IDNO);
  AppRun run(inst, &ui, /*openDocuments=*/false);
  ASSERT_TRUE(run.started());
  MainFrameC* frame = run.app()->GetMainFrame();
  wxDocManager* docs = run.app()->GetDocManager();
  run.app()->ProcessIdle();
  app_run_test::NewCourseFromTheMainWindow(frame, inst.path("courses"), "描く教材");
  run.app()->ProcessIdle();
  wxFrame* chart = ActiveDocumentFrame(docs);
  ASSERT_NE(chart, nullptr);
  auto* chartView = dynamic_cast<VFlowChartC*>(docs->GetCurrentView());
  ASSERT_NE(chartView, nullptr);
  auto* chartDoc = dynamic_cast<FlowChartDocumentC*>(chartView->GetDocument());
  ASSERT_NE(chartDoc, nullptr);
  chartView->Controller()->ClearSelection();
  chartView->Controller()->SelectBox(true, -1, chartDoc->Chart().GetBoxManager(0)->GetJunction(0, 0));
  ASSERT_TRUE(ActivateMenuItem(chart, kCommandNewScreen));
  DFlowLineManC* lines = nullptr;
  DFlowDataManC* items = nullptr;
  ASSERT_TRUE(chartDoc->Chart().GetManagers(&lines, &items));
  const std::string screen = items->GetItemName(lines->GetMemberByPosition(0, 1));
  VScreenViewC* view = screen_clipboard_test::ShowScreen(docs, screen);
  ASSERT_NE(view, nullptr) << screen;
  auto* screenFrame = dynamic_cast<wxFrame*>(view->GetFrame());
  ASSERT_NE(screenFrame, nullptr);
  using screen_keys_test::PointerClick;
  using screen_keys_test::PointerDrag;
  PointerClick(view, {600, 450});  // the drawing area takes the keyboard

  WalkLog log;
  // A drawing frame dragged out, a rectangle drawn in it, the selection tool, a double click.
  ASSERT_TRUE(PressToolOrItem(frame, screenFrame, kCommandInsertDrawingFrame, "drawing frame", log));
  PointerDrag(view, {64, 64}, {448, 320});
  ASSERT_EQ(FramesOfKind(view, kFrameDrawing), 1);
  ASSERT_TRUE(PressToolOrItem(frame, screenFrame, kCommandDrawRectangle, "rectangle", log));
  PointerDrag(view, {128, 128}, {256, 224});
  ASSERT_TRUE(PressToolOrItem(frame, screenFrame, kCommandDrawSelect, "selection", log));
  {
    DialogChecker checker(log);
    checker.walkPages = true;
    checker.current = "screen: double click on a rectangle";
    vt_test::StderrCapture captured;
    PointerDoubleClick(view, {192, 176});
    wxTheApp->ProcessIdle();
    for (const std::string& warning : captured.ToolkitWarnings()) log.faults.push_back(checker.current + ": " + warning);
  }
  PointerClick(view, {600, 450});
  PointerClick(view, {600, 450});

  // An answer frame of masked words through the answer-area wizard, dragged out with the pointer.
  ASSERT_NO_FATAL_FAILURE(screen_keys_test::RunMaskedWordsAnswerWizard(frame));
  PointerDrag(view, {40, 400}, {400, 460});
  ASSERT_EQ(FramesOfKind(view, kFrameAnswer), 1);
  PointerClick(view, {600, 500});
  {
    DialogChecker checker(log);
    checker.walkPages = true;
    checker.current = "screen with answers: 編集 > 学習制御";
    vt_test::StderrCapture captured;
    EXPECT_TRUE(ActivateMenuItem(screenFrame, kCommandProperties));
    for (const std::string& warning : captured.ToolkitWarnings()) log.faults.push_back(checker.current + ": " + warning);
  }

  for (const std::string& shown : log.shown) std::cout << "walked: " << shown << "\n";
  // Each sheet opened, on each of its pages, and the picker from the sheet's condition button.
  for (const char* reached : {"screen: double click on a rectangle => 矩形 [一般]",
                              "screen: double click on a rectangle => 矩形 [座標]",
                              "screen: double click on a rectangle => 矩形 [配色]",
                              "screen with answers: 編集 > 学習制御 => 学習制御 [1]",
                              "screen with answers: 編集 > 学習制御 => 学習制御 [応答処理]",
                              "screen with answers: 編集 > 学習制御 => 学習制御 [応答処理] > 条件 => 条件設定 [1]",
                              "screen with answers: 編集 > 学習制御 => 学習制御 [応答処理] > 条件 => 条件設定 [特別]"}) {
    EXPECT_NE(std::find(log.shown.begin(), log.shown.end(), reached), log.shown.end()) << reached;
  }
  for (const std::string& fault : log.faults) ADD_FAILURE() << fault;
  SetSaveWithoutAsking(1);
  docs->CloseDocuments(false);
  SetSaveWithoutAsking(0);
  GetAppEnv().CloseCourse();
  run.Stop();
  wm.Stop();
  EXPECT_EQ(wm.Log(), "");
}
