/*
 * Runs the settings environment against real course folders in temporary directories and checks
 * paths, course.cap values, new names, succeed entries and closing. GetAppEnv() must reach
 * GetMaterialMan() through an installed course access, because CourseFixture opens and closes its
 * course on that manager. Environment, manager and file cache are shared by the whole process, so
 * what a test changes in them has to be undone before the next one.
 */
#include <gtest/gtest.h>

#include "core/appenv.h"
#include "platform/fs/fs.h"
#include "platform/ui/message_ui.h"
#include "storage/filemanager.h"
#include "tests/storage/course_fixture.h"

namespace {

using vt_test::CourseFixture;

TEST(AppEnvCourse, FoldersAndValuesOfTheCurrentCourse) {
  AppEnvManC& env = GetAppEnv();
  {
    CourseFixture course;
    EXPECT_EQ(env.GetPath(4), course.Folder());
    EXPECT_EQ(env.GetPath(5), course.Folder() + "common\\");
    EXPECT_EQ(env.GetCourseFile(0), course.Folder() + "course.cap");
    EXPECT_EQ(env.GetCourseSubFolder("d0000001"), course.Folder() + "d0000001\\");
    int width = 0, height = 0;
    env.GetScreenSize(&width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);

    EXPECT_EQ(env.GetCourseFolderName(), course.Cap());
    // An empty name stands for the open course, so the same call is false once none is open.
    EXPECT_TRUE(env.IsCurrentCourse(""));
    EXPECT_TRUE(env.IsCurrentCourse(ToUpperMb(course.Cap())));
    EXPECT_FALSE(env.IsCurrentCourse(course.Folder()));
    EXPECT_EQ(env.GetCourseTitle(""), GetMaterialMan().GetCourseTitle(course.Cap()));
    // New numbers follow the highest in use, in either letter case: D0000003.FLW gives d0000004,
    // and obj00007.wmf gives obj00008 although 2 to 6 are free.
    EXPECT_EQ(env.NewObjectId(0), "d0000004");
    EXPECT_EQ(env.NewObjectFileBase("d0000001"), course.Folder() + "d0000001\\obj00008");

    env.WriteCapString("COMMON", "SCREEN", "1024x768");
    EXPECT_EQ(env.GetCapString("common", "screen", ""), "1024x768");
    env.GetScreenSize(&width, &height);
    EXPECT_EQ(width, 1024);

    EXPECT_FALSE(env.IsCourseDirty());
    env.SetCourseDirty();
    EXPECT_TRUE(env.IsCourseDirty());

    EXPECT_TRUE(env.CopySucceedEntry("C0000000", "C0000001"));
    EXPECT_FALSE(env.SetSucceedValue1("C0000001", "..\\x"));
    EXPECT_TRUE(env.SetSucceedValue1("C0000001", "c0000006"));
    GetMaterialMan().SetSucceedValue2("C0000001", "Q01");
    std::string target, variables;
    env.GetSucceedValues("C0000001", &target, &variables);
    EXPECT_EQ(target, "c0000006");
    EXPECT_EQ(variables, "Q01");
    // Target and variables are stored as one value joined by a colon. Closing and reopening the
    // course then shows that the changed state does not survive a reload.
    EXPECT_EQ(env.WriteSucceedEntries({"C0000001"}), 1);
    EXPECT_EQ(GetMaterialMan().GetCapString("succeed", "C0000001", ""), "c0000006:Q01");
    GetMaterialMan().SetCourseFolder("");
    ASSERT_TRUE(env.OpenCourseFolder(course.Cap()));
    EXPECT_FALSE(GetMaterialMan().IsSucceedChanged());
  }
  EXPECT_EQ(env.GetPath(4), "");
  EXPECT_EQ(env.GetPath(5), "");
  EXPECT_EQ(env.GetCourseFile(0), "");
  EXPECT_FALSE(env.IsCurrentCourse(""));
  // With no course open the result is empty, not the caller's default.
  EXPECT_EQ(env.GetCapString("COMMON", "SCREEN", "800x600"), "");
}

TEST(AppEnvCourse, NewCourseFolder) {
  vt_test::TempDir root;
  EXPECT_EQ(GetAppEnv().CreateCourseFolder(vt_test::InternalPath(root.path())),
            vt_test::InternalPath(root / "c0000001"));
}

// Closing the course saves the cached objects first; one that cannot be saved keeps the course
// open, so that its edits are not lost with it.
TEST(AppEnvCourse, CloseCourseKeepsTheCourseWhenASaveFails) {
  class Unsaveable : public DFileAccC {
   public:
    int GetKind() const override { return kFileKindPage; }
    bool Load() override { return true; }
    bool Save() override { return writable; }
    bool writable = false;
  };
  FFileManagerC& cache = GetFileManager();
  cache.RegisterKind(kFileKindPage, [] { return std::make_unique<Unsaveable>(); });
  CourseFixture course;
  auto page = std::dynamic_pointer_cast<Unsaveable>(cache.Get(kFileKindPage, "d0000001"));
  ASSERT_NE(page, nullptr);
  // Marking the page modified makes closing try to save it; the refused save shows one message
  // box.
  page->SetModified();

  platform::ui::ScopedRecordingUi ui;
  EXPECT_FALSE(GetAppEnv().CloseCourse());
  EXPECT_EQ(GetAppEnv().GetCourseFolderName(), course.Cap());
  EXPECT_TRUE(cache.Contains(page));
  EXPECT_EQ(ui.boxes().size(), 1u);

  page->writable = true;
  EXPECT_TRUE(GetAppEnv().CloseCourse());
  EXPECT_EQ(GetAppEnv().GetCourseFolderName(), "");
  EXPECT_EQ(cache.GetCount(), 0);
  // The cache outlives this test, so the factory for the local class is taken out again.
  cache.RegisterKind(kFileKindPage, {});
}

}  // namespace
