/*
 * Puts answer controls (buttons, lists, text boxes, blanks in a text, applets) on a screen page
 * and writes them as HTML. A frame keeps just the look of its control: choices, rows and columns,
 * font, document and applet settings. The answers themselves, their kind included, sit in one list
 * in the screen's control object, shared by the answer frames of that screen. A frame finds its
 * part of that list by walking its parent list in stacking order and adding up what the frames
 * before it take, so order and counts must agree with the list. Methods that change answers fetch
 * the list, find the place, and hand the result back to the control object.
 */
#include "screen/answerframe.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>
#include <vector>

#include "content/richtext/docdata.h"
#include "content/richtext/docmeasure.h"
#include "core/layoutcalc.h"
#include "core/pathutil.h"
#include "core/vcoord.h"
#include "core/winmsg.h"
#include "markup/screenfiles/contentops.h"
#include "markup/screenfiles/htmlobj.h"
#include "markup/screenfiles/scnobj.h"
#include "platform/muldiv.h"
#include "screen/answerlayout.h"
#include "screen/appletframe.h"
#include "screen/scnframeman.h"
#include "screen/scnview.h"

namespace {

// "回答" and the full-width blank of the previews.
constexpr const char* kAnswerWord = "\x89\xF1\x93\x9A";
constexpr const char* kWideBlank = "\x81\x40";

// The face, colour and size of a control, as the player's pages give them.
constexpr int kControlFontMask = FONT_FACE | FONT_SIZE | FONT_COLOR;

// The running place of one answer frame in the answer list.
struct RunPlace {
  int first = -1;  // its first answer; -1 when the frame is not in a list
  int count = 1;   // its inputs
  int kind = 0;    // the kind of its first answer (0 when the list has none there)
};

// The two kinds whose frame takes one answer per text area of its document. A frame of another
// kind takes exactly one.
bool IsMaskKind(int kind) { return kind == kAnswerMaskChoice || kind == kAnswerMaskInput; }

// Gives 0 when there is no list or no column at `index`, so 0 serves as "no known kind" throughout
// and such a frame counts as one input.
int KindAt(const FDScnAnssC* list, int index) {
  if (list == nullptr) return 0;
  const FDScnAnswerC* column = list->GetAt(index);
  return column != nullptr ? FileCodeToAnswerKind(column->FormatPtr()->form_code) : 0;
}

int TextAreaCount(const DocDataC* document) {
  return document != nullptr ? static_cast<int>(document->areas().entries().size()) : 0;
}

// Walks the answer frames of the frame's parent list in stacking order, each taking the kind of
// the answer at its running index and as many answers as that kind gives it. One walk per
// question keeps the cost linear: asking each frame below for its count would ask again for the
// frames below that one.
RunPlace FindRunPlace(const DScnFrameC* target, const FDScnAnssC* list) {
  // The defaults stand for "not found": `first` is -1 while `count` is still 1, so callers have to
  // test `first` before they trust the count.
  RunPlace place;
  const DScnFrameManC* parent = target->GetParentList();
  if (parent == nullptr) return place;
  // The index in the answer list at which the next answer frame begins. With a radio frame, a mask
  // frame of three text areas and a line frame in that order, it goes 0, 1, 4, so the line frame's
  // answer is number 4.
  int index = 0;
  for (int i = 0; i < parent->GetCount(); ++i) {
    DScnFrameC* frame = parent->GetAt(i);
    if (frame == nullptr || frame->GetKind() != kFrameAnswer) continue;
    int count = 1;
    // The kind has to be read before the count, since it decides whether the text areas are
    // counted. One wrong count would shift the place of the frames that follow.
    int kind = KindAt(list, index);
    if (const auto* answer = dynamic_cast<const DScnFrameAnswerC*>(frame)) {
      // A mask frame whose document has no text area takes no answer, and the next answer frame
      // then starts at the same index.
      count = IsMaskKind(kind) ? TextAreaCount(answer->GetDocument()) : 1;
    } else if (const auto* other = dynamic_cast<const AnswerFrameFacet*>(frame)) {
      // Answer frames of another class report their own number of inputs through the facet.
      count = other->GetInputCount();
    }
    if (frame == target) {
      place.first = index;
      place.count = count;
      place.kind = kind;
      return place;
    }
    index += count;
  }
  return place;
}

}  // namespace

// Gives the counts of a whole frame list in one pass. Frames that are not answer frames are
// skipped, so counts[n] belongs to the n-th answer frame and not to the n-th frame. Without a
// control object the kinds read as 0 and a DScnFrameAnswerC counts as one.
void CollectAnswerRunCounts(const DScnFrameManC& frames, std::vector<int>& counts) {
  counts.clear();
  FDScnAnssC list;
  bool have_list = false;
  bool looked = false;
  int index = 0;
  for (int i = 0; i < frames.GetCount(); ++i) {
    const DScnFrameC* frame = frames.GetAt(i);
    if (frame == nullptr || frame->GetKind() != kFrameAnswer) continue;
    if (!looked) {
      // Every frame of one list belongs to one screen, so one control file answers for all.
      looked = true;
      if (std::shared_ptr<DScnObjC> control = frame->GetControlObject()) {
        std::unique_ptr<FDScnAnswerC> click;
        control->GetAnswers(list, click);
        have_list = true;
      }
    }
    // The same steps as FindRunPlace: a frame of another make takes one place in the run.
    int step = 1;
    // Differs from `step` for an answer frame that is neither a DScnFrameAnswerC nor a facet: it
    // reports no inputs, yet the run still moves on by one.
    int count = 0;
    if (const auto* answer = dynamic_cast<const DScnFrameAnswerC*>(frame)) {
      step = count = IsMaskKind(KindAt(have_list ? &list : nullptr, index)) ? TextAreaCount(answer->GetDocument()) : 1;
    } else if (const auto* other = dynamic_cast<const AnswerFrameFacet*>(frame)) {
      step = count = other->GetInputCount();
    }
    counts.push_back(count);
    index += step;
  }
}

namespace {

std::int32_t ReadInt(std::int64_t& cursor, const ByteArrayC& bytes) {
  std::int32_t value = 0;
  bytes.GetBigEndian(4, cursor, value);
  return value;
}

void SetQuoted(MLManagerC* ml, TAG_NODE* node, const char* name, const std::string& value) {
  ml->SetAttribute(node, name, 1, value, 1);
}

// Searching backwards from position 0 can match only at the very start, so a long text is not
// scanned.
bool StartsWith(const std::string& text, const char* start) { return text.rfind(start, 0) == 0; }

// The text of a laid-out line: its text runs joined.
std::string LineText(const DocDataC& document, const DOC_LINE& line) {
  std::string text;
  const DocPartList& parts = document.parts();
  // The second bound keeps a line that reaches past the parts from reading beyond them. Parts that
  // are not text runs add nothing to the result.
  for (int i = line.first_part; i < line.first_part + line.part_count && i < static_cast<int>(parts.size()); ++i) {
    if (i >= 0 && IsTextRun(parts[static_cast<std::size_t>(i)].get())) {
      text += static_cast<const DocPartsTxC*>(parts[static_cast<std::size_t>(i)].get())->GetText();
    }
  }
  return text;
}

}  // namespace

// Builds the frame from either of two hints, a newly made answer or a pasted one, which share the
// same fields and so go through one lambda. Any other hint leaves the members at their defaults.
// The kind taken from the hint is not stored: it just decides on the input box mode at the end,
// and later questions about the kind go to the answer list.
DScnFrameAnswerC::DScnFrameAnswerC(VScreenC* view, DScnFrameManC* parent, FRAME_HINT_BASE* hint)
    : DScnFrameC(parent, hint), document_(std::make_unique<DocDataC>()) {
  document_->SetCoord(GetCoordinates());
  SetLayout(std::make_unique<DScnLayoutAnswerC>(view, this, GetCoordinates()));
  int kind = kAnswerRadio;
  auto take = [&](const auto& h, const DocDataC* document, const APPLET_INFO* applet) {
    kind = h.answerKind;
    choices_ = h.choices;
    initial_text_ = h.initialText;
    // Rows and columns are held at 1 or more here and in SetInputSize, because previews and
    // natural sizes are built by repeating them.
    rows_ = std::max(1, h.rows);
    columns_ = std::max(1, h.columns);
    choices_in_row_ = h.choicesInRow;
    constexpr int kHintFontMask = FONT_FACE | FONT_SIZE | FONT_COLOR | FONT_VERTICAL;
    // The font is kept twice, and both copies take the same fields: the document's default font
    // serves layout and direction, `font_` serves the control's styles and line heights.
    document_->SetDefaultFont(kHintFontMask, &h.font);
    font_.CopyMasked(kHintFontMask, &h.font);
    if (document != nullptr) {
      document_->CopyFrom(*document);
      // The hint's document may hang from a level that goes away with the hint.
      document_->SetCoord(GetCoordinates());
    }
    // A newly made answer may come without an applet, while a pasted one brings its own record.
    if (applet != nullptr) applet_.CopyFrom(*applet);
  };
  if (auto* made = dynamic_cast<FRAME_HINT_ANSWER*>(hint)) {
    take(*made, made->document, made->applet);
  } else if (auto* pasted = dynamic_cast<CLIP_HINT_ANSWER*>(hint)) {
    take(*pasted, pasted->document.get(), &pasted->applet);
  }
  if (IsMaskKind(kind)) document_->SetInputBoxMode(1);
}

DScnFrameAnswerC::~DScnFrameAnswerC() = default;

// ---- Names and the answer list ------------------------------------------------------------------

std::string DScnFrameAnswerC::GetDisplayName() const {
  if (GetParentList() == nullptr) return kAnswerWord;
  // Positions count from 0 and names from 1, so the first frame of the list shows as number 1.
  return std::string(kAnswerWord) + " " + std::to_string(GetIndex() + 1);
}

// The place in the screen's answer list, or -1 when the frame is not in its parent's list. With no
// control object the walk still runs, but without kinds, so a DScnFrameAnswerC before this one
// then counts as a single answer.
int DScnFrameAnswerC::GetFirstAnswerIndex() const {
  if (GetParentList() == nullptr || GetParentList()->IndexOf(this) < 0) return -1;
  std::shared_ptr<DScnObjC> control = GetControlObject();
  FDScnAnssC list;
  if (control) {
    std::unique_ptr<FDScnAnswerC> click;
    control->GetAnswers(list, click);
  }
  return FindRunPlace(this, control ? &list : nullptr).first;
}

// `index` is a place in the whole screen's answer list, not within this frame's run; -1 asks for
// the kind of this frame's own first answer. The answer list is fetched anew on each call, so the
// result follows changes made by other frames.
int DScnFrameAnswerC::GetAnswerTypeAt(int index) const {
  std::shared_ptr<DScnObjC> control = GetControlObject();
  if (!control) return 0;
  FDScnAnssC list;
  std::unique_ptr<FDScnAnswerC> click;
  control->GetAnswers(list, click);
  if (index == -1) {
    const RunPlace place = FindRunPlace(this, &list);
    return place.first >= 0 ? place.kind : 0;
  }
  return KindAt(&list, index);
}

int DScnFrameAnswerC::GetInputCount() const {
  return IsMaskKind(GetAnswerType()) ? TextAreaCount(document_.get()) : 1;
}

// Builds the control's page name from the kind's file code and the frame's position counted from
// 1: code 9 at index 2 gives "m_9_3". WriteSelect and WriteTextInput test the start of this name,
// so a change of its form has to reach them too. An empty name means that the frame is not in a
// list or its kind has no code, and WriteHtml then writes no control.
std::string DScnFrameAnswerC::GetInputName() const {
  const int position = GetIndex();
  const int code = AnswerKindToFileCode(GetAnswerType());
  if (position < 0 || code < 0) return std::string();
  return "m_" + std::to_string(code) + "_" + std::to_string(position + 1);
}

APPLET_INFO* DScnFrameAnswerC::GetAppletInfo() { return GetAnswerType() == kAnswerApplet ? &applet_ : nullptr; }

// Copies this frame's run of answers into `out`. It is emptied first, so after a false result the
// caller holds an empty list and not an older one.
bool DScnFrameAnswerC::GetAnswerData(FDScnAnssC& out) const {
  out.RemoveAll();
  std::shared_ptr<DScnObjC> control = GetControlObject();
  if (!control) return false;
  FDScnAnssC list;
  std::unique_ptr<FDScnAnswerC> click;
  control->GetAnswers(list, click);
  const RunPlace place = FindRunPlace(this, &list);
  if (place.first < 0 || place.first >= list.GetCount() || place.count <= 0) return false;
  for (int i = 0; i < place.count; ++i) {
    if (const FDScnAnswerC* column = list.GetAt(place.first + i)) out.AddCopy(column);
  }
  return true;
}

// Overwrites the frame's existing answer columns with status, format and expected answers from
// `answers`. No column is added or removed, so the places of the other frames' answers stay as
// they are; ReplaceRunExpected is the one that changes the length of a run.
bool DScnFrameAnswerC::SetAnswerData(const FDScnAnssC& answers) {
  std::shared_ptr<DScnObjC> control = GetControlObject();
  if (!control) return false;
  FDScnAnssC list;
  std::unique_ptr<FDScnAnswerC> click;
  control->GetAnswers(list, click);
  const RunPlace place = FindRunPlace(this, &list);
  const int first = std::clamp(place.first, 0, list.GetCount());
  // The smallest of the three lengths wins: a run of 3 of which the list still holds 2, given 5
  // answers, changes 2 columns.
  const int count = std::min({place.count, list.GetCount() - first, answers.GetCount()});
  for (int i = 0; i < count; ++i) {
    FDScnAnswerC* target = list.GetAt(first + i);
    const FDScnAnswerC* source = answers.GetAt(i);
    if (target == nullptr || source == nullptr) continue;
    target->SetStatusFlag(source->GetStatusFlag());
    // The format holds `form_code`, from which the kind is derived, so this line can turn the
    // frame into another kind of control.
    target->SetFormat(source->FormatPtr());
    target->SetExpectedList(*source->GetExpectedList());
  }
  // SetAnswers takes the list and the click answer together, so the click answer just fetched goes
  // back unchanged. Passing null is what RemoveFromPage does when no frame with click areas is
  // left.
  control->SetAnswers(&list, click.get());
  return true;
}

// ---- Presentation -------------------------------------------------------------------------------

void DScnFrameAnswerC::SetChoiceList(const StringList& choices, const std::string& text, int area_index) {
  choices_ = choices;
  initial_text_ = text;
  // For the mask kinds the choices belong to a single blank as well. `area_index` is a position in
  // the document's list of area ids, not an id; one out of range changes no blank, though the
  // frame's own choices are replaced all the same.
  if (IsMaskKind(GetAnswerType()) && area_index >= 0) {
    std::vector<int> ids;
    document_->GetTextAreaIds(ids);
    if (area_index < static_cast<int>(ids.size())) {
      if (auto* area = dynamic_cast<TXAreaDataC*>(document_->FindTextArea(ids[static_cast<std::size_t>(area_index)]))) {
        area->SetChoices(choices);
      }
    }
  }
  MarkScreenModified();
}

// A null pointer leaves that dimension as it is, and the screen counts as modified as soon as one
// of the two is given.
void DScnFrameAnswerC::SetInputSize(const int* rows, const int* columns) {
  if (rows != nullptr) rows_ = std::max(1, *rows);
  if (columns != nullptr) columns_ = std::max(1, *columns);
  if (rows != nullptr || columns != nullptr) MarkScreenModified();
}

void DScnFrameAnswerC::GetChoiceList(StringList* choices, int* rows, int* columns, std::string* text) const {
  if (choices != nullptr) *choices = choices_;
  if (rows != nullptr) *rows = rows_;
  if (columns != nullptr) *columns = columns_;
  if (text != nullptr) *text = initial_text_;
}

// Gives an empty list for an index out of range or an area that is not a TXAreaDataC.
StringList DScnFrameAnswerC::GetAreaChoices(int area_index) const {
  std::vector<int> ids;
  document_->GetTextAreaIds(ids);
  if (area_index < 0 || area_index >= static_cast<int>(ids.size())) return {};
  const auto* area = dynamic_cast<const TXAreaDataC*>(document_->FindTextArea(ids[static_cast<std::size_t>(area_index)]));
  return area != nullptr ? area->GetChoices() : StringList();
}

bool DScnFrameAnswerC::SetChoicesInRow(int flag) {
  // Any nonzero flag is stored as 1, so that the comparison below sees 2 and 1 as the same setting
  // and does not mark the screen modified.
  const int value = flag != 0 ? 1 : 0;
  if (choices_in_row_ == value) return false;
  choices_in_row_ = value;
  MarkScreenModified();
  return true;
}

bool DScnFrameAnswerC::SetFontInfo(int mask, const FONT_INFO& font) {
  document_->SetDefaultFont(mask, &font);
  const FONT_INFO before = font_;
  font_.CopyMasked(mask, &font);
  // The result tells whether `font_` changed; the document's default font has been set in either
  // case.
  if (font_ == before) return false;
  MarkScreenModified();
  return true;
}

bool DScnFrameAnswerC::SetAppletInfo(const APPLET_INFO& applet) {
  if (GetAnswerType() != kAnswerApplet || SameAppletSettings(applet, applet_)) return false;
  applet_.CopyFrom(applet);
  MarkScreenModified();
  return true;
}

// The frame's rectangle is what counts for place and size, so the applet's record is brought up to
// date from it before it is copied out. For another kind `out` is left reset.
bool DScnFrameAnswerC::GetAppletInfo(APPLET_INFO& out) {
  out.Reset();
  if (GetAnswerType() != kAnswerApplet) return false;
  const VRect r = GetRect();
  applet_.left = r.left;
  applet_.top = r.top;
  applet_.width = r.Width();
  applet_.height = r.Height();
  out.CopyFrom(applet_);
  return true;
}

std::string DScnFrameAnswerC::GetPreviewText() const {
  const std::string separator = choices_in_row_ != 0 ? " " : "\n";
  std::string text;
  switch (GetAnswerType()) {
    case kAnswerRadio:
    case kAnswerCheck:
      for (std::size_t i = 0; i < choices_.size(); ++i) text += (i > 0 ? separator : "") + choices_[i];
      break;
    case kAnswerCombo:
      if (!choices_.empty()) text = choices_.front();
      break;
    case kAnswerList:
    case kAnswerMultiList:
      // Shows exactly `rows_` lines: with 3 rows and 2 choices the third line is a full-width
      // blank, and choices past the last row are left out.
      for (int i = 0; i < rows_; ++i) {
        text += (i < static_cast<int>(choices_.size()) ? choices_[static_cast<std::size_t>(i)] : kWideBlank);
        text += "\n";
      }
      // Takes off the newline after the last row, which would otherwise add an empty line.
      if (!text.empty()) text.pop_back();
      break;
    case kAnswerLine:
      for (int i = 0; i < columns_; ++i) text += kWideBlank;
      break;
    case kAnswerText:
      for (int r = 0; r < rows_; ++r) {
        for (int i = 0; i < columns_; ++i) text += kWideBlank;
        text += "\n";
      }
      break;
    default:
      break;
  }
  return text;
}

// Throws away the document's content and puts the preview text in its place. It must not be called
// for a mask kind, whose document holds the real text with its blanks.
void DScnFrameAnswerC::LoadPreview(int wrap_width) {
  document_->Empty();
  document_->AppendText(GetPreviewText());
  document_->SetWrapWidth(std::max(0, wrap_width));
  document_->Relayout();
}

// Font sizes are in tenths of a point. They are rounded to whole points and then scaled to the
// resolution: 88 becomes 9 points, which is 12 at 96 dpi. Without coordinates 96 dpi is assumed.
int DScnFrameAnswerC::FontHeight() const {
  const int dpi = GetCoordinates() != nullptr ? GetCoordinates()->GetResolutionY() : 96;
  return MulDiv((font_.size + 5) / 10, dpi, 72);
}

// a + b held within int: a frame's rectangle comes from pasted or restored bytes and can hold
// any values.
static int AddClamped(int a, std::int64_t b) {
  // The sum is formed in 64 bits, so it cannot wrap before it is clamped: INT_MAX plus 10 stays
  // INT_MAX.
  return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{a} + b, INT_MIN, INT_MAX));
}

// Measures what the control needs. The work is done as if the text ran horizontally, with cx along
// the lines and cy across them, and the two are swapped at the end for vertical text. For the
// kinds that use a preview, the document's content is replaced on the way.
VSize DScnFrameAnswerC::GetNaturalSize() {
  const int kind = GetAnswerType();
  const bool vertical = document_->GetDefaultFont().vertical != 0;
  const VRect r = GetRect();
  const int along = vertical ? r.Height() : r.Width();
  const int h = FontHeight();
  const VCoordC* coord = GetCoordinates();
  auto logical_height = [&]() {
    const int pixels = document_->GetContentHeight();
    return coord != nullptr ? coord->DPtoLPLength(pixels) : pixels;
  };
  auto choice_size = [&]() {
    // The present extent less 20 units is the wrap width, so choices wrap within the frame and the
    // height follows from the wrapping while the extent itself stays.
    LoadPreview(AddClamped(along, -20));
    return VSize{along, logical_height()};
  };
  VSize size;
  switch (kind) {
    case kAnswerRadio:
    case kAnswerCheck:
      size = choice_size();
      break;
    case kAnswerCombo:
      LoadPreview(0);
      // One line takes the font height, an eighth more and 5 units: a height of 16 gives 16 + 2 +
      // 5 = 23. The list kinds below multiply just the line part, so 3 rows give 18 * 3 + 5 = 59.
      size = {document_->GetContentWidth() + 26, h + h / 8 + 5};
      break;
    case kAnswerList:
    case kAnswerMultiList:
      LoadPreview(0);
      size = {document_->GetContentWidth() + 26, (h + h / 8) * rows_ + 5};
      break;
    case kAnswerLine:
    case kAnswerText: {
      std::string dashes;
      // A column is one full-width character, measured as two half-width dashes, with one more
      // dash as slack: 3 columns are measured as 7 dashes.
      for (int i = 0; i < columns_; ++i) dashes += "--";
      dashes += "-";
      const int width = coord != nullptr ? document_->GetMeasurer().TextWidth(*coord, dashes, font_) : 0;
      // When there are no coordinates or the measurer gives no width, the size comes from laying
      // out the preview text instead.
      size = width > 0 ? VSize{width + 4, (h + h / 8) * rows_ + 5} : choice_size();
      break;
    }
    case kAnswerClick:
      size = {r.Width(), r.Height()};
      break;
    case kAnswerApplet:
      size = {applet_.width, applet_.height};
      break;
    case kAnswerMaskChoice:
    case kAnswerMaskInput:
      // The document is the real text here, so it is laid out as it stands. The frame does not get
      // narrower than it is; a part wider than the frame widens it.
      document_->Relayout();
      size = {std::max(along, document_->GetContentWidth()), logical_height()};
      break;
    default:
      document_->SetWrapWidth(0);
      document_->Relayout();
      size = {document_->GetContentWidth(), logical_height()};
      break;
  }
  // Keeps the frame from vanishing when there is nothing to measure, such as an empty choice list.
  size.cx = std::max(1, size.cx);
  size.cy = std::max(1, size.cy);
  if (vertical) std::swap(size.cx, size.cy);
  return size;
}

// Keeps the top left corner and moves the right and bottom edges to the natural size. An applet
// keeps the size it was given, as its content says nothing about it. When the rectangle already
// fits, the method returns before anything is redrawn or marked modified.
void DScnFrameAnswerC::FitSizeToContent(VScreenC* view) {
  if (GetAnswerType() == kAnswerApplet) return;
  const VSize natural = GetNaturalSize();
  const VRect r = GetRect();
  const VRect fitted{r.left, r.top, AddClamped(r.left, natural.cx), AddClamped(r.top, natural.cy)};
  if (fitted == r) return;
  // The fields are set directly because SetSize and SetRect of this class end by calling this
  // method again.
  SetRectFields(fitted);
  if (GetLayout() != nullptr) {
    // The laid-out objects belong to the old size and are dropped even when there is no view to
    // redraw the outline in.
    GetLayout()->InvalidateObjects();
    if (view != nullptr) GetLayout()->UpdateOutline(view);
  }
  MarkScreenModified();
}

// Goes through SetSize so that the base class's handling of a size change runs too. Kinds whose
// size does not depend on the font keep theirs.
void DScnFrameAnswerC::FitToContent(VScreenC* view) {
  if (!IsFontSizedAnswerKind(GetAnswerType())) return;
  const VSize natural = GetNaturalSize();
  if (natural.cx > 0 && natural.cy > 0) SetSize(view, natural.cx, natural.cy);
}

VSize DScnFrameAnswerC::GetMinSize() const {
  const int kind = GetAnswerType();
  // Relies on the order of the kind values: those from combo to click may shrink to a square of
  // one font size, the others to 8 by 8.
  if (kind >= kAnswerCombo && kind <= kAnswerClick) {
    const int size = GetCoordinates() != nullptr ? GetCoordinates()->PointTenthsToLogical(font_.size) : font_.size;
    return {size, size};
  }
  return {8, 8};
}

// As in SetSize and SetRect below, the base class applies the requested rectangle first and the
// content then has the last word. The request still matters: its extent along the lines sets where
// choices and mask texts wrap.
void DScnFrameAnswerC::ResizeBy(VScreenC* view, int left, int top, int right, int bottom) {
  DScnFrameC::ResizeBy(view, left, top, right, bottom);
  FitSizeToContent(view);
}

void DScnFrameAnswerC::SetSize(VScreenC* view, int width, int height) {
  DScnFrameC::SetSize(view, width, height);
  FitSizeToContent(view);
}

void DScnFrameAnswerC::SetRect(VScreenC* view, int left, int top, int right, int bottom) {
  DScnFrameC::SetRect(view, left, top, right, bottom);
  FitSizeToContent(view);
}

// ---- Removal ------------------------------------------------------------------------------------

void DScnFrameAnswerC::RemoveFromPage() {
  std::shared_ptr<DScnObjC> control = GetControlObject();
  // The place has to be found before the base class takes the frame out of its list; afterwards
  // the walk would not meet this frame and the answers to delete would be unknown. The parent
  // pointer below is saved early for the same reason.
  RunPlace place;
  if (control) {
    FDScnAnssC list;
    std::unique_ptr<FDScnAnswerC> click;
    control->GetAnswers(list, click);
    place = FindRunPlace(this, &list);
  }
  DScnFrameManC* parent = GetParentList();
  DScnFrameC::RemoveFromPage();
  if (!control) return;
  if (place.first >= 0) control->DeleteAnswers(place.first, place.count);
  bool answer_clicks = false;
  // The click answer is shared by the screen, so it may go only when none of the remaining frames
  // has areas that answer by a click.
  for (int i = 0; parent != nullptr && i < parent->GetCount() && !answer_clicks; ++i) {
    if (DScnFrameC* frame = parent->GetAt(i); frame != nullptr && frame != this) answer_clicks = frame->HasAnswerClickAreas();
  }
  FDScnAnssC list;
  std::unique_ptr<FDScnAnswerC> click;
  // Read afresh, since the list fetched at the start still holds the answers just deleted and
  // would bring them back.
  control->GetAnswers(list, click);
  if (!answer_clicks) click.reset();
  control->SetAnswers(&list, click.get());
  MessageTargetI* main = GetMainWindowTarget();
  // Removing several frames in a row asks for one rebuild of the course tree, because a request
  // still waiting is not posted again.
  if (main != nullptr && !IsMessageWaiting(main, UM_REBUILD_COURSE_TREE)) PostToTarget(main, UM_REBUILD_COURSE_TREE);
}

// ---- Writing the page ---------------------------------------------------------------------------

void DScnFrameAnswerC::WriteFontStyle(DHtmlObjC* page, TAG_NODE* node) const {
  ApplyFormatStyle(GetCoordinates(), page, node, &font_, kControlFontMask);
}

// Rebuilds the frame's div from the present settings: place, box and text styles first, then the
// control for the kind, and last the base class's part. Without an input name just the base part
// is written. Styles and attributes that do not apply are removed explicitly, so that none is left
// from an earlier write when the kind or direction has changed.
bool DScnFrameAnswerC::WriteHtml(DHtmlObjC* page) {
  if (page == nullptr || GetElement() == nullptr) return false;
  std::shared_ptr<DScnObjC> control = GetControlObject();
  if (!control) return false;
  FDScnAnssC answers;
  GetAnswerData(answers);
  MLManagerC* ml = page->GetML();
  TAG_NODE* div = ClearPageDiv(page);

  const std::string name = GetInputName();
  if (!name.empty()) {
    const int kind = GetAnswerType();
    // A range test on the kind values, so a kind inserted between check and text would be shifted
    // on the page too.
    const bool shifted = kind >= kAnswerCheck && kind <= kAnswerText;
    // These kinds flow their text inside the div and need its width to wrap. The others get their
    // size from the control's own attributes, so for horizontal text their div has no width.
    const bool fixed_box = kind == kAnswerRadio || kind == kAnswerCheck || IsMaskKind(kind);
    const bool vertical = document_->GetDefaultFont().vertical != 0;
    VRect r = GetRect();
    r.Normalize();
    PlacePageDiv(page, div,
                 {.units = PageUnits::kParentLevel, .shift_left = shifted ? 3 : 0, .shift_top = shifted ? 4 : 0});
    auto px = [this](int length) { return std::to_string(ToPagePixels(length, PageUnits::kParentLevel)) + "px"; };
    if (IsMaskKind(kind)) {
      const FONT_INFO& font = document_->GetDefaultFont();
      // The line height is the font size plus the extra for the line gap, both in tenths of a
      // point, converted to logical units and then to pixels.
      const int tenths = font.size + GetLineSpaceExtra(document_->GetLineGap(), font.size);
      const int pixels = GetCoordinates() != nullptr
                             ? GetCoordinates()->LPtoDPLength(GetCoordinates()->PointTenthsToLogical(tenths))
                             : tenths;
      page->SetStyle(div, "line-height", std::to_string(pixels) + "px");
    } else {
      page->RemoveStyle(div, "line-height");
    }
    if (vertical) {
      page->SetStyle(div, "writing-mode", "tb-rl");
      page->SetStyle(div, "width", px(r.Width()));
      if (fixed_box) page->SetStyle(div, "height", px(r.Height()));
    } else {
      if (fixed_box) {
        page->SetStyle(div, "width", px(r.Width()));
      } else {
        page->RemoveStyle(div, "width");
      }
      page->RemoveStyle(div, "writing-mode");
      page->RemoveStyle(div, "height");
    }
    if (kind == kAnswerMaskInput) {
      SetQuoted(ml, div, "TolvexCAI", "AT");
    } else if (kind == kAnswerMaskChoice) {
      SetQuoted(ml, div, "TolvexCAI", "AC");
    } else {
      ml->RemoveAttribute(div, "TolvexCAI");
    }
    WriteFontStyle(page, div);
    const FDScnAnswerC* first = answers.GetAt(0);
    // A nonzero status flag makes the page send the number of a choice, and zero its text. Without
    // answers the text is sent. The mask kinds use the flag of each blank's own answer instead.
    const int numbered = first != nullptr ? first->GetStatusFlag() : 0;
    switch (kind) {
      case kAnswerRadio:
      case kAnswerCheck:
        WriteChoiceInputs(page, div, kind, name, numbered);
        break;
      case kAnswerCombo:
      case kAnswerList:
      case kAnswerMultiList:
        // The difference is WriteSelect's mode: 0 for a combo, 1 for a list, 2 for a multiple
        // list. The three kinds have to keep consecutive values in this order.
        WriteSelect(page, div, kind - kAnswerCombo, name, choices_, numbered);
        break;
      case kAnswerLine:
        WriteTextInput(page, div, name, columns_ * 2, initial_text_);
        break;
      case kAnswerText:
        WriteTextArea(page, div, name);
        break;
      case kAnswerMaskChoice:
      case kAnswerMaskInput:
        WriteMaskInputs(page, div, kind, name, answers);
        break;
      case kAnswerApplet:
        WriteAppletElement(page, div, name);
        break;
      default:
        break;
    }
  }
  return DScnFrameC::WriteHtml(page);
}

// Writes a button and its text for each choice. The choices are laid out one at a time in a
// scratch copy of the document, which has the same font and wrap width, to learn where each one
// breaks; `document_` itself is not touched.
void DScnFrameAnswerC::WriteChoiceInputs(DHtmlObjC* page, TAG_NODE* div, int kind, const std::string& name,
                                         int numbered) {
  MLManagerC* ml = page->GetML();
  TAG_NODE* span = ml->InsertTag(div, "SPAN", -1, 1);
  WriteFontStyle(page, span);
  DocDataC scratch;
  scratch.SetMeasurer(&document_->GetMeasurer());
  scratch.CopyFrom(*document_);
  // Vertical text puts each choice on its own line even when the choices are set to stand in a
  // row.
  const bool line_per_choice = document_->GetDefaultFont().vertical != 0 || choices_in_row_ == 0;
  for (std::size_t i = 0; i < choices_.size(); ++i) {
    TAG_NODE* input = ml->InsertTag(span, "INPUT", -1, 0);
    SetQuoted(ml, input, "TYPE", kind == kAnswerRadio ? "radio" : "checkbox");
    // The buttons share one name, which is what makes a browser treat radio buttons as one group.
    SetQuoted(ml, input, "NAME", name);
    SetQuoted(ml, input, "VALUE", numbered != 0 ? std::to_string(i + 1) : choices_[i]);
    scratch.Empty();
    scratch.AppendText(choices_[i] + (line_per_choice ? "\n" : ""));
    scratch.Relayout();
    const std::vector<DOC_LINE>& lines = scratch.lines();
    for (std::size_t k = 0; k < lines.size(); ++k) {
      if (k > 0) {
        // The player's pages indent a wrapped choice's further lines past the button.
        TAG_NODE* spacer = ml->InsertTag(span, "img", -1, 0);
        SetQuoted(ml, spacer, "src", "../dmy.png");
        SetQuoted(ml, spacer, "dammy", "y");
      }
      // The breaks found by the layout are written out, so the page wraps a choice where the
      // editor does.
      ml->InsertText(span, LineText(scratch, lines[k]) + (line_per_choice ? "\n" : ""), 1, -1);
    }
  }
}

// `mode` is 0 for a drop-down, 1 for a list and 2 for a list with multiple selection; a drop-down
// shows one row whatever `rows_` says. With `numbered` set, the third choice has the value "3"
// instead of its text.
void DScnFrameAnswerC::WriteSelect(DHtmlObjC* page, TAG_NODE* parent, int mode, const std::string& name,
                                   const StringList& choices, int numbered) const {
  MLManagerC* ml = page->GetML();
  TAG_NODE* select = ml->InsertTag(parent, "SELECT", -1, 1);
  SetQuoted(ml, select, "NAME", name);
  SetQuoted(ml, select, "SIZE", std::to_string(mode == 0 ? 1 : rows_));
  WriteFontStyle(page, select);
  if (mode == 2) ml->SetAttribute(select, "MULTIPLE", 0, std::string(), 0);
  // Tests the file code inside the name that GetInputName builds. Blanks of a mask frame extend
  // the frame's name, so the same test covers them.
  if (StartsWith(name, "m_10_")) page->SetStyle(select, "vertical-align", "middle");
  for (std::size_t i = 0; i < choices.size(); ++i) {
    TAG_NODE* option = ml->InsertTag(select, "OPTION", -1, 1);
    SetQuoted(ml, option, "VALUE", numbered != 0 ? std::to_string(i + 1) : choices[i]);
    ml->InsertText(option, choices[i], 1, -1);
  }
}

void DScnFrameAnswerC::WriteTextInput(DHtmlObjC* page, TAG_NODE* parent, const std::string& name, int size,
                                      const std::string& value) const {
  MLManagerC* ml = page->GetML();
  TAG_NODE* input = ml->InsertTag(parent, "INPUT", -1, 0);
  SetQuoted(ml, input, "TYPE", "text");
  SetQuoted(ml, input, "NAME", name);
  SetQuoted(ml, input, "SIZE", std::to_string(size));
  SetQuoted(ml, input, "AUTOCOMPLETE", "OFF");
  SetQuoted(ml, input, "VALUE", value);
  WriteFontStyle(page, input);
  if (StartsWith(name, "m_9_")) page->SetStyle(input, "vertical-align", "middle");
  if (document_->GetDefaultFont().vertical != 0) {
    page->SetStyle(input, "writing-mode", "tb-rl");
  } else {
    page->RemoveStyle(input, "writing-mode");
    page->RemoveStyle(input, "width");
  }
}

void DScnFrameAnswerC::WriteTextArea(DHtmlObjC* page, TAG_NODE* div, const std::string& name) const {
  MLManagerC* ml = page->GetML();
  TAG_NODE* area = ml->InsertTag(div, "TEXTAREA", -1, 1);
  SetQuoted(ml, area, "WRAP", "soft");
  SetQuoted(ml, area, "ROWS", std::to_string(rows_));
  // COLS counts half-width characters while `columns_` counts full-width ones, hence the factor 2;
  // WriteHtml doubles the SIZE of a line input likewise.
  SetQuoted(ml, area, "COLS", std::to_string(columns_ * 2));
  SetQuoted(ml, area, "AUTOCOMPLETE", "OFF");
  SetQuoted(ml, area, "NAME", name);
  WriteFontStyle(page, area);
  if (document_->GetDefaultFont().vertical != 0) {
    page->SetStyle(area, "writing-mode", "tb-rl");
  } else {
    page->RemoveStyle(area, "writing-mode");
    page->RemoveStyle(area, "width");
  }
  std::string text = initial_text_;
  // Leaves "\n" as the one line break. Removing the byte cannot damage a double-byte character,
  // since CP932 trail bytes start at 0x40.
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  if (!text.empty()) ml->InsertText(area, text, 1, -1);
}

// Walks the document's parts in order, writing plain text as it comes and a control in place of
// each blank. `answers` holds this frame's run, so it is indexed from 0 by the blank's number and
// not by its place in the screen's list.
void DScnFrameAnswerC::WriteMaskInputs(DHtmlObjC* page, TAG_NODE* div, int kind, const std::string& name,
                                       const FDScnAnssC& answers) {
  MLManagerC* ml = page->GetML();
  const DocPartList& parts = document_->parts();
  // Every text area stands for one answer of the run, whether it writes a control or not, so
  // each blank's number is the place of its answer in the run.
  int blank = 0;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const DocPartsSuperC* part = parts[i].get();
    if (IsTextRun(part)) {
      const std::string& text = static_cast<const DocPartsTxC*>(part)->GetText();
      if (!text.empty()) ml->InsertText(div, text, 1, -1);
    } else if (IsStartMarker(part)) {
      const int id = static_cast<const DocPartsAreaC*>(part)->GetId();
      // The number is taken before the tests below, so an area that gets no control still uses up
      // its answer and later blanks keep theirs.
      const int number = blank++;
      const auto* area = dynamic_cast<const TXAreaDataC*>(document_->FindTextArea(id));
      std::string text;
      document_->GetRangeText(text, id);
      // An area that is no mask, has no choices or covers no text gets no control; the walk goes
      // on behind its start marker, and its text is written like the rest.
      if (area == nullptr || area->GetKind() != TXAreaDataC::kMask || area->GetChoices().empty() || text.empty()) {
        continue;
      }
      int width = area->GetInputWidth();
      if (width == -1) {
        // With no width set, the blank is as wide as the longest of the covered text and the
        // choices, rounded up to an even number of bytes so that it holds whole full-width
        // characters: 5 becomes 6, and 6 stays 6.
        std::size_t longest = text.size();
        for (const std::string& choice : area->GetChoices()) longest = std::max(longest, choice.size());
        width = static_cast<int>((longest + 1) / 2 * 2);
      }
      const std::string blank_name = name + "_" + std::to_string(number + 1);
      if (kind == kAnswerMaskChoice) {
        const FDScnAnswerC* answer = answers.GetAt(number);
        WriteSelect(page, div, 0, blank_name, area->GetChoices(), answer != nullptr ? answer->GetStatusFlag() : 0);
      } else {
        WriteTextInput(page, div, blank_name, width, std::string());
      }
      while (i + 1 < parts.size() && !IsEndMarker(parts[i + 1].get())) ++i;
      // The loop above stops before the end marker and this steps onto it, so the covered text is
      // not written. Otherwise the page would show the answer beside its blank.
      if (i + 1 < parts.size()) ++i;
    } else if (IsUnitOfKind(part, DocPartsUniC::kSeparator)) {
      ml->InsertTag(div, "HR", -1, 0);
    } else if (IsUnitOfKind(part, DocPartsUniC::kWrap)) {
      ml->InsertTag(div, "WBR", -1, 0);
    } else if (IsUnitOfKind(part, DocPartsUniC::kLineBreak)) {
      ml->InsertTag(div, "BR", -1, 0);
    }
  }
}

// Writes the program as an APPLET element, or as an object element when its code names a DLL.
// Place and size are first taken over from the frame's rectangle, since the applet's record may be
// older than the last move.
void DScnFrameAnswerC::WriteAppletElement(DHtmlObjC* page, TAG_NODE* div, const std::string& name) {
  MLManagerC* ml = page->GetML();
  const VRect r = GetRect();
  applet_.left = r.left;
  applet_.top = r.top;
  applet_.width = r.Width();
  applet_.height = r.Height();
  std::string inputs, outputs;
  BuildAppletVariableLists(applet_, inputs, outputs);
  const std::string& code = applet_.code;
  // The length test comes first because the subtraction would wrap around for a name shorter than
  // four bytes.
  const bool dll = code.size() >= 4 && EqualsNoCaseMb(std::string_view(code).substr(code.size() - 4), ".dll");
  TAG_NODE* program = nullptr;
  if (!dll) {
    program = ml->InsertTag(div, "APPLET", -1, 1);
    SetQuoted(ml, program, "CODEBASE", "../common");
    SetQuoted(ml, program, "CODE", code);
    if (applet_.useArchive != 0 && !applet_.archive.empty()) {
      SetQuoted(ml, program, "archive", AppletArchiveForPage(applet_.archive));
    }
    SetQuoted(ml, program, "WIDTH", std::to_string(applet_.width));
    SetQuoted(ml, program, "HEIGHT", std::to_string(applet_.height));
    SetQuoted(ml, program, "VSPACE", "0");
    SetQuoted(ml, program, "ALIGN", "middle");
    SetQuoted(ml, program, "NAME", name);
    SetQuoted(ml, program, "mayscript", "true");
    SetQuoted(ml, program, "Scriptable", "true");
    SetQuoted(ml, program, "TolvexCAI", "A");
  } else {
    // By characters: a trail byte 0x5C ("ソ") is no separator.
    const std::string title = GetPathFileName(code, false);
    program = ml->InsertTag(div, "object", -1, 1);
    SetQuoted(ml, program, "classid", "clsid:a399591c-0fd0-41f8-9d25-bd76f632415f");
    SetQuoted(ml, program, "name", name);
    SetQuoted(ml, program, "id", title);
    SetQuoted(ml, program, "vjscodebase", "./" + code + "#" + title);
    SetQuoted(ml, program, "width", std::to_string(applet_.width) + "px");
    SetQuoted(ml, program, "height", std::to_string(applet_.height) + "px");
    SetQuoted(ml, program, "vspace", "0");
    SetQuoted(ml, program, "align", "middle");
    SetQuoted(ml, program, "tolvexcai", "A");
  }
  // The variable lists are left out altogether when empty, so no attribute without a value reaches
  // the page.
  if (!inputs.empty()) SetQuoted(ml, program, "yelvo_in", inputs);
  if (!outputs.empty()) SetQuoted(ml, program, "yelvo_out", outputs);
  for (const DATA_UNIT& param : applet_.params) {
    TAG_NODE* node = ml->InsertTag(program, dll ? "param" : "PARAM", -1, 0);
    SetQuoted(ml, node, dll ? "name" : "NAME", param.name);
    SetQuoted(ml, node, dll ? "value" : "VALUE", param.value);
  }
}

// ---- Byte forms ---------------------------------------------------------------------------------

void DScnFrameAnswerC::WriteExpectedAnswers(ByteArrayC& bytes) const {
  std::shared_ptr<DScnObjC> control = GetControlObject();
  if (!control) return;
  FDScnAnssC list;
  std::unique_ptr<FDScnAnswerC> click;
  control->GetAnswers(list, click);
  const RunPlace place = FindRunPlace(this, &list);
  if (place.first < 0 || place.first >= list.GetCount()) return;
  // A run that the list cuts short writes only the lists there are, so the count always
  // announces what follows.
  const int count = std::min(place.count, list.GetCount() - place.first);
  bytes.AddBigEndian(4, static_cast<std::uint32_t>(count));
  for (int i = 0; i < count; ++i) {
    const FDScnExpAnssC* expected = list.GetAt(place.first + i)->GetExpectedList();
    // The layout is the number of items and then, per item, three flag bytes, a 4-byte value and
    // two strings. ReadExpectedAnswers reads the same order, so the two have to change together.
    bytes.AddBigEndian(4, static_cast<std::uint32_t>(expected->GetCount()));
    for (int k = 0; k < expected->GetCount(); ++k) {
      EXPANS_ITEM item;
      expected->GetAt(k, &item);
      bytes.Add(static_cast<std::uint8_t>(item.flag1));
      bytes.Add(static_cast<std::uint8_t>(item.flag2));
      bytes.Add(static_cast<std::uint8_t>(item.flag3));
      bytes.AddBigEndian(4, static_cast<std::uint32_t>(item.value));
      bytes.AddString(item.text1);
      bytes.AddString(item.text2);
    }
  }
}

// Reads what WriteExpectedAnswers wrote and leaves the cursor behind it. The result is false only
// when the leading count cannot be read; data that ends early gives the lists read so far.
bool DScnFrameAnswerC::ReadExpectedAnswers(std::int64_t& cursor, const ByteArrayC& bytes,
                                           std::vector<FDScnExpAnssC>& lists) {
  lists.clear();
  std::int32_t count = 0;
  if (!bytes.GetBigEndian(4, cursor, count)) return false;
  // The test on the cursor ends the loop with the data, so a count far larger than the bytes that
  // follow does not keep it running. A negative count gives no lists.
  for (std::int32_t i = 0; i < count && cursor < bytes.GetSize(); ++i) {
    FDScnExpAnssC list;
    const std::int32_t items = ReadInt(cursor, bytes);
    for (std::int32_t k = 0; k < items && cursor < bytes.GetSize(); ++k) {
      EXPANS_ITEM item;
      std::uint32_t flag = 0;
      bytes.GetBigEndian(1, cursor, flag);
      item.flag1 = static_cast<char>(flag);
      bytes.GetBigEndian(1, cursor, flag);
      item.flag2 = static_cast<char>(flag);
      bytes.GetBigEndian(1, cursor, flag);
      item.flag3 = static_cast<char>(flag);
      item.value = ReadInt(cursor, bytes);
      bytes.GetString(cursor, item.text1);
      bytes.GetString(cursor, item.text2);
      list.InsertAt(-1, &item);
    }
    lists.push_back(std::move(list));
  }
  return true;
}

// Replaces the expected answers of this frame's run, which may grow or shrink. With a run of 2 and
// 3 lists, the first two columns keep their status and format, the third is new with just the code
// of `kind`, then 2 columns are deleted and 3 inserted at the same place. Answers of later frames
// move along, still matching the walk once the document has the new number of blanks.
void DScnFrameAnswerC::ReplaceRunExpected(int kind, const std::vector<FDScnExpAnssC>& lists) {
  std::shared_ptr<DScnObjC> control = GetControlObject();
  if (!control) return;
  FDScnAnssC list;
  std::unique_ptr<FDScnAnswerC> click;
  control->GetAnswers(list, click);
  const RunPlace place = FindRunPlace(this, &list);
  if (place.first < 0) return;
  FDScnAnssC run;
  for (std::size_t i = 0; i < lists.size(); ++i) {
    const int old = static_cast<int>(i) < place.count ? place.first + static_cast<int>(i) : -1;
    FDScnAnswerC column;
    if (const FDScnAnswerC* kept = old >= 0 ? list.GetAt(old) : nullptr) {
      column = *kept;
    } else {
      column.FormatPtr()->form_code = AnswerKindToFileCode(kind);
    }
    column.SetExpectedList(lists[i]);
    run.AddCopy(&column);
  }
  // Deleting comes before inserting, so that `first` and `count` still describe the old run when
  // they are used.
  control->DeleteAnswers(place.first, place.count);
  control->InsertAnswers(place.first, &run);
}

// Writes the frame as one self-contained block: total length, frame kind, the base class's bytes,
// then the answer's own settings with its expected answers. Both parts are built in buffers of
// their own because the length at the front depends on them.
void DScnFrameAnswerC::WriteFrameBytes(ByteArrayC& bytes) const {
  ByteArrayC block;
  DScnFrameC::WriteFrameBytes(block);
  ByteArrayC body;
  body.AddBigEndian(4, static_cast<std::uint32_t>(GetAnswerType()));
  body.AddBigEndian(4, static_cast<std::uint32_t>(choices_.size()));
  for (const std::string& choice : choices_) body.AddString(choice);
  body.AddBigEndian(4, static_cast<std::uint32_t>(rows_));
  body.AddBigEndian(4, static_cast<std::uint32_t>(columns_));
  body.AddString(initial_text_);
  body.Add(choices_in_row_ != 0 ? 1 : 0);
  ByteArrayC part;
  font_.Write(part);
  body.Append(part);
  document_->WriteBytes(part);
  body.Append(part);
  applet_.WriteBytes(body);
  WriteExpectedAnswers(body);
  bytes.RemoveAll();
  // The length counts itself and the kind word, hence the 8: a base block of 40 bytes and a body
  // of 100 give 148.
  bytes.AddBigEndian(4, static_cast<std::uint32_t>(8 + block.GetSize() + body.GetSize()));
  bytes.AddBigEndian(4, static_cast<std::uint32_t>(kFrameAnswer));
  bytes.Append(block);
  bytes.Append(body);
}

// Stores what RestoreState needs to undo a change. The answer kind leads the properties form and
// selects what follows: place and size in characters, the expected answers with the document, or
// the applet's record. A kind outside these groups stores nothing more.
void DScnFrameAnswerC::SaveState(int aspect, ByteArrayC& bytes) const {
  DScnFrameC::SaveState(aspect, bytes);
  switch (aspect) {
    case kUndoProperties: {
      const int kind = GetAnswerType();
      bytes.AddBigEndian(4, static_cast<std::uint32_t>(kind));
      if (kind >= kAnswerRadio && kind <= kAnswerText) {
        const VRect r = GetRect();
        // RestoreState reads the four values in this same order. Width and height are not stored,
        // as they follow from columns, rows and font.
        for (int value : {r.left, r.top, columns_, rows_}) bytes.AddBigEndian(4, static_cast<std::uint32_t>(value));
      } else if (IsMaskKind(kind)) {
        WriteExpectedAnswers(bytes);
        ByteArrayC document;
        document_->WriteBytes(document);
        bytes.Append(document);
      } else if (kind == kAnswerApplet) {
        // The method is const, so the frame's present rectangle goes into a copy of the record and
        // not into `applet_`.
        APPLET_INFO copy = applet_;
        const VRect r = GetRect();
        copy.left = r.left;
        copy.top = r.top;
        copy.width = r.Width();
        copy.height = r.Height();
        copy.WriteBytes(bytes);
      }
      break;
    }
    case kUndoTextFormat: {
      ByteArrayC font;
      document_->GetDefaultFont().Write(font);
      bytes.Append(font);
      break;
    }
    default:
      break;
  }
}

// Returns 1 once the state is applied and 0 when the bytes cannot be read. What to restore is
// chosen by the kind stored in the bytes, not by the frame's present kind.
int DScnFrameAnswerC::RestoreState(VScreenC* view, int aspect, const ByteArrayC& bytes) {
  if (aspect != kUndoProperties && aspect != kUndoTextFormat) return DScnFrameC::RestoreState(view, aspect, bytes);
  std::int64_t cursor = 0;
  if (aspect == kUndoTextFormat) {
    FONT_INFO font;
    if (!font.Read(cursor, bytes)) return 0;
    SetFontInfo(FONT_FULL, font);
    // A new font changes the room the control needs, so the frame is measured again after the font
    // is set.
    FitToContent(view);
  } else {
    std::int32_t kind = 0;
    if (!bytes.GetBigEndian(4, cursor, kind)) return 0;
    if (kind >= kAnswerRadio && kind <= kAnswerText) {
      const int left = ReadInt(cursor, bytes);
      const int top = ReadInt(cursor, bytes);
      const int columns = ReadInt(cursor, bytes);
      const int rows = ReadInt(cursor, bytes);
      // The size in characters is set before the fit, which computes the rectangle from it.
      SetInputSize(&rows, &columns);
      OnMove(view, left, top);
      FitToContent(view);
    } else if (IsMaskKind(kind)) {
      std::vector<FDScnExpAnssC> lists;
      ReadExpectedAnswers(cursor, bytes, lists);
      // The document is read into a local object first, so that unreadable bytes leave both the
      // frame's text and its expected answers as they were.
      DocDataC restored;
      restored.SetMeasurer(&document_->GetMeasurer());
      restored.SetCoord(GetCoordinates());
      if (!restored.ReadBytes(cursor, bytes)) return 0;
      // The run follows the blanks of the document being left, so it is replaced first.
      ReplaceRunExpected(kind, lists);
      document_->CopyFrom(restored);
      // Set again after the copy, as in the constructor, so that the document hangs from this
      // frame's coordinates, and before the layout, which comes next.
      document_->SetCoord(GetCoordinates());
      document_->Relayout();
      MarkScreenModified();
    } else if (kind == kAnswerApplet) {
      APPLET_INFO applet;
      // Read into a local record, so a failure leaves the present applet settings untouched.
      if (!applet.ReadBytes(cursor, bytes)) return 0;
      applet_ = std::move(applet);
      const VRect r = AppletRecordRect(applet_.left, applet_.top, applet_.width, applet_.height);
      OnSetRect(view, r.left, r.top, r.right, r.bottom);
      MarkScreenModified();
    }
  }
  if (view != nullptr && GetLayout() != nullptr) GetLayout()->UpdateOutline(view);
  return 1;
}

// Registers how a frame list makes a frame of the kind kFrameAnswer. It has to run before such a
// frame is made through the list, for instance from a hint.
void RegisterAnswerFrameKind() {
  DScnFrameManC::SetKindMaker(kFrameAnswer, [](VScreenC* view, DScnFrameManC* list, FRAME_HINT_BASE* hint) {
    return std::unique_ptr<DScnFrameC>(std::make_unique<DScnFrameAnswerC>(view, list, hint));
  });
}
