#include "platform/gui/wx_window_place.h"

#include <gtk/gtk.h>
#include <wx/frame.h>
#include <wx/menu.h>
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

void HoldMenuBarUntilShown(wxTopLevelWindow* window) {
  auto* frame = dynamic_cast<wxFrame*>(window);
  wxMenuBar* bar = frame ? frame->GetMenuBar() : nullptr;
  if (bar == nullptr || frame->IsShown() || !GTK_IS_WIDGET(bar->GetHandle())) return;
  GtkWidget* native = static_cast<GtkWidget*>(bar->GetHandle());
  if (!gtk_widget_get_visible(native)) return;
  // The menu bar is left out of the placeholder layout and comes back once the window is shown.
  gtk_widget_hide(native);
  auto pending = std::make_shared<bool>(true);
  frame->Bind(wxEVT_SHOW, [native, pending](wxShowEvent& event) {
    event.Skip();
    if (!event.IsShown() || !*pending) return;
    *pending = false;
    gtk_widget_show(native);
  });
}

}  // namespace platform::ui
