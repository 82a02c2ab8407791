// Scrolling, wheel, print zoom and view-message keys of the editing views.
#include <gtest/gtest.h>

#include "core/viewscroll.h"
#include "platform/text/cp932.h"

namespace {

// What a view does with a scroll code: the target from the code, then the held move.
bool Scroll(ViewScrollState& state, int code, int position, const VRect& contentRect) {
  const VPoint target = ScrollCodeTarget(code, position, state.position, contentRect, state.page);
  // The target is absolute and ScrollViewBy takes a distance, so the current position is
  // subtracted. The state changes in place and the result tells whether it moved.
  return ScrollViewBy(state, target.x - state.position.x, target.y - state.position.y);
}

// Horizontal code in the low byte, vertical code in the next, so one value can drive both axes.
// The 0x05FF of the wheel test is 5, thumb track, for vertical and 0xFF for horizontal, which
// stays put.
int Code(int horizontal, int vertical) { return horizontal | (vertical << 8); }

TEST(ViewScroll, CodesMoveWithinTheContent) {
  struct Case {
    const char* name;
    int code;
    int position;
    VPoint start;
    VSize content;
    bool moved;
    VPoint end;
  };
  const VSize big{1000, 800};
  const Case cases[] = {
      {"line right", Code(SB_LINEDOWN, SB_NONE), 0, {0, 0}, big, true, {16, 0}},
      {"line left at the left edge", Code(SB_LINEUP, SB_NONE), 0, {0, 0}, big, false, {0, 0}},
      {"page down is the client height", Code(SB_NONE, SB_PAGEDOWN), 0, {0, 0}, big, true, {0, 300}},
      {"page up from 200 stops at 0", Code(SB_NONE, SB_PAGEUP), 0, {0, 200}, big, true, {0, 0}},
      {"right end", Code(SB_BOTTOM, SB_NONE), 0, {0, 0}, big, true, {600, 0}},
      {"bottom end", Code(SB_NONE, SB_BOTTOM), 0, {0, 0}, big, true, {0, 500}},
      {"right end of small content stays at 0", Code(SB_BOTTOM, SB_NONE), 0, {0, 0}, {300, 200}, false, {0, 0}},
      {"bottom end of small content stays at 0", Code(SB_NONE, SB_BOTTOM), 0, {0, 0}, {300, 200}, false, {0, 0}},
      {"thumb position moves nothing", Code(SB_THUMBPOSITION, SB_THUMBPOSITION), 123, {10, 10}, big, false, {10, 10}},
      {"thumb track follows the thumb", Code(SB_NONE, SB_THUMBTRACK), 123, {10, 10}, big, true, {10, 123}},
      {"thumb track past the end is held", Code(SB_THUMBTRACK, SB_NONE), 5000, {0, 0}, big, true, {600, 0}},
      {"top", Code(SB_TOP, SB_TOP), 0, {40, 50}, big, true, {0, 0}},
      {"end of scroll", Code(SB_ENDSCROLL, SB_ENDSCROLL), 0, {40, 50}, big, false, {40, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // With a 400 x 300 page the furthest position in the big content is 1000 - 400 = 600 and 800 -
    // 300 = 500. Content of 300 x 200 is smaller than the page, so its limit is 0 and not -100.
    ViewScrollState state{c.start, {400, 300}, c.content};
    const VRect rect{0, 0, c.content.cx, c.content.cy};
    EXPECT_EQ(Scroll(state, c.code, c.position, rect), c.moved);
    EXPECT_EQ(state.position, c.end);
  }
}

TEST(ViewScroll, EndCodesUseTheContentRectangle) {
  // The end target is the rectangle's extent; the move is then held by the content size.
  const VPoint target = ScrollCodeTarget(Code(SB_BOTTOM, SB_BOTTOM), 0, {5, 5}, {100, 50, 700, 450}, {200, 100});
  // 700 - 100 = 600 and 450 - 50 = 400: neither the page size nor the current position is taken
  // off.
  EXPECT_EQ(target, (VPoint{600, 400}));
}

TEST(ViewScroll, WheelNotches) {
  const struct {
    int delta;
    int amount;
  } cases[] = {{120, 16}, {-240, -32}, {60, 8}, {7, 0}, {-7, 0}, {0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.delta);
    // A delta of 120 gives 16, and fractions are cut toward zero: 60 * 16 / 120 = 8, while 7 gives
    // 0.93 and so 0, as does -7.
    EXPECT_EQ(WheelScrollAmount(c.delta), c.amount);
  }
  // A turn away from the user scrolls up: a thumb track to y - amount.
  ViewScrollState state{{0, 100}, {400, 300}, {1000, 800}};
  EXPECT_TRUE(Scroll(state, 0x05FF, state.position.y - WheelScrollAmount(120), {0, 0, 1000, 800}));
  EXPECT_EQ(state.position, (VPoint{0, 84}));
  EXPECT_FALSE(Scroll(state, 0x05FF, state.position.y - WheelScrollAmount(7), {0, 0, 1000, 800}));
}

TEST(ViewPrint, FlowchartZoom) {
  const struct {
    const char* name;
    int printableWidth, printableHeight;
    VRect content;
    int zoom;
  } cases[] = {
      // 1750 x 2670 printable (A4 less the margins), left margin 250.
      {"zero height: vertical 100, horizontal counts the margin", 1750, 2670, {0, 0, 0, 0}, 100},
      {"zero width, tall content", 1750, 2670, {0, 0, 0, 5340}, 50},
      {"content far larger than the paper", 1750, 2670, {0, 0, 100000, 100000}, 25},
      {"content far smaller than the paper", 1750, 2670, {0, 0, 10, 10}, 200},
      {"the smaller ratio wins", 1750, 2670, {100, 100, 1100, 1435}, 140},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // In the last row, width 1000 plus the margin of 250 gives 1750 / 1250 = 140 %, height 1335
    // gives 2670 / 1335 = 200 %, and the smaller one is used. The contents of 100000 and 10 units
    // show the result held at 25 and at 200.
    EXPECT_EQ(FlowchartPrintZoom(c.printableWidth, c.printableHeight, c.content, 250), c.zoom);
  }
}

TEST(ViewPrint, OriginLeavesTheMarginsAndTheUnprintableEdge) {
  // Margin less unprintable edge, per axis: 250 - 40 = 210 and 150 - 30 = 120. In the next case
  // 250 - 300 would be -50 and is held at 0.
  EXPECT_EQ(PrintOrigin(250, 150, {40, 30}, {0, 0, 10, 10}), (VPoint{210, 120}));
  // An unprintable edge wider than the margin is not made up for.
  EXPECT_EQ(PrintOrigin(250, 150, {300, 200}, {0, 0, 10, 10}), (VPoint{0, 0}));
  // The content's top-left corner is brought to the origin.
  EXPECT_EQ(PrintOrigin(250, 150, {0, 0}, {100, 50, 900, 700}), (VPoint{150, 100}));
}

TEST(ViewMessages, KeysMatchWithoutRegardToCase) {
  const std::string key = "d0000012";
  const std::string japanese = platform::text::Sjis("画面ａ") + "Key";
  const struct {
    const char* message;
    // Empty compares with the plain key, anything else with the Japanese one.
    const char* doc;
    std::string sent;
    bool match;
  } cases[] = {
      {"same", "", key, true},
      {"upper case", "", "D0000012", true},
      {"other document", "", "d0000013", false},
      {"prefix only", "", "d000001", false},
      {"double-byte part must be equal", "ja", platform::text::Sjis("画面ａ") + "KEY", true},
      {"double-byte case is not folded", "ja", platform::text::Sjis("画面Ａ") + "key", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // ASCII letters are folded, so Key matches KEY. In the last row only the full-width letter
    // still differs once the ASCII part is folded, and that alone prevents the match.
    EXPECT_EQ(ViewKeyMatches(c.sent.c_str(), *c.doc ? japanese : key), c.match);
  }
  // A null key matches nothing, not even an empty document key.
  EXPECT_FALSE(ViewKeyMatches(nullptr, key));
  EXPECT_FALSE(ViewKeyMatches(nullptr, ""));
}

}  // namespace
