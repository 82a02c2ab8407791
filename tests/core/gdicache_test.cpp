/*
 * Checks the cache that hands out pens, brushes and cursors. GetPen and GetBrush return the held
 * object when style, size and colour are known, so the tests compare pointers to tell a hit from a
 * new object. HasPen, HasBrush and the counts look without adding. The order of calls matters,
 * since a full list of four gives up its oldest entry to a new one; each test starts with an empty
 * cache.
 */
#include "core/gdicache.h"

#include <gtest/gtest.h>

using namespace platform::gfx;

namespace {

TEST(GdiObjCache, FiveDifferentPensEvictTheOldest) {
  GdiObjCacheC cache;
  const Pen* pens[5];
  for (int i = 0; i < 5; ++i) pens[i] = cache.GetPen(1, 1, RGB(i, 0, 0));
  EXPECT_EQ(cache.GetPenCount(), 4);
  // Asked through HasPen because GetPen would make the missing pen again and push out another. The
  // pen of i = 0 is the one that gave way.
  EXPECT_FALSE(cache.HasPen(1, 1, RGB(0, 0, 0)));
  EXPECT_TRUE(cache.HasPen(1, 1, RGB(1, 0, 0)));
  EXPECT_EQ(cache.GetPen(1, 1, RGB(1, 0, 0)), pens[1]);
  EXPECT_EQ(cache.GetPen(1, 1, RGB(4, 0, 0)), pens[4]);
  EXPECT_EQ(cache.GetPenCount(), 4);
}

TEST(GdiObjCache, WidthZeroIsWidthOne) {
  GdiObjCacheC cache;
  const Pen* thin = cache.GetPen(2, 0, 0);
  // Widths below 1 count as 1 in the lookup too, so 0, 1 and -3 share one entry.
  EXPECT_EQ(cache.GetPen(2, 1, 0), thin);
  EXPECT_EQ(cache.GetPen(2, -3, 0), thin);
  EXPECT_EQ(cache.GetPenCount(), 1);
  EXPECT_EQ(thin->width(), 1);
}

TEST(GdiObjCache, PenStylesOfTheProgram) {
  struct Case {
    int style;
    int want;
  } cases[] = {{0, PS_NULL}, {1, PS_SOLID},      {2, PS_DASH}, {3, PS_DOT},
               {4, PS_DASHDOT}, {5, PS_DASHDOTDOT}, {6, PS_SOLID}, {-1, PS_SOLID}};
  GdiObjCacheC cache;
  // More styles pass through than the cache holds, so each pen is checked before the next GetPen
  // can drop it. Styles 6 and -1 fall back to solid.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    const Pen* pen = cache.GetPen(c.style, 1, RGB(1, 2, 3));
    ASSERT_NE(pen, nullptr);
    EXPECT_EQ(pen->style(), c.want);
    EXPECT_EQ(pen->colour(), RGB(1, 2, 3));
  }
}

TEST(GdiObjCache, APenThatCannotBeMadeCostsTheOldPens) {
  GdiObjCacheC cache;
  cache.GetPen(1, 1, 0);
  cache.GetPen(1, 2, 0);
  // A width over the limit gives null and also empties the pen list, from two to 0, so pens
  // fetched earlier must not be used after a failed GetPen.
  EXPECT_EQ(cache.GetPen(1, Pen::kMaxWidth + 1, 0), nullptr);
  EXPECT_EQ(cache.GetPenCount(), 0);
}

TEST(GdiObjCache, BrushStylesOfTheProgram) {
  struct Case {
    int style;
    Brush::Kind kind;
    int hatch;
  } cases[] = {
      {0, Brush::Kind::Null, 0},
      {1, Brush::Kind::Solid, 0},
      {2, Brush::Kind::Hatched, HS_BDIAGONAL},
      {3, Brush::Kind::Hatched, HS_CROSS},
      {4, Brush::Kind::Hatched, HS_DIAGCROSS},
      {5, Brush::Kind::Hatched, HS_FDIAGONAL},
      {6, Brush::Kind::Hatched, HS_HORIZONTAL},
      {7, Brush::Kind::Hatched, HS_VERTICAL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    GdiObjCacheC cache;
    const Brush* b = cache.GetBrush(c.style, RGB(0, 0, 200));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->kind(), c.kind);
    if (c.kind == Brush::Kind::Hatched) {
      EXPECT_EQ(b->hatch(), c.hatch);
    }
    if (c.kind != Brush::Kind::Null) {
      EXPECT_EQ(b->colour(), RGB(0, 0, 200));
    }
    EXPECT_EQ(cache.GetBrush(c.style, RGB(0, 0, 200)), b);
  }
}

TEST(GdiObjCache, UnknownBrushStyleLeavesTheCacheAlone) {
  GdiObjCacheC cache;
  for (int i = 0; i < 4; ++i) cache.GetBrush(1, RGB(i, 0, 0));
  // Unlike a failed pen, an unknown brush style drops nothing: the four brushes stay, the oldest
  // included.
  EXPECT_EQ(cache.GetBrush(9, 0), nullptr);
  EXPECT_EQ(cache.GetBrushCount(), 4);
  EXPECT_TRUE(cache.HasBrush(1, RGB(0, 0, 0)));
  // A new brush in a full cache drops the oldest down to three first.
  cache.GetBrush(2, 0);
  EXPECT_EQ(cache.GetBrushCount(), 4);
  EXPECT_FALSE(cache.HasBrush(1, RGB(0, 0, 0)));
  EXPECT_TRUE(cache.HasBrush(1, RGB(1, 0, 0)));
}

TEST(GdiObjCache, CursorTable) {
  GdiObjCacheC cache;
  struct Case {
    int index;
    EditorCursor::Kind kind;
    int id;
  } cases[] = {
      {0, EditorCursor::Kind::System, EditorCursor::kArrow},
      {1, EditorCursor::Kind::Program, 380},
      {6, EditorCursor::Kind::Program, 385},
      {7, EditorCursor::Kind::System, EditorCursor::kSizeAll},
      {8, EditorCursor::Kind::System, EditorCursor::kSizeNWSE},
      {9, EditorCursor::Kind::System, EditorCursor::kSizeNESW},
      {10, EditorCursor::Kind::System, EditorCursor::kSizeNS},
      {11, EditorCursor::Kind::System, EditorCursor::kSizeWE},
      {12, EditorCursor::Kind::System, EditorCursor::kIBeam},
      {13, EditorCursor::Kind::Program, 386},
      {15, EditorCursor::Kind::Program, 388},
      {16, EditorCursor::Kind::System, EditorCursor::kCross},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    const EditorCursor* cursor = cache.GetCursor(c.index);
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->kind, c.kind);
    EXPECT_EQ(cursor->id, c.id);
  }
  // The table ends at 16; an index outside it gives null, not a default arrow.
  EXPECT_EQ(cache.GetCursor(17), nullptr);
  EXPECT_EQ(cache.GetCursor(-1), nullptr);
}

}  // namespace
