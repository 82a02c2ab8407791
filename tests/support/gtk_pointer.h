// Pointer events sent straight into a native GTK widget's event handling, as the window system's
// would arrive there. Unlike a pointer moved on the display, nothing else on the display (windows
// of tests running beside, stacking, where the pointer stands) can take them.
#pragma once

namespace vt_test {

enum class GtkPointerKind { kMove, kPress, kRelease, kDoubleClick };

// Sends one event to `native_widget` (a GtkWidget*) at (x, y) in its own coordinates; `button`
// 1 left, 2 middle, 3 right (for a move: the button held, 0 for none). True when the widget took
// it (a handler stopped it).
bool SendGtkPointer(void* native_widget, GtkPointerKind kind, int button, int x, int y);

// The same event put through GTK's own dispatch at `gdk_window` (a GdkWindow*), which hands it to
// the widget that owns that window (a tree view's rows have a window of their own); `time` is the
// event's time in milliseconds (0: now). False when `gdk_window` is no window.
bool SendGtkPointerToWindow(void* gdk_window, GtkPointerKind kind, int button, int x, int y, unsigned time = 0);

}  // namespace vt_test
