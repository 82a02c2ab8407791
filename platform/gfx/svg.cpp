#include "platform/gfx/svg.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/dynlib/library.h"
#include "platform/gfx/dc.h"

namespace platform::gfx {
namespace {

// The SVG library is opened by the first drawing of an SVG document, not at the program's
// start-up: it is large, and most sessions never draw one. The file of the major version whose
// interface the header describes.
constexpr const char kSvgLibrary[] = "librsvg-2.so.2";

// The library's functions that are called, looked up once; all stay null when the library or any
// of them is missing, and nothing is drawn then.
struct SvgLibrary {
  decltype(&::rsvg_handle_new_from_data) newFromData = nullptr;
  decltype(&::rsvg_handle_get_intrinsic_size_in_pixels) intrinsicSize = nullptr;
  decltype(&::rsvg_handle_render_document) renderDocument = nullptr;
};

const SvgLibrary& Rsvg() {
  using platform::dynlib::Bind;
  return platform::dynlib::CallsOnce<SvgLibrary>(kSvgLibrary, [](platform::dynlib::Library& library, SvgLibrary& found) {
    return Bind(library, "rsvg_handle_new_from_data", found.newFromData) &&
           Bind(library, "rsvg_handle_get_intrinsic_size_in_pixels", found.intrinsicSize) &&
           Bind(library, "rsvg_handle_render_document", found.renderDocument);
  });
}

// Cairo keeps device coordinates in 24.8 fixed point: geometry far beyond about ±8 million units
// wraps around, and stroking it can take hours (a metafile of a few hundred bytes with coordinates
// near 2^31 did). Documents that would put a number beyond this on the device are not drawn.
constexpr double kMaxDeviceCoordinate = 4e6;

// The largest magnitude among the numbers inside the document's tags (attribute values: sizes,
// path data, transforms). Text between tags and numbers inside words or encoded data (a digit
// run after a letter, as in base64) are not geometry and are passed over.
double LargestNumberInTags(std::string_view svg) {
  double largest = 0;
  bool in_tag = false;
  for (std::size_t i = 0; i < svg.size(); ++i) {
    const char c = svg[i];
    // Element tags only: declarations ("<!DOCTYPE ... svg-20001102.dtd") and processing
    // instructions hold no geometry.
    if (c == '<') in_tag = i + 1 < svg.size() && svg[i + 1] != '!' && svg[i + 1] != '?';
    if (c == '>') in_tag = false;
    if (!in_tag || c < '0' || c > '9') continue;
    const auto word_char = [&](std::size_t k) {
      const unsigned char b = static_cast<unsigned char>(svg[k]);
      return std::isalnum(b) || b == '+' || b == '/' || b == '=' || b == '.' || b == '#' || b == '_';
    };
    // A digit run after a letter, a dot or a code character, or after a hyphen inside a word, is
    // part of a name, an address or encoded data.
    bool starts_number = i == 0 || !word_char(i - 1);
    if (starts_number && i >= 2 && svg[i - 1] == '-' && word_char(i - 2)) starts_number = false;
    std::size_t end = i;
    while (end < svg.size() && svg[end] >= '0' && svg[end] <= '9') ++end;
    if (starts_number) {
      // Only the digits before the point matter for the magnitude.
      double value = 0;
      for (std::size_t k = i; k < end && value < 1e300; ++k) value = value * 10 + (svg[k] - '0');
      largest = std::max(largest, value);
    }
    i = end - 1;
  }
  return largest;
}

}  // namespace

bool DrawSvg(Dc& dc, std::string_view svg, int x, int y, int width, int height) {
  cairo_t* cr = dc.cairo();
  if (!cr || svg.empty() || width == 0 || height == 0) return false;
  const SvgLibrary& rsvg = Rsvg();
  if (!rsvg.newFromData) return false;
  GError* error = nullptr;
  RsvgHandle* handle =
      rsvg.newFromData(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
  if (!handle) {
    if (error) g_error_free(error);
    return false;
  }
  gdouble iw = 0, ih = 0;
  bool ok = rsvg.intrinsicSize(handle, &iw, &ih) && iw > 0 && ih > 0;
  if (ok) {
    const double scale = std::max({std::abs(width / iw), std::abs(height / ih), 1.0});
    ok = LargestNumberInTags(svg) * scale <= kMaxDeviceCoordinate;
  }
  if (ok) {
    // The device context keeps its clip applied to its Cairo context; only the origin is added.
    const VPoint at = dc.LPtoDP({x, y});
    cairo_save(cr);
    cairo_translate(cr, at.x, at.y);
    cairo_scale(cr, width / iw, height / ih);
    RsvgRectangle viewport{0, 0, iw, ih};
    ok = rsvg.renderDocument(handle, cr, &viewport, &error);
    cairo_restore(cr);
    if (error) g_error_free(error);
  }
  g_object_unref(handle);
  return ok;
}

}  // namespace platform::gfx
