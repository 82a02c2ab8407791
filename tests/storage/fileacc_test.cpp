#include "storage/fileacc.h"

#include <gtest/gtest.h>

#include "tests/storage/course_fixture.h"

namespace {

using vt_test::CourseFixture;

class KindFile : public DFileAccC {
 public:
  explicit KindFile(int kind) : kind_(kind) {}
  int GetKind() const override { return kind_; }
  bool Load() override { return true; }
  bool Save() override { return true; }

 private:
  int kind_;
};

TEST(FileAcc, NamesFollowTheKindAndTheCurrentCourse) {
  CourseFixture course;
  const std::string folder = ToLowerMb(course.Folder());
  struct Case {
    int kind;
    const char* id;
    const char* relative;
  } cases[] = {
      {kFileKindFlow, "f0000001", "f0000001.flw"},
      {kFileKindControl, "d0000001", "d0000001\\frame.scn"},
      {kFileKindPage, "D0000001", "D0000001\\text.html"},
      {kFileKindMessage, "d0000001xyz", "d0000001\\kr.msg"},
      {kFileKindPage, "t1", "t1\\text.html"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    KindFile file(c.kind);
    file.SetId(c.id);
    EXPECT_EQ(file.GetId(), c.id);
    EXPECT_EQ(file.GetFileName(false), c.relative);
    EXPECT_EQ(file.GetFileName(true), folder + ToLowerMb(c.relative));
  }

  KindFile file(kFileKindControl);
  file.SetId("d0000001");
  EXPECT_TRUE(file.Exists());
  file.SetId("");
  EXPECT_EQ(file.GetFileName(true), "");
  EXPECT_EQ(file.GetFileName(false), "");
  EXPECT_FALSE(file.Exists());
  KindFile unknown(7);
  unknown.SetId("d0000001");
  EXPECT_EQ(unknown.GetFileName(true), "");
}

TEST(FileAcc, WithoutACourseTheNameIsRelative) {
  GetMaterialMan().SetCourseFolder("");
  KindFile file(kFileKindMessage);
  file.SetId("D0000005");
  EXPECT_EQ(file.GetFileName(true), "d0000005\\kr.msg");
}

TEST(FileAcc, AnotherCourseByItsCourseCap) {
  CourseFixture current;
  CourseFixture other(false);
  KindFile file(kFileKindPage);
  file.SetFolder(other.Cap());
  file.SetId("d0000001");
  EXPECT_EQ(file.GetFileName(true), ToLowerMb(other.Folder() + "d0000001\\text.html"));
  EXPECT_TRUE(file.Exists());

  file.SetFullPath(other.Folder() + "NEW\\Text.HTML");
  EXPECT_EQ(file.GetFileName(true), ToLowerMb(other.Folder() + "new\\text.html"));
  EXPECT_EQ(file.GetFileName(false), "d0000001\\text.html");
  EXPECT_FALSE(file.Exists());
  EXPECT_TRUE(file.CreateFolder());
  EXPECT_TRUE(std::filesystem::is_directory(other / "new"));
}

TEST(FileAcc, ModifiedFlag) {
  KindFile file(kFileKindPage);
  EXPECT_FALSE(file.IsModified());
  file.SetModified();
  EXPECT_TRUE(file.IsModified());
  file.ClearModified();
  EXPECT_FALSE(file.IsModified());
}

}  // namespace
