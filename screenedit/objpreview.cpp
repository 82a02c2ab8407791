/*
 * Picks the preview for a media path and does the size arithmetic for the picture preview and the
 * preview dialog. The functions keep no state: the caller holds the scroll position and hands in
 * the current sizes with each call. For a picture, PictureContent gives the content size that
 * PictureBars and PreviewVisibleSize then compare with the client area, while
 * PreviewScrollPosition turns a scroll request into the next position.
 */
#include "screenedit/objpreview.h"

#include <algorithm>

#include "core/pathutil.h"
#include "core/scrollcodes.h"
#include "core/strutil.h"

namespace {

constexpr const char* kPictureExtensions[] = {"bmp", "jpg", "jpeg", "png", "wmf", "emf"};
constexpr const char* kAnimationExtensions[] = {"gif"};
constexpr const char* kMovieExtensions[] = {"avi", "mpg", "mpeg", "mov", "qt",  "eva", "asf", "asx", "wma",
                                            "wax", "wmv", "wmp",  "wmx", "mpe", "m1v", "mp2", "mpv2", "mpa"};

template <std::size_t N>
bool InTable(const std::string& extension, const char* const (&table)[N]) {
  // The entries carry no dot and must match the whole extension, so "mp2" does not match "mpv2".
  for (const char* entry : table) {
    if (EqualsNoCaseMb(extension, entry)) return true;
  }
  return false;
}

}  // namespace

int GetPreviewKind(const std::string& path) {
  const std::string extension = GetPathExtension(path);
  if (extension.empty()) return kPreviewNone;
  if (InTable(extension, kPictureExtensions)) return kPreviewPicture;
  if (InTable(extension, kAnimationExtensions)) return kPreviewAnimation;
  if (InTable(extension, kMovieExtensions)) return kPreviewMovie;
  return kPreviewNone;
}

PreviewContent PictureContent(int image_width, int image_height) {
  PreviewContent content;
  // The margins count on both sides: a picture of 100 x 50 gives a content of 120 x 80 with the
  // image at (10, 15) to (110, 65).
  content.width = image_width + 20;
  content.height = image_height + 30;
  content.image = VRect{10, 15, image_width + 10, image_height + 15};
  return content;
}

PreviewBars PictureBars(int content_width, int content_height, int client_width, int client_height) {
  PreviewBars bars;
  // The range counts from 0, so its end is the last pixel and not the size. A scroll bar stops at
  // max - page + 1: content 500 in a client of 200 stops at 499 - 200 + 1 = 300.
  bars.horizontal.max = content_width - 1;
  bars.horizontal.page = client_width;
  bars.horizontal.shown = content_width > client_width;
  bars.horizontal.enabled = bars.horizontal.shown;
  bars.vertical.max = content_height - 1;
  bars.vertical.page = client_height;
  bars.vertical.shown = true;
  bars.vertical.enabled = content_height > client_height;
  return bars;
}

int PreviewLineStep(int page) {
  if (page < 16) return 1;
  // A page of 100 gives 12. The page is at least 16 here, so the unsigned division changes nothing
  // and the step is at least 2.
  return static_cast<int>(static_cast<unsigned>(page) / 8u);
}

int PreviewScrollPosition(int code, int minimum, int maximum, int page, int position, int thumb) {
  const int step = PreviewLineStep(page);
  switch (code) {
    case SB_LINEUP:
      // Only the end being moved towards is checked. With a page of 80 the step is 10, so a page
      // up from 30 gives max(0, 30 - 70) = 0.
      return std::max(minimum, position - step);
    case SB_PAGEUP:
      return std::max(minimum, position - 7 * step);
    case SB_LINEDOWN:
      return std::min(maximum, position + step);
    case SB_PAGEDOWN:
      return std::min(maximum, position + 7 * step);
    case SB_TOP:
      return minimum;
    case SB_BOTTOM:
      return maximum;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      // The thumb position is handed back as given, without a check against the range.
      return thumb;
    default:
      return position;
  }
}

VSize PreviewVisibleSize(int client_width, int client_height, int content_width, int content_height, int x, int y) {
  // With content 300, client 200 and x = 250, only 50 pixels are left to copy. A position past the
  // content makes this negative, which the return turns into 0.
  const int width = std::min(client_width, content_width - x);
  const int height = std::min(client_height, content_height - y);
  return VSize{std::max(0, width), std::max(0, height)};
}

VRect PreviewInitialRect(const VRect& button, int client_width, int client_height) {
  const int left = button.left;
  const int top = button.bottom + 1;
  // For a button with left 8 and bottom 30 in a client of 300 x 200, the result is (8, 31) to
  // (292, 198).
  const int width = std::max(0, client_width - 2 * left);
  const int height = std::max(0, client_height - top - 2);
  return VRect{left, top, left + width, top + height};
}

VSize PreviewResizedSize(VPoint top_left, int client_width, int client_height) {
  return VSize{std::max(0, client_width - 2 * top_left.x), std::max(0, client_height - top_left.y - 2)};
}

VSize PreviewMovieDialogSize(const VRect& button, int movie_width, int movie_height) {
  // The 3 is the 1 pixel above and the 2 below that PreviewInitialRect leaves, so a client area of
  // this size gives the preview exactly the movie's size.
  return VSize{movie_width + 2 * button.left, button.bottom + movie_height + 3};
}
