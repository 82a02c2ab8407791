// Drawing on a window from its paint handler. GTK paints windows through Cairo, double-buffered by
// the toolkit itself; the device context made here draws through the toolkit's context of the
// paint, so the views draw with the same device-context operations on screen as in memory.
#pragma once

#include <memory>

#include <wx/dcclient.h>

#include "platform/gfx/dc.h"

namespace platform::gfx {

// A device context over `paint`, the paint DC of a window's paint handler: it covers the window's
// client area and takes the window's resolution (96 dots per inch when the window reports none).
// It must go away before `paint` does. Null when the toolkit gives the paint DC no Cairo context.
std::unique_ptr<Dc> WindowPaintDc(wxPaintDC& paint);

// A device context over any wx device context that draws through Cairo (a printer's page, a print
// preview's page): its size in the wx context's drawing units (its device pixels unless a scale
// was set on it) and its resolution. Null without a Cairo context.
std::unique_ptr<Dc> WxDcOver(wxDC& dc);

}  // namespace platform::gfx
