/*
 * Walks a dialog's window tree and heightens check boxes and radio buttons that are too low.
 */
#include "platform/gui/wx_dialog_rows.h"

#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/window.h>

namespace platform::ui {

void FitCheckMarksToTheirRows(wxWindow* dialog) {
  for (wxWindow* child : dialog->GetChildren()) {
    if (dynamic_cast<wxCheckBox*>(child) != nullptr || dynamic_cast<wxRadioButton*>(child) != nullptr) {
      const wxRect row = child->GetRect();
      const int best = child->GetBestSize().y;
      // A row 16 high at y 40 with best height 22 becomes 22 high at y 37.
      if (row.height < best) child->SetSize(row.x, row.y - (best - row.height) / 2, row.width, best);
    } else {
      FitCheckMarksToTheirRows(child);
    }
  }
}

}  // namespace platform::ui
