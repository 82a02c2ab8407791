// The editors' cursors as window cursors: system shapes and the program's own pictures.
#include "core/gui/cursors.h"

#include <gtest/gtest.h>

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

TEST_F(EditorCursors, TableEntriesGiveUsableCursors) {
  for (int index = 0; index <= 16; ++index) {
    SCOPED_TRACE(index);
    EXPECT_TRUE(CursorOfIndex(index).IsOk());
  }
  EXPECT_TRUE(CursorOf(nullptr).IsOk());
}

}  // namespace
