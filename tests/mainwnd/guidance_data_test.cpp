// The curriculum guideline files the installation ships: the index names every subject file,
// and each subject file answers for its school and subject down to the detail texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/appenv.h"
#include "core/appprofile.h"
#include "markup/mlmanager.h"
#include "platform/text/cp932.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::text::Sjis;

// Gives the folder in the program's internal path form; callers append file names with a
// backslash.
std::string GuidanceFolder() {
  return vt_test::InternalPath(std::filesystem::path(VT_SOURCE_DIR) / "resources" / "system" / "guidance" /
                               "20020401");
}

// Null when the node has no child of that name; where a test goes on to use the node it asserts on
// this first.
TAG_NODE* FirstChild(const MLManagerC& doc, const TAG_NODE* node, const char* name) {
  MLManagerC::NodeList list;
  doc.GetChildTags(node, name, list);
  return list.empty() ? nullptr : list.front();
}

// A missing child and an empty one both give an empty text, so one check for a non-empty result
// covers the two cases.
std::string ChildText(const MLManagerC& doc, const TAG_NODE* node, const char* name) {
  TAG_NODE* child = FirstChild(doc, node, name);
  return child ? doc.GetInnerText(child) : std::string();
}

// Walks the index from country to school to subject, opens the file each subject leads to, and
// compares the school and subject found there with the index entry before going down to fields and
// details.
TEST(GuidanceData, EverySubjectOfTheIndexHasItsFileDownToTheDetails) {
  MLManagerC index;
  ASSERT_TRUE(index.Load(GuidanceFolder() + "\\Guidance.xml"));
  TAG_NODE* country = FirstChild(index, index.GetRoot(), "country");
  ASSERT_NE(country, nullptr);
  EXPECT_EQ(index.GetAttribute(country, "id"), "jp");
  EXPECT_FALSE(ChildText(index, country, "enforcement").empty());

  MLManagerC::NodeList schools;
  index.GetChildTags(country, "school", schools);
  // An assertion, not an expectation: with no schools the loops below would check nothing.
  ASSERT_EQ(schools.size(), 2u);
  int subjectFiles = 0;
  for (TAG_NODE* school : schools) {
    const std::string schoolId = index.GetAttribute(school, "id");
    const std::string schoolName = ChildText(index, school, "name");
    SCOPED_TRACE(schoolId);
    EXPECT_FALSE(schoolName.empty());
    EXPECT_FALSE(ChildText(index, school, "enforcement").empty());
    MLManagerC::NodeList subjects;
    index.GetChildTags(school, "subject", subjects);
    for (TAG_NODE* subject : subjects) {
      const std::string subjectId = index.GetAttribute(subject, "id");
      // The file name is built from the index itself: school id `es` and a `name2` of `sansu` give
      // `es_sansu.xml`.
      const std::string file = GuidanceFolder() + "\\" + schoolId + "_" + ChildText(index, subject, "name2") + ".xml";
      SCOPED_TRACE(file);
      MLManagerC doc;
      ASSERT_TRUE(doc.Load(file));
      TAG_NODE* c = FirstChild(doc, doc.GetRoot(), "country");
      ASSERT_NE(c, nullptr);
      TAG_NODE* s = FirstChild(doc, c, "school");
      ASSERT_NE(s, nullptr);
      // The subject file repeats its school and subject; ids and the school name have to agree
      // with the index, or a file stored under the wrong name would go unnoticed.
      EXPECT_EQ(doc.GetAttribute(s, "id"), schoolId);
      EXPECT_EQ(ChildText(doc, s, "name"), schoolName);
      TAG_NODE* subj = FirstChild(doc, s, "subject");
      ASSERT_NE(subj, nullptr);
      EXPECT_EQ(doc.GetAttribute(subj, "id"), subjectId);
      EXPECT_FALSE(ChildText(doc, subj, "name").empty());
      MLManagerC::NodeList fields;
      doc.GetChildTags(subj, "field", fields);
      // Checked apart from the loop, which would pass silently over a subject without fields; the
      // details are treated the same way.
      EXPECT_FALSE(fields.empty());
      for (TAG_NODE* field : fields) {
        EXPECT_FALSE(ChildText(doc, field, "name").empty());
        MLManagerC::NodeList details;
        doc.GetChildTags(field, "detail", details);
        EXPECT_FALSE(details.empty());
        for (TAG_NODE* detail : details) EXPECT_FALSE(ChildText(doc, detail, "contents").empty());
      }
      ++subjectFiles;
    }
  }
  // The exact number catches an index that has lost or gained a subject, which the loop alone
  // would accept.
  EXPECT_EQ(subjectFiles, 3);
  // The texts are CP932.
  MLManagerC sansu;
  ASSERT_TRUE(sansu.Load(GuidanceFolder() + "\\es_sansu.xml"));
  // Follows the first child at each level, without checks between them, down to the subject whose
  // name shows the encoding.
  TAG_NODE* subj = FirstChild(sansu, FirstChild(sansu, FirstChild(sansu, sansu.GetRoot(), "country"), "school"), "subject");
  EXPECT_EQ(ChildText(sansu, subj, "name"), Sjis("算数"));
}

}  // namespace

namespace {

// The guidance reader answers from the shipped files as the course dialogs will ask it.
TEST(GuidanceData, TheGuidanceReaderAnswersFromTheShippedFiles) {
  vt_test::TempDir dir;
  // The settings file is written and the profile path set before the AppEnvManC is made, so both
  // are in place whenever it reads its settings.
  vt_test::WriteFileBytes(dir.path() / "vtnedit.ini", "[System]\r\nGuidancePath=" + GuidanceFolder() + "\r\n");
  SetProfilePath(vt_test::InternalPath(dir.path() / "Veltrin.ini"));
  AppEnvManC env;

  std::vector<GUIDANCE_SCHOOL> schools;
  env.ListGuidanceSchools(schools, GuidanceFolder());
  ASSERT_EQ(schools.size(), 2u);
  EXPECT_EQ(schools[0].id, "es");
  EXPECT_EQ(schools[0].name, Sjis("小学校"));
  EXPECT_EQ(schools[1].id, "jh");
  EXPECT_EQ(env.GetEnforcement(GuidanceFolder()), "2002/04/01");

  struct Row {
    const char* school;
    int subject, field, detail, detail2, detail3;
    const char* subjectName;
    const char* fieldName;
    const char* detailText;
    const char* detail2Text;
    const char* detail3Text;
  };
  // The numbers select a field and up to three nested details. A 0 means that the level is not
  // asked for, and its text is empty. The second row asks for a third-level detail 1 and still
  // expects an empty text: a number without an entry gives no text either.
  const Row rows[] = {
      {"es", 1, 1, 1, 1, 2, "算数", "数と計算", "整数の加法及び減法", "2位数の加法及び減法", "繰り下がりのある減法"},
      {"es", 1, 1, 2, 1, 1, "算数", "数と計算", "分数の意味と表し方", "同分母分数の加法及び減法", ""},
      {"es", 2, 2, 1, 0, 0, "理科", "物質とエネルギー", "物の溶け方", "", ""},
      {"jh", 1, 1, 1, 1, 0, "数学", "数と式", "正の数と負の数", "正の数と負の数の四則計算", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.detailText);
    std::string school, subject, field, detail, detail2, detail3;
    env.GetGuidanceDetails("jp", row.school, row.subject, row.field, row.detail, row.detail2, row.detail3, school,
                           subject, field, detail, detail2, detail3);
    // The expected texts stand in the source as UTF-8 while the reader answers in CP932, so they
    // are converted before the comparison.
    EXPECT_EQ(subject, Sjis(row.subjectName));
    EXPECT_EQ(field, Sjis(row.fieldName));
    EXPECT_EQ(detail, Sjis(row.detailText));
    EXPECT_EQ(detail2, Sjis(row.detail2Text));
    EXPECT_EQ(detail3, Sjis(row.detail3Text));
  }
  // The profile path outlives this test; it is reset so that later tests do not look for settings
  // in the temporary folder, which goes with `dir`.
  SetProfilePath("");
}

}  // namespace
