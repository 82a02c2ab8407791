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

}  // namespace platform::ui
