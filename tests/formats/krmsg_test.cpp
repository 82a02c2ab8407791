// The message file's codec: the line it writes, the lines it takes as messages and the files it
// refuses, with the byte where it stopped.
#include "formats/krmsg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/cp932.h"
#include "tests/formats/krm_fixture.h"

namespace {

using platform::text::Sjis;

// Eight digits is a minimum width: 1 is padded to 00000001, while 123456789 keeps all nine of its
// digits. An empty text still leaves the comma and the blank, so that line ends in ", ".
TEST(KrmCodec, LineIsTheNumberInEightDigitsAndTheText) {
  struct Case {
    int number;
    std::string text;
    std::string line;
  } cases[] = {
      {1, "first", "00000001, first"},
      {12345678, "", "12345678, "},
      {123456789, "wide", "123456789, wide"},
      {7, Sjis("表示"), "00000007, " + Sjis("表示")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(KrmLine(c.number, c.text), c.line);
  }
}

TEST(KrmCodec, LinesThatAreMessagesAndLinesPassedOver) {
  // Zero, minus and unnumbered lines are passed over without an error. The line for 12 without a
  // blank ends in a bare line feed, and the last line has no line end at all.
  const std::string bytes = std::string("00000003,  spaced text  \r\n") + "not a message\r\n" + "0, zero\r\n" +
                            "-4, minus\r\n" + "12,text without blank\n" + "12, second twelve\r\n" +
                            "7, " + Sjis("表示") + "," + Sjis("カンマ") + "\r\n" + "x, y";
  std::vector<KRM_MESSAGE> messages;
  const KrmLoadResult result = ReadKrmMessages(bytes, messages);
  EXPECT_EQ(result.status, KrmLoadStatus::kOk);
  // The result keeps file order and both messages numbered 12. Only the first comma splits a line,
  // so the text of 7 keeps its own.
  EXPECT_EQ(messages, (std::vector<KRM_MESSAGE>{{3, "spaced text"},
                                                {12, "text without blank"},
                                                {12, "second twelve"},
                                                {7, Sjis("表示") + "," + Sjis("カンマ")}}));
}

TEST(KrmCodec, FilesThatAreNotMessageFilesAreRefusedWithTheirPlace) {
  std::vector<krm_fixture::RefusedFile> cases = krm_fixture::RefusedFiles();
  // Blank files and files of blank lines are empty message files, read without a complaint.
  cases.push_back({"empty", "", KrmLoadStatus::kOk, 0});
  cases.push_back({"blank lines", " \r\n\r\n", KrmLoadStatus::kOk, 0});
  for (const krm_fixture::RefusedFile& c : cases) {
    SCOPED_TRACE(c.name);
    // The list starts filled to show that a refused file also clears it.
    std::vector<KRM_MESSAGE> messages{{1, "stale"}};
    const KrmLoadResult result = ReadKrmMessages(c.bytes, messages);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.offset, c.offset);
    EXPECT_TRUE(messages.empty());
  }
}

TEST(KrmCodec, WriterRefusesALineFeedAndDropsALoneCarriageReturn) {
  std::string out = "old";
  int bad = 0;
  // One bad message fails the whole write: message 1 is not left in the output, and the number 5,
  // not the index 1, is reported.
  EXPECT_FALSE(WriteKrmMessages({{1, "fine"}, {5, "line one\r\nline two"}}, out, &bad));
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(bad, 5);

  // Reading back gives "ab", not the text that was passed in.
  ASSERT_TRUE(WriteKrmMessages({{1, "a\rb"}, {20, Sjis("表示")}}, out));
  EXPECT_EQ(out, "00000001, ab\r\n00000020, " + Sjis("表示") + "\r\n");
  std::vector<KRM_MESSAGE> back;
  ASSERT_EQ(ReadKrmMessages(out, back).status, KrmLoadStatus::kOk);
  EXPECT_EQ(back, (std::vector<KRM_MESSAGE>{{1, "ab"}, {20, Sjis("表示")}}));
}

}  // namespace
