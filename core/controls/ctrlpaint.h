// Painting and state rules of the two small self-drawn controls, a flat panel with one line of
// centred text (column headers, the colour choosers' text buttons) and a flat bitmap button with
// a pressed state (the colour swatches). The wx windows in gui/ only call these.
#pragma once

#include <optional>
#include <string>

#include "core/controls/ctrlcolours.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/dc.h"
#include "platform/types.h"

// What a panel shows: its colours, read once from the system when the panel is made, and its
// text in a point font of the face and size (tenths of a point).
struct PanelLookC {
  std::string face;  // CP932
  int size = 105;
  std::string text;  // CP932
  COLORREF textColour = 0;
  COLORREF lightColour = 0;
  COLORREF faceColour = 0;
  COLORREF shadowColour = 0;

  // The defaults of a new panel: "ＭＳ ゴシック" 10.5 points, no text, the given system colours.
  static PanelLookC Defaults(const CtrlColoursC& colours);
};

// Paints a panel of `size` pixels into `dc` (panel coordinates). `clip`, when given, is the part
// of the panel in which it may paint (the clip window's clip rectangle turned into panel
// coordinates): drawing is limited to its overlap with the device's clip box, and an empty
// overlap paints nothing. The text is centred; a text that cannot be measured is left out.
void PaintPanel(platform::gfx::Dc& dc, VSize size, const PanelLookC& look, const std::optional<VRect>& clip);

// The flat button's state: bit 0 the mouse is over it, bit 1 it is pressed.
class FlatButtonStateC {
 public:
  enum : int { kOver = 1, kPressed = 2 };

  int flags() const { return flags_; }
  // The pressed bit, 0 or 1.
  int GetCheck() const { return (flags_ & kPressed) ? 1 : 0; }
  // Pressed exactly when `state` is 1. True when the pressed bit changed (a repaint is due).
  bool SetCheck(int state);
  // Flips the pressed bit (a click).
  void Toggle() { flags_ ^= kPressed; }
  // Sets or clears the over bit; true when it changed.
  bool SetOver(bool over);

 private:
  int flags_ = 0;
};

// The light face of a pressed button: each of red, green and blue of `face` averaged with 255.
COLORREF LightFaceOf(COLORREF face);

// Paints a flat button of `size` pixels: face, edge by its state, and `bitmap` (may be null)
// centred and unscaled, cut at the button's right and bottom edges (a larger bitmap shows its
// top-left part).
void PaintFlatButton(platform::gfx::Dc& dc, VSize size, int flags, const CtrlColoursC& colours,
                     const platform::gfx::Bitmap* bitmap);
