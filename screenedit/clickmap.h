// The rules of the clickable-map dialog ("ｸﾘｯｸ領域"), in which the author draws the click areas of a
// picture or drawing frame over its image and gives each an action: loading the frame's areas into
// the clickable-map editor and reading them back, naming new areas, running an area's action
// dialog from a button or a double click, the check on OK, the emphasis value, and the layout of
// the dialog's controls around the editor at any size. The wx dialog (gui/clickmapdlg.h) owns the
// editor's window and hands it to these rules, so each of them is tested without a window on the
// editor itself.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/clickmap/cmeditor.h"
#include "core/clickarea.h"
#include "core/strutil.h"
#include "markup/screenfiles/contentops.h"
#include "platform/types.h"
#include "platform/ui/message_ui.h"

// ---- Layout -------------------------------------------------------------------------------------

// One control the layout places: its id, its size (taken once from the control) and the gap
// after it in its group.
struct ClickMapPlace {
  int id = 0;
  int width = 0;
  int height = 0;
  int gap = 0;
};

// The three groups the layout places: 0 the column at the right (top to bottom), 1 the row at
// the bottom left (left to right), 2 the row at the bottom right (right to left); the margin, the
// gap between the two bottom rows and the gap above them.
struct ClickMapGroups {
  std::vector<ClickMapPlace> groups[3];
  int margin = 5;
  int row_gap = 10;
  int above_rows = 10;
};

struct ClickMapLayout {
  VSize minimum;   // the smallest client size the layout keeps to
  VSize used;      // the client size laid out: the given one, at least the minimum
  VRect canvas;    // the editor's window
  std::vector<std::pair<int, VRect>> controls;  // each control's rectangle, by id
};

// Lays the groups and the editor out over a client area of `width` x `height`; below the
// minimum the layout keeps the minimum (and the window shows part of it).
ClickMapLayout LayoutClickMap(const ClickMapGroups& groups, int width, int height);

// The size grip in the bottom-right corner of a client area: four dark grey lines (0x404040),
// each with a white one a pixel further in.
struct ClickMapGripLine {
  VPoint from;
  VPoint to;
  COLORREF color = 0;
};
std::vector<ClickMapGripLine> ClickMapGripLines(int client_width, int client_height);

// The profile's section and keys of the dialog's size.
inline constexpr const char* kClickMapSizeSection = "WINDOWSIZE";
inline constexpr const char* kClickMapWidthKey = "ClickableMapX";
inline constexpr const char* kClickMapHeightKey = "ClickableMapY";

// ---- The areas ----------------------------------------------------------------------------------

// The editor's parts for a frame's areas, in order: a rectangle part for shapes 0 and 3 (3 being
// the whole picture) and a circle part for shape 1, each over (left, top) and
// (max(1, right - 1), max(1, bottom - 1)) of the area's rectangle, since the editor gives right
// and bottom back one larger; each part's action is a copy of the area. An area of another shape
// has no part in the editor and is left out.
std::vector<std::unique_ptr<CIEPartsSuperC>> MakeClickMapParts(const std::vector<ClickAreaInfoC>& areas);

// The editor's areas as a frame keeps them: a copy of the action of every area part whose
// rectangle is not empty, in the editor's order.
std::vector<ClickAreaInfoC> CollectClickMapAreas(CtrlCMEditorC& editor);

class ClickMapEditC {
 public:
  // The screen the frame is on, the picture, its size in pixels, the frame's areas, the answer
  // names other frames use, and the emphasis (border) value.
  void SetData(const std::string& screen_id, const std::string& image_file, int width, int height,
               const std::vector<ClickAreaInfoC>& areas, const StringList& names_in_use, int emphasis);
  // Gives the editor the picture and one part per area (each counted as set).
  void LoadEditor(CtrlCMEditorC& editor) const;

  // "回答文字指定" is disabled on title and ending pages: they take no answers.
  bool AnswerAllowed() const;
  // The emphasis box starts checked when the value is above 0.
  bool EmphasisChecked() const { return emphasis_ > 0; }

  // The name of a new area: the first "Image_%d" (n from 1 to 100000) that is neither a name in
  // use nor any area's answer text, without regard to case; "" when all are taken.
  std::string NewAreaName(const CtrlCMEditorC& editor) const;

  // The action dialog of kind 1, 2 or 3 for the one selected area: after OK with a value the area
  // counts as set, after OK with an empty value it is deleted. -1 (nothing run) unless exactly one
  // area is selected; else what EditClickAreaAction gave (0 set, 2 deleted, 1 cancelled).
  int RunAction(CtrlCMEditorC& editor, int kind, ContentDialogsI& dialogs, platform::ui::OwnerWindow owner) const;
  // A double click at a point of the editor's window: the topmost area there is selected and its
  // own action kind opens its dialog as RunAction does. -1 when no area is hit or its kind is
  // none of the three.
  int DoubleClick(CtrlCMEditorC& editor, int x, int y, ContentDialogsI& dialogs,
                  platform::ui::OwnerWindow owner) const;

  // OK: areas with an empty rectangle are deleted; when areas without an action remain, the
  // question "MID_Dlg004_existUneditArea" is asked over `owner`: Yes deletes them, any other
  // answer gives false (the dialog stays open). True takes the areas and the emphasis (0
  // unchecked; checked, a value below 1 becomes 2, else it stays) for GetData.
  bool Accept(CtrlCMEditorC& editor, bool emphasis_checked, platform::ui::OwnerWindow owner);
  // After Accept: the areas and the emphasis value.
  void GetData(std::vector<ClickAreaInfoC>& areas, int& emphasis) const;

  const std::string& screen_id() const { return screenId_; }
  int image_width() const { return width_; }
  int image_height() const { return height_; }

 private:
  std::string screenId_;
  std::string image_;
  int width_ = 0;
  int height_ = 0;
  std::vector<ClickAreaInfoC> areas_;
  StringList names_;
  int emphasis_ = 0;
};
