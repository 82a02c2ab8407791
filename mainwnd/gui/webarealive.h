// The live view of a web-area frame in the screen view: the hosted browser (WebBrowserC) as a
// child of the screen view's drawing area, behind the screen model's WebAreaLiveViewI. Start-up
// hands MakeWebBrowserLiveView to InstallProgramHooks.
#pragma once

#include <memory>

#include "screen/webareaframe.h"

// A browser window over the drawing area of `view` with the child id, at an empty rectangle; null
// when the view has no window or the browser cannot be made.
std::unique_ptr<WebAreaLiveViewI> MakeWebBrowserLiveView(VScreenC* view, int child_id);
