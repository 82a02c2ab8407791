/*
 * Runs an editor for the click areas of a picture: it places and scrolls the image, turns mouse
 * and key input into new, selected, moved, resized or deleted parts, and paints off-screen.
 * SetImage stores the file, size and parts; Initialize then reads them to place the picture and,
 * outside fit mode, to create the selection. The entries own the parts in painting order, while
 * the selection only borrows them and has to drop a part that goes. A press starts a drawing or a
 * drag, moves update what is shown, and the release commits it.
 */
#include "content/clickmap/cmeditor.h"

#include <algorithm>

#include "core/gdicache.h"
#include "core/strutil.h"
#include "platform/display.h"
#include "platform/gfx/drawobjects.h"
#include "platform/gfx/gdi.h"

using platform::gfx::Brush;
using platform::gfx::Dc;
using platform::gfx::Pen;

namespace {

constexpr int kLineStep = 16;
// A new shape is kept when the distance between its corners exceeds this across or down, so a
// plain click leaves no area behind.
constexpr int kMinRectangle = 3;
constexpr int kMinCircle = 6;

}  // namespace

CtrlCMEditorC::CtrlCMEditorC(CMEditorHostI* host) : host_(host), root_(std::make_unique<VCoordC>()) {
  const int dpi = platform::DesktopDpiY();
  // A display that reports no resolution is treated as 96 dots per inch.
  root_->SetDevice(VCoordC::kDisplay, VCoordC::kUnitPixels, dpi > 0 ? dpi : 96, dpi > 0 ? dpi : 96);
  image_coord_ = new VCoordC(root_.get());
}

CtrlCMEditorC::~CtrlCMEditorC() = default;

CIEPartsSuperC* CtrlCMEditorC::GetArea(int index) const {
  if (index < 0 || index >= GetAreaCount()) return nullptr;
  return entries_[static_cast<size_t>(index)].part.get();
}

int CtrlCMEditorC::GetMarked(int index) const {
  if (index < 0 || index >= GetAreaCount()) return 0;
  return entries_[static_cast<size_t>(index)].marked;
}

// The selection is emptied before the entries because it holds plain pointers to their parts.
// Parts handed in start marked with 1, those made by the editor's tools with 0; null parts are
// dropped.
void CtrlCMEditorC::SetImage(bool fit, const std::string& file, int width, int height,
                             std::vector<std::unique_ptr<CIEPartsSuperC>> parts) {
  fit_ = fit;
  file_ = file;
  image_width_ = width;
  image_height_ = height;
  if (selection_) selection_->Clear();
  entries_.clear();
  for (auto& part : parts) {
    if (!part) continue;
    part->SetOwner(this, image_coord_);
    entries_.push_back({1, std::move(part)});
  }
}

// A fitted picture gets no selection here, which is why the methods that use one check for null
// first.
void CtrlCMEditorC::Initialize(int client_width, int client_height) {
  PlaceImage(client_width, client_height);
  if (!fit_) selection_ = std::make_unique<CIEPartsRubberC>(this, image_coord_);
}

// MeasureImage comes first because it settles scroll_ and centre_, which the coordinate systems
// and the scroll bars then take over. Outside fit mode each size change comes through here, so the
// file is loaded again each time.
void CtrlCMEditorC::PlaceImage(int client_width, int client_height) {
  client_width_ = client_width;
  client_height_ = client_height;
  if (fit_) return;
  MeasureImage();
  root_->SetScrollPos(scroll_.x, scroll_.y);
  image_coord_->SetOrigin(centre_.x, centre_.y);
  UpdateScrollBars();
}

VRect CtrlCMEditorC::GetVisibleRect() const {
  VRect v{0, 0, client_width_, client_height_};
  if (bars_) {
    v.right -= kBarSize;
    v.bottom -= kBarSize;
  }
  return v;
}

// At most one of picture_ and dib_ is set afterwards: the file is tried as a CPicture and, if that
// fails, as a DIB. Placing uses the size given to SetImage, not one read from the file.
void CtrlCMEditorC::MeasureImage() {
  picture_.reset();
  dib_.reset();
  if (!file_.empty()) {
    auto picture = std::make_unique<CPicture>();
    if (picture->Load(file_, false)) {
      picture_ = std::move(picture);
    } else {
      auto dib = std::make_unique<DIBImageC>();
      dib->SetFileName(file_);
      dib->Load();
      if (dib->HasImage()) dib_ = std::move(dib);
    }
  }
  if (image_width_ <= 0 || image_height_ <= 0) return;
  if (fit_) {
    scroll_ = centre_ = {0, 0};
    return;
  }
  const VRect v = GetVisibleRect();
  // On each axis at most one of scroll and centre is nonzero. In a view 300 wide, an image of 1000
  // may scroll from 0 to 700 and its centring, 150 - 500, is raised to 0; an image of 100 cannot
  // scroll and starts at 150 - 50 = 100.
  scroll_.x = std::clamp(scroll_.x, 0, std::max(0, image_width_ - v.Width()));
  scroll_.y = std::clamp(scroll_.y, 0, std::max(0, image_height_ - v.Height()));
  centre_.x = std::max(0, (v.left + v.right) / 2 - image_width_ / 2);
  centre_.y = std::max(0, (v.top + v.bottom) / 2 - image_height_ / 2);
}

// Bar 0 is vertical and bar 1 horizontal; each gets the image extent, the visible length and the
// offset. Setting bars_ makes GetVisibleRect leave out the strips they cover from now on.
void CtrlCMEditorC::UpdateScrollBars() {
  bars_ = true;
  const int w = client_width_, h = client_height_;
  if (!host_) return;
  host_->SetScrollBar(0, {w - kBarSize, 0, w, h}, image_height_, std::max(0, h - kBarSize),
                      scroll_.y);
  host_->SetScrollBar(1, {0, h - kBarSize, w - kBarSize, h}, image_width_,
                      std::max(0, w - kBarSize), scroll_.x);
}

// Paint makes the off-screen picture the client size when it draws next.
void CtrlCMEditorC::OnSize(int width, int height) { PlaceImage(width, height); }

// limit is the largest offset and is negative when the image is smaller than the view, which the
// forward cases turn into 0. For an image of 500 in a view of 300 it is 200, so a line down from
// 190 stops at 200, not 206. Other codes change and redraw nothing.
void CtrlCMEditorC::OnScroll(int bar, int code, int position) {
  const VRect v = GetVisibleRect();
  int& offset = bar == 0 ? scroll_.y : scroll_.x;
  const int limit = bar == 0 ? image_height_ - v.Height() : image_width_ - v.Width();
  const int page = bar == 0 ? v.Height() : v.Width();
  switch (code) {
    case SB_LINEUP: offset = std::max(0, offset - kLineStep); break;
    case SB_LINEDOWN: offset = limit < 0 ? 0 : std::min(limit, offset + kLineStep); break;
    case SB_PAGEUP: offset = std::clamp(offset - page, 0, std::max(0, limit)); break;
    case SB_PAGEDOWN: offset = std::clamp(offset + page, 0, std::max(0, limit)); break;
    case SB_TOP: offset = 0; break;
    case SB_BOTTOM: offset = std::max(0, limit); break;
    case SB_THUMBTRACK: offset = limit < 0 ? 0 : std::min(position, limit); break;
    default: return;
  }
  UpdateScrollBars();
  if (host_) host_->Redraw(true);
  root_->SetScrollPos(scroll_.x, scroll_.y);
}

// The parent answers through a pointer to the local string, so it has to write before SendMessage
// returns. Without a host or parent the target is empty.
std::string CtrlCMEditorC::QueryDefaultTarget() {
  std::string text;
  if (MessageTargetI* parent = host_ ? host_->GetParentWindow() : nullptr)
    parent->SendMessage(UM_CMEDITOR_DEFAULT_TARGET, reinterpret_cast<std::uintptr_t>(this),
                        reinterpret_cast<std::intptr_t>(&text));
  return text;
}

// A point outside the picture becomes the nearest edge pixel: at width 200, x = 250 gives 199. The
// inner max keeps the upper limit from falling below 0 for an image without size.
VPoint CtrlCMEditorC::ClampToImage(int window_x, int window_y) const {
  const VPoint p = image_coord_->DPtoLPPoint(window_x, window_y);
  return {std::clamp(p.x, 0, std::max(0, image_width_ - 1)),
          std::clamp(p.y, 0, std::max(0, image_height_ - 1))};
}

// Runs from the last entry to the first because painting goes the other way, so the part on top
// wins. The point passes through the root system since a part may carry a coordinate system of its
// own.
int CtrlCMEditorC::HitTestArea(VPoint p) const {
  for (int i = GetAreaCount() - 1; i >= 0; --i) {
    CIEPartsSuperC* part = entries_[static_cast<size_t>(i)].part.get();
    const VPoint root = image_coord_->LocalToRootPoint(p.x, p.y);
    const VCoordC* own = part->GetCoord() ? part->GetCoord() : image_coord_;
    const VPoint local = own->RootToLocalPoint(root.x, root.y);
    if (part->HitTest(local.x, local.y)) return i;
  }
  return -1;
}

// An index outside the list still clears the selection, so it deselects everything.
void CtrlCMEditorC::SelectOnly(int index) {
  ClearSelection();
  CIEPartsSuperC* part = GetArea(index);
  if (!part || !selection_) return;
  part->SetSelected(1);
  selection_->AddPart(part);
}

// Adds to the present selection and passes over the whole picture; AddPart ignores parts already
// held.
void CtrlCMEditorC::SelectAll() {
  if (!selection_) return;
  for (Entry& e : entries_) {
    if (e.part->GetKind() == CIEPartsVC::kWholePicture) continue;
    e.part->SetSelected(1);
    selection_->AddPart(e.part.get());
  }
}

// The flag on each part, which drives its fill colour and DeleteSelected, and the selection's list
// record the same state and have to change together.
void CtrlCMEditorC::ClearSelection() {
  for (Entry& e : entries_) e.part->SetSelected(0);
  if (selection_) selection_->Clear();
}

// Refused while a shape is being drawn or a drag runs, since the release still has to work on
// those parts. Clear may follow the erase because it drops the pointers without following them.
void CtrlCMEditorC::DeleteSelected() {
  if (drawing_ || drag_handle_ != -1) return;
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [](const Entry& e) { return e.part->IsSelected() != 0; }),
                 entries_.end());
  if (selection_) selection_->Clear();
}

// Handle 0 moves the selection, 1 and up resize it; -1 in drag_handle_ means that no drag is
// running.
void CtrlCMEditorC::BeginDrag(int handle, VPoint start) {
  drag_handle_ = handle;
  drag_start_ = start;
  if (selection_) selection_->SetPreview(1);
}

// Shifts without changing the size: in an image 100 wide, 90..109 becomes 80..99. Left and top are
// corrected last, so a rectangle larger than the image ends up aligned with its top-left corner.
VRect CtrlCMEditorC::PushInside(VRect r) const {
  const int max_x = image_width_ - 1, max_y = image_height_ - 1;
  if (r.right > max_x) r.Offset(max_x - r.right, 0);
  if (r.bottom > max_y) r.Offset(0, max_y - r.bottom);
  if (r.left < 0) r.Offset(-r.left, 0);
  if (r.top < 0) r.Offset(0, -r.top);
  return r;
}

void CtrlCMEditorC::OnLButtonDown(int x, int y) {
  if (fit_) return;
  // A shape still open at a new press has not had its release, so it is finished at this point
  // before the tool acts.
  if (drawing_) FinishDrawing(x, y);
  const VPoint p = ClampToImage(x, y);
  switch (tool_) {
    case kSelect: {
      if (!selection_) break;
      const int h = HitTestArea(p);
      bool started = false;
      if (!selection_->IsEmpty()) {
        std::vector<VRect> handles;
        selection_->GetHandles(handles);
        // Handles are tried before areas, so a handle lying over another part still takes the
        // press. The drag is measured from the handle's centre, so where inside the handle the
        // press fell makes no difference to the result.
        for (size_t i = 0; i < handles.size(); ++i) {
          if (handles[i].Contains(p)) {
            const VRect& r = handles[i];
            BeginDrag(static_cast<int>(i) + 1, {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
            started = true;
            break;
          }
        }
      }
      if (!started) {
        CIEPartsSuperC* hit = GetArea(h);
        // A press on a selected part drags the whole selection; on another part it selects that
        // one alone and drags it; on no part it just clears.
        if (hit && hit->IsSelected()) {
          BeginDrag(0, p);
        } else {
          ClearSelection();
          if (hit) {
            SelectOnly(h);
            BeginDrag(0, p);
          }
        }
      }
      if (host_) host_->Redraw(false);
      break;
    }
    case kWholePictureTool: {
      ClearSelection();
      // This tool puts the whole picture at index 0 and looks for an existing one there, so using
      // it again selects that part instead of adding another. At index 0 it is painted beneath the
      // other parts and hit last.
      const bool reuse = !entries_.empty() && entries_[0].part->GetKind() == CIEPartsVC::kWholePicture;
      if (!reuse) {
        auto part = std::make_unique<CIEPartsAreaBoxC>(this, image_coord_, true);
        part->GetInfo().SetTarget(QueryDefaultTarget());
        // The corners span the full image, 0 to width - 1, so PushInside cancels any move of this
        // part.
        part->SetCorners({0, 0}, {image_width_ - 1, image_height_ - 1});
        part->TakeSnapshot();
        entries_.insert(entries_.begin(), Entry{0, std::move(part)});
      }
      SelectOnly(0);
      if (host_) host_->Redraw(false);
      break;
    }
    case kRectangleTool:
    case kCircleTool: {
      std::unique_ptr<CIEPartsAreaSuperC> part;
      if (tool_ == kRectangleTool) part = std::make_unique<CIEPartsAreaBoxC>(this, image_coord_);
      else part = std::make_unique<CIEPartsAreaCircleC>(this, image_coord_);
      part->GetInfo().SetTarget(QueryDefaultTarget());
      part->SetCorners(p, p);
      // Stays outside entries_ until FinishDrawing, so it cannot be hit, selected or listed yet.
      drawing_ = std::move(part);
      break;
    }
    default: break;
  }
}

void CtrlCMEditorC::OnMouseMove(int x, int y) {
  if (drawing_) {
    drawing_->SetSecondCorner(ClampToImage(x, y));
    if (host_) host_->Redraw(false);
    return;
  }
  if (drag_handle_ != -1) DragSelection(ClampToImage(x, y));
}

// Changes only the preview; the parts keep their places until EndDrag.
void CtrlCMEditorC::DragSelection(VPoint p) {
  if (!selection_ || p == drag_start_) return;
  const VRect u = selection_->GetRect();
  if (drag_handle_ > 0) {
    VRect out;
    // The local result is not needed, as the selection keeps it for GetResizedRect.
    selection_->ResizeRect(drag_handle_, drag_start_.x, drag_start_.y, p.x, p.y, 0, 0,
                           image_width_ - 1, image_height_ - 1, out);
  } else {
    // The moved rectangle is pushed inside and then turned back into an offset. With u spanning
    // 80..95 in an image 100 wide, a drag of +10 gives 90..105, pushed to 84..99, so the preview
    // moves by 4.
    VRect moved = u;
    moved.Offset(p.x - drag_start_.x, p.y - drag_start_.y);
    moved = PushInside(moved);
    selection_->SetPreviewOffset(moved.left - u.left, moved.top - u.top);
  }
  if (host_) host_->Redraw(false);
}

void CtrlCMEditorC::FinishDrawing(int x, int y) {
  std::unique_ptr<CIEPartsSuperC> part = std::move(drawing_);
  VPoint a = part->GetCorner(0);
  VPoint b = ClampToImage(x, y);
  if (part->GetKind() == CIEPartsVC::kCircle) {
    // The same rule as GetSquare: a press at (50, 50) and a release at (20, 40) give d = 10 and b
    // = (40, 40). Stored this way, the circle's rectangle and its square agree.
    const int d = std::min(std::abs(b.x - a.x), std::abs(b.y - a.y));
    b = {a.x + (b.x < a.x ? -d : d), a.y + (b.y < a.y ? -d : d)};
  }
  VRect r{a.x, a.y, b.x, b.y};
  r.Normalize();
  part->SetCorners({r.left, r.top}, {r.right, r.bottom});
  // Has to follow SetCorners, because MapRect later scales from this copy and leaves a part
  // without one where it is.
  part->TakeSnapshot();
  const int minimum = part->GetKind() == CIEPartsVC::kCircle ? kMinCircle : kMinRectangle;
  // One long side is enough for a rectangle: 10 by 0 stays, 3 by 3 is dropped. A dropped part is
  // destroyed on return and the selection stays as it was.
  if (r.Width() > minimum || r.Height() > minimum) {
    entries_.push_back({0, std::move(part)});
    SelectOnly(GetAreaCount() - 1);
  }
  if (host_) host_->Redraw(false);
}

void CtrlCMEditorC::EndDrag(VPoint p) {
  if (!selection_) return;
  const VRect u = selection_->GetRect();
  VRect n;
  if (drag_handle_ > 0) {
    // Belongs to this drag only because OnLButtonUp calls DragSelection for the release point
    // first.
    n = selection_->GetResizedRect();
  } else {
    n = u;
    n.Offset(p.x - drag_start_.x, p.y - drag_start_.y);
  }
  n = PushInside(n);
  // A copy, because Clear empties the selection's own list before the parts are added again.
  std::vector<CIEPartsSuperC*> parts = selection_->GetParts();
  // Each part gets the same pair of rectangles and works out its own share, so a group keeps its
  // arrangement.
  for (CIEPartsSuperC* part : parts) part->MapRect(u, n);
  // The preview follows the parts where they are now.
  selection_->Clear();
  for (CIEPartsSuperC* part : parts) selection_->AddPart(part);
  if (host_) host_->Redraw(false);
}

void CtrlCMEditorC::OnLButtonUp(int x, int y) {
  if (drawing_) {
    FinishDrawing(x, y);
    return;
  }
  if (drag_handle_ != -1) {
    const VPoint p = ClampToImage(x, y);
    // A release on the start point is a plain click and changes no part. For a resize the
    // rectangle is computed once more at the release point, even if no mouse move came before.
    if (p != drag_start_) {
      if (drag_handle_ > 0) DragSelection(p);
      EndDrag(p);
    }
    if (selection_) selection_->SetPreview(0);
  }
  drag_handle_ = -1;
}

// Lists borrowed pointers and refreshes the info rectangles on the way, since dragging changes
// only the outlines. The info gets exclusive right and bottom edges: corners (10, 10) and (19, 14)
// become 10, 10, 20, 15.
void CtrlCMEditorC::GetAreaInfos(std::vector<CIEPartsSuperC*>& list) {
  list.clear();
  for (Entry& e : entries_) {
    if (auto* area = dynamic_cast<CIEPartsAreaSuperC*>(e.part.get());
        area && CIEPartsVC::IsAreaKind(area->GetKind())) {
      const VRect r = area->GetRect();
      area->GetInfo().SetRect(r.left, r.top, r.right + 1, r.bottom + 1);
    }
    list.push_back(e.part.get());
  }
}

// Returns the number of selected parts; `info` is set only when there is exactly one and it is an
// area, and is null otherwise.
int CtrlCMEditorC::GetSelectedAreaInfo(ClickAreaInfoC** info) {
  if (info) *info = nullptr;
  if (!selection_) return 0;
  const auto& parts = selection_->GetParts();
  if (parts.size() == 1 && info) {
    const int kind = parts[0]->GetKind();
    if (kind >= CIEPartsVC::kRectangle && kind <= CIEPartsVC::kWholePicture)
      if (auto* area = dynamic_cast<CIEPartsAreaSuperC*>(parts[0])) *info = &area->GetInfo();
  }
  return static_cast<int>(parts.size());
}

// Compares addresses, not contents, so areas with equal settings stay distinct and a copy of an
// info is not found.
int CtrlCMEditorC::FindArea(const ClickAreaInfoC* info) const {
  if (!info) return -1;
  for (size_t i = 0; i < entries_.size(); ++i) {
    const int kind = entries_[i].part->GetKind();
    if (kind < CIEPartsVC::kRectangle || kind > CIEPartsVC::kWholePicture) continue;
    const auto* area = dynamic_cast<const CIEPartsAreaSuperC*>(entries_[i].part.get());
    if (area && &area->GetInfo() == info) return static_cast<int>(i);
  }
  return -1;
}

int CtrlCMEditorC::IsAreaMarked(const ClickAreaInfoC* info) const {
  const int i = FindArea(info);
  return i < 0 ? 0 : entries_[static_cast<size_t>(i)].marked;
}

// Sets the entry's mark, which is separate from the selection: no handles appear and the fill
// colour stays.
int CtrlCMEditorC::SelectArea(const ClickAreaInfoC* info) {
  const int i = FindArea(info);
  if (i < 0) return -1;
  entries_[static_cast<size_t>(i)].marked = 1;
  return 1;
}

bool CtrlCMEditorC::DeleteArea(const ClickAreaInfoC* info) {
  const int i = FindArea(info);
  if (i < 0) return false;
  CIEPartsSuperC* part = entries_[static_cast<size_t>(i)].part.get();
  // Has to precede the erase, or the selection would keep a pointer to a destroyed part.
  if (selection_) selection_->RemovePart(part);
  entries_.erase(entries_.begin() + i);
  return true;
}

void CtrlCMEditorC::OnKey(int key, bool ctrl) {
  if (key == kKeyDelete) {
    DeleteSelected();
  } else if (key == kKeyA && ctrl) {
    SelectAll();
  } else {
    return;
  }
  if (host_) host_->Redraw(true);
}

// A miss returns -1 and leaves the selection alone, unlike a press with the select tool.
int CtrlCMEditorC::SelectAt(int x, int y) {
  const int i = HitTestArea(ClampToImage(x, y));
  if (i >= 0) SelectOnly(i);
  return i;
}

int CtrlCMEditorC::GetCursorIndex() const {
  switch (tool_) {
    case kWholePictureTool: return 7;
    case kRectangleTool:
    case kCircleTool: return 16;
    default: return 0;
  }
}

// ---- Painting ------------------------------------------------------------------------------------

bool CtrlCMEditorC::Paint() {
  if (file_.empty()) return false;
  if (offscreen_.width() != client_width_ || offscreen_.height() != client_height_)
    offscreen_.Resize(client_width_, client_height_);
  Dc& dc = offscreen_.dc();
  if (!dc.HasTarget()) return false;
  const VRect v = fit_ ? VRect{0, 0, client_width_, client_height_} : GetVisibleRect();
  dc.FillSolidRect(v, kBackground);
  // The clip keeps picture and handles off the scroll bar strips; restoring the saved state lifts
  // it again, as the same Dc serves the next painting.
  const int saved = dc.SaveDC();
  dc.IntersectClipRect(v.left, v.top, v.right, v.bottom);
  DrawImage(dc);
  DrawParts(dc);
  dc.RestoreDC(saved);
  return true;
}

void CtrlCMEditorC::DrawImage(Dc& dc) {
  const VRect target = fit_ ? VRect{0, 0, client_width_, client_height_}
                            : image_coord_->LPtoDPRect(0, 0, image_width_, image_height_);
  if (dib_) {
    const VRect whole{0, 0, GetDibWidth(dib_->GetDib()), GetDibHeight(dib_->GetDib())};
    dib_->Draw(&dc, target, whole, fit_ ? 1 : 0);
  } else if (picture_) {
    VRect r = target;
    if (fit_) {
      const VSize s = FitSizeKeepAspect(target.Width(), target.Height(), picture_->width,
                                        picture_->height);
      // Centres the fitted size: 100 by 100 in a target of 200 by 100 starts 50 from the left.
      r = {target.left + (target.Width() - s.cx) / 2, target.top + (target.Height() - s.cy) / 2, 0, 0};
      r.right = r.left + s.cx;
      r.bottom = r.top + s.cy;
    }
    picture_->Draw(&dc, r.left, r.top, r.right, r.bottom);
  }
  const Pen* old = dc.SelectPen(&Pen::Black());
  const int rop = dc.SetROP2(platform::gfx::R2_COPYPEN);
  // The target's right and bottom are exclusive, so lines at left - 2 and right + 1 leave one
  // pixel between picture and frame. The path returns to its start because LineTo does not draw
  // its end point.
  dc.MoveTo(target.left - 2, target.top - 2);
  dc.LineTo(target.right + 1, target.top - 2);
  dc.LineTo(target.right + 1, target.bottom + 1);
  dc.LineTo(target.left - 2, target.bottom + 1);
  dc.LineTo(target.left - 2, target.top - 2);
  dc.SetROP2(rop);
  dc.SelectPen(old);
}

// Selects the pen and area brush that the parts' Draw methods take as given. If the pattern could
// not be made, a null brush leaves the areas unfilled.
void CtrlCMEditorC::DrawParts(Dc& dc) {
  const Pen* pen = GdiObjCacheC::Instance().GetPen(3, 0, 0);
  const Pen* old_pen = pen ? dc.SelectPen(pen) : nullptr;
  const int old_mode = dc.SetBkMode(platform::gfx::TRANSPARENT);
  const Brush* pattern = AreaPatternBrush(false);
  const Brush* old_brush = dc.SelectBrush(pattern ? pattern : &Brush::Null());
  // Entries come first, then the unfinished shape, then the selection, so the handles end up on
  // top.
  for (Entry& e : entries_) e.part->Draw(&dc);
  if (drawing_) drawing_->Draw(&dc);
  if (selection_) selection_->Draw(&dc);
  dc.SelectBrush(old_brush);
  dc.SetBkMode(old_mode);
  if (pen) dc.SelectPen(old_pen);
}
