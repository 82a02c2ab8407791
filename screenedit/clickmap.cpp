/*
 * Arranges the clickable-map dialog around its editor and carries a frame's click areas into that
 * editor and back. ClickMapEditC is filled by SetData, and LoadEditor turns its areas into editor
 * parts. From then on RunAction and DoubleClick work on the editor's parts, both through
 * RunAreaAction, while the stored areas stay untouched. A successful Accept replaces the stored
 * areas and emphasis, which GetData then copies out.
 */
#include "screenedit/clickmap.h"

#include <algorithm>
#include <cstdio>
#include <unordered_set>

#include "core/message.h"
#include "storage/filemanager.h"

namespace {

// The area part of an editor entry, or null for other parts.
CIEPartsAreaSuperC* AreaPart(CIEPartsSuperC* part) {
  if (part == nullptr || !CIEPartsVC::IsAreaKind(part->GetKind())) return nullptr;
  return dynamic_cast<CIEPartsAreaSuperC*>(part);
}

// Runs the action dialog of `kind` for one area and marks or deletes the area by its result.
int RunAreaAction(CtrlCMEditorC& editor, ClickAreaInfoC* info, int kind, const ClickMapEditC& map,
                  ContentDialogsI& dialogs, platform::ui::OwnerWindow owner) {
  const int result = EditClickAreaAction(dialogs, owner, kind, info, map.image_width(), map.image_height(), true,
                                         map.screen_id());
  if (result == 0) {
    editor.SelectArea(info);
  } else if (result == 2) {
    // The info lies inside the part being deleted, so it must not be used after this call. Result
    // 1, a cancelled dialog, changes neither mark nor area.
    editor.DeleteArea(info);
  }
  return result;
}

}  // namespace

// ---- Layout -------------------------------------------------------------------------------------

ClickMapLayout LayoutClickMap(const ClickMapGroups& in, int width, int height) {
  const int m = in.margin;
  const std::vector<ClickMapPlace>& column = in.groups[0];
  const std::vector<ClickMapPlace>& left_row = in.groups[1];
  const std::vector<ClickMapPlace>& right_row = in.groups[2];
  ClickMapLayout out;
  // Both bottom rows must fit side by side: with margin 5, row gap 10, one 80 wide control at the
  // left and one 60 wide at the right, each with gap 5, the minimum is 10 + 10 + 85 + 65 = 170.
  int min_width = 2 * m + in.row_gap;
  int min_height = 2 * m;
  for (const ClickMapPlace& c : left_row) {
    min_width += c.width + c.gap;
    min_height += c.height + c.gap;
  }
  for (const ClickMapPlace& c : right_row) min_width += c.width + c.gap;
  if (!right_row.empty()) min_height += in.above_rows + right_row.back().height;
  out.minimum = {min_width, min_height};
  const int w = std::max(width, min_width);
  const int h = std::max(height, min_height);
  out.used = {w, h};

  int widest = 0, tallest = 0;
  for (const ClickMapPlace& c : column) widest = std::max(widest, c.width);
  for (const ClickMapPlace& c : left_row) tallest = std::max(tallest, c.height);
  for (const ClickMapPlace& c : right_row) tallest = std::max(tallest, c.height);
  // Leaves one margin between the editor and the controls. With w 400, margin 5 and a widest
  // column control of 80, the canvas ends at 310 and that control starts at 315; the bottom edge
  // is found the same way from the tallest control of the two rows.
  out.canvas = {m, m, w - (widest + 2 * m), h - (2 * m + tallest)};

  int top = m;
  for (const ClickMapPlace& c : column) {
    out.controls.push_back({c.id, VRect{w - m - c.width, top, w - m, top + c.height}});
    top += c.height + c.gap;
  }
  int left = m;
  for (const ClickMapPlace& c : left_row) {
    out.controls.push_back({c.id, VRect{left, h - m - c.height, left + c.width, h - m}});
    left += c.width + c.gap;
  }
  int right = w - m;
  // Placed from the right edge inwards, so the first entry is the outermost: with w 400, margin 5,
  // width 60 and gap 5 it spans 335 to 395 and the next one ends at 330.
  for (const ClickMapPlace& c : right_row) {
    out.controls.push_back({c.id, VRect{right - c.width, h - m - c.height, right, h - m}});
    right -= c.width + c.gap;
  }
  return out;
}

std::vector<ClickMapGripLine> ClickMapGripLines(int client_width, int client_height) {
  std::vector<ClickMapGripLine> lines;
  const int r = client_width, b = client_height;
  for (int k = 0; k < 4; ++k) {
    // Successive pairs lie 3 pixels apart. In a 200 x 100 client area, k = 2 gives a dark line
    // from (194, 100) to (200, 94) and a white one from (193, 100) to (200, 93).
    lines.push_back({{r - 3 * k, b}, {r, b - 3 * k}, RGB(0x40, 0x40, 0x40)});
    lines.push_back({{r - 3 * k - 1, b}, {r, b - 3 * k - 1}, RGB(0xFF, 0xFF, 0xFF)});
  }
  return lines;
}

// ---- The areas ----------------------------------------------------------------------------------

std::vector<std::unique_ptr<CIEPartsSuperC>> MakeClickMapParts(const std::vector<ClickAreaInfoC>& areas) {
  std::vector<std::unique_ptr<CIEPartsSuperC>> parts;
  for (const ClickAreaInfoC& area : areas) {
    std::unique_ptr<CIEPartsAreaSuperC> part;
    switch (area.GetShape()) {
      case kClickAreaRectangle: part = std::make_unique<CIEPartsAreaBoxC>(nullptr, nullptr, false); break;
      case kClickAreaWholePicture: part = std::make_unique<CIEPartsAreaBoxC>(nullptr, nullptr, true); break;
      case kClickAreaCircle: part = std::make_unique<CIEPartsAreaCircleC>(nullptr, nullptr); break;
      default: continue;  // a text link has no place on a picture
    }
    // The editor gives every area's right and bottom back one larger (its rectangles include
    // their last pixel): circles are loaded one smaller like rectangles, so that an area opened
    // and confirmed unchanged comes back as it was.
    const VRect r = area.GetRect();
    // An area of (10, 20, 50, 60) gets the corners (10, 20) and (49, 59). The lower bound of 1
    // keeps a right or bottom of 0 from turning negative.
    part->SetCorners({r.left, r.top}, {std::max(1, r.right - 1), std::max(1, r.bottom - 1)});
    part->TakeSnapshot();
    // Copied in after the geometry calls, so the part starts with the frame's own rectangle and
    // action whatever those calls set.
    part->GetInfo() = area;
    parts.push_back(std::move(part));
  }
  return parts;
}

std::vector<ClickAreaInfoC> CollectClickMapAreas(CtrlCMEditorC& editor) {
  std::vector<CIEPartsSuperC*> parts;
  editor.GetAreaInfos(parts);
  std::vector<ClickAreaInfoC> areas;
  for (CIEPartsSuperC* part : parts) {
    CIEPartsAreaSuperC* area = AreaPart(part);
    if (area == nullptr || area->GetRect().IsEmpty()) continue;
    areas.push_back(area->GetInfo());
  }
  return areas;
}

void ClickMapEditC::SetData(const std::string& screen_id, const std::string& image_file, int width, int height,
                            const std::vector<ClickAreaInfoC>& areas, const StringList& names_in_use,
                            int emphasis) {
  screenId_ = screen_id;
  image_ = image_file;
  width_ = width;
  height_ = height;
  areas_ = areas;
  names_ = names_in_use;
  emphasis_ = emphasis;
}

void ClickMapEditC::LoadEditor(CtrlCMEditorC& editor) const {
  // The parts are built afresh from areas_ on each call and handed over to the editor.
  editor.SetImage(false, image_, width_, height_, MakeClickMapParts(areas_));
}

bool ClickMapEditC::AnswerAllowed() const {
  return !FFileManagerC::IsTitlePageId(screenId_) && !FFileManagerC::IsEndingPageId(screenId_);
}

std::string ClickMapEditC::NewAreaName(const CtrlCMEditorC& editor) const {
  // Up to 100000 candidates against as many names: compared through one folded set.
  std::unordered_set<std::string> taken;
  // Names and candidates are folded alike: with "image_1" in use and an area answering "IMAGE_2",
  // the result is "Image_3", in its original spelling.
  for (const std::string& name : names_) taken.insert(ToUpperMb(name));
  for (int i = 0; i < editor.GetAreaCount(); ++i) {
    if (const CIEPartsAreaSuperC* area = AreaPart(editor.GetArea(i))) taken.insert(ToUpperMb(area->GetInfo().GetTarget()));
  }
  char candidate[32];
  for (int n = 1; n <= 100000; ++n) {
    std::snprintf(candidate, sizeof candidate, "Image_%d", n);
    if (taken.count(ToUpperMb(candidate)) == 0) return candidate;
  }
  return std::string();
}

int ClickMapEditC::RunAction(CtrlCMEditorC& editor, int kind, ContentDialogsI& dialogs,
                             platform::ui::OwnerWindow owner) const {
  ClickAreaInfoC* info = nullptr;
  if (editor.GetSelectedAreaInfo(&info) != 1 || info == nullptr) return -1;
  return RunAreaAction(editor, info, kind, *this, dialogs, owner);
}

int ClickMapEditC::DoubleClick(CtrlCMEditorC& editor, int x, int y, ContentDialogsI& dialogs,
                               platform::ui::OwnerWindow owner) const {
  // The part hit carries its own action: the list of areas with a rectangle, which leaves empty
  // parts out, does not share the editor's indexes.
  const int index = editor.SelectAt(x, y);
  // The hit has already changed the selection by now, so an area without one of the three action
  // kinds stays selected although -1 is returned.
  CIEPartsAreaSuperC* area = AreaPart(editor.GetArea(index));
  if (area == nullptr) return -1;
  const int kind = area->GetInfo().GetOption();
  if (kind != kClickActionSendAnswer && kind != kClickActionOpenUrl && kind != kClickActionShowObject) return -1;
  return RunAreaAction(editor, &area->GetInfo(), kind, *this, dialogs, owner);
}

bool ClickMapEditC::Accept(CtrlCMEditorC& editor, bool emphasis_checked, platform::ui::OwnerWindow owner) {
  std::vector<CIEPartsSuperC*> parts;
  // The list is taken once before anything is deleted, so the loop below does not walk a
  // collection that it is changing.
  editor.GetAreaInfos(parts);
  // Kept in a local until the question is answered, so a refusal leaves emphasis_ alone. When the
  // box is checked, a stored 0 becomes 2 and a stored 5 stays 5.
  int emphasis = emphasis_;
  if (!emphasis_checked) {
    emphasis = 0;
  } else if (emphasis < 1) {
    emphasis = 2;
  }
  std::vector<ClickAreaInfoC*> unset;
  for (CIEPartsSuperC* part : parts) {
    CIEPartsAreaSuperC* area = AreaPart(part);
    if (area == nullptr) continue;
    if (area->GetRect().IsEmpty()) {
      // Happens before the question, so empty areas are gone even when the author then chooses to
      // stay in the dialog.
      editor.DeleteArea(&area->GetInfo());
    } else if (editor.IsAreaMarked(&area->GetInfo()) == 0) {
      // Gathered first so that one question covers them all, and none is lost unless the answer is
      // Yes.
      unset.push_back(&area->GetInfo());
    }
  }
  if (!unset.empty()) {
    if (ShowMessage("MID_Dlg004_existUneditArea", nullptr, owner) != platform::ui::IDYES) return false;
    for (ClickAreaInfoC* info : unset) editor.DeleteArea(info);
  }
  // Must follow the deletions, so that unset areas do not reach the result.
  areas_ = CollectClickMapAreas(editor);
  emphasis_ = emphasis;
  return true;
}

void ClickMapEditC::GetData(std::vector<ClickAreaInfoC>& areas, int& emphasis) const {
  // Before a successful Accept this gives back what SetData stored.
  areas = areas_;
  emphasis = emphasis_;
}
