// The layout base: what it tells the screen design objects about its frame, its handle, and the
// commands it passes on to the frame.
#include <gtest/gtest.h>

#include "screen_support.h"

namespace {

using screen_test::ScreenTree;
using screen_test::StandInFrame;
using screen_test::StandInKinds;

// Start values that differ from the expected ones, such as font.size = 1 before 105 is read, make
// sure an answer was really written by the call.
TEST(LayoutBase, AnswersAboutItsFrame) {
  StandInKinds kinds;
  ScreenTree tree;
  tree.Add(kFrameText);
  StandInFrame* picture = tree.Add(kFramePicture, {10, 10, 50, 30});
  DScnLayoutC* layout = picture->GetLayout();
  EXPECT_EQ(layout->GetFrameKind(), kFramePicture);
  // Counted from 0 among frames of different kinds: the text frame added first pushes the picture
  // to 1.
  EXPECT_EQ(layout->GetFramePosition(), 1);
  EXPECT_EQ(tree.root->GetLayout()->GetFramePosition(), 0);
  EXPECT_EQ(layout->GetRect(), (VRect{10, 10, 50, 30}));
  const VRect device = layout->GetViewRect();
  // The rectangle starts from the frame's own origin, not its parent's: 50 - 10 = 40 wide and 30 -
  // 10 = 20 high.
  EXPECT_EQ(device, picture->GetCoordinates()->LPtoDPRect(0, 0, 40, 20));
  EXPECT_EQ(device.Width(), 40);
  EXPECT_EQ(device.Height(), 20);
  // The base answers with the lowest int both ways. The casts are needed because the literal is
  // unsigned and braces refuse narrowing.
  EXPECT_EQ(layout->GetMinSize(), (VSize{static_cast<int>(0x80000000), static_cast<int>(0x80000000)}));
  EXPECT_FALSE(layout->HasFrameBackground());
  picture->SetBackColor(1, RGB(1, 2, 3));
  EXPECT_TRUE(layout->HasFrameBackground());
  EXPECT_EQ(layout->GetFrameBackColor(), RGB(1, 2, 3));
  int transparent = -1;
  COLORREF colour = 0;
  layout->GetBackground(transparent, colour);
  EXPECT_EQ(transparent, 0);
  EXPECT_EQ(colour, RGB(1, 2, 3));
  FONT_INFO font;
  font.size = 1;
  layout->GetFontInfo(font);
  EXPECT_EQ(font.size, 105);
  EXPECT_EQ(layout->IndexOfObject(nullptr), -1);
  EXPECT_FALSE(layout->EditProperties(&tree.view));
  EXPECT_EQ(layout->InsertIllustFrame(&tree.view, false), nullptr);

  // A resize goes to the frame and the screen fits its root afterwards.
  layout->ResizeFrameBy(&tree.view, 0, 0, 10, 10);
  EXPECT_EQ(picture->GetRect(), (VRect{10, 10, 60, 40}));
  EXPECT_EQ(tree.screen.fitted, 1);
  layout->ResizeFrameBy(nullptr, 0, 0, 10, 10);
  // The count is cumulative, so staying at 1 means that a resize without a view doesn't fit the
  // screen.
  EXPECT_EQ(tree.screen.fitted, 1);
}

TEST(LayoutBase, HandlesAreNeverGivenTwice) {
  StandInKinds kinds;
  ScreenTree tree;
  StandInFrame* first = tree.Add(kFrameText);
  const DScnLayoutC::Handle handle = first->GetLayout()->GetHandle();
  EXPECT_EQ(DScnLayoutC::FromHandle(handle), first->GetLayout());
  // From here on only the copied handle is used, not the pointer first.
  tree.list().RemoveFrame(first);
  EXPECT_EQ(DScnLayoutC::FromHandle(handle), nullptr);
  StandInFrame* second = tree.Add(kFrameText);
  // A new frame may land at the removed one's address, so the handle must differ even then.
  EXPECT_NE(second->GetLayout()->GetHandle(), handle);
  EXPECT_EQ(DScnLayoutC::FromHandle(0), nullptr);
}

}  // namespace
