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
  // A widget not yet shown asks for no size at all; it is measured as shown and put back. Before
  // its window exists the theme's frame and padding are not counted yet: it is realized (with
  // its parents, unmapped) first.
  const bool visible = gtk_widget_get_visible(widget);
  if (!visible) gtk_widget_set_visible(widget, TRUE);
  if (!gtk_widget_get_realized(widget) && GTK_IS_WINDOW(gtk_widget_get_toplevel(widget))) gtk_widget_realize(widget);
  int width = 0;
  int height = 0;
  gtk_widget_get_preferred_width(widget, &width, nullptr);
  gtk_widget_get_preferred_height(widget, &height, nullptr);
  if (!visible) gtk_widget_set_visible(widget, FALSE);
  gtk_entry_set_width_chars(entry, chars);
  return {width, height};
}

}  // namespace platform::ui
