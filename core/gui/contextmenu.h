// Showing the context menus of core/contextmenus.h. Any window may use them: the pop-up is
// owned by the main window, and the command chosen goes to the main window as a menu command,
// from where it reaches the active view like any other command.
//
//   TrackContextMenu(screenX, screenY, kContextMenuTextAreas, hasSelection ? 0 : 1);
//
// or, to change a pop-up before it shows (an item left out, one greyed):
//
//   if (auto menu = LoadContextMenu(kContextMenuDrawing, 0)) {
//     if (!clipboardHasDrawing) menu->Destroy(WxIdOfCommand(kCommandPasteAtPoint));
//     TrackPopupMenu(*menu, screenX, screenY);
//   }
#pragma once

#include <memory>

#include <wx/menu.h>

#include "core/contextmenus.h"

// The pop-up `index` of menu `kind` as a wx menu whose item ids are WxIdOfCommand of the
// commands; null for a kind outside 0-4 or an index outside the kind's pop-ups.
std::unique_ptr<wxMenu> LoadContextMenu(int kind, int index);
// Shows the menu at a screen point over the main window (tracked until it closes). False when
// there is no main window.
bool TrackPopupMenu(wxMenu& menu, int screenX, int screenY);
// LoadContextMenu, then TrackPopupMenu; false for a bad kind or index (nothing shows).
bool TrackContextMenu(int screenX, int screenY, int kind, int index);
