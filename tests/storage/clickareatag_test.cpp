/*
 * Builds click areas that show an object file and checks the HTML tag derived from file, size and
 * screen folder. GetObjectTag first discards a stored tag that holds nothing beyond the defaults,
 * as DropDefaultTag does alone, then returns either the kept tag or a freshly built one. Sources
 * are relative to the screen passed in, so a course must be open while the tags are made.
 */
#include <gtest/gtest.h>

#include "core/clickarea.h"
#include "tests/storage/course_fixture.h"

namespace {

using vt_test::CourseFixture;

ClickAreaInfoC ShowObject(const std::string& file) {
  ClickAreaInfoC area(1);
  area.SetOption(kClickActionShowObject);
  area.SetObjectFile(file, 1, 1);
  return area;
}

// Below the screen's own folder, matched in any letter case, the source is the rest of the path
// with its backslashes. Elsewhere in the course it climbs one level with forward slashes, so
// common\pic.gif becomes ../common/pic.gif. A file outside the course, or no file, gives an empty
// source but still a tag.
TEST(ClickAreaTag, DefaultTagsByPlaceAndKind) {
  CourseFixture course;
  const std::string folder = course.Folder();
  struct Case {
    std::string file;
    const char* tag;
    const char* source;
    int media;
  } cases[] = {
      {folder + "d0000001\\obj00002.swf", "EMBED", "obj00002.swf", 2},
      {folder + "d0000001\\obj00003.GIF", "IMG", "obj00003.GIF", 2},
      {folder + "D0000001\\sub\\a.png", "IMG", "sub\\a.png", 3},
      {folder + "common\\pic.gif", "IMG", "../common/pic.gif", 2},
      {folder + "common\\tune.wav", "IMG", "../common/tune.wav", 1},
      {folder + "d0000002\\x.mov", "EMBED", "../d0000002/x.mov", 2},
      {folder + "top.jpg", "IMG", "../top.jpg", 3},
      {vt_test::InternalPath(course.dir() / "elsewhere" / "a.png"), "IMG", "", 3},
      {"", "IMG", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ClickAreaInfoC area = ShowObject(c.file);
    EXPECT_EQ(area.GetObjectMediaKind(), c.media);
    // Old contents go in to show that both outputs are replaced, not appended to.
    std::string tag = "old";
    DataUnitList attributes = {DATA_UNIT{"old", "x"}};
    ASSERT_TRUE(area.GetObjectTag(120, 45, tag, attributes, "d0000001"));
    EXPECT_EQ(tag, c.tag);
    EXPECT_EQ(attributes, (DataUnitList{{"SRC", c.source}, {"WIDTH", "120px"}, {"HEIGHT", "45px"}}));
  }

  // The media kind depends on the action too: the same .swf that gave 2 gives 0 once the area
  // sends an answer.
  ClickAreaInfoC answer = ShowObject(folder + "d0000001\\obj00002.swf");
  answer.SetOption(kClickActionSendAnswer);
  EXPECT_EQ(answer.GetObjectMediaKind(), 0);
}

TEST(ClickAreaTag, StoredTagsAreKeptOnlyWhenTheyAddSomething) {
  CourseFixture course;
  const std::string file = course.Folder() + "d0000001\\obj00002.swf";

  // Only the default attributes, in another case and order: dropped, the default is built.
  ClickAreaInfoC plain = ShowObject(file);
  plain.SetTagName("OBJECT");
  plain.AddAttribute("height", "9");
  plain.AddAttribute("Src", "old.swf");
  plain.AddAttribute("WIDTH", "9");
  std::string tag;
  DataUnitList attributes;
  plain.GetObjectTag(10, 20, tag, attributes, "d0000001");
  EXPECT_EQ(tag, "EMBED");
  EXPECT_EQ(attributes, (DataUnitList{{"SRC", "obj00002.swf"}, {"WIDTH", "10px"}, {"HEIGHT", "20px"}}));
  // GetObjectTag changes the area itself: the stored tag is gone afterwards, even though its name
  // OBJECT differed from the default EMBED.
  EXPECT_EQ(plain.GetTag(), TAG_UNIT{});

  // A fourth attribute makes it the author's own: kept, with SRC naming the file.
  ClickAreaInfoC own = ShowObject(file);
  own.SetTagName("OBJECT");
  own.AddAttribute("SRC", "old.swf");
  own.AddAttribute("WIDTH", "9");
  own.AddAttribute("HEIGHT", "9");
  own.AddAttribute("LOOP", "true");
  own.GetObjectTag(10, 20, tag, attributes, "d0000001");
  EXPECT_EQ(tag, "OBJECT");
  // Only SRC is rewritten in a kept tag; the stored 9 wins over the 10 and 20 passed in.
  EXPECT_EQ(attributes,
            (DataUnitList{{"SRC", "obj00002.swf"}, {"WIDTH", "9"}, {"HEIGHT", "9"}, {"LOOP", "true"}}));
  EXPECT_EQ(own.GetTag().attributes.size(), 4u);

  // Three attributes that are not the default ones are kept as well.
  ClickAreaInfoC other = ShowObject(file);
  other.SetTagName("EMBED");
  // The count equals the default's, but AUTOSTART stands in place of HEIGHT, so the names decide.
  for (const char* name : {"SRC", "WIDTH", "AUTOSTART"}) other.AddAttribute(name, "v");
  other.DropDefaultTag("d0000001");
  EXPECT_EQ(other.GetTag().name, "EMBED");

  // Attributes without a tag name are thrown away.
  ClickAreaInfoC nameless = ShowObject(file);
  nameless.AddAttribute("LOOP", "true");
  nameless.DropDefaultTag("d0000001");
  EXPECT_TRUE(nameless.GetTag().attributes.empty());
}

}  // namespace
