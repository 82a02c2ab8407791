#include "platform/gui/print_destination.h"

#include <gtest/gtest.h>

#include <wx/cmndata.h>

#include "tests/support/wx_session.h"

// A destination the print system does not list is reported unreachable once the time is up,
// instead of a job waiting for it for ever; so is a print data without any destination, and the
// file destination, which is no printer.
TEST(PrintDestination, AMissingPrinterIsUnreachableWithinTheTime) {
  vt_test::WxSession wx;
  ASSERT_TRUE(wx.started());
  for (const char* name : {"", "No such printer here", "Print to File"}) {
    SCOPED_TRACE(name);
    wxPrintData data;
    data.SetPrinterName(wxString::FromUTF8(name));
    EXPECT_FALSE(platform::ui::PrinterIsReachable(data, 1500));
  }
}
