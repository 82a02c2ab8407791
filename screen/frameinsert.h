// What the insert commands of the screen view need besides the layouts themselves: the dialogs
// they open at insert time (the message dialog for the font of a message or password frame, the
// answer-area wizard, the applet's open-file dialog) as interfaces that the window layers fill and
// tests script, the view message that hands a new frame to the view for its follow-up, and the
// movie measuring rules (which files get the player's control bar below the picture).
//
// The insert operations themselves are operations of DScnLayoutC (screen/scnlayout.h); they ask
// the author through these interfaces, bring files into the course and hand a creation hint to
// the view, which later turns it into a frame through DScnLayoutC::InsertFrameFromHint.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/fontinfo.h"
#include "core/strutil.h"
#include "core/winmsg.h"
#include "formats/scnanswer.h"
#include "platform/ui/message_ui.h"

class DHtmlObjC;
class DocDataC;
class DScnFrameC;
class VScreenC;
struct FRAME_HINT_BASE;

// Sent (text follow-up of a paste) or posted to the screen view after a frame was made from a
// hint: wparam 0 selects the new text frame and opens its in-place editor, 1 enters the editing of
// the new drawing frame; lparam is the frame (DScnFrameC*).
constexpr unsigned UM_VIEW_NEW_FRAME_FOLLOW_UP = VT_WM_USER + 1512;

// The message dialog run at insert time for the text format of a new message or password frame.
// It starts from the profile's message format.
class InsertMessageDialogI {
 public:
  virtual ~InsertMessageDialogI() = default;
  // IDOK or IDCANCEL.
  virtual int DoModal(platform::ui::OwnerWindow owner) = 0;
  // The chosen format; read only after OK.
  virtual void GetFontInfo(FONT_INFO& font) const = 0;
};

// The answer-area wizard: the author builds one answer column (kind, choices, text, expected
// answers) step by step. Read only after Run reported it finished.
class WizInsansManC {
 public:
  virtual ~WizInsansManC() = default;
  // The frame the wizard works for (the inserting layout's frame; not owned).
  virtual void SetFrame(DScnFrameC* frame) = 0;
  // 0 when the author finished the wizard, 1 when cancelled.
  virtual int Run() = 0;
  // The answer kind (0..10), the choices, rows and columns, the initial text and the format.
  virtual void GetResult(int& answer_kind, StringList& choices, int& rows, int& columns, std::string& initial_text,
                         FONT_INFO& font) const = 0;
  // Copies the answer's rich text into `document`.
  virtual void CopyAnswer(DocDataC& document) const = 0;
  // One expected-answer list per input of the new answer column.
  virtual void GetExpectedAnswers(std::vector<FDScnExpAnssC>& lists) const = 0;
};

// The open-file dialog of the applet insert.
class AppletFileDialogI {
 public:
  virtual ~AppletFileDialogI() = default;
  // The default extension list, the initial file name (folder and pattern) and the filter
  // ("name|patterns|...||").
  virtual void SetData(const std::string& extension, const std::string& file_name, const std::string& filter) = 0;
  // IDOK or IDCANCEL.
  virtual int DoModal(platform::ui::OwnerWindow owner) = 0;
  // The chosen file (an internal path).
  virtual std::string GetPathName() const = 0;
};

// Makes the dialogs above, one per use; null counts as a cancelled dialog.
class FrameInsertDialogsI {
 public:
  virtual ~FrameInsertDialogsI() = default;
  virtual std::unique_ptr<InsertMessageDialogI> MakeMessageDialog() = 0;
  // The wizard for the view it will insert into.
  virtual std::unique_ptr<WizInsansManC> MakeAnswerWizard(VScreenC* view) = 0;
  virtual std::unique_ptr<AppletFileDialogI> MakeAppletFileDialog() = 0;
};

// Installs `dialogs` (not owned; null removes them) and returns the ones before. Without any,
// every insert that needs one of these dialogs counts as cancelled.
FrameInsertDialogsI* SetFrameInsertDialogs(FrameInsertDialogsI* dialogs);
FrameInsertDialogsI* GetFrameInsertDialogs();

// ---- Movie measuring --------------------------------------------------------------------------

// The extensions (without their dot) of the settings' control-bar list: split at commas, each item
// trimmed of blanks and tabs, empty items dropped; at most the list's first 511 bytes count.
StringList ParseMovieControlList(const std::string& list);

// The height of the player's control bar under a movie of that file: the settings' [System]
// AviControlHeight (default 46) when the file's extension is in [System] AviControlOn (default
// "avi,mpg,mpeg", compared without regard to case), else 0. A file without an extension has none.
int GetMovieControlBarHeight(const std::string& path);

// ---- Shared by the insert operations and the frame-record reader ----------------------------------

// Makes a new page element for a frame in the page's form of that kind (kPageFormAnswer,
// kPageFormMessage, kPageFormPass; a missing message or pass form is made) and gives it to the
// hint, which takes it out again unless a frame takes it (FRAME_HINT_BASE::AdoptNewElement).
// False without a page or BODY.
bool GiveHintNewElement(FRAME_HINT_BASE& hint, const std::shared_ptr<DHtmlObjC>& page, int form_kind);

// The box that refuses an answer column beyond the 97th of a screen.
void ShowTooManyAnswerColumns();
