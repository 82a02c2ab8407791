/*
 * Lets the user pick a print destination in GTK's own dialog and answers questions about the one
 * held in a wxPrintData. ChoosePrinter seeds the dialog from the GtkPrintSettings inside the print
 * data and puts the result into a fresh one. PrintFileDestination reads the output file back from
 * those same settings, while PrinterIsReachable takes the printer's name from the wx side and
 * looks it up among GTK's printers. GTK runs its event loop inside both the dialog and the lookup,
 * so other handlers can run before either returns.
 */
#include "platform/gui/print_destination.h"

#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>

#include <memory>
#include <string>

#include <wx/gtk/print.h>
#include <wx/window.h>

#include "platform/fs/fs.h"

namespace platform::ui {

namespace {

wxGtkPrintNativeData* NativeOf(const wxPrintData& data) {
  // Null when the native data is of another kind; the callers test for it. The object still
  // belongs to `data`.
  return dynamic_cast<wxGtkPrintNativeData*>(data.GetNativeData());
}

void CopySetting(const gchar* key, const gchar* value, gpointer target) {
  gtk_print_settings_set(static_cast<GtkPrintSettings*>(target), key, value);
}

// The paper and orientation the settings carry, as the dialog's page setup.
GtkPageSetup* PageSetupOf(GtkPrintSettings* settings) {
  // The caller owns the returned setup and must unref it. Without a paper in the settings it keeps
  // GTK's default paper.
  GtkPageSetup* setup = gtk_page_setup_new();
  gtk_page_setup_set_orientation(setup, gtk_print_settings_get_orientation(settings));
  if (GtkPaperSize* paper = gtk_print_settings_get_paper_size(settings)) {
    gtk_page_setup_set_paper_size_and_default_margins(setup, paper);
    gtk_paper_size_free(paper);
  }
  return setup;
}

}  // namespace

bool ChoosePrinter(wxWindow* parent, const wxString& title, wxPrintData& data) {
  // Brings the native settings up to date with the wx fields first, since the dialog is filled
  // from the native side alone.
  data.ConvertToNative();
  wxGtkPrintNativeData* native = NativeOf(data);
  if (native == nullptr || native->GetPrintConfig() == nullptr) return false;
  GtkPrintSettings* settings = native->GetPrintConfig();
  GtkWindow* owner = nullptr;
  if (parent != nullptr && parent->GetHandle() != nullptr) {
    GtkWidget* top = gtk_widget_get_toplevel(static_cast<GtkWidget*>(parent->GetHandle()));
    if (GTK_IS_WINDOW(top)) owner = GTK_WINDOW(top);
  }
  GtkWidget* dialog = gtk_print_unix_dialog_new(title.utf8_str(), owner);
  GtkPrintUnixDialog* chooser = GTK_PRINT_UNIX_DIALOG(dialog);
  gtk_print_unix_dialog_set_settings(chooser, settings);
  GtkPageSetup* startSetup = PageSetupOf(settings);
  gtk_print_unix_dialog_set_page_setup(chooser, startSetup);
  g_object_unref(startSetup);
  gtk_print_unix_dialog_set_embed_page_setup(chooser, TRUE);
  gtk_print_unix_dialog_set_manual_capabilities(
      chooser, GtkPrintCapabilities(GTK_PRINT_CAPABILITY_GENERATE_PDF | GTK_PRINT_CAPABILITY_GENERATE_PS));
  gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
  const gint response = gtk_dialog_run(GTK_DIALOG(dialog));
  bool chosen = false;
  // The printer and the page setup below belong to the dialog, so they are used before it is
  // destroyed; `picked` is ours to unref.
  GtkPrinter* printer = gtk_print_unix_dialog_get_selected_printer(chooser);
  if (response == GTK_RESPONSE_OK && printer != nullptr) {
    GtkPrintSettings* picked = gtk_print_unix_dialog_get_settings(chooser);
    GtkPageSetup* pickedSetup = gtk_print_unix_dialog_get_page_setup(chooser);
    // With the page setup embedded, the paper and orientation chosen are read from it and written
    // into the settings, the only object copied on.
    gtk_print_settings_set_orientation(picked, gtk_page_setup_get_orientation(pickedSetup));
    gtk_print_settings_set_paper_size(picked, gtk_page_setup_get_paper_size(pickedSetup));
    gtk_print_settings_set_printer(picked, gtk_printer_get_name(printer));
    // A print data of its own: copies of `data` share their settings with it.
    wxPrintData fresh;
    wxGtkPrintNativeData* freshNative = NativeOf(fresh);
    if (freshNative != nullptr && freshNative->GetPrintConfig() != nullptr) {
      gtk_print_settings_foreach(picked, CopySetting, freshNative->GetPrintConfig());
      // Must follow the copy: it carries the native values into the wx fields, such as the printer
      // name PrinterIsReachable reads.
      fresh.ConvertFromNative();
      data = fresh;
      chosen = true;
    }
    g_object_unref(picked);
  }
  gtk_widget_destroy(dialog);
  return chosen;
}

bool PrintFileDestination(const wxPrintData& data, PrintFile& file) {
  wxGtkPrintNativeData* native = NativeOf(data);
  if (native == nullptr || native->GetPrintConfig() == nullptr) return false;
  // An output URI is what marks a file destination here. `file` is written only after both path
  // conversions succeed, so a false return leaves it untouched.
  const gchar* uri = gtk_print_settings_get(native->GetPrintConfig(), GTK_PRINT_SETTINGS_OUTPUT_URI);
  if (uri == nullptr) return false;
  gchar* native_path = g_filename_from_uri(uri, nullptr, nullptr);
  if (native_path == nullptr) return false;
  std::string path;
  const bool converted = platform::fs::FromNative(native_path, path);
  g_free(native_path);
  if (!converted) return false;
  const gchar* format = gtk_print_settings_get(native->GetPrintConfig(), GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT);
  file.path = path;
  file.format = format != nullptr ? format : "pdf";
  return true;
}

bool PrinterIsReachable(const wxPrintData& data, int milliseconds) {
  struct Search {
    std::string name;
    bool found = false;
    bool done = false;
  };
  auto search = std::make_shared<Search>();
  search->name = data.GetPrinterName().utf8_string();
  if (search->name.empty()) return false;
  // The search outlives this call when the time runs out first: the toolkit ends it later.
  auto* held = new std::shared_ptr<Search>(search);
  gtk_enumerate_printers(
      [](GtkPrinter* printer, gpointer data) -> gboolean {
        Search& s = **static_cast<std::shared_ptr<Search>*>(data);
        // Virtual printers are passed over, so "print to file" cannot match by name. Returning
        // true ends the enumeration early.
        if (!gtk_printer_is_virtual(printer) && s.name == gtk_printer_get_name(printer)) s.found = true;
        return s.found;
      },
      held,
      [](gpointer data) {
        auto* s = static_cast<std::shared_ptr<Search>*>(data);
        (*s)->done = true;
        // Frees only the enumeration's own reference; the waiting loop still holds `search` and
        // can read `done`.
        delete s;
      },
      FALSE);
  // The monotonic clock counts microseconds: 1500 ms become 1,500,000. Widening before the
  // multiplication keeps a long wait from overflowing int.
  const gint64 deadline = g_get_monotonic_time() + gint64{milliseconds} * 1000;
  while (!search->found && !search->done && g_get_monotonic_time() < deadline) {
    // Does not block, so the deadline is checked again even when no event arrives; an idle pass
    // sleeps 10 ms instead of spinning.
    if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(10000);
  }
  return search->found;
}

}  // namespace platform::ui
