// A close button on the tab of a document window. The main window shows its document windows as
// the pages of a notebook whose tabs carry only the title; as in other GTK programs, each tab gets
// a button that closes its window.
#pragma once

#include <functional>

class wxWindow;

namespace platform::ui {

// Puts a close button after the title on the notebook tab of `page` (a window shown as a notebook
// page, such as a document window of the main window) and keeps it there whenever the tab's title
// is set anew; `close` runs when the button is pressed, on the GUI thread, and lives as long as
// the page. Nothing happens when `page` is not a notebook page.
void ShowTabCloseButton(wxWindow* page, std::function<void()> close);

}  // namespace platform::ui
