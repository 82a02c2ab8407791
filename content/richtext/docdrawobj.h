// The drawing objects of a laid-out rich text: one per background, area frame piece, underline,
// line-break mark, separator rule and text run. A document collects them for a paint, the painter
// gives each the size of its drawing area and draws them in order.
#pragma once

#include <string>

#include "core/fontinfo.h"
#include "platform/types.h"

class VCoordC;
namespace platform::gfx {
class Dc;
}

class DPDrawObjC {
 public:
  // Kinds, in drawing order: a list of objects keeps all backgrounds first and all text last.
  enum : int {
    kBackground = 0,
    kAreaFrame = 1,        // the solid part of a text area's frame
    kAreaFrameDotted = 2,  // its dotted part, made together with kAreaFrame
    kUnderline = 3,
    kLineBreakMark = 4,
    kSeparatorRule = 5,
    kText = 6,
  };

  // How text objects are drawn: plain, or as answer choices with a check box or a radio button
  // before each paragraph (the text moves 20 units along the line).
  enum : int {
    kPlain = 0,
    kCheckBoxes = 1,
    kRadioButtons = 2,
  };

  virtual ~DPDrawObjC() = default;

  // Draws the object by its kind. With vertical writing the layout is turned a quarter right
  // within the extent first; the coordinate object, when set, converts to device pixels.
  void Draw(platform::gfx::Dc& dc, int mode) const;

  // Converts layout units to device pixels when drawn; null means the rectangle already is in
  // device pixels. Not owned.
  const VCoordC* coord = nullptr;
  VRect rect;  // layout coordinates
  int kind = kText;
  bool vertical = false;
  // The drawing area's size, set by the painter; vertical writing turns coordinates with the
  // width.
  int extent_width = 0;
  int extent_height = 0;
  FONT_INFO font;  // text objects
  std::string text;
  bool left_edge = false;   // area frames: the area opens on this line
  bool right_edge = false;  // area frames: the area closes on this line
  COLORREF colour = 0xFFFFFF;
  // Text objects: the first text after the start or after a line break (answer choices draw a
  // check box or radio button before it).
  bool first_of_paragraph = false;
};
