// Colour lists used as palettes: the program's own fixed 256-colour palette, and the nearest-entry
// search that maps a colour onto a palette.
#pragma once

#include <vector>

#include "platform/types.h"

// The program's 256-colour palette, used for palette indices that a DIB's own colour table does
// not cover. Fixed forever (pictures already written depend on it): the 16 basic colours, a
// 6 x 6 x 6 colour cube (levels 0, 95, 135, 175, 215, 255, red slowest) and 24 greys from 8 to 238.
const std::vector<COLORREF>& GetHalftoneColors();

// The index of the palette entry nearest to `color` (smallest sum of squared differences of red,
// green and blue; the first of equally near entries); -1 for an empty palette.
int PaletteIndexOf(const std::vector<COLORREF>& palette, COLORREF color);
