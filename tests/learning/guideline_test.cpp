// The curriculum guideline as the code dialogs present it, and the window-free rules of the
// guideline selection, the school chooser and the contents dialog, over a small fixture guideline.
#include "learning/guideline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/appenv.h"
#include "core/message.h"
#include "markup/mlmanager.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "tests/learning/guideline_fixture.h"

namespace {

using platform::text::Sjis;

// Keeps the order of the list, so the comparisons below check the sequence as well as the
// contents.
std::vector<std::string> Ids(const LectureEntries& list) {
  std::vector<std::string> ids;
  for (const LECTURE_ENTRY& entry : list) ids.push_back(entry.id);
  return ids;
}

// The texts are CP932 bytes, hence the Sjis() around the Japanese literals they are compared with.
std::vector<std::string> Texts(const LectureEntries& list) {
  std::vector<std::string> texts;
  for (const LECTURE_ENTRY& entry : list) texts.push_back(entry.text);
  return texts;
}

// An unknown id fails the test and returns an empty string, so a misspelt id is not mistaken for a
// message without text.
std::string MessageText(const char* id) {
  for (const MessageRow& row : MessageTable())
    if (row.id == id) return row.text;
  ADD_FAILURE() << id << " is not in the message table";
  return "";
}

// Every box shown, by the message it is.
std::vector<std::string> Shown(const platform::ui::RecordingMessageUi& ui) {
  std::vector<std::string> ids;
  for (const auto& box : ui.boxes()) {
    // A box is recognised by its exact text. One that matches no row stays "?" and so fails the
    // comparison instead of vanishing from the list; if several rows share a text, the last one
    // gives the id.
    std::string id = "?";
    for (const MessageRow& row : MessageTable())
      if (row.text == box.text) id = row.id;
    ids.push_back(id);
  }
  return ids;
}

// Walks from country down to third-level content. Each entry carries its node, which is the
// starting point for the next level's list. The fixture comes first because it sets the guideline
// path and frees the cached index.
TEST(GuidelineCatalog, ListsEveryLevelAndPassesOverIdsThatDoNotRead) {
  vt_test::GuidelineFixture guideline;
  platform::ui::ScopedRecordingUi ui;
  GuidelineCatalogC catalog(GetAppEnv());
  LectureEntries countries, schools, subjects, fields, level1, level2, level3, choices;
  catalog.Countries(countries);
  EXPECT_EQ(Ids(countries), (std::vector<std::string>{"us", "JP"}));
  catalog.Schools(countries[1].node, schools);
  // School "3" has an empty name but is still listed here; only SchoolChoices below leaves it out.
  EXPECT_EQ(Ids(schools), (std::vector<std::string>{"1", "2", "3"}));
  catalog.Subjects(schools[0].node, subjects);
  EXPECT_EQ(Ids(subjects), (std::vector<std::string>{"2", "5", "7"}));
  EXPECT_EQ(Texts(subjects), (std::vector<std::string>{Sjis("算数"), Sjis("国語"), Sjis("理科")}));

  MLManagerC file;
  // The index spells this country "JP", so the lookup has to ignore case. The nodes found are used
  // together with the manager that read their file.
  TAG_NODE* subject = catalog.FindSubject(file, "jp", "1", 2);
  ASSERT_NE(subject, nullptr);
  GuidelineCatalogC::Fields(file, subject, fields);
  EXPECT_EQ(Ids(fields), (std::vector<std::string>{"3", "4"}));
  TAG_NODE* field = catalog.FindField(file, "jp", "1", 2, 3);
  ASSERT_NE(field, nullptr);
  GuidelineCatalogC::Contents(file, field, "detail", level1);
  // Of the four details, "y" is dropped for its id and "7" for its empty text, which leaves 4 and
  // 8.
  EXPECT_EQ(Ids(level1), (std::vector<std::string>{"4", "8"})) << "no id that does not read, no empty text";
  GuidelineCatalogC::Contents(file, level1[0].node, "detail2", level2);
  EXPECT_EQ(Texts(level2), (std::vector<std::string>{Sjis("たし算"), Sjis("ひき算")}));
  GuidelineCatalogC::Contents(file, level2[0].node, "detail3", level3);
  EXPECT_EQ(Texts(level3), (std::vector<std::string>{Sjis("くり上がり")}));
  EXPECT_EQ(catalog.FindField(file, "jp", "1", 2, 9), nullptr);
  MLManagerC other;
  EXPECT_EQ(catalog.FindSubject(other, "jp", "1", 7), nullptr) << "the subject file is missing";

  // The school chooser: named schools of Japan, the enforcement added only when there is one.
  catalog.SchoolChoices(choices);
  EXPECT_EQ(Ids(choices), (std::vector<std::string>{"1", "2"}));
  // The two spellings differ: the chooser's entry has a full-width blank before the year and no
  // suffix, the heading has no blank and adds 施行.
  EXPECT_EQ(Texts(choices), (std::vector<std::string>{Sjis("小学校　(平成23年)"), Sjis("中学校")}));
  EXPECT_EQ(SchoolHeading(Sjis("小学校"), Sjis("平成23年")), Sjis("小学校(平成23年施行)"));

  // The names of a code's parts.
  LECTURE_NAMES names;
  // The code holds country jp and school 1, and its last five pairs 02 03 04 05 06 are subject 2,
  // field 3 and contents 4, 5 and 6, each looked up in the fixture.
  ASSERT_TRUE(catalog.CodeNames("jp100203040506", names));
  EXPECT_EQ(names.school, Sjis("小学校"));
  EXPECT_EQ(names.subject, Sjis("算数"));
  EXPECT_EQ(names.field, Sjis("第3学年"));
  EXPECT_EQ(names.content1, Sjis("数と計算"));
  EXPECT_EQ(names.content2, Sjis("たし算"));
  EXPECT_EQ(names.content3, Sjis("くり上がり"));
  EXPECT_EQ(names.enforcement, Sjis("平成23年"));
  EXPECT_FALSE(catalog.CodeNames("jp000000000000", names));
  // The same object held the names of the previous code, so this shows that a failed lookup clears
  // them.
  EXPECT_EQ(names.school, "");

  // A content text is a tooltip only beyond 96 bytes.
  EXPECT_EQ(ContentTooltip(std::string(96, 'a')), "");
  EXPECT_EQ(ContentTooltip(std::string(97, 'a')), std::string(97, 'a'));
  // None of the lookups above puts up a message, not even the one whose subject file is missing;
  // messages are left to the dialog rules.
  EXPECT_TRUE(ui.boxes().empty());
}

TEST(LectureOrgRules, ChoosesSchoolSubjectAndFieldAndStopsWhereTheGuidelineEnds) {
  vt_test::GuidelineFixture guideline;
  platform::ui::ScopedRecordingUi ui;
  LectureOrgRulesC rules(GetAppEnv());
  // Subject 2 and field 3 are given, yet Open takes over only the country and school and leaves
  // both lists without a choice.
  rules.SetData("jp", "1", 2, 3);
  ASSERT_EQ(rules.Open(nullptr), LectureOrgRulesC::kShown);
  EXPECT_EQ(Ids(rules.CountryList()), (std::vector<std::string>{"us", "JP"}));
  EXPECT_EQ(rules.Caption(), Sjis("目標選択(小学校)"));
  EXPECT_EQ(rules.Heading(), Sjis("小学校(平成23年施行)"));
  EXPECT_EQ(Ids(rules.SubjectList()), (std::vector<std::string>{"2", "5", "7"}));
  EXPECT_TRUE(rules.FieldList().empty()) << "no subject is preselected";
  EXPECT_FALSE(rules.CanFinish());

  // Selections are positions in the current list, not ids: 0 is subject "2" here, and position 1
  // in the field list is field "4".
  ASSERT_TRUE(rules.SelectSubject(0, nullptr));
  EXPECT_EQ(rules.Caption(), Sjis("目標選択(小学校/算数)"));
  EXPECT_EQ(Ids(rules.FieldList()), (std::vector<std::string>{"3", "4"}));
  EXPECT_FALSE(rules.CanFinish());
  rules.SelectField(1);
  EXPECT_TRUE(rules.CanFinish());
  EXPECT_EQ(rules.Caption(), Sjis("目標選択(小学校/算数/第4学年)"));
  std::string country, school;
  int subject = 0, grade = 0;
  rules.GetData(country, school, subject, grade);
  // Comes back in the guideline's spelling, although SetData was given "jp".
  EXPECT_EQ(country, "JP");
  EXPECT_EQ(school, "1");
  EXPECT_EQ(subject, 2);
  EXPECT_EQ(grade, 4);
  // Another subject takes the field back: its grade is 0 and OK waits again. Without its file the
  // field list just stays empty.
  ASSERT_TRUE(rules.SelectSubject(2, nullptr));
  EXPECT_FALSE(rules.CanFinish());
  EXPECT_TRUE(rules.FieldList().empty());
  rules.GetData(country, school, subject, grade);
  EXPECT_EQ(subject, 7);
  EXPECT_EQ(grade, 0);
  EXPECT_TRUE(ui.boxes().empty());

  // A subject without fields stops the dialog.
  EXPECT_FALSE(rules.SelectSubject(1, nullptr));
  EXPECT_EQ(Shown(ui), std::vector<std::string>{"MID_Scn_Stop_notExistGrade"});
}

TEST(LectureOrgRules, ASchoolNotInTheGuidelineGoesThroughTheSchoolChooser) {
  vt_test::GuidelineFixture guideline;
  platform::ui::ScopedRecordingUi ui;
  struct Row {
    const char* chosen;  // the chooser's answer
    bool goes_on;
    std::vector<std::string> shown;
  };
  const Row rows[] = {
      {"1", true, {}},
      {"9", false, {}},                                // not in the guideline: cancelled
      {"2", false, {"MID_Scn_Stop_notExistSubject"}},  // a school without subjects
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.chosen);
    // The recorder outlives the rows, so the boxes of the previous row must go first.
    ui.Clear();
    LectureOrgRulesC rules(GetAppEnv());
    // No school has the id "0", so Open asks for the chooser instead of showing the lists.
    rules.SetData("jp", "0", 1, 1);
    ASSERT_EQ(rules.Open(nullptr), LectureOrgRulesC::kChooseSchool);
    EXPECT_EQ(rules.ChooseSchool(row.chosen, nullptr), row.goes_on);
    EXPECT_EQ(Shown(ui), row.shown);
    std::string country, school;
    // Starting from -1 proves that GetData writes the zeros. The subject and field from SetData
    // are dropped whatever the chooser answers, since they belonged to the other school.
    int subject = -1, grade = -1;
    rules.GetData(country, school, subject, grade);
    EXPECT_EQ(subject, 0);
    EXPECT_EQ(grade, 0);
  }

  LectureSchoolRulesC chooser(GetAppEnv());
  ASSERT_TRUE(chooser.Open("2", nullptr));
  EXPECT_EQ(chooser.Selected(), 1);
  // A school that is not in the list does not prevent the chooser from opening; it merely starts
  // with nothing selected.
  ASSERT_TRUE(chooser.Open("0", nullptr));
  EXPECT_EQ(chooser.Selected(), -1);
}

// Each stop of the guideline ends its dialog: the message, then cancelled.
TEST(LectureOrgRules, AGuidelineWithoutCountriesOrSchoolsStops) {
  // Still needed although another index is loaded below: its destructor frees the cached
  // guideline, so the next test does not see this one.
  vt_test::GuidelineFixture guideline;
  platform::ui::ScopedRecordingUi ui;
  vt_test::TempDir empty;
  vt_test::WriteFileBytes(empty.path() / "Guidance.xml", "<guidance><country id=\"jp\"></country></guidance>");
  GetAppEnv().LoadGuidance(vt_test::InternalPath(empty.path()));  // the cached index is now this one
  LectureOrgRulesC rules(GetAppEnv());
  rules.SetData("jp", "1", 1, 1);
  // The same index stops the two dialogs at different points: this one reports missing countries,
  // the chooser missing schools.
  EXPECT_EQ(rules.Open(nullptr), LectureOrgRulesC::kStopped);
  LectureSchoolRulesC chooser(GetAppEnv());
  EXPECT_FALSE(chooser.Open("1", nullptr));
  EXPECT_EQ(Shown(ui), (std::vector<std::string>{"MID_Scn_Stop_notExistCountry", "MID_Scn_Stop_notExistSchool"}));
  EXPECT_EQ(MessageText("MID_Scn_Stop_notExistCountry").empty(), false);
}

TEST(LectureContentRules, LoadsEachLevelFromTheOneAboveWithItsTooltips) {
  vt_test::GuidelineFixture guideline;
  platform::ui::ScopedRecordingUi ui;
  LectureContentRulesC rules(GetAppEnv());
  // The last three numbers are the content ids 4, 5 and 6; each is the first entry of its level,
  // so all three selections are position 0.
  rules.SetData("jp", "1", 2, 3, 4, 5, 6);
  rules.Open(nullptr);
  EXPECT_EQ(Ids(rules.Level(0)), (std::vector<std::string>{"4", "8"}));
  EXPECT_EQ(rules.Selected(0), 0);
  EXPECT_EQ(rules.Selected(1), 0);
  EXPECT_EQ(rules.Selected(2), 0);
  EXPECT_TRUE(rules.Enabled(1));
  EXPECT_TRUE(rules.Enabled(2));
  // Opened with values, every chosen level shows its text as the tooltip.
  EXPECT_EQ(rules.Tooltip(0), Sjis("数と計算"));
  EXPECT_EQ(rules.Tooltip(1), Sjis("たし算"));
  EXPECT_EQ(rules.Tooltip(2), Sjis("くり上がり"));

  // Choosing the long content: its tooltip, the levels below emptied and disabled.
  rules.Select(0, 1);
  int c1 = 0, c2 = -1, c3 = -1;
  rules.GetData(c1, c2, c3);
  EXPECT_EQ(c1, 8);
  EXPECT_EQ(c2, 0);
  EXPECT_EQ(c3, 0);
  EXPECT_EQ(rules.Tooltip(0), vt_test::LongContentText());
  EXPECT_EQ(rules.Tooltip(1), "");
  EXPECT_TRUE(rules.Level(1).empty());
  EXPECT_FALSE(rules.Enabled(1));
  EXPECT_FALSE(rules.Enabled(2));
  // A short text gives no tooltip when chosen.
  rules.Select(0, 0);
  EXPECT_EQ(rules.Tooltip(0), "");
  EXPECT_TRUE(rules.Enabled(1));
  // The second level is filled again but nothing is chosen in it, and the third depends on that
  // choice.
  EXPECT_FALSE(rules.Enabled(2));
  // Position 1 of the second level is ひき算 with id 6, so the contents become 4 and 6.
  rules.Select(1, 1);
  rules.GetData(c1, c2, c3);
  EXPECT_EQ(c1, 4);
  EXPECT_EQ(c2, 6);
  EXPECT_FALSE(rules.Enabled(2)) << "ひき算 has no third level";
  EXPECT_TRUE(ui.boxes().empty());

  // A field without contents says so and the dialog stays; a missing field says nothing.
  LectureContentRulesC bare(GetAppEnv());
  // Field 4 exists in the subject file but has no details, while field 9 below is not there at
  // all; only the first case puts up a message.
  bare.SetData("jp", "1", 2, 4, 0, 0, 0);
  bare.Open(nullptr);
  EXPECT_TRUE(bare.Level(0).empty());
  EXPECT_EQ(Shown(ui), std::vector<std::string>{"MID_Scn_ToComMan_notExistDetail1"});
  ui.Clear();
  LectureContentRulesC missing(GetAppEnv());
  missing.SetData("jp", "1", 2, 9, 0, 0, 0);
  missing.Open(nullptr);
  EXPECT_TRUE(missing.Level(0).empty());
  EXPECT_TRUE(ui.boxes().empty());
}

}  // namespace
