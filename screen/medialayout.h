// The editing handles of the frames that show a media file: pictures (kind 3), movies (kind 4)
// and sounds (kind 6). They open the file with the desktop's program, run the media properties
// dialog that edits the file, its playing options and the page element's attributes, the
// clickable-map editor of a picture, and the choice of another sound file. Every change the
// author confirms is one screen undo step, opened before the dialog and dropped when the author
// cancels or nothing changed.
//
// The two dialogs are interfaces here; the window layer installs their maker, tests install
// scripted fakes. Without a maker every dialog counts as cancelled.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/clickarea.h"
#include "core/strutil.h"
#include "markup/screenfiles/htmlobj.h"
#include "platform/ui/message_ui.h"
#include "screen/clickmapdialog.h"
#include "screen/framehints.h"
#include "screen/scnlayout.h"

class DScnFrameC;

// The media properties dialog (mode 1: a picture or movie frame). It shows the media record (kind
// 2 movie or 3 picture, the file, play-once and autostart), the element's own tag name and
// attributes beside the standard ones, and the frame's position; after OK it gives them back
// edited, with the copy choice of a newly chosen file (1 the screen's folder, 0 "common", -1 where
// it is).
class DlgPropMultObjC {
 public:
  virtual ~DlgPropMultObjC() = default;
  virtual void SetData(const MEDIA_PLAY_INFO& media, const std::string& tag_name, const std::vector<STRING_PAIR>& own,
                       const std::string& standard_tag_name, const std::vector<STRING_PAIR>& standard, int left,
                       int top, const std::string& screen_id) = 0;
  // IDOK or IDCANCEL.
  virtual int DoModal(platform::ui::OwnerWindow owner) = 0;
  virtual void GetData(MEDIA_PLAY_INFO& media, std::string& tag_name, std::vector<STRING_PAIR>& own, int& left,
                       int& top) const = 0;
  virtual int GetCopyChoice() const = 0;
};

// Makes the dialogs above.
class MediaLayoutDialogsI {
 public:
  virtual ~MediaLayoutDialogsI() = default;
  virtual std::unique_ptr<DlgPropMultObjC> MakeMediaProperties(int mode) = 0;
  virtual std::unique_ptr<DlgEditClickableMapImgC> MakeClickableMapEditor() = 0;
};

// Installs `dialogs` (not owned; null removes them) and returns the ones before.
MediaLayoutDialogsI* SetMediaLayoutDialogs(MediaLayoutDialogsI* dialogs);
MediaLayoutDialogsI* GetMediaLayoutDialogs();

// Opens a media file with the desktop's program (an argument list, never a command line: the name
// comes from a page). Replaceable for tests; returns the opener before.
using MediaFileOpener = std::function<bool(const std::string& path)>;
MediaFileOpener SetMediaFileOpener(MediaFileOpener opener);

// What the three layouts share: the outline of their kind, no mouse editing of their own, and
// opening the file.
class DScnLayoutMediaC : public DScnLayoutC {
 public:
  using DScnLayoutC::DScnLayoutC;
  // The base outline, then the kind's fill and label.
  void UpdateOutline(VScreenC* view) override;
  // Opens the frame's file (when it has one), then selects the layout.
  void Activate(VScreenC* view, SDOSuperC* object) override;
};

class DScnLayoutBmpC : public DScnLayoutMediaC {
 public:
  using DScnLayoutMediaC::DScnLayoutMediaC;
  // The click-area editor.
  void OnLButtonDblClk(VScreenC* view, int x, int y) override;
  // The screen's properties: the answer sheet when the picture has answer click areas.
  bool EditProperties(VScreenC* view) override;
  // The clickable-map editor; one undo step of aspect 1. False when cancelled.
  bool EditClickAreas(VScreenC* view) override;
  // The media properties dialog; one undo step of aspect 4.
  void EditDetails(VScreenC* view, SDOSuperC* object) override;
  // The frame's record; the array stays empty without a frame.
  void WriteFrameRecord(ByteArrayC& bytes) const;
};

class DScnLayoutAviC : public DScnLayoutMediaC {
 public:
  using DScnLayoutMediaC::DScnLayoutMediaC;
  void OnLButtonDblClk(VScreenC* view, int x, int y) override;
  // Asks the view to open the screen's properties for this frame.
  bool EditProperties(VScreenC* view) override;
  void EditDetails(VScreenC* view, SDOSuperC* object) override;
  void WriteFrameRecord(ByteArrayC& bytes) const;
};

class DScnLayoutSoundC : public DScnLayoutMediaC {
 public:
  using DScnLayoutMediaC::DScnLayoutMediaC;
  void OnLButtonDblClk(VScreenC* view, int x, int y) override;
  // Lets the author choose another sound file and brings it into the course; one undo step of
  // aspect 4. False when nothing changed.
  bool EditProperties(VScreenC* view) override;
};
