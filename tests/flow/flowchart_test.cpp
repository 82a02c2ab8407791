// The flowchart document on a course: opening, saving with the retry question, closing with the
// save question, renaming, the waiting change requests, the branch check and the re-linking of
// the arms after the condition dialogs.
#include "flow/flowchart.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "core/appenv.h"
#include "core/viewmsg.h"
#include "flow/flowbox.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/dc.h"
#include "platform/text/cp932.h"
#include "storage/filemanager.h"
#include "tests/flow/flowchart_support.h"

namespace {

using namespace flow_test;
using platform::ui::IDCANCEL;
using platform::ui::IDNO;
using platform::ui::IDOK;
using platform::ui::IDYES;

// A message box that answers from a queue and runs an action before each answer (to mend an
// injected fault while the retry question is up).
class ActingUi : public platform::ui::MessageUi {
 public:
  struct Step {
    int answer;
    std::function<void()> action;
  };
  std::deque<Step> steps;
  std::vector<std::string> texts;
  ActingUi() : previous_(platform::ui::SetMessageUi(this)) {}
  ~ActingUi() override { platform::ui::SetMessageUi(previous_); }
  int ShowBox(const std::string&, const std::string& text, std::uint32_t, platform::ui::OwnerWindow) override {
    texts.push_back(text);
    if (steps.empty()) return IDCANCEL;
    Step step = std::move(steps.front());
    steps.pop_front();
    if (step.action) step.action();
    return step.answer;
  }

 private:
  platform::ui::MessageUi* previous_;
};

// A screen group: S, screen d0000011, branch B0000001, screen d0000012, E; with `files` the two
// screens have their pages and learning-control files (which a save reads).
struct SmallFlow {
  explicit SmallFlow(ChartCourse& c, bool files = false) : build(c.Flow()) {
    if (files) {
      c.MakeScreen("d0000011", "one");
      c.MakeScreen("d0000012", "two");
    }
    s1 = build.Add(kFlowScreen, "d0000011", "one");
    branch = build.Add(kFlowBranch, "B0000001", "branch");
    s2 = build.Add(kFlowScreen, "d0000012", "two");
  }
  FlowBuilder build;
  std::uint32_t s1, branch, s2;
};

TEST(FlowChart, OpenTakesTheFlowTitleAndLaysItOut) {
  ChartCourse c;
  ASSERT_TRUE(c.OpenNew("f0000050"));
  EXPECT_EQ(c.chart.GetObjectId(), "f0000050");
  EXPECT_EQ(c.chart.GetDocName(), "f0000050");
  EXPECT_EQ(c.chart.GetTitle(), "f0000050 : f0000050");
  EXPECT_NE(c.chart.GetUndoRedo(), nullptr);
  EXPECT_FALSE(c.view.lists[0].empty());
  DFlowLineManC* lines = nullptr;
  DFlowDataManC* items = nullptr;
  EXPECT_TRUE(c.chart.GetManagers(&lines, &items));
  EXPECT_EQ(lines, &c.Flow().LineMan());
  EXPECT_EQ(c.chart.GetBoxManager(2), nullptr);

  // A flow the cache no longer holds is forgotten.
  GetFileManager().DiscardAll();
  EXPECT_FALSE(c.chart.IsFlowValid());
  EXPECT_EQ(c.chart.GetFlow(), nullptr);
  EXPECT_FALSE(c.chart.SaveDocument());
  EXPECT_TRUE(c.chart.OnCloseDocument());
  EXPECT_FALSE(c.chart.OnOpenDocument(c.course.Folder() + "f0000099.flw"));
}

// A layout reads no file of its screens: a screen box takes its page's title and its answer mark
// when it is first drawn, and a box that is not drawn reads neither (its flow keeps the stored
// title and is not marked modified for it).
TEST(FlowChart, AScreenBoxReadsItsTitleAndAnswersWhenFirstDrawn) {
  ChartCourse c;
  ASSERT_TRUE(c.OpenNew("f0000050"));
  c.MakeScreen("d0000011", "from the page");
  c.MakeScreen("d0000012", "second page");
  FlowBuilder build(c.Flow());
  const std::uint32_t shown = build.Add(kFlowScreen, "d0000011", "stored");
  const std::uint32_t hidden = build.Add(kFlowScreen, "d0000012", "stored too");
  c.Flow().ClearModified();
  FFileManagerC& cache = GetFileManager();
  cache.CloseId("d0000011");
  cache.CloseId("d0000012");
  ASSERT_EQ(cache.Find(kFileKindControl, "d0000011"), nullptr);

  c.Boxes();
  auto* box = dynamic_cast<DOScreenC*>(c.BoxOf(shown));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetLabel(), "stored");
  EXPECT_EQ(cache.Find(kFileKindControl, "d0000011"), nullptr) << "read by the layout";
  EXPECT_FALSE(c.Flow().IsModified());

  auto bitmap = platform::gfx::Bitmap::Create(400, 400);
  platform::gfx::Dc dc(bitmap.get());
  FlowBoxPainter painter(&dc);
  box->Draw(painter);
  EXPECT_EQ(box->GetLabel(), "from the page");
  EXPECT_EQ(c.Flow().DataMan().GetItemTitle(shown), "from the page");
  EXPECT_TRUE(c.Flow().IsModified());
  EXPECT_NE(cache.Find(kFileKindControl, "d0000011"), nullptr);
  EXPECT_EQ(box->GetHasAnswers(), 0);
  // The box not drawn read nothing.
  EXPECT_EQ(c.BoxOf(hidden)->GetLabel(), "stored too");
  EXPECT_EQ(c.Flow().DataMan().GetItemTitle(hidden), "stored too");
  EXPECT_EQ(cache.Find(kFileKindControl, "d0000012"), nullptr);
  // A second drawing reads nothing again; the next layout reads the title again when drawn.
  box->Draw(painter);
  c.Boxes();
  EXPECT_EQ(c.BoxOf(shown)->GetLabel(), "from the page");
}

TEST(FlowChart, SaveRetriesAFailedWriteAndGivingUpIsAFailure) {
  ChartCourse c;
  ASSERT_TRUE(c.OpenNew("f0000050"));
  SmallFlow flow(c, true);
  const auto file = c.course / "f0000050.flw";
  // The save fails while a folder stands where the file goes.
  auto block = [&] {
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
  };
  auto unblock = [&] { std::filesystem::remove(file); };

  {
    block();
    ActingUi ui;
    ui.steps.push_back({IDYES, unblock});
    GetAppEnv().GetCourseAccess()->SetCourseChanged(false);
    EXPECT_TRUE(c.chart.SaveDocument());
    ASSERT_EQ(ui.texts.size(), 1u);
    EXPECT_NE(ui.texts[0].find(platform::text::Sjis("もう一度保存処理を試みますか")), std::string::npos);
    EXPECT_NE(vt_test::ReadFileBytes(file).find("d0000012"), std::string::npos);
    EXPECT_FALSE(c.Flow().IsModified());
    EXPECT_TRUE(GetAppEnv().IsCourseDirty());
  }
  {
    c.Flow().SetTitle("changed");
    block();
    ActingUi ui;
    ui.steps.push_back({IDYES, nullptr});
    ui.steps.push_back({IDNO, nullptr});
    // The author gives up: a failure, never the No answer's code read as success.
    EXPECT_FALSE(c.chart.SaveDocument());
    EXPECT_EQ(ui.texts.size(), 2u);
    EXPECT_TRUE(c.Flow().IsModified());
    unblock();
  }
}

TEST(FlowChart, CloseAsksCancelKeepsNoDiscardsAndReloads) {
  ChartCourse c;
  ASSERT_TRUE(c.OpenNew("f0000050"));
  const std::string saved = vt_test::ReadFileBytes(c.course / "f0000050.flw");
  SmallFlow flow(c);
  c.Flow().SetModified();

  c.ui.QueueAnswer(IDCANCEL);
  EXPECT_FALSE(c.chart.OnCloseDocument());
  EXPECT_TRUE(c.Flow().IsModified());
  EXPECT_EQ(c.ui.boxes().size(), 1u);

  c.ui.QueueAnswer(IDNO);
  EXPECT_TRUE(c.chart.OnCloseDocument());
  // Nothing written; the flow was read again from its file.
  EXPECT_EQ(vt_test::ReadFileBytes(c.course / "f0000050.flw"), saved);
  ASSERT_TRUE(c.chart.IsFlowValid());
  EXPECT_FALSE(c.Flow().IsModified());
  EXPECT_EQ(c.Flow().DataMan().FindItemByName("d0000011"), nullptr);
  EXPECT_EQ(c.main.Count(UM_REBUILD_COURSE_TREE), 1);
  EXPECT_FALSE(c.view.lists[0].empty());

  // Unchanged: closes without a question.
  c.ui.Clear();
  EXPECT_TRUE(c.chart.OnCloseDocument());
  EXPECT_TRUE(c.ui.boxes().empty());
}

TEST(FlowChart, CloseWhileTheCourseClosesSavesWithoutAsking) {
  ChartCourse c;
  ASSERT_TRUE(c.OpenNew("f0000050"));
  SmallFlow flow(c, true);
  c.Flow().SetModified();
  SetSaveWithoutAsking(1);
  const bool closed = c.chart.OnCloseDocument();
  SetSaveWithoutAsking(0);
  EXPECT_TRUE(closed);
  EXPECT_TRUE(c.ui.boxes().empty());
  EXPECT_NE(vt_test::ReadFileBytes(c.course / "f0000050.flw").find("d0000011"), std::string::npos);
}

TEST(FlowChart, RenameRecordsOneStepAndRenamesTheTree) {
  ChartCourse c;
  ASSERT_TRUE(c.OpenNew("f0000050"));
  c.dialogs.names.push_back({false, ""});
  EXPECT_FALSE(c.chart.Rename());
  EXPECT_TRUE(c.undo_log.empty());
  EXPECT_EQ(c.main.Count(UM_TREE_RENAME_OBJECT), 0);

  c.dialogs.names.push_back({true, "new"});
  EXPECT_TRUE(c.chart.Rename());
  EXPECT_EQ(c.dialogs.name_presets.back(), "f0000050");
  EXPECT_EQ(c.undo_log, (std::vector<std::string>{"Begin 5", "FlowRename f0000050 f0000050>new", "End 1"}));
  ASSERT_EQ(c.main.Count(UM_TREE_RENAME_OBJECT), 1);
  EXPECT_EQ(c.main.sent.back().wtext, "f0000050");
  EXPECT_EQ(c.main.sent.back().ltext, "new");

  // The tree comes back with the new title.
  c.chart.RenameObject("F0000050", "new");
  EXPECT_EQ(c.chart.GetDocName(), "new");

  DFlowChartC without_view;
  c.dialogs.names.push_back({true, "x"});
  EXPECT_FALSE(without_view.Rename());
}

TEST(FlowChart, RenameObjectTitlesTheItemAndSavesTheFlow) {
  ChartCourse c;
  ASSERT_TRUE(c.OpenNew("f0000050"));
  SmallFlow flow(c);
  c.chart.RenameObject("D0000012", "renamed");
  EXPECT_EQ(c.Flow().DataMan().GetItemTitle(flow.s2), "renamed");
  EXPECT_FALSE(c.Flow().IsModified());
  EXPECT_NE(vt_test::ReadFileBytes(c.course / "f0000050.flw").find("renamed"), std::string::npos);
}

TEST(FlowChart, PendingRequestsAreTakenOnActivationAndDropped) {
  ChartCourse c;
  ASSERT_TRUE(c.OpenNew("f0000050"));
  SmallFlow flow(c);
  c.chart.RebuildView();
  auto add = [&](const std::string& key, int kind, const std::string& object, int item) {
    auto request = std::make_unique<PENDING_DOC_REQUEST>();
    request->key = key;
    request->kind = kind;
    request->objectId = object;
    request->flowItem = item;
    c.pending.requests.push_back(std::move(request));
  };
  add("F0000050", 1, "", static_cast<int>(flow.branch));  // a branch by its item id
  add("f0000050", 2, "", static_cast<int>(flow.branch));  // another kind: skipped
  add("f0000050", 1, "", 0);                               // no reference: skipped
  add("f0000077", 1, "", static_cast<int>(flow.branch));  // another screen group

  // Another view's activation changes nothing.
  int other_view = 0;
  c.chart.OnActivateView(true, &other_view, nullptr);
  EXPECT_TRUE(c.dialogs.condition_dialogs.empty());

  c.chart.OnActivateView(true, static_cast<FlowBoxViewI*>(&c.view), nullptr);
  EXPECT_EQ(c.dialogs.condition_dialogs, std::vector<std::string>{"branch"});
  EXPECT_EQ(c.pending.dropped, std::vector<std::string>{"f0000050"});
  ASSERT_EQ(c.pending.requests.size(), 1u);
  EXPECT_EQ(c.pending.requests[0]->key, "f0000077");
  EXPECT_EQ(c.pending.requests[0]->taken, 0);
}

TEST(FlowChart, BranchCheckOnAScreenWithoutAnswers) {
  const std::string no_answers = platform::text::Sjis(
      "選んだ画面には回答欄がありませんので、この画面に分岐を設定することはできません。\n"
      "直下に分岐ﾊﾟｰﾂを追加してそこに条件を設定してください。");
  const std::string old_conditions =
      no_answers +
      platform::text::Sjis("\n\n以前設定された分岐条件が残っています。削除しますか？\n※ 分岐先に情報があると消えてしまいます。");
  ChartCourse c;
  ASSERT_TRUE(c.OpenNew("f0000050"));
  c.MakeScreen("d0000011", "one");
  SmallFlow flow(c);
  PENDING_DOC_REQUEST request;
  request.kind = 1;
  request.objectId = "D0000011";

  // Without conditions: the message alone.
  c.chart.CheckScreenBranch(&c.view, request);
  ASSERT_EQ(c.ui.boxes().size(), 1u);
  EXPECT_EQ(c.ui.boxes()[0].text, no_answers);
  EXPECT_EQ(c.ui.boxes()[0].style & platform::ui::MB_TYPEMASK, platform::ui::MB_OK);
  EXPECT_TRUE(c.dialogs.condition_dialogs.empty());

  // With conditions left from before: the question; No keeps them, Yes deletes every arm.
  flow.build.FirstArm(flow.s1, "A", false);
  const std::uint32_t arm = flow.build.Arm(flow.s1, "B", flow.branch, kFlowScreen, "d0000013", "arm");
  const std::string before = DumpModel(c.Flow());
  c.ui.Clear();
  c.ui.QueueAnswer(IDNO);
  c.chart.CheckScreenBranch(&c.view, request);
  ASSERT_EQ(c.ui.boxes().size(), 1u);
  EXPECT_EQ(c.ui.boxes()[0].text, old_conditions);
  EXPECT_EQ(c.ui.boxes()[0].style & platform::ui::MB_TYPEMASK, platform::ui::MB_YESNO);
  EXPECT_EQ(DumpModel(c.Flow()), before);
  EXPECT_EQ(c.main.Count(UM_REBUILD_COURSE_TREE), 0);

  c.ui.QueueAnswer(IDYES);
  c.Flow().ClearModified();
  c.chart.CheckScreenBranch(&c.view, request);
  EXPECT_FALSE(c.Flow().LineMan().HasLine(arm));
  EXPECT_EQ(c.Flow().DataMan().FindItemByName("d0000013"), nullptr);
  EXPECT_EQ(c.Flow().DataMan().GetBranching(flow.s1)->GetConditionCount(), 0);
  EXPECT_TRUE(c.Flow().IsModified());
  EXPECT_EQ(c.main.Count(UM_REBUILD_COURSE_TREE), 1);
}

TEST(FlowChart, BranchCheckRunsTheDialogForAScreenWithoutAControlFile) {
  ChartCourse c;
  ASSERT_TRUE(c.OpenNew("f0000050"));
  SmallFlow flow(c);
  PENDING_DOC_REQUEST request;
  request.kind = 1;
  request.objectId = "d0000012";
  c.dialogs.conditions.push_back({});  // cancelled
  c.chart.CheckScreenBranch(&c.view, request);
  EXPECT_EQ(c.dialogs.condition_dialogs, std::vector<std::string>{"screen"});
  EXPECT_EQ(c.main.Count(UM_REBUILD_COURSE_TREE), 0);

  c.dialogs.conditions.push_back([](DDBranchC& copy, FlowIdList&, std::string&) {
    copy.AddCondition("SCR>0", "x", "", 0);
  });
  c.chart.CheckScreenBranch(&c.view, request);
  EXPECT_EQ(c.main.Count(UM_REBUILD_COURSE_TREE), 1);
  EXPECT_EQ(c.Flow().DataMan().GetBranching(flow.s2)->GetConditionCount(), 1);
}

// The condition dialog's answers applied to the flow, as model dumps.
TEST(FlowChart, EditConditionsRelinksTheArms) {
  ChartCourse c;
  ASSERT_TRUE(c.OpenNew("f0000050"));
  FlowBuilder build(c.Flow());
  const std::uint32_t b = build.Add(kFlowBranch, "B0000001", "branch");
  build.Add(kFlowScreen, "d0000021", "first arm");
  build.Add(kFlowScreen, "d0000022", "after");
  DFlowDataManC& items = c.Flow().DataMan();
  build.FirstArm(b, "A", true);
  build.Arm(b, "B", items.FindItemByName("d0000022")->GetId(), kFlowScreen, "d0000023", "arm B");
  EXPECT_EQ(DumpModel(c.Flow()),
            "L0 owner=- ret=- end=0: S B0000001 d0000021 d0000022 E\n"
            "L1 owner=B0000001 ret=d0000022 end=0: d0000023\n"
            "C B0000001 bd=1: A->main B->L1\n"
            "R d0000022: L1\n");

  // An arm added in the dialog returns at the natural continuation (two places on: branch data).
  c.dialogs.conditions.push_back([](DDBranchC& copy, FlowIdList&, std::string& title) {
    copy.AddCondition("C", "", "", 0xFFFFFFFF);
    title = "renamed branch";
  });
  EXPECT_EQ(c.chart.EditConditions(&c.view, items.GetBranching(b)), 1);
  EXPECT_EQ(items.GetItemTitle(b), "renamed branch");
  EXPECT_EQ(DumpModel(c.Flow()),
            "L0 owner=- ret=- end=0: S B0000001 d0000021 d0000022 E\n"
            "L1 owner=B0000001 ret=d0000022 end=0: d0000023\n"
            "L2 owner=B0000001 ret=d0000022 end=0:\n"
            "C B0000001 bd=1: A->main B->L1 C->L2\n"
            "R d0000022: L1 L2\n");

  // The first condition moves down: it gets a line of its own and takes its item with it; the
  // new first condition's item comes onto the main line and the branch data follows it.
  c.dialogs.conditions.push_back([](DDBranchC& copy, FlowIdList&, std::string&) { copy.MoveCondition(0, 1); });
  EXPECT_EQ(c.chart.EditConditions(&c.view, items.GetBranching(b)), 1);
  EXPECT_EQ(DumpModel(c.Flow()),
            "L0 owner=- ret=- end=0: S B0000001 d0000023 d0000022 E\n"
            "L1 owner=B0000001 ret=d0000022 end=0:\n"
            "L2 owner=B0000001 ret=d0000022 end=0: d0000021\n"
            "C B0000001 bd=1: B->main A->L2 C->L1\n"
            "R d0000022: L1 L2\n");

  // And back.
  c.dialogs.conditions.push_back([](DDBranchC& copy, FlowIdList&, std::string&) { copy.MoveCondition(1, 0); });
  EXPECT_EQ(c.chart.EditConditions(&c.view, items.GetBranching(b)), 1);
  EXPECT_EQ(DumpModel(c.Flow()),
            "L0 owner=- ret=- end=0: S B0000001 d0000021 d0000022 E\n"
            "L1 owner=B0000001 ret=d0000022 end=0:\n"
            "L2 owner=B0000001 ret=d0000022 end=0: d0000023\n"
            "C B0000001 bd=1: A->main B->L2 C->L1\n"
            "R d0000022: L1 L2\n");
  ExpectModelRules(c.Flow());

  // Cancel changes nothing.
  const std::string before = DumpModel(c.Flow());
  c.dialogs.conditions.push_back({});
  EXPECT_EQ(c.chart.EditConditions(&c.view, items.GetBranching(b)), 0);
  EXPECT_EQ(DumpModel(c.Flow()), before);
}

TEST(FlowChart, EditConditionsDeletesTheArmsTheAuthorDeleted) {
  ChartCourse c;
  ASSERT_TRUE(c.OpenNew("f0000050"));
  FlowBuilder build(c.Flow());
  const std::uint32_t b = build.Add(kFlowBranch, "B0000001", "branch");
  const std::uint32_t after = build.Add(kFlowScreen, "d0000022", "after");
  build.FirstArm(b, "A", false);
  const std::uint32_t arm = build.Arm(b, "B", after, kFlowScreen, "d0000023", "arm B");
  DFlowDataManC& items = c.Flow().DataMan();
  c.dialogs.conditions.push_back([arm](DDBranchC& copy, FlowIdList& deleted, std::string&) {
    copy.DeleteCondition(1);
    deleted.push_back(arm);
  });
  EXPECT_EQ(c.chart.EditConditions(&c.view, items.GetBranching(b)), 1);
  EXPECT_EQ(c.dialogs.last_lines_with_members, (FlowIdList{0, arm}));
  EXPECT_EQ(DumpModel(c.Flow()),
            "L0 owner=- ret=- end=0: S B0000001 d0000022 E\n"
            "C B0000001 bd=0: A->main\n");
}

}  // namespace
