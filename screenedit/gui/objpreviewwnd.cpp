/*
 * Picks a way to show a file by its preview kind and keeps the result as one child window in
 * window_. ShowFile first removes the old window, then tries a picture, animation or movie, and
 * falls back to the desktop's opener when that fails. Pictures are drawn once into an off-screen
 * surface, from which painting copies the scrolled part. Movies run asynchronously: the module
 * calls back after loading, and a timer then asks for the video size for a limited time.
 * ReleaseMovie has to run before the window is destroyed, because it still uses the player's
 * control.
 */
#include "screenedit/gui/objpreviewwnd.h"

#include <algorithm>
#include <mutex>

#include <wx/animate.h>
#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/timer.h>
#include <wx/window.h>

#include "content/images/dib_image.h"
#include "content/images/picture.h"
#include "core/scrollcodes.h"
#include "platform/dynlib/library.h"
#include "platform/gfx/backing.h"
#include "platform/gfx/gdi.h"
#include "platform/gui/wx_paint_dc.h"
#include "platform/gui/wx_paths.h"
#include "platform/process/process.h"
#include "screenedit/gui/movieplayer.h"
#include "screenedit/objpreview.h"

namespace {

COLORREF WindowColour() {
  const wxColour colour = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
  return RGB(colour.Red(), colour.Green(), colour.Blue());
}

// The scroll request of a wx scroll event, as the preview's rules take it.
int ScrollCodeOf(const wxScrollWinEvent& event) {
  const wxEventType type = event.GetEventType();
  if (type == wxEVT_SCROLLWIN_LINEUP) return SB_LINEUP;
  if (type == wxEVT_SCROLLWIN_LINEDOWN) return SB_LINEDOWN;
  if (type == wxEVT_SCROLLWIN_PAGEUP) return SB_PAGEUP;
  if (type == wxEVT_SCROLLWIN_PAGEDOWN) return SB_PAGEDOWN;
  if (type == wxEVT_SCROLLWIN_TOP) return SB_TOP;
  if (type == wxEVT_SCROLLWIN_BOTTOM) return SB_BOTTOM;
  if (type == wxEVT_SCROLLWIN_THUMBTRACK) return SB_THUMBTRACK;
  if (type == wxEVT_SCROLLWIN_THUMBRELEASE) return SB_THUMBPOSITION;
  return SB_ENDSCROLL;
}

// The movie player module's entry point, looked up the first time a movie plays; null when the
// module cannot be opened (the movie then goes to the desktop like any file the preview cannot
// show).
MakeMoviePlayerFunction LoadedMoviePlayer() {
  // The outcome of the first attempt is kept for the rest of the run, so after a failure `make`
  // stays null and the module is not tried again.
  static MakeMoviePlayerFunction make = nullptr;
  static std::once_flag once;
  // The library object is static because `make` and the players it returns run code inside the
  // module, which has to stay loaded.
  std::call_once(once, [] {
    // By its full path: a search by name would depend on who calls the loader.
    static platform::dynlib::Library library(platform::dynlib::BesideProgram(kMoviePlayerModule));
    platform::dynlib::Bind(library, kMakeMoviePlayer, make);
  });
  return make;
}

}  // namespace

// The picture preview: the rendered content scrolled by the window's own bars. Keys and double
// clicks are swallowed: the preview is only looked at.
class CtrlObjPreviewWndC::PictureWindow : public wxWindow {
 public:
  PictureWindow(wxWindow* parent, const VRect& rect)
      : wxWindow(parent, kWindowId, wxPoint(rect.left, rect.top), wxSize(rect.Width(), rect.Height()),
                 wxBORDER_SUNKEN | wxHSCROLL | wxVSCROLL | wxCLIP_SIBLINGS | wxWANTS_CHARS) {
    // OnPaint covers the whole client itself, so no background is erased first.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The vertical bar stays (disabled when not needed); the horizontal one goes when not needed.
    AlwaysShowScrollbars(false, true);
    Bind(wxEVT_PAINT, &PictureWindow::OnPaint, this);
    Bind(wxEVT_SIZE, &PictureWindow::OnSize, this);
    for (const auto& type : {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP,
                             wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN,
                             wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE}) {
      Bind(type, &PictureWindow::OnScroll, this);
    }
    for (const auto& type : {wxEVT_KEY_DOWN, wxEVT_KEY_UP, wxEVT_CHAR}) Bind(type, [](wxKeyEvent&) {});
    for (const auto& type : {wxEVT_LEFT_DCLICK, wxEVT_RIGHT_DCLICK, wxEVT_MIDDLE_DCLICK}) {
      Bind(type, [](wxMouseEvent&) {});
    }
  }

  // Renders the file; false when neither the picture loader nor the image loader reads it.
  bool Render(const std::string& path) {
    // Success needs loading, preparing and drawing; if one of them fails, the image loader gets
    // its try.
    CPicture picture;
    if (picture.Load(path, false) && picture.width > 0 && picture.height > 0) {
      const PreviewContent content = PictureContent(picture.width, picture.height);
      if (Prepare(content) &&
          picture.Draw(&surface_.dc(), content.image.left, content.image.top, content.image.right,
                       content.image.bottom)) {
        return Finish();
      }
    }
    DIBImageC image;
    image.SetFileName(path);
    const VSize size = image.Load();
    if (size.cx > 0 && size.cy > 0) {
      const PreviewContent content = PictureContent(size.cx, size.cy);
      if (Prepare(content) &&
          image.Draw(&surface_.dc(), content.image, VRect{0, 0, size.cx, size.cy}, 0) != 0) {
        return Finish();
      }
    }
    // A failed Draw comes after Prepare has set content_; clearing it makes OnPaint and ApplyBars
    // treat the window as empty.
    content_ = VSize{};
    return false;
  }

  VSize content() const { return content_; }

 private:
  // Fills the surface with the window colour before drawing, which also wipes what a failed first
  // loader may have left.
  bool Prepare(const PreviewContent& content) {
    if (!surface_.Resize(content.width, content.height)) return false;
    content_ = VSize{content.width, content.height};
    surface_.dc().FillSolidRect(VRect{0, 0, content.width, content.height}, WindowColour());
    return true;
  }
  bool Finish() {
    const wxSize client = GetClientSize();
    ApplyBars(client.x, client.y);
    Refresh(false);
    return true;
  }

  // A bar's max is the last position itself, while wx wants a count, hence the + 1: a max of 599
  // becomes a range of 600. The bars are kept because OnScroll needs their page and max.
  void ApplyBars(int width, int height) {
    if (content_.cx <= 0) return;
    const PreviewBars bars = PictureBars(content_.cx, content_.cy, width, height);
    SetScrollbar(wxHORIZONTAL, GetScrollPos(wxHORIZONTAL), bars.horizontal.page, bars.horizontal.max + 1);
    SetScrollbar(wxVERTICAL, GetScrollPos(wxVERTICAL), bars.vertical.page, bars.vertical.max + 1);
    horizontal_ = bars.horizontal;
    vertical_ = bars.vertical;
  }

  void OnSize(wxSizeEvent& event) {
    const wxSize client = GetClientSize();
    ApplyBars(client.x, client.y);
    Refresh(false);
    event.Skip();
  }

  void OnScroll(wxScrollWinEvent& event) {
    const int orientation = event.GetOrientation();
    const PreviewBar& bar = orientation == wxHORIZONTAL ? horizontal_ : vertical_;
    // The furthest position that still fills a page: with max 599 and page 200 it is 400, showing
    // 400 to 599. A page larger than the content would make it negative, so 0 is the floor.
    const int max = std::max(0, bar.max - bar.page + 1);
    const int position =
        PreviewScrollPosition(ScrollCodeOf(event), 0, max, bar.page, GetScrollPos(orientation), event.GetPosition());
    SetScrollPos(orientation, position, true);
    Refresh(false);
  }

  void OnPaint(wxPaintEvent&) {
    // wx requires a wxPaintDC in each paint handler, even when nothing is then drawn.
    wxPaintDC paint(this);
    std::unique_ptr<platform::gfx::Dc> dc = platform::gfx::WindowPaintDc(paint);
    if (!dc) return;
    const wxSize client = GetClientSize();
    const COLORREF back = WindowColour();
    if (content_.cx <= 0 || surface_.bitmap() == nullptr) {
      dc->FillSolidRect(VRect{0, 0, client.x, client.y}, back);
      return;
    }
    const int x = GetScrollPos(wxHORIZONTAL);
    const int y = GetScrollPos(wxVERTICAL);
    const VSize visible = PreviewVisibleSize(client.x, client.y, content_.cx, content_.cy, x, y);
    if (visible.cx > 0 && visible.cy > 0) dc->BitBlt(0, 0, visible.cx, visible.cy, &surface_.dc(), x, y, platform::gfx::SRCCOPY);
    // The rest of the client beside and below the copied part.
    dc->FillSolidRect(VRect{visible.cx, 0, client.x, client.y}, back);
    // The two strips and the copied part do not overlap: with a client of 300 x 200 and 250 x 120
    // visible, the first covers x 250 to 300 at full height, this one x 0 to 250 and y 120 to 200.
    dc->FillSolidRect(VRect{0, visible.cy, visible.cx, client.y}, back);
  }

  platform::gfx::BackingSurface surface_;
  VSize content_;
  PreviewBar horizontal_;
  PreviewBar vertical_;
};

CtrlObjPreviewWndC::CtrlObjPreviewWndC() : alive_(std::make_shared<bool>(true)) {}

CtrlObjPreviewWndC::~CtrlObjPreviewWndC() {
  *alive_ = false;
  DestroyWindow();
}

VSize CtrlObjPreviewWndC::content_size() const { return picture_ != nullptr ? picture_->content() : VSize{}; }

void CtrlObjPreviewWndC::DestroyWindow() {
  ReleaseMovie();
  if (window_ != nullptr) window_->Destroy();
  window_ = nullptr;
  // picture_ names the same window as window_, so it is only cleared.
  picture_ = nullptr;
}

bool CtrlObjPreviewWndC::ShowFile(const std::string& path, const VRect& rect, wxWindow* parent) {
  // Returns before DestroyWindow, so the window shown until now stays.
  if (path.empty() || parent == nullptr) return false;
  DestroyWindow();
  bool shown = false;
  switch (::GetPreviewKind(path)) {
    case kPreviewPicture:
      shown = ShowImage(path, rect, parent);
      break;
    case kPreviewAnimation:
      shown = ShowAnimation(path, rect, parent);
      break;
    case kPreviewMovie:
      shown = PlayMovie(path, parent);
      break;
    default:
      break;
  }
  if (shown) return true;
  // What cannot be shown goes to the desktop, unless it is something the desktop would run.
  return platform::process::OpenCheckedWithAssociatedProgram(path);
}

bool CtrlObjPreviewWndC::ShowImage(const std::string& path, const VRect& rect, wxWindow* parent) {
  auto* window = new PictureWindow(parent, rect);
  if (!window->Render(path)) {
    // Destroyed here because window_ does not hold it yet, and DestroyWindow could not find it.
    window->Destroy();
    return false;
  }
  window_ = picture_ = window;
  return true;
}

bool CtrlObjPreviewWndC::ShowAnimation(const std::string& path, const VRect& rect, wxWindow* parent) {
  auto* animation = new wxAnimationCtrl(parent, kWindowId, wxNullAnimation, wxPoint(rect.left, rect.top),
                                        wxSize(rect.Width(), rect.Height()), wxAC_DEFAULT_STYLE | wxBORDER_SUNKEN);
  const wxString native = platform::ui::WxPathOf(path);
  if (native.empty() || !animation->LoadFile(native) || !animation->Play()) {
    animation->Destroy();
    return false;
  }
  window_ = animation;
  return true;
}

// Takes no rectangle: the control starts at 0 x 0 and the owner sizes it through GetWindow. A true
// result means that loading has begun, not that the movie plays.
bool CtrlObjPreviewWndC::PlayMovie(const std::string& path, wxWindow* parent) {
  const wxString native = platform::ui::WxPathOf(path);
  if (native.empty()) return false;
  const MakeMoviePlayerFunction make = LoadedMoviePlayer();
  if (make == nullptr) return false;
  movieState_ = 1;
  sizeReported_ = false;
  reportedSize_ = VSize{};
  // Once the movie has loaded it plays, and its video size goes to the owner as soon as the media
  // control knows it.
  std::weak_ptr<bool> alive = alive_;
  auto loaded = [this, alive] {
    // The flag is tested before any member, as `this` may be gone. The callback also needs player_
    // and window_, which are set only after `make` has returned.
    if (alive.expired() || !*alive.lock() || !player_ || window_ != player_->Window()) return;
    if (player_->Play()) movieState_ = 2;
    if (ReportMovieSize()) return;
    sizeTries_ = 0;
    sizeTimer_ = std::make_unique<wxTimer>();
    sizeTimer_->Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
      // About five seconds at the most.
      if (ReportMovieSize() || ++sizeTries_ > 100) sizeTimer_->Stop();
    });
    // The timer ticks every 50 ms and the 101st failed try stops it, 101 x 50 = 5050 ms after the
    // start.
    sizeTimer_->Start(50);
  };
  player_.reset(make(parent, kWindowId, native, loaded));
  if (!player_) {
    movieState_ = 0;
    return false;
  }
  window_ = player_->Window();
  parent->Update();
  return true;
}

bool CtrlObjPreviewWndC::ReportMovieSize() {
  // True here means that there is nothing left to ask, which ends the polling, and not that a size
  // was reported by this call.
  if (!player_ || window_ != player_->Window()) return true;
  if (sizeReported_) return true;
  int width = 0, height = 0;
  player_->VideoSize(&width, &height);
  if (width <= 0 || height <= 0) return false;
  // Set before the handler runs, so that a call coming back in through it cannot report twice.
  sizeReported_ = true;
  reportedSize_ = VSize{width, height};
  if (movieSize_) movieSize_(width, height);
  return true;
}

void CtrlObjPreviewWndC::ReleaseMovie() {
  // The timer goes first because its tick uses player_.
  if (sizeTimer_) sizeTimer_->Stop();
  sizeTimer_.reset();
  if (movieState_ != 0 && player_ && window_ == player_->Window()) player_->Stop();
  // The control itself goes with window_.
  player_.reset();
  movieState_ = 0;
}
