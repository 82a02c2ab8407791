/*
 * Converts rectangles to and from left, top, width and height fields, and reads the numbers typed
 * into position fields. Both conversions go through NormaliseRect, so the corners may come in
 * either order.
 */
#include "screenedit/framerect.h"

#include <algorithm>
#include <cstdint>

#include "core/strutil.h"

namespace {

// Callers add or subtract in 64 bits and hold the result here, as int arithmetic could overflow:
// from -2000000000 to 2000000000 the width is held at 2147483647.
int HeldInInt(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

}  // namespace

VRect NormaliseRect(const VRect& rect) {
  return {std::min(rect.left, rect.right), std::min(rect.top, rect.bottom), std::max(rect.left, rect.right),
          std::max(rect.top, rect.bottom)};
}

RectFieldsC RectToFields(const VRect& rect) {
  const VRect r = NormaliseRect(rect);
  return {r.left, r.top, HeldInInt(std::int64_t{r.right} - r.left), HeldInInt(std::int64_t{r.bottom} - r.top)};
}

VRect RectFromFields(const RectFieldsC& fields) {
  // A negative width is accepted: left 10 with width -4 becomes 6 to 10.
  return NormaliseRect({fields.left, fields.top, HeldInInt(std::int64_t{fields.left} + fields.width),
                        HeldInInt(std::int64_t{fields.top} + fields.height)});
}

int ReadSignedNumber(const std::string& text) {
  int value = 0;
  return ParseFixedPoint(text, value, 0) ? value : 0;
}

std::optional<int> ReadWholeNumber(const std::string& text) {
  if (text.empty()) return std::nullopt;
  int value = 0;
  if (!ParseFixedPoint(DigitsToHalfWidth(text), value, 0)) return std::nullopt;
  return value;
}

int CheckPositionFields(const std::array<PositionFieldC, kPositionFieldCount>& fields,
                        std::array<int, kPositionFieldCount>& values) {
  for (int i = 0; i < kPositionFieldCount; ++i) {
    const PositionFieldC& field = fields[i];
    if (!field.checked) continue;
    const std::optional<int> value = ReadWholeNumber(field.text);
    // The limit itself is allowed: with limit 5, 4 is refused and 5 passes. On refusal, values of
    // earlier checked fields are already written; unchecked fields keep theirs.
    if (!value || *value < field.limit) return i;
    values[i] = *value;
  }
  return -1;
}

std::string LimitMessageParameter(int limit) { return std::to_string(limit); }
