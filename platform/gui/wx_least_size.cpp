#include "platform/gui/wx_least_size.h"

#include <gtk/gtk.h>
#include <wx/textctrl.h>

namespace platform::ui {

wxSize LeastEditSize(wxTextCtrl* edit) {
  if (edit == nullptr || edit->GetHandle() == nullptr || !GTK_IS_ENTRY(edit->GetHandle())) return {0, 0};
  GtkWidget* widget = GTK_WIDGET(edit->GetHandle());
  GtkEntry* entry = GTK_ENTRY(widget);
  // The entry's least width counts a number of characters the edit asks to show; with one, what
  // is left is its frame, padding and the caret around one character.
  const int chars = gtk_entry_get_width_chars(entry);
  gtk_entry_set_width_chars(entry, 1);
  int width = 0;
  int height = 0;
  gtk_widget_get_preferred_width(widget, &width, nullptr);
  gtk_widget_get_preferred_height(widget, &height, nullptr);
  gtk_entry_set_width_chars(entry, chars);
  return {width, height};
}

}  // namespace platform::ui
