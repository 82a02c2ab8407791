// Writes enhanced metafiles (EMF) record by record: the header, text colour, background and
// alignment modes, fonts, UTF-16 text, 24-bit pictures stretched into a rectangle and outlined
// rectangles, then the end record. Used for the printed pages of screens, one file a page. The
// header's reference device is given in pixels; its size in millimetres is taken at 96 dots per
// inch, so that a picture in logical units of that device keeps its size in every reader.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

class EmfWriter {
 public:
  // A page whose frame is frameWidth x frameHeight hundredths of a millimetre, drawn in logical
  // units of a reference device of deviceWidth x deviceHeight pixels. The bounds in the header
  // are the page rectangle 0, 0 .. pageWidth - 1, pageHeight - 1 in those units.
  EmfWriter(int frameWidth, int frameHeight, int deviceWidth, int deviceHeight, int pageWidth, int pageHeight);

  // Background mode (1 transparent, 2 opaque), text colour and text alignment (TA_* flags).
  void SetBkMode(int mode);
  void SetTextColor(COLORREF colour);
  // Makes a font object (character height in logical units, given as a negative LOGFONT height
  // by the caller, weight and a face in UTF-8) and returns its handle number.
  std::uint32_t CreateFont(int height, int weight, std::string_view faceUtf8);
  // Selects an object made here, or a stock object (0x80000000 | index).
  void SelectObject(std::uint32_t handle);
  // Text in UTF-8 at the reference point (x, y), with the advance of each UTF-16 unit in `dx`
  // (as many entries as units; missing ones count as 0); `bounds` is the rectangle the text
  // covers.
  void TextOut(int x, int y, std::string_view textUtf8, const std::vector<int>& dx, const VRect& bounds);
  // A picture of width x height pixels from top-down rows of blue, green, red bytes (width x 3
  // each, no padding), stretched over the destination rectangle.
  void StretchPicture(const VRect& dest, int width, int height, const std::vector<std::uint8_t>& bgrRows);
  // The outline of the rectangle in the selected pen, not filled (the stock black pen and null
  // brush are selected for it).
  void FrameRect(const VRect& rect);

  // Ends the metafile and returns its bytes; the writer is spent afterwards.
  std::vector<std::uint8_t> Finish();

  // The UTF-16 units of a UTF-8 text; malformed bytes give U+FFFD.
  static std::u16string Utf16Of(std::string_view utf8);

 private:
  void Begin(std::uint32_t type, std::uint32_t size);
  void Put32(std::uint32_t value);
  void PutRect(const VRect& rect);
  void PutFloat(float value);
  void Put(const void* data, std::size_t size);

  std::vector<std::uint8_t> bytes_;
  std::uint32_t records_ = 0;
  std::uint32_t handles_ = 1;
};
