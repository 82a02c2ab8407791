// The editors' cursors as window cursors: system shapes and the program's own pictures.
#include "core/gui/cursors.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tests/support/wx_session.h"

namespace {

// The cursors are made while wx runs, as in the program.
class EditorCursors : public ::testing::Test {
 protected:
  vt_test::WxSession wx_;
};

bool Opaque(const wxImage& image, int x, int y) {
  return !(image.GetRed(x, y) == image.GetMaskRed() && image.GetGreen(x, y) == image.GetMaskGreen() &&
           image.GetBlue(x, y) == image.GetMaskBlue());
}

TEST_F(EditorCursors, VerticalWritingIBeamLiesAcrossTheColumnAroundItsHotSpot) {
  const wxImage image = ProgramCursorImage(386);
  ASSERT_TRUE(image.IsOk());
  EXPECT_EQ(image.GetWidth(), 32);
  EXPECT_EQ(image.GetHeight(), 32);
  EXPECT_EQ(image.GetOptionInt(wxIMAGE_OPTION_CUR_HOTSPOT_X), 16);
  EXPECT_EQ(image.GetOptionInt(wxIMAGE_OPTION_CUR_HOTSPOT_Y), 16);
  ASSERT_TRUE(image.HasMask());
  // The beam runs horizontally through the hot spot; above and below it, only the two serifs.
  int beam = 0;
  for (int x = 0; x < 32; ++x) beam += Opaque(image, x, 16) && image.GetRed(x, 16) == 0;
  EXPECT_EQ(beam, 10);
  int column = 0;
  for (int y = 0; y < 32; ++y) column += Opaque(image, 16, y);
  EXPECT_EQ(column, 3);  // the black beam with a white rim above and below
  EXPECT_FALSE(Opaque(image, 0, 0));
}

// The flowchart's cursors (joining an arm, screen group, screen, branch): the arrow with its tip
// at the hot spot and a mark of its own below right of it.
TEST_F(EditorCursors, FlowchartCursorsAreArrowsWithAMarkOfTheirKind) {
  std::vector<std::vector<bool>> marks;
  for (int resource = 380; resource <= 383; ++resource) {
    SCOPED_TRACE(resource);
    const wxImage image = ProgramCursorImage(resource);
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(image.GetWidth(), 32);
    EXPECT_EQ(image.GetHeight(), 32);
    EXPECT_EQ(image.GetOptionInt(wxIMAGE_OPTION_CUR_HOTSPOT_X), 1);
    EXPECT_EQ(image.GetOptionInt(wxIMAGE_OPTION_CUR_HOTSPOT_Y), 1);
    ASSERT_TRUE(image.HasMask());
    EXPECT_TRUE(Opaque(image, 1, 1)) << "the tip";
    EXPECT_TRUE(Opaque(image, 3, 9)) << "inside the arrow";
    EXPECT_FALSE(Opaque(image, 30, 2)) << "right of the arrow";
    EXPECT_FALSE(Opaque(image, 1, 30)) << "below the arrow";
    std::vector<bool> mark;
    int inked = 0;
    for (int y = 15; y < 32; ++y)
      for (int x = 15; x < 32; ++x) {
        mark.push_back(Opaque(image, x, y));
        inked += Opaque(image, x, y);
      }
    EXPECT_GT(inked, 10) << "a mark below right";
    marks.push_back(mark);
  }
  for (std::size_t a = 0; a < marks.size(); ++a)
    for (std::size_t b = a + 1; b < marks.size(); ++b) EXPECT_NE(marks[a], marks[b]) << a << " " << b;
}

// The screen view's frame-insert cursors (table entries 5 and 6): a cross hair centred on the hot
// spot with the centre left open, and a frame mark below right that differs between placing the
// first corner (384) and dragging the rectangle (385).
TEST_F(EditorCursors, FrameInsertCursorsAreCrossHairsWithAFrameMark) {
  std::vector<std::vector<bool>> marks;
  for (int resource : {384, 385}) {
    SCOPED_TRACE(resource);
    const wxImage image = ProgramCursorImage(resource);
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(image.GetWidth(), 32);
    EXPECT_EQ(image.GetHeight(), 32);
    ASSERT_EQ(image.GetOptionInt(wxIMAGE_OPTION_CUR_HOTSPOT_X), 15);
    ASSERT_EQ(image.GetOptionInt(wxIMAGE_OPTION_CUR_HOTSPOT_Y), 15);
    ASSERT_TRUE(image.HasMask());
    EXPECT_FALSE(Opaque(image, 15, 15) && image.GetRed(15, 15) == 0) << "the point under the hot spot shows";
    // The four arms, black, on the hot spot's row and column.
    for (const auto& [x, y] : {std::pair{7, 15}, std::pair{23, 15}, std::pair{15, 7}, std::pair{15, 23}}) {
      SCOPED_TRACE(testing::Message() << x << "," << y);
      EXPECT_TRUE(Opaque(image, x, y));
      EXPECT_EQ(image.GetRed(x, y), 0);
    }
    EXPECT_FALSE(Opaque(image, 3, 3)) << "nothing up left";
    EXPECT_FALSE(Opaque(image, 28, 3)) << "nothing up right";
    EXPECT_FALSE(Opaque(image, 3, 28)) << "nothing down left";
    std::vector<bool> mark;
    int inked = 0;
    for (int y = 18; y < 32; ++y)
      for (int x = 18; x < 32; ++x) {
        mark.push_back(Opaque(image, x, y) && image.GetRed(x, y) == 0);
        inked += Opaque(image, x, y) && image.GetRed(x, y) == 0;
      }
    EXPECT_GT(inked, 30) << "a frame mark below right";
    marks.push_back(mark);
  }
  EXPECT_NE(marks[0], marks[1]) << "placing and dragging look different";
  EXPECT_FALSE(ProgramCursorImage(387).IsOk()) << "a resource not drawn here";
}

TEST_F(EditorCursors, TableEntriesGiveUsableCursors) {
  for (int index = 0; index <= 16; ++index) {
    SCOPED_TRACE(index);
    EXPECT_TRUE(CursorOfIndex(index).IsOk());
  }
  EXPECT_TRUE(CursorOf(nullptr).IsOk());
}

}  // namespace
