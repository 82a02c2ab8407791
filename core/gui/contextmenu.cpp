/*
 * Builds a wx menu from the context menu tables and runs it as a pop-up of the application's top
 * window, with commands under their shifted wx ids.
 */
#include "core/gui/contextmenu.h"

#include <wx/app.h>
#include <wx/window.h>

#include "core/gui/commandid.h"

std::unique_ptr<wxMenu> LoadContextMenu(int kind, int index) {
  const ContextSubmenu* submenu = ContextSubmenuOf(kind, index);
  if (!submenu) return nullptr;
  auto menu = std::make_unique<wxMenu>();
  for (const ContextMenuItem& item : submenu->items) {
    if (item.command == 0)
      menu->AppendSeparator();
    else
      menu->Append(WxIdOfCommand(item.command), wxString::FromUTF8(item.text));
  }
  return menu;
}

bool TrackPopupMenu(wxMenu& menu, int screenX, int screenY) {
  wxWindow* main = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
  if (!main) return false;
  // PopupMenu takes its point in the window's client coordinates, so the screen point is converted
  // first.
  return main->PopupMenu(&menu, main->ScreenToClient(wxPoint(screenX, screenY)));
}

bool TrackContextMenu(int screenX, int screenY, int kind, int index) {
  std::unique_ptr<wxMenu> menu = LoadContextMenu(kind, index);
  return menu && TrackPopupMenu(*menu, screenX, screenY);
}
