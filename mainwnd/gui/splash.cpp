#include "mainwnd/gui/splash.h"

#include <future>
#include <utility>

#include <wx/app.h>
#include <wx/dcclient.h>

#include "core/pathutil.h"
#include "platform/fs/special_folders.h"
#include "platform/gui/wx_paint_dc.h"

namespace {

CSplashWnd* g_splash = nullptr;

constexpr int kSplashMilliseconds = 3000;

struct SplashPicture {
  std::unique_ptr<DIBImageC> picture;
  VSize size{};
};

SplashPicture LoadSplashPicture(const std::string& programFolder) {
  SplashPicture loaded;
  loaded.picture = std::make_unique<DIBImageC>();
  // A final 0x5C may be the trail byte of a double-byte character, which is no separator.
  const std::string folder = programFolder.empty() ? programFolder : RemoveTrailingSeparator(programFolder) + "\\";
  // The user's overlay may hold a picture of its own.
  loaded.picture->SetFileName(folder.empty() ? std::string("splash.png")
                                             : platform::fs::ProgramDataFile("splash.png", folder));
  loaded.size = loaded.picture->Load();
  return loaded;
}

// The picture being read ahead and the folder it was read for.
struct PreparedSplash {
  std::string folder;
  std::future<SplashPicture> picture;
};
PreparedSplash& Prepared() {
  static PreparedSplash prepared;
  return prepared;
}

}  // namespace

void CSplashWnd::PrepareSplashPicture(const std::string& programFolder) {
  PreparedSplash& prepared = Prepared();
  if (prepared.picture.valid()) return;
  prepared.folder = programFolder;
  prepared.picture = std::async(std::launch::async, [programFolder] { return LoadSplashPicture(programFolder); });
}

CSplashWnd* CSplashWnd::Current() { return g_splash; }

void CSplashWnd::ForgetPreparedPicture() {
  PreparedSplash& prepared = Prepared();
  if (prepared.picture.valid()) prepared.picture.get();
}

bool CSplashWnd::ShowSplash(wxWindow* parent, const std::string& programFolder) {
  if (g_splash) return true;
  // A picture read ahead is taken only for the folder it was read for; it is let go either way.
  PreparedSplash& prepared = Prepared();
  SplashPicture loaded;
  if (prepared.picture.valid()) {
    SplashPicture ahead = prepared.picture.get();
    if (prepared.folder == programFolder) loaded = std::move(ahead);
  }
  if (!loaded.picture) loaded = LoadSplashPicture(programFolder);
  const VSize size = loaded.size;
  if (size.cx <= 0 || size.cy <= 0) return false;
  g_splash = new CSplashWnd(parent, std::move(loaded.picture), size);
  g_splash->Show();
  g_splash->Update();
  return true;
}

CSplashWnd::CSplashWnd(wxWindow* parent, std::unique_ptr<DIBImageC> picture, const VSize& size)
    : wxFrame(parent, wxID_ANY, wxString(), wxPoint(0, 0), wxSize(size.cx, size.cy),
              wxFRAME_TOOL_WINDOW | wxSTAY_ON_TOP | wxBORDER_NONE | wxFRAME_NO_TASKBAR),
      picture_(std::move(picture)),
      size_(size),
      timer_(this, 1) {
  // The splash closes by itself, so no dialog may take it as its parent: one that did would be
  // left with a destroyed parent when the splash's time runs out under it.
  SetExtraStyle(GetExtraStyle() | wxWS_EX_TRANSIENT);
  // The window has no border, so the size it was made with is the picture's. Setting the client
  // size again before the window is shown would leave GTK a window of one pixel by one.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  if (parent)
    CentreOnParent();
  else
    CentreOnScreen();
  Bind(wxEVT_PAINT, &CSplashWnd::OnPaint, this);
  Bind(wxEVT_TIMER, &CSplashWnd::OnTimer, this);
  // The three seconds count from when the window system first gets to show the splash, not from
  // its making: a start-up that is slow before its main loop runs would otherwise use them up.
  CallAfter([this] { timer_.StartOnce(kSplashMilliseconds); });
}

CSplashWnd::~CSplashWnd() {
  if (g_splash == this) g_splash = nullptr;
}

void CSplashWnd::OnPaint(wxPaintEvent&) {
  wxPaintDC paint(this);
  std::unique_ptr<platform::gfx::Dc> dc = platform::gfx::WindowPaintDc(paint);
  if (!dc) return;
  const VRect whole{0, 0, size_.cx, size_.cy};
  picture_->Draw(dc.get(), whole, whole, 0);
}

void CSplashWnd::OnTimer(wxTimerEvent&) { Hide(); }

void CSplashWnd::Hide() {
  CSplashWnd* splash = g_splash;
  if (!splash) return;
  g_splash = nullptr;
  splash->timer_.Stop();
  splash->Show(false);
  splash->Destroy();
  // The main window paints where the picture was with its next frame, not at once: the splash goes
  // before any message box, also while a document closes or a view just opened has no size yet.
  if (wxTheApp && wxTheApp->GetTopWindow()) wxTheApp->GetTopWindow()->Refresh();
}

bool CSplashWnd::FilterInput(const wxEvent& event) {
  if (!g_splash) return false;
  const wxEventType type = event.GetEventType();
  if (type == wxEVT_KEY_DOWN || type == wxEVT_CHAR_HOOK || type == wxEVT_LEFT_DOWN ||
      type == wxEVT_RIGHT_DOWN || type == wxEVT_MIDDLE_DOWN || type == wxEVT_LEFT_DCLICK ||
      type == wxEVT_RIGHT_DCLICK || type == wxEVT_MIDDLE_DCLICK) {
    Hide();
    return true;
  }
  return false;
}
