/*
 * Checks the way of a page file from disk into a document, first through ReadPageFile alone and
 * then through MLManagerC::Load. The cases lay out files and folders in a temporary directory,
 * read them by internal path and compare status, bytes or tree. ReadPageFile answers with a status
 * and opens no message box, while Load turns a failure into a stop reason and tells the user about
 * a file it cannot open. The recording UI collects the boxes, so it is set up before the reads.
 */
#include "markup/pagefile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "markup/mlmanager.h"
#include "markup_dump.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "tests/support/temp_dir.h"

using platform::text::Sjis;

namespace {

// 45 bytes long. The tests lean on that length where bytes move up behind the tag and where a read
// offset is compared.
const std::string kMeta = "<META HTTP-EQUIV=\"imagetoolbar\" CONTENT=\"no\">";

// A CP932 file name as the disk spells it.
std::string NativeName(const std::string& cp932) {
  std::string utf8;
  EXPECT_TRUE(platform::text::Cp932ToUtf8(cp932, utf8));
  return utf8;
}

}  // namespace

TEST(PageFile, MarksScreenPagesAndGivesOtherFilesByteForByte) {
  const std::string page = "<HTML>\r\n<HEAD>\r\n<TITLE>t</TITLE>\r\n</HEAD>\r\n";
  const std::string marked = "<HTML>\r\n<HEAD>\r\n" + kMeta + "<TITLE>t</TITLE>\r\n</HEAD>\r\n";
  const std::string tail(60, 'x');  // longer than the tag, so nothing behind a NUL may be lost
  // The 表 row guards the search for the file name: in CP932 that character is 0x95 0x5C, and 0x5C
  // is also the backslash. A search byte by byte would cut the name there, see "text.html" and
  // mark a page that must stay as it is.
  struct Row {
    const char* what;
    std::string name, content, expected;
  } rows[] = {
      {"screen page", "text.html", page, marked},
      {"screen page in capitals", "TEXT.HTML", page, marked},
      {"tag already there", "text.html", kMeta + page, kMeta + page},
      {"title in small letters", "text.html", "<title>lower</title>", "<title>lower</title>"},
      {"another page", "page.html", page, page},
      {"name only ends like a page", "xtext.html", page, page},
      {"\"\\\" is the trail byte of a double-byte character", Sjis("表") + "text.html", page, page},
      {"binary bytes", "frame.scn", std::string("SCN\0\x01\r\n", 7), std::string("SCN\0\x01\r\n", 7)},
      {"bytes behind a NUL move along with the tag", "text.html", "<TITLE>t" + std::string(1, '\0') + tail,
       kMeta + "<TITLE>t" + std::string(1, '\0') + tail},
      {"a title behind a NUL is not seen", "text.html", "<HTML>" + std::string(1, '\0') + "<TITLE>t",
       "<HTML>" + std::string(1, '\0') + "<TITLE>t"},
  };
  // One recorder spans the loop, so the single check after it covers all rows.
  platform::ui::ScopedRecordingUi ui;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    vt_test::TempDir dir;
    vt_test::WriteFileBytes(dir / "d0000001" / NativeName(row.name), row.content);
    // Old content shows that the read replaces the string and does not append to it.
    std::string bytes = "stale";
    EXPECT_EQ(ReadPageFile(vt_test::InternalPath(dir / "d0000001" / NativeName(row.name)), bytes),
              PageFileStatus::kOk);
    EXPECT_EQ(bytes, row.expected);
  }
  EXPECT_TRUE(ui.boxes().empty());
}

TEST(PageFile, SaysWhyAFileCannotBeReadAndShowsNothing) {
  vt_test::TempDir dir;
  vt_test::WriteFileBytes(dir / "empty" / "text.html", "");
  // A directory that bears the page's name: the path exists, so a mere test for existence would
  // not tell it from a file.
  std::filesystem::create_directories(dir / "folder" / "text.html");
  struct Row {
    const char* what;
    std::filesystem::path path;
    PageFileStatus status;
  } rows[] = {
      {"missing", dir / "none" / "text.html", PageFileStatus::kCannotOpen},
      {"a folder", dir / "folder" / "text.html", PageFileStatus::kCannotOpen},
      {"empty", dir / "empty" / "text.html", PageFileStatus::kEmptyFile},
  };
  platform::ui::ScopedRecordingUi ui;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::string bytes = "stale";
    EXPECT_EQ(ReadPageFile(vt_test::InternalPath(row.path), bytes), row.status);
    // A failed read must also empty the string, or a caller that ignores the status would go on
    // with the page read before.
    EXPECT_EQ(bytes, "");
  }
  EXPECT_TRUE(ui.boxes().empty());
}

TEST(PageFile, LoadTellsTheUserOnlyAboutAFileThatCannotBeOpened) {
  vt_test::TempDir dir;
  vt_test::WriteFileBytes(dir / "empty" / "text.html", "");
  std::filesystem::create_directories(dir / "folder" / "text.html");
  struct Row {
    const char* what;
    std::filesystem::path path;
    MarkupStop stop;
    bool told;
  } rows[] = {
      {"missing", dir / "none" / "text.html", MarkupStop::kCannotOpen, true},
      {"a folder", dir / "folder" / "text.html", MarkupStop::kCannotOpen, true},
      {"empty", dir / "empty" / "text.html", MarkupStop::kEmptyFile, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Made anew for each row, so the count of boxes starts at zero and a box from one row cannot
    // pass for another's.
    platform::ui::ScopedRecordingUi ui;
    MLManagerC ml;
    EXPECT_FALSE(ml.Load(vt_test::InternalPath(row.path)));
    // The empty file fails as well but without a box; the stop reason is how the caller learns of
    // it.
    EXPECT_EQ(ml.GetReadResult().stop, row.stop);
    if (row.told) {
      // Must be an ASSERT, because the next line indexes the first box.
      ASSERT_EQ(ui.boxes().size(), 1u);
      EXPECT_EQ(ui.boxes()[0].text, Sjis("ファイル(") + row.path.string() + Sjis(")が開けませんでした。"));
    } else {
      EXPECT_TRUE(ui.boxes().empty());
    }
  }
}

TEST(PageFile, LoadReadsAScreenPageWithTheTagPutIn) {
  vt_test::TempDir dir;
  // The NUL ends the reading; its offset counts the tag put in front of the title.
  const std::string page = "<HTML><HEAD><TITLE>t</TITLE></HEAD>";
  vt_test::WriteFileBytes(dir / "text.html", page + std::string(1, '\0') + std::string(60, 'x'));
  platform::ui::ScopedRecordingUi ui;
  MLManagerC ml;
  ASSERT_TRUE(ml.Load(vt_test::InternalPath(dir / "text.html")));
  EXPECT_EQ(ml.GetReadResult().stop, MarkupStop::kNulByte);
  // 35 bytes of page and 45 of tag give offset 80, a position in the changed bytes and not in the
  // file on disk.
  EXPECT_EQ(ml.GetReadResult().offset, page.size() + kMeta.size());
  EXPECT_EQ(markup_test::Dump(ml), "HTML HEAD{META(HTTP-EQUIV=\"imagetoolbar\" CONTENT=\"no\"),TITLE{\"t\"}}");
  EXPECT_TRUE(ui.boxes().empty());
}
