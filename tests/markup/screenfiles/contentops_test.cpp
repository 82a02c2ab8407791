// Media copies into the hand-written course of tests/markup/screenfiles/data/pagecourse, the dialog runners
// behind a recording stand-in, and the small content helpers.
#include "markup/screenfiles/contentops.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "core/fontlist.h"
#include "core/pathutil.h"
#include "core/progress.h"
#include "core/vcoord.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "tests/markup/screenfiles/page_course.h"
#include "tests/storage/course_fixture.h"
#include "tests/support/gfx_support.h"
#include "tests/support/temp_dir.h"

using platform::text::Sjis;
using platform::ui::IDCANCEL;
using platform::ui::IDNO;
using platform::ui::IDYES;
using vt_test::PageCourse;

namespace {

// Answers each dialog with the values a test gives it, or cancels.
class ScriptedDialogs : public ContentDialogsI {
 public:
  // An empty function makes its dialog act as cancelled: the override below tests the function
  // before calling it and returns false without touching the caller's values. Assigning {} to a
  // member turns that dialog back into a cancel in the middle of a test.
  std::function<bool(BACKGROUND_INFO&, const std::string&)> background;
  std::function<bool(MEDIA_PLAY_INFO&)> media;
  std::function<bool(std::string&)> answer;
  std::function<bool(UrlValues&, bool)> url;
  std::function<bool(ObjectValues&, bool)> object;
  std::function<bool(int, int, int, int, bool, COLORREF&, bool&)> color;

  // The owner window is dropped here, so the tests can pass nullptr for it. The result is the
  // script's own, with true standing for OK.
  bool PickTextColor(OwnerWindow, int x, int y, int x2, int y2, bool none_choice, COLORREF& c, bool& none) override {
    return color && color(x, y, x2, y2, none_choice, c, none);
  }
  bool EditBackground(OwnerWindow, BACKGROUND_INFO& b, const std::string& folder) override {
    return background && background(b, folder);
  }
  bool EditMediaPlay(OwnerWindow, MEDIA_PLAY_INFO& m) override { return media && media(m); }
  bool EditAnswerText(OwnerWindow, std::string& t) override { return answer && answer(t); }
  bool EditUrl(OwnerWindow, UrlValues& v, bool hide) override { return url && url(v, hide); }
  bool EditObject(OwnerWindow, ObjectValues& v, bool hide) override { return object && object(v, hide); }
};

// Counts what a folder copy reports.
// Counts what the progress window is told while it is installed.
class CountingProgress : public ProgressWindowI {
 public:
  // SetProgressWindow hands back the window that was installed before, and the destructor puts
  // that one back. Instances must therefore be destroyed in the reverse order of their creation,
  // as locals are.
  CountingProgress() : previous_(SetProgressWindow(this)) {}
  ~CountingProgress() override { SetProgressWindow(previous_); }
  void Begin(int entries, const std::string&) override { begun = entries; }
  void Step() override { ++steps; }
  void End() override { ++ended; }
  // Starts at -1 so that a Begin with 0 entries can be told from no Begin at all.
  int begun = -1;
  // Steps and ends add up over the life of the object, so a test has to read them before it starts
  // another copy.
  int steps = 0;
  int ended = 0;

 private:
  // Not owned, only kept for the destructor to reinstall.
  ProgressWindowI* previous_;
};

// A media folder outside the course; names are given in UTF-8, as the disk has them.
class Outside {
 public:
  // Calling Put again with the same name replaces the bytes, which lets a test change a source
  // between two copies. Path alone writes nothing, so it can also name a file that is absent.
  std::string Put(const std::string& relative, const std::string& bytes) {
    vt_test::WriteFileBytes(dir / relative, bytes);
    return Path(relative);
  }
  std::string Path(const std::string& relative) const { return vt_test::InternalPath(dir / relative); }
  vt_test::TempDir dir;
};

// ---- Names ---------------------------------------------------------------------------------------

TEST(MediaNames, OnlyNamesThePlayerCannotUseGetANumberedName) {
  PageCourse course;
  const std::string folder = course.Folder();
  struct Row {
    std::string screen_id;
    std::string source;
    bool unsafe;
    std::string target;  // below the course folder
  };
  // No row writes its source file, so the name alone decides. A blank, a double-byte character, a
  // half-width kana or the byte A1 makes a name unusable, while the punctuation in the second row
  // does not.
  const std::vector<Row> rows = {
      {"d0000001", folder + "x\\a.gif", false, ""},
      {"d0000001", folder + "x\\a~!#$%&'()-=_[]{}.gif", false, ""},
      {"d0000001", folder + "x\\a b.gif", true, "d0000001\\obj00001.gif"},
      {"d0000001", folder + "x\\" + Sjis("写真.JPG"), true, "d0000001\\obj00002.JPG"},
      {"d0000001", folder + "x\\" + Sjis("ｱ.png"), true, "d0000001\\obj00003.png"},
      {"d0000001", folder + "x\\a\xA1.gif", true, "d0000001\\obj00004.gif"},
      // The screen folder already holds obj00001.gif: the next number is free.
      {"d0000003", folder + "x\\" + Sjis("音.wav"), true, "d0000003\\obj00002.wav"},
      {"", folder + "d0000003\\" + Sjis("絵.gif"), true, "d0000003\\obj00003.gif"},
      {"", folder + "common\\" + Sjis("絵.gif"), true, "common\\obj00001.gif"},
      {"", "\\elsewhere\\" + Sjis("絵"), true, "common\\obj00002"},
      {"", folder + Sjis("絵.gif"), true, "obj00001.gif"},
  };
  // The rows depend on their order. A call that hands out a numbered name uses that number up for
  // its folder, whatever the extension: d0000001 gives obj00001.gif, then obj00002.JPG,
  // obj00003.png and obj00004.gif. With an empty screen id the folder is the source's own when it
  // lies in the course, otherwise common, which is how the path under elsewhere ends as
  // common\obj00002.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.source);
    std::string target = "unchanged";
    std::string name;
    EXPECT_EQ(GetSafeMediaFileName(row.screen_id, row.source, target, name), row.unsafe);
    // The original file name with its extension is handed back in both cases, also when the target
    // gets a numbered name.
    EXPECT_EQ(name, GetPathFileName(row.source, true));
    // The call writes target in both cases: for a usable name it becomes the source path itself,
    // so the preset text must be gone.
    EXPECT_EQ(target, row.unsafe ? folder + row.target : row.source);
  }
}

// ---- Copies into the course ----------------------------------------------------------------------

TEST(MediaCopies, FilesLandInTheScreenFolderUnderTheNamesThePlayerUses) {
  PageCourse course;
  Outside outside;
  const std::string folder = course.Folder();
  struct Row {
    const char* what;
    std::string source;
    bool keep_name;
    bool ok;
    std::string target;  // below the course folder, or as it is for a URL
  };
  // The rows share one course and build on each other. The photo.gif of the third row is already
  // there for the fourth and fifth, and the numbers run on to obj00002.png and obj00003.gif. The
  // Put calls run while this list is built, before the first copy.
  const std::vector<Row> rows = {
      {"URL", "http://example.com/a.gif", true, true, "http://example.com/a.gif"},
      {"missing", outside.Path("none.gif"), true, false, ""},
      {"upper-case name", outside.Put("Photo.GIF", "P1"), true, true, "d0000001\\photo.gif"},
      {"the same again, keeping the name", outside.Path("Photo.GIF"), true, true, "d0000001\\photo.gif"},
      {"the same again, a new name", outside.Path("Photo.GIF"), false, true, "d0000001\\obj00001.html"},
      {"a name with a blank", outside.Put("my pic.png", "P2"), true, true, "d0000001\\obj00002.png"},
      {"a double-byte name", outside.Put("写真.gif", "P3"), true, true, "d0000001\\obj00003.gif"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::string target = "unchanged";
    // With false as the last argument an existing target is replaced without a question. That is
    // why the fourth row can copy onto photo.gif and the box list still ends up empty.
    EXPECT_EQ(CopyMediaIntoCourse("d0000001", row.source, target, row.keep_name, false), row.ok);
    if (!row.ok) {
      // A failed copy must leave the caller's target as it was.
      EXPECT_EQ(target, "unchanged");
      continue;
    }
    // A URL is passed through and not copied, so it is compared without the course folder in
    // front.
    const std::string expected = IsUrl(row.source) ? row.target : folder + row.target;
    EXPECT_TRUE(platform::fs::SameName(target, expected)) << target;
    // A new file is named exactly as returned.
    if (!IsUrl(row.source)) {
      // Compares the file name letter for letter: Photo.GIF has to come back as photo.gif.
      EXPECT_EQ(GetPathFileName(target, true), GetPathFileName(row.target, true));
      std::string source_bytes;
      ASSERT_TRUE(platform::fs::ReadFileBytes(row.source, source_bytes));
      // The row holds its path with backslashes, so it is turned into the slash form that the
      // other calls of Bytes use.
      EXPECT_EQ(course.Bytes(BackslashToSlash(row.target)), source_bytes);
    }
  }
  EXPECT_TRUE(course.ui.boxes().empty());
}

// The source already lies in the screen folder but is given in other letter case. Although
// keep_name is false, no numbered copy is made: the call returns the path with the spelling found
// on disk.
TEST(MediaCopies, AFileOfTheScreenFolderIsUsedAsItIsSpelledOnDisk) {
  PageCourse course;
  vt_test::WriteFileBytes(course / "d0000003/Pic.GIF", "G");
  std::string target;
  ASSERT_TRUE(CopyMediaIntoCourse("d0000003", course.Folder() + "D0000003\\pic.gif", target, false, true));
  EXPECT_EQ(GetPathFileName(target, true), "Pic.GIF");
  EXPECT_TRUE(std::filesystem::exists(course / "d0000003/Pic.GIF"));
  // Pic.GIF and the four entries that were in the folder before it; a copy would make six.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(course / "d0000003"), {}), 5);
}

// The question comes up because the last argument is true and the folder has Clip.wav where
// clip.wav should go. IDNO counts as success and returns the existing file, IDCANCEL fails, and
// IDYES replaces the bytes.
TEST(MediaCopies, AnExistingTargetIsOverwrittenOnlyWhenTheAuthorSaysSo) {
  PageCourse course;
  Outside outside;
  const std::string source = outside.Put("clip.wav", "NEW");
  vt_test::WriteFileBytes(course / "d0000001/Clip.wav", "OLD");
  // The question names the source file and the screen folder, so it says clip.wav although the
  // file on disk is Clip.wav.
  const std::string question = Sjis("既にclip.wavはd0000001に同じファイル名のファイルがあります。\n上書きしますか？");
  struct Row {
    int answer;
    bool ok;
    std::string bytes;
  };
  // IDYES has to come last: it changes the file to NEW, and the other two rows expect to find OLD.
  const Row rows[] = {{IDNO, true, "OLD"}, {IDCANCEL, false, "OLD"}, {IDYES, true, "NEW"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.answer);
    // Removes the box of the previous row, so that index 0 below is the question of this one. The
    // answer must be queued before the call that asks.
    course.ui.Clear();
    course.ui.QueueAnswer(row.answer);
    std::string target = "unchanged";
    EXPECT_EQ(CopyMediaIntoCourse("d0000001", source, target, true, true), row.ok);
    ASSERT_EQ(course.ui.boxes().size(), 1u);
    EXPECT_EQ(course.ui.boxes()[0].text, question);
    EXPECT_EQ(course.ui.boxes()[0].style, platform::ui::MB_YESNOCANCEL | platform::ui::MB_ICONINFORMATION);
    EXPECT_EQ(course.Bytes("d0000001/Clip.wav"), row.bytes);
    // The file keeps its name on disk, and that is the name returned.
    if (row.ok) {
      EXPECT_EQ(GetPathFileName(target, true), "Clip.wav");
    } else {
      EXPECT_EQ(target, "unchanged");
    }
  }
}

TEST(MediaCopies, FilesGoIntoTheCommonFolder) {
  PageCourse course;
  Outside outside;
  // With common removed, the first copy has to create the folder as well as the file.
  std::filesystem::remove_all(course / "common");
  const std::string source = outside.Put("Tune.mid", "T1");
  std::string target;
  ASSERT_TRUE(CopyFileIntoCommon(source, target, true));
  EXPECT_TRUE(platform::fs::SameName(target, course.Folder() + "common\\Tune.mid"));
  EXPECT_EQ(course.Bytes("common/Tune.mid"), "T1");
  EXPECT_TRUE(course.ui.boxes().empty());

  // The same outside file now holds T2, so the bytes in common tell whether a later call copied
  // it.
  outside.Put("Tune.mid", "T2");
  course.ui.QueueAnswer(IDNO);
  // Declining still returns true: the author keeps the existing file, which stays at T1.
  ASSERT_TRUE(CopyFileIntoCommon(source, target, true));
  ASSERT_EQ(course.ui.boxes().size(), 1u);
  EXPECT_EQ(course.ui.boxes()[0].text, Sjis("既にTune.midはcommonに同じファイル名のファイルがあります。\n上書きしますか？"));
  EXPECT_EQ(course.Bytes("common/Tune.mid"), "T1");
  // No answer is queued for this call, since false as the last argument replaces the file without
  // asking.
  ASSERT_TRUE(CopyFileIntoCommon(source, target, false));
  EXPECT_EQ(course.Bytes("common/Tune.mid"), "T2");

  // A file that is already in common is accepted, and its path comes back exactly as given, here
  // with COMMON in capitals. This differs from the screen folder copy, which returns the spelling
  // on disk.
  const std::string inside = course.Folder() + "COMMON\\Tune.mid";
  ASSERT_TRUE(CopyFileIntoCommon(inside, target, true));
  EXPECT_EQ(target, inside);
  EXPECT_FALSE(CopyFileIntoCommon(outside.Path("none.mid"), target, false));
}

// The unit of copying is the folder that holds the given file, with its subfolders. The result is
// a path relative to the screen folder, written with slashes, and not a full path as the
// single-file copies return.
TEST(MediaCopies, AMovieFolderOutsideTheCourseIsCopiedWholeIntoCommon) {
  PageCourse course;
  Outside outside;
  outside.Put("Movie Files/intro.swf", "S");
  outside.Put("Movie Files/intro.xml", "X");
  outside.Put("Movie Files/parts/a.png", "A");
  // Has to be installed before the copy starts, because the copy reports to whichever progress
  // window is current.
  CountingProgress progress;
  std::string target;
  const bool ok = CopyFolderMediaIntoCommon("d0000001", outside.Path("Movie Files/intro.swf"), target);
  ASSERT_TRUE(ok);
  // A folder name with a blank gets a numbered name in common.
  EXPECT_EQ(target, "../common/obj00001/intro.swf");
  EXPECT_EQ(course.Bytes("common/obj00001/intro.swf"), "S");
  EXPECT_EQ(course.Bytes("common/obj00001/intro.xml"), "X");
  EXPECT_EQ(course.Bytes("common/obj00001/parts/a.png"), "A");
  // Two files, a folder and the file in it: one step each.
  EXPECT_EQ(progress.begun, 4);
  // These counts are checked before the second copy below, which would add its own steps and its
  // own end to them.
  EXPECT_EQ(progress.steps, 4);
  EXPECT_EQ(progress.ended, 1);

  // The name plugins is one the player can use, so the folder keeps it and gets no number.
  outside.Put("plugins/p.dcr", "D");
  ASSERT_TRUE(CopyFolderMediaIntoCommon("d0000001", outside.Path("plugins/p.dcr"), target));
  EXPECT_EQ(target, "../common/plugins/p.dcr");
  EXPECT_EQ(course.Bytes("common/plugins/p.dcr"), "D");
}

// For a file in the screen's own folder or in common the result is the full normalized path of the
// file itself. A relative source is resolved from the screen folder, so bgm.wav and its full path
// give the same answer.
TEST(MediaCopies, MoviesInsideTheCourseStayWhereTheyAre) {
  PageCourse course;
  const std::string folder = course.Folder();
  struct Row {
    std::string source;
    bool ok;
    std::string target;
  };
  const std::vector<Row> rows = {
      {"http://example.com/m.swf", true, "http://example.com/m.swf"},
      {"../common/back.gif", true, NormalizePath(folder + "common\\back.gif")},
      {"bgm.wav", true, NormalizePath(folder + "d0000003\\bgm.wav")},
      {folder + "d0000003\\bgm.wav", true, NormalizePath(folder + "d0000003\\bgm.wav")},
      {"missing.swf", false, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.source);
    std::string target = "unchanged";
    EXPECT_EQ(CopyFolderMediaIntoCommon("d0000003", row.source, target), row.ok);
    EXPECT_EQ(target, row.ok ? row.target : "unchanged");
  }
  // From another screen's folder, the screen folder goes into common.
  std::string target;
  // Seen from d0000001 the file belongs to another screen, so the whole folder d0000003 is copied
  // into common under its own name. The original stays, as the comparison of the two files shows.
  ASSERT_TRUE(CopyFolderMediaIntoCommon("d0000001", "../d0000003/bgm.wav", target));
  EXPECT_EQ(target, "../common/d0000003/bgm.wav");
  EXPECT_EQ(course.Bytes("common/d0000003/bgm.wav"), course.Bytes("d0000003/bgm.wav"));
}

// ---- Dialog runners ------------------------------------------------------------------------------

TEST(ContentDialogs, ABackgroundImageIsCopiedIntoTheScreenAndStoredInThePage) {
  PageCourse course;
  Outside outside;
  const std::string image = outside.Put("Sky.GIF", "SKY");
  ScriptedDialogs dialogs;
  std::string shown_folder;
  BACKGROUND_INFO shown;
  // Keeps the incoming record before overwriting it, because the checks after the call need to
  // know what the dialog was given.
  dialogs.background = [&](BACKGROUND_INFO& b, const std::string& folder) {
    shown = b;
    shown_folder = folder;
    b = {2, 0, image, 2};
    return true;
  };
  // This colour differs from the white of the page, so the check on shown can tell which of the
  // two the dialog started from.
  BACKGROUND_INFO record{1, RGB(1, 1, 1), "", 0};
  // The last argument is the page flag. When it is set, the page supplies the starting values, and
  // the result goes into both the page and the caller's record.
  ASSERT_TRUE(EditScreenBackground(dialogs, nullptr, "d0000001", record, true, true));
  // The dialog started from the page's own background.
  EXPECT_EQ(shown, (BACKGROUND_INFO{1, RGB(255, 255, 255), "", 0}));
  auto page = course.Page("d0000001");
  EXPECT_EQ(shown_folder, page->GetPageFolder());
  EXPECT_EQ(record.kind, 2);
  // The record no longer names the outside file: the runner has put the copy in its place, with
  // Sky.GIF turned into sky.gif.
  EXPECT_EQ(GetPathFileName(record.image, true), "sky.gif");
  BACKGROUND_INFO stored;
  page->GetBackground(stored);
  EXPECT_EQ(stored, record);
  EXPECT_EQ(course.Bytes("d0000001/sky.gif"), "SKY");
  // The style is looked up in text.html only after this Save. Its url is relative to the screen
  // folder, and the 2 in the last field of the record is written as repeat-x.
  ASSERT_TRUE(page->Save());
  EXPECT_NE(course.Bytes("d0000001/text.html").find("style=\"background-image:url(sky.gif); background-repeat:repeat-x\""),
            std::string::npos);

  // Without the page flag only the caller's record changes; an empty image means no background.
  dialogs.background = [](BACKGROUND_INFO& b, const std::string&) {
    b = {2, 0, "", 0};
    return true;
  };
  BACKGROUND_INFO own{1, RGB(9, 9, 9), "", 0};
  ASSERT_TRUE(EditScreenBackground(dialogs, nullptr, "d0000001", own, true, false));
  // The dialog returned kind 2, an image, but without a name, and the runner turned that into kind
  // 0.
  EXPECT_EQ(own.kind, 0);
  page->GetBackground(stored);
  EXPECT_EQ(stored, record);

  // Cancel, a missing page and a failed copy change nothing.
  dialogs.background = {};
  EXPECT_FALSE(EditScreenBackground(dialogs, nullptr, "d0000001", own, true, true));
  EXPECT_FALSE(EditScreenBackground(dialogs, nullptr, "d0000099", own, true, true));
  dialogs.background = [&](BACKGROUND_INFO& b, const std::string&) {
    // The path was never written with Put, so the dialog returns OK and it is the copy that fails.
    // The record must not take over kind 2 in that case, and own.kind is still 0 at the end.
    b = {2, 0, outside.Path("gone.gif"), 0};
    return true;
  };
  EXPECT_FALSE(EditScreenBackground(dialogs, nullptr, "d0000001", own, true, true));
  page->GetBackground(stored);
  EXPECT_EQ(stored, record);
  EXPECT_EQ(own.kind, 0);
}

TEST(ContentDialogs, ABackgroundSoundIsCopiedAndStored) {
  PageCourse course;
  Outside outside;
  const std::string sound = outside.Put("Rain.wav", "RAIN");
  ScriptedDialogs dialogs;
  dialogs.media = [&](MEDIA_PLAY_INFO& m) {
    // The dialog is given the page's present sound as a full path, not as the bare file name.
    // Letter case is ignored here.
    EXPECT_TRUE(EqualsNoCaseMb(m.file, course.Folder() + "d0000003\\bgm.wav")) << m.file;
    m.file = sound;
    // Only the file and play_once are changed. The autostart value of 1 checked further down is
    // therefore the one the dialog was given.
    m.play_once = 1;
    return true;
  };
  ASSERT_TRUE(EditScreenBgSound(dialogs, nullptr, "d0000003"));
  auto page = course.Page("d0000003");
  MEDIA_PLAY_INFO stored;
  page->GetBgSound(stored);
  EXPECT_EQ(GetPathFileName(stored.file, true), "rain.wav");
  EXPECT_EQ(stored.play_once, 1);
  EXPECT_EQ(stored.autostart, 1);
  EXPECT_EQ(course.Bytes("d0000003/rain.wav"), "RAIN");
  // The sound file is already copied at this point, but the page is only marked as modified and
  // still has to be saved.
  EXPECT_TRUE(page->IsModified());
  dialogs.media = {};
  EXPECT_FALSE(EditScreenBgSound(dialogs, nullptr, "d0000003"));
  EXPECT_FALSE(EditScreenBgSound(dialogs, nullptr, "d0000099"));
}

// The number after the owner window picks the dialog: 1 for the answer text, 2 for the URL, 3 for
// the object. The result is 0 when the area took the new values, 1 when nothing was done (null
// area, unknown number or cancel), and 2 when the answer text came back empty.
TEST(ContentDialogs, ClickActionsTakeWhatTheDialogsReturn) {
  PageCourse course;
  ScriptedDialogs dialogs;
  ClickAreaInfoC area(1);

  EXPECT_EQ(EditClickAreaAction(dialogs, nullptr, 1, nullptr, 10, 10, false, "d0000003"), 1);
  EXPECT_EQ(EditClickAreaAction(dialogs, nullptr, 4, &area, 10, 10, false, "d0000003"), 1);
  EXPECT_EQ(EditClickAreaAction(dialogs, nullptr, 1, &area, 10, 10, false, "d0000003"), 1);  // cancelled

  area.SetTarget("A");
  dialogs.answer = [](std::string& text) {
    EXPECT_EQ(text, "A");
    text = "B";
    return true;
  };
  // Cleared so that the check for 1 below shows that the runner sets the option itself.
  area.SetOption(0);
  EXPECT_EQ(EditClickAreaAction(dialogs, nullptr, 1, &area, 10, 10, false, "d0000003"), 0);
  EXPECT_EQ(area.GetOption(), 1);
  EXPECT_EQ(area.GetTarget(), "B");
  dialogs.answer = [](std::string& text) {
    text.clear();
    return true;
  };
  EXPECT_EQ(EditClickAreaAction(dialogs, nullptr, 1, &area, 10, 10, false, "d0000003"), 2);

  // Without a stored window size the dialog proposes 320 x 240, not given.
  dialogs.url = [](ContentDialogsI::UrlValues& v, bool hide) {
    // This is the bool passed to EditClickAreaAction, true for this call and false for the object
    // dialog further down.
    EXPECT_TRUE(hide);
    EXPECT_EQ(v.size_given, 0);
    EXPECT_EQ(v.width, 320);
    EXPECT_EQ(v.height, 240);
    v.url = "p.html";
    v.underline = 0;
    v.size_given = 1;
    v.width = 500;
    v.height = 400;
    return true;
  };
  EXPECT_EQ(EditClickAreaAction(dialogs, nullptr, 2, &area, 10, 10, true, "d0000003"), 0);
  EXPECT_EQ(area.GetOption(), 2);
  std::string url;
  // Preset to 1, so the 0 expected below can only come from GetUrl.
  int underline = 1;
  area.GetUrl(url, underline);
  EXPECT_EQ(url, "p.html");
  EXPECT_EQ(underline, 0);
  EXPECT_EQ(area.GetWindowWidth(), 500);
  EXPECT_EQ(area.GetWindowHeight(), 400);
  // The second run starts from the stored 500 x 400 and only clears size_given. Width still says
  // 500 on return, yet the area ends up with 0 x 0, because the flag decides whether the size is
  // stored.
  dialogs.url = [](ContentDialogsI::UrlValues& v, bool) {
    EXPECT_EQ(v.size_given, 1);
    EXPECT_EQ(v.width, 500);
    v.size_given = 0;
    return true;
  };
  EXPECT_EQ(EditClickAreaAction(dialogs, nullptr, 2, &area, 10, 10, false, "d0000003"), 0);
  EXPECT_EQ(area.GetWindowWidth(), 0);
  EXPECT_EQ(area.GetWindowHeight(), 0);

  // The object dialog sees the default tag and the stored one, and its tag replaces the stored one.
  area.SetObjectFile(course.Folder() + "d0000003\\obj00001.gif", 1, 0);
  area.SetTagName("IMG");
  // The stored SRC is deliberately not the object's file name. The dialog must see obj00001.gif in
  // its place, while ALT is passed on as it was stored.
  area.AddAttribute("SRC", "x");
  area.AddAttribute("ALT", "old");
  dialogs.object = [&](ContentDialogsI::ObjectValues& v, bool hide) {
    EXPECT_FALSE(hide);
    EXPECT_EQ(v.screen_id, "d0000003");
    EXPECT_EQ(v.default_tag_name, "IMG");
    // WIDTH and HEIGHT are the 20 and 30 handed to EditClickAreaAction below, with px added.
    EXPECT_EQ(v.default_attributes, (DataUnitList{{"SRC", "obj00001.gif"}, {"WIDTH", "20px"}, {"HEIGHT", "30px"}}));
    EXPECT_EQ(v.tag_name, "IMG");
    EXPECT_EQ(v.attributes, (DataUnitList{{"SRC", "obj00001.gif"}, {"ALT", "old"}}));
    EXPECT_EQ(v.external_player, 0);
    v.file = "http://example.com/v.mpg";
    v.external_player = 1;
    v.tag_name = "EMBED";
    // The list is taken over as a whole and not merged, so the old ALT is gone from the area
    // afterwards.
    v.attributes = {{"SRC", "v.mpg"}, {"LOOP", "TRUE"}};
    v.copy_flag = 0;
    return true;
  };
  EXPECT_EQ(EditClickAreaAction(dialogs, nullptr, 3, &area, 20, 30, false, "d0000003"), 0);
  EXPECT_EQ(area.GetOption(), 3);
  EXPECT_EQ(area.GetCopyFlag(), 0);
  std::string file;
  int external = 0;
  area.GetObjectFile(file, underline, external);
  EXPECT_EQ(file, "http://example.com/v.mpg");
  EXPECT_EQ(external, 1);
  EXPECT_EQ(area.GetTag().name, "EMBED");
  EXPECT_EQ(area.GetTag().attributes, (DataUnitList{{"SRC", "v.mpg"}, {"LOOP", "TRUE"}}));
}

TEST(ContentDialogs, TheColourPaletteGivesItsChoiceOnlyAfterOk) {
  ScriptedDialogs dialogs;
  COLORREF color = 7;
  bool none = true;
  // Without a script the dialog is cancelled, and both preset values have to survive the call.
  EXPECT_FALSE(RunTextColorDialog(dialogs, nullptr, 1, 2, 3, 4, true, color, none));
  EXPECT_EQ(color, 7u);
  EXPECT_TRUE(none);
  dialogs.color = [](int x, int y, int x2, int y2, bool none_choice, COLORREF& c, bool& n) {
    // The coordinates 1, 2, 3 and 4 add up to 10, so a lost one would show.
    EXPECT_EQ(x + y + x2 + y2, 10);
    EXPECT_TRUE(none_choice);
    c = RGB(1, 2, 3);
    n = false;
    return true;
  };
  EXPECT_TRUE(RunTextColorDialog(dialogs, nullptr, 1, 2, 3, 4, true, color, none));
  EXPECT_EQ(color, RGB(1, 2, 3));
  EXPECT_FALSE(none);
}

// ---- Course content -----------------------------------------------------------------------------

TEST(CourseContent, ScreenFoldersAreTheFoldersWithAPage) {
  PageCourse course;
  // Of the three added folders, t0000001 and notes have a page. The third, d0000009, has only a
  // message file and so appears in neither list.
  vt_test::WriteFileBytes(course / "t0000001/text.html", "<HTML></HTML>");
  vt_test::WriteFileBytes(course / "notes/text.html", "<HTML></HTML>");
  vt_test::WriteFileBytes(course / "d0000009/kr.msg", "");
  StringList all;
  ListScreenFolders(course.Cap(), all, false);
  // The lists are sorted before the comparison, so the test does not depend on the order in which
  // the folders are found.
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, (StringList{"d0000001", "d0000002", "d0000003", "notes", "t0000001"}));
  StringList screens;
  // The flag narrows the list to the folders named with d and a number: notes and t0000001 drop
  // out although they have a page.
  ListScreenFolders(course.Folder(), screens, true);
  std::sort(screens.begin(), screens.end());
  EXPECT_EQ(screens, (StringList{"d0000001", "d0000002", "d0000003"}));
}

TEST(CourseContent, TagAttributesAreCopiedWithTheirFlags) {
  MLManagerC ml;
  ASSERT_TRUE(ml.Parse(R"~(<P a="1" B=2 c d=''>x</P>)~", ""));
  ml.BuildTree();
  // The old entry must be gone afterwards: the list is refilled and not added to, which leaves
  // four entries and not five.
  std::vector<MLManagerC::TAG_ATTR> list{{"old", 1, "x", 1}};
  CollectTagAttributes(&ml, ml.GetRoot(), list);
  ASSERT_EQ(list.size(), 4u);
  // Only has_value separates c, which has no equals sign, from d, whose value is empty as well.
  // The quoted flag is 0 just for the bare B=2 and is 1 even for c. Names keep their letter case.
  const MLManagerC::TAG_ATTR expected[] = {{"a", 1, "1", 1}, {"B", 1, "2", 0}, {"c", 0, "", 1}, {"d", 1, "", 1}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(list[i].name, expected[i].name);
    EXPECT_EQ(list[i].has_value, expected[i].has_value);
    EXPECT_EQ(list[i].value, expected[i].value);
    EXPECT_EQ(list[i].quoted, expected[i].quoted);
  }
  // A null manager also empties the list, so entries of an earlier call cannot be taken for a
  // result.
  CollectTagAttributes(nullptr, ml.GetRoot(), list);
  EXPECT_TRUE(list.empty());
}

TEST(CourseContent, FormatsBecomeStylePropertiesInMaskOrder) {
  vt_test::UseProjectFonts();
  PageCourse course;
  DHtmlObjC page;
  page.SetId("d0000005");
  ASSERT_TRUE(page.GetML()->Parse(R"~(<HTML><BODY><DIV style="position:absolute; background-color:#000000"></DIV></BODY></HTML>)~", ""));
  page.GetML()->BuildTree();
  // The pointer refers to a node that the page's tree owns, so the tree must not be built again
  // while the rows run.
  TAG_NODE* div = page.GetBodyNode()->children[0].get();
  VCoordC coord;
  FONT_INFO format;
  format.faceName = Sjis("ＭＳ 明朝");
  format.bold = 1;
  format.textColor = RGB(0x10, 0x20, 0x30);
  // Without a fill, FONT_FULL removes the background-color that the style had. A mask without
  // FONT_BACK leaves it alone, as the size row shows.
  format.backFill = 0;
  struct Row {
    int mask;
    int zoom;
    std::string style;
  };
  // The mask chooses the properties, but their order in the style is fixed: FONT_ITALIC |
  // FONT_UNDERLINE still puts text-decoration before font-style. The size follows the zoom, so
  // 14px at 100 becomes 28px at 200. A face other than the default is followed by the default one
  // as a fallback.
  const std::vector<Row> rows = {
      {0, 100, "position:absolute; background-color:#000000"},
      {FONT_FULL, 100,
       Sjis("position:absolute; font-family:ＭＳ 明朝, ＭＳ ゴシック; color:#102030; text-decoration:none; font-size:14px; "
            "font-weight:bold; font-style:normal")},
      {FONT_SIZE, 200, "position:absolute; background-color:#000000; font-size:28px"},
      {FONT_ITALIC | FONT_UNDERLINE, 100, "position:absolute; background-color:#000000; text-decoration:none; font-style:normal"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.mask);
    // ApplyFormatStyle edits the style in place, so each row has to start again from the same
    // text.
    page.GetML()->SetAttribute(div, "style", 1, "position:absolute; background-color:#000000", 1);
    coord.SetZoom(row.zoom);
    ApplyFormatStyle(&coord, &page, div, &format, row.mask);
    EXPECT_EQ(page.GetML()->GetAttribute(div, "style"), row.style);
  }
  // The default face stands alone; a fill writes the background colour.
  format.faceName.clear();
  format.backFill = 1;
  format.backColor = RGB(0xAA, 0xBB, 0xCC);
  page.GetML()->SetAttribute(div, "style", 1, "", 1);
  ApplyFormatStyle(&coord, &page, div, &format, FONT_FACE | FONT_BACK);
  EXPECT_EQ(page.GetML()->GetAttribute(div, "style"), Sjis("font-family:ＭＳ ゴシック; background-color:#AABBCC"));
  // A null coordinate object or a null node makes the call do nothing, even with the full mask.
  ApplyFormatStyle(nullptr, &page, div, &format, FONT_FULL);
  ApplyFormatStyle(&coord, &page, nullptr, &format, FONT_FULL);
  EXPECT_EQ(page.GetML()->GetAttribute(div, "style"), Sjis("font-family:ＭＳ ゴシック; background-color:#AABBCC"));
}

// ---- The question before a referenced folder is copied into the course ----

TEST(FolderCopyQuestion, SizeTextOfTheCopyQuestion) {
  // The units are decimal. Up to 1000 the number is plain, up to 1000000 it is in K, and above
  // that in M, with two decimals below 100000000. So 1001 / 1000 = 1.001 gives 1.00K, and 99999999
  // is rounded to 100.00M, while one byte more gives 100M.
  struct Row {
    // The last row, 2500000000, is beyond the 2147483647 that a signed 32-bit number can hold.
    std::uint64_t size;
    const char* text;
  } rows[] = {{0, "0"},          {1000, "1000"},       {1001, "1.00K"},      {1500, "1.50K"},
              {1000000, "1000.00K"}, {1000001, "1.00M"}, {99999999, "100.00M"}, {100000000, "100M"},
              {100000001, "100M"},   {2500000000ull, "2500M"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.size);
    EXPECT_EQ(FolderSizeText(row.size), row.text);
  }
}

// The result is 0 when the reference can stay as it is, 1 when its folder has to be copied, -1
// when the file is not found, and 255 when the author declines.
TEST(FolderCopyQuestion, DecidesWhetherAReferencedFolderMustBeCopied) {
  vt_test::CourseFixture course;
  vt_test::TempDir outside;
  // The two files make 1000 + 500 = 1500 bytes, which the question below shows as 1.50K. The size
  // is that of the folder, not of the referenced file alone.
  vt_test::WriteFileBytes(outside / "media" / "clip.gif", std::string(1000, 'g'));
  vt_test::WriteFileBytes(outside / "media" / "more.gif", std::string(500, 'm'));
  std::string clip = vt_test::InternalPath(outside / "media" / "clip.gif");
  platform::ui::ScopedRecordingUi boxes;
  struct Row {
    const char* what;
    std::string subfolder;
    std::string reference;
    int result;
  } rows[] = {
      {"a web address", "d0000001", "http://example.com/a.gif", 0},
      {"missing", "d0000001", "nothing.gif", -1},
      {"in the screen's own folder", "d0000001", "obj00001.png", 0},
      {"in common, from the screen", "d0000001", "../common/pic.gif", 0},
      {"in the course folder", "d0000001", course.Folder() + "course.cap", 0},
      {"in another screen's folder", "d0000001", "..\\D0000002\\text.html", 1},
      {"outside the course", "d0000001", clip, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // With false no question is asked, not even for the rows that return 1, and the box list stays
    // empty.
    EXPECT_EQ(CopyFolderIntoCourse(row.subfolder, row.reference, false), row.result);
  }
  EXPECT_TRUE(boxes.boxes().empty());

  boxes.QueueAnswer(IDNO);
  EXPECT_EQ(CopyFolderIntoCourse("d0000001", clip, true), 255);
  boxes.QueueAnswer(IDYES);
  EXPECT_EQ(CopyFolderIntoCourse("d0000001", clip, true), 1);
  ASSERT_EQ(boxes.boxes().size(), 2u);
  // The folder appears in the form ToUserPath gives, while the call itself was made with the
  // internal path.
  EXPECT_EQ(boxes.boxes()[0].text, Sjis("指定されたファイルのある ") + platform::fs::ToUserPath(GetPathFolder(clip)) +
                                       Sjis(" フォルダ以下全て（1.50K Byte）を教材にコピーします。\n良いですか？"));
  EXPECT_EQ(boxes.boxes()[0].style, platform::ui::MB_YESNO | platform::ui::MB_ICONINFORMATION);
}

}  // namespace
