/*
 * Checks how new screen pages are written and how their parts are put into a page tree. One group
 * of tests writes a skeleton into a course fixture and compares it with stored bytes or loads it
 * back through the page object. Another builds small trees by hand and adds the answer button or
 * fills the script block. The last group asks for a flow's start or end page, including runs in
 * which one write step after another is made to fail.
 */
#include "markup/screenfiles/pageskeleton.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "markup/screenfiles/htmlobj.h"
#include "platform/fs/fs.h"
#include "platform/ui/message_ui.h"
#include "tests/storage/course_fixture.h"

namespace {

using vt_test::CourseFixture;

std::string Fixture(const std::string& name) { return vt_test::ReadFileBytes(vt_test::DataFile(name)); }

TEST(PageSkeleton, NewPageMatchesHandWrittenBytes) {
  CourseFixture course;
  // The folder must be absent first, so that the test also covers its creation by the writer.
  ASSERT_FALSE(std::filesystem::exists(course / "t0000003"));
  ASSERT_TRUE(WritePageSkeleton("t0000003"));
  EXPECT_EQ(vt_test::ReadFileBytes(course / "t0000003" / "text.html"), Fixture("skeleton_t0000003.html"));
}

TEST(PageSkeleton, NewPageReadsBackWithTitleScriptsAndButton) {
  CourseFixture course;
  ASSERT_TRUE(WritePageSkeleton("d0000044"));
  DHtmlObjC page;
  page.SetId("d0000044");
  ASSERT_TRUE(page.Load());
  // Loading a fresh skeleton must leave the page unmodified, otherwise merely opening a new screen
  // would make it look edited.
  EXPECT_FALSE(page.IsModified());
  EXPECT_EQ(page.GetTitle(), "d0000044");
  MLManagerC* ml = page.GetML();
  ASSERT_NE(page.FindScriptBlock(), nullptr);
  ASSERT_NE(page.GetBodyNode(), nullptr);
  EXPECT_EQ(ml->GetAttribute(page.GetBodyNode(), "onLoad"), "frameInit()");
  // The answer button is BODY's first element.
  ASSERT_FALSE(page.GetBodyNode()->children.empty());
  EXPECT_EQ(page.GetBodyNode()->children.front().get(), page.FindMarkedDiv());
  EXPECT_EQ(page.GetStyle(page.FindMarkedDiv(), "position"), "absolute");
  // The answer button is a marked DIV and must not be taken for an answer form or a pass form,
  // neither of which a new page has.
  EXPECT_EQ(page.FindAnswerForm(page.GetBodyNode()), nullptr);
  EXPECT_EQ(page.FindPassForm(), nullptr);
}

TEST(PageSkeleton, AnswerButtonComesFirstAndOnlyOnce) {
  DHtmlObjC page;
  MLManagerC* ml = page.GetML();
  EXPECT_FALSE(AddAnswerButton(nullptr));
  // The page has no tree yet at this point, so the button has no parent to go into and the call
  // fails.
  EXPECT_FALSE(AddAnswerButton(&page)) << "no BODY to put it in";

  TAG_NODE* html = ml->NewDocument("HTML");
  TAG_NODE* body = ml->InsertTag(html, "BODY", -1, 1);
  // BODY gets a child beforehand, so that finding the button at the front proves it was put before
  // existing content and not just appended.
  TAG_NODE* frame = ml->InsertTag(body, "DIV", -1, 1);
  ml->SetAttribute(frame, "ID", 1, "txt1", 1);
  ASSERT_TRUE(AddAnswerButton(&page));
  TAG_NODE* button = page.FindMarkedDiv();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(body->children.size(), 2u);
  EXPECT_EQ(body->children.front().get(), button);
  ASSERT_EQ(button->children.size(), 1u);
  const TAG_NODE* input = button->children.front().get();
  EXPECT_EQ(ml->GetName(input), "INPUT");
  EXPECT_EQ(ml->GetAttribute(input, "onClick"), "decisionAnswer(0)");

  // A page that already has its button counts as success, so callers need not look for one first.
  ASSERT_TRUE(AddAnswerButton(&page));
  EXPECT_EQ(body->children.size(), 2u) << "a page keeps one answer button";
}

TEST(PageSkeleton, ScriptBlockHoldsOneCommentOfTheLines) {
  CourseFixture course;
  DHtmlObjC page;
  page.SetId("d0000045");
  MLManagerC* ml = page.GetML();
  TAG_NODE* html = ml->NewDocument("HTML");
  TAG_NODE* head = ml->InsertTag(html, "HEAD", -1, 1);
  TAG_NODE* script = ml->InsertTag(head, "SCRIPT", -1, 1);
  // Old content is placed here so that the check for a single child shows it was replaced, not
  // added to.
  ml->InsertText(script, "old();", 1, -1);
  ml->InsertTag(html, "BODY", -1, 1);
  EXPECT_FALSE(FillScriptBlock(nullptr, script, {}));
  EXPECT_FALSE(FillScriptBlock(&page, nullptr, {}));

  ASSERT_TRUE(FillScriptBlock(&page, script, {"function a(){", "}"}));
  ASSERT_EQ(script->children.size(), 1u) << "the old content is replaced";
  std::string body;
  // The comment's text is read as attribute 0 of the node named "!--".
  ml->GetAttributeAt(script->children.front().get(), 0, body);
  EXPECT_EQ(ml->GetName(script->children.front().get()), "!--");
  // The text ends in "//" so that the closing mark of the comment is written as "//-->", a comment
  // line to the script. The bare line feeds in the tree become CR LF when the page is saved.
  EXPECT_EQ(body, "\nfunction a(){\n}\n//");
  ASSERT_TRUE(page.Save());
  const std::string written = vt_test::ReadFileBytes(course / "d0000045" / "text.html");
  EXPECT_NE(written.find("<SCRIPT>\r\n<!--\r\nfunction a(){\r\n}\r\n//-->\r\n</SCRIPT>\r\n"), std::string::npos)
      << written;
}

TEST(PageSkeleton, SpecialPagesAreFoundOrMade) {
  CourseFixture course;
  platform::ui::ScopedRecordingUi ui;
  // Kept for comparison after the loop, to show that an existing start page is not written again
  // even when creation is asked for.
  const std::string start_before = vt_test::ReadFileBytes(course / "t0000001" / "text.html");
  const struct {
    const char* name;
    const char* flow_id;
    bool title;
    bool create;
    bool result;
    const char* page;  // the folder of the page handed out
  } cases[] = {
      {"a screen has no special pages", "d0000001", true, true, false, ""},
      {"empty id", "", false, true, false, ""},
      {"existing start page, nothing made", "f0000001", true, false, true, "t0000001"},
      {"existing start page, create asked", "f0000001", true, true, true, "t0000001"},
      {"missing end page, create not asked", "f0000001", false, false, false, ""},
      {"missing start page is made", "F0000009", true, true, true, "t0000009"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts out filled, so that a failed call is seen to clear it.
    std::string path = "stale";
    EXPECT_EQ(PrepareSpecialPage(&path, c.flow_id, c.title, c.create), c.result);
    // The page's folder comes from the flow id with its first letter changed: f0000001 gives
    // t0000001 for the start page and e0000001 for the end page. An upper-case id such as F0000009
    // still yields a lower-case path.
    const std::string expected_path =
        c.result ? course.Folder() + ToLowerMb(std::string(c.page) + "\\text.html") : std::string();
    EXPECT_EQ(path, expected_path);
  }
  EXPECT_EQ(vt_test::ReadFileBytes(course / "t0000001" / "text.html"), start_before);
  EXPECT_FALSE(std::filesystem::exists(course / "e0000001"));
  EXPECT_EQ(vt_test::ReadFileBytes(course / "t0000009" / "text.html"), Fixture("skeleton_t0000009.html"));
  // The path pointer may be null when only the answer matters. No creation is asked for, so this
  // succeeds because the last row above has made the page.
  EXPECT_TRUE(PrepareSpecialPage(nullptr, "f0000009", true, false));
}

// A page handed out always exists: when the skeleton cannot be written the answer is a failure,
// and the page is either whole or not there at all.
TEST(PageSkeleton, FailedSkeletonWriteIsAFailure) {
  CourseFixture course;
  platform::ui::ScopedRecordingUi ui;
  const std::filesystem::path page = course / "e0000009" / "text.html";
  bool saw_failure = false;
  // Each round fails one later write step, until a round ends before reaching the step chosen.
  // That round ran undisturbed and must succeed, so all steps are covered without knowing how many
  // there are.
  for (int step = 1;; ++step) {
    SCOPED_TRACE(step);
    // Stops the test if the rounds never run out of write steps.
    ASSERT_LT(step, 50);
    std::string path = "stale";
    platform::fs::testing::FailWriteStep(step);
    const bool prepared = PrepareSpecialPage(&path, "f0000009", false, true);
    const bool fault_fired = platform::fs::testing::WriteStepsTaken() >= step;
    // The fault is switched off before the checks, after the steps taken have been read, so that
    // it cannot reach into later file work.
    platform::fs::testing::FailWriteStep(0);
    if (!fault_fired) {
      EXPECT_TRUE(prepared);
      EXPECT_EQ(path, course.Folder() + "e0000009\\text.html");
      EXPECT_TRUE(std::filesystem::exists(page));
      break;
    }
    saw_failure = true;
    EXPECT_FALSE(prepared);
    EXPECT_EQ(path, "");
    EXPECT_FALSE(std::filesystem::exists(page));
  }
  // Without this, a loop whose very first round met no fault would pass with no failure tested.
  EXPECT_TRUE(saw_failure);
}

}  // namespace
