/*
 * Keeps a rich-text document as one ordered list of parts and edits it by character position. A
 * double-byte character, a separator and a line break each count as one position, while format
 * units, wraps and area markers count as none. Edits change `parts_` and then call Relayout, which
 * the line list, and with it GetTotal and caret movement, depends on. The font at a place is the
 * default font with the format units before it applied in order. Text areas exist both as markers
 * among the parts and as entries in `areas_`, and the two must be kept in step.
 */
#include "content/richtext/docdata.h"

#include <algorithm>
#include <cstdint>

#include "content/richtext/docmeasure.h"
#include "content/richtext/textformatsink.h"
#include "platform/text/cp932.h"

namespace {

// The place of a zero-width part among the others at one position; -1 for parts that hold
// characters (and text runs, which may be empty).
int OrderClass(const DocPartsSuperC* part) {
  // Low numbers stand first at a shared position, so one area is closed before the next one opens,
  // and a format unit comes ahead of the start marker.
  if (IsEndMarker(part)) return 0;
  if (IsUnitOfKind(part, DocPartsUniC::kWrap)) return 1;
  if (IsFormatUnit(part)) return 2;
  if (IsStartMarker(part)) return 3;
  return -1;
}

DocPartsTxC* AsText(DocPartsSuperC* part) {
  return IsTextRun(part) ? static_cast<DocPartsTxC*>(part) : nullptr;
}
const DocPartsTxC* AsText(const DocPartsSuperC* part) {
  return IsTextRun(part) ? static_cast<const DocPartsTxC*>(part) : nullptr;
}
// Null and parts of other kinds both give null, so callers need a single test.
DocPartsUniC* AsUnit(DocPartsSuperC* part) {
  return part && part->GetKind() == DocPartsSuperC::kUnit ? static_cast<DocPartsUniC*>(part) : nullptr;
}
DocPartsAreaC* AsMarker(DocPartsSuperC* part) {
  return part && part->GetKind() == DocPartsSuperC::kAreaMarker ? static_cast<DocPartsAreaC*>(part)
                                                                 : nullptr;
}

bool IsLead(char c) { return platform::text::IsLeadByte(static_cast<unsigned char>(c)); }

// True when the text's last character is a single-byte CR or LF.
bool EndsWithLineBreak(const std::string& text) {
  std::size_t last = std::string::npos;
  // Only a walk from the front can tell whether the last byte is a character of its own or the
  // second half of a double-byte one.
  for (std::size_t i = 0; i < text.size(); i += IsLead(text[i]) ? 2 : 1) last = i;
  return last != std::string::npos && !IsLead(text[last]) && (text[last] == '\r' || text[last] == '\n');
}

// The text with every single-byte control character made a blank.
std::string BlankControls(std::string text) {
  // Trail bytes are stepped over, so double-byte characters stay whole. Tabs and line breaks count
  // as controls too.
  for (std::size_t i = 0; i < text.size();) {
    if (IsLead(text[i])) {
      i += 2;
      continue;
    }
    if (static_cast<unsigned char>(text[i]) < 0x20) text[i] = ' ';
    ++i;
  }
  return text;
}

// The text with every single-byte CR LF pair turned into LF, stepping over double-byte characters.
std::string CrLfToLf(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (IsLead(text[i])) {
      // A lead byte at the very end is copied alone, since append stops at the end of the string.
      out.append(text, i, 2);
      i += 2;
    } else if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      out += '\n';
      i += 2;
    } else {
      out += text[i++];
    }
  }
  return out;
}

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The byte length of `search` matched at byte `pos` of `text`, character by character: with
// `fold`, single-byte letters match without regard to case; a double-byte character (its trail
// byte included) only matches itself. -1 when it does not match there.
int MatchAt(const std::string& text, std::size_t pos, const std::string& search, bool fold) {
  std::size_t i = pos;
  for (std::size_t k = 0; k < search.size();) {
    if (i >= text.size()) return -1;
    const bool lead_s = IsLead(search[k]);
    const bool lead_t = IsLead(text[i]);
    // A single-byte character never matches a lead byte, so the comparison cannot slip into the
    // middle of a character.
    if (lead_s != lead_t) return -1;
    if (lead_s) {
      // Half a character at the end of either string is no match.
      if (k + 1 >= search.size() || i + 1 >= text.size()) return -1;
      if (search[k] != text[i] || search[k + 1] != text[i + 1]) return -1;
      k += 2;
      i += 2;
    } else {
      const char a = fold ? FoldAscii(search[k]) : search[k];
      const char b = fold ? FoldAscii(text[i]) : text[i];
      if (a != b) return -1;
      ++k;
      ++i;
    }
  }
  return static_cast<int>(i - pos);
}

}  // namespace

DocDataC::DocDataC() = default;

DocDataC::~DocDataC() = default;

void DocDataC::CopyFrom(const DocDataC& other) {
  // Copying onto itself would clear the parts before they could be cloned.
  if (this == &other) return;
  coord_ = other.coord_;
  default_font_ = other.default_font_;
  line_gap_ = other.line_gap_;
  wrap_width_ = other.wrap_width_;
  lines_ = other.lines_;
  parts_.clear();
  // Parts are cloned, so the documents share none. The line list is copied with them and no layout
  // is run; `measurer_` is left as it was.
  for (const auto& p : other.parts_) parts_.push_back(p->Clone());
  areas_ = other.areas_;
  preferred_x_ = other.preferred_x_;
  caret_ = other.caret_;
  anchor_ = other.anchor_;
}

// Font, line gap and wrap width survive; only the content, the areas and the caret state are
// reset.
void DocDataC::Empty() {
  preferred_x_ = 0;
  caret_ = 0;
  anchor_ = -1;
  parts_.clear();
  lines_.clear();
  areas_.RemoveAll();
  Relayout();
}

const DocMeasurerC& DocDataC::GetMeasurer() const {
  return measurer_ != nullptr ? *measurer_ : ScreenDocMeasurer();
}

void DocDataC::SetCaretAndAnchor(int caret, int anchor) {
  caret_ = caret;
  // An anchor equal to the caret is stored as -1, the mark for no selection.
  anchor_ = anchor == caret ? -1 : anchor;
}

// ---- Parts and positions ------------------------------------------------------------------------

int DocDataC::PartCharLength(const DocPartsSuperC* part) {
  if (const DocPartsTxC* run = AsText(part)) return CountChars(run->GetText());
  if (IsUnitOfKind(part, DocPartsUniC::kSeparator) || IsUnitOfKind(part, DocPartsUniC::kLineBreak)) {
    return 1;
  }
  return 0;
}

// Finds the part holding the character at `pos`; parts without characters are never returned. With
// runs "abc" and "de", position 3 gives the second run, or the first with `prefer_previous`.
// Position 5, the end of the text, gives -1 or the second run.
int DocDataC::PartAt(int pos, bool prefer_previous) const {
  if (pos < 0) pos = 0;
  int start = 0;
  for (std::size_t i = 0; i < parts_.size(); ++i) {
    const int len = PartCharLength(parts_[i].get());
    if (len > 0) {
      if (prefer_previous && pos == start + len) return static_cast<int>(i);
      if (pos >= start && pos < start + len) return static_cast<int>(i);
    }
    start += len;
  }
  return -1;
}

// The sum of the lengths before `index`; an index past the list gives the length of all parts.
int DocDataC::PartStart(int index) const {
  int start = 0;
  for (int i = 0; i < index && i < static_cast<int>(parts_.size()); ++i) {
    start += PartCharLength(parts_[static_cast<std::size_t>(i)].get());
  }
  return start;
}

// Counted from the lines, so a change to `parts_` shows here only after Relayout.
int DocDataC::GetTotal() const {
  int total = 0;
  for (const DOC_LINE& line : lines_) total += line.char_count;
  return total;
}

// An index out of range gives null, so the -1 of PartAt may be passed straight in.
DocPartsSuperC* DocDataC::PartPtr(int index) const {
  if (index < 0 || index >= static_cast<int>(parts_.size())) return nullptr;
  return parts_[static_cast<std::size_t>(index)].get();
}

// Compares addresses, which lets a caller find a part again after insertions have shifted the
// indexes.
int DocDataC::IndexOf(const DocPartsSuperC* part) const {
  for (std::size_t i = 0; i < parts_.size(); ++i) {
    if (parts_[i].get() == part) return static_cast<int>(i);
  }
  return -1;
}

void DocDataC::RemovePartAt(int index) {
  if (index >= 0 && index < static_cast<int>(parts_.size())) parts_.erase(parts_.begin() + index);
}

// `part_index` itself is not included. Later units win over earlier ones, but only for the
// attributes in their masks.
FONT_INFO DocDataC::GetFontBefore(int part_index) const {
  FONT_INFO font = default_font_;
  const int end = std::min(part_index, static_cast<int>(parts_.size()));
  for (int i = 0; i < end; ++i) {
    const DocPartsUniC* unit = AsUnit(parts_[static_cast<std::size_t>(i)].get());
    if (unit && unit->GetUnitKind() == DocPartsUniC::kFormat) {
      font.CopyMasked(unit->GetMask(), &unit->GetFontInfo());
    }
  }
  return font;
}

FONT_INFO DocDataC::GetFontAt(int pos) const {
  // PartAt returns the part with the character, so format units standing at the same position, in
  // front of it, are counted. At the end of the text all units apply.
  const int index = PartAt(pos);
  return GetFontBefore(index < 0 ? static_cast<int>(parts_.size()) : index);
}

FONT_INFO DocDataC::GetFontAtCaret() const {
  return GetFontAt(HasSelection() ? std::min(anchor_, caret_) : caret_);
}

// ---- Inserting parts ----------------------------------------------------------------------------

DocPartsSuperC* DocDataC::InsertPartAtIndex(int index, std::unique_ptr<DocPartsSuperC> part) {
  // Takes ownership and returns the part that now stands in the list. For a format unit that may
  // be an older unit it was merged into, with the passed one destroyed, so callers must go on with
  // the returned pointer.
  if (!part) return nullptr;
  const int count = static_cast<int>(parts_.size());
  index = std::clamp(index, 0, count);
  const int cls = OrderClass(part.get());
  // Text, separators and line breaks go exactly where asked; only zero-width parts are sorted.
  if (cls < 0) {
    DocPartsSuperC* kept = part.get();
    parts_.insert(parts_.begin() + index, std::move(part));
    return kept;
  }
  int i = index;
  while (i > 0 && OrderClass(parts_[static_cast<std::size_t>(i - 1)].get()) >= 0) --i;
  if (i == 0) i = index;
  while (i < count) {
    DocPartsSuperC* here = parts_[static_cast<std::size_t>(i)].get();
    const int c = OrderClass(here);
    // Stops at a part holding characters or at a higher class, so the new part lands behind its
    // equals. In a group of end marker, format unit and start marker, a wrap goes in front of the
    // format unit.
    if (c < 0 || c > cls) break;
    if (IsFormatUnit(here) && IsFormatUnit(part.get())) {
      // Merge: the existing unit now sets exactly what differs from the font before it.
      DocPartsUniC* existing = static_cast<DocPartsUniC*>(here);
      const DocPartsUniC* added = static_cast<const DocPartsUniC*>(part.get());
      const FONT_INFO before = GetFontBefore(i);
      FONT_INFO font = before;
      font.CopyMasked(existing->GetMask(), &existing->GetFontInfo());
      // Applied last, so the added unit wins where both set the same attribute.
      font.CopyMasked(added->GetMask(), &added->GetFontInfo());
      existing->SetFont(font.Compare(before), font);
      return existing;
    }
    ++i;
  }
  if (i >= count) i = index;
  DocPartsSuperC* kept = part.get();
  parts_.insert(parts_.begin() + i, std::move(part));
  return kept;
}

int DocDataC::SplitTextPart(const DocPartsSuperC* run, int offset) {
  // Returns the index at which a new part would stand between the two halves: "abcd" cut at 1
  // keeps "a" in `run` and puts "bcd" behind it. At either end nothing is cut, so no empty run
  // arises. A part that is not a text run of this list gives -1.
  const int index = IndexOf(run);
  if (index < 0 || !IsTextRun(run)) return -1;
  DocPartsTxC* text_run = AsText(parts_[static_cast<std::size_t>(index)].get());
  const int length = CountChars(text_run->GetText());
  offset = std::clamp(offset, 0, length);
  if (offset == 0) return index;
  if (offset == length) return index + 1;
  const int byte = CharPosToBytePos(text_run->GetText(), offset, true);
  auto rest = std::make_unique<DocPartsTxC>(text_run->GetText().substr(static_cast<std::size_t>(byte)));
  text_run->MutableText().resize(static_cast<std::size_t>(byte));
  parts_.insert(parts_.begin() + index + 1, std::move(rest));
  return index + 1;
}

// The part ends up in front of the character at `pos`, or behind everything when `pos` is at or
// past the end.
DocPartsSuperC* DocDataC::InsertPartAt(int pos, std::unique_ptr<DocPartsSuperC> part) {
  if (!part) return nullptr;
  if (pos < 0) pos = 0;
  const int index = PartAt(pos);
  if (index < 0) return InsertPartAtIndex(static_cast<int>(parts_.size()), std::move(part));
  DocPartsSuperC* here = PartPtr(index);
  if (IsTextRun(here)) {
    const int at = SplitTextPart(here, pos - PartStart(index));
    return InsertPartAtIndex(at, std::move(part));
  }
  return InsertPartAtIndex(index, std::move(part));
}

void DocDataC::AppendPart(std::unique_ptr<DocPartsSuperC> part) {
  if (!part) return;
  if (const DocPartsTxC* run = AsText(part.get())) {
    // A run is added as text, not as the object itself, so one run with line breaks inside becomes
    // several parts.
    AppendText(run->GetText());
    return;
  }
  InsertPartAtIndex(static_cast<int>(parts_.size()), std::move(part));
}

void DocDataC::AppendText(const std::string& text) {
  // Line by line as SplitLines cuts them (a CR LF pair is one break; a lead byte takes the byte
  // after it), each line's controls blanked, a break after every line that has one.
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t end = i;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') {
      // The limit keeps a lead byte at the end of the text from carrying `end` past it.
      end = std::min(end + (IsLead(text[end]) ? 2 : 1), text.size());
    }
    // An empty line adds no run, only its break. "a\r\n\r\nb" gives run, break, break, run.
    if (end > i) parts_.push_back(std::make_unique<DocPartsTxC>(BlankControls(text.substr(i, end - i))));
    if (end >= text.size()) break;
    // Takes CR LF together as one break, while CR CR makes two. No layout is run here; the caller
    // must do it.
    if (text[end] == '\r') ++end;
    if (end < text.size() && text[end] == '\n') ++end;
    parts_.push_back(std::make_unique<DocPartsUniC>(DocPartsUniC::kLineBreak));
    i = end;
  }
}

// ---- Editing ------------------------------------------------------------------------------------

void DocDataC::InsertText(const std::string& text) {
  // The start of the selection is where the caret will stand once InsertTextAt has deleted it.
  InsertTextAt(HasSelection() ? std::min(anchor_, caret_) : caret_, text);
}

void DocDataC::InsertTextAt(int pos, const std::string& text) {
  if (pos < 0) pos = 0;
  // The selection goes even when the text to insert is empty. `pos` is not shifted for the deleted
  // characters, so it must already be valid for the text that remains.
  if (HasSelection()) DeleteSelection();
  anchor_ = -1;
  if (text.empty()) return;
  pos = std::min(pos, GetTotal());

  StringList lines;
  SplitLines(text, lines);
  const bool ended = EndsWithLineBreak(text);
  // Counts how far the caret will move, each break as one: "ab\r\ncd" gives 2 + 1 + 2 = 5,
  // although it has six bytes.
  int inserted = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    inserted += CountChars(lines[i]);
    if (i + 1 < lines.size() || ended) ++inserted;
  }

  const int index = PartAt(pos);
  DocPartsTxC* run = AsText(PartPtr(index));
  // Plain text without a break goes into the existing run, so that typing does not cut it into
  // ever more parts.
  if (run != nullptr && lines.size() == 1 && !ended) {
    const int byte = CharPosToBytePos(run->GetText(), pos - PartStart(index), true);
    run->MutableText().insert(static_cast<std::size_t>(byte), lines[0]);
  } else {
    int at = static_cast<int>(parts_.size());
    if (run != nullptr) {
      at = SplitTextPart(run, pos - PartStart(index));
    } else if (index >= 0) {
      at = index;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // Every line gets a run here, even an empty one, unlike in AppendText.
      parts_.insert(parts_.begin() + at++, std::make_unique<DocPartsTxC>(lines[i]));
      if (i + 1 < lines.size() || ended) {
        parts_.insert(parts_.begin() + at++, std::make_unique<DocPartsUniC>(DocPartsUniC::kLineBreak));
      }
    }
  }
  // Must come before XOfChar, which needs the lines of the new text.
  Relayout();
  caret_ = pos + inserted;
  preferred_x_ = XOfChar(caret_);
}

void DocDataC::InsertLineBreak() {
  if (HasSelection()) DeleteSelection();
  anchor_ = -1;
  InsertPartAt(caret_, std::make_unique<DocPartsUniC>(DocPartsUniC::kLineBreak));
  // The caret steps over the new break to the start of the next line, hence the preferred column
  // of 0.
  ++caret_;
  preferred_x_ = 0;
  Relayout();
}

void DocDataC::ToggleSeparator() {
  // Works on a caret only; with a selection nothing happens.
  if (HasSelection()) return;
  const int index = PartAt(caret_);
  DocPartsSuperC* here = PartPtr(index);
  if (IsTextRun(here) && caret_ > PartStart(index)) {
    const int at = SplitTextPart(here, caret_ - PartStart(index));
    // The caret stays in front of the new separator, so a second call finds it as the next
    // character and takes it away again.
    parts_.insert(parts_.begin() + at, std::make_unique<DocPartsUniC>(DocPartsUniC::kSeparator));
    Relayout();
    return;
  }
  const int count = static_cast<int>(parts_.size());
  const int at = index < 0 ? count : index;
  // Format units, markers and empty runs are passed over on both sides, to reach the parts that
  // hold the neighbouring characters.
  int after = at;
  while (after < count && PartCharLength(PartPtr(after)) == 0) ++after;
  int before = at - 1;
  while (before >= 0 && PartCharLength(PartPtr(before)) == 0) --before;
  if (IsUnitOfKind(PartPtr(after), DocPartsUniC::kSeparator)) {
    RemovePartAt(after);
  } else if (IsUnitOfKind(PartPtr(before), DocPartsUniC::kSeparator)) {
    // The separator before the caret becomes the selection, so that a second command acts on
    // nothing and Delete removes it.
    MoveCaret(false, kMoveLeft);
  } else {
    InsertPartAtIndex(at, std::make_unique<DocPartsUniC>(DocPartsUniC::kSeparator));
  }
  Relayout();
}

void DocDataC::DeleteRange(int start, int count) {
  if (count <= 0) return;
  if (start < 0) start = 0;
  // The limit keeps the sum from overflowing, so a huge count simply means up to the end.
  const int end = start + std::min(count, INT32_MAX - start);

  std::vector<int> touched;
  // Areas touched by the deletion are dissolved first: their markers and entries go, while their
  // text outside the range stays. One layout then serves them all.
  areas_.GetAreasInRange(start, end, touched, false);
  for (int id : touched) RemoveTextArea(id, false);
  if (!touched.empty()) Relayout();

  const int first = PartAt(start);
  if (first < 0) return;
  if (count == 1) {
    DocPartsSuperC* part = PartPtr(first);
    if (DocPartsTxC* run = AsText(part)) {
      DeleteChars(run->MutableText(), start - PartStart(first), 1);
    } else {
      RemovePartAt(first);
    }
    Relayout();
    return;
  }

  // An end past the text falls back to the part with the last character.
  int last = PartAt(end - 1);
  if (last < 0) last = PartAt(GetTotal() - 1);
  if (last < 0) last = first;
  // Both starts are taken before anything is cut, because shortening the first run would shift the
  // start of the last.
  const int first_start = PartStart(first);
  const int last_start = PartStart(last);
  std::vector<int> remove;
  if (first == last) {
    if (DocPartsTxC* run = AsText(PartPtr(first))) {
      DeleteChars(run->MutableText(), start - first_start, end - start);
    } else {
      remove.push_back(first);
    }
  } else {
    if (DocPartsTxC* run = AsText(PartPtr(first))) {
      DeleteChars(run->MutableText(), start - first_start, CountChars(run->GetText()));
    } else {
      remove.push_back(first);
    }
    for (int i = first + 1; i < last; ++i) remove.push_back(i);
    if (DocPartsTxC* run = AsText(PartPtr(last))) {
      // With runs "abc", "de" and "fgh", deleting 5 characters from 1 keeps "a", drops "de" and
      // cuts 6 - 5 = 1 character here, leaving "gh".
      DeleteChars(run->MutableText(), 0, end - last_start);
    } else {
      remove.push_back(last);
    }
  }
  std::sort(remove.begin(), remove.end());
  // Removing from the highest index down keeps the remaining indexes valid.
  for (auto it = remove.rbegin(); it != remove.rend(); ++it) RemovePartAt(*it);
  Relayout();
}

void DocDataC::DeleteSelection() {
  if (!HasSelection()) {
    // Without a selection the character right of the caret is selected first, or the whole area
    // when the step leads into one. At the end of the text the move fails and nothing is deleted.
    if (!MoveCaret(false, kMoveRight) || !HasSelection()) {
      anchor_ = -1;
      return;
    }
  }
  const int s = std::min(anchor_, caret_);
  const int e = std::max(anchor_, caret_);
  DeleteRange(s, e - s);
  caret_ = s;
  anchor_ = -1;
}

void DocDataC::Backspace() {
  if (!HasSelection()) {
    if (caret_ <= 0) return;
    // Steps back one position and lets DeleteSelection take what is to the right: from caret 5 it
    // goes to 4 and deletes the character between.
    --caret_;
    anchor_ = -1;
  }
  DeleteSelection();
}

bool DocDataC::SetFormat(int mask, const FONT_INFO* font) {
  if (font == nullptr) return false;
  int a = anchor_ >= 0 ? anchor_ : caret_;
  int b = caret_;
  // Without a selection the format goes to the whole document and, for the low eight mask bits,
  // into the default font as well.
  if (a == b) {
    default_font_.CopyMasked(mask & 0xFF, font);
    a = 0;
    b = GetTotal();
    // With no text there is nothing to put units around, and only the vertical flag counts as a
    // change.
    if (b == 0) {
      if ((mask & FONT_VERTICAL) == 0) return false;
      default_font_.vertical = font->vertical;
      Relayout();
      return true;
    }
  }
  const int s = std::min(a, b);
  const int e = std::max(a, b);
  FONT_INFO at_start = GetFontAtPos(s);
  // Both fonts are read before any unit goes in. This one is restored at the end of the range, so
  // the text behind it keeps its look.
  const FONT_INFO at_end = GetFontAtPos(e);
  at_start.CopyMasked(mask, font);
  const DocPartsSuperC* opening =
      InsertPartAt(s, std::make_unique<DocPartsUniC>(DocPartsUniC::kFormat, mask, at_start));
  const DocPartsSuperC* closing =
      InsertPartAt(e, std::make_unique<DocPartsUniC>(DocPartsUniC::kFormat, FONT_FULL, at_end));
  // Looked up only now, since the second insertion may shift the first unit and either may have
  // been merged into an existing one.
  const int i1 = IndexOf(opening);
  const int i2 = IndexOf(closing);
  for (int i = i1 + 1; i1 >= 0 && i < i2; ++i) {
    DocPartsUniC* unit = AsUnit(PartPtr(i));
    // Units inside the range lose the attributes just set, which they would otherwise override;
    // their other attributes stay.
    if (unit && unit->GetUnitKind() == DocPartsUniC::kFormat) unit->SetMask(unit->GetMask() & ~mask);
  }
  if (mask & FONT_VERTICAL) default_font_.vertical = font->vertical;
  Relayout();
  return true;
}

bool DocDataC::SetDefaultFont(int mask, const FONT_INFO* font) {
  bool changed = false;
  if (font != nullptr) changed = default_font_.CopyMasked(mask, font);
  // Units keep their own background when the document's changes.
  const int drop = mask & ~FONT_BACK;
  for (auto& part : parts_) {
    DocPartsUniC* unit = AsUnit(part.get());
    if (unit == nullptr || unit->GetUnitKind() != DocPartsUniC::kFormat) continue;
    // A unit losing an attribute changes the look even if the default font already had the new
    // values. With a null font this is the only effect.
    if (unit->GetMask() & drop) changed = true;
    unit->SetMask(unit->GetMask() & ~drop);
  }
  if (changed) Relayout();
  return changed;
}

bool DocDataC::SetLineGap(int gap, bool /*skip_draw_objects*/) {
  if (!SetLineGapUnlaid(gap)) return false;
  Relayout();
  return true;
}

// Leaves the layout out, so the caller must run Relayout after a true result. The gap is kept in
// the default font too, and format units lose theirs, so that one gap holds for the whole
// document.
bool DocDataC::SetLineGapUnlaid(int gap) {
  if (gap == line_gap_) return false;
  line_gap_ = gap;
  FONT_INFO source;
  source.lineGap = gap;
  default_font_.CopyMasked(FONT_LINEGAP, &source);
  for (auto& part : parts_) {
    DocPartsUniC* unit = AsUnit(part.get());
    if (unit && unit->GetUnitKind() == DocPartsUniC::kFormat) unit->SetMask(unit->GetMask() & ~FONT_LINEGAP);
  }
  return true;
}

// ---- Text ---------------------------------------------------------------------------------------

void DocDataC::CopyParts(DocPartList& out, bool whole) const {
  out.clear();
  if (whole) {
    // The leading unit carries the full font, so the copy looks the same wherever it is inserted.
    out.push_back(std::make_unique<DocPartsUniC>(DocPartsUniC::kFormat, FONT_FULL, GetFontAt(0)));
    for (const auto& p : parts_) out.push_back(p->Clone());
    return;
  }
  if (!HasSelection()) return;
  const int s = std::min(anchor_, caret_);
  const int e = std::max(anchor_, caret_);
  const int first = PartAt(s);
  if (first < 0) return;
  // `prefer_previous` leaves out a part that only begins where the selection ends: with "abc" and
  // "de", selecting 0 to 3 takes the first run alone.
  int last = PartAt(e, true);
  if (last < 0) last = static_cast<int>(parts_.size()) - 1;
  out.push_back(std::make_unique<DocPartsUniC>(DocPartsUniC::kFormat, FONT_FULL, GetFontAtPos(s)));
  const int first_start = PartStart(first);
  const int last_start = PartStart(last);
  for (int i = first; i <= last; ++i) {
    const DocPartsSuperC* part = PartPtr(i);
    // Marker ids refer to this document's `areas_`, so a partial copy goes without them; a whole
    // copy keeps them.
    if (part->GetKind() == DocPartsSuperC::kAreaMarker) continue;
    auto copy = part->Clone();
    if (DocPartsTxC* run = AsText(copy.get())) {
      // Only the clone is trimmed. For a selection inside one run, "abcdef" from 2 to 5 gives
      // "cde".
      if (i == first && i == last) {
        run->SetText(MidChars(run->GetText(), s - first_start, e - s));
      } else if (i == first) {
        run->SetText(MidChars(run->GetText(), s - first_start));
      } else if (i == last) {
        run->SetText(MidChars(run->GetText(), 0, e - last_start));
      }
    }
    out.push_back(std::move(copy));
  }
}

// Separators become tabs and breaks CR LF. GetSelectedText differs in dropping separators, which
// joins the text on both sides.
void DocDataC::GetPlainText(std::string& text, bool whole) const {
  text.clear();
  DocPartList parts;
  CopyParts(parts, whole);
  for (const auto& p : parts) {
    if (const DocPartsTxC* run = AsText(p.get())) {
      text += run->GetText();
    } else if (IsUnitOfKind(p.get(), DocPartsUniC::kSeparator)) {
      text += '\t';
    } else if (IsUnitOfKind(p.get(), DocPartsUniC::kLineBreak)) {
      text += "\r\n";
    }
  }
}

void DocDataC::GetSelectedText(std::string& text) const {
  text.clear();
  DocPartList parts;
  CopyParts(parts, false);
  for (const auto& p : parts) {
    if (const DocPartsTxC* run = AsText(p.get())) {
      text += run->GetText();
    } else if (IsUnitOfKind(p.get(), DocPartsUniC::kLineBreak)) {
      text += "\r\n";
    }
  }
}

void DocDataC::GetRangeText(std::string& text, int id) const {
  text.clear();
  int start = -1;
  int end = -1;
  FindAreaMarkers(id, start, end);
  if (start < 0) return;
  // Without an end marker the area reaches to the end of the document. Separators and breaks
  // inside it add nothing to the text.
  if (end < 0) end = static_cast<int>(parts_.size());
  for (int i = start + 1; i < end; ++i) {
    if (const DocPartsTxC* run = AsText(PartPtr(i))) text += run->GetText();
  }
}

void DocDataC::GetLineTexts(StringList& texts) const {
  texts.clear();
  for (const auto& p : parts_) {
    // One string for each run, not for each line: a line cut by format units gives several.
    if (const DocPartsTxC* run = AsText(p.get())) texts.push_back(run->GetText());
  }
}

// ---- Text areas ---------------------------------------------------------------------------------

int DocDataC::AddTextArea(std::unique_ptr<AMODataVC> attribute) {
  if (!attribute) return 0;
  // Makes the entry alone, with an empty range and no markers among the parts. An id of 0 means
  // that none was free, and the entry is taken out again.
  const int id = areas_.AddArea(0, 0);
  if (id == 0) {
    areas_.RemoveArea(0);
    return 0;
  }
  areas_.SetAreaData(id, std::move(attribute));
  return id;
}

int DocDataC::AddTextAreaFromSelection() {
  const int saved_anchor = anchor_;
  const int saved_caret = caret_;
  // Cuts the selection down to a stretch outside existing areas, so that areas do not overlap. It
  // stays cut on success; on failure the old selection comes back.
  FitSelectionToAreas(1);
  if (HasSelection()) {
    const int s = std::min(anchor_, caret_);
    const int e = std::max(anchor_, caret_);
    const int id = areas_.AddArea(s, e);
    if (id != 0) {
      // Markers have no width, so `s` still holds after this insertion.
      InsertPartAt(e, std::make_unique<DocPartsAreaC>(false, 0));
      InsertPartAt(s, std::make_unique<DocPartsAreaC>(true, id));
      Relayout();
      return id;
    }
    // No id left: an area without one could never be told apart from the others.
    areas_.RemoveArea(0);
  }
  anchor_ = saved_anchor;
  caret_ = saved_caret;
  return 0;
}

void DocDataC::RemoveTextArea(int id, bool relayout) {
  int start = -1;
  int end = -1;
  FindAreaMarkers(id, start, end);
  // The end marker has the higher index and goes first; the other order would shift it.
  if (end >= 0) RemovePartAt(end);
  if (start >= 0) RemovePartAt(start);
  areas_.RemoveArea(id);
  if (relayout) Relayout();
}

bool DocDataC::SetTextAreaData(int id, std::unique_ptr<AMODataVC> attribute) {
  return areas_.SetAreaData(id, std::move(attribute));
}

// Read from the markers, so the ids come in text order and an area without a start marker is not
// listed.
void DocDataC::GetTextAreaIds(std::vector<int>& ids) const {
  ids.clear();
  for (const auto& p : parts_) {
    if (IsStartMarker(p.get())) ids.push_back(static_cast<const DocPartsAreaC*>(p.get())->GetId());
  }
}

void DocDataC::GetSelectedAreaIds(std::vector<int>& ids) const {
  ids.clear();
  if (!HasSelection()) return;
  areas_.GetAreasInRange(anchor_, caret_, ids, true);
}

void DocDataC::MarkRubyArea(int id) {
  int start = -1;
  int end = -1;
  FindAreaMarkers(id, start, end);
  // An unknown id leaves `start` at -1, which PartPtr turns into null, and nothing happens.
  if (DocPartsAreaC* marker = AsMarker(PartPtr(start))) marker->SetSecondFlag(0);
}

void DocDataC::FindAreaMarkers(int id, int& start, int& end) const {
  start = -1;
  end = -1;
  for (std::size_t i = 0; i < parts_.size(); ++i) {
    if (IsStartMarker(parts_[i].get()) && static_cast<const DocPartsAreaC*>(parts_[i].get())->GetId() == id) {
      start = static_cast<int>(i);
      break;
    }
  }
  if (start < 0) return;
  for (std::size_t i = static_cast<std::size_t>(start) + 1; i < parts_.size(); ++i) {
    // End markers carry no usable id, so the first marker behind the start decides. If that is
    // another start marker, `end` stays -1. This rests on areas not being nested.
    if (parts_[i]->GetKind() == DocPartsSuperC::kAreaMarker) {
      if (IsEndMarker(parts_[i].get())) end = static_cast<int>(i);
      return;
    }
  }
}

// ---- Caret and selection ------------------------------------------------------------------------

void DocDataC::ReportFormat() const { ShowTextFormat(FONT_FULL, GetFontAtCaret()); }

int DocDataC::AreaStrictlyAround(int pos, int& start, int& end) const {
  for (const AREA_ENTRY& e : areas_.entries()) {
    // The edges do not count as inside: for an area from 3 to 7 only 4, 5 and 6 do. When 0 is
    // returned, `start` and `end` are untouched.
    if (e.start < pos && pos < e.end()) {
      start = e.start;
      end = e.end();
      return e.id;
    }
  }
  return 0;
}

// Settles where a move ends, given the old anchor `o`, the old caret `c` and the plain target `p`.
// Areas are treated as one piece, so the caret never comes to rest strictly inside one.
void DocDataC::ResolveCaretMove(int o, int c, int p, bool collapse, bool had_selection, int& anchor,
                                int& caret) const {
  int s = 0;
  int e = 0;
  if (!collapse) {
    anchor = o;
    caret = p;
    // Extending jumps to the far edge in the direction of the move: with an area from 3 to 7, one
    // step right from 3 gives 7.
    if (AreaStrictlyAround(p, s, e) != 0) caret = p >= c ? e : s;
    return;
  }
  if (had_selection) {
    // Collapsing a selection puts the caret at its left or right end, not at the target.
    anchor = caret = p < c ? std::min(o, c) : std::max(o, c);
    return;
  }
  anchor = caret = p;
  if (AreaStrictlyAround(p, s, e) != 0) {
    anchor = s;
    caret = e;
    return;
  }
  for (const AREA_ENTRY& a : areas_.entries()) {
    const int as = a.start;
    const int ae = a.end();
    // Catches a move from one edge straight to the other, as with an area from 3 to 4, which has
    // no position strictly inside. It is selected as a whole, too.
    if ((p < c && c == ae && p == as) || (p > c && c == as && p == ae)) {
      anchor = as;
      caret = ae;
      return;
    }
  }
}

int DocDataC::MoveVertical(int direction) const {
  if (lines_.empty()) return -1;
  const int line = LineOfChar(caret_);
  const int count = static_cast<int>(lines_.size());
  // After a final line break there is an empty line that `lines_` does not hold, so one index past
  // the last is allowed.
  const int last = lines_.back().end_kind == DOC_LINE::kEndsWithBreak ? count : count - 1;
  const int target = line + direction;
  if (target < 0 || target > last) return -1;
  // Uses the remembered column, not the caret's own, so that passing through a short line does not
  // lose it.
  return CharAtX(target, preferred_x_, true);
}

// Stores the state and reports the format at the caret, but only when something changed; the
// result says whether it did.
bool DocDataC::StoreCaret(int anchor, int caret) {
  if (anchor == caret) anchor = -1;
  if (anchor == anchor_ && caret == caret_) return false;
  anchor_ = anchor;
  caret_ = caret;
  ReportFormat();
  return true;
}

bool DocDataC::MoveCaret(bool collapse, int kind) {
  const bool had_selection = HasSelection();
  const int o = had_selection ? anchor_ : caret_;
  const int c = caret_;
  const int old_anchor = anchor_;
  const int total = GetTotal();
  int p = c;
  switch (kind) {
    case kMoveLeft: p = std::max(c - 1, 0); break;
    case kMoveRight: p = std::min(c + 1, total); break;
    case kMoveLineStart:
    case kMoveLineEnd: {
      const int line = LineOfChar(c);
      // False on the empty line behind a final break; there the line start leaves the caret where
      // it is.
      if (line < static_cast<int>(lines_.size())) {
        const DOC_LINE& l = lines_[static_cast<std::size_t>(line)];
        p = kind == kMoveLineStart
                ? l.first_pos
                : l.first_pos + l.char_count - (l.end_kind != DOC_LINE::kLast ? 1 : 0);
      } else if (kind == kMoveLineEnd) {
        p = total;
      }
      break;
    }
    case kMoveUp:
    case kMoveDown: {
      const int target = MoveVertical(kind == kMoveUp ? -1 : 1);
      if (target >= 0) p = target;
      break;
    }
    case kMoveTextStart: p = 0; break;
    case kMoveTextEnd: p = total; break;
    default: return false;
  }
  int anchor = -1;
  int caret = p;
  // Moves to the start or end of the text drop the selection whatever `collapse` says.
  if (kind == kMoveTextStart || kind == kMoveTextEnd) {
    anchor = -1;
  } else {
    ResolveCaretMove(o, c, p, collapse, had_selection, anchor, caret);
  }
  // Vertical moves keep the remembered column; the others set it anew, even if the caret stays in
  // place.
  if (kind != kMoveUp && kind != kMoveDown) preferred_x_ = XOfChar(caret);
  if (anchor == caret) anchor = -1;
  if (anchor == old_anchor && caret == c) return false;
  return StoreCaret(anchor, caret);
}

bool DocDataC::SelectByPoints(int x1, int y1, int x2, int y2) {
  const int total = GetTotal();
  // Turns a point into a range: the end of the text when below the last line, the whole area when
  // over one, otherwise an empty range at the nearest character.
  auto range_at = [&](int x, int y, int& a, int& b) {
    const int line = LineAtY(y);
    if (line < 0) {
      a = b = total;
      return;
    }
    if (const int id = AreaAtPoint(x, y); id != 0) {
      areas_.GetAreaRange(id, a, b);
      return;
    }
    a = b = CharAtX(line, x, true);
  };
  int a1 = 0, b1 = 0, a2 = 0, b2 = 0;
  range_at(x1, y1, a1, b1);
  range_at(x2, y2, a2, b2);
  int anchor = a1;
  int caret = b2;
  // Takes the outer ends, so areas at both points are covered entirely. Pressing on an area from 3
  // to 7 and releasing at 1 gives anchor 7 and caret 1.
  if (a1 >= a2 && b1 >= b2) {
    anchor = b1;
    caret = a2;
  }
  preferred_x_ = std::max(x2, 0);
  return StoreCaret(anchor, caret);
}

// Mode 1 shrinks the selection to a stretch outside the areas; other modes grow it over the areas
// it touches. The direction of the selection is kept.
bool DocDataC::FitSelectionToAreas(int mode) {
  const int total = GetTotal();
  if (mode == 1 && !HasSelection()) return false;
  const int a = anchor_ >= 0 ? anchor_ : caret_;
  const int c = caret_;
  if (a > total || c > total) return false;
  const int lo = std::min(a, c);
  const int hi = std::max(a, c);
  const bool forward = a <= c;
  int new_anchor = anchor_;
  int new_caret = caret_;
  if (mode == 1) {
    std::vector<std::pair<int, int>> ranges;
    areas_.GetUncoveredRanges(lo, hi, ranges);
    if (ranges.empty()) {
      new_anchor = -1;
    } else if (forward) {
      // The stretch nearest the anchor is chosen. With 2 to 10 selected and an area from 4 to 6, a
      // forward selection becomes 2 to 4, a backward one 10 to 6.
      new_anchor = ranges.front().first;
      new_caret = ranges.front().second;
    } else {
      new_anchor = ranges.back().second;
      new_caret = ranges.back().first;
    }
  } else {
    std::vector<int> ids;
    areas_.GetAreasInRange(lo, hi, ids, false);
    int grown_lo = lo;
    int grown_hi = hi;
    for (int id : ids) {
      int s = 0;
      int e = 0;
      if (!areas_.GetAreaRange(id, s, e)) continue;
      // Selecting 5 to 10 with an area from 3 to 7 gives 3 to 10.
      grown_lo = std::min(grown_lo, s);
      grown_hi = std::max(grown_hi, e);
    }
    new_anchor = forward ? grown_lo : grown_hi;
    new_caret = forward ? grown_hi : grown_lo;
    if (new_anchor == new_caret) new_anchor = -1;
  }
  if (new_anchor == anchor_ && new_caret == caret_) return false;
  const int old_anchor = anchor_;
  caret_ = new_caret;
  anchor_ = new_caret == old_anchor ? -1 : new_anchor;
  if (anchor_ == caret_) anchor_ = -1;
  return true;
}

bool DocDataC::FindText(const std::string& search, bool match_case, const std::string* replacement,
                        bool from_caret) {
  if (search.empty()) return false;
  std::string text;
  GetPlainText(text, true);
  // With CR LF made into LF, breaks and separators are one character each, so character counts in
  // this string equal document positions.
  text = CrLfToLf(text);
  int start = 0;
  // Starting one behind the selection's beginning lets a repeated search move on: after a match at
  // 4 it goes on from 5.
  if (from_caret) start = HasSelection() ? std::min(anchor_, caret_) + 1 : caret_;
  int char_pos = 0;
  for (std::size_t i = 0; i < text.size(); i += IsLead(text[i]) ? 2 : 1, ++char_pos) {
    if (char_pos < start) continue;
    const int length = MatchAt(text, i, search, !match_case);
    if (length < 0) continue;
    anchor_ = char_pos;
    caret_ = char_pos + CountChars(std::string_view(text).substr(i, static_cast<std::size_t>(length)));
    // The match has just become the selection, so InsertText replaces it. One call replaces one
    // match at most.
    if (replacement != nullptr) InsertText(*replacement);
    return true;
  }
  return false;
}

bool DocDataC::ReplaceSelectionIfMatch(const std::string& search, bool match_case,
                                       const std::string& replacement) {
  if (!HasSelection()) return false;
  std::string text;
  GetPlainText(text, false);
  // Makes breaks a bare LF, as in FindText, so `search` must use LF as well. The whole selection
  // has to match, not a part of it.
  text = CrLfToLf(text);
  const bool same = match_case ? text == search : EqualsNoCaseMb(text, search);
  if (!same) return false;
  InsertText(replacement);
  return true;
}
