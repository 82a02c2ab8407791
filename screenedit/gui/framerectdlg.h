// The two coordinate dialogs ("詳細"). FrameRectDlgC shows a rectangle as left, top, width and
// height in signed number edits and takes it back normalised. PositionDlgC shows a position and
// a size as whole numbers in digit-only edits, each with a lower limit, the width and height
// editable or not; its OK keeps the dialog open, with the limit told, while a field is below its
// limit. The rules are plain code (screenedit/framerect.h).
#pragma once

#include <array>

#include "screenedit/framerect.h"
#include "screenedit/gui/dlgsuper.h"

class FrameRectDlgC : public DlgSuperC {
 public:
  enum { ID_LEFT = 2043, ID_TOP = 1801, ID_WIDTH = 1802, ID_HEIGHT = 1803 };

  explicit FrameRectDlgC(wxWindow* parent);
  ~FrameRectDlgC() override;

  // Shows the rectangle normalised.
  void SetFrameRect(int left, int top, int right, int bottom);
  // After OK: the rectangle from the edits (text that is not a number reads as 0), normalised.
  void GetFrameRect(VRect& rect) const { rect = rect_; }

 private:
  void Open();
  void OnOk();

  VRect rect_;
};

class PositionDlgC : public DlgSuperC {
 public:
  enum { ID_X = 1820, ID_Y = 1821, ID_WIDTH = 1822, ID_HEIGHT = 1823 };

  explicit PositionDlgC(wxWindow* parent);
  ~PositionDlgC() override;

  // The values; `limits` points at the four lower limits (x, y, width, height) or is null for no
  // limit; the width and height edits are enabled by their flags.
  void SetData(int x, int y, int width, int height, const int* limits, bool widthEditable, bool heightEditable);
  // After OK: the values read.
  void GetData(int& x, int& y, int& width, int& height) const;

 private:
  void Open();
  void OnOk();

  std::array<int, kPositionFieldCount> values_{};
  std::array<int, kPositionFieldCount> limits_{kNoLowerLimit, kNoLowerLimit, kNoLowerLimit, kNoLowerLimit};
  bool widthEditable_ = true;
  bool heightEditable_ = true;
};
