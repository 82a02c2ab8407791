// Stacking order: the four commands, the order list of the order dialog, answer records moving
// with their answer frames, page elements moving with their frames, undo and redo of the order,
// refused moves, and the live views of web areas.
#include <gtest/gtest.h>

#include "core/appenv.h"
#include "core/editprofile.h"
#include "screen_support.h"

namespace {

using screen_test::FakeLiveView;
using screen_test::ScreenTree;
using screen_test::StandInFrame;
using screen_test::StandInKinds;
using screen_test::TempCourse;

// Lays an order out as an undo step holds it: the entry count, then the entries, each as four
// bytes big-endian. {2, 0, 1, 3} gives 20 bytes, beginning 00 00 00 04 00 00 00 02. The result is
// raw bytes, not hex digits, so it compares directly with ToBytes().
std::string OrderHex(std::initializer_list<int> entries) {
  ByteArrayC bytes;
  bytes.AddBigEndian(4, static_cast<std::uint32_t>(entries.size()));
  for (int entry : entries) bytes.AddBigEndian(4, static_cast<std::uint32_t>(entry));
  return bytes.ToBytes();
}

// A screen with two answer frames (A1 stands for two answer records, A2 for one), a text frame
// and a message frame: [A1, T, A2, M]. The answer records are told apart by their first value.
class StackingTest : public ::testing::Test {
 protected:
  StackingTest() {
    course.WriteScreen("d0000001", screen_test::kPlainPage, screen_test::kNewScreenScnHex);
    Build();
  }
  // The screen as the files on disk and the frames above make it.
  void Build() {
    // The old tree goes first: it was built on the raw pointer page.get(), and the assignment to
    // page below can destroy the object behind it.
    tree.reset();
    GetFileManager().DiscardAll();
    page = course.Page("d0000001");
    control = course.Control("d0000001");
    tree = std::make_unique<ScreenTree>("d0000001", page.get());
    a1 = tree->Add(kFrameAnswer);
    // A1 stands for records 0 and 1, which makes A2's record number 2. A test can then see whether
    // a group of two moves as one block.
    a1->inputs = 2;
    t = tree->Add(kFrameText);
    a2 = tree->Add(kFrameAnswer);
    m = tree->Add(kFrameMessage);
    // Each Build makes new frames, so the pointers kept here and in a1 to m are good until the
    // next Build.
    names = {{a1, "A1"}, {t, "T"}, {a2, "A2"}, {m, "M"}};
    FDScnAnssC columns;
    for (int value : {0, 1, 2}) {
      FDScnAnswerC column;
      column.FormatPtr()->value1 = value;
      columns.AddCopy(&column);
    }
    control->SetAnswers(&columns, nullptr);
  }

  std::string FrameOrder() {
    std::string order;
    for (DScnFrameC* frame : tree->Frames()) {
      for (const auto& [f, name] : names) {
        if (f == frame) order += order.empty() ? name : " " + name;
      }
    }
    return order;
  }
  std::vector<int> Columns() {
    FDScnAnssC list;
    std::unique_ptr<FDScnAnswerC> click;
    control->GetAnswers(list, click);
    std::vector<int> values;
    for (int i = 0; i < list.GetCount(); ++i) values.push_back(list.GetAt(i)->FormatPtr()->value1);
    return values;
  }
  // The frames whose elements stand in BODY, in the elements' order.
  std::string ElementOrder() {
    MLManagerC* ml = page->GetML();
    std::vector<std::pair<int, std::string>> placed;
    for (const auto& [frame, name] : names) {
      // The node index comes first in the pair, so the sort below follows the page. A frame whose
      // element has another parent than BODY drops out; the message frame does, which is why the
      // expected texts hold no M.
      if (ml->GetParent(frame->GetElement()) == page->GetBodyNode()) placed.push_back({ml->GetNodeIndex(frame->GetElement()), name});
    }
    std::sort(placed.begin(), placed.end());
    std::string order;
    for (const auto& entry : placed) order += order.empty() ? entry.second : " " + entry.second;
    return order;
  }
  void UndoCommand() { tree->UndoCommand(); }
  void RedoCommand() { tree->RedoCommand(); }

  TempCourse course;
  StandInKinds kinds;
  std::shared_ptr<DHtmlObjC> page;
  std::shared_ptr<DScnObjC> control;
  std::unique_ptr<ScreenTree> tree;
  StandInFrame *a1, *t, *a2, *m;
  std::vector<std::pair<DScnFrameC*, std::string>> names;
};

// Runs each command from the same start [A1, T, A2, M]. The frame list, the elements in the page,
// the answer records and the undo step must agree after it, and undo must bring the first three
// back together.
TEST_F(StackingTest, CommandsMoveFramesElementsAndAnswerGroupsAndUndoRestoresThem) {
  enum Command { kFront, kBack, kForward, kBackward };
  struct Row {
    const char* name;
    Command command;
    int frame;  // 0 A1, 1 T, 2 A2, 3 M
    const char* frames;
    std::vector<int> columns;
    // Entry i is the old index of the frame that now stands at i. For A1 to the front the list T
    // A2 A1 M reads {1, 2, 0, 3}; inverse is the order that turns that list back into A1 T A2 M,
    // here {2, 0, 1, 3}.
    std::initializer_list<int> order;
    std::initializer_list<int> inverse;
  };
  // The results for the front fit one rule: the target is the index of the last frame that is not
  // a message frame, here 2. A1 goes from 0 to 2 and stays below M, while M itself goes from 3
  // down to 2 and ends under A2. Records change places when answer frames pass each other; T
  // passing A2 leaves them at {0, 1, 2}.
  const Row rows[] = {
      {"A1 to the front, right under the message frame", kFront, 0, "T A2 A1 M", {2, 0, 1}, {1, 2, 0, 3}, {2, 0, 1, 3}},
      {"A2 to the back", kBack, 2, "A2 A1 T M", {2, 0, 1}, {2, 0, 1, 3}, {1, 2, 0, 3}},
      {"T forward, past an answer frame", kForward, 1, "A1 A2 T M", {0, 1, 2}, {0, 2, 1, 3}, {0, 2, 1, 3}},
      {"T backward", kBackward, 1, "T A1 A2 M", {0, 1, 2}, {1, 0, 2, 3}, {1, 0, 2, 3}},
      {"A2 backward past T only", kBackward, 2, "A1 A2 T M", {0, 1, 2}, {0, 2, 1, 3}, {0, 2, 1, 3}},
      {"the message frame to the front", kFront, 3, "A1 T M A2", {0, 1, 2}, {0, 1, 3, 2}, {0, 1, 3, 2}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Filled inside the loop because Build at the end of each row replaces the frames.
    StandInFrame* frames[] = {a1, t, a2, m};
    StandInFrame* frame = frames[row.frame];
    const int modified = tree->screen.modified;
    bool moved = false;
    switch (row.command) {
      case kFront: moved = frame->GetLayout()->BringToFront(nullptr); break;
      case kBack: moved = frame->GetLayout()->SendToBack(nullptr); break;
      case kForward: moved = frame->GetLayout()->BringForward(nullptr); break;
      case kBackward: moved = frame->GetLayout()->SendBackward(nullptr); break;
    }
    ASSERT_TRUE(moved);
    EXPECT_EQ(FrameOrder(), row.frames);
    EXPECT_EQ(Columns(), row.columns);
    std::string placed = row.frames;
    // No other name contains the letter M, so removing the character removes just that frame. "A1
    // T M A2" keeps two spaces in the middle and "T A2 A1 M" one at the end; the two loops below
    // clear both cases.
    placed.erase(std::remove(placed.begin(), placed.end(), 'M'), placed.end());
    while (placed.find("  ") != std::string::npos) placed.erase(placed.find("  "), 1);
    while (!placed.empty() && placed.back() == ' ') placed.pop_back();
    EXPECT_EQ(ElementOrder(), placed) << "the elements follow the frames";
    EXPECT_GT(tree->screen.modified, modified);

    DScnUndoRedoC& undo = tree->screen.undo;
    ASSERT_EQ(undo.GetStepCount(), 1);
    const SCN_UNDO_STEP* step = undo.GetStep(0);
    EXPECT_EQ(step->aspect, kUndoStacking);
    ASSERT_EQ(step->before.size(), 1u);
    ASSERT_EQ(step->after.size(), 1u);
    EXPECT_EQ(step->before[0].bytes.ToBytes(), OrderHex(row.inverse));
    EXPECT_EQ(step->after[0].bytes.ToBytes(), OrderHex(row.order));

    UndoCommand();
    EXPECT_EQ(FrameOrder(), "A1 T A2 M");
    EXPECT_EQ(Columns(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(ElementOrder(), "A1 T A2");
    RedoCommand();
    EXPECT_EQ(FrameOrder(), row.frames);
    EXPECT_EQ(Columns(), row.columns);
    // The redo left the list moved and a step recorded, while the next row expects the starting
    // order and a count of one.
    Build();
  }
}

TEST_F(StackingTest, RefusedMovesChangeAndRecordNothing) {
  struct Row {
    const char* name;
    int frame;
    int command;  // 0 front, 1 forward, 2 backward
  };
  // There is no Build between the rows: each relies on the one before having changed nothing.
  for (const Row& row : {Row{"A2 is already right under the message frame", 2, 0}, Row{"M is the last", 3, 1},
                         Row{"A1 is the first", 0, 2}}) {
    SCOPED_TRACE(row.name);
    StandInFrame* frames[] = {a1, t, a2, m};
    DScnLayoutC* layout = frames[row.frame]->GetLayout();
    const bool moved = row.command == 0 ? layout->BringToFront(nullptr)
                       : row.command == 1 ? layout->BringForward(nullptr)
                                          : layout->SendBackward(nullptr);
    EXPECT_FALSE(moved);
    EXPECT_EQ(FrameOrder(), "A1 T A2 M");
    EXPECT_EQ(tree->screen.undo.GetStepCount(), 0);
  }
  // Four frames have the indexes 0 to 3, so -1 and 4 lie just outside at either end.
  EXPECT_FALSE(tree->list().MoveFrame(&tree->view, -1, 2));
  EXPECT_FALSE(tree->list().MoveFrame(&tree->view, 0, 4));
  EXPECT_FALSE(tree->root->BringToFront(tree->root->GetLayout()));
}

TEST_F(StackingTest, OnlyMessageFramesCannotBeBroughtToTheFront) {
  tree->list().DeleteAll();
  StandInFrame* only = tree->Add(kFrameMessage);
  tree->Add(kFrameMessage);
  // With no frame of another kind in the list there is no place right below the message frames to
  // aim at, even though a second frame lies above this one.
  EXPECT_FALSE(only->GetLayout()->BringToFront(nullptr));
  EXPECT_EQ(tree->screen.undo.GetStepCount(), 0);
}

// Without the learning-control object an answer frame cannot pass another; without the page no
// frame moves. Neither leaves anything changed.
TEST_F(StackingTest, MovesThatCannotBeCarriedOutWhollyChangeNothing) {
  course.WriteScreen("d0000002", screen_test::kPlainPage, "");
  auto page2 = course.Page("d0000002");
  ScreenTree no_control("d0000002", page2.get());
  StandInFrame* x1 = no_control.Add(kFrameAnswer);
  StandInFrame* x2 = no_control.Add(kFrameAnswer);
  StandInFrame* x3 = no_control.Add(kFrameText);
  MLManagerC* ml = page2->GetML();
  const int element_index = ml->GetNodeIndex(x1->GetElement());
  EXPECT_FALSE(x1->GetLayout()->BringForward(nullptr));
  EXPECT_EQ(no_control.list().IndexOf(x1), 0);
  EXPECT_EQ(ml->GetNodeIndex(x1->GetElement()), element_index);
  EXPECT_EQ(no_control.screen.undo.GetStepCount(), 0);
  // A move that passes no answer frame needs no records.
  EXPECT_TRUE(x3->GetLayout()->SendBackward(nullptr));
  // The list is now [x1, x3, x2]. The text frame went past x2, but x1 and x2 keep their order, so
  // no answer records had to move and the absent control did not matter.
  EXPECT_EQ(no_control.list().IndexOf(x2), 2);

  ScreenTree no_page("d0000009");
  StandInFrame* y1 = no_page.Add(kFrameText);
  no_page.Add(kFrameText);
  EXPECT_FALSE(y1->GetLayout()->BringForward(nullptr));
  EXPECT_EQ(no_page.list().IndexOf(y1), 0);
  EXPECT_EQ(no_page.screen.undo.GetStepCount(), 0);
}

TEST_F(StackingTest, OrderListsOfTheOrderDialog) {
  EXPECT_FALSE(tree->root->MoveChildrenOrder(&tree->view, {0, 1, 2, 3})) << "the identity";
  EXPECT_FALSE(tree->root->MoveChildrenOrder(&tree->view, {}));
  EXPECT_FALSE(a1->MoveChildrenOrder(&tree->view, {1, 0})) << "only the root orders its children";
  EXPECT_EQ(tree->screen.undo.GetStepCount(), 0);

  // Position i takes the frame at the old index order[i]: 2 is A2, 0 is A1, 1 is T, 3 is M. The
  // result is that of sending A2 to the back.
  ASSERT_TRUE(tree->root->MoveChildrenOrder(&tree->view, {2, 0, 1, 3}));
  EXPECT_EQ(FrameOrder(), "A2 A1 T M");
  EXPECT_EQ(Columns(), (std::vector<int>{2, 0, 1}));
  EXPECT_EQ(ElementOrder(), "A2 A1 T");
  ASSERT_EQ(tree->screen.undo.GetStepCount(), 1);
  EXPECT_EQ(tree->screen.undo.GetStep(0)->before[0].bytes.ToBytes(), OrderHex({1, 2, 0, 3}));
  EXPECT_EQ(tree->screen.undo.GetStep(0)->after[0].bytes.ToBytes(), OrderHex({2, 0, 1, 3}));
  UndoCommand();
  EXPECT_EQ(FrameOrder(), "A1 T A2 M");
  EXPECT_EQ(Columns(), (std::vector<int>{0, 1, 2}));
  RedoCommand();
  EXPECT_EQ(FrameOrder(), "A2 A1 T M");

  // A swap is its own inverse: its before and after records are the same bytes, and it is an undo
  // step all the same.
  UndoCommand();
  ASSERT_TRUE(tree->root->MoveChildrenOrder(&tree->view, {1, 0, 2, 3}));
  EXPECT_EQ(FrameOrder(), "T A1 A2 M");
  ASSERT_EQ(tree->screen.undo.GetStepCount(), 1) << "the swap replaced the step undone before";
  UndoCommand();
  EXPECT_EQ(FrameOrder(), "A1 T A2 M");
  RedoCommand();
  EXPECT_EQ(FrameOrder(), "T A1 A2 M");
  UndoCommand();
  ASSERT_TRUE(tree->root->MoveChildrenOrder(&tree->view, {2, 0, 1, 3}));

  std::vector<int> inverse;
  // inverse[order[i]] is i: order[0] is 3, so entry 3 becomes 0; order[1] is 0, so entry 0 becomes
  // 1. This order is not its own inverse, so handing back the input would fail.
  DScnFrameManC::InvertOrder({3, 0, 2, 1}, inverse);
  EXPECT_EQ(inverse, (std::vector<int>{1, 3, 2, 0}));
  // Moving a frame to a stacking position records nothing.
  EXPECT_TRUE(t->MoveToLayer(&tree->view, 3));
  EXPECT_EQ(FrameOrder(), "A2 A1 M T");
  EXPECT_EQ(tree->screen.undo.GetStepCount(), 1);
  // The order dialog is the screen's.
  EXPECT_FALSE(t->GetLayout()->ShowOrderList(&tree->view, nullptr));
  ASSERT_EQ(tree->screen.order_dialog_layouts.size(), 1u);
  EXPECT_EQ(tree->screen.order_dialog_layouts[0], t->GetLayout());
}

TEST_F(StackingTest, WebAreasRestackTheirLiveViews) {
  EditProfileC& profile = *GetAppEnv().GetEditProfile();
  // The setting belongs to the application and outlives the test, so its value is kept here and
  // put back at the end.
  const bool url_view = profile.GetUrlView();
  std::vector<std::string> log;
  FakeLiveView first("W1", &log), second("W2", &log);
  StandInFrame* w1 = tree->Add(kFrameWebArea);
  w1->live_view = &first;
  tree->Add(kFrameText);
  StandInFrame* w2 = tree->Add(kFrameWebArea);
  w2->live_view = &second;

  profile.SetUrlView(true);
  ASSERT_TRUE(w1->GetLayout()->BringForward(nullptr));  // W1 now after the text frame, before W2
  EXPECT_EQ(log, (std::vector<std::string>{"W1 top", "W2 top"}));
  EXPECT_EQ(tree->view.log, (std::vector<std::string>{"invalidate"}));
  log.clear();
  // W2 goes to index 0 and W1 stays last. The views are raised in list order, each call putting
  // its view on top, so the last one raised covers the others.
  ASSERT_TRUE(w2->GetLayout()->SendToBack(nullptr));
  EXPECT_EQ(log, (std::vector<std::string>{"W2 top", "W1 top"})) << "the last in the list ends on top";
  log.clear();
  // A move that puts another kind at the target restacks nothing.
  ASSERT_TRUE(t->GetLayout()->SendToBack(nullptr));
  EXPECT_TRUE(log.empty());

  profile.SetUrlView(false);
  ASSERT_TRUE(w1->GetLayout()->SendToBack(nullptr));
  EXPECT_TRUE(log.empty());
  // On again, so that the empty log below is owed to the single web area and not to the setting.
  profile.SetUrlView(true);
  tree->list().RemoveFrame(w2);
  ASSERT_TRUE(w1->GetLayout()->BringForward(nullptr));
  EXPECT_TRUE(log.empty()) << "one web area is not restacked";
  profile.SetUrlView(url_view);
}

}  // namespace
