// Where a tool of a tool bar is on the screen. wx does not tell the rectangle of a tool of a
// native tool bar; pop-ups that open under a tool bar button (colour palettes, the variable list)
// need it.
#pragma once

#include <wx/gdicmn.h>

class wxToolBar;

namespace platform::ui {

// The screen rectangle of the tool with window id `id`; an empty rectangle when the bar has no
// such tool or it is not laid out on the screen.
wxRect ToolScreenRect(wxToolBar* bar, int id);

}  // namespace platform::ui
