// DScnFrameTextC: a rectangle of rich text on a screen (frame kind 0). The frame owns one rich-text
// document and writes it into the screen's page as one absolutely positioned DIV holding the text
// as SPAN, BR, WBR, HR, A, FONT and RUBY elements with inline styles; the learning player shows
// that markup and the page reader builds the frame back from it, so the element names, attribute
// names and the order of the style declarations are part of the page contract. Its editing handle
// is DScnLayoutTextC (screen/textlayout.h). GUI thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/bytearray.h"
#include "core/strutil.h"
#include "screen/framefacets.h"
#include "screen/scnframe.h"

class DHtmlObjC;
class DocDataC;
class DScnFrameManC;
class VScreenC;
struct FRAME_HINT_BASE;
struct TAG_NODE;

class DScnFrameTextC : public DScnFrameC, public TextFrameFacet {
 public:
  // A child of `list` from a text creation hint (its format with every field but the reserved
  // one, its initial text and the settings' default line gap) or a text clipboard hint (the
  // document read from the record body; nothing else). Makes the text layout for `view`.
  DScnFrameTextC(VScreenC* view, DScnFrameManC* list, FRAME_HINT_BASE* hint);
  ~DScnFrameTextC() override;

  // ---- The frame operations the text frame replaces ---------------------------------------------

  // "文字 N" with the 1-based position among the parent's text frames (0 when it is not found);
  // "文字" without a parent list.
  std::string GetDisplayName() const override;
  // Writes the frame into its page element; nothing (false) without a page or an element.
  bool WriteHtml(DHtmlObjC* page) override;
  int GetKind() const override { return 0; }
  // One line of the base font: its size in logical units, both ways.
  VSize GetMinSize() const override;
  // Sizes the frame to the laid-out text; vertical text swaps width and height.
  void FitToContent(VScreenC* view) override;
  // The actions of the text's link areas, in text order: answer clicks to `answers`, every other
  // action to `others`. The lists are appended to, not emptied.
  void SplitClickAreas(std::vector<ClickAreaInfoC>& answers, std::vector<ClickAreaInfoC>& others) const override;
  // Undo snapshots: the rich text (content), the rectangle (properties), the frame record
  // (inserted and deleted) and the default format with the line gap (text format).
  void SaveState(int aspect, ByteArrayC& bytes) const override;
  int RestoreState(VScreenC* view, int aspect, const ByteArrayC& bytes) override;

  // ---- TextFrameFacet ---------------------------------------------------------------------------

  // Empties `names`, then lists the evaluation variables the text shows, in text order, each
  // once (compared without regard to case).
  void ListVariableNames(StringList& names) const override;

  // ---- The text frame's own operations ----------------------------------------------------------

  // The rich text, laid out: a layout left for later (DeferLayout) is made first.
  DocDataC* GetDocument() const;
  // The rich text as it stands, for what needs neither its lines nor its parts as laid out (its
  // default format, line gap and wrap width): a layout left for later stays left.
  DocDataC* GetDocumentAsItStands() const { return document_.get(); }
  // Leaves the document's layout to the first GetDocument, so that opening a page lays out only
  // the frames that are drawn, edited, written or measured. The layout made then is the one the
  // document would have been given now.
  void DeferLayout() { layout_deferred_ = true; }
  bool IsLayoutDeferred() const { return layout_deferred_; }
  // Makes the document a copy of `source` (keeping the frame's own coordinates); with `modified`
  // the screen is marked modified.
  void SetDocument(const DocDataC& source, bool modified);
  // Replaces `bytes` with the frame record: length, kind 0, the base block, the rich text.
  void WriteFrameBytes(ByteArrayC& bytes) const;
  void WriteUndoRecord(ByteArrayC& bytes) const override { WriteFrameBytes(bytes); }
  // Writes the document's parts into `div`: text, line breaks, rules, formatted runs, links,
  // variable displays and rubies. Nothing without a page or an element.
  void WriteContent(DHtmlObjC* page, TAG_NODE* div, const std::string& object_name);
  // Appends the element of one text area to `parent`: a link's A, a variable display's FONT or a
  // complete RUBY with `text` as its base. Returns the element that the area's runs go into; null
  // for a ruby (it is complete), a refused link and any other kind.
  TAG_NODE* WriteTextArea(DHtmlObjC* page, TAG_NODE* parent, const std::string& object_name, int area_id,
                          const std::string& text);

 private:
  // The extra line space of the document's line gap at its default size, tenths of a point.
  int LineSpaceExtra() const;
  // Tenths of a point as device pixels of the frame's level.
  int TenthsToPixels(int tenths) const;

  std::unique_ptr<DocDataC> document_;
  mutable bool layout_deferred_ = false;
};

// Puts the text frame's maker into the frame list's factory.
void RegisterTextFrameKind();
