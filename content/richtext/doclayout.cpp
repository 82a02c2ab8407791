// Layout of a rich-text document into lines, the geometric questions of editing, and the drawing
// objects of a paint.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "content/richtext/docdata.h"
#include "content/richtext/docmeasure.h"
#include "core/layoutcalc.h"
#include "core/vcoord.h"
#include "platform/muldiv.h"
#include "platform/text/cp932.h"

namespace {

// Gives null for a null pointer or for a part that is no text run, so callers can test and cast in
// one step. The overload below does the same for parts that are to be changed.
const DocPartsTxC* AsText(const DocPartsSuperC* part) {
  return IsTextRun(part) ? static_cast<const DocPartsTxC*>(part) : nullptr;
}
DocPartsTxC* AsText(DocPartsSuperC* part) {
  return IsTextRun(part) ? static_cast<DocPartsTxC*>(part) : nullptr;
}
// Null in, null out: the kind is asked before the static cast, so a marker or a text run is never
// read as a unit.
const DocPartsUniC* AsUnit(const DocPartsSuperC* part) {
  return part && part->GetKind() == DocPartsSuperC::kUnit ? static_cast<const DocPartsUniC*>(part)
                                                           : nullptr;
}
DocPartsUniC* AsUnit(DocPartsSuperC* part) {
  return part && part->GetKind() == DocPartsSuperC::kUnit ? static_cast<DocPartsUniC*>(part) : nullptr;
}

// Sizes beyond any real font (damaged data can bring any value) are laid out at this size, so
// that heights and widths stay far inside the range of int.
constexpr int kMaxLayoutSize = 100000;

// Formats are merged field by field into a running font, so this is called again after a merge
// that may bring a new size. A negative size becomes 0.
void ClampSize(FONT_INFO& font) { font.size = std::clamp(font.size, 0, kMaxLayoutSize); }

int ClampToInt(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); }

// Widths, x positions and the wrap width are held within this many layout units (far beyond any
// frame), so that the sums of a line's positions and a font's height never leave the int range.
constexpr std::int64_t kMaxExtent = std::int64_t{1} << 26;

// Takes 64 bits so that callers can add two positions first and clamp the exact sum afterwards.
// Adding in int and clamping later would come too late.
int ClampExtent(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, -kMaxExtent, kMaxExtent)); }

// These units belong to the line they end, as its last part. BuildLineRecords closes the line
// after counting them.
bool IsLineEndingUnit(const DocPartsSuperC* part) {
  return IsUnitOfKind(part, DocPartsUniC::kSeparator) || IsUnitOfKind(part, DocPartsUniC::kWrap) ||
         IsUnitOfKind(part, DocPartsUniC::kLineBreak);
}

// The gap a font of `size` tenths of a point leaves between lines when the document asks for none.
int SmallGap(int size) {
  // The gap is an eighth of the font's pixel height in whole pixels, turned back into tenths of a
  // point at 7.5 per pixel. Size 120 is 12 points or 16 pixels, which gives 2 pixels and so 15;
  // size 50 is 7 pixels and gives no gap.
  const int pixels = MulDiv(static_cast<int>(std::lround(size * 0.1)), 96, 72);
  return static_cast<int>((pixels >> 3) * 7.5 + 0.5);
}

// A line with ruby needs half the font's height on top of the text: size 120 becomes 180.
int RubyHeight(int size) { return static_cast<int>(std::lround(size * 1.5)); }

// Extra line height for the inputs of mask areas: 5 pixels for a choice list, 7 for an input
// field, at 96 dpi in tenths of a point.
constexpr int kListInputExtra = 38;   // MulDiv(5, 720, 96)
constexpr int kFieldInputExtra = 53;  // MulDiv(7, 720, 96)

// The result is null both when the list has no entry for the id and when the entry is of another
// type, so an area without an attribute has to be expected by the callers.
const TXAreaDataC* AreaAttribute(const AreaManC& areas, int id) {
  return dynamic_cast<const TXAreaDataC*>(areas.FindAreaData(id));
}

// Appends an object before the first one of a greater kind.
void InsertDrawObject(DrawObjList& list, std::unique_ptr<DPDrawObjC> obj) {
  // The comparison is strict, so objects of the same kind keep the order in which they were made.
  // It relies on the list being sorted by kind already, which holds as long as objects enter it
  // through here.
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& o) { return o->kind > obj->kind; });
  list.insert(it, std::move(obj));
}

}  // namespace

// ---- Layout -------------------------------------------------------------------------------------

void DocDataC::Relayout() {
  // The order matters: LayoutParts inserts and removes parts, while the line records store part
  // indexes and add up run widths. Records built earlier would point at the wrong parts.
  LayoutParts();
  BuildLineRecords();
}

// Places the runs along their lines and puts a wrap unit wherever a line overflows. The part list
// itself is changed, so an index or a part pointer held from before may be stale afterwards.
// Without a coordinate object nothing can be measured and the parts stay as they are.
void DocDataC::LayoutParts() {
  if (coord_ == nullptr) return;
  // The wraps of the last layout go first, so that runs split by them can be joined and broken
  // anew for the present width. Walking backwards keeps the indexes still to be visited valid
  // while parts are removed.
  for (int i = static_cast<int>(parts_.size()) - 1; i >= 0; --i) {
    const DocPartsSuperC* p = parts_[static_cast<std::size_t>(i)].get();
    const DocPartsTxC* run = AsText(p);
    if (IsUnitOfKind(p, DocPartsUniC::kWrap) || (run && run->GetText().empty())) RemovePartAt(i);
  }
  // Formats without effect are dropped before merging, because such a unit between two runs would
  // keep them apart.
  DropRedundantFormats();
  MergeParts();

  FONT_INFO font = default_font_;
  ClampSize(font);
  // Here x is the place on the current line where the next run starts, and pos counts the
  // document's characters up to part i. The two advance separately: a wrap sets x back to 0 but
  // leaves the count going.
  int x = 0;
  int pos = 0;
  const DocPartsAreaC* open = nullptr;  // start marker of the open area
  int open_pos = 0;
  std::vector<DocPartsTxC*> area_runs;
  int area_width = 0;
  std::size_t i = 0;
  while (i < parts_.size()) {
    DocPartsSuperC* p = parts_[i].get();
    if (DocPartsTxC* run = AsText(p)) {
      // In input box mode a run inside an area becomes one control and is never broken. Its width
      // is known now, but its x must wait for the end marker, when the width of the whole area
      // decides whether it still fits on this line.
      if (open != nullptr && input_box_mode_) {
        run->SetWidth(InputControlWidth(*run, open->GetId(), font));
        area_runs.push_back(run);
        area_width = ClampExtent(static_cast<std::int64_t>(area_width) + run->width());
        pos += PartCharLength(run);
        ++i;
      } else {
        const int next = WrapTextPart(static_cast<int>(i), font, x);
        // When the whole run was pushed to the next line, the returned index is that of a wrap at
        // or before i. The run is then not counted yet: the walk resumes at the wrap and meets the
        // run a second time, with x at 0.
        if (next > static_cast<int>(i)) pos += PartCharLength(parts_[i].get());
        i = static_cast<std::size_t>(next);
      }
      continue;
    }
    if (IsStartMarker(p)) {
      open = static_cast<const DocPartsAreaC*>(p);
      open_pos = pos;
      if (input_box_mode_) {
        area_runs.clear();
        area_width = 0;
      }
      ++i;
      continue;
    }
    if (IsEndMarker(p)) {
      if (open != nullptr) {
        const int id = open->GetId();
        // The range in the area list is rewritten from the markers on each layout, running from
        // the count at the start marker to the count at the end marker.
        areas_.SetAreaRange(id, open_pos, pos);
        if (input_box_mode_ && wrap_width_ > 0) {
          bool alone_too_wide = false;
          // The area moves as a whole. With a wrap width of 300 and x at 250, an area 80 wide
          // would reach 330, so a wrap goes in front of its start marker, its runs begin at 0 and
          // x ends at 80.
          if (static_cast<std::int64_t>(x) + area_width > wrap_width_) {
            if (x > 0) {
              const int start = IndexOf(open);
              InsertPartAtIndex(start, std::make_unique<DocPartsUniC>(DocPartsUniC::kWrap));
              ++i;  // the end marker moved one on
            }
            x = 0;
            // An area wider than a full line overflows even when it has one to itself, so it gets
            // a wrap behind it too. A wrap or line break that already follows does that job, and a
            // second one would leave an empty line.
            if (area_width > wrap_width_) {
              alone_too_wide = true;
              const DocPartsSuperC* after = PartPtr(static_cast<int>(i) + 1);
              if (!IsUnitOfKind(after, DocPartsUniC::kWrap) && !IsUnitOfKind(after, DocPartsUniC::kLineBreak)) {
                InsertPartAtIndex(static_cast<int>(i) + 1, std::make_unique<DocPartsUniC>(DocPartsUniC::kWrap));
              }
            }
          }
          // The runs of the area stand side by side from x, now that the line they belong to is
          // settled.
          for (DocPartsTxC* run : area_runs) {
            run->SetX(x);
            x = ClampExtent(static_cast<std::int64_t>(x) + run->width());
          }
          // What follows starts on the line after the wrap.
          if (alone_too_wide) x = 0;
        } else if (input_box_mode_) {
          // Without a wrap width the area simply continues the line.
          for (DocPartsTxC* run : area_runs) {
            run->SetX(x);
            x = ClampExtent(static_cast<std::int64_t>(x) + run->width());
          }
        }
        open = nullptr;
      }
      ++i;
      continue;
    }
    // A unit.
    if (open != nullptr && input_box_mode_) {
      // Units inside an area have no place among input controls and are taken out of the document.
      // The index stays, since the next part has moved into this place.
      RemovePartAt(static_cast<int>(i));
      continue;
    }
    const DocPartsUniC* unit = AsUnit(p);
    if (unit->GetUnitKind() == DocPartsUniC::kFormat) {
      // The unit changes just the fields named in its mask; the rest of the font carries on from
      // before.
      font.CopyMasked(unit->GetMask(), &unit->GetFontInfo());
      ClampSize(font);
    } else if (unit->GetUnitKind() == DocPartsUniC::kSeparator || unit->GetUnitKind() == DocPartsUniC::kLineBreak) {
      // A wrap is not listed here because x is already 0 when the walk meets one: WrapTextPart and
      // the branch for too wide areas reset it themselves.
      x = 0;
    }
    pos += PartCharLength(unit);
    ++i;
  }
}

// Compares the running font before and after each format unit and drops the unit if nothing
// changes. With a default size of 120, a unit setting 120 goes, one setting 160 stays, and a later
// one setting 120 stays as well because it now changes something.
void DocDataC::DropRedundantFormats() {
  FONT_INFO running = default_font_;
  std::size_t i = 0;
  while (i < parts_.size()) {
    const DocPartsUniC* unit = AsUnit(parts_[i].get());
    if (unit && unit->GetUnitKind() == DocPartsUniC::kFormat) {
      FONT_INFO copy = running;
      // Vertical writing is left out of the comparison, so a unit that differs in this alone
      // counts as redundant.
      copy.CopyMasked(unit->GetMask() & ~FONT_VERTICAL, &unit->GetFontInfo());
      if (copy.Compare(running) == 0) {
        parts_.erase(parts_.begin() + static_cast<std::ptrdiff_t>(i));
        continue;
      }
      running = copy;
    }
    ++i;
  }
}

// Joins neighbours until no pair handled by the first loop is left: text with text, format with
// format, and the two markers of an empty area. After a join the index stays, so the joined part
// is compared with its new neighbour and a row of runs ends up as one.
void DocDataC::MergeParts() {
  std::size_t i = 0;
  while (i + 1 < parts_.size()) {
    DocPartsSuperC* a = parts_[i].get();
    DocPartsSuperC* b = parts_[i + 1].get();
    if (IsTextRun(a) && IsTextRun(b)) {
      AsText(a)->MutableText() += AsText(b)->GetText();
      parts_.erase(parts_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
      continue;
    }
    if (IsStartMarker(a) && IsEndMarker(b)) {
      // An empty area loses its markers; its entry stays in the list.
      parts_.erase(parts_.begin() + static_cast<std::ptrdiff_t>(i), parts_.begin() + static_cast<std::ptrdiff_t>(i) + 2);
      // Removing the pair brings the parts before and after it together. One step back lets them
      // be joined too: in text, start, end, text, the two texts become one run.
      if (i > 0) --i;
      continue;
    }
    if (IsFormatUnit(a) && IsFormatUnit(b)) {
      DocPartsUniC* first = AsUnit(a);
      const DocPartsUniC* second = AsUnit(b);
      // The later unit wins where both set a field, and the joined mask covers the fields of both,
      // so the text behind them sees the same font as before.
      FONT_INFO font = first->GetFontInfo();
      font.CopyMasked(second->GetMask(), &second->GetFontInfo());
      first->SetFont(first->GetMask() | second->GetMask(), font);
      parts_.erase(parts_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
      continue;
    }
    ++i;
  }
  // Vertical writing belongs to the document: no unit sets it.
  i = 0;
  while (i < parts_.size()) {
    DocPartsUniC* unit = AsUnit(parts_[i].get());
    if (unit && unit->GetUnitKind() == DocPartsUniC::kFormat) {
      unit->MutableFontInfo().vertical = default_font_.vertical;
      unit->SetMask(unit->GetMask() & ~FONT_VERTICAL);
      // A unit whose mask held nothing but vertical writing now sets nothing and is removed.
      if (unit->GetMask() == 0) {
        parts_.erase(parts_.begin() + static_cast<std::ptrdiff_t>(i));
        continue;
      }
    }
    ++i;
  }
}

// Places the run at x, splitting it where the line is full, and returns the index at which
// LayoutParts goes on: the next part if the run fitted, otherwise the wrap just inserted. x is
// moved behind the run, or set to 0 after a wrap. The part at index must be a text run and the
// coordinate object must be set.
int DocDataC::WrapTextPart(int index, const FONT_INFO& font, int& x) {
  DocPartsTxC* run = AsText(PartPtr(index));
  run->SetX(x);
  // A copy, because the run is shortened below while the rest is still taken from the full text.
  const std::string text = run->GetText();
  if (text.empty()) {
    run->SetWidth(0);
    return index + 1;
  }
  const DocMeasurerC& measurer = GetMeasurer();
  if (wrap_width_ <= 0) {
    // Nothing wraps: the width of the whole run is all that is needed.
    run->SetWidth(ClampExtent(measurer.TextWidth(*coord_, text, font)));
    x = ClampExtent(static_cast<std::int64_t>(x) + run->width());
    return index + 1;
  }
  int previous = 0;
  int chars = 0;
  // Every prefix is measured as a whole, so that kerning and rounding are those of the text as
  // drawn; the measurer gives them in one call, as far as this line needs them.
  const std::int64_t room = static_cast<std::int64_t>(wrap_width_) - x;
  std::vector<int> prefixes;
  // Widths are clamped to kMaxExtent, so with that much room or more no prefix can overflow. The
  // limit is then lifted, which lets the measurer go through the whole text.
  measurer.PrefixWidths(*coord_, text, font, room >= kMaxExtent ? INT64_MAX : room, prefixes);
  for (std::size_t pos = 0; pos < text.size();) {
    // Steps by whole characters, so a two-byte character is never split between lines. The minimum
    // keeps a last character cut short from reaching beyond the text.
    const std::size_t next = std::min(pos + static_cast<std::size_t>(CharSizeAt(text, pos)), text.size());
    ++chars;
    const std::size_t at = static_cast<std::size_t>(chars - 1);
    // The measurer may stop once the room is used up; a prefix it did not deliver is measured
    // singly.
    const int width = ClampExtent(at < prefixes.size() ? prefixes[at] : measurer.TextWidth(*coord_, text.substr(0, next), font));
    // A first character at x 0 is accepted even if it is too wide. Otherwise a very narrow frame
    // would wrap for ever without placing anything. With a wrap width of 100, x at 70 and prefixes
    // of 20 and 40, one character fits (90) and the second (110) starts the next line.
    if (static_cast<std::int64_t>(x) + width > wrap_width_ && (chars > 1 || x > 0)) {
      x = 0;
      if (pos > 0) {
        run->SetWidth(previous);
        // The rest goes in directly behind the run, then the wrap at the same index, which gives
        // run, wrap, rest. The pointer to the run survives both insertions since the list holds
        // the parts by pointer.
        parts_.insert(parts_.begin() + index + 1, std::make_unique<DocPartsTxC>(text.substr(pos)));
        run->MutableText().resize(pos);
        const DocPartsSuperC* wrap =
            InsertPartAtIndex(index + 1, std::make_unique<DocPartsUniC>(DocPartsUniC::kWrap));
        return IndexOf(wrap);
      }
      // Not even the first character fits behind what stands on the line: the whole run moves
      // to the next line, together with the formats and area openings right before it.
      const DocPartsSuperC* wrap = InsertPartAtIndex(index, std::make_unique<DocPartsUniC>(DocPartsUniC::kWrap));
      // The wrap is looked up because it may stand further forward than the index asked for.
      return IndexOf(wrap);
    }
    previous = width;
    pos = next;
  }
  run->SetWidth(previous);
  x = ClampExtent(static_cast<std::int64_t>(x) + previous);
  return index + 1;
}

// Gives the width of the control that replaces a run. The sign of the area's input width picks the
// sort: zero or more is a field of that many columns, negative a choice list. An area without an
// attribute takes the width of its text.
int DocDataC::InputControlWidth(const DocPartsTxC& run, int area_id, const FONT_INFO& font) const {
  const DocMeasurerC& measurer = GetMeasurer();
  const int text_width = ClampExtent(measurer.TextWidth(*coord_, run.GetText(), font));
  const TXAreaDataC* attribute = AreaAttribute(areas_, area_id);
  if (attribute == nullptr) return text_width;
  const int columns = attribute->GetInputWidth();
  if (columns >= 0) {
    // One column is as wide as a space, with one column to spare and 7 for the border: 10 columns
    // with a space of 8 give 11 * 8 + 7 = 95.
    return ClampExtent((static_cast<std::int64_t>(columns) + 1) * measurer.TextWidth(*coord_, " ", font) + 7);
  }
  int widest = text_width;
  for (const std::string& choice : attribute->GetChoices()) {
    widest = std::max(widest, ClampExtent(measurer.TextWidth(*coord_, choice, font)));
  }
  // The list must hold its widest choice or the present text, beside a scroll bar: a widest entry
  // of 80 and a scroll bar of 17 give 80 + 17 + 11 = 108.
  return ClampExtent(static_cast<std::int64_t>(widest) + measurer.ScrollBarWidth() + 11);
}

// Cuts the laid-out parts into line records. Heights and gaps are in tenths of a point, while
// offsets and widths are in the units of the runs. A record is opened by the first part after a
// closed line and notes the font in force there, so that a line can later be measured without
// walking the document from its start.
void DocDataC::BuildLineRecords() {
  lines_.clear();
  FONT_INFO running = default_font_;
  ClampSize(running);
  const int document_gap = GetLineSpaceExtra(line_gap_, running.size);
  // With no spacing asked for by the document, each line's gap follows its largest font instead of
  // being the same throughout.
  const bool free_gap = document_gap == 0;
  const int base_gap = free_gap ? SmallGap(running.size) : document_gap;
  const int input_gap = SmallGap(running.size);

  DOC_LINE line;
  bool open = false;
  // Stays set when a line closes, so an area with ruby that wraps keeps the raised height on its
  // next line.
  bool ruby = false;
  int input_extra = 0;
  int pos = 0;
  int next_index_in_paragraph = 0;

  // Closes the record at last_part. pos must already include that part, because the character
  // count is taken from it.
  auto finish = [&](int end_kind, int last_part) {
    line.end_kind = end_kind;
    line.char_count = pos - line.first_pos;
    line.part_count = last_part - line.first_part + 1;
    std::int64_t text_width = 0;
    for (int k = line.first_part; k <= last_part; ++k) {
      if (const DocPartsTxC* run = AsText(PartPtr(k))) text_width += run->width();
    }
    line.x_offset = 0;
    const std::int64_t wrap = ClampExtent(wrap_width_);
    if (wrap > 0) {
      if (default_font_.align == 1) {
        // Centred text gets half the free room: 200 wide in 300 starts at 50. Aligned to the far
        // side it starts at 99, one unit short of the edge. Text wider than the line starts at 0
        // rather than at a negative offset.
        line.x_offset = ClampExtent(std::max<std::int64_t>((wrap - text_width) / 2, 0));
      } else if (default_font_.align == 2) {
        line.x_offset = text_width >= wrap ? 0 : ClampExtent(wrap - text_width - 1);
      }
    }
    int height = line.height;
    if (end_kind == DOC_LINE::kLast && height == 0) height = running.size;
    // From here on the height includes the gap. A line with an input field in a 120 font gets 53 +
    // 15 = 68 as its gap and is 188 high; other lines in input box mode have no gap if the
    // document asks for none.
    if (input_box_mode_ && input_extra > 0) {
      line.gap = input_extra + input_gap;
      line.height = height + line.gap;
    } else if (input_box_mode_ && free_gap) {
      line.gap = 0;
      line.height = height;
    } else {
      line.height = height + line.gap;
    }
    lines_.push_back(line);
    // Counts the pieces of a wrapped paragraph; any other kind of ending starts again at 0.
    next_index_in_paragraph = end_kind == DOC_LINE::kEndsWithWrap ? line.index_in_paragraph + 1 : 0;
    input_extra = 0;
    open = false;
  };

  const int count = static_cast<int>(parts_.size());
  for (int k = 0; k < count; ++k) {
    const DocPartsSuperC* p = PartPtr(k);
    if (!open) {
      line = DOC_LINE();
      line.font = running;
      line.first_pos = pos;
      line.first_part = k;
      line.height = ruby ? RubyHeight(running.size) : running.size;
      line.gap = base_gap;
      line.index_in_paragraph = next_index_in_paragraph;
      open = true;
    }
    if (IsFormatUnit(p)) {
      const DocPartsUniC* unit = AsUnit(p);
      running.CopyMasked(unit->GetMask(), &unit->GetFontInfo());
      running.vertical = default_font_.vertical;
      ClampSize(running);
      // The size now in effect: a unit's own size field is stale unless the unit sets it.
      line.height = std::max(line.height, ruby ? RubyHeight(running.size) : running.size);
      if (free_gap) line.gap = std::max(line.gap, SmallGap(running.size));
    } else if (p->GetKind() == DocPartsSuperC::kAreaMarker) {
      const DocPartsAreaC* marker = static_cast<const DocPartsAreaC*>(p);
      const TXAreaDataC* attribute = marker->IsStart() ? AreaAttribute(areas_, marker->GetId()) : nullptr;
      // An end marker has no attribute here, which is what switches the ruby height off again.
      ruby = attribute != nullptr && attribute->GetKind() == TXAreaDataC::kRuby;
      if (ruby) line.height = std::max(line.height, RubyHeight(running.size));
      if (input_box_mode_ && attribute != nullptr && attribute->GetKind() == TXAreaDataC::kMask) {
        input_extra = std::max(input_extra, attribute->GetInputWidth() < 0 ? kListInputExtra : kFieldInputExtra);
      }
    }
    pos += PartCharLength(p);
    if (IsLineEndingUnit(p)) {
      // The wrap or break itself is the last part of the line it ends.
      finish(IsUnitOfKind(p, DocPartsUniC::kWrap) ? DOC_LINE::kEndsWithWrap : DOC_LINE::kEndsWithBreak, k);
    } else if (IsUnitOfKind(PartPtr(k + 1), DocPartsUniC::kSeparator)) {
      // A separator stands on a line of its own, so the line before it is closed early. This is
      // tested only if the part did not end the line itself, or the line would be closed twice.
      finish(DOC_LINE::kBeforeSeparator, k);
    }
  }
  if (open) finish(DOC_LINE::kLast, count - 1);
}

// ---- Geometry -----------------------------------------------------------------------------------

int DocDataC::TenthsToPixels(std::int64_t tenths) const {
  // Without a coordinate object the tenths come back unconverted, just clamped to int.
  const int t = ClampToInt(tenths);
  if (coord_ == nullptr) return t;
  return coord_->LPtoDPLength(coord_->PointTenthsToLogical(t));
}

// Adds in 64 bits, since many tall lines can exceed int. An index equal to the number of lines
// gives the height of them all.
std::int64_t DocDataC::LineTop(int index) const {
  std::int64_t t = 0;
  for (int i = 0; i < index && i < static_cast<int>(lines_.size()); ++i) {
    t += lines_[static_cast<std::size_t>(i)].height;
  }
  return t;
}

// Gives one width per character of the line's text runs. Markers and units add no entry, so the
// list can be shorter than the line's character count and callers must check their index against
// it.
void DocDataC::GetLineCharWidths(const DOC_LINE& line, std::vector<int>& widths) const {
  widths.clear();
  if (coord_ == nullptr) return;
  const DocMeasurerC& measurer = GetMeasurer();
  // Starts from the font noted when the line was opened and applies the formats on the line again,
  // as the layout did.
  FONT_INFO font = line.font;
  std::vector<int> run_widths;
  for (int k = line.first_part; k < line.first_part + line.part_count; ++k) {
    const DocPartsSuperC* p = PartPtr(k);
    if (const DocPartsTxC* run = AsText(p)) {
      measurer.CharWidths(*coord_, run->GetText(), font, run_widths);
      // Exactly one width per character, whatever the measurer gave.
      run_widths.resize(static_cast<std::size_t>(CountChars(run->GetText())), 0);
      widths.insert(widths.end(), run_widths.begin(), run_widths.end());
    } else if (IsFormatUnit(p)) {
      const DocPartsUniC* unit = AsUnit(p);
      font.CopyMasked(unit->GetMask(), &unit->GetFontInfo());
      ClampSize(font);
    }
  }
}

// The result may equal the number of lines: this is the empty line behind a final line break,
// which has no record. Callers must test for it before using the result as an index.
int DocDataC::LineOfChar(int pos) const {
  if (lines_.empty()) return 0;
  if (pos < 0) pos = 0;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const DOC_LINE& l = lines_[i];
    // A position on the border of two lines belongs to the later one: with 5 characters on the
    // first line, position 5 is on the second.
    if (pos >= l.first_pos && pos < l.first_pos + l.char_count) return static_cast<int>(i);
  }
  const int count = static_cast<int>(lines_.size());
  return lines_.back().end_kind == DOC_LINE::kEndsWithBreak ? count : count - 1;
}

// Finds the character under x on a line. With nearest set, a hit in the right half gives the
// position behind the character, as a caret needs it: for two characters 10 wide and x at 16, the
// result is 2 instead of 1.
int DocDataC::CharAtX(int line, int x, bool nearest) const {
  if (lines_.empty()) return 0;
  if (x < 0) x = 0;
  const int count = static_cast<int>(lines_.size());
  const int last = lines_.back().end_kind == DOC_LINE::kEndsWithBreak ? count : count - 1;
  line = std::clamp(line, 0, last);
  // The empty line after a final break holds just the end of the document.
  if (line == count) return GetTotal();
  const DOC_LINE& l = lines_[static_cast<std::size_t>(line)];
  std::vector<int> widths;
  GetLineCharWidths(l, widths);
  std::int64_t left = l.x_offset;
  for (std::size_t k = 0; k < widths.size(); ++k) {
    const std::int64_t w = widths[k];
    if (x >= left && x < left + w) {
      const bool right_half = nearest && 2 * (x - left) >= w;
      return l.first_pos + static_cast<int>(k) + (right_half ? 1 : 0);
    }
    left += w;
  }
  return l.first_pos + static_cast<int>(widths.size());
}

int DocDataC::XOfChar(int pos) const {
  if (lines_.empty()) return 0;
  const int line = LineOfChar(pos);
  if (line >= static_cast<int>(lines_.size())) return 0;
  const DOC_LINE& l = lines_[static_cast<std::size_t>(line)];
  std::vector<int> widths;
  GetLineCharWidths(l, widths);
  const int n = static_cast<int>(widths.size());
  int k = pos - l.first_pos;
  if (k > n) {
    const bool keep_before = l.end_kind == DOC_LINE::kEndsWithWrap || l.end_kind == DOC_LINE::kBeforeSeparator;
    // The position lies behind the line's text. After a wrap or before a separator it is held in
    // front of the last character; on other lines it goes to the end of the text. With 5
    // characters this is 4 or 5.
    k = keep_before ? std::max(n - 1, 0) : n;
  }
  std::int64_t x = l.x_offset;
  for (int i = 0; i < k && i < n; ++i) x += widths[static_cast<std::size_t>(i)];
  return ClampToInt(x);
}

// Takes y in device pixels and compares in tenths of a point, the unit of the line heights. A y on
// the border of two lines belongs to the lower one; below the last line the result is -1.
int DocDataC::LineAtY(int y) const {
  int t = y;
  if (coord_ != nullptr) t = coord_->LogicalToPointTenths(coord_->DPtoLPLength(y));
  std::int64_t bottom = 0;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    bottom += lines_[i].height;
    if (bottom > t) return static_cast<int>(i);
  }
  if (!lines_.empty() && lines_.back().end_kind == DOC_LINE::kEndsWithBreak) {
    // The empty line behind a final break can be hit too and is taken to be as high as the last
    // line.
    bottom += lines_.back().height;
    if (bottom > t) return static_cast<int>(lines_.size());
  }
  return -1;
}

// Accepts an index equal to the number of lines for the empty line after a final break. Both edges
// are converted from running totals, not from the single height, so rounding leaves no gap or
// overlap between neighbouring lines. The bottom is also the return value.
int DocDataC::GetLineExtent(int index, int& top, int& bottom) const {
  const int count = static_cast<int>(lines_.size());
  if (count == 0) {
    top = 0;
    bottom = TenthsToPixels(GetLinePitch(coord_, line_gap_, std::clamp(default_font_.size, 0, kMaxLayoutSize)));
    return bottom;
  }
  index = std::clamp(index, 0, count);
  const std::int64_t t = LineTop(index);
  const std::int64_t h = index < count ? lines_[static_cast<std::size_t>(index)].height : lines_.back().height;
  top = TenthsToPixels(t);
  bottom = TenthsToPixels(t + h);
  return bottom;
}

// Uses the runs' own positions, which do not contain the alignment offset of their lines.
int DocDataC::GetContentWidth() const {
  int width = 0;
  for (const auto& p : parts_) {
    if (const DocPartsTxC* run = AsText(p.get())) {
      width = std::max(width, ClampToInt(static_cast<std::int64_t>(run->x()) + run->width()));
    }
  }
  return width;
}

int DocDataC::GetContentHeight() const {
  if (lines_.empty()) return TenthsToPixels(GetLinePitch(coord_, line_gap_, std::clamp(default_font_.size, 0, kMaxLayoutSize)));
  std::int64_t t = LineTop(static_cast<int>(lines_.size()));
  if (lines_.back().end_kind == DOC_LINE::kEndsWithBreak) t += lines_.back().height;
  return TenthsToPixels(t);
}

// Gives one rectangle per line touched by the range, whose ends may come in either order. The
// first starts at the lower position, the last ends at the higher one, and those between span the
// text of their line.
void DocDataC::GetRangeRects(int a, int b, std::vector<VRect>& rects) const {
  rects.clear();
  if (lines_.empty()) return;
  const int lo = std::min(a, b);
  const int hi = std::max(a, b);
  const int last = static_cast<int>(lines_.size()) - 1;
  // LineOfChar may name the empty line after a final break, which has no record to read.
  const int first_line = std::min(LineOfChar(lo), last);
  const int last_line = std::min(LineOfChar(hi), last);
  std::vector<int> widths;
  for (int li = first_line; li <= last_line; ++li) {
    const DOC_LINE& l = lines_[static_cast<std::size_t>(li)];
    VRect r;
    r.left = li == first_line ? XOfChar(lo) : l.x_offset;
    if (li == last_line) {
      r.right = XOfChar(hi);
    } else {
      GetLineCharWidths(l, widths);
      std::int64_t right = l.x_offset;
      for (int w : widths) right += w;
      r.right = ClampToInt(right);
    }
    GetLineExtent(li, r.top, r.bottom);
    // Makes the rectangles meet exactly, so that a range over several lines shows no seam.
    if (!rects.empty()) rects.back().bottom = r.top;
    rects.push_back(r);
  }
}

void DocDataC::GetSelectionRects(std::vector<VRect>& rects) const {
  rects.clear();
  if (HasSelection()) GetRangeRects(anchor_, caret_, rects);
}

void DocDataC::GetAreaRects(int id, std::vector<VRect>& rects) const {
  rects.clear();
  int s = 0;
  int e = 0;
  if (areas_.GetAreaRange(id, s, e)) GetRangeRects(s, e, rects);
}

// Where areas overlap, the first in the order of the id list is taken; 0 means that no area was
// hit.
int DocDataC::AreaAtPoint(int x, int y) const {
  std::vector<VRect> rects;
  const IDObjC& pool = areas_.pool();
  for (std::int64_t i = 0; i < pool.GetSize(); ++i) {
    const int id = pool.GetAt(i);
    GetAreaRects(id, rects);
    for (const VRect& r : rects) {
      if (r.Contains({x, y})) return id;
    }
  }
  return 0;
}

// ---- Drawing objects ----------------------------------------------------------------------------

void DocDataC::CollectDrawObjects(bool marks, DrawObjList& out) const {
  out.clear();
  if (coord_ == nullptr) return;
  const VCoordC& c = *coord_;
  const bool document_gap_zero = GetLineSpaceExtra(line_gap_, default_font_.size) == 0;
  const bool vertical = default_font_.vertical != 0;

  auto make = [&](int kind, int left, int top, int right, int bottom) {
    auto obj = std::make_unique<DPDrawObjC>();
    obj->coord = coord_;
    obj->kind = kind;
    obj->vertical = vertical;
    obj->rect = {left, top, right, bottom};
    return obj;
  };

  FONT_INFO running = default_font_;
  ClampSize(running);
  bool first_of_paragraph = true;
  bool area_open = false;
  bool area_opened_here = false;
  bool ruby = false;
  int area_x = 0;
  bool underline_open = false;
  int underline_start = 0;
  std::int64_t t = 0;

  for (const DOC_LINE& line : lines_) {
    const int top = c.PointTenthsToLogical(ClampToInt(t));
    const int bottom = c.PointTenthsToLogical(ClampToInt(t + line.height));
    const int h = c.LPtoDPLength(bottom - top);
    // Tenths of a point to pixels at 96 dpi, the factor being 96 / 720: a gap of 15 is 2 pixels.
    const int gp = static_cast<int>(std::lround(line.gap * 0.13333333333333333));
    bool holds_marker = false;
    for (int k = line.first_part; k < line.first_part + line.part_count; ++k) {
      if (PartPtr(k)->GetKind() == DocPartsSuperC::kAreaMarker) holds_marker = true;
    }
    // How far the text stands above the line's bottom. The whole gap lies below it on plain lines
    // of a document without spacing; otherwise the gap is shared above and below, so 15 puts 8
    // under the text.
    const int below = (document_gap_zero && !holds_marker && !area_open) ? line.gap : (line.gap + 1) / 2;
    const int text_bottom = bottom - c.PointTenthsToLogical(below);
    // Follows the right edge of the last run seen, and so marks where an underline, a frame or a
    // line-break mark has to end or begin.
    int line_end = line.x_offset;
    // An area carried over from the line before continues at the line's start and gets no opening
    // edge there.
    if (area_open) {
      area_x = line.x_offset;
      area_opened_here = false;
    }
    if (running.underline) {
      underline_open = true;
      underline_start = line.x_offset;
    }
    // Ends the underline at the text seen so far; one without length draws nothing. Clearing the
    // flag makes a second call harmless, as happens when a break is followed by the call at the
    // end of the line.
    auto emit_underline = [&]() {
      if (underline_open && line_end > underline_start) {
        InsertDrawObject(out, make(DPDrawObjC::kUnderline, underline_start, text_bottom - 1, line_end, text_bottom));
      }
      underline_open = false;
    };
    auto font_height = [&]() { return c.LPtoDPLength(c.PointTenthsToLogical(running.size)); };
    // The frame of the open area's piece on this line, in both its parts.
    auto emit_frame = [&](bool closing) {
      const int f = font_height();
      // The frame reaches from the line's bottom up over the gap and the font's height: 18 for a
      // font of 16 and a gap of 2, or 26 with ruby.
      const int frame_top = bottom - (ruby ? gp + static_cast<int>(std::lround(f * 1.5)) : gp + f);
      // Both parts get the same rectangle. Their kinds sort the solid one first, so the dots are
      // drawn on top of it.
      for (int kind : {DPDrawObjC::kAreaFrame, DPDrawObjC::kAreaFrameDotted}) {
        auto frame = make(kind, area_x, frame_top, line_end, bottom);
        frame->left_edge = area_opened_here;
        frame->right_edge = closing;
        InsertDrawObject(out, std::move(frame));
      }
    };

    for (int k = line.first_part; k < line.first_part + line.part_count; ++k) {
      const DocPartsSuperC* p = PartPtr(k);
      if (const DocPartsTxC* run = AsText(p)) {
        const int f = font_height();
        // Run positions are kept without the alignment offset, which is added here.
        const int left = run->x() + line.x_offset;
        const int right = left + run->width();
        if (running.backFill) {
          auto bg = make(DPDrawObjC::kBackground, left, text_bottom - f, right, text_bottom);
          bg->colour = running.backColor;
          InsertDrawObject(out, std::move(bg));
        }
        auto text = make(DPDrawObjC::kText, left, text_bottom - f, right, text_bottom);
        text->font = running;
        text->text = run->GetText();
        text->first_of_paragraph = first_of_paragraph;
        // Just the first run of a paragraph carries the mark, so a wrapped line or a change of
        // font brings no further check box or radio button.
        first_of_paragraph = false;
        InsertDrawObject(out, std::move(text));
        line_end = right;
      } else if (IsStartMarker(p)) {
        area_open = true;
        area_opened_here = true;
        area_x = line_end;
        const TXAreaDataC* attribute = AreaAttribute(areas_, static_cast<const DocPartsAreaC*>(p)->GetId());
        ruby = attribute != nullptr && attribute->GetKind() == TXAreaDataC::kRuby;
      } else if (IsEndMarker(p)) {
        if (area_open) {
          emit_frame(true);
          area_open = false;
        }
      } else if (IsFormatUnit(p)) {
        // The old state must be read before the unit is applied, as only a change starts or ends
        // an underline. A change of size or colour within underlined text leaves the line in one
        // piece.
        const bool was = running.underline != 0;
        const DocPartsUniC* unit = AsUnit(p);
        running.CopyMasked(unit->GetMask(), &unit->GetFontInfo());
        ClampSize(running);
        const bool now = running.underline != 0;
        if (!was && now) {
          underline_open = true;
          underline_start = line_end;
        } else if (was && !now) {
          emit_underline();
        }
      } else if (IsUnitOfKind(p, DocPartsUniC::kSeparator)) {
        // The rectangle is as high as the line; drawing places the rule at its middle.
        InsertDrawObject(out, make(DPDrawObjC::kSeparatorRule, 0, bottom - h, ClampExtent(wrap_width_), bottom));
        emit_underline();
      } else if (IsUnitOfKind(p, DocPartsUniC::kWrap)) {
        emit_underline();
      } else if (IsUnitOfKind(p, DocPartsUniC::kLineBreak)) {
        if (marks) {
          // The mark is a square as high as the current font plus the gap, standing right behind
          // the text.
          const int side = font_height() + gp;
          InsertDrawObject(out, make(DPDrawObjC::kLineBreakMark, line_end, bottom - side, line_end + side, bottom));
        }
        emit_underline();
        first_of_paragraph = true;
      }
    }
    emit_underline();
    // An area still open goes on to the next line.
    if (area_open) emit_frame(false);
    t += line.height;
  }
}
