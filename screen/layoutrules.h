// The rules of the layouts that need no frame: the outline style of each frame kind, the context
// submenu of each kind, the media file dialog's filter by media kind, and the placement of a
// media file the author chose into the course (copy choice, where the source lies, an existing
// target). The layouts apply them; they are kept here so that each can be checked as a table.
#pragma once

#include <functional>
#include <string>

// How the outline of a frame kind looks after the base drew it: `fill_on` (-1: the base's fill
// stays) and the label for the frame's position among its kind (-1: no position, the bare word).
// False for kinds whose layouts label themselves (text, drawing, answer) and unknown kinds.
bool GetKindOutlineStyle(int kind, int position, int& fill_on, std::string& label);

// The submenu of the screen's frame menus for a frame kind (-1 for none); a drawing frame being
// edited uses the drawing menu instead.
int FrameContextSubmenu(int kind);

// The media dialog's filter and default extension for media kind 3, 4 or 6; false for another.
bool GetMediaFileFilter(int media_kind, std::string& filter, std::string& extension);

// Brings a chosen media file into the course for the screen `screen_id`: copy choice 1 into the
// screen's folder, 0 into "common", -1 used where it is. A file already inside the course (not in
// another screen's folder) is used in place, warning about a name the player may not show; a file
// of another screen's folder is always copied into this screen's folder. An existing different
// target asks whether to overwrite it (Yes copies, No uses it, Cancel stops). `target` receives the
// path to use; false on Cancel, a failed copy or an empty source. `make_folder` creates the
// target's folder before a copy.
bool PlaceMediaFile(const std::string& source, int copy_choice, const std::string& screen_id, bool make_folder,
                    std::string& target);

// Copies a source file to a target path; false when it failed (having said why).
using MediaCopyFn = std::function<bool(const std::string& source, const std::string& target)>;

// PlaceMediaFile for a file that is stored in another form: a target the rule makes gets
// `target_extension` (with its dot) instead of the source's, and `copy` makes it wherever the rule
// copies. A file used in place stays as it is.
bool PlaceMediaFileAs(const std::string& source, int copy_choice, const std::string& screen_id, bool make_folder,
                      const std::string& target_extension, const MediaCopyFn& copy, std::string& target);

// The steps that placing a file for an insert and for a paste share, once `target` holds the
// proposed place and GetSafeMediaFileName has judged its name (`unsafe`, `safe`): a file of the
// course outside the page folders (ClassifyCoursePath 1-3) is used where it is, with a notice
// about a name the player may not show; an unsafe name moves to `safe` (refused when there is
// none); a source that already is the target is used as it is.
enum class MediaPlacing { kUseTarget, kRefused, kCopyToTarget };
MediaPlacing ResolveMediaPlace(const std::string& source, int where, bool unsafe, const std::string& safe,
                               std::string& target);

// What the screen's layouts show menus with; the window layer installs it.
class LayoutMenusI {
 public:
  virtual ~LayoutMenusI() = default;
  // Shows submenu `submenu` of the screen's frame menus at a screen point.
  virtual bool ShowFrameMenu(int submenu, int x, int y) = 0;
  // Shows the drawing-editing menu, with its paste item only while the clipboard holds shapes.
  virtual bool ShowDrawingMenu(int x, int y) = 0;
};

// Installs `menus` (not owned; null removes them) and returns the ones before.
LayoutMenusI* SetLayoutMenus(LayoutMenusI* menus);
LayoutMenusI* GetLayoutMenus();
