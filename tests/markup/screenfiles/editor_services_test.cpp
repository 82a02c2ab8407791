// The markup engine's services over the program's files: the object table from the editor
// settings file and the message texts of a screen.
#include "markup/screenfiles/editor_services.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "markup/mlmanager.h"
#include "tests/markup/markup_dump.h"
#include "tests/storage/course_fixture.h"
#include "tests/support/temp_dir.h"

using markup_test::ParseInto;

namespace {

TEST(MarkupObjects, ObjectTableComesFromTheEditorSettingsFile) {
  vt_test::TempDir dir;
  vt_test::WriteFileBytes(dir / "vtnedit.ini",
                          "[System]\r\nObjectTag=2\r\n[Object0]\r\nNAME=\"Default\"\r\n"
                          "[Object1]\r\nNAME=Movie\r\nCLASSID=\"clsid:22D6F312\"\r\nTYPE=video/x-ms-wmv\r\n"
                          "Extension=wmv,asf  mpg\r\n[OBJECT2]\r\nNAME=" + std::string(2000, 'n') + "\r\n");
  EditorMarkupServices services(vt_test::InternalPath((dir / "vtnedit.ini").string()));
  MLManagerC ml;
  ml.SetServices(&services);
  const auto& table = ml.GetObjectTable();
  ASSERT_EQ(table.size(), 3u);
  EXPECT_EQ(table[0].name, "Default");
  EXPECT_TRUE(table[0].extensions.empty());
  EXPECT_EQ(table[1].name, "Movie");
  EXPECT_EQ(table[1].classid, "clsid:22D6F312");
  EXPECT_EQ(table[1].type, "video/x-ms-wmv");
  EXPECT_EQ(table[1].source_key, "src");
  EXPECT_EQ(table[1].extensions, (std::vector<std::string>{"wmv", "asf", "mpg"}));
  EXPECT_EQ(table[2].name, std::string(1023, 'n'));  // a value is read into 1024 bytes
}

TEST(MarkupObjects, MessageTextsComeFromTheScreensMessageFile) {
  vt_test::CourseFixture course;
  vt_test::WriteFileBytes(course / "d0000001" / "kr.msg",
                          "00000001, <img src=\"m1.gif\">\r\n00000002, plain\r\n");
  EditorMarkupServices services("");
  std::vector<std::string> texts{"stale"};
  ASSERT_TRUE(services.GetScreenMessages("d0000001", texts));
  EXPECT_EQ(texts, (std::vector<std::string>{"<img src=\"m1.gif\">", "plain"}));
  // The page's file list takes the pictures of its screen's messages.
  MLManagerC ml;
  ml.SetServices(&services);
  ASSERT_TRUE(ParseInto(ml, "<html><body></body></html>"));
  std::vector<std::string> list;
  ASSERT_TRUE(ml.ListReferencedFiles(list, "d0000001"));
  EXPECT_EQ(list, (std::vector<std::string>{"m1.gif"}));
}

}  // namespace
