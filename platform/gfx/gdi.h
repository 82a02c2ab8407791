// The numbers the drawing code passes to the device-context layer: pen and hatch styles, mixing
// modes, raster operations, region kinds. They keep the values the program's stored settings and
// drawing code were written with, so a style read from a file or a profile goes straight through.
#pragma once

#include <cstdint>

namespace platform::gfx {

// Pen styles.
enum : int {
  PS_SOLID = 0,
  PS_DASH = 1,        // 18 on, 6 off at width 1
  PS_DOT = 2,         // 3 on, 3 off
  PS_DASHDOT = 3,     // 9, 6, 3, 6
  PS_DASHDOTDOT = 4,  // 9, 3, 3, 3, 3, 3
  PS_NULL = 5,
};

// Hatch styles of hatched brushes (8 by 8 pixel tiles anchored at the device origin).
enum : int {
  HS_HORIZONTAL = 0,  // -----
  HS_VERTICAL = 1,    // |||||
  HS_FDIAGONAL = 2,   // \\\\\ falling
  HS_BDIAGONAL = 3,   // ///// rising
  HS_CROSS = 4,       // +++++
  HS_DIAGCROSS = 5,   // xxxxx
};

// Background modes: whether the gaps of dashed lines and hatches and the cells of text are
// painted with the background colour.
enum : int {
  TRANSPARENT = 1,
  OPAQUE = 2,
};

// Polygon fill rules.
enum : int {
  ALTERNATE = 1,
  WINDING = 2,
};

// Mixing of a pen or brush colour P with the destination D (SetROP2). Only R2_COPYPEN works on a
// device whose pixels cannot be read back; the others need a bitmap behind the device context.
enum : int {
  R2_BLACK = 1,
  R2_NOTMERGEPEN = 2,
  R2_MASKNOTPEN = 3,  // ~P & D
  R2_NOTCOPYPEN = 4,
  R2_MASKPENNOT = 5,
  R2_NOT = 6,  // ~D: drawing the same shape twice restores the destination
  R2_XORPEN = 7,
  R2_NOTMASKPEN = 8,
  R2_MASKPEN = 9,
  R2_NOTXORPEN = 10,
  R2_NOP = 11,
  R2_MERGENOTPEN = 12,
  R2_COPYPEN = 13,
  R2_MERGEPENNOT = 14,
  R2_MERGEPEN = 15,  // P | D
  R2_WHITE = 16,
};

// Raster operations of bit-block transfers: the high byte of the low three bytes is the truth
// table over (pattern, source, destination).
enum : std::uint32_t {
  SRCCOPY = 0x00CC0020,
  SRCPAINT = 0x00EE0086,  // S | D
  SRCAND = 0x008800C6,    // S & D
  SRCINVERT = 0x00660046,
  SRCERASE = 0x00440328,
  NOTSRCCOPY = 0x00330008,
  NOTSRCERASE = 0x001100A6,
  MERGECOPY = 0x00C000CA,
  MERGEPAINT = 0x00BB0226,
  PATCOPY = 0x00F00021,
  PATPAINT = 0x00FB0A09,
  PATINVERT = 0x005A0049,
  DSTINVERT = 0x00550009,
  BLACKNESS = 0x00000042,
  WHITENESS = 0x00FF0062,
};

// Stretching modes.
enum : int {
  BLACKONWHITE = 1,
  WHITEONBLACK = 2,
  COLORONCOLOR = 3,  // nearest pixel
  HALFTONE = 4,      // averages the source pixels each destination pixel covers
};

// Ways of combining two regions.
enum : int {
  RGN_AND = 1,
  RGN_OR = 2,
  RGN_XOR = 3,
  RGN_DIFF = 4,
  RGN_COPY = 5,
};

// What a region operation made.
enum : int {
  RGN_ERROR = 0,
  NULLREGION = 1,
  SIMPLEREGION = 2,
  COMPLEXREGION = 3,
};

// Font weights and character sets.
enum : int {
  FW_NORMAL = 400,
  FW_BOLD = 700,
  ANSI_CHARSET = 0,
  DEFAULT_CHARSET = 1,
  SHIFTJIS_CHARSET = 128,
  FIXED_PITCH = 1,
  VARIABLE_PITCH = 2,
  TRUETYPE_FONTTYPE = 4,
};

// Escapement (tenths of a degree) of a font that writes from top to bottom.
constexpr int kVerticalEscapement = 2700;

}  // namespace platform::gfx
