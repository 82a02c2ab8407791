// Where a top-level window opens under a window manager. wx on GTK makes a new window's native
// window before showing it, asks the window manager for its frame's sizes and shows the window
// once the answer is in; the position asked for meanwhile does not reach the window manager,
// which then places the window as it likes (openbox: at the top left corner). The position is
// asked for again as the window is shown.
#pragma once

#include <wx/gdicmn.h>

class wxTopLevelWindow;

namespace platform::ui {

// Makes `window`'s frame (its outer corner, the window manager's border included, as wx's
// GetRect counts it) open at `at`, in screen pixels, when it is first shown. A window that is
// maximized or full screen by then is left where the window manager puts it; later shows and
// moves are not touched.
void OpenTopLevelWindowAt(wxTopLevelWindow* window, const wxPoint& at);

// Makes `window`'s first layout use the size it has now instead of wx's 2 x 1 placeholder; call it
// once the window has its size, just before it is first shown. While wx waits for the window
// manager's answer it realizes the window at that placeholder, and GTK then lays the contents out
// in it: a menu bar does not fit (a Gtk-CRITICAL on stderr), and the window passes through its
// least size on the way to its own, which a loaded machine may leave it at. A window that is
// shown, realized or already laid out is left alone.
void LayOutAtItsOwnSizeFirst(wxTopLevelWindow* window);

// Where `window`'s frame lies on the screen as the window manager drew it: its outer corner and
// outer size, the border included, read from the window system itself. wx's GetRect counts the
// border in only once it has learnt the border's sizes, which may come after the window's moves
// were reported: the place stored from it could then be the inner corner, and the window would
// open lower at every other start. A window not shown on the screen gives GetRect.
wxRect FrameOnScreen(wxTopLevelWindow* window);

}  // namespace platform::ui
