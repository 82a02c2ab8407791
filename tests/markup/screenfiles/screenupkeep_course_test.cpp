// The clean-up of a screen folder for a file cache that works for a course manager of its own: the
// saved page it compares with is read from that manager's course, not from the one the settings
// environment has open.
#include <gtest/gtest.h>

#include <filesystem>

#include "markup/screenfiles/filekinds.h"
#include "markup/screenfiles/htmlobj.h"
#include "markup/screenfiles/screenupkeep.h"
#include "platform/ui/message_ui.h"
#include "storage/materialman.h"
#include "tests/storage/course_fixture.h"

namespace {

using vt_test::CourseFixture;

TEST(CleanScreenCourse, TheSavedPageComesFromTheCourseOfTheCache) {
  CourseFixture course(false);  // not the environment's current course
  MaterialManC manager;
  ASSERT_TRUE(manager.SetCourseFolder(course.Cap()));
  FFileManagerC cache(&manager);
  RegisterScreenFileKinds(cache);
  platform::ui::ScopedRecordingUi ui;
  std::filesystem::copy(vt_test::DataFile("cleanscreen"), course / "d0000050",
                        std::filesystem::copy_options::recursive);
  std::filesystem::copy_file(course / "d0000001" / "frame.scn", course / "d0000050" / "frame.scn");

  // An unsaved edit drops the frame of obj00002.png, which the saved page still shows.
  const std::shared_ptr<DHtmlObjC> page = cache.GetAs<DHtmlObjC>(kFileKindPage, "d0000050");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->GetFileName(true), course.Folder() + "d0000050\\text.html");
  MLManagerC* ml = page->GetML();
  TAG_NODE* form = page->FindAnswerForm(page->GetBodyNode());
  ASSERT_NE(form, nullptr);
  TAG_NODE* dropped = form->children[1].get();
  ASSERT_EQ(ml->GetAttribute(dropped, "ID"), "obj00002");
  ml->DeleteChildren(dropped);
  ml->UnwrapNode(dropped);

  CleanScreenFolder(cache, "d0000050", false);
  EXPECT_TRUE(std::filesystem::exists(course / "d0000050" / "obj00002.png"));
  EXPECT_TRUE(std::filesystem::exists(course / "d0000050" / "obj00001.png"));
  EXPECT_FALSE(std::filesystem::exists(course / "d0000050" / "obj00005.gif"));
  cache.DiscardAll();
}

}  // namespace
