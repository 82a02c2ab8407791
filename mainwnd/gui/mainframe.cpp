#include "mainwnd/gui/mainframe.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <vector>

#include <wx/aboutdlg.h>
#include <wx/display.h>
#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/aui/auibar.h>
#include <wx/dcclient.h>
#include <wx/evtloop.h>
#include <wx/docview.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include "core/appenv.h"
#include "core/appprofile.h"
#include "core/commandids.h"
#include "core/gui/commandupdate.h"
#include "core/gui/doctypes.h"
#include "core/gui/viewbase.h"
#include "core/inifile.h"
#include "core/pathutil.h"
#include "core/strutil.h"
#include "core/viewscroll.h"
#include "mainwnd/firstplacement.h"
#include "course/maincoursecommands.h"
#include "mainwnd/gui/coursetreepanel.h"
#include "mainwnd/gui/maincoursehost.h"
#include "mainwnd/gui/editorbars.h"
#include "mainwnd/gui/toolbars.h"
#include "mainwnd/gui/veltrinapp.h"
#include "mainwnd/menukeys.h"
#include "mainwnd/menustate.h"
#include "course/sharedcommands.h"
#include "mainwnd/toolbarstate.h"
#include "platform/fs/fs.h"
#include "course/course_commands.h"
#include "storage/filemanager.h"
#include "platform/gui/wx_message_ui.h"
#include "platform/gui/wx_paths.h"
#include "platform/gui/wx_window_place.h"
#include "platform/types.h"
#include "course/csvexport/gui/csv_export_dialog.h"
#include "mainwnd/cmdrouting.h"
#include "mainwnd/cmdstate.h"
#include "course/courseclean.h"
#include "course/gui/cleanupdlg.h"
#include "mainwnd/templateeditor.h"
#include "mainwnd/uploadpage.h"
#include "mainwnd/gui/scnprintdlg.h"

namespace {

// The main window that print previews report to (one at a time).
MainFrameC* g_previewFrame = nullptr;

void TellFrameOfPreview(int previewing) {
  if (g_previewFrame) g_previewFrame->OnSetPreviewMode(previewing != 0);
}

void ForgetPreviewFrame(MainFrameC* frame) {
  if (g_previewFrame != frame) return;
  g_previewFrame = nullptr;
  SetViewPreviewHook(nullptr);
}

// The status bar whose new text is drawn with the window's next paint. The toolkit's bar paints
// the whole window at once instead, and a view that shows its text as its window opens would
// have the document notebook drawn before its new page has a size.
class MainStatusBarC : public wxStatusBar {
 public:
  MainStatusBarC(wxWindow* parent, wxWindowID id, long style, const wxString& name)
      : wxStatusBar(parent, id, style, name) {}

  // Widens pane `number` (never the stretching first one) so that `text` fits it whole beside the
  // bar's margins and, in the last pane, its size grip: a pane that is too narrow shows its text
  // cut off with an ellipsis. The pane keeps a width it had that was larger.
  void FitPane(int number, const wxString& text) {
    const int count = GetFieldsCount();
    if (number <= 0 || number >= count) return;
    std::vector<int> widths(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) widths[static_cast<std::size_t>(i)] = GetStatusWidth(i);
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    int need = dc.GetTextExtent(text).GetWidth() + 2 * kTextMargin;
    if (number == count - 1 && ShowsSizeGrip()) need += std::max(GetSizeGripRect().width, GetBestSize().y);
    wxRect field;
    const int now = GetFieldRect(number, field) ? field.width : 0;
    if (now >= need) return;
    // The pane's width as set counts the bar's borders and separators in, its field does not.
    widths[static_cast<std::size_t>(number)] += need - now;
    SetStatusWidths(count, widths.data());
  }

 protected:
  // Room wx's bar leaves between a pane's edge and its text, with some to spare.
  static constexpr int kTextMargin = 4;

  void DoUpdateStatusText(int number) override {
    wxRect field;
    if (GetFieldRect(number, field)) RefreshRect(field);
  }
};

}  // namespace

wxStatusBar* MainFrameC::OnCreateStatusBar(int number, long style, wxWindowID id, const wxString& name) {
  auto* bar = new MainStatusBarC(this, id, style, name);
  bar->SetFieldsCount(number);
  return bar;
}

#ifndef VT_VERSION
#define VT_VERSION "0"
#endif

namespace {

wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

struct Item {
  int command;  // 0: separator
  const char* text;
  wxItemKind kind = wxITEM_NORMAL;
};

// An item's text with its command's key after a tab, which makes the key work wherever the item
// is enabled; a text that names its key already keeps it.
wxString WithMenuKey(int command, const char* text) {
  const char* key = MenuKeyOfCommand(command);
  if (!key || std::strchr(text, '\t')) return U(text);
  return U(text) + "\t" + key;
}

// A menu whose plain items show the picture of the bar button of the same command, for the bars
// numbered up to `lastBar`.
wxMenu* MakeMenu(std::initializer_list<Item> items, int lastBar) {
  auto* menu = new wxMenu;
  for (const Item& item : items) {
    if (item.command == 0) {
      menu->AppendSeparator();
      continue;
    }
    auto* entry = new wxMenuItem(menu, item.command == wxID_EXIT ? wxID_EXIT : WxIdOfCommand(item.command),
                                 WithMenuKey(item.command, item.text), wxString(), item.kind);
    // The picture has to be there before the item joins the menu.
    const int bar = item.kind == wxITEM_NORMAL ? ToolBarOfCommand(item.command) : 0;
    if (bar != 0 && bar <= lastBar) entry->SetBitmap(ToolButtonBitmap(item.command));
    menu->Append(entry);
  }
  return menu;
}

// True when [System] `key` of "vtnedit.ini" is "ON" in any case.
bool SwitchOn(const char* key) { return EqualsNoCaseMb(GetAppEnv().GetIniString("System", key), "ON"); }

// Inserts an item (and a separator after it when asked) before the item `before`, wherever that
// is in the bar; nothing when it is not there.
void InsertBefore(wxMenuBar* bar, int before, int command, const char* text, bool separator) {
  wxMenu* menu = nullptr;
  if (!bar->FindItem(WxIdOfCommand(before), &menu) || !menu) return;
  const wxMenuItemList& items = menu->GetMenuItems();
  size_t pos = 0;
  for (auto it = items.begin(); it != items.end(); ++it, ++pos)
    if ((*it)->GetId() == WxIdOfCommand(before)) break;
  menu->Insert(pos, WxIdOfCommand(command), WithMenuKey(command, text));
  if (separator) menu->InsertSeparator(pos + 1);
}

// Appends a separator and the items to the menu that holds `anchor` (with the pictures of their
// buttons on bars up to `lastBar`); nothing when it is not there.
void AppendToMenuOf(wxMenuBar* bar, int anchor, std::initializer_list<Item> items, int lastBar) {
  wxMenu* menu = nullptr;
  if (!bar->FindItem(WxIdOfCommand(anchor), &menu) || !menu) return;
  menu->AppendSeparator();
  for (const Item& item : items) {
    if (item.command == 0) {
      menu->AppendSeparator();
    } else {
      auto* entry = new wxMenuItem(menu, WxIdOfCommand(item.command), WithMenuKey(item.command, item.text));
      const int bar = ToolBarOfCommand(item.command);
      if (bar != 0 && bar <= lastBar) entry->SetBitmap(ToolButtonBitmap(item.command));
      menu->Append(entry);
    }
  }
}

// The items that "vtnedit.ini" switches on: the key, the item, the item it stands before, its text,
// whether a separator follows it, and the menu bars that have it (-1 the bar without a document,
// 0 the flowchart's, 1 the screen's).
struct SwitchedItem {
  const char* key;
  int command;
  int before;
  const char* text;
  bool separator;
  bool inDefault, inFlowchart, inScreen;
};
constexpr SwitchedItem kSwitchedItems[] = {
    {"InsertOfWmfGroup", kCommandNewMetafileGroup, kCommandNewGroup, "WMFﾌｧｲﾙ群", false, false, true, false},
    {"PrintOfScreen", kCommandPrintScreens, kCommandPreviewScreen, "画面の印刷", true, false, true, true},
    {"CourseUpload", kCommandUploadCourse, kCommandCourseCopy, "教材のアップロード(Yelvoサーバに接続)", true, true,
     true, true},
};

// Adds the switched items whose key is on and removes those whose key is off (with the separator
// that came with them), so that a bar built before a settings edit comes to match the settings.
void ApplyMenuSwitches(wxMenuBar* bar, int index) {
  if (bar == nullptr) return;
  for (const SwitchedItem& row : kSwitchedItems) {
    if (!(index == -1 ? row.inDefault : index == 0 ? row.inFlowchart : row.inScreen)) continue;
    const bool on = SwitchOn(row.key);
    wxMenu* menu = nullptr;
    wxMenuItem* item = bar->FindItem(WxIdOfCommand(row.command), &menu);
    if (on && item == nullptr) {
      InsertBefore(bar, row.before, row.command, row.text, row.separator);
    } else if (!on && item != nullptr && menu != nullptr) {
      const wxMenuItemList& items = menu->GetMenuItems();
      auto it = std::find(items.begin(), items.end(), item);
      wxMenuItem* next = it != items.end() && std::next(it) != items.end() ? *std::next(it) : nullptr;
      menu->Destroy(item);
      if (row.separator && next != nullptr && next->IsSeparator()) menu->Destroy(next);
    }
  }
}

// The switches' values as one text: a change of any of them changes the text.
std::string MenuSwitchState() {
  std::string state;
  for (const SwitchedItem& row : kSwitchedItems) state += SwitchOn(row.key) ? '1' : '0';
  return state;
}

void SetItemText(wxMenuBar* bar, int command, const char* text) {
  if (wxMenuItem* item = bar->FindItem(WxIdOfCommand(command))) item->SetItemLabel(U(text));
}

VRect ToVRect(const wxRect& r) { return VRect{r.GetLeft(), r.GetTop(), r.GetRight() + 1, r.GetBottom() + 1}; }

// The screen rectangles of the displays there are now.
std::vector<VRect> DisplayRects() {
  std::vector<VRect> rects;
  for (unsigned i = 0; i < wxDisplay::GetCount(); ++i) rects.push_back(ToVRect(wxDisplay(i).GetGeometry()));
  return rects;
}

// Their work areas (without the desktop's panels), in the same order.
std::vector<VRect> WorkAreaRects() {
  std::vector<VRect> rects;
  for (unsigned i = 0; i < wxDisplay::GetCount(); ++i) rects.push_back(ToVRect(wxDisplay(i).GetClientArea()));
  return rects;
}

}  // namespace

wxMenuBar* MainFrameC::BuildDefaultMenu() {
  auto* bar = new wxMenuBar;
  bar->Append(MakeMenu({{kCommandNewCourse, "教材の新規作成..."},
                        {kCommandOpenCourse, "教材を開く..."},
                        {kCommandCloseCourse, "教材を閉じる"},
                        {0, ""},
                        {kCommandCourseInfo, "教材基本情報..."},
                        {kCommandCourseCopy, "教材のｺﾋﾟｰ..."},
                        {kCommandCompressCourse, "教材の圧縮"},
                        {kCommandExpandCourse, "教材の解凍"},
                        {kCommandCleanUpCourse, "教材のｸﾘｰﾝｱｯﾌﾟ"},
                        {kCommandCourseCsv, "教材情報CSV保存"},
                        {0, ""},
                        {kCommandEnvironment, "環境設定/ﾕｰｻﾞ設定..."},
                        {kCommandMirnTemplate, "Mirnテンプレートの編集"},
                        {0, ""},
                        {kCommandRecentCourseFirst, "最近使った教材"},
                        {0, ""},
                        {wxID_EXIT, "終了(&X)"}}, kEditBarNumber),
              U("ﾌｧｲﾙ(&F)"));
  bar->Append(MakeMenu({{kCommandCloseAll, "すべて閉じる"}}, kEditBarNumber), U("ｳｨﾝﾄﾞｳ(&W)"));
  bar->Append(MakeMenu({{kCommandAbout, "ﾊﾞｰｼﾞｮﾝ情報(&A)..."}}, kEditBarNumber), U("ﾍﾙﾌﾟ(&H)"));
  ApplyMenuSwitches(bar, -1);
  return bar;
}

wxMenuBar* MainFrameC::BuildDocumentMenu(int index) {
  if (index != 0 && index != 1) return nullptr;
  auto* bar = new wxMenuBar;
  bar->Append(MakeMenu({{kCommandNewCourse, "教材の新規作成..."},
                        {kCommandOpenCourse, "教材を開く..."},
                        {kCommandCloseCourse, "教材を閉じる"},
                        {0, ""},
                        {kCommandSaveAll, "保存(&S)"},
                        {kCommandSaveAsScreenTemplate, "画面テンプレートとして保存"},
                        {0, ""},
                        {kCommandCourseInfo, "教材基本情報..."},
                        {kCommandCleanUpCourse, "教材のｸﾘｰﾝｱｯﾌﾟ"},
                        {kCommandCourseCsv, "教材情報CSV保存"},
                        {0, ""},
                        {kCommandPrint, "印刷(&P)..."},
                        {kCommandPrintPreview, "印刷ﾌﾟﾚﾋﾞｭｰ(&V)"},
                        {0, ""},
                        {kCommandRecentCourseFirst, "最近使った教材"},
                        {0, ""},
                        {wxID_EXIT, "終了(&X)"}}, kToolBarCount),
              U("ﾌｧｲﾙ(&F)"));
  bar->Append(MakeMenu({{kCommandUndo, "元に戻す(&U)"},
                        {kCommandRedo, "やり直し(&R)"},
                        {0, ""},
                        {kCommandCut, "切り取り(&T)"},
                        {kCommandCopy, "ｺﾋﾟｰ(&C)"},
                        {kCommandPaste, "貼り付け(&P)"},
                        {kCommandSelectAll, "すべて選択(&A)"},
                        {0, ""},
                        {kCommandChangeDescription, "説明の変更"},
                        {kCommandProperties, "ﾌﾟﾛﾊﾟﾃｨ"}}, kToolBarCount),
              U("編集(&E)"));
  bar->Append(MakeMenu({{kCommandGrid, "ｸﾞﾘｯﾄﾞ", wxITEM_CHECK},
                        {0, ""},
                        {kCommandEditBar, "編集ﾊﾞｰ", wxITEM_CHECK},
                        {kCommandGroupInsertBar, "画面群挿入ﾊﾞｰ", wxITEM_CHECK},
                        {kCommandFrameInsertBar, "枠挿入ﾊﾞｰ", wxITEM_CHECK},
                        {kCommandStackingBar, "重なり順操作ﾊﾞｰ", wxITEM_CHECK},
                        {kCommandDrawingBar, "描画編集ﾊﾞｰ", wxITEM_CHECK},
                        {kCommandTextFormatBar, "文字書式ﾊﾞｰ", wxITEM_CHECK},
                        {kCommandClickTextBar, "ｸﾘｯｸ文字ﾊﾞｰ", wxITEM_CHECK},
                        {kCommandTreePanel, "展開ﾂﾘｰﾊﾟﾈﾙ", wxITEM_CHECK},
                        {kCommandStatusBar, "ｽﾃｰﾀｽ ﾊﾞｰ", wxITEM_CHECK},
                        {0, ""},
                        {kCommandZoom25, "25%"},
                        {kCommandZoom50, "50%"},
                        {kCommandZoom75, "75%"},
                        {kCommandZoom100, "100%"},
                        {kCommandZoom125, "125%"},
                        {kCommandZoom150, "150%"},
                        {kCommandZoom200, "200%"}}, kToolBarCount),
              U("表示(&V)"));
  bar->Append(MakeMenu({{kCommandNewGroup, "画面群"},
                        {kCommandNewScreen, "画面"},
                        {kCommandNewBranch, "分岐"},
                        {kCommandNewQuestionSet, "Mirn画面群"}},
                       kToolBarCount),
              U("挿入(&I)"));
  bar->Append(MakeMenu({{kCommandFlowTestRun, "教材の動作確認"},
                        {kCommandVariableUsage, "評価変数の使用目的"},
                        {kCommandEditStartScreen, "開始画面"},
                        {kCommandEditEndScreen, "終了画面"},
                        {kCommandPreviewScreen, "プレビュー"},
                        {0, ""},
                        {kCommandCourseCopy, "教材のｺﾋﾟｰ..."},
                        {kCommandEnvironment, "環境設定/ﾕｰｻﾞ設定..."},
                        {kCommandStyleSettings, "ｽﾀｲﾙ設定..."},
                        {kCommandCompressCourse, "教材の圧縮"},
                        {kCommandExpandCourse, "教材の解凍"},
                        {kCommandMirnTemplate, "Mirnテンプレートの編集"}}, kToolBarCount),
              U("ﾂｰﾙ(&T)"));
  bar->Append(MakeMenu({{kCommandCloseWindow, "閉じる(&C)"}, {kCommandCloseAll, "すべて閉じる"}}, kToolBarCount),
              U("ｳｨﾝﾄﾞｳ(&W)"));
  bar->Append(MakeMenu({{kCommandAbout, "ﾊﾞｰｼﾞｮﾝ情報(&A)..."}}, kToolBarCount), U("ﾍﾙﾌﾟ(&H)"));

  if (index == 0) {
    SetItemText(bar, kCommandProperties, "画面群ﾌﾟﾛﾊﾟﾃｨ");
    // The flowchart's part commands.
    InsertBefore(bar, kCommandSelectAll, kCommandDelete, "削除", false);
    AppendToMenuOf(bar, kCommandProperties, {{kCommandEditPart, "ﾊﾟｰﾂの編集"},
                                {kCommandRenamePart, "ﾊﾟｰﾂ名前変更..."},
                                {kCommandBranchConditions, "分岐条件の追加/削除..."},
                                {0, ""},
                                {kCommandJoinArm, "分岐先の変更"},
                                {kCommandLineEndReturn, "親画面群へ戻る"},
                                {kCommandLineEndJump, "画面群へジャンプ"},
                                {kCommandLineEndCourse, "教材の終了"}},
                   kToolBarCount);
    AppendToMenuOf(bar, kCommandNewGroup,
                   {{kCommandInsertExistingGroup, "既存画面群"}, {kCommandInsertExistingScreen, "既存画面"}},
                   kToolBarCount);
  } else {
    SetItemText(bar, kCommandProperties, "学習制御");
  }
  if (index == 1) {
    // The screen's own settings and the selected frame's click areas.
    AppendToMenuOf(bar, kCommandProperties,
                   {{0, ""},
                    {kCommandScreenBackground, "背景色"},
                    {kCommandScreenSound, "背景音"},
                    {kCommandClickAreas, "ｸﾘｯｸ領域"},
                    {kCommandScreenOptions, "ｵﾌﾟｼｮﾝ"}},
                   kToolBarCount);
  }
  // Find and replace, at the end of the Edit menu.
  AppendToMenuOf(bar, kCommandUndo,
                 {{kCommandFind, "検索..."}, {kCommandReplace, "置換..."}, {kCommandFindNext, "次を検索\tF3"}},
                 kToolBarCount);
  ApplyMenuSwitches(bar, index);
  return bar;
}

MainFrameC::MainFrameC(wxDocManager* manager)
    : wxDocMDIParentFrame(manager, nullptr, wxID_ANY, "Veltrin") {
  // The rectangle is restored before the bars exist so that they are laid out once.
  VRect rect;
  EditProfileC& profile = *GetAppEnv().GetEditProfile();
  profile.GetWindowRect(&rect);
  const bool stored = profile.HasStoredWindowRect();
  // A stored place is taken back inside the work area of its display: no panel covers the
  // window and no edge of it is off the screen.
  const VRect place = stored ? StoredMainWindowRect(rect, DisplayRects(), WorkAreaRects()) : VRect{};
  if (!place.IsEmpty()) {
    rect = place;
  } else {
    // A first start, or a stored place where nobody could reach the window (a display gone, a
    // profile edited by hand): a main window's usual size on the display the window opens on.
    rect = FirstMainWindowRect(ToVRect(wxDisplay(this).GetClientArea()));
    // The unreachable place is dropped, so that it is not written back even if the window never
    // moves or stays maximized.
    if (stored) profile.SetWindowRect(rect.left, rect.top, rect.right, rect.bottom);
  }
  if (rect.Width() > 0 && rect.Height() > 0) {
    SetSize(rect.left, rect.top, rect.Width(), rect.Height());
    // Under a window manager the place is asked for again as the window appears.
    platform::ui::OpenTopLevelWindowAt(this, wxPoint(rect.left, rect.top));
  }
  SetMenuBar(BuildDefaultMenu());
  menuSwitches_ = MenuSwitchState();
  CreateBars();
  previousTarget_ = SetMainWindowTarget(this);
  // The hub reaches this window for what only a window can do; long jobs report to the
  // progress window; the rules decide the state of the commands; posted messages run when the
  // loop next gets to them.
  hub_.SetWindowSide(this);
  hub_.SetObjectTitles(&objectTitles_);
  hub_.Progress().SetDisplay(&progressDisplay_);
  previousProgress_ = SetProgressWindow(&hub_.Progress());
  previousRules_ = SetCommandStateHandler(nullptr);
  InstallCommandStateRules();
  previousWakeup_ = SetPostWakeup([] {
    if (wxTheApp) wxTheApp->CallAfter([] { DrainPostedMessages(); });
  });
  GetAppEnv().PruneRecentCourses();
  UpdateMenus();
  // The recent files show at the end of the file menu; the list itself lives in the profile.
  if (manager && manager->GetFileHistory() && GetMenuBar()) {
    historyMenu_ = GetMenuBar()->GetMenu(0);
    manager->FileHistoryUseMenu(historyMenu_);
    manager->FileHistoryAddFilesToMenu(historyMenu_);
  }

  Bind(wxEVT_CLOSE_WINDOW, &MainFrameC::OnClose, this);
  Bind(wxEVT_SIZE, &MainFrameC::OnSize, this);
  Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& event) {
    event.Skip();
    if (event.GetActive()) {
      FollowMenuSwitches();
      UpdateMenus();
    }
  });
  // "vtnedit.ini" may be edited while the program runs: its switches are looked at once a second
  // (a look at the file's stamp unless it changed) and the menus follow them.
  settingsTimer_.SetOwner(this);
  Bind(wxEVT_TIMER, [this](wxTimerEvent&) { FollowMenuSwitches(); }, settingsTimer_.GetId());
  settingsTimer_.Start(1000);
  Bind(wxEVT_MENU, &MainFrameC::OnAbout, this, WxIdOfCommand(kCommandAbout));
  Bind(wxEVT_MENU, &MainFrameC::OnExit, this, wxID_EXIT);
  Bind(wxEVT_MENU, &MainFrameC::OnCloseAll, this, WxIdOfCommand(kCommandCloseAll));
  // One document window: the one in front, closed as close-all closes each (with its document's
  // own save question); offered while there is one.
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { CloseDocumentWindow(ActiveView()); }, WxIdOfCommand(kCommandCloseWindow));
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(ActiveView() != nullptr); },
       WxIdOfCommand(kCommandCloseWindow));
  // Compress and expand: the views leave these to the main window, which starts the outside
  // program (or the built-in command) the same way with or without a document window.
  for (bool compress : {true, false}) {
    Bind(wxEVT_MENU, [this, compress](wxCommandEvent&) {
      // The window goes on repainting while the outside program runs; input waits.
      RunCourseZipCommand(compress, this, [] { wxSafeYield(nullptr, true); });
    }, WxIdOfCommand(compress ? kCommandCompressCourse : kCommandExpandCourse));
  }
  // Course copy and environment without a document window (a view takes them first otherwise):
  // the copy starts without the save question.
  for (int id : {kCommandCourseCopy, kCommandEnvironment}) {
    Bind(wxEVT_MENU, [id](wxCommandEvent&) {
      if (auto* shared = dynamic_cast<SharedCommandsC*>(GetViewSharedCommands())) shared->RunMainWindowCommand(id);
    }, WxIdOfCommand(id));
    Bind(wxEVT_UPDATE_UI, [id](wxUpdateUIEvent& event) {
      ViewSharedCommandsI* shared = GetViewSharedCommands();
      event.Enable(shared && shared->IsCommandAvailable(id));
    }, WxIdOfCommand(id));
  }
  // Screen printing: the active screen view's key as the screen, the active flowchart view's as
  // the flowchart; offered while a course is open.
  Bind(wxEVT_MENU, [this](wxCommandEvent&) {
    ViewTargetI* view = ActiveView();
    const std::string key = view ? view->GetDocumentKey() : std::string();
    const bool screen = view && view->IsViewType(2), flow = view && view->IsViewType(1);
    PrintScreens(this, screen ? key : std::string(), flow ? key : std::string(), view);
  }, WxIdOfCommand(kCommandPrintScreens));
  Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& event) { event.Enable(!GetAppEnv().GetCourseFolderName().empty()); },
       WxIdOfCommand(kCommandPrintScreens));
  // The course commands of the window's own table.
  MainFrameCourseHostC::WindowParts courseParts;
  courseParts.updateMenus = [this] { UpdateMenus(); };
  courseParts.listSortedObjects = [this](StringList& keys, StringList& labels) {
    if (treePanel_) treePanel_->Commands().ListSortedObjects(keys, labels);
  };
  courseHost_ = std::make_unique<MainFrameCourseHostC>(*this, std::move(courseParts));
  courseCommands_ = std::make_unique<MainCourseCommandsC>(hub_, *this, *courseHost_);
  for (int id :
       {kCommandNewCourse, kCommandOpenCourse, kCommandCloseCourse, kCommandCourseInfo, kCommandRecentCourseFirst,
        kCommandRecentCourseFirst + 1, kCommandRecentCourseFirst + 2, kCommandRecentCourseLast, kCommandCourseTestRun})
    Bind(wxEVT_MENU, [this, id](wxCommandEvent&) { courseCommands_->RunCommand(id); }, WxIdOfCommand(id));
  // Find, find next and replace are decided by the rules here; the application takes the rest.
  BindCommandStateList(*this, {kCommandFind, kCommandFindNext, kCommandReplace});
  // Find and replace: the dialog runs through the hub, the search step is the hub's UM_FIND_STEP.
  find_.SetSearchCallback([this](FIND_REQUEST& request) { SendMessage(UM_FIND_STEP, AsWParam(&request), 0); }, this);
  find_.SetOwner(static_cast<platform::ui::OwnerWindow>(this));
  hub_.SetFindPart(&find_);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { SendMessage(UM_FIND_NEXT, 0, 0); }, WxIdOfCommand(kCommandFind));
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { SendMessage(UM_FIND_NEXT, 1, 0); }, WxIdOfCommand(kCommandReplace));
  Bind(wxEVT_MENU, [this](wxCommandEvent&) {
    find_.RunFindNextCommand(*this, [this](int milliseconds) { Wait(milliseconds); });
  }, WxIdOfCommand(kCommandFindNext));
  BindMaintenanceCommands();
  // Without a document window the tree panel's command still shows and hides it.
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { ShowBar(kTreePanelNumber, !IsBarVisible(kTreePanelNumber)); },
       WxIdOfCommand(kCommandTreePanel));
}

MainFrameC::~MainFrameC() {
  settingsTimer_.Stop();
  ForgetPreviewFrame(this);
  cleanUp_.reset();
  courseCommands_.reset();
  hub_.SetWindowSide(nullptr);
  hub_.SetTreePanel(nullptr);
  hub_.SetDrawingBar(nullptr);
  hub_.SetTextFormatBar(nullptr);
  hub_.SetAreaBar(nullptr);
  hub_.SetFindPart(nullptr);
  hub_.Progress().End();
  hub_.Progress().SetDisplay(nullptr);
  if (&CurrentProgressWindow() == &hub_.Progress()) SetProgressWindow(previousProgress_);
  SetCommandStateHandler(previousRules_);
  SetPostWakeup(previousWakeup_);
  ForgetPostedMessages(this);
  barManager_.UnInit();
  if (historyMenu_ && GetDocumentManager()) GetDocumentManager()->FileHistoryRemoveMenu(historyMenu_);
  if (GetMainWindowTarget() == this) SetMainWindowTarget(previousTarget_);
}

void MainFrameC::CreateBars() {
  // The bars dock around the window in which the documents open.
  barManager_.SetManagedWindow(this);
  barManager_.AddPane(GetClientWindow(), wxAuiPaneInfo().Name("documents").CenterPane().PaneBorder(false));
  EditProfileC& profile = *GetAppEnv().GetEditProfile();
  for (const ToolBarDef& def : MainToolBars()) {
    constexpr long kBarStyle = wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER;
    const int id = WxIdOfCommand(def.controlId);
    wxControl* bar = nullptr;
    if (def.number == 2) {
      auto* parts = new wxAuiToolBar(this, id, wxDefaultPosition, wxDefaultSize, wxAUI_TB_DEFAULT_STYLE);
      parts->SetName(U(def.title));
      parts->SetToolBitmapSize(wxSize(16, 16));
      for (const ToolButton& button : def.buttons) AddToolButton(*parts, button);
      parts->Realize();
      // The insert buttons of flowchart parts are dragged onto a flowchart as well as clicked.
      AttachPartDragSources(*parts);
      bar = parts;
    } else if (def.number == 5) {
      // The drawing bar shows the pen and brush colours of new drawings.
      illustBar_ = new TBarIllustC;
      illustBar_->Create(this, this, id, kBarStyle);
      int width = 0, style = 0;
      COLORREF pen = 0, brush = 0;
      profile.GetPenDefaults(&width, &style, &pen);
      profile.GetBrushDefaults(&style, &brush);
      illustBar_->SetColors(&pen, &brush);
      hub_.SetDrawingBar(illustBar_);
      bar = illustBar_;
    } else if (def.number == 6) {
      textFormBar_ = new TBarTextFormC(GetAppEnv().GetCommForm());
      textFormBar_->Create(this, this, id, kBarStyle);
      textFormBar_->UpdateControls();
      hub_.SetTextFormatBar(textFormBar_);
      bar = textFormBar_;
    } else if (def.number == 7) {
      areaBar_ = new TBarAreaC;
      areaBar_->Create(this, this, id, kBarStyle);
      hub_.SetAreaBar(areaBar_);
      bar = areaBar_;
    } else {
      auto* tools = new wxToolBar(this, id, wxDefaultPosition, wxDefaultSize, kBarStyle);
      tools->SetName(U(def.title));
      tools->SetToolBitmapSize(wxSize(16, 16));
      for (const ToolButton& button : def.buttons) AddToolButton(*tools, button);
      tools->Realize();
      bar = tools;
    }
    barManager_.AddPane(bar, wxAuiPaneInfo()
                                 .Name(wxString::Format("Bar%d", def.number))
                                 .Caption(U(def.title))
                                 .ToolbarPane()
                                 .Top()
                                 .Row(def.row)
                                 .Position(def.position));
    toolBars_.push_back(bar);
  }

  // Pane 0 stretches; panes 1 and 2 are as wide as their widest texts in the bar's own font.
  wxStatusBar* status = CreateStatusBar(3, wxSTB_DEFAULT_STYLE, WxIdOfCommand(kCommandStatusBar));
  wxClientDC dc(status);
  const int widths[] = {-1, dc.GetTextExtent("W000000000").GetWidth(),
                        dc.GetTextExtent("X:9999 Y:9999 G:99x99").GetWidth()};
  const int styles[] = {wxSB_NORMAL, wxSB_NORMAL, wxSB_NORMAL};
  status->SetStatusWidths(3, widths);
  status->SetStatusStyles(3, styles);
  // The widest position text fits its pane beside the size grip.
  if (auto* own = dynamic_cast<MainStatusBarC*>(status)) own->FitPane(2, "X:9999 Y:9999 G:99x99");

  // The course tree fills the left pane; its sash sets the width, never below the panel's least.
  CourseTreePanelHooks hooks;
  hooks.openObject = [this](const std::string& id) { OpenObject(id); };
  hooks.owner = this;
  hooks.hub = &hub_;
  // The item commands of the panel's pop-ups come to this window, which offers them to the panel
  // first and runs them through its own table.
  hooks.ownerRunsItemCommands = true;
  hooks.showMenu = [this](wxMenu& menu, const wxPoint& screen) { PopupMenu(&menu, ScreenToClient(screen)); };
  treePanel_ = new DlgCtrlpanelTreeC(this, std::move(hooks));
  barManager_.AddPane(treePanel_, wxAuiPaneInfo()
                                      .Name("TreePanel")
                                      .Left()
                                      .Layer(1)
                                      .CaptionVisible(false)
                                      .CloseButton(false)
                                      .Floatable(false)
                                      .TopDockable(false)
                                      .BottomDockable(false)
                                      .PaneBorder(false)
                                      .BestSize(treePanel_->Width(), -1)
                                      .MinSize(kCourseTreeMinWidth, -1));
  hub_.SetTreePanel(&treePanel_->HubPart());

  LoadBarState();
}

wxControl* MainFrameC::GetBarWindow(int number) const {
  if (number < 1 || number > static_cast<int>(toolBars_.size())) return nullptr;
  return toolBars_[static_cast<size_t>(number - 1)];
}

wxToolBar* MainFrameC::GetBar(int number) const { return dynamic_cast<wxToolBar*>(GetBarWindow(number)); }

wxAuiToolBar* MainFrameC::GetPartBar() const { return dynamic_cast<wxAuiToolBar*>(GetBarWindow(2)); }

namespace {

constexpr int kDockOfPlacement[] = {0, wxAUI_DOCK_TOP, wxAUI_DOCK_RIGHT, wxAUI_DOCK_BOTTOM, wxAUI_DOCK_LEFT};

int PlacementOfDock(int dock) {
  for (int i = 1; i <= 4; ++i)
    if (kDockOfPlacement[i] == dock) return i;
  return 1;
}

}  // namespace

void MainFrameC::LoadBarState() {
  for (int number = 1; number <= static_cast<int>(toolBars_.size()); ++number) {
    ToolBarPlacement placement;
    if (!ReadToolBarPlacement(number, &placement)) continue;
    wxAuiPaneInfo& pane = barManager_.GetPane(GetBarWindow(number));
    pane.Show(placement.visible);
    // A floating bar comes back only where a display still shows it; otherwise it docks.
    if (placement.floating && wxDisplay::GetFromPoint(wxPoint(placement.x, placement.y)) != wxNOT_FOUND) {
      pane.Float().FloatingPosition(placement.x, placement.y);
    } else {
      pane.Dock().Direction(kDockOfPlacement[placement.dock]).Row(placement.row).Position(placement.position);
    }
  }
  barManager_.Update();
}

bool MainFrameC::SaveBarState() {
  bool saved = true;
  for (int number = 1; number <= static_cast<int>(toolBars_.size()); ++number) {
    const wxAuiPaneInfo& pane = barManager_.GetPane(GetBarWindow(number));
    if (!pane.IsOk()) continue;
    ToolBarPlacement placement;
    placement.visible = pane.IsShown();
    placement.floating = pane.IsFloating();
    placement.dock = PlacementOfDock(pane.dock_direction);
    placement.row = std::clamp(pane.dock_row, 0, kMaxBarRow);
    placement.position = std::clamp(pane.dock_pos, 0, kMaxBarPosition);
    if (placement.floating) {
      placement.x = pane.floating_pos.x;
      placement.y = pane.floating_pos.y;
    }
    saved = WriteToolBarPlacement(number, placement) && saved;
  }
  return saved;
}

void MainFrameC::StoreWindowRect() {
  if (IsIconized() || IsMaximized()) return;
  // Where the window system has the frame, the border counted in as the window is opened.
  const wxRect r = platform::ui::FrameOnScreen(this);
  GetAppEnv().GetEditProfile()->SetWindowRect(r.GetLeft(), r.GetTop(), r.GetRight() + 1, r.GetBottom() + 1);
}

bool MainFrameC::IsBarVisible(int bar) {
  if (wxControl* tools = GetBarWindow(bar)) return barManager_.GetPane(tools).IsShown();
  if (bar == kStatusBarNumber) return GetStatusBar() && GetStatusBar()->IsShown();
  if (bar == kTreePanelNumber) return treePanel_ && barManager_.GetPane(treePanel_).IsShown();
  return false;
}

void MainFrameC::ShowBar(int bar, bool show) {
  if (wxControl* tools = GetBarWindow(bar)) {
    barManager_.GetPane(tools).Show(show);
    barManager_.Update();
    return;
  }
  if (bar == kTreePanelNumber && treePanel_) {
    // Shown again, the panel takes the width it had, the author's or its own.
    if (show) barManager_.GetPane(treePanel_).BestSize(treePanel_->Width(), -1);
    barManager_.GetPane(treePanel_).Show(show);
    barManager_.Update();
    return;
  }
  wxWindow* window = nullptr;
  if (bar == kStatusBarNumber) window = GetStatusBar();
  if (!window) return;
  window->Show(show);
  SendSizeEvent();
}

void MainFrameC::SetBusy(bool busy) {
  if (busy)
    wxBeginBusyCursor();
  else
    wxEndBusyCursor();
}

bool MainFrameC::IsPrinting() {
  auto* app = dynamic_cast<VeltrinAppC*>(wxTheApp);
  return app && app->printing != 0;
}

void MainFrameC::RebuildPropertyMenu() {
  wxMDIChildFrame* child = GetActiveChild();
  if (child && child->GetMenuBar()) UpdatePropertyItems(child->GetMenuBar(), PropertyItemFor(ActiveView()));
}

void MainFrameC::FocusView(ViewTargetI* view) {
  auto* base = dynamic_cast<VViewBaseC*>(view);
  if (base && base->GetCanvas()) base->GetCanvas()->SetFocus();
}

// The GUI thread never sleeps while a view is awaited: the paint and input events that wait run,
// posted messages wait until the current one has returned.
void MainFrameC::Wait(int /*milliseconds*/) {
  if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
    loop->YieldFor(wxEVT_CATEGORY_UI | wxEVT_CATEGORY_USER_INPUT);
}

ViewTargetI* MainFrameC::ActiveView() {
  wxDocManager* manager = GetDocumentManager();
  wxView* view = manager ? manager->GetCurrentView() : nullptr;
  return dynamic_cast<ViewTargetI*>(view);
}

void MainFrameC::UpdateTitleBar() {
  AppEnvManC& env = GetAppEnv();
  const std::string caption =
      MainWindowCaption(env.GetCapString("COMMON", "COURSE", ""), env.GetCourseFolderName(), "Veltrin");
  SetTitle(platform::ui::ToWx(caption));
}

std::intptr_t MainFrameC::SendMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) {
  std::intptr_t result = 0;
  if (hub_.Handle(message, wparam, lparam, &result)) return result;
  switch (message) {
    case UM_IS_BAR_VISIBLE:
      return IsBarVisible(static_cast<int>(wparam)) ? 1 : 0;
    case UM_SHOW_BAR:
      ShowBar(static_cast<int>(wparam), (lparam & 1) != 0);
      return 0;
    case UM_SET_STATUS_TEXT:
      if (wxStatusBar* status = GetStatusBar()) {
        const char* text = FromParam<const char>(wparam);
        const wxString shown = text ? platform::ui::ToWx(text) : wxString();
        // A folder's path is shown whole: its pane grows to it.
        if (auto* own = dynamic_cast<MainStatusBarC*>(status)) own->FitPane(1, shown);
        status->SetStatusText(shown, 1);
      }
      UpdateMenus();
      return 0;
    case UM_SET_STATUS_POS:
      if (wxStatusBar* status = GetStatusBar()) {
        bool grid = false, unused = false;
        GetAppEnv().GetEditProfile()->GetBarFlags(&grid, &unused, &unused, &unused, &unused);
        int gx = 0, gy = 0;
        COLORREF color = 0;
        GetAppEnv().GetGrid(&gx, &gy, &color);
        const std::string text =
            StatusPositionText(static_cast<int>(wparam), static_cast<int>(lparam), grid, gx, gy);
        status->SetStatusText(wxString::FromAscii(text.c_str()), 2);
      }
      return 0;
    case UM_UPDATE_TITLE_BAR:
      UpdateTitleBar();
      return 0;
    case UM_OPEN_SCREEN: {
      // 1 when the object's document is open now (it may have been open before).
      const char* id = FromParam<const char>(wparam);
      return id && OpenDocumentOf(id) ? 1 : 0;
    }
    default:
      return 0;
  }
}

void MainFrameC::OpenObject(const std::string& id) { OpenDocumentOf(id); }

bool MainFrameC::OpenDocumentOf(const std::string& id) {
  const std::string folder = GetAppEnv().GetPath(4);
  if (folder.empty()) return false;
  std::string path;
  switch (FFileManagerC::GetIdClass(id)) {
    case 2:  // a screen, start screen or end screen: its page
      path = folder + id + "\\text.html";
      break;
    case 5:  // a screen group: its flow file
      path = folder + id + ".flw";
      break;
    default:
      return false;
  }
  wxDocManager* manager = GetDocumentManager();
  const wxString native = platform::ui::WxPathOf(path);
  if (!manager || native.empty()) return false;
  // An open document is brought to the front instead of being opened twice.
  return manager->CreateDocument(native, wxDOC_SILENT) != nullptr;
}

void MainFrameC::UpdateRecentCourses(wxMenuBar* bar) {
  if (!bar || bar->GetMenuCount() == 0) return;
  wxMenu* file = bar->GetMenu(0);
  for (int id = kCommandRecentCourseFirst + 1; id <= kCommandRecentCourseLast; ++id)
    if (file->FindChildItem(WxIdOfCommand(id))) file->Destroy(WxIdOfCommand(id));
  size_t pos = 0;
  wxMenuItem* first = file->FindChildItem(WxIdOfCommand(kCommandRecentCourseFirst), &pos);
  if (!first) return;
  AppEnvManC& env = GetAppEnv();
  for (int k = 0; k <= kCommandRecentCourseLast - kCommandRecentCourseFirst; ++k) {
    const std::string folder = env.GetRecentCourse(k);
    if (folder.empty()) break;
    const wxString label = wxString::Format("&%d ", k + 1) + platform::ui::ToWx(RecentCourseLabel(folder));
    if (k == 0)
      first->SetItemLabel(label);
    else
      file->Insert(pos + k, WxIdOfCommand(kCommandRecentCourseFirst + k), label);
  }
}

void MainFrameC::UpdateMenus() {
  auto* app = dynamic_cast<VeltrinAppC*>(wxTheApp);
  if (app && app->printing != 0) return;
  wxMDIChildFrame* child = GetActiveChild();
  if (child) UpdateRecentCourses(child->GetMenuBar());
  if (child && child->GetMenuBar()) UpdatePropertyItems(child->GetMenuBar(), PropertyItemFor(ActiveView()));
  UpdateRecentCourses(GetMenuBar());
}

void MainFrameC::FollowMenuSwitches() {
  auto* app = dynamic_cast<VeltrinAppC*>(wxTheApp);
  if (app && app->printing != 0) return;
  // A settings file gone for the moment keeps the menus as they are, without a message a second.
  const std::string ini = GetAppEnv().GetIniPath();
  if (ini.empty() || !FileExists(ini)) return;
  const std::string state = MenuSwitchState();
  if (state == menuSwitches_) return;
  menuSwitches_ = state;
  ApplyMenuSwitches(GetMenuBar(), -1);
  wxDocManager* manager = GetDocumentManager();
  if (manager == nullptr) return;
  for (wxObject* object : manager->GetDocuments()) {
    auto* doc = static_cast<wxDocument*>(object);
    const int index = DocumentTypeOf(doc->GetDocumentTemplate());
    if (index != 0 && index != 1) continue;
    for (wxObject* viewObject : doc->GetViews()) {
      auto* frame = dynamic_cast<wxFrame*>(static_cast<wxView*>(viewObject)->GetFrame());
      if (frame != nullptr) ApplyMenuSwitches(frame->GetMenuBar(), index);
    }
  }
}

void MainFrameC::UpdatePropertyItems(wxMenuBar* bar, const PropertyItemState& state) {
  if (!state.change) return;
  // Every property item of every pop-up, however deep.
  std::function<void(wxMenu*)> visit = [&](wxMenu* menu) {
    for (wxMenuItem* item : menu->GetMenuItems()) {
      if (item->GetId() == WxIdOfCommand(kCommandProperties)) {
        item->SetItemLabel(U(state.text));
        item->Enable(state.enabled);
      }
      if (wxMenu* sub = item->GetSubMenu()) visit(sub);
    }
  };
  for (size_t i = 0; i < bar->GetMenuCount(); ++i) visit(bar->GetMenu(i));
}

void MainFrameC::OnSize(wxSizeEvent& event) {
  event.Skip();
  StoreWindowRect();
}

void MainFrameC::OnClose(wxCloseEvent& event) {
  auto* app = dynamic_cast<VeltrinAppC*>(wxTheApp);
  if (app && app->printing != 0 && event.CanVeto()) {
    // A view prints or previews: Escape ends that, and the window stays.
    wxKeyEvent escape(wxEVT_CHAR_HOOK);
    escape.m_keyCode = WXK_ESCAPE;
    wxPostEvent(this, escape);
    event.Veto();
    return;
  }
  // The course closes first, with its save question; Cancel keeps the window.
  if (courseCommands_ && !courseCommands_->CloseCourse() && event.CanVeto()) {
    event.Veto();
    return;
  }
  StoreWindowRect();
  {
    // The bars' sections and the window flag reach the profile in one save.
    IniWriteBatch batch;
    bool saved = SaveBarState();
    saved = WriteProfileInt("System", "Maximized", IsMaximized() ? 1 : 0) && saved;
    if (treePanel_) saved = treePanel_->StoreWidth() && saved;
    saved = batch.Commit() && saved;
    if (app) app->NoteWindowPlacementSaved(saved);
  }
  event.Skip();
}

void MainFrameC::OnCloseAll(wxCommandEvent&) {
  // Each view closes its document (with its own save question) and leaves the list; a view
  // whose close was cancelled stays first and is asked again next time.
  const size_t count = hub_.Views().size();
  for (size_t i = 0; i < count && !hub_.Views().empty(); ++i) {
    ViewTargetI* view = hub_.Views().front();
    const std::string key = view->GetDocumentKey();
    view->SendMessage(UM_VIEW_CLOSE_DOCUMENT, AsWParam(key.c_str()), 0);
  }
}

void MainFrameC::CloseDocumentWindow(ViewTargetI* view) {
  const auto& views = hub_.Views();
  if (!view || std::find(views.begin(), views.end(), view) == views.end()) return;
  const std::string key = view->GetDocumentKey();
  view->SendMessage(UM_VIEW_CLOSE_DOCUMENT, AsWParam(key.c_str()), 0);
}

void MainFrameC::OnAbout(wxCommandEvent&) {
  wxAboutDialogInfo info;
  info.SetName("Veltrin");
  info.SetVersion(VT_VERSION);
  wxAboutBox(info, this);
}

void MainFrameC::OnExit(wxCommandEvent&) { Close(); }

// ---- Command routing and the course maintenance commands --------------------------------------

namespace {

// A place on a command's way that hands the event on.
class EventStopC : public CommandStopI {
 public:
  explicit EventStopC(std::function<bool()> offer) : offer_(std::move(offer)) {}
  bool OfferCommand(int) override { return offer_(); }

 private:
  std::function<bool()> offer_;
};

// True when the event is on its way up from the window or one inside it.
bool ComesFrom(const wxEvent& event, const wxWindow* window) {
  for (auto* from = dynamic_cast<wxWindow*>(event.GetPropagatedFrom()); from; from = from->GetParent())
    if (from == window) return true;
  return false;
}

}  // namespace

void MainFrameC::OnInternalIdle() {
#ifdef __WXGTK__
  // After a child is inserted, the toolkit's frame brings the last notebook page to the front and
  // attaches the front child's menu bar, which must not be attached yet. A hidden page (a screen
  // opened only for printing) cannot come to the front, and one may already be closed again
  // before the next idle time, so the child in front keeps its place with its menu bar attached.
  // Then there is nothing to bring forward, and the ordinary idle handling shows the right bar.
  if (m_justInserted && GetClientWindow() != nullptr) {
    const wxWindowList& children = GetClientWindow()->GetChildren();
    wxWindow* newest = children.empty() ? nullptr : children.GetLast()->GetData();
    wxMDIChildFrame* front = newest != nullptr && newest->IsShown() ? dynamic_cast<wxMDIChildFrame*>(newest)
                                                                    : GetActiveChild();
    if (front == nullptr || (front->GetMenuBar() != nullptr && front->GetMenuBar()->IsAttached()))
      m_justInserted = false;
  }
#endif
  wxDocMDIParentFrame::OnInternalIdle();
}

bool MainFrameC::TryBefore(wxEvent& event) {
  const wxEventType type = event.GetEventType();
  if (type != wxEVT_MENU && type != wxEVT_UPDATE_UI) return wxDocMDIParentFrame::TryBefore(event);
  EventStopC tree([this, &event] { return treePanel_->ProcessWindowEventLocally(event); });
  // The active child frame (its view, the view's document, the frame), then the document manager.
  EventStopC document([this, &event] { return wxDocMDIParentFrame::TryBefore(event); });
  MainCommandRoute route;
  // An event coming up from the panel has been there already.
  if (treePanel_ && !ComesFrom(event, treePanel_)) route.treePanel = &tree;
  route.activeDocument = &document;
  // This window's own table and then the application follow in wx's own order.
  return RouteMainCommand(route, CommandOfWxId(event.GetId())) != CommandTaker::kNone;
}

void MainFrameC::OnSetPreviewMode(bool entering) {
  if (!treePanel_) return;
  if (entering) {
    savedTreeVisible_ = IsBarVisible(kTreePanelNumber);
    ShowBar(kTreePanelNumber, false);
  } else {
    ShowBar(kTreePanelNumber, savedTreeVisible_);
  }
}

void MainFrameC::BindMaintenanceCommands() {
  g_previewFrame = this;
  SetViewPreviewHook(&TellFrameOfPreview);
  const auto owner = static_cast<platform::ui::OwnerWindow>(static_cast<wxWindow*>(this));

  // The tree's item commands run on the item selected in the panel.
  for (int id : {kCommandRenameCourse, kCommandTreeBranchConditions, kCommandTreeEdit, kCommandTreeRename,
                 kCommandTreeDelete, kCommandTreeProperties, kCommandTreeStartScreenBackground,
                 kCommandTreeStartScreenSound, kCommandTreeEndScreenBackground, kCommandTreeEndScreenSound}) {
    Bind(wxEVT_MENU, [this, id](wxCommandEvent&) {
      if (treePanel_) treePanel_->RunCommandOnSelection(id);
    }, WxIdOfCommand(id));
  }

  cleanUpHost_ = std::make_unique<CleanUpHostC>(
      this,
      [this](StringList& ids) {
        if (treePanel_) treePanel_->Commands().GetScreenGroupList(&ids);
      },
      [this] {
        if (courseCommands_) courseCommands_->RefreshCodeIndex();
      });
  cleanUp_ = std::make_unique<CourseCleanUpC>(hub_, *this, *cleanUpHost_);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { cleanUp_->Run(); }, WxIdOfCommand(kCommandCleanUpCourse));

  Bind(wxEVT_MENU, [this](wxCommandEvent&) { ShowCsvExportDialog(this); }, WxIdOfCommand(kCommandCourseCsv));
  // The information comes from the open course: without one there is nothing to save.
  Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& event) { event.Enable(ProgramCmdStateEnv().IsCourseOpen()); },
       WxIdOfCommand(kCommandCourseCsv));
  // The editing commands without a document window (which decides them itself): the rules keep
  // them off while no course is open, on the bars as in the menus.
  BindCommandStateList(*this, {kCommandUndo, kCommandRedo, kCommandCut, kCommandCopy, kCommandPaste});

  Bind(wxEVT_MENU, [owner](wxCommandEvent&) { RunMirnTemplateEditor(owner); }, WxIdOfCommand(kCommandMirnTemplate));
  Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& event) { event.Enable(IsMirnTemplateEditorAvailable()); },
       WxIdOfCommand(kCommandMirnTemplate));

  Bind(wxEVT_MENU, [owner](wxCommandEvent&) { OpenConfiguredUploadPage(owner); }, WxIdOfCommand(kCommandUploadCourse));
}
