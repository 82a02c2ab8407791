// The curriculum guideline files the installation ships: the index names every subject file,
// and each subject file answers for its school and subject down to the detail texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "markup/mlmanager.h"
#include "platform/text/cp932.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::text::Sjis;

std::string GuidanceFolder() {
  return vt_test::InternalPath(std::filesystem::path(VT_SOURCE_DIR) / "resources" / "system" / "guidance" /
                               "20020401");
}

TAG_NODE* FirstChild(const MLManagerC& doc, const TAG_NODE* node, const char* name) {
  MLManagerC::NodeList list;
  doc.GetChildTags(node, name, list);
  return list.empty() ? nullptr : list.front();
}

std::string ChildText(const MLManagerC& doc, const TAG_NODE* node, const char* name) {
  TAG_NODE* child = FirstChild(doc, node, name);
  return child ? doc.GetInnerText(child) : std::string();
}

TEST(GuidanceData, EverySubjectOfTheIndexHasItsFileDownToTheDetails) {
  MLManagerC index;
  ASSERT_TRUE(index.Load(GuidanceFolder() + "\\Guidance.xml"));
  TAG_NODE* country = FirstChild(index, index.GetRoot(), "country");
  ASSERT_NE(country, nullptr);
  EXPECT_EQ(index.GetAttribute(country, "id"), "jp");
  EXPECT_FALSE(ChildText(index, country, "enforcement").empty());

  MLManagerC::NodeList schools;
  index.GetChildTags(country, "school", schools);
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
      const std::string file = GuidanceFolder() + "\\" + schoolId + "_" + ChildText(index, subject, "name2") + ".xml";
      SCOPED_TRACE(file);
      MLManagerC doc;
      ASSERT_TRUE(doc.Load(file));
      TAG_NODE* c = FirstChild(doc, doc.GetRoot(), "country");
      ASSERT_NE(c, nullptr);
      TAG_NODE* s = FirstChild(doc, c, "school");
      ASSERT_NE(s, nullptr);
      EXPECT_EQ(doc.GetAttribute(s, "id"), schoolId);
      EXPECT_EQ(ChildText(doc, s, "name"), schoolName);
      TAG_NODE* subj = FirstChild(doc, s, "subject");
      ASSERT_NE(subj, nullptr);
      EXPECT_EQ(doc.GetAttribute(subj, "id"), subjectId);
      EXPECT_FALSE(ChildText(doc, subj, "name").empty());
      MLManagerC::NodeList fields;
      doc.GetChildTags(subj, "field", fields);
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
  EXPECT_EQ(subjectFiles, 3);
  // The texts are CP932.
  MLManagerC sansu;
  ASSERT_TRUE(sansu.Load(GuidanceFolder() + "\\es_sansu.xml"));
  TAG_NODE* subj = FirstChild(sansu, FirstChild(sansu, FirstChild(sansu, sansu.GetRoot(), "country"), "school"), "subject");
  EXPECT_EQ(ChildText(sansu, subj, "name"), Sjis("算数"));
}

}  // namespace
