// The upload item of the main window: it opens the learning server's instructor page, whose address
// the settings name ([System] "UploadURL" of "vtnedit.ini"), in the desktop's browser. The program
// itself sends nothing over the network; a missing or foreign address gets a message that points
// the author at the settings.
#pragma once

#include <functional>
#include <string>

#include "platform/ui/message_ui.h"

// True for an address that may be opened: it begins with "http" (exactly, at its first byte).
bool IsUploadAddress(const std::string& url);

// Hands the address to `open` (null: the desktop's browser, platform::process::OpenUrlInBrowser)
// as one argument when IsUploadAddress allows it; otherwise shows the address message over
// `owner`. True when the address was handed over and taken.
bool OpenUploadPage(const std::string& url, platform::ui::OwnerWindow owner,
                    const std::function<bool(const std::string&)>& open = {});

// OpenUploadPage with the address of the settings.
bool OpenConfiguredUploadPage(platform::ui::OwnerWindow owner);
