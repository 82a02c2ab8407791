// Operations on the media and content of the current course that frames, dialogs and the course
// tree share: copying a media file the author chose into the course under a name the player can
// use, asking before a referenced file's whole folder is copied in, storing what the background, background-sound, text-colour and click-action dialogs return,
// copying the attributes of a tag, writing a character format as style properties of a page
// element, and listing screen folders.
//
// The dialogs belong to the screen editor; here they sit behind ContentDialogsI, so everything
// but showing them runs and is tested without a display.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/byterecords.h"
#include "core/clickarea.h"
#include "core/fontinfo.h"
#include "core/strutil.h"
#include "markup/screenfiles/htmlobj.h"
#include "markup/mlmanager.h"
#include "platform/types.h"
#include "platform/ui/message_ui.h"

class VCoordC;

// The dialogs the operations below run. Each is modal and hands its values back only after OK
// (true); on cancel (false) nothing it was given has changed.
class ContentDialogsI {
 public:
  using OwnerWindow = platform::ui::OwnerWindow;

  // What the web-page dialog edits.
  struct UrlValues {
    std::string url;
    int underline = 1;
    int size_given = 0;  // a window size was given
    int width = 320;
    int height = 240;
  };
  // What the object dialog edits: the object file with its flags, and the tag the object is
  // written with (name and attributes); the default tag is shown for comparison.
  struct ObjectValues {
    std::string file;
    int underline = 1;
    int external_player = 1;
    std::string tag_name;
    DataUnitList attributes;
    std::string default_tag_name;
    DataUnitList default_attributes;
    std::string screen_id;
    int copy_flag = 1;  // where a chosen file is copied to
  };

  virtual ~ContentDialogsI() = default;
  // The 16-colour palette with an optional "なし" choice, opened at (x, y), or at (x2 - its width,
  // y2) when it would pass the right screen edge.
  virtual bool PickTextColor(OwnerWindow parent, int x, int y, int x2, int y2, bool none_choice, COLORREF& color,
                             bool& none) = 0;
  // The background dialog, given the page's folder for its previews.
  virtual bool EditBackground(OwnerWindow parent, BACKGROUND_INFO& background, const std::string& page_folder) = 0;
  // The media dialog for a background sound.
  virtual bool EditMediaPlay(OwnerWindow parent, MEDIA_PLAY_INFO& sound) = 0;
  // The answer-text dialog of a click area.
  virtual bool EditAnswerText(OwnerWindow parent, std::string& text) = 0;
  // The web-page dialog of a click area; `hide_underline` hides its underline check box.
  virtual bool EditUrl(OwnerWindow parent, UrlValues& values, bool hide_underline) = 0;
  // The object dialog of a click area; `hide_underline` hides its underline check box.
  virtual bool EditObject(OwnerWindow parent, ObjectValues& values, bool hide_underline) = 0;
};

// The program's dialogs: installs the implementation (not owned; null removes it) and returns the
// one before. Until one is installed there is none (null).
ContentDialogsI* SetContentDialogs(ContentDialogsI* dialogs);
ContentDialogsI* GetContentDialogs();

// ---- Names and copies ---------------------------------------------------------------------------

// A file name the player cannot use holds a double-byte character, a blank or a single-byte kana
// or kana punctuation byte (0xA1-0xDF). For such a name `target` becomes a new "obj%05d" name with
// the source's extension, in the screen's folder (with a screen id), else in the course sub-folder
// that holds the source, or in "common" for a source outside the course; true. A safe name gives
// false and leaves `target` alone. `name` is the source's file name. When no number is left,
// `target` is "" (true).
bool GetSafeMediaFileName(const std::string& screen_id, const std::string& source, std::string& target,
                          std::string& name);

// Copies a media file into the screen's folder; `target` receives the path to use. A URL is taken
// as it is; a file already in the screen's folder is used where it is. A name the player cannot
// use is replaced; without `keep_name` an existing file of the name makes a new "obj%05d.html"
// name. New names are lower case. With `ask`, an existing target brings the question whether to
// overwrite it (No uses the existing file, Cancel gives false). An existing file is returned as
// it is spelled on disk. False when the source is missing or a copy fails (the copy has told why).
bool CopyMediaIntoCourse(const std::string& screen_id, const std::string& source, std::string& target, bool keep_name,
                         bool ask);

// Copies a file into the course's "common" folder (made when missing), asking as above with
// `ask`; a file already there is used where it is.
bool CopyFileIntoCommon(const std::string& source, std::string& target, bool ask);

// A movie or plug-in file that needs its companion files: a file outside the course or in another
// screen's folder is copied with its whole folder into "common\<folder name>" (a safe name),
// reporting each entry to the progress window, and `target` becomes "../common/<folder>/<file>". A file
// elsewhere in the course is used where it is; a URL as it is. A relative source is taken from
// the screen's folder. False when the file is missing or the copy fails.
bool CopyFolderMediaIntoCommon(const std::string& screen_id, const std::string& source, std::string& target);

// Whether the folder of a file a frame refers to must be copied into the current course: 0 no (a
// web address, or the file is in the course folder, in `subfolder` or elsewhere in the course
// outside the page folders), -1 the file does not exist, 1 yes, 255 the author declined. A
// relative reference is taken from course folder + subfolder; with `ask` and a non-empty folder
// the author is asked first, with the folder's size.
int CopyFolderIntoCourse(const std::string& subfolder, const std::string& referenced, bool ask);

// The size of a folder as the copy question shows it ("1.50K" for 1,500 bytes).
std::string FolderSizeText(std::uint64_t size);

// ---- Dialog runners -----------------------------------------------------------------------------

// The colour palette; true after OK with the colour and whether "なし" was chosen.
bool RunTextColorDialog(ContentDialogsI& dialogs, platform::ui::OwnerWindow parent, int x, int y, int x2, int y2,
                        bool none_choice, COLORREF& color, bool& none);

// The background of a screen's page (from the page, with `page_flag`, else from `background`);
// after OK an image is copied into the screen's folder when `copy_image` (an empty image means no
// background), and the values go back into `background` and, with `page_flag`, into the page.
// False without the page, on cancel or when the copy fails.
bool EditScreenBackground(ContentDialogsI& dialogs, platform::ui::OwnerWindow parent, const std::string& screen_id,
                          BACKGROUND_INFO& background, bool copy_image, bool page_flag);

// The background sound of a screen's page; after OK a chosen file is copied into the screen's
// folder and the values go into the page. False without the page, on cancel or when the copy fails.
bool EditScreenBgSound(ContentDialogsI& dialogs, platform::ui::OwnerWindow parent, const std::string& screen_id);

// The action of a click area of kind 1 (answer text), 2 (web page) or 3 (object file). 1 when
// nothing changed (no area, another kind, cancel); after OK 0 when the action's main text (answer,
// URL or file) is not empty, else 2. `width` and `height` size the object's default tag.
int EditClickAreaAction(ContentDialogsI& dialogs, platform::ui::OwnerWindow parent, int kind, ClickAreaInfoC* area,
                        int width, int height, bool hide_underline, const std::string& screen_id);

// ---- Course content -----------------------------------------------------------------------------

// Empties `list`, then lists the sub-folders of the folder of `path` that hold a page, only those
// named by a screen id with `screens_only`.
void ListScreenFolders(const std::string& path, StringList& list, bool screens_only);

// Replaces `list` with copies of the node's attributes (nothing for a null manager or node).
void CollectTagAttributes(const MLManagerC* ml, const TAG_NODE* node, std::vector<MLManagerC::TAG_ATTR>& list);

// Writes the fields of `format` that `mask` selects as style properties of `element`: face (with
// the default face after it), colour, underline, size in device pixels of `coord`, weight, slant and
// background. Nothing unless every argument is given and the mask is not 0.
void ApplyFormatStyle(const VCoordC* coord, DHtmlObjC* page, TAG_NODE* element, const FONT_INFO* format, int mask);
