/*
 * Holds the editor's window place, bar switches, drawing defaults and default text format in
 * memory between reading the profile and writing it back. EditProfileC must be loaded explicitly
 * and shows its member defaults until then, while CommFormC reads section "Font" when a value is
 * first asked for. The pen, brush and handle setters store what they are given; those styles and
 * modes are brought into range on Load and again on Save. The two rectangle functions work on
 * plain values and share only the coordinate limit with Load.
 */
#include "core/editprofile.h"

#include <algorithm>
#include <cstdio>

#include "core/appprofile.h"
#include "core/inifile.h"
#include "core/pathutil.h"
#include "core/strutil.h"
#include "platform/fs/special_folders.h"

namespace {

const char kEdit[] = "Edit";
const char kFont[] = "Font";

// The height taken for the title bar when looking for a reachable corner of it.
constexpr int kTitleBarHeight = 20;

// Takes long long so that a width computed from two extreme int edges can be tested before it is
// narrowed.
bool InRange(long long value, long long low, long long high) { return value >= low && value <= high; }

// One axis of KeepInsideWorkArea: the start and length of the window kept inside [low, high).
void KeepInside(int& start, int& length, int low, int high) {
  // The length is cut first: once it is at most high - low, the two moves below cannot undo each
  // other. In the span 0 to 1000, start 900 with length 300 gives start 700; start -50 with length
  // 1200 gives start 0 and length 1000.
  length = std::min(length, high - low);
  if (start + length > high) start = high - length;
  if (start < low) start = low;
}

int KeepHandleMode(int mode) { return (mode == 1 || mode == 3) ? mode : 2; }
// Styles 0 and 2 to 7 pass unchanged; everything else becomes 1.
int KeepBrushStyle(int style) { return (style == 0 || (style >= 2 && style <= 7)) ? style : 1; }

}  // namespace

bool IsReachableWindowPlace(const VRect& window, const std::vector<VRect>& displays) {
  // Widened before subtracting, because the edges may be any int and their difference may not fit
  // one.
  const long long width = static_cast<long long>(window.right) - window.left;
  const long long height = static_cast<long long>(window.bottom) - window.top;
  if (!InRange(window.left, -kMaxWindowCoordinate, kMaxWindowCoordinate) ||
      !InRange(window.top, -kMaxWindowCoordinate, kMaxWindowCoordinate) || !InRange(width, 1, kMaxWindowCoordinate) ||
      !InRange(height, 1, kMaxWindowCoordinate)) {
    return false;
  }
  // Every value is now small enough for int sums.
  const int right = window.right - 1;
  // Right and bottom edges are exclusive, hence the - 1: a height of 480 puts the bar's last row
  // at top + 19, a height of 12 at top + 11.
  const int barBottom = window.top + static_cast<int>(height < kTitleBarHeight ? height : kTitleBarHeight) - 1;
  const VPoint corners[] = {
      {window.left, window.top}, {right, window.top}, {window.left, barBottom}, {right, barBottom}};
  // One corner on one display is enough. A bar that crosses a display only with its middle does
  // not count, and an empty display list gives false.
  for (const VRect& display : displays)
    for (const VPoint& corner : corners)
      if (display.Contains(corner)) return true;
  return false;
}

VRect KeepInsideWorkArea(const VRect& window, const VRect& workArea) {
  if (workArea.IsEmpty()) return window;
  // Beyond kMaxWindowCoordinate nothing is ours: such values would overflow the sums below.
  const auto sane = [](const VRect& r) {
    // Bounding each edge keeps a width or height within 64000, so the int arithmetic below cannot
    // overflow.
    const auto ok = [](int v) { return InRange(v, -kMaxWindowCoordinate, kMaxWindowCoordinate); };
    return ok(r.left) && ok(r.top) && ok(r.right) && ok(r.bottom);
  };
  if (!sane(window) || !sane(workArea)) return window;
  int left = window.left, top = window.top;
  // A reversed rectangle counts as size 0, so KeepInside only moves its corner.
  int width = std::max(window.Width(), 0), height = std::max(window.Height(), 0);
  KeepInside(left, width, workArea.left, workArea.right);
  KeepInside(top, height, workArea.top, workArea.bottom);
  return VRect{left, top, left + width, top + height};
}

EditProfileC::EditProfileC() {
  std::string appData = RemoveTrailingSeparator(platform::fs::UserAppDataFolder());
  if (appData.empty()) return;
  std::string path = appData + "\\yelvo\\VtnEdit.ini";
  // The path stays empty when the folder or file is missing, and Load then skips the per-user
  // file. The check is made once, so a file created later goes unnoticed by this object.
  if (FileExists(path)) userSettingsPath_ = path;
}

void EditProfileC::Load() {
  // Without a profile every member keeps its present value, the URL view included.
  if (!HasProfile()) return;
  const int left = GetProfileInt(kEdit, "Left", 0);
  const int top = GetProfileInt(kEdit, "Top", 0);
  const int width = GetProfileInt(kEdit, "Width", 640);
  const int height = GetProfileInt(kEdit, "Height", 480);
  // Values beyond the range are not ours and are never added up: their sums could overflow.
  const auto inRange = [](int value) { return InRange(value, -kMaxWindowCoordinate, kMaxWindowCoordinate); };
  if (inRange(left) && inRange(top) && inRange(width) && inRange(height)) {
    window_ = VRect{left, top, left + width, top + height};
    // The numbers read above cannot tell an absent key from one that holds the default, so the
    // text is checked: a stored 640 counts as the user's width, a missing key does not.
    windowStored_ = !GetProfileString(kEdit, "Width", "").empty() && !GetProfileString(kEdit, "Height", "").empty();
  } else {
    window_ = VRect{0, 0, 640, 480};  // the constructor's
    windowStored_ = false;
  }
  grid_ = GetProfileInt(kEdit, "Grid", 1) != 0;
  toolBar_ = GetProfileInt(kEdit, "ToolBar", 1) != 0;
  partsToolBar_ = GetProfileInt(kEdit, "ToolBarParts", 1) != 0;
  statusBar_ = GetProfileInt(kEdit, "StatusBar", 1) != 0;
  partsBar_ = GetProfileInt(kEdit, "PartsBar", 1) != 0;
  handleMode_ = KeepHandleMode(GetProfileInt(kEdit, "Handle", 2));
  penWidth_ = GetProfileInt(kEdit, "PenWid", 3);
  // Stored 0 to 4 stand for the styles 1 to 5; anything else is a solid pen.
  int storedPen = GetProfileInt(kEdit, "PenStyle", 0);
  // A stored 2 becomes style 3; a stored 0, 5 or -1 becomes style 1.
  penStyle_ = (storedPen >= 1 && storedPen <= 4) ? storedPen + 1 : 1;
  brushStyle_ = KeepBrushStyle(GetProfileInt(kEdit, "BrushStyle", 0));
  penColor_ = static_cast<COLORREF>(GetProfileInt(kEdit, "PenColor", 0));
  brushColor_ = static_cast<COLORREF>(GetProfileInt(kEdit, "BrushColor", 16777215));
  gridX_ = GetProfileInt(kEdit, "GridWidX", 10);
  gridY_ = GetProfileInt(kEdit, "GridWidY", 10);
  gridColor_ = static_cast<COLORREF>(GetProfileInt(kEdit, "GridColor", 0));
  commonCopy_ = GetProfileInt(kEdit, "CommonCpy", 1) != 0;

  std::string urlView = "ON";
  if (!userSettingsPath_.empty()) urlView = GetIniString("System", "UrlView", "ON", userSettingsPath_);
  // Only "OFF", in any letter case, turns the view off; any other text leaves it on.
  urlView_ = !EqualsNoCaseMb(urlView, "OFF");
}

bool EditProfileC::Save() const {
  if (!HasProfile()) return false;
  // The inverse of Load's mapping: style 3 is stored as 2, while style 1 and anything outside 2 to
  // 5 are stored as 0. The member itself is not changed.
  int storedPen = (penStyle_ >= 2 && penStyle_ <= 5) ? penStyle_ - 1 : 0;
  const struct {
    const char* key;
    int value;
  } values[] = {
      {"Left", window_.left},
      {"Top", window_.top},
      {"Width", window_.right - window_.left},
      {"Height", window_.bottom - window_.top},
      {"Grid", grid_ ? 1 : 0},
      {"ToolBar", toolBar_ ? 1 : 0},
      {"ToolBarParts", partsToolBar_ ? 1 : 0},
      {"StatusBar", statusBar_ ? 1 : 0},
      {"PartsBar", partsBar_ ? 1 : 0},
      {"CommonCpy", commonCopy_ ? 1 : 0},
      {"Handle", KeepHandleMode(handleMode_)},
      {"PenWid", penWidth_},
      {"PenStyle", storedPen},
      {"BrushStyle", KeepBrushStyle(brushStyle_)},
      {"PenColor", static_cast<int>(penColor_)},
      {"BrushColor", static_cast<int>(brushColor_)},
      {"GridWidX", gridX_},
      {"GridWidY", gridY_},
      {"GridColor", static_cast<int>(gridColor_)},
  };
  IniWriteBatch batch;  // the section in one save
  bool ok = true;
  // The write stands left of && so that one failed key does not keep the later ones from being
  // written.
  for (const auto& v : values) ok = WriteProfileInt(kEdit, v.key, v.value) && ok;
  // Commit comes first for the same reason: it has to run even when a write has failed.
  return batch.Commit() && ok;
}

void EditProfileC::GetWindowRect(VRect* rect) const {
  if (rect) *rect = window_;
}

// Takes edges, not a size; Save turns them into width and height. No range is checked here, as
// Load applies the limit when the values are read back.
void EditProfileC::SetWindowRect(int left, int top, int right, int bottom) {
  window_ = VRect{left, top, right, bottom};
  windowStored_ = true;
}

void EditProfileC::GetBarFlags(bool* grid, bool* toolBar, bool* partsToolBar, bool* statusBar,
                               bool* partsBar) const {
  if (grid) *grid = grid_;
  if (toolBar) *toolBar = toolBar_;
  if (partsToolBar) *partsToolBar = partsToolBar_;
  if (statusBar) *statusBar = statusBar_;
  if (partsBar) *partsBar = partsBar_;
}

void EditProfileC::SetBarFlags(bool grid, bool toolBar, bool partsToolBar, bool statusBar, bool partsBar) {
  grid_ = grid;
  toolBar_ = toolBar;
  partsToolBar_ = partsToolBar;
  statusBar_ = statusBar;
  partsBar_ = partsBar;
}

void EditProfileC::GetPenDefaults(int* width, int* style, COLORREF* color) const {
  if (width) *width = penWidth_;
  if (style) *style = penStyle_;
  if (color) *color = penColor_;
}

void EditProfileC::SetPenDefaults(int width, int style, COLORREF color) {
  penWidth_ = width;
  penStyle_ = style;
  penColor_ = color;
}

void EditProfileC::GetBrushDefaults(int* style, COLORREF* color) const {
  if (style) *style = brushStyle_;
  if (color) *color = brushColor_;
}

void EditProfileC::SetBrushDefaults(int style, COLORREF color) {
  brushStyle_ = style;
  brushColor_ = color;
}

void EditProfileC::GetGrid(int* x, int* y, COLORREF* color) const {
  if (x) *x = gridX_;
  if (y) *y = gridY_;
  if (color) *color = gridColor_;
}

void EditProfileC::SetGrid(int x, int y, COLORREF color) {
  gridX_ = x;
  gridY_ = y;
  gridColor_ = color;
}

void EditProfileC::GetCommonCopy(bool* flag) const {
  if (flag) *flag = commonCopy_;
}

// ---- CommFormC ----------------------------------------------------------------------------------

void CommFormC::EnsureFormat() {
  if (!format_) Load();
}

// The gap is cached apart from the format: Load does not touch it, so calling Load again keeps a
// gap set earlier.
void CommFormC::EnsureLineGap() {
  if (!lineGap_) lineGap_ = std::make_unique<int>(GetProfileInt(kFont, "LineGap", 0));
}

void CommFormC::GetFormat(FONT_INFO* format) {
  EnsureFormat();
  if (format) *format = *format_;
}

void CommFormC::SetFormat(int mask, const FONT_INFO& format) {
  // Loaded before copying, so that the fields outside the mask hold the profile's values.
  EnsureFormat();
  format_->CopyMasked(mask, &format);
}

int CommFormC::GetLineGap() {
  EnsureLineGap();
  return *lineGap_;
}

void CommFormC::SetLineGap(int gap) {
  EnsureLineGap();
  *lineGap_ = gap;
}

void CommFormC::Load() {
  // Filled separately and then swapped in, so a repeated Load drops all changes made to the format
  // in memory.
  auto format = std::make_unique<FONT_INFO>();
  format->faceName = GetProfileString(kFont, "FaceName", DefaultFontFaceName());
  format->bold = GetProfileInt(kFont, "Weight", 0) != 0 ? 1 : 0;
  format->italic = GetProfileInt(kFont, "Italic", 0) != 0 ? 1 : 0;
  int size = 0;
  // Sizes are held in tenths: "10.5" is 105, which is also the fallback for text that does not
  // parse.
  format->size = ParseFixedPoint(GetProfileString(kFont, "FontSize", "10.5"), size, 1) ? size : 105;
  format->textColor = static_cast<COLORREF>(GetProfileInt(kFont, "FontColor", 0));
  format->backFill = GetProfileInt(kFont, "BgFill", 0) != 0 ? 1 : 0;
  format->backColor = static_cast<COLORREF>(GetProfileInt(kFont, "BgColor", 16777215));
  format->vertical = GetProfileInt(kFont, "Direction", 0) != 0 ? 1 : 0;
  format_ = std::move(format);
}

bool CommFormC::Save() const {
  if (!format_) return true;
  if (!HasProfile()) return false;
  char size[32];
  // Turns tenths back into text with one decimal: 105 gives "10.5", 120 gives "12.0".
  std::snprintf(size, sizeof size, "%.1f", format_->size / 10.0);
  IniWriteBatch batch;  // the section in one save
  bool ok = WriteProfileString(kFont, "FaceName", format_->faceName);
  ok = WriteProfileInt(kFont, "Weight", format_->bold != 0 ? 1 : 0) && ok;
  ok = WriteProfileInt(kFont, "Italic", format_->italic) && ok;
  ok = WriteProfileString(kFont, "FontSize", size) && ok;
  ok = WriteProfileInt(kFont, "FontColor", static_cast<int>(format_->textColor)) && ok;
  ok = WriteProfileInt(kFont, "BgFill", format_->backFill != 0 ? 1 : 0) && ok;
  ok = WriteProfileInt(kFont, "BgColor", static_cast<int>(format_->backColor)) && ok;
  ok = WriteProfileInt(kFont, "Direction", format_->vertical != 0 ? 1 : 0) && ok;
  // The key is left alone unless the gap was read or set.
  if (lineGap_) ok = WriteProfileInt(kFont, "LineGap", *lineGap_) && ok;
  return batch.Commit() && ok;
}
