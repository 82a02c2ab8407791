// Scroll-bar events of wx as the scroll codes the views and editors take.
#pragma once

#include <wx/event.h>

// The scroll code of a wx scroll event's type; SB_NONE for a type that is no scroll request.
int ScrollCodeOf(wxEventType type);
