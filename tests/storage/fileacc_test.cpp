/*
 * Checks how a file object builds its path from a kind, an id and a course, and what Exists,
 * CreateFolder and a save then do with that path. A small subclass supplies the kind and trivial
 * Load and Save, so the naming in the base class is what gets tested. The course is normally the
 * current one, state shared through GetMaterialMan(), until SetFolder or SetFullPath on the object
 * points elsewhere.
 */
#include "storage/fileacc.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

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
  const std::string folder = course.Folder();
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
    // The id is handed back as set even where the path uses less of it: d0000001xyz comes back
    // whole though its folder is d0000001.
    EXPECT_EQ(file.GetId(), c.id);
    EXPECT_EQ(file.GetFileName(false), c.relative);
    // The full path lower-cases the name, while the course folder in front keeps its own case, so
    // D0000001 ends up as d0000001\text.html below it.
    EXPECT_EQ(file.GetFileName(true), folder + ToLowerMb(c.relative));
  }

  KindFile file(kFileKindControl);
  file.SetId("d0000001");
  EXPECT_TRUE(file.Exists());
  // With no id there is no name in either form, rather than the bare course folder, so Exists has
  // nothing to find.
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
  // SetFolder takes the path of a course.cap, and the name is built in the folder that holds it.
  file.SetFolder(other.Cap());
  file.SetId("d0000001");
  EXPECT_EQ(file.GetFileName(true), other.Folder() + "d0000001\\text.html");
  EXPECT_TRUE(file.Exists());

  // A full path is kept as given: the folder made is the one it names.
  file.SetFullPath(other.Folder() + "NEW\\Text.HTML");
  EXPECT_EQ(file.GetFileName(true), other.Folder() + "NEW\\Text.HTML");
  // The relative name still follows kind and id; SetFullPath overrides the full path alone.
  EXPECT_EQ(file.GetFileName(false), "d0000001\\text.html");
  EXPECT_FALSE(file.Exists());
  EXPECT_TRUE(file.CreateFolder());
  EXPECT_TRUE(std::filesystem::is_directory(other / "NEW"));
}

// Writes what it is given at its full path.
class SavingFile : public KindFile {
 public:
  explicit SavingFile(std::string bytes) : KindFile(kFileKindPage), bytes_(std::move(bytes)) {}
  bool Save() override { return platform::fs::SaveFileAtomically(GetFileName(true), bytes_); }

 private:
  std::string bytes_;
};

// A folder beside the course whose name differs from the course folder's only in case must not
// receive the course's files, however the file is named; and the path a file reports (which a
// failed save shows) is spelled as on disk.
TEST(FileAcc, ALowerCaseTwinBesideTheCourseGetsNothing) {
  CourseFixture course;  // "Course1", the current course
  const std::filesystem::path twin = course.dir() / "course1";
  // The twin gets the screen folder too, so a save sent there by mistake would succeed and be
  // seen.
  std::filesystem::create_directories(twin / "d0000001");
  const std::string page = course.Folder() + "d0000001\\text.html";
  struct Row {
    const char* name;
    std::function<void(DFileAccC&)> place;
  } rows[] = {
      {"by id in the current course", [](DFileAccC& f) { f.SetId("d0000001"); }},
      {"by an id in capitals", [](DFileAccC& f) { f.SetId("D0000001"); }},
      {"by the course's course.cap", [&](DFileAccC& f) {
         f.SetFolder(course.Cap());
         f.SetId("d0000001");
       }},
      {"by a full path", [&](DFileAccC& f) { f.SetFullPath(page); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row writes its own name, so the bytes read back prove that this row's save landed, not
    // an earlier one's.
    SavingFile file(row.name);
    row.place(file);
    ASSERT_TRUE(file.Save());
    EXPECT_EQ(vt_test::ReadFileBytes(course / "d0000001" / "text.html"), row.name);
    EXPECT_FALSE(std::filesystem::exists(twin / "d0000001" / "text.html"));
    std::string spelled;
    ASSERT_TRUE(platform::fs::GetDiskSpelling(file.GetFileName(true), spelled));
    EXPECT_EQ(file.GetFileName(true), spelled);
  }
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
