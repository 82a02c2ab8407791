#include "platform/gui/wx_window_place.h"

#include <gtk/gtk.h>
#include <wx/toplevel.h>

#include <memory>

namespace platform::ui {

void OpenTopLevelWindowAt(wxTopLevelWindow* window, const wxPoint& at) {
  if (window == nullptr) return;
  auto pending = std::make_shared<bool>(true);
  window->Bind(wxEVT_SHOW, [window, at, pending](wxShowEvent& event) {
    event.Skip();
    if (!event.IsShown() || !*pending) return;
    *pending = false;
    if (window->IsMaximized() || window->IsFullScreen()) return;
    // wx keeps the position it was asked for and would see no change in Move(at); GTK is told
    // directly, and the window manager's answer comes back to wx as a move of the window.
    if (GTK_IS_WINDOW(window->GetHandle())) gtk_window_move(GTK_WINDOW(window->GetHandle()), at.x, at.y);
  });
}

wxRect FrameOnScreen(wxTopLevelWindow* window) {
  if (window == nullptr) return wxRect();
  GtkWidget* native = static_cast<GtkWidget*>(window->GetHandle());
  GdkWindow* shown = native != nullptr && gtk_widget_get_mapped(native) ? gtk_widget_get_window(native) : nullptr;
  if (shown == nullptr) return window->GetRect();
  GdkRectangle frame{};
  gdk_window_get_frame_extents(shown, &frame);
  if (frame.width <= 0 || frame.height <= 0) return window->GetRect();
  return wxRect(frame.x, frame.y, frame.width, frame.height);
}

void LayOutAtItsOwnSizeFirst(wxTopLevelWindow* window) {
  if (window == nullptr || window->IsShown() || !GTK_IS_WINDOW(window->GetHandle())) return;
  GtkWidget* native = static_cast<GtkWidget*>(window->GetHandle());
  if (gtk_widget_get_realized(native)) return;
  GtkAllocation now{};
  gtk_widget_get_allocation(native, &now);
  // GTK marks a window never laid out as -1,-1 1x1; wx widens that to its placeholder only when it
  // finds the mark, and GTK's realize then makes the native window at the allocation it finds.
  if (now.x != -1 || now.y != -1 || now.width != 1 || now.height != 1) return;
  // The size GTK is to ask the window manager for: the one wx gave the window.
  int width = 0, height = 0;
  gtk_window_get_size(GTK_WINDOW(native), &width, &height);
  if (width < 2 || height < 2) return;
  GtkAllocation own{0, 0, width, height};
  gtk_widget_set_allocation(native, &own);
}

}  // namespace platform::ui
