#include "mainwnd/gui/mainframe.h"

#include <wx/aboutdlg.h>
#include <wx/artprov.h>
#include <wx/dcclient.h>
#include <wx/docview.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

#include "core/appenv.h"
#include "core/appprofile.h"
#include "platform/types.h"

#ifndef VT_VERSION
#define VT_VERSION "0"
#endif

namespace {

wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

// Commands whose work comes with the course commands: shown, but not offered yet.
constexpr int kCourseCommands[] = {ID_COURSE_NEW,     ID_COURSE_OPEN,     ID_COURSE_CLOSE,
                                   ID_COURSE_CLEANUP, ID_COURSE_INFO,     ID_COURSE_COPY,
                                   ID_ENVIRONMENT,    ID_COURSE_COMPRESS, ID_COURSE_EXPAND,
                                   ID_CLOSE_ALL,      ID_COURSE_CSV,      ID_MIRN_TEMPLATE};

}  // namespace

wxMenuBar* MainFrameC::BuildDefaultMenu() {
  auto* file = new wxMenu;
  file->Append(WxIdOfCommand(ID_COURSE_NEW), U("教材の新規作成..."));
  file->Append(WxIdOfCommand(ID_COURSE_OPEN), U("教材を開く..."));
  file->Append(WxIdOfCommand(ID_COURSE_CLOSE), U("教材を閉じる"));
  file->AppendSeparator();
  file->Append(WxIdOfCommand(ID_COURSE_INFO), U("教材基本情報..."));
  file->Append(WxIdOfCommand(ID_COURSE_COPY), U("教材のｺﾋﾟｰ..."));
  file->Append(WxIdOfCommand(ID_COURSE_COMPRESS), U("教材の圧縮"));
  file->Append(WxIdOfCommand(ID_COURSE_EXPAND), U("教材の解凍"));
  file->Append(WxIdOfCommand(ID_COURSE_CLEANUP), U("教材のｸﾘｰﾝｱｯﾌﾟ"));
  file->Append(WxIdOfCommand(ID_COURSE_CSV), U("教材情報CSV保存"));
  file->AppendSeparator();
  file->Append(WxIdOfCommand(ID_ENVIRONMENT), U("環境設定/ﾕｰｻﾞ設定..."));
  file->Append(WxIdOfCommand(ID_MIRN_TEMPLATE), U("Mirnテンプレートの編集"));
  file->AppendSeparator();
  file->Append(wxID_EXIT, U("終了(&X)"));

  auto* window = new wxMenu;
  window->Append(WxIdOfCommand(ID_CLOSE_ALL), U("すべて閉じる"));

  auto* help = new wxMenu;
  help->Append(WxIdOfCommand(ID_APP_ABOUT), U("ﾊﾞｰｼﾞｮﾝ情報(&A)..."));

  auto* bar = new wxMenuBar;
  bar->Append(file, U("ﾌｧｲﾙ(&F)"));
  bar->Append(window, U("ｳｨﾝﾄﾞｳ(&W)"));
  bar->Append(help, U("ﾍﾙﾌﾟ(&H)"));
  return bar;
}

MainFrameC::MainFrameC(wxDocManager* manager)
    : wxDocMDIParentFrame(manager, nullptr, wxID_ANY, "Veltrin") {
  // The rectangle is restored before the bars exist so that they are laid out once.
  VRect rect;
  GetAppEnv().GetEditProfile()->GetWindowRect(&rect);
  if (rect.Width() > 0 && rect.Height() > 0)
    SetSize(rect.left, rect.top, rect.Width(), rect.Height());
  SetMenuBar(BuildDefaultMenu());
  CreateBars();

  Bind(wxEVT_CLOSE_WINDOW, &MainFrameC::OnClose, this);
  Bind(wxEVT_SIZE, &MainFrameC::OnSize, this);
  Bind(wxEVT_MENU, &MainFrameC::OnAbout, this, WxIdOfCommand(ID_APP_ABOUT));
  Bind(wxEVT_MENU, &MainFrameC::OnExit, this, wxID_EXIT);
  for (int id : kCourseCommands) Bind(wxEVT_UPDATE_UI, &MainFrameC::OnUpdateNotYetAvailable, this, WxIdOfCommand(id));
}

void MainFrameC::CreateBars() {
  // The edit bar: the course commands that every session starts with.
  wxToolBar* bar = CreateToolBar(wxTB_HORIZONTAL | wxTB_FLAT, WxIdOfCommand(ID_TOOLBAR_EDIT));
  bar->SetName(U("編集"));
  const wxSize icon(16, 16);
  bar->AddTool(WxIdOfCommand(ID_COURSE_NEW), U("教材の新規作成"), wxArtProvider::GetBitmap(wxART_NEW, wxART_TOOLBAR, icon));
  bar->AddTool(WxIdOfCommand(ID_COURSE_OPEN), U("教材を開く"), wxArtProvider::GetBitmap(wxART_FILE_OPEN, wxART_TOOLBAR, icon));
  bar->Realize();

  // Pane 0 stretches; panes 1 and 2 are as wide as their widest texts in the bar's own font.
  wxStatusBar* status = CreateStatusBar(3, wxSTB_DEFAULT_STYLE, WxIdOfCommand(ID_STATUS_BAR));
  wxClientDC dc(status);
  const int widths[] = {-1, dc.GetTextExtent("W000000000").GetWidth(),
                        dc.GetTextExtent("X:9999 Y:9999 G:99x99").GetWidth()};
  const int styles[] = {wxSB_NORMAL, wxSB_NORMAL, wxSB_NORMAL};
  status->SetStatusWidths(3, widths);
  status->SetStatusStyles(3, styles);
}

void MainFrameC::StoreWindowRect() {
  if (IsIconized() || IsMaximized()) return;
  const wxRect r = GetRect();
  GetAppEnv().GetEditProfile()->SetWindowRect(r.GetLeft(), r.GetTop(), r.GetRight() + 1, r.GetBottom() + 1);
}

void MainFrameC::OnSize(wxSizeEvent& event) {
  event.Skip();
  StoreWindowRect();
}

void MainFrameC::OnClose(wxCloseEvent& event) {
  StoreWindowRect();
  WriteProfileInt("System", "Maximized", IsMaximized() ? 1 : 0);
  event.Skip();
}

void MainFrameC::OnAbout(wxCommandEvent&) {
  wxAboutDialogInfo info;
  info.SetName("Veltrin");
  info.SetVersion(VT_VERSION);
  wxAboutBox(info, this);
}

void MainFrameC::OnExit(wxCommandEvent&) { Close(); }

void MainFrameC::OnUpdateNotYetAvailable(wxUpdateUIEvent& event) { event.Enable(false); }
