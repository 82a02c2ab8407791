// What the layout base does beyond answering about its frame: the outline and its geometry, the
// outline styles of the kinds, removing editing objects, moving a new frame to the visible
// corner, the background sound, the media file dialog, the placement of chosen media files into
// the course, importing the files of click areas, and the context menus by kind.
#include <gtest/gtest.h>

#include "content/drawing/illustcore.h"
#include "content/drawing/sdoframe.h"
#include "content/drawing/sdorubber.h"
#include "core/appenv.h"
#include "core/clickarea.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "screen/layoutrules.h"
#include "screen_support.h"
#include "screendoc_support.h"
#include "tests/support/gfx_support.h"

namespace {

using platform::text::Sjis;
using namespace platform::ui;
using screen_test::FakeView;
using screen_test::ScreenTree;
using screen_test::ScriptedContentDialogs;
using screen_test::InstalledContentDialogs;
using screen_test::ScriptedScreenDialogs;
using screen_test::StandInFrame;
using screen_test::StandInKinds;
using screen_test::TempCourse;

// Outlines measure their labels: in the project's fonts, chosen before any test uses a font.
class ProjectFonts : public ::testing::Environment {
 public:
  void SetUp() override { vt_test::UseProjectFonts(); }
};
// Registered during static initialization, before the test run starts. googletest owns the
// environment and deletes it; the variable exists only to make the call happen.
const auto* const kProjectFonts = ::testing::AddGlobalTestEnvironment(new ProjectFonts);

// A view that records its object lists and can be put in drawing-frame editing.
class ListingView : public FakeView {
 public:
  // Appends without looking for duplicates, so an object listed twice shows up as a second entry
  // in the tests.
  void AddToList(SDOSuperC* object, int) override { listed.push_back(object); }
  // Erases each entry equal to the object and does nothing if there is none.
  void RemoveFromList(SDOSuperC* object, int) override { std::erase(listed, object); }
  bool IsEditMode(int mode) const override { return mode == edit_mode; }
  std::vector<SDOSuperC*> listed;
  int edit_mode = 0;
};

// A tree whose view lists objects.
struct ListingTree : ScreenTree {
  // The body runs after the base tree and the listing member are constructed, so both the root
  // layout and the view exist when they are connected.
  ListingTree() { root->GetLayout()->SetView(&listing); }
  ListingView listing;
};

TEST(LayoutOutline, CoversTheFrameAndForTheRootThePage) {
  StandInKinds kinds;
  ScreenTree tree;
  ListingView view;
  StandInFrame* picture = tree.Add(kFramePicture, {10, 20, 110, 70});
  picture->SetBackColor(1, RGB(9, 8, 7));
  DScnLayoutC* layout = picture->GetLayout();
  layout->SetView(&view);
  // The view set on the layout is no substitute for the argument: a null view makes no outline.
  layout->UpdateOutline(nullptr);
  EXPECT_TRUE(layout->GetObjects().empty()) << "nothing without a view";
  layout->UpdateOutline(&view);
  ASSERT_EQ(layout->GetObjects().size(), 1u);
  auto* outline = dynamic_cast<SDOFrameC*>(layout->GetObjects()[0]);
  ASSERT_NE(outline, nullptr);
  // The points are in the frame's own coordinates: 110 - 10 = 100 wide and 70 - 20 = 50 high. The
  // first point is repeated at the end to close the line.
  EXPECT_EQ(outline->GetPoints(), (std::vector<VPoint>{{0, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 0}}));
  int fill_on = 0;
  COLORREF fill = 0;
  // Null pointers stand for the parts of the style that aren't asked for. Both outputs start at 0,
  // so the 1 and the colour must come from the outline.
  outline->GetStyle(nullptr, nullptr, nullptr, &fill_on, &fill);
  EXPECT_EQ(fill_on, 1);
  EXPECT_EQ(fill, RGB(9, 8, 7));
  EXPECT_EQ(outline->GetOutlineFlag(), 1);
  EXPECT_EQ(view.listed, std::vector<SDOSuperC*>{outline});
  EXPECT_EQ(layout->IndexOfObject(outline), 0);

  // Again: the same outline, listed once.
  layout->UpdateOutline(&view);
  ASSERT_EQ(layout->GetObjects().size(), 1u);
  // The pointer is compared as well as the count: an update has to reuse the outline, not replace
  // it.
  EXPECT_EQ(layout->GetObjects()[0], outline);
  EXPECT_EQ(view.listed.size(), 1u);
  // Invalidating takes the outline off the view's list, which is what lets the next update list it
  // again without a double entry.
  layout->InvalidateObjects();
  EXPECT_TRUE(view.listed.empty());
  layout->UpdateOutline(&view);
  EXPECT_EQ(view.listed.size(), 1u) << "an invalidated outline is listed again";

  // The flag decides about the outline: false spares it, true removes it and takes it off the
  // view's list too.
  layout->RemoveObjects(false);
  EXPECT_EQ(layout->GetObjects().size(), 1u) << "the outline stays";
  layout->RemoveObjects(true);
  EXPECT_TRUE(layout->GetObjects().empty());
  EXPECT_TRUE(view.listed.empty());

  // The root's outline covers the page: 800 x 600 and the margin under it.
  tree.root->SetRect(nullptr, 0, 0, 0, 0);
  DScnLayoutC* root_layout = tree.root->GetLayout();
  root_layout->SetView(&view);
  root_layout->UpdateOutline(&view);
  ASSERT_EQ(root_layout->GetObjects().size(), 1u);
  // The height is 600 plus a margin of 20. The root's rectangle was just emptied, so the size
  // can't come from there.
  EXPECT_EQ(root_layout->GetObjects()[0]->GetBoundRect(), (VRect{0, 0, 800, 620}));
  // The view is declared after the tree and so is destroyed before it; the outline is removed
  // while the view that lists it still exists.
  root_layout->RemoveObjects(true);
}

TEST(LayoutOutline, KindsLabelTheirOutline) {
  struct Case {
    int kind;
    // Counted from 0, while labels count from 1, so position 1 gives number 2. At -1 the label has
    // no number, and the message and password areas have none at any position listed here.
    int position;
    bool styled;
    int fill_on;
    std::string label;
  };
  const Case cases[] = {
      {kFramePicture, 0, true, 0, Sjis("画像1")},
      {kFramePicture, 1, true, 0, Sjis("画像2")},
      {kFramePicture, -1, true, 0, Sjis("画像")},
      {kFrameMovie, 2, true, 1, Sjis("動画3")},
      {kFrameSound, 0, true, 1, Sjis("音1")},
      {kFrameApplet, 0, true, 0, Sjis("Javaｱﾌﾟﾚｯﾄ1")},
      {kFrameWebArea, 0, true, -1, Sjis("Web領域 1")},
      {kFrameWebArea, -1, true, -1, Sjis("Web領域")},
      {kFrameMessage, 0, true, 0, Sjis("ﾒｯｾｰｼﾞ領域")},
      {kFramePassword, 3, true, 0, Sjis("ﾊﾟｽﾜｰﾄﾞ領域")},
      {kFrameText, 0, false, 0, ""},
      {kFrameDrawing, 0, false, 0, ""},
      {kFrameAnswer, 0, false, 0, ""},
      {5, 0, false, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " at " << c.position);
    // No row expects -2, so even the -1 of the web area must have been written by the call.
    int fill_on = -2;
    std::string label;
    EXPECT_EQ(GetKindOutlineStyle(c.kind, c.position, fill_on, label), c.styled);
    // For a kind without a style only the false result counts; the fill and label in its row are
    // fillers that are not compared.
    if (!c.styled) continue;
    EXPECT_EQ(fill_on, c.fill_on);
    EXPECT_EQ(label, c.label);
  }

  // The second picture of a screen, after a text frame, is numbered among the pictures.
  StandInKinds kinds;
  ScreenTree tree;
  ListingView view;
  tree.Add(kFrameText);
  tree.Add(kFramePicture);
  StandInFrame* second = tree.Add(kFramePicture);
  // The background colour makes the outline filled at first, so the check below can show that the
  // picture's style switches the fill off.
  second->SetBackColor(1, RGB(1, 1, 1));
  DScnLayoutC* layout = second->GetLayout();
  layout->SetView(&view);
  layout->UpdateOutline(&view);
  // Works on the outline that UpdateOutline has just made, so it has to come second.
  layout->StyleKindOutline();
  auto* outline = dynamic_cast<SDOFrameC*>(layout->GetObjects()[0]);
  ASSERT_NE(outline, nullptr);
  // This picture is the third frame of the screen but the second picture: index 1 among the
  // pictures gives number 2, where counting all frames would give 3.
  EXPECT_EQ(outline->GetLabel(), Sjis("画像2"));
  // Starts at 1 so that the expected 0 can't be a leftover.
  int fill_on = 1;
  outline->GetStyle(nullptr, nullptr, nullptr, &fill_on, nullptr);
  EXPECT_EQ(fill_on, 0);
  layout->RemoveObjects(true);
}

TEST(LayoutBase, MovesANewFrameToTheVisibleCorner) {
  StandInKinds kinds;
  ScreenTree tree;
  StandInFrame* frame = tree.Add(kFrameDrawing, {100, 100, 150, 130});
  // Scrolling moves the view's top left corner away from the logical origin.
  tree.coords.SetScrollPos(30, 40);
  const VPoint corner = tree.coords.DPtoLPPoint(0, 0);
  // Guards the test itself: with the corner still at 0,0, a move to the page's origin would pass
  // as well.
  ASSERT_NE(corner, (VPoint{0, 0}));
  frame->GetLayout()->MoveFrameToViewOrigin(&tree.view, frame);
  // Only the place changes. The size stays 150 - 100 = 50 by 130 - 100 = 30.
  EXPECT_EQ(frame->GetRect(), (VRect{corner.x, corner.y, corner.x + 50, corner.y + 30}));
}

TEST(LayoutBase, BackgroundSoundMarksTheScreenAfterAChange) {
  TempCourse course;
  course.WriteScreen("d0000001", screen_test::kPlainPage, screen_test::kNewScreenScnHex);
  StandInKinds kinds;
  ScreenTree tree;
  DScnLayoutC* layout = tree.root->GetLayout();
  // Has to run before the scripted dialogs are installed below; without dialogs the edit reports
  // false.
  EXPECT_FALSE(layout->EditBackgroundSound(&tree.view)) << "no dialogs";
  ScriptedContentDialogs content;
  InstalledContentDialogs installed(&content);
  content.sound_ok = false;
  EXPECT_FALSE(layout->EditBackgroundSound(&tree.view));
  // The dialog did run, but a refused one must not mark the screen as modified.
  EXPECT_EQ(content.sound_runs, 1);
  EXPECT_EQ(tree.screen.modified, 0);
  content.sound_ok = true;
  content.sound_file = "http://example.com/bgm.mid";
  EXPECT_TRUE(layout->EditBackgroundSound(&tree.view));
  EXPECT_EQ(tree.screen.modified, 1);
  MEDIA_PLAY_INFO sound;
  // Read back from the page of the screen, which shows that the choice got beyond the dialog and
  // into the document.
  course.Page("d0000001")->GetBgSound(sound);
  EXPECT_EQ(sound.file, "http://example.com/bgm.mid");
}

TEST(LayoutBase, TheMediaDialogByKindAndItsFolder) {
  screen_test::ScopedEditorSettings settings("[System]\r\nDefaultObjDir=C:\\media\r\n");
  platform::ui::ScopedRecordingUi ui;
  StandInKinds kinds;
  ScreenTree tree;
  DScnLayoutC* layout = tree.root->GetLayout();
  ScriptedScreenDialogs dialogs;
  struct Case {
    int kind;
    std::string filter;
    const char* extension;
  };
  const Case cases[] = {
      {3, Sjis("画像、写真(*.png,*.jpg,*.gif,*.wmf,*.emf)|*.png;*.jpg;*.jpeg;*.gif;*.wmf;*.emf|すべてのﾌｧｲﾙ (*.*)|*.*||"),
       ".bmp"},
      {4, Sjis("動画 (*.avi,*.mpg,*.mov,*.gif,*.eva,*.swf,*.wmv)|*.avi;*.mpg;*.mpeg;*.mov;*.gif;*.eva;*.swf;*.wmv|"
               "すべてのﾌｧｲﾙ (*.*)|*.*||"),
       ".avi"},
      {6, Sjis("音 (*.wav,*.aiff,*.au,*.snd,*midi,*.ra)|*.wav;*.aif;*.aiff;*.au;*.snd;*.mid;*.midi;*.ra;*.ram;*.rm|"
               "すべてのﾌｧｲﾙ (*.*)|*.*||"),
       ".wav"},
  };
  // A cancelled dialog still records what it was opened with, so filter, extension and folder can
  // be checked without choosing a file.
  dialogs.file_ok = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // An arbitrary start value: finding 7 again shows that cancelling leaves the caller's choice
    // alone.
    int choice = 7;
    EXPECT_EQ(layout->ChooseObjectFile(c.kind, "", choice), "");
    EXPECT_EQ(dialogs.file_filter, c.filter);
    EXPECT_EQ(dialogs.file_extension, c.extension);
    EXPECT_EQ(dialogs.file_folder, "C:\\media\\");
    EXPECT_EQ(choice, 7) << "cancelled: nothing changes";
  }
  // Cancelling leaves the stored folder as it was. It is kept without the closing separator that
  // the dialog's folder gets.
  EXPECT_EQ(GetAppEnv().GetDefaultObjDir(), "C:\\media");
  int choice = 7;
  EXPECT_EQ(layout->ChooseObjectFile(5, "", choice), "");
  EXPECT_EQ(layout->ChooseObjectFile(0, "", choice), "");
  // The three runs come from the loop above; kinds 5 and 0 return an empty name without adding
  // one.
  EXPECT_EQ(dialogs.file_made, 3) << "other kinds open no dialog";

  dialogs.file_ok = true;
  dialogs.file_chosen = "C:\\pictures\\cat.png";
  dialogs.file_copy_choice = -1;
  EXPECT_EQ(layout->ChooseObjectFile(3, "", choice), "C:\\pictures\\cat.png");
  // The dialog's copy choice is handed back through the reference, here replacing the 7.
  EXPECT_EQ(choice, -1);
  EXPECT_EQ(GetAppEnv().GetDefaultObjDir(), "C:\\pictures") << "the chosen folder is remembered";
  EXPECT_TRUE(ui.boxes().empty());

  // The dialog opens in the folder with one separator of its own: "表" ends in the byte 0x5C,
  // which is no separator.
  dialogs.file_ok = false;
  const std::string hyo = Sjis("表");
  struct FolderRow {
    std::string stored, shown;
  };
  // In the first row a plain comparison of the last byte would take the half of a character for a
  // separator and add none. The second row is the ordinary case.
  for (const FolderRow& row : {FolderRow{"C:\\" + hyo, "C:\\" + hyo + "\\"}, FolderRow{"C:\\media", "C:\\media\\"}}) {
    SCOPED_TRACE(row.stored);
    GetAppEnv().SetDefaultObjDir(row.stored);
    EXPECT_EQ(layout->ChooseObjectFile(3, "", choice), "");
    EXPECT_EQ(dialogs.file_folder, row.shown);
  }
}

// Where a chosen file ends up: copy choice x where the source lies x whether the target exists x
// the answer to the overwrite question.
class MediaPlacementTest : public ::testing::Test {
 protected:
  // Each file gets its own content, so the bytes found at a target tell which source they were
  // copied from. The members are declared further down but are constructed before this body runs.
  MediaPlacementTest() {
    vt_test::WriteFileBytes(outside.path() / "pic.png", "outside");
    vt_test::WriteFileBytes(outside.path() / "猫.png", "japanese outside");
    vt_test::WriteFileBytes(course.NativeFolder() / "d0000002" / "pic.png", "other screen");
    vt_test::WriteFileBytes(course.NativeFolder() / "d0000001" / "own.png", "own");
    vt_test::WriteFileBytes(course.NativeFolder() / "common" / "犬.png", "japanese common");
  }
  // A file outside the course, named natively (UTF-8).
  std::string Outside(const std::string& name) { return vt_test::InternalPath(outside.path() / name); }
  // Adds no separator, so the course folder has to end in one. The result is an internal path with
  // backslashes, while Read takes a path relative to the native folder.
  std::string InCourse(const std::string& path) { return course.Folder() + path; }
  std::string Read(const std::string& relative) { return vt_test::ReadFileBytes(course.NativeFolder() / relative); }

  // googletest makes a new fixture for each test, so files changed by one test don't reach the
  // other.
  TempCourse course;
  vt_test::TempDir outside;
};

TEST_F(MediaPlacementTest, DecisionTable) {
  struct Case {
    const char* name;
    std::string source;
    // 1 copies into the screen's folder, 0 into the common folder, and -1 uses the file where it
    // is. A file in another screen's folder is the exception: even with -1 it is copied into this
    // screen's folder.
    int choice;
    const char* existing;  // written at the screen's or common target first; null for none
    int answer;            // to the overwrite question; 0 for none asked
    bool placed;
    std::string target;  // a new name "obj%05d" when it ends in "obj"
    const char* target_content;
    std::vector<std::string> boxes;
  };
  const std::string overwrite_screen =
      Sjis("既に") + "pic.png" + Sjis("は") + "d0000001" + Sjis("に同じファイル名のファイルがあります。\n上書きしますか？");
  // Expected only for the common file, which is used in place and keeps its name. The Japanese
  // name from outside brings no box, because the copy gets a new name.
  const std::string warning = Sjis("日本語のファイル名では正しく表示されない場合があります。\n"
                                   "半角英数のファイル名に変えるか、半角英数名のファイルを指定してください。");
  // No still counts as placed: the caller gets the target's path, but the old content stays.
  // Cancel is the answer that makes the call fail. A file already in the screen's own folder is
  // returned as it is, without an overwrite question about itself.
  const Case cases[] = {
      {"outside, screen folder", Outside("pic.png"), 1, nullptr, 0, true, InCourse("d0000001\\pic.png"), "outside", {}},
      {"outside, common", Outside("pic.png"), 0, nullptr, 0, true, InCourse("common\\pic.png"), "outside", {}},
      {"outside, where it is", Outside("pic.png"), -1, nullptr, 0, true, Outside("pic.png"), nullptr, {}},
      {"existing, Yes", Outside("pic.png"), 1, "old", IDYES, true, InCourse("d0000001\\pic.png"), "outside",
       {overwrite_screen}},
      {"existing, No", Outside("pic.png"), 1, "old", IDNO, true, InCourse("d0000001\\pic.png"), "old",
       {overwrite_screen}},
      {"existing, Cancel", Outside("pic.png"), 1, "old", IDCANCEL, false, "", "old", {overwrite_screen}},
      {"other screen, where it is", InCourse("d0000002\\pic.png"), -1, nullptr, 0, true,
       InCourse("d0000001\\pic.png"), "other screen", {}},
      {"other screen, common", InCourse("d0000002\\pic.png"), 0, nullptr, 0, true, InCourse("common\\pic.png"),
       "other screen", {}},
      {"own folder", InCourse("d0000001\\own.png"), 1, nullptr, 0, true, InCourse("d0000001\\own.png"), nullptr, {}},
      {"common, Japanese name", InCourse(Sjis("common\\犬.png")), 1, nullptr, 0, true, InCourse(Sjis("common\\犬.png")),
       nullptr, {warning}},
      {"outside, Japanese name", Outside("猫.png"), 1, nullptr, 0, true, InCourse("d0000001\\obj"),
       "japanese outside", {}},
      {"no source", "", 1, nullptr, 0, false, "", nullptr, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    course.ui.Clear();
    // A copy left by an earlier row would raise an overwrite question that this row doesn't
    // expect. Removing a file that doesn't exist is no error.
    std::filesystem::remove(course.NativeFolder() / "d0000001" / "pic.png");
    for (const auto& entry : std::filesystem::directory_iterator(course.NativeFolder() / "d0000001")) {
      // Found by prefix, since the number in a generated name isn't known here. The fixture's
      // own.png doesn't match and stays.
      if (entry.path().filename().string().starts_with("obj")) std::filesystem::remove(entry.path());
    }
    std::filesystem::remove_all(course.NativeFolder() / "common" / "pic.png");
    // The rows with an existing file have choice 1, so the screen's folder is where their target
    // lies.
    if (c.existing != nullptr) vt_test::WriteFileBytes(course.NativeFolder() / "d0000001" / "pic.png", c.existing);
    if (c.answer != 0) course.ui.QueueAnswer(c.answer);
    std::string target = "unset";
    EXPECT_EQ(PlaceMediaFile(c.source, c.choice, "d0000001", true, target), c.placed);
    // The 9 characters after "obj" are five digits and the four of ".png", as in obj00001.png.
    if (c.placed && c.target.ends_with("obj")) {
      EXPECT_TRUE(target.starts_with(c.target) && target.ends_with(".png") && target.size() == c.target.size() + 9)
          << target;
    } else if (c.placed) {
      EXPECT_EQ(target, c.target);
    }
    if (c.target_content != nullptr) {
      // After Cancel there is no target to read, so the file in the way is checked instead: it
      // must still hold "old".
      const std::string where = c.placed ? target : InCourse("d0000001\\pic.png");
      std::string bytes;
      EXPECT_TRUE(platform::fs::ReadFileBytes(where, bytes));
      EXPECT_EQ(bytes, c.target_content);
    }
    std::vector<std::string> boxes;
    for (const auto& box : course.ui.boxes()) boxes.push_back(box.text);
    // The whole list is compared, so an unexpected extra box fails a row just as a missing one
    // does.
    EXPECT_EQ(boxes, c.boxes);
  }
  // Two rows copied from this file, so it must have been copied and not moved.
  EXPECT_EQ(Read("d0000002/pic.png"), "other screen") << "the source stays";
  EXPECT_FALSE(std::filesystem::exists(course.NativeFolder() / "d0000001" / "犬.png")) << "used in place";
}

TEST_F(MediaPlacementTest, ClickAreaFilesAreImportedAllOrNothing) {
  StandInKinds kinds;
  ScreenTree tree;
  StandInFrame* picture = tree.Add(kFramePicture);
  // The copy flag takes the place of the copy choice in the table above: 1 for the screen's
  // folder, 0 for the common one.
  auto action = [](const std::string& file, int copy) {
    ClickAreaInfoC info(1);
    info.SetOption(3);
    info.SetObjectFile(file, 0, 1);
    info.SetCopyFlag(copy);
    return info;
  };
  // An area whose action names no file. It has to pass through the import and keep its place among
  // the others.
  ClickAreaInfoC answer_text(1);
  answer_text.SetOption(1);
  DScnLayoutC* layout = picture->GetLayout();

  // The second file meets an existing target and the author cancels: nothing changes.
  vt_test::WriteFileBytes(course.NativeFolder() / "common" / "pic.png", "old");
  course.ui.QueueAnswer(IDCANCEL);
  // The file own.png already lies in the screen's folder and raises no question, so the queued
  // Cancel meets the second file. Although the first was fine, no area may be added.
  EXPECT_FALSE(layout->ImportClickAreaFiles(&tree.view, picture,
                                            {action(InCourse("d0000001\\own.png"), 1), action(Outside("pic.png"), 0)}));
  EXPECT_TRUE(picture->GetClickAreas().empty());
  EXPECT_EQ(Read("common/pic.png"), "old");

  course.ui.QueueAnswer(IDYES);
  // The target still holds "old" after the cancelled try, so the question comes again and is now
  // answered with Yes.
  ASSERT_TRUE(layout->ImportClickAreaFiles(
      &tree.view, picture, {action(Outside("pic.png"), 0), answer_text, action(InCourse("d0000001\\own.png"), 1)}));
  ASSERT_EQ(picture->ClickAreas().size(), 3u);
  std::string file;
  int underline = -1, external = -1;
  picture->ClickAreas()[0].GetClickAreaInfo().GetObjectFile(file, underline, external);
  // The area must point at the copy in the course, not at the source outside. The other two
  // values, 0 and 1, come back as they were set.
  EXPECT_EQ(file, InCourse("common\\pic.png"));
  EXPECT_EQ(underline, 0);
  EXPECT_EQ(external, 1);
  EXPECT_EQ(picture->ClickAreas()[1].GetClickAreaInfo().GetOption(), 1);
  picture->ClickAreas()[2].GetClickAreaInfo().GetObjectFile(file, underline, external);
  EXPECT_EQ(file, InCourse("d0000001\\own.png"));
  EXPECT_EQ(Read("common/pic.png"), "outside");
  // Without a frame the import fails, even when there is nothing to import.
  EXPECT_FALSE(layout->ImportClickAreaFiles(&tree.view, nullptr, {}));
}

// The context menus: a submenu by frame kind, the drawing menu while a drawing is edited, none for
// sounds.
class RecordingMenus : public LayoutMenusI {
 public:
  // Installs itself and keeps the menus that were there; the destructor puts them back. Instances
  // therefore have to end in the reverse order of their creation, as local variables do.
  RecordingMenus() : previous_(SetLayoutMenus(this)) {}
  ~RecordingMenus() override { SetLayoutMenus(previous_); }
  bool ShowFrameMenu(int submenu, int x, int y) override {
    shown.push_back("frame " + std::to_string(submenu) + " at " + std::to_string(x) + "," + std::to_string(y));
    return true;
  }
  bool ShowDrawingMenu(int x, int y) override {
    shown.push_back("drawing at " + std::to_string(x) + "," + std::to_string(y));
    return true;
  }
  std::vector<std::string> shown;

 private:
  LayoutMenusI* previous_;
};

TEST(LayoutMenus, ASubmenuByKind) {
  struct Case {
    int kind;
    int submenu;
  };
  // -1 means that the kind has no menu. It covers sounds, the page itself and the unlisted kind 5.
  const Case cases[] = {{kFrameText, 0},    {kFrameDrawing, 1},  {kFrameAnswer, 2},    {kFramePicture, 3},
                        {kFrameMovie, 4},   {kFrameMessage, 5},  {kFramePassword, 6},  {kFrameWebArea, 8},
                        {kFrameApplet, 9},  {kFrameSound, -1},   {kFramePage, -1},     {5, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(FrameContextSubmenu(c.kind), c.submenu);
  }

  StandInKinds kinds;
  ListingTree tree;
  DScnLayoutC* text = tree.Add(kFrameText)->GetLayout();
  DScnLayoutC* drawing = tree.Add(kFrameDrawing)->GetLayout();
  DScnLayoutC* sound = tree.Add(kFrameSound)->GetLayout();
  // Has to come before the recording menus are constructed, because their constructor installs
  // them.
  EXPECT_FALSE(text->ShowContextMenu(&tree.listing, 1, 2)) << "no menus installed";
  RecordingMenus menus;
  EXPECT_TRUE(text->ShowContextMenu(&tree.listing, 1, 2));
  EXPECT_TRUE(drawing->ShowContextMenu(&tree.listing, 3, 4));
  EXPECT_FALSE(sound->ShowContextMenu(&tree.listing, 5, 6));
  // The mode belongs to the view and so holds for both frames below; the frame's kind decides
  // whether it matters.
  tree.listing.edit_mode = 1;
  EXPECT_TRUE(drawing->ShowContextMenu(&tree.listing, 7, 8));
  EXPECT_TRUE(text->ShowContextMenu(&tree.listing, 9, 10)) << "only a drawing frame switches menus";
  // Four entries for six calls: the one without menus and the one for the sound at 5,6 left no
  // trace.
  EXPECT_EQ(menus.shown, (std::vector<std::string>{"frame 0 at 1,2", "frame 1 at 3,4", "drawing at 7,8",
                                                   "frame 0 at 9,10"}));
}

}  // namespace

namespace {

// A shape's text: the widest line and the lines' heights together, in the given font.
TEST(LayoutBase, MeasuresTheTextOfAShapeLineByLine) {
  StandInKinds kinds;
  ScreenTree tree;
  DScnLayoutC* layout = tree.Add(kFrameDrawing)->GetLayout();
  FONT_INFO font;
  // The size of a single line serves as the measure for the checks below, so no pixel numbers of a
  // font are needed.
  const VSize one = layout->MeasureShapeText("abc", font);
  ASSERT_GT(one.cx, 0);
  ASSERT_GT(one.cy, 0);
  const VSize wide = layout->MeasureShapeText("abcabc", font);
  EXPECT_GT(wide.cx, one.cx);
  EXPECT_EQ(wide.cy, one.cy);
  // The width is that of the wider line, not the sum; the height is the sum of both lines.
  EXPECT_EQ(layout->MeasureShapeText("abc\nabcabc", font), (VSize{wide.cx, 2 * one.cy}));
  // A carriage return with its line feed is one break, and the empty line between counts in full:
  // "abcabc", "" and "abc" make three lines.
  EXPECT_EQ(layout->MeasureShapeText("abcabc\r\n\nabc", font), (VSize{wide.cx, 3 * one.cy}));
  // An entirely empty text has no height, unlike an empty line inside a text.
  EXPECT_EQ(layout->MeasureShapeText("", font), (VSize{0, 0}));
  font.size = 210;
  EXPECT_GT(layout->MeasureShapeText("abc", font).cy, one.cy);
}

}  // namespace

namespace {

// A drawing frame with a drawing of its own.
class DrawingStandIn : public StandInFrame, public DrawingFrameFacet {
 public:
  DrawingStandIn(DScnFrameManC* list, FRAME_HINT_BASE* hint) : StandInFrame(kFrameDrawing, list, hint) {}
  // Hands out the frame's own member, so the pointer is good only as long as the frame lives.
  const DIllustCoreC* GetDrawing() const override { return &drawing; }
  DIllustCoreC drawing;
};

// The shapes of a drawing count after the layout's own objects.
TEST(LayoutBase, ShapesOfADrawingCountAfterTheLayoutsObjects) {
  StandInKinds kinds;
  // Has to be registered before the frame is added: the static_cast below trusts the maker to have
  // built a DrawingStandIn and checks nothing.
  DScnFrameManC::SetKindMaker(kFrameDrawing, [](VScreenC* view, DScnFrameManC* list, FRAME_HINT_BASE* hint) {
    auto frame = std::make_unique<DrawingStandIn>(list, hint);
    // The layout is given the frame's address and coordinates, so the frame must exist first; it
    // then takes ownership of the layout.
    frame->SetLayout(std::make_unique<DScnLayoutC>(view, frame.get(), frame->GetCoordinates()));
    return std::unique_ptr<DScnFrameC>(std::move(frame));
  });
  ScreenTree tree;
  ListingView view;
  auto* frame = static_cast<DrawingStandIn*>(tree.Add(kFrameDrawing));
  DScnLayoutC* layout = frame->GetLayout();
  layout->SetView(&view);
  layout->UpdateOutline(&view);
  frame->drawing.NewShape();
  // Closes the first shape, so that the next NewShape starts a second one.
  frame->drawing.FinishOpenShape();
  SDORubberC* second = frame->drawing.NewShape();
  EXPECT_EQ(layout->IndexOfObject(layout->GetObjects()[0]), 0);
  // The one outline object comes first, so the shape with index 1 gets 1 + 1 = 2.
  EXPECT_EQ(layout->IndexOfObject(second), 2) << "shape 1 after the outline";
  // Made with the same layout, view and coordinates but added to neither the layout's objects nor
  // the drawing: that alone gives it no index.
  SDORubberC stranger(layout, &view, frame->GetCoordinates());
  EXPECT_EQ(layout->IndexOfObject(&stranger), -1);
  // Done while the view still exists, since it is destroyed before the tree.
  layout->RemoveObjects(true);
}

}  // namespace
