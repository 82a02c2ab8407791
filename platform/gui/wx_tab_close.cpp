#include "platform/gui/wx_tab_close.h"

#include <gtk/gtk.h>
#include <wx/window.h>

#include <string>
#include <utility>

namespace platform::ui {

namespace {

// The key under which a page keeps its close action, and under which our tab box is marked.
const char kCloseKey[] = "vt-tab-close";

void OnCloseClicked(GtkButton*, gpointer page) {
  auto* close = static_cast<std::function<void()>*>(g_object_get_data(G_OBJECT(page), kCloseKey));
  if (close && *close) (*close)();
}

// Replaces the page's tab by a box of its title and the close button, unless the tab is that box
// already (our own replacement reports itself here too).
void WrapTab(GtkNotebook* notebook, GtkWidget* page) {
  GtkWidget* tab = gtk_notebook_get_tab_label(notebook, page);
  if (tab && g_object_get_data(G_OBJECT(tab), kCloseKey)) return;
  const gchar* text = gtk_notebook_get_tab_label_text(notebook, page);
  const std::string title = text ? text : "";
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 4);
  g_object_set_data(G_OBJECT(box), kCloseKey, page);
  GtkWidget* label = gtk_label_new(title.c_str());
  gtk_box_pack_start(GTK_BOX(box), label, TRUE, TRUE, 0);
  GtkWidget* button = gtk_button_new_from_icon_name("window-close-symbolic", GTK_ICON_SIZE_MENU);
  gtk_button_set_relief(GTK_BUTTON(button), GTK_RELIEF_NONE);
  gtk_widget_set_focus_on_click(button, FALSE);
  // "閉じる"
  gtk_widget_set_tooltip_text(button, "\xe9\x96\x89\xe3\x81\x98\xe3\x82\x8b");
  g_signal_connect(button, "clicked", G_CALLBACK(OnCloseClicked), page);
  gtk_box_pack_start(GTK_BOX(box), button, FALSE, FALSE, 0);
  gtk_widget_show_all(box);
  gtk_notebook_set_tab_label(notebook, page, box);
}

// The toolkit sets a new plain label whenever the window's title changes: the button goes back on.
void OnTabLabelChanged(GtkWidget* page, GParamSpec*, gpointer) {
  GtkWidget* parent = gtk_widget_get_parent(page);
  if (parent && GTK_IS_NOTEBOOK(parent)) WrapTab(GTK_NOTEBOOK(parent), page);
}

void DeleteClose(gpointer close) { delete static_cast<std::function<void()>*>(close); }

}  // namespace

void ShowTabCloseButton(wxWindow* page, std::function<void()> close) {
  if (!page) return;
  auto* widget = static_cast<GtkWidget*>(page->GetHandle());
  GtkWidget* parent = widget ? gtk_widget_get_parent(widget) : nullptr;
  if (!parent || !GTK_IS_NOTEBOOK(parent)) return;
  const bool hooked = g_object_get_data(G_OBJECT(widget), kCloseKey) != nullptr;
  g_object_set_data_full(G_OBJECT(widget), kCloseKey, new std::function<void()>(std::move(close)), DeleteClose);
  if (!hooked) g_signal_connect(widget, "child-notify::tab-label", G_CALLBACK(OnTabLabelChanged), nullptr);
  WrapTab(GTK_NOTEBOOK(parent), widget);
}

}  // namespace platform::ui
