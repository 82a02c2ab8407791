// The rules of the coordinate dialogs, without a window: a rectangle shown as left, top, width and
// height and taken back from them (the frame-coordinates dialog and the drawing-frame dialog),
// reading signed and whole numbers from edit texts, and the position dialog's check of its four
// fields against their lower limits.
#pragma once

#include <array>
#include <climits>
#include <optional>
#include <string>

#include "platform/types.h"

// The rectangle with left <= right and top <= bottom.
VRect NormaliseRect(const VRect& rect);

// A rectangle as its dialogs show it.
struct RectFieldsC {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const RectFieldsC&, const RectFieldsC&) = default;
};

// The normalised rectangle's left, top, width and height (a width or height past the range of
// int is held at its largest value).
RectFieldsC RectToFields(const VRect& rect);
// right = left + width, bottom = top + height (held within the range of int), normalised.
VRect RectFromFields(const RectFieldsC& fields);

// A signed whole number as the signed-number edits are read (the frame, drawing-frame and tag
// dialogs): a text that is not a number reads as 0 (an empty text too), as does one outside int.
int ReadSignedNumber(const std::string& text);
// A whole number (full-width digits accepted); none for an empty text or one that is not a number.
std::optional<int> ReadWholeNumber(const std::string& text);

// ---- The position dialog ---------------------------------------------------------------------------

// The fields in their checking order: x, y, width, height.
inline constexpr int kPositionFieldCount = 4;
// The lower limit that means no limit.
inline constexpr int kNoLowerLimit = INT_MIN;

struct PositionFieldC {
  std::string text;           // CP932, as the edit holds it
  int limit = kNoLowerLimit;  // lowest value accepted
  bool checked = true;        // false for a width or height that cannot be edited
};

// Reads the checked fields in order into `values` while they hold whole numbers not below their
// limits; returns the index of the first field that fails (the values before it are stored), -1
// when every checked field passes.
int CheckPositionFields(const std::array<PositionFieldC, kPositionFieldCount>& fields,
                        std::array<int, kPositionFieldCount>& values);

// The message that a field below its limit shows, and its parameter ("%d" of the limit).
inline constexpr const char* kBelowLimitMessage = "MID_InputNumber_badData_GE";
std::string LimitMessageParameter(int limit);
