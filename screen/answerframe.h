// The answer-column frame: the place on a screen where the learner answers (radio buttons, check
// boxes, a combo or list box, a single- or multi-line input, a click-area answer, a mask text with
// blanks to choose or fill, or a Java applet that reports its result).
//
// The frame owns the presentation: choices, sizes, font, the text of a mask answer and the applet
// record; it writes the controls into the page. What is asked and how it is scored lives in the
// screen's answer list of the learning-control file, where the answer kind is kept too: every
// answer frame owns a run of consecutive answers in stacking order, one per text area for mask
// answers. The controls' names ("m_%d_%d", "%s_%d") are what the player scores against that list,
// so the run is always found the same way: it starts after the inputs of the answer frames below
// this one and is GetInputCount long.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/bytearray.h"
#include "core/fontinfo.h"
#include "core/strutil.h"
#include "formats/scnanswer.h"
#include "platform/types.h"
#include "screen/framefacets.h"
#include "screen/framehints.h"
#include "screen/scnframe.h"

class DHtmlObjC;
class DocDataC;
class DScnFrameManC;
class MLManagerC;
class VScreenC;

// The answer kinds, as the answer list stores them (through their form codes).
enum AnswerKind : int {
  kAnswerRadio = 0,
  kAnswerCheck = 1,
  kAnswerCombo = 2,
  kAnswerList = 3,
  kAnswerMultiList = 4,
  kAnswerLine = 5,
  kAnswerText = 6,
  kAnswerClick = 7,
  kAnswerMaskChoice = 8,
  kAnswerMaskInput = 9,
  kAnswerApplet = 10,
};

class DScnFrameAnswerC : public DScnFrameC, public AnswerFrameFacet {
 public:
  // From a FRAME_HINT_ANSWER or a CLIP_HINT_ANSWER: choices, initial text, rows and columns (at
  // least 1), the choices-in-row flag, the hint's face, size, colour and vertical writing (mask
  // 0x161) into the document's default font and the frame's font, the hint document's contents
  // and the applet record. The document lives on the frame's coordinate level; mask kinds lay
  // their blanks out as input boxes. Any other hint gives an empty radio answer.
  DScnFrameAnswerC(VScreenC* view, DScnFrameManC* parent, FRAME_HINT_BASE* hint);
  ~DScnFrameAnswerC() override;

  // ---- Replaced operations ----------------------------------------------------------------------

  // "回答 %d" with the 1-based position among the answer frames; "回答" without a parent list.
  std::string GetDisplayName() const override;
  // Writes the kind's controls into the frame's element. False, the element left as it was, when
  // there is no page or element or the learning-control file cannot be had (the answer kinds
  // live there: writing without it would turn every answer into radio buttons).
  bool WriteHtml(DHtmlObjC* page) override;
  int GetKind() const override { return kFrameAnswer; }
  // Kinds 2 to 7: the font size in logical units both ways; others 8 by 8.
  VSize GetMinSize() const override;
  // The base behaviour, then the frame takes its natural size (not for applets).
  void ResizeBy(VScreenC* view, int left, int top, int right, int bottom) override;
  void SetSize(VScreenC* view, int width, int height) override;
  void SetRect(VScreenC* view, int left, int top, int right, int bottom) override;
  // The font-sized kinds take their natural size.
  void FitToContent(VScreenC* view) override;
  // The base removal, then the frame's run leaves the answer list; the click-answer column stays
  // only while a frame of the screen has answer click areas. Asks once for a course-tree rebuild.
  void RemoveFromPage() override;
  // Aspect 4 by answer kind, 5 and 6 the frame record, 8 the document's default font.
  void SaveState(int aspect, ByteArrayC& bytes) const override;
  int RestoreState(VScreenC* view, int aspect, const ByteArrayC& bytes) override;

  // ---- AnswerFrameFacet -------------------------------------------------------------------------

  int GetInputCount() const override;
  // The kind of the frame's first answer.
  int GetAnswerType() const override { return GetAnswerTypeAt(-1); }
  // "m_<form code>_<position among answer frames>"; empty without a position.
  std::string GetInputName() const override;
  // The applet record of an applet answer (rectangle not refreshed); null for other kinds.
  APPLET_INFO* GetAppletInfo() override;

  // ---- The answer list --------------------------------------------------------------------------

  // The kind of answer `index` of the screen's list (-1: the frame's first); 0 when the
  // learning-control file cannot be had or the index lies outside the list.
  int GetAnswerTypeAt(int index) const;
  // The sum of the input counts of the answer frames below this one; -1 without a parent list
  // or when the frame is not in it.
  int GetFirstAnswerIndex() const;
  // Copies of the frame's run; false (list empty) without the learning-control file, with the
  // first index outside the list or no inputs.
  bool GetAnswerData(FDScnAnssC& out) const;
  // Writes the given answers' format blocks and expected answers over the frame's run (both
  // clamped to the list) and stores the list; the click-answer column stays as it was.
  bool SetAnswerData(const FDScnAnssC& answers);

  // ---- Presentation -----------------------------------------------------------------------------

  // Replaces the choices and the initial text; for mask kinds with an index of 0 or more also
  // the candidates of the text area at that position in text order.
  void SetChoiceList(const StringList& choices, const std::string& text, int area_index);
  // Stores the given values (below 1 as 1); marks the screen modified when one was given.
  void SetInputSize(const int* rows, const int* columns);
  void GetChoiceList(StringList* choices, int* rows, int* columns, std::string* text) const;
  // The candidates of the mask text area at `area_index` in text order; empty outside them.
  StringList GetAreaChoices(int area_index) const;
  // The choices-in-row flag; marks the screen modified and returns true when it changed.
  bool SetChoicesInRow(int flag);
  // The masked fields into the document's default font and the frame's font; true when the
  // frame's font changed.
  bool SetFontInfo(int mask, const FONT_INFO& font);
  // Applet answers only: takes the record when it differs.
  bool SetAppletInfo(const APPLET_INFO& applet);
  // Empties `out`; for an applet answer refreshes the record's rectangle from the frame and
  // copies it out (true).
  bool GetAppletInfo(APPLET_INFO& out);

  // The text the outline shows: choices, list lines, blank input lines; empty for kinds 7-10.
  std::string GetPreviewText() const;
  // The size the kind's controls take (both at least 1; exchanged for vertical writing).
  VSize GetNaturalSize();
  // Right and bottom follow the natural size; not for applet answers.
  void FitSizeToContent(VScreenC* view);
  // Puts the preview text into the (non-mask) document and lays it out with that wrap width.
  void LoadPreview(int wrap_width);

  DocDataC* GetDocument() const { return document_.get(); }
  const FONT_INFO& GetFont() const { return font_; }
  int GetChoicesInRow() const { return choices_in_row_; }

  // ---- Byte forms -------------------------------------------------------------------------------

  // Replaces the array with the frame record: length, kind, base block, then the answer body.
  void WriteFrameBytes(ByteArrayC& bytes) const;
  void WriteUndoRecord(ByteArrayC& bytes) const override { WriteFrameBytes(bytes); }
  // Appends the expected answers of the frame's run: their count, then per answer its items.
  // Nothing when the run's first answer lies beyond the list (or the file cannot be had).
  void WriteExpectedAnswers(ByteArrayC& bytes) const;

 private:
  // The font height h of the natural sizes: the size in whole points at the screen's vertical
  // resolution.
  int FontHeight() const;
  void WriteFontStyle(DHtmlObjC* page, TAG_NODE* node) const;
  void WriteChoiceInputs(DHtmlObjC* page, TAG_NODE* div, int kind, const std::string& name, int numbered);
  void WriteSelect(DHtmlObjC* page, TAG_NODE* parent, int mode, const std::string& name, const StringList& choices,
                   int numbered) const;
  void WriteTextInput(DHtmlObjC* page, TAG_NODE* parent, const std::string& name, int size,
                      const std::string& value) const;
  void WriteTextArea(DHtmlObjC* page, TAG_NODE* div, const std::string& name) const;
  void WriteMaskInputs(DHtmlObjC* page, TAG_NODE* div, int kind, const std::string& name, const FDScnAnssC& answers);
  void WriteAppletElement(DHtmlObjC* page, TAG_NODE* div, const std::string& name);
  // Reads expected-answer lists as WriteExpectedAnswers wrote them; false when the count is cut.
  static bool ReadExpectedAnswers(std::int64_t& cursor, const ByteArrayC& bytes, std::vector<FDScnExpAnssC>& lists);
  // Replaces the frame's run by one answer per list (old answers kept in order, their expected
  // answers replaced; new ones with the kind's form code).
  void ReplaceRunExpected(int kind, const std::vector<FDScnExpAnssC>& lists);

  StringList choices_;
  int rows_ = 1;
  int columns_ = 1;
  std::string initial_text_;
  int choices_in_row_ = 0;
  FONT_INFO font_;
  std::unique_ptr<DocDataC> document_;
  APPLET_INFO applet_;
};

// Registers the answer frame's maker with the frame factory.
void RegisterAnswerFrameKind();

class DScnFrameManC;

// The answer records each answer frame of the list stands for, in list order (0 for an answer
// frame of another make), from one walk and one read of the screen's answer list: what each
// frame's GetInputCount gives, without every frame walking the frames before it again.
void CollectAnswerRunCounts(const DScnFrameManC& frames, std::vector<int>& counts);
