#include "platform/muldiv.h"

#include <gtest/gtest.h>

#include <climits>

TEST(MulDiv, RoundsToNearestWithA64BitIntermediate) {
  struct Row {
    int a, b, c, want;
  } rows[] = {
      {105, 96, 720, 14},      // 14.0
      {1, 2, 3, 1},            // 0.67 rounds up
      {2, 2, 3, 1},            // 1.33 rounds down
      {1, 1, 2, 1},            // a half rounds away from zero
      {-1, 1, 2, -1},          // also below zero
      {-2, 2, 3, -1},          // -1.33
      {7, 3, -2, -11},         // -10.5, negative divisor
      {INT_MAX, 2, 2, INT_MAX},  // the product does not fit 32 bits
      {254, 60000, 25400, 600},
      {5, 720, 96, 38},        // 37.5
      {1, 1, 0, -1},           // no divisor
      {INT_MAX, 2, 1, -1},     // result out of range
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.a) + "*" + std::to_string(row.b) + "/" + std::to_string(row.c));
    EXPECT_EQ(MulDiv(row.a, row.b, row.c), row.want);
  }
}
