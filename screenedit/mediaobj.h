// The rules of the media object dialog, which edits one sound, movie or picture object of a screen
// (the file, playing continuously or once, starting when the page is shown, and the page element
// that carries it), and of the media file chooser's copy box. Kept apart from the wx dialogs
// (gui/mediaobjdlg.h, gui/mediafilechooser.h), which load their controls from here and hand every
// edit, choice and button back, so that each rule is tested without a window.
//
// Paths are internal (CP932, "\"). The course folder is given with its trailing "\".
#pragma once

#include <string>

#include "core/byterecords.h"
#include "markup/screenfiles/htmlobj.h"

// Where the caller is to bring a newly chosen file after OK.
enum MediaCopyTarget : int {
  kCopyNone = -1,    // already inside the course: used where it is
  kCopyCommon = 0,   // copied into the course's "common" folder
  kCopyScreen = 1,   // copied into the screen's folder
};

// How the dialog looks for an object kind (1 background sound, 2 movie, 3 picture, other): the
// caption and label (CP932; empty for other kinds), whether "表示したときに再生する" shows, whether the
// details button shows, and whether it is the sound's "再生" button.
struct MediaKindLook {
  std::string caption;
  std::string label;
  bool autostart_shown = true;
  bool details_shown = false;
  bool details_plays = false;
};
MediaKindLook GetMediaKindLook(int kind);

// The browse button's filter ("desc|*.ext|...||") and default extension by object kind, and
// whether the media file chooser (with its copy box) runs instead of the plain chooser.
void GetMediaBrowseFilter(int kind, std::string& filter, std::string& extension, bool& media_chooser);

// What moving a screen-folder file into "common" did.
enum class MoveToCommonResult {
  kCopied,    // a new copy; it is the dialog's temporary copy until OK
  kReused,    // "common" already held a byte-identical file of the name
  kNoName,    // every numbered name was taken: refused, nothing changed
  kFailed,    // the folder or the copy failed (the copy has told why): nothing changed
  kNotHere,   // not a movie or picture, or the file is not in the screen's own folder
};

class MediaObjectEditC {
 public:
  // The temporary copy in "common", when one is still held, is deleted: a copy made by "commonへ
  // 移動する" disappears when the dialog is cancelled.
  ~MediaObjectEditC();

  // Loads the record, the custom and generated elements and the element's position.
  void SetData(const MEDIA_PLAY_INFO& media, const std::string& custom_name, const DataUnitList& custom,
               const std::string& generated_name, const DataUnitList& generated, int left, int top);
  void SetScreenId(const std::string& screen_id) { screenId_ = screen_id; }
  void SetCourseFolder(const std::string& course_folder) { course_ = course_folder; }
  // After OK: the record, the custom element (the generated one is not given back) and position.
  void GetData(MEDIA_PLAY_INFO& media, std::string& custom_name, DataUnitList& custom, int& left, int& top) const;
  const MEDIA_PLAY_INFO& media() const { return media_; }
  int copy_target() const { return copyTarget_; }
  void set_copy_target(int target) { copyTarget_ = target; }
  const std::string& stored_file() const { return media_.file; }
  const std::string& custom_name() const { return customName_; }
  const DataUnitList& custom() const { return custom_; }
  const std::string& generated_name() const { return generatedName_; }
  const DataUnitList& generated() const { return generated_; }
  int left() const { return left_; }
  const std::string& screen_id() const { return screenId_; }
  int top() const { return top_; }
  const std::string& temporary_copy() const { return temporaryCopy_; }

  // ---- Control states from the file edit's text ------------------------------------------------
  // Sounds always play; a movie plays when the text ends in .avi, .mpg or .mpeg.
  bool IsPlayable(const std::string& text) const;
  // The two play-mode radios: playable, and off when the stored file is not of the kind's media
  // (a sound for kind 1, a movie for kind 2).
  bool PlayModeEnabled(const std::string& text) const;
  // The sound's "再生" button: while the text is not empty.
  bool PlayButtonEnabled(const std::string& text) const;
  // "commonへ移動する" shows for movies and pictures whose text names an existing file in the screen's
  // own folder.
  bool MoveToCommonShown(const std::string& text) const;
  // Whether `path` is an existing file inside the screen's own folder (case aside, "/" or "\").
  bool IsInScreenFolder(const std::string& path) const;

  // ---- Browsing ------------------------------------------------------------------------------------
  // The chooser starts at the text, or at the default object folder and "\" for an empty text or a
  // URL.
  std::string BrowseStartPath(const std::string& text, const std::string& default_folder) const;
  // A chosen file becomes the stored file; with the media chooser its copy box answer becomes the
  // copy target.
  void TakeChosenFile(const std::string& path, bool from_media_chooser, int check);

  // ---- The element ---------------------------------------------------------------------------------
  // The page-relative source of the text by the copy target (changing the target when the text is
  // no longer the stored file), as the element's SRC; "" when there is none.
  std::string ComputeSource(const std::string& text);
  // Puts the source into the first SRC attribute of both lists and the AUTOSTART value ("TRUE" for
  // a movie that starts when shown) into their first AUTOSTART attribute; a custom list without one
  // gets ("AUTOSTART", "TRUE") appended when the value is TRUE.
  void UpdateSourceAndFlags(const std::string& text, bool autostart_checked);
  // The generated list's first SRC value, before the details dialog runs.
  std::string GeneratedSource() const;
  // What the details dialog's OK changes in the dialog's controls.
  struct DetailsOutcome {
    bool set_text = false;
    std::string text;
    bool set_autostart = false;
    bool autostart = false;
  };
  // Takes back the details dialog's custom element and position. A changed SRC derives a new file
  // beside the stored one (without a leading "../common/"), with copy target 0 when it lies in the
  // course's "common" folder, else 1; an unchanged SRC puts the stored file back into the edit.
  DetailsOutcome TakeDetails(const std::string& old_source, const std::string& custom_name,
                             const DataUnitList& custom, int left, int top, const std::string& text);

  // ---- Move to common -------------------------------------------------------------------------------
  // Copies the screen-folder file named by `text` into "common" under its own name, or reuses a
  // byte-identical file of that name there, or takes the first free "obj%05d" name with the file's
  // extension. On kCopied and kReused `new_text` is the file in "common", which becomes the stored
  // file; a previous temporary copy is deleted and a new copy becomes the temporary one.
  MoveToCommonResult MoveToCommon(const std::string& text, std::string& new_text);

  // ---- OK ------------------------------------------------------------------------------------------
  // Whether OK may close: an empty text, a URL or an existing file.
  static bool FileAcceptable(const std::string& text);
  // The values of OK: the element updated, the stored file, the play-once flag (0 when
  // "連続再生" is checked) and the autostart flag; the temporary copy is kept from now on.
  void Accept(const std::string& text, bool continuous_checked, bool autostart_checked);

 private:
  std::string CourseSlash() const;

  MEDIA_PLAY_INFO media_;
  std::string customName_;
  DataUnitList custom_;
  std::string generatedName_;
  DataUnitList generated_;
  int left_ = 0;
  int top_ = 0;
  std::string screenId_;
  std::string course_;
  int copyTarget_ = kCopyNone;
  std::string temporaryCopy_;
};

// The free "obj%05d" name with `extension` (its dot included) in `folder` (with its trailing "\"),
// n from 0 to 99999, by `exists`; "" when every one is taken.
std::string FindFreeObjectName(const std::string& folder, const std::string& extension,
                               bool (*exists)(const std::string& path));

// Whether two files hold the same bytes; files that cannot be read, and empty files, count as
// different.
bool FilesHaveSameBytes(const std::string& a, const std::string& b);

// ---- The media file chooser's copy box ----------------------------------------------------------------

// The box is enabled for a folder outside the course (or an empty path) and for another screen's
// folder; disabled in the course folder, the screen's own folder and every other course folder.
bool ChooserCopyBoxEnabled(const std::string& folder, const std::string& course_folder,
                           const std::string& screen_id);
// The value the chooser reports and remembers: 1 checked, 0 unchecked, -1 disabled.
int ChooserCheckValue(bool enabled, bool checked);
