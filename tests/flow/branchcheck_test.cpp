// Whether a screen's flow item branches, as the screen property editing asks the flow files.
#include <gtest/gtest.h>

#include "flow/branchcheck.h"
#include "flowfile/flowfilekind.h"
#include "flowfile/flowitem.h"
#include "flowfile/flowdataman.h"
#include "flowfile/flwobj.h"
#include "platform/ui/message_ui.h"
#include "storage/fileacc.h"
#include "storage/filemanager.h"
#include "storage/materialman.h"
#include "tests/flowfile/flow_support.h"
#include "tests/support/temp_dir.h"

namespace {

// Builds a flow in memory, saves it into a temporary course and asks the checker about its screens
// by file name and screen name. The course folder and the cached files sit behind global getters,
// so the constructor sets them up and the destructor clears them for the next test. A test fills
// `flow` and calls SaveFlow before it asks, since the checker is never handed `flow` itself.
class BranchCheckTest : public ::testing::Test {
 protected:
  BranchCheckTest() {
    vt_test::WriteFileBytes(dir / "c0000001" / "course.cap", "[COMMON]\r\nCOURSE=test\r\n");
    EXPECT_TRUE(GetMaterialMan().SetCourseFolder(vt_test::InternalPath(dir / "c0000001" / "course.cap")));
    RegisterFlowFileKind(GetFileManager());
    flow.SetCourseEnv(&env);
  }
  ~BranchCheckTest() override {
    // Runs while `dir` still exists, as the members are destroyed after this body.
    GetFileManager().DiscardAll();
    GetMaterialMan().SetCourseFolder("");
  }
  void SaveFlow() {
    flow.SetFullPath(vt_test::InternalPath(dir / "c0000001" / "f0000001.flw"));
    ASSERT_TRUE(flow.Save());
  }

  // Members are destroyed in reverse order: `flow` goes before the `env` it was pointed at, and
  // the folder goes last.
  vt_test::TempDir dir;
  platform::ui::ScopedRecordingUi ui;
  flow_test::FakeCourseEnv env;
  DFlwObjC flow;
  FlowBranchCheckC check;
};

TEST_F(BranchCheckTest, AScreenBranchesWhenItHasALineOfItsOwnOrFollowsAnItemThatTakesIt) {
  flow_test::FlowBuilder build(flow);
  build.Add(kFlowScreen, "d0000001", "plain");
  build.Add(kFlowScreen, "d0000002", "after plain");
  const std::uint32_t branching = build.Add(kFlowScreen, "d0000003", "takes the next");
  const std::uint32_t taken = build.Add(kFlowScreen, "d0000004", "taken");
  build.FirstArm(branching, "SCR>0", true);
  // d0000003 carries the arms itself yet is expected not to branch; d0000004 after it and d0000005
  // on its arm are.
  build.Arm(branching, "SCR>1", taken, kFlowScreen, "d0000005", "on an arm");
  SaveFlow();

  struct Case {
    const char* screen;
    bool branches;
    bool found;
  };
  const Case cases[] = {
      {"d0000001", false, true}, {"d0000002", false, true}, {"d0000003", false, true},
      {"D0000004", true, true},  {"d0000005", true, true},  {"d0000009", false, false},
  };
  // The file as saved names the items afresh: the item id asked for is the one read back.
  auto flow_read = GetFileManager().GetAs<DFlwObjC>(kFileKindFlow, "f0000001");
  ASSERT_NE(flow_read, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    // Starts at -1, so the 0 expected for d0000009 must have been written by the call.
    int item = -1;
    EXPECT_EQ(check.IsBranchingScreen("f0000001", c.screen, item), c.branches);
    const DDSuperC* named = flow_read->DataMan().FindItemByName(c.screen);
    ASSERT_EQ(named != nullptr, c.found);
    EXPECT_EQ(item, c.found ? static_cast<int>(named->GetId()) : 0);
  }
}

TEST_F(BranchCheckTest, AMissingScreenGroupBranchesNothing) {
  int item = -1;
  EXPECT_FALSE(check.IsBranchingScreen("f0000077", "d0000001", item));
  EXPECT_EQ(item, 0);
  EXPECT_FALSE(check.IsBranchingScreen("", "d0000001", item));
}

}  // namespace
