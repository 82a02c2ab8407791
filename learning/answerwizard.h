// The answer-area insertion wizard without its windows: the chain of pages the author walks
// through before placing a new answer frame (answer kind, then by kind the text format, the
// choices, the width, the height or a correct-answer sentence with masks), the answer font
// remembered in the profile, and the expected answers the new frame's columns start with.
//
// The pages are an interface (AnswerWizardPagesI): the GUI shows them as modal dialogs, tests
// script them. The screen's insert command reaches the wizard through the frame-insert dialogs
// (AnswerInsertDialogsC) and the answer frame's mask editing through MakeMaskedTextDialog.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/richtext/docdata.h"
#include "core/fontinfo.h"
#include "core/strutil.h"
#include "core/vcoord.h"
#include "formats/scnanswer.h"
#include "learning/ansforminfo.h"
#include "screen/answerlayout.h"
#include "screen/frameinsert.h"

class VScreenC;

// ---- Tables ---------------------------------------------------------------------------------------

// What a step of the wizard shows.
enum AnswerWizardPage : int {
  kWizardSkip = 0,
  kWizardCandidates = 1,
  kWizardWidth = 2,
  kWizardHeight = 3,
  kWizardFormat = 4,
  kWizardMaskInput = 5,   // the masked sentence, masks typed into
  kWizardMaskChoice = 6,  // the masked sentence, masks chosen from a list
  kWizardEnd = 9,
};

constexpr int kAnswerWizardSteps = 10;

// The page of step `step` (0-9) for answer kind `kind` (0-10); kWizardSkip outside the table.
int AnswerWizardStep(int kind, int step);

// The kind page's radio buttons (window ids) in their order, and the kind each one chooses.
struct KindRadio {
  int id;
  int kind;
  const char* label;  // UTF-8
};
const std::vector<KindRadio>& AnswerKindRadios();
// The index into AnswerKindRadios of the button showing `kind`; -1 for a kind without one.
int RadioIndexOfKind(int kind);

// ---- The answer font ------------------------------------------------------------------------------

// The font new answer areas start with: profile section "AnsFont" (face "FaceName", default
// "ＭＳ ゴシック"; size "FontSize" in points with one decimal, default "10.5", 105 tenths when it
// does not parse; colour "FontColor", default 0), background fill on in white, the rest 0.
FONT_INFO ReadAnswerFont();
// Writes face, size (points with one decimal, so that half points survive) and colour back. False
// when the profile could not be written.
bool WriteAnswerFont(const FONT_INFO& font);

// The format page's sample text (CP932): the Japanese sample for a face that covers Japanese and
// for a face that is not installed, a Latin one for any other installed face.
std::string AnswerFontSample(bool installed, bool covers_japanese);

// ---- Expected answers -----------------------------------------------------------------------------

// The expected answers of one mask: the list is emptied; with a document and a mask whose text is
// not empty (a mask whose end marker does not follow its start marker holds none) it gets "C" with the mask's text and then "Z" (both score 0). A mask whose text is
// empty is taken out of the document (its text area; the document is laid out again) and leaves
// the list empty.
void SetExpectedAnswers(DocDataC* document, int mask_id, FDScnExpAnssC& expected);

// The ids of the document's masks (text areas of the mask kind) in text order.
std::vector<int> MaskIdsOf(const DocDataC& document);

// ---- Pages ----------------------------------------------------------------------------------------

// The pages of the wizard. Each shows the value given and, after "次へ", leaves the author's
// value in it; after any other answer the value means nothing.
class AnswerWizardPagesI {
 public:
  enum : int {
    kNext = 1,     // "次へ" (or "OK")
    kCancel = 2,   // "ｷｬﾝｾﾙ" or the window closed
    kBack = 1378,  // "戻る"
  };
  virtual ~AnswerWizardPagesI() = default;
  virtual int ShowKind(int& kind) = 0;
  virtual int ShowCandidates(StringList& candidates) = 0;
  virtual int ShowWidth(int& width) = 0;
  virtual int ShowHeight(int& height) = 0;
  virtual int ShowFormat(FONT_INFO& font) = 0;
  // The masked sentence: `wizard` shows "戻る" and "次へ" (else "OK" alone); `choice_masks`
  // chooses masks with candidate lists over masks with an input size.
  virtual int ShowMaskedText(bool wizard, bool choice_masks, DocDataC& document) = 0;
};

// Makes the pages for a wizard over the view (null: the window the pages belong to is none).
using AnswerWizardPagesMaker = std::function<std::unique_ptr<AnswerWizardPagesI>(VScreenC* view)>;
// Installs the maker (the GUI's pages) and returns the one before.
AnswerWizardPagesMaker SetAnswerWizardPagesMaker(AnswerWizardPagesMaker maker);
bool HasAnswerWizardPagesMaker();
std::unique_ptr<AnswerWizardPagesI> MakeAnswerWizardPages(VScreenC* view);

// ---- The wizard -----------------------------------------------------------------------------------

class AnswerAreaWizardC : public WizInsansManC {
 public:
  // Over its pages (owned); the answer font is read from the profile here.
  explicit AnswerAreaWizardC(std::unique_ptr<AnswerWizardPagesI> pages);
  ~AnswerAreaWizardC() override;

  void SetFrame(DScnFrameC* frame) override { frame_ = frame; }
  // Walks the pages from the kind page: 0 when the author reached the end of the kind's chain, 1
  // when a page was cancelled. "戻る" goes one step back (from the first page to the kind page).
  // Each page shows the value last confirmed on it; a confirmed format is also written to the
  // profile at once.
  int Run() override;
  // The text output is always empty: the sentence of mask answers is the answer document.
  void GetResult(int& answer_kind, StringList& choices, int& rows, int& columns, std::string& initial_text,
                 FONT_INFO& font) const override;
  // The answer document; a mask whose text became empty is taken out first.
  void CopyAnswer(DocDataC& document) const override;
  // Mask answers: one list per mask of the answer document in text order (a mask whose text became
  // empty is taken out of the document and gets none, so that lists and masks stay one to one);
  // every other kind: one empty list.
  void GetExpectedAnswers(std::vector<FDScnExpAnssC>& lists) const override;

  DScnFrameC* GetFrame() const { return frame_; }
  int GetKind() const { return kind_; }
  const DocDataC& document() const { return *document_; }

 private:
  // Takes the masks without text out of the answer document.
  void DropEmptyMasks() const;

  std::unique_ptr<AnswerWizardPagesI> pages_;
  DScnFrameC* frame_ = nullptr;
  int step_ = -1;
  int kind_ = 5;
  StringList candidates_;
  int height_ = 1;
  int width_ = 10;
  FONT_INFO font_;
  VCoordC coord_;
  std::unique_ptr<DocDataC> document_;
};

// ---- Reaching it from the screen editor -----------------------------------------------------------

// The frame-insert dialogs of the program's screen view: the answer-area wizard over the installed
// pages (none without a pages maker); the message and applet dialogs come from the dialogs that
// were installed before these (none without).
class AnswerInsertDialogsC : public FrameInsertDialogsI {
 public:
  // The dialogs the message and applet inserts are passed on to (not owned; may be null).
  void SetNext(FrameInsertDialogsI* next) { next_ = next; }
  FrameInsertDialogsI* GetNext() const { return next_; }

  std::unique_ptr<InsertMessageDialogI> MakeMessageDialog() override;
  std::unique_ptr<WizInsansManC> MakeAnswerWizard(VScreenC* view) override;
  std::unique_ptr<AppletFileDialogI> MakeAppletFileDialog() override;

 private:
  FrameInsertDialogsI* next_ = nullptr;
};

// The answer frame's mask editing run on its own (the masked-sentence page with "OK") over the
// installed pages; null without a pages maker.
std::unique_ptr<DlgWizInsansInpDocC> MakeMaskedTextDialog();
