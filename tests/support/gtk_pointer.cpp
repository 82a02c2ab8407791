#include "tests/support/gtk_pointer.h"

#include <gtk/gtk.h>

namespace vt_test {

bool SendGtkPointer(void* native_widget, GtkPointerKind kind, int button, int x, int y) {
  if (!native_widget || !GTK_IS_WIDGET(native_widget)) return false;
  GtkWidget* widget = GTK_WIDGET(native_widget);
  GdkWindow* window = gtk_widget_get_window(widget);
  if (!window) return false;
  GdkEventType type = GDK_MOTION_NOTIFY;
  if (kind == GtkPointerKind::kPress) type = GDK_BUTTON_PRESS;
  if (kind == GtkPointerKind::kRelease) type = GDK_BUTTON_RELEASE;
  if (kind == GtkPointerKind::kDoubleClick) type = GDK_2BUTTON_PRESS;
  GdkEvent* event = gdk_event_new(type);
  GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(window));
  gdk_event_set_device(event, gdk_seat_get_pointer(seat));
  const guint held = button == 1 ? GDK_BUTTON1_MASK : button == 2 ? GDK_BUTTON2_MASK : button == 3 ? GDK_BUTTON3_MASK : 0;
  int rootX = 0, rootY = 0;
  gdk_window_get_root_coords(window, x, y, &rootX, &rootY);
  if (type == GDK_MOTION_NOTIFY) {
    event->motion.window = GDK_WINDOW(g_object_ref(window));
    event->motion.send_event = TRUE;
    event->motion.time = GDK_CURRENT_TIME;
    event->motion.x = x;
    event->motion.y = y;
    event->motion.x_root = rootX;
    event->motion.y_root = rootY;
    event->motion.state = held;
  } else {
    event->button.window = GDK_WINDOW(g_object_ref(window));
    event->button.send_event = TRUE;
    event->button.time = GDK_CURRENT_TIME;
    event->button.x = x;
    event->button.y = y;
    event->button.x_root = rootX;
    event->button.y_root = rootY;
    event->button.button = static_cast<guint>(button);
    // The state before the event: a release (and the second press) comes with the button held.
    event->button.state = type == GDK_BUTTON_PRESS ? 0 : held;
  }
  const bool taken = gtk_widget_event(widget, event);
  gdk_event_free(event);
  return taken;
}

}  // namespace vt_test
