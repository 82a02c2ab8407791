// The print system's destinations: choosing one in the toolkit's print dialog, and telling a
// printer from the "print to file" destination. A job the toolkit runs without its dialog looks
// for its destination by name among the real printers only: for the file destination it waits
// for ever when there is no print server, or prints on another printer when there is one. So the
// program writes that file itself.
#pragma once

#include <string>

#include <wx/cmndata.h>

class wxWindow;

namespace platform::ui {

// Runs the toolkit's print dialog titled `title` over `parent`, starting from `data`: every
// printer of the print system and the "print to file" destination, with paper and orientation.
// After its print button the chosen destination, its settings (the output file included) and the
// paper replace `data`, which then has a destination of its own, and true is returned. Cancelled,
// closed or left without a destination: `data` is unchanged and false is returned.
bool ChoosePrinter(wxWindow* parent, const wxString& title, wxPrintData& data);

// Where the pages of a "print to file" destination go.
struct PrintFile {
  std::string path;    // the program's path of the file
  std::string format;  // "pdf", "ps" or "svg"
};

// True with the file when `data`'s destination is "print to file"; false for a printer.
bool PrintFileDestination(const wxPrintData& data, PrintFile& file);

// True when the print system lists `data`'s destination among its real printers within
// `milliseconds`; false when it does not (a print server gone away, a queue removed), so that a
// job is not started that would wait for it for ever. The toolkit's own events run meanwhile.
bool PrinterIsReachable(const wxPrintData& data, int milliseconds);

}  // namespace platform::ui
