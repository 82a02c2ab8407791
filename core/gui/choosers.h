// The file and folder choosers. Paths and texts are internal (CP932, "\" separators); the
// choosers show native paths. A test replaces the dialogs through SetChooserRunner.
#pragma once

#include <string>
#include <vector>

#include <wx/string.h>

// What a file chooser is asked to show.
struct FileChooserRequest {
  bool open = true;
  wxString title;       // empty: the dialog's own title
  wxString folder;      // start folder; empty: the dialog's own
  wxString fileName;    // initial file name
  wxString wildcard;    // wx form: "desc|*.ext|desc|*.ext"
  long style = 0;
};

// What a folder chooser is asked to show. With the screen list, the dialog offers the 26
// entries "[A01-]" to "[Z01-]" under the label "画面名", "[S01-]" chosen when it opens.
struct FolderChooserRequest {
  wxString title;
  wxString start;  // folder selected when the chooser opens
  wxString caption;  // window text; empty: the default
  bool newStyle = false;
  bool withScreenList = false;
};

// Runs the dialogs; true with the choice, false for cancel.
class ChooserRunnerI {
 public:
  virtual ~ChooserRunnerI() = default;
  virtual bool RunFile(const FileChooserRequest& request, wxString* chosen) = 0;
  virtual bool RunFolder(const FolderChooserRequest& request, wxString* chosen, int* listIndex) = 0;
};

// Installs a runner (not owned; null puts back the wx dialogs) and returns the one before.
ChooserRunnerI* SetChooserRunner(ChooserRunnerI* runner);

// The screen editor's media file chooser, which SelectFileDialog runs for its media flag once one
// is installed: the file dialog with the copy box (and the preview button with `showPreview`) for
// the screen `screenId`. True with the choice and the copy box's answer (1 copy into the screen's
// folder, 0 into "common", -1 the file lies in the course) in *check; false for cancel.
class MediaFileChooserI {
 public:
  virtual ~MediaFileChooserI() = default;
  virtual bool RunMediaFile(const FileChooserRequest& request, const std::string& screenId, bool showPreview,
                            wxString* chosen, int* check) = 0;
};

// Installs the media chooser (not owned; null removes it) and returns the one before.
MediaFileChooserI* SetMediaFileChooser(MediaFileChooserI* chooser);
bool HasMediaFileChooser();

// A file to open (`open`) or to save as. `filter` is "desc|*.ext|...|" ending in "||"; a file
// saved without an extension gets `defaultExtension` (".ext"). The chooser starts in the folder
// of `path` with its file name. "" for cancel. With `useMediaDialog` the installed media chooser
// runs for the screen `screenId` (with its preview button when `showPreview`) and its copy box's
// answer goes to `check` (may be null); without a media chooser the plain chooser runs and `check`
// is left alone.
std::string SelectFileDialog(bool open, const std::string& title, const std::string& path,
                             const std::string& defaultExtension, const std::string& filter,
                             bool useMediaDialog = false, int* check = nullptr,
                             const std::string& screenId = "", bool showPreview = false);
// The same with the filter and default extension from the string table (core/filefilter.h);
// the chooser starts in the folder of `path` when that exists, else in `defaultFolder`.
std::string SelectFileByResourceFilter(bool open, const std::string& title, const std::string& path,
                                       const std::string& defaultFolder, unsigned defaultExtensionId,
                                       const std::vector<unsigned>& filterIds);
// A folder, with exactly one trailing "\"; "" for cancel. Mode 1 is the resizable chooser with
// a new-folder button; mode 2 adds the screen-name list, whose choice (0 for A .. 25 for Z) goes
// to `chosenIndex` when given. `caption` may be null. A chosen folder whose path has no CP932 form
// also gives ""; `unnamable` (may be null) then receives true, so that the caller can say so.
std::string BrowseForFolder(const std::string& title, const std::string& startFolder, int mode,
                            const char* caption, int* chosenIndex, bool* unnamable = nullptr);
