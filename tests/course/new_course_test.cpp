// The rules of the new course dialog and the base screen size dialog: the size list, the numbers of
// the digit-only edits, and the refusals of the two OK buttons with the boxes they show.
#include "course/new_course.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/appenv.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::text::Sjis;
using vt_test::InternalPath;

// Feeds tables of inputs to the functions behind the two dialogs, without opening a window, and
// checks the numbers, results and message boxes that come out. Reading a size text, reading a
// whole number and choosing a list item are tried on their own. The two OK checks run under a
// ScopedRecordingUi, which records the boxes and answers questions from a queue. Japanese text
// goes in through Sjis, so several rows show that double-byte characters are handled whole.
TEST(NewCourse, SizeTextsAreReadAsTheFirstRunOfDigitsThenTheNext) {
  // For "12ｘ×34" the width takes 12, both double-byte characters are passed over and the height
  // takes 34. "x600" has no digits at the start, so the width is 0 and 600 becomes the height.
  const struct {
    const char* name;
    std::string text;
    int width, height;
  } rows[] = {
      {"list item", "1024x768", 1024, 768},
      {"other separators", "640 * 480", 640, 480},
      {"a double-byte character is one step", Sjis("320×240"), 320, 240},
      {"several double-byte characters", Sjis("12ｘ×34"), 12, 34},
      {"no height", "800", 800, 0},
      {"no digits at the start", "x600", 0, 600},
      {"empty", "", 0, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Starting at -1 shows that a missing number is written as 0 and not merely left alone.
    int w = -1, h = -1;
    ParseScreenSize(row.text, &w, &h);
    EXPECT_EQ(w, row.width);
    EXPECT_EQ(h, row.height);
  }
}

TEST(NewCourse, WholeNumbersAcceptFullWidthDigits) {
  // Here the entire text must be a number: blanks around 7 are accepted, but "12a" is refused, and
  // so is 99999999999, which does not fit a 32-bit int.
  const struct {
    std::string text;
    bool ok;
    int value;
  } rows[] = {
      {"45", true, 45},
      {Sjis("４５"), true, 45},
      {Sjis("1２3"), true, 123},
      {" 7 ", true, 7},
      {"", false, 0},
      {"12a", false, 0},
      {"99999999999", false, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    // A refused text sets the value to 0, so a caller cannot count on its old number surviving.
    int value = -1;
    EXPECT_EQ(ReadWholeNumber(row.text, value), row.ok);
    EXPECT_EQ(value, row.value);
  }
}

TEST(NewCourse, ListChoicesChangeTheSizeOnlyWithTwoPositiveNumbers) {
  // Six items make 5 the index of the last one, the entry that asks for a size; -1 and 6 lie just
  // outside the list.
  ASSERT_EQ(ScreenSizeItems().size(), 6u);
  EXPECT_EQ(ScreenSizeItems().back(), Sjis("その他"));
  const struct {
    const char* name;
    int index;
    bool other_ok;  // what the size dialog answers
    int other_w, other_h;
    int width, height;
    int asked;
  } rows[] = {
      {"first item", 0, false, 0, 0, 120, 160, 0},
      {"1024x768", 4, false, 0, 0, 1024, 768, 0},
      {"other, OK", 5, true, 1280, 1024, 1280, 1024, 1},
      {"other, cancelled", 5, false, 0, 0, 800, 600, 1},
      {"no selection", -1, true, 1, 1, 800, 600, 0},
      {"beyond the list", 6, true, 1, 1, 800, 600, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // 800x600 is in none of the expected changes, so finding it afterwards means the choice left
    // the size alone.
    int width = 800, height = 600, asked = 0;
    const std::string shown = ChooseScreenSizeItem(
        row.index,
        [&](int& w, int& h) {
          // Stands in for the size dialog and counts its calls. The cancelled row writes 0x0 and
          // returns false, yet 800x600 must remain. The two rows outside the list would answer 1x1
          // with OK, so a wrong call would show in the size as well.
          ++asked;
          w = row.other_w;
          h = row.other_h;
          return row.other_ok;
        },
        width, height);
    EXPECT_EQ(width, row.width);
    EXPECT_EQ(height, row.height);
    // The returned text follows the resulting size, also when nothing changed.
    EXPECT_EQ(shown, FormatScreenSize(row.width, row.height));
    EXPECT_EQ(asked, row.asked);
  }
}

TEST(NewCourse, TheSizeDialogTakesOneToFourDigitsEach) {
  // Each number must lie between 1 and 9999: both ends are accepted, 0 and 10000 are refused on
  // either side, and full-width digits count as digits.
  const struct {
    std::string width, height;
    bool ok;
  } rows[] = {
      {"1", "1", true},        {"9999", "9999", true}, {Sjis("６４０"), Sjis("４８０"), true},
      {"0", "480", false},     {"640", "0", false},    {"10000", "480", false},
      {"640", "10000", false}, {"", "480", false},     {"6a", "480", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.width + " x " + row.height);
    // A new recorder for each row, so the box count below starts from zero.
    platform::ui::ScopedRecordingUi ui;
    int w = -1, h = -1;
    EXPECT_EQ(CheckBaseScreenSize(row.width, row.height, w, h), row.ok);
    if (row.ok) {
      EXPECT_TRUE(ui.boxes().empty());
      EXPECT_GT(w, 0);
      EXPECT_GT(h, 0);
    } else {
      // The dialog stays with the author's numbers: nothing is handed back.
      ASSERT_EQ(ui.boxes().size(), 1u);
      EXPECT_EQ(ui.boxes()[0].text, Sjis("画面ｻｲｽﾞは、４桁までの数字で指定してください。"));
      EXPECT_EQ(w, -1);
      EXPECT_EQ(h, -1);
    }
  }
}

TEST(NewCourse, TheOkChecksNameDirectoryAndFolder) {
  vt_test::TempDir dir;
  std::filesystem::create_directories(dir / "courses" / "c0000001");
  // A plain file in the place of a parent folder makes creating anything below it fail, whatever
  // rights the test runs with.
  vt_test::WriteFileBytes(dir / "blocker", "a file where a folder is wanted");
  const std::string courses = InternalPath(dir / "courses");
  const std::string missing = InternalPath(dir / "new" / "deeper");
  const std::string blocked = InternalPath(dir / "blocker" / "x");
  const std::string name_message = Sjis("教材名を入力してください。");
  const std::string same_message = Sjis("すでにこのフォルダは存在します。別のフォルダ名を指定してください。");
  auto ask_message = [](const std::string& folder) {
    return Sjis("教材ディレクトリ(") + platform::fs::ToUserPath(folder) +
           Sjis(")は存在しません。\n\nここでディレクトリを作成しますか？");
  };
  auto failed_message = [](const std::string& folder) {
    return Sjis("教材ディレクトリ(") + platform::fs::ToUserPath(folder) + Sjis(")を作成することができませんでした。");
  };
  const struct {
    const char* name;
    std::string course_name, directory, folder;
    // Replies to the question about a missing directory, in the order they are used; empty where
    // no question is expected.
    std::vector<int> answers;
    NewCourseCheck result;
    std::vector<std::string> boxes;
    // Empty when the check stops before filling in the directory, as it does for an empty course
    // name.
    std::string directory_out;
    bool made;  // the missing directory exists afterwards
  } rows[] = {
      {"accepted", "c", courses, "c0000002", {}, NewCourseCheck::kAccept, {}, courses, true},
      {"a trailing separator is removed", "c", courses + "\\", "c0000002", {}, NewCourseCheck::kAccept, {}, courses,
       true},
      {"empty name", "", courses, "c0000002", {}, NewCourseCheck::kStay, {name_message}, "", true},
      {"existing folder", "c", courses, "C0000001", {}, NewCourseCheck::kStayOnFolderName, {same_message}, courses,
       true},
      {"empty folder name", "c", courses, "", {}, NewCourseCheck::kStayOnFolderName, {same_message}, courses, true},
      {"missing directory, not made", "c", missing, "c0000001", {platform::ui::IDNO}, NewCourseCheck::kStay,
       {ask_message(missing)}, missing, false},
      {"missing directory, made", "c", missing, "c0000001", {platform::ui::IDYES}, NewCourseCheck::kAccept,
       {ask_message(missing)}, missing, true},
      {"directory that cannot be made", "c", blocked, "c0000001", {platform::ui::IDYES}, NewCourseCheck::kStay,
       {ask_message(blocked), failed_message(blocked)}, blocked, false},
  };
  // Row order matters for the missing directory: the declined row must find it absent and leave it
  // so, and the next row then creates it.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    platform::ui::ScopedRecordingUi ui;
    for (int answer : row.answers) ui.QueueAnswer(answer);
    NEW_COURSE_INFO info;
    info.name = row.course_name;
    info.folder_name = row.folder;
    // The full-width ９０ is the time text and is read as 90. The folder c0000002 is accepted twice
    // in the same directory, so the check itself does not create the course folder.
    EXPECT_EQ(CheckNewCourse(info, row.directory, Sjis("９０"), nullptr), row.result);
    std::vector<std::string> texts;
    for (const auto& box : ui.boxes()) texts.push_back(box.text);
    // Compares the order too: for the blocked directory the question comes first, then the failure
    // message.
    EXPECT_EQ(texts, row.boxes);
    EXPECT_EQ(info.directory, row.directory_out);
    if (!row.directory_out.empty()) {
      EXPECT_EQ(info.time, 90);
      EXPECT_EQ(platform::fs::IsDirectory(row.directory_out), row.made);
    }
  }
}

}  // namespace
