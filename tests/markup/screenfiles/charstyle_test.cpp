// The course's character styles, read from and written to the hand-written course.cap of
// tests/markup/data/pagecourse.
#include "markup/screenfiles/charstyle.h"

#include <gtest/gtest.h>

#include "core/fontlist.h"
#include "platform/text/cp932.h"
#include "storage/materialman.h"
#include "tests/markup/screenfiles/page_course.h"
#include "tests/support/gfx_support.h"

using platform::text::Sjis;
using vt_test::CrLfLines;
using vt_test::PageCourse;

namespace {

// Every value of a style, for comparing whole styles.
struct StyleValues {
  std::string name;
  // The flags tell which attributes the style fixes, in the order of the characters of EnableFlag:
  // font, size, style, color, background, align. The values below are held even where the flag is
  // 0.
  int font_on, size_on, style_on, color_on, back_on, align_on;
  std::string face;
  int size, bold, italic, underline;
  COLORREF color;
  // 1 stands for "backcolor=nothing" in the file; back_color still holds a value then.
  int no_background;
  COLORREF back_color;
  int align;

  // Defaulted, so a field added to the struct is compared without further work; the output
  // operator below has to be extended by hand.
  friend bool operator==(const StyleValues&, const StyleValues&) = default;
  friend std::ostream& operator<<(std::ostream& out, const StyleValues& v) {
    return out << v.name << " on=" << v.font_on << v.size_on << v.style_on << v.color_on << v.back_on << v.align_on
               << " size=" << v.size << " biu=" << v.bold << v.italic << v.underline << " color=" << v.color
               << " nobg=" << v.no_background << " back=" << v.back_color << " align=" << v.align;
  }
};

// Each getter fills the enable flag first and then the values, through pointers to the fields of
// `v`.
StyleValues ValuesOf(const StrStyleInfoC& style) {
  StyleValues v{};
  v.name = style.GetName();
  style.GetFont(&v.font_on, &v.face);
  style.GetSize(&v.size_on, &v.size);
  style.GetStyle(&v.style_on, &v.bold, &v.italic, &v.underline);
  style.GetColor(&v.color_on, &v.color);
  style.GetBackColor(&v.back_on, &v.no_background, &v.back_color);
  style.GetAlign(&v.align_on, &v.align);
  return v;
}

class CharStyles : public testing::Test {
 protected:
  void SetUp() override { vt_test::UseProjectFonts(); }
};

TEST_F(CharStyles, ANewStyleFixesEveryAttributeWithItsDefault) {
  const StyleValues expected{"", 1, 1, 1, 1, 1, 1, Sjis("ＭＳ ゴシック"), 105, 0, 0, 0, 0, 1, 0xFFFFFF, 0};
  StrStyleInfoC style;
  EXPECT_EQ(ValuesOf(style), expected);
  // Null pointers leave their fields as they are.
  const int off = 0;
  // Also passed as the italic value below, which shows that the setter stores the number as given
  // and does not reduce it to 0 or 1.
  const int size = 200;
  style.SetSize(nullptr, &size);
  style.SetFont(&off, nullptr);
  style.SetStyle(nullptr, nullptr, &size, nullptr);
  StyleValues changed = expected;
  changed.size = 200;
  changed.font_on = 0;
  changed.italic = 200;
  EXPECT_EQ(ValuesOf(style), changed);
}

TEST_F(CharStyles, TheTableIsReadFromCourseCapWithItsDefaults) {
  // Loading and saving take no path: they work on the current course, which exists while this
  // object lives.
  PageCourse course;
  StyleTable table;
  // A style that must be gone after loading, since the table is replaced and not added to.
  table.push_back(std::make_unique<StrStyleInfoC>());
  LoadStyleTable(table);
  // StyleNum says 3: the fourth section is not read.
  ASSERT_EQ(table.size(), 3u);
  // A short EnableFlag is filled up with zeros on the right, so "1" turns on the font alone. Of
  // "0000011" the first six characters give 000001, the alignment alone. Missing fonts and sizes
  // take the defaults of a new style.
  const StyleValues expected[] = {
      // "EnableFlag" 1 reads as 100000; "ub" is bold and underline; NOTHING in capitals.
      {Sjis("見出し"), 1, 0, 0, 0, 0, 0, Sjis("ＭＳ 明朝"), 160, 1, 0, 1, RGB(255, 0, 0), 1, 0xFFFFFF, 1},
      // A size that is no number, a colour name for the text and for the background.
      {"Style2", 1, 1, 1, 1, 1, 1, Sjis("ＭＳ ゴシック"), 105, 0, 0, 0, 0, 0, 0xFFFFFF, 2},
      // Seven enable characters: the first six count.
      {"style3", 0, 0, 0, 0, 0, 1, Sjis("ＭＳ ゴシック"), 105, 0, 0, 0, 0, 0, RGB(0, 255, 0), 0},
  };
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ValuesOf(*table[i]), expected[i]);
  }
}

TEST_F(CharStyles, SavingRewritesTheStyleSectionsAndLeavesTheRest) {
  PageCourse course;
  StyleTable table;
  LoadStyleTable(table);
  ASSERT_EQ(table.size(), 3u);
  const int italic = 1;
  const int left = 0;
  // Adds italic to the bold and underline read from "ub"; the null pointers keep those two, and
  // the file then gets "bou".
  table[0]->SetStyle(nullptr, nullptr, &italic, nullptr);
  table[0]->SetAlign(nullptr, &left);
  // Sections are numbered by position, so style3 moves up and is written to [Style2].
  table.erase(table.begin() + 1);
  ASSERT_TRUE(SaveStyleTable(table));
  // Keys already in a section keep their spelling and place, and the ones it lacked, FONT and
  // STYLE, are added at its end in capitals. The old [Style3] stays in the file but is no longer
  // read, because StyleNum is now 2.
  const std::string expected = CrLfLines({
      "[COMMON]", "COURSE=ページのテスト", "VER=2.4", "SCREEN=800x600", "MAIN=f0000001.flw", "StyleNum=2", "",
      "[Style1]", "name=見出し", "font=ＭＳ 明朝", "size=160", "style=bou", "color=#FF0000", "backcolor=nothing",
      "align=left", "EnableFlag=100000", "",
      "[Style2]", "name=style3", "size=105", "color=#000000", "backcolor=#00FF00", "align=left",
      "EnableFlag=000001", "FONT=ＭＳ ゴシック", "STYLE=", "",
      "[Style3]", "name=style3", "backcolor=#00FF00", "EnableFlag=0000011", "",
      "[Style4]", "name=hidden", ""});
  EXPECT_EQ(course.Bytes("course.cap"), expected);

  StyleTable back;
  LoadStyleTable(back);
  ASSERT_EQ(back.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ValuesOf(*back[i]), ValuesOf(*table[i]));
  }
}

TEST_F(CharStyles, ACourseWithoutStylesGetsItsFirstSection) {
  PageCourse course;
  vt_test::WriteFileBytes(course / "course.cap", CrLfLines({"[COMMON]", "COURSE=x"}));
  StyleTable table;
  LoadStyleTable(table);
  EXPECT_TRUE(table.empty());
  EXPECT_EQ(NewStyleName(table), "Style1");
  table.push_back(std::make_unique<StrStyleInfoC>());
  table[0]->SetName(NewStyleName({}));
  const int off = 0;
  // Color is the fourth attribute, so the flags are written as 111011; the color value is written
  // all the same.
  table[0]->SetColor(&off, nullptr);
  ASSERT_TRUE(SaveStyleTable(table));
  // Names the file does not have yet are written in capitals.
  EXPECT_EQ(course.Bytes("course.cap"),
            CrLfLines({"[COMMON]", "COURSE=x", "STYLENUM=1", "[STYLE1]", "NAME=Style1", "FONT=ＭＳ ゴシック", "SIZE=105",
                       "STYLE=", "COLOR=#000000", "BACKCOLOR=nothing", "ALIGN=left", "ENABLEFLAG=111011"}));
  LoadStyleTable(table);
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table[0]->GetName(), "Style1");
}

TEST_F(CharStyles, ACountBeyondTheSectionsOfTheFileMakesNoEndlessTable) {
  PageCourse course;
  vt_test::WriteFileBytes(course / "course.cap",
                          CrLfLines({"[COMMON]", "StyleNum=2000000000", "[Style1]", "name=a", "[Style3]", "name=c"}));
  StyleTable table;
  LoadStyleTable(table);
  // One section per style at most: Style1, the missing Style2 with its defaults, Style3.
  ASSERT_EQ(table.size(), 3u);
  EXPECT_EQ(table[0]->GetName(), "a");
  // The missing section keeps its place in the table. Leaving it out would move "c" to index 1,
  // and the next save would write it to [Style2].
  EXPECT_EQ(table[1]->GetName(), "");
  EXPECT_EQ(table[2]->GetName(), "c");
  vt_test::WriteFileBytes(course / "course.cap", CrLfLines({"[COMMON]", "StyleNum=-4", "[Style1]", "name=a"}));
  // The table still holds three styles here, so a negative count must empty it and not just read
  // nothing.
  LoadStyleTable(table);
  EXPECT_TRUE(table.empty());
}

TEST_F(CharStyles, NewNamesSkipTheNamesTaken) {
  PageCourse course;
  StyleTable table;
  for (const char* name : {"Style2", "style3"}) {
    table.push_back(std::make_unique<StrStyleInfoC>());
    table.back()->SetName(name);
  }
  // "style3" blocks Style3 whatever its case. Style1 is free but is not handed out.
  EXPECT_EQ(NewStyleName(table), "Style4");
  table[1]->SetName("other");
  EXPECT_EQ(NewStyleName(table), "Style3");
}

TEST_F(CharStyles, WithoutACourseNothingIsReadOrWritten) {
  StyleTable table;
  table.push_back(std::make_unique<StrStyleInfoC>());
  LoadStyleTable(table);
  EXPECT_TRUE(table.empty());
  // No name is offered without a course, where an empty table in a course gives "Style1".
  EXPECT_EQ(NewStyleName(table), "");
  table.push_back(std::make_unique<StrStyleInfoC>());
  // Having no course to write to counts as success, in contrast to a write that fails.
  EXPECT_TRUE(SaveStyleTable(table));
}

TEST_F(CharStyles, AFailedWriteIsReported) {
  PageCourse course;
  StyleTable table;
  LoadStyleTable(table);
  // course.cap replaced by a folder: nothing can be written.
  std::filesystem::remove(course / "course.cap");
  // A folder under the file's name makes the write fail; with the file just missing, saving could
  // create it anew. The table is loaded before this, while the file can still be read.
  std::filesystem::create_directory(course / "course.cap");
  EXPECT_FALSE(SaveStyleTable(table));
}

}  // namespace
