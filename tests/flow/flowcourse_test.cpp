// The flow file inside a course: what the script rows ask of the screens' files goes through the
// course-object file cache and the course manager. The page (kind 3) is a stand-in that reads a
// tiny text file of its own.
#include <gtest/gtest.h>

#include "flowfile/flowenv.h"
#include "flowfile/flowfilekind.h"
#include "flow/screengroupinfo.h"
#include "flowfile/flwobj.h"
#include "tests/flowfile/flow_support.h"
#include "markup/screenfiles/filekinds.h"
#include "markup/screenfiles/scnobj.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "storage/filemanager.h"
#include "storage/materialman.h"
#include "tests/support/temp_dir.h"

namespace {

// A page that knows only whether it has the password form (a line "pass") and its title (a line
// "title=...").
class StandInPage : public DFileAccC, public FlowPageFacts {
 public:
  int GetKind() const override { return kFileKindPage; }
  bool Load() override {
    std::string text;
    if (!platform::fs::ReadTextFile(GetFileName(true), text)) return false;
    pass_ = text.find("pass\n") != std::string::npos;
    const std::size_t at = text.find("title=");
    if (at != std::string::npos) title_ = text.substr(at + 6, text.find('\n', at) - at - 6);
    return true;
  }
  bool Save() override { return true; }
  bool HasPassForm() const override { return pass_; }
  std::string GetPageTitle() const override { return title_; }

 private:
  bool pass_ = false;
  std::string title_;
};

class FlowCourseTest : public ::testing::Test {
 protected:
  FlowCourseTest() {
    vt_test::WriteFileBytes(dir / "c0000001" / "course.cap", "[COMMON]\r\nCOURSE=test\r\n");
    EXPECT_TRUE(GetMaterialMan().SetCourseFolder(vt_test::InternalPath(dir / "c0000001" / "course.cap")));
    FFileManagerC& cache = GetFileManager();
    RegisterScreenFileKinds(cache);
    RegisterFlowFileKind(cache);
    cache.RegisterKind(kFileKindPage, [] { return std::make_unique<StandInPage>(); });
  }
  ~FlowCourseTest() override {
    GetFileManager().DiscardAll();
    GetMaterialMan().SetCourseFolder("");
  }

  // A screen folder with a learning-control file of that kind character and code (none when
  // `status` is 0) and a page.
  void MakeScreen(const std::string& id, char status, const std::string& code, const std::string& page) {
    vt_test::WriteFileBytes(dir / "c0000001" / id / "text.html", page);
    if (status == 0) return;
    DScnObjC control;
    control.SetId(id);
    SCN_HEAD_INFO head;
    head.status = status;
    head.code = code;
    control.SetHeadInfo(head);
    ASSERT_TRUE(control.Save());
  }

  vt_test::TempDir dir;
  platform::ui::ScopedRecordingUi ui;
};

TEST_F(FlowCourseTest, ScreenMarksAndSpecialPagesComeFromTheCourse) {
  MakeScreen("d0000001", '2', "jp000000000000", "");
  MakeScreen("d0000002", '1', "jp111111111111", "pass\n");
  MakeScreen("d0000003", '1', "JP222222222222", "");
  MakeScreen("d0000004", 0, "", "pass\n");  // no learning-control file: no mark
  MakeScreen("d0000005", '4', "jp111111111111", "");
  MakeScreen("t0000001", 0, "", "");

  FlowCourseEnv& env = ProgramFlowCourseEnv();
  struct Case {
    const char* id;
    bool marked;
  };
  for (const Case& c : {Case{"d0000001", true}, Case{"d0000002", true}, Case{"d0000003", false},
                        Case{"d0000004", false}, Case{"d0000009", false}}) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(env.ScreenTakesT(c.id), c.marked);
  }
  EXPECT_TRUE(env.SpecialPageExists("f0000001", true));
  EXPECT_FALSE(env.SpecialPageExists("f0000001", false));
  EXPECT_FALSE(env.SpecialPageExists("d0000001", true)) << "not a screen-group id";

  DFlwObjC flow;
  flow.SetId("f0000001");
  flow_test::FlowBuilder build(flow);
  for (const char* id : {"d0000001", "d0000002", "d0000003", "d0000004", "d0000005"}) {
    build.Add(kFlowScreen, id, "x");
  }
  const std::string text = flow.BuildFileText();
  EXPECT_NE(text.find("       0\tStartD\n"), std::string::npos);
  EXPECT_NE(text.find("\td0000001T\t"), std::string::npos);
  EXPECT_NE(text.find("\td0000002T\t"), std::string::npos);
  EXPECT_NE(text.find("\td0000003\t"), std::string::npos);
  EXPECT_NE(text.find("\td0000004\t"), std::string::npos);
  EXPECT_NE(text.find("\tEnd\n"), std::string::npos);

  // The curriculum codes of the screens, once each, without the default code.
  EXPECT_EQ(CollectFlowContentCodes(GetFileManager(), flow), (StringList{"jp111111111111", "JP222222222222"}));
}

TEST_F(FlowCourseTest, FlowFilesThroughTheCache) {
  MakeScreen("d0000001", '1', "jp333333333333", "title=Page One\n");
  MakeScreen("d0000002", '1', "", "");
  vt_test::WriteFileBytes(dir / "c0000001" / "f0000002.flw",
                          flow_test::WithCrLf(platform::text::Sjis(";目標＆ｶﾃｺﾞﾘｰ\n;Second group\n       0\tStart\n       1\tEnd\n;\n;\n")));
  vt_test::WriteFileBytes(dir / "c0000001" / "f0000001.flw",
                          flow_test::WithCrLf(platform::text::Sjis(
                              ";目標＆ｶﾃｺﾞﾘｰ\nYELVO\t0\nMETHOD\t0\n;Main\n"
                              "       0\tStart\n       1\td0000001\told\n       2\tf0000002\told\n"
                              "       3\tBranch\t1\t \n\tx\t \tNULL\tNULL\n       4\td0000002\tB\n       5\tEnd\n;\n;\n")));
  FFileManagerC& cache = GetFileManager();
  EXPECT_EQ(cache.Get(kFileKindFlow, "d0000001"), nullptr) << "a screen id names no flow file";
  auto flow = cache.GetAs<DFlwObjC>(kFileKindFlow, "f0000001");
  ASSERT_TRUE(flow);
  EXPECT_EQ(flow->GetTitle(), "Main");
  // The branch without a name got a new id from the course.
  const std::uint32_t branch = flow->LineMan().GetMemberAt(0, 0, 3);
  EXPECT_EQ(flow->DataMan().GetItemName(branch).substr(0, 1), "B");
  EXPECT_EQ(flow->DataMan().GetItemName(branch).size(), 8u);

  for (const int at : {1, 2}) EXPECT_TRUE(flow->RefreshTitle(flow->LineMan().GetMemberAt(0, 0, at)));
  EXPECT_EQ(flow->DataMan().GetItemTitle(flow->LineMan().GetMemberAt(0, 0, 1)), "Page One");
  EXPECT_EQ(flow->DataMan().GetItemTitle(flow->LineMan().GetMemberAt(0, 0, 2)), "Second group");

  // Saved through the cache, the flow takes the curriculum codes of its screens first.
  ASSERT_TRUE(cache.Save(flow));
  const std::string saved = vt_test::ReadFileBytes(dir / "c0000001" / "f0000001.flw");
  EXPECT_NE(saved.find("YELVO\t1\r\nCODE1\tjp333333333333\r\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\td0000001\tPage One\r\n"), std::string::npos) << saved;
  EXPECT_FALSE(flow->IsModified());
}

}  // namespace

// The screen documents ask the flow for the title of a start or end screen's screen group: the
// title of its flow file through the cache, and no answer without one.
TEST_F(FlowCourseTest, ScreenGroupTitlesForTheScreens) {
  vt_test::WriteFileBytes(dir / "c0000001" / "f0000002.flw",
                          flow_test::WithCrLf(platform::text::Sjis(";目標＆ｶﾃｺﾞﾘｰ\n;Second group\n       0\tStart\n       1\tEnd\n;\n;\n")));
  FlowScreenGroupInfoC info;
  std::string title = "untouched";
  EXPECT_TRUE(info.GetScreenGroupTitle("f0000002", title));
  EXPECT_EQ(title, "Second group");
  title = "untouched";
  EXPECT_FALSE(info.GetScreenGroupTitle("f0000003", title)) << "no flow file";
  EXPECT_EQ(title, "untouched");

  flow_test::FakeCourseEnv env;
  env.flow_titles["f0000009"] = "From the stand-in";
  FlowScreenGroupInfoC given(&env);
  EXPECT_TRUE(given.GetScreenGroupTitle("f0000009", title));
  EXPECT_EQ(title, "From the stand-in");
}
