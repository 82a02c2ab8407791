// Tralmet's result list order, its run-end choices and its command line.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "converter/conv_results.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "tests/support/temp_dir.h"

namespace {

namespace sfs = std::filesystem;
using platform::text::Sjis;
using Lines = std::vector<std::string>;

// SortedPlace counts the lines from the top that are not greater than the new one, so a new line
// goes below its equals: "b" into a, b, b, c gives 3.
TEST(ConvResults, SortedPlaceIsBeforeTheFirstGreaterLine) {
  struct Row {
    const char* name;
    Lines lines;
    std::string line;
    std::size_t place;
  };
  // The scan has to be linear. For "b" into z, a, c a binary search would test "a" first and end
  // at 2, while the expected place is 0 because "z" already is greater. With signed chars the byte
  // 0x81 would sort below "a" and give 0 instead of 1. The Japanese rows rest on CP932 bytes: 済
  // starts with 0x8D, which is above "O" (0x4F) and below 失 (0x8E).
  const Row rows[] = {
      {"empty list", {}, "b", 0},
      {"at the end", {"a", "b"}, "c", 2},
      {"in the middle", {"a", "c"}, "b", 1},
      {"after equal lines", {"a", "b", "b", "c"}, "b", 3},
      {"letters without regard to case", {"A", "C"}, "b", 1},
      {"a capital equals its small letter", {"a", "B"}, "b", 2},
      {"a prefix comes first", {"ab"}, "a", 0},
      // Lines at the top are not in order: the first greater one from the top decides.
      {"top lines out of order", {"z", "a", "c"}, "b", 0},
      {"greater only further down", {"a", "a", "c", "b"}, "b", 2},
      {"bytes above 0x7F compare unsigned", {"a", "\x95\xCF"}, "\x81\x40", 1},
      {"kana are not folded", {Sjis("変換済:/a")}, Sjis("変換Ok:/b"), 0},
      {"failed lines after done lines", {Sjis("変換済:/z")}, Sjis("変換失敗:/a"), 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ConvResultList::SortedPlace(row.lines, row.line), row.place);
    ConvResultList list;
    // InsertTop puts each line at index 0, so feeding the row backwards rebuilds its order.
    // InsertSorted could not set up the rows whose lines are out of order.
    for (auto it = row.lines.rbegin(); it != row.lines.rend(); ++it) list.InsertTop(*it);
    EXPECT_EQ(list.lines(), row.lines);
    // InsertSorted must return the place SortedPlace gave for the same lines, so a caller can put
    // the line at the same index of a list on screen.
    EXPECT_EQ(list.InsertSorted(row.line), row.place);
    EXPECT_EQ(list.lines()[row.place], row.line);
    EXPECT_EQ(list.lines().size(), row.lines.size() + 1);
  }
}

// The expected texts are written as UTF-8 and turned into CP932 by Sjis, so each comparison is
// byte for byte in the encoding the program uses.
TEST(ConvResults, Texts) {
  EXPECT_EQ(conv_texts::RemainingText(12), Sjis("残りあと、12教材です。"));
  EXPECT_EQ(conv_texts::RemainingText(1), Sjis("残りあと、1教材です。"));
  // Zero has a sentence of its own instead of the counting pattern with a 0 in it.
  EXPECT_EQ(conv_texts::RemainingText(0), Sjis("最後の教材です。"));
  EXPECT_EQ(conv_texts::ConvertedLine("/m/c1"), Sjis("変換Ok:/m/c1を、変換しました。"));
  EXPECT_EQ(conv_texts::DoneLine("/m/c1"), Sjis("変換済:/m/c1"));
  EXPECT_EQ(conv_texts::FailedLine("/m/c1", "/m/c1/system.html"),
            Sjis("変換失敗:/m/c1を、変換できませんでした。（/m/c1/system.html）"));
  EXPECT_EQ(conv_texts::UnreadFolderLine("/m/locked"),
            Sjis("変換失敗:/m/lockedは、フォルダの中を読めなかったため、中の教材を変換できませんでした。"));
  EXPECT_EQ(conv_texts::NewerLine("/m/c1", "2.5"),
            Sjis("変換失敗:/m/c1は、新しいバージョン（VER=2.5）の教材のため、変換しませんでした。"));
  EXPECT_EQ(conv_texts::Caption(), Sjis("YelvoWriterVer2.0E用教材コンバータ"));
  // The window's title is the message box caption with the program's version added.
  EXPECT_EQ(conv_texts::DialogCaption(), Sjis("YelvoWriterVer2.0E用教材コンバータ V1.1"));
}

// Summary, counter and box for no material and some, aborted or not, automatic or by hand.
TEST(ConvResults, RunEndChoices) {
  using Box = ConvRunEnd::Box;
  struct Row {
    const char* name;
    int converted;
    bool aborted;
    bool automatic;
    bool any_failed;
    std::string summary;
    Box box;
    bool close;
    int exit_status;
  };
  const std::string none = Sjis("0　個教材を変換しました。");
  const std::string three = Sjis("3　個教材を変換しました。");
  const std::string stopped = Sjis("ユーザの指示で中断しました。");
  // With nothing converted the box is kNoMaterial, even after an abort. Otherwise kSummary appears
  // only when an automatic run was not aborted. The window closes under that same condition,
  // whatever the count. By hand the exit status stays 0; in an automatic run an abort gives 2,
  // which outranks the 1 for a failure.
  const Row rows[] = {
      {"by hand, none", 0, false, false, false, none, Box::kNoMaterial, false, 0},
      {"by hand, some", 3, false, false, false, three, Box::kNone, false, 0},
      {"by hand, some and a failure", 3, false, false, true, three, Box::kNone, false, 0},
      {"by hand, aborted with none", 0, true, false, false, none + stopped, Box::kNoMaterial, false, 0},
      {"by hand, aborted with some", 3, true, false, false, three + stopped, Box::kNone, false, 0},
      {"automatic, none", 0, false, true, false, none, Box::kNoMaterial, true, 0},
      {"automatic, none but a failure", 0, false, true, true, none, Box::kNoMaterial, true, 1},
      {"automatic, some", 3, false, true, false, three, Box::kSummary, true, 0},
      {"automatic, some and a failure", 3, false, true, true, three, Box::kSummary, true, 1},
      {"automatic, aborted with none", 0, true, true, false, none + stopped, Box::kNoMaterial, false, 2},
      {"automatic, aborted with some and a failure", 3, true, true, true, three + stopped, Box::kNone, false, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const ConvRunEnd end = DecideRunEnd(row.converted, row.aborted, row.automatic, row.any_failed);
    EXPECT_EQ(end.summary, row.summary);
    // The extra line about the abort depends on the abort alone, not on the count or the kind of
    // run.
    EXPECT_EQ(end.aborted_line, row.aborted);
    EXPECT_EQ(end.box, row.box);
    EXPECT_EQ(end.close, row.close);
    EXPECT_EQ(end.exit_status, row.exit_status);
  }
}

TEST(ConvResults, CommandLine) {
  vt_test::TempDir dir;
  sfs::create_directories(dir / "with blank");
  sfs::create_directories(dir / "plain");
  // u8path reads the name as UTF-8, the same bytes the row below passes as its argument.
  sfs::create_directories(dir / sfs::u8path("教材"));
  vt_test::WriteFileBytes(dir / "file.txt", "x");
  const std::string root = dir.path().string();
  struct Row {
    const char* name;
    std::vector<std::string> args;
    std::string box;       // the path box's text (UTF-8 here)
    bool automatic;
  };
  // Arguments are joined with one blank, which mends an unquoted path but turns two folders into
  // one name that does not exist. The text is kept as typed, trailing slash included, even if it
  // names no folder; only a name that cannot be put into CP932 leaves it empty.
  const Row rows[] = {
      {"no argument", {}, "", false},
      {"a folder", {root + "/plain"}, root + "/plain", true},
      {"a folder with a trailing slash", {root + "/plain/"}, root + "/plain/", true},
      {"an unquoted path with a blank", {root + "/with", "blank"}, root + "/with blank", true},
      {"a quoted path with a blank (the shell removed the quotes)", {root + "/with blank"}, root + "/with blank", true},
      {"a Japanese name", {root + "/教材"}, root + "/教材", true},
      {"a file", {root + "/file.txt"}, root + "/file.txt", false},
      {"a missing path", {root + "/missing"}, root + "/missing", false},
      {"two folders are one path", {root + "/plain", root + "/plain"}, root + "/plain " + root + "/plain", false},
      {"no CP932 form", {root + "/\xF0\x9F\x98\x80"}, "", false},
      {"not UTF-8", {root + "/\xFF"}, "", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const ConvStart start = ReadCommandLine(row.args);
    EXPECT_EQ(start.path_text, Sjis(row.box));
    EXPECT_EQ(start.automatic(), row.automatic);
    // The folder is checked only for automatic starts, where it must be the path box's text
    // converted back from the user's form.
    if (row.automatic) {
      EXPECT_EQ(start.folder, platform::fs::FromUserPath(start.path_text));
    }
  }
}

}  // namespace

// Which command lines are refused: a named path that is no folder to convert; none refuses nothing.
TEST(ConvResults, CommandLineThatNamesNoFolderIsRefused) {
  vt_test::TempDir dir;
  sfs::create_directories(dir / "plain");
  vt_test::WriteFileBytes(dir / "file.txt", "x");
  const std::string root = dir.path().string();
  struct Row {
    const char* name;
    std::vector<std::string> args;
    bool refused;
  };
  // No argument and an argument that is not UTF-8 both leave the path text empty, yet only the
  // second is refused, so refused() cannot be judged from that text alone.
  const Row rows[] = {
      {"no argument", {}, false},
      {"a folder", {root + "/plain"}, false},
      {"a missing path", {root + "/missing"}, true},
      {"a file", {root + "/file.txt"}, true},
      {"not UTF-8", {root + "/\xFF"}, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ReadCommandLine(row.args).refused(), row.refused);
  }
  // Without a path to show, the message is the sentence alone, with no line break after it.
  EXPECT_EQ(conv_texts::NoSuchFolder(""), Sjis("指定されたフォルダが見つかりません。"));
  EXPECT_EQ(conv_texts::NoSuchFolder("/m/gone"), Sjis("指定されたフォルダが見つかりません。\n/m/gone"));
}
