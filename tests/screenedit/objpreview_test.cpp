// The object preview's rules: the way a file is shown by its extension, the picture's place in its
// content, the scroll bars and their steps, and the preview dialog's sizes.
#include "screenedit/objpreview.h"

#include <gtest/gtest.h>

#include "core/scrollcodes.h"

// The extension has to be taken from the last part of the path. "C:\\m.d\\readme" has its one dot
// in a folder name and "a." has nothing after its dot, so both give kPreviewNone, as an extension
// outside the table does.
TEST(ObjPreview, TheKindComesFromTheExtensionWithoutRegardToCase) {
  struct Row {
    const char* path;
    int kind;
  } rows[] = {
      {"C:\\m\\photo.JPG", kPreviewPicture}, {"a.jpeg", kPreviewPicture}, {"a.png", kPreviewPicture},
      {"a.Bmp", kPreviewPicture},           {"a.wmf", kPreviewPicture},  {"a.emf", kPreviewPicture},
      {"a.gif", kPreviewAnimation},         {"A.GIF", kPreviewAnimation}, {"a.SWF", kPreviewNone},
      {"a.avi", kPreviewMovie},             {"a.MPG", kPreviewMovie},    {"a.mpv2", kPreviewMovie},
      {"a.wmv", kPreviewMovie},             {"a.mov", kPreviewMovie},    {"C:\\m\\noextension", kPreviewNone},
      {"a.txt", kPreviewNone},              {"a.", kPreviewNone},        {"C:\\m.d\\readme", kPreviewNone},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    EXPECT_EQ(GetPreviewKind(row.path), row.kind);
  }
}

// The margins count on both sides: 300 + 2 * 10 = 320 across and 200 + 2 * 15 = 230 down. The
// image rectangle holds edges, not sizes, so its right edge is 10 + 300 = 310 and its bottom edge
// 15 + 200 = 215.
TEST(ObjPreview, APictureSitsTenAcrossAndFifteenDownInItsContent) {
  const PreviewContent content = PictureContent(300, 200);
  EXPECT_EQ(content.width, 320);
  EXPECT_EQ(content.height, 230);
  EXPECT_EQ(content.image, (VRect{10, 15, 310, 215}));
}

// A bar's maximum is the last content pixel, 320 - 1 = 319, and its page is the client's size. A
// content of 320 in a client of 200 shows and enables the horizontal bar; in a client of 400 that
// bar is neither shown nor enabled.
TEST(ObjPreview, TheBarsFollowTheContentAndTheClient) {
  struct Row {
    const char* name;
    int content_w, content_h, client_w, client_h;
    PreviewBar horizontal, vertical;
  } rows[] = {
      {"wider than the client, lower than it", 320, 230, 200, 300, {319, 200, true, true}, {229, 300, true, false}},
      {"fits both ways", 320, 230, 400, 300, {319, 400, false, false}, {229, 300, true, false}},
      {"higher than the client", 320, 230, 400, 100, {319, 400, false, false}, {229, 100, true, true}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const PreviewBars bars = PictureBars(row.content_w, row.content_h, row.client_w, row.client_h);
    EXPECT_EQ(bars.horizontal.max, row.horizontal.max);
    EXPECT_EQ(bars.horizontal.page, row.horizontal.page);
    EXPECT_EQ(bars.horizontal.shown, row.horizontal.shown);
    EXPECT_EQ(bars.horizontal.enabled, row.horizontal.enabled);
    EXPECT_EQ(bars.vertical.max, row.vertical.max);
    EXPECT_EQ(bars.vertical.page, row.vertical.page);
    // The vertical bar never hides; it is disabled when it is not needed.
    EXPECT_EQ(bars.vertical.shown, row.vertical.shown);
    EXPECT_EQ(bars.vertical.enabled, row.vertical.enabled);
  }
}

// The line step is the page divided by 8 with the fraction dropped: 15 / 8 = 1, 16 / 8 = 2, 200 /
// 8 = 25. A page step is the page less one line step, 200 - 25 = 175, so an eighth of the old view
// stays in sight: 50 + 175 = 225.
TEST(ObjPreview, ScrollStepsAreAnEighthOfThePage) {
  struct Row {
    const char* name;
    int code, page, position, expected;
  } rows[] = {
      {"line down, page 12: one pixel", SB_LINEDOWN, 12, 50, 51},
      {"line down, page 15: one pixel", SB_LINEDOWN, 15, 50, 51},
      {"line down, page 16: two pixels", SB_LINEDOWN, 16, 50, 52},
      {"line down, page 200", SB_LINEDOWN, 200, 50, 75},
      {"page down, page 200", SB_PAGEDOWN, 200, 50, 225},
      {"page down stops at the maximum", SB_PAGEDOWN, 200, 200, 319},
      {"line up", SB_LINEUP, 200, 50, 25},
      {"line up stops at the minimum", SB_LINEUP, 200, 10, 0},
      {"page up", SB_PAGEUP, 200, 300, 125},
      {"page up stops at the minimum", SB_PAGEUP, 200, 100, 0},
      {"top", SB_TOP, 200, 100, 0},
      {"bottom", SB_BOTTOM, 200, 100, 319},
      {"thumb position", SB_THUMBPOSITION, 200, 100, 77},
      {"thumb tracking", SB_THUMBTRACK, 200, 100, 77},
      {"end of scroll keeps the place", SB_ENDSCROLL, 200, 100, 100},
  };
  EXPECT_EQ(PreviewLineStep(12), 1);
  EXPECT_EQ(PreviewLineStep(200), 25);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The range is 0 to 319, and 77 is the thumb's place, which counts for the two thumb codes
    // alone. Steps are limited to the range: 200 + 175 = 375 becomes 319, and 10 - 25 becomes 0.
    EXPECT_EQ(PreviewScrollPosition(row.code, 0, 319, row.page, row.position, 77), row.expected);
  }
}

TEST(ObjPreview, TheVisiblePartIsWhatTheContentHasLeft) {
  // Each side is the smaller of the client and what is left of the content past the scroll
  // position. At 150 across, 320 - 150 = 170 is less than the client's 200; a position past the
  // content's end, as 400 is past 320, gives 0.
  EXPECT_EQ(PreviewVisibleSize(200, 300, 320, 230, 0, 0), (VSize{200, 230}));
  EXPECT_EQ(PreviewVisibleSize(200, 300, 320, 230, 150, 0), (VSize{170, 230}));
  EXPECT_EQ(PreviewVisibleSize(200, 300, 320, 230, 400, 240), (VSize{0, 0}));
}

TEST(ObjPreview, TheDialogFitsThePreviewAndTheMovie) {
  // The Close button at (4, 4) .. (79, 27): L = 4, B = 27.
  const VRect button{4, 4, 79, 27};
  // The preview starts at L and one below the button, 27 + 1 = 28. It ends L before the client's
  // right edge, 400 - 4 = 396, and 2 before its bottom, 300 - 2 = 298.
  EXPECT_EQ(PreviewInitialRect(button, 400, 300), (VRect{4, 28, 396, 298}));
  // A client smaller than the margins gives an empty preview, never a negative one.
  const VRect tiny = PreviewInitialRect(button, 6, 20);
  EXPECT_EQ(tiny.Width(), 0);
  EXPECT_EQ(tiny.Height(), 0);
  // Resizing keeps the preview's corner and the same margins: 300 - 2 * 4 = 292 and 200 - 28 - 2 =
  // 170. The next call would come to -3 by -20, and both are raised to 0.
  EXPECT_EQ(PreviewResizedSize(VPoint{4, 28}, 300, 200), (VSize{292, 170}));
  EXPECT_EQ(PreviewResizedSize(VPoint{4, 28}, 5, 10), (VSize{0, 0}));
  // A movie of w x h: w + 2L by B + h + 3.
  EXPECT_EQ(PreviewMovieDialogSize(button, 320, 240), (VSize{328, 270}));
}
