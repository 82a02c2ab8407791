// The media object dialog's rules on a course in a temporary folder: the source and copy target of
// the element, the SRC and AUTOSTART updates, a changed custom SRC, moving a screen-folder file
// into "common" and the temporary copy, the control states, and the media chooser's copy box.
#include "screenedit/mediaobj.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "platform/text/cp932.h"
#include "screenedit/clickaction.h"
#include "tests/support/temp_dir.h"

using platform::text::Sjis;
using vt_test::InternalPath;

namespace {

// A course "Course1" with the screen d0000001 holding clip.avi and pic.png, "common" holding
// shared.png, and a folder outside the course holding outside.avi.
class MediaCourse {
 public:
  // Each media file has bytes of its own, so a test can tell from the content which file a copy
  // was made from and whether an existing one was overwritten.
  MediaCourse() {
    vt_test::WriteFileBytes(dir_ / "Course1" / "course.cap", "[course]\r\n");
    vt_test::WriteFileBytes(dir_ / "Course1" / "d0000001" / "clip.avi", "RIFF clip");
    vt_test::WriteFileBytes(dir_ / "Course1" / "d0000001" / "pic.png", "PNG pic");
    vt_test::WriteFileBytes(dir_ / "Course1" / "common" / "shared.png", "PNG shared");
    vt_test::WriteFileBytes(dir_ / "outside" / "outside.avi", "RIFF outside");
  }
  // The path is in the program's own form and ends in a backslash. Screen and Common append to it
  // directly, and the dialog model is given it in this form.
  std::string Course() const { return InternalPath(dir_ / "Course1") + "\\"; }
  std::string Screen(const std::string& name) const { return Course() + "d0000001\\" + name; }
  std::string Common(const std::string& name) const { return Course() + "common\\" + name; }
  std::string Outside(const std::string& name) const { return InternalPath(dir_ / "outside") + "\\" + name; }
  // For looking at the disk directly; it takes a name with forward slashes relative to the course,
  // where the functions above give the backslash paths that the model works with.
  std::filesystem::path Native(const std::string& relative) const { return dir_ / "Course1" / relative; }

  // A dialog model over a movie (kind 2) or picture (kind 3) of `file` with the generated element
  // SRC and AUTOSTART.
  void Load(MediaObjectEditC& edit, int kind, const std::string& file) const {
    MEDIA_PLAY_INFO media;
    media.flag = kind;
    media.file = file;
    // The custom list is empty, so only the generated list takes part. SRC starts as "old", which
    // no test expects as a result, so a missed update is noticed. 10 and 20 are the left and top
    // position.
    edit.SetData(media, "", {}, "EMBED", {{"SRC", "old"}, {"AUTOSTART", "FALSE"}}, 10, 20);
    edit.SetScreenId("d0000001");
    // With the screen id and the course folder the model can tell the screen's own folder,
    // "common" and places outside the course apart.
    edit.SetCourseFolder(Course());
  }

 private:
  vt_test::TempDir dir_;
};

// Returns the first pair whose name is exactly "SRC", in that case. A list without one gives a
// marker text, so the comparison fails readably.
std::string Src(const DataUnitList& list) {
  for (const DATA_UNIT& pair : list)
    if (pair.name == "SRC") return pair.value;
  return "(none)";
}

}  // namespace

// A target of 1 gives the bare file name, 0 gives the name under ../common/, and -1 means no copy,
// so the source follows from where the file already lies. While the text equals the stored file
// the chooser's target stands. Another text decides it anew: 1 for a file outside the course, -1
// for one inside it.
TEST(MediaObject, TheSourceAndTheCopyTargetFollowWhereTheFileLies) {
  MediaCourse course;
  struct Row {
    const char* name;
    std::string stored;
    int target_before;  // the copy target the chooser gave
    std::string text;   // the edit's text
    int target;
    std::string source;
  } rows[] = {
      {"outside, box ticked", course.Outside("outside.avi"), 1, course.Outside("outside.avi"), 1, "outside.avi"},
      {"outside, box not ticked", course.Outside("outside.avi"), 0, course.Outside("outside.avi"), 0,
       "../common/outside.avi"},
      {"in common (box disabled)", course.Common("shared.png"), -1, course.Common("shared.png"), -1,
       "../common/shared.png"},
      {"in the screen folder", course.Screen("clip.avi"), -1, course.Screen("clip.avi"), -1, "clip.avi"},
      {"typed: another file of the course", course.Screen("clip.avi"), 1, course.Common("shared.png"), -1,
       "../common/shared.png"},
      {"typed: a file outside the course", course.Screen("clip.avi"), -1, course.Outside("outside.avi"), 1,
       "outside.avi"},
      {"a web address is its own source", "http://example.com/a.avi", -1, "http://example.com/a.avi", -1,
       "http://example.com/a.avi"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    MediaObjectEditC edit;
    course.Load(edit, 2, row.stored);
    // Set after Load, so that the row's value is the one in force when the update runs.
    edit.set_copy_target(row.target_before);
    edit.UpdateSourceAndFlags(row.text, false);
    EXPECT_EQ(edit.copy_target(), row.target);
    EXPECT_EQ(Src(edit.generated()), row.source);
  }
}

// Names in the custom list are matched without regard to case and keep their spelling. Only the
// first AUTOSTART changes, and a missing one is appended just when the value is TRUE and the list
// is not empty. For a picture the value is FALSE even when autostart is asked for.
TEST(MediaObject, SrcAndAutostartReachBothLists) {
  MediaCourse course;
  struct Row {
    const char* name;
    int kind;
    DataUnitList custom;
    bool autostart;
    DataUnitList custom_after;
    std::string generated_autostart;
  } rows[] = {
      {"a movie shown at once, custom list without AUTOSTART", 2, {{"SRC", "x"}, {"LOOP", "1"}}, true,
       {{"SRC", "clip.avi"}, {"LOOP", "1"}, {"AUTOSTART", "TRUE"}}, "TRUE"},
      {"a movie not started: nothing appended", 2, {{"src", "x"}}, false, {{"src", "clip.avi"}}, "FALSE"},
      {"the first AUTOSTART of the custom list changes", 2, {{"AutoStart", "FALSE"}, {"AUTOSTART", "x"}}, true,
       {{"AutoStart", "TRUE"}, {"AUTOSTART", "x"}}, "TRUE"},
      {"an empty custom list stays empty", 2, {}, true, {}, "TRUE"},
      {"a picture never starts", 3, {{"SRC", "x"}}, true, {{"SRC", "clip.avi"}}, "FALSE"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    MediaObjectEditC edit;
    MEDIA_PLAY_INFO media;
    media.flag = row.kind;
    media.file = course.Screen("clip.avi");
    // The custom element's name goes with its list: a row without custom pairs passes no name
    // either.
    edit.SetData(media, row.custom.empty() ? "" : "EMBED", row.custom, "EMBED",
                 {{"SRC", "old"}, {"AUTOSTART", "FALSE"}}, 0, 0);
    edit.SetScreenId("d0000001");
    edit.SetCourseFolder(course.Course());
    edit.UpdateSourceAndFlags(course.Screen("clip.avi"), row.autostart);
    EXPECT_EQ(edit.custom(), row.custom_after);
    // The whole list is compared, so an extra pair or a changed order fails as well.
    EXPECT_EQ(edit.generated(), (DataUnitList{{"SRC", "clip.avi"}, {"AUTOSTART", row.generated_autostart}}));
  }
}

// TakeDetails compares the SRC from the details dialog with the source before it. A changed one is
// turned into a path in the stored file's folder, an unchanged one restores the stored file. The
// comparison ignores case, so "CLIP.AVI" equals "clip.avi" and the target stays -1.
TEST(MediaObject, TheDetailsDialogsSrcDerivesTheFile) {
  MediaCourse course;
  struct Row {
    const char* name;
    std::string src;
    bool set_text;
    std::string text;
    int target;
  } rows[] = {
      {"a new name beside the stored file", "other.avi", true, course.Screen("other.avi"), 1},
      {"a name in common is taken from beside the stored file", "../common/other.avi", true,
       course.Screen("other.avi"), 1},
      {"an unchanged source puts the stored file back", "CLIP.AVI", true, course.Screen("clip.avi"), -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    MediaObjectEditC edit;
    course.Load(edit, 2, course.Screen("clip.avi"));
    // Has to run before TakeDetails: it replaces the SRC "old" from Load with "clip.avi", the
    // source that the details are compared with.
    edit.UpdateSourceAndFlags(course.Screen("clip.avi"), false);
    const std::string old_source = edit.GeneratedSource();
    EXPECT_EQ(old_source, "clip.avi");
    // AUTOSTART is given in lower case and still counts as true. The last argument is the text now
    // in the edit; in these rows the outcome's text comes from the stored file's path instead.
    const MediaObjectEditC::DetailsOutcome outcome = edit.TakeDetails(
        old_source, "EMBED", {{"SRC", row.src}, {"AUTOSTART", "true"}}, -3, 4, "typed.avi");
    EXPECT_EQ(outcome.set_text, row.set_text);
    EXPECT_EQ(outcome.text, row.text);
    EXPECT_EQ(edit.copy_target(), row.target);
    EXPECT_TRUE(outcome.set_autostart);
    EXPECT_TRUE(outcome.autostart);
    // The custom list replaces the generated one; the position comes back signed.
    EXPECT_EQ(edit.generated(), edit.custom());
    EXPECT_EQ(edit.left(), -3);
    EXPECT_EQ(edit.top(), 4);
  }
  // A stored file in common whose SRC names another common file keeps copy target 0.
  MediaObjectEditC edit;
  course.Load(edit, 3, course.Common("shared.png"));
  const auto outcome = edit.TakeDetails("../common/shared.png", "IMG", {{"SRC", "../common/b.png"}}, 0, 0, "");
  // Only the file name of the SRC is used, beside the stored file. That file lies in common here,
  // so b.png ends up in common, while the same kind of SRC led to the screen folder in the table
  // above.
  EXPECT_EQ(outcome.text, course.Common("b.png"));
  EXPECT_EQ(edit.copy_target(), 0);
}

// A name that is free in common is taken as it is. If it is in use, the bytes decide: equal ones
// mean the existing file is used and nothing is copied, different ones lead to a numbered name
// that keeps the extension, as in obj00000.avi.
TEST(MediaObject, MoveToCommonCopiesReusesOrNumbers) {
  struct Row {
    const char* name;
    const char* existing;  // bytes of common\clip.avi; null for none
    MoveToCommonResult result;
    const char* target;
  } rows[] = {
      {"no file of the name: a copy of the name", nullptr, MoveToCommonResult::kCopied, "clip.avi"},
      {"an identical file is reused", "RIFF clip", MoveToCommonResult::kReused, "clip.avi"},
      {"a different file: the first numbered name", "RIFF other", MoveToCommonResult::kCopied, "obj00000.avi"},
      {"an empty file counts as different", "", MoveToCommonResult::kCopied, "obj00000.avi"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row has a course of its own, so files left in common by one row cannot take names in
    // the next.
    MediaCourse course;
    if (row.existing != nullptr) vt_test::WriteFileBytes(course.Native("common/clip.avi"), row.existing);
    // Declared after the course and so destroyed before it: the model deletes a copy that was not
    // accepted, and the folder still exists at that point.
    MediaObjectEditC edit;
    course.Load(edit, 2, course.Screen("clip.avi"));
    EXPECT_TRUE(edit.MoveToCommonShown(course.Screen("clip.avi")));
    std::string text;
    EXPECT_EQ(edit.MoveToCommon(course.Screen("clip.avi"), text), row.result);
    EXPECT_EQ(text, course.Common(row.target));
    EXPECT_EQ(edit.stored_file(), course.Common(row.target));
    // The content has to be the screen file's in each row, whether it was copied or found there
    // already.
    EXPECT_EQ(vt_test::ReadFileBytes(course.Native(std::string("common/") + row.target)), "RIFF clip");
    // The source stays, and a different file of the name is left alone.
    EXPECT_TRUE(std::filesystem::exists(course.Native("d0000001/clip.avi")));
    if (row.existing != nullptr) {
      EXPECT_EQ(vt_test::ReadFileBytes(course.Native("common/clip.avi")), row.existing);
    }
    // Only a file made by this move is remembered as temporary. A reused one must not be, or
    // Cancel would delete a file that was in common before the dialog opened.
    EXPECT_EQ(edit.temporary_copy(), row.result == MoveToCommonResult::kCopied ? text : "");
    // The file is in common now: the button hides.
    EXPECT_FALSE(edit.MoveToCommonShown(text));
  }
}

TEST(MediaObject, MoveToCommonTakesTheFirstFreeNumberAndRefusesWhenNoneIsLeft) {
  MediaCourse course;
  // Other bytes under the same name rule out both a plain copy and a reuse, which forces the
  // search for a number. With 00000 and 00001 taken, the first free one is 00002.
  vt_test::WriteFileBytes(course.Native("common/pic.png"), "PNG different");
  vt_test::WriteFileBytes(course.Native("common/obj00000.png"), "x");
  vt_test::WriteFileBytes(course.Native("common/obj00001.png"), "x");
  {
    MediaObjectEditC edit;
    course.Load(edit, 3, course.Screen("pic.png"));
    std::string text;
    EXPECT_EQ(edit.MoveToCommon(course.Screen("pic.png"), text), MoveToCommonResult::kCopied);
    EXPECT_EQ(text, course.Common("obj00002.png"));
    // Accept comes before the end of the block, where the model is destroyed; without it the
    // destructor would remove obj00002.png and the check after the block would fail.
    edit.Accept(text, true, false);  // OK keeps the copy
  }
  EXPECT_EQ(vt_test::ReadFileBytes(course.Native("common/obj00002.png")), "PNG pic");

  // Every numbered name taken: refused, nothing written, nothing changed.
  for (int n = 3; n <= 99999; ++n) {
    // The number is padded to five digits, so 3 gives obj00003.png. Together with 0 to 2 from
    // above, the whole range from 00000 to 99999 is now in use.
    char name[32];
    std::snprintf(name, sizeof name, "common/obj%05d.png", n);
    std::FILE* file = std::fopen(course.Native(name).c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
  }
  MediaObjectEditC edit;
  course.Load(edit, 3, course.Screen("pic.png"));
  // A value of its own, so that the check can tell a refused move that leaves the output alone
  // from one that clears it.
  std::string text = "unchanged";
  EXPECT_EQ(edit.MoveToCommon(course.Screen("pic.png"), text), MoveToCommonResult::kNoName);
  EXPECT_EQ(text, "unchanged");
  EXPECT_EQ(edit.stored_file(), course.Screen("pic.png"));
  EXPECT_EQ(edit.temporary_copy(), "");
  // The filler files are empty, so an empty last one shows that the refused move did not overwrite
  // the end of the range.
  EXPECT_EQ(vt_test::ReadFileBytes(course.Native("common/obj99999.png")), "");
  EXPECT_EQ(vt_test::ReadFileBytes(course.Native("common/pic.png")), "PNG different");
}

// The model has no call for Cancel. Being destroyed without Accept counts as one and deletes the
// temporary copy; Accept gives up that claim, so the file stays.
TEST(MediaObject, CancelAfterAMoveDeletesTheCopyAndOkKeepsIt) {
  for (bool ok : {false, true}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    MediaCourse course;
    std::string text;
    {
      // The inner block ends the model's life before the file is looked for, while the course
      // folder is still there.
      MediaObjectEditC edit;
      course.Load(edit, 2, course.Screen("clip.avi"));
      ASSERT_EQ(edit.MoveToCommon(course.Screen("clip.avi"), text), MoveToCommonResult::kCopied);
      EXPECT_TRUE(std::filesystem::exists(course.Native("common/clip.avi")));
      if (ok) edit.Accept(text, true, true);
    }
    EXPECT_EQ(std::filesystem::exists(course.Native("common/clip.avi")), ok);
  }
}

// Kind 1 is a sound, 2 a movie and 3 a picture. The play button is on only for a sound with some
// text. The play modes also depend on the stored file: for a movie both the stored file and the
// text have to be of a fitting type, so either a .swf text or a stored .png turns them off. The
// move button needs an existing file in the screen's own folder.
TEST(MediaObject, ControlStatesFollowTheKindAndTheText) {
  MediaCourse course;
  struct Row {
    const char* name;
    int kind;
    std::string stored;
    std::string text;
    bool playable, play_mode, play_button, move_shown;
  } rows[] = {
      {"a sound always plays", 1, course.Screen("s.wav"), "C:\\x.txt", true, true, true, false},
      {"a sound whose stored file is no sound", 1, course.Screen("clip.avi"), "a.wav", true, false, true, false},
      {"an empty sound text disables play", 1, "", "", true, true, false, false},
      {"a movie of .avi", 2, course.Screen("clip.avi"), course.Screen("clip.avi"), true, true, false, true},
      {"a .swf movie does not play", 2, course.Screen("clip.avi"), "C:\\a.swf", false, false, false, false},
      {"a stored .gif counts as a movie", 2, "C:\\a.gif", "C:\\b.mpg", true, true, false, false},
      {"a stored picture disables the modes", 2, "C:\\a.png", "C:\\b.mpg", true, false, false, false},
      {"a picture in the screen folder", 3, course.Screen("pic.png"), course.Screen("pic.png"), false, false, false,
       true},
      {"a missing file of the screen folder", 3, "", course.Screen("gone.png"), false, false, false, false},
      {"a file in common", 3, "", course.Common("shared.png"), false, false, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    MediaObjectEditC edit;
    course.Load(edit, row.kind, row.stored);
    EXPECT_EQ(edit.IsPlayable(row.text), row.playable);
    EXPECT_EQ(edit.PlayModeEnabled(row.text), row.play_mode);
    EXPECT_EQ(edit.PlayButtonEnabled(row.text), row.play_button);
    EXPECT_EQ(edit.MoveToCommonShown(row.text), row.move_shown);
  }
}

TEST(MediaObject, OkChecksTheFileAndTakesTheFlags) {
  MediaCourse course;
  // No file at all and a web address pass without a look at the disk; a local path has to exist.
  EXPECT_TRUE(MediaObjectEditC::FileAcceptable(""));
  EXPECT_TRUE(MediaObjectEditC::FileAcceptable("http://example.com/a.avi"));
  EXPECT_TRUE(MediaObjectEditC::FileAcceptable(course.Screen("clip.avi")));
  EXPECT_FALSE(MediaObjectEditC::FileAcceptable(course.Screen("missing.avi")));

  MediaObjectEditC edit;
  course.Load(edit, 2, course.Screen("clip.avi"));
  // Passing false as the second argument gives play_once 1, and true as the third gives autostart
  // 1. The text differs from the stored file and lies outside the course, so the copy target
  // becomes 1 as it does for a typed path.
  edit.Accept(course.Outside("outside.avi"), false, true);
  MEDIA_PLAY_INFO media;
  std::string name;
  DataUnitList custom;
  int left = 0, top = 0;
  edit.GetData(media, name, custom, left, top);
  EXPECT_EQ(media.flag, 2);
  EXPECT_EQ(media.file, course.Outside("outside.avi"));
  EXPECT_EQ(media.play_once, 1);
  EXPECT_EQ(media.autostart, 1);
  // The position from Load passes through unchanged, as no details were taken.
  EXPECT_EQ(left, 10);
  EXPECT_EQ(top, 20);
  EXPECT_EQ(edit.copy_target(), 1);
}

TEST(MediaObject, BrowsingStartsAtTheTextOrTheDefaultFolder) {
  MediaObjectEditC edit;
  // An empty text and a web address name no local place to start in, so the default folder is used
  // and gets a closing backslash if it has none. A local path is returned whole, with its file
  // name.
  EXPECT_EQ(edit.BrowseStartPath("", "C:\\media"), "C:\\media\\");
  EXPECT_EQ(edit.BrowseStartPath("http://x/a.avi", "C:\\media\\"), "C:\\media\\");
  EXPECT_EQ(edit.BrowseStartPath("C:\\m\\a.avi", "C:\\media"), "C:\\m\\a.avi");
  // Both object editors' browsers start in the default folder with one separator of its own: the
  // byte 0x5C that ends "表" is none, a separator given is not doubled, and a folder that ends in a
  // lead byte without its trail byte names no folder a separator can follow.
  const std::string hyo = Sjis("表");
  // In code page 932 the character is the two bytes 0x95 0x5C, and substr(0, 1) leaves the lone
  // lead byte 0x95. A check of the last byte alone would take the first form for a folder that
  // already ends in a separator.
  struct FolderRow {
    std::string folder, start;
  };
  const FolderRow folder_rows[] = {
      {"C:\\media", "C:\\media\\"},
      {"C:\\media\\", "C:\\media\\"},
      {"C:\\" + hyo, "C:\\" + hyo + "\\"},
      {"C:\\" + hyo.substr(0, 1), ""},
      {"", "\\"},
  };
  for (const FolderRow& row : folder_rows) {
    SCOPED_TRACE(row.folder);
    // Both editors are held to the same table, so a change to one of them alone shows up here.
    EXPECT_EQ(edit.BrowseStartPath("", row.folder), row.start);
    EXPECT_EQ(ClickObjectEditC::BrowseStartPath("", row.folder), row.start);
  }
  edit.set_copy_target(-1);
  // The third argument counts only when the second is true: 1 with false leaves the target at -1,
  // while 0 with true sets it to 0.
  edit.TakeChosenFile("C:\\m\\a.wav", false, 1);
  EXPECT_EQ(edit.copy_target(), -1);
  edit.TakeChosenFile("C:\\m\\b.avi", true, 0);
  EXPECT_EQ(edit.copy_target(), 0);
  EXPECT_EQ(edit.stored_file(), "C:\\m\\b.avi");

  // Movies and pictures use the media chooser with its copy box, sounds do not. Kind 9 stands for
  // an unknown kind and gets the filter for files of any type.
  struct Row {
    int kind;
    bool media_chooser;
    std::string extension;
  } rows[] = {{1, false, ".wav"}, {2, true, ".avi"}, {3, true, ".bmp"}, {9, false, ".*"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.kind);
    std::string filter, extension;
    // Starts as the opposite of the expected value, so the function has to write it for the check
    // to pass.
    bool media_chooser = !row.media_chooser;
    GetMediaBrowseFilter(row.kind, filter, extension, media_chooser);
    EXPECT_EQ(media_chooser, row.media_chooser);
    EXPECT_EQ(extension, row.extension);
    // The filter is a list separated by bars, and two bars in a row mark its end.
    EXPECT_EQ(filter.substr(filter.size() - 2), "||");
  }
  EXPECT_EQ(GetMediaKindLook(1).caption, Sjis("背景音の設定"));
  EXPECT_TRUE(GetMediaKindLook(1).details_plays);
  EXPECT_FALSE(GetMediaKindLook(3).autostart_shown);
  EXPECT_FALSE(GetMediaKindLook(0).details_shown);
}

// The box is usable only where a copy has a purpose: for a folder outside the course or one of
// another screen. In the course folder, common and the screen's own folder it is disabled, with or
// without a closing backslash on the path. The folder d0000002 is not created, so that row is
// decided by the path alone.
TEST(MediaFileChooser, TheCopyBoxFollowsTheFolderAndGivesItsValue) {
  MediaCourse course;
  struct Row {
    const char* name;
    std::string folder;
    bool enabled;
  } rows[] = {
      {"outside the course", course.Outside(""), true},
      {"an empty path", "", true},
      {"another screen's folder", course.Course() + "d0000002\\", true},
      {"the course folder", course.Course(), false},
      {"the screen's own folder", course.Course() + "d0000001", false},
      {"common", course.Course() + "common\\", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ChooserCopyBoxEnabled(row.folder, course.Course(), "d0000001"), row.enabled);
  }
  // These are the copy target values that the dialog model works with: 1 for a ticked box, 0 for
  // an unticked one, and -1 for a disabled box whatever its tick says.
  EXPECT_EQ(ChooserCheckValue(true, true), 1);
  EXPECT_EQ(ChooserCheckValue(true, false), 0);
  EXPECT_EQ(ChooserCheckValue(false, true), -1);
  EXPECT_EQ(ChooserCheckValue(false, false), -1);
}
