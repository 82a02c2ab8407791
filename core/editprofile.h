// The editor's remembered settings in the application profile: the editor profile (section
// "Edit") and the default text format of new text (section "Font"). Both are read once and
// written back whole by Save, which the application calls on its orderly exit; in between the
// values live in memory and change only through the accessors.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/fontinfo.h"
#include "platform/types.h"

// The largest distance from the desktop's origin, and the largest size, that a stored window
// place may name, as for the tool bars' places; larger values are not ours (a profile edited by
// hand, or damaged).
inline constexpr int kMaxWindowCoordinate = 32000;

// Whether the main window can be put at `window` (screen pixels) and still be reached: corner and
// size within kMaxWindowCoordinate (computed without overflow whatever the edges), a size of at
// least one pixel each way, and at least one corner of the title bar on one of `displays` (the
// screen rectangles of the displays there are). The title bar is taken to be the window's top
// 20 pixels (all of it when the window is lower), which no desktop draws smaller.
bool IsReachableWindowPlace(const VRect& window, const std::vector<VRect>& displays);

// `window` (screen pixels) kept inside `workArea`, a display's area without its panels: made no
// wider and no higher than the area, then moved the least distance that brings it wholly in.
// `window` unchanged when the work area is empty or either rectangle has a coordinate beyond
// kMaxWindowCoordinate; an empty window stays empty (its corner is still brought in).
VRect KeepInsideWorkArea(const VRect& window, const VRect& workArea);

class EditProfileC {
 public:
  // Takes the defaults and remembers the per-user settings file "VtnEdit.ini" in the user's
  // "yelvo" settings folder when that file exists now (else the URL view keeps its default).
  EditProfileC();

  // Reads section "Edit" of the profile and the per-user URL view switch. Unreadable or absent
  // keys take their defaults; out-of-range styles and handle modes are brought into range. A
  // window corner or size beyond kMaxWindowCoordinate either way leaves the default rectangle,
  // not stored (HasStoredWindowRect false).
  void Load();
  // Writes section "Edit" of the profile. False when the profile could not be written.
  bool Save() const;

  // Output pointers may be null; that value is then skipped.
  void GetWindowRect(VRect* rect) const;
  void SetWindowRect(int left, int top, int right, int bottom);
  // Whether the window rectangle is the user's: Load found its width and height in the profile,
  // or SetWindowRect set it. False on a first start, when the rectangle is only the default.
  bool HasStoredWindowRect() const { return windowStored_; }
  void GetBarFlags(bool* grid, bool* toolBar, bool* partsToolBar, bool* statusBar, bool* partsBar) const;
  void SetBarFlags(bool grid, bool toolBar, bool partsToolBar, bool statusBar, bool partsBar);
  int GetHandleMode() const { return handleMode_; }
  void SetHandleMode(int mode) { handleMode_ = mode; }
  void GetPenDefaults(int* width, int* style, COLORREF* color) const;
  void SetPenDefaults(int width, int style, COLORREF color);
  void GetBrushDefaults(int* style, COLORREF* color) const;
  void SetBrushDefaults(int style, COLORREF color);
  void GetGrid(int* x, int* y, COLORREF* color) const;
  void SetGrid(int x, int y, COLORREF color);
  void GetCommonCopy(bool* flag) const;
  // The media file chooser's copy box as it closed: 1 checked, 0 unchecked, -1 disabled (the file
  // lay inside the course). Only "not 0" is kept: the profile stores the flag as 0 or 1, so -1
  // reads back as 1.
  void SetCommonCopy(int value) { commonCopy_ = value != 0; }
  // Whether web-area frames show their pages in an embedded browser; changed in memory only.
  bool GetUrlView() const { return urlView_; }
  void SetUrlView(bool on) { urlView_ = on; }
  // The per-user settings file found by the constructor, "" when there was none.
  const std::string& GetUserSettingsPath() const { return userSettingsPath_; }

 private:
  VRect window_{0, 0, 640, 480};
  bool windowStored_ = false;
  bool grid_ = true;
  bool toolBar_ = true;
  bool partsToolBar_ = true;
  bool statusBar_ = true;
  bool partsBar_ = true;
  int handleMode_ = 2;
  int penWidth_ = 3;
  int penStyle_ = 1;
  int brushStyle_ = 1;
  COLORREF penColor_ = 0;
  COLORREF brushColor_ = 0xFFFFFF;
  int gridX_ = 10;
  int gridY_ = 10;
  COLORREF gridColor_ = 0;
  bool commonCopy_ = true;
  bool urlView_ = true;
  std::string userSettingsPath_;
};

// The default text format of new text and its line gap, loaded from section "Font" on first use.
class CommFormC {
 public:
  CommFormC() = default;
  virtual ~CommFormC() = default;

  // Copies the default format into `format` (face and every field).
  void GetFormat(FONT_INFO* format);
  // Copies the fields that `mask` selects (the FONT_* bits) from `format` into the default format.
  void SetFormat(int mask, const FONT_INFO& format);
  int GetLineGap();
  void SetLineGap(int gap);

  // Reads section "Font" into a fresh format; an unreadable "FontSize" gives 105.
  void Load();
  // Writes section "Font" when the format was ever used, and "LineGap" when the line gap was.
  // False when the profile could not be written.
  bool Save() const;

 private:
  void EnsureFormat();
  void EnsureLineGap();

  std::unique_ptr<FONT_INFO> format_;
  std::unique_ptr<int> lineGap_;
};
