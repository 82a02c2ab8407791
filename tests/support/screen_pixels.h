// Pixels read back from what a window shows on the display. Another program's window lying over
// this one would be read instead, so tests that read pixels carry "ReadFromTheScreen" in their
// names and run on a display of their own; the window's frame is still raised and its exposed
// area repainted before the read.
#pragma once

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/toplevel.h>
#include <wx/window.h>

namespace vt_test {

// The `width` x `height` pixels of `window`'s client area from (x, y).
inline wxImage ReadFromTheScreen(wxWindow* window, int x, int y, int width, int height) {
  if (wxWindow* top = wxGetTopLevelParent(window)) top->Raise();
  window->Update();
  wxYield();
  wxClientDC client(window);
  wxBitmap shot(width, height);
  wxMemoryDC memory(shot);
  memory.Blit(0, 0, width, height, &client, x, y);
  memory.SelectObject(wxNullBitmap);
  return shot.ConvertToImage();
}

}  // namespace vt_test
