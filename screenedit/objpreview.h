// The rules of the object preview: which way a media file is shown (by its extension), where a
// picture sits in its scrollable content, how the preview's scroll bars are set and stepped, and
// how the preview dialog fits itself and the preview window around the Close button and a movie.
// The window (gui/objpreviewwnd.h) and the dialog (gui/objpreviewdlg.h) only apply these.
#pragma once

#include <string>

#include "platform/types.h"

// How a file is shown. A Flash file has no player here: it takes the fallback like an unknown
// kind, and so does a file without an extension.
enum ObjPreviewKind : int {
  kPreviewNone = -1,     // handed to the desktop's opener
  kPreviewPicture = 0,   // bmp, jpg, jpeg, png, wmf, emf: rendered once and scrolled
  kPreviewAnimation = 1, // gif: played as an animation
  kPreviewMovie = 2,     // avi, mpg, mpeg, mov, qt, ... : played by the media control
};

// The kind by the extension, compared without regard to case.
int GetPreviewKind(const std::string& path);

// The rendered content of a picture preview: the picture at its natural size, 10 pixels from the
// left and 15 from the top, on a content of (w + 20) x (h + 30).
struct PreviewContent {
  int width = 0;
  int height = 0;
  VRect image;
};
PreviewContent PictureContent(int image_width, int image_height);

// One scroll bar of the picture preview: range 0 .. max, page, and whether it shows and is
// enabled. The horizontal bar disappears when the content fits; the vertical bar stays, disabled.
struct PreviewBar {
  int max = 0;
  int page = 0;
  bool shown = false;
  bool enabled = false;
};
struct PreviewBars {
  PreviewBar horizontal;
  PreviewBar vertical;
};
PreviewBars PictureBars(int content_width, int content_height, int client_width, int client_height);

// A line step: 1 for a page under 16 pixels, else an eighth of the page. A page step is 7 lines.
int PreviewLineStep(int page);
// The position after a scroll request (core/scrollcodes.h) on a bar of range minimum .. maximum;
// the thumb's position for the thumb requests; unchanged for the end of a scroll and unknown codes.
int PreviewScrollPosition(int code, int minimum, int maximum, int page, int position, int thumb);

// The part of the content copied to the client's top-left corner from scroll position (x, y):
// as much as the client holds and the content has left; never negative.
VSize PreviewVisibleSize(int client_width, int client_height, int content_width, int content_height, int x, int y);

// ---- The preview dialog --------------------------------------------------------------------------

// Where the preview window goes at first: below the Close button (`button`, client coordinates),
// from its left edge L, filling the client area but for L at each side and 2 pixels at the bottom.
// Width and height are never negative.
VRect PreviewInitialRect(const VRect& button, int client_width, int client_height);
// The preview window's size after the dialog's client area became cx x cy, its top-left corner
// (L, T) staying: (cx - 2L) x (cy - T - 2), never negative.
VSize PreviewResizedSize(VPoint top_left, int client_width, int client_height);
// The dialog's window size for a movie of w x h: w + 2L across, B + h + 3 down, L and B the Close
// button's left and bottom edges.
VSize PreviewMovieDialogSize(const VRect& button, int movie_width, int movie_height);
