// The program's installation of the applet and web-area dialogs for the screen layouts and of the
// background painter for the screen view's page backgrounds (screen/pagebackground.h). Start-up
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

// The page background as the installed painter paints it: the background sample painter with the
// display's size.
bool PaintBackgroundWithDisplaySize(platform::gfx::Dc& dc, const VRect& rect, const BACKGROUND_INFO& background,
                                    const std::string& screen_folder);
