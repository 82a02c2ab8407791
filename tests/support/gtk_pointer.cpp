/*
 * Synthetic pointer events are built in one place and delivered by two routes. Both entry points
 * check their untyped handle, have NewPointerEvent fill in a GdkEvent, dispatch it synchronously
 * and free it. SendGtkPointer emits it on the given widget and reports whether a handler took it,
 * while SendGtkPointerToWindow leaves GTK to find the widget from the window.
 */
#include "tests/support/gtk_pointer.h"

#include <gtk/gtk.h>

namespace vt_test {

namespace {

GdkEventType TypeOf(GtkPointerKind kind) {
  switch (kind) {
    case GtkPointerKind::kPress:
      return GDK_BUTTON_PRESS;
    case GtkPointerKind::kRelease:
      return GDK_BUTTON_RELEASE;
    case GtkPointerKind::kDoubleClick:
      // Only the double-press event itself; the ordinary presses and releases around a real double
      // click are separate calls.
      return GDK_2BUTTON_PRESS;
    case GtkPointerKind::kMove:
      break;
  }
  return GDK_MOTION_NOTIFY;
}

// A new pointer event on `window` at (x, y) in its coordinates, as the window system sends it.
GdkEvent* NewPointerEvent(GdkWindow* window, GtkPointerKind kind, int button, int x, int y, guint32 time) {
  const GdkEventType type = TypeOf(kind);
  GdkEvent* event = gdk_event_new(type);
  GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(window));
  gdk_event_set_device(event, gdk_seat_get_pointer(seat));
  // Any other button number gives an empty mask, so a move with button 0 reports nothing held.
  const guint held = button == 1 ? GDK_BUTTON1_MASK : button == 2 ? GDK_BUTTON2_MASK : button == 3 ? GDK_BUTTON3_MASK : 0;
  int rootX = 0, rootY = 0;
  gdk_window_get_root_coords(window, x, y, &rootX, &rootY);
  if (type == GDK_MOTION_NOTIFY) {
    // gdk_event_free drops a reference to the event's window, so the event must own one; otherwise
    // the widget's window would lose a reference with each event sent.
    event->motion.window = GDK_WINDOW(g_object_ref(window));
    event->motion.send_event = TRUE;
    event->motion.time = time;
    event->motion.x = x;
    event->motion.y = y;
    event->motion.x_root = rootX;
    event->motion.y_root = rootY;
    event->motion.state = held;
  } else {
    event->button.window = GDK_WINDOW(g_object_ref(window));
    event->button.send_event = TRUE;
    event->button.time = time;
    event->button.x = x;
    event->button.y = y;
    event->button.x_root = rootX;
    event->button.y_root = rootY;
    event->button.button = static_cast<guint>(button);
    // The state before the event: a release (and the second press) comes with the button held.
    event->button.state = type == GDK_BUTTON_PRESS ? 0 : held;
  }
  return event;
}

}  // namespace

bool SendGtkPointer(void* native_widget, GtkPointerKind kind, int button, int x, int y) {
  if (!native_widget || !GTK_IS_WIDGET(native_widget)) return false;
  GtkWidget* widget = GTK_WIDGET(native_widget);
  GdkWindow* window = gtk_widget_get_window(widget);
  // A widget that is not yet realized can have no window.
  if (!window) return false;
  GdkEvent* event = NewPointerEvent(window, kind, button, x, y, GDK_CURRENT_TIME);
  const bool taken = gtk_widget_event(widget, event);
  gdk_event_free(event);
  return taken;
}

bool SendGtkPointerToWindow(void* gdk_window, GtkPointerKind kind, int button, int x, int y, unsigned time) {
  if (!gdk_window || !GDK_IS_WINDOW(gdk_window)) return false;
  GdkEvent* event = NewPointerEvent(GDK_WINDOW(gdk_window), kind, button, x, y, time);
  // gtk_main_do_event returns nothing, so true below means dispatched, not handled.
  gtk_main_do_event(event);
  gdk_event_free(event);
  return true;
}

}  // namespace vt_test
