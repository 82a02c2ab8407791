// The course tree's messages through the main window's hub: the hub hands them to the tree's part
// (course/coursetreepart.h), which answers from the tree's records.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/winmsg.h"
#include "course/coursetree.h"
#include "course/coursetreepart.h"
#include "mainwnd/msghub.h"
#include "storage/filemanager.h"
#include "storage/materialman.h"
#include "tests/course/coursetree_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using coursetree_test::RecordingControl;
using coursetree_test::TreeCourse;

TEST(CourseTreeHub, TheHubReachesTheTreeThroughItsPart) {
  vt_test::TempDir dir;
  TreeCourse course(dir / "c0000001");
  RecordingControl control;
  CourseTreeModelC model;
  model.SetControl(&control);
  course.WriteSample();
  // Objects cached from another course would answer for this one's files, since ids such as
  // f0000001 recur, so the cache is emptied before the folder changes.
  GetFileManager().DiscardAll();
  ASSERT_TRUE(GetMaterialMan().SetCourseFolder(course.CapPath()));

  CourseTreeHubPartC part(model);
  MainMessageHubC hub;
  hub.SetTreePanel(&part);
  std::intptr_t result = 1;
  ASSERT_TRUE(hub.Handle(UM_REBUILD_COURSE_TREE, 0, 0, &result));
  EXPECT_FALSE(model.Items().empty());

  // Starts at neither 0 nor 1, so the first check passes only if the answer was really written.
  int shared = -1;
  hub.Handle(UM_IS_SCREEN_SHARED, AsWParam("d0000001"), AsLParam(&shared), &result);
  // d0000001 stands in both f0000001 and f0000002; d0000002 below stands in the main group alone.
  EXPECT_EQ(shared, 1);
  hub.Handle(UM_IS_SCREEN_SHARED, AsWParam("d0000002"), AsLParam(&shared), &result);
  EXPECT_EQ(shared, 0);
  std::string parent;
  // d0000004 hangs in an arm of B0000001; the answer passes over the branch and names the screen
  // group.
  hub.Handle(UM_GET_PARENT_FLOW_ID, AsWParam("d0000004"), AsLParam(&parent), &result);
  EXPECT_EQ(parent, "f0000001");
  hub.Handle(UM_GET_PARENT_FLOW_ID, AsWParam("f0000001"), AsLParam(&parent), &result);
  EXPECT_EQ(parent, "Tree Root");

  // The part and the model are locals, so the hub lets go of them first.
  hub.SetTreePanel(nullptr);
  GetFileManager().DiscardAll();
  GetMaterialMan().SetCourseFolder("");
}

}  // namespace
