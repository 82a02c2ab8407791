// The rich text of text frames, of mask answers, of the answer-area wizard's input pages and of
// generated pages: a flat list of parts (text runs, units, text-area markers) over a default font,
// with its caret and selection, its text areas, its laid-out lines and its byte form.
//
// Character positions count characters: a double-byte character, a separator and a line break
// count one each, markers and format and wrap units nothing. Position 0 lies before the first
// character; a position on the border of two parts belongs to the later one. Editing operations
// lay the document out again at their end, except AppendPart, AppendText, InsertPartAt and
// InsertPartAtIndex, which leave that to the caller.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/richtext/docdrawobj.h"
#include "content/richtext/docparts.h"
#include "content/richtext/textarea.h"
#include "core/bytearray.h"
#include "core/fontinfo.h"
#include "core/strutil.h"
#include "platform/types.h"

class DocMeasurerC;
class VCoordC;

using DocPartList = std::vector<std::unique_ptr<DocPartsSuperC>>;
using DrawObjList = std::vector<std::unique_ptr<DPDrawObjC>>;

// One laid-out line.
struct DOC_LINE {
  enum : int {
    kLast = -1,            // not ended by a part: the last line
    kEndsWithBreak = 0,    // ended by its line-break or separator unit
    kEndsWithWrap = 1,     // ended by an automatic wrap
    kBeforeSeparator = 2,  // ended because a separator follows
  };

  int end_kind = kLast;
  // 0 for the first line after a break, one more for each line after an automatic wrap.
  int index_in_paragraph = 0;
  FONT_INFO font;  // in effect at the line's start
  int first_pos = 0;
  int char_count = 0;  // a closing line-break or separator unit counts
  int first_part = 0;
  int part_count = 0;
  int height = 0;  // tenths of a point, gap included
  int x_offset = 0;  // layout units, from the alignment
  int gap = 0;  // tenths of a point

  friend bool operator==(const DOC_LINE&, const DOC_LINE&) = default;
};

class DocDataC {
 public:
  // Caret moves.
  enum : int {
    kMoveLeft = 0,
    kMoveRight = 1,
    kMoveLineStart = 2,
    kMoveLineEnd = 3,
    kMoveUp = 4,
    kMoveDown = 5,
    kMoveTextStart = 6,
    kMoveTextEnd = 7,
  };

  // An empty document: default font, line gap 0, no wrapping, caret 0, no selection.
  DocDataC();
  DocDataC(const DocDataC&) = delete;
  DocDataC& operator=(const DocDataC&) = delete;
  virtual ~DocDataC();

  // Replaces this document's contents with deep copies of another's: coordinate object pointer,
  // default font, line gap, wrap width, line records, parts, text areas (the pool's ids
  // included), preferred x, caret and anchor. The input-box mode and the measurer stay.
  void CopyFrom(const DocDataC& other);
  // Empties the document as a whole restore needs it: preferred x and caret 0, no selection,
  // no parts, lines or text areas; then lays it out.
  void Empty();

  // The coordinate object converting layout units to device pixels (not owned). Layout does
  // nothing while there is none.
  void SetCoord(VCoordC* coord) { coord_ = coord; }
  VCoordC* GetCoord() const { return coord_; }
  // The measurer of the layout (not owned); null means the screen's.
  void SetMeasurer(const DocMeasurerC* measurer) { measurer_ = measurer; }
  const DocMeasurerC& GetMeasurer() const;

  const FONT_INFO& GetDefaultFont() const { return default_font_; }
  // Sets the default font's vertical-writing field directly (the boxed editor switches it off).
  void SetDefaultVertical(int vertical) { default_font_.vertical = vertical; }
  int GetLineGap() const { return line_gap_; }
  // Lines wrap at this x (layout units) when it is above 0.
  void SetWrapWidth(int width) { wrap_width_ = width; }
  int GetWrapWidth() const { return wrap_width_; }
  // Answer frames of mask answers lay the inputs of their mask areas out as controls.
  void SetInputBoxMode(int on) { input_box_mode_ = on; }
  int GetInputBoxMode() const { return input_box_mode_; }

  const DocPartList& parts() const { return parts_; }
  const std::vector<DOC_LINE>& lines() const { return lines_; }
  const AreaManC& areas() const { return areas_; }
  AreaManC& areas() { return areas_; }

  int GetCaret() const { return caret_; }
  // The other end of the selection; -1 without one.
  int GetAnchor() const { return anchor_; }
  bool HasSelection() const { return anchor_ >= 0 && anchor_ != caret_; }
  // Sets caret and anchor as they are (an anchor equal to the caret means no selection).
  void SetCaretAndAnchor(int caret, int anchor);
  int GetPreferredX() const { return preferred_x_; }

  // ---- Content ----------------------------------------------------------------------------------

  // Takes a part at the end. A text run's text goes through AppendText and the run itself is
  // dropped. No layout.
  void AppendPart(std::unique_ptr<DocPartsSuperC> part);
  // Appends text: split at CR, LF or CR LF; single-byte control characters become blanks; each
  // non-empty line becomes a text run, with a line break after every line but the last (and the
  // last too when the text ended with one). No layout.
  void AppendText(const std::string& text);
  // Inserts at the selection start (the caret without a selection), replacing the selection.
  void InsertText(const std::string& text);
  // Deletes the selection, inserts the text at the position (control characters stay) and puts
  // the caret behind it.
  void InsertTextAt(int pos, const std::string& text);
  // Replaces the selection by a line break; the caret moves behind it.
  void InsertLineBreak();
  // Inserts a separator at the caret, or removes the one next to it (command "仕切り線").
  void ToggleSeparator();
  // Deletes `count` characters from `start`, dissolving the text areas the range touches.
  void DeleteRange(int start, int count);
  // Deletes the selection, or the character (or whole text area) right of the caret.
  void DeleteSelection();
  // Deletes the selection, or the character left of the caret.
  void Backspace();
  // Applies the masked fields of the font to the selection (to the whole text and the default
  // font without one). False for a null font and for an empty text unless vertical writing is
  // in the mask.
  bool SetFormat(int mask, const FONT_INFO* font);
  // Applies the masked fields to the default font and takes them (all but the background) away
  // from every format unit, so that the document's value holds everywhere; lays out when
  // anything changed, which it reports.
  bool SetDefaultFont(int mask, const FONT_INFO* font);
  // Sets the line gap (0-4) of the document and its default font and takes it away from every
  // format unit; false, changing nothing, when it already is the gap. Drawing objects are
  // collected afresh at every paint, so there are none to skip rebuilding.
  bool SetLineGap(int gap, bool skip_draw_objects = false);
  // SetLineGap without the layout, which is left to the caller.
  bool SetLineGapUnlaid(int gap);
  // Inserts a part at a character position: a text run there is split; at a unit or marker the
  // part goes before it; past the end it is appended. Returns the part kept (a format unit may
  // merge into one already there), null for a null part. No layout.
  DocPartsSuperC* InsertPartAt(int pos, std::unique_ptr<DocPartsSuperC> part);
  // Inserts a part at an index (clamped), keeping the order of zero-width parts at one position:
  // end markers, wraps, format units, start markers; a format unit meeting another merges into
  // it. Returns the part kept. No layout.
  DocPartsSuperC* InsertPartAtIndex(int index, std::unique_ptr<DocPartsSuperC> part);
  // Splits a text run after `offset` characters and returns the index of the part that starts
  // there (the run's own for 0, the next one for its length); -1 when the run is not a part.
  int SplitTextPart(const DocPartsSuperC* run, int offset);

  // ---- Positions and fonts ----------------------------------------------------------------------

  // Characters of one part.
  static int PartCharLength(const DocPartsSuperC* part);
  // The first part whose character range holds the position; -1 past the end. With
  // `prefer_previous`, a position at the end of a non-empty part gives that part.
  int PartAt(int pos, bool prefer_previous = false) const;
  // The position at which a part index starts.
  int PartStart(int index) const;
  // The number of characters of the laid-out lines.
  int GetTotal() const;

  // The default font with every format unit before the part holding the position (all of them
  // past the end) applied.
  FONT_INFO GetFontAt(int pos) const;
  FONT_INFO GetFontAtPos(int pos) const { return GetFontAt(pos); }
  FONT_INFO GetFontAtCaret() const;
  // The default font with the format units before a part index applied.
  FONT_INFO GetFontBefore(int part_index) const;

  // ---- Text -------------------------------------------------------------------------------------

  // The whole document's or the selection's text: separators as TAB, line breaks as CR LF.
  void GetPlainText(std::string& text, bool whole) const;
  // The selection's text for the clipboard: line breaks as CR LF, separators left out.
  void GetSelectedText(std::string& text) const;
  // The text of the runs inside a text area.
  void GetRangeText(std::string& text, int id) const;
  // Every text run's text, in order.
  void GetLineTexts(StringList& texts) const;
  // Copies of the whole document's parts, or of the selection's (cut at its ends, without area
  // markers), behind a format unit carrying the full format at the copy's start. Nothing for an
  // empty selection.
  void CopyParts(DocPartList& out, bool whole) const;

  // ---- Text areas -------------------------------------------------------------------------------

  // A new area with an empty range and this attribute; the caller places the markers. 0 for a
  // null attribute or when no id is free.
  int AddTextArea(std::unique_ptr<AMODataVC> attribute);
  // A new area over the first stretch of the selection that no area covers, markers included;
  // 0 (selection unchanged) when there is none.
  int AddTextAreaFromSelection();
  // Removes an area's markers and entry; its text stays.
  void RemoveTextArea(int id, bool relayout);
  AMODataVC* FindTextArea(int id) const { return areas_.FindAreaData(id); }
  bool SetTextAreaData(int id, std::unique_ptr<AMODataVC> attribute);
  // The ids of the start markers in text order.
  void GetTextAreaIds(std::vector<int>& ids) const;
  // The areas lying wholly inside the selection.
  void GetSelectedAreaIds(std::vector<int>& ids) const;
  // Clears the second flag of the area's start marker.
  void MarkRubyArea(int id);
  // The part indexes of an area's start and end markers (-1 each when missing).
  void FindAreaMarkers(int id, int& start, int& end) const;

  // ---- Caret and selection ----------------------------------------------------------------------

  // Moves the caret (kMove...); with `collapse` an existing selection is dropped first, else it
  // grows or shrinks. Text areas are stepped over or selected whole; up and down keep the
  // preferred x. True when caret or anchor changed; the format at the caret is then reported.
  bool MoveCaret(bool collapse, int kind);
  // The selection between two layout points (mouse); a point over a text area takes the whole
  // area.
  bool SelectByPoints(int x1, int y1, int x2, int y2);
  // Mode 1: shrinks the selection to its first stretch (last when backwards) that no area covers.
  // Mode 0: grows it over the areas it touches. True when it changed.
  bool FitSelectionToAreas(int mode);
  // Finds the search text (case-sensitive with `match_case`; single-byte letters only fold,
  // never a trail byte) from the start, or from the caret (one character behind the selection
  // start with one), selects it and with a replacement replaces it.
  bool FindText(const std::string& search, bool match_case, const std::string* replacement,
                bool from_caret);
  // Replaces the selection when its text (line breaks as LF) equals the search text.
  bool ReplaceSelectionIfMatch(const std::string& search, bool match_case,
                               const std::string& replacement);

  // ---- Layout and geometry (y in device pixels, x in layout units) ------------------------------

  // Lays the parts out (wraps, merges, area ranges) and rebuilds the line records.
  void Relayout();
  // Empties the list, then appends the drawing objects of all lines in drawing order; line-break
  // marks only with `marks`.
  void CollectDrawObjects(bool marks, DrawObjList& out) const;
  // The line holding a position; the line count for the empty line after a final break.
  int LineOfChar(int pos) const;
  // The position at x on a line (the nearest character border with `nearest`).
  int CharAtX(int line, int x, bool nearest) const;
  // The x of a position.
  int XOfChar(int pos) const;
  // The widths (device pixels) of the characters of a line's text runs.
  void GetLineCharWidths(const DOC_LINE& line, std::vector<int>& widths) const;
  // The line at a y; the line count for the empty line after a final break; -1 below the text.
  int LineAtY(int y) const;
  // Top and bottom of a line (clamped to [0, line count]); returns the bottom.
  int GetLineExtent(int index, int& top, int& bottom) const;
  // The largest right end of the text runs (layout units, alignment not included).
  int GetContentWidth() const;
  // The height of the text in device pixels.
  int GetContentHeight() const;
  // One rectangle per line between two positions; the rectangles join.
  void GetRangeRects(int a, int b, std::vector<VRect>& rects) const;
  void GetSelectionRects(std::vector<VRect>& rects) const;
  void GetAreaRects(int id, std::vector<VRect>& rects) const;
  // The first text area (by ascending id) under the point; 0 for none.
  int AreaAtPoint(int x, int y) const;

  // ---- Byte form --------------------------------------------------------------------------------

  // Replaces the array's contents with the document bytes: default font record, line gap, wrap
  // width, text-area list, parts record of the whole document.
  void WriteBytes(ByteArrayC& bytes) const;
  // Reads document bytes and inserts their parts at the caret (a whole restore empties the
  // document first). False, with the document unchanged, when the cursor is outside the data or
  // the data ends before a field, a length reaches past the data or the text-area list cannot be
  // read. A parts record of another type is skipped: the document then gets no parts.
  bool ReadBytes(std::int64_t& cursor, const ByteArrayC& bytes);
  // Replaces the array's contents with the type-1 record of CopyParts (whole, or the selection);
  // leaves it empty for neither.
  void WritePartsBytes(ByteArrayC& bytes, bool whole) const;
  // Reads a type-1 record into `out`. Every part record must lie inside the list's body; a part
  // that fails to read is dropped, a list that cannot be walked to its end gives false and no
  // parts. The cursor ends behind the record when its header was whole.
  static bool ReadPartsRecord(std::int64_t& cursor, const ByteArrayC& bytes, DocPartList& out);
  // Inserts the parts of a type-1 record at the caret, replacing the selection; the text behind
  // keeps its format and the caret stays before the inserted content.
  bool InsertPartsBytes(std::int64_t& cursor, const ByteArrayC& bytes);

 private:
  struct AreaRun;

  // Inserts read parts at the caret (InsertPartsBytes after its read).
  void InsertParts(DocPartList parts);
  // The character offset of `pos` inside the part at `index` (starting at `start`).
  DocPartsSuperC* PartPtr(int index) const;
  int IndexOf(const DocPartsSuperC* part) const;
  void RemovePartAt(int index);
  void ReportFormat() const;
  // The area holding the position strictly inside; 0 for none.
  int AreaStrictlyAround(int pos, int& start, int& end) const;
  void ResolveCaretMove(int o, int c, int p, bool collapse, bool had_selection, int& anchor,
                        int& caret) const;
  bool StoreCaret(int anchor, int caret);
  int MoveVertical(int direction) const;

  // Layout passes.
  void LayoutParts();
  void DropRedundantFormats();
  void MergeParts();
  int WrapTextPart(int index, const FONT_INFO& font, int& x);
  void BuildLineRecords();
  int InputControlWidth(const DocPartsTxC& run, int area_id, const FONT_INFO& font) const;
  std::int64_t LineTop(int index) const;
  int TenthsToPixels(std::int64_t tenths) const;

  VCoordC* coord_ = nullptr;
  const DocMeasurerC* measurer_ = nullptr;
  FONT_INFO default_font_;
  int line_gap_ = 0;
  int wrap_width_ = 0;
  std::vector<DOC_LINE> lines_;
  AreaManC areas_;
  DocPartList parts_;
  int preferred_x_ = 0;
  int caret_ = 0;
  int anchor_ = -1;
  int input_box_mode_ = 0;
};
