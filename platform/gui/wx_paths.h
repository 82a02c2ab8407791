// Paths between the program's own form (CP932, "\" separators) and the wx strings of file names
// that the GUI hands to and takes from wx.
#pragma once

#include <string>

#include <wx/string.h>

namespace platform::ui {

// The native file name of an internal path; "" for an empty path or one without a native form.
wxString WxPathOf(const std::string& internal);
// The internal path of a native file name; "" when it has no internal form.
std::string InternalPathOf(const wxString& native);

}  // namespace platform::ui
