/*
 * Keeps the formatted text of one text frame and carries it between the editor, the undo history,
 * the clipboard and the page. The text lives in a DocDataC, which the methods after construction
 * reach through GetDocument, so that a postponed relayout happens before anything is read.
 * SaveState and RestoreState are a pair and must agree on the bytes of each aspect. WriteHtml puts
 * the default format on the frame's div; WriteContent then walks the document's parts and styles
 * only what differs from it, and WriteTextArea makes the elements for links, variables and ruby.
 */
#include "screen/textframe.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "content/richtext/docdata.h"
#include "content/richtext/textarea.h"
#include "content/richtext/textformatsink.h"
#include "core/appenv.h"
#include "core/editprofile.h"
#include "core/layoutcalc.h"
#include "core/vcoord.h"
#include "core/winmsg.h"
#include "markup/pagestyle.h"
#include "markup/screenfiles/contentops.h"
#include "markup/screenfiles/htmlobj.h"
#include "platform/text/cp932.h"
#include "screen/framehints.h"
#include "screen/scnframeman.h"
#include "screen/scnlayout.h"
#include "screen/textlayout.h"

namespace {

std::int32_t ReadInt(std::int64_t& cursor, const ByteArrayC& bytes) {
  std::int32_t value = 0;
  bytes.GetBigEndian(4, cursor, value);
  return value;
}

// Null both for an unknown id and for an area of another class, so callers need one test for the
// two.
const TXAreaDataC* TextAreaOf(const DocDataC& document, int id) {
  return dynamic_cast<const TXAreaDataC*>(document.FindTextArea(id));
}

}  // namespace

// `fromClipboard` alone decides which hint type the pointer is cast to, and nothing checks the
// cast: the hint passed in must really be of that type. A null hint leaves the document empty.
DScnFrameTextC::DScnFrameTextC(VScreenC* view, DScnFrameManC* list, FRAME_HINT_BASE* hint)
    : DScnFrameC(list, hint), document_(std::make_unique<DocDataC>()) {
  SetLayout(std::make_unique<DScnLayoutTextC>(view, this, GetCoordinates()));
  document_->SetCoord(GetCoordinates());
  if (hint == nullptr) return;
  if (hint->fromClipboard != 0) {
    const auto* clip = static_cast<const CLIP_HINT_TEXT*>(hint);
    std::int64_t cursor = 0;
    document_->ReadBytes(cursor, clip->body);
    // Returns before the hint font and the program's line gap are applied, so pasted text is not
    // given the current defaults.
    return;
  }
  const auto* text = static_cast<const FRAME_HINT_TEXT*>(hint);
  document_->SetDefaultFont(FONT_FULL, &text->font);
  document_->InsertTextAt(0, text->text);
  const int gap = GetAppEnv().GetCommForm().GetLineGap();
  if (gap != document_->GetLineGap()) document_->SetLineGap(gap);
}

DScnFrameTextC::~DScnFrameTextC() { document_.reset(); }

// Runs a postponed relayout at the first access. The flag is cleared first, so a call that comes
// back here during Relayout does not start another. Code that reads `document_` directly bypasses
// this and can meet an outdated layout.
DocDataC* DScnFrameTextC::GetDocument() const {
  if (layout_deferred_) {
    layout_deferred_ = false;
    document_->Relayout();
  }
  return document_.get();
}

std::string DScnFrameTextC::GetDisplayName() const {
  const std::string word = platform::text::Sjis("文字");
  if (GetParentList() == nullptr) return word;
  // Positions count from 0, the shown number from 1: the third text frame ends in "3".
  return word + " " + std::to_string(GetParentList()->GetSameKindPosition(this) + 1);
}

// The smallest frame is a square with the default font's size as its side. The size is in tenths
// of a point, so 120 means 12 points, converted to logical units; without coordinates the raw
// number is used.
VSize DScnFrameTextC::GetMinSize() const {
  const int size = GetDocument()->GetDefaultFont().size;
  const int logical = GetCoordinates() != nullptr ? GetCoordinates()->PointTenthsToLogical(size) : size;
  return {logical, logical};
}

void DScnFrameTextC::FitToContent(VScreenC* view) {
  const int width = GetDocument()->GetContentWidth();
  const int height = GetDocument()->GetContentHeight();
  if (width <= 0 || height <= 0) return;
  if (GetDocument()->GetDefaultFont().vertical != 0) {
    // Vertical text exchanges the two measures: content 200 wide and 50 high gives a frame 50 wide
    // and 200 high. Content without an extent has returned above and leaves the frame as it is.
    SetSize(view, height, width);
  } else {
    SetSize(view, width, height);
  }
}

// Appends to both lists without clearing them, so a caller can gather the areas of several frames
// in one pair of lists.
void DScnFrameTextC::SplitClickAreas(std::vector<ClickAreaInfoC>& answers, std::vector<ClickAreaInfoC>& others) const {
  std::vector<int> ids;
  GetDocument()->GetTextAreaIds(ids);
  for (int id : ids) {
    const TXAreaDataC* area = TextAreaOf(*GetDocument(), id);
    if (area == nullptr || area->GetKind() != TXAreaDataC::kClickArea) continue;
    const ClickAreaInfoC& action = area->GetAction();
    (action.GetOption() == kClickActionSendAnswer ? answers : others).push_back(action);
  }
}

void DScnFrameTextC::ListVariableNames(StringList& names) const {
  names.clear();
  std::vector<int> ids;
  GetDocument()->GetTextAreaIds(ids);
  for (int id : ids) {
    const TXAreaDataC* area = TextAreaOf(*GetDocument(), id);
    if (area == nullptr || area->GetKind() != TXAreaDataC::kVariable) continue;
    const std::string& name = area->GetValueName();
    bool known = false;
    // Names that differ only in case count as one variable, and the first spelling met is kept:
    // "Abc" followed by "ABC" lists just "Abc".
    for (const std::string& listed : names) known = known || EqualsNoCaseMb(listed, name);
    if (!known) names.push_back(name);
  }
}

void DScnFrameTextC::SetDocument(const DocDataC& source, bool modified) {
  VCoordC* own = GetCoordinates();
  GetDocument()->CopyFrom(source);
  // Set again after the copy, so that the document measures with this frame's coordinates whatever
  // the source was using.
  GetDocument()->SetCoord(own);
  if (modified) MarkScreenModified();
}

void DScnFrameTextC::WriteFrameBytes(ByteArrayC& bytes) const {
  bytes.RemoveAll();
  ByteArrayC block;
  DScnFrameC::WriteFrameBytes(block);
  ByteArrayC body;
  GetDocument()->WriteBytes(body);
  // The length counts itself and the kind, 4 bytes each: a block of 40 and a body of 100 give 148.
  // Both parts are therefore written into buffers of their own first, when their sizes are not yet
  // known.
  bytes.AddBigEndian(4, static_cast<std::uint32_t>(8 + block.GetSize() + body.GetSize()));
  bytes.AddBigEndian(4, static_cast<std::uint32_t>(GetKind()));
  bytes.Append(block);
  bytes.Append(body);
}

// ---- Undo snapshots -------------------------------------------------------------------------------

void DScnFrameTextC::SaveState(int aspect, ByteArrayC& bytes) const {
  // Without a base part the font record stands at position 0, where RestoreState begins to read
  // it.
  if (aspect == kUndoTextFormat) {
    // The format replaces the base part: the record of the default format, then the line gap.
    ByteArrayC record;
    GetDocument()->GetDefaultFont().Write(record);
    bytes.Append(record);
    bytes.AddBigEndian(4, static_cast<std::uint32_t>(GetDocument()->GetLineGap()));
    return;
  }
  // RestoreState reads the content and the rectangle from position 0 as well, so this call must
  // put nothing ahead of them for those two aspects. If the base part ever writes bytes there, the
  // reading has to skip them.
  DScnFrameC::SaveState(aspect, bytes);
  switch (aspect) {
    case kUndoContent: {
      ByteArrayC text;
      GetDocument()->WriteBytes(text);
      bytes.Append(text);
      break;
    }
    case kUndoProperties: {
      AddRectBytes(bytes, GetRect());
      break;
    }
    default:
      break;
  }
}

// Returns 0 when the content or font cannot be read, with the frame unchanged, and 1 after a
// restore. Aspects not handled here are left to the base class, including its return value.
int DScnFrameTextC::RestoreState(VScreenC* view, int aspect, const ByteArrayC& bytes) {
  std::int64_t cursor = 0;
  switch (aspect) {
    case kUndoContent: {
      // The bytes are checked whole before the document changes.
      DocDataC restored;
      if (!restored.ReadBytes(cursor, bytes)) return 0;
      GetDocument()->Empty();
      // The trial read has moved the cursor; without the reset the real read would start behind
      // the text.
      cursor = 0;
      GetDocument()->ReadBytes(cursor, bytes);
      MarkScreenModified();
      break;
    }
    case kUndoProperties: {
      const VRect rect = ReadRectBytes(cursor, bytes);
      SetRect(view, rect.left, rect.top, rect.right, rect.bottom);
      break;
    }
    case kUndoTextFormat: {
      FONT_INFO font;
      if (!font.Read(cursor, bytes)) return 0;
      const int gap = ReadInt(cursor, bytes);
      GetDocument()->SetDefaultFont(FONT_FULL, &font);
      GetDocument()->SetLineGap(gap);
      // The restored format becomes the format of new text too. It is reported to the text-format
      // listener, if one is installed; the tool bar takes the line gap through the hub.
      CommFormC& defaults = GetAppEnv().GetCommForm();
      defaults.SetFormat(FONT_FULL, font);
      defaults.SetLineGap(gap);
      ShowTextFormat(FONT_FULL, font);
      SendToMainWindow(UM_TXFORM_SELECT, static_cast<std::uintptr_t>(gap));
      MarkScreenModified();
      break;
    }
    default:
      return DScnFrameC::RestoreState(view, aspect, bytes);
  }
  // Without a view the state is still restored; only the outline on screen is left alone.
  if (view != nullptr && GetLayout() != nullptr) GetLayout()->UpdateOutline(view);
  return 1;
}

// ---- Writing the page -----------------------------------------------------------------------------

int DScnFrameTextC::LineSpaceExtra() const {
  // Reckoned for the default font size. WriteContent adds the same extra to runs of other sizes.
  return GetLineSpaceExtra(GetDocument()->GetLineGap(), GetDocument()->GetDefaultFont().size);
}

namespace {

// A font size plus the line gap's extra, both in tenths of a point; sizes from pasted or restored
// bytes can be anything, so the sum is held within int.
int LineHeightTenths(int size, int extra) {
  // Size 120 with an extra of 30 gives 150. The sum is formed in 64 bits, so two large values
  // cannot overflow before they are clamped.
  return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{size} + extra, INT_MIN, INT_MAX));
}

}  // namespace

// Converts in two stages, tenths of a point to logical units and those to device pixels; without
// coordinates the number passes through unchanged.
int DScnFrameTextC::TenthsToPixels(int tenths) const {
  const VCoordC* coord = GetCoordinates();
  return coord != nullptr ? coord->LPtoDPLength(coord->PointTenthsToLogical(tenths)) : tenths;
}

// Fills the frame's div anew: attributes, place and default format first, then the text, and last
// the base class, whose result is returned. False comes early when the page gives no div.
bool DScnFrameTextC::WriteHtml(DHtmlObjC* page) {
  TAG_NODE* div = ClearPageDiv(page);
  if (div == nullptr) return false;
  MLManagerC* ml = page->GetML();
  if (HasClickAreas()) ml->SetAttribute(div, "TOLVEXCAI", 1, "L", 1);
  // The same name goes on to WriteContent, so the link actions refer to the name the div has as
  // its ID.
  const std::string object_name =
      GetParentList() != nullptr ? GetParentList()->GetUniqueObjectName(this) : GetObjectName();
  ml->SetAttribute(div, "ID", 1, object_name, 0);

  page->SetStyle(div, "margin", "0px 0px 0px 0px;");
  PlacePageDiv(page, div, {.units = PageUnits::kOwnLevel, .with_size = true});

  const FONT_INFO& font = GetDocument()->GetDefaultFont();
  const int extra = LineSpaceExtra();
  if (extra != 0) {
    page->SetStyle(div, "line-height", std::to_string(TenthsToPixels(LineHeightTenths(font.size, extra))) + "px");
  } else {
    // Removing the style matters as much as setting it: a line height from an earlier write would
    // otherwise stay on the div. The writing mode is treated the same way.
    page->RemoveStyle(div, "line-height");
  }
  if (font.vertical != 0) {
    page->SetStyle(div, "writing-mode", "tb-rl");
  } else {
    page->RemoveStyle(div, "writing-mode");
  }
  page->SetStyle(div, "text-align", font.align == 1 ? "center" : font.align == 2 ? "right" : "left");
  // Writes the full default format on the div; runs in that format rely on inheriting it.
  ApplyFormatStyle(GetCoordinates(), page, div, &font, FONT_FULL);
  if (font.backFill != 0) page->SetStyle(div, "background-color", HtmlColorFromRGB(font.backColor));

  WriteContent(page, div, object_name);
  return DScnFrameC::WriteHtml(page);
}

// Walks the parts in order and inserts each at `parent`, which is the div or the element of the
// open text area. At most one area is open at a time.
void DScnFrameTextC::WriteContent(DHtmlObjC* page, TAG_NODE* div, const std::string& object_name) {
  if (page == nullptr || div == nullptr) return;
  MLManagerC* ml = page->GetML();
  const FONT_INFO base = GetDocument()->GetDefaultFont();
  const DocPartList& parts = GetDocument()->parts();
  if (parts.empty()) {
    // An empty document still gives the div a text node, an empty one.
    ml->InsertText(div, std::string(), 1, -1);
    return;
  }
  const int extra = LineSpaceExtra();
  const VCoordC* coord = GetCoordinates();

  TAG_NODE* parent = div;
  TAG_NODE* saved_parent = nullptr;  // the parent before the open area; null when none is open
  TAG_NODE* variable_element = nullptr;
  auto close_area = [&]() {
    if (saved_parent == nullptr) return;
    parent = saved_parent;
    saved_parent = nullptr;
    variable_element = nullptr;
  };

  for (std::size_t index = 0; index < parts.size(); ++index) {
    const DocPartsSuperC* part = parts[index].get();
    if (const auto* unit = dynamic_cast<const DocPartsUniC*>(part)) {
      const char* name = nullptr;
      switch (unit->GetUnitKind()) {
        case DocPartsUniC::kSeparator: name = "HR"; break;
        case DocPartsUniC::kWrap: name = "WBR"; break;
        case DocPartsUniC::kLineBreak: name = "BR"; break;
        default: break;  // a format unit reaches the runs through the format in effect
      }
      if (name != nullptr) ml->InsertTag(parent, name, -1, 0);
      continue;
    }
    if (const auto* run = dynamic_cast<const DocPartsTxC*>(part)) {
      if (run->GetText().empty()) continue;
      const FONT_INFO format = GetDocument()->GetFontBefore(static_cast<int>(index));
      // Yields just the format attributes in which the run departs from the default. Zero means
      // plain text without an element; otherwise only those attributes are written as style.
      const int difference = format.Compare(base) & FONT_FULL;
      if (difference == 0) {
        ml->InsertText(parent, run->GetText(), 1, -1);
        continue;
      }
      TAG_NODE* element = parent;
      // Inside a variable the format goes on the variable's own element, so its text stays
      // directly in it; elsewhere the run gets a SPAN.
      if (variable_element == nullptr || parent != variable_element) element = ml->InsertTag(parent, "SPAN", -1, 1);
      ApplyFormatStyle(coord, page, element, &format, difference);
      // The height follows the run's own size: with an extra of 30, a run of size 240 gets 270
      // tenths while the div, at 120, has 150.
      if (extra != 0) {
        page->SetStyle(element, "line-height",
                       std::to_string(TenthsToPixels(LineHeightTenths(format.size, extra))) + "px");
      } else {
        page->RemoveStyle(element, "line-height");
      }
      ml->InsertText(element, run->GetText(), 1, -1);
      continue;
    }
    const auto* marker = dynamic_cast<const DocPartsAreaC*>(part);
    if (marker == nullptr) continue;
    if (!marker->IsStart()) {
      close_area();
      continue;
    }
    // A start marker also ends an area still open, so the new element becomes its sibling and not
    // its child.
    close_area();
    const int id = marker->GetId();
    const TXAreaDataC* area = TextAreaOf(*GetDocument(), id);
    if (area == nullptr) continue;
    // Answer-click links count only while the frame is marked as carrying click areas.
    if (area->GetKind() == TXAreaDataC::kClickArea && area->GetAction().GetOption() == kClickActionSendAnswer &&
        !HasClickAreas()) {
      // Only the link is left out: the runs that follow are written as ordinary text.
      continue;
    }
    if (area->GetKind() == TXAreaDataC::kRuby) {
      const FONT_INFO format = GetDocument()->GetFontBefore(static_cast<int>(index));
      const int difference = format.Compare(base) & FONT_FULL;
      std::string text;
      GetDocument()->GetRangeText(text, id);
      TAG_NODE* holder = parent;
      if (difference != 0) {
        holder = ml->InsertTag(parent, "SPAN", -1, 1);
        ApplyFormatStyle(coord, page, holder, &format, difference);
      }
      WriteTextArea(page, holder, object_name, id, text);
      // The base text is inside the ruby: its runs are not written again.
      while (index + 1 < parts.size()) {
        // Ends on the end marker, and the outer loop then goes on behind it. Line breaks inside
        // the base text are passed over too; without an end marker this consumes the rest of the
        // parts.
        ++index;
        if (IsEndMarker(parts[index].get())) break;
      }
      continue;
    }
    TAG_NODE* element = WriteTextArea(page, parent, object_name, id, std::string());
    // When no element came back, `parent` stays and the area's text is written without one.
    if (element != nullptr) {
      saved_parent = parent;
      parent = element;
      if (area->GetKind() == TXAreaDataC::kVariable) variable_element = element;
    }
  }
}

// Returns the element the area's following runs belong in, or null when there is none: for an
// unknown area, a link action that could not be written, or a ruby, which is complete on return.
// `text` is used for ruby only.
TAG_NODE* DScnFrameTextC::WriteTextArea(DHtmlObjC* page, TAG_NODE* parent, const std::string& object_name,
                                        int area_id, const std::string& text) {
  if (page == nullptr || parent == nullptr) return nullptr;
  const TXAreaDataC* area = TextAreaOf(*GetDocument(), area_id);
  if (area == nullptr) return nullptr;
  MLManagerC* ml = page->GetML();
  switch (area->GetKind()) {
    case TXAreaDataC::kClickArea: {
      TAG_NODE* link = ml->InsertTag(parent, "A", -1, 1);
      VRect rect = GetRect();
      // Works on a copy, so a rectangle with exchanged edges gives positive sizes without changing
      // the frame.
      rect.Normalize();
      const VCoordC* coord = GetCoordinates();
      const int width = coord != nullptr ? coord->LPtoDPLength(rect.Width()) : rect.Width();
      const int height = coord != nullptr ? coord->LPtoDPLength(rect.Height()) : rect.Height();
      if (!WriteLinkAction(page, link, area->GetAction(), object_name, width, height, nullptr, true)) return nullptr;
      // Browsers give links a colour of their own, which runs without a SPAN would take on; this
      // keeps them in the text's default colour.
      page->SetStyle(link, "color", HtmlColorFromRGB(GetDocument()->GetDefaultFont().textColor));
      return link;
    }
    case TXAreaDataC::kVariable: {
      TAG_NODE* font = ml->InsertTag(parent, "FONT", -1, 1);
      // The id is the variable's name behind a fixed prefix: "Q1" becomes "SstQ1".
      ml->SetAttribute(font, "id", 1, "Sst" + area->GetValueName(), 0);
      return font;
    }
    case TXAreaDataC::kRuby: {
      TAG_NODE* ruby = ml->InsertTag(parent, "RUBY", -1, 1);
      auto add = [&](const char* name, const std::string& content) {
        TAG_NODE* node = ml->InsertTag(ruby, name, -1, 1);
        ml->InsertText(node, content, 1, -1);
      };
      add("RB", text);
      // Browsers that cannot show ruby display the RP parentheses, so the reading appears in
      // brackets after the base text.
      add("RP", "(");
      add("RT", area->GetRuby());
      add("RP", ")");
      return nullptr;
    }
    default:
      return nullptr;
  }
}

// Has to run before the frame manager is asked to make a frame of kFrameText, since this maker is
// what ties that kind to the class.
void RegisterTextFrameKind() {
  DScnFrameManC::SetKindMaker(kFrameText, [](VScreenC* view, DScnFrameManC* list, FRAME_HINT_BASE* hint) {
    return std::unique_ptr<DScnFrameC>(std::make_unique<DScnFrameTextC>(view, list, hint));
  });
}
