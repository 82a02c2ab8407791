// The frame list: the factory, keeping one message frame, the question about frames of unusable
// size, reconciling the answer list with the answer click areas, and keeping the password frame
// and the screen kind in line with the frames.
#include <gtest/gtest.h>

#include "core/message.h"
#include "screen_support.h"

namespace {

using screen_test::ScreenTree;
using screen_test::StandInFrame;
using screen_test::StandInKinds;
using screen_test::TempCourse;

TEST(FrameFactory, KindsWithoutAFrameGiveNothing) {
  ScreenTree tree;
  FRAME_HINT_BASE text(kFrameText);
  EXPECT_EQ(tree.root->CreateChildFrame(&tree.view, &text), nullptr) << "no kind registered";
  StandInKinds kinds;
  for (int kind : {5, 11, -2, 100}) {
    SCOPED_TRACE(kind);
    FRAME_HINT_BASE hint(kind);
    EXPECT_EQ(tree.root->CreateChildFrame(&tree.view, &hint), nullptr);
  }
  EXPECT_EQ(tree.root->CreateChildFrame(&tree.view, nullptr), nullptr);
  EXPECT_EQ(tree.list().GetCount(), 0);

  FRAME_HINT_BASE plain(kFramePage);
  plain.coordinates = &tree.coords;
  DScnFrameC* child = tree.root->CreateChildFrame(&tree.view, &plain);
  ASSERT_NE(child, nullptr);
  // The page kind gives a plain frame that reports -1 as its kind, not kFramePage. It still gets a
  // layout that points back to it and coordinates whose parent is the hint's coordinates.
  EXPECT_EQ(child->GetKind(), -1);
  ASSERT_NE(child->GetLayout(), nullptr);
  EXPECT_EQ(child->GetLayout()->GetFrame(), child);
  EXPECT_EQ(child->GetCoordinates()->GetParent(), &tree.coords);
  EXPECT_EQ(child->CreateChildFrame(&tree.view, &plain), nullptr) << "only the root makes frames";
  DScnFrameC* text_frame = tree.root->CreateChildFrame(&tree.view, &text);
  ASSERT_NE(text_frame, nullptr);
  EXPECT_EQ(tree.list().IndexOf(text_frame), 1) << "the factory appends";
  // Null is accepted by both removals, but the results differ, 0 against 2, so a caller can't read
  // the two return values the same way.
  EXPECT_EQ(tree.list().RemoveFrame(nullptr), 0);
  EXPECT_EQ(tree.list().RemoveFrameOfLayout(nullptr), 2);
}

// The frames go in as message, text, message, message. Removing the first and third leaves the
// text frame at index 0 and the last message frame at index 1, so the survivors keep their order.
TEST(FrameList, KeepsOnlyTheLastMessageFrame) {
  TempCourse course;
  course.WriteScreen("d0000001", screen_test::kPlainPage, "");
  auto page = course.Page("d0000001");
  StandInKinds kinds;
  ScreenTree tree("d0000001", page.get());
  StandInFrame* first = tree.Add(kFrameMessage);
  tree.Add(kFrameText);
  StandInFrame* second = tree.Add(kFrameMessage);
  StandInFrame* last = tree.Add(kFrameMessage);
  // The element is noted before the removal so that the DIV left on the page can be matched by
  // pointer, not merely counted.
  TAG_NODE* last_element = last->GetElement();
  MLManagerC* ml = page->GetML();
  std::vector<TAG_NODE*> divs;
  ml->GetChildTags(page->FindMessageForm(), "DIV", divs);
  ASSERT_EQ(divs.size(), 3u);
  ASSERT_NE(first->GetElement(), nullptr);
  ASSERT_NE(second->GetElement(), nullptr);
  // The undo step is recorded for the frame that survives. A step count of 0 afterwards therefore
  // means the whole history is dropped, not only the steps of the removed frames.
  tree.screen.undo.BeginStep(kUndoPosition);
  tree.screen.undo.AddSnapshot(last->GetLayout(), true, true);
  tree.screen.undo.CommitStep(true, true);

  EXPECT_TRUE(tree.list().RemoveExtraMessageFrames());
  ASSERT_EQ(tree.list().GetCount(), 2);
  EXPECT_EQ(tree.list().GetAt(1), last);
  // The vector still holds the three DIVs from the earlier call and must now equal a list of one,
  // so GetChildTags has to replace its contents and not append to them.
  ml->GetChildTags(page->FindMessageForm(), "DIV", divs);
  EXPECT_EQ(divs, (std::vector<TAG_NODE*>{last_element})) << "the removed frames' elements left the page";
  EXPECT_EQ(tree.screen.undo.GetStepCount(), 0) << "steps may name the removed frames";
  // With a single message frame left there is nothing to remove, and the false result tells the
  // caller that the list did not change.
  EXPECT_FALSE(tree.list().RemoveExtraMessageFrames());

  // The last message frame takes the message form with it.
  tree.list().RemoveFrame(last);
  EXPECT_EQ(page->FindMessageForm(), nullptr);
}

TEST(FrameList, ConfirmBadSizeAsksByMessageId) {
  TempCourse course;
  ScreenTree tree;
  const std::string name = "obj00001.gif";
  // An unknown id gives an empty string. For the text with a name, find would then return npos and
  // replace would throw std::out_of_range, so the id must exist and its text must contain "%s".
  auto text_of = [](const std::string& id) {
    for (const MessageRow& row : MessageTable()) {
      if (row.id == id) return row.text;
    }
    return std::string();
  };
  std::string with_name = text_of("MID_ConfirmHandling_badSizeFrm");
  with_name.replace(with_name.find("%s"), 2, name);
  struct Row {
    std::string file;
    int answer;
    bool result;
    std::string text;
  };
  // A file name selects the message that quotes it, and an empty name selects the second message,
  // which is compared unaltered. Within each pair only the answer changes, Yes giving true and No
  // giving false.
  for (const Row& row : {Row{name, platform::ui::IDYES, true, with_name}, Row{name, platform::ui::IDNO, false, with_name},
                         Row{"", platform::ui::IDYES, true, text_of("MID_ConfirmHandling_badSizeFrm2")},
                         Row{"", platform::ui::IDNO, false, text_of("MID_ConfirmHandling_badSizeFrm2")}}) {
    SCOPED_TRACE(row.file + " " + std::to_string(row.answer));
    // Clearing per row keeps the count of boxes at one and makes index 0 the current question. The
    // answer has to be queued before the call, because ConfirmBadSize returns only after it has
    // one.
    course.ui.Clear();
    course.ui.QueueAnswer(row.answer);
    EXPECT_EQ(tree.list().ConfirmBadSize(row.file), row.result);
    ASSERT_EQ(course.ui.boxes().size(), 1u);
    EXPECT_EQ(course.ui.boxes()[0].text, row.text);
    // The mask leaves only the button type, so icon or default button bits in the style don't
    // affect the comparison.
    EXPECT_EQ(course.ui.boxes()[0].style & platform::ui::MB_TYPEMASK, platform::ui::MB_YESNO);
  }
}

// The screen's extra answer column follows the answer click areas of its frames.
TEST(FrameList, SyncAnswerDataFollowsTheAnswerClickAreas) {
  TempCourse course;
  course.WriteScreen("d0000001", screen_test::kPlainPage, screen_test::kNewScreenScnHex);
  auto page = course.Page("d0000001");
  auto control = course.Control("d0000001");
  StandInKinds kinds;
  ScreenTree tree("d0000001", page.get());
  StandInFrame* picture = tree.Add(kFramePicture);
  tree.Add(kFrameText);
  SCN_HEAD_INFO head;
  // Status '4' is written first so that the '1' read after the first row proves that syncing
  // changed it. Later rows start from '1' and show that it stays, with or without the extra
  // column.
  head.status = '4';
  control->SetHeadInfo(head);
  ClickAreaInfoC answer(1);
  answer.SetOption(kClickActionSendAnswer);
  ClickAreaInfoC link(1);
  link.SetOption(kClickActionOpenUrl);

  struct Row {
    const char* name;
    std::vector<ClickAreaInfoC> actions;
    bool extra_column;
  };
  // The rows share one picture and one control object, so their order matters: the column is
  // created, dropped when only a link remains, then created again. In the first row the answer
  // action stands second, so one match anywhere in the list is enough.
  for (const Row& row : {Row{"an answer click", {link, answer}, true}, Row{"links only", {link}, false},
                         Row{"answer click again", {answer}, true}}) {
    SCOPED_TRACE(row.name);
    picture->SetClickAreaActions(row.actions);
    picture->SyncAnswerData();
    FDScnAnssC list;
    std::unique_ptr<FDScnAnswerC> click;
    control->GetAnswers(list, click);
    ASSERT_EQ(click != nullptr, row.extra_column);
    if (click) {
      EXPECT_EQ(click->FormatPtr()->form_code, 7);
    }
    control->GetHeadInfo(head);
    EXPECT_EQ(head.status, '1');
  }
  // Deleting the last frame with answer click areas drops the column.
  tree.root->DeleteChildFrame(picture->GetLayout());
  FDScnAnssC list;
  std::unique_ptr<FDScnAnswerC> click;
  control->GetAnswers(list, click);
  EXPECT_EQ(click, nullptr);
}

TEST(FrameList, SyncAnswerDataLeavesTitlePagesAlone) {
  TempCourse course;
  course.WriteScreen("t0000001", screen_test::kPlainPage, "");
  StandInKinds kinds;
  ScreenTree tree("t0000001");
  StandInFrame* picture = tree.Add(kFramePicture);
  ClickAreaInfoC answer(1);
  picture->SetClickAreaActions({answer});
  picture->SyncAnswerData();
  // For the title page t0000001 syncing must not bring a control object into the file manager, so
  // the lookup finds nothing.
  EXPECT_EQ(GetFileManager().Find(kFileKindControl, "t0000001"), nullptr);
}

// A root layout that inserts the password frame the frame list asks for.
class PasswordInsertingLayout : public DScnLayoutC {
 public:
  // The tree is kept by reference and used on each insertion, so it must outlive the layout. The
  // test ensures this by handing the layout to the tree's own root.
  PasswordInsertingLayout(ScreenTree& tree) : DScnLayoutC(&tree.view, tree.root.get(), &tree.coords), tree_(tree) {}
  bool InsertPasswordFrame(VScreenC* view) override {
    ++inserted;
    return tree_.Add(kFramePassword) != nullptr;
  }
  // Counts the requests, which the number of frames can't show: a password frame that was inserted
  // and one that was already there both end as one frame.
  int inserted = 0;

 private:
  ScreenTree& tree_;
};

// The outcomes against the learning-control file of a new screen (kind '1', attribute blank).
TEST(FrameList, ApplyScreenKindAgainstTheLearningControlFile) {
  // The fields from answers to attribute describe the starting state, wanted is the argument of
  // the call, and the rest is the expected outcome.
  struct Row {
    const char* name;
    bool answers;
    bool message;
    bool pass_frame;
    char attribute;
    bool wanted;
    char kind;
    char attribute_after;
    int pass_frames_after;
    int inserted;
  };
  // Answers come first and give kind '0' even when a password is wanted. Without answers, a wanted
  // password gives '2' and 'Y', otherwise the kind is '1'. A 'Y' is blanked when the password
  // goes, but an 'N' stays: the fifth row loses its frame and keeps 'N'.
  const Row rows[] = {
      {"a password is wanted", false, false, false, ' ', true, '2', 'Y', 1, 1},
      {"wanted and already there", false, false, true, ' ', true, '2', 'Y', 1, 0},
      {"answers win over the password", true, false, true, 'Y', true, '0', ' ', 0, 0},
      {"a message frame takes the password's place", false, true, true, 'Y', false, '1', ' ', 0, 0},
      {"no longer wanted", false, false, true, 'N', false, '1', 'N', 0, 0},
      {"nothing to do keeps the kind", false, false, false, ' ', false, '1', ' ', 0, 0},
      {"answers without a password", true, false, false, ' ', false, '0', ' ', 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempCourse course;
    course.WriteScreen("d0000001", screen_test::kPlainPage, screen_test::kNewScreenScnHex);
    auto page = course.Page("d0000001");
    auto control = course.Control("d0000001");
    ASSERT_NE(control, nullptr);
    StandInKinds kinds;
    ScreenTree tree("d0000001", page.get());
    auto layout = std::make_unique<PasswordInsertingLayout>(tree);
    // The raw pointer is taken before the move empties the unique_ptr. It is read after the
    // update, so the root must still hold this layout then.
    PasswordInsertingLayout* root_layout = layout.get();
    tree.root->SetLayout(std::move(layout));
    if (row.answers) {
      FDScnAnssC columns;
      // One column made from null is enough for the screen to count as having answers.
      columns.AddCopy(nullptr);
      control->SetAnswers(&columns, nullptr);
    }
    if (row.message) tree.Add(kFrameMessage);
    if (row.pass_frame) tree.Add(kFramePassword);
    SCN_FRAME_INFO info;
    // The record is read, changed in one field and written back, so the other frame settings keep
    // their values.
    control->GetFrameInfo(info);
    info.attribute = row.attribute;
    control->SetFrameInfo(info);

    // True is expected in each row, including the one where nothing changes, so the result does
    // not tell whether frames or kind were altered.
    EXPECT_TRUE(tree.root->UpdateCtrlMode(&tree.view, page.get(), row.wanted));
    SCN_HEAD_INFO head;
    control->GetHeadInfo(head);
    EXPECT_EQ(head.status, row.kind);
    control->GetFrameInfo(info);
    EXPECT_EQ(info.attribute, row.attribute_after);
    EXPECT_EQ(tree.list().CountOfKind(kFramePassword), row.pass_frames_after);
    EXPECT_EQ(root_layout->inserted, row.inserted);
    if (row.pass_frames_after == 0) {
      // When no password frame remains, its form must be gone from the page too, or page and frame
      // list would disagree.
      EXPECT_EQ(page->FindPassForm(), nullptr);
    }
  }
}

TEST(FrameList, ApplyScreenKindNeedsThePageAndTheLearningControlObject) {
  TempCourse course;
  course.WriteScreen("d0000002", screen_test::kPlainPage, "");
  auto page = course.Page("d0000002");
  StandInKinds kinds;
  ScreenTree tree("d0000002", page.get());
  tree.Add(kFramePassword);
  // The first call lacks the page, the second has the page but no learning-control object.
  // Although no password is wanted, both must fail before touching the list, so the password frame
  // stays.
  EXPECT_FALSE(tree.list().ApplyScreenKind(&tree.view, nullptr, false));
  EXPECT_FALSE(tree.list().ApplyScreenKind(&tree.view, page.get(), false));
  EXPECT_EQ(tree.list().CountOfKind(kFramePassword), 1);
}

}  // namespace
