/*
 * Forwards text and style unchanged to the current message UI.
 */
#include "markup/screenfiles/filenotice.h"

#include "platform/ui/message_ui.h"

void ShowFileNotice(const std::string& text, std::uint32_t style) {
  platform::ui::CurrentMessageUi().ShowBox("Veltrin", text, style, nullptr);
}
