// The program's installation of the applet and web-area dialogs for the screen layouts. Start-up
// installs them, exit removes them; a hook that meanwhile holds something else keeps it.
#pragma once

#include <string>

#include "markup/screenfiles/htmlobj.h"
#include "platform/types.h"

namespace platform::gfx {
class Dc;
}  // namespace platform::gfx

void InstallAreaDialogs();
void RemoveAreaDialogs();

// The page background as the program paints it: the background sample painter with the display's
// size. Start-up hands it to the program hooks, which install it for the screen view's page
// backgrounds (screen/pagebackground.h).
bool PaintBackgroundWithDisplaySize(platform::gfx::Dc& dc, const VRect& rect, const BACKGROUND_INFO& background,
                                    const std::string& screen_folder);
