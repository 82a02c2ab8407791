#include <gtest/gtest.h>

#include <filesystem>

#include "core/appenv.h"
#include "markup/mlmanager.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "tests/support/settings_sandbox.h"
#include "tests/support/temp_dir.h"

using platform::text::Sjis;

namespace {

std::string Guideline(const char* name) { return vt_test::InternalPath(vt_test::DataFile("guidance") / name); }

// The settings with GuidancePath at the 2002 guideline, the cache empty before and after.
class GuidanceTest : public ::testing::Test {
 protected:
  GuidanceTest() : settings_({{"GuidancePath", Guideline("courseofyelvo2002") + "\\"}}) { env_.FreeGuidance(); }
  ~GuidanceTest() override { env_.FreeGuidance(); }

  AppEnvManC& env_ = GetAppEnv();
  vt_test::SettingsSandbox settings_;
  // Missing files and elements are never reported: no test here may see a box.
  struct NoBoxes : platform::ui::ScopedRecordingUi {
    ~NoBoxes() override { EXPECT_TRUE(boxes().empty()); }
  } no_boxes_;
};

}  // namespace

TEST_F(GuidanceTest, ListsTheNamedSchoolsOfJapan) {
  std::vector<GUIDANCE_SCHOOL> schools{{"old", "entry"}};
  env_.ListGuidanceSchools(schools, "");
  // Two schools of the same name both appear; the one with an empty name and the one without a
  // name do not; the other country's school does not.
  ASSERT_EQ(schools.size(), 2u);
  EXPECT_EQ(schools[0].id, "A1");
  EXPECT_EQ(schools[0].name, Sjis("小学校"));
  EXPECT_EQ(schools[1].id, "B1");
  EXPECT_EQ(schools[1].name, Sjis("小学校"));

  env_.ListGuidanceSchools(schools, Guideline("courseofyelvo2008"));
  ASSERT_EQ(schools.size(), 1u);
  env_.ListGuidanceSchools(schools, Guideline("missing"));
  EXPECT_TRUE(schools.empty());
}

TEST_F(GuidanceTest, CachesTheIndexUntilAFolderIsNamedOrItIsFreed) {
  MLManagerC* configured = env_.LoadGuidance("");
  ASSERT_NE(configured, nullptr);
  EXPECT_EQ(env_.LoadGuidance(""), configured);
  // An explicit folder always loads; an empty one then returns that folder's document.
  MLManagerC* explicit_2008 = env_.LoadGuidance(Guideline("courseofyelvo2008"));
  ASSERT_NE(explicit_2008, nullptr);
  EXPECT_EQ(env_.LoadGuidance(""), explicit_2008);
  EXPECT_EQ(env_.GetEnforcement(""), "20080401");
  // A failed load keeps nothing.
  EXPECT_EQ(env_.LoadGuidance(Guideline("missing")), nullptr);
  EXPECT_EQ(env_.GetEnforcement(""), "20020401");  // loaded anew from GuidancePath
  env_.FreeGuidance();
  EXPECT_EQ(env_.GetEnforcement(""), "20020401");
}

TEST_F(GuidanceTest, ReadsEnforcementDates) {
  struct Row {
    std::string folder;
    std::string school;
    std::string date;
  } rows[] = {
      {Guideline("courseofyelvo2002"), "", "20020401"},    // the first school that has one
      {Guideline("courseofyelvo2002"), "a1", "20020401"},  // school ids case aside here
      {Guideline("courseofyelvo2002"), "B1", ""},          // B1 has none: no other school is taken
      {Guideline("courseofyelvo2002"), "c1", "20030401"},
      {Guideline("courseofyelvo2002"), "Z9", ""},
      {Guideline("courseofyelvo2008"), "", Sjis("平成２１年４月")},
      {Guideline("missing"), "", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.school);
    EXPECT_EQ(env_.GetSchoolEnforcement(row.folder, row.school), row.date);
  }
  EXPECT_EQ(env_.GetEnforcement(Guideline("courseofyelvo2002")), "20020401");  // country "JP" counts as "jp"
  EXPECT_EQ(env_.GetEnforcement(Guideline("missing")), "");
}

TEST_F(GuidanceTest, FindsTheSubjectInItsOwnFile) {
  MLManagerC document;
  // Of the two subjects numbered 3, the first has no file name: the second one's file is read.
  TAG_NODE* subject = env_.FindGuidanceNode(&document, "JP", "A1", 3);
  ASSERT_NE(subject, nullptr);
  MLManagerC::NodeList names;
  document.GetChildTags(subject, "name", names);
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(document.GetInnerText(names[0]), Sjis("算数"));

  struct Row {
    const char* what;
    std::string school;
    int subject;
  } rows[] = {
      {"school ids are compared exactly here", "a1", 3},
      {"a subject id that is not a number ends the search", "B1", 1},
      {"the subject file is missing", "A1", 4},
      {"no such subject", "A1", 9},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    MLManagerC doc;
    EXPECT_EQ(env_.FindGuidanceNode(&doc, "jp", row.school, row.subject), nullptr);
  }
  EXPECT_EQ(env_.FindGuidanceNode(nullptr, "jp", "A1", 3), nullptr);
}

TEST_F(GuidanceTest, ReadsTheNamesAndContentsOfADetail) {
  struct Row {
    const char* what;
    int subject, field, detail, detail2, detail3;
    std::vector<std::string> expected;  // school, subject, field, detail, detail 2, detail 3
  } rows[] = {
      {"every level", 3, 2, 1, 1, 5,
       {"小学校", "算数", "数と計算", "整数の計算", "たし算", "くり上がりのあるたし算"}},
      {"no such detail 3", 3, 2, 1, 1, 9, {"小学校", "算数", "数と計算", "整数の計算", "たし算", ""}},
      {"empty detail contents stop the deeper levels", 3, 2, 2, 1, 1, {"小学校", "算数", "数と計算", "", "", ""}},
      {"a field without a name", 3, 3, 1, 0, 0, {"小学校", "算数", "", "図形", "", ""}},
      {"no such field", 3, 7, 1, 1, 1, {"小学校", "算数", "", "", "", ""}},
      {"no such subject", 5, 2, 1, 1, 5, {"", "", "", "", "", ""}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::string out[6] = {"x", "x", "x", "x", "x", "x"};
    env_.GetGuidanceDetails("jp", "A1", row.subject, row.field, row.detail, row.detail2, row.detail3, out[0], out[1],
                            out[2], out[3], out[4], out[5]);
    for (int i = 0; i < 6; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(out[i], Sjis(row.expected[static_cast<std::size_t>(i)]));
    }
  }
}
