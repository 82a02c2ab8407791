// The layout of the message box with the caller's button labels.
#include "learning/msgboxlayout.h"

#include <gtest/gtest.h>

namespace {

// The buttons keep 10 pixels between them and end at the right edge of the text. In the first row
// the text of 200 pixels gets 220, from 10 to 230, so the two buttons of 75 lie at 155 to 230 and
// 70 to 145. In the second row the label of 110 needs a button of 130; the buttons then take 130 +
// 10 + 75 = 215, and the text area is widened to match.
TEST(MessageBoxLayout, TextAndLabelsSizeTheBox) {
  // Buttons of 75 x 23 pixels, a client of 300 x 120 to start with.
  struct Row {
    const char* name;
    VSize text, ok, cancel;
    VRect want_text, want_ok, want_cancel;
    VSize want_client;
  } rows[] = {
      {"short labels keep the button sizes", {200, 13}, {16, 11}, {40, 11},
       {10, 10, 230, 43}, {70, 53, 145, 76}, {155, 53, 230, 76}, {242, 88}},
      {"long labels widen the buttons and the box", {100, 13}, {110, 11}, {50, 11},
       {10, 10, 225, 43}, {10, 53, 140, 76}, {150, 53, 225, 76}, {236, 88}},
      {"two lines move the buttons down", {200, 26}, {16, 11}, {40, 11},
       {10, 10, 230, 56}, {70, 66, 145, 89}, {155, 66, 230, 89}, {242, 100}},
      {"a tall label makes a taller button on the same top edge", {200, 13}, {16, 20}, {40, 11},
       {10, 10, 230, 43}, {70, 62, 145, 94}, {155, 62, 230, 85}, {242, 96}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const MSGBOX_LAYOUT out = LayOutMessageBox({row.text, row.ok, row.cancel, {75, 23}, {75, 23}, {300, 120}});
    EXPECT_EQ(out.text, row.want_text);
    EXPECT_EQ(out.ok, row.want_ok);
    EXPECT_EQ(out.cancel, row.want_cancel);
    EXPECT_EQ(out.clientSize, row.want_client);
  }
}

}  // namespace
