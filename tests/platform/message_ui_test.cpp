/*
 * Checks that message boxes raised while a scoped recorder lives reach it instead of the screen,
 * and that its end puts the earlier handler back.
 */
#include "platform/ui/message_ui.h"

#include <gtest/gtest.h>

using namespace platform::ui;

TEST(RecordingMessageUi, RecordsBoxesAndAnswersFromTheQueue) {
  ScopedRecordingUi ui;
  ui.QueueAnswer(IDYES);
  EXPECT_EQ(CurrentMessageUi().ShowBox("c", "t", MB_YESNO, nullptr), IDYES);
  // The one queued answer is spent, so the box's style decides: IDCANCEL here, IDOK for MB_OK
  // below.
  EXPECT_EQ(CurrentMessageUi().ShowBox("c2", "t2", MB_YESNO, nullptr), IDCANCEL);
  EXPECT_EQ(CurrentMessageUi().ShowBox("c3", "t3", MB_OK | MB_ICONEXCLAMATION, nullptr), IDOK);
  ASSERT_EQ(ui.boxes().size(), 3u);
  EXPECT_EQ(ui.boxes()[1].caption, "c2");
  // MB_OK is 0, so only the icon's 0x30 remains.
  EXPECT_EQ(ui.boxes()[2].style, 0x30u);
}

TEST(RecordingMessageUi, RestoresThePreviousUi) {
  MessageUi* before = &CurrentMessageUi();
  {
    ScopedRecordingUi ui;
    EXPECT_EQ(&CurrentMessageUi(), &ui);
  }
  EXPECT_EQ(&CurrentMessageUi(), before);
}
