// Which course the course-object files lie in: the course manager a file cache (and each object it
// makes) was given, else the settings environment's current course, else none; and the course
// access that carries a course manager into the settings environment.
#include <gtest/gtest.h>

#include <memory>

#include "core/appenv.h"
#include "platform/ui/message_ui.h"
#include "storage/course_access.h"
#include "storage/filemanager.h"
#include "tests/storage/course_fixture.h"

namespace {

using vt_test::CourseFixture;

class NamedFile : public DFileAccC {
 public:
  int GetKind() const override { return kFileKindPage; }
  bool Load() override { return Exists(); }
  bool Save() override { return true; }
};

// Takes the settings environment's course access out for the lifetime of the object.
class NoCourseAccess {
 public:
  NoCourseAccess() : previous_(GetAppEnv().GetCourseAccess()) { GetAppEnv().SetCourseAccess(nullptr); }
  ~NoCourseAccess() { GetAppEnv().SetCourseAccess(previous_); }

 private:
  CourseAccessI* previous_;
};

}  // namespace

// A cache given a course manager names what it makes in that manager's course, whichever course
// the environment has open; without one its objects follow the environment.
TEST(CourseSource, TheCacheNamesItsObjectsInTheCourseOfItsManager) {
  CourseFixture current;
  CourseFixture other(false);
  MaterialManC manager;
  ASSERT_TRUE(manager.SetCourseFolder(other.Cap()));
  FFileManagerC cache(&manager);
  EXPECT_EQ(cache.GetCourse(), &manager);
  cache.RegisterKind(kFileKindPage, [] { return std::make_unique<NamedFile>(); });
  ASSERT_TRUE(cache.HasKind(kFileKindPage));
  EXPECT_FALSE(cache.HasKind(kFileKindFlow));

  const auto page = cache.Get(kFileKindPage, "d0000001");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetCourse(), &manager);
  EXPECT_EQ(page->GetFileName(true), other.Folder() + "d0000001\\text.html");

  // The manager moves on to no course: what it makes now has no folder and is not found.
  cache.DiscardAll();
  manager.SetCourseFolder("");
  EXPECT_EQ(cache.Get(kFileKindPage, "d0000001"), nullptr);

  // Without a manager the cache follows the environment's current course.
  cache.SetCourse(nullptr);
  const auto followed = cache.Get(kFileKindPage, "d0000001");
  ASSERT_NE(followed, nullptr);
  EXPECT_EQ(followed->GetCourse(), nullptr);
  EXPECT_EQ(followed->GetFileName(true), current.Folder() + "d0000001\\text.html");

  cache.RegisterKind(kFileKindPage, {});
  EXPECT_FALSE(cache.HasKind(kFileKindPage));
}

// A file given neither a course nor a folder, while the environment knows no course manager, has
// only its relative name; a course or a folder of its own names it whole.
TEST(CourseSource, AFileWithoutAnyCourseNeedsAFullPath) {
  CourseFixture course;
  NoCourseAccess none;
  NamedFile file;
  file.SetId("d0000001");
  EXPECT_EQ(file.GetFileName(true), "d0000001\\text.html");
  EXPECT_FALSE(file.Exists());
  EXPECT_EQ(CurrentCourseFolder(nullptr), "");
  EXPECT_FALSE(FFileManagerC::PageExists("", "d0000001"));

  file.SetCourse(&GetMaterialMan());
  EXPECT_EQ(CurrentCourseFolder(&GetMaterialMan()), course.Folder());
  file.SetId("d0000001");
  EXPECT_EQ(file.GetFileName(true), course.Folder() + "d0000001\\text.html");
  EXPECT_TRUE(file.Exists());

  NamedFile by_path;
  by_path.SetFullPath(course.Folder() + "d0000001\\text.html");
  EXPECT_TRUE(by_path.Exists());
}

// The course access carries the course manager it was made for into an environment, and closing
// the course through it saves that manager's cache first.
TEST(CourseSource, TheCourseAccessServesItsOwnManagerAndCache) {
  class Unsaveable : public NamedFile {
   public:
    bool Save() override { return writable; }
    bool writable = false;
  };
  CourseFixture other(false);
  MaterialManC manager;
  FFileManagerC cache(&manager);
  cache.RegisterKind(kFileKindPage, [] { return std::make_unique<Unsaveable>(); });
  MaterialCourseAccessC access(manager, cache);
  AppEnvManC env;
  env.SetCourseAccess(&access);

  ASSERT_TRUE(env.OpenCourseFolder(other.Cap()));
  EXPECT_EQ(manager.GetCourseFolder(), other.Cap());
  EXPECT_EQ(GetMaterialMan().GetCourseFolder(), "") << "the program's manager is not touched";
  EXPECT_EQ(env.GetPath(4), other.Folder());
  EXPECT_EQ(env.GetCourseFolderName(), other.Cap());

  auto page = std::dynamic_pointer_cast<Unsaveable>(cache.Get(kFileKindPage, "d0000001"));
  ASSERT_NE(page, nullptr);
  page->SetModified();
  platform::ui::ScopedRecordingUi ui;
  EXPECT_FALSE(env.CloseCourse());
  EXPECT_EQ(manager.GetCourseFolder(), other.Cap());
  page->writable = true;
  EXPECT_TRUE(env.CloseCourse());
  EXPECT_EQ(manager.GetCourseFolder(), "");
  EXPECT_EQ(cache.GetCount(), 0);
}
