// The message library without a window: the tabs of a message document, the messages the
// course's screens use, the search over them and which selection OK returns.
#include "learning/meslib.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/text/cp932.h"
#include "tests/storage/course_fixture.h"

namespace {

using platform::text::Sjis;

// Binary mode keeps the line ends of the test data as they are written. The stream closes on
// return, so the bytes are in the file before a reader opens it.
void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary);
  out << bytes;
}

TEST(MesLib, TabsOfAMessageDocument) {
  struct Row {
    const char* name;
    std::string xml;
    std::vector<MESLIB_TAB> tabs;
  };
  // Tag names match whatever their case, as Common and ALL show. A tab is named by its first item,
  // even one that follows the messages, and by the element name when the item is empty, as with
  // retry. A tab appears when its element closes, so the document cut off inside a message gives
  // none.
  const std::vector<Row> rows = {
      {"titles from the first item or the element name, empty messages skipped",
       Sjis("<lib><Common><ALL>text between\r\n<praise><item>ほめる</item><message>よい</message>"
            "<message></message><message>正解</message></praise>\r\n"
            "<retry><item></item><message>もう一度</message></retry>"
            "<plain><message>a</message><item>late title</item></plain></ALL></Common></lib>"),
       {{Sjis("ほめる"), {Sjis("よい"), Sjis("正解")}}, {"retry", {Sjis("もう一度")}}, {"late title", {"a"}}}},
      {"only the first common and all count",
       "<lib><common><all><one><message>x</message></one></all><all><two/></all></common>"
       "<common><all><three/></all></common></lib>",
       {{"one", {"x"}}}},
      {"no common", "<lib><all><one><message>x</message></one></all></lib>", {}},
      {"no all", "<lib><common><one><message>x</message></one></common></lib>", {}},
      {"empty", "", {}},
      {"cut off inside a message: nothing is closed", "<lib><common><all><one><message>ab", {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::vector<MESLIB_TAB> tabs = ReadMessageLibrary(row.xml);
    ASSERT_EQ(tabs.size(), row.tabs.size());
    for (std::size_t i = 0; i < tabs.size(); ++i) {
      EXPECT_EQ(tabs[i].title, row.tabs[i].title) << i;
      EXPECT_EQ(tabs[i].messages, row.tabs[i].messages) << i;
    }
  }
}

TEST(MesLib, AMissingFileGivesNoTabs) {
  vt_test::TempDir dir;
  EXPECT_TRUE(LoadMessageLibrary(vt_test::InternalPath(dir / "message.xml")).empty());
  EXPECT_TRUE(LoadMessageLibrary("").empty());
  // The same path was missing a moment ago; finding the tab now shows that the earlier miss is not
  // remembered.
  WriteBytes(dir / "message.xml", "<a><common><all><t><message>m</message></t></all></common></a>");
  const std::vector<MESLIB_TAB> tabs = LoadMessageLibrary(vt_test::InternalPath(dir / "message.xml"));
  ASSERT_EQ(tabs.size(), 1u);
  EXPECT_EQ(tabs[0].messages, StringList{"m"});
}

// The library shipped in the system folder has the structure the reader expects.
TEST(MesLib, TheShippedLibraryHasTabs) {
  // Read from the source tree, so a change to the shipped document that leaves it without tabs, or
  // a tab without messages, fails here.
  const std::filesystem::path shipped =
      std::filesystem::path(VT_SOURCE_DIR) / "resources" / "system" / "krm" / "message.xml";
  const std::vector<MESLIB_TAB> tabs = LoadMessageLibrary(vt_test::InternalPath(shipped));
  ASSERT_FALSE(tabs.empty());
  for (const MESLIB_TAB& tab : tabs) {
    SCOPED_TRACE(tab.title);
    EXPECT_FALSE(tab.messages.empty());
    for (const std::string& text : tab.messages) EXPECT_EQ(text.find('\n'), std::string::npos);
  }
}

// The course fixture's screen d0000001 uses four messages; D0000002 gets its own here.
TEST(MesLib, CourseMessagesAreListedOnceAndSortedWithoutCase) {
  vt_test::CourseFixture course;
  // A line is a number, a comma and the text; later commas belong to the text, as in a, b, c. The
  // empty text is dropped and beta is listed once, but Alpha and alpha both stay: duplicates are
  // judged with case, the order without. These six lines give four entries; the other three come
  // from the fixture.
  WriteBytes(course / "D0000002" / "kr.msg",
             "00000001, beta\r\n00000002, Alpha\r\n00000003, \r\n00000004, beta\r\n00000005, a, b, c\r\n"
             "00000006, alpha\r\n");
  const StringList all = CollectCourseMessages({"d0000001", "D0000002", "d0000009"});
  const StringList expected = {Sjis("<IMG SRC=\"obj00001.png\">よくできました"),
                               "a, b, c",
                               "Alpha",
                               "alpha",
                               "beta",
                               Sjis("はじめのメッセージ"),
                               Sjis("表示")};
  EXPECT_EQ(all, expected);
}

TEST(MesLib, SearchKeepsDoubleByteCharactersWhole) {
  const StringList all = {Sjis("表示"), Sjis("ソフト"), "abc", "ABC"};
  struct Row {
    std::string search;
    StringList found;
  };
  // An empty search gives the whole list, and case counts: b finds abc but not ABC.
  const std::vector<Row> rows = {
      {"", all},
      {"b", {"abc"}},
      {"\x5c", {}},  // the trail byte of "表" and "ソ" is no character of its own
      {Sjis("示"), {Sjis("表示")}},
      {"zzz", {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.search);
    EXPECT_EQ(SearchCourseMessages(all, row.search), row.found);
  }
}

TEST(MesLib, ATabChangeKeepsOnlyTheShownTabsChoice) {
  // A new choice starts with tab 0 shown, so its selection counts without a call of ShowTab.
  MesLibChoiceC choice;
  choice.ChooseOnTab(0, {"a", "b"});
  EXPECT_EQ(choice.Result(MesLibChoiceC::kCommon), (StringList{"a", "b"}));
  // Leaving a tab forgets its selection, so coming back later does not restore it. The course
  // selection is kept apart: Result returns one or the other by its argument, and choosing d does
  // not disturb c.
  choice.ShowTab(1);
  EXPECT_TRUE(choice.ChosenOnTab(0).empty());
  EXPECT_TRUE(choice.Result(MesLibChoiceC::kCommon).empty());
  choice.ChooseOnTab(1, {"c"});
  choice.ChooseOnCourse({"d"});
  EXPECT_EQ(choice.Result(MesLibChoiceC::kCommon), StringList{"c"});
  EXPECT_EQ(choice.Result(MesLibChoiceC::kCourse), StringList{"d"});
  choice.ShowTab(0);
  EXPECT_TRUE(choice.ChosenOnTab(1).empty());
}

}  // namespace
