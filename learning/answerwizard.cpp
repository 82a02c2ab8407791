/*
 * Runs the dialog chain that sets up a new answer area and turns the result into a frame's kind,
 * sizes, font, answer document and expected answers. A table maps answer kind and step number to a
 * page; Run walks it one step at a time, and each confirmed page updates a field that GetResult,
 * CopyAnswer and GetExpectedAnswers later hand out. The pages come from one process-wide maker,
 * which has to be installed before a wizard or mask dialog can be made here. Masks are text areas
 * of the answer document, and those without text are removed as results are read, so the document
 * and the lists of expected answers stay in step.
 */
#include "learning/answerwizard.h"

#include <cstdio>
#include <utility>

#include "content/richtext/textarea.h"
#include "core/appprofile.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "screen/answerframe.h"

using platform::text::Sjis;

namespace {

// Rows are indexed by answer kind and columns by step, so their order must follow the kind
// numbers. Each row needs a 9 to finish; the zeros after it are only padding. Kind 6 reads 4, 2,
// 3, 9: format, width, height, end.
constexpr int kStepTable[kAnswerKindCount][kAnswerWizardSteps] = {
    {4, 1, 9, 0, 0, 0, 0, 0, 0, 0},  // 0 radio buttons
    {4, 1, 9, 0, 0, 0, 0, 0, 0, 0},  // 1 check boxes
    {4, 1, 9, 0, 0, 0, 0, 0, 0, 0},  // 2 combo box
    {4, 1, 3, 9, 0, 0, 0, 0, 0, 0},  // 3 list box, one choice
    {4, 1, 3, 9, 0, 0, 0, 0, 0, 0},  // 4 list box, several
    {4, 2, 9, 0, 0, 0, 0, 0, 0, 0},  // 5 one-line input
    {4, 2, 3, 9, 0, 0, 0, 0, 0, 0},  // 6 multi-line input
    {9, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 7 click answer
    {4, 6, 9, 0, 0, 0, 0, 0, 0, 0},  // 8 masks with combo boxes
    {4, 5, 9, 0, 0, 0, 0, 0, 0, 0},  // 9 masks with text input
    {9, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 10 Java applet
};

constexpr const char* kAnsFont = "AnsFont";
// In tenths of a point: 105 is 10.5 points.
constexpr int kDefaultAnswerSize = 105;
// The line gap a new answer sentence starts with ("1/4").
constexpr int kAnswerLineGap = 1;

// A function-local static is built on first use, so a maker can be installed during static
// initialisation elsewhere. The reference lets the setter swap it in place.
AnswerWizardPagesMaker& PagesMaker() {
  static AnswerWizardPagesMaker maker;
  return maker;
}

// The cast gives null for a null attribute as well as for another type, so an id that finds no
// area counts as no mask.
bool IsMaskAttribute(const AMODataVC* attribute) {
  const auto* data = dynamic_cast<const TXAreaDataC*>(attribute);
  return data != nullptr && data->GetKind() == TXAreaDataC::kMask;
}

// The text inside a mask. A mask without text keeps its two markers side by side, and layout puts
// an end marker before a start marker at one place: a start marker not followed by its own end
// marker therefore holds no text (the text up to the next marker belongs to another area).
std::string MaskText(const DocDataC& document, int id) {
  // Both positions start at -1, so a marker that is not found leaves the text empty. With start 4
  // and end 9 the text is read; with start 4 and end 3 it is not.
  int start = -1;
  int end = -1;
  document.FindAreaMarkers(id, start, end);
  std::string text;
  if (start >= 0 && end > start) document.GetRangeText(text, id);
  return text;
}

EXPANS_ITEM ExpectedItem(char category, const std::string& text) {
  EXPANS_ITEM item;
  item.flag1 = category;
  item.text1 = text;
  return item;
}

// The mask editing of an answer frame: the masked-sentence page with "OK" alone.
class MaskedTextDialogC : public DlgWizInsansInpDocC {
 public:
  explicit MaskedTextDialogC(std::unique_ptr<AnswerWizardPagesI> pages) : pages_(std::move(pages)) {}
  void SetDocument(DocDataC* document, int mode) override {
    document_ = document;
    choice_masks_ = mode == kModeChoices;
  }
  // The page edits a copy, so cancelling leaves the caller's document untouched.
  int DoModal(platform::ui::OwnerWindow) override {
    if (document_ == nullptr || !pages_) return platform::ui::IDCANCEL;
    DocDataC edited;
    edited.SetMeasurer(&document_->GetMeasurer());
    edited.CopyFrom(*document_);
    if (pages_->ShowMaskedText(false, choice_masks_, edited) != AnswerWizardPagesI::kNext) return platform::ui::IDCANCEL;
    // The document's own coordinate object is saved and put back, so that it does not depend on
    // what the copy brings along from the local document.
    VCoordC* coord = document_->GetCoord();
    document_->CopyFrom(edited);
    document_->SetCoord(coord);
    return platform::ui::IDOK;
  }
  // The leading :: is required: the member's name hides the free function, and without it the call
  // would not reach that function.
  void SetExpectedAnswers(DocDataC& document, int area_id, FDScnExpAnssC& expected) override {
    ::SetExpectedAnswers(&document, area_id, expected);
  }

 private:
  std::unique_ptr<AnswerWizardPagesI> pages_;
  DocDataC* document_ = nullptr;
  bool choice_masks_ = false;
};

}  // namespace

int AnswerWizardStep(int kind, int step) {
  if (kind < 0 || kind >= kAnswerKindCount || step < 0 || step >= kAnswerWizardSteps) return kWizardSkip;
  return kStepTable[kind][step];
}

// Kind 7 has no button, and the window ids of kinds 8 and 9 run against the kind order, so neither
// id nor kind can be computed from the position.
const std::vector<KindRadio>& AnswerKindRadios() {
  static const std::vector<KindRadio> radios = {
      {1324, 0, "ﾗｼﾞｵﾎﾞﾀﾝ"},       {1325, 1, "ﾁｪｯｸﾎﾞｯｸｽ"},        {1326, 2, "ｺﾝﾎﾞﾎﾞｯｸｽ"},
      {1327, 3, "ﾘｽﾄﾎﾞｯｸｽ(1個)"},  {1328, 4, "ﾘｽﾄﾎﾞｯｸｽ(複数)"},   {1329, 5, "１行入力"},
      {1330, 6, "複数行入力"},     {1333, 8, "マスク(ｺﾝﾎﾞﾎﾞｯｸｽ)"}, {1332, 9, "マスク(文字入力)"},
      {1334, 10, "Javaｱﾌﾟﾚｯﾄ"},
  };
  return radios;
}

// From kind 8 on the index is one less than the kind: kind 8 gives 7, while kind 7 gives -1.
int RadioIndexOfKind(int kind) {
  const std::vector<KindRadio>& radios = AnswerKindRadios();
  for (std::size_t i = 0; i < radios.size(); ++i) {
    if (radios[i].kind == kind) return static_cast<int>(i);
  }
  return -1;
}

FONT_INFO ReadAnswerFont() {
  FONT_INFO font;
  font.Init();
  font.faceName = GetProfileString(kAnsFont, "FaceName", Sjis("ＭＳ ゴシック"));
  int tenths = 0;
  // One decimal is kept as an integer, so "10.5" becomes 105.
  font.size = ParseFixedPoint(GetProfileString(kAnsFont, "FontSize", "10.5"), tenths, 1) ? tenths : kDefaultAnswerSize;
  font.textColor = static_cast<COLORREF>(GetProfileInt(kAnsFont, "FontColor", 0));
  font.bold = font.italic = font.reserved = font.underline = 0;
  font.backFill = 1;
  font.backColor = 0xFFFFFF;
  font.vertical = font.lineGap = font.align = 0;
  return font;
}

bool WriteAnswerFont(const FONT_INFO& font) {
  char size[32];
  std::snprintf(size, sizeof size, "%.1f", font.size / 10.0);
  bool written = WriteProfileString(kAnsFont, "FontSize", size);
  // The call stands before "&& written" so that a failed write does not keep the later values from
  // being tried.
  written = WriteProfileString(kAnsFont, "FaceName", font.faceName) && written;
  written = WriteProfileInt(kAnsFont, "FontColor", static_cast<int>(font.textColor)) && written;
  return written;
}

std::string AnswerFontSample(bool installed, bool covers_japanese) {
  return !installed || covers_japanese ? Sjis("あア亜Ａｙ１ｱｲｳAy123") : std::string("ABCabc123");
}

// The list is cleared before the early return, so a null document or mask id 0 also yields an
// empty list. Removing an empty mask changes the document, so callers must look the id up again
// before using it.
void SetExpectedAnswers(DocDataC* document, int mask_id, FDScnExpAnssC& expected) {
  expected.RemoveAll();
  if (document == nullptr || mask_id == 0) return;
  const std::string text = MaskText(*document, mask_id);
  if (text.empty()) {
    document->RemoveTextArea(mask_id, true);
    return;
  }
  const EXPANS_ITEM correct = ExpectedItem('C', text);
  const EXPANS_ITEM other = ExpectedItem('Z', std::string());
  expected.InsertAt(-1, &correct);
  expected.InsertAt(-1, &other);
}

// The ids are returned as a separate list, which lets callers remove areas from the document while
// looping over it.
std::vector<int> MaskIdsOf(const DocDataC& document) {
  std::vector<int> ids;
  document.GetTextAreaIds(ids);
  std::vector<int> masks;
  for (int id : ids) {
    if (IsMaskAttribute(document.FindTextArea(id))) masks.push_back(id);
  }
  return masks;
}

AnswerWizardPagesMaker SetAnswerWizardPagesMaker(AnswerWizardPagesMaker maker) {
  return std::exchange(PagesMaker(), std::move(maker));
}

bool HasAnswerWizardPagesMaker() { return static_cast<bool>(PagesMaker()); }

// Calling an empty std::function would throw, so a missing maker is answered with null.
std::unique_ptr<AnswerWizardPagesI> MakeAnswerWizardPages(VScreenC* view) {
  return PagesMaker() ? PagesMaker()(view) : nullptr;
}

AnswerAreaWizardC::AnswerAreaWizardC(std::unique_ptr<AnswerWizardPagesI> pages)
    : pages_(std::move(pages)), font_(ReadAnswerFont()), document_(std::make_unique<DocDataC>()) {
  // The document keeps a pointer to coord_. That member is declared before document_ and therefore
  // outlives it on destruction.
  document_->SetCoord(&coord_);
  document_->SetLineGap(kAnswerLineGap);
  document_->Relayout();
}

AnswerAreaWizardC::~AnswerAreaWizardC() = default;

int AnswerAreaWizardC::Run() {
  constexpr int kFinished = 0;
  constexpr int kCancelled = 1;
  if (!pages_) return kCancelled;
  while (step_ < kAnswerWizardSteps) {
    // Step -1 stands for the kind page, which lies outside the table. Going back from step 0 lands
    // here again, and the new kind then selects another row.
    if (step_ < 0) {
      int kind = kind_;
      if (pages_->ShowKind(kind) != AnswerWizardPagesI::kNext) return kCancelled;
      kind_ = kind;
      ++step_;
      continue;
    }
    const int page = AnswerWizardStep(kind_, step_);
    // Kinds 7 and 10 have the end mark at step 0, so they finish right after the kind page.
    if (page == kWizardEnd) return kFinished;
    int result = AnswerWizardPagesI::kNext;
    switch (page) {
      case kWizardCandidates: {
        // The page gets a copy, as in the cases below, because its value counts only after Next;
        // Back or Cancel must not alter the field.
        StringList candidates = candidates_;
        result = pages_->ShowCandidates(candidates);
        if (result == AnswerWizardPagesI::kNext) candidates_ = candidates;
        break;
      }
      case kWizardWidth: {
        int width = width_;
        result = pages_->ShowWidth(width);
        if (result == AnswerWizardPagesI::kNext) width_ = width;
        break;
      }
      case kWizardHeight: {
        int height = height_;
        result = pages_->ShowHeight(height);
        if (result == AnswerWizardPagesI::kNext) height_ = height;
        break;
      }
      case kWizardFormat: {
        FONT_INFO font = font_;
        result = pages_->ShowFormat(font);
        if (result == AnswerWizardPagesI::kNext) {
          font_ = font;
          // Remembered at once, for the next answer area too, even when this one is cancelled.
          if (!WriteAnswerFont(font_)) ReportProfileNotSaved();
        }
        break;
      }
      // A mask page closes its chain: Next returns at once without reading the end mark behind it.
      case kWizardMaskInput:
      case kWizardMaskChoice: {
        DocDataC edited;
        edited.CopyFrom(*document_);
        result = pages_->ShowMaskedText(true, page == kWizardMaskChoice, edited);
        if (result == AnswerWizardPagesI::kNext) {
          document_->CopyFrom(edited);
          // Points the document at the wizard's own coordinates again after the copy.
          document_->SetCoord(&coord_);
          return kFinished;
        }
        break;
      }
      // A skipped step counts as Next. A 0 placed between two pages would therefore turn Back
      // round and show the later page again.
      default:
        break;
    }
    if (result == AnswerWizardPagesI::kBack) {
      --step_;
    } else if (result == AnswerWizardPagesI::kNext) {
      ++step_;
    } else {
      return kCancelled;
    }
  }
  // Reached when ten steps pass without an end mark, as for a kind outside the table, where each
  // step is a skip.
  return kCancelled;
}

// Fields whose page is not in the chosen chain keep their earlier value: one-line input reports 1
// row unless a height was confirmed before the author went back and changed the kind.
void AnswerAreaWizardC::GetResult(int& answer_kind, StringList& choices, int& rows, int& columns,
                                  std::string& initial_text, FONT_INFO& font) const {
  answer_kind = kind_;
  choices = candidates_;
  rows = height_;
  columns = width_;
  initial_text.clear();
  font = font_;
}

// Const although it edits the document: constness covers the pointer, not what it points to.
void AnswerAreaWizardC::DropEmptyMasks() const {
  for (int id : MaskIdsOf(*document_)) {
    if (MaskText(*document_, id).empty()) document_->RemoveTextArea(id, true);
  }
}

void AnswerAreaWizardC::CopyAnswer(DocDataC& document) const {
  DropEmptyMasks();
  document.CopyFrom(*document_);
}

void AnswerAreaWizardC::GetExpectedAnswers(std::vector<FDScnExpAnssC>& lists) const {
  lists.clear();
  // Other kinds have a single answer column, hence one list without entries.
  if (kind_ != kAnswerMaskChoice && kind_ != kAnswerMaskInput) {
    lists.emplace_back();
    return;
  }
  for (int id : MaskIdsOf(*document_)) {
    FDScnExpAnssC expected;
    SetExpectedAnswers(document_.get(), id, expected);
    // An emptied mask has left the document: it is no answer column.
    if (document_->FindTextArea(id) == nullptr) continue;
    lists.push_back(std::move(expected));
  }
}

std::unique_ptr<InsertMessageDialogI> AnswerInsertDialogsC::MakeMessageDialog() {
  return next_ != nullptr ? next_->MakeMessageDialog() : nullptr;
}

// The installed pages take precedence; the next dialogs are asked only when no pages could be
// made.
std::unique_ptr<WizInsansManC> AnswerInsertDialogsC::MakeAnswerWizard(VScreenC* view) {
  std::unique_ptr<AnswerWizardPagesI> pages = MakeAnswerWizardPages(view);
  if (!pages) return next_ != nullptr ? next_->MakeAnswerWizard(view) : nullptr;
  return std::make_unique<AnswerAreaWizardC>(std::move(pages));
}

std::unique_ptr<AppletFileDialogI> AnswerInsertDialogsC::MakeAppletFileDialog() {
  return next_ != nullptr ? next_->MakeAppletFileDialog() : nullptr;
}

// No view is at hand here, so the installed maker has to accept null.
std::unique_ptr<DlgWizInsansInpDocC> MakeMaskedTextDialog() {
  std::unique_ptr<AnswerWizardPagesI> pages = MakeAnswerWizardPages(nullptr);
  if (!pages) return nullptr;
  return std::make_unique<MaskedTextDialogC>(std::move(pages));
}
