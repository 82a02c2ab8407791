// The flow boxes: the drawn form of one flow item, one line end, one junction of the lines or one
// branch-condition label in the flowchart. The box manager (flow/flowboxman.h) creates and places
// them; the view draws, hit-tests, selects and drags them. A box never changes the flow model: it
// knows its item id (or connector number), its position and extents in the logical units of its
// row's coordinate system, its labels and a few display flags, and describes its shape as a list
// of outline polygons built on demand and freed right after use.
//
// Lengths are logical units (tenths of a millimetre on the flowchart's coordinate systems). The
// position is the box's horizontal centre and top edge.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/drawing/polyobj.h"
#include "core/vcoord.h"
#include "platform/gfx/dc.h"
#include "platform/types.h"

class DFlowBoxManC;
class FlowBoxViewI;
class TextMeasureC;

// Box kind codes (GetKind).
enum FlowBoxKind : int {
  kBoxTerm = 0,
  kBoxStart = 1,
  kBoxEnd = 2,
  kBoxScreen = 3,
  kBoxBranch = 4,
  kBoxSubFlow = 5,
  kBoxNode = 6,
  kBoxCourse = 7,
  kBoxReturn = 8,
  kBoxJump = 9,
  kBoxCourseEnd = 10,
  kBoxNone = 13,
};

// The box pictures by id (flow/flowboxpictures.h draws them).
enum FlowBoxPicture : int {
  kPicBranch = 430,
  kPicBranchSel = 431,
  kPicScreenCond = 432,
  kPicScreenCondSel = 433,
  kPicSubFlow = 434,
  kPicSubFlowSel = 435,
  kPicScreenAnswers = 436,
  kPicScreenAnswersSel = 437,
  kPicStart = 438,
  kPicStartSel = 439,
  kPicShared = 443,
  kPicCourseSel = 460,
  kPicCourse = 461,
  kPicEnd = 471,
  kPicJumpSel = 472,
  kPicNumberedReturn = 473,
  kPicNumberedReturnSel = 474,
  kPicEndSel = 475,
  kPicJump = 476,
  kPicScreenSel = 497,
  kPicScreen = 499,
  kPicScreenCondBlue = 502,
  kPicScreenCondBlueSel = 503,
  kPicScreenAnswersBlue = 504,
  kPicScreenAnswersBlueSel = 505,
  kPicScreenBlue = 506,
  kPicScreenBlueSel = 507,
  kPicSubFlowBlue = 508,
  kPicSubFlowBlueSel = 509,
};

// A text of a box: its own copy, or a view of text kept elsewhere for at least as long as the box
// (the box manager keeps the texts of a layout with its boxes).
class FlowBoxText {
 public:
  FlowBoxText() = default;
  FlowBoxText(const FlowBoxText&) = delete;
  FlowBoxText& operator=(const FlowBoxText&) = delete;
  void Set(std::string_view text) {
    own_ = text.empty() ? nullptr : std::make_unique<std::string>(text);
    view_ = own_ ? std::string_view(*own_) : std::string_view();
  }
  void Borrow(std::string_view text) {
    own_.reset();
    view_ = text;
  }
  std::string_view view() const { return view_; }

 private:
  std::unique_ptr<std::string> own_;  // only for a text of its own, so that borrowing boxes stay small
  std::string_view view_;
};

// Where a box's drawing goes. The base draws on a device context; a subclass can watch every
// picture, text and outline on its way (tests record them) and pass them on.
class FlowBoxPainter {
 public:
  explicit FlowBoxPainter(platform::gfx::Dc* dc);
  virtual ~FlowBoxPainter();
  FlowBoxPainter(const FlowBoxPainter&) = delete;
  FlowBoxPainter& operator=(const FlowBoxPainter&) = delete;

  platform::gfx::Dc* dc() const { return dc_; }
  // Stretches picture `id` onto (x, y, width, height) in device pixels (nearest-pixel mode,
  // the device context's mode restored). An unknown picture draws nothing.
  virtual void Picture(int id, int x, int y, int width, int height);
  // The extent of a text in `face` at `height` pixels, wrapped to `wrap` (0: one line).
  VSize MeasureText(std::string_view face, int height, std::string_view text, int wrap);
  // Draws the text with its top-left at (x, y), transparent, wrapped as measured.
  virtual void Text(std::string_view face, int height, std::string_view text, int x, int y, int wrap);
  // Strokes one outline.
  virtual void Outline(const PolyObjC& outline, bool highlighted);

 private:
  // The text measured in `face` at `height`: the one measured last when it is the same (a box
  // measures a text, then draws it), else measured now.
  TextMeasureC& Measured(std::string_view face, int height, std::string_view text);

  platform::gfx::Dc* dc_;
  std::unique_ptr<TextMeasureC> measured_;
  std::string measured_face_;
  int measured_height_ = 0;
};

using FlowOutlineList = std::vector<std::unique_ptr<PolyObjC>>;

// Owns a box made on the heap, or one that a box manager made in its arena: such a box is only
// destroyed, its memory going back with the whole arena when the manager lays out anew.
struct FlowBoxDelete {
  bool in_arena = false;
  template <class T>
  void operator()(T* p) const {
    if (!p) return;
    if (in_arena) {
      p->~T();
    } else {
      delete p;
    }
  }
};
template <class T>
using FlowBoxPtr = std::unique_ptr<T, FlowBoxDelete>;

class DOSuperC {
 public:
  DOSuperC(DFlowBoxManC* manager, FlowBoxViewI* view, VCoordC* coord, std::uint32_t item_id,
           std::uint32_t line_id);
  // Detaches first when attached, repainting the place it leaves.
  virtual ~DOSuperC();
  DOSuperC(const DOSuperC&) = delete;
  DOSuperC& operator=(const DOSuperC&) = delete;

  virtual int GetKind() const { return kBoxNone; }
  virtual std::uint32_t GetItemId() const { return item_id_; }
  virtual std::uint32_t GetLineId() const { return line_id_; }
  virtual int GetHeight() const { return ext_bottom_ - ext_top_; }
  virtual void SetHeight(int h) { ext_bottom_ = ext_top_ + h; }
  virtual void SetPosition(int x, int y) {
    pos_x_ = x;
    pos_y_ = y;
  }
  virtual VPoint GetPosition() const { return {pos_x_, pos_y_}; }
  // Rubber-band and point tests in the box's logical units.
  virtual bool IntersectsRect(const VRect&) { return false; }
  virtual bool HitTest(int, int) { return false; }
  virtual void Draw(FlowBoxPainter& painter);
  // Repaints the box (and the strip above it where the sub-label goes) in the view.
  virtual void Invalidate();
  // Union of the bounding rectangles of the non-null outlines; a running all-zero rectangle
  // counts as empty.
  virtual VRect UnionRects(const FlowOutlineList& list) const;
  virtual VRect GetBoundRect();
  // Appends the box's outlines (entries may be null where a part is absent).
  virtual void BuildOutline(FlowOutlineList& list);
  virtual void FreeOutline(FlowOutlineList& list) { list.clear(); }
  // Terminal kinds only: the point lies in the first outline.
  virtual bool HitTestTerminal(int, int) { return false; }

  void SetLabel(std::string_view text) { label_.Set(text); }
  // The same with text that outlives the box, taken without a copy.
  void BorrowLabel(std::string_view text) { label_.Borrow(text); }
  void BorrowSubLabel(std::string_view text) { sub_label_.Borrow(text); }
  // The label stands as the flow file stores it; the first drawing asks the manager for the
  // current one (a screen's page title, a screen group's flow title), so that a layout reads only
  // the titles that are shown.
  void MarkLabelUnread() { label_unread_ = 1; }
  std::string_view GetLabel() const { return label_.view(); }
  std::string_view GetSubLabel() const { return sub_label_.view(); }
  // Registers in the view's box list of the coordinate system's flag word (once).
  void Attach();
  void Detach();
  bool IsAttached() const { return attached_ != 0; }
  // Stretches picture `id` to its size scaled by zoom and the device's resolution, top-left at
  // device point (x, y).
  void DrawBitmap(FlowBoxPainter& painter, int id, int x, int y);
  // The first kind field: a junction's split, a sub screen group's shared flag.
  virtual void SetKindFlag(int) {}

  void SetSelected(bool on) { selected_ = on ? 1 : 0; }
  bool IsSelected() const { return selected_ != 0; }
  void SetGhost(bool on) { ghost_ = on ? 1 : 0; }
  bool IsGhost() const { return ghost_ != 0; }
  void SetBlueFrame(bool on) { blue_frame_ = on ? 1 : 0; }
  bool GetBlueFrame() const { return blue_frame_ != 0; }
  VCoordC* GetCoord() const { return coord_; }
  FlowBoxViewI* GetView() const { return view_; }
  DFlowBoxManC* GetManager() const { return manager_; }
  // The picture the box draws in its present state; 0 for kinds drawn by strokes or text only.
  virtual int GetPictureId() const { return 0; }

 protected:
  // The device rectangle of the bounding rectangle, inflated by 4 pixels; empty without a coord.
  VRect InflatedDeviceBounds();
  // The strip above a device rectangle where the sub-label stands.
  VRect SubLabelStrip(const VRect& device) const;
  void InvalidateDevice(const VRect& rect);
  // The label and sub-label (the text part of Draw).
  void DrawLabels(FlowBoxPainter& painter);
  // Draws the picture at the first point of the first outline (device units).
  void DrawPictureAtFirstPoint(FlowBoxPainter& painter, const FlowOutlineList& list, int id);
  // A new outline bound to the box's coordinate system, dotted in ghost mode.
  std::unique_ptr<PolyObjC> NewOutline(bool dotted) const;
  // The rectangle outline (x ± 150, y ... y + h); closed by a fifth point when `closed`.
  std::unique_ptr<PolyObjC> RectOutline(int h, bool dotted, bool closed) const;

  std::uint32_t item_id_;
  std::uint32_t line_id_;
  DFlowBoxManC* manager_;
  FlowBoxViewI* view_;
  VCoordC* coord_;
  int pos_x_ = 0;
  int pos_y_ = 0;
  int ext_top_ = 0;
  int ext_bottom_ = 150;
  int attached_ = 0;  // 0, or 1 + the index of the view's box list the box is in
  std::string_view font_face_;  // the program's default face, kept for the whole run
  int font_size_ = 105;
  FlowBoxText label_;
  int selected_ = 0;
  int ghost_ = 0;
  FlowBoxText sub_label_;
  std::uint8_t blue_frame_ = 0;
  std::uint8_t label_unread_ = 0;
};

// A junction: the line piece between two boxes of a row, with an optional split point where arms
// come back, a side line with an arrow head that brings an arm back, and a down arrow head.
class DONodeC : public DOSuperC {
 public:
  DONodeC(DFlowBoxManC* manager, FlowBoxViewI* view, VCoordC* coord, std::uint32_t item_id, std::uint32_t line_id);
  int GetKind() const override { return kBoxNode; }
  bool IntersectsRect(const VRect& rect) override;
  bool HitTest(int x, int y) override;
  void Draw(FlowBoxPainter& painter) override;
  void Invalidate() override;
  void BuildOutline(FlowOutlineList& list) override;
  // The union of the outline's parts, worked out from the parts without building them.
  VRect GetBoundRect() override;
  void SetKindFlag(int value) override { split_ = value; }

  int GetSplit() const { return split_; }
  void SetSideOffset(int offset) { side_offset_ = offset; }
  int GetSideOffset() const { return side_offset_; }
  void SetArrowDown(int on) { arrow_down_ = on; }
  int GetArrowDown() const { return arrow_down_; }
  void SetUnfocused(int value) { unfocused_ = value; }
  bool IsUpperHit() const { return hit_segment_ == 0; }
  int GetHitSegment() const { return hit_segment_; }
  void SetHitSegment(int segment) { hit_segment_ = segment; }

 private:
  int split_ = 0;
  int side_offset_ = 0;
  int arrow_down_ = 0;
  int unfocused_ = 1;
  int hit_segment_ = 1;
};

// A condition label: the explanation of one branch condition, drawn beside its arm.
class DOStringC : public DOSuperC {
 public:
  DOStringC();
  DOStringC(DFlowBoxManC* manager, FlowBoxViewI* view, VCoordC* coord, std::uint32_t item_id, std::uint32_t line_id);
  void BuildOutline(FlowOutlineList& list) override;
  void Draw(FlowBoxPainter& painter) override;
  void Invalidate() override;
  // The text's rectangle: its width from the CP932 byte length at the label size.
  VRect GetTextRect() const;
  void SetText(std::string_view text) { text_.Set(text); }
  void BorrowText(std::string_view text) { text_.Borrow(text); }
  std::string_view GetText() const { return text_.view(); }

 private:
  std::string_view label_face_;
  int label_size_ = 90;
  FlowBoxText text_;
};

// A branch, and the base of the screen box (a screen can carry branch conditions).
class DOBranchC : public DOSuperC {
 public:
  DOBranchC(DFlowBoxManC* manager, FlowBoxViewI* view, VCoordC* coord, std::uint32_t item_id, std::uint32_t line_id);
  int GetKind() const override { return kBoxBranch; }
  bool IntersectsRect(const VRect& rect) override;
  bool HitTest(int x, int y) override;
  void Draw(FlowBoxPainter& painter) override;
  void Invalidate() override;
  void BuildOutline(FlowOutlineList& list) override;
  int GetPictureId() const override;

  // The labels (made for the box alone: they are taken), the columns and the diamond's offset.
  void TakeConditionLabels(std::vector<FlowBoxPtr<DOStringC>>&& labels, std::vector<std::uint32_t>&& columns,
                           int offset);
  const std::vector<FlowBoxPtr<DOStringC>>& GetConditionLabels() const { return condition_labels_; }
  const std::vector<std::uint32_t>& GetColumns() const { return columns_; }
  int GetDiamondOffset() const { return diamond_offset_; }

 protected:
  // The closed diamond (dotted in ghost mode) and, when there are columns, the arm line.
  void BuildBranchOutline(FlowOutlineList& list, bool dotted);
  bool DiamondHit(int x, int y);
  bool DiamondIntersects(const VRect& rect);
  void DrawConditionLabels(FlowBoxPainter& painter);
  void InvalidateConditionLabels();

  std::vector<FlowBoxPtr<DOStringC>> condition_labels_;
  std::vector<std::uint32_t> columns_;
  int diamond_offset_ = 0;
};

class DOScreenC : public DOBranchC {
 public:
  DOScreenC(DFlowBoxManC* manager, FlowBoxViewI* view, VCoordC* coord, std::uint32_t item_id, std::uint32_t line_id);
  int GetKind() const override { return kBoxScreen; }
  int GetHeight() const override { return 150; }
  bool IntersectsRect(const VRect& rect) override;
  bool HitTest(int x, int y) override;
  void Draw(FlowBoxPainter& painter) override;
  void Invalidate() override;
  void BuildOutline(FlowOutlineList& list) override;
  void SetKindFlag(int value) override { shared_ = value; }
  int GetPictureId() const override;

  void SetShared(int flag) { shared_ = flag; }
  int GetShared() const { return shared_; }
  // kAnswersUnread: the screen's learning-control file is read when the box is first drawn or
  // asked (through its manager, by the screen id of its sub-label).
  static constexpr int kAnswersUnread = -1;
  void SetHasAnswers(int flag) { has_answers_ = flag; }
  int GetHasAnswers() const;

 private:
  int shared_ = 0;
  mutable int has_answers_ = 0;
};

// A box drawn as a rectangle with a picture: the sub screen group and the course jump.
class DORectBoxC : public DOSuperC {
 public:
  using DOSuperC::DOSuperC;
  bool IntersectsRect(const VRect& rect) override;
  bool HitTest(int x, int y) override;
  void Draw(FlowBoxPainter& painter) override;
  void BuildOutline(FlowOutlineList& list) override;
};

class DOOtherFlowC : public DORectBoxC {
 public:
  DOOtherFlowC(DFlowBoxManC* manager, FlowBoxViewI* view, VCoordC* coord, std::uint32_t item_id, std::uint32_t line_id);
  int GetKind() const override { return kBoxSubFlow; }
  void Draw(FlowBoxPainter& painter) override;
  void Invalidate() override;
  void SetKindFlag(int value) override { shared_ = value; }
  int GetShared() const { return shared_; }
  int GetPictureId() const override;

 private:
  int shared_ = 0;
};

class DOCourseC : public DORectBoxC {
 public:
  DOCourseC(DFlowBoxManC* manager, FlowBoxViewI* view, VCoordC* coord, std::uint32_t item_id, std::uint32_t line_id);
  int GetKind() const override { return kBoxCourse; }
  void Invalidate() override;
  int GetPictureId() const override { return selected_ ? kPicCourseSel : kPicCourse; }
};

// A terminal: the plain end of an arm or a numbered connector, and the base of the start, end and
// line-end boxes. Never found by HitTest or a rubber band, only by HitTestTerminal.
class DOTermC : public DOSuperC {
 public:
  DOTermC(DFlowBoxManC* manager, FlowBoxViewI* view, VCoordC* coord, std::uint32_t item_id, std::uint32_t line_id);
  int GetKind() const override { return kBoxTerm; }
  void Draw(FlowBoxPainter& painter) override;
  void BuildOutline(FlowOutlineList& list) override;
  bool HitTestTerminal(int x, int y) override;
  int GetPictureId() const override;
  // True for a numbered connector (a number in the low 24 bits of the line id).
  bool IsConnector() const { return (line_id_ & 0xFFFFFF) != 0; }
};

class DOStartC : public DOTermC {
 public:
  using DOTermC::DOTermC;
  int GetKind() const override { return kBoxStart; }
  int GetPictureId() const override { return selected_ ? kPicStartSel : kPicStart; }
};

class DOEndC : public DOTermC {
 public:
  using DOTermC::DOTermC;
  int GetKind() const override { return kBoxEnd; }
  int GetPictureId() const override { return selected_ ? kPicEndSel : kPicEnd; }
};

class DOCapEndC : public DOTermC {
 public:
  using DOTermC::DOTermC;
  int GetKind() const override { return kBoxCourseEnd; }
  int GetPictureId() const override { return selected_ ? kPicEndSel : kPicEnd; }
};

class DOJumpFlwC : public DOTermC {
 public:
  using DOTermC::DOTermC;
  int GetKind() const override { return kBoxJump; }
  int GetPictureId() const override { return selected_ ? kPicJumpSel : kPicJump; }
};

class DORetFlwC : public DOTermC {
 public:
  DORetFlwC(DFlowBoxManC* manager, FlowBoxViewI* view, VCoordC* coord, std::uint32_t item_id,
            std::uint32_t line_id, int return_value);
  int GetKind() const override { return kBoxReturn; }
  void Draw(FlowBoxPainter& painter) override;
  int GetPictureId() const override;
  int GetReturnValue() const { return return_value_; }

 private:
  int return_value_;
};
