#include "platform/gui/pointer_diverter.h"

#include <gtk/gtk.h>

namespace platform::gui {

namespace {

void FillState(PointerEvent& event, guint state) {
  event.left_down = (state & GDK_BUTTON1_MASK) != 0;
  event.middle_down = (state & GDK_BUTTON2_MASK) != 0;
  event.right_down = (state & GDK_BUTTON3_MASK) != 0;
  event.shift = (state & GDK_SHIFT_MASK) != 0;
  event.control = (state & GDK_CONTROL_MASK) != 0;
  event.alt = (state & GDK_MOD1_MASK) != 0;
}

// The button's own flag after a press (down) or a release (up); GTK reports the state before.
void SetButton(PointerEvent& event, int button, bool down) {
  if (button == 1) event.left_down = down;
  if (button == 2) event.middle_down = down;
  if (button == 3) event.right_down = down;
}

gboolean OnButton(GtkWidget*, GdkEventButton* native, gpointer data) {
  PointerEvent event;
  FillState(event, native->state);
  event.button = static_cast<int>(native->button);
  event.x = static_cast<int>(native->x);
  event.y = static_cast<int>(native->y);
  switch (native->type) {
    case GDK_BUTTON_PRESS:
      event.kind = PointerEvent::kPress;
      SetButton(event, event.button, true);
      break;
    case GDK_2BUTTON_PRESS:
      event.kind = PointerEvent::kDoubleClick;
      SetButton(event, event.button, true);
      break;
    case GDK_BUTTON_RELEASE:
      event.kind = PointerEvent::kRelease;
      SetButton(event, event.button, false);
      break;
    default:
      return TRUE;  // a triple click: nothing to tell, and the page must not see it either
  }
  // Buttons beyond the three that the editor knows are stopped and not told.
  if (event.button >= 1 && event.button <= 3) static_cast<const PointerDiverter*>(data)->Deliver(event);
  return TRUE;
}

gboolean OnMotion(GtkWidget*, GdkEventMotion* native, gpointer data) {
  PointerEvent event;
  FillState(event, native->state);
  event.kind = PointerEvent::kMove;
  event.x = static_cast<int>(native->x);
  event.y = static_cast<int>(native->y);
  static_cast<const PointerDiverter*>(data)->Deliver(event);
  return TRUE;
}

gboolean OnCrossing(GtkWidget*, GdkEventCrossing*, gpointer) { return TRUE; }

}  // namespace

PointerDiverter::PointerDiverter(void* native_widget, Sink sink) : sink_(std::move(sink)) {
  if (!native_widget || !GTK_IS_WIDGET(native_widget)) return;
  widget_ = native_widget;
  GObject* object = G_OBJECT(widget_);
  g_object_add_weak_pointer(object, &widget_);
  // The widget must ask for the events the handlers stop (a web view does already).
  gtk_widget_add_events(GTK_WIDGET(widget_), GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                                 GDK_ENTER_NOTIFY_MASK | GDK_LEAVE_NOTIFY_MASK);
  // Connected before the widget's own class handlers run (these signals run last), and
  // returning TRUE ends the emission: the engine never sees the event.
  handlers_[0] = g_signal_connect(object, "button-press-event", G_CALLBACK(OnButton), this);
  handlers_[1] = g_signal_connect(object, "button-release-event", G_CALLBACK(OnButton), this);
  handlers_[2] = g_signal_connect(object, "motion-notify-event", G_CALLBACK(OnMotion), this);
  handlers_[3] = g_signal_connect(object, "enter-notify-event", G_CALLBACK(OnCrossing), this);
  handlers_[4] = g_signal_connect(object, "leave-notify-event", G_CALLBACK(OnCrossing), this);
}

PointerDiverter::~PointerDiverter() {
  if (!widget_) return;
  GObject* object = G_OBJECT(widget_);
  for (unsigned long handler : handlers_)
    if (handler) g_signal_handler_disconnect(object, handler);
  g_object_remove_weak_pointer(object, &widget_);
}

}  // namespace platform::gui
