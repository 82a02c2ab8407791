// Check boxes and radio buttons in dialogs laid out in dialog units. Such a dialog gives them rows
// of 10 units, which under a small font are lower than the toolkit draws its box or ring: GTK then
// clips the mark and warns on stderr each time it measures the control.
#pragma once

class wxWindow;

namespace platform::ui {

// Gives every check box and radio button inside `dialog` that is lower than its best height that
// height, centred on the row it was placed on; wider rows and other controls are left alone. Call
// it once the dialog's controls are placed, before it is shown.
void FitCheckMarksToTheirRows(wxWindow* dialog);

}  // namespace platform::ui
