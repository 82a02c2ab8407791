// The direct drawing side of the redraw benchmarks lays out its text with the options the
// program's fonts use (grey antialiasing, no hinting, whole-pixel advances at 96 dots per inch),
// so that both sides draw the same pixels' worth of text.
#pragma once

#include <cairo.h>
#include <pango/pangocairo.h>

inline void UseProgramTextOptions(PangoContext* context) {
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
  pango_cairo_context_set_font_options(context, options);
  cairo_font_options_destroy(options);
  pango_cairo_context_set_resolution(context, 96);
}

inline void UseProgramTextOptions(PangoLayout* layout) {
  UseProgramTextOptions(pango_layout_get_context(layout));
  pango_layout_context_changed(layout);
}
