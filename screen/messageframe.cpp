/*
 * Builds, sizes, writes to the page and restores two kinds of frame whose content is little more
 * than a font. Each constructor installs the matching layout and takes its font from the creation
 * hint; WriteHtml then turns that font into page styles, and FitToContent turns it into a size.
 * Text is measured in pixels at 96 dots per inch and converted to the parent level's logical units
 * before a size is stored. Undo data has no field tags, so SaveState and RestoreState must keep
 * the same byte layout for an aspect.
 */
#include "screen/messageframe.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "content/richtext/textformatsink.h"
#include "content/richtext/textmeasure.h"
#include "core/strutil.h"
#include "core/vcoord.h"
#include "markup/pagestyle.h"
#include "markup/screenfiles/htmlobj.h"
#include "markup/screenfiles/krmobj.h"
#include "screen/messagelayout.h"
#include "screen/scnframeman.h"
#include "screen/scnlayout.h"
#include "storage/filemanager.h"

namespace {

// The face, size and colour: what the text-format tool bar shows after a message format is
// restored.
constexpr int kShownMessageFields = FONT_FACE | FONT_SIZE | FONT_COLOR;

// Measures through the drawing layer without a device of its own. The last flag is ignored, so
// underlined text gets the same extent as plain text.
class DesktopMeasurer : public FrameTextMeasurerI {
 public:
  VSize MeasureLine(const std::string& text, const std::string& face, int height, bool bold, bool italic,
                    bool) const override {
    // Both FitToContent methods take a zero extent as "nothing measured" and use a size derived
    // from the font height instead.
    if (text.empty() || height <= 0) return {0, 0};
    TextMeasureC measure;
    measure.SetText(nullptr, text.c_str(), static_cast<int>(text.size()));
    measure.SetFont(nullptr, face.empty() ? nullptr : face.c_str(), 0, height, bold, italic, false);
    return measure.GetExtent(nullptr, 0);
  }
};

// Returning a reference lets SetFrameTextMeasurer swap the pointer in place. The pointer is not
// owned, so an installed measurer must stay alive until it is replaced.
const FrameTextMeasurerI*& MeasurerSlot() {
  static const FrameTextMeasurerI* measurer = nullptr;
  return measurer;
}

// The slot is read on every call, so a newly installed measurer takes effect with the next
// measurement.
const FrameTextMeasurerI& Measurer() {
  static const DesktopMeasurer desktop;
  return MeasurerSlot() != nullptr ? *MeasurerSlot() : desktop;
}

// Writes four bytes, highest first. A negative value keeps its two's complement bits: -1 becomes
// FF FF FF FF.
void AddInt(ByteArrayC& bytes, int value) { bytes.AddBigEndian(4, static_cast<std::uint32_t>(value)); }

// The record header (length, kind) in front of a base block and body.
void WrapRecord(ByteArrayC& bytes, int kind, const ByteArrayC& body) {
  // The target is emptied first, so body must be a different array. The length counts its own
  // eight header bytes: a body of 20 bytes is recorded as 28.
  bytes.RemoveAll();
  AddInt(bytes, static_cast<int>(8 + body.GetSize()));
  AddInt(bytes, kind);
  bytes.Append(body);
}

// The level the frame's rectangle is measured in; null at the top.
const VCoordC* ParentLevel(const DScnFrameC& frame) {
  return frame.GetCoordinates() != nullptr ? frame.GetCoordinates()->GetParent() : nullptr;
}

// Without a parent level the pixel value passes through unchanged.
int ToLogical(const DScnFrameC& frame, int value) {
  const VCoordC* level = ParentLevel(frame);
  return level != nullptr ? level->DPtoLPLength(value) : value;
}

// The face, colour and size declarations the message and password texts share.
void SetTextStyle(DHtmlObjC* page, TAG_NODE* node, const FONT_INFO& font) {
  page->SetStyle(node, "font-family", font.faceName);
  page->SetStyle(node, "color", HtmlColorFromRGB(font.textColor));
  page->SetStyle(node, "font-size", std::to_string(FontSizeInPagePixels(font.size)) + "px");
}

}  // namespace

// Null comes back when the default was in use, and passing the returned pointer in again restores
// the earlier state either way.
const FrameTextMeasurerI* SetFrameTextMeasurer(const FrameTextMeasurerI* measurer) {
  return std::exchange(MeasurerSlot(), measurer);
}

// For example, 12 points are 120 tenths, and 120 * 96 / 720 gives 16 pixels.
int FontSizeInPagePixels(int tenths) { return PointTenthsToPixels(tenths, 96); }

// ---- Message frame --------------------------------------------------------------------------------

DScnFrameMessC::DScnFrameMessC(VScreenC* view, DScnFrameManC* parent, FRAME_HINT_BASE* hint)
    : DScnFrameC(parent, hint) {
  SetLayout(std::make_unique<DScnLayoutMessC>(view, this, GetCoordinates()));
  // A hint of another type, or a null one, matches neither cast and leaves the default font.
  if (auto* made = dynamic_cast<FRAME_HINT_MESS*>(hint)) {
    font_ = made->font;
  } else if (auto* pasted = dynamic_cast<CLIP_HINT_MESS*>(hint)) {
    font_ = pasted->font;
  }
}

DScnFrameMessC::~DScnFrameMessC() = default;

bool DScnFrameMessC::WriteHtml(DHtmlObjC* page) {
  TAG_NODE* div = ClearPageDiv(page);
  if (div == nullptr) return false;
  MLManagerC* ml = page->GetML();
  // The SPAN below gets no text, so the DIV must carry its size itself; the password frame's DIV
  // has content and is placed without one.
  PlacePageDiv(page, div, {.units = PageUnits::kParentLevel, .with_size = true});
  TAG_NODE* span = ml->InsertTag(div, "SPAN", -1, 1);
  SetTextStyle(page, span, font_);
  // A face whose name begins with "@" is the vertical variant of that face.
  if (font_.vertical != 0 || (!font_.faceName.empty() && font_.faceName[0] == '@')) {
    page->SetStyle(div, "writing-mode", "tb-rl");
  } else {
    // Removed explicitly, so that a DIV still carrying the vertical mode from an earlier write
    // does not keep it.
    page->RemoveStyle(div, "writing-mode");
  }
  ml->SetAttribute(span, "id", 1, "yelvomsg", 0);
  return DScnFrameC::WriteHtml(page);
}

VSize DScnFrameMessC::GetMinSize() const {
  const int size = ToLogical(*this, FontSizeInPagePixels(font_.size));
  return {size, size};
}

void DScnFrameMessC::FitToContent(VScreenC* view) {
  const std::string id = GetScreenName();
  if (id.empty()) return;
  // A fresh copy: the file on disk, not a cached object that may hold unsaved edits of another view.
  DKrmObjC messages;
  messages.SetCourse(GetFileManager().GetCourse());
  messages.SetId(id);
  if (!messages.Load()) return;
  std::vector<std::string> texts;
  for (int i = 0; i < messages.GetCount(); ++i) {
    std::string text = messages.GetMessage(messages.GetNumberAt(i));
    // Empty texts cannot widen the frame, and repeated ones are measured only once.
    if (!text.empty() && std::find(texts.begin(), texts.end(), text) == texts.end()) texts.push_back(std::move(text));
  }
  const int h = FontSizeInPagePixels(font_.size);
  // The fallback for a 16 pixel font is 80 by 16. It also stays in force when there are messages
  // but none yields a usable extent.
  VSize content{5 * h, h};
  if (!texts.empty()) {
    VSize widest{0, 0};
    for (const std::string& text : texts) {
      const VSize extent = Measurer().MeasureLine(text, font_.faceName, h, false, false, false);
      // Width and height are maximised separately and may come from different messages: 120 by 16
      // and 90 by 20 give 120 by 20.
      widest.cx = std::max(widest.cx, extent.cx);
      widest.cy = std::max(widest.cy, extent.cy);
    }
    if (widest.cx >= 1 && widest.cy >= 1) content = widest;
  }
  DScnFrameC::SetSize(view, ToLogical(*this, content.cx), ToLogical(*this, content.cy));
}

bool DScnFrameMessC::SetFontMasked(int mask, const FONT_INFO& font) {
  // Only the stored font changes here; refreshing the outline is left to the caller, as
  // ApplyFontCommand does.
  if (!font_.CopyMasked(mask, &font)) return false;
  MarkScreenModified();
  return true;
}

void DScnFrameMessC::WriteFrameBytes(ByteArrayC& bytes) const {
  ByteArrayC body;
  DScnFrameC::WriteFrameBytes(body);
  ByteArrayC record;
  font_.Write(record);
  body.Append(record);
  WrapRecord(bytes, kFrameMessage, body);
}

void DScnFrameMessC::SaveState(int aspect, ByteArrayC& bytes) const {
  // The format record stands alone, because RestoreState reads it from offset 0.
  if (aspect == kUndoTextFormat) {
    ByteArrayC record;
    font_.Write(record);
    bytes.Append(record);
    return;
  }
  DScnFrameC::SaveState(aspect, bytes);
  if (aspect == kUndoProperties) {
    // RestoreState reads this rectangle from offset 0 too, so the base part for this aspect has to
    // stay empty.
    AddRectBytes(bytes, GetRect());
  }
}

int DScnFrameMessC::RestoreState(VScreenC* view, int aspect, const ByteArrayC& bytes) {
  std::int64_t cursor = 0;
  if (aspect == kUndoProperties) {
    const VRect rect = ReadRectBytes(cursor, bytes);
    SetRect(view, rect.left, rect.top, rect.right, rect.bottom);
  } else if (aspect == kUndoTextFormat) {
    // Read into a copy, so a damaged record returns 0 with the frame's font untouched.
    FONT_INFO font = font_;
    if (!font.Read(cursor, bytes)) return 0;
    font_ = font;
    MarkScreenModified();
    ShowTextFormat(kShownMessageFields, font_);
  } else {
    // Returns directly, so the outline update below covers only the two aspects handled here.
    return DScnFrameC::RestoreState(view, aspect, bytes);
  }
  if (view != nullptr && GetLayout() != nullptr) GetLayout()->UpdateOutline(view);
  return 1;
}

// ---- Password frame -------------------------------------------------------------------------------

DScnFramePassC::DScnFramePassC(VScreenC* view, DScnFrameManC* parent, FRAME_HINT_BASE* hint)
    : DScnFrameC(parent, hint), caption_(kPasswordCaption) {
  SetLayout(std::make_unique<DScnLayoutPassC>(view, this, GetCoordinates()));
  if (auto* made = dynamic_cast<FRAME_HINT_PASS*>(hint)) font_ = made->font;
}

DScnFramePassC::~DScnFramePassC() = default;

bool DScnFramePassC::WriteHtml(DHtmlObjC* page) {
  TAG_NODE* div = ClearPageDiv(page);
  if (div == nullptr) return false;
  MLManagerC* ml = page->GetML();
  PlacePageDiv(page, div, {.units = PageUnits::kParentLevel});
  TAG_NODE* span = ml->InsertTag(div, "SPAN", -1, 1);
  SetTextStyle(page, span, font_);
  if (!caption_.empty()) ml->InsertText(span, caption_, 1, -1);
  TAG_NODE* input = ml->InsertTag(div, "INPUT", -1, 0);
  ml->SetAttribute(input, "TYPE", 1, "password", 1);
  ml->SetAttribute(input, "NAME", 1, "word", 1);
  ml->SetAttribute(input, "SIZE", 1, "10", 1);
  // The browser must not offer to remember or fill in the screen's password.
  ml->SetAttribute(input, "AUTOCOMPLETE", 1, "off", 1);
  ml->SetAttribute(input, "border", 1, "0", 1);
  // The INPUT is a sibling of the SPAN and inherits nothing from it, and browsers give form
  // controls a font of their own, so the style is set again.
  SetTextStyle(page, input, font_);
  return DScnFrameC::WriteHtml(page);
}

// Moving right by 10 arrives as left -10 and right 10 and passes; dragging only the right edge
// arrives as 0 and 10 and is dropped.
void DScnFramePassC::ResizeBy(VScreenC* view, int left, int top, int right, int bottom) {
  // The base takes a left or top delta as the edge moving outwards, so the two edges of a pure
  // move carry opposite values.
  if (left != -right || top != -bottom) return;
  DScnFrameC::ResizeBy(view, left, top, right, bottom);
}

void DScnFramePassC::FitToContent(VScreenC* view) {
  const int h = FontSizeInPagePixels(font_.size);
  // A blank stands in for an empty caption, so the font still determines the height.
  VSize extent = Measurer().MeasureLine(caption_.empty() ? " " : caption_, font_.faceName, h, font_.bold != 0,
                                        font_.italic != 0, font_.underline != 0);
  // With a 16 pixel font this gives 8 by 16, which keeps the frame from collapsing to nothing.
  if (extent.cx <= 0 || extent.cy <= 0) extent = {h / 2, h};
  // The base must be named: this class overrides SetSize with an empty body, so a plain call would
  // leave the size as it was.
  DScnFrameC::SetSize(view, ToLogical(*this, extent.cx), ToLogical(*this, extent.cy));
}

bool DScnFramePassC::SetFontMasked(int mask, const FONT_INFO& font) {
  if (!font_.CopyMasked(mask, &font)) return false;
  MarkScreenModified();
  return true;
}

void DScnFramePassC::WriteFrameBytes(ByteArrayC& bytes) const {
  ByteArrayC body;
  DScnFrameC::WriteFrameBytes(body);
  ByteArrayC record;
  font_.Write(record);
  body.Append(record);
  // The caption goes last, matching ReadPasswordRecordBody, which reads the format and then the
  // caption.
  body.AddString(caption_);
  WrapRecord(bytes, kFramePassword, body);
}

void DScnFramePassC::SaveState(int aspect, ByteArrayC& bytes) const {
  if (aspect == kUndoTextFormat) {
    ByteArrayC record;
    font_.Write(record);
    bytes.Append(record);
    return;
  }
  DScnFrameC::SaveState(aspect, bytes);
}

int DScnFramePassC::RestoreState(VScreenC* view, int aspect, const ByteArrayC& bytes) {
  if (aspect != kUndoTextFormat) return DScnFrameC::RestoreState(view, aspect, bytes);
  std::int64_t cursor = 0;
  FONT_INFO font = font_;
  if (!font.Read(cursor, bytes)) return 0;
  font_ = font;
  MarkScreenModified();
  // The undo record holds no size, so it is worked out again from the restored font. This has to
  // follow the assignment to font_ and precede the outline update.
  FitToContent(view);
  if (view != nullptr && GetLayout() != nullptr) GetLayout()->UpdateOutline(view);
  return 1;
}

bool ReadPasswordRecordBody(std::int64_t& cursor, const ByteArrayC& bytes, FRAME_HINT_PASS& hint,
                            std::string& caption) {
  caption.clear();
  // Starts from the hint's own font and is copied back only after a complete read.
  FONT_INFO font = hint.font;
  if (!font.Read(cursor, bytes)) return false;
  hint.font = font;
  bytes.GetString(cursor, caption);
  return true;
}

// The factory can make these two kinds through their constructors only after this has run. Each
// maker hands ownership of the new frame to its caller.
void RegisterMessageFrameKinds() {
  DScnFrameManC::SetKindMaker(kFrameMessage, [](VScreenC* view, DScnFrameManC* list, FRAME_HINT_BASE* hint) {
    return std::unique_ptr<DScnFrameC>(std::make_unique<DScnFrameMessC>(view, list, hint));
  });
  DScnFrameManC::SetKindMaker(kFramePassword, [](VScreenC* view, DScnFrameManC* list, FRAME_HINT_BASE* hint) {
    return std::unique_ptr<DScnFrameC>(std::make_unique<DScnFramePassC>(view, list, hint));
  });
}
