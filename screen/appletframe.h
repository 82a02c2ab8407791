// The Java applet frame: a user program placed on a screen, either a Java applet (a ".class" main
// class, optionally with an archive) or a ".dll" program that the browser loads as an object. It
// writes the program's element with the page-player contract's attributes, so that the player's
// generated scripts can hand evaluation variables to the program and read them back.
//
// Also here, because applet answers write and edit the same record: the builder of the input and
// output variable lists, the comparison of two applet records as the dialog's edit counts it, the
// rule that brings a chosen archive into the course, and the applet dialog as an interface (the
// window layer installs the real one, tests a scripted fake).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/bytearray.h"
#include "platform/ui/message_ui.h"
#include "screen/framefacets.h"
#include "screen/framehints.h"
#include "screen/scnframe.h"

class DHtmlObjC;
class DScnFrameManC;
class VScreenC;

// The applet dialog: the record and the run-before-display flag go in, after OK (DoModal giving
// IDOK) the edited ones come out.
class DlgPropJAppletC {
 public:
  virtual ~DlgPropJAppletC() = default;
  virtual void SetAppletData(const APPLET_INFO& applet, int run_before_display) = 0;
  virtual int DoModal(platform::ui::OwnerWindow owner) = 0;
  virtual void GetAppletData(APPLET_INFO& applet, int& run_before_display) const = 0;
};

// Makes one applet dialog per use; null (or no maker) counts as a cancelled dialog.
using AppletDialogMaker = std::function<std::unique_ptr<DlgPropJAppletC>()>;
// Installs the maker and returns the one before.
AppletDialogMaker SetAppletDialogMaker(AppletDialogMaker maker);
std::unique_ptr<DlgPropJAppletC> MakeAppletDialog();

// The values the player hands the program and reads back: "i=name" items joined by one blank,
// i the 1-based position in the list, empty names skipped; a first name "null" gives "0=null".
// Each list is empty unless its flag (setInputs, returnOutputs) is set.
void BuildAppletVariableLists(const APPLET_INFO& applet, std::string& inputs, std::string& outputs);

// True when the dialog's edit changed nothing: code and archive (flag and path) compared
// exactly, the rectangle, every PARAM's name and value, both flags, and the variable names
// compared without regard to case.
bool SameAppletSettings(const APPLET_INFO& a, const APPLET_INFO& b);

// The rectangle a record describes: (left, top, left + width, top + height), each edge held to
// the range of int, so that a record read from damaged bytes cannot overflow it.
VRect AppletRecordRect(int left, int top, int width, int height);

// The archive path the page names: the part after the course's common folder when the archive
// lies inside it, else the archive as it is.
std::string AppletArchiveForPage(const std::string& archive);

// Brings the archive a dialog chose into the course. A ".dll" archive is copied into the screen's
// folder and the archive setting then cleared; false when that copy fails or is refused, in
// which case the record is left as it was and the caller applies nothing. Any other archive is
// copied into the common folder and takes the copy's path; a ".class" archive is then cleared.
bool BringAppletArchiveIntoCourse(const std::string& screen_id, APPLET_INFO& applet);

class DScnFrameAppletC : public DScnFrameC, public AppletFrameFacet {
 public:
  // From a FRAME_HINT_APPLET or a CLIP_HINT_APPLET: the record (PARAM list copied) and the
  // run-before-display flag; any other hint leaves both reset.
  DScnFrameAppletC(VScreenC* view, DScnFrameManC* parent, FRAME_HINT_BASE* hint);
  ~DScnFrameAppletC() override;

  // "Javaｱﾌﾟﾚｯﾄ %d" with the 1-based position among the applet frames (0 when not found);
  // "Javaｱﾌﾟﾚｯﾄ" without a parent list.
  std::string GetDisplayName() const override;
  // The applet (or object) element with its PARAM children; false without a page or element.
  bool WriteHtml(DHtmlObjC* page) override;
  int GetKind() const override { return kFrameApplet; }
  // Aspect 4: the record (rectangle refreshed first) and the flag byte, in place of the base
  // part; aspects 5 and 6: the base part and the frame record.
  void SaveState(int aspect, ByteArrayC& bytes) const override;
  int RestoreState(VScreenC* view, int aspect, const ByteArrayC& bytes) override;

  // AppletFrameFacet.
  APPLET_INFO* GetAppletInfo() override { return &applet_; }
  int GetPreInitialise() const override { return run_before_display_; }

  const APPLET_INFO& GetApplet() const { return applet_; }
  int GetRunBeforeDisplay() const { return run_before_display_; }

  // Runs the applet dialog for the view; true when the author changed something and the edit was
  // applied (record, flag and rectangle), false on cancel, no change or a failed archive copy.
  bool EditProperties(VScreenC* view);
  // Replaces the array with the frame record: length, kind, base block, the record's byte form
  // (rectangle refreshed from the frame first) and the flag byte.
  void WriteFrameBytes(ByteArrayC& bytes) const;
  void WriteUndoRecord(ByteArrayC& bytes) const override { WriteFrameBytes(bytes); }

 private:
  // Copies the frame's rectangle into the record, in device pixels when `device` is set and the
  // frame's coordinates have a parent level.
  void RefreshRect(APPLET_INFO& applet, bool device) const;

  APPLET_INFO applet_;
  int run_before_display_ = 0;
};

// Registers the applet frame's maker with the frame factory.
void RegisterAppletFrameKind();
