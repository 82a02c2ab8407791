// The learning-control script: the rows written from a model, and the model read back from rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>

#include "formats/flowrows.h"
#include "flowfile/flwobj.h"
#include "flow_support.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "tests/support/temp_dir.h"

namespace {

using flow_test::FakeCourseEnv;
using flow_test::FlowBuilder;
using flow_test::MainLine;
using platform::text::Sjis;

// The whole model in words, for comparing a model with the one read back from its rows.
std::vector<std::string> Describe(const DFlwObjC& flow) {
  const DFlowLineManC& lines = flow.LineMan();
  const DFlowDataManC& items = flow.DataMan();
  std::vector<std::string> out;
  auto item_text = [&](std::uint32_t id) {
    const DDSuperC* item = items.GetItem(id);
    if (item == nullptr) return std::string("missing");
    return std::to_string(item->GetKind()) + "|" + item->GetName() + "|" + item->GetTitle();
  };
  const FlowShortIdList& main = *lines.Members(0);
  for (std::size_t p = 0; p < main.size(); ++p) {
    out.push_back("main " + item_text(main[p]));
    const DDBranchC* b = AsBranching(items.GetItem(main[p]));
    if (b == nullptr) continue;
    out.push_back("  branch-data " + std::to_string(b->GetBranchData()));
    for (const BRANCH_CONDITION& c : b->Conditions()) {
      std::string arm = "  arm [" + c.expression + "][" + c.explanation + "][" + c.execute + "]";
      if (c.destination != 0) {
        const FlowShortIdList* members = lines.Members(c.destination);
        arm += " holds " + (members != nullptr && !members->empty() ? item_text(members->front()) : "-");
        const std::int32_t ret = lines.GetLineReturn(c.destination);
        const auto back = std::find(main.begin(), main.end(), static_cast<std::uint32_t>(ret));
        arm += " returns to " + (back == main.end() ? std::string("none") : std::to_string(back - main.begin()));
        std::string target;
        std::int32_t number = 0;
        std::uint16_t kind = 0;
        lines.GetLineEnd(c.destination, &target, &number, &kind);
        arm += " end " + std::to_string(kind) + ":" + target + ":" + std::to_string(number);
      }
      out.push_back(arm);
    }
  }
  return out;
}

class FlowScriptTest : public ::testing::Test {
 protected:
  FlowScriptTest() {
    flow.SetCourseEnv(&env);
    flow.SetTitle("t");
  }
  // Reads rows given as lines of a script block.
  void ReadScript(const std::string& script) { flow.LoadFromText(Sjis(";目標＆ｶﾃｺﾞﾘｰ\n;t\n") + script + ";\n;\n"); }
  // The script block of the file text.
  std::string ScriptText() {
    const std::string text = flow.BuildFileText();
    const std::size_t start = text.find(";t\n") + 3;
    return text.substr(start, text.find("\n;\n", start) + 1 - start);
  }
  // Writes the model, reads the rows into a second object and returns it.
  std::unique_ptr<DFlwObjC> RoundTrip() {
    auto copy = std::make_unique<DFlwObjC>();
    copy->SetCourseEnv(&env);
    copy->LoadFromText(flow.BuildFileText());
    return copy;
  }

  FakeCourseEnv env;
  DFlwObjC flow;
  platform::ui::ScopedRecordingUi ui;
};

// Start, screen A whose first arm takes screen B, screen C and end.
TEST_F(FlowScriptTest, WorkedExampleIsWrittenExactly) {
  flow.SetTitle("t");
  FlowBuilder build(flow);
  const std::uint32_t a = build.Add(kFlowScreen, "d0000001", "A");
  build.Add(kFlowScreen, "d0000002", "B");
  const std::uint32_t c = build.Add(kFlowScreen, "d0000003", "C");
  build.FirstArm(a, "SCR>=80", true);
  build.items().GetBranching(a)->SetConditionExplain(0, "good");
  build.Arm(a, "SCR<80", c);
  build.items().GetBranching(a)->SetConditionExplain(1, "again");
  flow_test::ExpectModelRules(flow);

  EXPECT_EQ(ScriptText(),
            "       0\tStart\n"
            "       1\td0000001\tA\n"
            "\tDecision\t2\n"
            "\tSCR>=80\tgood\td0000002\tB\tNULL\n"
            "\tSCR<80\tagain\tNULL\tNULL\n"
            "       2\td0000003\tC\n"
            "       3\tEnd\n");

  auto back = RoundTrip();
  flow_test::ExpectModelRules(*back);
  EXPECT_EQ(MainLine(*back), (std::vector<std::string>{"0:", "2:d0000001", "2:d0000002", "2:d0000003", "1:"}));
  const DDBranchC* read_a = back->DataMan().GetBranching(back->LineMan().GetMemberAt(0, 0, 1));
  EXPECT_EQ(read_a->GetBranchData(), 1);
  ASSERT_EQ(read_a->GetConditionCount(), 2);
  std::uint32_t arm = 0;
  read_a->GetCondition(1, nullptr, nullptr, &arm, nullptr);
  EXPECT_EQ(back->LineMan().GetLineOwner(arm), read_a->GetId());
  EXPECT_EQ(back->LineMan().GetLineReturn(arm), static_cast<std::int32_t>(back->LineMan().GetMemberAt(0, 0, 3)));
  EXPECT_EQ(Describe(*back), Describe(flow));
}

TEST_F(FlowScriptTest, ReturnFieldsAndMarks) {
  env.t_screens = {"d0000001"};
  env.title_page = true;
  FlowBuilder build(flow);
  const std::uint32_t a = build.Add(kFlowScreen, "d0000001", "A");
  const std::uint32_t b = build.Add(kFlowBranch, "B1234567", "");
  const std::uint32_t c = build.Add(kFlowScreen, "d0000003", "C");
  build.FirstArm(b, "f", false);
  const std::uint32_t natural = build.Arm(b, "natural", c);
  const std::uint32_t loop = build.Arm(b, "loop", a);
  const std::uint32_t ret = build.Arm(b, "ret", c);
  build.lines().SetLineEnd(ret, nullptr, 3, kLineEndReturn);
  const std::uint32_t ret0 = build.Arm(b, "ret0", c);
  build.lines().SetLineEnd(ret0, nullptr, 0, kLineEndReturn);
  const std::uint32_t jump = build.Arm(b, "jump", c, kFlowSubFlow, "f0000002", "sub");
  const std::string target = "f0000002";
  build.lines().SetLineEnd(jump, &target, 4, kLineEndJump);
  const std::uint32_t jump1 = build.Arm(b, "jump1", c);
  build.lines().SetLineEnd(jump1, &target, 1, kLineEndJump);
  const std::uint32_t no_target = build.Arm(b, "notarget", c);
  build.lines().SetLineEnd(no_target, nullptr, 0, kLineEndJump);
  const std::uint32_t fin = build.Arm(b, "fin", c, kFlowCourse, "C0000001", "other");
  build.lines().SetLineEnd(fin, nullptr, 0, kLineEndFinish);
  const std::uint32_t to_end = build.Arm(b, "toend", build.end(), kFlowScreen, "d0000001", "again");
  (void)natural;
  (void)loop;
  (void)to_end;
  flow_test::ExpectModelRules(flow);

  EXPECT_EQ(ScriptText(),
            "       0\tStartD\n"
            "       1\td0000001T\tA\n"
            "       2\tBranch\t10\t \t1234567\n"
            "\tf\t \tNULL\tNULL\n"
            "\tnatural\t \tNULL\tNULL\n"
            "\tloop\t \tNULL\t1\n"
            "\tret\t \tNULL\tRet:3\n"
            "\tret0\t \tNULL\tRet\n"
            "\tjump\t \tf0000002\tsub\tG0000002:4\n"
            "\tjump1\t \tNULL\tG0000002\n"
            "\tnotarget\t \tNULL\tNULL\n"
            "\tfin\t \tC0000001\tother\tFin\n"
            "\ttoend\t \td0000001T\tagain\t4\n"
            "       3\td0000003\tC\n"
            "       4\tEnd\n");
  EXPECT_EQ(flow.GetCourseJumpTargets(), StringList{"C0000001"});

  auto back = RoundTrip();
  flow_test::ExpectModelRules(*back);
  // What the rows cannot carry: a jump of position 1 reads back as 0, and a jump without target
  // reads back as a plain return to the natural continuation.
  std::vector<std::string> expected = Describe(flow);
  for (std::string& line : expected) {
    if (line.find("[jump1]") != std::string::npos) line.replace(line.size() - 1, 1, "0");
    if (line.find("[notarget]") != std::string::npos) line.replace(line.find(" end 2"), std::string::npos, " end 0::0");
  }
  EXPECT_EQ(Describe(*back), expected);
  EXPECT_EQ(back->DataMan().GetItemName(back->LineMan().GetMemberAt(0, 0, 2)), "B1234567");
  EXPECT_EQ(env.branch_numbers, std::vector<int>{1234567});
}

TEST_F(FlowScriptTest, ReadingMarksAndWords) {
  struct Case {
    const char* what;
    std::string script;
    std::vector<std::string> main;
  };
  const Case cases[] = {
      {"StartD and EndD", "       0\tSTARTD\n       1\tendd\n", {"0:", "1:"}},
      {"T mark of a screen", "       0\tStart\n       1\td0000001T\tA\n       2\tEnd\n", {"0:", "2:d0000001", "1:"}},
      {"lower-case t and long names", "       0\tStart\n       1\tD0000001txyz\tA\n       2\td00000012\tB\n       3\tEnd\n",
       {"0:", "2:D0000001", "2:d00000012", "1:"}},
      {"old branch id in the word", "       0\tStart\n       1\tB0000007\t0\n       2\tEnd\n", {"0:", "3:B9000001", "1:"}},
      {"branches without a number are numbered in order after the others",
       "       0\tStart\n       1\tBranch\t0\n       2\tBranch\t0\tT\t0000005\n       3\tBranch\tx\n       4\tEnd\n",
       {"0:", "3:B9000001", "3:B0000005", "3:B9000002", "1:"}},
      {"unknown words are skipped", "       0\tStart\n       1\tX0000001\tA\n       2\tEnd\n       3\n", {"0:", "1:"}},
      {"sub screen group and course", "       0\tStart\n       1\tf0000002\tS\n       2\tC0000003\tJ\n       3\tEnd\n",
       {"0:", "5:f0000002", "6:C0000003", "1:"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    env.next_branch = 9000001;
    ReadScript(c.script);
    EXPECT_EQ(MainLine(flow), c.main);
    flow_test::ExpectModelRules(flow);
  }
  ReadScript("       0\tStart\tentry\n       1\tBranch\t0\t \t0000005\n       2\tEnd\texit\n");
  EXPECT_EQ(flow.GetEntryText(), "entry");
  EXPECT_EQ(flow.GetExitText(), "exit");
  EXPECT_EQ(flow.DataMan().GetItemTitle(flow.LineMan().GetMemberAt(0, 0, 1)), "") << "a blank title reads as empty";
}

// The placeholder names of unnamed items read back as unnamed items of their kind, so the rows
// after them keep their numbers and returns still reach the right items.
TEST_F(FlowScriptTest, UnnamedItemsReadBackAsUnnamedItems) {
  FlowBuilder build(flow);
  const std::uint32_t a = build.Add(kFlowScreen, "", "no name");
  build.Add(kFlowSubFlow, "", "no flow");
  build.Add(kFlowCourse, "", "no course");
  const std::uint32_t d = build.Add(kFlowScreen, "d0000004", "D");
  build.FirstArm(a, "x", false);
  build.Arm(a, "y", d, kFlowScreen, "", "arm item");
  EXPECT_EQ(ScriptText(),
            "       0\tStart\n"
            "       1\tdxxxxxxxx\tno name\n"
            "\tDecision\t2\n"
            "\tx\t \tNULL\tNULL\n"
            "\ty\t \tdxxxxxxxx\tarm item\t4\n"
            "       2\tfxxxxxxxx\tno flow\n"
            "       3\tCxxxxxxxx\tno course\n"
            "       4\td0000004\tD\n"
            "       5\tEnd\n");
  EXPECT_TRUE(flow.GetCourseJumpTargets().empty());
  auto back = RoundTrip();
  EXPECT_EQ(Describe(*back), Describe(flow));
  flow_test::ExpectModelRules(*back);
}

TEST_F(FlowScriptTest, EmptyTextsKeepTheirFieldsThroughWriteAndRead) {
  struct Case {
    const char* what;
    std::string expression, explanation, execute, item_title;
  };
  const Case cases[] = {
      {"empty explanation", "A=1", "", "", "t"},
      {"empty expression", "", "why", "", "t"},
      {"empty expression with execute text", "", "why", "X=1", "t"},
      {"empty arm title", "A=1", "why", "", ""},
      {"everything empty", "", "", "", ""},
      {"explanation starting with a semicolon", "A=1", ";note", "", "t"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FlowBuilder build(flow);
    const std::uint32_t a = build.Add(kFlowScreen, "d0000001", "");
    const std::uint32_t b = build.Add(kFlowScreen, "d0000002", "");
    const std::uint32_t br = build.Add(kFlowBranch, "B0000001", "");
    build.Add(kFlowScreen, "d0000003", "");
    build.FirstArm(a, c.expression, true);
    build.items().GetBranching(a)->SetConditionExplain(0, c.explanation);
    build.items().GetBranching(a)->SetConditionExecute(0, c.execute);
    build.items().GetItem(b)->SetTitle(c.item_title);
    build.FirstArm(br, "first", false);
    build.Arm(br, c.expression, a, kFlowScreen, "d0000009", c.item_title);
    build.items().GetBranching(br)->SetConditionExplain(1, c.explanation);
    build.items().GetBranching(br)->SetConditionExecute(1, c.execute);
    const std::uint32_t empty_arm = build.Arm(br, c.expression, build.lines().GetMemberAt(0, br, 1));
    build.items().GetBranching(br)->SetConditionExplain(2, c.explanation);
    build.lines().SetLineEnd(empty_arm, nullptr, 2, kLineEndReturn);
    flow_test::ExpectModelRules(flow);

    auto back = RoundTrip();
    std::vector<std::string> expected = Describe(flow);
    if (c.explanation[0] == ';') {
      for (std::string& line : expected) {
        const std::size_t at = line.find("[;note]");
        if (at != std::string::npos) line.replace(at, 7, "[ ;note]");
      }
    }
    EXPECT_EQ(Describe(*back), expected);
    flow_test::ExpectModelRules(*back);
    EXPECT_EQ(back->BuildFileText(), flow.BuildFileText()) << "stable";
  }
}

// The texts read are views of the bytes read, which the item manager keeps; a working copy, a
// condition copied out, an edit and an item taken over by another flow hold texts of their own,
// which stay when the bytes go with the next read (the sanitizer build sees any that would not).
TEST_F(FlowScriptTest, TextsReadStayValidInCopiesAndEditsAfterTheBytesGo) {
  ReadScript(
      "       0\tStart\n"
      "       1\td0000001\tTitle A\n"
      "\tDecision\t2\n"
      "\tSCR>=80;X=1\tgood\td0000002\tB\tNULL\n"
      "\tSCR<80\tagain\tNULL\tNULL\n"
      "       2\tEnd\n");
  DDBranchC* a = flow.DataMan().GetBranching(flow.LineMan().GetMemberAt(0, 0, 1));
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->GetConditionCount(), 2);
  const BRANCH_CONDITION& first = a->Conditions()[0];
  EXPECT_TRUE(flow.DataMan().Keeps(a->TitleView()));
  EXPECT_TRUE(flow.DataMan().Keeps(a->NameView()));
  for (const FlowText* text : {&first.expression, &first.explanation, &first.execute}) {
    EXPECT_TRUE(text->IsBorrowed() && flow.DataMan().Keeps(*text)) << text->str();
  }

  DDBranchC working(*a);
  const BRANCH_CONDITION second = a->Conditions()[1];
  EXPECT_FALSE(working.Conditions()[0].expression.IsBorrowed());
  EXPECT_FALSE(second.explanation.IsBorrowed());
  DFlwObjC other;
  other.SetCourseEnv(&env);
  other.LoadFromText(Sjis(";目標＆ｶﾃｺﾞﾘｰ\n;o\n       0\tStart\n       1\tEnd\n;\n;\n"));
  ASSERT_EQ(other.InsertFlow(true, flow), 1);

  a->SetTitle("Edited");
  a->SetConditionExplain(1, "edited");
  EXPECT_FALSE(a->Conditions()[1].explanation.IsBorrowed());
  const std::string written = flow.BuildFileText();
  EXPECT_NE(written.find("\td0000001\tEdited\n"), std::string::npos);
  EXPECT_NE(written.find("\tSCR<80\tedited\tNULL"), std::string::npos);

  ReadScript("       0\tStart\n       1\tEnd\n");  // the bytes of the first read go
  EXPECT_EQ(working.GetTitle(), "Title A");
  EXPECT_EQ(working.GetName(), "d0000001");
  std::string explanation, expression, execute;
  working.GetCondition(0, &explanation, &expression, nullptr, &execute);
  EXPECT_EQ(expression + "|" + explanation + "|" + execute, "SCR>=80|good|X=1");
  EXPECT_EQ(second.expression + "|" + second.explanation, "SCR<80|again");
  const DDSuperC* taken = other.DataMan().FindItemByName("d0000001");
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->GetTitle(), "Title A");
  EXPECT_EQ(other.DataMan().FindItemByName("d0000002")->GetTitle(), "B");
  EXPECT_NE(other.BuildFileText().find("\tSCR>=80;X=1\tgood\td0000002\tB\tNULL\n"), std::string::npos);
}

// A text that is not row-safe as read (a Ctrl-Z inside a text given in memory) is read as a
// row-safe copy, not as a view.
// The lists of a read item (its conditions, the lines that return to it) live in the model's own
// memory; a working copy, a copy made by Copy and an item taken over by another flow hold lists of
// their own, which stay when the model is cleared and read anew (the sanitizer build sees any that
// would not). Edits that grow a read item's lists past the room the read gave them keep every entry.
TEST_F(FlowScriptTest, ListsReadStayValidInCopiesAndGrowWithEdits) {
  ReadScript(
      "       0\tStart\n"
      "       1\td0000001\tTitle A\n"
      "\tDecision\t6\n"
      "\tA=1\tone\tNULL\tNULL\n"
      "\tA=2\ttwo\tNULL\t2\n"
      "\tA=3\tthree\tNULL\t2\n"
      "\tA=4\tfour\tNULL\t2\n"
      "\tA=5\tfive\tNULL\t2\n"
      "\tA=6\tsix\tNULL\t2\n"
      "       2\td0000003\tTitle C\n"
      "       3\tEnd\n");
  DDBranchC* a = flow.DataMan().GetBranching(flow.LineMan().GetMemberAt(0, 0, 1));
  DDSuperC* c = flow.DataMan().GetItem(flow.LineMan().GetMemberAt(0, 0, 2));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(c, nullptr);
  auto arms_text = [](const DDBranchC& b) {
    std::string out;
    for (const BRANCH_CONDITION& k : b.Conditions()) out += "[" + k.expression + "|" + k.explanation + "]";
    return out;
  };
  const std::string read_arms = "[A=1|one][A=2|two][A=3|three][A=4|four][A=5|five][A=6|six]";
  ASSERT_EQ(arms_text(*a), read_arms);
  FlowIdList returns;
  for (std::size_t k = 1; k < 6; ++k) returns.push_back(a->Conditions()[k].destination);
  EXPECT_EQ(c->ReturnLines(), returns);
  // The read item's conditions are the model's; every copy's are on the heap.
  EXPECT_NE(a->Conditions().get_allocator().Arena(), nullptr);

  const DDBranchC working(*a);
  DDScreenC copied(0, 0);
  copied.Copy(*a);
  const DDSuperC returns_constructed(*c);
  DDScreenC returns_copied(0, 0);
  returns_copied.Copy(*c);
  for (const DDBranchC* copy : {&working, static_cast<const DDBranchC*>(&copied)}) {
    EXPECT_EQ(copy->Conditions().get_allocator().Arena(), nullptr);
  }
  DFlwObjC other;
  other.SetCourseEnv(&env);
  other.LoadFromText(Sjis(";目標＆ｶﾃｺﾞﾘｰ\n;o\n       0\tStart\n       1\tEnd\n;\n;\n"));
  ASSERT_EQ(other.InsertFlow(true, flow), 1);

  // Past the room the read gave: conditions beyond the six it reserved, lines beyond the five.
  a->AddCondition("A=7", "seven", "", 0);
  ASSERT_TRUE(a->InsertCondition(0, {"zero", "A=0", "", 0}));
  for (std::uint32_t extra = 9001; extra <= 9004; ++extra) c->AddReturnLine(extra);
  EXPECT_EQ(arms_text(*a), "[A=0|zero]" + read_arms + "[A=7|seven]");
  FlowIdList grown = returns;
  for (std::uint32_t extra = 9001; extra <= 9004; ++extra) grown.push_back(extra);
  EXPECT_EQ(c->ReturnLines(), grown);
  c->RemoveReturnLine(returns[0]);
  EXPECT_EQ(c->ReturnLines(), FlowIdList(grown.begin() + 1, grown.end()));

  ReadScript("       0\tStart\n       1\tEnd\n");  // the model is cleared and read anew
  EXPECT_EQ(arms_text(working), read_arms);
  EXPECT_EQ(arms_text(copied), read_arms);
  EXPECT_EQ(returns_constructed.ReturnLines(), returns);
  EXPECT_EQ(returns_copied.ReturnLines(), returns);
  const DDBranchC* taken = AsBranching(other.DataMan().FindItemByName("d0000001"));
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(arms_text(*taken), read_arms);
  const DDSuperC* taken_c = other.DataMan().FindItemByName("d0000003");
  ASSERT_NE(taken_c, nullptr);
  ASSERT_EQ(taken_c->ReturnLines().size(), returns.size());
  for (std::size_t k = 0; k < returns.size(); ++k) {
    EXPECT_EQ(taken_c->ReturnLines()[k], taken->Conditions()[k + 1].destination) << k;
  }
}

TEST_F(FlowScriptTest, TextsThatAreNotRowSafeAreReadAsSafeCopies) {
  ReadScript(
      "       0\tStart\n"
      "       1\td0000001\tTi\x1Atle\n"
      "\tDecision\t1\n"
      "\tA=1\x1A\tex\x1Aplained\td0000002\tB\x1A\tNULL\n"
      "       2\tEnd\n");
  const DDBranchC* a = flow.DataMan().GetBranching(flow.LineMan().GetMemberAt(0, 0, 1));
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->GetConditionCount(), 1);
  EXPECT_EQ(a->GetTitle(), "Title");
  EXPECT_FALSE(flow.DataMan().Keeps(a->TitleView()));
  EXPECT_EQ(a->Conditions()[0].expression, "A=1");
  EXPECT_EQ(a->Conditions()[0].explanation, "explained");
  EXPECT_FALSE(a->Conditions()[0].explanation.IsBorrowed());
  EXPECT_EQ(flow.DataMan().FindItemByName("d0000002")->GetTitle(), "B");
}

// A screen without a title has a row of two fields: it keeps its name and its arms.
TEST_F(FlowScriptTest, ScreenWithoutTitleKeepsNameAndArms) {
  ReadScript(
      "       0\tStart\n"
      "       1\td0000001\n"
      "\tDecision\t2\n"
      "\tA\tfirst\tNULL\tNULL\n"
      "\tB\tdaring\td0000002\tx\tNULL\n"
      "       2\tEnd\n");
  EXPECT_EQ(MainLine(flow), (std::vector<std::string>{"0:", "2:d0000001", "1:"}));
  const DDBranchC* a = flow.DataMan().GetBranching(flow.LineMan().GetMemberAt(0, 0, 1));
  ASSERT_EQ(a->GetConditionCount(), 2);
  EXPECT_EQ(flow.DataMan().GetItemCount(), 4);
  flow_test::ExpectModelRules(flow);
}

// A field that begins with ";" is a comment: it ends the row, and it is none of the arm's fields
// wherever it stands.
TEST_F(FlowScriptTest, ACommentEndsAnArmsRow) {
  ReadScript(
      "       0\tStart\n"
      "       1\tBranch\t2\tT\t0000005\n"
      "\tA\t;note\td0000002\tx\tNULL\n"
      "\tB\tdaring\td0000003\tY\t;later\tFin\n"
      "       2\tEnd\n");
  EXPECT_EQ(Describe(flow), (std::vector<std::string>{
                                "main 0||",
                                "main 3|B0000005|T",
                                "  branch-data 0",
                                "  arm [A][][]",
                                "  arm [B][daring][] holds 2|d0000003|Y returns to 2 end 0::0",
                                "main 1||",
                            }));
  flow_test::ExpectModelRules(flow);
}

// Only names lose a "T" mark or the page mark; explanations, titles and entry texts are read as
// written, and a title "End" is no end row.
TEST_F(FlowScriptTest, MarksAreTakenOnlyFromNames) {
  ReadScript(
      "       0\tStart\tdontwaitthere\n"
      "       1\td0000001\tA\n"
      "\tDecision\t2\n"
      "\tx\tdontwaitthere\tNULL\tNULL\n"
      "\ty\tdeep-thought\td0000002T\tdontwaitthere\tNULL\n"
      "       2\tf0000001\tEnd\n"
      "       3\tC0000001\tdxxxxxxxT\n");
  EXPECT_EQ(flow.GetEntryText(), "dontwaitthere");
  const DDBranchC* a = flow.DataMan().GetBranching(flow.LineMan().GetMemberAt(0, 0, 1));
  EXPECT_EQ(a->Conditions()[0].explanation, "dontwaitthere");
  EXPECT_EQ(a->Conditions()[1].explanation, "deep-thought");
  const std::uint32_t arm = a->Conditions()[1].destination;
  const std::uint32_t b = flow.LineMan().GetMemberAt(arm, 0, 0);
  EXPECT_EQ(flow.DataMan().GetItemName(b), "d0000002") << "a name loses its mark whatever the explanation";
  EXPECT_EQ(flow.DataMan().GetItemTitle(b), "dontwaitthere");
  EXPECT_EQ(flow.DataMan().GetItemTitle(flow.LineMan().GetMemberAt(0, 0, 2)), "End");
  EXPECT_EQ(flow.DataMan().GetItemTitle(flow.LineMan().GetMemberAt(0, 0, 3)), "dxxxxxxxT");
  EXPECT_TRUE(flow.GetLoadResult().repaired) << "no end row: one is added";
  flow_test::ExpectModelRules(flow);
}

TEST_F(FlowScriptTest, DeclaredArmCountsAreHeldToTheRows) {
  struct Case {
    const char* what;
    std::string script;
    std::vector<std::string> main;
    int arms;
  };
  const Case cases[] = {
      {"negative branch count", "       0\tStart\n       1\tBranch\t-2\tT\t0000001\n\tA\tx\tNULL\tNULL\n       2\tEnd\n",
       {"0:", "3:B0000001", "1:"}, 0},
      {"branch count past the condition rows",
       "       0\tStart\n       1\tBranch\t2000000000\tT\t0000001\n\tA\tx\tNULL\tNULL\n       2\td0000002\tB\n",
       {"0:", "3:B0000001", "2:d0000002", "1:"}, 1},
      {"negative decision count", "       0\tStart\n       1\td0000001\tA\n\tDecision\t-1\n       2\tEnd\n",
       {"0:", "2:d0000001", "1:"}, 0},
      {"decision count past the condition rows", "       0\tStart\n       1\td0000001\tA\n\tDecision\t99\n\tA\tx\tNULL\tNULL\n",
       {"0:", "2:d0000001", "1:"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReadScript(c.script);
    EXPECT_EQ(MainLine(flow), c.main);
    const DDBranchC* b = flow.DataMan().GetBranching(flow.LineMan().GetMemberAt(0, 0, 1));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetConditionCount(), c.arms);
  }
}

// The word of a decision row is read without regard to case; any other word gives the screen no
// arms, and its condition rows are then no steps either.
TEST_F(FlowScriptTest, DecisionWordIsReadInAnyCase) {
  struct Case {
    const char* word;
    int arms;
  };
  const Case cases[] = {
      {"Decision", 2}, {"DECISION", 2}, {"decision", 2},  {"dEcIsIoN", 2}, {"DECISI0N", 0},
      {"DECISIO", 0},  {"DECISIONS", 0}, {"DECISION;", 0}, {"DEC\x83" "SION", 0}, {"Dec\tision", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    ReadScript(std::string("       0\tStart\n       1\td0000001\tA\n\t") + c.word +
               "\t2\n\tX\tx\tNULL\tNULL\n\tY\ty\tNULL\t1\n       2\td0000002\tB\n       3\tEnd\n");
    EXPECT_EQ(MainLine(flow), (std::vector<std::string>{"0:", "2:d0000001", "2:d0000002", "1:"}));
    const DDBranchC* a = flow.DataMan().GetBranching(flow.LineMan().GetMemberAt(0, 0, 1));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetConditionCount(), c.arms);
    flow_test::ExpectModelRules(flow);
  }
}

// The end field of an arm that is not the first: a row number, "NULL" or nothing (the natural
// continuation, one item further when the first arm takes the next item), or a word kept on the
// arm's line, each with and without a number after a colon; any other text returns naturally and
// is not kept.
TEST_F(FlowScriptTest, ArmEndsAreReadByTheirWords) {
  struct Case {
    const char* end;  // the fifth field of the second arm's row; null: the row ends before it
    const char* without_take;
    const char* with_take;
  };
  const Case cases[] = {
      {"NULL", "returns to 2 end 0::0", "returns to 3 end 0::0"},
      {nullptr, "returns to 2 end 0::0", "returns to 3 end 0::0"},
      {"1", "returns to 1 end 0::0", "returns to 1 end 0::0"},
      {"3", "returns to 3 end 0::0", "returns to 4 end 0::0"},
      {"-1", "returns to none end 0::0", "returns to none end 0::0"},
      {"Ret", "returns to 2 end 1::0", "returns to 3 end 1::0"},
      {"Ret:3", "returns to 2 end 1::3", "returns to 3 end 1::3"},
      {"Ret:x", "returns to 2 end 1::0", "returns to 3 end 1::0"},
      {"Fin", "returns to 2 end 3::0", "returns to 3 end 3::0"},
      {"Fin:2", "returns to 2 end 3::2", "returns to 3 end 3::2"},
      {"G0000002", "returns to 2 end 2:f0000002:0", "returns to 3 end 2:f0000002:0"},
      {"G0000002:4", "returns to 2 end 2:f0000002:4", "returns to 3 end 2:f0000002:4"},
      {"Xyz:5", "returns to 2 end 0::5", "returns to 3 end 0::5"},
      {"Xyz", "returns to 2 end 0::0", "returns to 3 end 0::0"},
      {"NULLX", "returns to 2 end 0::0", "returns to 3 end 0::0"},
      {"12abc", "returns to 2 end 0::0", "returns to 3 end 0::0"},
  };
  for (const Case& c : cases) {
    for (const bool take : {false, true}) {
      SCOPED_TRACE(std::string(c.end != nullptr ? c.end : "(none)") + (take ? ", first arm takes the next item" : ""));
      ReadScript(std::string("       0\tStart\n       1\td0000001\tA\n\tDecision\t2\n") +
                 (take ? "\tF\tf\td0000009\tT\tNULL\n" : "\tF\tf\tNULL\tNULL\n") + "\tE\te\tNULL" +
                 (c.end != nullptr ? std::string("\t") + c.end : std::string()) +
                 "\n       2\td0000002\tB\n       3\td0000003\tC\n       4\tEnd\n");
      const std::vector<std::string> model = Describe(flow);
      const auto arm = std::find_if(model.begin(), model.end(),
                                    [](const std::string& line) { return line.rfind("  arm [E]", 0) == 0; });
      ASSERT_NE(arm, model.end());
      EXPECT_EQ(*arm, std::string("  arm [E][e][] holds - ") + (take ? c.with_take : c.without_take));
      flow_test::ExpectModelRules(flow);
    }
  }
}

// A test with a ";" is the test before it and the execute part after it, the first ";" that is a
// character of its own counting, wherever the test stands in the bytes read: also in the last few
// bytes of the file; a test that begins with ";" is a comment, which leaves the arm nothing.
TEST_F(FlowScriptTest, TestsWithAnExecutePartAreSplitAnywhereInTheBytes) {
  struct Case {
    const char* test;
    const char* expression;
    const char* execute;
  };
  const Case cases[] = {
      {"SCR>=80", "SCR>=80", ""},
      {"a;run", "a", "run"},
      {"a;", "a", ""},
      {"a;b;c", "a", "b;c"},
      {";run", "", ""},
      {"0123456789abcd;e", "0123456789abcd", "e"},
      {"0123456789abcde;", "0123456789abcde", ""},
      {"0123456789abcdef", "0123456789abcdef", ""},
      {"0123456789abcdef;x", "0123456789abcdef", "x"},
      {"0123456789abcdefghij", "0123456789abcdefghij", ""},
      {"a\x81;b;c", "a\x81;b", "c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.test);
    // The first arm has bytes of rows after it; the second is the file's last line.
    flow.LoadFromText(Sjis(";目標＆ｶﾃｺﾞﾘｰ\n;t\n") + "       0\tStart\n       1\td0000001\tA\n\tDecision\t1\n\t" +
                      c.test + "\tx\tNULL\tNULL\n       2\td0000002\tB\n\tDecision\t1\n\t" + c.test);
    const bool comment = c.test[0] == ';';
    std::vector<std::string> arms;
    for (const std::string& line : Describe(flow)) {
      if (line.rfind("  arm ", 0) == 0) arms.push_back(line);
    }
    EXPECT_EQ(arms, (std::vector<std::string>{
                        std::string("  arm [") + c.expression + "][" + (comment ? "" : "x") + "][" + c.execute + "]",
                        std::string("  arm [") + c.expression + "][][" + c.execute + "]",
                    }));
  }
}

TEST_F(FlowScriptTest, ReturnThatNamesNoItemLinksToNothing) {
  ReadScript(
      "       0\tStart\n"
      "       1\tBranch\t4\tT\t0000001\n"
      "\tA\tx\tNULL\tNULL\n"
      "\tB\tx\tNULL\t99\n"
      "\tC\tx\tNULL\t-5\n"
      "\tD\tx\tNULL\t1\n"
      "       2\tEnd\n");
  const DDBranchC* b = flow.DataMan().GetBranching(flow.LineMan().GetMemberAt(0, 0, 1));
  ASSERT_EQ(b->GetConditionCount(), 4);
  EXPECT_EQ(flow.LineMan().GetLineReturn(b->Conditions()[1].destination), 0);
  EXPECT_EQ(flow.LineMan().GetLineReturn(b->Conditions()[2].destination), 0);
  EXPECT_EQ(flow.LineMan().GetLineReturn(b->Conditions()[3].destination), static_cast<std::int32_t>(b->GetId()));
  flow_test::ExpectModelRules(flow);
  // Written again, an arm that returns nowhere takes the natural continuation.
  const std::string script = ScriptText();
  EXPECT_NE(script.find("\tB\tx\tNULL\tNULL\n"), std::string::npos) << script;
}

// Where the arms' lines return and which lines each main-line item takes, in its order: an arm is
// "p.k" (the main-line position of its item, its condition index), an item its position.
std::vector<std::string> ReturnLinksOf(const DFlwObjC& flow) {
  const DFlowLineManC& lines = flow.LineMan();
  const DFlowDataManC& items = flow.DataMan();
  const FlowShortIdList& main = *lines.Members(0);
  std::map<std::uint32_t, std::string> arm_of;
  std::vector<std::string> out;
  for (std::size_t p = 0; p < main.size(); ++p) {
    const DDBranchC* b = AsBranching(items.GetItem(main[p]));
    if (b == nullptr) continue;
    for (std::size_t k = 0; k < b->Conditions().size(); ++k) {
      const std::uint32_t line = b->Conditions()[k].destination;
      if (line == 0) continue;
      arm_of[line] = std::to_string(p) + "." + std::to_string(k);
      const auto back = std::find(main.begin(), main.end(), static_cast<std::uint32_t>(lines.GetLineReturn(line)));
      out.push_back(arm_of[line] + " -> " + (back == main.end() ? "none" : std::to_string(back - main.begin())));
    }
  }
  for (std::size_t p = 0; p < main.size(); ++p) {
    const DDSuperC* item = items.GetItem(main[p]);
    if (item->ReturnLines().empty()) continue;
    std::string taken = std::to_string(p) + " <-";
    for (const std::uint32_t line : item->ReturnLines()) taken += " " + (arm_of.count(line) != 0 ? arm_of[line] : "?");
    out.push_back(taken);
  }
  return out;
}

// Returns by row number and by position, to items before, after and at the arm's own item, past
// the last one, with items that first arms take between, and with row numbers in any order: each
// line returns where its value says, and each item lists its lines in line order.
TEST_F(FlowScriptTest, ReturnsLinkWhereverTheyPointInLineOrder) {
  struct Case {
    const char* what;
    std::string script;
    std::vector<std::string> links;
    std::vector<int> branch_numbers;  // handed to the course, each once
  };
  // A branch of `count` arms after the first, each returning to item `target`, and a last arm
  // returning to `last`; with the links expected of them (a target past the items links to none).
  struct Crowd {
    std::string script;
    std::vector<std::string> links;
  };
  auto crowd_of = [](int count, int target, int last, const char* last_link) {
    Crowd c;
    const std::string t = std::to_string(target);
    c.script = "       0\tStart\n       1\tBranch\t" + std::to_string(count + 2) + "\tT\t0000001\n\tA\tx\tNULL\n";
    std::string taken = t + " <-";
    for (int k = 1; k <= count; ++k) {
      c.script += "\tB\tx\tNULL\t" + t + "\n";
      c.links.push_back("1." + std::to_string(k) + " -> " + t);
      taken += " 1." + std::to_string(k);
    }
    c.script += "\tC\tx\tNULL\t" + std::to_string(last) + "\n       2\td0000002\tt\n       3\td0000003\tt\n       4\tEnd\n";
    const std::string last_arm = "1." + std::to_string(count + 1);
    c.links.push_back(last_arm + " -> " + last_link);
    if (std::string(last_link) != "none") c.links.push_back(std::string(last_link) + " <- " + last_arm);
    c.links.push_back(taken);
    return c;
  };
  const Crowd many = crowd_of(40, 3, 99, "none");
  // A great many arms return to a later item, then one to an earlier one.
  const Crowd crowd = crowd_of(300, 4, 2, "2");
  const Case cases[] = {
      {"forward, back and to the arm's own item",
       "       0\tStart\n"
       "       1\tBranch\t3\tT\t0000001\n\tA\tx\tNULL\n\tB\tx\tNULL\t3\n\tC\tx\tNULL\t1\n"
       "       2\td0000002\tt\n\tDecision\t2\n\tA\tx\tNULL\n\tB\tx\tNULL\t1\n"
       "       3\td0000003\tt\n"
       "       4\tEnd\n",
       {"1.1 -> 3", "1.2 -> 1", "2.1 -> 1", "1 <- 1.2 2.1", "3 <- 1.1"},
       {1}},
      {"a first arm's item between: row numbers after it count it",
       "       0\tStart\n"
       "       1\td0000001\tt\n\tDecision\t2\n\tA\tx\tNULL\n\tB\tx\tNULL\t3\n"
       "       2\td0000002\tt\n\tDecision\t2\n\tA\tx\td0000009\tT9\tNULL\n\tB\tx\tNULL\t1\n"
       "       3\td0000003\tt\n"
       "       4\tEnd\n",
       {"1.1 -> 4", "2.1 -> 1", "1 <- 2.1", "4 <- 1.1"},
       {}},
      {"the natural return skips the item a first arm took",
       "       0\tStart\n"
       "       1\td0000001\tt\n\tDecision\t2\n\tA\tx\td0000009\tT9\tNULL\n\tB\tx\tNULL\tNULL\n"
       "       2\td0000002\tt\n"
       "       3\tEnd\n",
       {"1.1 -> 3", "3 <- 1.1"},
       {}},
      {"row numbers out of order: a first arm's item before a number already passed",
       "       0\tStart\n"
       "       5\td0000001\tt\n"
       "       6\td0000002\tt\n\tDecision\t2\n\tA\tx\tNULL\n\tB\tx\tNULL\t2\n"
       "       1\td0000003\tt\n\tDecision\t2\n\tA\tx\td0000009\tT9\tNULL\n\tB\tx\tNULL\t1\n"
       "       7\tBranch\t0\tT\t0000007\n"
       "       4\tEnd\n",
       {"2.1 -> 3", "3.1 -> 1", "1 <- 3.1", "3 <- 2.1"},
       {7}},
      {"many lines returning to one item, one to none", many.script, many.links, {1}},
      {"a great many to a later item, then one to an earlier one", crowd.script, crowd.links, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    env.branch_numbers.clear();
    ReadScript(c.script);
    EXPECT_EQ(ReturnLinksOf(flow), c.links);
    flow_test::ExpectModelRules(flow);
    EXPECT_EQ(env.branch_numbers, c.branch_numbers);
  }
}

// Two arms that test the same expression stay two arms through a save and reload.
TEST_F(FlowScriptTest, ArmsOfEqualExpressionSurviveReading) {
  FlowBuilder build(flow);
  const std::uint32_t a = build.Add(kFlowScreen, "d0000001", "A");
  const std::uint32_t c = build.Add(kFlowScreen, "d0000003", "C");
  build.FirstArm(a, "", false);
  build.Arm(a, "", c, kFlowScreen, "d0000002", "B");
  build.Arm(a, "", a);
  auto back = RoundTrip();
  const DDBranchC* read_a = back->DataMan().GetBranching(back->LineMan().GetMemberAt(0, 0, 1));
  EXPECT_EQ(read_a->GetConditionCount(), 3);
  EXPECT_EQ(Describe(*back), Describe(flow));
  flow_test::ExpectModelRules(*back);
}

// A branch-data flag without a first arm to take the next item changes no row number.
TEST_F(FlowScriptTest, BranchDataFlagWithoutFirstArmKeepsNumbering) {
  FlowBuilder build(flow);
  const std::uint32_t a = build.Add(kFlowScreen, "d0000001", "A");
  build.Add(kFlowScreen, "d0000002", "B");
  const std::uint32_t br = build.Add(kFlowBranch, "B0000001", "");
  const std::uint32_t c = build.Add(kFlowScreen, "d0000003", "C");
  build.items().GetBranching(a)->SetBranchData(1);  // no arms at all
  build.FirstArm(br, "x", false);
  build.Arm(br, "back", c);
  build.Arm(br, "loop", a);
  const std::string script = ScriptText();
  EXPECT_NE(script.find("       3\tBranch"), std::string::npos) << script;
  EXPECT_NE(script.find("\tloop\t \tNULL\t1\n"), std::string::npos) << script;
  auto back = RoundTrip();
  std::vector<std::string> expected = Describe(flow);
  expected[2] = "  branch-data 0";
  EXPECT_EQ(Describe(*back), expected);
}

TEST_F(FlowScriptTest, BranchesWithoutNameGetNewIds) {
  ReadScript("       0\tStart\n       1\tBranch\t0\n       2\tBranch\t0\tT\tabc\n       3\tEnd\n");
  EXPECT_EQ(MainLine(flow), (std::vector<std::string>{"0:", "3:B9000001", "3:B9000002", "1:"}));
  EXPECT_TRUE(env.branch_numbers.empty());
}

TEST_F(FlowScriptTest, CourseJumpsAreHandedOnAfterASave) {
  vt_test::TempDir dir;
  FlowBuilder build(flow);
  const std::uint32_t a = build.Add(kFlowScreen, "d0000001", "A");
  build.Add(kFlowCourse, "C0000001", "one");
  build.FirstArm(a, "x", false);
  build.Arm(a, "y", a, kFlowCourse, "C0000002", "two");
  flow.SetFullPath(vt_test::InternalPath(dir / "f0000001.flw"));
  ASSERT_TRUE(flow.Save());
  ASSERT_EQ(env.noted_courses.size(), 1u);
  EXPECT_EQ(env.noted_courses[0], (StringList{"C0000002", "C0000001"}));
}

TEST_F(FlowScriptTest, PlainScreensAndCallPositions) {
  FlowBuilder build(flow);
  const std::uint32_t a = build.Add(kFlowScreen, "d0000001", Sjis("問１"));
  build.Add(kFlowScreen, "d0000002", "B");
  build.Add(kFlowScreen, "d0000003", "C");
  const std::uint32_t br = build.Add(kFlowBranch, "B0000001", Sjis("分け"));
  build.Add(kFlowSubFlow, "f0000002", "S");
  build.Add(kFlowCourse, "C0000001", "J");
  build.FirstArm(a, "x", true);
  build.Arm(a, "y", 0);
  build.FirstArm(br, "z", false);
  EXPECT_EQ(flow.CountPlainScreens(), 1);
  StringList positions{"kept"};
  EXPECT_EQ(flow.ListCallPositions(positions), 7);
  EXPECT_EQ(positions, (StringList{"kept", Sjis("呼び出し位置"), Sjis("1：分岐：問１"), Sjis("2：d0000003：C"),
                                   Sjis("3：分岐：分け"), Sjis("4：f0000002：S"), Sjis("5：C0000001：J"),
                                   Sjis("6：終了")}));
}

TEST_F(FlowScriptTest, ClassifyRowWord) {
  struct Case {
    const char* word;
    int kind;
  };
  const Case cases[] = {
      {"Start", 0},   {"START", 0},     {"end", 1},        {"Branch", 3},      {"B1234567", 3}, {"B123456", 7},
      {"b1234567", 7}, {"d0000001", 2},  {"t0000001", 2},   {"e0000001", 2},    {"TITLE", 2},    {"f0000001", 5},
      {"C0000001", 6}, {"x", 7},        {"", 7},           {"dxxxxxxxx", 2},   {"NULL", 7},
      {"D0000001", 2}, {"F0000001", 5}, {"c0000001", 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(DFlwObjC::ClassifyRowWord(c.word), c.kind);
  }
}

// Reading stays linear in the size of the file, also for files built to make it slow: one branch
// with a great many arms returning to one item, and a great many screens. Four times the rows may
// take about four times as long, never sixteen.
TEST_F(FlowScriptTest, LargeHostileScriptsReadInLinearTime) {
  auto script_of = [](int arms) {
    std::string script = "       0\tStart\n       1\tBranch\t" + std::to_string(arms) + "\tT\t0000001\n";
    for (int i = 0; i < arms; ++i) script += "\tA\tx\td" + std::to_string(1000000 + i) + "\tt\t1\n";
    for (int i = 0; i < arms; ++i) script += "       " + std::to_string(i + 2) + "\td" + std::to_string(2000000 + i) + "\tt\n";
    return script;
  };
  auto best_time = [&](int arms) {
    const std::string script = script_of(arms);
    double best = 1e9;
    for (int run = 0; run < 2; ++run) {
      const auto start = std::chrono::steady_clock::now();
      ReadScript(script);
      best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
  };
  const double small = best_time(2500);
  const double large = best_time(10000);
  EXPECT_EQ(flow.LineMan().GetLineCount(), 10000);
  const DDSuperC* branch = flow.DataMan().GetItem(flow.LineMan().GetMemberAt(0, 0, 1));
  EXPECT_EQ(branch->ReturnLines().size(), 9999u);
  EXPECT_LT(large, 10 * small + 0.2) << "2500 arms: " << small << " s, 10000 arms: " << large << " s";
}

}  // namespace
