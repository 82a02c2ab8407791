// Inserting frames: the insert commands with scripted dialogs hand their creation hints to the
// view, and InsertFrameFromHint turns a hint into a frame of the kind's own size; cancelled and
// refused inserts leave the page as it was.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/appenv.h"
#include "core/editprofile.h"
#include "core/pathutil.h"
#include "platform/gfx/bitmap.h"
#include "platform/text/cp932.h"
#include "screen/appletframe.h"
#include "screen/frameinsert.h"
#include "screen/messageframe.h"
#include "screen/webarealayout.h"
#include "screendoc_support.h"
#include "smallkinds_support.h"
#include "tests/support/avi_fixture.h"

namespace {

using platform::text::Sjis;
using screen_test::HintTakingView;
using screen_test::ScopedEditorSettings;
using screen_test::ScreenTree;
using screen_test::ScriptedInsertDialogs;
using screen_test::ScriptedScreenDialogs;
using screen_test::StandInFrame;
using screen_test::StandInKinds;
using screen_test::TempCourse;

// The message speaks of 98 or more, so 97 answer columns are the most a screen can have. It is
// converted because the recorded boxes hold Shift JIS bytes.
const std::string kTooManyAnswers = Sjis("回答領域は1画面に98個以上登録する事はできません。");

// The applet dialog: gives back what it was given, with the archive replaced when told.
class EchoAppletDialogs {
 public:
  // Installs itself as the maker of applet dialogs and keeps the maker that was there. The lambda
  // holds this object's address, so the object must stay where it is until the destructor puts the
  // old maker back.
  EchoAppletDialogs()
      : previous_(SetAppletDialogMaker([this]() -> std::unique_ptr<DlgPropJAppletC> {
          ++made;
          return std::make_unique<Dialog>(*this);
        })) {}
  ~EchoAppletDialogs() { SetAppletDialogMaker(previous_); }
  // A copy would restore the earlier maker a second time, and the lambda would still point at the
  // first object.
  EchoAppletDialogs(const EchoAppletDialogs&) = delete;
  EchoAppletDialogs& operator=(const EchoAppletDialogs&) = delete;

  bool ok = true;
  // Stands for a user who types another archive into the dialog; empty leaves the archive as it
  // was given.
  std::string replace_archive;
  int made = 0;
  // Kept here and not in the dialog, because the dialog is gone by the time a test looks at what
  // it was given.
  APPLET_INFO given;

 private:
  class Dialog : public DlgPropJAppletC {
   public:
    explicit Dialog(EchoAppletDialogs& s) : s_(s) {}
    void SetAppletData(const APPLET_INFO& applet, int run) override {
      s_.given.CopyFrom(applet);
      run_ = run;
    }
    int DoModal(platform::ui::OwnerWindow) override { return s_.ok ? platform::ui::IDOK : platform::ui::IDCANCEL; }
    void GetAppletData(APPLET_INFO& applet, int& run) const override {
      // Starts from everything the dialog was given, so a test that changes only the archive gets
      // the other fields back unaltered.
      applet.CopyFrom(s_.given);
      if (!s_.replace_archive.empty()) applet.archive = s_.replace_archive;
      run = run_;
    }

   private:
    EchoAppletDialogs& s_;
    int run_ = 0;
  };
  AppletDialogMaker previous_;
};

// Joins a course on disk with one screen, the screen's page and control, a frame tree over that
// page, and scripted dialogs. An insert command leaves its hint in the view; a test then plays the
// click by handing that hint to InsertFrameFromHint.
class FrameInsert : public ::testing::Test {
 protected:
  FrameInsert() {
    course.WriteScreen("d0000001", screen_test::kPlainPage, screen_test::kNewScreenScnHex);
    page = course.Page("d0000001");
    control = course.Control("d0000001");
    tree = std::make_unique<ScreenTree>("d0000001", page.get());
  }

  DScnLayoutC* Root() { return tree->root->GetLayout(); }
  // The page as it would be saved. Comparing this text before and after an insert shows whether a
  // refused or cancelled one left an element behind.
  std::string PageText() {
    std::string out;
    std::vector<MLManagerC::SCRIPT_FILE> scripts;
    page->GetML()->BuildPageBytes(course.Folder() + "d0000001\\", out, scripts);
    return out;
  }
  std::string ScreenFile(const std::string& name) { return course.Folder() + "d0000001\\" + name; }
  std::string Outside(const std::string& name) { return vt_test::InternalPath(outside.path() / name); }
  // Counts the columns in the list only; the answer given by clicking comes back separately and is
  // not included.
  int AnswerCount() {
    FDScnAnssC list;
    std::unique_ptr<FDScnAnswerC> click;
    control->GetAnswers(list, click);
    return list.GetCount();
  }
  void SetAnswerCount(int count) {
    FDScnAnssC list;
    // A null source still adds a column, and the number of columns is all these tests need.
    for (int i = 0; i < count; ++i) list.AddCopy(nullptr);
    control->SetAnswers(&list, nullptr);
  }
  // The frame the view's hint makes at (30, 40) with the kind's own size.
  DScnFrameC* MakeFromViewHint() {
    if (!view.hint) return nullptr;
    // A size of 0 x 0 means a click without dragging, so the kind picks the size. The two flags
    // ask for the follow-up after the insert, and for it to be sent at once.
    DScnLayoutC* made = Root()->InsertFrameFromHint(&view, view.hint.get(), 30, 40, 0, 0, false, false);
    return made != nullptr ? made->GetFrame() : nullptr;
  }

  ScopedEditorSettings settings{"[System]\r\n"};
  TempCourse course;
  vt_test::TempDir outside;
  StandInKinds kinds;
  ScriptedInsertDialogs insert;
  ScriptedScreenDialogs dialogs;
  HintTakingView view;
  std::shared_ptr<DHtmlObjC> page;
  std::shared_ptr<DScnObjC> control;
  std::unique_ptr<ScreenTree> tree;
};

TEST_F(FrameInsert, EachKindTakesItsOwnSizeWhenPlacedByAClick) {
  struct Row {
    const char* name;
    // A function and not a hint, since each row has its own hint type and the object is owned by a
    // single pointer.
    std::function<std::unique_ptr<FRAME_HINT_BASE>()> hint;
    VSize size;
  };
  // A movie needs both its width and its height: with only 50 x 0 given it falls back to the full
  // 320 x 240 and does not mix 50 with 240.
  const Row rows[] = {
      {"text", [] { return std::make_unique<FRAME_HINT_TEXT>(); }, {240, 160}},
      {"movie without a size", [] { return std::make_unique<FRAME_HINT_MOVIE>(); }, {320, 240}},
      {"movie with a size",
       [] {
         auto hint = std::make_unique<FRAME_HINT_MOVIE>();
         hint->width = 50;
         hint->height = 60;
         return hint;
       },
       {50, 60}},
      {"movie with half a size",
       [] {
         auto hint = std::make_unique<FRAME_HINT_MOVIE>();
         hint->width = 50;
         return hint;
       },
       {320, 240}},
      {"picture",
       [] {
         auto hint = std::make_unique<FRAME_HINT_PIC>();
         hint->width = 70;
         hint->height = 80;
         return hint;
       },
       {70, 80}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::unique_ptr<FRAME_HINT_BASE> hint = row.hint();
    hint->coordinates = &tree->coords;
    // InsertTextFrame fills in the coordinates and the element itself; these hints are made by
    // hand and get both here.
    hint->element = page->MakeForm(kPageFormAnswer);
    DScnLayoutC* made = Root()->InsertFrameFromHint(&view, hint.get(), 30, 40, 0, 0, false, false);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetFrame()->GetRect(), (VRect{30, 40, 30 + row.size.cx, 40 + row.size.cy}));
  }
  // A dragged rectangle is taken as it is.
  FRAME_HINT_TEXT text;
  text.coordinates = &tree->coords;
  DScnLayoutC* dragged = Root()->InsertFrameFromHint(&view, &text, 5, 6, 20, 10, false, false);
  ASSERT_NE(dragged, nullptr);
  // The last two numbers of the call are a size, not a corner: 5 + 20 gives 25 and 6 + 10 gives
  // 16.
  EXPECT_EQ(dragged->GetFrame()->GetRect(), (VRect{5, 6, 25, 16}));
  // A missing view or a missing hint makes no frame and gives null.
  EXPECT_EQ(Root()->InsertFrameFromHint(nullptr, &text, 5, 6, 20, 10, false, false), nullptr);
  EXPECT_EQ(Root()->InsertFrameFromHint(&view, nullptr, 5, 6, 20, 10, false, false), nullptr);
}

TEST_F(FrameInsert, TextFramesTakeTheDefaultFormatAndStartTheirEditor) {
  ASSERT_TRUE(Root()->InsertTextFrame(&view));
  // The second number is 1 when the author drags the rectangle and 0 when the frame comes with its
  // own size, as pictures and movies do.
  EXPECT_EQ(view.modes, (std::vector<std::pair<int, int>>{{0, 1}}));
  auto* hint = view.HintAs<FRAME_HINT_TEXT>();
  ASSERT_NE(hint, nullptr);
  FONT_INFO expected;
  GetAppEnv().GetCommForm().GetFormat(&expected);
  EXPECT_EQ(hint->font.size, expected.size);
  // The font size is in tenths of a point, and the hint also carries it converted to the units of
  // the level the frame goes into.
  EXPECT_EQ(hint->logicalSize, tree->coords.PointTenthsToLogical(expected.size));
  EXPECT_EQ(hint->coordinates, &tree->coords);
  ASSERT_NE(hint->element, nullptr);

  // Placed with the follow-up: the view is asked, after the click, to open the editor.
  DScnFrameC* frame = MakeFromViewHint();
  ASSERT_NE(frame, nullptr);
  // The frame takes over the element that the hint already put into the page; no second one is
  // made for it.
  EXPECT_EQ(frame->GetElement(), hint->element);
  DScnLayoutC* second = nullptr;
  FRAME_HINT_TEXT pasted;
  pasted.coordinates = &tree->coords;
  second = Root()->InsertFrameFromHint(&view, &pasted, 0, 0, 0, 0, true, false);
  ASSERT_NE(second, nullptr);
  // Nothing has arrived yet: the message is only waiting in the queue, so the editor opens after
  // the click has been dealt with.
  EXPECT_TRUE(view.received.empty());
  EXPECT_TRUE(IsMessageWaiting(&view, UM_VIEW_NEW_FRAME_FOLLOW_UP, 0));
  // Pasted text goes into the new editor at once.
  ASSERT_NE(Root()->InsertFrameFromHint(&view, &pasted, 0, 0, 0, 0, true, true), nullptr);
  ASSERT_EQ(view.received.size(), 1u);
  EXPECT_EQ(view.received[0].message, UM_VIEW_NEW_FRAME_FOLLOW_UP);
  EXPECT_EQ(view.received[0].wparam, 0u);
}

// InsertIllustFrame has two ways: deferred, it hands over a hint and returns null; at once, it
// returns the finished frame and leaves the view without a hint.
TEST_F(FrameInsert, ADrawingMadeAtOnceSitsAtTheViewOriginAtItsDefaultSize) {
  // Deferred, the hint goes to the view with the next free picture name.
  EXPECT_EQ(Root()->InsertIllustFrame(&view, true), nullptr);
  auto* hint = view.HintAs<FRAME_HINT_ILLUST>();
  ASSERT_NE(hint, nullptr);
  EXPECT_TRUE(EqualsNoCaseMb(hint->file, ScreenFile("obj00001.png"))) << hint->file;
  EXPECT_EQ(view.modes.back(), (std::pair<int, int>{0, 1}));
  // Dropped so that the check further down shows that the second way hands nothing to the view.
  view.hint.reset();

  DScnFrameC* drawing = Root()->InsertIllustFrame(&view, false);
  ASSERT_NE(drawing, nullptr);
  // Device point 0, 0 is the top left corner of what the view shows; converted, it is where the
  // frame must sit, followed by 320 x 240.
  const VPoint origin = tree->coords.DPtoLPPoint(0, 0);
  EXPECT_EQ(drawing->GetRect(), (VRect{origin.x, origin.y, origin.x + 320, origin.y + 240}));
  EXPECT_EQ(drawing->GetKind(), kFrameDrawing);
  EXPECT_FALSE(view.hint);
  EXPECT_EQ(tree->screen.fitted, 1);
  EXPECT_NE(PageText().find("<DIV"), std::string::npos);
}

// Unlike the message frame, the password frame is placed by the command itself, so it is in the
// tree as soon as the call returns and needs no click.
TEST_F(FrameInsert, APasswordFrameIsCentredInTheScreenLessTheBrowsersFrame) {
  // Measures text in a fixed way, so the frame's size does not depend on the fonts of the machine.
  smallkinds_test::FixedLineMeasurer measurer;
  RegisterMessageFrameKinds();
  insert.message_font.size = 120;
  ASSERT_TRUE(Root()->InsertPasswordFrame(&view));
  DScnFrameC* pass = nullptr;
  for (DScnFrameC* frame : tree->Frames()) {
    if (frame->GetKind() == kFramePassword) pass = frame;
  }
  ASSERT_NE(pass, nullptr);
  const VRect r = pass->GetRect();
  // A frame without width would pass the centring checks below and prove nothing.
  ASSERT_GT(r.Width(), 0);
  // An 800 x 600 screen: 790 x 516 of it shows the page.
  EXPECT_EQ(r.left, (790 - r.Width()) / 2);
  EXPECT_EQ(r.top, (516 - r.Height()) / 2);
  EXPECT_NE(PageText().find("NAME=\"pass\""), std::string::npos);

  // A second one is refused without asking.
  EXPECT_FALSE(Root()->InsertPasswordFrame(&view));
  // Still the one run from the first insert: the check for an existing password frame comes before
  // the dialog, and no box explains the refusal.
  EXPECT_EQ(insert.message_runs, 1);
  EXPECT_TRUE(course.ui.boxes().empty());
}

TEST_F(FrameInsert, MessageAndPasswordFramesFollowTheScreensKind) {
  // No answer yet: no message frame, and the dialog is not even shown.
  EXPECT_FALSE(Root()->InsertMessageFrame(&view));
  EXPECT_EQ(insert.message_runs, 0);
  // With an answer frame on it the screen takes message frames and no longer takes a password
  // frame.
  tree->Add(kFrameAnswer);
  // An answer screen takes no password frame.
  EXPECT_FALSE(Root()->InsertPasswordFrame(&view));
  EXPECT_EQ(insert.message_runs, 0);
  insert.message_ok = false;
  // This time the dialog would be allowed, but it is cancelled; the result is the same as a
  // refusal, with no hint in the view.
  EXPECT_FALSE(Root()->InsertMessageFrame(&view));
  EXPECT_FALSE(view.hint);
  insert.message_ok = true;
  insert.message_font.size = 150;
  ASSERT_TRUE(Root()->InsertMessageFrame(&view));
  auto* hint = view.HintAs<FRAME_HINT_MESS>();
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->font.size, 150);
  EXPECT_EQ(view.modes.back(), (std::pair<int, int>{0, 1}));
}

// The limit is checked twice: before the wizard, when no column is free, and again at the click,
// when the number of inputs is known. The second check is needed because one wizard run can add
// several columns.
TEST_F(FrameInsert, AnswerColumnsStopAtNinetySevenBeforeAndAfterTheWizard) {
  // 96 columns: the wizard still runs; its two inputs are refused at the click.
  SetAnswerCount(96);
  const std::string before = PageText();
  // 96 and 2 make 98, one more than fits, so nothing is added; the first input is not squeezed in
  // alone.
  insert.wizard_inputs = 2;
  ASSERT_TRUE(Root()->InsertAnswerFrame(&view));
  EXPECT_EQ(insert.wizard_made, 1);
  EXPECT_EQ(insert.wizard_frame, tree->root.get());
  ASSERT_NE(view.HintAs<FRAME_HINT_CREANS>(), nullptr);
  EXPECT_EQ(view.modes.back(), (std::pair<int, int>{0, 0}));  // a single-line input sizes itself
  EXPECT_EQ(MakeFromViewHint(), nullptr);
  ASSERT_EQ(course.ui.boxes().size(), 1u);
  EXPECT_EQ(course.ui.boxes()[0].text, kTooManyAnswers);
  EXPECT_EQ(course.ui.boxes()[0].style & platform::ui::MB_ICONMASK, platform::ui::MB_ICONINFORMATION);
  EXPECT_EQ(AnswerCount(), 96);
  EXPECT_TRUE(tree->Frames().empty());
  // The view still holds its hint at this point, so the page is unchanged without the hint having
  // to be dropped first.
  EXPECT_EQ(PageText(), before);

  // One input fits: the frame comes with its column, in the kind's form code.
  insert.wizard_inputs = 1;
  insert.wizard_kind = 1;
  ASSERT_TRUE(Root()->InsertAnswerFrame(&view));
  EXPECT_EQ(view.modes.back(), (std::pair<int, int>{0, 1}));  // check boxes are dragged
  DScnFrameC* made = MakeFromViewHint();
  ASSERT_NE(made, nullptr);
  // The kind's own size for a click is 160 x 120, counted from the corner 30, 40.
  EXPECT_EQ(made->GetRect(), (VRect{30, 40, 190, 160}));
  EXPECT_EQ(AnswerCount(), 97);
  FDScnAnssC list;
  std::unique_ptr<FDScnAnswerC> click;
  control->GetAnswers(list, click);
  // Index 96 is the last of the 97 columns: the new one is appended behind those already there.
  EXPECT_EQ(list.GetAt(96)->FormatPtr()->form_code, AnswerKindToFileCode(1));

  // 97 columns: refused before the wizard.
  course.ui.Clear();
  EXPECT_FALSE(Root()->InsertAnswerFrame(&view));
  // Two is the count from the runs above; the third command ended before it made a wizard.
  EXPECT_EQ(insert.wizard_made, 2);
  ASSERT_EQ(course.ui.boxes().size(), 1u);
  EXPECT_EQ(course.ui.boxes()[0].text, kTooManyAnswers);

  // A wizard that is cancelled hands nothing over.
  SetAnswerCount(0);
  view.hint.reset();
  insert.wizard_finishes = false;
  EXPECT_FALSE(Root()->InsertAnswerFrame(&view));
  EXPECT_FALSE(view.hint);
}

// A bitmap has no file name, so it is written into the screen's folder as PNG under the next free
// object name, and the hint names that file.
TEST_F(FrameInsert, AClipboardBitmapBecomesTheNextObjectPicture) {
  // Width and height differ so that swapping them would show in the hint.
  std::unique_ptr<platform::gfx::Bitmap> bitmap = platform::gfx::Bitmap::Create(12, 7);
  ASSERT_NE(bitmap, nullptr);
  bitmap->Fill(0x123456);
  ASSERT_TRUE(Root()->InsertPictureFrame(&view, bitmap.get(), 2));
  auto* hint = view.HintAs<FRAME_HINT_PIC>();
  ASSERT_NE(hint, nullptr);
  EXPECT_TRUE(EqualsNoCaseMb(hint->file, ScreenFile("obj00001.png"))) << hint->file;
  EXPECT_EQ(hint->width, 12);
  EXPECT_EQ(hint->height, 7);
  EXPECT_EQ(view.modes.back(), (std::pair<int, int>{0, 0}));
  const std::string png = vt_test::ReadFileBytes(course.NativeFolder() / "d0000001" / "obj00001.png");
  // The first four bytes of a PNG file. This checks the content, since a name ending in ".png"
  // would also fit a file copied without conversion.
  EXPECT_EQ(png.substr(0, 4), "\x89PNG");
  // A metafile format has no meaning on this platform's clipboard.
  EXPECT_FALSE(Root()->InsertPictureFrame(&view, bitmap.get(), 14));
}

TEST_F(FrameInsert, ABmpFromOutsideTheCourseIsStoredAsPng) {
  vt_test::WriteFileBytes(outside.path() / "pic.bmp", vt_test::SmallBmp(5, 4));
  dialogs.file_chosen = Outside("pic.bmp");
  dialogs.file_copy_choice = 1;
  ASSERT_TRUE(Root()->InsertPictureFrame(&view, nullptr, 0));
  auto* hint = view.HintAs<FRAME_HINT_PIC>();
  ASSERT_NE(hint, nullptr);
  // The conversion changes the extension as well: "pic.bmp" is stored as "pic.png", while
  // chosenName keeps the name the author picked.
  EXPECT_TRUE(EqualsNoCaseMb(hint->file, ScreenFile("pic.png"))) << hint->file;
  EXPECT_EQ(hint->chosenName, "pic.bmp");
  EXPECT_EQ(hint->width, 5);
  EXPECT_EQ(hint->height, 4);
  const auto stored = course.NativeFolder() / "d0000001" / "pic.png";
  EXPECT_EQ(vt_test::ReadFileBytes(stored).substr(0, 4), "\x89PNG");

  // A file of that name is there: Yes has the conversion replace it.
  vt_test::WriteFileBytes(stored, "older");
  course.ui.QueueAnswer(platform::ui::IDYES);
  ASSERT_TRUE(Root()->InsertPictureFrame(&view, nullptr, 0));
  EXPECT_EQ(vt_test::ReadFileBytes(stored).substr(0, 4), "\x89PNG");
  // Boxes are counted from the start of the test, so the first insert, which met no file of that
  // name, asked nothing.
  ASSERT_EQ(course.ui.boxes().size(), 1u);

  // A BMP that cannot be converted is copied as it is (and then cannot be measured).
  const std::string broken = "BM this is no bitmap";
  vt_test::WriteFileBytes(outside.path() / "bad.bmp", broken);
  dialogs.file_chosen = Outside("bad.bmp");
  EXPECT_FALSE(Root()->InsertPictureFrame(&view, nullptr, 0));
  // The bytes are unchanged although the name already ends in ".png", and the copy stays in the
  // folder after the insert has failed.
  EXPECT_EQ(vt_test::ReadFileBytes(course.NativeFolder() / "d0000001" / "bad.png"), broken);

  // Cancelling the file dialog inserts nothing.
  view.hint.reset();
  dialogs.file_ok = false;
  EXPECT_FALSE(Root()->InsertPictureFrame(&view, nullptr, 0));
  EXPECT_FALSE(view.hint);
}

// A metafile from another program (LibreOffice's EMF, whose header counts one record short) is
// inserted at its own size; one that cannot be drawn is refused with the message every import of
// a metafile gives, naming the file.
TEST_F(FrameInsert, MetafilesInsertAndAnUndrawableOneIsReported) {
  struct Row {
    const char* name;
    const char* file;
    std::string bytes;
    bool inserted;
  } rows[] = {
      {"LibreOffice EMF", "pic.emf", vt_test::ReadFileBytes(vt_test::DataFile("libreoffice_shapes.emf")), true},
      {"damaged WMF", "bad.wmf", std::string("\xD7\xCD\xC6\x9A", 4) + std::string(40, '\x01'), false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Boxes and hint of the row before would otherwise be taken for results of this one.
    course.ui.Clear();
    view.hint.reset();
    vt_test::WriteFileBytes(outside.path() / row.file, row.bytes);
    dialogs.file_chosen = Outside(row.file);
    dialogs.file_copy_choice = 1;
    EXPECT_EQ(Root()->InsertPictureFrame(&view, nullptr, 0), row.inserted);
    if (row.inserted) {
      auto* hint = view.HintAs<FRAME_HINT_PIC>();
      ASSERT_NE(hint, nullptr);
      // 8 x 6 cm at 96 dots per inch.
      EXPECT_EQ(hint->width, 302);
      EXPECT_EQ(hint->height, 227);
      EXPECT_TRUE(course.ui.boxes().empty());
    } else {
      EXPECT_FALSE(view.hint);
      ASSERT_EQ(course.ui.boxes().size(), 1u);
      // The message names the file in the screen's folder and not the one chosen outside, so the
      // file has been brought in before drawing it is tried.
      EXPECT_EQ(course.ui.boxes()[0].text,
                Sjis("メタファイルを描画できません。壊れているか、読めない形式です。\n") + ScreenFile(row.file));
    }
  }
}

TEST(MovieControlList, ItemsAreTrimmedAndEmptyOnesDropped) {
  struct Row {
    const char* list;
    StringList items;
  };
  // Commas separate the items. Spaces and tabs around them go, and an item with nothing left is
  // dropped, so a list of commas alone is as empty as no text.
  const Row rows[] = {
      {"avi,mpg,mpeg", {"avi", "mpg", "mpeg"}},
      {" avi , mov\t,, ,wmv ", {"avi", "mov", "wmv"}},
      {"", {}},
      {",,,", {}},
      {"one", {"one"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.list);
    EXPECT_EQ(ParseMovieControlList(row.list), row.items);
  }
  // Only the first 511 bytes of the setting count.
  const std::string long_list = std::string(505, ' ') + ",abcdefgh";
  EXPECT_EQ(ParseMovieControlList(long_list), (StringList{"abcde"}));
}

TEST_F(FrameInsert, MoviesAreMeasuredWithThePlayersControlBar) {
  vt_test::WriteFileBytes(outside.path() / "m.avi", vt_test::SmallAvi(40, 30));
  // The bytes are those of an AVI again. The size is read from the content, and the extension only
  // decides whether the control bar is added.
  vt_test::WriteFileBytes(outside.path() / "m.mov", vt_test::SmallAvi(40, 30));
  vt_test::WriteFileBytes(outside.path() / "bad.avi", "no movie here");
  struct Row {
    const char* settings;
    const char* file;
    bool bar;
    bool measured;
    int width, height;
  };
  // Without settings an AVI gets 46 for the bar and a MOV gets none. The setting replaces the
  // built-in list and does not add to it: with "mov" alone the AVI stays at 30. Its items match in
  // any case, so "MOV" covers "m.mov", which with a bar of 20 becomes 50 high.
  const Row rows[] = {
      {"[System]\r\n", "m.avi", true, true, 40, 30 + 46},
      {"[System]\r\n", "m.avi", false, true, 40, 30},
      {"[System]\r\n", "m.mov", true, true, 40, 30},
      {"[System]\r\nAviControlOn= MOV, avi\r\nAviControlHeight=20\r\n", "m.mov", true, true, 40, 50},
      {"[System]\r\nAviControlOn=mov\r\n", "m.avi", true, true, 40, 30},
      {"[System]\r\n", "bad.avi", true, false, -1, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.settings) + row.file);
    // Lasts for one row, so a setting cannot reach the next one.
    ScopedEditorSettings scoped(row.settings);
    // Values that no measurement gives: the row for the bad file shows that a failure leaves both
    // numbers untouched.
    int width = -1, height = -1;
    EXPECT_EQ(DScnLayoutC::GetMovieSize(Outside(row.file), width, height, row.bar), row.measured);
    EXPECT_EQ(width, row.width);
    EXPECT_EQ(height, row.height);
  }

  // The insert measures the file it brought in; a movie it cannot measure gets 320 x 240 later.
  dialogs.file_chosen = Outside("m.avi");
  ASSERT_TRUE(Root()->InsertMovieFrame(&view));
  auto* hint = view.HintAs<FRAME_HINT_MOVIE>();
  ASSERT_NE(hint, nullptr);
  EXPECT_TRUE(EqualsNoCaseMb(hint->file, ScreenFile("m.avi"))) << hint->file;
  EXPECT_EQ(hint->width, 40);
  // 30 plus the 46 of the bar: the insert asks for the height with the control bar included.
  EXPECT_EQ(hint->height, 76);
  EXPECT_EQ(view.modes.back(), (std::pair<int, int>{0, 0}));
  dialogs.file_chosen = Outside("bad.avi");
  // A movie that cannot be measured is still inserted, unlike a picture. The hint then says 0 x 0,
  // which turns into the default size at the click.
  ASSERT_TRUE(Root()->InsertMovieFrame(&view));
  hint = view.HintAs<FRAME_HINT_MOVIE>();
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->width, 0);
  EXPECT_EQ(hint->height, 0);
  DScnFrameC* made = MakeFromViewHint();
  ASSERT_NE(made, nullptr);
  // 30 + 320 and 40 + 240, the size of a movie whose hint gives none.
  EXPECT_EQ(made->GetRect(), (VRect{30, 40, 350, 280}));
}

// Choosing the file and bringing it in are two steps: InsertAppletFrame only notes the path, and
// the copying happens when the frame is placed and its dialog has been confirmed.
TEST_F(FrameInsert, AppletArchivesAreBroughtIntoTheCourse) {
  EchoAppletDialogs applet_dialogs;
  for (const char* name : {"a.jar", "b.class", "c.dll"}) vt_test::WriteFileBytes(outside.path() / name, name);
  struct Row {
    const char* file;
    int use_archive;
    std::string archive;
  };
  // Only the ".jar" stays an archive, and its path then leads to the course's common folder. For a
  // ".class" or ".dll" the flag is cleared and the archive emptied.
  const Row rows[] = {
      {"a.jar", 1, course.Folder() + "common\\a.jar"},
      {"b.class", 0, ""},
      {"c.dll", 0, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.file);
    insert.applet_files = {Outside(row.file)};
    course.ui.QueueAnswer(platform::ui::IDOK);  // the notice of a ".dll"
    ASSERT_TRUE(Root()->InsertAppletFrame(&view));
    auto* hint = view.HintAs<FRAME_HINT_APPLET>();
    ASSERT_NE(hint, nullptr);
    // Still the path outside the course with the archive flag set, whatever the extension; neither
    // is settled before the click.
    EXPECT_EQ(hint->applet.archive, Outside(row.file));
    EXPECT_EQ(hint->applet.useArchive, 1);
    EXPECT_EQ(view.modes.back(), (std::pair<int, int>{0, 1}));
    DScnLayoutC* made = Root()->InsertFrameFromHint(&view, hint, 10, 20, 100, 50, false, false);
    ASSERT_NE(made, nullptr);
    // The dialog is shown with the rectangle the author placed, so position and size are set
    // before it opens.
    EXPECT_EQ(applet_dialogs.given.left, 10);
    EXPECT_EQ(applet_dialogs.given.width, 100);
    EXPECT_EQ(made->GetFrame()->GetRect(), (VRect{10, 20, 110, 70}));
    // InsertFrameFromHint writes its result back into the hint it was given, so the same object
    // that held the outside path now holds the final one.
    EXPECT_EQ(hint->applet.useArchive, row.use_archive);
    EXPECT_TRUE(EqualsNoCaseMb(hint->applet.archive, row.archive)) << hint->applet.archive;
    course.ui.Clear();
  }
  EXPECT_EQ(insert.applet_extension, ".jar|.class|.dll||");
  EXPECT_EQ(insert.applet_file_name, course.Folder() + "common\\*.jar");
  // The ".dll" goes into the screen's own folder, not into the common one, even though the hint no
  // longer names it.
  EXPECT_TRUE(FileExists(course.Folder() + "d0000001\\c.dll"));
}

TEST_F(FrameInsert, AnAppletInsertAsksAgainAfterTheDllNoticeAndRefusesAFailedCopy) {
  EchoAppletDialogs applet_dialogs;
  for (const char* name : {"a.jar", "c.dll"}) vt_test::WriteFileBytes(outside.path() / name, name);
  // Cancel on the ".dll" notice opens the file dialog again.
  insert.applet_files = {Outside("c.dll"), Outside("a.jar")};
  course.ui.QueueAnswer(platform::ui::IDCANCEL);
  ASSERT_TRUE(Root()->InsertAppletFrame(&view));
  EXPECT_EQ(insert.applet_runs, 2);
  // A ".jar" brings no notice, so the second choice ends the asking.
  EXPECT_EQ(view.HintAs<FRAME_HINT_APPLET>()->applet.archive, Outside("a.jar"));

  // A file that is not there.
  course.ui.Clear();
  insert.applet_files = {Outside("gone.jar")};
  view.hint.reset();
  EXPECT_FALSE(Root()->InsertAppletFrame(&view));
  EXPECT_FALSE(view.hint);
  EXPECT_EQ(course.ui.boxes().size(), 1u);

  // A ".dll" whose copy fails refuses the insert: the page would name nothing it can load.
  const std::string before = PageText();
  insert.applet_files = {Outside("a.jar")};
  ASSERT_TRUE(Root()->InsertAppletFrame(&view));
  // The missing file comes in through the applet dialog, because the file step before it refuses a
  // name that does not exist, as the case above shows.
  applet_dialogs.replace_archive = Outside("missing.dll");
  EXPECT_EQ(Root()->InsertFrameFromHint(&view, view.hint.get(), 10, 20, 100, 50, false, false), nullptr);
  EXPECT_TRUE(tree->Frames().empty());
  // The dialog cancelled: nothing made either.
  applet_dialogs.replace_archive.clear();
  applet_dialogs.ok = false;
  EXPECT_EQ(Root()->InsertFrameFromHint(&view, view.hint.get(), 10, 20, 100, 50, false, false), nullptr);
  EXPECT_TRUE(tree->Frames().empty());
  view.hint.reset();
  // The hint is dropped before the comparison because an element it put into the page goes away
  // with it.
  EXPECT_EQ(PageText(), before);
}

// A hint owns the element it has put into the page until a frame takes it over, so dropping the
// hint has to take the element out again.
TEST_F(FrameInsert, CancelledInsertsLeaveThePageAsItWas) {
  tree->Add(kFrameAnswer);  // so that a message frame may be inserted
  struct Row {
    const char* name;
    std::function<bool()> insert;
  };
  vt_test::WriteFileBytes(outside.path() / "m.avi", vt_test::SmallAvi(8, 8));
  dialogs.file_chosen = Outside("m.avi");
  const Row rows[] = {
      {"text", [this] { return Root()->InsertTextFrame(&view); }},
      {"drawing", [this] { return Root()->InsertIllustFrame(&view, true) == nullptr && view.hint != nullptr; }},
      {"message", [this] { return Root()->InsertMessageFrame(&view); }},
      {"movie", [this] { return Root()->InsertMovieFrame(&view); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string before = PageText();
    ASSERT_TRUE(row.insert());
    ASSERT_TRUE(view.hint);
    // Shows that there is something to undo: without it the last check would pass even if the
    // command had never touched the page.
    EXPECT_NE(PageText(), before);
    // The author cancels with the right mouse button: the view drops the hint.
    view.hint.reset();
    EXPECT_EQ(PageText(), before);
  }
}

TEST_F(FrameInsert, AWebAreaTakesTheFileItsDialogGives) {
  vt_test::WriteFileBytes(course.NativeFolder() / "common" / "page.html", "<HTML></HTML>");
  // These three are captured by reference, so the loop at the end can change what later dialogs
  // answer without installing a new maker.
  std::string file = course.Folder() + "common\\page.html";
  int mode = -1;
  bool ok = true;
  class Dialog : public DlgPropInlineFrmC {
   public:
    // Takes its own copies, so a dialog keeps the answers that held when it was made.
    Dialog(std::string file, bool ok) : file_(std::move(file)), ok_(ok) {}
    void SetData(const std::string&, int, int, const VRect&) override {}
    int DoModal(platform::ui::OwnerWindow) override { return ok_ ? platform::ui::IDOK : platform::ui::IDCANCEL; }
    void GetData(std::string& file, int& border, int& scroll_bar, VRect&) const override {
      file = file_;
      border = 1;
      scroll_bar = 0;
    }

   private:
    std::string file_;
    bool ok_;
  };
  const WebAreaDialogMaker previous =
      SetWebAreaDialogMaker([&](int made_mode, const std::string&) -> std::unique_ptr<DlgPropInlineFrmC> {
        mode = made_mode;
        return std::make_unique<Dialog>(file, ok);
      });
  ASSERT_TRUE(Root()->InsertTextFileFrame(&view));
  // The maker is told 0 when the dialog is opened to insert a new web area.
  EXPECT_EQ(mode, 0);
  auto* hint = view.HintAs<FRAME_HINT_TXFILE>();
  ASSERT_NE(hint, nullptr);
  EXPECT_FALSE(hint->file.empty());
  EXPECT_EQ(hint->border, 1);
  EXPECT_EQ(view.modes.back(), (std::pair<int, int>{0, 1}));
  // Cancelled, emptied or missing: nothing is handed over.
  view.hint.reset();
  // In turn: a good file with the dialog cancelled, the dialog confirmed with no file, and the
  // dialog confirmed with a file that does not exist.
  for (const auto& [given, answer] : {std::pair<std::string, bool>{file, false}, {"", true},
                                      {course.Folder() + "common\\gone.html", true}}) {
    SCOPED_TRACE(given);
    file = given;
    ok = answer;
    EXPECT_FALSE(Root()->InsertTextFileFrame(&view));
    EXPECT_FALSE(view.hint);
  }
  // The installed maker refers to local variables of this test, so it must be replaced before they
  // go out of scope.
  SetWebAreaDialogMaker(previous);
}

}  // namespace
