// The message boxes of the program on wxWidgets: installed at start-up so that every message of
// the non-GUI code appears as a modal box over the main window.
#pragma once

#include <wx/string.h>

#include "platform/ui/message_ui.h"

namespace platform::ui {

// CP932 text as a wxString; bytes without a CP932 form show as replacement characters.
wxString ToWx(const std::string& cp932);
// A wxString as CP932; characters without a CP932 form are lost, so the result is "" then.
std::string FromWx(const wxString& text);

// A box without an owner is shown over the application's top window, but never over one that
// closes by itself (marked wxWS_EX_TRANSIENT, as the splash is) or is hidden: then it has none.
class WxMessageUi : public MessageUi {
 public:
  int ShowBox(const std::string& caption, const std::string& text, std::uint32_t style,
              OwnerWindow owner) override;
};

}  // namespace platform::ui
