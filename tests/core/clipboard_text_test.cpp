// The program clipboard in memory carries plain text beside its byte blocks; each replaces the
// other, as the desktop's clipboard does.
#include <gtest/gtest.h>

#include "core/clipboard.h"

namespace {

TEST(MemoryClipboard, TextAndBlocksReplaceEachOther) {
  MemoryClipboardC clipboard;
  std::string text = "untouched";
  EXPECT_FALSE(clipboard.GetText(text));
  EXPECT_EQ(text, "untouched");
  ASSERT_TRUE(clipboard.SetText("\x83\x65\x83X\x83g\r\nline"));
  ASSERT_TRUE(clipboard.GetText(text));
  EXPECT_EQ(text, "\x83\x65\x83X\x83g\r\nline");
  ByteArrayC bytes;
  EXPECT_FALSE(clipboard.GetData("any", bytes));
  ASSERT_TRUE(clipboard.SetData("any", ByteArrayC()));
  EXPECT_FALSE(clipboard.GetText(text)) << "the block replaced the text";
  ASSERT_TRUE(clipboard.SetText(""));
  EXPECT_FALSE(clipboard.GetData("any", bytes)) << "the text replaced the block";
  ASSERT_TRUE(clipboard.GetText(text));
  EXPECT_EQ(text, "");
}

}  // namespace
