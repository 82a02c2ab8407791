// The rules of the screen learning-control dialog that need no window.
#include "learning/scnexplain.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/text/cp932.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::text::Sjis;

TEST(ScnExplain, AttributeAndTimeBoxesReadAsTheDialogStoresThem) {
  struct AttributeRow {
    std::string text;
    char attribute;
  };
  // The first character counts, so Zx reads as Z; a double-byte character gives 0, as an empty box
  // does. A blank is read as a blank but shown as an empty box, so it does not survive being shown
  // and read again.
  for (const AttributeRow& row : {AttributeRow{" ", ' '}, AttributeRow{"", 0}, AttributeRow{Sjis("あ"), 0},
                                  AttributeRow{"A", 'A'}, AttributeRow{"Zx", 'Z'}}) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(ReadAttributeBox(row.text), row.attribute);
  }
  EXPECT_EQ(AttributeBoxText(0), "");
  EXPECT_EQ(AttributeBoxText(' '), "") << "a blank attribute shows an empty box";
  EXPECT_EQ(AttributeBoxText('B'), "B");

  struct TimeRow {
    std::string text;
    int value;
  };
  // Full-width digits count, blanks around the number are ignored and fractions are rounded, 1.5
  // to 2 and 1.4 to 1. The text must be a number as a whole: 9x gives 0, not 9. A negative number
  // passes through.
  for (const TimeRow& row : {TimeRow{Sjis("１２"), 12}, TimeRow{"1.5", 2}, TimeRow{"1.4", 1}, TimeRow{"ab", 0},
                             TimeRow{"", 0}, TimeRow{"-3", -3}, TimeRow{" 7 ", 7}, TimeRow{"9x", 0}}) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(ReadTimeBox(row.text), row.value);
  }
}

TEST(ScnExplain, OnlyASoundFileMayLoop) {
  struct Row {
    const char* file;
    bool loop;
  };
  // The extension decides, whatever its case; an empty name cannot loop.
  for (const Row& row : {Row{"", false}, Row{"a.wav", true}, Row{"b.MID", true}, Row{"c.mpg", false},
                         Row{"d.gif", false}, Row{"e.txt", false}}) {
    SCOPED_TRACE(row.file);
    MEDIA_PLAY_INFO sound;
    sound.file = row.file;
    EXPECT_EQ(CanLoopSound(sound), row.loop);
  }
}

// The memo is created empty when missing and handed to the opener; an existing memo is opened as it
// is, never emptied.
TEST(ScnExplain, TheGuidanceMemoIsCreatedWhenMissingAndNeverTruncated) {
  vt_test::TempDir dir;
  const std::string folder = vt_test::InternalPath(dir.path()) + "\\";
  EXPECT_EQ(GuidanceMemoPath(folder), folder + "guidance.txt");
  // The folder may come with or without its closing backslash.
  EXPECT_EQ(GuidanceMemoPath(vt_test::InternalPath(dir.path())), folder + "guidance.txt");
  std::vector<std::string> opened;
  // The opener succeeds whenever it is called, so the refusals at the end cannot come from it.
  const auto opener = [&](const std::string& path) {
    opened.push_back(path);
    return true;
  };
  ASSERT_TRUE(OpenGuidanceMemo(folder, opener));
  EXPECT_EQ(opened, std::vector<std::string>{folder + "guidance.txt"});
  // The opener here writes nothing, so the empty file comes from OpenGuidanceMemo itself.
  EXPECT_EQ(vt_test::ReadFileBytes(dir.path() / "guidance.txt"), "");

  vt_test::WriteFileBytes(dir.path() / "guidance.txt", "notes of the teacher");
  ASSERT_TRUE(OpenGuidanceMemo(folder, opener));
  EXPECT_EQ(opened.size(), 2u);
  EXPECT_EQ(vt_test::ReadFileBytes(dir.path() / "guidance.txt"), "notes of the teacher");

  // A folder that cannot take the memo: nothing is opened.
  EXPECT_FALSE(OpenGuidanceMemo(folder + "missing\\", opener));
  EXPECT_FALSE(OpenGuidanceMemo("", opener));
  EXPECT_EQ(opened.size(), 2u);
}

}  // namespace
