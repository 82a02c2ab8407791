/*
 * Runs the screen upkeep functions against a course folder on disk and a file cache: making a
 * learning-control file, renumbering goals and categories after a reorder, and clearing out what a
 * page no longer uses. RenumberTest and CleanTest hold the course, the cache and a recording
 * message UI as fixture members. Renumbering is checked on the cached control object, with no save
 * in between. The clean-up tests lay a folder out on disk, in some cases open and edit its page
 * through the cache, then run CleanScreenFolder and look at what is left. That order matters,
 * because the open page and the page on disk can differ and both decide which files stay.
 */
#include "markup/screenfiles/screenupkeep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "markup/screenfiles/filekinds.h"
#include "markup/screenfiles/htmlobj.h"
#include "markup/screenfiles/editor_services.h"
#include "markup/screenfiles/scnobj.h"
#include "tests/markup/markup_fakes.h"
#include "platform/ui/message_ui.h"
#include "tests/markup/screenfiles/hex_fixture.h"
#include "tests/storage/course_fixture.h"

namespace {

using vt_test::CourseFixture;

// The first letter decides: d or D gives the number in the digits, other letters give 0 whatever
// follows. A d id without a number, such as "dABC" or a bare "d", falls back to 1 and not to 0.
TEST(ScreenUpkeep, ScreenNumberOfId) {
  const struct {
    const char* id;
    int number;
  } cases[] = {
      {"d0000105", 105}, {"d0000012", 12}, {"D0000007", 7}, {"e0000001", 0},
      {"t0000003", 0},   {"TITLE", 0},     {"dABC", 1},     {"d", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(ScreenNumberOfId(c.id), c.number);
  }
}

// Comparing with bytes written by hand catches a format error that writing and reading through the
// same class would hide. The folder has to be made first, since the function does not create it.
TEST(ScreenUpkeep, NewControlFileMatchesHandWrittenBytes) {
  CourseFixture course;
  std::filesystem::create_directory(course / "d0000105");
  std::string path;
  ASSERT_TRUE(CreateScreenControlFile("d0000105", &path));
  EXPECT_EQ(path, course.Folder() + "d0000105\\frame.scn");
  EXPECT_EQ(vt_test::ReadFileBytes(course / "d0000105" / "frame.scn"),
            vt_test::HexFixture("frame_new_d0000105.scn.hex"));
}

// Complements the byte comparison by going through DScnObjC: the number from the id must come back
// as the frame's head_value, so "dABC" reads back as 1 and "e0000001" as 0. A new file also starts
// with status '1', one attempt and no answers.
TEST(ScreenUpkeep, NewControlFileNumbersAndReadsBack) {
  CourseFixture course;
  const struct {
    const char* id;
    int number;
  } cases[] = {{"d0000105", 105}, {"e0000001", 0}, {"dABC", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    std::filesystem::create_directory(course / c.id);
    ASSERT_TRUE(CreateScreenControlFile(c.id));
    DScnObjC scn;
    scn.SetId(c.id);
    ASSERT_TRUE(scn.Load());
    SCN_HEAD_INFO head;
    scn.GetHeadInfo(head);
    EXPECT_EQ(head.code, "jp000000000000");
    EXPECT_EQ(head.status, '1');
    SCN_FRAME_INFO frame;
    scn.GetFrameInfo(frame);
    EXPECT_EQ(frame.head_value, c.number);
    EXPECT_EQ(frame.attempts, 1);
    EXPECT_FALSE(scn.HasAnswers());
  }
}

TEST(ScreenUpkeep, NewControlFileInMissingFolderFails) {
  CourseFixture course;
  platform::ui::ScopedRecordingUi ui;
  // The old value shows that the path is filled in even when creation fails, so a caller can name
  // the file in its message but must not take a filled path for success.
  std::string path = "old";
  EXPECT_FALSE(CreateScreenControlFile("d0000999", &path));
  EXPECT_EQ(path, course.Folder() + "d0000999\\frame.scn");
  EXPECT_FALSE(std::filesystem::exists(course / "d0000999" / "frame.scn"));
}

// Positions 1 to 16 each have a flag of one character: 10 is '0', and 'a' to 'f' stand for 11 to
// 16. A position outside that range becomes 'x', and a character that is no flag gives position 0,
// so the two directions agree only within 1 to 16.
TEST(ScreenUpkeep, CategoryFlagsRoundTrip) {
  for (int position = 1; position <= 16; ++position) {
    SCOPED_TRACE(position);
    EXPECT_EQ(CategoryPositionOfFlag(CategoryFlagOfPosition(position)), position);
  }
  EXPECT_EQ(CategoryFlagOfPosition(10), '0');
  EXPECT_EQ(CategoryFlagOfPosition(11), 'a');
  EXPECT_EQ(CategoryFlagOfPosition(17), 'x');
  EXPECT_EQ(CategoryFlagOfPosition(0), 'x');
  // These sit at the edges: 'g' comes right after the last valid letter, 'A' shows that capitals
  // are not accepted, and 'x' is what an out-of-range position turns into.
  for (char other : {' ', 'x', 'g', 'A', '#'}) {
    SCOPED_TRACE(other);
    EXPECT_EQ(CategoryPositionOfFlag(other), 0);
  }
}

// Only the category flag differs between the items made here; it is the field that Columns reads
// back.
EXPANS_ITEM Expected(char category) {
  EXPANS_ITEM item;
  item.flag1 = category;
  item.text1 = "t";
  return item;
}

class RenumberTest : public ::testing::Test {
 protected:
  // The kinds must be registered before a test asks the cache for a control file, as SetColumns
  // does first.
  RenumberTest() { RegisterScreenFileKinds(cache); }

  // Gives d0000001 one list column and a click-answer column, each with the goals and the
  // categories given.
  void SetColumns(int goal_a, int goal_b, const std::string& categories) {
    auto scn = cache.GetAs<DScnObjC>(kFileKindControl, "d0000001");
    ASSERT_TRUE(scn);
    FDScnAnssC list;
    FDScnAnswerC column;
    column.FormatPtr()->goal_a = goal_a;
    column.FormatPtr()->goal_b = goal_b;
    for (char c : categories) column.AddExpected(Expected(c));
    list.AddCopy(&column);
    // The click column is copied once the goals and categories are in place, so both columns start
    // out equal and one expected string serves for both. Only its form code is then changed, to
    // mark it as the click answer.
    FDScnAnswerC click = column;
    click.FormatPtr()->form_code = AnswerKindToFileCode(kClickAnswerKind);
    scn->SetAnswers(&list, &click);
    // Clears the flag after the set-up, so that a later IsModified speaks for the renumbering
    // alone.
    scn->ClearModified();
  }

  // The goals and category flags of every column, as "a,b:flags" per column.
  std::vector<std::string> Columns() {
    // Reads the object in the cache and not the file, so changes that have not been saved are
    // seen.
    auto scn = cache.GetAs<DScnObjC>(kFileKindControl, "d0000001");
    FDScnAnssC list;
    std::unique_ptr<FDScnAnswerC> click;
    scn->GetAnswers(list, click);
    std::vector<std::string> out;
    auto describe = [&](const FDScnAnswerC& column) {
      std::string s = std::to_string(column.FormatPtr()->goal_a) + "," + std::to_string(column.FormatPtr()->goal_b) + ":";
      const FDScnExpAnssC* expected = column.GetExpectedList();
      for (int i = 0; i < expected->GetCount(); ++i) {
        EXPANS_ITEM item;
        expected->GetAt(i, &item);
        s += item.flag1;
      }
      out.push_back(s);
    };
    for (int i = 0; i < list.GetCount(); ++i) describe(*list.GetAt(i));
    // The click column comes last and only if there is one, so the result of SetColumns has two
    // entries, list column first.
    if (click) describe(*click);
    return out;
  }

  CourseFixture course;
  FFileManagerC cache;
  platform::ui::ScopedRecordingUi ui;
};

// An order lists old numbers by their new place. With category order {3, 1}, old 3 becomes 1, old
// 1 becomes 2 and old 2 is gone, so "312" turns into "12x". A goal that is gone becomes 0 and a
// category becomes 'x', while a blank flag and a negative goal stay as they are. In "moves into
// letters", old category 1 stands in eleventh place and so gets the flag 'a'.
TEST_F(RenumberTest, GoalsAndCategoriesFollowTheNewOrders) {
  const struct {
    const char* name;
    int goal_a, goal_b;
    std::string categories;
    std::vector<int> goal_order, category_order;
    std::string expected;
  } cases[] = {
      {"swap", 1, 2, "12 x", {2, 1}, {2, 1}, "2,1:21 x"},
      {"dropped goal and category", 3, 1, "312", {1, 2}, {3, 1}, "0,1:12x"},
      {"empty orders", 2, 0, "190af ", {}, {}, "0,0:xxxxx "},
      {"ten and beyond", 0, 0, "0abf", {}, {11, 10, 16, 12}, "0,0:2143"},
      {"moves into letters", 1, 0, "1", {1}, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 1}, "1,0:a"},
      {"negative goal stays", -1, 1, "", {1}, {}, "-1,1:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetColumns(c.goal_a, c.goal_b, c.categories);
    RenumberGoalsAndCategories(cache, "d0000001", c.goal_order, c.category_order);
    EXPECT_EQ(Columns(), (std::vector<std::string>{c.expected, c.expected}));
    // Holds for the last case too, where no goal or flag changes: a renumbered file counts as
    // modified whether or not its values differ.
    EXPECT_TRUE(cache.Find(kFileKindControl, "d0000001")->IsModified());
  }
}

// Empty orders would turn these goals into 0 and the flags into 'x', so unchanged columns prove
// that nothing was renumbered. A screen without a control file must not leave an entry in the
// cache either.
TEST_F(RenumberTest, SpecialPagesAndMissingFilesAreLeftAlone) {
  SetColumns(1, 2, "12");
  RenumberGoalsAndCategories(cache, "t0000001", {}, {});
  RenumberGoalsAndCategories(cache, "e0000001", {}, {});
  RenumberGoalsAndCategories(cache, "d0000777", {}, {});
  EXPECT_FALSE(cache.Find(kFileKindControl, "d0000001")->IsModified());
  EXPECT_EQ(cache.Find(kFileKindControl, "d0000777"), nullptr);
  EXPECT_EQ(Columns(), (std::vector<std::string>{"1,2:12", "1,2:12"}));
}

// The hand-written screen folder tests/markup/screenfiles/data/cleanscreen copied into the course as a screen,
// with a new learning-control file. Its page refers to obj00001.png (on disk as obj00001.PNG),
// obj00002.png (beside obj00002.wmf), obj00004.png (beside the drawing obj00004.ils) and
// ../common/pic.gif; its message file to msg00001.gif. obj00003.ils, obj00005.gif and
// obj00006.gif are used by nothing; guidance.txt and sub\keep.png stand beside them.
class CleanTest : public ::testing::Test {
 protected:
  // The services object is declared before the scoped one that takes its address, so it is built
  // first and destroyed last. Keep the two members in that order.
  CleanTest() : scoped_services(&services) { RegisterScreenFileKinds(cache); }

  // Copies the folder in as screen `id`; `page_extra` goes in front of the page's "</BODY>";
  // `status` 0 leaves the learning-control file out.
  void AddScreen(const std::string& id, char status = '1', const std::string& page_extra = "") {
    std::filesystem::copy(vt_test::DataFile("cleanscreen"), course / id, std::filesystem::copy_options::recursive);
    if (!page_extra.empty()) {
      std::string page = vt_test::ReadFileBytes(course / id / "text.html");
      // The page must contain "</BODY>" in capitals: if find fails, insert gets npos and throws.
      page.insert(page.find("</BODY>"), page_extra + "\r\n");
      vt_test::WriteFileBytes(course / id / "text.html", page);
    }
    if (status == 0) return;
    // Needs the folder that the copy above has made. The new file starts with status '1', so it is
    // loaded again and saved with the status the test asks for.
    ASSERT_TRUE(CreateScreenControlFile(id));
    DScnObjC scn;
    scn.SetId(id);
    ASSERT_TRUE(scn.Load());
    SCN_HEAD_INFO head;
    scn.GetHeadInfo(head);
    head.status = status;
    scn.SetHeadInfo(head);
    ASSERT_TRUE(scn.Save());
  }

  // Directory order is not specified, hence the sort. Subfolders are listed by name but not
  // entered, so "sub" says nothing about the file inside it.
  std::vector<std::string> Names(const std::string& id) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(course / id)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  CourseFixture course;
  FFileManagerC cache;
  platform::ui::ScopedRecordingUi ui;
  // Message texts come from the screens' own message files.
  EditorMarkupServices services{""};
  markup_test::ScopedMarkupServices scoped_services;
};

TEST_F(CleanTest, FolderKeepsExactlyWhatThePageUses) {
  AddScreen("d0000050");
  const std::string page_before = vt_test::ReadFileBytes(course / "d0000050" / "text.html");
  // The stale entry shows that the list is replaced and not added to.
  StringList other = {"stale"};
  CleanScreenFolder(cache, "d0000050", false, &other);
  EXPECT_EQ(Names("d0000050"),
            (std::vector<std::string>{"frame.scn", "guidance.txt", "kr.msg", "msg00001.gif", "obj00001.png",
                                      "obj00002.png", "obj00002.wmf", "obj00004.ils", "obj00004.png", "sub",
                                      "text.html"}));
  // The content is the file's old name, which proves that the file on disk was renamed to the
  // spelling the page uses and not replaced by another.
  EXPECT_EQ(vt_test::ReadFileBytes(course / "d0000050" / "obj00001.png"), "obj00001.PNG");
  EXPECT_TRUE(std::filesystem::exists(course / "d0000050" / "sub" / "keep.png"));
  EXPECT_EQ(vt_test::ReadFileBytes(course / "d0000050" / "text.html"), page_before);
  // The page's "../common/pic.gif" lies outside the screen folder, so it is reported relative to
  // the course folder, with a backslash.
  EXPECT_EQ(other, (StringList{"common\\pic.gif"}));
  EXPECT_EQ(cache.GetCount(), 0) << "what the clean-up loaded is closed again";
  EXPECT_TRUE(ui.boxes().empty());
}

// With the flag set, guidance.txt goes from an ordinary screen, but a screen with status 2 loses
// it only if its page has the password form. A missing control file is treated like status 2.
// Start and end pages keep the file in both rows, with the form and without.
TEST_F(CleanTest, GuidanceFileFollowsTheScreenKind) {
  const std::string pass_form = "<FORM NAME=\"pass\" onSubmit=\"return decisionAnswer(0)\"></FORM>";
  const struct {
    const char* name;
    const char* id;
    char status;  // 0: no learning-control file
    bool pass;
    bool guidance;
    bool kept;
  } cases[] = {
      {"flag clear", "d0000061", '1', false, false, true},
      {"ordinary screen", "d0000062", '1', false, true, false},
      {"status 2 without password form", "d0000063", '2', false, true, true},
      {"status 2 with password form", "d0000064", '2', true, true, false},
      {"no control file, no password form", "d0000065", 0, false, true, true},
      {"no control file, password form", "d0000066", 0, true, true, false},
      {"start page", "t0000067", '1', true, true, true},
      {"end page", "e0000068", '1', false, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AddScreen(c.id, c.status, c.pass ? pass_form : "");
    CleanScreenFolder(cache, c.id, c.guidance);
    EXPECT_EQ(std::filesystem::exists(course / c.id / "guidance.txt"), c.kept);
    // Unused pictures go in every row, so a kept guidance.txt does not come from a clean-up that
    // stopped early.
    EXPECT_FALSE(std::filesystem::exists(course / c.id / "obj00005.gif"));
  }
  EXPECT_EQ(cache.GetCount(), 0);
}

// The author may clean a screen whose page is open with unsaved edits and then close it without
// saving: the page on disk is the one that stays, so nothing it names may go.
TEST_F(CleanTest, FilesOfTheSavedPageSurviveUnsavedEdits) {
  AddScreen("d0000050");
  const std::string page_before = vt_test::ReadFileBytes(course / "d0000050" / "text.html");
  const std::shared_ptr<DHtmlObjC> page = cache.GetAs<DHtmlObjC>(kFileKindPage, "d0000050");
  ASSERT_TRUE(page);
  MLManagerC* ml = page->GetML();
  TAG_NODE* form = page->FindAnswerForm(page->GetBodyNode());
  ASSERT_NE(form, nullptr);
  // The edit drops the frame of obj00002.png and adds one showing obj00006.gif.
  TAG_NODE* dropped = form->children[1].get();
  // The frame is picked by its place in the form, so its id is checked first: a changed fixture
  // page then fails here and does not lose some other node.
  ASSERT_EQ(ml->GetAttribute(dropped, "ID"), "obj00002");
  ml->DeleteChildren(dropped);
  ml->UnwrapNode(dropped);
  // The added picture is named only by the tree and the dropped one only by the file on disk. Both
  // must survive, so the clean-up has to use the two sets together.
  TAG_NODE* added = ml->InsertTag(form, "IMG", -1, 0);
  ml->SetAttribute(added, "SRC", 1, "obj00006.gif", 1);
  ASSERT_TRUE(page->IsModified());

  CleanScreenFolder(cache, "d0000050", false);
  EXPECT_EQ(Names("d0000050"),
            (std::vector<std::string>{"frame.scn", "guidance.txt", "kr.msg", "msg00001.gif", "obj00001.png",
                                      "obj00002.png", "obj00002.wmf", "obj00004.ils", "obj00004.png", "obj00006.gif",
                                      "sub", "text.html"}));
  EXPECT_EQ(cache.Find(kFileKindPage, "d0000050"), page) << "the open page stays open";
  EXPECT_TRUE(page->IsModified()) << "and its edits stay unsaved";
  EXPECT_EQ(vt_test::ReadFileBytes(course / "d0000050" / "text.html"), page_before);

  // The edits are discarded: every file the saved page names is still there, as it names it.
  cache.DiscardAll();
  // A separate object reads the page from disk, so the check does not depend on anything the cache
  // held.
  DHtmlObjC saved;
  saved.SetId("d0000050");
  ASSERT_TRUE(saved.Load());
  StringList referenced;
  ASSERT_TRUE(saved.GetML()->ListReferencedFiles(referenced, "d0000050"));
  for (const std::string& name : referenced) {
    SCOPED_TRACE(name);
    // Names that start with "../" point outside the folder and cannot be in its listing. The
    // others are compared with exact case, so obj00001.png passes only because of the rename.
    if (name.rfind("../", 0) == 0) continue;
    const std::vector<std::string> names = Names("d0000050");
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end());
  }
}

// A page open in the cache and saved: the clean-up trusts the tree for what the file refers to only
// while the file is the one the save wrote. The edit drops the frame of obj00002.png and adds one
// showing obj00006.gif.
TEST_F(CleanTest, SavedPageIsReadAgainOnlyWhenTheFileChangedAfterTheSave) {
  const struct Case {
    const char* name;
    const char* disk;  // what someone else writes over the saved file; null for nothing
    bool folder_unchanged;
    // Not looked at in the broken case, which leaves the loop body before that check.
    bool keeps_dropped;
  } cases[] = {
      {"the file as saved", nullptr, false, false},
      {"broken after the save", "<HTML><BODY><!-- never closed", true, true},
      {"the page before the edit put back", "", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string id = "d0000050";
    // The cases share one id. Without this removal the copy in AddScreen would fail on existing
    // files, and without the discard the cache could hand back the page of the case before.
    std::filesystem::remove_all(course / id);
    cache.DiscardAll();
    AddScreen(id);
    const std::string page_before = vt_test::ReadFileBytes(course / id / "text.html");
    const std::shared_ptr<DHtmlObjC> page = cache.GetAs<DHtmlObjC>(kFileKindPage, id);
    ASSERT_TRUE(page);
    MLManagerC* ml = page->GetML();
    TAG_NODE* form = page->FindAnswerForm(page->GetBodyNode());
    ASSERT_NE(form, nullptr);
    TAG_NODE* dropped = form->children[1].get();
    ASSERT_EQ(ml->GetAttribute(dropped, "ID"), "obj00002");
    ml->DeleteChildren(dropped);
    ml->UnwrapNode(dropped);
    TAG_NODE* added = ml->InsertTag(form, "IMG", -1, 0);
    ml->SetAttribute(added, "SRC", 1, "obj00006.gif", 1);
    ASSERT_TRUE(page->Save());
    ASSERT_TRUE(page->IsAsSaved());
    if (c.disk != nullptr) {
      vt_test::WriteFileBytes(course / id / "text.html", *c.disk != '\0' ? std::string(c.disk) : page_before);
      EXPECT_FALSE(page->IsAsSaved());
    }
    // Taken after the file was overwritten, just before the clean-up, so a difference can only
    // come from the clean-up.
    const std::vector<std::string> before = Names(id);

    CleanScreenFolder(cache, id, false);
    const std::vector<std::string> after = Names(id);
    auto has = [&after](const char* name) { return std::find(after.begin(), after.end(), name) != after.end(); };
    if (c.folder_unchanged) {
      EXPECT_EQ(after, before);
      continue;
    }
    EXPECT_TRUE(has("obj00006.gif")) << "the tree uses it";
    EXPECT_FALSE(has("obj00005.gif")) << "nothing uses it";
    // After a plain save neither tree nor file names obj00002.png, so it goes. With the earlier
    // page put back, the file names it again and it stays.
    EXPECT_EQ(has("obj00002.png"), c.keeps_dropped);
  }
}

// The page in the cache is intact and the guidance flag is set, yet nothing is removed: the open
// tree alone is not enough to decide what is unused when the file on disk cannot be read.
TEST_F(CleanTest, UnreadableSavedPageLeavesTheFolderAlone) {
  AddScreen("d0000050");
  const std::vector<std::string> before = Names("d0000050");
  const std::shared_ptr<DHtmlObjC> page = cache.GetAs<DHtmlObjC>(kFileKindPage, "d0000050");
  ASSERT_TRUE(page);
  // Someone else broke the file on disk after the page was opened.
  vt_test::WriteFileBytes(course / "d0000050" / "text.html", "<HTML><BODY><!-- never closed");
  CleanScreenFolder(cache, "d0000050", true);
  EXPECT_EQ(Names("d0000050"), before);
}

// The list is emptied even when there is no page, so a caller never sees entries from an earlier
// run. The folder must not be created as a side effect.
TEST_F(CleanTest, MissingPageChangesNothing) {
  StringList other = {"stale"};
  CleanScreenFolder(cache, "d0000077", true, &other);
  EXPECT_TRUE(other.empty());
  EXPECT_EQ(cache.GetCount(), 0);
  EXPECT_FALSE(std::filesystem::exists(course / "d0000077"));
}

}  // namespace
