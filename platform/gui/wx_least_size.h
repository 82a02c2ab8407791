// The least size the toolkit can draw a one-line edit in: its frame, its padding and one line of
// its text. Given less, GTK squeezes the text out of sight and says so on stderr ("Negative
// content width"); controls that place an edit over something smaller (a grid's cell) grow it to
// this size first.
#pragma once

#include <wx/gdicmn.h>

class wxTextCtrl;

namespace platform::ui {

// The least size of the single-line `edit` (created, with its font set); (0, 0) when it has no
// native widget.
wxSize LeastEditSize(wxTextCtrl* edit);

}  // namespace platform::ui
