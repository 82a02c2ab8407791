// Pixels read back from what a window shows on the display. All GUI test programs share one
// display, so another test's window may lie over this one: the window's frame is raised and its
// exposed area repainted before the read. Tests that read pixels so carry "FromTheScreen" in
// their names and do not run beside each other.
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
