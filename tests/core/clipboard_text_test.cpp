// The program clipboard in memory carries plain text beside its byte blocks; each replaces the
// other, as the desktop's clipboard does.
#include <gtest/gtest.h>

#include "core/clipboard.h"

namespace {

// Checks that the in-memory clipboard holds one offer at a time: storing text drops the byte
// blocks and storing blocks drops the text. Both tests fill a clipboard, replace its content and
// read back what is left. The second also covers offers of several formats, where the reader's own
// order of preference decides which one is found.
TEST(MemoryClipboard, TextAndBlocksReplaceEachOther) {
  MemoryClipboardC clipboard;
  std::string text = "untouched";
  EXPECT_FALSE(clipboard.GetText(text));
  EXPECT_EQ(text, "untouched");
  // The letters X and g are second bytes of double-byte characters. Not being hex digits, they end
  // the escapes before them.
  ASSERT_TRUE(clipboard.SetText("\x83\x65\x83X\x83g\r\nline"));
  ASSERT_TRUE(clipboard.GetText(text));
  EXPECT_EQ(text, "\x83\x65\x83X\x83g\r\nline");
  ByteArrayC bytes;
  EXPECT_FALSE(clipboard.GetData("any", bytes));
  // An empty block still counts as an offer, so it pushes the text out.
  ASSERT_TRUE(clipboard.SetData("any", ByteArrayC()));
  EXPECT_FALSE(clipboard.GetText(text)) << "the block replaced the text";
  ASSERT_TRUE(clipboard.SetText(""));
  EXPECT_FALSE(clipboard.GetData("any", bytes)) << "the text replaced the block";
  ASSERT_TRUE(clipboard.GetText(text));
  EXPECT_EQ(text, "");
}

}  // namespace

namespace {

TEST(MemoryClipboard, AnOfferOfSeveralFormatsReplacesEverythingAndIsFoundInTheGivenOrder) {
  MemoryClipboardC clipboard;
  ASSERT_TRUE(clipboard.SetText("old"));
  EXPECT_TRUE(clipboard.IsOffered(kClipboardTextFormat));
  EXPECT_EQ(FirstOfferedFormat(clipboard, {"frames", kClipboardBitmapFormat, kClipboardTextFormat}), kClipboardTextFormat);
  ASSERT_TRUE(clipboard.SetDataSet({{"frames", ByteArrayC(std::string("\x01\x02"))},
                                    {kClipboardBitmapFormat, ByteArrayC(std::string("dib"))}}));
  EXPECT_FALSE(clipboard.IsOffered(kClipboardTextFormat)) << "the offer replaced the text";
  std::string text;
  EXPECT_FALSE(clipboard.GetText(text));
  EXPECT_TRUE(clipboard.IsOffered("frames"));
  EXPECT_TRUE(clipboard.IsOffered(kClipboardBitmapFormat));
  EXPECT_FALSE(clipboard.IsOffered("other"));
  ByteArrayC bytes;
  ASSERT_TRUE(clipboard.GetData(kClipboardBitmapFormat, bytes));
  EXPECT_EQ(bytes.ToBytes(), "dib");
  struct Row {
    std::vector<std::string> order;
    std::string first;
  };
  // Text is gone by now, so the second row skips it and finds the bitmap, although "frames" came
  // first in the offer.
  const Row rows[] = {
      {{"frames", kClipboardTextFormat, kClipboardBitmapFormat}, "frames"},
      {{kClipboardTextFormat, kClipboardBitmapFormat, "frames"}, kClipboardBitmapFormat},
      {{"other", kClipboardTextFormat}, ""},
      {{}, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.first);
    EXPECT_EQ(FirstOfferedFormat(clipboard, row.order), row.first);
  }
  // Text given as a block under the text format can be read back through GetText.
  ASSERT_TRUE(clipboard.SetDataSet({{kClipboardTextFormat, ByteArrayC(std::string("new"))}}));
  EXPECT_FALSE(clipboard.IsOffered("frames"));
  ASSERT_TRUE(clipboard.GetText(text));
  EXPECT_EQ(text, "new");
}

}  // namespace
