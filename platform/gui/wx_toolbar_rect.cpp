#include "platform/gui/wx_toolbar_rect.h"

#include <gtk/gtk.h>
#include <wx/toolbar.h>

namespace platform::ui {

namespace {

// The native tool bar inside the bar's widget (the widget itself, or its first tool bar child).
GtkToolbar* NativeToolbar(GtkWidget* widget) {
  if (!widget) return nullptr;
  if (GTK_IS_TOOLBAR(widget)) return GTK_TOOLBAR(widget);
  if (!GTK_IS_CONTAINER(widget)) return nullptr;
  GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
  GtkToolbar* found = nullptr;
  for (GList* child = children; child && !found; child = child->next)
    found = NativeToolbar(GTK_WIDGET(child->data));
  g_list_free(children);
  return found;
}

}  // namespace

wxRect ToolScreenRect(wxToolBar* bar, int id) {
  if (!bar) return wxRect();
  const int pos = bar->GetToolPos(id);
  if (pos == wxNOT_FOUND) return wxRect();
  GtkToolbar* toolbar = NativeToolbar(static_cast<GtkWidget*>(bar->GetHandle()));
  // The native bar holds one item per tool, separators and controls included, in the bar's order.
  GtkToolItem* item = toolbar ? gtk_toolbar_get_nth_item(toolbar, pos) : nullptr;
  if (!item || !gtk_widget_get_realized(GTK_WIDGET(item))) return wxRect();
  GtkAllocation allocation;
  gtk_widget_get_allocation(GTK_WIDGET(item), &allocation);
  GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(item));
  if (!window || allocation.width <= 1 || allocation.height <= 1) return wxRect();
  // A tool item has no window of its own: its allocation counts from its parent's window.
  int x = 0, y = 0;
  gdk_window_get_origin(window, &x, &y);
  if (!gtk_widget_get_has_window(GTK_WIDGET(item))) {
    x += allocation.x;
    y += allocation.y;
  }
  return wxRect(x, y, allocation.width, allocation.height);
}

}  // namespace platform::ui
