/*
 * Turns window events and commands into changes of one document and tells the host what to show.
 * SetDocument comes first, then Create, which attaches the host and the coordinate object. An edit
 * typically changes the document, sets modified_, places the caret, asks for a redraw and refits
 * the window or scroll bar. Mouse points are mapped into layout coordinates; caret and selection
 * positions are mapped back, with the axes exchanged in vertical writing. The offset v_scroll_ is
 * shared by the scroll bar, the coordinate object, the caret and the mouse mapping, so a change of
 * it must reach them all.
 */
#include "content/richtext/strediter.h"

#include <algorithm>

#include "content/richtext/textformatsink.h"
#include "core/screendefaults.h"
#include "core/vcoord.h"
#include "platform/gfx/dc.h"

namespace {

// The boxed mode's text size, tenths of a point.
constexpr int kBoxedFontSize = 120;
// Pixels one line of the scroll bar moves.
constexpr int kScrollLine = 16;

// Keys that do not move the caret give -1, which OnKeyDown takes as nothing to do.
int KindOfKey(int key) {
  switch (key) {
    case VK_LEFT: return DocDataC::kMoveLeft;
    case VK_RIGHT: return DocDataC::kMoveRight;
    case VK_HOME: return DocDataC::kMoveLineStart;
    case VK_END: return DocDataC::kMoveLineEnd;
    case VK_UP: return DocDataC::kMoveUp;
    case VK_DOWN: return DocDataC::kMoveDown;
    default: return -1;
  }
}

// In vertical writing the arrows move on the screen as they look: lines run top to bottom and
// follow each other from right to left.
int TurnArrowKey(int key) {
  // Left leads to the next line, so it acts as Down; Down runs on along the line, so it acts as
  // Right.
  switch (key) {
    case VK_LEFT: return VK_DOWN;
    case VK_UP: return VK_LEFT;
    case VK_RIGHT: return VK_UP;
    case VK_DOWN: return VK_RIGHT;
    default: return key;
  }
}

}  // namespace

CtrlStrEditorC::CtrlStrEditorC() : doc_(std::make_unique<DocDataC>()) {}

CtrlStrEditorC::~CtrlStrEditorC() {
  // The document must not keep pointing at the coordinate object that goes with the editor.
  if (doc_) doc_->SetCoord(nullptr);
}

void CtrlStrEditorC::SetDocument(int owner_value, int mode, const DocDataC& document, int width, int height) {
  owner_value_ = owner_value;
  mode_ = mode;
  width_ = width;
  height_ = height;
  doc_->CopyFrom(document);
  modified_ = 0;
}

void CtrlStrEditorC::GetDocument(DocDataC& document) const { document.CopyFrom(*doc_); }

bool CtrlStrEditorC::Create(StrEditorHostC* host, int dpi_x, int dpi_y) {
  host_ = host;
  coord_ = std::make_unique<VCoordC>();
  coord_->SetDevice(VCoordC::kDisplay, VCoordC::kUnitPixels, dpi_x, dpi_y);
  doc_->SetCoord(coord_.get());
  // The layout is measured at the window's resolution, so it is made anew once the coordinate
  // object is attached.
  doc_->Relayout();
  if (mode_ == kBoxed) {
    // The caret's font is the base, so its other attributes go into the default font along with
    // the fixed size.
    FONT_INFO font = doc_->GetFontAtCaret();
    font.size = kBoxedFontSize;
    doc_->SetDefaultFont(FONT_FULL, &font);
    doc_->SetDefaultVertical(0);
    doc_->Relayout();
    // At a width of 200 the bar spans 184 to 200; at 14 its left edge is held at 0 and it spans 0
    // to 16.
    const VRect bar{std::max(width_ - kScrollBarWidth, 0), 0, std::max(width_ - kScrollBarWidth, 0) + kScrollBarWidth,
                    height_};
    has_scroll_bar_ = host_ != nullptr && host_->CreateScrollBar(bar);
    if (has_scroll_bar_) {
      UpdateScrollBar();
      // From here on width_ is the text's width alone, and ToLayout takes any x from there on as
      // lying on the bar. Without a bar the text keeps the full width.
      width_ = std::max(width_ - kScrollBarWidth, 0);
    }
  } else {
    ShowTextFormat(FONT_FULL, doc_->GetFontAtCaret());
  }
  if (host_ != nullptr) {
    host_->SetFocus();
    host_->Redraw(true);
  }
  return true;
}

// ---- Commands -----------------------------------------------------------------------------------

void CtrlStrEditorC::GetFontInfo(bool whole, FONT_INFO& font) const {
  font = whole ? doc_->GetDefaultFont() : doc_->GetFontAtCaret();
}

void CtrlStrEditorC::SetFormat(bool whole, int mask, const FONT_INFO& font) {
  // The mask is not split: one vertical or alignment bit sends its other bits to the default font
  // too, even without `whole`.
  if (whole || (mask & (FONT_VERTICAL | FONT_ALIGN)) != 0) {
    if (!doc_->SetDefaultFont(mask, &font)) return;
    if (mask & FONT_VERTICAL) {
      // Vertical lines run down the screen, so the window's height limits their length.
      doc_->SetWrapWidth(IsVertical() ? height_ : width_);
      doc_->Relayout();
    }
  } else if (!doc_->SetFormat(mask, &font)) {
    return;
  }
  modified_ = 1;
  Redraw(true);
  UpdateCaret(true);
}

void CtrlStrEditorC::SetLineGap(int choice) {
  if (!doc_->SetLineGap(choice)) return;
  modified_ = 1;
  Redraw(true);
  // The caret takes the new line height.
  if (caret_made_ && host_ != nullptr) host_->HideCaret();
  caret_made_ = false;
  // A size of zero is the sign by which UpdateCaret and Paint know that the caret must be made
  // again.
  caret_width_ = caret_height_ = 0;
  UpdateCaret(true);
}

void CtrlStrEditorC::ToggleSeparator() {
  doc_->ToggleSeparator();
  modified_ = 1;
  UpdateCaret(true);
  Redraw(true);
  FitToContent();
}

int CtrlStrEditorC::GetCurrentTextAreaId(int kind) const {
  if (!doc_->HasSelection()) return 0;
  std::vector<int> ids;
  doc_->GetSelectedAreaIds(ids);
  if (doc_->GetAnchor() >= doc_->GetCaret()) std::reverse(ids.begin(), ids.end());
  for (int id : ids) {
    // An area without an attribute, or with one of another class, is passed over even when `kind`
    // is -1.
    const auto* attribute = dynamic_cast<const TXAreaDataC*>(doc_->FindTextArea(id));
    if (attribute != nullptr && (kind == -1 || attribute->GetKind() == kind)) return id;
  }
  return 0;
}

int CtrlStrEditorC::AddTextArea() {
  modified_ = 1;
  return doc_->AddTextAreaFromSelection();
}

AMODataVC* CtrlStrEditorC::FindTextArea(int id) const { return doc_->FindTextArea(id); }

bool CtrlStrEditorC::SetTextAreaData(int id, std::unique_ptr<AMODataVC> attribute) {
  // 0 stands for no area, as in the results of GetCurrentTextAreaId.
  if (id == 0) return false;
  modified_ = 1;
  return doc_->SetTextAreaData(id, std::move(attribute));
}

void CtrlStrEditorC::RemoveTextArea(int id) {
  modified_ = 1;
  doc_->RemoveTextArea(id, true);
  UpdateCaret(true);
}

void CtrlStrEditorC::GetTextAreaText(std::string& text, int id) const { doc_->GetRangeText(text, id); }

void CtrlStrEditorC::MarkRubyArea(int id) { doc_->MarkRubyArea(id); }

void CtrlStrEditorC::Copy() {
  if (!doc_->HasSelection() || host_ == nullptr) return;
  std::string text;
  doc_->GetSelectedText(text);
  ByteArrayC fragment;
  doc_->WritePartsBytes(fragment, false);
  // Both forms go in one call because it replaces the clipboard's contents; a second call would
  // drop what the first one put there.
  host_->SetClipboard(text, fragment.IsEmpty() ? nullptr : &fragment);
}

void CtrlStrEditorC::Cut() {
  if (!doc_->HasSelection()) return;
  // Copy reads the selection, so it has to run before the deletion.
  Copy();
  doc_->DeleteSelection();
  modified_ = 1;
  Redraw(false);
  UpdateCaret(true);
  FitToContent();
}

void CtrlStrEditorC::Paste() {
  if (host_ == nullptr) return;
  bool inserted = false;
  ByteArrayC block;
  std::string text;
  // The editor's own format is preferred since it keeps the formatting. Once it is offered, a
  // block that fails the checks below ends the paste, with no fall back to plain text.
  if (host_->GetClipboardFragment(block)) {
    std::int64_t pos = 0;
    std::uint32_t type = 0;
    std::uint32_t length = 0;
    if (block.GetSize() < 8 || !block.GetBigEndian(4, pos, type) || !block.GetBigEndian(4, pos, length)) return;
    // The block must hold what its header says; a shorter one is refused whole.
    if (type != kRecordDocParts || static_cast<std::int64_t>(length) > block.GetSize() - 8) return;
    // Bytes behind the record are cut off: a block of 100 bytes with a length of 60 gives a record
    // of 68, header included.
    const ByteArrayC record(block.GetData(), static_cast<std::size_t>(length) + 8);
    // Reading starts again at 0 because the record still carries its header.
    std::int64_t cursor = 0;
    inserted = doc_->InsertPartsBytes(cursor, record);
  } else if (host_->GetClipboardText(text)) {
    // Only the text before the first zero byte is inserted.
    const std::size_t zero = text.find('\0');
    if (zero != std::string::npos) text.resize(zero);
    doc_->InsertText(text);
    inserted = true;
  }
  if (!inserted) return;
  modified_ = 1;
  UpdateCaret(true);
  Redraw(true);
  FitToContent();
}

// Passed without shift, because Shift+Delete would be taken as Cut.
void CtrlStrEditorC::DeleteKey() { OnKeyDown(VK_DELETE, false, false); }

bool CtrlStrEditorC::FindText(const std::string& search, bool match_case, const std::string* replacement,
                              bool from_caret) {
  if (host_ == nullptr) return false;
  if (!doc_->FindText(search, match_case, replacement, from_caret)) return false;
  UpdateCaret(true);
  Redraw(true);
  // A plain search changes no text, so it neither refits the window nor counts as an edit.
  if (replacement != nullptr) {
    FitToContent();
    modified_ = 1;
  }
  return true;
}

bool CtrlStrEditorC::ReplaceSelection(const std::string& search, bool match_case, const std::string& replacement) {
  if (host_ == nullptr) return false;
  if (!doc_->ReplaceSelectionIfMatch(search, match_case, replacement)) return false;
  UpdateCaret(true);
  Redraw(true);
  FitToContent();
  modified_ = 1;
  return true;
}

void CtrlStrEditorC::Redraw(bool erase) {
  if (host_ != nullptr) host_->Redraw(erase);
}

// ---- Keys and the input method ------------------------------------------------------------------

void CtrlStrEditorC::AfterTextChange() {
  // The caret and the fit are both worked out from the new layout, so the document must already be
  // changed when this is called.
  modified_ = 1;
  UpdateCaret(true);
  Redraw(true);
  FitToContent();
}

bool CtrlStrEditorC::OnKeyDown(int key, bool ctrl, bool shift) {
  // Taken before the key acts, since the key may remove the selection and its inverted area must
  // then still be repainted.
  const bool had_selection = doc_->HasSelection();
  if (IsVertical()) key = TurnArrowKey(key);
  // Letters are compared in upper case below: 'c' (99) becomes 'C' (67).
  if (key >= 'a' && key <= 'z') key -= 'a' - 'A';
  // The clipboard keys of a text field; Copy, Cut and Paste redraw and fit themselves.
  if ((ctrl && !shift && key == 'C') || (ctrl && !shift && key == VK_INSERT)) {
    Copy();
    return true;
  }
  if ((ctrl && !shift && key == 'X') || (shift && !ctrl && key == VK_DELETE)) {
    Cut();
    return true;
  }
  if ((ctrl && !shift && key == 'V') || (shift && !ctrl && key == VK_INSERT)) {
    Paste();
    return true;
  }
  bool command = false;
  if (ctrl && key == 'A') {
    // The caret goes to the end and the anchor to 0, which spans the whole text; the boxed mode
    // then scrolls to the caret's line.
    doc_->SetCaretAndAnchor(doc_->GetTotal(), 0);
    UpdateCaret(true);
    command = true;
  } else {
    switch (key) {
      case VK_BACK:
        doc_->Backspace();
        AfterTextChange();
        break;
      case VK_RETURN:
        doc_->InsertLineBreak();
        AfterTextChange();
        break;
      case VK_DELETE:
        doc_->DeleteSelection();
        AfterTextChange();
        break;
      default: {
        const int kind = KindOfKey(key);
        if (kind >= 0 && doc_->MoveCaret(!shift, kind)) UpdateCaret(true);
        break;
      }
    }
  }
  if (had_selection || doc_->HasSelection()) {
    Redraw(true);
    modified_ = 1;
  }
  FitToContent();
  return command;
}

void CtrlStrEditorC::OnChar(int code) {
  // Enter, Backspace and Tab arrive as keys.
  if (code < 32 || code > 0xFF) return;
  doc_->InsertText(std::string(1, static_cast<char>(code)));
  AfterTextChange();
}

void CtrlStrEditorC::OnImeStartComposition() {
  ShowEditCaret(false);
  if (host_ != nullptr) host_->SetCompositionWindow(GetCompositionPoint(), doc_->GetFontAtCaret());
}

void CtrlStrEditorC::OnImeResult(const std::string& text) {
  if (text.empty()) return;
  doc_->InsertText(text);
  UpdateCaret(true);
  Redraw(true);
  FitToContent();
  // The insertion has moved the caret, so the next composition needs a new place.
  if (host_ != nullptr) host_->SetCompositionWindow(GetCompositionPoint(), doc_->GetFontAtCaret());
  modified_ = 1;
}

void CtrlStrEditorC::OnImeEndComposition() { ShowEditCaret(true); }

// ---- Mouse --------------------------------------------------------------------------------------

bool CtrlStrEditorC::ToLayout(int x, int y, VPoint& layout) const {
  if (mode_ == kBoxed && has_scroll_bar_ && x >= width_) return false;
  // The offset is added before the mapping: a click at y 10 with the view scrolled by 48 means
  // layout y 58.
  if (mode_ == kBoxed) y += v_scroll_;
  layout = ClientToLayout(x, y);
  return true;
}

void CtrlStrEditorC::OnLButtonDown(int x, int y) {
  VPoint p;
  if (!ToLayout(x, y, p)) return;
  doc_->SetCaretAndAnchor(doc_->GetCaret(), -1);
  // Start and end are the same point here; later moves stretch the selection from it.
  doc_->SelectByPoints(p.x, p.y, p.x, p.y);
  // Kept in layout coordinates, so the start stays on the same text when the view scrolls during
  // the drag. An x of 0 or more is also what IsDragging tests.
  drag_start_ = p;
  UpdateCaret(true);
  Redraw(true);
}

void CtrlStrEditorC::OnMouseMove(int x, int y) {
  VPoint p;
  if (!ToLayout(x, y, p)) return;
  if (IsDragging()) {
    doc_->SelectByPoints(drag_start_.x, drag_start_.y, p.x, p.y);
    UpdateCaret(true);
    std::vector<VRect> rects;
    doc_->GetSelectionRects(rects);
    auto same_ends = [](const VRect& a, const VRect& b) { return a.left == b.left && a.right == b.right; };
    // Comparing the count and the sides of the first and last rectangles spares a redraw for moves
    // that leave the selection as it was. The tests for size and emptiness come first, so front()
    // and back() are reached only when both lists hold something.
    const bool changed = rects.size() != drawn_selection_.size() || rects.empty() ||
                         !same_ends(rects.front(), drawn_selection_.front()) ||
                         !same_ends(rects.back(), drawn_selection_.back());
    if (changed) {
      drawn_selection_ = rects;
      Redraw(true);
    }
    return;
  }
  if (host_ == nullptr) return;
  std::string tip;
  if (const int id = doc_->AreaAtPoint(p.x, p.y); id != 0) {
    if (const AMODataVC* attribute = doc_->FindTextArea(id)) {
      // A variable's tip names the variable as the learning control lists it.
      if (const auto* area = dynamic_cast<const TXAreaDataC*>(attribute))
        tip = area->GetTipText(ScnPropManC::GetControlVariableName);
    }
  }
  // With no area under the pointer the tip is still empty, which takes the old one away.
  host_->SetToolTip(tip);
}

void CtrlStrEditorC::OnLButtonUp(int x, int y) {
  if (!IsDragging()) return;
  VPoint p;
  // A release over the scroll bar leaves the selection as the last move made it.
  if (ToLayout(x, y, p)) doc_->SelectByPoints(drag_start_.x, drag_start_.y, p.x, p.y);
  drag_start_ = {-1, -1};
  // Emptied so that the first move of the next drag counts as a change and redraws.
  drawn_selection_.clear();
  UpdateCaret(true);
  Redraw(true);
}

void CtrlStrEditorC::OnLButtonDblClk(int x, int y) {
  VPoint p;
  if (!ToLayout(x, y, p) || host_ == nullptr) return;
  if (const int id = doc_->AreaAtPoint(p.x, p.y); id != 0) {
    host_->NotifyAreaDoubleClick(id, host_->ClientToScreen({x, y}));
  }
}

void CtrlStrEditorC::OnRButtonDown(int x, int y) {
  if (host_ == nullptr) return;
  host_->ShowContextMenu(host_->ClientToScreen({x, y}), doc_->HasSelection() ? 0 : 1);
}

void CtrlStrEditorC::OnVScroll(int code, int position) {
  if (mode_ != kBoxed) return;
  const int h = WindowHeight();
  // The largest offset: content of 300 in a window of 100 gives 200, and content that fits gives
  // 0.
  const int m = std::max(doc_->GetContentHeight() - h, 0);
  int offset = v_scroll_;
  switch (code) {
    case SB_LINEUP: offset = std::max(offset - kScrollLine, 0); break;
    case SB_LINEDOWN: offset = std::min(offset + kScrollLine, m); break;
    case SB_PAGEUP: offset = std::max(offset - h, 0); break;
    case SB_PAGEDOWN: offset = std::min(offset + h, m); break;
    case SB_TOP: offset = 0; break;
    case SB_BOTTOM: offset = m; break;
    case SB_THUMBTRACK: offset = std::clamp(position, 0, m); break;
    default: break;
  }
  v_scroll_ = offset;
  UpdateScrollBar();
  if (coord_) coord_->SetScrollPos(0, v_scroll_);
  // Scrolling to the caret here would pull the view straight back to the caret's line and undo the
  // user's scroll.
  UpdateCaret(false);
  Redraw(true);
}

void CtrlStrEditorC::OnSetFocus() {
  UpdateCaret(false);
  ShowEditCaret(true);
}

void CtrlStrEditorC::OnKillFocus() { ShowEditCaret(false); }

// ---- Caret, size and scrolling ------------------------------------------------------------------

int CtrlStrEditorC::WindowHeight() const { return host_ != nullptr ? host_->GetWindowRect().Height() : height_; }

int CtrlStrEditorC::ClientWidth() const { return host_ != nullptr ? host_->GetWindowRect().Width() : width_; }

VPoint CtrlStrEditorC::ClientToLayout(int x, int y) const {
  // Layout x runs down the screen and layout y counts from the right edge: in a window 300 wide,
  // the point (280, 50) becomes (50, 20).
  if (IsVertical()) return {y, ClientWidth() - x};
  return {x, y};
}

void CtrlStrEditorC::MakeCaret() {
  if (host_ == nullptr) return;
  int top = 0;
  int bottom = 0;
  doc_->GetLineExtent(doc_->LineOfChar(doc_->GetCaret()), top, bottom);
  const int line = bottom - top;
  // The caret lies across the writing direction: for a line of 20 it is 2 x 20 in horizontal
  // writing and 20 x 2 in vertical.
  const int w = IsVertical() ? line : 2;
  const int h = IsVertical() ? 2 : line;
  // On failure the stored size is left alone, so a size of zero makes the next placement try
  // again.
  if (!host_->CreateCaret(w, h)) return;
  caret_made_ = true;
  caret_width_ = w;
  caret_height_ = h;
  host_->ShowCaret();
  caret_shown_ = true;
}

void CtrlStrEditorC::ShowEditCaret(bool show) {
  if (host_ == nullptr) return;
  if (show) {
    host_->ShowCaret();
    caret_shown_ = true;
    // The next placement makes the caret anew, as high as the line it is on then.
    caret_width_ = caret_height_ = 0;
  } else if (caret_shown_) {
    host_->HideCaret();
    caret_shown_ = false;
  }
}

void CtrlStrEditorC::UpdateCaret(bool scroll) {
  if (host_ == nullptr) return;
  if (caret_width_ == 0 || caret_height_ == 0) MakeCaret();
  const int x = doc_->XOfChar(doc_->GetCaret());
  int top = 0;
  int bottom = 0;
  doc_->GetLineExtent(doc_->LineOfChar(doc_->GetCaret()), top, bottom);
  if (IsVertical()) {
    // The line's bottom is its left side on the screen: a line from 0 to 20 in a window 300 wide
    // puts the caret at x 280. Vertical writing returns here, so it is not scrolled.
    host_->SetCaretPos(ClientWidth() - bottom, x);
    return;
  }
  if (mode_ == kBoxed && scroll) {
    const int view = WindowHeight();
    int offset = v_scroll_;
    // The view moves no further than needed. With a view of 100 at offset 0, a line from 110 to
    // 130 gives offset 30; at offset 60, a line starting at 40 gives 40.
    if (top < offset) {
      offset = std::max(top, 0);
    } else if (bottom > offset + view) {
      offset = bottom - view;
    }
    if (offset != v_scroll_) {
      v_scroll_ = offset;
      UpdateScrollBar();
      if (coord_) coord_->SetScrollPos(0, v_scroll_);
      Redraw(true);
    }
  }
  host_->SetCaretPos(x, top - v_scroll_);
}

VPoint CtrlStrEditorC::GetCompositionPoint() const {
  const int x = doc_->XOfChar(doc_->GetCaret());
  int top = 0;
  int bottom = 0;
  doc_->GetLineExtent(doc_->LineOfChar(doc_->GetCaret()), top, bottom);
  int font_height = doc_->GetFontAtCaret().size;
  // The font size is in tenths of a point and must become pixels before it is compared with the
  // line's height.
  if (coord_) font_height = coord_->LPtoDPLength(coord_->PointTenthsToLogical(font_height));
  // Centres the font in the line: 16 pixels in an unscrolled line from 0 to 30 start at 7. In
  // vertical writing with a width of 300, that becomes x 277.
  const int y = top + (bottom - top - font_height) / 2 - v_scroll_;
  if (IsVertical()) return {ClientWidth() - y - font_height, x};
  return {x, y};
}

void CtrlStrEditorC::FitToContent() {
  if (mode_ == kBoxed) {
    UpdateScrollBar();
    return;
  }
  if (host_ == nullptr) return;
  // The window never gets smaller than the editing size: with height_ at 40, content of 25 gives
  // 40 and content of 90 gives 90.
  const int needed = std::max(doc_->GetContentHeight(), IsVertical() ? width_ : height_);
  VRect rect = host_->GetWindowRect();
  if (IsVertical()) {
    if (rect.Width() == needed) return;
    // Vertical lines are added on the left, so the right edge stays in place and the window grows
    // leftwards.
    rect.left = rect.right - needed;
  } else {
    // Most keys leave the height as it is, and then the window is neither moved nor focused again.
    if (rect.Height() == needed) return;
    rect.bottom = rect.top + needed;
  }
  host_->MoveWindow(rect);
  host_->SetFocus();
}

void CtrlStrEditorC::UpdateScrollBar() {
  if (host_ == nullptr || !has_scroll_bar_) return;
  host_->SetScrollInfo(doc_->GetContentHeight(), WindowHeight(), v_scroll_);
}

void CtrlStrEditorC::Paint(platform::gfx::Dc& dc) {
  if (caret_width_ == 0 || caret_height_ == 0) MakeCaret();
  const VRect area = GetPaintRect();
  dc.FillSolidRect(area, GetPaintBackground());
  DrawObjList objects;
  doc_->CollectDrawObjects(true, objects);
  for (const auto& obj : objects) {
    obj->extent_width = area.Width();
    obj->extent_height = area.Height();
    obj->Draw(dc, DPDrawObjC::kPlain);
  }
  // The selection comes last because it inverts the pixels already drawn.
  std::vector<VRect> rects;
  doc_->GetSelectionRects(rects);
  for (VRect r : rects) {
    // The same turn as for the caret: in an area 300 wide, a line from 0 to 20 selected from 50 to
    // 90 becomes left 280, top 50, right 300, bottom 90.
    if (IsVertical()) r = {area.Width() - r.bottom, r.left, area.Width() - r.top, r.right};
    dc.InvertRect(coord_ ? coord_->LPtoDPRect(r) : r);
  }
}

VRect CtrlStrEditorC::GetPaintRect() const {
  const VRect window = host_ != nullptr ? host_->GetWindowRect() : VRect{0, 0, width_, height_};
  // The window's rectangle is in its parent's coordinates, so only its size is used and the origin
  // becomes 0.
  VRect rect{0, 0, window.Width(), window.Height()};
  if (mode_ == kBoxed && has_scroll_bar_) rect.right = std::max(rect.right - kScrollBarWidth, 0);
  return rect;
}

COLORREF CtrlStrEditorC::GetPaintBackground() const {
  const FONT_INFO& font = doc_->GetDefaultFont();
  return font.backFill ? font.backColor : 0xFFFFFF;
}
