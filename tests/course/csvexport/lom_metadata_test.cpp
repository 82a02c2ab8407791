// The learning-object metadata: values read from course.cap, the outline cut, the curriculum text
// and its marks, and the course size.
#include "course/csvexport/lom_metadata.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <functional>
#include <tuple>
#include <vector>
#include <string>

#include "platform/text/cp932.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::text::Sjis;

TEST(LomMetadata, ColumnNames) {
  // The names need no course, so an empty folder is enough. Index 95 still has a name, and 96
  // gives an empty string instead of an error.
  CLOMout lom("");
  EXPECT_EQ(lom.column_name(0), "id");
  EXPECT_EQ(lom.column_name(28), Sjis("小学校入学前"));
  EXPECT_EQ(lom.column_name(55), Sjis("学習指導要領"));
  EXPECT_EQ(lom.column_name(95), Sjis("言語"));
  EXPECT_EQ(lom.column_name(96), "");
}

// The outline keeps at most 200 bytes, not characters, and gives up a byte rather than keep half
// of a double-byte character.
TEST(LomMetadata, OutlineCut) {
  const std::string kanji = Sjis("あ");
  struct Case {
    const char* name;
    std::string text;
    std::size_t kept;
  };
  // With 199 letters before it, the two-byte character would take bytes 200 and 201, so only 199
  // bytes stay. With 198 letters it takes bytes 199 and 200 and is kept whole. The 101 double-byte
  // characters make 202 bytes, of which 100 characters, or 200 bytes, remain.
  const Case cases[] = {
      {"200 single-byte characters", std::string(200, 'a'), 200},
      {"201 single-byte characters", std::string(201, 'a'), 200},
      {"200th byte begins a double-byte character", std::string(199, 'a') + kanji + "b", 199},
      {"200th byte ends a double-byte character", std::string(198, 'a') + kanji + "bc", 200},
      {"double-byte characters only", [&] { std::string s; for (int i = 0; i < 101; ++i) s += kanji; return s; }(), 200},
      {"NUL ends it", std::string("ab") + '\0' + "cd", 2},
      {"half-width katakana are single bytes", std::string(199, 'a') + "\xB1\xB2", 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CLOMout::CutOutline(c.text), c.text.substr(0, c.kept));
  }
}

// Each test gets its own temporary course folder, so files left by one test cannot change the
// sizes or values seen by another.
class LomCourse : public testing::Test {
 protected:
  // The text is written in CP932, so a size expected for course.cap has to be taken from the file
  // on disk, not from the UTF-8 argument.
  void Cap(const std::string& utf8) {
    std::string text = Sjis(utf8);
    vt_test::WriteFileBytes(dir_ / "course.cap", text);
  }
  std::string folder() const { return vt_test::InternalPath(dir_.path()); }
  vt_test::TempDir dir_;
};

TEST_F(LomCourse, ScreenSizeCells) {
  // Width and height stand or fall together: 0x600 leaves both cells empty although 600 alone
  // would be usable. These empty cells carry no quotes, unlike the empty text cells of a course
  // with missing keys.
  const std::tuple<const char*, std::string, std::string> cases[] = {
      {"SCREEN=800x600\n", "\"800\"", "\"600\""},
      {"SCREEN=800\n", "", ""},
      {"SCREEN=0x600\n", "", ""},
      {"", "", ""},
  };
  for (const auto& [line, width, height] : cases) {
    SCOPED_TRACE(line);
    Cap(std::string("[COMMON]\n") + line);
    // A new object for every row keeps the 800 and 600 of the first row from showing up in the
    // later ones.
    CLOMout lom(folder());
    lom.ReadCourse(0);
    EXPECT_EQ(lom.ValueCell(7), width);
    EXPECT_EQ(lom.ValueCell(8), height);
  }
}

TEST_F(LomCourse, MissingKeysGiveZero) {
  Cap("[COMMON]\n");
  CLOMout lom(folder());
  lom.ReadCourse(1);
  // A missing number becomes a quoted 0 and a missing text a quoted empty string, while cells 94
  // and 95 hold fixed values that course.cap need not supply.
  EXPECT_EQ(lom.ValueCell(1), "\"0\"");
  EXPECT_EQ(lom.ValueCell(11), "\"0\"");
  EXPECT_EQ(lom.ValueCell(9), "\"0\"");
  EXPECT_EQ(lom.ValueCell(2), "\"\"");
  EXPECT_EQ(lom.ValueCell(55), "\"\"");
  EXPECT_EQ(lom.ValueCell(94), "\"text/html\"");
  EXPECT_EQ(lom.ValueCell(95), "\"ja\"");
}

TEST_F(LomCourse, CurriculumTextAndMarks) {
  struct Case {
    const char* name;
    const char* code;
    std::string text;          // with details
    std::vector<int> marked;
  };
  // The last three parts of the text come from three two-character fields that start at the ninth
  // character of CODE. JP200301031228 has 03, 12 and 28 there: the third letter C, the number
  // (12), and the kana at index 28 counted from zero. A first field of 00 gives no letter, but a
  // last field of 00 gives ア. Ten digits after JP leave the last field out, which also reads as 0.
  const Case cases[] = {
      {"level 3 of 00 is the first letter, level 1 of 00 nothing", "JP1000000000000", "S/U/G//(0)/ア/", {20, 28, 63}},
      {"index 28 is the hiragana letter", "JP200301031228", "S/U/G/C/(12)/へ/", {21, 67, 29}},
      {"index 29 and beyond", "JP200402010129", "S/U/G/A/(1)/ホ/", {21, 67, 32}},
      {"index 30 gives nothing", "JP200605010130", "S/U/G/A/(1)//", {21, 67, 33, 34}},
      {"negative level 2 gives nothing", "JP30010201-100", "S/U/G/A//ア/", {21, 67, 36, 37}},
      {"high school", "JP4000000000", "S/U/G//(0)/ア/", {22, 38, 71}},
      {"elementary grade above 6 marks only the school", "JP2003070000", "S/U/G//(0)/ア/", {21, 67}},
      {"unknown school kind", "JP9000000000", "S/U/G//(0)/ア/", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Cap(std::string("[COMMON]\nYELVONUM=1\n[YELVO1]\nSCHOOL=S\nSUBJECT=U\nGRADE=G\nCODE=") + c.code + "\n");
    CLOMout lom(folder());
    EXPECT_EQ(lom.BuildCurriculumText(1), Sjis(c.text));
    // All columns are compared, not just the listed ones, so a stray mark fails the test as surely
    // as a missing one.
    for (int column = 0; column < CLOMout::kColumns; ++column) {
      const bool expected = std::find(c.marked.begin(), c.marked.end(), column) != c.marked.end();
      EXPECT_EQ(lom.marks[column], expected ? "t" : "") << "column " << column;
    }
  }
}

TEST_F(LomCourse, DetailsAndSkippedSections) {
  // SCHOOL=0 makes the first section skipped as a whole. In the second, DETAIL2=0 counts as no
  // detail, so (2) has no colon after it, and the non-numeric "ab" at the end of CODE reads as 0
  // and gives ア. Sections that are kept are joined by one space.
  Cap("[COMMON]\nYELVONUM=3\n"
      "[YELVO1]\nSCHOOL=0\nCODE=JP4000000000\n"
      "[YELVO2]\nSCHOOL=A\nSUBJECT=B\nGRADE=C\nCODE=JP0000000102ab\nDETAIL1=one\nDETAIL2=0\nDETAIL3=three\n"
      "[YELVO3]\nSCHOOL=D\nSUBJECT=E\nGRADE=F\nCODE=x\n");
  CLOMout with(folder());
  EXPECT_EQ(with.BuildCurriculumText(1), Sjis("A/B/C/A:one/(2)/ア:three/ D/E/F//(0)/ア/"));
  EXPECT_EQ(with.marks[22], "");  // the skipped section marks nothing
  // A second object is used so that text and marks built with details cannot leak into the run
  // without them.
  CLOMout without(folder());
  EXPECT_EQ(without.BuildCurriculumText(0), Sjis("A/B/C/A/(2)/ア/ D/E/F//(0)/ア/"));
}

TEST_F(LomCourse, SizeCountsFilesButNotDottedFolders) {
  Cap("[COMMON]\n");
  const std::uintmax_t cap_size = std::filesystem::file_size(dir_ / "course.cap");
  vt_test::WriteFileBytes(dir_ / "a.txt", std::string(10, 'a'));
  vt_test::WriteFileBytes(dir_ / "sub" / "deeper" / "b.bin", std::string(100, 'b'));
  vt_test::WriteFileBytes(dir_ / "old.folder" / "c.bin", std::string(1000, 'c'));
  // The 110 is 10 bytes from a.txt plus 100 from the nested b.bin. The 1000 bytes under old.folder
  // stay out because the folder's name has a dot, while dots in file names do not matter.
  EXPECT_EQ(CLOMout::SumFileSizes(folder()), cap_size + 110);
}

// Links among the course's folders are followed at most once per folder, and never out of the
// course: the sum ends and counts each file once.
TEST_F(LomCourse, SizeFollowsNoLinkOutOfTheCourseAndNoFolderTwice) {
  namespace stdfs = std::filesystem;
  Cap("[COMMON]\n");
  const std::uintmax_t cap_size = stdfs::file_size(dir_ / "course.cap");
  struct Row {
    const char* name;
    std::function<void(const stdfs::path& course, const stdfs::path& outside)> make;
    std::uintmax_t counted;  // beside course.cap
  };
  const Row rows[] = {
      {"two folders that each hold two links to the other",
       [](const stdfs::path& course, const stdfs::path&) {
         vt_test::WriteFileBytes(course / "a" / "x.bin", std::string(10, 'x'));
         vt_test::WriteFileBytes(course / "b" / "y.bin", std::string(100, 'y'));
         for (const char* name : {"l1", "l2"}) {
           // A relative link target is resolved from the folder that holds the link, so "../b"
           // inside a means the course's own b. Followed without a record of visited folders,
           // these links would lead from a to b and back without end.
           stdfs::create_directory_symlink("../b", course / "a" / name);
           stdfs::create_directory_symlink("../a", course / "b" / name);
         }
       },
       110},
      {"a link to the course folder and one to a folder above it",
       [](const stdfs::path& course, const stdfs::path&) {
         vt_test::WriteFileBytes(course / "a" / "x.bin", std::string(10, 'x'));
         stdfs::create_directory_symlink("..", course / "a" / "up");
         // Two steps up from a is the temporary root, which contains the course itself. Following
         // this link would both leave the course and come back into it.
         stdfs::create_directory_symlink("../..", course / "a" / "top");
       },
       10},
      {"a link to a folder outside",
       [](const stdfs::path& course, const stdfs::path& outside) {
         vt_test::WriteFileBytes(outside / "big.bin", std::string(5000, 'o'));
         stdfs::create_directory_symlink(outside, course / "docs");
       },
       0},
      {"a link to a folder of the course, counted once",
       [](const stdfs::path& course, const stdfs::path&) {
         vt_test::WriteFileBytes(course / "a" / "x.bin", std::string(10, 'x'));
         // The folder can be reached as "a" or as "same"; whichever comes first, its 10 bytes are
         // counted once.
         stdfs::create_directory_symlink("a", course / "same");
       },
       10},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The course sits one level below a fresh root, so that "outside" can be a real neighbour of
    // it. Copying the fixture's course.cap keeps cap_size valid for every row.
    vt_test::TempDir root;
    const stdfs::path course = root / "course";
    stdfs::create_directories(course);
    stdfs::copy_file(dir_ / "course.cap", course / "course.cap");
    row.make(course, root / "outside");
    EXPECT_EQ(CLOMout::SumFileSizes(vt_test::InternalPath(course)), cap_size + row.counted);
    CLOMout lom(vt_test::InternalPath(course));
    lom.ReadCourse(0);
    // ReadCourse has to arrive at the same total as the static sum, so both are checked against
    // the same links.
    EXPECT_EQ(lom.total_size, cap_size + row.counted);
  }
}

TEST_F(LomCourse, SizeLeavesOutTheNamedFilesOfTheCourseFolderOnly) {
  Cap("[COMMON]\n");
  const std::uintmax_t cap_size = std::filesystem::file_size(dir_ / "course.cap");
  vt_test::WriteFileBytes(dir_ / "CSVLOMV.CSV", std::string(10, 'a'));
  vt_test::WriteFileBytes(dir_ / "csvlomh.csv", std::string(100, 'b'));
  vt_test::WriteFileBytes(dir_ / "sub" / "csvlomv.csv", std::string(1000, 'c'));
  // The names match without regard to case, so CSVLOMV.CSV is left out too, but only directly in
  // the course folder. The 10 and 100 bytes drop out and the 1000 in sub remain; without the list
  // all 1110 count.
  EXPECT_EQ(CLOMout::SumFileSizes(folder(), {"csvlomv.csv", "csvlomh.csv"}), cap_size + 1000);
  EXPECT_EQ(CLOMout::SumFileSizes(folder()), cap_size + 1110);
}

TEST_F(LomCourse, CourseOverFourGigabytesShowsItsRealSize) {
  Cap("[COMMON]\n");
  const std::uintmax_t cap_size = std::filesystem::file_size(dir_ / "course.cap");
  // A sparse file: 5 GB long, next to nothing on the disk.
  const std::uint64_t big = 5ull * 1024 * 1024 * 1024;
  { std::ofstream(dir_ / "movie.bin"); }
  // The stream above is a temporary that closes at once, so the empty file is no longer open when
  // it is extended.
  std::filesystem::resize_file(dir_ / "movie.bin", big);
  CLOMout lom(folder());
  lom.ReadCourse(0);
  // 5 GB is 5368709120 bytes; a total held in 32 bits would wrap to 1073741824 plus the size of
  // course.cap.
  EXPECT_EQ(lom.total_size, big + cap_size);
  EXPECT_EQ(lom.ValueCell(6), "\"" + std::to_string(big + cap_size) + "\"");
}

TEST_F(LomCourse, OutlineFromTheFile) {
  Cap("[COMMON]\n");
  vt_test::WriteFileBytes(dir_ / "outline.txt", std::string(199, 'a') + Sjis("あ") + "tail");
  CLOMout lom(folder());
  lom.ReadCourse(0);
  // ReadCourse applies the same cut to outline.txt: the double-byte character would straddle byte
  // 200, so it and the tail are dropped.
  EXPECT_EQ(lom.outline, std::string(199, 'a'));
}

}  // namespace
