/*
 * Wraps the Cairo context behind a wx device context in the program's own Dc, giving it a size and
 * a resolution. The Dc draws through the context wx supplies, so the wx object has to outlive it.
 */
#include "platform/gui/wx_paint_dc.h"

#include <cairo.h>
#include <wx/window.h>

namespace platform::gfx {

std::unique_ptr<Dc> WindowPaintDc(wxPaintDC& paint) {
  auto* cr = static_cast<cairo_t*>(paint.GetImpl()->GetCairoContext());
  wxWindow* window = paint.GetWindow();
  if (cr == nullptr || window == nullptr) return nullptr;
  const wxSize size = window->GetClientSize();
  const wxSize dpi = window->GetDPI();
  auto dc = std::make_unique<Dc>(cr, size.x, size.y);
  dc->SetResolution(dpi.x > 0 ? dpi.x : 96, dpi.y > 0 ? dpi.y : 96);
  return dc;
}

std::unique_ptr<Dc> WxDcOver(wxDC& dc) {
  if (dc.GetImpl() == nullptr) return nullptr;
  auto* cr = static_cast<cairo_t*>(dc.GetImpl()->GetCairoContext());
  if (cr == nullptr) return nullptr;
  // A scaled page (a print preview's) covers more drawing units than device pixels.
  const wxSize device = dc.GetSize();
  // At a scale of 0.5, a page 400 device pixels wide gives 800 drawing units.
  const wxSize size(dc.DeviceToLogicalXRel(device.x), dc.DeviceToLogicalYRel(device.y));
  const wxSize ppi = dc.GetPPI();
  auto out = std::make_unique<Dc>(cr, size.x, size.y);
  out->SetResolution(ppi.x > 0 ? ppi.x : 96, ppi.y > 0 ? ppi.y : 96);
  return out;
}

}  // namespace platform::gfx
