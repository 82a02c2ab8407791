// The layouts of pictures, movies and sounds with scripted dialogs: what a double click opens,
// the media properties dialog and its undo step (no step without a change, the move kept when the
// rest fails), the choice of another sound file, the click areas of a picture, and opening the file.
#include <gtest/gtest.h>

#include <optional>

#include "core/pathutil.h"
#include "media_support.h"
#include "platform/text/cp932.h"
#include "screen/medialayout.h"
#include "screendoc_support.h"

namespace {

using media_test::Attr;
using media_test::MediaScreen;
using platform::text::Sjis;
using namespace platform::ui;

// The media properties dialog and the clickable-map editor, scripted; each records what it was
// shown. Fields left unset give back what the dialog was shown.
class ScriptedMediaDialogs : public MediaLayoutDialogsI {
 public:
  // Puts itself in place of the dialogs in use and remembers those, so that the destructor can put
  // them back and later tests do not reach a dead object.
  ScriptedMediaDialogs() : previous_(SetMediaLayoutDialogs(this)) {}
  ~ScriptedMediaDialogs() override { SetMediaLayoutDialogs(previous_); }
  // What is registered is the address of this one object, and a copy would put the previous
  // dialogs back a second time when it goes.
  ScriptedMediaDialogs(const ScriptedMediaDialogs&) = delete;
  ScriptedMediaDialogs& operator=(const ScriptedMediaDialogs&) = delete;

  // ---- Media properties ----
  int properties_made = 0;
  // The -1 here and in the fields below means that nothing has been shown yet, so a dialog that
  // was not opened cannot pass for one that was shown 0.
  int properties_mode = -1;
  bool properties_ok = true;
  MEDIA_PLAY_INFO shown_media;
  std::string shown_tag, shown_standard_tag, shown_screen;
  std::vector<STRING_PAIR> shown_own, shown_standard;
  int shown_left = -1, shown_top = -1;
  // The edited fields are what the user is taken to have entered. Each can be set alone; the
  // position is one point, so left and top change together.
  std::optional<MEDIA_PLAY_INFO> edited_media;
  std::optional<std::string> edited_tag;
  std::optional<std::vector<STRING_PAIR>> edited_own;
  std::optional<VPoint> edited_position;
  int copy_choice = -1;
  // ---- Clickable map ----
  int map_made = 0;
  bool map_ok = true;
  std::string map_file, map_screen;
  int map_width = -1, map_height = -1, map_border = -1;
  std::vector<ClickAreaInfoC> map_actions;
  StringList map_taken;
  // The map editor hands back these two as they stand, whatever it was shown. A test that confirms
  // the editor without filling them gives back no areas and border 0.
  std::vector<ClickAreaInfoC> map_result;
  int map_result_border = 0;

  // The layout owns the dialog and drops it after use. The dialog therefore writes into this
  // object, where a test can still read what was shown once the dialog is gone.
  std::unique_ptr<DlgPropMultObjC> MakeMediaProperties(int mode) override {
    ++properties_made;
    properties_mode = mode;
    return std::make_unique<Properties>(*this);
  }
  std::unique_ptr<DlgEditClickableMapImgC> MakeClickableMapEditor() override {
    ++map_made;
    return std::make_unique<ClickMap>(*this);
  }

 private:
  class Properties : public DlgPropMultObjC {
   public:
    explicit Properties(ScriptedMediaDialogs& s) : s_(s) {}
    void SetData(const MEDIA_PLAY_INFO& media, const std::string& tag_name, const std::vector<STRING_PAIR>& own,
                 const std::string& standard_tag_name, const std::vector<STRING_PAIR>& standard, int left, int top,
                 const std::string& screen_id) override {
      s_.shown_media = media;
      s_.shown_tag = tag_name;
      s_.shown_own = own;
      s_.shown_standard_tag = standard_tag_name;
      s_.shown_standard = standard;
      s_.shown_left = left;
      s_.shown_top = top;
      s_.shown_screen = screen_id;
    }
    // Returns at once with the scripted button; no window is opened.
    int DoModal(OwnerWindow) override { return s_.properties_ok ? IDOK : IDCANCEL; }
    void GetData(MEDIA_PLAY_INFO& media, std::string& tag_name, std::vector<STRING_PAIR>& own, int& left,
                 int& top) const override {
      // Takes the edited value where the test has set one and otherwise what SetData received.
      // With nothing set, OK thus amounts to a confirmation without change.
      media = s_.edited_media.value_or(s_.shown_media);
      tag_name = s_.edited_tag.value_or(s_.shown_tag);
      own = s_.edited_own.value_or(s_.shown_own);
      const VPoint at = s_.edited_position.value_or(VPoint{s_.shown_left, s_.shown_top});
      left = at.x;
      top = at.y;
    }
    int GetCopyChoice() const override { return s_.copy_choice; }

   private:
    ScriptedMediaDialogs& s_;
  };

  class ClickMap : public DlgEditClickableMapImgC {
   public:
    explicit ClickMap(ScriptedMediaDialogs& s) : s_(s) {}
    void SetData(const std::string& screen_id, const std::string& image_file, int width, int height,
                 const std::vector<ClickAreaInfoC>& actions, const StringList& taken_names, int border) override {
      s_.map_screen = screen_id;
      s_.map_file = image_file;
      s_.map_width = width;
      s_.map_height = height;
      s_.map_actions = actions;
      s_.map_taken = taken_names;
      s_.map_border = border;
    }
    int DoModal(OwnerWindow) override { return s_.map_ok ? IDOK : IDCANCEL; }
    void GetData(std::vector<ClickAreaInfoC>& actions, int& border) const override {
      actions = s_.map_result;
      border = s_.map_result_border;
    }

   private:
    ScriptedMediaDialogs& s_;
  };

  MediaLayoutDialogsI* previous_;
};

// A view that also takes the program's private messages.
class MessageView : public screen_test::FakeView, public MessageTargetI {
 public:
  // Notes each message as one text: its number counted from VT_WM_USER, then the two parameters.
  std::intptr_t SendMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) override {
    std::string first = std::to_string(wparam);
    // For this message the first parameter is the address of a text. It is copied here, during the
    // call, because the sender need not keep the text any longer than that.
    if (message == UM_VIEW_UPDATE_CTRL_MODE) first = reinterpret_cast<const char*>(wparam);
    messages.push_back(std::to_string(message - VT_WM_USER) + " " + first + " " + std::to_string(lparam));
    return 0;
  }
  std::vector<std::string> messages;
};

class MediaLayoutTest : public ::testing::Test, public MediaScreen {
 protected:
  int Steps() { return tree->screen.undo.GetStepCount(); }

  // Members are built after the base classes and destroyed before them. The scripted settings and
  // dialogs thus take effect when the screen already exists and are gone before it is taken down.
  screen_test::ScopedEditorSettings settings{"[System]\r\nDefaultObjDir=C:\\media\r\n"};
  ScriptedMediaDialogs media;
  screen_test::ScriptedScreenDialogs files;
  MessageView messages;
};

TEST_F(MediaLayoutTest, ADoubleClickOpensWhatTheKindEdits) {
  // Every dialog is cancelled, so the double clicks show which one opens without changing a frame.
  media.properties_ok = false;
  media.map_ok = false;
  files.file_ok = false;
  DScnFrameBmpC* picture = Picture(InCourse("d0000001\\p.png"));
  DScnFrameAviC* movie = Movie(InCourse("d0000001\\m.avi"));
  DScnFrameSoundC* sound = Sound(InCourse("d0000001\\s.wav"));
  struct Case {
    DScnFrameC* frame;
    int map, properties, file;
  };
  // The counters are not set back between the rows, so the numbers add up: the picture opens the
  // map editor, the movie then adds the properties dialog and the sound adds the file dialog.
  const Case cases[] = {{picture, 1, 0, 0}, {movie, 1, 1, 0}, {sound, 1, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame->GetDisplayName());
    c.frame->GetLayout()->OnDoubleClick(&tree->view, 1, 1);
    EXPECT_EQ(media.map_made, c.map);
    EXPECT_EQ(media.properties_made, c.properties);
    EXPECT_EQ(files.file_made, c.file);
  }
  EXPECT_EQ(Steps(), 0) << "cancelled dialogs leave no step";
  EXPECT_FALSE(tree->screen.undo.HasPendingStep());
  // Click areas belong to pictures; for the other two kinds the call reports that nothing was
  // changed.
  EXPECT_FALSE(movie->GetLayout()->EditClickAreas(&tree->view));
  EXPECT_FALSE(sound->GetLayout()->EditClickAreas(&tree->view));
}

TEST_F(MediaLayoutTest, TheMovieAsksTheViewForTheScreensProperties) {
  DScnFrameAviC* movie = Movie(InCourse("d0000001\\m.avi"));
  // This view can take messages, so the movie hands the request over to it: message 1511 with the
  // address of the frame and 1.
  EXPECT_TRUE(movie->GetLayout()->EditProperties(&messages));
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0], "1511 " + std::to_string(reinterpret_cast<std::uintptr_t>(movie)) + " 1");
}

TEST_F(MediaLayoutTest, ActivateOpensTheFileAndSelects) {
  std::vector<std::string> opened;
  // The opener is replaced for the whole program, so that no real player starts.
  MediaFileOpener previous = SetMediaFileOpener([&opened](const std::string& path) {
    opened.push_back(path);
    return true;
  });
  Picture(InCourse("d0000001\\p.png"))->GetLayout()->Activate(&tree->view, nullptr);
  Sound("")->GetLayout()->Activate(&tree->view, nullptr);
  Movie("http://h/m.avi")->GetLayout()->Activate(&tree->view, nullptr);
  // The old opener must come back before the test ends, because the scripted one refers to the
  // local list. Two entries are expected for three frames: the sound without a file opens nothing,
  // while a web address is passed on as it is.
  SetMediaFileOpener(std::move(previous));
  EXPECT_EQ(opened, (std::vector<std::string>{InCourse("d0000001\\p.png"), "http://h/m.avi"}));
}

// The picture's properties dialog: what it is shown, and what each way out leaves in the history.
TEST_F(MediaLayoutTest, PictureDetails) {
  const std::string file = InCourse("d0000001\\big.png");
  // The file is 300 x 240 but the frame shows it at 100 x 50. A frame that fell back to the size
  // of its file would be noticed in each row that keeps this file.
  ASSERT_TRUE(media_test::WritePng(file, 300, 240));
  ASSERT_TRUE(media_test::WritePng(InCourse("d0000001\\other.png"), 64, 32));
  struct Case {
    const char* name;
    std::function<void()> script;
    int steps;
    // The rectangle after the dialog. Its width is also expected as the image width, so frame and
    // picture must not drift apart.
    VRect rect;
    std::string file;
    int border;
  };
  // The size in the author's own attributes goes before the size of the file: 10 + 200 = 210 and
  // 20 + 100 = 120. The border of 2 is taken from the same list.
  const std::vector<STRING_PAIR> sized = {{"SRC", "big.png"}, {"ALT", "x"}, {"WIDTH", "200px"}, {"HEIGHT", "100px"},
                                          {"border", "2"}};
  const Case cases[] = {
      {"confirmed without change", [] {}, 0, {10, 20, 110, 70}, file, 0},
      {"moved only", [&] { media.edited_position = VPoint{40, 50}; }, 1, {40, 50, 140, 100}, file, 0},
      {"a failed copy keeps only the move",
       [&] {
         media.edited_position = VPoint{40, 50};
         media.edited_media = media.shown_media;
         // There is no such file, so the copy asked for on the next line cannot succeed. The move
         // was entered in the same dialog and is kept as a step of its own.
         media.edited_media->file = "C:\\nowhere\\gone.png";
         media.copy_choice = 1;
       },
       1, {40, 50, 140, 100}, file, 0},
      {"own attributes size the frame though the file is larger",
       [&] {
         media.edited_tag = "IMG";
         media.edited_own = sized;
       },
       1, {10, 20, 210, 120}, file, 2},
      {"an unusable size keeps only the move",
       [&] {
         media.edited_position = VPoint{0, 0};
         media.edited_tag = "IMG";
         // A width of 0 makes the whole list unusable: neither the 9 for the height nor the tag is
         // taken over. The frame keeps its 100 x 50 and goes to the corner that was entered.
         media.edited_own = std::vector<STRING_PAIR>{{"SRC", "big.png"}, {"WIDTH", "0px"}, {"HEIGHT", "9px"}};
       },
       1, {0, 0, 100, 50}, file, 0},
      {"another file takes its own size",
       [&] {
         media.edited_media = media.shown_media;
         // Without own attributes a new file brings its own size, 64 x 32, so the right side is 10
         // + 64 = 74 and the lower one 20 + 32 = 52.
         media.edited_media->file = InCourse("d0000001\\other.png");
       },
       1, {10, 20, 74, 52}, InCourse("d0000001\\other.png"), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    // The scripted answers belong to the fixture and not to the screen, so Reset leaves them
    // alone. Without these lines a row would also apply the entries of the row before.
    media.edited_media.reset();
    media.edited_tag.reset();
    media.edited_own.reset();
    media.edited_position.reset();
    media.copy_choice = -1;
    DScnFrameBmpC* picture = Picture(file);
    ASSERT_EQ(Steps(), 0);
    // The script runs once the dialog has been shown: it may build on what it was shown.
    media.properties_ok = false;
    // The first pass is cancelled and serves to fill shown_media, from which some scripts start.
    // The second pass is the one being tested.
    picture->GetLayout()->EditDetails(&tree->view, nullptr);
    c.script();
    media.properties_ok = true;
    picture->GetLayout()->EditDetails(&tree->view, nullptr);
    EXPECT_EQ(media.properties_mode, 1);
    EXPECT_EQ(media.shown_media.flag, 3);
    EXPECT_EQ(media.shown_media.file, file);
    EXPECT_EQ(media.shown_media.play_once, 0);
    EXPECT_EQ(media.shown_media.autostart, 1);
    EXPECT_EQ(media.shown_standard_tag, "IMG");
    // The values are those from before the edit, since the dialog is filled first and its result
    // is applied afterwards. That is why each row expects 100px and 50px here, whatever it
    // changes.
    EXPECT_EQ(media.shown_standard, (std::vector<STRING_PAIR>{{"SRC", "big.png"}, {"WIDTH", "100px"}, {"HEIGHT", "50px"},
                                                              {"border", "0"}}));
    EXPECT_EQ(media.shown_screen, "d0000001");
    EXPECT_EQ(Steps(), c.steps);
    EXPECT_FALSE(tree->screen.undo.HasPendingStep());
    EXPECT_EQ(picture->GetRect(), c.rect);
    EXPECT_EQ(picture->GetImageWidth(), c.rect.Width());
    EXPECT_EQ(picture->GetFileName(), c.file);
    EXPECT_EQ(picture->GetBorder(), c.border);
    if (c.steps == 1) {
      // One undo must take back everything the dialog changed: position, file, own attributes and
      // border. Redo then has to bring back the rectangle.
      tree->UndoCommand();
      EXPECT_EQ(picture->GetRect(), (VRect{10, 20, 110, 70}));
      EXPECT_EQ(picture->GetFileName(), file);
      std::string tag;
      std::vector<STRING_PAIR> own;
      picture->GetTagAttributes(tag, own);
      EXPECT_EQ(tag, "");
      EXPECT_EQ(picture->GetBorder(), 0);
      tree->RedoCommand();
      EXPECT_EQ(picture->GetRect(), c.rect);
    }
  }
}

// Choosing a metafile that cannot be drawn as the picture keeps the frame as it was and gives the
// message every import of a metafile gives, naming the file.
TEST_F(MediaLayoutTest, AnUndrawableMetafileChosenAsThePictureIsReported) {
  const std::string file = InCourse("d0000001\\big.png");
  ASSERT_TRUE(media_test::WritePng(file, 300, 240));
  const std::string bad = InCourse("d0000001\\bad.wmf");
  // The file exists, so finding it is no problem; it is the drawing that fails.
  vt_test::WriteFileBytes(course.NativeFolder() / "d0000001" / "bad.wmf",
                          std::string("\xD7\xCD\xC6\x9A", 4) + std::string(40, '\x01'));
  DScnFrameBmpC* picture = Picture(file);
  // The cancelled pass fills shown_media, so that the edit below differs from the shown state in
  // the file name alone.
  media.properties_ok = false;
  picture->GetLayout()->EditDetails(&tree->view, nullptr);
  media.edited_media = media.shown_media;
  media.edited_media->file = bad;
  media.properties_ok = true;
  // Empties the list of message boxes, so that the count of one below belongs to this edit.
  course.ui.Clear();
  picture->GetLayout()->EditDetails(&tree->view, nullptr);
  EXPECT_EQ(picture->GetFileName(), file);
  EXPECT_EQ(picture->GetRect(), (VRect{10, 20, 110, 70}));
  ASSERT_EQ(course.ui.boxes().size(), 1u);
  // The message ends with a line break, and the full path of the chosen file follows it.
  EXPECT_EQ(course.ui.boxes()[0].text, Sjis("メタファイルを描画できません。壊れているか、読めない形式です。\n") + bad);
}

TEST_F(MediaLayoutTest, MovieDetails) {
  const std::string file = InCourse("d0000001\\m.avi");
  DScnFrameAviC* movie = Movie(file, {10, 20, 330, 260});
  // The scripted dialog confirms by default and gives back what it was shown. That must not count
  // as a change, or each look at the properties would fill the history.
  movie->GetLayout()->EditDetails(&tree->view, nullptr);
  EXPECT_EQ(media.shown_media.flag, 2);
  EXPECT_EQ(media.shown_media.play_once, 1);
  EXPECT_EQ(media.shown_media.autostart, 0);
  EXPECT_EQ(media.shown_standard_tag, "EMBED");
  // The six are SRC, WIDTH, HEIGHT, REPEAT, LOOP and AUTOSTART, the same ones a movie without own
  // attributes is written with.
  EXPECT_EQ(media.shown_standard.size(), 6u);
  EXPECT_EQ(Steps(), 0) << "confirmed without change";

  media.edited_media = media.shown_media;
  media.edited_media->play_once = 0;
  media.edited_media->autostart = 1;
  media.edited_tag = "EMBED";
  // The size comes from this list: 10 + 160 = 170 and 20 + 120 = 140. REPEAT, LOOP and AUTOSTART
  // agree with the options set above, and VOLUME is an attribute the frame does not write by
  // itself.
  media.edited_own = std::vector<STRING_PAIR>{{"SRC", "m.avi"}, {"WIDTH", "160px"}, {"HEIGHT", "120px"},
                                              {"REPEAT", "TRUE"}, {"LOOP", "TRUE"}, {"AUTOSTART", "TRUE"},
                                              {"VOLUME", "50"}};
  movie->GetLayout()->EditDetails(&tree->view, nullptr);
  EXPECT_EQ(Steps(), 1);
  EXPECT_EQ(movie->GetPlayOnce(), 0);
  EXPECT_EQ(movie->GetAutoStart(), 1);
  EXPECT_EQ(movie->GetRect(), (VRect{10, 20, 170, 140}));
  tree->UndoCommand();
  EXPECT_EQ(movie->GetPlayOnce(), 1);
  EXPECT_EQ(movie->GetAutoStart(), 0);
  EXPECT_EQ(movie->GetRect(), (VRect{10, 20, 330, 260}));
  std::string tag;
  std::vector<STRING_PAIR> own;
  movie->GetTagAttributes(tag, own);
  // The movie had no own attributes before the edit, so undo must remove the whole list and not
  // merely put its old values back.
  EXPECT_TRUE(own.empty());
}

// Choosing another sound file: where it comes from x the copy box x what is already there.
TEST_F(MediaLayoutTest, ChoosingAnotherSound) {
  vt_test::TempDir outside;
  vt_test::WriteFileBytes(outside.path() / "s.wav", "outside");
  vt_test::WriteFileBytes(course.NativeFolder() / "common" / "c.wav", "common");
  vt_test::WriteFileBytes(course.NativeFolder() / "d0000001" / "own.wav", "own");
  const std::string outside_file = vt_test::InternalPath(outside.path() / "s.wav");
  const std::string current = InCourse("d0000001\\own.wav");
  // The question names the file and the screen folder in which a file of that name already lies.
  const std::string question =
      Sjis("既に") + "s.wav" + Sjis("は") + "d0000001" + Sjis("に同じファイル名のファイルがあります。\n上書きしますか？");
  struct Case {
    const char* name;
    std::string chosen;
    int copy_choice;
    const char* existing;  // already at d0000001\s.wav
    // The button pressed in the question; 0 means that no question is expected and none is queued.
    int answer;
    bool changed;
    std::string file;
    const char* content;  // of d0000001\s.wav afterwards; null: absent
    int boxes;
  };
  // Copying brings the file into the screen folder, and the frame then refers to the copy. With
  // the box unchecked a file in common is used where it is. When a file of that name exists, Yes
  // overwrites it. No leaves it as it is but still makes the frame refer to it, so this counts as
  // a change. Cancel leaves both the frame and the file alone.
  const Case cases[] = {
      {"the same file again", current, 1, nullptr, 0, false, current, nullptr, 0},
      {"common, box unchecked", InCourse("common\\c.wav"), 0, nullptr, 0, true, InCourse("common\\c.wav"), nullptr, 0},
      {"common, box checked", InCourse("common\\c.wav"), 1, nullptr, 0, true, InCourse("d0000001\\c.wav"), nullptr, 0},
      {"outside, copied", outside_file, 1, nullptr, 0, true, InCourse("d0000001\\s.wav"), "outside", 0},
      {"outside, existing, Yes", outside_file, 1, "old", IDYES, true, InCourse("d0000001\\s.wav"), "outside", 1},
      {"outside, existing, No", outside_file, 1, "old", IDNO, true, InCourse("d0000001\\s.wav"), "old", 1},
      {"outside, existing, Cancel", outside_file, 1, "old", IDCANCEL, false, current, "old", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    course.ui.Clear();
    // Copies made by earlier rows stay on disk and would raise the question in rows that expect
    // none. Removing a file that is not there is no error.
    std::filesystem::remove(course.NativeFolder() / "d0000001" / "s.wav");
    std::filesystem::remove(course.NativeFolder() / "d0000001" / "c.wav");
    if (c.existing != nullptr) vt_test::WriteFileBytes(course.NativeFolder() / "d0000001" / "s.wav", c.existing);
    if (c.answer != 0) course.ui.QueueAnswer(c.answer);
    files.file_chosen = c.chosen;
    files.file_copy_choice = c.copy_choice;
    DScnFrameSoundC* sound = Sound(current);
    // The result tells whether the frame was changed, and it has to agree with the history: one
    // step for a change, none otherwise.
    EXPECT_EQ(sound->GetLayout()->EditProperties(&tree->view), c.changed);
    EXPECT_EQ(sound->GetFileName(), c.file);
    EXPECT_EQ(Steps(), c.changed ? 1 : 0);
    EXPECT_FALSE(tree->screen.undo.HasPendingStep());
    EXPECT_EQ(static_cast<int>(course.ui.boxes().size()), c.boxes);
    if (c.boxes == 1) {
      EXPECT_EQ(course.ui.boxes()[0].text, question);
    }
    if (c.content != nullptr) {
      EXPECT_EQ(vt_test::ReadFileBytes(course.NativeFolder() / "d0000001" / "s.wav"), c.content);
    }
    if (c.changed) {
      // Whatever way the reference came about, it must lead to a file that exists, including the
      // row in which the copy was declined.
      EXPECT_TRUE(FileExists(c.file));
      tree->UndoCommand();
      EXPECT_EQ(sound->GetFileName(), current);
      tree->RedoCommand();
      EXPECT_EQ(sound->GetFileName(), c.file);
    }
  }
  EXPECT_EQ(vt_test::ReadFileBytes(course.NativeFolder() / "common" / "c.wav"), "common") << "the source stays";
}

TEST_F(MediaLayoutTest, EditingClickAreasIsOneStep) {
  vt_test::TempDir outside;
  vt_test::WriteFileBytes(outside.path() / "info.html", "page");
  // A second picture that already sends the answer A1. Its name has to reach the editor as taken,
  // so that two click areas of the screen do not end up with the same answer name.
  DScnFrameBmpC* other = Picture(InCourse("d0000001\\a.png"));
  ClickAreaInfoC taken(1);
  taken.SetOption(kClickActionSendAnswer);
  taken.SetTarget("A1");
  other->SetClickAreaActions({taken});
  other->SetHasClickAreas(1);
  DScnFrameBmpC* picture = Picture(InCourse("d0000001\\p.png"));

  ClickAreaInfoC answer(1);
  answer.SetShape(kClickAreaRectangle);
  answer.SetOption(kClickActionSendAnswer);
  answer.SetTarget("B2");
  answer.SetRect(0, 0, 10, 10);
  // An area that shows a page from outside the course. With the copy flag set, the page has to be
  // brought into the screen folder when the result is accepted.
  ClickAreaInfoC object(1);
  object.SetShape(kClickAreaCircle);
  object.SetOption(kClickActionShowObject);
  object.SetObjectFile(vt_test::InternalPath(outside.path() / "info.html"), 1, 1);
  object.SetCopyFlag(1);
  media.map_result = {answer, object};
  media.map_result_border = 3;
  // The view that takes messages is passed here, so that the notice sent after the edit can be
  // checked below.
  ASSERT_TRUE(picture->GetLayout()->EditClickAreas(&messages));

  EXPECT_EQ(media.map_file, InCourse("d0000001\\p.png"));
  EXPECT_EQ(media.map_screen, "d0000001");
  EXPECT_EQ(media.map_width, 100);
  EXPECT_EQ(media.map_height, 50);
  EXPECT_EQ(media.map_border, 0);
  EXPECT_TRUE(media.map_actions.empty());
  // Only the other picture's name is listed; this picture has no areas yet.
  EXPECT_EQ(media.map_taken, (StringList{"A1"}));
  ASSERT_EQ(Steps(), 1);
  EXPECT_EQ(tree->screen.undo.GetStep(0)->aspect, kUndoClickAreas);
  EXPECT_EQ(picture->GetBorder(), 3);
  EXPECT_EQ(picture->HasClickAreas(), 1);
  std::vector<ClickAreaInfoC> answers, others;
  // Sorts the areas into those that send an answer and the rest. One of each was entered, so each
  // list must hold one.
  picture->SplitClickAreas(answers, others);
  ASSERT_EQ(answers.size(), 1u);
  ASSERT_EQ(others.size(), 1u);
  std::string file;
  int underline = 0, external = 0;
  others[0].GetObjectFile(file, underline, external);
  // The area now refers to the copy and no longer to the path that was entered, so the course does
  // not depend on a file outside it.
  EXPECT_EQ(file, InCourse("d0000001\\info.html")) << "the object file was brought into the screen's folder";
  EXPECT_EQ(vt_test::ReadFileBytes(course.NativeFolder() / "d0000001" / "info.html"), "page");
  FDScnAnssC list;
  std::unique_ptr<FDScnAnswerC> click;
  course.Control("d0000001")->GetAnswers(list, click);
  EXPECT_NE(click, nullptr) << "the screen's answer data know the answer click areas";
  // A single message is expected, carrying the id of the screen as text.
  EXPECT_EQ(messages.messages, (std::vector<std::string>{"226 d0000001 0"}));

  // The editor is shown the actions the next time; undo takes them away again with the border.
  picture->GetLayout()->EditClickAreas(&tree->view);
  EXPECT_EQ(media.map_actions.size(), 2u);
  EXPECT_EQ(media.map_border, 3);
  EXPECT_EQ(Steps(), 1) << "the same result again changes nothing";
  tree->UndoCommand();
  EXPECT_EQ(picture->HasClickAreas(), 0);
  EXPECT_EQ(picture->GetBorder(), 0);

  // Cancelled: no step.
  media.map_ok = false;
  EXPECT_FALSE(picture->GetLayout()->EditClickAreas(&tree->view));
  // After the undo the one step lies ahead and -1 says that none is in force. The cancelled editor
  // must not move this place in the history.
  EXPECT_EQ(tree->screen.undo.GetCurrent(), -1);
}

}  // namespace
